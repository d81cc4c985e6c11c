// Walking and target choice: the straight step, choosing the next target with its route,
// going home, the recovery of someone who found no way home, and a member following its leader.

#include <cmath>
#include <exception>
#include <string>

#include "core/JString.h"
#include "core/Log.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "store/HumanWorld.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/RouteSearch.h"

namespace game {

namespace {

// Candidate lists of the target choice; the next choice rebuilds them.
std::vector<HumanMachine*> nextUseList;
// Like nextUseList, shared by everybody and valid only within one choice: DecideNextPoint2 fills
// the lists and GetMapchip2 reads them straight afterwards. The pointers are not owned and must
// not be relied on later.
std::vector<HumanMachine*> nextMedalList;
std::vector<HumanMachine*> nextMedalExchangeList;
// Points into the map's own cells; filled and drawn from within a single GOMODE_MOVEONLY choice.
std::vector<Mapchip*> mapchipList;
// Copies of the entrance addresses that are far enough away, rebuilt for each GOMODE_PASSER
// choice.
std::vector<std::array<int32_t, 2>> tempGoList;

// A machine is walked to by way of its first cell. No machine, or one without cells, gives null,
// which callers treat as having no target.
Mapchip* FirstCell(HumanMachine* m) {
    if (m == nullptr || m->Mapchips().empty()) return nullptr;
    return m->Mapchips()[0];
}

// Each candidate enters nextUseList, and the two medal lists hold subsets of it. GetMapchip2
// relies on this when it lets one kind of machine count only if the other is present.
void AddCandidate(HumanMachine* m, int32_t playHow) {
    nextUseList.push_back(m);
    if (playHow == HumanMachine::PLAYHOW_MEDAL) nextMedalList.push_back(m);
    if (playHow == HumanMachine::PLAYHOW_MEDAL_EXCHANGE) nextMedalExchangeList.push_back(m);
}

}  // namespace

// Chooses a goal cell, searches a route to it, records the goal and turns the person towards the
// first step. False means there is no route to walk, whether the map, start, goal or path was
// lacking.
bool Human::SetGoTenant2(int32_t goMode) {
    Map* map = GetMap();
    if (map == nullptr) return false;
    Mapchip* start = map->GetMapchip(address_[0], address_[1]);
    if (start == nullptr) return false;
    Mapchip* goal = DecideNextPoint2(goMode);
    // A clerk without a goal, for instance because GetMapchip2 gave it new work and returned null,
    // strolls to a random cell instead. Anyone else gives up here.
    if (goal == nullptr && charaType_ == CHARATYPE_CLERK) goal = DecideNextPoint2(GOMODE_MOVEONLY);
    if (goal == nullptr) return false;

    // One search object serves everybody, so the search and the tracing of its result must follow
    // each other for the same person.
    RouteSearch& search = RouteSearch::GetInstance();
    search.RouteSearchMain2(*map, *this, start, goal, 0);
    try {
        if (!search.SetRouteData(*this, start, goal)) return false;
    } catch (...) {
        // A route that could not be traced is no route: the caller sends the person home.
        std::string line = "SetGoTenant2: route error line " + std::to_string(RouteSearch::error_line) +
                           " loop " + std::to_string(RouteSearch::loop_cnt);
        if (goal->gameMachine_ != nullptr) line += " machine uid " + std::to_string(goal->gameMachine_->Uid());
        tfw::Log::Info(tfw::String::FromUtf8(line), std::current_exception());
        // The exception may have come halfway through tracing, so whatever was stored of the route
        // is dropped.
        ResetRouteData();
        return false;
    }
    // Done only once the route stands, so a failed attempt leaves the previously recorded goal
    // untouched.
    SetCharaUseTenantData(*goal);
    if (!routeData_.empty()) {
        const Address& first = routeData_.front();
        int32_t d = direct_;
        // A difference in x decides before y is looked at. From {5, 5}, a first step to {5, 6}
        // faces up and one to {6, 5} faces right; a first step on the person's own cell keeps the
        // facing.
        if (first[0] == address_[0]) {
            if (first[1] > address_[1]) d = GameUtil::DIRECT_UP;
            else if (first[1] < address_[1]) d = GameUtil::DIRECT_DOWN;
        } else {
            d = first[0] > address_[0] ? GameUtil::DIRECT_RIGHT : GameUtil::DIRECT_LEFT;
        }
        // The count restarts only on a real turn. Followers take their speed from the leader's
        // directCnt_ in Proc_subMove, so resetting it needlessly would slow them down.
        if (d != direct_) {
            direct_ = d;
            directCnt_ = 0;
        }
    }
    return true;
}

// Records the goal as cell address and ids, not as a pointer. A cell without a machine stores -1
// in both ids, so nothing of an earlier target remains.
void Human::SetCharaUseTenantData(const Mapchip& cell) {
    useTenant_[USET_AX] = cell.address_[0];
    useTenant_[USET_AY] = cell.address_[1];
    if (cell.gameMachine_ != nullptr) {
        useTenant_[USET_TDATAID] = cell.gameMachine_->BaseGameDataId();
        useTenant_[USET_TUID] = cell.gameMachine_->Uid();
    } else {
        useTenant_[USET_TDATAID] = -1;
        useTenant_[USET_TUID] = -1;
    }
}

void Human::GoHome() {
    // Someone sent home in the middle of a jump is put back on the ground.
    pos_.SetY(0);
    flag_ &= ~(FLG_NOTDISP | FLG_MOVESTOP);
    // FLG_GOHOME also tells GetMapchip2 not to ask for the CF_ID_RETURN bubble again.
    flag_ |= FLG_ANIME | FLG_GOHOME;
    // FLG_RETURN makes members outside the store ask for the returning bubble rather than the
    // arriving one.
    if (Group* g = GetGroup())
        for (int32_t i = 0; i < g->SubCount(); ++i)
            if (Human* h = g->GetSub(i)) h->flag_ |= FLG_RETURN;
    // The machine is looked up from the leader's address, and this person is taken off its users.
    if (const Human* leader = GetLeader())
        if (HumanMachine* m = GetUsingGameMachineFromAddress(*leader)) m->RemoveGameMachineUseHuman(*this);
    // Has to come before the commands below are added, or it would wipe them out too.
    ClearScript();
    state_ = STATE_GOHOME;
    stateCnt_ = 0;
    animeIndex_ = 0;
    // Queued ahead of the walk, so the person waits first and leaves afterwards.
    if ((flag_ & FLG_GOHOME_NOTRETURN) != 0) AddCommandWait(120);
    AddCommandGoTenant(GOMODE_GOHOME);
}

// Brings a person who is outside the store's rectangle back to its nearest cell. Only pos_ changes
// here; the person's pass derives address_ from it again.
void Human::Proc_moveInStore() {
    if (world_ == nullptr) return;
    // y grows upwards: the left-top corner holds the smallest x and the largest y, the
    // right-bottom corner the reverse. The tests below depend on that.
    const Address lt = world_->GetInStoreLTAddress();
    const Address rb = world_->GetInStoreRBAddress();
    const bool inside = address_[0] >= lt[0] && address_[0] <= rb[0] && address_[1] >= rb[1] && address_[1] <= lt[1];
    if (inside) return;
    // Each axis is clamped by itself. In a store spanning x 2 to 9 and y 1 to 8, {11, 4} becomes
    // {9, 4}.
    const int32_t x = address_[0] < lt[0] ? lt[0] : (address_[0] > rb[0] ? rb[0] : address_[0]);
    const int32_t y = address_[1] < rb[1] ? rb[1] : (address_[1] > lt[1] ? lt[1] : address_[1]);
    Map::GetGlobalPosFromAddressCenter(x, y, pos_);
}

// Moves a member one step towards its place in the formation around the leader. Without a leader
// or a place in the formation it stays where it is.
void Human::Proc_subMove() {
    Group* g = GetGroup();
    const Human* leader = g != nullptr ? g->GetLeader() : nullptr;
    if (leader == nullptr) return;
    goalPos_.SetX(leader->pos_.GetX());
    goalPos_.SetZ(leader->pos_.GetZ());
    // Both indexes are used unchecked, so dataIndex_ and formation_ must name an existing entry.
    const auto& forms = Group::INIT_DIS()[static_cast<size_t>(g->dataIndex_)][static_cast<size_t>(g->formation_)];
    // Followers count from 1: groupOlder_ 1 takes slot 0, and 0 has no slot.
    const int32_t slot = groupOlder_ - 1;
    if (slot < 0 || slot >= static_cast<int32_t>(forms.size())) return;
    const Group::Offset& o = forms[static_cast<size_t>(slot)];
    float ox = 0, oz = 0;
    // Offsets are written for a leader facing 0 and turned by quarters for the rest. An offset of
    // x 10, z -20 stays so at facing 0 and becomes x -20, z -10 at facing 1: behind the leader
    // both times.
    switch (leader->direct_) {
        case 0: ox = o[0]; oz = o[2]; break;
        case 1: ox = o[2]; oz = -o[0]; break;
        case 2: ox = -o[0]; oz = -o[2]; break;
        case 3: ox = -o[2]; oz = o[0]; break;
        default: break;
    }
    TMEP_GOAL_GSUB.Set(leader->pos_.GetX() + ox, leader->pos_.GetY(), leader->pos_.GetZ() + oz);
    const float e = std::fabs(TMEP_GOAL_GSUB.GetX() - pos_.GetX());
    const float f = std::fabs(TMEP_GOAL_GSUB.GetZ() - pos_.GetZ());
    MOVE_DIS.Set(e, 0, f);
    const int32_t n = leader->directCnt_;
    // Percent of MOVE_SPEED, rising over the 6 passes after the leader turns: 30 at count 0, 72 at
    // 3 (255 / 6 gives 42 in whole numbers) and 115 from 6 on. Going above 100 lets a member catch
    // up.
    const int32_t c = n < 0 ? 30 : (n > 6 ? 115 : n * 85 / 6 + 30);
    float s = static_cast<float>(c) * MOVE_SPEED / 100.0f;
    const float most = e > f ? e : f;
    // Limiting the step to the longer distance keeps either axis from passing the goal.
    if (s > most) s = most;
    // The step is shared out in proportion to the distances: with e 30, f 10 and s 4, x gets 3 and
    // z gets 1. Standing exactly on the place would divide by zero, hence the test.
    float vx = e + f == 0 ? 0.0f : s * e / (e + f);
    float vz = e + f == 0 ? 0.0f : s * f / (e + f);
    // e and f carry no sign, so the direction is put back here.
    if (pos_.GetX() > TMEP_GOAL_GSUB.GetX()) vx = -vx;
    if (pos_.GetZ() > TMEP_GOAL_GSUB.GetZ()) vz = -vz;
    v_.SetX(vx);
    v_.SetZ(vz);
    pos_.SetX(pos_.GetX() + vx);
    pos_.SetZ(pos_.GetZ() + vz);
}

// Gathers what the person could go to, then leaves the pick to GetMapchip2. GOMODE_MOVEONLY is
// settled here without touching the machine lists. Null means no target.
Mapchip* Human::DecideNextPoint2(int32_t goMode) {
    Map* map = GetMap();
    if (map == nullptr || world_ == nullptr) return nullptr;
    if (goMode == GOMODE_MOVEONLY) {
        mapchipList.clear();
        for (Mapchip& c : map->Cells()) {
            if (c.gameMachine_ != nullptr) continue;
            const MapTileRow* row = c.GetMapchipData();
            if (row != nullptr && (row->HasFlag(MapTileRow::FLAG_ROAD) ||
                                   row->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE))
                mapchipList.push_back(&c);
        }
        if (mapchipList.empty()) return nullptr;  // nothing to draw from
        return mapchipList[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(mapchipList.size())))];
    }
    // All three are emptied together, because GetMapchip2 reads them as one picture of the store.
    nextUseList.clear();
    nextMedalList.clear();
    nextMedalExchangeList.clear();
    for (int32_t i = 0; i < world_->MachineListCount(); ++i) {
        HumanMachine* m = world_->MachineAt(i);
        if (m == nullptr || m->State() == MapMachine::STATE_BUILD) continue;
        // Leaves out the machine whose base cell the person is standing on, so it is not picked as
        // its own next target.
        if (m->BaseAddress() == address_) continue;
        if (const GameMachine* gm = m->AsGameMachine()) {
            // A store machine's crane check, PlayInfo and PlayHow from one look-up of its kind
            // (each of its own answers looks the kind up again); the crane check looks first and
            // fails as it would.
            const BaseGameData& kind = gm->GetBaseGameData();
            if (kind.GetInfoType() == BaseGameData::INFOTYPE_UFO && gm->CranePrizeLacking()) continue;
            // The first target of a visit has to be a game machine. If none qualifies, the list
            // stays empty and the person is sent home below.
            if (cntUseTenant_ == 0 && kind.playInfo_ != HumanMachine::PLAYINFO_GAMEMACHINE) continue;
            AddCandidate(m, kind.playHow_);
            continue;
        }
        // The same tests in the same order as for store machines above; a new condition belongs in
        // both branches.
        if (m->IsCreanGameLackPrize()) continue;
        if (cntUseTenant_ == 0 && m->PlayInfo() != HumanMachine::PLAYINFO_GAMEMACHINE) continue;
        AddCandidate(m, m->PlayHow());
    }
    // Skips the question of leaving, so a person in this mode is not sent home between exchange
    // and play.
    if (goMode == GOMODE_GOMEDAL_AFTER_MEDALEXCANGE) return GetMapchip2(goMode);
    // Asked before the list is looked at, so whether it draws a random number does not depend on
    // the machines present.
    const bool leave = IsReturn();
    return GetMapchip2(nextUseList.empty() || leave ? GOMODE_GOHOME : goMode);
}

