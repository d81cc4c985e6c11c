#pragma once
// The bench list of the store: for every bench, how many people whose groups use it, which lone
// people read to find a partner. Rebuilt once per logic pass.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Vector.h"

namespace game {

class MapMachine;
class MapPerson;
class MapTables;

class MapBenchTask {
public:
    static constexpr int32_t BENCHTASKIDX_UID = 0;
    static constexpr int32_t BENCHTASKIDX_NUM = 1;
    using Entry = std::array<int32_t, 2>;

    /// One (uid, 0) entry per bench in machine order, then each group leader's group size added
    /// to the bench the leader uses or heads for.
    static void Update_benchTask(tfw::Vector<Entry>& benchTask, std::span<MapMachine* const> machines,
                                 const MapTables& tables, std::span<MapPerson* const> people);
    /// One (uid, 0) entry per bench in machine order: the first half of `Update_benchTask`.
    static void ListBenches(tfw::Vector<Entry>& benchTask, std::span<MapMachine* const> machines,
                            const MapTables& tables);
    /// Adds `count` to the entry of that bench (none when it is not listed).
    static void AddToBench(tfw::Vector<Entry>& benchTask, int32_t uid, int32_t count);
    static bool IsBench(const MapMachine* m, const MapTables& tables);
};

}  // namespace game
