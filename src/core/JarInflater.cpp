/*
 * Loads an archive into memory and serves its entries by name, ignoring case. Load checks the
 * whole table, then fills three linked structures: the entries in order, an index from lower-cased
 * path to position, and a map of bare file names that lets Find give up early. An object built
 * from a directory name also reads loose files, which come before archive entries. Reads by name
 * convert the extension and pass entry bytes through LanguageHooks; ReadEntry does neither. After
 * Close, lookups find nothing.
 */
#include "core/JarInflater.h"

#include <string>

#include "core/AssetReader.h"
#include "core/ByteArrayInputStream.h"
#include "core/Config.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/JString.h"
#include "core/LanguageHooks.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "core/StringEx.h"

namespace tfw {

namespace {

const char* const kCompressed = "JarInflater.getInputStream() 圧縮には対応していません";

/// Big-endian reads over the archive bytes; every read is checked against what is left.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // pos_ never passes the end, so this cannot wrap; Need compares with it rather than adding to
    // pos_, which could overflow.
    size_t Remaining() const noexcept { return bytes_.size() - pos_; }

    void Need(uint64_t n) const {
        if (n > Remaining()) {
            throw EOFException(String(
                ("request[" + std::to_string(n) + "] read[" + std::to_string(Remaining()) + "]").c_str()));
        }
    }

    int32_t Int() {
        Need(4);
        const uint8_t* p = bytes_.data() + pos_;
        pos_ += 4;
        return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
    }

    uint8_t Byte() {
        Need(1);
        return bytes_[pos_++];
    }

