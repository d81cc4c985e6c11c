// A clerk's three works: strolling for a while, maintaining a machine (sparkle, genre points)
// and greeting the guests who come within a cell (hearts, popularity). Each ends by choosing
// the next work.

#include <cstdlib>

#include "gamedata/AppDataTables.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanScreen.h"
#include "store/HumanWorld.h"

namespace game {

namespace {

// While greeting is sought, the count runs from 0 to 149 and a look falls on each multiple of 15,
// so a clerk looks ten times (0, 15, up to 135) before giving up.
constexpr int32_t kWalkLength = 120, kGreetEvery = 15, kGreetGiveUp = 150, kGreetLength = 60;
constexpr int32_t kPopularChance = 30;

/// The hearts a clerk's greeting gives one guest: shown on it and added to the store.
void GiveHearts(const Human& clerk, Human& guest) {
    // A clerk without a row gives 0 hearts, and the zero is still shown and added.
    const GuestData* row = clerk.GetCharaData();
    const int32_t h = row != nullptr ? row->GetClerkGreetingHeart() : 0;
    guest.ShowHearts(h);
    GameMachineWorld::Current().AddHeart(h);
}

}  // namespace

bool Human::Proc_clerkWorkWalk() {
    if (++clerkParam_[CLERKPARAM_STATECNT] < kWalkLength) return false;
    // The three works share this one count, so it goes back to 0 before the next work is chosen;
    // otherwise that work would start partway through.
    clerkParam_[CLERKPARAM_STATECNT] = 0;
    DecideClerkWork(CHFROM_WALK);
    return true;
}

// Unlike the other two works, this one does not choose its successor: ActAfterArrive queues the
// return to STATE_GOTENANT and the finish of the machine's use behind it.
bool Human::Proc_clerkWorkMaintenance() {
    GameMachine* m = GetGroup() == nullptr ? nullptr : GetUsingStoreMachine();
    if (m == nullptr) return true;
    // The count below stands still until the clerk has reached its place at the machine.
    if (!MoveGameMachinePos(*m)) return false;
    // The frame count restarts only on a change; resetting it each pass would hold the animation
    // on its first frame.
    if (seb_ != SEB_H_CLERK_WORK) {
        seb_ = SEB_H_CLERK_WORK;
        sebCnt_ = 0;
    }
    const int32_t d = GAPLAYDIRECT[static_cast<size_t>(m->mapchipFrame_ & 3)];
    if (direct_ != d) {
        direct_ = d;
        directCnt_ = 0;
    }
    const int32_t c = ++clerkParam_[CLERKPARAM_STATECNT];
    // Compared by equality, as the count rises by one a pass, so the effect appears once. It
    // follows the turn above because its offset is picked by the new direction.
    if (c == CLERK_MAINTENANCE_TIME[0]) {
        const auto& off = EFFKIRAKIRA_OFF[static_cast<size_t>(direct_ & 3)];
        HumanScreen::Current().AddEffectAnime(AppDataTables::EFID_KIRAKIRA, screen_pos_[0] + off[0],
                                              screen_pos_[1] - off[1]);
    }
    BaseGameData& kind = m->GetBaseGameData();
    if (c == CLERK_MAINTENANCE_TIME[1] && kind.playInfo_ == HumanMachine::PLAYINFO_GAMEMACHINE) {
        const GuestData* row = GetCharaData();
        const int32_t g = row != nullptr ? row->GetClerkMaintenanceGenre() : 0;
        HumanScreen::Current().AddEffectVStop(AppDataTables::EFID_GET_TECH, screen_pos_[0],
                                              screen_pos_[1] + 21, 0, kind.icon_, g);
        kind.AddDataParam(0, g);
    }
    if (c < CLERK_MAINTENANCE_TIME.back()) return false;
    clerkParam_[CLERKPARAM_STATECNT] = 0;
    seb_ = SEB_H_CLERK_WALK;
    sebCnt_ = 0;
    return true;
}

bool Human::Proc_clerkWorkGreeting() {
    // A reference, so the resets and increments below write straight to the clerk's own count.
    int32_t& c = clerkParam_[CLERKPARAM_STATECNT];
    if (clerkParam_[CLERKPARAM_STATE] == CLERKSTATE_GREETING) {
        // Tested by equality, so the count must enter this state at 59 or less; from 0 the
        // greeting lasts 60 passes.
        if (c == kGreetLength - 1) {
            c = 0;
            DecideClerkWork(CHFROM_GREETING);
            return true;
        }
        ++c;
        return false;
    }
    if (c % kGreetEvery == 0 && world_ != nullptr) {
        Human* guest = nullptr;
        for (int32_t i = 0; i < world_->HumanListCount() && guest == nullptr; ++i) {
            Human& h = world_->HumanAt(i);
            // The clerk's own cell and its eight neighbours count, diagonals included: from (17,
            // 13), x 16 to 18 and y 12 to 14. The first match in list order is greeted.
            if (h.charaType_ == CHARATYPE_GUEST && std::abs(h.address_[0] - address_[0]) <= 1 &&
                std::abs(h.address_[1] - address_[1]) <= 1)
                guest = &h;
        }
        if (guest != nullptr) {
            ChangeClerkState(CLERKSTATE_GREETING);
            clerkParam_[CLERKPARAM_GREETING_UID] = guest->uid_;
            seb_ = SEB_H_CHEER;
            sebCnt_ = 0;
            Regist_charaFukidashi(CF_ID_CLERKWORK_GREETING);
            GiveHearts(*this, *guest);
            const int32_t d = GetDirect(*this, *guest);
            if (direct_ != d) {
                direct_ = d;
                directCnt_ = 0;
            }
            // Other guests on the greeted guest's very cell get hearts too, though neighbouring
            // cells do not; the greeted one is skipped, having had its share. Three guests there
            // at 2 hearts each add 6.
            for (int32_t i = 0; i < world_->HumanListCount(); ++i) {
                Human& h = world_->HumanAt(i);
                if (&h != guest && h.charaType_ == CHARATYPE_GUEST && h.address_ == guest->address_)
                    GiveHearts(*this, h);
            }
            // Drawn once per greeting, however many guests shared it.
            if (GameUtil::Random(100) < kPopularChance)
                if (GuestData* row = GetCharaData()) row->AddClerkPopular(1);
            return false;
        }
    }
    if (++c < kGreetGiveUp) return false;
    c = 0;
    DecideClerkWork(CHFROM_GREETING);
    return true;
}

}  // namespace game
