/*
 * Steps doors by one pass and looks doors up by cell. The people overload reduces the people to
 * the cells of those who may open doors and hands them to the cell overload, which does the
 * stepping. That one tests the cells against DoorArea and moves two stored counters, the door
 * count and the hold time. GetAutoDoorData changes nothing and finds a door through its own cell
 * or PartnerCell.
 */
#include "world/MapAutoDoors.h"

#include <cstdint>
#include <vector>

#include "world/MapPerson.h"

namespace game {

namespace {
// Door cells come from saves too: offsets are taken without overflow at the ends of the range.
int32_t Offset(int32_t v, int32_t d) {
    // The sum is taken in 64 bits, where two 32-bit values cannot overflow, and then clamped:
    // INT32_MAX + 1 stays INT32_MAX.
    const int64_t r = int64_t{v} + d;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(r);
}
}  // namespace

std::array<int32_t, 4> MapAutoDoors::DoorArea(const AutoDoorEntry& door) {
    const int32_t x = door[ADIDX_ADDRESS_X];
    const int32_t y = door[ADIDX_ADDRESS_Y];
    const int32_t a = AUTODOOR_AROUNDLEN;
    // The door's own cells plus one cell on every side.
    int32_t w = 1;
    int32_t h = 1;
    switch (door[ADIDX_INFO]) {
        case 0:
        case 1:
            w = 2;
            break;
        case 2:
        case 3:
            h = 2;
            break;
        case 4:
        case 5:
            w = 3;
            break;
        default:
            break;
    }
    // Kind 4 at (10, 5) has w = 3 and h = 1, so the area is x 9 to 13 and y 4 to 6, ends included.
    return {Offset(x, -a), Offset(y, -a), Offset(x, w - 1 + a), Offset(y, h - 1 + a)};
}

Map::Address MapAutoDoors::PartnerCell(const AutoDoorEntry& door) {
    const int32_t x = door[ADIDX_ADDRESS_X];
    const int32_t y = door[ADIDX_ADDRESS_Y];
    switch (door[ADIDX_INFO]) {
        case 0:
        case 1:
            return {Offset(x, 1), y};
        case 2:
        case 3:
            return {x, Offset(y, 1)};
        case 4:
        case 5:
            return {Offset(x, 2), y};
        default:
            return {x, y};
    }
}

void MapAutoDoors::Update_autoDoor(tfw::Vector<AutoDoorEntry>& doors, std::span<MapPerson* const> people) {
    std::vector<Map::Address> openers;
    openers.reserve(people.size());
    for (const MapPerson* p : people)
        if (p != nullptr && p->CharaType() != MapPerson::CHARATYPE_PASSER) openers.push_back(p->CellAddress());
    Update_autoDoor(doors, std::span<const Map::Address>(openers));
}

void MapAutoDoors::Update_autoDoor(tfw::Vector<AutoDoorEntry>& doors, std::span<const Map::Address> openers) {
    for (int32_t i = 0; i < doors.Size(); ++i) {
        // This is a copy: count and wait below refer into it, and nothing reaches the list until
        // SetElementAt.
        AutoDoorEntry door = doors.ElementAt(i);
        const auto area = DoorArea(door);
        bool someone = false;
        for (const Map::Address& a : openers) {
            if (a[0] >= area[0] && a[0] <= area[2] && a[1] >= area[1] && a[1] <= area[3]) {
                someone = true;
                break;
            }
        }
        int32_t& count = door[ADIDX_DOORCNT];
        int32_t& wait = door[ADIDX_OPENWAIT];
        // The hold is loaded only at count 0, so a door left half open has no hold from this
        // visit. From fully open, 40 empty passes use up the hold and the 41st raises the count to
        // 1.
        if (someone) {
            count = count > 0 ? count - 1 : 0;  // saved counts may lie outside 0..10
            if (count == 0) wait = AUTODOOR_OPENWAIT;
        } else if (wait >= 1) {
            --wait;
        } else {
            count = count < AUTODOOR_OPENTIME ? count + 1 : AUTODOOR_OPENTIME;
        }
        doors.SetElementAt(door, i);
    }
}

const AutoDoorEntry* MapAutoDoors::GetAutoDoorData(const tfw::Vector<AutoDoorEntry>& doors, const Mapchip& cell) {
    for (const AutoDoorEntry& door : doors.List()) {
        if (cell.X() == door[ADIDX_ADDRESS_X] && cell.Y() == door[ADIDX_ADDRESS_Y]) return &door;
        if (cell.address_ == PartnerCell(door)) return &door;
    }
    return nullptr;
}

}  // namespace game
