#pragma once
// The display language and the translation of the Japanese source texts into it.
//
// Every shown text is written in Japanese and translated when it is shown: through the game's
// text table, then the built-in text table, then the soft-key tables. Lookups run on any
// thread; each table is published whole as an immutable snapshot, so a lookup works on one
// table from start to end even while the UI thread replaces it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace host {
class Preferences;
}

namespace tfw {

class JLocale;
class JarInflater;
class LanguageConfig;

class Language {
public:
    Language() = delete;

    /// A row: the Japanese key, its translation, and optionally a language pack's text.
    using Row = std::vector<String>;
    /// Rows in a fixed order.
    using RowTable = std::vector<Row>;
    /// Rows by key length in UTF-16 units; an empty bucket stands for "no key of that length".
    using LookupTable = std::vector<std::vector<Row>>;
    /// A language of the language list: title, file list ("*Japanese", "*English" or pack
    /// files joined by ","), language code.
    using Entry = std::array<String, 3>;

    /// Separators of one game text table, from "language_pack_format.txt".
    struct LangPackFormat {
        LangPackFormat(String file, char16_t lineCode, char16_t segCode)
            : File(std::move(file)), LineCode(lineCode), SegCode(segCode) {}
        String File;
        char16_t LineCode = 10;
        char16_t SegCode = 9;
    };

    static const String TOVRA_JAPANESE;  ///< "*Japanese"
    static const String TOVRA_ENGLISH;   ///< "*English"
    static const std::array<String, 2> FOLDERS;

    // Registration ------------------------------------------------------------------------
    /// Installs the language's answers in core and services: the translation used by the text
    /// utilities and the drawing engine, the archive text conversion, the asset folders and the
    /// Japanese query of the configuration. Installs once per run (again after `ResetForTest`),
    /// so workers never see a hook change; the application calls it first thing at creation, and
    /// `Init` calls it too.
    static void InstallHooks();

    // The display language ----------------------------------------------------------------
    /// 0 Japanese or 1 English: the language forced by the choice when there is one, else the
    /// build language, or the device locale's when the build leaves it open (computed once).
    static int32_t Get();
    /// The forced language when set; else 0 for "ja-JP" and "ja", 1 for every other locale.
    static int32_t Get(const JLocale& locale);
    static bool Japanese() { return Get() == 0; }
    static bool English() { return Get() == 1; }
    /// The loaded pack's code, else "ja-JP" in Japanese and "en-US" otherwise.
    static String GetLanguageCode();
    /// True for codes beginning with "ja", "zh", "th" or "ar" in any case: lines then break
    /// between any two characters.
    static bool IsJapaneseStyleTextLayout();
    /// "Japanese.lproj" or "English.lproj".
    static String GetFolder();
    /// The language forced by the player's choice: -1 none, 0 Japanese, 1 English.
    static int32_t PriorityLanguage();
    static void SetPriorityLanguage(int32_t language);

    // Translation -------------------------------------------------------------------------
    /// `text` in the display language, or `text` normalised (backslashes as "¥", colour tags in
    /// lower case) when no table has it. A text holding a backspace is never translated: it
    /// comes back without its backspaces. A text with tabs that is not found whole is translated
    /// field by field when `tabCheck` is set. A null text stays null.
    static String TranslateText(const String& text, bool tabCheck);
    /// One lookup of a normalised text through all tables; the translation or the text itself.
    static String _translateText(const String& text);
    /// The label from the soft-key tables, or the label itself; null for null.
    static String TranslateSoftLabel(const String& softlabel);
    /// `TranslateText(text, true)` with "<0>", "<1>", ... replaced by the tab-separated
    /// arguments, each translated; empty or null `arg`: no arguments.
    static String LT(const String& text, const String& arg);
    /// `LT` with one number in decimal.
    static String LT(const String& text, int64_t arg);
    /// A lookup table of the rows, with variant rows for the other colour-tag notation, closed
    /// tags and the wave dash. Changes the rows in place (keys normalised, position tags removed,
    /// backslashes as "¥" outside Japanese). Throws on a row without entries, outside Japanese on
    /// one with fewer than two, and on a malformed colour tag in a key.
    static LookupTable MakeTextTable(RowTable& textTable);
    /// `src` with the closing tags of its unclosed colour, size and style tags appended in the
    /// order they were opened.
    static String AdjustMacroScope(const String& src);

