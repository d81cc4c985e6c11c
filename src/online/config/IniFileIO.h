#pragma once
// INI settings: "[section]" lines and "key=value" lines, read from a file or a byte buffer into a
// map by section and key, and written back line by line. Section names, keys and values are
// lower-cased on reading, writing and lookup. One INI file or buffer is open at a time, shared by
// the process; main thread only.
//
// Writes collect in the writer until it is flushed (Close); the file is then replaced as a
// whole, through a temporary file, so a failed write leaves the old file as it was.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "core/Exception.h"
#include "core/String.h"

namespace online {

using tfw::String;

class IniFileIO {
public:
    IniFileIO() = delete;

    static constexpr char16_t IniSeperator = u'=';
    static constexpr char16_t SectionLSeperator = u'[';
    static constexpr char16_t SectionRSeperator = u']';
    static constexpr bool IgonrePascal = true;
    /// The largest INI file read.
    static constexpr size_t kMaxFile = 1u << 20;

    using Section = std::unordered_map<String, String>;

    /// Closes what is open, then reads the file; with `write` it is created when missing and
    /// stays open for writing. False (with a note) when it does not exist and `write` is off.
    /// ArgumentException for a section or key given twice (what was read stays); IOException
    /// when it cannot be read.
    static bool OpenFile(const String& fileName, bool write);
    /// Closes what is open, then reads INI text from bytes (lines that carry nothing are skipped
    /// without a note).
    static void OpenBuffer(std::span<const uint8_t> bytes);
    /// Creates (or empties) a file for writing; false (with a note) when it cannot be created.
    static bool CreateFile(const String& fileName);
    /// Flushes and closes whatever is open and forgets the settings.
    static void Close();

    /// Starts a write pass: without `append` the file is emptied; in both cases the pass's
    /// record of written settings starts empty.
    static void BeginWrite(bool append);
    static void EndWrite();
    /// Writes one setting (lower-cased): the section's header the first time the pass sees it,
    /// then key=value; a key already written in the pass is noted and not written again.
    /// InvalidOperationException without an open file or when it is not open for writing.
    static void Write(const String& section, const String& key, const String& value);
    static void Write(const String& section, const String& key, bool value);
    static void Write(const String& section, const String& key, int32_t value);
    static void Write(const String& section, const String& key, float value);
    /// The text as one line, unchanged.
    static void Write(const String& line);
    static void Write(std::span<const uint8_t> bytes);

    /// The value; the empty text when the section or key is missing (or nothing was opened).
    static String ReadString(const String& section, const String& key);
    static bool ReadBool(const String& section, const String& key);
    static int32_t ReadInt(const String& section, const String& key);
    static float ReadFloat(const String& section, const String& key);

    /// The section name a line holds, or the empty text.
    static String SplitSection(const String& line);

    /// The name given to the last CreateFile or OpenFile.
    static const String& FileName() { return fileName_; }
    /// A file is open, and open for writing.
    static bool IsOpen() { return file_.has_value(); }
    static bool IsWritable() { return file_ && file_->writable; }
    /// The read (or written) settings; null before the first open.
    static const std::map<String, Section>* Settings() { return settings_ ? &*settings_ : nullptr; }

private:
    struct OpenFileState {
        std::string path;
        bool writable = false;
        std::string content;  // what the file holds, as the writer will leave it
        std::string pending;  // written, not yet flushed
        bool dirty = false;   // the file must be rewritten when flushed
    };
    static void Read(const String& text, bool noteBadLines);
    static void Flush();

    static inline String fileName_ = String::Empty();
    static inline std::optional<OpenFileState> file_;
    static inline std::optional<std::map<String, Section>> settings_;
};

}  // namespace online