// Decides whether a guest ends the visit. Clerks, and people who have used nothing yet, stay.
bool Human::IsReturn() {
    if (cntUseTenant_ == 0 || charaType_ == CHARATYPE_CLERK) return false;
    const GuestData* row = GetCharaData();
    int32_t chance = 0;  // without a guest row only the visit's length sends the guest home
    if (row != nullptr) {
        const int32_t f = row->GetParam(GuestData::PARAM_FIRE);
        const auto& table = GuestData::FIRE_RETURN_DATA;
        chance = table.back()[1];
        // Takes the first row whose limit is above the value, so limits must rise. With rows {30,
        // 50} and {60, 20}, a value of 30 passes the first and gets 20; 90 matches none and keeps
        // the last row's chance set above.
        for (const auto& r : table)
            if (r[0] > f) {
                chance = r[1];
                break;
            }
    }
    if (GameUtil::Random(100) < chance) return true;
    // From the fifth use on the guest leaves whatever the draw said.
    return cntUseTenant_ >= 5;
}

// Turns a mode and the gathered lists into one cell. Going home and passing by use the map's
// entrances; the rest is a weighted draw over the machines.
Mapchip* Human::GetMapchip2(int32_t goMode) {
    Map* map = GetMap();
    if (map == nullptr) return nullptr;
    auto markGroupReturn = [&] {
        if (Group* g = GetGroup())
            for (int32_t i = 0; i < g->SubCount(); ++i)
                if (Human* h = g->GetSub(i)) h->flag_ |= FLG_RETURN;
    };
    const auto& entrances = map->appearPoint_;
    const auto entranceCell = [&](size_t i) -> Mapchip* {
        return map->GetMapchip(entrances[i][0], entrances[i][1]);
    };
    if (goMode == GOMODE_GOHOME) {
        markGroupReturn();
        if (charaType_ == CHARATYPE_CLERK) {
            // Clearing comes first so that the command DecideClerkWork adds survives. The null
            // then tells the caller there is no exit to walk to.
            ClearScript();
            DecideClerkWork(CHFROM_NONE_GAMEMACHINE);
            return nullptr;
        }
        const size_t n = entrances.size();
        if (n == 0) return nullptr;
        // Someone already on an entrance goes to the next one, wrapping round: of three, index 2
        // leads to 0. A lone entrance leads to itself.
        for (size_t i = 0; i < n; ++i)
            if (entrances[i] == address_) return entranceCell((i + 1) % n);
        if (charaType_ == CHARATYPE_GUEST && (flag_ & FLG_GOHOME) == 0) Regist_charaFukidashi(CF_ID_RETURN, 0);
        return entranceCell(static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(n))));
    }
    // With no medal machine in the list this falls through to the weighted draw.
    if (goMode == GOMODE_GOMEDAL_AFTER_MEDALEXCANGE && !nextMedalList.empty())
        return FirstCell(nextMedalList[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(nextMedalList.size())))]);
    if (goMode == GOMODE_PASSER) {
        markGroupReturn();
        tempGoList.clear();
        // The minimum distance of 5 rules out the entrance the person is standing at or near.
        for (const auto& e : entrances)
            if (GetAddressDis(e, address_) >= 5) tempGoList.push_back(e);
        if (tempGoList.empty()) return nullptr;  // no far entrance: no target
        const Address& e = tempGoList[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(tempGoList.size())))];
        return map->GetMapchip(e[0], e[1]);
    }
    if (nextUseList.empty()) return nullptr;
    const Human* leader = GetLeader();
    const GuestData* leaderRow = leader != nullptr ? leader->GetCharaData() : nullptr;
    // Medals are counted on the leader's guest row; a missing leader or row counts as having none.
    const bool noMedals = leaderRow == nullptr || leaderRow->medal_[GuestData::MEDAL_NUM] < 1;
    // Drawn once for the whole list, so all weights in a choice are made the same way.
    const bool fixedRate = GameUtil::Random(100) < 70;
    std::vector<int32_t> weights;
    int64_t sum = 0;
    for (HumanMachine* m : nextUseList) {
        int32_t w = m->SetHumanSelectRateValue(*this, fixedRate);
        // Without medals a medal machine still counts if there is an exchange, because the pick is
        // then redirected below. An exchange in turn counts only if there is a medal machine to
        // play.
        if (m->PlayHow() == HumanMachine::PLAYHOW_MEDAL && noMedals && nextMedalExchangeList.empty()) w = 0;
        if (m->PlayHow() == HumanMachine::PLAYHOW_MEDAL_EXCHANGE && nextMedalList.empty()) w = 0;
        if (w < 0) w = 0;
        // Zeros are stored too, keeping weights[i] in step with nextUseList[i].
        weights.push_back(w);
        sum += w;
    }
    // The 64-bit sum cannot overflow here, and a total that Random's int32_t could not hold is
    // refused.
    if (sum <= 0 || sum > INT32_MAX) return nullptr;
    int32_t p = GameUtil::Random(static_cast<int32_t>(sum));
    HumanMachine* chosen = nullptr;
    for (size_t i = 0; i < nextUseList.size(); ++i) {
        // With weights 30, 0, 50, a draw of 29 picks the first; 30 becomes 0 after it, 0 < 0 fails
        // for the second, and the third is picked. A weight of 0 can therefore never win.
        if (p < weights[i]) {
            chosen = nextUseList[i];
            break;
        }
        p -= weights[i];
    }
    if (chosen == nullptr) return nullptr;
    // Someone without medals is sent to a random exchange instead of the medal machine that was
    // drawn.
    if (chosen->PlayHow() == HumanMachine::PLAYHOW_MEDAL && noMedals) {
        if (nextMedalExchangeList.empty()) return nullptr;
        chosen = nextMedalExchangeList[static_cast<size_t>(
            GameUtil::Random(static_cast<int32_t>(nextMedalExchangeList.size())))];
    }
    return FirstCell(chosen);
}

