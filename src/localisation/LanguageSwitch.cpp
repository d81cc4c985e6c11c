#include "localisation/LanguageSwitch.h"

#include <mutex>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "core/StringUtil.h"
#include "core/URLEncoder.h"
#include "host/Preferences.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageServices.h"
#include "localisation/LanguageState.h"
#include "localisation/LanguageText.h"

namespace tfw {

namespace {

const char* const kPackKey = "_language_pack";
const char* const kLocationKey = "_language_pack_location";
const char* const kSendKey = "_language_pack_send";
const String kCustomFile = "_custom_lang_pack.csv";

constexpr int32_t kDialogNotice = 0;
constexpr int32_t kDialogYesNo = 3;
constexpr int32_t kAnswerYes = 4;

// The active choice; written by switches on the UI thread, read by packs and screens.
struct SwitchState {
    std::mutex mutex;
    String file;  // langPackFile_
    LanguageSwitch::DialogFunction dialog;
};

SwitchState& Switch() {
    static SwitchState state;
    return state;
}

void SetFile(const String& file) {
    std::lock_guard<std::mutex> lock(Switch().mutex);
    Switch().file = file;
}

int32_t ShowDialog(int32_t type, const String& title, const String& text) {
    LanguageSwitch::DialogFunction dialog;
    {
        std::lock_guard<std::mutex> lock(Switch().mutex);
        dialog = Switch().dialog;
    }
    if (dialog) return dialog(type, title, text);
    return LanguageServices::ShowDialog ? LanguageServices::ShowDialog(type, title, text) : 0;
}

void Flush(host::Preferences& prefs) {
    try {
        prefs.Flush();
    } catch (const std::exception&) {
        Log::Info("SetLanguagePack", std::current_exception());  // kept in memory, written later
    }
}

void StoreChoice(const String& file) {
    host::Preferences* prefs = Language::Preferences();
    if (!prefs) return;
    prefs->SetString(kPackKey, file.IsNull() ? std::string() : file.ToUtf8());
    Flush(*prefs);
}

void PageView(std::vector<String> parts) {
    if (LanguageServices::TrackPageView) LanguageServices::TrackPageView(true, LanguageSwitch::kTrackerId, parts);
}

void Dispatch(bool save, const char* what) {
    if (!save) return;
    if (Config::PRINT) Log::Info(String("DispatchPageView[") + what + "]");
    if (LanguageServices::DispatchPageView) LanguageServices::DispatchPageView();
}

// Asks for the consent to share a pack from a new location, writes the pack and then remembers
// its location. A pack that cannot be written fails the switch and leaves the stored choice and
// location as they were: they would name bytes that are not there.
void StoreCustomPack(const String& location, const ByteArray& pack) {
    host::Preferences* prefs = Language::Preferences();
    const std::string where = location.ToUtf8();
    if (prefs && prefs->GetString(kLocationKey, "") != where) {
        int32_t answer =
            ShowDialog(kDialogYesNo, "Message",
                       "Data downloaded.\nUpload language pack and creator's name to Tovrahaus for "
                       "sharing?\nNo personal data will be sent.");
        prefs->SetInt(kSendKey, answer == kAnswerYes ? 1 : 0);
    }
    try {
        Storage::Write(Storage::kFiles, false, kCustomFile, pack);
    } catch (const std::exception&) {
        Log::Info("SetLanguagePack: the custom pack was not stored", std::current_exception());
        if (prefs) Flush(*prefs);  // the consent stays answered
        throw;
    }
    if (prefs) prefs->SetString(kLocationKey, where);
}

// What a failed switch puts back: the forced language and the game tables it may have changed.
struct Before {
    int32_t priority;
    std::shared_ptr<const PublishedRows> softlabel;
    std::shared_ptr<const PublishedLookup> text;
};

}  // namespace

bool LanguageSwitch::IsSystemPackList(const String& file) {
    if (file.IsNullOrEmpty()) return false;
    std::vector<langtext::Units> names = langtext::SplitUnits(file.View(), u',');
    if (names.size() > 2) return false;
    for (langtext::Units v : names) {
        if (!v.ends_with(u".csv") || v.size() == 4) return false;
        for (char16_t c : v.substr(0, v.size() - 4)) {
            bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || langtext::IsAsciiDigit(c) ||
                      c == u'_' || c == u'-' || c == u'(' || c == u')';
            if (!ok) return false;
        }
    }
    return true;
}

bool LanguageSwitch::SetLanguagePack(const String& file, const ByteArray& data, bool save) {
    if (Config::PRINT) Log::Info(String("SetLanguagePack[") + (file.IsNull() ? String("null") : file) + "]");
    const bool japanese = file == Language::TOVRA_JAPANESE, english = file == Language::TOVRA_ENGLISH;
    LanguageState& st = State();
    const Before before{Language::PriorityLanguage(), st.softlabelTable.load(), st.textTable.load()};
    // A switch that fails leaves the previous choice whole: the load changes nothing, and the
    // forced language and the game tables come back.
    auto restore = [&] {
        Language::SetPriorityLanguage(before.priority);
        st.softlabelTable.store(before.softlabel);
        st.textTable.store(before.text);
    };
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
        // The load reads the game tables anew (and which built-in language is chosen): one that
        // fails, on a damaged "xls.dat", keeps the previous language and its stored choice.
        const String previous = GetLanguagePackFile();
        SetFile(file);
        try {
            LanguagePack::LoadLanguagePack(nullptr, nullptr);
        } catch (const std::exception&) {
            Log::Info(String("SetLanguagePack[") + file + "]: not switched", std::current_exception());
            SetFile(previous);
            restore();
            return false;
        }
        if (save) StoreChoice(file);
        LanguagePack::SetIdentity(japanese ? "ja-JP" : "en-US", japanese ? "日本語" : "English",
                                  LanguagePack::kMaker);
        LanguagePack::SetScale(-1);
        PageView({file});
        Dispatch(save, "SetLanguagePack    MultiType");
        return true;
    }