    std::span<const uint8_t> Take(size_t n) {
        Need(n);
        auto view = bytes_.subspan(pos_, n);
        pos_ += n;
        return view;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Rejects negatives before the cast to size_t, where -1 would become an enormous length.
int32_t NonNegative(int32_t value, const char* what) {
    if (value < 0) throw OverflowException(String((std::string("JarInflater: negative ") + what).c_str()));
    return value;
}

// Does no bounds check: four bytes must be readable at p.
int32_t LoadInt(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
}

}  // namespace

JarInflater::JarInflater(const ByteArray& bytes) {
    if (bytes.IsNull()) throw NullReferenceException("JarInflater: no archive bytes");
    Load(bytes.Span());
}

JarInflater::JarInflater(std::span<const uint8_t> bytes) {
    Load(bytes);
}

JarInflater::JarInflater(const String& directory) {
    directory_ = directory.Checked().EndsWith(u"/") ? directory : directory + "/";
    const String archive = directory_.Substring(0, directory_.Length() - 1) + ".dat";
    // For "a/b" the candidates are "a/b.dat" and then "a/b/a/b.dat"; the first that opens is
    // loaded. Finding neither is no error: the object then serves loose files only.
    for (const String& candidate : {archive, directory_ + archive}) {
        std::unique_ptr<InputStream> in = GetResourceAsStream(candidate);
        if (!in) continue;
        ByteArray bytes;
        try {
            bytes = StreamUtil::Read(*in);
        } catch (...) {
            in->Close();
            throw;
        }
        in->Close();
        Load(bytes.Span());
        break;
    }
}

// The table is stored by column: three header words, all names, all offsets, all sizes, all flags,
// then the data block. Parsing and range checks work on locals, so a malformed archive throws
// before any member changes.
void JarInflater::Load(std::span<const uint8_t> bytes) {
    Cursor in(bytes);
    in.Int();  // head word
    const int32_t dataSize = NonNegative(in.Int(), "data size");
    const int32_t count = NonNegative(in.Int(), "entry count");
    // Each entry needs at least a name length, an offset, a size and a flag: 13 bytes.
    in.Need(uint64_t{static_cast<uint32_t>(count)} * 13);

    // The length check above must come first, so that a huge count in a short archive throws
    // instead of being allocated.
    std::vector<FileInfo> infos(static_cast<size_t>(count));
    for (FileInfo& info : infos) {
        const int32_t length = NonNegative(in.Int(), "name length");
        info.Name = JString::New(in.Take(static_cast<size_t>(length)));
    }
    for (FileInfo& info : infos)
        info.Offset = in.Int();
    for (FileInfo& info : infos)
        info.Size = in.Int();
    for (FileInfo& info : infos)
        info.Flag = in.Byte();
    const std::span<const uint8_t> block = in.Take(static_cast<size_t>(dataSize));

    for (const FileInfo& info : infos) {
        // In 64 bits the sums cannot overflow. With dataSize 20 and offset 10, a stored length of
        // 6 just fits (10 + 4 + 6 = 20) and 7 is refused. The length is read only once its own
        // four bytes are known to be inside.
        const int64_t offset = info.Offset;
        bool inside = offset >= 0 && offset + 4 <= dataSize;
        if (inside) {
            const int32_t length = LoadInt(block.data() + offset);
            inside = length >= 0 && offset + 4 + length <= dataSize;
        }
        if (!inside) {
            throw FormatException(String(
                ("JarInflater: the entry " + info.Name.ToUtf8() + " lies outside the data block").c_str()));
        }
    }

    entries_.clear();
    index_.clear();
    fileNames_.clear();
    entries_.reserve(infos.size());
    for (FileInfo& info : infos) {
        String key = StringEx::ToLowerCase(info.Name);
        const int32_t slash = key.LastIndexOf(u'/');
        // "img/A.png" has the key "img/a.png" and marks "a.png" true. A root "a.png" gives slash
        // -1, so the substring is the whole key and the mark does not change. False therefore
        // means that no entry of this name lies in a folder.
        fileNames_[key.Substring(slash + 1)] |= slash >= 0;
        auto [it, added] = index_.emplace(key, entries_.size());
        if (added) {
            entries_.emplace_back(std::move(key), std::move(info));
        } else {
            // A repeated name keeps the position of its first entry and takes the record of its
            // last.
            entries_[it->second].second = std::move(info);
        }
    }
    data_.assign(block.begin(), block.end());
    hasTable_ = true;
}

String JarInflater::ConvertExtension(const String& name) const {
    if (name.IsNull()) return name;
    String converted = Config::ConvertExtension(name);
    if (!directory_.IsNull()) {
        const int32_t dot = converted.LastIndexOf(u'.');
        if (dot >= 0) {
            const String extension = StringEx::ToLowerCase(converted.Substring(dot));
            // In directory mode "Setup.INI" becomes "Setup.txt", unless Config has already changed
            // the extension.
            if (extension == ".inf" || extension == ".ini") converted = converted.Substring(0, dot) + ".txt";
        }
    }
    return converted;
}

// Callers pass names already converted, and they are converted once more here. The pointer
// returned leads into entries_ and is invalid after the next Load or Close.
const JarInflater::FileInfo* JarInflater::Find(const String& name) const {
    if (name.IsNull() || !hasTable_) return nullptr;
    const String key = StringEx::ToLowerCase(ConvertExtension(StringEx::Trim(name)));
    const String file = StringEx::ToLowerCase(AssetReader::AccessFileName(key));
    const auto named = fileNames_.find(file);
    if (named == fileNames_.end()) return nullptr;
    // With the mark false, the entry's key is the bare file name itself, so at() cannot throw and
    // no path variants are needed.
    if (!named->second && key.IndexOf(u'/') < 0) return &entries_[index_.at(file)].second;
    for (const String& variant : AssetReader::GetAccessFilesList(key)) {
        auto it = index_.find(StringEx::ToLowerCase(variant));
        if (it != index_.end()) return &entries_[it->second].second;
    }
    return nullptr;
}

// The length comes from the prefix in the data block, not from info.Size. The span views data_, so
// callers copy the bytes out.
std::span<const uint8_t> JarInflater::EntryBytes(const FileInfo& info) const {
    // Checked when the archive was read.
    const auto offset = static_cast<size_t>(info.Offset);
    const auto length = static_cast<size_t>(LoadInt(data_.data() + offset));
    return std::span<const uint8_t>(data_).subspan(offset + 4, length);
}

std::vector<JarInflater::FileInfo> JarInflater::GetFileInfos() const {
    std::vector<FileInfo> infos;
    infos.reserve(entries_.size());
    for (const auto& entry : entries_)
        infos.push_back(entry.second);
    return infos;
}

ByteArray JarInflater::ReadEntry(const FileInfo& info) const {
    const auto it = info.Name.IsNull() ? index_.end() : index_.find(StringEx::ToLowerCase(info.Name));
    // The argument is the caller's own copy, so its name and offset are matched against the table,
    // and the table's record is the one read.
    if (it == index_.end() || entries_[it->second].second.Offset != info.Offset)
        throw ArgumentException("JarInflater: not an entry of this archive");
    return ByteArray::CopyOf(EntryBytes(entries_[it->second].second));
}

std::unique_ptr<InputStream> JarInflater::GetInputStream(const String& name) {
    const String converted = ConvertExtension(name);
    if (!directory_.IsNull()) {
        if (std::unique_ptr<InputStream> loose = GetResourceAsStream(directory_ + converted)) return loose;
    }
    const FileInfo* info = Find(converted);
    if (!info) return nullptr;
    // The flag counts only with a positive Size; a flagged entry of size 0 is served as stored.
    if ((info->Flag & FLAG_DEFLATE) != 0 && info->Size > 0) throw IOException(kCompressed);
    ByteArray bytes = LanguageHooks::ConvertLanguagePack(converted, ByteArray::CopyOf(EntryBytes(*info)));
    return std::make_unique<ByteArrayInputStream>(std::move(bytes));
}

ByteArray JarInflater::GetData(const String& name) {
    const String converted = ConvertExtension(name);
    if (!directory_.IsNull()) {
        ByteArray loose = AssetReader::GetData(directory_ + converted);
        if (!loose.IsNull()) return loose;
    }
    // In directory mode the loose file was just looked for, so the entry is all that is left.
    const FileInfo* info = Find(converted);
    if (!info) {
        Log::Info("JarInflater.getData: [" + converted + "]が見つかりません");
        return nullptr;
    }
    return DataOf(converted, *info);
}

ByteArray JarInflater::GetEntryData(const String& name) {
    if (!directory_.IsNull()) throw InvalidOperationException("JarInflater: GetEntryData in directory mode");
    const String converted = ConvertExtension(name);
    const FileInfo* info = Find(converted);
    return info ? DataOf(converted, *info) : nullptr;
}

ByteArray JarInflater::DataOf(const String& converted, const FileInfo& info) const {
    if ((info.Flag & FLAG_DEFLATE) != 0 && info.Size > 0) throw IOException(kCompressed);
    return LanguageHooks::ConvertLanguagePack(converted, ByteArray::CopyOf(EntryBytes(info)));
}

bool JarInflater::Exist(const String& name) {
    const String converted = ConvertExtension(name);
    // Directory mode asks about loose files only and does not consult the table.
    if (!directory_.IsNull()) return CheckResourceAsStream(directory_ + converted);
    return Find(converted) != nullptr;
}

int64_t JarInflater::GetSize(const String& name) {
    const String converted = ConvertExtension(name);
    if (!directory_.IsNull()) {
        // A loose file is read whole to learn its size. For an entry the table's Size field is
        // returned, and -1 means not found.
        const ByteArray loose = AssetReader::GetData(directory_ + converted);
        if (!loose.IsNull()) return loose.Size();
    }
    const FileInfo* info = Find(converted);
    return info ? info->Size : -1;
}

std::optional<std::vector<String>> JarInflater::GetFiles() const {
    if (!directory_.IsNull()) return std::nullopt;
    std::vector<String> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_)
        names.push_back(entry.first);
    return names;
}

void JarInflater::Close() {
    entries_.clear();
    index_.clear();
    fileNames_.clear();
    hasTable_ = false;
    data_.clear();
    data_.shrink_to_fit();
    // Ends directory mode too, so loose files are no longer looked for and GetFiles returns an
    // empty list.
    directory_ = nullptr;
}

std::unique_ptr<InputStream> JarInflater::GetResourceAsStream(const String& name) {
    try {
        if (std::unique_ptr<InputStream> in = AssetReader::GetInputStream(name)) return in;
        return AssetReader::GetInputStream(name + ".bytes");
    } catch (...) {
        // A failure to open counts as absent, so callers go on to the next candidate or the
        // archive.
        return nullptr;
    }
}

bool JarInflater::CheckResourceAsStream(const String& name) {
    try {
        return AssetReader::Exist(name) || AssetReader::Exist(name + ".bytes");
    } catch (...) {
        return false;
    }
}

}  // namespace tfw
