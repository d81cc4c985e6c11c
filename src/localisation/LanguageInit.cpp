// Language: the start-up choice of the language, the language list and the standard titles.

#include <algorithm>
#include <map>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JLocale.h"
#include "core/JThread.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringUtil.h"
#include "host/Engine.h"
#include "host/Preferences.h"
#include "localisation/Language.h"
#include "localisation/LanguageConfig.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageState.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageText.h"

namespace tfw {

using langtext::Units;

namespace {

// Preferences hold the chosen pack file under the first key, 1 or 0 under the second for whether
// an automatic choice matched the device locale, and the locale text of the latest start under the
// third.
const std::string kPackKey = "_language_pack";
const std::string kMatchKey = "_language_pack_match";
const std::string kLocaleKey = "_language_pack_locale";

// Singapore's country code, which the Chinese titles and matches treat as mainland China.
constexpr Units kSingapore = u"sg";

std::string LocaleText(const JLocale& locale) {
    return locale.ToString().ToUtf8();
}

// Shows a failure of the list building when printing is on: logged, then the installed dialog
// and a pause so that it can be read.
void ReportListError() {
    // std::current_exception gives the failure only while a handler is running, so this must be
    // called from inside a catch block.
    if (!Config::PRINT) return;
    std::exception_ptr e = std::current_exception();
    Log::Error("Language.Init", e);
    String message = String::Empty();
    try {
        std::rethrow_exception(e);
    } catch (const Exception& ex) {
        if (!ex.Message().IsNull()) message = ex.Message();
    } catch (const std::exception& ex) {
        message = String::FromUtf8(ex.what());
    }
    // The dialog is copied under the mutex and called after its release, so a dialog that itself
    // calls SetErrorDialog does not block on the same mutex.
    std::function<void(const String&, const String&)> dialog;
    {
        std::lock_guard<std::mutex> lock(State().dialogMutex);
        dialog = State().errorDialog;
    }
    if (!dialog) return;
    dialog("error", message);
    JThread::Sleep(1000);
}

// The packaged "language.dat" as an archive, or null when it is missing, empty or unreadable as
// an archive (then only the built-in languages are offered).
std::unique_ptr<JarInflater> OpenLanguageArchive() {
    try {
        if (!Storage::Exists(Storage::kAssets, "language.dat")) return nullptr;
        ByteArray bytes = Storage::Read(Storage::kAssets, false, "language.dat");
        if (bytes.IsNull() || bytes.Size() == 0) return nullptr;
        return std::make_unique<JarInflater>(bytes);
    } catch (const std::exception&) {
        Log::Info("language.dat", std::current_exception());
        return nullptr;
    }
}

// A slash marks a file in a folder of the archive, which is not listed. The extension is compared
// in lower case, so "FR.CSV" is listed and "old/fr.csv" is not.
bool IsListedPack(const String& name) {
    return name.View().find(u'/') == Units::npos && langtext::Lower(name).EndsWith(u".csv");
}

// Steps of the list building: entries with their settings, sorted by priority (stable), the
// disabled ones moved out. An error stops the building where it happens; what was gathered stays.
void BuildLanguageList(LanguageState& st) {
    std::vector<Language::Entry> entries, disabled;
    st.langConfig = std::make_unique<LanguageConfig>();
    std::unique_ptr<JarInflater> jar = OpenLanguageArchive();
    try {
        if (jar) {
            ByteArray inf = jar->GetData("config.inf");
            if (!inf.IsNull()) st.langConfig->Load(inf);
        }
        st.langConfig->enable_ = jar != nullptr;

        entries.push_back({String("日本語"), Language::TOVRA_JAPANESE, String("ja-JP")});
        entries.push_back({String("English"), Language::TOVRA_ENGLISH, String("en-US")});
        if (jar) {
            // Maps title, code and author to an index in entries, so packs that agree in the three
            // share one entry whose file field joins their names with commas. A name with "(cpy)"
            // goes to the end and another name to the front: "a.csv" and "a(cpy).csv" give
            // "a.csv,a(cpy).csv" in either archive order.
            std::map<String, size_t> seen;
            for (const String& name : jar->GetFiles().value_or(std::vector<String>())) {
                if (!IsListedPack(name)) continue;
                LanguagePack::LanguagePackInfo info = LanguagePack::GetLanguagePackInfo(jar->GetData(name));
                String key = info.Title + "." + info.Code + "." + info.Author;
                auto it = seen.find(key);
                if (it == seen.end()) {
                    seen.emplace(key, entries.size());
                    entries.push_back({info.Title, name, info.Code});
                } else if (name.Contains(u"(cpy)")) {
                    entries[it->second][1] = entries[it->second][1] + "," + name;
                } else {
                    entries[it->second][1] = name + "," + entries[it->second][1];
                }
            }
        }

        // settings[i] belongs to entries[i]. Sorting must swap both vectors together, or
        // priorities and flags would apply to the wrong languages.
        std::vector<LanguageConfig::Settings> settings;
        for (const Language::Entry& entry : entries)
            settings.push_back(st.langConfig->GetLanguageSettings(entry[2].Checked()));
        const size_t count = entries.size();
        // Each pass carries the highest remaining priority to position i. The strict comparison
        // leaves equal priorities in their gathered order: A with 0, B with 5 and C with 5 become
        // B, C, A.
        for (size_t i = 0; i + 1 < count; ++i) {
            for (size_t j = count - 1; j > i; --j) {
                if (settings[j - 1].priority_ < settings[j].priority_) {
                    std::swap(settings[j - 1], settings[j]);
                    std::swap(entries[j - 1], entries[j]);
                }
            }
        }
        // Going from the end keeps the indexes still to be visited valid after an erase, and keeps
        // them in step with settings, which is not shortened. The disabled entries are therefore
        // gathered in reverse order.
        for (size_t i = count; i-- > 0;) {
            if (settings[i].Check(LanguageConfig::Disable)) {
                disabled.push_back(entries[i]);
                entries.erase(entries.begin() + static_cast<ptrdiff_t>(i));
            }
        }
    } catch (const std::exception&) {
        ReportListError();
    }
    if (jar) jar->Close();
    // Stored even after an error. Giving the list a value is also what makes later calls of Init
    // skip the building.
    st.systemLangPackFiles = std::move(entries);
    st.disableLangPackFiles = std::move(disabled);
}

// A choice stored at an earlier start that no longer fits this one.
const char* StaleChoice(const LanguageState& st, host::Preferences& prefs, const std::string& stored,
                        const std::string& localeText) {
    // The result is the reason for the log, or null when the stored choice may stay. switchable_
    // must already hold the flags that Init collects from the listed languages.
    if (!st.langConfig->switchable_) return "switching is off";
    if (prefs.GetInt(kMatchKey, 0) == 0 && (stored.empty() || stored[0] == '*'))
        return "an automatic choice without a match";
    // A missing locale key reads as an empty text, which differs from a device locale that has
    // one, so the choice is then dropped.
    if (prefs.GetString(kLocaleKey, "") != localeText) return "the device locale changed";
    for (const Language::Entry& entry : st.disableLangPackFiles) {
        if (entry[1].ToUtf8() == stored) return "the choice is disabled";
    }
    return nullptr;
}

}  // namespace

// Standard titles -----------------------------------------------------------------------------

String Language::GetTitle(const String& code) {
    // Order matters: the mainland codes are tested before the general "zh". "zh-SG" becomes
    // "zh-sg", whose part after "zh-" starts with "sg", and gets the simplified title; "zh-HK"
    // gets the traditional one. "en-GB" equals neither English form and gives null, so a pack
    // keeps its own title.
    const String lower = langtext::Lower(code.Checked());
    Units c = lower.View();
    if (c.starts_with(u"ja")) return "日本語";
    if (c == u"en" || c == u"en-us") return "English";
    if (c.starts_with(u"zh-cn") || (c.starts_with(u"zh-") && c.substr(3).starts_with(kSingapore)))
        return "中文(简体)";
    if (c.starts_with(u"zh")) return "中文(繁體)";
    if (c.starts_with(u"ko")) return "한국어";
    return nullptr;
}

// Start-up ------------------------------------------------------------------------------------

void Language::Init() {
    InstallHooks();
    LanguageState& st = State();
    // The archive is read on the first call only. The settings, the stored choice and the table
    // formats below are worked out again on each call.
    if (!st.systemLangPackFiles) BuildLanguageList(st);

    st.systemLangPackSettings.clear();
    for (const Entry& entry : *st.systemLangPackFiles) {
        LanguageConfig::Settings settings = st.langConfig->GetLanguageSettings(entry[2]);
        // One listed language with the flag is enough to turn switching or creating on for the
        // whole game. Disabled languages are no longer in the list and do not count. This has to
        // run before StaleChoice reads switchable_.
        if (settings.Check(LanguageConfig::Switch)) st.langConfig->switchable_ = true;
        if (settings.Check(LanguageConfig::Create)) st.langConfig->creatable_ = true;
        st.systemLangPackSettings.push_back(std::move(settings));
    }

    std::shared_ptr<const JLocale> locale = JLocale::GetDefault();
    const std::string localeText = LocaleText(*locale);
    host::Preferences* prefs = Preferences();
    std::optional<String> choice;  // the stored choice after the checks
    if (prefs) {
        if (prefs->HasKey(kPackKey)) {
            std::string stored = prefs->GetString(kPackKey);
            if (const char* why = StaleChoice(st, *prefs, stored, localeText)) {
                if (Config::PRINT) Log::Info(String("Language.Init: stored choice dropped: ") + why);
                prefs->DeleteKey(kPackKey);
            } else {
                choice = String::FromUtf8(stored);
            }
        }
        // Written only after the check above, which compares the device locale with the one stored
        // at the previous start. Writing it earlier would hide a change.
        prefs->SetString(kLocaleKey, localeText);
    }
    if (!choice) {
        const std::vector<Entry>& entries = *st.systemLangPackFiles;
        int32_t index = FindLocaleEntry(entries, *locale);
        // Remembers whether the locale was matched or the first entry merely stood in for it.
        // StaleChoice reads this at the next start and may then choose afresh.
        if (prefs) prefs->SetInt(kMatchKey, index >= 0 ? 1 : 0);
        // Without a match the first entry is taken, which has the highest priority after the
        // sorting. An empty list leaves choice unset.
        if (index < 0 && !entries.empty()) index = 0;
        if (index >= 0) {
            choice = entries[static_cast<size_t>(index)][1];
            if (prefs) prefs->SetString(kPackKey, choice->ToUtf8());
        }
    }
    if (prefs) {
        try {
            prefs->Flush();
        } catch (const std::exception&) {
            Log::Info("Language.Init", std::current_exception());  // kept in memory; saved later
        }
    }

    ByteArray format = Storage::Read(Storage::kAssets, false, "language_pack_format.txt");
    if (format.IsNull()) return;
    // The new map is filled aside and stored in one step, so a reader meets the old map or the
    // complete new one. It must be in place before SetLanguagePack below, because converting a
    // table looks up its format here.
    auto formats = std::make_shared<LanguageState::FormatMap>();
    for (LangPackFormat& f : ParseLangPackFormats(util::StringUtil::GetString(format.Span())))
        formats->insert_or_assign(langtext::Lower(f.File), f);
    st.langPackFormats.store(std::move(formats));

    // If the first call reports failure, the second one asks again without a file and with the
    // last argument true.
    if (!LanguageSwitch::SetLanguagePack(choice ? *choice : String(), nullptr, false))
        LanguageSwitch::SetLanguagePack(nullptr, nullptr, true);
}

int32_t Language::FindLocaleEntry(const std::vector<Entry>& entries, const JLocale& locale) {
    const String language =
        langtext::Lower(locale.GetLanguage().IsNull() ? String::Empty() : locale.GetLanguage());
    String country = langtext::Lower(locale.GetCountry().IsNull() ? String::Empty() : locale.GetCountry());
    // Regions without an entry of their own are folded into the two common Chinese codes: a device
    // set to zh-HK looks for "zh-tw", and zh-SG for "zh-cn".
    if (language == u"zh") {
        if (country == kSingapore) country = "cn";
        if (country == u"hk" || country == u"mo") country = "tw";
    }
    const String wanted = language + "-" + country;
    // The loop runs to the end, so the last fitting entry wins in each category, and an exact code
    // beats a shared language. For en-GB with the entries ja-JP and en-US, exact stays -1 and
    // sameLanguage becomes 1, so index 1 is returned.
    int32_t exact = -1, sameLanguage = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const String code = langtext::Lower(entries[i][2].IsNull() ? String::Empty() : entries[i][2]);
        const int32_t dash = code.IndexOf(u'-');
        if (code == wanted) exact = static_cast<int32_t>(i);
        if ((dash < 0 ? code : code.Substring(0, dash)) == language) sameLanguage = static_cast<int32_t>(i);
    }
    return exact >= 0 ? exact : sameLanguage;
}

