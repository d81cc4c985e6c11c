#pragma once
// What the camera reads of the people and the store, which come later in the build order: the
// people's world (the map, the people it can pick and follow, the machines by uid) and the store's
// bottom bar that a pick shows. Both register through `Camera::Bind`; a person who left or a
// machine that went is simply not found.

#include <cstdint>

#include "world/MapPerson.h"

namespace game {

class Map;
class MapMachine;

class CameraWorld {
public:
    virtual ~CameraWorld() = default;
    virtual Map* GetMap() const = 0;
    /// The people in list order.
    virtual int32_t HumanListCount() const = 0;
    virtual MapPerson& HumanAt(int32_t i) const = 0;
    /// The person with that handle, or null.
    virtual MapPerson* FindHuman(WorldHandle handle) const = 0;
    /// The machine with that uid, or null.
    virtual MapMachine* MachineByUid(int32_t uid) const = 0;
};

class CameraBar {
public:
    virtual ~CameraBar() = default;
    /// Shows (a pick is on) or hides the bar, restarting its animation when that changes.
    virtual void SetDispBtmBar(bool isStart) = 0;
};

}  // namespace game
