#pragma once
// Calls into the publisher SDK's device activity by method name. On this machine the SDK's part
// is LocalSdk: it keeps the newest calls and answers them as the SDK does (its answers arrive as
// messages of QZReceiver), which is what the start-up, the back key and the quit dialogs expect.

#include <deque>
#include <string>

#include "cloud/LocalSdk.h"
#include "core/String.h"

namespace online {

using tfw::String;

class TalkingDataGA {
public:
    TalkingDataGA() = delete;

    using Call = LocalSdk::Call;

    /// "_QZ_UseSDKLogin": the SDK answers later through QZReceiver::QZ_IfUseSDKLogin.
    static void AskIfUseSDKLogin();
    /// "_OnBackButton".
    static void QZ_OnBackButton();
    /// "_QZ_Logout": the SDK answers later through QZReceiver::QZ_Logout.
    static void Logout();
    /// "_QZ_Event" with the id, only while the SDK's login is in use.
    static void QZ_Event(const String& eventId);
    /// "_creatRole_Talkingdata" with the three texts joined by "_".
    static void TalkingDataCreatRole(const String& userId, const String& userName, const String& level);
    /// "_Do_SDKCallQuit": the SDK's own quit flow.
    static void DoSDKCallQuit();

    /// The newest calls (LocalSdk::kMaxCalls at most), oldest first.
    static const std::deque<Call>& Calls() { return LocalSdk::Instance().Calls(); }
    static void ClearCalls() { LocalSdk::Instance().ClearCalls(); }

private:
    static void CallActivity(const char* method, const String& argument = String::Empty());
};

/// The SDK's notification calls; this program shows no notifications.
class NotificationSDK {
public:
    NotificationSDK() = delete;
    static void CleanNotification() {}
    static void NofificationGameCloseMessage() {}
    /// Would render the main camera once; the engine draws every frame anyway.
    static void NofificationGameOpenMessage() {}
};

}  // namespace online
