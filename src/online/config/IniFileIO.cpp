/*
 * Keeps one INI document in static state shared by the process: a parsed settings map and, when a
 * file is open, its old and newly written text. Opening fills the map, which the typed reads then
 * query. Writing appends text to a pending buffer, while the map records which keys are already
 * there. The disk is touched when Close, or the Close that begins the next open, flushes the
 * buffer. A write pass is therefore OpenFile or CreateFile, BeginWrite if a fresh record is
 * wanted, the Write calls, then Close.
 */
#include "online/config/IniFileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "online/Debug.h"
#include "online/TextOps.h"
#include "online/Value.h"
#include "online/config/StrParser.h"

namespace online {

namespace {

String Lower(const String& text) {
    return text.IsNull() ? String::Empty() : TextOps::ToLower(text);
}

String Number(int64_t value) {
    return String(std::to_string(value).c_str());
}

// Creates the file when it is missing, leaving one that exists as it is.
std::string Touch(const std::string& path) {
    // There is no O_TRUNC, so existing content survives. A new file is readable and writable by
    // its owner at most.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace

String IniFileIO::SplitSection(const String& line) {
    if (line.IsNull()) return String::Empty();
    const int32_t left = line.IndexOf(SectionLSeperator);
    const int32_t right = line.IndexOf(SectionRSeperator);
    // For "[ab]" left is 0 and right is 3, which gives the two characters from index 1. "[]" has
    // right equal to left + 1 and counts as no section, as does a line whose brackets are missing
    // or reversed.
    if (left < 0 || right <= left + 1) return String::Empty();
    return line.Substring(left + 1, right - left - 1);
}

void IniFileIO::Read(const String& text, bool noteBadLines) {
    // Replaces any earlier map, so Settings() is non-null from here on, even for text without a
    // section.
    settings_.emplace();
    Section* current = nullptr;
    int32_t number = 0;
    for (const String& line : TextOps::Lines(text)) {
        ++number;
        const String section = SplitSection(line);
        if (!section.IsNullOrEmpty()) {
            const String name = Lower(section);
            if (settings_->contains(name))
                throw tfw::ArgumentException(String("An item with the same key has already been added: ") + name);
            // The pointer stays valid while further sections are added, because std::map never
            // moves its elements.
            current = &(*settings_)[name];
            continue;
        }
        const std::vector<String> parts = TextOps::Split(line, IniSeperator);
        // Exactly two parts are needed: "a=b=c" splits into three and is skipped, and so is a
        // setting that stands before the first section.
        if (parts.size() == 2 && current) {
            const String key = Lower(String(TextOps::Trim(parts[0].View())));
            const String value = Lower(String(TextOps::Trim(parts[1].View())));
            if (current->contains(key))
                throw tfw::ArgumentException(String("An item with the same key has already been added: ") + key);
            current->emplace(key, value);
            continue;
        }
        if (noteBadLines)
            Debug::Log(String("[IniFileIO:]The line in file ") + fileName_ + " is not a INI config. The line num is " +
                       Number(number));
    }
}

bool IniFileIO::OpenFile(const String& fileName, bool write) {
    // Must come before the file is read: pending writes of the previous file are flushed first,
    // which matters when the same file is opened again.
    Close();
    fileName_ = fileName;
    const std::string path = fileName.ToUtf8();
    if (write) {
        // Creating the file here lets the read below find an empty one instead of reporting it
        // missing.
        const std::string failure = Touch(path);
        if (!failure.empty()) throw tfw::IOException(String::FromUtf8("cannot open " + path + ": " + failure));
    }
    std::string bytes;
    try {
        if (!host::ReadWholeFile(path, bytes, kMaxFile)) {
            Debug::Log(String("[IniFileIO:]Cannot find the fie ") + fileName + ". Message: " +
                       String::FromUtf8("Could not find file \"" + path + "\""));
            return false;
        }
    } catch (const host::HostError& e) {
        throw tfw::IOException(String::FromUtf8(e.what()));
    }
    // Set before parsing, so the file stays open when Read throws on a duplicate. The bytes are
    // kept as content because a flush rewrites the whole file, old text included.
    file_ = OpenFileState{path, write, bytes, {}, false};
    Read(TextOps::DecodeUtf8(bytes), true);
    return true;
}

void IniFileIO::OpenBuffer(std::span<const uint8_t> bytes) {
    // No file is open afterwards, so the Write overloads throw until a file is opened for writing.
    Close();
    Read(TextOps::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())), false);
}

bool IniFileIO::CreateFile(const String& fileName) {
    Close();
    fileName_ = fileName;
    const std::string path = fileName.ToUtf8();
    const std::string failure = path.empty() ? std::string("the name is empty") : Touch(path);
    if (!failure.empty()) {
        Debug::Log(String("[IniFileIO:]Cannot create the fie ") + fileName + ". Message: " + String::FromUtf8(failure));
        return false;
    }
    // Starts dirty with no content, because Touch leaves an existing file's text alone; the flush
    // on Close is what empties it, even if nothing is written.
    file_ = OpenFileState{path, true, {}, {}, true};
    settings_.emplace();
    return true;
}

void IniFileIO::Flush() {
    if (!file_ || !file_->writable || !file_->dirty) return;
    const std::string whole = file_->content + file_->pending;
    try {
        host::WriteFileAtomically(file_->path, whole);
    } catch (const host::HostError& e) {
        throw tfw::IOException(String::FromUtf8(e.what()));
    }
    // The buffers change only after the replacement succeeded. On failure the exception leaves
    // content, pending and dirty as they were.
    file_->content = whole;
    file_->pending.clear();
    file_->dirty = false;
}

void IniFileIO::Close() {
    // The map is emptied but not removed, so after a first open Settings() gives an empty map
    // rather than null.
    if (settings_) settings_->clear();
    if (!file_) return;
    try {
        Flush();
    } catch (...) {
        // The file is dropped even when the flush fails, so its pending text is lost and the next
        // open does not try it again.
        file_.reset();
        throw;
    }
    file_.reset();
}

void IniFileIO::BeginWrite(bool append) {
    Debug::Log(String("[IniFileIO:]Begin write contents."));
    // Appending makes no check here; a missing or read-only file shows up at the first Write.
    if (!append) {
        if (!file_) throw tfw::InvalidOperationException("no INI file is open");
        if (!file_->writable) throw tfw::InvalidOperationException("the INI file is not open for writing");
        // Only the memory copy is emptied; the file on disk keeps its text until the flush.
        file_->content.clear();
        file_->pending.clear();
        file_->dirty = true;
    }
    if (!settings_) settings_.emplace();
    // Keys read from the file no longer count as written, so the pass may write them again.
    settings_->clear();
}

void IniFileIO::EndWrite() {
    // Nothing is flushed here; the text still waits for Close.
    Debug::Log(String("[IniFileIO:]End write contents."));
}

void IniFileIO::Write(const String& section, const String& key, const String& value) {
    const String s = Lower(section);
    const String k = Lower(key);
    const String v = Lower(value);
    if (!file_) throw tfw::InvalidOperationException("no INI file is open");
    if (!file_->writable) throw tfw::InvalidOperationException("the INI file is not open for writing");
    if (!settings_) settings_.emplace();
    auto it = settings_->find(s);
    if (it != settings_->end()) {
        // Without a BeginWrite the map still holds what OpenFile read, so keys already in the file
        // are refused too.
        if (it->second.contains(k)) {
            Debug::Log(String("[IniFileIO:]The setting has a same key, don't write it again."));
            return;
        }
        file_->pending += (k + "=" + v).ToUtf8() + "\n";
        file_->dirty = true;
        it->second.emplace(k, v);
        return;
    }
    // Write("Video", "Width", 800) adds "[video]" and "width=800" as two lines when the section is
    // new.
    file_->pending += (String("[") + s + "]").ToUtf8() + "\n" + (k + "=" + v).ToUtf8() + "\n";
    file_->dirty = true;
    (*settings_)[s].emplace(k, v);
}

void IniFileIO::Write(const String& section, const String& key, bool value) {
    // The String wrapper selects the text overload. A bare literal would convert to bool first and
    // call this method again without end. The text is stored in lower case.
    Write(section, key, String(value ? "True" : "False"));
}

void IniFileIO::Write(const String& section, const String& key, int32_t value) {
    Write(section, key, Number(value));
}

void IniFileIO::Write(const String& section, const String& key, float value) {
    Write(section, key, Value(value).ToText());
}

void IniFileIO::Write(const String& line) {
    if (!file_ || !file_->writable) throw tfw::InvalidOperationException("no INI file is open for writing");
    // A raw line bypasses the settings map, so a key inside it is neither found by the reads nor
    // refused later.
    file_->pending += line.Checked().ToUtf8() + "\n";
    file_->dirty = true;
}

void IniFileIO::Write(std::span<const uint8_t> bytes) {
    if (!file_ || !file_->writable) throw tfw::InvalidOperationException("no INI file is open for writing");
    // No line break is added, unlike the text overload.
    file_->pending.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    file_->dirty = true;
}

String IniFileIO::ReadString(const String& section, const String& key) {
    if (!settings_) return String::Empty();
    // Stored names are lower case, so the arguments must be lowered as well to match.
    const auto s = settings_->find(Lower(section));
    if (s == settings_->end()) return String::Empty();
    const auto k = s->second.find(Lower(key));
    return k == s->second.end() ? String::Empty() : k->second;
}

bool IniFileIO::ReadBool(const String& section, const String& key) {
    return StrParser::ParseBool(ReadString(section, key), false);
}

int32_t IniFileIO::ReadInt(const String& section, const String& key) {
    // A stored -1 looks the same as a value that does not read.
    return StrParser::ParseDecInt(ReadString(section, key), -1);
}

float IniFileIO::ReadFloat(const String& section, const String& key) {
    return StrParser::ParseFloat(ReadString(section, key), -1);
}

}  // namespace online
