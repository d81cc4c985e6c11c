#include "world/MapBenchTask.h"

#include "world/MapMachine.h"
#include "world/MapPerson.h"
#include "world/MapTables.h"

namespace game {

namespace {
// Inline in the list of every pass (each machine of the store once); the kind is asked once.
inline bool Bench(const MapMachine* m, const MapTables& tables) {
    if (m == nullptr) return false;
    const int32_t kind = m->BaseGameDataId();
    return tables.IsFacilityId(kind) && tables.Facility(kind).playHow_ == MapFacilityRow::PLAYHOW_BENCH;
}
}  // namespace

bool MapBenchTask::IsBench(const MapMachine* m, const MapTables& tables) { return Bench(m, tables); }

void MapBenchTask::ListBenches(tfw::Vector<Entry>& benchTask, std::span<MapMachine* const> machines,
                               const MapTables& tables) {
    benchTask.RemoveAllElements();
    // The facility rows held in a local: through the tables, the loop's calls and writes would
    // have them read again a machine.
    const std::span<const MapFacilityRow> rows(tables.facilities);
    for (const MapMachine* m : machines) {
        if (m == nullptr) continue;
        // A negative kind is a size past the rows: one comparison bounds it both ways.
        const auto kind = static_cast<size_t>(static_cast<uint32_t>(m->BaseGameDataId()));
        if (kind < rows.size() && rows[kind].playHow_ == MapFacilityRow::PLAYHOW_BENCH)
            benchTask.AddElement({m->Uid(), 0});
    }
}

void MapBenchTask::AddToBench(tfw::Vector<Entry>& benchTask, int32_t uid, int32_t count) {
    for (int32_t i = 0; i < benchTask.Size(); ++i) {
        Entry e = benchTask.ElementAt(i);
        if (e[BENCHTASKIDX_UID] != uid) continue;
        e[BENCHTASKIDX_NUM] += count;
        benchTask.SetElementAt(e, i);
        return;
    }
}

void MapBenchTask::Update_benchTask(tfw::Vector<Entry>& benchTask, std::span<MapMachine* const> machines,
                                    const MapTables& tables, std::span<MapPerson* const> people) {
    ListBenches(benchTask, machines, tables);
    for (const MapPerson* p : people) {
        if (p == nullptr || !p->IsGroupLeader()) continue;
        const MapMachine* m = p->UsingGameMachine();
        if (IsBench(m, tables)) AddToBench(benchTask, m->Uid(), p->GroupSize());
    }
}

}  // namespace game
