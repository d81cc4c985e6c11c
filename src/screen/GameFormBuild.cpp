// The game screen's build state: the cell checks, the price, and placing, laying road, removing
// and moving at the camera cell.

#include <algorithm>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpCornerData.h"
#include "screen/GameForm.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "store/BaseGameDataBuild.h"
#include "store/GameMachine.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"
#include "world/RouteSearch.h"

namespace game {

namespace {

using BGD = BaseGameData;
using Address = std::array<int32_t, 2>;

// After a placement, a move or a removal: the live world's machine list (people and the camera
// look machines up in it) and every machine's reachability.
void RecomputeRoutes(Map* map) {
    if (GameSaveWorld* live = AppData::SaveWorld()) live->MachinesReplaced();
    // Reachability is worked out from the map and the machine list as they stand at the call, so
    // callers change both first and call this last.
    if (map != nullptr) RouteSearch::GetInstance().SetTenantRoute(*map, GameMachine::MapMachines());
}

// Stays silent when there is no global state, so the build code also runs without the application
// around it.
void PlaySe(int32_t se) {
    if (AppData* ad = AppData::Peek()) ad->PlaySe(se);
}

// Takes the money without looking at the balance; ConfirmBuild has compared the price with the
// money before ProcBuild gets here. Without a loaded save nothing is charged.
void Pay(int32_t cost) {
    AppData* ad = AppData::Peek();
    if (ad != nullptr && ad->save_) ad->SubMoney(cost, 0);
}

}  // namespace

// Leaves the cell in the shared chBuildAddress, which each call overwrites. After Update_buildable
// it holds the last cell of that sweep, so don't rely on it across calls.
bool GameForm::ChBuild(int32_t ax, int32_t ay, int32_t mode, bool updateHelpMsg) {
    chBuildAddress = {ax, ay};
    return ChBuild(chBuildAddress, mode, updateHelpMsg);
}

// Judges one cell only; ConfirmBuild calls it for each cell a machine will cover. Outside the map,
// or without one, the answer is false with no notice. Modes without a case of their own, such as
// the second road corner, accept any cell of the map.
bool GameForm::ChBuild(const Address& address, int32_t mode, bool updateHelpMsg) {
    Map* map = GetMap();
    if (map == nullptr || !map->InMap(address)) return false;
    Mapchip* cell = map->GetMapchip(address[0], address[1]);
    const MapTileRow* tile = cell->GetMapchipData();
    // A second, separate limit: InMap above guards the cell lookup, while this one decides the
    // out-of-town notice.
    const bool grounds = map->IsInMap(address[0], address[1]);
    const bool baseArea = tile != nullptr && tile->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE;
    // The notice is optional because sweeps over many cells and the camera's own query would
    // otherwise overwrite the help line.
    auto refuse = [&](const char16_t* text) {
        if (updateHelpMsg) BGD::SetHelpMsg(tfw::String(text));
        return false;
    };
    switch (mode) {
        case BGD::TBMODE_B_TENANT:
            // The order of the two tests picks the notice: a cell failing both reports "not
            // selectable" here, but "out of town" in the road mode below.
            if (!baseArea) return refuse(BGD::TBMODE_HELPMSG_NOTSELECT);
            if (!grounds) return refuse(BGD::TBMODE_HELPMSG_OUTTOWN);
            return true;
        case BGD::TBMODE_B_ROAD1:
            if (!grounds) return refuse(BGD::TBMODE_HELPMSG_OUTTOWN);
            if (tile == nullptr || !tile->HasFlag(MapTileRow::FLAG_BUILDABLE_ROAD))
                return refuse(BGD::TBMODE_HELPMSG_NOTSELECT);
            return true;
        // Accepts a cell with no machine on it; ProcBuild looks the machine up and returns when
        // there is none.
        case BGD::TBMODE_D_TENANT:
            return grounds ? true : refuse(BGD::TBMODE_HELPMSG_OUTTOWN);
        // A refusal here sets no notice, even when one was asked for.
        case BGD::TBMODE_M_TENANT1:
            return cell->GetGameMachine() != nullptr;
        case BGD::TBMODE_M_TENANT2: {
            // Setting the machine down where it was picked up is accepted before the area and
            // occupancy tests.
            if (address == BGD::firstSelectAddress) return true;
            // The moved machine's own further cells count as free.
            const MapMachine* moved = nullptr;
            if (const Mapchip* old = map->GetMapchip(BGD::firstSelectAddress[0], BGD::firstSelectAddress[1]))
                moved = old->GetGameMachine();
            // Example: a machine on (4,4) and (5,4), picked up at (4,4), is to cover (5,4) and
            // (6,4). Cell (5,4) still holds the machine itself, so here equals moved and the cell
            // passes; another machine on (6,4) would refuse the move.
            const MapMachine* here = cell->GetGameMachine();
            if (baseArea && (here == nullptr || here == moved)) return true;
            return refuse(BGD::TBMODE_HELPMSG_NOTMOVE);
        }
        default:
            return true;
    }
}

// Marks cells by the current mode, so buildMode must be set before the call. Each mark speaks for
// its own cell: a large machine can still be refused at a marked cell because a neighbouring cell
// it would cover is taken.
void GameForm::Update_buildable() {
    Map* map = GetMap();
    if (map == nullptr) return;
    for (Mapchip& c : map->Cells()) {
        c.flag_ &= ~Mapchip::FLAG_BUILD_ABLE;
        if (ChBuild(c.X(), c.Y(), BGD::buildMode, false)) c.flag_ |= Mapchip::FLAG_BUILD_ABLE;
    }
}

// Goes with every return to STATE_MAIN in the build code, so that no marks stay on the map outside
// the build state.
void GameForm::ClearBuildable() {
    if (Map* map = GetMap())
        for (Mapchip& c : map->Cells()) c.flag_ &= ~Mapchip::FLAG_BUILD_ABLE;
}

GameData* GameForm::GetSelectGame() const {
    // The index decides, not the pointer: during a move buildGameData holds the moved machine's
    // title, yet this returns null. Code that needs that title reads buildGameData directly, as
    // ConfirmBuild does for the covered cells.
    if (BGD::buildGameDataIndex == BGD::TENANTID_DESTRUCT || BGD::buildGameDataIndex == BGD::TENANTID_MOVE)
        return nullptr;
    return BGD::buildGameData;
}

int32_t GameForm::RoadCellsToLay() const {
    const GameData* title = GetSelectGame();
    Map* map = GetMap();
    if (state_ != STATE_BUILD || BGD::buildMode != BGD::TBMODE_B_ROAD2 || title == nullptr || map == nullptr) return 0;
    // The false argument asks for the count alone; ProcBuild passes true to lay the floor.
    return BaseGameDataBuild::BuildRoad(*map, {Camera::camera_address[0], Camera::camera_address[1]},
                                        title->GetBaseGameData(), false);
}

int32_t GameForm::Get_buildCost(const Address& cursor) const {
    const GameData* title = GetSelectGame();
    // Comes before the mode switch, so a location test title costs nothing in whichever mode it is
    // selected.
    if (title != nullptr && title->IsLocationTestGameData()) return 0;
    switch (BGD::buildMode) {
        case BGD::TBMODE_M_TENANT1:
        case BGD::TBMODE_M_TENANT2: return BGD::COST_MOVE;
        case BGD::TBMODE_D_TENANT:
        case BGD::TBMODE_D_ROAD1:
        case BGD::TBMODE_D_ROAD2: return BGD::COST_DESTRUCT;
        case BGD::TBMODE_B_ROAD2: {
            Map* map = GetMap();
            if (title == nullptr || map == nullptr) return 0;
            // The product is formed in 64 bits and then capped: 300,000 a cell over 8,000 cells is
            // 2,400,000,000, above INT32_MAX. ProcBuild caps its payment the same way, so the
            // price checked and the price paid agree.
            const int64_t cost = static_cast<int64_t>(title->GetBuildCost()) *
                                 BaseGameDataBuild::BuildRoad(*map, cursor, title->GetBaseGameData(), false);
            return static_cast<int32_t>(std::min<int64_t>(cost, INT32_MAX));
        }
        default: return title != nullptr ? title->GetBuildCost() : 0;
    }
}

bool GameForm::ConfirmBuild(const Address& address) {
    // Kept from before ProcBuild, which may switch buildMode; the follow-up below must go by the
    // action that was confirmed.
    const int32_t mode = BGD::buildMode;
    GameData* title = GetSelectGame();
    std::vector<Address> cells{address};
    // A machine is checked on every cell it will cover.
    if ((mode == BGD::TBMODE_B_TENANT || mode == BGD::TBMODE_M_TENANT2) && BGD::buildGameData != nullptr)
        cells = GameMachine::CoveredCells(BGD::buildGameData->GetBaseGameData().mapchipPattern_, 0, address);
    // Modes up to TBMODE_B_ROAD2 place something and so need a title; without one the select is
    // refused. Removing and moving have no title by design and go on to the cell checks. The
    // comparison depends on the numbering of the modes.
    const bool untested = title == nullptr && mode <= BGD::TBMODE_B_ROAD2;
    if (!untested)
        for (const Address& a : cells)
            if (!ChBuild(a, mode, true)) return false;
    if (untested) return false;
    // Must be read before ProcBuild, because laying a floor changes how many cells are left to
    // change.
    const int32_t cost = Get_buildCost(address);
    // A price equal to the money passes: 500 against 500 builds, 500 against 499 raises the event.
    // A price of 0 skips the comparison, so free actions work even with a negative balance.
    if (cost >= 1 && cost > Money()) {
        Services().ExecEvent(EVENT_MONEY_LACK, tfw::String());
        return false;
    }
    ProcBuild(address, BGD::buildMapchipFrame);
    SetAllDraw();
    // The state is tested again because ProcBuild leaves the build state itself after placing a
    // developed title.
    if (mode == BGD::TBMODE_B_TENANT && title != nullptr && state_ == STATE_BUILD) {
        if (title->IsLocationTestGameData()) {
            Services().ExecEvent(EVENT_LOCATE_PLACED, tfw::String());
            // The test starts (again, for a second placement) with this week.
            if (udat_ != nullptr) {
                udat_->ChangeDevelParamState(UserData::DEVELPARAMSTATE_LOCATIONTEST);
                udat_->develParam_[UserData::DEVELPARAM_STARTWEEKNUM] = udat_->GetGameStartWeekNum();
            }
            ChangeState(STATE_MAIN);
            // An ordinary title stays selected for further copies until the next one can't be
            // paid; Money() is read after the payment. With a price of 300, starting from 700
            // leaves 400 and the state goes on; the second copy leaves 100 and ends it.
            ClearBuildable();
        } else if (title->setInfo_ == 0 && title->GetBuildCost() >= 1 && title->GetBuildCost() > Money()) {
            ChangeState(STATE_MAIN);
            ClearBuildable();
        }
    }
    return true;
}

// Carries out the action without checking cells or money again, so go through ConfirmBuild. Laying
// floor and moving take two selects: the first stores a cell and switches to the second mode, the
// second acts and switches back.
void GameForm::ProcBuild(const Address& address, int32_t mapchipFrame) {
    Map* map = GetMap();
    Mapchip* cell = map != nullptr ? map->GetMapchip(address[0], address[1]) : nullptr;
    if (cell == nullptr) return;
    GameData* title = GetSelectGame();
    switch (BGD::buildMode) {
        case BGD::TBMODE_B_TENANT: {
            if (title == nullptr) return;
            GameMachine& placed = BaseGameDataBuild::Build(address, *title, mapchipFrame, true);
            // A machine with a build time re-evaluates its corner when it is finished; one without
            // stands at once, so its corner is looked at now.
            if (placed.State() != MapMachine::STATE_BUILD)
                SpCornerMap::Update_spCorner(address[0], address[1]);
            BGD::SetHelpMsg(tfw::String(BGD::TBMODE_HELPMSG_BUILD));
            PlaySe(SE_BUILD);
            Pay(title->IsLocationTestGameData() ? 0 : title->GetBuildCost());
            RecomputeRoutes(map);
            // Developed titles are held in numbered stock: placing takes one and ends the build
            // state, and removing such a machine adds one back.
            if (title->setInfo_ == GameData::SETINFO_DEVELOP) {
                title->SubNum(1);
                ChangeState(STATE_MAIN);
                ClearBuildable();
                SetAllDraw();
            }
            break;
        }
        case BGD::TBMODE_B_ROAD1:
            BGD::BuildRoadFirstSelect(address);
            BGD::ChangeTBMode(BGD::TBMODE_B_ROAD2);
            break;
        case BGD::TBMODE_B_ROAD2: {
            if (title == nullptr) return;
            // Lays the floor and returns the number of cells changed, which is what gets paid: 12
            // cells at 50 each cost 600.
            const int32_t n = BaseGameDataBuild::BuildRoad(*map, address, title->GetBaseGameData(), true);
            BGD::ChangeTBMode(BGD::TBMODE_B_ROAD1);
            if (n == 0) {
                // The floor there is already this floor: nothing laid, nothing paid.
                BGD::SetHelpMsg(tfw::String(u"変わるマスがありません"));
                break;
            }
            Pay(static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(n) * title->GetBuildCost(), INT32_MAX)));
            BGD::SetHelpMsg(tfw::String(BGD::TBMODE_HELPMSG_BUILD));
            PlaySe(SE_BUILD);
            break;
        }
        case BGD::TBMODE_D_TENANT: {
            GameMachine* m = BaseGameDataBuild::MachineAt(address);
            if (m == nullptr) return;
            // Fetched before the removal, while the machine can still be asked for its title.
            GameData* owned = m->GetGameData();
            if (owned != nullptr && owned->IsLocationTestGameData()) {
                Services().ExecEvent(EVENT_LOCATIONTEST_NOTDESTRUCT, tfw::String());
                return;
            }
            if (owned != nullptr && owned->setInfo_ == GameData::SETINFO_DEVELOP) owned->AddNum(1);
            DestructGameMachine(address, owned, cell, true);
            break;
        }
        case BGD::TBMODE_M_TENANT1: {
            GameMachine* m = BaseGameDataBuild::MachineAt(address);
            if (m == nullptr) return;
            if (m->GetGameData() != nullptr && m->GetGameData()->IsLocationTestGameData()) {
                Services().ExecEvent(EVENT_LOCATIONTEST_NOTMOVE, tfw::String());
                return;
            }
            // The second step needs this title: ConfirmBuild takes the covered cells from it.
            BGD::buildGameData = m->GetGameData();
            BGD::MoveTenantFirstSelect(address);
            BGD::ChangeTBMode(BGD::TBMODE_M_TENANT2);
            // Both calls read buildMode, so they follow the mode change. The rotate update is
            // forced because the cursor has not moved, while facings are offered only from this
            // mode on.
            Update_buildable();
            Update_rotateInfo(true);
            break;
        }
        case BGD::TBMODE_M_TENANT2: {
            // A copy, since the shared address may change during the move and the old cell is
            // still needed for the corner update at the end.
            const Address from = BGD::firstSelectAddress;
            // The player's facing counts only where there was a choice. With one offered facing or
            // none, the cell's own facing is used.
            const int32_t frame = GetBuildRotateList(address[0], address[1]).size() > 1
                                      ? BGD::buildMapchipFrame
                                      : SpCornerMap::GetSetMathDirectInfo(*cell);
            // On failure the mode stays at the second step with nothing paid, so another cell can
            // be tried.
            if (BaseGameDataBuild::MoveTenant(from, address, frame) == nullptr) {
                BGD::SetHelpMsg(tfw::String(BGD::TBMODE_HELPMSG_NOTMOVE));
                return;
            }
            BGD::ChangeTBMode(BGD::TBMODE_M_TENANT1);
            Update_buildable();
            PlaySe(SE_BUILD);
            RecomputeRoutes(map);
            Pay(BGD::COST_MOVE);
            SpCornerMap::Update_spCorner(from[0], from[1]);
            break;
        }
        default: break;
    }
}