    // Game text tables --------------------------------------------------------------------
    /// Sets the game's soft-key table (nullopt removes it); backslashes in keys and labels
    /// become "¥". Rows of fewer than two entries are dropped.
    static void SetSoftLabelTable(std::optional<RowTable> softlabelTable);
    /// Sets the game's text table from rows (nullopt removes it). Rows of fewer than two entries
    /// are dropped; errors of `MakeTextTable` are passed on and leave no table.
    static void SetTextTable(std::optional<RowTable> textTable);
    static void ClearSoftLabelTable();
    static void ClearTextTable();
    /// Reads "softkey.txt" and "text.txt" from the packaged "xls.dat" into the game tables.
    /// A missing archive or file keeps that table; errors are logged, not passed on.
    static void LoadTranslateTable();
    /// Reads the two game tables from an open archive, as `LoadTranslateTable` does; a missing
    /// file keeps its table. Errors are passed on and change neither table.
    static void LoadTranslateTable(JarInflater& jar);
    /// Rows of a game table file: lines split at line feeds, empty lines dropped, each split at
    /// tabs without trimming; with `textFile` every backslash and "n" becomes a line feed first.
    /// Lines of fewer than two fields are dropped.
    static RowTable ParseTableRows(std::span<const uint8_t> bytes, bool textFile);

    // Built-in tables ---------------------------------------------------------------------
    /// A copy of the built-in text rows as they stand now (normalised once a lookup table was
    /// built from them).
    static RowTable BuiltinTranslateTable();
    static RowTable BuiltinSoftLabelTable();
    /// Lets a language pack change the built-in rows: `edit` may replace rows of copies of both
    /// tables; the copies with their soft-key snapshot and rebuilt lookup table then replace the
    /// tables in force. An error of `edit` or of the build is passed on and changes nothing.
    static void EditBuiltinTables(const std::function<void(RowTable& text, RowTable& softlabel)>& edit);

    // Start-up ----------------------------------------------------------------------------
    /// Builds the language list from "language.dat" and its "config.inf", drops a stored choice
    /// that no longer fits, picks one for the device locale when none is stored, reads
    /// "language_pack_format.txt" and applies the choice. Runs on the UI thread at start; a
    /// second call keeps the list and repeats the rest.
    static void Init();
    /// The standard title of a language code ("日本語", "English", "中文(简体)", "中文(繁體)",
    /// "한국어"), null for others.
    static String GetTitle(const String& code);
    /// The entry for the locale: the last whose code equals language-country, else the last of the
    /// same language ("zh" with Singapore counts as "zh-CN", with Hong Kong or Macau as
    /// "zh-TW"); -1 when none fits.
    static int32_t FindLocaleEntry(const std::vector<Entry>& entries, const JLocale& locale);
    /// The enabled entries in display order; empty before `Init`.
    static std::vector<Entry> GetSystemLanguagePackFiles();
    /// The entries removed as disabled, in reverse display order.
    static std::vector<Entry> GetDisableLanguagePackFiles();
    /// The configuration read by `Init`, or null before it.
    static const LanguageConfig* GetLanguageConfig();
    /// The table formats read by `Init`, by lower-cased table name; null before they are read.
    static std::optional<LangPackFormat> GetLangPackFormat(const String& name);
    /// Parses "language_pack_format.txt": "name,lineCode,segCode" lines; blank lines are skipped.
    /// A line without three fields or with codes that are not decimal integers throws.
    static std::vector<LangPackFormat> ParseLangPackFormats(const String& text);

    /// The preferences store that the choice is kept in; null: the running engine's.
    static void SetPreferences(host::Preferences* prefs);
    /// The store in use, or null when there is none.
    static host::Preferences* Preferences();
    /// Shows the start-up error of the language list when printing is on (a dialog titled
    /// "error"); until one is installed the error is only logged. Empty function: back to that.
    static void SetErrorDialog(std::function<void(const String& title, const String& text)> dialog);

    /// Every static field back to its first value and the built-in rows to their source; tests.
    static void ResetForTest();
};

}  // namespace tfw
