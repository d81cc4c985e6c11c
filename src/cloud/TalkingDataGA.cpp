/*
 * Names the activity method for each SDK request and passes it to LocalSdk, which records the
 * call; answers come back later as messages, not as return values.
 */
#include "cloud/TalkingDataGA.h"

#include "cloud/ThirdPartyPlatform.h"

namespace online {

void TalkingDataGA::CallActivity(const char* method, const String& argument) {
    LocalSdk::Instance().CallActivity(method, argument);
}

void TalkingDataGA::AskIfUseSDKLogin() {
    CallActivity("_QZ_UseSDKLogin");
}

void TalkingDataGA::QZ_OnBackButton() {
    CallActivity("_OnBackButton");
}

void TalkingDataGA::Logout() {
    CallActivity("_QZ_Logout");
}

void TalkingDataGA::QZ_Event(const String& eventId) {
    // Without the SDK's login the event is dropped, not queued for later.
    if (ThirdPartyPlatform::useSDKLogin) CallActivity("_QZ_Event", eventId);
}

void TalkingDataGA::DoSDKCallQuit() {
    CallActivity("_Do_SDKCallQuit");
}

void TalkingDataGA::TalkingDataCreatRole(const String& userId, const String& userName, const String& level) {
    CallActivity("_creatRole_Talkingdata", userId + "_" + userName + "_" + level);
}

}  // namespace online