// Table formats -------------------------------------------------------------------------------

std::vector<Language::LangPackFormat> Language::ParseLangPackFormats(const String& text) {
    std::vector<LangPackFormat> formats;
    String plain = langtext::ReplaceAll(text, u"\r", u"");
    for (const String& line : util::StringUtil::Split(plain, u"\n", false, false, false)) {
        // A final line break or a blank line holds no table; it used to stop the start.
        if (langtext::Trim(line).IsNullOrEmpty()) continue;
        std::vector<String> fields = util::StringUtil::Split(line, u",", false, false, false);
        if (fields.size() != 3)
            throw FormatException(String("Bad line in language_pack_format.txt: ") + line);
        // Separators are written as decimal character codes, so "10" gives a line feed. Only the
        // low 16 bits are kept.
        auto code = [](const String& field) {
            return static_cast<char16_t>(static_cast<uint32_t>(JInteger::ParseInt(field)) & 0xFFFFu);
        };
        formats.emplace_back(fields[0], code(fields[1]), code(fields[2]));
    }
    return formats;
}

std::optional<Language::LangPackFormat> Language::GetLangPackFormat(const String& name) {
    // The loaded pointer shares ownership of the map, so the lookup stays valid even if Init
    // stores a new one meanwhile.
    auto formats = State().langPackFormats.load();
    if (!formats) return std::nullopt;
    auto it = formats->find(langtext::Lower(name));
    if (it == formats->end()) return std::nullopt;
    return it->second;
}

