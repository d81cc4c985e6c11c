#pragma once
// The online account record: the account and role ids, the session key, the chosen server and
// the player's name, level and icon. Every text starts empty.

#include <cstdint>

#include "core/String.h"
#include "net/messages/WyMessages.h"

namespace online {

class ZandelPlayerData {
public:
    struct Basic {
        tfw::String Name = tfw::String::Empty();
        int32_t LevelRole = 0;
    };

    ZandelPlayerData() = default;

    /// The role the game server sent: its id becomes PlayerID and the server's clock offset
    /// (its time less the seconds since the program started) is kept; name, avatar and gender
    /// are not stored.
    void UpdateFromServerData(const wy::Player_Role& role, int64_t secondsSinceStart) {
        Fixedtime = role.currTime - secondsSinceStart;
        PlayerID = role.roleId;
    }

    /// The server's time less the program's running time when the role came.
    int64_t Fixedtime = 0;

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
