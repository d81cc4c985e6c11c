#pragma once
// The online layer's settings, as far as the player-data holder reads them.

namespace online {

struct GameDefines {
    /// Downloaded archives replace packaged resources; nothing sets it.
    static inline bool UpgradCanBeUse = false;
};

}  // namespace online
