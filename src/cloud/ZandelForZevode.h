#pragma once
// The cloud-save bridge: keeps the last downloaded save image and imports its game records into
// the system record store, stamping each slot's date and store name in the system save through
// the book the game installs at start-up. An import is checked whole before anything is written.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteArray.h"

namespace online {

/// The game's side of an import: what a game save is and where a slot's stamps go.
class SaveImportBook {
public:
    virtual ~SaveImportBook() = default;
    /// Throws when `body` does not read as a game save for record `record` (1 to 4).
    virtual void CheckGameRecord(int32_t record, const tfw::ByteArray& body) = 0;
    /// Writes the date and store-name stamps of the imported records (not the money) into the
    /// system save and writes it; throws when the system save could not be written.
    virtual void WriteStamps(const std::vector<std::pair<int32_t, tfw::ByteArray>>& records) = 0;
};

class ZandelForZevode {
public:
    /// The record store the game records live in, and its game records (both save slots, then
    /// both autosave slots).
    static constexpr int32_t RS_SYSTEM = 0;
    static constexpr int32_t RECORD_FIRST_GAME = 1;
    static constexpr int32_t RECORD_LAST_GAME = 4;

    /// Set by the boot when the record storage was created on this run.
    static inline bool IsCreateRecordStoreOK = false;

    static ZandelForZevode& GetInstance();

    /// The first-run storage copy, run a step at a time by the host: `Step` is true while there
    /// is more to do.
    class StorageCopy {
    public:
        bool Step();
        int32_t Steps() const { return steps_; }

    private:
        int32_t steps_ = 0;
        bool done_ = false;
    };
    std::unique_ptr<StorageCopy> FirstTimeCopyStorage();

    /// Installed by the game at start-up; none means imports are refused.
    void SetBook(SaveImportBook* book) { book_ = book; }

    /// Keeps a copy of a downloaded save image for the next import.
    void SaveStreamDownloadData(const tfw::ByteArray& image);
    bool HasDownloadData() const { return !kept_.IsNull(); }

    /// Imports the kept image's game records into the system store and stamps their slots. The
    /// image is checked whole first: on any fault nothing is written, false is returned and
    /// `LastError` says why. The kept image is dropped after a successful import.
    bool ChangeStreamDownloadToStorge();
    const std::string& LastError() const { return lastError_; }

    /// The game records of an image as (record, body), checked for framing only; throws a
    /// FormatException naming the fault.
    static std::vector<std::pair<int32_t, tfw::ByteArray>> GameRecordsOf(const tfw::ByteArray& image);

    void ResetForTest();

private:
    ZandelForZevode() = default;

    SaveImportBook* book_ = nullptr;
    tfw::ByteArray kept_;
    std::string lastError_;
};

}  // namespace online
