#pragma once
// What the map, the route search and the bench list need of a placed machine.
//
// The store's machine class implements this; PlainMapObjects.h has a plain one for tests.
// The store owns its machines; cells hold plain pointers that the store clears (through
// `Mapchip::DestructGameMachine`) before a machine goes.

#include <cstdint>
#include <vector>

namespace game {

class HumanMachine;
class Mapchip;

class MapMachine {
public:
    static constexpr int32_t STATE_BUILD = 0;
    static constexpr int32_t STATE_NORMAL = 1;
    /// Flag bit: no route from the first entrance reaches any of its cells.
    static constexpr int32_t FLG_NOT_GOTHROUGH = 1;

    virtual ~MapMachine() = default;

    virtual int32_t Uid() const = 0;
    /// Its facility kind (row of the facility table), -1 none.
    virtual int32_t BaseGameDataId() const = 0;
    virtual int32_t State() const = 0;
    virtual int32_t Flag() const = 0;
    virtual void SetFlag(int32_t flag) = 0;
    /// Its cells; entry 0 is the cell people walk to.
    virtual const std::vector<Mapchip*>& Mapchips() const = 0;
    /// Its pass count in its state, as the map drawing animates it; 0 by default.
    virtual int32_t StateCnt() const { return 0; }
    /// Its display parameters (three ints) for the map drawing, or null (the default).
    virtual const int32_t* DisplayMode() const { return nullptr; }
    /// Its people's side (the store's HumanMachine), or null: the walking asks this every
    /// step, so it is a virtual call rather than a dynamic_cast.
    virtual HumanMachine* AsHumanMachine() { return nullptr; }
};

/// The people's side of a machine that may be null.
inline HumanMachine* AsHumanMachine(MapMachine* m) { return m != nullptr ? m->AsHumanMachine() : nullptr; }

/// The machines of a list of the store (a std::vector or the project's Vector of pointers to a
/// class that implements MapMachine), in list order, as the map's operations take them.
template <class List>
std::vector<MapMachine*> MapMachinesOf(const List& list) {
    std::vector<MapMachine*> out;
    for (auto* m : list) out.push_back(m);
    return out;
}

}  // namespace game
