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

void MapBenchTask::Update_benchTask(tfw::Vector<Entry>& benchTask, std::span<MapMachine* const> machines,
                                    const MapTables& tables, std::span<MapPerson* const> people) {
    benchTask.RemoveAllElements();
    for (const MapMachine* m : machines)
        if (IsBench(m, tables)) benchTask.AddElement({m->Uid(), 0});
    for (const MapPerson* p : people) {
        if (p == nullptr || !p->IsGroupLeader()) continue;
        const MapMachine* m = p->UsingGameMachine();
        if (!IsBench(m, tables)) continue;
        for (int32_t i = 0; i < benchTask.Size(); ++i) {
            Entry e = benchTask.ElementAt(i);
            if (e[BENCHTASKIDX_UID] != m->Uid()) continue;
            e[BENCHTASKIDX_NUM] += p->GroupSize();
            benchTask.SetElementAt(e, i);
            break;
        }
    }
}

}  // namespace game
