/*
 * Turns the publisher SDK's text messages into session state and requests. OnMessage picks the
 * handler by name; a login result fills the fields of ThirdPartyPlatform and goes on to its
 * OnLogin, a logout raises a restart, and an upload result is passed on to the game server. The
 * component itself holds no state.
 */
#include "cloud/QZReceiver.h"

#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "core/Exception.h"
#include "net/NetSender.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/JsonText.h"
#include "online/TextOps.h"
#include "online/config/StrParser.h"

namespace online {

bool QZReceiver::OnMessage(const std::string& method, const std::string& text) {
    const String argument = String::FromUtf8(text);
    if (method == "AndroidLogin") {
        AndroidLogin(argument);
    } else if (method == "QZ_IfUseSDKLogin") {
        QZ_IfUseSDKLogin(argument);
    } else if (method == "QZ_Logout") {
        QZ_Logout(argument);
    } else if (method == "QZ_SaveScordCallBack") {
        QZ_SaveScordCallBack(argument);
    } else {
        return false;
    }
    return true;
}

void QZReceiver::AndroidLogin(const String& json) {
    TalkingDataGA::QZ_Event("sdkloginsucess");
    std::string code;
    const JsonText* data = nullptr;
    // Declared outside the try because data points into it and is still read by field below.
    JsonText doc;
    try {
        doc = JsonText::Parse(json.ToUtf8());
        if (const JsonText* c = doc.Member("state_code")) code = c->Text();
        data = doc.Member("data");
    } catch (const tfw::Exception&) {
        Debug::LogWarning("[QZReceiver]: the SDK's login result does not read");
    }
    // A text that does not parse leaves code empty and ends up here too. Clearing SessionId keeps
    // an earlier login's session from outliving the failure.
    if (code != "300" && code != "600") {
        ThirdPartyPlatform::SessionId = String::Empty();
        ThirdPartyPlatform::OnLogin(false, json);
        return;
    }
    // A missing "data" or member gives an empty text, so a login with gaps still goes through.
    auto field = [&](const char* name) {
        const JsonText* f = data ? data->Member(name) : nullptr;
        return String::FromUtf8(f ? f->Text() : std::string());
    };
    // These are set before OnLogin, which starts the connection whose completion sends ChannelId.
    ThirdPartyPlatform::SessionId = field("validateInfo");
    ThirdPartyPlatform::ChannelId = field("channel_id");
    ThirdPartyPlatform::verifyId = field("verifyId");
    ThirdPartyPlatform::PlatformName = field("platformname");
    ThirdPartyPlatform::OnLogin(true, json);
}

void QZReceiver::QZ_IfUseSDKLogin(const String& answer) {
    const std::vector<String> parts = TextOps::Split(answer, u'_');
    // "true_false" turns the SDK's login on and adverts off; "true" alone does the same, as the
    // second part is then missing.
    GameDefines::SetUseMScript(parts.at(0) == "true");
    GameDefines::sdkHasTellUseMScript = true;
    GameDefines::ADMOB_ENABLE = parts.size() > 1 && parts[1] == "true";
}

void QZReceiver::QZ_Logout(const String&) {
    Globals::Instance().RaiseRestart(RestartCause::Logout);
}

void QZReceiver::QZ_SaveScordCallBack(const String& result) {
    const std::vector<String> parts = TextOps::Split(result, u'|');
    // Missing parts read as empty: "1|42" reports operate id 42 with result 1 and an empty md5.
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : String::Empty(); };
    NetSender::Instance().RequestCheckSaveResult(StrParser::ParseDecInt(part(1), 0), part(0) == "1" ? 1 : 0,
                                                 part(2));
}

}  // namespace online
