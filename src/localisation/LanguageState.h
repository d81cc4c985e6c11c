#pragma once
// The static state of Language, shared by its source files. Not for use outside them.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "localisation/Language.h"
#include "localisation/LanguageConfig.h"

namespace tfw {

struct LanguageState {
    LanguageState();

    // The display language.
    std::atomic<int32_t> language{-1};          // language_: computed once, never reset in a run
    std::atomic<int32_t> priorityLanguage{-1};  // priorityLanguage_

    // Game tables, published whole; a lookup loads each once.
    std::atomic<std::shared_ptr<const Language::RowTable>> softlabelTable;  // softlabelTable_
    std::atomic<std::shared_ptr<const Language::LookupTable>> textTable;    // textTable_

    // Built-in tables. The rows change in place when a lookup table is built from them and when
    // a pack adds its texts, so every build and edit runs under `builtinMutex`; lookups read the
    // published snapshots only.
    std::mutex builtinMutex;
    Language::RowTable builtinTranslate;  // BUILTIN_TRANSLATE_TABLE
    Language::RowTable builtinSoftlabel;  // BUILTIN_SOFTLABEL_TABLE
    std::atomic<std::shared_ptr<const Language::RowTable>> builtinSoftlabelSnapshot;
    std::atomic<std::shared_ptr<const Language::LookupTable>> builtInTextTable;  // builtInTextTable_

    // Start-up (UI thread).
    std::unique_ptr<LanguageConfig> langConfig;                       // langConfig_
    std::optional<std::vector<Language::Entry>> systemLangPackFiles;  // systemLangPackFiles_
    std::vector<Language::Entry> disableLangPackFiles;                // disableLangPackFiles_
    std::vector<LanguageConfig::Settings> systemLangPackSettings;     // systemLangPackSettings_
    using FormatMap = std::map<String, Language::LangPackFormat>;
    std::atomic<std::shared_ptr<const FormatMap>> langPackFormats;  // langPackFormats_

    std::atomic<bool> hooksInstalled{false};
    std::atomic<host::Preferences*> prefs{nullptr};
    std::mutex dialogMutex;
    std::function<void(const String&, const String&)> errorDialog;
};

LanguageState& State();

/// The built-in rows as the generated source gives them.
Language::RowTable BuiltinRowsOf(bool softlabel);

/// Reads the game tables from the packaged "xls.dat" as a pack load does; errors are passed on.
void ReadXlsTables();

}  // namespace tfw
