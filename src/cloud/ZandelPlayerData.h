#pragma once
// The online account record: the account and role ids, the session key, the chosen server and
// the player's name, level and icon. Every text starts empty.

#include <cstdint>

#include "core/String.h"

namespace online {

class ZandelPlayerData {
public:
    struct Basic {
        tfw::String Name = tfw::String::Empty();
        int32_t LevelRole = 0;
    };

    ZandelPlayerData() = default;

    /// The account id after the login proof, the role id after entering the game.
    int64_t PlayerID = 0;
    tfw::String SessionKey = tfw::String::Empty();
    tfw::String PresentServerID = tfw::String::Empty();
    tfw::String PresentServerName = tfw::String::Empty();
    int32_t PresentServerPort = 0;
    tfw::String PresentPlayerName = tfw::String::Empty();
    int32_t PresentPlayerLv = 0;
    tfw::String PresentPlayerIcon = tfw::String::Empty();
    Basic BasicData;
};

}  // namespace online
