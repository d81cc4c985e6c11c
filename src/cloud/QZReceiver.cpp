#include "cloud/QZReceiver.h"

#include "net/NetSender.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/TextOps.h"
#include "online/config/StrParser.h"

namespace online {

void QZReceiver::QZ_IfUseSDKLogin(const String& answer) {
    const std::vector<String> parts = TextOps::Split(answer, u'_');
    GameDefines::SetUseMScript(parts.at(0) == "true");
    GameDefines::sdkHasTellUseMScript = true;
    GameDefines::ADMOB_ENABLE = parts.size() > 1 && parts[1] == "true";
}

void QZReceiver::QZ_Logout(const String&) {
    Globals::Instance().SetIs_NextFlagRestart(true);
}

void QZReceiver::QZ_SaveScordCallBack(const String& result) {
    const std::vector<String> parts = TextOps::Split(result, u'|');
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : String::Empty(); };
    NetSender::Instance().RequestCheckSaveResult(StrParser::ParseDecInt(part(1), 0), part(0) == "1" ? 1 : 0,
                                                 part(2));
}

}  // namespace online
