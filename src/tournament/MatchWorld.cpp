/*
 * Keeps the bound match world and painter as plain pointers and answers with a neutral object
 * while one is null. Binding takes no ownership, so a bound object must outlive its binding.
 */
#include "tournament/MatchWorld.h"

#include "gamedata/GameDataWorld.h"
#include "tournament/MatchPainter.h"

namespace game {

namespace {
MatchWorld neutralWorld;
MatchWorld* boundWorld = nullptr;
MatchPainter neutralPainter;
MatchPainter* boundPainter = nullptr;
}  // namespace

bool MatchWorld::CheckAlreadyEvent(int32_t eventId) {
    return GameDataWorld::Current().CheckAlreadyEvent(eventId);
}

void MatchWorld::ExecEvent(int32_t eventId) {
    GameDataWorld::Current().ExecEvent(eventId);
}

MatchWorld& MatchWorld::Current() noexcept {
    return boundWorld ? *boundWorld : neutralWorld;
}

// Returns null when nothing was bound, so handing the result back to Bind also restores the
// neutral state.
MatchWorld* MatchWorld::Bind(MatchWorld* world) noexcept {
    MatchWorld* before = boundWorld;
    boundWorld = world;
    return before;
}

MatchPainter& MatchPainter::Current() noexcept {
    return boundPainter ? *boundPainter : neutralPainter;
}

MatchPainter* MatchPainter::Bind(MatchPainter* painter) noexcept {
    MatchPainter* before = boundPainter;
    boundPainter = painter;
    return before;
}

}  // namespace game
