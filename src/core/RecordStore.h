#pragma once
// Numbered records of numbered stores (0 to 9), each one file of the record folder (medium 4).
//
// A record file is named by the store digit and the record number padded to three digits
// ("0003"); it holds the payload's CRC64 as 8 big-endian bytes and then the payload, the whole
// file scrambled with the record key (Encrypter's default key). An empty file is an empty record.
// Store 1 can be redirected to a list of packaged ".dat" files, read through medium 3.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ByteArray.h"
#include "core/Property.h"
#include "core/String.h"

namespace tfw {

class Storage;

/// Kept for the caller; it has no operations.
class RecordStoreListener {
public:
    virtual ~RecordStoreListener() = default;
};

class RecordStore {
public:
    /// Opens the record folder (medium 4, security on) as the record storage; true.
    static bool Setup();
    static bool CreateRecordStore() { return Setup(); }
    /// Redirects store 1 to these packaged files (record number = index); nullopt clears it.
    static void SetResourceFiles(std::optional<std::vector<String>> files);
    static void SetListener(RecordStoreListener* listener);
    static RecordStoreListener* GetListener() noexcept;

    /// The store object of number 0 to 9 (ArgumentOutOfRangeException otherwise); touches no file.
    static RecordStore OpenRecordStore(int32_t rsId);
    static void CloseRecordStore(const RecordStore&) {}

    int32_t Id() const noexcept { return rsId_; }

    /// One more than the highest record number among this store's files (0 for none and for
    /// redirected store 1). Files whose name is not a record number are passed over.
    int32_t GetNumRecords() const;
    /// Writes an empty record as the next number and returns it; -1 for redirected store 1.
    int32_t AddRecord(int32_t size) const;
    /// Writes the record; a failed write leaves the previous file. Ignored for redirected store 1.
    void WriteRecord(int32_t record, const ByteArray& payload) const;
    /// The same with the payload taken from `holder[0]`, which is set to null.
    void WriteRecord(int32_t record, std::vector<ByteArray>& holder) const;
    /// The same with the property's byte form as the payload, laid out straight in the file's
    /// buffer; returns the payload's length.
    int32_t WriteRecord(int32_t record, const Property& payload) const;
    /// The payload; empty when the file is missing or empty. IllegalFileException when the
    /// checksum does not match or the file is too short. Redirected store 1 gives the packaged
    /// file's bytes as they are, null when it is missing.
    ByteArray ReadRecord(int32_t record) const;
    /// The record file's size as stored, -1 when missing; 0 for redirected store 1.
    int32_t GetRecordSize(int32_t record) const;
    /// Deletes every file of the record folder, whatever its store; nothing for redirected store 1.
    void RemoveAllRecord() const;

    static void WriteRecord(int32_t rsId, int32_t record, const ByteArray& payload);
    static ByteArray ReadRecord(int32_t rsId, int32_t record);

    /// The file name of a record: store digit, then the number padded to at least three digits.
    static String RecordName(int32_t rsId, int32_t record);
    /// A record file's bytes for a payload: checksum header and payload, scrambled.
    static ByteArray EncodeRecordFile(const ByteArray& payload);
    /// The payload of a record file's bytes (consumed); the checks of ReadRecord.
    static ByteArray DecodeRecordFile(ByteArray file);

    /// Drops the record storage, the redirection and the listener (tests, new runs).
    static void Reset();

private:
    explicit RecordStore(int32_t rsId) : rsId_(rsId) {}
    bool Redirected() const;
    static Storage& Records();

    int32_t rsId_;
};

}  // namespace tfw
