// Language: its static state, the built-in tables and the game's text tables.

#include <algorithm>
#include <mutex>
#include <span>
#include <vector>

#include "core/Config.h"
#include "core/JarInflater.h"
#include "core/LanguageHooks.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringUtil.h"
#include "draw/Font.h"
#include "localisation/BuiltinTextTable.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageState.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageText.h"

namespace tfw {

namespace {

// MakeSoftLabelSnapshot puts this sign in place of each backslash, in keys as well as
// translations.
constexpr char16_t kYen = u'\u00A5';

// Rows the lookups cannot use: without a key or a translation.
void DropShortRows(Language::RowTable& rows) {
    // Only the number of cells counts: a row whose key or translation is an empty text stays.
    std::erase_if(rows, [](const Language::Row& row) { return row.size() < 2; });
}

}  // namespace

LanguageState::LanguageState()
    : builtinTranslate(BuiltinRowsOf(false)), builtinSoftlabel(BuiltinRowsOf(true)) {
    // The snapshot is a copy made after both row tables are filled. BuiltinSoftLabelTable
    // dereferences it without a null check, so whoever replaces it must store a real table, even
    // one without rows.
    builtinSoftlabelSnapshot.store(std::make_shared<const PublishedRows>(builtinSoftlabel));
}

LanguageState& State() {
    // Built at the first call, which the language makes thread-safe, so static objects in other
    // source files can use it whatever their order of construction.
    static LanguageState state;
    return state;
}

Language::RowTable BuiltinRowsOf(bool softlabel) {
    Language::RowTable rows;
    for (const BuiltinRow& row : softlabel ? BuiltinTextTable::SoftLabel() : BuiltinTextTable::Translate())
        rows.push_back({String(row.key), String(row.text)});
    return rows;
}

void Language::InstallHooks() {
    // The exchange lets one caller through, even when several arrive together; later calls change
    // nothing until ResetForTest clears the flag.
    if (State().hooksInstalled.exchange(true)) return;
    Config::SetJapaneseQuery([] { return Japanese(); });
    LanguageHooks::SetTranslateText(
        [](const String& text, bool tabCheck) { return TranslateText(text, tabCheck); });
    LanguageHooks::SetLT([](const String& text, const String& args) { return LT(text, args); });
    LanguageHooks::SetGetLanguageCode([] { return GetLanguageCode(); });
    LanguageHooks::SetJapanese([] { return Japanese(); });
    LanguageHooks::SetEnglish([] { return English(); });
    LanguageHooks::SetGetFolder([] { return GetFolder(); });
    LanguageHooks::SetGetLanguagePackFolders([] { return LanguagePack::Folders(); });
    LanguageHooks::SetConvertLanguagePack([](const String& name, ByteArray bytes) {
        return LanguagePack::ConvertLanguagePack(name, std::move(bytes));
    });
    // The pack's font scale goes to the drawing engine's fonts, and its estimate measures with them.
    LanguagePack::SetFontHooks({[](const String& text) {
                                    Font font;
                                    // The cast cuts off the fraction, so the small addition
                                    // rescues widths that float arithmetic left just under a whole
                                    // number: 11.995 becomes 12.005 and gives 12, while 11.98
                                    // still gives 11.
                                    return static_cast<int32_t>(font.MeasureAsIs(text) + 0.01f);
                                },
                                [](int32_t scale) { Font::SetScale(scale); },
                                [](int32_t offset) { Font::SetOffset(static_cast<float>(offset)); }});
}

// Game text tables ----------------------------------------------------------------------------

namespace {

std::shared_ptr<const PublishedRows> MakeSoftLabelSnapshot(Language::RowTable rows) {
    // Has to come before the loop, which reads row[1]; a row with one cell has none.
    DropShortRows(rows);
    for (Language::Row& row : rows) {
        row[0] = langtext::ReplaceAll(row[0], u'\\', kYen);
        row[1] = langtext::ReplaceAll(row[1], u'\\', kYen);
    }
    return std::make_shared<const PublishedRows>(std::move(rows));
}

// Unlike the soft labels, these rows keep their backslashes. Short rows go first, so MakeTextTable
// gets only rows with at least two cells.
std::shared_ptr<const PublishedLookup> MakeTextSnapshot(Language::RowTable rows) {
    DropShortRows(rows);
    return std::make_shared<const PublishedLookup>(Language::MakeTextTable(rows));
}

// The table last made from a table file, with the file's bytes and the language it was made
// in: a start reads the packaged tables twice (the game's creation, then its language pack), and
// the same bytes in the same language make the same immutable table.
template <typename Table>
class LastMade {
public:
    // `make` runs without the lock, so a slow parse does not hold up other callers. Two threads
    // that miss together both make a table; each gets its own, and the later store is the one
    // kept.
    template <typename Make>
    std::shared_ptr<const Table> Get(std::span<const uint8_t> bytes, bool japanese, Make&& make) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The bytes are compared in full, not by a hash, so a changed file cannot pass for the
            // old one. The test of made_ matters for an empty file: bytes_ starts empty too, and
            // without it the first call could match and return null.
            if (made_ && japanese_ == japanese && std::ranges::equal(bytes_, bytes)) return made_;
        }
        std::shared_ptr<const Table> made = make();
        // Kept only when the language stayed while it was made.
        if (Language::Japanese() == japanese) {
            std::lock_guard<std::mutex> lock(mutex_);
            bytes_.assign(bytes.begin(), bytes.end());
            japanese_ = japanese;
            made_ = made;
        }
        // A table made across a change of language still goes to this caller; it is only not
        // remembered, as it could then be found under the wrong language.
        return made;
    }

private:
    std::mutex mutex_;
    // A copy of its own, because the span given to Get need not outlive the call.
    std::vector<uint8_t> bytes_;
    bool japanese_ = false;
    std::shared_ptr<const Table> made_;
};

