#pragma once
// Calls into the publisher SDK's device activity by method name. This program runs without the
// SDK: each call is kept in a list (the SDK's answers, when it gives any, arrive as messages of
// QZReceiver), which is what the start-up, the back key and the quit dialogs expect of it.

#include <string>
#include <vector>

#include "core/String.h"

namespace online {

using tfw::String;

class TalkingDataGA {
public:
    TalkingDataGA() = delete;

    struct Call {
        std::string method;
        String argument;
    };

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

    /// The calls made so far, oldest first.
    static const std::vector<Call>& Calls() { return calls_; }
    static void ClearCalls() { calls_.clear(); }

private:
    static void CallActivity(const char* method, const String& argument = String::Empty());
    static inline std::vector<Call> calls_;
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
