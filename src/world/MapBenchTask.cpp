#include "world/MapBenchTask.h"

#include "world/MapMachine.h"
#include "world/MapPerson.h"
#include "world/MapTables.h"

namespace game {

namespace {
bool IsBench(const MapMachine* m, const MapTables& tables) {
    if (m == nullptr || !tables.IsFacilityId(m->BaseGameDataId())) return false;
    return tables.Facility(m->BaseGameDataId()).playHow_ == MapFacilityRow::PLAYHOW_BENCH;
}
}  // namespace

void MapBenchTask::Update_benchTask(std::vector<Entry>& benchTask, std::span<MapMachine* const> machines,
                                    const MapTables& tables, std::span<MapPerson* const> people) {
    benchTask.clear();
    for (const MapMachine* m : machines)
        if (IsBench(m, tables)) benchTask.push_back({m->Uid(), 0});
    for (const MapPerson* p : people) {
        if (p == nullptr || !p->IsGroupLeader()) continue;
        const MapMachine* m = p->UsingGameMachine();
        if (!IsBench(m, tables)) continue;
        for (Entry& e : benchTask) {
            if (e[BENCHTASKIDX_UID] == m->Uid()) {
                e[BENCHTASKIDX_NUM] += p->GroupSize();
                break;
            }
        }
    }
}

}  // namespace game
