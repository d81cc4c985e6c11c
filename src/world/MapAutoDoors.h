#pragma once
// The automatic doors of the store: each opens while a guest or clerk stands near it and closes
// after a hold time. The store keeps the list (`autoDoorList_`, registered by the map's build
// pass) and steps it once per logic pass; the map drawing asks for a cell's door.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Vector.h"

#include "world/Map.h"

namespace game {

class MapPerson;

class MapAutoDoors {
public:
    static constexpr int32_t ADIDX_ADDRESS_X = 0;
    static constexpr int32_t ADIDX_ADDRESS_Y = 1;
    static constexpr int32_t ADIDX_INFO = 2;
    static constexpr int32_t ADIDX_DOORCNT = 3;
    static constexpr int32_t ADIDX_OPENWAIT = 4;
    /// Door count of a closed door (0 is open).
    static constexpr int32_t AUTODOOR_OPENTIME = 10;
    /// Passes a door stays open after the last person left.
    static constexpr int32_t AUTODOOR_OPENWAIT = 40;
    static constexpr int32_t AUTODOOR_AROUNDLEN = 1;

    /// The area that opens a door: left x, top y, right x, bottom y, inclusive (`AUTODOOR_REDT`).
    static std::array<int32_t, 4> DoorArea(const AutoDoorEntry& door);
    /// The door's second cell: (x + 1, y) for kinds 0 and 1, (x, y + 1) for 2 and 3, (x + 2, y)
    /// for 4 and 5, the door cell itself for any other kind.
    static Map::Address PartnerCell(const AutoDoorEntry& door);

    /// Steps every door once: it opens over 10 passes while someone who is not a passer-by
    /// stands in its area, stays open 40 passes after the last one left, then closes.
    static void Update_autoDoor(tfw::Vector<AutoDoorEntry>& doors, std::span<MapPerson* const> people);
    /// The same step given the cells of the people who open doors (passers-by left out).
    static void Update_autoDoor(tfw::Vector<AutoDoorEntry>& doors, std::span<const Map::Address> openers);
    /// The first door whose own or second cell is the given cell, or null (valid until the list
    /// changes).
    static const AutoDoorEntry* GetAutoDoorData(const tfw::Vector<AutoDoorEntry>& doors, const Mapchip& cell);
};

}  // namespace game
