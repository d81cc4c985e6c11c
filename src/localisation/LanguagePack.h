#pragma once
// Language packs: the translated texts that reach the game's tables and the built-in texts.
//
// A pack is a UTF-8 file of "key,value" lines: a header of "@" keys and numbered records ("#12")
// whose values translate the texts of the packaged template "language_pack_template_en.txt".
// A load builds the whole new state aside (records, position index, built-in entries, game
// tables, font scale) and publishes it only when every step has succeeded, so a bad pack leaves
// the previous one in force. Archive text files opened afterwards are rewritten on any thread
// from the published snapshot.
//
// The template writer and its optimiser, which prepare packs for translators, live in
// LanguagePackTemplate.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class LanguagePack {
public:
    LanguagePack() = delete;

    /// The author of the built-in languages, and the packaged templates of new packs.
    static inline const String kMaker = "Tovrahaus";
    static inline const String kTemplateEn = "language_pack_template_en.txt";
    static inline const String kTemplateJa = "language_pack_template_ja.txt";

    /// Where a text stands in its archive text file, both counted from 0.
    struct Position {
        int32_t Line = 0;
        int32_t Segment = 0;
    };

    /// One translatable text: a template record, completed by a pack.
    struct LangPackRecord {
        /// Adds `text` to `From` when it is not null.
        LangPackRecord(int32_t id, String file, const String& text);
        void AddPosition(int32_t line, int32_t segment) { Positions.push_back({line, segment}); }

        int32_t Id;
        /// Lower-case base name of the archive text file, "lib.language" for built-in texts;
        /// null for records read from a pack alone.
        String File;
        std::vector<Position> Positions;
        std::vector<String> From;
        /// Translated segments; a whole-record reference shares another record's list.
        std::shared_ptr<std::vector<String>> To;
        /// Optimiser only: the translation came from another application's pack.
        bool RefOther = false;
        /// Optimiser only: the earlier record a formula refers to (not owned).
        const LangPackRecord* RefRecord = nullptr;
    };
    using RecordPtr = std::shared_ptr<LangPackRecord>;
    /// A record table indexed by id, null where there is no record.
    using Records = std::vector<RecordPtr>;
    /// File name to that file's records in template order.
    using FileMap = std::map<String, std::vector<RecordPtr>>;

    struct RecordPosition {
        int32_t Line = 0;
        int32_t Segment = 0;
        const LangPackRecord* Record = nullptr;
    };

    /// What the language list needs of a pack; null where the header has nothing.
    struct LanguagePackInfo {
        String Author;
        String Code;
        String Title;
        String Appli;
        String Version;
        String Scale;
    };

    /// A source text split for grouping: `Footer` is its trailing run of characters that are not
    /// localisable ('+', '-', digits, the Roman numerals U+2160 to U+2169), `Text` the rest.
    struct NameElement {
        NameElement(String id, const String& src);
        static bool IsLocalize(char16_t c);
        String ToString() const { return Text + Footer; }

        String Id;
        String Text;
        String Footer;
    };

    /// Highest record number a template or pack may use; a number above it is refused rather than
    /// making a table that large.
    static constexpr int32_t kMaxRecordId = 999999;
    /// Most UTF-16 units the formulas of one record may expand to, and those of a whole pack:
    /// formulas that refer to each other grow geometrically, so a small pack could otherwise
    /// ask for all memory. A pack beyond either is refused.
    static constexpr size_t kMaxRecordLength = size_t{1} << 16;
    static constexpr size_t kMaxPackLength = size_t{1} << 22;

    // The loaded pack ---------------------------------------------------------------------
    /// Whether a pack's records are in force.
    static bool IsLoaded();
    /// The language code of the loaded pack or of the built-in state; null before any load.
    static String Code();
    static String Title();
    static String Author();
    /// Font scale in percent; -1 automatic (no pack).
    static int32_t Scale();
    /// Asset folders of the loaded pack, most specific first ("zh-HK", "zh-TW", "zh"); none
    /// without a pack.
    static std::optional<std::vector<String>> Folders();
    /// The loaded record table (shared, not to be changed); null without a pack.
    static std::shared_ptr<const Records> LoadedRecords();
    /// Sets the code, title and author, as the language switch does after a load.
    static void SetIdentity(const String& code, const String& title, const String& author);
    static void SetScale(int32_t scale);

    // Reading and loading -----------------------------------------------------------------
    /// The header of a pack file: "@" keys up to the first line without a comma or with another
    /// key. A code with a standard title gets that title; no "@author" gives "Tovrahaus". All
    /// fields null for null data.
    static LanguagePackInfo GetLanguagePackInfo(const ByteArray& data);
    /// Decodes a template in the detected encoding, then reads it as the next overload does.
    static FileMap ReadTemplate(const ByteArray& bin, Records& records);
    /// Reads "id,file,positions,text" lines (an empty id continues the record above) into a
    /// record table and a map of each file's records. Malformed numbers throw FormatException.
    static FileMap ReadTemplate(const String& templateSource, Records& records);
    /// Loads a pack (`partialData` first, `obj` overriding it), or the built-in state for a null
    /// `obj`, and reads the game tables from "xls.dat" through the new pack. A pack of another
    /// product fails with "The language packs for different applications."; any failure leaves
    /// everything as it was before the call and is passed on.
    static void LoadLanguagePack(const ByteArray& obj, const ByteArray& partialData);
    /// An archive entry's bytes with the loaded pack's translations put in, or `data` itself
    /// when no pack is loaded or the entry is not a text file the pack knows.
    static ByteArray ConvertLanguagePack(const String& file, ByteArray data);

    // Templates for translators -----------------------------------------------------------
    /// The template text and its file name; the copy text of the six-argument form is dropped.
    static void MakeLangPackTemplate(bool japanese, int32_t version, String& file, String& data);
    /// The template text (`orgData`) and, with `separate` and `japanese`, the records taken from
    /// other applications (`copyData`, null when empty). An optimiser failure keeps the plain text
    /// unless the debug flag is on.
    static void MakeLangPackTemplate(bool japanese, int32_t version, String& file, String& orgData,
                                     String& copyData, bool separate);
    /// Shortens a template text: texts that differ from an earlier one only in their trailing
    /// digits or signs become formulas, and texts other applications have translated into the
    /// device's language are filled in from "language.dat".
    static void OptimizeLanguagePack(const String& obj, const String& templateSource, String& fileFooter,
                                     String& originalText, String& copyText, bool separate);
    /// The records of a pack text, indexed by number (null where there is none).
    static Records ReadLangPackRecords(const String& langSource);

    // Fonts -------------------------------------------------------------------------------
    /// What the font-scale estimate needs of the fonts until the drawing engine's fonts take it
    /// over: the width of a text in the default font at 100 percent, and the requested scale and
    /// offset for fonts made afterwards. Empty members keep the neutral answers: one pixel per
    /// UTF-16 unit, and the requests only recorded.
    struct FontHooks {
        std::function<int32_t(const String&)> StringWidth;
        std::function<void(int32_t)> SetScale;
        std::function<void(int32_t)> SetOffset;
    };
    static void SetFontHooks(FontHooks hooks);
    /// The font scale and offset the last load requested (100 and 0 before any).
    static int32_t FontScale();
    static int32_t FontOffset();

    static void ResetForTest();
};

}  // namespace tfw
