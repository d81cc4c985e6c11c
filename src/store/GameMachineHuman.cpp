// The people's side of a placed machine: its kind's play style for the choice and the machine
// steps, the choice weight, and the queue by person (people are listed by their uid_).

#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanGameMachineWorld.h"

namespace game {

namespace {

const BaseGameData* KindOf(const GameMachine& m) {
    try {
        return &m.GetBaseGameData();
    } catch (...) {
        return nullptr;  // no kind table or no such row: the machine has no kind
    }
}

}  // namespace

int32_t GameMachine::PlayHow() const {
    const BaseGameData* k = KindOf(*this);
    return k != nullptr ? k->playHow_ : -1;
}

int32_t GameMachine::PlayInfo() const {
    const BaseGameData* k = KindOf(*this);
    return k != nullptr ? k->playInfo_ : -1;
}

int32_t GameMachine::SetHumanSelectRateValue(const Human& human, bool fixedRate) {
    SetHumanSelectRateValue(human.uid_, fixedRate);
    return selectRateValue;
}

bool GameMachine::HasMapchipData() const {
    BaseGameData* kind = nullptr;
    return KindMapchipRow(kind) != nullptr;
}

const MapchipData* GameMachine::KindMapchipRow(BaseGameData*& kind) const {
    try {
        kind = &GetBaseGameData();
    } catch (...) {
        kind = nullptr;  // no kind table or no such row: the machine has no kind
        return nullptr;
    }
    // GetMapchipData's row, its failures (no table, no such row) read as none without a throw:
    // players ask every pass.
    const RowList<MapchipData>* rows = GameTables::Current().mapchipData_;
    const int32_t id = kind->mapchipDataId_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(id)].get();
}

bool GameMachine::IsLineNoTaken(int32_t lineNo) const {
    const auto* people = dynamic_cast<const HumanGameMachineWorld*>(&GameMachineWorld::Current());
    if (people == nullptr) return false;
    for (int32_t id : lineList_)
        if (const Human* h = people->FindByUid(id); h != nullptr && h->lineNo_ == lineNo) return true;
    return false;
}

void GameMachine::AddLineList(Human& human) { AddLineList(human.uid_); }

void GameMachine::RemoveGameMachineUseHuman(Human& human) { RemoveGameMachineUseHuman(human.uid_); }

}  // namespace game