// Does nothing at all without a title. With isGameForm false the machine goes without notice,
// sound or payment.
void GameForm::DestructGameMachine(const Address& address, GameData* title, Mapchip* cell, bool isGameForm) {
    if (title == nullptr) return;
    BaseGameDataBuild::DestructTenant(address, 1);
    SetAllDraw();
    if (isGameForm) {
        BGD::SetHelpMsg(tfw::String(BGD::TBMODE_HELPMSG_DESTRUCT));
        PlaySe(SE_DESTRUCT);
        Pay(0);
    }
    // Keeps the camera from holding on to a machine that has just been removed.
    Camera::GetInstance().SetSubGameMachine(nullptr);
    RecomputeRoutes(GetMap());
    if (cell != nullptr) SpCornerMap::Update_spCorner(cell->X(), cell->Y());
}

// Returns a shared list that the next call clears and refills; take the size or a copy if it must
// outlast another call.
const std::vector<int32_t>& GameForm::GetBuildRotateList(int32_t ax, int32_t ay) {
    buildRotateList.clear();
    if (BGD::buildMode != BGD::TBMODE_B_TENANT && BGD::buildMode != BGD::TBMODE_M_TENANT2) return buildRotateList;
    Map* map = GetMap();
    if (map == nullptr) return buildRotateList;
    struct Side {
        int32_t dx, dy, frame;
    };
    // Each frame belongs to the neighbour with road, and the row order is the order the rotate key
    // steps through. Road at (x, y+1) and (x+1, y) gives the list {2, 1}.
    static constexpr Side kSides[4] = {{0, 1, 2}, {-1, 0, 3}, {0, -1, 0}, {1, 0, 1}};
    for (const Side& s : kSides) {
        const Mapchip* n = map->GetMapchip(ax + s.dx, ay + s.dy);
        const MapTileRow* tile = n != nullptr ? n->GetMapchipData() : nullptr;
        if (tile != nullptr && tile->HasFlag(MapTileRow::FLAG_ROAD)) buildRotateList.push_back(s.frame);
    }
    return buildRotateList;
}

