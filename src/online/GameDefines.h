#pragma once
// The online layer's settings, as far as the player-data holder reads them.

#include <cstdint>
#include <vector>

namespace online {

struct GameDefines {
    /// Downloaded archives replace packaged resources; nothing sets it.
    static inline bool UpgradCanBeUse = false;

    // the game-server connection's settings
    /// Seconds allowed for a connect.
    static constexpr int32_t SOCKET_CONNECT_TIME_OUT = 10;
    /// The header cipher's two 16-byte keys, shared with the game server (client-to-server and
    /// server-to-client streams). None is built in: the cipher cannot start until both are set.
    static inline std::vector<uint8_t> ServerDecryptionKey;
    static inline std::vector<uint8_t> ServerEncryptionKey;
};

}  // namespace online
