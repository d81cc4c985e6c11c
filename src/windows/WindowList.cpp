/*
 * Reads a list entry back as the kind it was stored as: asking for a number throws on another
 * kind, while asking for a machine answers -1 or null.
 */
#include "windows/WindowList.h"

#include "core/Exception.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

int32_t WindowListEntry::NumberValue() const {
    const int32_t* value = std::get_if<int32_t>(&value_);
    if (value == nullptr) throw tfw::IndexOutOfRangeException(u"the list entry holds no number");
    return *value;
}

int32_t WindowListEntry::MachineUidValue() const {
    const MachineUid* machine = std::get_if<MachineUid>(&value_);
    return machine != nullptr ? machine->uid : -1;
}

GameMachine* WindowListEntry::MachineValue() const {
    const MachineUid* machine = std::get_if<MachineUid>(&value_);
    UserData* store = UserData::Existing();
    if (machine == nullptr || store == nullptr) return nullptr;
    // Searched anew on each call, so the result should be used at once and not kept.
    for (GameMachine* m : store->gameMachineList_.List())
        if (m != nullptr && m->uid_ == machine->uid) return m;
    return nullptr;
}

}  // namespace game
