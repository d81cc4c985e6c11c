#include "localisation/LanguagePack.h"

#include <mutex>
#include <string>

#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "localisation/Language.h"
#include "localisation/LanguageState.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageText.h"
#include "services/Config.h"

namespace tfw {

using langtext::Units;

namespace {

// Written on the UI thread by loads and switches, read by translation on any thread.
struct Identity {
    String code;
    String title;
    String author;
    int32_t scale = -1;
    std::optional<std::vector<String>> folders;
};

struct PackState : Identity {
    std::mutex mutex;
};

PackState& Pack() {
    static PackState state;
    return state;
}

const String kMaker = "Tovrahaus";

// A key or value of optional white space, a quote, text, a quote and optional white space
// becomes the text between its first and last quote.
Units Unquote(Units v) {
    Units t = langtext::TrimView(v);
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') return t.substr(1, t.size() - 2);
    return v;
}

// The value without every character other than a-z, A-Z and '-'.
String CodeOf(Units v) {
    std::u16string out;
    for (char16_t c : v) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-') out.push_back(c);
    }
    return String(out);
}

// The first run of digits and dots, or nullopt.
std::optional<String> VersionOf(Units v) {
    size_t start = 0;
    auto isPart = [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; };
    while (start < v.size() && !isPart(v[start]))
        ++start;
    if (start == v.size()) return std::nullopt;
    size_t end = start;
    while (end < v.size() && isPart(v[end]))
        ++end;
    return String(v.substr(start, end - start));
}

String Upper(const String& s) {
    std::u16string out(s.View());
    for (char16_t& c : out)
        c = StringEx::ToUpper(c);
    return String(out);
}

void Publish(const Identity& identity) {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    static_cast<Identity&>(Pack()) = identity;
}

// A key or value that begins and ends with a quote loses that pair.
Units Unwrap(Units v) {
    return v.size() >= 2 && v.front() == u'"' && v.back() == u'"' ? v.substr(1, v.size() - 2) : v;
}

// The first run of digits as an int, or nullopt.
std::optional<int32_t> DigitsOf(Units v) {
    size_t start = 0;
    while (start < v.size() && !(v[start] >= u'0' && v[start] <= u'9'))
        ++start;
    if (start == v.size()) return std::nullopt;
    int64_t value = 0;
    for (size_t i = start; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        value = value * 10 + (v[i] - u'0');
        if (value > INT32_MAX) return std::nullopt;  // not the product number either
    }
    return static_cast<int32_t>(value);
}

// The header keys of both sources as the loader reads them: exact "@" keys on any line, the
// later source overriding the earlier. Then the product check, the code's case and the folders.
void ReadHeader(const ByteArray& first, const ByteArray& second, Identity& out) {
    int32_t product = -1;
    const ByteArray* sources[2] = {&first, &first == &second ? nullptr : &second};
    for (const ByteArray* source : sources) {
        if (!source || source->IsNull()) continue;
        std::string_view bytes = source->View();
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        String text = langtext::ReplaceAll(String::FromUtf8(bytes), u"\r", u"");
        for (const String& line : util::StringUtil::Split(text, u"\n", false, false, false)) {
            Units l = line.View();
            size_t comma = l.find(u',');
            if (comma == Units::npos) continue;
            Units key = Unwrap(l.substr(0, comma)), value = Unwrap(l.substr(comma + 1));
            if (key == u"@author") {
                out.author = String(value);
            } else if (key == u"@language") {
                out.code = CodeOf(value);
            } else if (key == u"@title") {
                out.title = String(value);
            } else if (key == u"@scale") {
                Units v = value.ends_with(u'%') ? value.substr(0, value.size() - 1) : value;
                out.scale = 100;
                if (langtext::StartsWithIgnoreCase(v, u"auto") && v.size() == 4) {
                    out.scale = -1;
                } else {
                    try {
                        out.scale = JInteger::ParseInt(String(v));
                    } catch (const Exception&) {
                    }
                }
            } else if (key == u"@appli") {
                if (auto n = DigitsOf(value)) product = *n;
            }
        }
    }
    if (product != Config::PID) throw Exception(String("The language packs for different applications."));
    std::vector<String> parts = util::StringUtil::Split(out.code, u"-", false, false, false);
    if (parts.size() == 2) out.code = langtext::Lower(parts[0]) + "-" + Upper(parts[1]);
    if (out.title.IsNullOrEmpty()) out.title = out.code;
    std::vector<String> folders;
    if (!out.code.IsNull()) {
        folders.push_back(out.code);
        if (out.code == u"zh-SG") folders.push_back("zh-CN");
        if (out.code == u"zh-HK" || out.code == u"zh-MO") folders.push_back("zh-TW");
        const int32_t dash = out.code.IndexOf(u'-');
        if (dash >= 0) folders.push_back(out.code.Substring(0, dash));
    }
    out.folders = std::move(folders);
}

}  // namespace

