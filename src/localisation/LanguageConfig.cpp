/*
 * Turns the text of a language configuration into per-language records plus a version and a global
 * flag, then answers what priority and flags hold for a language code. Loading goes line by line:
 * a bracketed header decides whether the lines below it count, and a counting line is split into
 * key and value and stored in the field its section allows. A query is a separate step that works
 * on a copy: it picks a record, then fills what is still unset from the global flag, the build's
 * defaults and finally zero. Loading has to come first for the file to have any influence; a
 * malformed line ends it with a FormatException.
 */
#include "localisation/LanguageConfig.h"

#include <array>
#include <optional>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/StringUtil.h"
#include "localisation/Language.h"
#include "localisation/LanguageText.h"

namespace tfw {

using langtext::IsWhite;
using langtext::Units;

namespace {

// The numeric value doubles as the index into the four-element `counted` array in `Load`, so a new
// section needs a larger array. None is also the state in which lines are skipped unread.
enum class Section { None, Config, Global, Language };

constexpr bool IsAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Returns the size of `s` when only white space is left, so callers must test the index before
// reading a unit.
size_t SkipWhite(Units s, size_t i) {
    while (i < s.size() && IsWhite(s[i]))
        ++i;
    return i;
}

// Matches `word` at `i` ignoring ASCII case; the index after it, or npos.
size_t MatchWord(Units s, size_t i, Units word) {
    // The clamp keeps `substr` from throwing when the start lies past the end; the word then
    // simply fails to match.
    return langtext::StartsWithIgnoreCase(s.substr(std::min(i, s.size())), word) ? i + word.size()
                                                                                 : Units::npos;
}

// "\s*]" at `i`.
bool Closes(Units s, size_t i) {
    i = SkipWhite(s, i);
    return i < s.size() && s[i] == u']';
}

// The suffix group "(ja|en|mu)" at `i`, lower-cased, when "\s*]" follows it.
std::optional<String> SuffixAt(Units s, size_t i) {
    for (Units option : {Units(u"ja"), Units(u"en"), Units(u"mu")}) {
        // The `i + 2` relies on every option being two units long; a longer suffix would need its
        // own length here.
        if (MatchWord(s, i, option) != Units::npos && Closes(s, i + 2)) return String(option);
    }
    return std::nullopt;
}

struct Header {
    Section section = Section::None;
    String suffix;  // null when the header has none
};

// One header kind anywhere in the line: "[" words "]" for the configuration, or
// "[" words "\s*.?(ja|en|mu)?\s*]" for the two settings kinds; white space between the words.
std::optional<Header> MatchHeader(Units s, Section section, Units first, Units second) {
    // A failed match moves on to the next "[", so a stray bracket earlier in the line does not
    // hide a header.
    for (size_t open = s.find(u'['); open != Units::npos; open = s.find(u'[', open + 1)) {
        size_t i = MatchWord(s, SkipWhite(s, open + 1), first);
        if (i != Units::npos && !second.empty()) i = MatchWord(s, SkipWhite(s, i), second);
        if (i == Units::npos) continue;
        i = SkipWhite(s, i);
        if (section == Section::Config) {
            if (i < s.size() && s[i] == u']') return Header{section, nullptr};
            continue;
        }
        // ".?" takes one character when it can, then the optional group; else none.
        if (i < s.size()) {
            // Example: in "[global settings.ja]" `i` stands on the dot and the suffix is found at
            // `i + 1`. In "[global settings ja]" `i` already stands on "j", so this test and the
            // next fail and the suffix is found at `i` itself.
            if (auto suffix = SuffixAt(s, i + 1)) return Header{section, *suffix};
            if (Closes(s, i + 1)) return Header{section, nullptr};
        }
        if (auto suffix = SuffixAt(s, i)) return Header{section, *suffix};
        if (Closes(s, i)) return Header{section, nullptr};
    }
    return std::nullopt;
}

// The kinds are tried in a fixed order, so a line holding several headers yields the configuration
// one first, wherever it stands. An unknown header gives nullopt and is then treated as an
// ordinary line.
std::optional<Header> FindHeader(Units line) {
    if (auto h = MatchHeader(line, Section::Config, u"config", u"")) return h;
    if (auto h = MatchHeader(line, Section::Global, u"global", u"settings")) return h;
    return MatchHeader(line, Section::Language, u"language", u"settings");
}

// The first "([a-zA-Z0-9]+)\s*=\s*(.*)" in the line: key lower-cased and trimmed, value trimmed.
bool MatchKeyLine(const String& line, String& key, String& value) {
    Units s = line.View();
    for (size_t start = 0; start < s.size();) {
        if (!IsAlnum(s[start])) {
            ++start;
            continue;
        }
        // The whole run is skipped when no "=" follows, because every later start inside it would
        // end at the same place. "my key = a = b" therefore gives key "key" and value "a = b".
        size_t end = start;
        while (end < s.size() && IsAlnum(s[end]))
            ++end;
        size_t eq = SkipWhite(s, end);
        if (eq < s.size() && s[eq] == u'=') {
            key = langtext::LowerTrim(String(s.substr(start, end - start)));
            value = langtext::Trim(String(s.substr(eq + 1)));
            return true;
        }
        start = end;
    }
    return false;
}

// Build language 0 reads the "ja" sections, 1 the "en" sections, and every other value the "mu"
// sections.
String WantedSuffix() {
    switch (Config::LANGUAGE) {
        case 0:
            return u"ja";
        case 1:
            return u"en";
        default:
            return u"mu";
    }
}

// Tabs become spaces so that the quoted line stays on one readable row of the message.
[[noreturn]] void Fail(int32_t lineNumber, const String& line) {
    String text = langtext::ReplaceAll(line, u'\t', u' ');
    throw FormatException(String("Failed to load language setting.\r\n") +
                          String(std::to_string(lineNumber).c_str()) + ":" + text);
}

// Priorities are read from a file; a value that does not fit wraps rather than overflowing.
int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// The code is normalised here, which lets `GetLanguageSettings` compare with plain equality after
// treating its argument the same way.
LanguageConfig::Settings::Settings(const String& code, int32_t priority, int32_t flag)
    : code_(langtext::LowerTrim(code)), priority_(priority), flag_(flag) {}

// An empty value is accepted and reads as -1; only text that does not parse returns false, also
// leaving -1.
bool LanguageConfig::TryReadInt(const String& value, int32_t& result) {
    result = -1;
    String v = langtext::LowerTrim(value);
    if (v.IsNullOrEmpty()) return true;
    try {
        result = JInteger::ParseInt(v);
        return true;
    } catch (const Exception&) {
        result = -1;
        return false;
    }
}

// A blank value yields Empty, meaning nothing was stated. Otherwise the words are joined bit by
// bit, so "switch|create" gives Switch | Create. An unknown word returns false with the bits read
// so far still in `result`, so use the result only on true.
bool LanguageConfig::TryReadFlag(const String& value, int32_t& result) {
    if (langtext::Trim(value).IsNullOrEmpty()) {
        result = Empty;
        return true;
    }
    result = 0;
    for (const String& part : util::StringUtil::Split(value, u"|", false, true, false)) {
        String word = langtext::LowerTrim(part);
        if (word.IsNullOrEmpty()) continue;
        if (word == u"switch") {
            result |= Switch;
        } else if (word == u"create") {
            result |= Create;
        } else if (word == u"disable") {
            result |= Disable;
        } else {
            return false;
        }
    }
    return true;
}

void LanguageConfig::Load(const ByteArray& src) {
    // A null array keeps the earlier records in force; any other input, even an empty one, drops
    // them.
    if (src.IsNull()) return;
    settings_.clear();
    flag_ = Empty;
    const String wanted = WantedSuffix();
    std::array<bool, 4> counted{};  // a header of that kind has counted
    Section section = Section::None;
    // An index rather than a pointer, since `emplace_back` may move the records. Headers do not
    // reset it, so a "priority" line still belongs to the last "code" line across sections.
    std::optional<size_t> current;  // the record of the last "code" line
    int32_t lineNumber = 0;
    String text = util::StringUtil::GetString(src.Span());
    for (const String& piece : util::StringUtil::Split(text, u"\n", false, true, false)) {
        // Counted before blank and ";" lines are skipped, so those pieces advance the reported
        // number too.
        ++lineNumber;
        String line = langtext::Trim(piece);
        if (line.IsNullOrEmpty() || line.StartsWith(u";")) continue;
        // Headers are tested before keys, so a line containing a complete header is never read as
        // a key line.
        if (auto header = FindHeader(line.View())) {
            auto kind = static_cast<size_t>(header->section);
            bool counts;
            if (header->section == Section::Config) {
                counts = true;
            } else if (!header->suffix.IsNull()) {
                counts = header->suffix == wanted;
            } else {
                // A header without suffix counts only while none of its kind has. With "en"
                // wanted, "[language settings]" followed by "[language settings.en]" reads both,
                // while in the reverse order the plain one is ignored.
                counts = !counted[kind];
            }
            if (counts) counted[kind] = true;
            section = counts ? header->section : Section::None;
            continue;
        }
        if (section == Section::None) continue;
        String key, value;
        // Inside a counting section every remaining line needs the key=value form, though a key
        // the section does not know is ignored without error.
        if (!MatchKeyLine(line, key, value)) Fail(lineNumber, line);
        int32_t number = 0;
        switch (section) {
            case Section::Config:
                if (key == u"version") {
                    if (!TryReadInt(value, number)) Fail(lineNumber, line);
                    version_ = number;
                }
                break;
            case Section::Global:
                if (key == u"flag") {
                    if (!TryReadFlag(value, number)) Fail(lineNumber, line);
                    flag_ = number;
                }
                break;
            case Section::Language:
                if (key == u"code") {
                    // An exclamation mark anywhere in the value disables the language and is
                    // removed from the code: "!fr" is stored as "fr" with Disable.
                    bool disabled = value.Contains(u"!");
                    settings_.emplace_back(langtext::ReplaceAll(value, u"!", u""), -1,
                                           disabled ? Disable : Empty);
                    current = settings_.size() - 1;
                } else if (key == u"priority") {
                    if (!current || !TryReadInt(value, number)) Fail(lineNumber, line);
                    settings_[*current].priority_ = WrapMul(number, 100);
                } else if (key == u"flag") {
                    if (!current || !TryReadFlag(value, number)) Fail(lineNumber, line);
                    int32_t& flag = settings_[*current].flag_;
                    // Empty is a marker and not a set of bits, so it is replaced; real flags are
                    // combined, which lets a Disable from the "!" survive a later "flag = create".
                    flag = flag == Empty ? number : flag | number;
                }
                break;
            case Section::None:
                break;
        }
    }
    // Of two records with the same stated priority the earlier one weighs more.
    const auto n = static_cast<int32_t>(settings_.size());
    // The factor of 100 leaves room for the position. Two records that both state priority 1 end
    // at 102 and 101, and with up to 100 records the bonus cannot lift one above a higher stated
    // priority, barring wrapped values.
    for (int32_t i = 0; i < n; ++i)
        settings_[static_cast<size_t>(i)].priority_ =
            WrapAdd(settings_[static_cast<size_t>(i)].priority_, n - i);
}

// The full code is looked for first, then its part before the dash: "en-GB" can be answered by a
// record "en", but not by "en-US". Neither loop stops at a hit, so the last of duplicate records
// wins. With the fallback the returned settings carry the record's code, not the one asked for.
LanguageConfig::Settings LanguageConfig::GetLanguageSettings(const String& code) const {
    const String p = langtext::LowerTrim(code);
    const int32_t dash = p.IndexOf(u'-');
    const String lang = dash < 0 ? p : p.Substring(0, dash);

    const Settings* found = nullptr;
    for (const Settings& s : settings_) {
        if (s.code_ == p) found = &s;
    }
    if (!found) {
        for (const Settings& s : settings_) {
            if (s.code_ == lang) found = &s;
        }
    }
    // For an unlisted code, -1 and Empty mark both values as unset, which keeps them apart from a
    // stated 0 in the steps below.
    Settings result = found ? *found : Settings(p, -1, Empty);
    // The global flag comes before the build defaults, so it also replaces a default Disable.
    if (result.flag_ == Empty) result.flag_ = flag_;

    std::optional<std::pair<int32_t, int32_t>> defaults;  // priority, flag
    const bool en = lang == u"en", ja = lang == u"ja";
    switch (Config::LANGUAGE) {
        case 0:
            if (ja) {
                defaults = enable_ ? std::pair{200, int32_t{Empty}} : std::pair{0, 0};
            } else {
                defaults = {0, Disable};
            }
            break;
        case 1:
            if (enable_) {
                defaults = en   ? std::pair{200, Switch | Create}
                           : ja ? std::pair{100, int32_t{Disable}}
                                : std::pair{0, Switch | Create};
            } else {
                defaults = en ? std::pair{0, 0} : std::pair{0, int32_t{Disable}};
            }
            break;
        // With the language left open by the build, the current display language ranks at 200;
        // when `enable_` is set the other of English and Japanese follows at 100.
        case -1:
            if (enable_) {
                if (en) {
                    defaults = {Language::English() ? 200 : 100, Switch | Create};
                } else if (ja) {
                    defaults = {Language::Japanese() ? 200 : 100, Switch | Create};
                } else {
                    defaults = {0, Switch | Create};
                }
            } else {
                bool current = (en && Language::English()) || (ja && Language::Japanese());
                defaults = current ? std::pair{200, 0} : std::pair{0, int32_t{Disable}};
            }
            break;
        default:
            break;
    }
    // Example: an unlisted "fr" without a global flag gets priority 0 and Disable in build 0, but
    // priority 0 and Switch | Create in build 1 with `enable_` set.
    if (defaults) {
        if (result.priority_ == -1) result.priority_ = defaults->first;
        if (result.flag_ == Empty) result.flag_ = defaults->second;
    }
    if (result.priority_ == -1) result.priority_ = 0;
    // Still reached with Empty when the default itself is Empty, as for Japanese in build 0 with
    // `enable_` set, so callers never see the marker.
    if (result.flag_ == Empty) result.flag_ = 0;
    return result;
}

}  // namespace tfw