// Accessors -----------------------------------------------------------------------------------

std::vector<Language::Entry> Language::GetSystemLanguagePackFiles() {
    const auto& files = State().systemLangPackFiles;
    return files ? *files : std::vector<Entry>();
}

std::vector<Language::Entry> Language::GetDisableLanguagePackFiles() {
    return State().disableLangPackFiles;
}

const LanguageConfig* Language::GetLanguageConfig() {
    // The pointer is borrowed: the state owns the object. It is null until the list has been
    // built.
    return State().langConfig.get();
}

void Language::SetPreferences(host::Preferences* prefs) {
    State().prefs.store(prefs);
}

host::Preferences* Language::Preferences() {
    // Preferences set by hand take precedence over those of the engine. A null result means that
    // the start-up works without storing anything.
    if (host::Preferences* prefs = State().prefs.load()) return prefs;
    host::Engine* engine = host::Engine::Current();
    if (!engine) return nullptr;
    try {
        return &engine->Prefs();
    } catch (const std::exception&) {
        return nullptr;  // an engine without a data folder keeps no choice
    }
}

void Language::SetErrorDialog(std::function<void(const String& title, const String& text)> dialog) {
    std::lock_guard<std::mutex> lock(State().dialogMutex);
    State().errorDialog = std::move(dialog);
}

}  // namespace tfw
