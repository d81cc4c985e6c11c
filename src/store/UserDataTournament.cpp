// The tournament show: a state machine of 26 states in the show record tm_, stepped by the show
// window once a frame. It opens the curtain, introduces the sides, walks them to the display
// machines, runs one fighting match (two in a two-match tournament) on the big screen, announces
// the result, opens the score window after each match and, after a won final, holds the award.

#include <algorithm>
#include <memory>

#include "core/Config.h"
#include "core/Exception.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "tournament/ShowHost.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

namespace game {

namespace {

using C = AppDataConstants;

/// The two display machines and the title they show when the store owns no plain one; they are
/// on no map and in no list.
struct DisplayMachines {
    // Declared before the machines so that it is destroyed after them, since they are set up on
    // it.
    std::unique_ptr<GameData> title;
    std::unique_ptr<GameMachine> left, right;
};

// One shared set: MakeDispGameMachines and Init_tm each discard the machines the other made. The
// raw pointers dispGameMachine1_ and dispGameMachine2_ point into it and own nothing.
DisplayMachines& Displays() {
    static DisplayMachines d;
    return d;
}

constexpr int32_t kGalleryNum = 15;
/// A shout shows for this many steps.
constexpr int32_t kShoutSteps = 14;

// Depends on tm_[TM_MAKER], which therefore has to be set before anything that calls this,
// ChangeTmState included.
const TMData& ShowRow(const UserData& u) {
    return RowRef(GameTables::Current().tmData_, u.tm_[UserData::TM_MAKER], "tm.txt");
}

/// Entry `index` of a tournament's opponent guests; one outside the list fails naming the row.
int32_t OpponentGuest(const TMData& tm, int32_t index) {
    return ElemAt(tm.ntmGuestData_, index);
}

}  // namespace

// --- Starting a show -------------------------------------------------------------------------

void UserData::MakeDispGameMachines() {
    DisplayMachines& d = Displays();
    // The raw pointers are cleared before the machines they point to are destroyed. If the kind is
    // missing, the early return below leaves both null, which ChangeTmState allows for.
    dispGameMachine1_ = dispGameMachine2_ = nullptr;
    d.left.reset();
    d.right.reset();
    d.title.reset();
    const RowList<BaseGameData>* kinds = GameTables::Current().baseGameData_;
    constexpr size_t kDisplayKind = 4;
    if (kinds == nullptr || kinds->size() <= kDisplayKind || !(*kinds)[kDisplayKind]) return;
    d.title = std::make_unique<GameData>(*(*kinds)[kDisplayKind]);
    // The display machines are not the store's: what their set-up draws comes from a copy of the
    // stream, so making them at the title leaves the game's stream where it was.
    const tfw::JRandom stream = GameUtil::GetRandom();
    d.left = std::make_unique<GameMachine>();
    d.left->Init(*d.title, {0, 0});
    d.right = std::make_unique<GameMachine>();
    d.right->Init(*d.title, {0, 0});
    // GetRandom returns a reference to the live stream, so this assignment rewinds it to the copy
    // taken before the two Init calls.
    GameUtil::GetRandom() = stream;
    dispGameMachine1_ = d.left.get();
    dispGameMachine2_ = d.right.get();
}

// Resets the show record, enters the first state and then builds the display machines. Without
// gameData_tmUse the show still starts, with both machine pointers null.
void UserData::Init_tm() {
    // Everything the show reads is checked before anything changes.
    const TMData& row = RowRef(GameTables::Current().tmData_, tHold_[THOLD_TM_MAKER], "tm.txt");
    if (tHoldList_.Size() == 0) throw tfw::InvalidOperationException(u"a tournament show needs an entrant");
    // Called only for its check; the result is dropped. Entry 0 is the sole opponent of a
    // one-match tournament and the finalist of a two-match one, where entry 1 is met first.
    OpponentGuest(row, 0);
    if (!row.IsOneMatch()) OpponentGuest(row, 1);

    tm_.fill(0);
    tm_[TM_MAKER] = tHold_[THOLD_TM_MAKER];
    tm_[TM_TMINDEX] = tHold_[THOLD_TM_TMINDEX];
    // Needs the maker stored above, because ChangeTmState looks up the tournament row through it.
    // Entering TMSTATE_TM_START does not use the display machines, so they can be made afterwards.
    ChangeTmState(TMSTATE_TM_START);

    DisplayMachines& d = Displays();
    dispGameMachine1_ = dispGameMachine2_ = nullptr;
    d.left.reset();
    d.right.reset();
    d.title.reset();
    const BaseGameData* kind = BaseGameData::gameData_tmUse;
    if (kind == nullptr) return;
    GameData* title = GameData::GetPlainGameData(kind->id_);
    if (title == nullptr) {
        d.title = std::make_unique<GameData>(*kind);
        title = d.title.get();
    }
    d.left = std::make_unique<GameMachine>();
    d.left->Init(*title, {0, 0});
    d.right = std::make_unique<GameMachine>();
    d.right->Init(*title, {0, 0});
    dispGameMachine1_ = d.left.get();
    dispGameMachine2_ = d.right.get();
}

// --- Entering a state ------------------------------------------------------------------------

void UserData::ChangeTmState(int32_t tmState) {
    // Entry work runs in a fixed order: state and counter, music and sounds, scripts, the state's
    // own set-up, and last the score window. Zeroing the counter matters because Update_tm
    // compares it with the state's time.
    ShowHost& host = ShowHost::Current();
    TournamentManager& match = *TournamentManager::GetInstance();
    const TMData& row = ShowRow(*this);
    tm_[TM_STATE] = tmState;
    tm_[TM_STATECNT] = 0;

    // Puts the manager back to idle before the second match, whatever the first one left behind.
    // CURTAIN_CLOSE1 has already read the first result by then.
    if (tmState == TMSTATE_CURTAIN_OPEN2 && match.state_ != TournamentManager::STATE_NONE) {
        match.state_ = TournamentManager::STATE_NONE;
        match.stateCnt_ = 0;
    }

    // States not listed keep the current music. TMSTATE_GAME_MAIN2 therefore plays on with the
    // track that TMSTATE_CURTAIN_OPEN2 started.
    switch (tmState) {
        case TMSTATE_CURTAIN_OPEN1:
            host.StopBgm();
            break;
        case TMSTATE_GAME_MAIN:
            host.PlayBgm(C::RESSOUND_SND_BGM_FIGHT_A1);
            break;
        case TMSTATE_CURTAIN_OPEN2:
            host.PlayBgm(C::RESSOUND_SND_BGM_FIGHT_B1);
            break;
        case TMSTATE_CURTAIN_OPEN3:
            host.PlayBgm(C::RESSOUND_SND_BGM_PODIUM);
            break;
        default:
            break;
    }
    switch (tmState) {
        case TMSTATE_CURTAIN_OPEN1:
        case TMSTATE_APPEAR_ATEAM:
        case TMSTATE_GAME_MAIN_RESULT:
        case TMSTATE_APPEAR_ATEAM2:
        case TMSTATE_GAME_MAIN_RESULT2:
            host.PlaySe(C::RESSOUND_SND_SE_KUCHIBUE);
            host.PlaySe(C::RESSOUND_SND_SE_ZAWAMEKI);
            break;
        default:
            break;
    }
    if (tmState == TMSTATE_GAME_START_PRIPARE2) host.ExecuteScript(row.execsScript_pre_);
    if (tmState == TMSTATE_CURTAIN_CLOSE2)
        host.ExecuteScript(match.IsWin1P() ? row.execsScript_win_ : row.execsScript_lose_);

    switch (tmState) {
        case TMSTATE_TM_START: {
            const bool oneMatch = row.IsOneMatch();
            // In a one-match tournament this is 0, so the first and final teams hold the same
            // guest. With two matches the first team gets entry 1 and the final team entry 0.
            tm_[TM_FIRSTENEMYINDEX] = oneMatch ? 0 : 1;
            for (auto& team : playerList_)
                team.RemoveAllElements();
            auto& store = playerList_[PLTEAM_STORE];
            for (int32_t i = 0; i < tHoldList_.Size(); ++i) {
                std::array<int32_t, PL_MAX> rec{};
                rec[PL_DATA] = tHoldList_.ElementAt(i)->id_;
                // Keeps the entrant's position in tHoldList_, which stays correct when the leader
                // is moved to the front below.
                rec[PL_INDEX] = i;
                rec[PL_PLAYSIDE] = 0;
                store.AddElement(rec);
            }
            // Moves the first entrant whose id equals TM_LEADERID to the front and keeps the
            // others in order: A, B, C with leader C becomes C, A, B. The record is copied before
            // its removal, and the loop stops at once because the list has shifted. Without a
            // match the order stands.
            for (int32_t i = 0; i < store.Size(); ++i) {
                if (store.ElementAt(i)[PL_DATA] != tm_[TM_LEADERID]) continue;
                const std::array<int32_t, PL_MAX> leader = store.ElementAt(i);
                store.RemoveElementAt(i);
                store.InsertElementAt(leader, 0);
                break;
            }
            std::array<int32_t, PL_MAX> first{};
            first[PL_DATA] = OpponentGuest(row, tm_[TM_FIRSTENEMYINDEX]);
            first[PL_PLAYSIDE] = 1;
            playerList_[PLTEAM_FIRST].AddElement(first);
            std::array<int32_t, PL_MAX> final{};
            final[PL_DATA] = OpponentGuest(row, 0);
            final[PL_PLAYSIDE] = 1;
            playerList_[PLTEAM_FINAL].AddElement(final);
            // The spectators, spread over the hall.
            galleryList_.RemoveAllElements();
            // Prepares the positions before the loop draws one for each spectator.
            GameUtil::InitRandPos();
            for (int32_t i = 0; i < kGalleryNum; ++i) {
                const std::array<int32_t, 2>& at = GameUtil::GetRandPos();
                std::array<int32_t, GALLERY_MAX> s{};
                s[GALLERY_DATA] = DATA_NONE;
                // Positions are stored multiplied by GALLERYPOS_MULTI, so readers have to scale
                // them back.
                s[GALLERY_PX] = at[0] * GALLERYPOS_MULTI;
                s[GALLERY_PY] = at[1] * GALLERYPOS_MULTI;
                s[GALLERY_ACTSTATE] = GALLERYACTSTATE_TATI;
                galleryList_.AddElement(s);
            }
            break;
        }
        case TMSTATE_CURTAIN_OPEN1:
        case TMSTATE_CURTAIN_OPEN2:
            tm_[TM_GAMEPLAY_PLAYNUM_1P] = 0;
            tm_[TM_GAMEPLAY_PLAYNUM_2P] = 0;
            tm_[TM_GAMEPLAY_SCORE_2P] = 0;
            // Puts all the teams back at their starting places, not only the two about to play.
            for (int32_t t = 0; t < PLTEAM_MAX; ++t)
                TmGameAppearSetInitPos(t);
            if (dispGameMachine1_ != nullptr) dispGameMachine1_->ChangeCommonGameState(0);
            if (dispGameMachine2_ != nullptr) dispGameMachine2_->ChangeCommonGameState(0);
            break;
        case TMSTATE_APPEAR_ATEAM:
        case TMSTATE_APPEAR_BTEAM:
        case TMSTATE_APPEAR_ATEAM2:
        case TMSTATE_APPEAR_BTEAM2:
            // Clears the walking and animation fields in every team, including those that are not
            // about to appear. Each record is edited as a copy and has to be written back.
            for (auto& team : playerList_)
                for (int32_t i = 0; i < team.Size(); ++i) {
                    std::array<int32_t, PL_MAX> rec = team.ElementAt(i);
                    rec[PL_SEB] = 0;
                    rec[PL_FRAME] = 0;
                    rec[PL_ANIMEINDEX] = 0;
                    team.SetElementAt(rec, i);
                }
            break;
        case TMSTATE_GAME_MAIN:
        case TMSTATE_GAME_MAIN2:
            // From here Update_tm steps the match until it returns to STATE_NONE, which ends this
            // show state.
            match.ChangeState(TournamentManager::STATE_START);
            break;
        case TMSTATE_GAME_MAIN_FINISH:
        case TMSTATE_GAME_MAIN_FINISH2:
            for (auto& gogo : match.goGo_) {
                gogo[TournamentManager::GOGO_STATE] = 0;
                gogo[TournamentManager::GOGO_CNT] = 0;
            }
            break;
        case TMSTATE_CURTAIN_OPEN3:
            TmAwardLineUp();
            break;
        case TMSTATE_AWARD:
            Init_anime(ANIMETYPE_TM_AWARDS);
            // The counter is zeroed only on a real change, so a match already in STATE_FINISH
            // keeps its count.
            if (match.state_ != TournamentManager::STATE_FINISH) {
                match.state_ = TournamentManager::STATE_FINISH;
                match.stateCnt_ = 0;
            }
            break;
        default:
            break;
    }

    // The code combines match and result: 0 and 2 are a lost and a won first match, 1 and 3 a lost
    // and a won second one.
    if (tmState == TMSTATE_CURTAIN_CLOSE1) host.OpenBattleScore(match.IsWin1P() ? 2 : 0);
    if (tmState == TMSTATE_CURTAIN_CLOSE2) host.OpenBattleScore(match.IsWin1P() ? 3 : 1);
}

// --- One step ----------------------------------------------------------------------------------

bool UserData::Update_tm() {
    // Returns true when the show is over or none is running, and false while it goes on.
    if (tm_[TM_STATE] == TMSTATE_NONE) return true;
    ShowHost& host = ShowHost::Current();
    TournamentManager& match = *TournamentManager::GetInstance();
    isDrawBackAlpha = false;
    const bool oneMatch = ShowRow(*this).IsOneMatch();
    // Wraps to 0 just below the int32 limit, so the increment cannot overflow.
    frame_ = frame_ >= 2147483646 ? 0 : frame_ + 1;

    auto& shout = match.param_;
    // An id of -1 means no shout. A count starting at 0 reaches 14 with the shout still up, and
    // the fifteenth step clears it.
    if (shout[TournamentManager::PARAM_FUKIDASHI_ID] != -1) {
        ++shout[TournamentManager::PARAM_FUKIDASHI_CNT];
        if (shout[TournamentManager::PARAM_FUKIDASHI_CNT] > kShoutSteps) {
            shout[TournamentManager::PARAM_FUKIDASHI_ID] = -1;
            shout[TournamentManager::PARAM_FUKIDASHI_CNT] = 0;
        }
    }

    // Taken once because ChangeTmState replaces tm_[TM_STATE] at the end; the decisions below
    // concern the state that was just stepped.
    const int32_t state = tm_[TM_STATE];
    bool done = false;
    switch (state) {
        case TMSTATE_APPEAR_ATEAM:
        case TMSTATE_APPEAR_ATEAM2:
            TmGameAppearSetPos(PLTEAM_STORE);
            break;
        case TMSTATE_APPEAR_BTEAM:
            TmGameAppearSetPos(PLTEAM_FIRST);
            break;
        case TMSTATE_APPEAR_BTEAM2:
            TmGameAppearSetPos(PLTEAM_FINAL);
            break;
        case TMSTATE_GAME_START_PRIPARE:
            TmGamePlay(1, 0);
            break;
        case TMSTATE_GAME_START_PRIPARE2:
            TmGamePlay(1, 1);
            break;
        case TMSTATE_GAME_MAIN:
        case TMSTATE_GAME_MAIN2:
            // Has to run before the checks on match.state_: the fighters move only during
            // STATE_FIGHT, and a return to STATE_NONE is noticed further down in the same step.
            match.Update();
            if (match.state_ == TournamentManager::STATE_FIGHT) {
                TmGamePlayMotion(PLTEAM_STORE);
                TmGamePlayMotion(state == TMSTATE_GAME_MAIN ? PLTEAM_FIRST : PLTEAM_FINAL);
            }
            for (int32_t side = 0; side < 2; ++side) {
                match.Update_firePoint(side);
                match.Update_gogo(side);
            }
            break;
        case TMSTATE_GAME_MAIN_FINISH:
            TmGameAppearSetPos(PLTEAM_STORE);
            TmGameAppearSetPos(PLTEAM_FIRST);
            break;
        case TMSTATE_GAME_MAIN_FINISH2:
            TmGameAppearSetPos(PLTEAM_STORE);
            TmGameAppearSetPos(PLTEAM_FINAL);
            break;
        case TMSTATE_GAME_MAIN_RESULT:
        case TMSTATE_GAME_MAIN_RESULT2: {
            const int32_t opponent = state == TMSTATE_GAME_MAIN_RESULT ? PLTEAM_FIRST : PLTEAM_FINAL;
            if (match.IsWin1P()) {
                TmResultPose(PLTEAM_STORE, opponent);
            } else {
                TmResultPose(opponent, PLTEAM_STORE);
            }
            break;
        }
        case TMSTATE_AWARD:
        case TMSTATE_TM_END:
            done = TmAwardStep();
            break;
        default:
            break;
    }
    if (state == TMSTATE_CURTAIN_OPEN1 || state == TMSTATE_CURTAIN_CLOSE1 || state == TMSTATE_CURTAIN_OPEN2 ||
        state == TMSTATE_CURTAIN_CLOSE2)
        TmAdvanceMotions();
    TmUpdateGallery();

    if ((state == TMSTATE_GAME_MAIN || state == TMSTATE_GAME_MAIN2) &&
        match.state_ == TournamentManager::STATE_NONE) {
        // A match that went idle without a knock-out or the time-up counts as timed out, so the
        // show never waits for ever.
        if (!match.IsKnockOut() && match.fightCnt_ < TournamentManager::FIGHTTIME)
            match.fightCnt_ = TournamentManager::FIGHTTIME;
        // Leaves the state at once, without consulting the time table.
        done = true;
    }
    match.Update_cheer();

    // Debug keys, active only outside QA builds. KEY_1 and KEY_2 empty one side's power and also
    // end the current show state, whichever it is; KEY_3 only runs out the clock and lets the
    // match finish by itself.
    if (tfw::Config::DEBUG_CMD && !tfw::Config::QA_BUILD) {
        if (host.KeyRepeat(TournamentManager::KEY_1)) {
            match.Player(1).powerP_[TournamentPlayer::POWERP_NOW] = 0;
            done = true;
        }
        if (host.KeyPulse(TournamentManager::KEY_2)) {
            match.Player(0).powerP_[TournamentPlayer::POWERP_NOW] = 0;
            done = true;
        }
        if (host.KeyPulse(TournamentManager::KEY_3)) match.fightCnt_ = TournamentManager::FIGHTTIME;
    }

    // Counted before the comparison, so a state with a time of 60 is left on its sixtieth step.
    // The count stops at INT32_MAX instead of overflowing.
    tm_[TM_STATECNT] = tm_[TM_STATECNT] >= INT32_MAX ? INT32_MAX : tm_[TM_STATECNT] + 1;
    if (!done) {
        const int32_t t = TMSTATE_TIME.at(static_cast<size_t>(state));
        // A time of -1 means the state has no limit and can be left only through done.
        if (t == -1 || tm_[TM_STATECNT] < t) return false;
    }
    const bool win = match.IsWin1P();
    // A one-match show ends at the first closing curtain whatever the result, a two-match show at
    // the first loss, and a won final goes on to TMSTATE_TM_END. The state is left unchanged on
    // return, because TmResultMode reads it.
    if ((oneMatch && state == TMSTATE_CURTAIN_CLOSE1) ||
        ((state == TMSTATE_CURTAIN_CLOSE1 || state == TMSTATE_CURTAIN_CLOSE2) && !win) || state == TMSTATE_TM_END)
        return true;
    // States advance by adding one, so their numeric order is the order of the show. The one
    // exception jumps from the introduction straight to the store team's entrance when there is a
    // single match.
    ChangeTmState(state == TMSTATE_INTRODUCT && oneMatch ? TMSTATE_APPEAR_ATEAM : state + 1);
    return false;
}

// --- Points and new marks -----------------------------------------------------------------------

void UserData::AddTmDataPoint(int32_t mode) {
    // A mode outside the table makes at() throw before the points are changed.
    tmTotalData_[TTD_DATA_POINT] = SatAdd(tmTotalData_[TTD_DATA_POINT], TMDATA_ADDPOINT.at(static_cast<size_t>(mode)));
}

bool UserData::IsExistNew_tm() const {
    for (const auto& row : Rows(GameTables::Current().tmData_))
        if (row && row->new_) return true;
    return false;
}

// The marks sit on the shared table rows, so clearing them affects every reader of that table,
// IsExistNew_tm among them.
void UserData::RefreshNew_tm() {
    for (const auto& row : Rows(GameTables::Current().tmData_))
        if (row) row->new_ = false;
}

// Gives 0 for a lost first match, 1 for a lost second one and 2 for a won tournament. A one-match
// show lost at TMSTATE_CURTAIN_CLOSE1 is caught by the first check and gives 0; won, it falls
// through to 2. Meant for the state in which the show ended, since a one-match row gives 2 in
// earlier states too.
int32_t UserData::TmResultMode() const {
    // Existing may give null, and having no match counts as not won.
    const TournamentManager* match = TournamentManager::Existing();
    const bool win = match != nullptr && match->IsWin1P();
    const int32_t state = tm_[TM_STATE];
    if (state == TMSTATE_CURTAIN_CLOSE1 && !win) return 0;
    if (state == TMSTATE_CURTAIN_CLOSE2 && !win) return 1;
    const TMData* row = TableRowAt(GameTables::Current().tmData_, tm_[TM_MAKER], "tm.txt");
    if ((row != nullptr && row->IsOneMatch()) || state == TMSTATE_TM_END) return 2;
    return 0;
}

}  // namespace game