void GameForm::RotateBuildFrame(const Address& address) {
    const std::vector<int32_t>& list = GetBuildRotateList(address[0], address[1]);
    if (list.size() < 2) return;
    // A current facing that isn't in the list counts as the first entry. With {2, 1}, facing 2
    // turns to 1 and 1 wraps back to 2, while 0 also turns to 1.
    size_t at = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == BGD::buildMapchipFrame) at = i;
    BGD::buildMapchipFrame = list[(at + 1) % list.size()];
    stateCnt_ = 0;
}

// The second step of a road or a move goes back to the first; from a first step the build state
// ends.
void GameForm::CancelBuild() {
    switch (BGD::buildMode) {
        case BGD::TBMODE_B_ROAD2: BGD::ChangeTBMode(BGD::TBMODE_B_ROAD1); break;
        case BGD::TBMODE_D_ROAD2: BGD::ChangeTBMode(BGD::TBMODE_D_TENANT); break;
        case BGD::TBMODE_M_TENANT2:
            BGD::ChangeTBMode(BGD::TBMODE_M_TENANT1);
            Update_buildable();
            break;
        default:
            if (BGD::buildMode == BGD::TBMODE_B_TENANT && GetSelectGame() != nullptr &&
                GetSelectGame()->IsLocationTestGameData())
                Services().ExecEvent(EVENT_LOCATE_CANCEL, tfw::String());
            ChangeState(STATE_MAIN);
            ClearBuildable();
            break;
    }
}

