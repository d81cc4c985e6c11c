/*
 * Looks up the running game's people, map and screen afresh for each script request and answers
 * with a neutral value when a piece is absent. The static lookups hand out plain pointers that the
 * caller does not own.
 */
#include "screen/ScriptWorldGame.h"

#include "screen/GameForm.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

HumanWorld* GameScriptWorld::People() {
    GameSaveWorld* world = AppData::SaveWorld();
    return world != nullptr ? &world->People() : nullptr;
}

Map* GameScriptWorld::CurrentMap() {
    GameSaveWorld* world = AppData::SaveWorld();
    return world != nullptr ? world->CurrentMap() : nullptr;
}

GameForm* GameScriptWorld::Screen() {
    AppData* app = AppData::Peek();
    // The cast gives null both when no form is set and when the form is of another type, so
    // callers need one test.
    return app != nullptr ? dynamic_cast<GameForm*>(app->frmGame_.get()) : nullptr;
}

// The one place where a person's index is checked; the methods below just test the result for
// null.
Human* GameScriptWorld::HumanAt(int32_t i) {
    HumanWorld* people = People();
    if (people == nullptr || i < 0 || i >= people->HumanListCount()) return nullptr;
    return &people->HumanAt(i);
}

void GameScriptWorld::AddPopupMessage(int32_t id, const tfw::String& text) {
    if (GameForm* screen = Screen()) screen->popups_.AddPopupMessage(id, text);
}

int32_t GameScriptWorld::HumanCount() const {
    HumanWorld* people = People();
    return people != nullptr ? people->HumanListCount() : 0;
}

bool GameScriptWorld::IsAura(int32_t i) const {
    const Human* h = HumanAt(i);
    return h != nullptr && h->IsAura();
}

ScriptWorld::Address GameScriptWorld::HumanAddress(int32_t i) const {
    const Human* h = HumanAt(i);
    // The pair -1, -1 stands for no such person.
    if (h == nullptr) return {-1, -1};
    const auto a = h->CellAddress();
    return {a[0], a[1]};
}

void GameScriptWorld::FollowHuman(int32_t i) {
    const Human* h = HumanAt(i);
    if (h == nullptr) return;
    Camera& camera = Camera::GetInstance();
    camera.SetSubPlayer(h);
    if (GameForm* screen = Screen()) screen->ChangeState(GameForm::STATE_CHASE_CHARA);
    // Set after the screen's ChangeState, so the chase state holds whatever that call did to the
    // camera. Without a screen the camera still follows.
    camera.state_ = Camera::STATE_CHASE;
}

std::optional<int32_t> GameScriptWorld::CellTileFlag(int32_t x, int32_t y) const {
    const Map* map = CurrentMap();
    const Mapchip* chip = map != nullptr ? map->GetMapchip(x, y) : nullptr;
    const MapTileRow* row = chip != nullptr ? chip->GetMapchipData() : nullptr;
    // No value means no map, chip or row at this cell, which the caller can tell apart from a flag
    // of 0.
    if (row == nullptr) return std::nullopt;
    return row->flag_;
}

}  // namespace game
