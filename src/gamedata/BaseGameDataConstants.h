#pragma once
// The named values of a facility kind ("tenantData.txt") that the row class, the map grid's copy
// of the kind (MapFacilityRow), the cells and the people's view of a machine share: the kind's
// type, its play information and its play style. They derive from it, so each value is written
// once.

#include <cstdint>

namespace game {

struct BaseGameDataConstants {
    static constexpr int32_t TYPE_TENANT = 0;
    static constexpr int32_t TYPE_ROAD = 1;
    static constexpr int32_t PLAYINFO_TENANT = 0;
    static constexpr int32_t PLAYINFO_GAMEMACHINE = 1;

    static constexpr int32_t PLAYHOW_GAMEPLAY = 0;
    static constexpr int32_t PLAYHOW_BENCH = 1;
    static constexpr int32_t PLAYHOW_MEDAL = 2;
    static constexpr int32_t PLAYHOW_MEDAL_EXCHANGE = 3;
    static constexpr int32_t PLAYHOW_UFO = 4;
    static constexpr int32_t PLAYHOW_OBJ = 5;
    static constexpr int32_t PLAYHOW_VIEW = 6;
    static constexpr int32_t PLAYHOW_OBJ_EAT = 7;
};

}  // namespace game
