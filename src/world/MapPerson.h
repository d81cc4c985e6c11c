#pragma once
// What the route search, the doors, the arrivals, the bench list and the camera read of a person
// on the map.
//
// The person class (Human) implements this; PlainMapObjects.h has a plain one for tests.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Vector3D.h"

namespace game {

class MapMachine;

/// A person's or a group's run-time handle; 0 is none.
using WorldHandle = uint64_t;

class MapPerson {
public:
    static constexpr int32_t CHARATYPE_GUEST = 0;
    static constexpr int32_t CHARATYPE_CLERK = 1;
    static constexpr int32_t CHARATYPE_PASSER = 2;

    using Address = std::array<int32_t, 2>;

    /// The largest world coordinate a save may hold (positions become cell and screen ints).
    static constexpr float POSITION_LIMIT = 1.0e8f;

    virtual ~MapPerson() = default;

    /// 0 guest, 1 clerk, 2 passer-by.
    virtual int32_t CharaType() const = 0;
    /// The cell the person stands on (x, y).
    virtual Address CellAddress() const = 0;
    /// Uid of the machine used last, -1 none.
    virtual int32_t LastUseTenantUID() const = 0;
    /// The route to walk (`routeData_`), cell addresses in walking order.
    virtual std::vector<Address>& RouteData() = 0;
    virtual void SetRouteIndex(int32_t index) = 0;
    /// Id of the person's guest or clerk row, -1 none.
    virtual int32_t CharaDataId() const = 0;
    /// True for a person who belongs to a group and leads it.
    virtual bool IsGroupLeader() const = 0;
    /// Members of the person's group (0 without a group).
    virtual int32_t GroupSize() const = 0;
    /// The machine the person's group leader is using or heading for, or null.
    virtual MapMachine* UsingGameMachine() const = 0;

    // What the camera reads of a person it picks and follows; a plain person is never shown.
    /// The person's handle in its world, 0 for none.
    virtual WorldHandle Handle() const { return 0; }
    /// The person is drawn (a hidden one cannot be picked).
    virtual bool IsShown() const { return false; }
    /// Where the person stands on the map screen.
    virtual Address ScreenPos() const { return {0, 0}; }
    /// The world position of the person's shadow, which a chase follows.
    virtual tfw::m3d4::util3d::Vector3D ShadowPos() const { return {}; }
};

}  // namespace game
