/*
 * Keeps a plain list of one-cell machines for a map: building links machine and cell both ways,
 * and removal unlinks the cells before the machine is freed.
 */
#include "world/PlainMapObjects.h"

#include <algorithm>

#include "core/Exception.h"
#include "world/Map.h"

namespace game {

void PlainMapBuilder::ClearMachines() {
    list_.clear();
    owned_.clear();
}

void PlainMapBuilder::BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) {
    if (Mapchip* c = map.GetMapchip(x, y)) c->BuildRoad(road);
}

// The cell is looked up first, so a position outside the map uses up no uid.
void PlainMapBuilder::BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) {
    Mapchip* c = map.GetMapchip(x, y);
    if (c == nullptr) throw tfw::ArgumentOutOfRangeException(tfw::String("build: cell outside the map"));
    auto m = std::make_unique<PlainMapMachine>(nextUid_++, kind.id_);
    m->mapchips_.push_back(c);
    c->BuildGameMachine(m.get(), kind.id_, facing);
    list_.push_back(m.get());
    owned_.push_back(std::move(m));
}

// The erase from owned_ comes last because it destroys the machine whose cells and address the
// steps before still use.
void PlainMapBuilder::Destruct(MapMachine* machine, int32_t effect) {
    for (Mapchip* c : machine->Mapchips()) c->DestructGameMachine(effect);
    list_.erase(std::remove(list_.begin(), list_.end(), machine), list_.end());
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == machine; }),
                 owned_.end());
}

}  // namespace game
