#pragma once
// The publisher SDK's session state: plain fields that the start-up, the login and the SDK's
// messages set and read.

#include <cstdint>

#include "core/String.h"

namespace online {

struct ThirdPartyPlatform {
    /// The SDK's own login is in use.
    static inline bool useSDKLogin = false;
    static inline tfw::String System = "Win";
    static inline tfw::String SessionId = tfw::String::Empty();
    static inline tfw::String ChannelId = "1";
    static inline tfw::String PlatformName = "wolm";
    static inline tfw::String SDKVersion = "v1.0";
    static inline tfw::String verifyId = tfw::String::Empty();
    static inline tfw::String ChannelID_Long = tfw::String::Empty();
    static inline tfw::String DeviceToken = tfw::String::Empty();
    static inline tfw::String UserUniqId = tfw::String::Empty();
    static inline tfw::String LoginAdress = tfw::String::Empty();
    static inline tfw::String GameServerAdress = tfw::String::Empty();
    static inline int32_t Port = 0;
    static inline tfw::String CurServerID = tfw::String::Empty();
    static inline tfw::String CurServerName = tfw::String::Empty();
    static inline bool isSDKSetAdressOK = false;
    static inline bool hasPlayedMoving = false;
    static inline bool NoticeContralLoginServer = false;
    static inline bool hasInitSdk = false;
    /// The SDK side reports that the game may start.
    static inline bool initGameOK = false;

    /// The SDK's login result: on success the login starts (CorvaneLogin); a failure is logged.
    static void OnLogin(bool success, const tfw::String& message);
    /// A new login: drops the connection and what an earlier login left, connects to the login
    /// server and, once connected, sends the version check. The completion stays registered
    /// until a connect succeeds. Without a login server set nothing is tried (a warning).
    static void CorvaneLogin();

    /// The game-server choice panel: there is none.
    static void ShowChooseServerPanel() {}
    /// Marks the SDK as no longer initialised.
    static void CloseSDK() { hasInitSdk = false; }
};

}  // namespace online
