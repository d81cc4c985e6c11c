// Owned titles as the table rows see them, and the new marks of a new game.

#include "gamedata/GameData.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

bool UserData::IsGameDataShown(const GameData& title) const {
    for (const GameMachine* m : gameMachineList_.List())
        if (m != nullptr && m->GetGameData() == &title) return true;
    return false;
}

void UserData::RefreshNewGameData() {
    OffEventFlg(EVENTFLG_MOVETENANT_NEW);
}

}  // namespace game
