/*
 * Holds string and integer settings in a sorted map, loads them from a line-based text file when
 * constructed and writes them back on Flush or destruction. Changes touch memory alone and set a
 * dirty flag, which FlushNow checks before it encodes the whole map and replaces the file. One
 * mutex guards the map and the flag for the accessors and the flush. A file that does not decode
 * is moved aside before the object can be used, so a later flush cannot overwrite it.
 */
#include "host/Preferences.h"

#include <charconv>
#include <system_error>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/HostLog.h"

namespace host {

namespace {

constexpr std::string_view kHeader = "arcade-preferences 1";
constexpr size_t kMaxFile = 64u << 20;

void Escape(std::string_view in, std::string& out) {
    static const char* hex = "0123456789ABCDEF";
    for (char ch : in) {
        auto c = static_cast<unsigned char>(ch);
        // Spaces separate fields and line feeds end entries, so neither may appear raw in a key or
        // value; '%' is escaped because it starts an escape. "a b%" becomes "a%20b%25". Bytes from
        // 0x80 up pass through, which keeps UTF-8 text readable.
        if (c == '%' || c == ' ' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
}

// Lower-case digits are refused, as Escape writes upper case only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        auto c = static_cast<unsigned char>(in[i]);
        if (c == ' ' || c < 0x20 || c == 0x7F) return false;  // these are always escaped
        if (c != '%') {
            out += in[i];
            continue;
        }
        // Both digits must lie inside the text: for "%41" at i = 0, 2 < 3 holds and gives 'A',
        // while "%4" is refused.
        if (i + 2 >= in.size()) return false;
        int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

}  // namespace

std::string Preferences::Encode(const std::map<std::string, Value>& entries) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : entries) {
        // The type letter lets Decode restore the same variant: the integer 42 under "high score"
        // is written as "i high%20score 42", and the string "42" would start with 's'. The map's
        // order makes equal entries give equal text.
        out += std::holds_alternative<int32_t>(value) ? "i " : "s ";
        Escape(key, out);
        out += ' ';
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += std::to_string(*i);
        } else {
            Escape(std::get<std::string>(value), out);
        }
        out += '\n';
    }
    // The end line shows that the file is whole. Without it, a file cut exactly between two
    // entries would decode as a shorter but valid one.
    out += "end\n";
    return out;
}

