#pragma once
// The named values of a map-chip row ("mapchip_main.txt") that the row class, the map grid's copy
// of the row (MapTileRow) and the store share: the tile's flag bits, its movable-block type, its
// build-area kind and its season type. Both row classes derive from it, so each value is written
// once.

#include <cstdint>

namespace game {

struct MapchipConstants {
    static constexpr int32_t FLAG_GROUND = 1;
    static constexpr int32_t FLAG_ROAD = 2;
    static constexpr int32_t FLAG_OUTMAP = 4;
    static constexpr int32_t FLAG_INSTORE = 8;
    static constexpr int32_t FLAG_BUILDABLE_ROAD = 16;
    static constexpr int32_t FLAG_CLERKUSEPOS = 32;
    static constexpr int32_t FLAG_BASE_ROAD = 64;
    static constexpr int32_t FLAG_BASE_ROAD_OUT = 128;
    static constexpr int32_t FLAG_BASE_ROAD_OUTWALK = 256;
    static constexpr int32_t FLAG_BASE_BUILDAREA = 512;
    static constexpr int32_t FLAG_GM_DISPLAYANIME = 1024;
    static constexpr int32_t FLAG_GM_UPDOWN = 2048;
    static constexpr int32_t FLAG_GM_COVERDRAW = 4096;
    static constexpr int32_t FLAG_GM_ANIMEDRAW = 8192;
    static constexpr int32_t FLAG_ENTRANCE_GROUND = 16384;
    static constexpr int32_t FLAG_BASE_OUT_TREE = 32768;
    static constexpr int32_t FLAG_BASE_OUT_ROAD = 65536;
    static constexpr int32_t FLAG_SET_CHAIR = 131072;
    static constexpr int32_t FLAG_INSTORE_RIGHTBTM = 262144;

    static constexpr int32_t MOVABLEBLOCKTYPE_ROAD = 0;
    static constexpr int32_t MOVABLEBLOCKTYPE_GAMEMACHINE = 1;
    static constexpr int32_t MOVABLEBLOCKTYPE_OUTOBJ = 2;
    static constexpr int32_t BUILDAREAINFO_NONE = -1;
    static constexpr int32_t BUILDAREAINFO_BASE = 0;
    static constexpr int32_t BUILDAREAINFO_OUT1 = 1;
    static constexpr int32_t BUILDAREAINFO_OUT2 = 2;
    static constexpr int32_t SEASONINFOTYPE_NONE = 0;
    static constexpr int32_t SEASONINFOTYPE_SPRING_WINTER = 1;
    static constexpr int32_t SEASONINFOTYPE_YEAR = 2;
};

}  // namespace game