    const bool custom = !file.IsNullOrEmpty() && !IsSystemPackList(file);
    try {
        ByteArray main = data, companion;
        if (data.IsNull() && !file.IsNullOrEmpty()) {
            if (custom) {
                if (!Storage::Exists(Storage::kFiles, kCustomFile)) {
                    restore();
                    return false;
                }
                main = Storage::Read(Storage::kFiles, false, kCustomFile);
            } else {
                JarInflater jar(Storage::Read(Storage::kAssets, false, "language.dat"));
                std::vector<String> names = util::StringUtil::Split(file, u",", false, false, false);
                main = jar.GetData(names.at(0));
                if (names.size() == 2) companion = jar.GetData(names[1]);
                jar.Close();
            }
        }
        LanguagePack::LoadLanguagePack(main, companion);
        if (!custom) {
            String title = Language::GetTitle(LanguagePack::Code());
            LanguagePack::SetIdentity(LanguagePack::Code(), title.IsNull() ? LanguagePack::Title() : title,
                                      LanguagePack::kMaker);
        }
        if (save) {
            if (custom) StoreCustomPack(file, main);
            StoreChoice(file.IsNull() ? String::Empty() : file);
        }
        host::Preferences* prefs = Language::Preferences();
        if (custom && prefs && prefs->GetInt(kSendKey, 0) == 1) {
            // The author comes from the pack's header: encoded like the location, so that neither
            // can add parts to the path.
            const String author = LanguagePack::Author();
            PageView({LanguagePack::Code(),
                      URLEncoder::Encode(author.IsNull() ? String::Empty() : author, "UTF-8"),
                      URLEncoder::Encode(file, "UTF-8")});
        } else {
            PageView({LanguagePack::Code()});
        }
        Dispatch(save, "SetLanguagePack");
        SetFile(file);
        return true;
    } catch (const std::exception& e) {
        if (Config::PRINT) Log::Info(std::current_exception());
        restore();
        if (custom) {
            String message;
            if (const auto* ex = dynamic_cast<const Exception*>(&e)) message = langtext::Trim(ex->Message());
            // The message may quote the pack, and a dialog text takes what follows a tab as a
            // link to open.
            message = langtext::ReplaceAll(message, u'\t', u' ');
            ShowDialog(kDialogNotice, "Error",
                       message.IsNullOrEmpty() ? String("An error has occurred.") : message);
        }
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

void LanguageSwitch::SetDialog(DialogFunction dialog) {
    std::lock_guard<std::mutex> lock(Switch().mutex);
    Switch().dialog = std::move(dialog);
}

void LanguageSwitch::ResetForTest() {
    std::lock_guard<std::mutex> lock(Switch().mutex);
    Switch().file = nullptr;
    Switch().dialog = nullptr;
}

}  // namespace tfw
