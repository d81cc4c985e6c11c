/*
 * Answers the scripts' questions about the machines from the store's own list unless another world
 * has been installed. Install and Current share one pointer, kept in a function-local static;
 * while it is null, Current falls back to a static StoreScriptWorld. Lookups by list position
 * treat an index outside the list and an empty place alike and give -1.
 */
#include "shell/ScriptWorld.h"

#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

namespace {
ScriptWorld*& Installed() {
    static ScriptWorld* world = nullptr;
    return world;
}
}  // namespace

ScriptWorld& ScriptWorld::Current() {
    static StoreScriptWorld store;
    ScriptWorld* world = Installed();
    return world != nullptr ? *world : store;
}

ScriptWorld* ScriptWorld::Install(ScriptWorld* world) {
    ScriptWorld* previous = Installed();
    Installed() = world;
    return previous;
}

namespace {
const GameMachine* MachineAt(int32_t i) {
    const auto& list = UserData::GetInstance()->gameMachineList_;
    return i >= 0 && i < list.Size() ? list.ElementAt(i) : nullptr;
}
}  // namespace

int32_t StoreScriptWorld::MachineCount() const {
    return UserData::GetInstance()->gameMachineList_.Size();
}

int32_t StoreScriptWorld::MachineState(int32_t i) const {
    const GameMachine* m = MachineAt(i);
    return m != nullptr ? m->State() : -1;
}

int32_t StoreScriptWorld::MachineBaseGameDataId(int32_t i) const {
    const GameMachine* m = MachineAt(i);
    return m != nullptr ? m->BaseGameDataId() : -1;
}

// Built on the virtual lookups alone, so a world that overrides just those gets a matching answer
// here. The count is read once, before the loop.
bool ScriptWorld::HasPlacedMachineOfKind(int32_t baseGameDataId) const {
    for (int32_t i = 0, n = MachineCount(); i < n; ++i)
        if (MachineState(i) == 1 && MachineBaseGameDataId(i) == baseGameDataId) return true;
    return false;
}

bool StoreScriptWorld::HasPlacedMachineOfKind(int32_t baseGameDataId) const {
    for (const GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
        if (m != nullptr && m->State() == GameMachine::STATE_NORMAL && m->BaseGameDataId() == baseGameDataId)
            return true;
    return false;
}

// The bounds are tested before the casts, since a negative index cast to size_t would become a
// huge one.
bool StoreScriptWorld::GameSettingLvInfo(int32_t type, int32_t which) const {
    const UserData* store = UserData::Existing();
    if (store == nullptr || type < 0 || type > 2 || which < 0 || which > 1) return false;
    return store->isExistGameSettingLvInfo[static_cast<size_t>(type)][static_cast<size_t>(which)];
}

}  // namespace game