void GameForm::Update_rotateInfo(bool isSoftKeyUpdate) {
    Map* map = GetMap();
    const Address at{Camera::camera_address[0], Camera::camera_address[1]};
    Mapchip* cell = map != nullptr ? map->GetMapchip(at[0], at[1]) : nullptr;
    if (cell == nullptr) return;
    const MapTileRow* tile = cell->GetMapchipData();
    const bool rotatable = cell->GetGameMachine() != nullptr ||
                           (tile != nullptr && tile->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE);
    const size_t offered = GetBuildRotateList(at[0], at[1]).size();
    const auto& labels = AppData::softLabels_();
    const tfw::String& rotate = labels.at(AppData::SOFT_INVERSION);
    // The default facing is set only on a new cell or on request. Doing it every pass would undo
    // the player's rotation at once.
    if (isSoftKeyUpdate || at != Camera::camera_address_old) {
        BGD::buildMapchipFrame = SpCornerMap::GetSetMathDirectInfo(*cell);
        const bool showsRotate = GetLeftSoftLabel() == rotate;
        if (rotatable && offered > 1) {
            if (!showsRotate) SetSoftLabel(rotate, labels.at(AppData::SOFT_MODORU), tfw::String(), tfw::String());
        } else if (showsRotate) {
            SetSoftLabel(labels.at(AppData::SOFT_NONE), labels.at(AppData::SOFT_MODORU), tfw::String(), tfw::String());
        }
    }
    // Comes after the default facing, so a key press in the pass that reaches a new cell turns
    // from that cell's default.
    if (offered >= 2 && Services().SoftKey(AppData::SOFT_INVERSION)) RotateBuildFrame(at);
}