bool LanguagePack::IsLoaded() {
    return false;
}

String LanguagePack::Code() {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    return Pack().code;
}

String LanguagePack::Title() {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    return Pack().title;
}

String LanguagePack::Author() {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    return Pack().author;
}

int32_t LanguagePack::Scale() {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    return Pack().scale;
}

std::optional<std::vector<String>> LanguagePack::Folders() {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    return Pack().folders;
}

void LanguagePack::SetIdentity(const String& code, const String& title, const String& author) {
    std::lock_guard<std::mutex> lock(Pack().mutex);
    Pack().code = code;
    Pack().title = title;
    Pack().author = author;
}

LanguagePack::LanguagePackInfo LanguagePack::GetLanguagePackInfo(const ByteArray& data) {
    LanguagePackInfo info;
    if (data.IsNull()) return info;
    std::string_view bytes = data.View();
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::u16string text = FromUtf8(bytes);
    Units rest = text;
    bool hasAuthor = false;
    while (!rest.empty()) {
        size_t end = rest.find_first_of(u"\r\n");
        Units line = rest.substr(0, end);
        if (end == Units::npos) {
            rest = {};
        } else {
            rest.remove_prefix(end + (rest.substr(end, 2) == u"\r\n" ? 2 : 1));
        }
        size_t comma = line.find(u',');
        if (comma == Units::npos) break;
        String key = langtext::LowerTrim(String(Unquote(line.substr(0, comma))));
        Units value = Unquote(line.substr(comma + 1));
        if (!key.StartsWith(u"@")) break;
        if (key == u"@title") {
            info.Title = String(value);
        } else if (key == u"@language") {
            info.Code = CodeOf(value);
        } else if (key == u"@scale") {
            info.Scale = String(value);
        } else if (key == u"@appli") {
            info.Appli = String(value);
        } else if (key == u"@version") {
            if (auto version = VersionOf(value)) info.Version = *version;
        } else if (key == u"@author") {
            info.Author = String(value);
            hasAuthor = true;
        }
    }
    if (!info.Code.IsNull()) {
        String title = Language::GetTitle(info.Code);
        if (!title.IsNull()) info.Title = title;
    }
    if (!hasAuthor) info.Author = kMaker;
    return info;
}

void LanguagePack::LoadLanguagePack(const ByteArray& obj, const ByteArray& partialData) {
    Identity saved;
    {
        std::lock_guard<std::mutex> lock(Pack().mutex);
        saved = Pack();
    }
    const bool japanese = LanguageSwitch::GetLanguagePackFile() == Language::TOVRA_JAPANESE;
    Identity next;
    next.code = japanese ? "ja-JP" : "en-US";
    next.title = japanese ? "日本語" : "English";
    next.author = kMaker;
    try {
        if (!obj.IsNull()) ReadHeader(partialData.IsNull() ? obj : partialData, obj, next);
        Publish(next);
        ReadXlsTables();
    } catch (...) {
        Publish(saved);
        throw;
    }
}

ByteArray LanguagePack::ConvertLanguagePack(const String& /*file*/, ByteArray data) {
    return data;
}

void LanguagePack::ResetForTest() {
    Publish(Identity());
}

}  // namespace tfw
