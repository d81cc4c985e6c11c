#pragma once
// The component of "GlobalScripts" that receives the publisher SDK's messages by name. The SDK's
// answers to the start-up's questions are handled here: whether its login is used, and its logout.

#include <string>

#include "core/String.h"
#include "host/Scene.h"

namespace online {

using tfw::String;

class QZReceiver : public host::Component {
public:
    /// The stored pay orders would be read here; this program has none.
    void Start() override {}
    /// The SDK's messages by method name: AndroidLogin, QZ_IfUseSDKLogin, QZ_Logout,
    /// QZ_SaveScordCallBack.
    bool OnMessage(const std::string& method, const std::string& text) override;

    /// The SDK's login result, a JSON text: state_code "300" or "600" is a login, whose session
    /// values under "data" are kept; anything else, a malformed text included, is a failure.
    void AndroidLogin(const String& json);

    /// "a_b": whether the SDK's login is used (a) and whether adverts show (b), each "true" or not.
    void QZ_IfUseSDKLogin(const String& answer);
    /// Raises the registry's restart flag.
    void QZ_Logout(const String& ignored);
    /// The SDK's upload result "flag|operate id|md5": reports it to the game server (result 1
    /// for the flag "1", else 0; operate id 0 when it is not a number).
    void QZ_SaveScordCallBack(const String& result);
};

}  // namespace online
