#include "localisation/LanguageSwitch.h"

#include <mutex>

#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringUtil.h"
#include "host/Preferences.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "services/Config.h"

namespace tfw {

namespace {

const char* const kPackKey = "_language_pack";
const char* const kLocationKey = "_language_pack_location";

// The active choice; written by switches on the UI thread, read by packs and screens.
struct SwitchState {
    std::mutex mutex;
    String file;  // langPackFile_
};

SwitchState& Switch() {
    static SwitchState state;
    return state;
}

void SetFile(const String& file) {
    std::lock_guard<std::mutex> lock(Switch().mutex);
    Switch().file = file;
}

// One or two pack file names joined by ",": letters, digits, "_", "-", "(" and ")", then ".csv".
bool IsSystemPackList(const String& file) {
    std::vector<String> names = util::StringUtil::Split(file, u",", false, false, false);
    if (names.empty() || names.size() > 2) return false;
    for (const String& name : names) {
        std::u16string_view v = name.View();
        if (!v.ends_with(u".csv") || v.size() == 4) return false;
        for (char16_t c : v.substr(0, v.size() - 4)) {
            bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                      c == u'_' || c == u'-' || c == u'(' || c == u')';
            if (!ok) return false;
        }
    }
    return true;
}

void StoreChoice(const String& file) {
    host::Preferences* prefs = Language::Preferences();
    if (!prefs) return;
    prefs->SetString(kPackKey, file.ToUtf8());
    try {
        prefs->Flush();
    } catch (const std::exception&) {
        Log::Info("SetLanguagePack", std::current_exception());  // kept in memory, written later
    }
}

}  // namespace

bool LanguageSwitch::SetLanguagePack(const String& file, const ByteArray& data, bool save) {
    if (Config::PRINT) Log::Info(String("SetLanguagePack[") + (file.IsNull() ? String("null") : file) + "]");
    const bool japanese = file == Language::TOVRA_JAPANESE, english = file == Language::TOVRA_ENGLISH;
    if (!file.IsNull()) {
        Language::SetPriorityLanguage(-1);
        if (Language::English()) {
            if (japanese) {
                Language::SetPriorityLanguage(0);
                Language::ClearSoftLabelTable();
                Language::ClearTextTable();
            }
        } else if (file.IsNullOrEmpty() || japanese) {
            Language::ClearSoftLabelTable();
            Language::ClearTextTable();
        } else {
            Language::SetPriorityLanguage(1);
            if (english) Language::LoadTranslateTable();
        }
    }

    if (japanese || english) {
        if (save) StoreChoice(file);
        SetFile(file);
        LanguagePack::SetIdentity(japanese ? "ja-JP" : "en-US", japanese ? "日本語" : "English", "Tovrahaus");
        LanguagePack::LoadLanguagePack(nullptr, nullptr);
        return true;
    }

    const bool custom = !file.IsNullOrEmpty() && !IsSystemPackList(file);
    try {
        ByteArray main = data, companion;
        if (data.IsNull() && !file.IsNullOrEmpty()) {
            // Custom packs arrive with the language screen that downloads them.
            if (custom)
                throw NotSupportedException(String("Custom language packs are not available in this build."));
            JarInflater jar(Storage::Read(Storage::kAssets, false, "language.dat"));
            std::vector<String> names = util::StringUtil::Split(file, u",", false, false, false);
            main = jar.GetData(names.at(0));
            if (names.size() == 2) companion = jar.GetData(names[1]);
            jar.Close();
        }
        LanguagePack::LoadLanguagePack(main, companion);
        if (!custom) {
            String title =
                Language::GetTitle(LanguagePack::Code().IsNull() ? String::Empty() : LanguagePack::Code());
            LanguagePack::SetIdentity(LanguagePack::Code(), title.IsNull() ? LanguagePack::Title() : title,
                                      "Tovrahaus");
        }
        if (save) StoreChoice(file.IsNull() ? String::Empty() : file);
        SetFile(file);
        return true;
    } catch (const std::exception&) {
        if (Config::PRINT) Log::Info(std::current_exception());
        return false;
    }
}

String LanguageSwitch::GetLanguagePackFile() {
    std::lock_guard<std::mutex> lock(Switch().mutex);
    return Switch().file;
}

String LanguageSwitch::GetCustomLanguagePackLocation() {
    host::Preferences* prefs = Language::Preferences();
    if (!prefs || !prefs->HasKey(kLocationKey)) return nullptr;
    return String::FromUtf8(prefs->GetString(kLocationKey));
}

void LanguageSwitch::ResetForTest() {
    SetFile(nullptr);
}

}  // namespace tfw
