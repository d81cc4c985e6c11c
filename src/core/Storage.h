#pragma once
// Files addressed by a medium number: 1 the private files folder, 2 the process-wide memory
// store, 3 the packaged assets (read-only, through AssetReader), 4 the record folder.
//
// Names on the folder media are relative to the medium's folder and may hold sub-folders; a
// name that would leave the folder (an absolute or full path, a ".." part) is refused with
// ArgumentException. Every name first passes `Config::ConvertExtension`. Writes on the folder
// media go to a temporary file beside the target that is flushed and renamed over it, so a
// failed or interrupted write leaves the old file as it was.
//
// A refused access becomes NotPermitException; any other failure of the file system is an
// IOException with the system's message.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class Storage {
public:
    static constexpr int32_t kFiles = 1;
    static constexpr int32_t kHeap = 2;
    static constexpr int32_t kAssets = 3;
    static constexpr int32_t kRecords = 4;
    /// Names of the temporary files of an unfinished write start with this; never a digit, so
    /// record counting passes over them.
    static constexpr const char* kTempPrefix = ".tmp-";
    /// Age from which a temporary file counts as left by a killed write.
    static constexpr std::chrono::minutes kStaleAfter{10};

    /// Stores access, share and root ("/" added when the root lacks one); read by no operation.
    static void Setup(int32_t access, int32_t share, const String& root);
    static int32_t Access() noexcept;
    static int32_t Share() noexcept;
    static const String& Root() noexcept;

    /// The application's data folder (the engine's persistent data path), in which media 1 and 4
    /// are the host's "files" and "records" folders. The application sets it at start-up; until
    /// then (null) the host's own rules choose the folder. Tests point it anywhere.
    static void SetDataPath(const String& path);
    static const String& DataPath() noexcept;

    /// The storage of a medium; null for an unknown number. Medium 2 needs
    /// `Config::USE_HEAP_STORAGE`, else IOException "media not found"; media 1 and 4 need a data
    /// folder, else IOException.
    static std::unique_ptr<Storage> Open(int32_t media, bool security);
    /// The folder of medium 1 or 4 (without a final "/"); null for other media and when no data
    /// folder can be found.
    static String GetFolder(int32_t media);

    /// One-shot forms: open, perform the one operation, close. Failures reach the caller.
    static ByteArray Read(int32_t media, bool security, const String& name);
    static void Write(int32_t media, bool security, const String& name, const ByteArray& data);
    static bool Exists(int32_t media, const String& name);

    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage();

    int32_t Media() const noexcept { return media_; }
    bool Security() const noexcept { return security_; }
    /// The medium's folder; null for media 2 and 3 and after Close.
    const String& Folder() const noexcept { return folder_; }

    /// Forgets the folder; any later operation throws ObjectDisposedException.
    void Close();
    /// The file's bytes; null when it does not exist. On medium 2 a copy of the stored bytes.
    ByteArray Read(const String& name);
    /// Writes the whole file (a null array as an empty one), creating missing folders; a name
    /// ending in "/" only creates the folder. Ignored on medium 3.
    void Write(const String& name, const ByteArray& data);
    /// The same for bytes held elsewhere (medium 2 keeps a copy).
    void Write(const String& name, std::span<const uint8_t> data);
    /// Removes the file, or for a name ending in "/" that folder with everything in it. The
    /// medium's folder itself is never removed (ArgumentException). Ignored on medium 3.
    void Delete(const String& name);
    /// Whether the file (or, for a name ending in "/", the folder) exists.
    bool Exists(const String& name);
    /// The file's size in bytes, -1 when it does not exist.
    int32_t GetSize(const String& name);
    /// Every file below the medium's folder as a path relative to it, sorted; names in
    /// insertion order on medium 2; null on medium 3.
    std::optional<std::vector<String>> GetFiles();

    /// Removes what writes killed mid-way left on medium 1 or 4: files below the folder named
    /// kTempPrefix + name + "-" + six letters or digits, last written more than kStaleAfter ago
    /// (a younger one may be another program's write in progress). The number removed; 0 for
    /// other media or no folder. Run once at start-up, before anything writes.
    static int32_t RemoveStaleTemporaries(int32_t media);

    /// Empties the memory store (tests, new runs).
    static void ClearHeap();
    /// Called after each chunk of a folder-medium write has reached the temporary file, with the
    /// bytes written so far and the total; a test uses it to stop a writer mid-write.
    using WriteProbe = std::function<void(size_t written, size_t total)>;
    static void SetWriteProbeForTest(WriteProbe probe);
    /// Flushes a folder's entries to disk (a rename into it, a folder made in it); the default
    /// opens and syncs it. A test replaces it to see the flushes or to make one fail.
    using FolderFlush = std::function<std::error_code(const std::string& folder)>;
    static void SetFolderFlushForTest(FolderFlush flush);
    /// Whether a write waits until the file and its folder are on the disk (the default). A run
    /// whose data folder is thrown away at its end turns it off: the bytes written are the same,
    /// and the rename still replaces the old file whole.
    static void SetFlushToDisk(bool flush) noexcept;

private:
    Storage(int32_t media, bool security, String folder);
    void CheckOpen() const;

    String folder_;
    int32_t media_;
    bool security_;
    bool closed_ = false;
};

}  // namespace tfw
