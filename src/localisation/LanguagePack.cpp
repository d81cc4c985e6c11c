/*
 * Loads a language pack and replaces source texts in the game's text tables with its translations.
 * A load reads the English template into numbered records, fills their translations from the pack
 * sources, evaluates formulas and builds an index by file and line. Each result is built aside and
 * published as one immutable snapshot, which ConvertLanguagePack reads without a lock. While a
 * load rereads the game tables, a thread-local pointer lets the conversions on that thread use the
 * new pack before it is published. Font scale and font hooks are kept outside the snapshot.
 */
#include "localisation/LanguagePack.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "draw/TextLayout.h"
#include "localisation/Language.h"
#include "localisation/LanguageState.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageText.h"

namespace tfw {

using langtext::Units;
using Record = LanguagePack::LangPackRecord;
using RecordPtr = LanguagePack::RecordPtr;
using Records = LanguagePack::Records;

namespace {

const String kLibLanguage = "lib.language";

// File name to line number to the positions on that line, in ascending segment order.
using LineIndex = std::unordered_map<String, std::map<int32_t, std::vector<LanguagePack::RecordPosition>>>;

// Everything a load decides, published whole. The records and the index are never changed once
// published, so converters on other threads read them without a lock.
struct PackSnapshot {
    String code;
    String title;
    String author;
    // -1 asks for an automatic scale, which FinalScale replaces when a pack is loaded. It stays -1
    // for the built-in languages.
    int32_t scale = -1;
    std::optional<std::vector<String>> folders;
    std::shared_ptr<const Records> records;  // null: no pack
    // Its positions point at records without owning them, so the index may be used only while the
    // records of the same snapshot are alive.
    std::shared_ptr<const LineIndex> lines;
};

struct PackState {
    // Starts with an empty snapshot instead of null, so the accessors can dereference Current()
    // before the first load.
    std::atomic<std::shared_ptr<const PackSnapshot>> published{std::make_shared<const PackSnapshot>()};
    std::atomic<int32_t> fontScale{100};
    std::atomic<int32_t> fontOffset{0};
    std::mutex fontMutex;
    LanguagePack::FontHooks fontHooks;
};

PackState& Pack() {
    static PackState state;
    return state;
}

// The pack a load on this thread is building: the game tables it rereads pass through it before
// it is published.
thread_local const PackSnapshot* tPending = nullptr;

// Sets tPending for a scope and restores the earlier value on leaving it, also when an exception
// passes through. A pointer left behind would outlive the snapshot of a failed load.
class PendingGuard {
public:
    explicit PendingGuard(const PackSnapshot* pending) : previous_(tPending) { tPending = pending; }
    ~PendingGuard() { tPending = previous_; }
    PendingGuard(const PendingGuard&) = delete;
    PendingGuard& operator=(const PendingGuard&) = delete;

private:
    const PackSnapshot* previous_;
};

std::shared_ptr<const PackSnapshot> Current() {
    return Pack().published.load();
}

void Publish(const std::shared_ptr<const PackSnapshot>& next) {
    Pack().published.store(next);
}

String Number(int64_t n) {
    return String(std::to_string(n).c_str());
}

// A key or value of optional white space, a quote, text, a quote and optional white space
// becomes the text between its first and last quote.
Units Unquote(Units v) {
    // Trimming serves the test and the quoted case only; a text without the quotes comes back with
    // its white space. A single quote character is shorter than two and stays as it is.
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
    // "v1.2.3 beta" gives "1.2.3". A dot alone counts as a run as well, so "ver. 2" gives ".".
    auto isPart = [](char16_t c) { return langtext::IsAsciiDigit(c) || c == u'.'; };
    size_t start = 0;
    while (start < v.size() && !isPart(v[start]))
        ++start;
    if (start == v.size()) return std::nullopt;
    size_t end = start;
    while (end < v.size() && isPart(v[end]))
        ++end;
    return String(v.substr(start, end - start));
}

// The first run of digits as an int, or nullopt (also when it does not fit).
std::optional<int32_t> DigitsOf(Units v) {
    size_t start = 0;
    while (start < v.size() && !langtext::IsAsciiDigit(v[start]))
        ++start;
    if (start == v.size()) return std::nullopt;
    // Held in 64 bits and checked after each digit, so the value is at most INT32_MAX before the
    // next multiplication and cannot overflow.
    int64_t value = 0;
    for (size_t i = start; i < v.size() && langtext::IsAsciiDigit(v[i]); ++i) {
        value = value * 10 + (v[i] - u'0');
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The whole text has to be a number here, unlike in DigitsOf, which picks the first digits out of
// other text.
std::optional<int32_t> TryParseInt(Units v) {
    try {
        return JInteger::ParseInt(String(v));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// A run of ASCII digits as a number; SIZE_MAX when it is too long for any table.
size_t DigitRun(Units v) {
    size_t n = 0;
    for (char16_t c : v) {
        // The check before each multiplication keeps n small enough not to wrap round. SIZE_MAX
        // then fails the callers' test against the table size, so an overlong reference counts as
        // a missing record. The characters must already be known to be digits.
        if (n > static_cast<size_t>(LanguagePack::kMaxRecordId)) return SIZE_MAX;
        n = n * 10 + static_cast<size_t>(c - u'0');
    }
    return n;
}

String Upper(const String& s) {
    std::u16string out(s.View());
    for (char16_t& c : out)
        c = StringEx::ToUpper(c);
    return String(out);
}

int32_t RecordNumber(Units text, const char* what) {
    // The upper bound also limits memory, because ReadTemplate sizes its table by the largest
    // record number.
    int32_t n = JInteger::ParseInt(String(text));
    if (n < 0 || n > LanguagePack::kMaxRecordId)
        throw FormatException(String(what) + " record number " + Number(n) + " is out of range.");
    return n;
}

// Position tags around a source segment, which every translation of it keeps.
Units PositionPrefix(Units s) {
    // "<po=12>Hello</po>" gives "<po=12>". The search starts behind the equals sign, so a close at
    // 4 means an empty tag, "<po=>", which gives no prefix.
    if (!s.starts_with(u"<po=")) return {};
    size_t close = s.find(u'>', 4);
    return close == Units::npos || close == 4 ? Units() : s.substr(0, close + 1);
}

Units PositionSuffix(Units s) {
    return s.ends_with(u"</po>") ? s.substr(s.size() - 5) : Units();
}

// Formulas -------------------------------------------------------------------------------------

// "^\s*=.*#[0-9]+"
bool IsFormula(Units s) {
    // An equals sign alone does not make a formula, since a translation may start with one:
    // "=mid(#12,1,3)" passes, while "= # 5" fails because no digit follows the "#" directly.
    size_t i = 0;
    while (i < s.size() && langtext::IsWhite(s[i]))
        ++i;
    if (i == s.size() || s[i] != u'=') return false;
    for (size_t at = s.find(u'#', i); at != Units::npos; at = s.find(u'#', at + 1)) {
        if (at + 1 < s.size() && langtext::IsAsciiDigit(s[at + 1])) return true;
    }
    return false;
}

// "^\s*=\s*#([0-9]+)\s*$": the number, or nullopt when the segment is no whole-record reference.
std::optional<size_t> WholeReference(Units s) {
    // "= #42 " gives 42. Anything besides digits after the "#", as in "=#42&'x'", gives nullopt
    // and leaves the segment to Evaluate.
    Units t = langtext::TrimView(s);
    if (t.empty() || t.front() != u'=') return std::nullopt;
    t = langtext::TrimView(t.substr(1));
    if (t.size() < 2 || t.front() != u'#') return std::nullopt;
    t.remove_prefix(1);
    if (!std::all_of(t.begin(), t.end(), langtext::IsAsciiDigit)) return std::nullopt;
    return DigitRun(t);
}

// The first "#" with digits in `s`, as a number.
std::optional<size_t> FirstReference(Units s) {
    for (size_t at = s.find(u'#'); at != Units::npos; at = s.find(u'#', at + 1)) {
        size_t end = at + 1;
        while (end < s.size() && langtext::IsAsciiDigit(s[end]))
            ++end;
        if (end > at + 1) return DigitRun(s.substr(at + 1, end - at - 1));
    }
    return std::nullopt;
}

Units TrimTerm(Units v) {
    // Takes off brackets and quotes at both ends, however many there are: "(#12,1,3)" becomes
    // "#12,1,3" and "'abc'" becomes "abc". Such characters at the ends of a literal's own text go
    // too.
    v = langtext::TrimView(v);
    auto strip = [](char16_t c) { return c == u'(' || c == u')' || c == u'\'' || c == u'"'; };
    while (!v.empty() && strip(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && strip(v.back()))
        v.remove_suffix(1);
    return v;
}

int64_t FormulaNumber(Units text, int32_t id) {
    // Turns a parse error into one that names the record, so that the faulty pack line can be
    // found.
    try {
        return JInteger::ParseInt(String(text));
    } catch (const Exception&) {
        throw FormatException(String("Record #") + Number(id) + ": \"" + String(text) +
                              "\" in a MID formula is not a number.");
    }
}

// A mid term "#n,start[,count]": a part of record n's first translated segment.
std::u16string MidTerm(Units term, const Records& records, int32_t id) {
    // With "Hello" as record 12, "#12,2,3" starts at 2 - 1 = 1 and takes 3 characters: "ell". A
    // negative start counts from the end: "#12,-3" starts at 5 - 3 = 2 and takes the rest, "llo".
    // A negative count leaves characters off the end: "#12,1,-1" takes 5 - 0 - 1 = 4, "Hell".
    std::vector<Units> parts = langtext::SplitUnits(term, u',');
    if (parts.size() < 2)
        throw FormatException(String("Record #") + Number(id) + ": a MID formula needs a start.");
    Units first = langtext::TrimView(parts[0]);
    // Without a usable record, or with one that has no translation, the text of the first part
    // itself is cut.
    String text(first);
    if (auto n = FirstReference(first); n && *n < records.size() && records[*n] && !records[*n]->To->empty())
        text = records[*n]->To->front();
    const int64_t length = text.Size();
    Units startText = langtext::TrimView(parts[1]);
    const int64_t startValue = FormulaNumber(startText, id);
    const int64_t start = startText.starts_with(u'-') ? length + startValue : startValue - 1;
    int64_t count = length - start;
    if (parts.size() >= 3) {
        Units countText = langtext::TrimView(parts[2]);
        const int64_t countValue = FormulaNumber(countText, id);
        count = countText.starts_with(u'-') ? length - start + countValue : countValue;
    }
    // Starts count from 1, so a start of 0 becomes -1 and is rejected here. The test must come
    // before the conversion to size_t, which would turn a negative number into a huge one.
    if (start < 0 || count < 0 || start + count > length)
        throw ArgumentOutOfRangeException(String("Record #") + Number(id) + ": MID(" + String(term) +
                                          ") falls outside a text of " + Number(length) + " characters.");
    return std::u16string(text.View().substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

// An expression of mid terms and "&'literal'" terms.
String Evaluate(Units s, const Records& records, int32_t id) {
    while (!s.empty() && s.front() == u'=')
        s.remove_prefix(1);
    // None waits for "&" or "mid", and the other modes collect a term up to its closing character.
    // With "Hello" as record 12, "=mid(#12,1,3)&'!'" first collects "(#12,1,3)" and adds "Hel",
    // then "&" switches to Literal, which collects "'!'" and adds "!": "Hel!".
    enum class Mode { None, Literal, Mid } mode = Mode::None;
    std::u16string result, token;
    for (char16_t c : s) {
        // Spaces, including the ideographic one, are skipped only before a token begins. Those
        // inside a literal follow its opening quote and are kept.
        if (token.empty() && (c == u' ' || c == u'\u3000')) continue;
        token.push_back(c);
        bool ended = false;
        switch (mode) {
            case Mode::None:
                if (token == u"&") {
                    mode = Mode::Literal;
                    token.clear();
                } else if (token.size() == 3 && langtext::StartsWithIgnoreCase(token, u"mid")) {
                    mode = Mode::Mid;
                    token.clear();
                }
                break;
            case Mode::Literal:
                // The length test keeps the opening quote from ending the literal at once.
                ended = c == u'\'' && token.size() >= 2;
                break;
            case Mode::Mid:
                ended = c == u')' && token.size() >= 2;
                break;
        }
        if (!ended) continue;
        Units term = TrimTerm(token);
        if (mode == Mode::Literal) {
            result.append(term);
        } else {
            result.append(MidTerm(term, records, id));
        }
        // Checked after each term, because a formula may quote long records many times over.
        if (result.size() > LanguagePack::kMaxRecordLength)
            throw FormatException(String("Record #") + Number(id) + ": its formulas expand beyond " +
                                  Number(static_cast<int64_t>(LanguagePack::kMaxRecordLength)) + " characters.");
        token.clear();
        mode = Mode::None;
    }
    return String(result);
}

// Works in ascending record order and in place, so a MID term that quotes a lower record meets its
// finished text, and one that quotes a higher record meets the text as it was read.
void EvaluateFormulas(Records& records) {
    size_t packLength = 0;
    for (const RecordPtr& record : records) {
        if (!record) continue;
        // Holds its own reference to the list, because a whole-record reference replaces
        // record->To while this loop is still iterating over the old list.
        std::shared_ptr<std::vector<String>> list = record->To;
        size_t recordLength = 0;
        for (String& segment : *list) {
            if (!IsFormula(segment.View())) continue;
            if (auto n = WholeReference(segment.View())) {
                // The list is shared, not copied: after "=#42" the two records have the same
                // translation list, and segments of it evaluated later show in both. A number
                // without a record leaves the text as written.
                if (*n < records.size() && records[*n]) record->To = records[*n]->To;
                break;
            }
            segment = Evaluate(segment.View(), records, record->Id);
            recordLength += static_cast<size_t>(segment.Size());
            if (recordLength > LanguagePack::kMaxRecordLength)
                throw FormatException(String("Record #") + Number(record->Id) + ": its formulas expand beyond " +
                                      Number(static_cast<int64_t>(LanguagePack::kMaxRecordLength)) + " characters.");
            // A second limit for the whole pack, since many records that each stay below their own
            // limit could still add up to a huge text.
            packLength += static_cast<size_t>(segment.Size());
            if (packLength > LanguagePack::kMaxPackLength)
                throw FormatException(String("The pack's formulas expand beyond ") +
                                      Number(static_cast<int64_t>(LanguagePack::kMaxPackLength)) + " characters.");
        }
    }
}

// Loading ------------------------------------------------------------------------------------

// One pack source: header keys into `next`, records into the table. A later source overrides.
void ReadPackSource(const ByteArray& source, Records& records, PackSnapshot& next, int32_t& product) {
    std::string_view bytes = source.View();
    // A byte order mark would otherwise stick to the first key, which would then not start with
    // "@" or "#".
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::u16string text = FromUtf8(bytes);
    std::erase(text, u'\r');
    // The record that following lines without a key continue. prefix and suffix are views into its
    // first source segment, which stays unchanged while sources are read.
    Record* current = nullptr;
    Units prefix, suffix;
    for (Units line : langtext::SplitUnits(text, u'\n')) {
        const size_t comma = line.find(u',');
        if (comma == Units::npos) continue;  // no key: not a pack line
        Units key = langtext::Unwrap(line.substr(0, comma));
        // Only the first comma separates, so a translation may hold commas: the line "#12,one,
        // two" has the value "one, two".
        Units value = langtext::Unwrap(line.substr(comma + 1));
        if (key.starts_with(u'@')) {
            if (key == u"@author") {
                next.author = String(value);
            } else if (key == u"@language") {
                next.code = CodeOf(value);
            } else if (key == u"@title") {
                next.title = String(value);
            } else if (key == u"@scale") {
                Units v = value.ends_with(u'%') ? value.substr(0, value.size() - 1) : value;
                // A scale that is not a number counts as 100: "90%" gives 90, "auto" gives -1 and
                // "big" gives 100.
                next.scale = 100;
                if (v.size() == 4 && langtext::StartsWithIgnoreCase(v, u"auto")) {
                    next.scale = -1;
                } else if (auto n = TryParseInt(v)) {
                    next.scale = *n;
                }
            } else if (key == u"@appli") {
                if (auto n = DigitsOf(value)) product = *n;
            }
        } else if (key.starts_with(u'#')) {
            auto n = TryParseInt(key.substr(1));
            if (!n) continue;
            if (*n < 0 || static_cast<size_t>(*n) >= records.size())
                throw FormatException(String("Record #") + Number(*n) + " is outside the template.");
            current = records[static_cast<size_t>(*n)].get();
            // A number without a template record sets current to null, so its continuation lines
            // are dropped as well instead of joining the record before.
            if (!current) continue;
            Units from = current->From.empty() ? Units() : current->From.front().View();
            prefix = PositionPrefix(from);
            suffix = PositionSuffix(from);
            // Emptied first, so a record given again, in this source or a later one, replaces its
            // earlier translation with all its segments instead of adding to it.
            current->To->clear();
            current->To->push_back(
                String(std::u16string(prefix) + std::u16string(value) + std::u16string(suffix)));
        } else if (key.empty() && current) {
            // Each segment gets the tags of the record's first source segment, so a translation
            // may have more segments than its source and still be tagged throughout.
            current->To->push_back(
                String(std::u16string(prefix) + std::u16string(value) + std::u16string(suffix)));
        }
    }
}

void NormaliseCode(PackSnapshot& next) {
    // Only a code of exactly two parts is rewritten: "EN-us" becomes "en-US", while "fr" keeps its
    // spelling.
    std::vector<Units> parts = langtext::SplitUnits(next.code.View(), u'-');
    if (!next.code.IsNullOrEmpty() && parts.size() == 2)
        next.code = langtext::Lower(String(parts[0])) + "-" + Upper(String(parts[1]));
    if (next.title.IsNullOrEmpty()) next.title = next.code;
}

// Most specific first; an empty part of the code names no folder.
std::vector<String> FoldersOf(const String& code) {
    // "zh-HK" gives zh-HK, zh-TW and zh. The comparisons respect case, so the code must have
    // passed NormaliseCode. A code that starts with a dash yields only itself.
    std::vector<String> folders;
    if (code.IsNullOrEmpty()) return folders;
    folders.push_back(code);
    if (code == u"zh-SG") folders.push_back("zh-CN");
    if (code == u"zh-HK" || code == u"zh-MO") folders.push_back("zh-TW");
    const int32_t dash = code.IndexOf(u'-');
    if (dash > 0) folders.push_back(code.Substring(0, dash));
    return folders;
}

std::shared_ptr<const LineIndex> BuildIndex(const LanguagePack::FileMap& files) {
    auto index = std::make_shared<LineIndex>();
    for (const auto& [file, records] : files) {
        auto& lines = (*index)[file];
        for (const RecordPtr& record : records) {
            for (const LanguagePack::Position& p : record->Positions)
                lines[p.Line].push_back({p.Line, p.Segment, record.get()});
        }
        for (auto& [line, positions] : lines) {
            // ConvertLanguagePack walks these positions backwards and relies on the ascending
            // order. The stable sort keeps positions with equal segments in template order.
            std::stable_sort(positions.begin(), positions.end(),
                             [](const auto& a, const auto& b) { return a.Segment < b.Segment; });
        }
    }
    return index;
}

String Br(const String& s) {
    // Template records take up one line each and write a break as a tag, so a built-in text needs
    // the same form before it can be compared with one.
    return langtext::ReplaceAll(s, u"\n", u"<br>");
}

// Entry 2 of the built-in rows from the "lib.language" records; each record serves as many rows
// as it has positions. Rows are matched on their source texts, not on the normalised rows that
// earlier lookups made, so a load gives the same rows whenever it runs.
PreparedBuiltinTables TranslateBuiltins(const std::vector<RecordPtr>& libRecords) {
    ByteArray ja = Storage::Read(Storage::kAssets, false, LanguagePack::kTemplateJa);
    if (ja.IsNull()) throw FileNotFoundException();
    Records jaRecords;
    LanguagePack::FileMap jaFiles = LanguagePack::ReadTemplate(ja, jaRecords);
    // The Japanese template leads from a row's Japanese text to record numbers, and these lead to
    // the pack's records. One text may have several numbers, because equal Japanese texts can need
    // different translations.
    std::unordered_map<String, std::vector<int32_t>> idsOf;
    if (auto it = jaFiles.find(kLibLanguage); it != jaFiles.end()) {
        for (const RecordPtr& record : it->second)
            idsOf[record->From.front()].push_back(record->Id);
    }

    struct Server {
        const Record* record;
        size_t rows;  // positions left
    };
    std::vector<Server> servers;
    for (const RecordPtr& record : libRecords) {
        if (!record->Positions.empty()) servers.push_back({record.get(), record->Positions.size()});
    }

    auto serve = [&](const Language::RowTable& source, Language::RowTable& rows) {
        // The source table and the table to fill may differ in length; only the rows they share
        // are served.
        const size_t count = std::min(source.size(), rows.size());
        for (size_t r = 0; r < count; ++r) {
            size_t place = SIZE_MAX;
            if (auto it = idsOf.find(Br(source[r].at(0))); it != idsOf.end()) {
                // A later number with a record still available replaces an earlier one: with 3 and
                // 7 both available, 7 serves first, and 3 takes over when 7 has no rows left. If
                // the first number has no record available, the search ends and the row is left
                // alone.
                for (int32_t id : it->second) {
                    for (size_t j = 0; j < servers.size(); ++j) {
                        if (servers[j].record->Id == id) {
                            place = j;
                            break;
                        }
                    }
                    if (place == SIZE_MAX) break;
                }
            } else {
                // When the Japanese text is not in the template, the English text decides. The
                // search runs from the last record and passes over those without a translation.
                const String english = Br(source[r].at(1));
                for (size_t j = servers.size(); j-- > 0;) {
                    const Record& record = *servers[j].record;
                    if (record.From.front() == english && !record.To->empty()) {
                        place = j;
                        break;
                    }
                }
            }
            if (place == SIZE_MAX) continue;
            const Record& record = *servers[place].record;
            Language::Row& row = rows[r];
            if (row.size() < 3) row.resize(3);
            row[2] = record.To->empty() ? String::Empty() : record.To->front();
            // A record that has served as many rows as it has positions leaves the list, so a
            // further row with the same text gets the next record.
            if (--servers[place].rows == 0) servers.erase(servers.begin() + static_cast<ptrdiff_t>(place));
        }
    };
    const Language::RowTable sourceText = BuiltinRowsOf(false), sourceSoftlabel = BuiltinRowsOf(true);
    // Fills prepared copies only; the load puts them in force with CommitBuiltinTables once the
    // game tables have been read too.
    return PrepareBuiltinTables([&](Language::RowTable& text, Language::RowTable& softlabel) {
        serve(sourceText, text);
        serve(sourceSoftlabel, softlabel);
    });
}

int32_t MeasureWidth(const String& text) {
    std::function<int32_t(const String&)> measure;
    {
        std::lock_guard<std::mutex> lock(Pack().fontMutex);
        // Copied under the lock and called outside it, so the hook may use the font functions here
        // without blocking. Without a hook the number of characters stands for the width.
        measure = Pack().fontHooks.StringWidth;
    }
    return measure ? measure(text) : text.Size();
}

// The average of source width over translated width, in percent, over up to about twenty
// translations of 50 to 199 characters long sources of the file "text".
int32_t EstimateScale(const std::vector<RecordPtr>& textRecords) {
    std::vector<const Record*> sample;
    for (const RecordPtr& record : textRecords) {
        if (record->From.size() != 1 || record->To->size() != 1) continue;
        const int32_t length = record->From.front().Size();
        if (length >= 50 && length <= 199) sample.push_back(record.get());
    }
    if (sample.empty()) return 100;
    // Spreads the picks evenly over the file: 100 candidates give step 5 and 20 measurements,
    // while 19 or fewer are measured one by one.
    const size_t step = sample.size() <= 19 ? 1 : sample.size() / 20;
    int64_t sum = 0, count = 0;
    for (size_t i = 0; i < sample.size(); i += step) {
        const Record& record = *sample[i];
        const int64_t to = MeasureWidth(record.To->front());
        // The width is the divisor below, so zero must be refused here.
        if (to <= 0)
            throw FormatException(String("The translation of record #") + Number(record.Id) +
                                  " has no width to estimate the font scale from.");
        // A source 120 wide with a translation 150 wide gives 120 * 100 / 150 = 80, the size at
        // which the translation takes the space of its source.
        sum += static_cast<int64_t>(MeasureWidth(record.From.front())) * 100 / to;
        ++count;
    }
    const int64_t scale = sum / count;
    // Shorter translations would give more than 100; the cap keeps the font from growing beyond
    // its normal size.
    return scale >= 101 ? 100 : static_cast<int32_t>(scale);
}

// The final scale of a pack: automatic estimated, at least 1 or else 100, and smaller for Thai.
int32_t FinalScale(const PackSnapshot& next, const LanguagePack::FileMap& files) {
    // An automatic scale stays -1 when the template has no file "text", and the test below then
    // makes it 100. A Thai pack with 80 ends at 80 * 85 / 100 = 68.
    int64_t scale = next.scale;
    if (scale == -1) {
        if (auto it = files.find("text"); it != files.end()) scale = EstimateScale(it->second);
    }
    if (scale < 1) scale = 100;
    if (langtext::StartsWithIgnoreCase(next.code.View(), u"th")) scale = scale * 85 / 100;
    return static_cast<int32_t>(scale);
}

void RequestFont(int32_t scale, int32_t offset) noexcept {
    // The values are stored before the hooks run, so a hook that asks for FontScale gets the new
    // one. A failing hook is logged, and the stored values stay.
    Pack().fontScale.store(scale);
    Pack().fontOffset.store(offset);
    LanguagePack::FontHooks hooks;
    {
        std::lock_guard<std::mutex> lock(Pack().fontMutex);
        hooks = Pack().fontHooks;
    }
    try {
        if (hooks.SetScale) hooks.SetScale(scale);
        if (hooks.SetOffset) hooks.SetOffset(offset);
    } catch (const std::exception&) {
        Log::Info("LanguagePack font", std::current_exception());
    }
}

}  // namespace

// Records ---------------------------------------------------------------------------------------

LanguagePack::LangPackRecord::LangPackRecord(int32_t id, String file, const String& text)
    : Id(id), File(std::move(file)), To(std::make_shared<std::vector<String>>()) {
    // A null text leaves From empty, which is why ReadPackSource tests it before taking the first
    // segment. To always receives a list here, so it can be dereferenced while still empty.
    if (!text.IsNull()) From.push_back(text);
}

// The loaded pack -------------------------------------------------------------------------------

bool LanguagePack::IsLoaded() {
    // Only a load with pack data sets records; the built-in languages publish a snapshot without
    // them.
    return Current()->records != nullptr;
}

String LanguagePack::Code() {
    return Current()->code;
}

String LanguagePack::Title() {
    return Current()->title;
}

String LanguagePack::Author() {
    return Current()->author;
}

int32_t LanguagePack::Scale() {
    return Current()->scale;
}

std::optional<std::vector<String>> LanguagePack::Folders() {
    return Current()->folders;
}

std::shared_ptr<const LanguagePack::Records> LanguagePack::LoadedRecords() {
    // The caller shares ownership, so these records stay alive after another pack has been
    // published.
    return Current()->records;
}

void LanguagePack::SetIdentity(const String& code, const String& title, const String& author) {
    // A published snapshot must not change, so the setter copies it, alters the copy and publishes
    // that. The records and the index are shared by both, not copied.
    auto next = std::make_shared<PackSnapshot>(*Current());
    next->code = code;
    next->title = title;
    next->author = author;
    Publish(next);
}

void LanguagePack::SetScale(int32_t scale) {
    auto next = std::make_shared<PackSnapshot>(*Current());
    next->scale = scale;
    Publish(next);
}

// Reading ---------------------------------------------------------------------------------------

LanguagePack::LanguagePackInfo LanguagePack::GetLanguagePackInfo(const ByteArray& data) {
    LanguagePackInfo info;
    if (data.IsNull()) return info;
    std::string_view bytes = data.View();
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::u16string text = FromUtf8(bytes);
    Units rest = text;
    bool hasAuthor = false;
    // Reads only the header: the first line without a comma, which includes a blank one, or with a
    // key that does not start with "@" ends the loop. The records of a large pack are therefore
    // never walked through.
    while (!rest.empty()) {
        size_t end = rest.find_first_of(u"\r\n");
        Units line = rest.substr(0, end);
        if (end == Units::npos) {
            rest = {};
        } else {
            // Takes "\r\n" as a single break; otherwise an empty line would appear between two
            // header lines and end the header early.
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
    // Done after the loop, because "@title" and "@language" may come in either order. A standard
    // title replaces the pack's own, so "ko-KR" shows as 한국어, while a code without one, such as
    // "fr-FR", keeps what the pack says.
    if (!info.Code.IsNull()) {
        String title = Language::GetTitle(info.Code);
        if (!title.IsNull()) info.Title = title;
    }
    // Applies only when the line is absent; a pack that gives an empty author keeps it empty.
    if (!hasAuthor) info.Author = LanguagePack::kMaker;
    return info;
}

LanguagePack::FileMap LanguagePack::ReadTemplate(const ByteArray& bin, Records& records) {
    if (bin.IsNull()) throw NullReferenceException(String("No template to read."));
    String text = util::StringUtil::GetString(bin.Span());
    return ReadTemplate(langtext::ReplaceAll(text, u"\r", u""), records);
}

LanguagePack::FileMap LanguagePack::ReadTemplate(const String& templateSource, Records& records) {
    records.clear();
    FileMap files;
    Record* current = nullptr;
    Units source = templateSource.View();
    if (source.starts_with(u'\uFEFF')) source.remove_prefix(1);
    int32_t lineNumber = 0;
    for (Units line : langtext::SplitUnits(source, u'\n')) {
        // Blank lines are counted too, so the number in an error message is the real line in the
        // template.
        ++lineNumber;
        if (langtext::TrimView(line).empty()) continue;  // a final line break holds no record
        // The fields are number, file, positions and text, and the text may contain commas.
        // "12,text,3-1&8-1,Hello, you" is record 12 of the file "text" with the positions 3-1 and
        // 8-1 and the text "Hello, you". After a failed search the next one starts again at 0 and
        // may find an earlier comma, so the three results are tested together.
        const size_t c1 = line.find(u','), c2 = line.find(u',', c1 + 1), c3 = line.find(u',', c2 + 1);
        if (c1 == Units::npos || c2 == Units::npos || c3 == Units::npos)
            throw FormatException(String("Template line ") + Number(lineNumber) +
                                  " has fewer than four fields.");
        const Units id = langtext::TrimView(line.substr(0, c1));
        const String text(line.substr(c3 + 1));
        // A line without a number adds a source segment to the record before it; ahead of the
        // first record it is ignored.
        if (id.empty()) {
            if (current) current->From.push_back(text);
            continue;
        }
        auto record = std::make_shared<Record>(
            RecordNumber(id, "Template"), langtext::Lower(String(line.substr(c1 + 1, c2 - c1 - 1))), text);
        const Units positions = langtext::TrimView(line.substr(c2 + 1, c3 - c2 - 1));
        if (!positions.empty()) {
            for (Units pair : langtext::SplitUnits(positions, u'&')) {
                std::vector<Units> parts = langtext::SplitUnits(pair, u'-');
                if (parts.size() != 2)
                    throw FormatException(String("Template line ") + Number(lineNumber) +
                                          ": bad position \"" + String(pair) + "\".");
                record->AddPosition(JInteger::ParseInt(String(parts[0])),
                                    JInteger::ParseInt(String(parts[1])));
            }
        }
        const size_t index = static_cast<size_t>(record->Id);
        // Grows in blocks of 512: number 511 fits in 512 places and number 600 needs 1024. Numbers
        // the template leaves out stay null, so users of the table must test each place.
        if (index >= records.size()) records.resize((index / 512 + 1) * 512);
        records[index] = record;
        // The table by number and the lists by file share the same record, so a translation filled
        // in through one shows in the other.
        files[record->File].push_back(record);
        current = record.get();
    }
    return files;
}

// Loading ---------------------------------------------------------------------------------------

void LanguagePack::LoadLanguagePack(const ByteArray& obj, const ByteArray& partialData) {
    // Everything is built aside and published at the end, so a failure at any step leaves the
    // pack, the built-in rows, the game tables and the font scale as they were.
    const bool japanese = LanguageSwitch::GetLanguagePackFile() == Language::TOVRA_JAPANESE;
    auto next = std::make_shared<PackSnapshot>();
    // These stand for a load without pack data. With a pack, the header keys overwrite those it
    // gives.
    next->code = japanese ? "ja-JP" : "en-US";
    next->title = japanese ? "日本語" : "English";
    next->author = LanguagePack::kMaker;
    std::optional<PreparedBuiltinTables> builtins;
    FileMap files;
    if (!obj.IsNull()) {
        ByteArray tmpl = Storage::Read(Storage::kAssets, false, LanguagePack::kTemplateEn);
        if (tmpl.IsNull()) throw FileNotFoundException();
        auto records = std::make_shared<Records>();
        files = ReadTemplate(tmpl, *records);
        int32_t product = -1;
        // Read first, so that the main pack overrides the partial one wherever both translate a
        // record or set the same header key.
        if (!partialData.IsNull()) ReadPackSource(partialData, *records, *next, product);
        ReadPackSource(obj, *records, *next, product);
        // Runs after both sources, so formulas quote the translations that finally apply,
        // whichever source they came from.
        EvaluateFormulas(*records);
        // Without an "@appli" number in either source, product is still -1. The error leaves the
        // function before anything is published.
        if (product != Config::PID) throw Exception(String("The language packs for different applications."));
        NormaliseCode(*next);
        // Must follow NormaliseCode, whose spelling FoldersOf compares with.
        next->folders = FoldersOf(next->code);
        next->records = std::move(records);
        next->lines = BuildIndex(files);
        if (auto it = files.find(kLibLanguage); it != files.end()) builtins = TranslateBuiltins(it->second);
    }
    // The game tables translate the Japanese texts: the built-in Japanese shows the texts as they
    // are written, so it holds none.
    PreparedGameTables tables;
    if (!japanese) {
        // The guard ends with this block, so the pointer is gone before the snapshot is published
        // and conversions return to the published one.
        PendingGuard pending(next.get());
        tables = ReadXlsTablesAside();
    }
    if (next->records) next->scale = FinalScale(*next, files);

    // Parsing and the checks that can reject a pack lie above this line; from here on the tables
    // in use are replaced.
    if (builtins) CommitBuiltinTables(std::move(*builtins));
    if (japanese) {
        Language::ClearSoftLabelTable();
        Language::ClearTextTable();
    } else {
        CommitGameTables(std::move(tables));
    }
    Publish(next);
    // Laid-out texts kept for reuse hold the translations of the language before.
    TextLayout::DisposeCache();
    // Goes back to full size first, so a built-in language or a pack at 100 does not inherit the
    // scale of the pack before it.
    RequestFont(100, 0);
    if (next->records && next->scale != 100) RequestFont(next->scale, 0);
}

ByteArray LanguagePack::ConvertLanguagePack(const String& file, ByteArray data) {
    std::shared_ptr<const PackSnapshot> held;
    // During a load on this thread the unpublished pack applies. Otherwise held keeps the
    // published snapshot alive until the conversion ends, even if another thread publishes a new
    // one meanwhile.
    const PackSnapshot* pack = tPending;
    if (!pack) {
        held = Current();
        pack = held.get();
    }
    // Here and in the checks below, a file that cannot or need not be translated comes back as it
    // was given.
    if (!pack->records || file.IsNull() || data.IsNull()) return data;
    const String name = file.Contains(u"\r") ? langtext::ReplaceAll(file, u"\r", u"") : file;
    if (!name.EndsWith(u".txt")) return data;
    Units base = name.View();
    // Leaves the name without folder and extension: "tables/Item.v2.txt" becomes "Item.v2", which
    // is lower-cased to match the keys of the index and of the formats.
    if (size_t slash = base.find_last_of(u"/\\"); slash != Units::npos) base.remove_prefix(slash + 1);
    if (size_t dot = base.rfind(u'.'); dot != Units::npos) base = base.substr(0, dot);
    const String key = langtext::Lower(String(base));
    auto index = pack->lines->find(key);
    if (index == pack->lines->end()) return data;
    std::optional<Language::LangPackFormat> format = Language::GetLangPackFormat(key);
    if (!format) return data;

    String text;
    try {
        text = util::StringUtil::GetString(data.Span());
    } catch (const std::exception&) {
        return data;  // not a text we can read: as it is
    }
    if (text.IsNullOrEmpty()) return data;

    const char16_t lineCode = format->LineCode, segCode = format->SegCode;
    std::vector<Units> lines = langtext::SplitUnits(text.View(), lineCode);
    // Lines and segments are views into these strings. A deque does not move its elements when it
    // grows at the end, whereas a vector would and would leave the views dangling.
    std::deque<std::u16string> storage;  // rewritten lines and cleaned translations
    for (const auto& [lineNumber, positions] : index->second) {
        if (lineNumber < 0) continue;
        // The map is in ascending line order, so the lines that follow lie beyond the end as well.
        if (static_cast<size_t>(lineNumber) >= lines.size()) break;
        std::vector<Units> segments = langtext::SplitUnits(lines[static_cast<size_t>(lineNumber)], segCode);
        bool changed = false;
        // From the highest segment down, so the lower numbers stay valid.
        for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
            const Record& record = *p->Record;
            // A record without a translation keeps its source text in the file.
            if (record.To->empty() || p->Segment < 0) continue;
            const size_t at = static_cast<size_t>(p->Segment);
            if (at >= segments.size()) continue;  // the file does not match the template here
            // Replaces as many segments as the source has with as many as the translation has,
            // limited to what the line still holds. With the segments a, b, c, d, a two-segment
            // source at 1 and the translation X, the result is a, X, d.
            const size_t remove = std::min(record.From.size(), segments.size() - at);
            std::vector<Units> inserted;
            for (const String& segment : *record.To) {
                Units v = segment.View();
                // A translation runs to the end of its pack line and may hold the file's own
                // separators, which would shift every later column.
                if (v.find(segCode) != Units::npos || v.find(lineCode) != Units::npos) {
                    std::u16string& clean = storage.emplace_back(v);
                    std::replace_if(
                        clean.begin(), clean.end(), [&](char16_t c) { return c == segCode || c == lineCode; },
                        u' ');
                    v = clean;
                }
                inserted.push_back(v);
            }
            segments.erase(segments.begin() + static_cast<ptrdiff_t>(at),
                           segments.begin() + static_cast<ptrdiff_t>(at + remove));
            segments.insert(segments.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
            changed = true;
        }
        // An untouched line stays a view of the original text and is not joined anew.
        if (!changed) continue;
        std::u16string& joined = storage.emplace_back();
        for (size_t i = 0; i < segments.size(); ++i) {
            if (i > 0) joined.push_back(segCode);
            joined.append(segments[i]);
        }
        lines[static_cast<size_t>(lineNumber)] = joined;
    }
    std::u16string out;
    out.reserve(static_cast<size_t>(text.Size()) + 64);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back(lineCode);
        out.append(lines[i]);
    }
    return ByteArray::CopyOf(ToUtf8(out));
}

// Fonts -----------------------------------------------------------------------------------------

void LanguagePack::SetFontHooks(FontHooks hooks) {
    // The same mutex guards the copies taken in MeasureWidth and RequestFont, so a hook set is
    // replaced as a whole.
    std::lock_guard<std::mutex> lock(Pack().fontMutex);
    Pack().fontHooks = std::move(hooks);
}

int32_t LanguagePack::FontScale() {
    return Pack().fontScale.load();
}

int32_t LanguagePack::FontOffset() {
    return Pack().fontOffset.load();
}

void LanguagePack::ResetForTest() {
    // Publishing an empty snapshot unloads the pack, while records that a caller still holds stay
    // valid. The hooks are removed last and are not told of the reset values.
    Publish(std::make_shared<const PackSnapshot>());
    Pack().fontScale.store(100);
    Pack().fontOffset.store(0);
    SetFontHooks({});
}

}  // namespace tfw
