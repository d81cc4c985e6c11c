// What a finished game carries over into the next new game.

#include "store/UserData.h"

namespace game {

void UserData::ReflectContinueGameData() {}

}  // namespace game