bool GameForm::StartBuild(GameData& title, int32_t titleIndex) {
    // Refused before any shared build value is written, so the earlier selection stays intact.
    if (title.IsDevelopGameData() && title.haveNum_ <= 0) {
        Services().ExecEvent(EVENT_DEVELMACHINE_ONLY1, tfw::String());
        return false;
    }
    // The index and the title are set together, since GetSelectGame reads both, and before the
    // mode and the marks that build on them.
    BGD::buildGameDataIndex = titleIndex;
    BGD::buildGameData = &title;
    BGD::buildMapchipFrame = 0;
    const bool road = title.GetBaseGameData().buildType_ == BGD::BUILDTYPE_ROAD;
    BGD::ChangeTBMode(road ? BGD::TBMODE_B_ROAD1 : BGD::TBMODE_B_TENANT);
    Update_buildable();
    // After the state's own labels, so that a rotatable cursor cell shows its rotate label at once.
    ChangeState(STATE_BUILD);
    Update_rotateInfo(true);
    if (title.IsLocationTestGameData()) Services().ExecEvent(EVENT_LOCATE_START, tfw::String());
    return true;
}

bool GameForm::StartDestruct() {
    BGD::buildGameDataIndex = BGD::TENANTID_DESTRUCT;
    BGD::ChangeTBMode(BGD::TBMODE_D_TENANT);
    ChangeState(STATE_BUILD);
    const auto& labels = AppData::softLabels_();
    // Set after ChangeState so that these labels replace the state's own.
    SetSoftLabel(labels.at(AppData::SOFT_NONE), labels.at(AppData::SOFT_MODORU), tfw::String(), tfw::String());
    return true;
}

bool GameForm::StartMove() {
    // An early refusal on entry; ConfirmBuild compares the price again at each select, as the
    // money can fall while the state lasts.
    if (Money() < BGD::COST_MOVE) {
        Services().ExecEvent(EVENT_MONEY_LACK, tfw::String());
        return false;
    }
    BGD::buildGameDataIndex = BGD::TENANTID_MOVE;
    BGD::ChangeTBMode(BGD::TBMODE_M_TENANT1);
    Update_buildable();
    ChangeState(STATE_BUILD);
    return true;
}

void GameForm::BuildPass() {
    BGD::UpdateHelpMsg();
    // Runs before the select, so that a machine confirmed in this pass gets the facing of the cell
    // under the cursor.
    Update_rotateInfo(false);
    for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List()) m->Update_fukidashi();
    const Address cursor{Camera::camera_address[0], Camera::camera_address[1]};
    if (Services().SelectPulsed()) ConfirmBuild(cursor);
    // The state is read again because the select may just have ended it; a cancel in the same pass
    // would then act on a build state already left.
    if (state_ == STATE_BUILD && Services().SoftKey(AppData::SOFT_MODORU)) CancelBuild();
}

}  // namespace game
