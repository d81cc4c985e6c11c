#pragma once
// The online layer's settings, as far as the player-data holder and the title read them.

namespace online {

struct GameDefines {
    /// Downloaded archives replace packaged resources; nothing sets it.
    static inline bool UpgradCanBeUse = false;
    /// The title screen shows no language button.
    static inline bool NoLanguageFrom = true;
};

}  // namespace online