// Draws the clerk's next work from a list that depends on whether the store has a game, medal or
// crane machine, then queues the walk to it. Without a world it counts as having none.
void Human::DecideClerkWork(int32_t /*chFrom*/) {
    ChangeSeb(SEB_H_WALK);
    clerkParam_ = {};
    bool gameMachine = false;
    if (world_ != nullptr)
        for (int32_t i = 0; i < world_->MachineListCount() && !gameMachine; ++i)
            if (const HumanMachine* m = world_->MachineAt(i)) {
                const int32_t how = m->PlayHow();
                gameMachine = how == HumanMachine::PLAYHOW_GAMEPLAY || how == HumanMachine::PLAYHOW_MEDAL ||
                              how == HumanMachine::PLAYHOW_UFO;
            }
    int32_t work = 0;
    if (gameMachine) work = CERLKWORKARY_GM_EXIST[static_cast<size_t>(GameUtil::Random(3))];
    else work = CERLKWORKARY_GM_NONE[static_cast<size_t>(GameUtil::Random(2))];
    // Maintenance goes through the weighted machine choice; other work leads to a random road or
    // base cell.
    AddCommandGoTenant(work == CLERKWORK_MAINTENANCE ? GOMODE_FREE : GOMODE_MOVEONLY);
    clerkParam_[CLERKPARAM_WORKID] = work;
}

}  // namespace game
