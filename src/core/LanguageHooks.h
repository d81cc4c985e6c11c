#pragma once
// What core asks of the localisation subsystem, which stands later in the build order: the
// rewriting of archive text entries by a loaded language pack, the language's asset folders and
// the translation of texts for the player. The localisation installs its own answers at start-up;
// until then (and in tests of core alone) the neutral answers below hold.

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

    /// Each setter installs an answer; an empty function brings the neutral answer back.
    static void SetConvertLanguagePack(PackConverter converter);
    static void SetGetFolder(FolderQuery query);
    static void SetGetLanguagePackFolders(PackFoldersQuery query);
    static void SetLT(Translator translator);
    /// All four back to the neutral answers.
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
};

}  // namespace tfw