// Accepts a file entirely or not at all: the first bad line drops the entries gathered so far. The
// error pointer may be null; otherwise it receives the reason with a line number counted from 1.
std::optional<std::map<std::string, Preferences::Value>> Preferences::Decode(std::string_view text,
                                                                             std::string* error) {
    std::map<std::string, Value> entries;
    size_t pos = 0;
    int lineNo = 0;
    bool ended = false;
    auto bad = [&](const std::string& why) -> std::optional<std::map<std::string, Value>> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            ++lineNo;
            return bad("no line end (file cut short)");
        }
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (ended) return bad("text after the end line");
        if (lineNo == 1) {
            if (line != kHeader) return bad("not a preferences file");
            continue;
        }
        if (line == "end") {
            ended = true;
            continue;
        }
        // A blank line fails here too, as it is shorter than the type letter and space.
        if (line.size() < 2 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ')
            return bad("unknown entry");
        std::string_view rest = line.substr(2);
        // The first space ends the key, since a space inside it is escaped. Nothing after it is a
        // valid empty string for 's', but a bad number for 'i'.
        size_t sp = rest.find(' ');
        if (sp == std::string_view::npos) return bad("entry without a value");
        std::string key, value;
        if (!Unescape(rest.substr(0, sp), key)) return bad("badly escaped key");
        std::string_view rawValue = rest.substr(sp + 1);
        if (entries.count(key)) return bad("key listed twice");
        if (line[0] == 'i') {
            int32_t v = 0;
            auto [p, ec] = std::from_chars(rawValue.data(), rawValue.data() + rawValue.size(), v);
            // The whole field must be one number in range: "12x" stops before the end, and
            // 2147483648 exceeds int32_t.
            if (ec != std::errc() || p != rawValue.data() + rawValue.size() || rawValue.empty())
                return bad("bad int value");
            entries.emplace(std::move(key), v);
        } else {
            if (!Unescape(rawValue, value)) return bad("badly escaped value");
            entries.emplace(std::move(key), std::move(value));
        }
    }
    if (lineNo == 0) return bad("empty file");
    if (!ended) return bad("no end line (file cut short)");
    return entries;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (int n = RemoveStaleTemporaries(file_); n > 0)
        WriteLog("host: removed " + std::to_string(n) + " unfinished writes of " + file_.string());
    std::string text;
    if (!ReadWholeFile(file_, text, kMaxFile)) return;
    std::string why;
    auto decoded = Decode(text, &why);
    if (decoded) {
        entries_ = std::move(*decoded);
        return;
    }
    // Keep the damaged file for a person to look at; never write over it, nor over one kept
    // before ("<name>.bad", then "<name>.bad.2" and so on).
    std::filesystem::path aside = file_;
    aside += ".bad";
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symbolic link also counts as a
    // taken name.
    for (int n = 2; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found;
         ++n) {
        if (n > 1000) break;
        aside = file_;
        aside += ".bad." + std::to_string(n);
    }
    ec.clear();
    // Link then unlink: unlike rename, a link never replaces a file that appeared meanwhile. A
    // file system without links takes the rename to the name just found free.
    std::filesystem::create_hard_link(file_, aside, ec);
    if (ec == std::errc::operation_not_permitted || ec == std::errc::operation_not_supported ||
        ec == std::errc::function_not_supported) {
        ec.clear();
        std::filesystem::rename(file_, aside, ec);
    } else if (!ec) {
        std::filesystem::remove(file_, ec);
    }
    // This covers a failed link, rename or removal. Construction has to stop here, because an
    // object that started empty could later save over the damaged file.
    if (ec) {
        WriteLog("host: preferences file " + file_.string() + " is damaged (" + why +
                 ") and could not be kept aside: " + ec.message());
        throw HostError("damaged preferences file " + file_.string() + " could not be kept aside: " + ec.message());
    }
    WriteLog("host: preferences file " + file_.string() + " is damaged (" + why + "); kept as " + aside.string() +
             "; starting with no preferences");
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // A key stored with the other type counts as missing: GetString on an integer returns the
    // fallback and converts nothing. GetInt does the same for strings.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (const auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return fallback;
}

void Preferences::SetString(const std::string& key, std::string value) {
    std::lock_guard lock(mutex_);
    // The new value replaces an old one of either type, and the flag is set even when both are
    // equal.
    entries_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    std::lock_guard lock(mutex_);
    entries_[key] = value;
    dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entries_.count(key) != 0;
}

// Returns copies in the map's sorted order, so the caller can go through them without the lock and
// may change or delete keys meanwhile.
std::vector<std::string> Preferences::Keys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        keys.push_back(key);
    return keys;
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Deleting a key that is not there causes no write.
    if (entries_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

Preferences::~Preferences() {
    // The batch may still hold the callback given to it by Flush, which captures this object, so
    // it must be forgotten before the object goes. When Forget returns false, no last save is made
    // here.
    if (!FolderFlushBatch::Forget(this)) return;
    try {
        FlushNow();
    } catch (const HostError& e) {
        // An exception must not leave a destructor, so a failed save is only logged.
        WriteLog(std::string("host: preferences not saved: ") + e.what());
    }
}

void Preferences::Flush() {
    // When the batch takes the write, Flush returns before anything is saved, and a write error
    // does not reach this caller.
    if (FolderFlushBatch::DeferWrite(this, [this] { FlushNow(); })) return;
    FlushNow();
}

void Preferences::FlushNow() {
    // The lock is held until the flag is cleared. If it were released during the write, a value
    // set meanwhile would miss the file and still be marked as saved. The mutex is not recursive,
    // so callers must not hold it.
    std::lock_guard lock(mutex_);
    if (!dirty_) return;
    // A bare file name has no parent folder to create.
    if (file_.has_parent_path()) MakeFolders(file_.parent_path());
    WriteFileAtomically(file_, Encode(entries_));
    // Reached only when the write did not throw, so after a failure the next flush tries again.
    dirty_ = false;
}

}  // namespace host
