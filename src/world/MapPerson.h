#pragma once
// What the route search, the doors, the arrivals and the bench list read of a person on the map.
//
// The person class implements this; until it exists, MapStandIns.h has a plain one.

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class MapMachine;

class MapPerson {
public:
    static constexpr int32_t CHARATYPE_GUEST = 0;
    static constexpr int32_t CHARATYPE_CLERK = 1;
    static constexpr int32_t CHARATYPE_PASSER = 2;

    using Address = std::array<int32_t, 2>;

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
};

}  // namespace game
