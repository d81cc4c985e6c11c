#pragma once
// What core asks of the localisation subsystem, which stands later in the build order: the
// rewriting of archive text entries by a loaded language pack, the language's asset folders and
// the translation of texts for the player (by the text utilities here and by the drawing engine,
// which builds on core), the display language code and number (asked by the resource lists too). The localisation installs its own answers
// at start-up; until then (and in tests of core and draw alone) the neutral answers below hold.

#include <functional>
#include <optional>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class LanguageHooks {
public:
    LanguageHooks() = delete;

    using PackConverter = std::function<ByteArray(const String& name, ByteArray bytes)>;
    using FolderQuery = std::function<String()>;
    using PackFoldersQuery = std::function<std::optional<std::vector<String>>()>;
    using Translator = std::function<String(const String& text, const String& args)>;
    using TextTranslator = std::function<String(const String& text, bool tabCheck)>;
    using CodeQuery = std::function<String()>;
    using JapaneseQuery = std::function<bool()>;

    /// Each setter installs an answer; an empty function brings the neutral answer back.
    static void SetConvertLanguagePack(PackConverter converter);
    static void SetGetFolder(FolderQuery query);
    static void SetGetLanguagePackFolders(PackFoldersQuery query);
    static void SetLT(Translator translator);
    static void SetTranslateText(TextTranslator translator);
    static void SetGetLanguageCode(CodeQuery query);
    static void SetJapanese(JapaneseQuery query);
    static void SetEnglish(JapaneseQuery query);
    /// All back to the neutral answers.
    static void Reset();

    /// An archive entry's bytes as the loaded language pack rewrites them; neutral: unchanged.
    static ByteArray ConvertLanguagePack(const String& name, ByteArray bytes);
    /// The asset folder of the display language; neutral: "Japanese.lproj" for Config's
    /// LANGUAGE 0, "English.lproj" for 1, none (null) otherwise.
    static String GetFolder();
    /// The folders the loaded language pack set; neutral: none.
    static std::optional<std::vector<String>> GetLanguagePackFolders();
    /// The text translated with its tab-separated arguments; neutral: the text unchanged.
    static String LT(const String& text, const String& args);
    /// The text in the display language, as drawn or measured; neutral: the text unchanged.
    static String TranslateText(const String& text, bool tabCheck);
    /// The display language code ("ja-JP", "en-US", a pack's code); neutral: "ja-JP" for Config's
    /// LANGUAGE 0, else "en-US".
    static String GetLanguageCode();
    /// Whether the display language is Japanese (language number 0); neutral: Config's LANGUAGE 0.
    static bool Japanese();
    /// Whether the display language is English (language number 1); neutral: Config's LANGUAGE 1.
    static bool English();
    /// Whether the text layout breaks lines between any two characters: true for the display
    /// language codes beginning with "ja", "zh", "th" or "ar" in any case.
    static bool IsJapaneseStyleTextLayout();
    /// The same rule for a given code.
    static bool IsJapaneseStyleCode(const String& code);
};

}  // namespace tfw
