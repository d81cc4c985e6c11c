/*
 * Starts the game's login once the SDK has reported its own. OnLogin leads to CorvaneLogin, which
 * connects to LoginAdress and Port and sends the version check from the connect completion, so the
 * caller returns before the login is settled.
 */
#include "cloud/ThirdPartyPlatform.h"

#include <string>

#include "net/GSNetManager.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/Globals.h"

namespace online {

void ThirdPartyPlatform::OnLogin(bool success, const tfw::String& /*message*/) {
    if (success) {
        CorvaneLogin();
    } else {
        Debug::LogWarning("[ThirdPartyPlatform]: OnLogin failed...");
    }
}

void ThirdPartyPlatform::CorvaneLogin() {
    GSNetManager* net = Globals::Instance().MGSNetManager.get();
    if (!net) {
        Debug::LogWarning("[ThirdPartyPlatform]: no game-server connection for the login");
        return;
    }
    // No server is set (online.set): nothing is tried, and nothing fails over and over.
    if (LoginAdress.IsNullOrEmpty()) {
        Debug::LogWarning("[ThirdPartyPlatform]: no login server is set; the game stays offline");
        return;
    }
    // The old connection and its progress go first, so the new attempt does not start from an
    // earlier login's state.
    net->Disconnect();
    net->ResetLoginProgress();
    Debug::LogWarning(tfw::String("begin login ") + LoginAdress + ":" +
                      tfw::String::FromUtf8(std::to_string(Port)));
    net->BeginConnect(LoginAdress, Port, [](GSNetManager::ConnectionState state) {
        if (state == GSNetManager::ConnectionState::Connected) {
            Debug::LogWarning("[ThirdPartyPlatform]: send RequestCheckChannelAndVersion");
            // The connection is looked up again because this runs later, when the pointer taken
            // above may no longer be valid. ChannelId and SDKVersion are likewise read at this
            // moment, not when the connect began.
            if (GSNetManager* n = Globals::Instance().MGSNetManager.get())
                n->RequestCheckChannelAndVersion(ChannelId, GameDefines::GameVersion, SDKVersion);
            return;
        }
        // This machine reports no mobile data network.
        Debug::LogWarning("[ThirdPartyPlatform]: Cann't Connect the login server In CorvaneLogin");
        Debug::LogWarning("[ThirdPartyPlatform]: no Cann't Connect the login server");
    });
}

}  // namespace online
