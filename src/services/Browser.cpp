#include "services/Browser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Config.h"
#include "core/Log.h"
#include "core/StringEx.h"
#include "host/Engine.h"
#include "localisation/Language.h"
#include "services/Dialog.h"
#include "services/ServiceApp.h"
#include "services/TovraBase.h"

namespace tfw {

String Browser::AddLanguageParameter(const String& url, const String& languageCode) {
    String param = String("_lh=") + languageCode;
    int32_t hash = url.LastIndexOf(u'#');
    String head = hash >= 0 ? url.Substring(0, hash) : url;
    String tail = hash >= 0 ? url.Substring(hash) : String("");
    // The whole URL decides the joiner, fragment included.
    String joiner = url.IndexOf(u'?') >= 0 ? String("&") : String("?");
    return head + joiner + param + tail;
}

namespace {

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The package of the first "market://details?id=<word characters and dots>" in `url`.
std::optional<std::string> MarketPackage(const std::string& url) {
    static constexpr std::string_view kPrefix = "market://details?id=";
    for (size_t at = url.find(kPrefix); at != std::string::npos; at = url.find(kPrefix, at + 1)) {
        size_t from = at + kPrefix.size();
        size_t end = from;
        while (end < url.size() && (IsWordChar(url[end]) || url[end] == '.'))
            ++end;
        if (end > from) return url.substr(from, end - from);
    }
    return std::nullopt;
}

// A store link of the other platform for an iOS build; false when the line-up has no entry for
// the package (shown in a dialog with the debug flag on).
bool ConvertStoreLink(String& url) {
    std::optional<std::string> found = MarketPackage(url.ToUtf8());
    if (!found) return true;
    String package = String::FromUtf8(*found);
    String packageLower = StringEx::ToLowerCase(package);
    std::vector<GameAppli> list = TovraBase::GetInstance()->GetAppList(false, false);
    const GameAppli* winner = nullptr;
    int32_t best = 0;
    for (const GameAppli& a : list) {
        if (a.IOSId.IsNullOrEmpty()) continue;
        bool same = (!a.AndPkg.IsNull() && StringEx::ToLowerCase(a.AndPkg) == packageLower) ||
                    (!a.IOSPkg.IsNull() && StringEx::ToLowerCase(a.IOSPkg) == packageLower);
        if (!same) continue;
        int32_t score = ((a.Language == "ja") == Language::Japanese()) ? 2 : 1;
        if (score > best) {
            best = score;
            winner = &a;
        }
    }
    if (winner != nullptr) {
        String path = winner->Language == "ja" ? String("/jp/app/id") : String("/app/id");
        url = String("https://apps.apple.com") + path + winner->IOSId + "?mt=8";
        return true;
    }
    if (Config::DEBUG) {
        ui::Dialog dialog(2, "OpenBrowser");
        dialog.SetText(String("ﾊﾟｯｹｰｼﾞ「") + package +
                       "」からAppleIdへの変換に失敗しました。\n共有DBに登録されているか確認してください。");
        dialog.Show();
        return false;
    }
    // Nothing to convert to: the link stays as it is.
    return true;
}

}  // namespace

bool Browser::Open(const String& url) {
    try {
        String target = url;
        if (Config::APPLI_TYPE == 3 && !ConvertStoreLink(target)) return false;
        ServiceApp* app = ServiceApp::Current();
        auto open = [&] {
            if (app != nullptr) app->NotifyBrowser(target);
            lastOpenBrowserFrame_ = app != nullptr ? app->GetTotalFrames() : 0;
            String full = AddLanguageParameter(target, Language::GetLanguageCode());
            if (host::Engine* engine = host::Engine::Current()) engine->OpenURL(full.ToUtf8());
        };
        if (app != nullptr && app->HasUiThread()) {
            app->RunOnUiThread(ServiceApp::ThreadStart(open), true);
        } else {
            open();
        }
        return true;
    } catch (...) {
        if (Config::PRINT) Log::Info(String("ブラウザの起動に失敗しました。") + url);
        return false;
    }
}

}  // namespace tfw
