#include "cloud/QZReceiver.h"

#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/TextOps.h"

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

}  // namespace online
