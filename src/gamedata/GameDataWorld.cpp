/*
 * Keeps the one installed world pointer and falls back to a shared default object while it is
 * null.
 */
#include "gamedata/GameDataWorld.h"

#include "core/Exception.h"

namespace game {

namespace {

GameDataWorld* installed = nullptr;

int32_t Draw(tfw::JRandom& random, int32_t n) {
    if (n < 1) throw tfw::ArgumentOutOfRangeException("random range below 1");
    return random.NextInt(n);
}

}  // namespace

GameDataWorld::GameDataWorld() : appRandom_(0) {}

GameDataWorld& GameDataWorld::Current() {
    if (installed) return *installed;
    // Built on the first call with nothing installed, then kept, so its stream position carries
    // over between calls.
    static GameDataWorld neutral;
    return neutral;
}

GameDataWorld* GameDataWorld::Install(GameDataWorld* world) {
    GameDataWorld* previous = installed;
    installed = world;
    return previous;
}

int32_t GameDataWorld::AppRandom(int32_t n) {
    return Draw(appRandom_, n);
}

}  // namespace game
