#pragma once
// The static state of Language, shared by its source files. Not for use outside them.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "localisation/Language.h"
#include "localisation/LanguageConfig.h"

namespace tfw {

/// A published table: its rows (bucketed by key length, or flat) and the first usable row of
/// every key (one with a translation), so a lookup is one hash probe. Immutable once made.
template <typename Rows>
class Published {
public:
    explicit Published(Rows rows) : rows_(std::move(rows)) {
        auto add = [this](const Language::Row& row) {
            if (row.size() >= 2) first_.emplace(row[0], &row);
        };
        if constexpr (std::is_same_v<Rows, Language::LookupTable>) {
            for (const auto& bucket : rows_) {
                for (const Language::Row& row : bucket)
                    add(row);
            }
        } else {
            for (const Language::Row& row : rows_)
                add(row);
        }
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const Rows& Table() const { return rows_; }
    const Language::Row* Find(const String& key) const {
        auto it = first_.find(key);
        return it == first_.end() ? nullptr : it->second;
    }

private:
    Rows rows_;
    std::unordered_map<String, const Language::Row*> first_;
};

using PublishedLookup = Published<Language::LookupTable>;
using PublishedRows = Published<Language::RowTable>;

struct LanguageState {
    LanguageState();

    // The display language.
    std::atomic<int32_t> language{-1};          // language_: computed once, never reset in a run
    std::atomic<int32_t> priorityLanguage{-1};  // priorityLanguage_

    // Game tables, published whole; a lookup loads each once.
    std::atomic<std::shared_ptr<const PublishedRows>> softlabelTable;  // softlabelTable_
    std::atomic<std::shared_ptr<const PublishedLookup>> textTable;     // textTable_

    // Built-in tables. The rows change in place when a lookup table is built from them and when
    // a pack adds its texts, so every build and edit runs under `builtinMutex`; lookups read the
    // published snapshots only.
    std::mutex builtinMutex;
    Language::RowTable builtinTranslate;  // BUILTIN_TRANSLATE_TABLE
    Language::RowTable builtinSoftlabel;  // BUILTIN_SOFTLABEL_TABLE
    std::atomic<std::shared_ptr<const PublishedRows>> builtinSoftlabelSnapshot;
    std::atomic<std::shared_ptr<const PublishedLookup>> builtInTextTable;  // builtInTextTable_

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

/// The game tables of an archive or of "xls.dat", made aside; a table the archive lacks stays
/// unset, and committing keeps the table in force for it.
struct PreparedGameTables {
    std::optional<std::shared_ptr<const PublishedRows>> softlabel;
    std::optional<std::shared_ptr<const PublishedLookup>> text;
};
PreparedGameTables ReadGameTablesAside(JarInflater& jar);
/// Nothing when the packaged archive is missing.
PreparedGameTables ReadXlsTablesAside();
void CommitGameTables(PreparedGameTables&& tables) noexcept;

/// The built-in tables made aside from a copy of the rows (line feeds of the text rows already
/// written "<br>"), with their soft-key snapshot and lookup table.
struct PreparedBuiltinTables {
    Language::RowTable translate;
    Language::RowTable softlabel;
    std::shared_ptr<const PublishedRows> softlabelSnapshot;
    std::shared_ptr<const PublishedLookup> lookup;
};
/// Copies the rows under the build guard, lets `edit` change the copies and builds their tables;
/// errors are passed on and change nothing.
PreparedBuiltinTables PrepareBuiltinTables(
    const std::function<void(Language::RowTable& text, Language::RowTable& softlabel)>& edit);
void CommitBuiltinTables(PreparedBuiltinTables&& tables) noexcept;

}  // namespace tfw