std::shared_ptr<const PublishedRows> SoftLabelSnapshotOf(const ByteArray& bytes) {
    // Each of the two files has its own memory. With a shared one, reading softkey.txt and then
    // text.txt would replace the kept entry every time and nothing would be found again.
    static LastMade<PublishedRows> last;
    return last.Get(bytes.Span(), Language::Japanese(),
                    [&] { return MakeSoftLabelSnapshot(Language::ParseTableRows(bytes.Span(), false)); });
}

std::shared_ptr<const PublishedLookup> TextSnapshotOf(const ByteArray& bytes) {
    static LastMade<PublishedLookup> last;
    return last.Get(bytes.Span(), Language::Japanese(),
                    [&] { return MakeTextSnapshot(Language::ParseTableRows(bytes.Span(), true)); });
}

}  // namespace

void Language::SetSoftLabelTable(std::optional<RowTable> softlabelTable) {
    // No value stores null, meaning no table, while an empty table stores a snapshot without rows.
    // The snapshot is made before the store, so if making it throws, the former table stays.
    State().softlabelTable.store(softlabelTable ? MakeSoftLabelSnapshot(std::move(*softlabelTable))
                                                : nullptr);
}

void Language::SetTextTable(std::optional<RowTable> textTable) {
    // The old table goes first, so a failure while the new one is made leaves no text table,
    // unlike SetSoftLabelTable, which keeps the former one.
    State().textTable.store(nullptr);
    if (!textTable) return;
    State().textTable.store(MakeTextSnapshot(std::move(*textTable)));
}

void Language::ClearSoftLabelTable() {
    State().softlabelTable.store(nullptr);
}

void Language::ClearTextTable() {
    State().textTable.store(nullptr);
}

void Language::LoadTranslateTable() {
    try {
        // Both tables are read before either is stored, so a failure caught here leaves the tables
        // in use as they were.
        ReadXlsTables();
    } catch (const std::exception&) {
        Log::Info(std::current_exception());
    }
}

void Language::LoadTranslateTable(JarInflater& jar) {
    // Nothing is caught here: an error from the archive reaches the caller, with no table changed.
    CommitGameTables(ReadGameTablesAside(jar));
}

// Reads and builds without touching State(). An entry the archive lacks leaves its member without
// a value, which CommitGameTables takes as "keep the present table", not as "clear it".
PreparedGameTables ReadGameTablesAside(JarInflater& jar) {
    PreparedGameTables tables;
    ByteArray softkey = jar.GetData("softkey.txt");
    if (!softkey.IsNull()) tables.softlabel = SoftLabelSnapshotOf(softkey);
    ByteArray text = jar.GetData("text.txt");
    if (!text.IsNull()) tables.text = TextSnapshotOf(text);
    return tables;
}

PreparedGameTables ReadXlsTablesAside() {
    ByteArray bytes = Storage::Read(Storage::kAssets, false, "xls.dat");
    // Without the file the result holds no tables, so committing it changes nothing.
    if (bytes.IsNull()) return {};
    JarInflater jar(bytes);
    PreparedGameTables tables = ReadGameTablesAside(jar);
    jar.Close();
    return tables;
}

// The step that cannot fail: parsing and allocation are already done, and only pointers are
// swapped in. The prepared tables are used up by it.
void CommitGameTables(PreparedGameTables&& tables) noexcept {
    if (tables.softlabel) State().softlabelTable.store(std::move(*tables.softlabel));
    if (tables.text) State().textTable.store(std::move(*tables.text));
}

void ReadXlsTables() {
    CommitGameTables(ReadXlsTablesAside());
}

