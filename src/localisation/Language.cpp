/*
 * Picks the display language and translates text by looking it up in tables. TranslateText brings
 * its input into the tables' notation and tries several spellings; _translateText sets a leading
 * position tag aside and asks the loaded text table, the built-in one and then the soft-key
 * labels. A miss gives back the input, which is how callers notice it. MakeTextTable brings keys
 * into the same notation and adds variants, so its rules and those of TranslateText must change
 * together. Shared tables and language numbers live in LanguageState and are read through atomic
 * loads.
 */
#include "localisation/Language.h"

#include <string>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JLocale.h"
#include "core/StringUtil.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageState.h"
#include "localisation/LanguageText.h"

namespace tfw {

using langtext::Units;

const String Language::TOVRA_JAPANESE = "*Japanese";
const String Language::TOVRA_ENGLISH = "*English";
// Indexed by language number: 0 is Japanese, 1 is English.
const std::array<String, 2> Language::FOLDERS = {String("Japanese.lproj"), String("English.lproj")};

namespace {

constexpr char16_t kYen = u'\u00A5';
// Stands for a tab in looked-up text, since the table keys spell a tab as these two characters.
constexpr Units kYenT = u"\u00A5t";

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

constexpr bool IsUpperHex(char16_t c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F');
}

constexpr bool IsLowerHex(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f');
}

constexpr bool IsTagUnit(char16_t c) {
    return IsDigit(c) || (c >= u'A' && c <= u'Z');
}

// The end of "<co=" + one or more `accept` units + ">" starting at `at`, or npos.
template <typename Accept>
size_t ColourTagEnd(Units s, size_t at, Accept accept) {
    // Skips the four units of "<co=". A tag with no accepted unit, with a foreign unit or without
    // its ">" gives npos.
    size_t end = at + 4;
    while (end < s.size() && accept(s[end]))
        ++end;
    if (end == at + 4 || end >= s.size() || s[end] != u'>') return Units::npos;
    return end;
}

// Lower-cases the letters of every "<co=" + `accept`+ + ">"; the same string when none has any.
template <typename Accept>
String LowerColourTags(const String& text, Accept accept) {
    Units s = text.View();
    std::u16string out;
    for (size_t at = s.find(u"<co="); at != Units::npos; at = s.find(u"<co=", at + 1)) {
        size_t end = ColourTagEnd(s, at, accept);
        if (end == Units::npos) continue;
        for (size_t i = at + 4; i < end; ++i) {
            if (s[i] >= u'A' && s[i] <= u'Z') {
                // The copy is made at the first letter that changes, so text without such a tag
                // costs no allocation. Lengths stay equal, which lets `i` index both strings. A
                // mixed tag such as "<co=Ff0000>" is left alone when `accept` takes only capitals.
                if (out.empty()) out.assign(s);
                out[i] = langtext::AsciiLower(s[i]);
            }
        }
    }
    return out.empty() ? text : String(out);
}

// One component of a decimal colour tag: trimmed and read as a decimal int.
int32_t ReadComponent(Units part) {
    Units v = langtext::TrimView(part);
    // Reached for a component of white space only, such as the middle one in "<co=1, ,3>".
    if (v.empty()) throw FormatException(String("Input string was not in a correct format."));
    return JInteger::ParseInt(String(v));
}

std::u16string Hex2(int32_t value) {
    String hex = JInteger::ToHexString(value);
    std::u16string out(hex.View());
    // Pads to two digits, so 0 gives "00" and the three components stay at fixed places.
    if (out.size() < 2) out.insert(0, 2 - out.size(), u'0');
    return out;
}

// "<co=R,G,B>" (components of digits and white space) becomes "<co=" + lower-case hex + ">".
String DecimalTagsToHex(const String& text) {
    Units s = text.View();
    size_t at = s.find(u"<co=");
    if (at == Units::npos) return text;
    std::u16string out;
    size_t copied = 0;
    for (; at != Units::npos; at = s.find(u"<co=", at + 1)) {
        size_t parts[4] = {at + 4, 0, 0, 0};  // start of each component, then the ">"
        size_t i = at + 4;
        bool ok = true;
        for (int c = 0; c < 3 && ok; ++c) {
            size_t start = i;
            while (i < s.size() && (IsDigit(s[i]) || langtext::IsWhite(s[i])))
                ++i;
            const char16_t want = c < 2 ? u',' : u'>';
            ok = i > start && i < s.size() && s[i] == want;
            // Records where the separator stands. For "<co=255,128,0>" at position 0, `parts`
            // becomes 4, 7, 11, 13, and the result is "<co=ff8000>".
            parts[c + 1] = i++;
        }
        if (!ok) continue;
        out.append(s.substr(copied, at - copied));
        out.append(u"<co=");
        for (int c = 0; c < 3; ++c) {
            size_t start = c == 0 ? parts[0] : parts[c] + 1;
            out.append(Hex2(ReadComponent(s.substr(start, parts[c + 1] - start))));
        }
        out.append(u">");
        copied = parts[3] + 1;
        // The search goes on behind the converted tag. `copied` marks how much of the source is
        // already in `out`.
        at = parts[3];
    }
    // Still 0 only when no tag was converted, since a converted one ends past its own start.
    if (copied == 0) return text;
    out.append(s.substr(copied));
    return String(out);
}

int32_t HexPair(Units digits, size_t at) {
    // A tag with fewer than six digits, such as "<co=ff>", fails here instead of being read past
    // its end.
    if (digits.size() < at + 2) throw ArgumentOutOfRangeException(String("startIndex"));
    return JInteger::ParseInt(String(digits.substr(at, 2)), 16);
}

// "<co=" + lower-case hex + ">" becomes "<co=R,G,B>" from its first six digits.
String HexTagsToDecimal(const String& text) {
    Units s = text.View();
    std::u16string out;
    size_t copied = 0;
    for (size_t at = s.find(u"<co="); at != Units::npos; at = s.find(u"<co=", at + 1)) {
        size_t end = ColourTagEnd(s, at, IsLowerHex);
        if (end == Units::npos) continue;
        // "<co=ff8000>" gives the pairs ff, 80 and 00, written as "255,128,0"; digits after the
        // sixth are ignored.
        Units digits = s.substr(at + 4, end - at - 4);
        out.append(s.substr(copied, at - copied));
        out.append(u"<co=");
        for (size_t c = 0; c < 3; ++c) {
            if (c > 0) out.push_back(u',');
            out.append(FromUtf8(std::to_string(HexPair(digits, c * 2))));
        }
        out.append(u">");
        copied = end + 1;
        at = end;
    }
    if (copied == 0) return text;
    out.append(s.substr(copied));
    return String(out);
}

// "<po=...>" at the start of a text, through its first ">"; empty when there is none.
Units PositionPrefix(Units s) {
    if (s.substr(0, 4) != u"<po=") return {};
    // For "<po=3>abc" the prefix is "<po=3>". Without a ">" the text counts as having none.
    size_t close = s.find(u'>');
    return close == Units::npos ? Units() : s.substr(0, close + 1);
}

String Normalised(const String& entry, bool adjust) {
    Units prefix = PositionPrefix(entry.View());
    String out = prefix.empty() ? entry : String(entry.View().substr(prefix.size()));
    return adjust ? Language::AdjustMacroScope(out) : out;
}

// The entry a built-in row gives: the pack's text while a pack is loaded and the row has one,
// else the language's own when the row has it, else the English text.
const String& BuiltinEntry(const Language::Row& row, int32_t language) {
    // Language numbers outside the row fall back to column 1. The pack's text is column 2, used
    // only when the row is that long. A row without the chosen column throws, and both callers
    // catch that.
    size_t i =
        language >= 0 && static_cast<size_t>(language) < row.size() ? static_cast<size_t>(language) : 1;
    if (LanguagePack::IsLoaded() && row.size() >= 3) i = 2;
    return row.at(i);
}

std::shared_ptr<const PublishedLookup> BuiltInTextTable() {
    LanguageState& st = State();
    if (auto table = st.builtInTextTable.load()) return table;
    std::lock_guard<std::mutex> lock(st.builtinMutex);
    // Looked up again under the lock, because another thread may have built the table while this
    // one waited. Later calls take the lock-free path above.
    if (auto table = st.builtInTextTable.load()) return table;
    for (Language::Row& row : st.builtinTranslate) {
        // Changes the stored rows in place, under the lock. Running it again after a failed build
        // does no harm, as no newline is left to replace.
        for (String& entry : row)
            entry = langtext::ReplaceAll(entry, u"\n", u"<br>");
    }
    auto table = std::make_shared<const PublishedLookup>(Language::MakeTextTable(st.builtinTranslate));
    st.builtInTextTable.store(table);
    return table;
}

}  // namespace

// The display language ------------------------------------------------------------------------

int32_t Language::Get() {
    LanguageState& st = State();
    int32_t priority = st.priorityLanguage.load();
    // The priority language overrides everything else, and -1 means it is not set. It is not
    // copied into `language`, so setting it back to -1 restores the earlier answer.
    if (priority != -1) return priority;
    int32_t language = st.language.load();
    if (language != -1) return language;
    language = Config::LANGUAGE;
    if (language == -1) language = Get(*JLocale::GetDefault());
    // Two threads that race here compute the same number; the first one stored stays.
    int32_t expected = -1;
    // When the exchange fails, `expected` holds the number the other thread stored, so both return
    // the same.
    return st.language.compare_exchange_strong(expected, language) ? language : expected;
}

int32_t Language::Get(const JLocale& locale) {
    int32_t priority = State().priorityLanguage.load();
    if (priority != -1) return priority;
    return locale.Equals(&JLocale::JAPAN) || locale.Equals(&JLocale::JAPANESE) ? 0 : 1;
}

String Language::GetLanguageCode() {
    // A loaded pack's code goes before the display language, so layout decisions based on this
    // code follow the pack.
    String code = LanguagePack::Code();
    if (!code.IsNullOrEmpty()) return code;
    return Japanese() ? "ja-JP" : "en-US";
}

bool Language::IsJapaneseStyleTextLayout() {
    const String language = GetLanguageCode();
    Units code = language.View();
    for (Units prefix : {Units(u"ja"), Units(u"zh"), Units(u"th"), Units(u"ar")}) {
        // Compares only the start, without regard to case, so "zh-TW" and "JA" both match while
        // "en-US" does not.
        if (langtext::StartsWithIgnoreCase(code, prefix)) return true;
    }
    return false;
}

String Language::GetFolder() {
    // Any language other than 0 uses the English folder, which keeps the index inside FOLDERS.
    return FOLDERS.at(Get() == 0 ? 0 : 1);
}

int32_t Language::PriorityLanguage() {
    return State().priorityLanguage.load();
}

void Language::SetPriorityLanguage(int32_t language) {
    State().priorityLanguage.store(language);
}

// Translation ---------------------------------------------------------------------------------

String Language::TranslateText(const String& text, bool tabCheck) {
    if (text.IsNull()) return text;
    String a = langtext::ReplaceAll(text, u'\\', kYen);
    // A backspace marks text that is not to be looked up: the marks are removed and the rest is
    // returned untranslated.
    if (a.View().find(u'\b') != Units::npos) return langtext::ReplaceAll(a, u"\b", u"");
    // Brings "<co=FF8000>" to "<co=ff8000>", the form in which MakeTextTable stores its keys.
    if (a.View().find(u'<') != Units::npos) a = LowerColourTags(a, IsTagUnit);

    if (a.View().find(u'\t') != Units::npos) {
        // The whole text is tried first with its tabs spelled out, then also with newlines as
        // "<br>". Only a hit turns the spelled-out tabs back into real ones.
        String t1 = langtext::ReplaceAll(a, u"\t", kYenT);
        String r = _translateText(t1);
        // _translateText returns its input on a miss, so an entry whose text equals its key also
        // counts as a miss.
        if (r != t1) return langtext::ReplaceAll(r, kYenT, u"\t");
        String t2 = langtext::ReplaceAll(t1, u"\n", u"<br>");
        if (t2 != t1) {
            r = _translateText(t2);
            if (r != t2) return langtext::ReplaceAll(r, kYenT, u"\t");
        }
        // Gives back `a`, not `text`, so the yen signs and lower-case tags remain even without a
        // translation.
        if (!tabCheck) return a;
        std::u16string joined;
        bool first = true;
        // As a last resort each field is translated on its own and the fields are joined with tabs
        // again; fields without an entry pass through.
        for (const String& field : util::StringUtil::Split(a, u"\t", true, false, false)) {
            if (!first) joined.push_back(u'\t');
            joined.append(_translateText(field).View());
            first = false;
        }
        return String(joined);
    }

    String r = _translateText(a);
    if (r != a) return r;
    String t = langtext::ReplaceAll(langtext::ReplaceAll(a, u"\r\n", u"<br>"), u"\n", u"<br>");
    if (t == a) return a;
    r = _translateText(t);
    // On a miss the text with its real newlines is returned, not the "<br>" spelling used for the
    // lookup.
    return r != t ? r : a;
}

String Language::_translateText(const String& text) {
    // Keys are stored without a position tag, so one entry serves every position; the prefix is
    // put back in front of the result.
    Units prefix = PositionPrefix(text.View());
    const String p = prefix.empty() ? String::Empty() : String(prefix);
    const String rest = prefix.empty() ? text : String(text.View().substr(prefix.size()));

    // The local pointer keeps this table alive while `row` points into it, even if another thread
    // publishes a new one.
    if (auto table = State().textTable.load()) {
        if (const Row* row = table->Find(rest)) return prefix.empty() ? (*row)[1] : p + (*row)[1];
    }
    const int32_t language = Get();
    // For language 0 the built-in table is skipped, as its keys are already Japanese.
    if (language != 0) {
        try {
            auto builtin = BuiltInTextTable();
            if (const Row* row = builtin->Find(rest)) {
                const String& found = BuiltinEntry(*row, language);
                return prefix.empty() ? found : p + found;
            }
        } catch (const std::exception&) {
            // A table that cannot be built stays unbuilt; the soft-key tables still answer.
        }
    }
    String label = TranslateSoftLabel(rest);
    return prefix.empty() ? label : p + label;
}

String Language::TranslateSoftLabel(const String& softlabel) {
    if (softlabel.IsNullOrEmpty()) return softlabel;
    LanguageState& st = State();
    if (auto table = st.softlabelTable.load()) {
        // A loaded soft-key table wins over the built-in one, and it is asked even when the
        // language is Japanese.
        if (const Row* row = table->Find(softlabel)) return (*row)[1];
    }
    const int32_t language = Get();
    if (language == 0) return softlabel;
    try {
        if (auto builtin = st.builtinSoftlabelSnapshot.load()) {
            if (const Row* row = builtin->Find(softlabel)) return BuiltinEntry(*row, language);
        }
    } catch (const std::exception&) {
    }
    return softlabel;
}

String Language::LT(const String& text, const String& arg) {
    // The text is translated with its placeholders still in it, so table keys contain them too.
    // "<0> of <1>" with the argument "3\t5" becomes "3 of 5".
    String s = TranslateText(text.Checked(), true);
    std::vector<String> args = util::StringUtil::Split(arg, u"\t", false, false, false);
    for (size_t i = 0; i < args.size(); ++i) {
        std::u16string placeholder = u"<" + FromUtf8(std::to_string(i)) + u">";
        // Skipping an unused placeholder also saves the translation of its argument.
        if (s.View().find(placeholder) == Units::npos) continue;
        s = langtext::ReplaceAll(s, placeholder, TranslateText(args[i], false).View());
    }
    return s;
}

String Language::LT(const String& text, int64_t arg) {
    return LT(text, String(std::to_string(arg).c_str()));
}

// Lookup tables -------------------------------------------------------------------------------

Language::LookupTable Language::MakeTextTable(RowTable& textTable) {
    // Keys in one notation: hexadecimal colour tags in lower case.
    for (Row& row : textTable) {
        // Capitals are lowered first, then decimal tags converted, so "<co=FF8000>" and
        // "<co=255,128,0>" both end up as "<co=ff8000>".
        String key = LowerColourTags(row.at(0), IsUpperHex);
        row.at(0) = DecimalTagsToHex(key);
    }
    // Rows, then their variants: a row's source index, or -1 with the variant itself.
    std::vector<std::pair<ptrdiff_t, Row>> result;
    for (size_t r = 0; r < textTable.size(); ++r) {
        Row& row = textTable[r];
        for (size_t e = 0; e < row.size(); ++e) {
            // Position tags go from key and translations alike. Only the translations also get
            // their open tags closed here; for the key that happens in the variant below.
            if (row[e].StartsWith(u"<po=")) row[e] = Normalised(row[e], e != 0);
        }
        result.emplace_back(static_cast<ptrdiff_t>(r), Row());
        const String& key = row.at(0);
        // The variant closes open tags and uses decimal colours: "<co=ff8000>A" also gets the key
        // "<co=255,128,0>A</co>". TranslateText does not convert decimal tags, so text written
        // that way is found through this variant.
        String k = HexTagsToDecimal(AdjustMacroScope(key));
        if (k != key) {
            Row variant = row;
            variant[0] = k;
            result.emplace_back(-1, std::move(variant));
        }
        // The fullwidth tilde and the wave dash look alike, so a key with the first also gets a
        // row with the second.
        if (k.View().find(u'\uFF5E') != Units::npos) {
            Row variant = row;
            variant[0] = langtext::ReplaceAll(k, u'\uFF5E', u'\u301C');
            result.emplace_back(-1, std::move(variant));
        }
    }
    const bool yen = !Japanese();
    size_t longest = 0;
    for (auto& [source, variant] : result) {
        // Source rows are changed in the caller's table itself, while variants exist only in
        // `result`.
        Row& row = source >= 0 ? textTable[static_cast<size_t>(source)] : variant;
        if (yen) {
            row.at(0) = langtext::ReplaceAll(row.at(0), u'\\', kYen);
            row.at(1) = langtext::ReplaceAll(row.at(1), u'\\', kYen);
        }
        // Measured after the replacements above, as the buckets below are chosen by final key
        // length.
        longest = std::max(longest, static_cast<size_t>(row[0].Size()));
    }
    // One bucket per key length, including length 0: a longest key of 12 units needs 13 buckets.
    // No rows give no buckets.
    LookupTable table(result.empty() ? 0 : longest + 1);
    for (auto& [source, variant] : result) {
        Row row = source >= 0 ? textTable[static_cast<size_t>(source)] : std::move(variant);
        table[static_cast<size_t>(row[0].Size())].push_back(std::move(row));
    }
    return table;
}

String Language::AdjustMacroScope(const String& src) {
    Units s = src.View();
    std::vector<Units> pending;
    for (size_t p = s.find(u'<'); p != Units::npos; p = s.find(u'<', p + 1)) {
        Units at = s.substr(p);
        if (at.starts_with(u"<co=")) {
            pending.push_back(u"</co>");
        } else if (at.starts_with(u"<si=")) {
            pending.push_back(u"</si>");
        } else if (at.starts_with(u"<st=")) {
            pending.push_back(u"</st>");
        } else if (at.starts_with(u"</co>") || at.starts_with(u"</si>") || at.starts_with(u"</st>")) {
            Units closing = at.substr(0, 5);
            // Searches from the back, so a closing tag cancels the latest open tag of its own
            // kind. A closing tag without a partner is ignored.
            for (size_t i = pending.size(); i-- > 0;) {
                if (pending[i] == closing) {
                    pending.erase(pending.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
            }
        }
    }
    if (pending.empty()) return src;
    std::u16string out(s);
    // Missing closing tags are added in the order their tags were opened: "<co=ff0000><si=2>A"
    // gets "</co></si>".
    for (Units closing : pending)
        out.append(closing);
    return String(out);
}

}  // namespace tfw
