#pragma once
// The device's key-value preferences: string and int values under string keys, kept in
// memory and written to one file by Flush.
//
// File format (UTF-8 text, one entry a line, keys sorted bytewise, "\n" line ends):
//   arcade-preferences 1
//   i <key> <value>        an int (decimal, 32-bit)
//   s <key> <value>        a string
//   end
// Keys and values are escaped: '%', space, bytes below 0x20 and 0x7F become "%XX" (two
// upper-case hex digits); other bytes, UTF-8 included, are written as they are. A file that
// does not follow this exactly (a missing "end" means it was cut short) is damaged: it is
// kept aside as "<name>.bad", logged, and the preferences start empty. Flush writes through
// WriteFileAtomically, so a crash leaves the old file or the new one, never a mix; a leftover
// temporary file is never read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class Preferences {
public:
    /// Preferences stored in `file`, read from it now when it exists. Throws HostError when
    /// the file exists but cannot be read.
    explicit Preferences(std::filesystem::path file);
    /// Writes what a flush left to the thread's open batch (AtomicFile.h) now.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    /// The int under `key`; `fallback` when missing or when the key holds a string.
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int32_t value);
    bool HasKey(const std::string& key) const;
    /// Every key, in bytewise order.
    std::vector<std::string> Keys() const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the file when something changed since the last write. Throws HostError; the
    /// file on disk then stays as it was and the changes stay pending. Within an open folder
    /// flush batch on the calling thread (the engine's frame), the write waits for its commit,
    /// so that a frame's several flushes write the file once.
    void Flush();

    const std::filesystem::path& File() const { return file_; }

    /// The file's bytes for these entries, and back (nullopt + reason for a damaged text).
    using Value = std::variant<int32_t, std::string>;
    static std::string Encode(const std::map<std::string, Value>& entries);
    static std::optional<std::map<std::string, Value>> Decode(std::string_view text, std::string* error);

private:
    void FlushNow();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> entries_;
    bool dirty_ = false;
};

}  // namespace host