Language::RowTable Language::ParseTableRows(std::span<const uint8_t> bytes, bool textFile) {
    RowTable rows;
    for (String line : util::StringUtil::LinesOf(bytes, true)) {
        // Done after the file is cut into lines, so a cell can hold a line break without ending
        // its row: the characters A\nB in a cell become A, a real break, and B. Soft-label files
        // keep the two characters as they are.
        if (textFile) line = langtext::ReplaceAll(line, u"\\n", u"\n");
        Row row = util::StringUtil::Split(line, u"\t", false, false, false);
        // Lines without a second cell, such as blank lines, are left out.
        if (row.size() >= 2) rows.push_back(std::move(row));
    }
    return rows;
}

// Built-in tables -----------------------------------------------------------------------------

Language::RowTable Language::BuiltinTranslateTable() {
    // CommitBuiltinTables replaces the rows under the same mutex, so the copy returned is of one
    // whole table. Changes to the copy do not reach the state.
    std::lock_guard<std::mutex> lock(State().builtinMutex);
    return State().builtinTranslate;
}

Language::RowTable Language::BuiltinSoftLabelTable() {
    // Needs no builtinMutex: the pointer loaded here keeps its snapshot alive until the rows are
    // copied, even if a commit replaces it meanwhile.
    return State().builtinSoftlabelSnapshot.load()->Table();
}

void Language::EditBuiltinTables(const std::function<void(RowTable& text, RowTable& softlabel)>& edit) {
    // If `edit` throws, the commit is not reached and the built-in tables stay as they were. The
    // mutex is not held between the two steps, so of two overlapping edits the later commit
    // replaces the earlier one whole.
    CommitBuiltinTables(PrepareBuiltinTables(edit));
}

PreparedBuiltinTables PrepareBuiltinTables(
    const std::function<void(Language::RowTable& text, Language::RowTable& softlabel)>& edit) {
    LanguageState& st = State();
    PreparedBuiltinTables tables;
    {
        // Held only for the copy. `edit` runs after the release, so it may itself call
        // BuiltinTranslateTable, which takes this mutex.
        std::lock_guard<std::mutex> lock(st.builtinMutex);
        tables.translate = st.builtinTranslate;
        tables.softlabel = st.builtinSoftlabel;
    }
    // Keys and translations alike get "<br>" for a line break before `edit` sees them, so an edit
    // has to look for rows in that form. The soft labels are passed on unchanged.
    for (Language::Row& row : tables.translate) {
        for (String& entry : row)
            entry = langtext::ReplaceAll(entry, u"\n", u"<br>");
    }
    edit(tables.translate, tables.softlabel);
    // Made after the edit, so that the published forms match the edited rows, and as a copy, since
    // the rows themselves are moved into the state later.
    tables.softlabelSnapshot = std::make_shared<const PublishedRows>(tables.softlabel);
    tables.lookup = std::make_shared<const PublishedLookup>(Language::MakeTextTable(tables.translate));
    return tables;
}

void CommitBuiltinTables(PreparedBuiltinTables&& tables) noexcept {
    LanguageState& st = State();
    // The lock covers the rows and both published forms, so two commits cannot leave the rows of
    // one beside the lookup of the other.
    std::lock_guard<std::mutex> lock(st.builtinMutex);
    st.builtinTranslate = std::move(tables.translate);
    st.builtinSoftlabel = std::move(tables.softlabel);
    st.builtinSoftlabelSnapshot.store(std::move(tables.softlabelSnapshot));
    st.builtInTextTable.store(std::move(tables.lookup));
}

// Tests ---------------------------------------------------------------------------------------

void Language::ResetForTest() {
    LanguageState& st = State();
    st.language.store(-1);
    st.priorityLanguage.store(-1);
    st.softlabelTable.store(nullptr);
    st.textTable.store(nullptr);
    {
        // The block ends the lock before the two ResetForTest calls below, which therefore run
        // without it.
        std::lock_guard<std::mutex> lock(st.builtinMutex);
        st.builtinTranslate = BuiltinRowsOf(false);
        st.builtinSoftlabel = BuiltinRowsOf(true);
        st.builtinSoftlabelSnapshot.store(std::make_shared<const PublishedRows>(st.builtinSoftlabel));
        // The edited lookup is dropped along with the edits. The soft labels need a fresh snapshot
        // instead, as theirs must not be null.
        st.builtInTextTable.store(nullptr);
    }
    st.langConfig.reset();
    st.systemLangPackFiles.reset();
    st.disableLangPackFiles.clear();
    st.systemLangPackSettings.clear();
    st.langPackFormats.store(nullptr);
    st.prefs.store(nullptr);
    {
        std::lock_guard<std::mutex> lock(st.dialogMutex);
        st.errorDialog = nullptr;
    }
    LanguagePack::ResetForTest();
    LanguageSwitch::ResetForTest();
    // The hooks are taken out only if they were installed, and the cleared flag lets InstallHooks
    // put them in again.
    if (st.hooksInstalled.exchange(false)) {
        LanguageHooks::Reset();
        Config::SetJapaneseQuery(nullptr);
    }
}

}  // namespace tfw
