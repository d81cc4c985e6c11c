#pragma once
// The reader of the resource archives (".dat"): a big-endian table of names, offsets, sizes and
// flags, then one data block of length-prefixed entries.
//
//   int head (ignored), int dataSize, int count N,
//   N x (int nameLength, UTF-8 name), N x int offset, N x int size, N x byte flag,
//   dataSize bytes: at each offset an int length L and L bytes.
//
// Opened from bytes, or from a packaged directory whose loose files override the archive found
// for it. Entries are looked up without regard to case, through the density and language
// variants of AssetReader; text entries pass the language-pack conversion on their way out.
// Every count, length and offset is checked against the bytes before anything is read or
// allocated: a bad archive fails the constructor with EOFException (truncated), OverflowException
// (a negative count or length) or FormatException (an entry outside the data block).

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/String.h"

namespace tfw {

class JarInflater {
public:
    /// Flag bit of a compressed entry (not supported).
    static constexpr uint8_t FLAG_DEFLATE = 1;

    struct FileInfo {
        String Name;  ///< as stored
        int32_t Offset = 0;
        int32_t Size = 0;  ///< declared size
        uint8_t Flag = 0;
    };

    /// Reads the archive held in the bytes; null throws NullReferenceException.
    explicit JarInflater(const ByteArray& bytes);
    explicit JarInflater(std::span<const uint8_t> bytes);
    /// Opens the archive of a packaged directory ("load" or "load/": load.dat, then
    /// load/load.dat, each also with ".bytes"); without one only loose files are served.
    explicit JarInflater(const String& directory);

    JarInflater(const JarInflater&) = delete;
    JarInflater& operator=(const JarInflater&) = delete;

    /// The file's bytes (a loose file first in directory mode); null when missing. IOException
    /// for a compressed entry.
    ByteArray GetData(const String& name);
    /// A stream over the file (a loose file first in directory mode); null when missing.
    std::unique_ptr<InputStream> GetInputStream(const String& name);
    /// GetData of an archive's entry without the log of a missing one (null then): for reads
    /// ahead that leave the report to the read that follows. Not in directory mode.
    ByteArray GetEntryData(const String& name);
    /// Whether the file exists: loose files only in directory mode, else the archive's entries.
    bool Exist(const String& name);
    /// The loose file's length in directory mode, else the entry's declared size; -1 when missing.
    int64_t GetSize(const String& name);
    /// The entries' lower-case names in table order; null in directory mode.
    std::optional<std::vector<String>> GetFiles() const;
    const String& GetDirectory() const noexcept { return directory_; }
    /// The name after the platform's extension mapping; in directory mode a last extension
    /// ".inf" or ".ini" becomes ".txt". Null stays null.
    String ConvertExtension(const String& name) const;
    /// Drops the data and the table; the instance finds nothing afterwards.
    void Close();

    /// A stream over the packaged file of the name, or of the name plus ".bytes"; null when
    /// neither exists or an error occurs.
    static std::unique_ptr<InputStream> GetResourceAsStream(const String& name);
    /// Whether the packaged file of the name, or of the name plus ".bytes", exists.
    static bool CheckResourceAsStream(const String& name);

    /// The entry a name finds, or null; for tools and tests.
    const FileInfo* Find(const String& name) const;
    /// Every entry as stored, in table order (an entry replaced by a later one of the same
    /// lower-case name is not listed); for tools.
    std::vector<FileInfo> GetFileInfos() const;
    /// An entry's stored bytes, without conversion; for tools.
    ByteArray ReadEntry(const FileInfo& info) const;

private:
    void Load(std::span<const uint8_t> bytes);
    /// An entry's bytes as GetData gives them (`converted`: the name after ConvertExtension).
    ByteArray DataOf(const String& converted, const FileInfo& info) const;
    /// The bytes an entry holds, as a view into the data block.
    std::span<const uint8_t> EntryBytes(const FileInfo& info) const;

    // Entries in table order; the lower-case name maps to its slot, and a later entry with the
    // same lower-case name replaces the earlier one in its slot.
    std::vector<std::pair<String, FileInfo>> entries_;
    std::unordered_map<String, size_t> index_;
    // The lower-case file names of the entries (after the last "/"), each with whether an entry
    // of that file name lies in a folder: a name whose file no entry has is missing without a
    // look at each of its variants, and a plain name whose file lies only at the top is its
    // own entry (every other variant of it names a folder).
    std::unordered_map<String, bool> fileNames_;
    bool hasTable_ = false;
    std::vector<uint8_t> data_;
    String directory_;
};

}  // namespace tfw
