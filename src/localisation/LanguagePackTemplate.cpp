// LanguagePack: templates for translators, the pack record reader and the template optimiser.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JLocale.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringUtil.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageServices.h"
#include "localisation/LanguageText.h"

namespace tfw {

using langtext::Units;
using Record = LanguagePack::LangPackRecord;
using RecordPtr = LanguagePack::RecordPtr;
using Records = LanguagePack::Records;

namespace {

std::u16string Number(int64_t n) {
    return FromUtf8(std::to_string(n));
}

// Gives record numbers the fixed width they have in pack lines, so 12 is written as 00012 both in
// the record's own line and in formulas that refer to it.
std::u16string Pad5(int32_t id) {
    return langtext::PadLeft(Number(id), 5, u'0');
}

// Escapes a text for a quoted field by writing each quote twice: a"b becomes a""b. The surrounding
// quotes are added by the line builders in MakeLangPackTemplate.
std::u16string DoubleQuotes(Units v) {
    std::u16string out;
    out.reserve(v.size());
    for (char16_t c : v) {
        out.push_back(c);
        if (c == u'"') out.push_back(u'"');
    }
    return out;
}

// Turns the parser's exception into an empty result, so that callers can pass over a line whose
// number is malformed instead of giving up the whole text.
std::optional<int32_t> TryParseInt(Units v) {
    try {
        return JInteger::ParseInt(String(v));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The four fields of a template line; the text runs to the end of the line.
struct TemplateLine {
    // Views into the source text, not copies: the text given to TemplateLines must outlive these
    // fields.
    Units id, file, positions, text;
};

std::vector<TemplateLine> TemplateLines(Units source) {
    std::vector<TemplateLine> lines;
    int32_t number = 0;
    for (Units line : langtext::SplitUnits(source, u'\n')) {
        // Blank lines are counted too, so the number in the exception matches the line in the
        // source text.
        ++number;
        if (langtext::TrimView(line).empty()) continue;
        // When a comma is missing, npos + 1 wraps to 0 and the next search starts again at the
        // line's beginning. A later position may then look valid, which is why all three are
        // tested before any is used. The line "7,a,p,Hi, you" gives the text "Hi, you", since
        // commas after the third are not separators.
        const size_t c1 = line.find(u','), c2 = line.find(u',', c1 + 1), c3 = line.find(u',', c2 + 1);
        if (c1 == Units::npos || c2 == Units::npos || c3 == Units::npos)
            throw FormatException(String("Template line ") + String(Number(number)) +
                                  " has fewer than four fields.");
        lines.push_back({line.substr(0, c1), line.substr(c1 + 1, c2 - c1 - 1),
                         line.substr(c2 + 1, c3 - c2 - 1), line.substr(c3 + 1)});
    }
    return lines;
}

// "^<po=[^>]+>|</po>$" removed until the text no longer shrinks.
Units StripPositionTags(Units t) {
    // Each pass takes off at most one opening and one closing tag. "<po=1><po=2>Hi</po></po>"
    // becomes "<po=2>Hi</po>", then "Hi", and a third pass that changes nothing ends the loop. An
    // opening tag with nothing after "=" stays, as close must be above 4.
    for (;;) {
        const size_t before = t.size();
        if (t.starts_with(u"<po=")) {
            size_t close = t.find(u'>', 4);
            if (close != Units::npos && close > 4) t.remove_prefix(close + 1);
        }
        if (t.ends_with(u"</po>")) t.remove_suffix(5);
        if (t.size() == before) return t;
    }
}

using Library = std::vector<std::pair<String, String>>;

// Pairs of texts from the maker's library: block 0 the English template's texts, block 1 their
// replacements, matched by line number. Lines without a number below 1000 are passed over.
std::optional<Library> ReadLibrary(const std::vector<ByteArray>& blocks) {
    // No blocks means no library at all; a single block gives an empty library, because each pair
    // needs both sides.
    if (blocks.empty()) return std::nullopt;
    // The row is the line number and the column the block, so the two blocks may list their lines
    // in different orders.
    std::vector<std::array<std::optional<String>, 2>> rows(1000);
    for (size_t b = 0; b < std::min<size_t>(blocks.size(), 2); ++b) {
        std::u16string text = FromUtf8(blocks[b].View());
        Units rest = text;
        while (!rest.empty() && langtext::IsWhite(rest.front()))
            rest.remove_prefix(1);
        for (Units line : langtext::SplitUnits(rest, u'\n')) {
            const size_t comma = line.find(u',');
            if (comma == Units::npos) continue;
            auto n = TryParseInt(line.substr(0, comma));
            if (!n || *n < 0 || *n >= 1000) continue;
            std::u16string value(line.substr(comma + 1));
            std::erase(value, u'\r');
            // Takes off every quote at both ends, not just one pair. A value that becomes empty
            // still counts as present when the pairs are formed.
            Units v = value;
            while (!v.empty() && v.front() == u'"')
                v.remove_prefix(1);
            while (!v.empty() && v.back() == u'"')
                v.remove_suffix(1);
            // A number repeated within a block overwrites the earlier value.
            rows[static_cast<size_t>(*n)][b] = String(v);
        }
    }
    Library library;
    for (auto& row : rows) {
        if (row[0] && row[1]) library.emplace_back(std::move(*row[0]), std::move(*row[1]));
    }
    return library;
}

// Where "key" followed by a comma (each optionally quoted) and an optional quote is found, the
// run up to the next quote or line break: its start and length, searched from `from`.
std::optional<std::pair<size_t, size_t>> HeaderValueAt(Units text, Units key, size_t from) {
    // An occurrence of the key that is not followed by the comma is passed over and the search
    // goes on. For "@title","English" with its quotes, the key is found at 1, the comma at 8, and
    // the result is start 10, length 7.
    for (size_t at = text.find(key, from); at != Units::npos; at = text.find(key, at + 1)) {
        size_t q = at + key.size();
        if (q < text.size() && text[q] == u'"') ++q;
        if (q >= text.size() || text[q] != u',') continue;
        ++q;
        if (q < text.size() && text[q] == u'"') ++q;
        size_t end = text.find_first_of(u"\"\n", q);
        if (end == Units::npos) end = text.size();
        return std::make_pair(q, end - q);
    }
    return std::nullopt;
}

// A missing key gives the empty string, not null, so the result can be used as a value without a
// check.
String HeaderValue(Units text, Units key) {
    auto found = HeaderValueAt(text, key, 0);
    return found ? String(text.substr(found->first, found->second)) : String::Empty();
}

// Replaces the value at every place the key is found, not only the first. The search resumes
// behind the inserted value; otherwise a value that itself contains the key and a comma could be
// matched again without end.
void ReplaceHeaderValue(std::u16string& header, Units key, Units value) {
    size_t from = 0;
    while (auto found = HeaderValueAt(header, key, from)) {
        header.replace(found->first, found->second, value);
        from = found->first + value.size();
    }
}

// The language code a pack names: its first "@language" value, unquoted, in lower case.
String PackLanguage(Units pack) {
    size_t at = pack.find(u"@language");
    if (at == Units::npos) return String::Empty();
    // The comma is searched from the key onwards, so a closing quote after the key does not
    // matter. The lower-case result can be compared directly with the lower-case locale in
    // TakeOtherApplications.
    size_t comma = pack.find(u',', at);
    if (comma == Units::npos) return String::Empty();
    size_t end = pack.find(u'\n', comma + 1);
    Units value = pack.substr(comma + 1, end == Units::npos ? Units::npos : end - comma - 1);
    if (value.ends_with(u'\r')) value.remove_suffix(1);
    return langtext::Lower(String(langtext::Unwrap(langtext::TrimView(value))));
}

// The letters before ".csv" after the name's last "_".
std::optional<String> LanguageLetters(Units name) {
    if (!name.ends_with(u".csv")) return std::nullopt;
    Units stem = name.substr(0, name.size() - 4);
    size_t start = stem.size();
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    while (start > 0 && letter(stem[start - 1]))
        --start;
    // Refuses a name with no letters before ".csv" or with something other than "_" in front of
    // them: "pack_ja.csv" gives "ja", while "pack_zh-TW.csv" gives nothing because "TW" follows a
    // hyphen.
    if (start == stem.size() || start == 0 || stem[start - 1] != u'_') return std::nullopt;
    return String(stem.substr(start));
}

int64_t TotalLength(const std::vector<String>& segments) {
    int64_t n = 0;
    for (const String& s : segments)
        n += s.Size();
    return n;
}

// The packaged "language.dat" for the optimiser: null when there is none (nothing to take); a file
// that is there but empty or no archive is a FormatException naming it.
std::unique_ptr<JarInflater> OpenOtherApplications() {
    const String name = "language.dat";
    if (!Storage::Exists(Storage::kAssets, name)) return nullptr;
    ByteArray bytes = Storage::Read(Storage::kAssets, false, name);
    if (bytes.IsNull()) return nullptr;
    if (bytes.Size() == 0) throw FormatException(String("language.dat is empty."));
    // Rethrows under one exception type with the file's name, since the archive reader's own
    // message may be null.
    try {
        return std::make_unique<JarInflater>(bytes);
    } catch (const Exception& e) {
        throw FormatException(String("language.dat is damaged: ") +
                              (e.Message().IsNull() ? String("no archive") : e.Message()));
    }
}

// Translations that other applications of the maker made into the device's language, from the
// best-matching pack of each folder of "language.dat". A folder without its template or with an
// unreadable pack gives nothing; the records change only once every folder has been read.
void TakeOtherApplications(Records& records, std::u16string& header, String& fileFooter, int64_t& size) {
    // Expects the formulas to be in place already: records with a RefRecord are left alone, and
    // follow the record they refer to. Header, footer and records are changed only at the end, so
    // an exception on the way leaves them as they were.
    std::unique_ptr<JarInflater> jar = OpenOtherApplications();
    if (!jar) return;
    const String locale = langtext::Lower(JLocale::GetDefault()->ToString());
    const int32_t dash = locale.IndexOf(u'-');
    const String language = dash >= 0 ? locale.Substring(0, dash) : locale;

    // Keeps the folders in the order the archive lists them, which the unordered map would lose.
    // The order counts, because a later folder's header values, footer and texts replace those of
    // an earlier one. Entries outside any folder are skipped.
    std::vector<String> folders;
    std::unordered_map<String, std::vector<String>> entries;
    for (const String& name : jar->GetFiles().value_or(std::vector<String>())) {
        const int32_t slash = name.LastIndexOf(u'/');
        if (slash < 0) continue;
        const String folder = name.Substring(0, slash);
        auto [it, added] = entries.try_emplace(folder);
        if (added) folders.push_back(folder);
        it->second.push_back(name);
    }
    std::u16string nextHeader = header;
    String nextFooter = fileFooter;
    // The record pointers are not owned; they stay valid because `records` is not resized here.
    std::vector<std::pair<Record*, std::shared_ptr<std::vector<String>>>> taken;  // ours, their texts
    for (const String& folder : folders) {
        String best;
        std::u16string bestText;
        int32_t bestScore = 0;
        Records theirs, pack;
        LanguagePack::FileMap theirFiles;
        try {
            for (const String& name : entries[folder]) {
                if (!name.EndsWith(u".csv")) continue;
                const ByteArray data = jar->GetData(name);
                if (data.IsNull()) continue;
                std::u16string text = FromUtf8(data.View());
                const String code = PackLanguage(text);
                // An exact match scores 2, a bare language code 1, anything else 0. For the locale
                // "zh-tw", a pack "zh-tw" beats "zh", and "zh-hk" is not used.
                const int32_t score =
                    code == locale ? 2 : (code.IndexOf(u'-') < 0 && code == language ? 1 : 0);
                // The strict comparison keeps the first of equally good packs and never picks one
                // that scores 0, so `best` stays null when no pack of the folder fits.
                if (score > bestScore) {
                    best = name;
                    bestText = std::move(text);
                    bestScore = score;
                }
            }
            if (best.IsNull()) continue;
            const ByteArray theirTemplate = jar->GetData(folder + "/" + LanguagePack::kTemplateJa);
            if (theirTemplate.IsNull()) {
                Log::Info(String("language.dat: ") + folder + " has no " + LanguagePack::kTemplateJa);
                continue;
            }
            // Gives the source texts by file, which the pack itself lacks; the pack holds only
            // numbers and translations. The two are joined by record number below.
            theirFiles = LanguagePack::ReadTemplate(theirTemplate, theirs);
            std::erase(bestText, u'\r');
            pack = LanguagePack::ReadLangPackRecords(String(bestText));
        } catch (const std::exception&) {
            Log::Info(String("language.dat: ") + folder + " is left out", std::current_exception());
            continue;
        }
        for (Units key : {Units(u"@title"), Units(u"@language"), Units(u"@author")}) {
            const String value = HeaderValue(bestText, key);
            ReplaceHeaderValue(nextHeader, key, value.View());
        }
        if (auto letters = LanguageLetters(best.View())) nextFooter = *letters;
        // Puts the pack's translations on the template records. The search below reaches these
        // through `theirFiles`, so it relies on the map and the table holding the same record
        // objects.
        for (size_t n = 0; n < std::min(pack.size(), theirs.size()); ++n) {
            if (pack[n] && theirs[n]) theirs[n]->To = pack[n]->To;
        }
        for (const RecordPtr& ours : records) {
            // Formulas are skipped; replacing one would break its link to the earlier record.
            if (!ours || ours->RefRecord) continue;
            auto list = theirFiles.find(ours->File);
            if (list == theirFiles.end()) continue;
            for (const RecordPtr& their : list->second) {
                // A text they left untranslated gives nothing to take.
                if (their->From.empty() || their->To->empty() || their->From != ours->From) continue;
                // Only the first record of the same file with an identical segment list is taken.
                // The list is shared, not copied, so several of our records may point to the same
                // one.
                taken.emplace_back(ours.get(), their->To);
                break;
            }
        }
    }
    jar->Close();
    for (auto& [ours, to] : taken) {
        // The old text's length leaves the total and the taken text is not added, so the logged
        // saving counts it in full. This has to come before `To` is replaced.
        size -= TotalLength(*ours->To);
        ours->To = std::move(to);
        ours->RefOther = true;
    }
    header = std::move(nextHeader);
    fileFooter = nextFooter;
}

}  // namespace

// Name elements -----------------------------------------------------------------------------------

bool LanguagePack::NameElement::IsLocalize(char16_t c) {
    return !(c == u'+' || c == u'-' || langtext::IsAsciiDigit(c) || (c >= u'\u2160' && c <= u'\u2169'));
}

// Walks back from the end to the last localisable character: "Sword+12" gives the text "Sword" and
// the footer "+12", while "123" gives an empty text and the footer "123".
LanguagePack::NameElement::NameElement(String id, const String& src) : Id(std::move(id)) {
    Units s = src.View();
    size_t cut = s.size();
    while (cut > 0 && !IsLocalize(s[cut - 1]))
        --cut;
    Text = String(s.substr(0, cut));
    Footer = String(s.substr(cut));
}

// Pack records --------------------------------------------------------------------------------------

LanguagePack::Records LanguagePack::ReadLangPackRecords(const String& langSource) {
    // Builds each record from a numbered line and the lines with an empty key that follow:
    // "#00012","A" and then ,"B" give record 12 the segments A and B. Header lines have another
    // key and are ignored.
    Records records;
    Record* current = nullptr;
    for (Units line : langtext::SplitUnits(langSource.View(), u'\n')) {
        if (line.ends_with(u'\r')) line.remove_suffix(1);
        const size_t comma = line.find(u',');
        if (comma == Units::npos) continue;
        Units key = langtext::Unwrap(line.substr(0, comma));
        const String value(langtext::Unwrap(line.substr(comma + 1)));
        if (key.starts_with(u'#')) {
            auto n = TryParseInt(key.substr(1));
            // A key such as "#abc" is ignored and `current` is not changed, so lines with an empty
            // key after it still go to the record before.
            if (!n) continue;
            if (*n < 0 || *n > kMaxRecordId)
                throw FormatException(String("Pack record number ") + String(Number(*n)) +
                                      " is out of range.");
            const size_t index = static_cast<size_t>(*n);
            // Checked against kMaxRecordId first, because the number alone decides how far the
            // table grows. The new places in between stay null, so users of the table must test
            // each entry.
            if (index >= records.size()) records.resize(index + 1);
            if (!records[index]) records[index] = std::make_shared<Record>(*n, nullptr, nullptr);
            // A number that appears again adds its text to the same record as a further segment.
            records[index]->To->push_back(value);
            // Stays valid when the table grows, since the table moves only the shared pointers,
            // not the records.
            current = records[index].get();
        } else if (key.empty() && current) {
            current->To->push_back(value);
        }
    }
    return records;
}

// The optimiser -----------------------------------------------------------------------------------

void LanguagePack::OptimizeLanguagePack(const String& obj, const String& templateSource, String& fileFooter,
                                        String& originalText, String& copyText, bool separate) {
    // Null tells the caller that no other application's pack supplied a name suffix.
    fileFooter = nullptr;
    const Units all = obj.View();
    // The header ends before the line break in front of the first record line. Without records
    // nothing is found and the whole text is the header.
    const size_t headerEnd = all.find(u"\n\"#");
    std::u16string header(all.substr(0, headerEnd));

    Records records = ReadLangPackRecords(obj);
    Records templateRecords;
    ReadTemplate(templateSource, templateRecords);
    // The pack text knows no files, positions or source texts, so they are copied from the
    // template by number. The two tables can differ in length.
    for (size_t n = 0; n < std::min(records.size(), templateRecords.size()); ++n) {
        if (!records[n] || !templateRecords[n]) continue;
        records[n]->File = templateRecords[n]->File;
        records[n]->Positions = templateRecords[n]->Positions;
        records[n]->From = templateRecords[n]->From;
    }
    int64_t before = 0;
    for (const RecordPtr& record : records) {
        if (record) before += TotalLength(*record->To);
    }
    int64_t size = before;

    // Texts that differ from an earlier one only in their trailing part reuse its translation.
    std::unordered_map<String, std::pair<const Record*, String>> firstOf;  // text: record, footer
    for (const RecordPtr& record : records) {
        // Formulas are made only for records with one source segment and one translated segment.
        if (!record || record->From.size() != 1 || record->To->size() != 1) continue;
        NameElement element(String(Number(record->Id)), record->From.front());
        // A text made only of digits or signs has no common part to share.
        if (element.Text.IsNullOrEmpty()) continue;
        // The first record with a text stays the base for all later ones. As the base itself never
        // becomes a formula, references are one step deep and do not chain.
        auto [it, first] = firstOf.try_emplace(element.Text, record.get(), element.Footer);
        if (first) continue;
        const auto& [earlier, earlierFooter] = it->second;
        const std::u16string ref = u"#" + Pad5(earlier->Id);
        std::u16string formula;
        if (!earlierFooter.IsNullOrEmpty()) {
            // The negative length is the size of the earlier footer. If #00012 is "Sword+1", a
            // later "Sword+2" becomes =MID(#00012,1,-2)&'+2'.
            formula = u"=MID(" + ref + u",1,-" + Number(earlierFooter.Size()) + u")&'" +
                      element.Footer.ToU16() + u"'";
        } else if (!element.Footer.IsNullOrEmpty()) {
            // The earlier text has no trailing part: its whole translation, then ours.
            formula = u"=MID(" + ref + u",1)&'" + element.Footer.ToU16() + u"'";
        } else {
            // Neither text has a trailing part, so the two are identical and a plain reference is
            // enough.
            formula = u"=" + ref;
        }
        // The old text must be measured before the formula replaces it. The formula's own length
        // is not added to the total.
        size -= record->To->front().Size();
        record->To->front() = String(formula);
        record->RefRecord = earlier;
    }

    // Runs after the formulas are made, because it uses RefRecord to tell which records to leave
    // alone.
    TakeOtherApplications(records, header, fileFooter, size);

    std::u16string original = header, copy;
    for (const RecordPtr& record : records) {
        if (!record) continue;
        // An empty list has no front() to write. MakeLangPackTemplate catches this and falls back
        // to the plain text, unless the debug flag is on.
        if (record->To->empty())
            throw InvalidOperationException(String("Record #") + String(Number(record->Id)) +
                                            " has no text.");
        // A formula goes to the same output as the record it refers to, so that neither text
        // refers to a number it does not contain.
        const bool other = record->RefRecord ? record->RefRecord->RefOther : record->RefOther;
        std::u16string& target = separate && other ? copy : original;
        if (!target.empty()) target.push_back(u'\n');
        target += u"\"#" + Pad5(record->Id) + u"\",\"" + record->To->front().ToU16() + u"\"";
        for (size_t i = 1; i < record->To->size(); ++i)
            target += u"\n,\"" + (*record->To)[i].ToU16() + u"\"";
    }
    // The copy text gets the header only if it has records; left empty, it tells the caller there
    // is nothing to hand out.
    if (!copy.empty()) copy = header + u"\n" + copy;
    originalText = String(original);
    copyText = String(copy);
    if (Config::PRINT) {
        // Whole percent, with a guard for a pack without text: 200 units reduced to 150 gives 50 *
        // 100 / 200 = 25.
        const int64_t saved = before > 0 ? (before - size) * 100 / before : 0;
        Log::Info(String("言語パックの最適化:") + String(Number(before)) + " => " + String(Number(size)) +
                  " 文字 (-" + String(Number(saved)) + "%)");
    }
}

// Templates -------------------------------------------------------------------------------------

void LanguagePack::MakeLangPackTemplate(bool japanese, int32_t version, String& file, String& data) {
    String copy;
    MakeLangPackTemplate(japanese, version, file, data, copy, false);
}

void LanguagePack::MakeLangPackTemplate(bool japanese, int32_t version, String& file, String& orgData,
                                        String& copyData, bool separate) {
    // Holds the loaded table for the whole call, so its records stay alive even if another pack is
    // loaded meanwhile.
    const std::shared_ptr<const Records> loaded = LoadedRecords();
    // In this mode the template is filled with the loaded pack's translations, and the header
    // takes that pack's title and code.
    const bool debug = Config::DEBUG && !japanese && loaded && !loaded->empty();
    std::optional<Library> library;
    if (!debug && !japanese) {
        library = ReadLibrary(LanguageServices::ConnectLangPackLib ? LanguageServices::ConnectLangPackLib()
                                                                   : std::vector<ByteArray>{});
    }

    const String& templateName = japanese ? LanguagePack::kTemplateJa : LanguagePack::kTemplateEn;
    ByteArray bytes = Storage::Read(Storage::kAssets, false, templateName);
    if (bytes.IsNull()) throw FileNotFoundException(templateName);
    // The template lines are views into this string, so it must live until the loop over them is
    // done. Line ends are unified first because the lines are split at "\n" alone.
    const String templateText =
        langtext::ReplaceAll(util::StringUtil::GetString(bytes.Span()), Units(u"\r\n"), Units(u"\n"));

    const String title = debug ? Title() : String(japanese ? "日本語" : "English");
    const String code = debug ? Code() : String(japanese ? "ja-JP" : "en-US");
    std::vector<std::u16string> lines;
    auto headerLine = [&](Units key, Units value) {
        lines.push_back(u"\"" + std::u16string(key) + u"\",\"" + std::u16string(value) + u"\"");
    };
    // The last two digits are the minor part, padded to keep its zero: 105 gives "1.05".
    const std::u16string versionText = Number(version / 100) + u"." +
                                       langtext::PadLeft(Number(version % 100), 2, u'0') +
                                       u" - Do not change";
    headerLine(u"@title", title.View());
    headerLine(u"@language", code.View());
    headerLine(u"@scale", u"auto");
    headerLine(u"@appli", Number(Config::PID) + u" - Do not change");
    headerLine(u"@version", versionText);
    headerLine(u"@author", u"Your Name");

    auto recordLine = [](Units id, Units text) {
        return u"\"#" + langtext::PadLeft(id, 5, u'0') + u"\",\"" + DoubleQuotes(text) + u"\"";
    };
    auto continuationLine = [](Units text) { return u",\"" + DoubleQuotes(text) + u"\""; };
    bool skipContinuations = false;
    for (const TemplateLine& line : TemplateLines(templateText.View())) {
        if (debug) {
            // The loaded pack's translations, every segment of a record at once.
            if (line.id.empty() && skipContinuations) continue;
            // Reset at each line that is not skipped, so a record the loaded pack lacks keeps its
            // own continuation lines from the template.
            skipContinuations = false;
            auto n = line.id.empty() ? std::nullopt : TryParseInt(line.id);
            if (n && *n >= 0 && static_cast<size_t>(*n) < loaded->size() &&
                (*loaded)[static_cast<size_t>(*n)]) {
                const Record& record = *(*loaded)[static_cast<size_t>(*n)];
                for (size_t i = 0; i < record.To->size(); ++i) {
                    Units segment = (*record.To)[i].View();
                    lines.push_back(i == 0 ? recordLine(line.id, segment) : continuationLine(segment));
                }
                // All segments of the record have just been written from the pack; the template's
                // continuation lines would add them a second time.
                skipContinuations = true;
                continue;
            }
        }
        String text(line.text);
        // The lookup uses the text as it stands in the template, before the position tags are
        // stripped.
        if (line.file == u"lib.language" && library && !Config::DEBUG) {
            auto pair = std::find_if(library->begin(), library->end(),
                                     [&](const auto& p) { return p.first == text; });
            if (pair != library->end()) {
                text = pair->second;
                // Each pair serves once, so a text that occurs twice in the template takes the
                // next pair with the same source text.
                library->erase(pair);
            }
        }
        // A view into `text`, which must not change until the line has been written. A text with
        // nothing left after stripping writes no line.
        Units stripped = StripPositionTags(text.View());
        if (stripped.empty()) continue;
        lines.push_back(line.id.empty() ? continuationLine(stripped) : recordLine(line.id, stripped));
    }
    std::u16string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined.push_back(u'\n');
        joined.append(lines[i]);
    }

    String footer;
    try {
        // Filled aside, so that the caller's strings receive only the result of a complete run.
        String original, copy;
        OptimizeLanguagePack(String(joined), templateText, footer, original, copy, separate && japanese);
        orgData = original;
        copyData = copy.IsNullOrEmpty() ? String() : copy;
    } catch (const std::exception&) {
        if (Config::DEBUG) throw;
        Log::Info("MakeLangPackTemplate", std::current_exception());
        // The optimiser may have set the footer before it failed; the plain text must not carry
        // another pack's language in its file name.
        footer = nullptr;
        orgData = String(joined);
        copyData = nullptr;
    }

    // The footer from another application's pack comes first, then "_ja" for the Japanese
    // template, then the loaded pack's code in debug mode, where "en-US" adds nothing.
    String suffix = footer;
    if (suffix.IsNull() && japanese) suffix = "_ja";
    if (debug && suffix.IsNull() &&
        !(code.Size() == 5 && langtext::StartsWithIgnoreCase(code.View(), u"en-us")))
        suffix = langtext::ReplaceAll(code, u'-', u'_');
    if (!suffix.IsNull() && !suffix.StartsWith(u"_")) suffix = String("_") + suffix;
    const String name = Config::OUTPUT_CSV_NAME + suffix;
    std::u16string base;
    // Drops everything but ASCII letters, digits and "_". This is why the hyphen of a language
    // code was turned into "_" above: "zh-TW" ends as "_zh_TW" rather than "_zhTW".
    for (char16_t c : name.View()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || langtext::IsAsciiDigit(c) || c == u'_')
            base.push_back(c);
    }
    file = String(base + u".csv");
    if (Config::PRINT) Log::Info(String("OUTPUT_NAME    file[") + file + "]");
}

}  // namespace tfw
