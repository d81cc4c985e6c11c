// The figures on the tournament stage: the store team and the two opponents walk on from off
// stage, take their places and the seats of the two display machines (the others queue behind),
// play with their hands while the match runs, cheer or mourn the result, and the winner receives
// the trophy in the award. Stage positions are hundredths of a pixel; a figure walks one pixel a
// step.

#include <cmath>
#include <vector>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TableAccess.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "tournament/ShowHost.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

namespace game {

namespace {

using Rec = std::array<int32_t, UserData::PL_MAX>;
using Team = tfw::Vector<Rec>;

constexpr int32_t kStep = 100;
/// The queue behind a display machine: six places a row, the rows 10 pixels apart.
constexpr int32_t kQueueRow = 6, kQueueY = 10600, kQueueX0 = 6300, kQueueX1 = 17700, kQueuePitch = 1000,
                  kQueueBack = 5000;
/// Where the winner meets the presenter in the award.
constexpr int32_t kAwardGoalX = 9900, kAwardGoalY = 16700;
/// The winner's jump in the award: a 24-step cycle, 8 standing, 16 in the air up to 8 pixels.
constexpr int32_t kJumpCycle = 24, kJumpStand = 8, kJumpTime = 16, kJumpPhase = 4, kAwardLast = 199;
constexpr float kJumpHeight = 8.0f;
/// Spectators start a cheer every this many steps, each a few steps after the one before.
constexpr int32_t kCheerEvery = 30, kCheerStagger = 7;

/// Each record of a team changed in place.
template <class F>
void EachRec(Team& team, F f) {
    // Works on a copy and writes it back, so a change counts only once the callback has returned.
    // A callback that returns early is still written back. An empty team makes no call.
    for (int32_t i = 0; i < team.Size(); ++i) {
        Rec r = team.ElementAt(i);
        f(r, i);
        team.SetElementAt(r, i);
    }
}

// The picture index follows from the motion and the frame, so call this after changing either of
// them, unless the index is set by hand.
void Recompute(Rec& r) {
    r[UserData::PL_ANIMEINDEX] = Human::GetAnimeIndex(r[UserData::PL_SEB], r[UserData::PL_FRAME]);
}

/// One walking step toward (gx, gy); the facing 1 right, 2 left, else the default. True when the
/// record stands on its goal afterwards.
bool WalkStep(Rec& r, int32_t gx, int32_t gy, int32_t defaultDirect) {
    const int32_t x0 = r[UserData::PL_PX], y0 = r[UserData::PL_PY];
    // The squares are summed in 64 bits: a distance of 50000 squared would already overflow 32
    // bits.
    const int64_t dx = int64_t{gx} - x0, dy = int64_t{gy} - y0;
    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    // Already on the goal. Leaving here also avoids a division by zero below.
    if (d == 0.0f) {
        r[UserData::PL_DIRECT] = defaultDirect;
        return true;
    }
    // The step is split along the direction: a goal 3000 across and 4000 down is 5000 away, so the
    // figure moves 60 and 80. The fraction is cut off, and the snapping below makes up for it at
    // the end.
    int32_t x = x0 + static_cast<int32_t>(static_cast<float>(dx * kStep) / d);
    int32_t y = y0 + static_cast<int32_t>(static_cast<float>(dy * kStep) / d);
    // The product is zero or negative once an axis has reached or passed its goal, and the axis is
    // then set onto it. From 9950 toward 10000 a step reaches 10050; 50 times -50 is negative, so
    // x becomes 10000.
    if ((int64_t{x} - gx) * (int64_t{x0} - gx) < 1) x = gx;
    if ((int64_t{y} - gy) * (int64_t{y0} - gy) < 1) y = gy;
    // Only sideways movement turns the figure; walking straight up or down keeps the default
    // facing.
    r[UserData::PL_DIRECT] = x > x0 ? 1 : x < x0 ? 2 : defaultDirect;
    r[UserData::PL_PX] = x;
    r[UserData::PL_PY] = y;
    return x == gx && y == gy;
}

/// The lined-up place of member i of a team: x from the first member's, y alternating.
int32_t RankX(int32_t i, int32_t first, int32_t base, int32_t dir) {
    // The others stand in pairs behind the first. With base 1700 and direction -1, members 1 and 2
    // are at 700, members 3 and 4 at -300.
    return i == 0 ? first : base + dir * 1000 * ((i - 1) / 2 + 1);
}
int32_t RankY(int32_t i) {
    // The first stands at 16700; odd members are at 17200 and even ones at 16200, so the two of a
    // pair share an x but not a y.
    return i == 0 ? 16700 : 16700 + 500 - 1000 * ((i - 1) % 2);
}

const GuestData* GuestOf(const Rec& r) {
    return TableRowAt(GameTables::Current().guestData_, r[UserData::PL_DATA], "guestData.txt");
}

}  // namespace

// --- Walking on and off --------------------------------------------------------------------------

void UserData::TmGameAppearSetInitPos(int32_t teamIndex) {
    const bool store = teamIndex == PLTEAM_STORE;
    EachRec(playerList_.at(static_cast<size_t>(teamIndex)), [&](Rec& r, int32_t i) {
        // Each start lies exactly 4000 outside the place TmGameAppearSetPos walks to, for example
        // -2000 and 2000 for the first store member. With the same y, everybody walks level and
        // arrives together after 40 steps.
        r[PL_PX] = store ? RankX(i, 1700 - 4000 + 300, 1700 - 4000, -1) : RankX(i, 22300 + 4000 - 300, 22300 + 4000, 1);
        r[PL_PY] = RankY(i);
    });
}

void UserData::TmGameAppearSetPos(int32_t teamIndex) {
    const bool store = teamIndex == PLTEAM_STORE;
    const int32_t state = tm_[TM_STATE];
    // Those who have arrived cheer only while a team is making its entrance; in other states they
    // stand still.
    const bool cheer = state == TMSTATE_APPEAR_ATEAM || state == TMSTATE_APPEAR_BTEAM ||
                       state == TMSTATE_APPEAR_ATEAM2 || state == TMSTATE_APPEAR_BTEAM2;
    const int32_t facing = store ? 1 : 2;
    EachRec(playerList_.at(static_cast<size_t>(teamIndex)), [&](Rec& r, int32_t i) {
        const int32_t gx = store ? RankX(i, 2000, 1700, -1) : RankX(i, 22000, 22300, 1);
        const bool there = WalkStep(r, gx, RankY(i), facing);
        r[PL_FRAME] = tm_[TM_STATECNT];
        if (!there) {
            r[PL_SEB] = Human::SEB_H_WALK;
        } else {
            if (cheer) {
                r[PL_SEB] = Human::SEB_H_CHEER;
            } else {
                r[PL_SEB] = Human::SEB_H_WALK;
                r[PL_FRAME] = 0;
            }
            // WalkStep turns a figure by its movement even on the step that arrives, so the facing
            // is set again here.
            r[PL_DIRECT] = facing;
        }
        Recompute(r);
    });
}

void UserData::TmGamePlay(int32_t /*isPrepare*/, int32_t isFinal) {
    // The seats: the offsets of the display machines' map chip (the right one mirrored).
    std::array<std::array<int32_t, 2>, 4> off{};
    // Without a display machine the players stand and the seat offsets remain 0.
    int32_t preparation = BaseGameData::PREPARATION_STAND;
    if (dispGameMachine1_ != nullptr) {
        const BaseGameData& kind = dispGameMachine1_->GetBaseGameData();
        preparation = kind.preparation_;
        if (const MapchipData* chip = kind.GetMapchipData()) off = chip->offPos_;
    }
    for (int32_t machine = 0; machine < 2; ++machine) {
        const int32_t teamIndex = machine == 0 ? PLTEAM_STORE : isFinal != 0 ? PLTEAM_FINAL : PLTEAM_FIRST;
        Team& team = playerList_.at(static_cast<size_t>(teamIndex));
        const int32_t n = team.Size();
        // The number of plays so far decides whose turn it is; a higher number moves the whole
        // queue up.
        const int32_t rot = tm_[machine == 0 ? TM_GAMEPLAY_PLAYNUM_1P : TM_GAMEPLAY_PLAYNUM_2P];
        const int32_t seatFacing = machine == 0 ? 1 : 2;
        EachRec(team, [&](Rec& r, int32_t j) {
            // k is the place in the queue, 0 being the seat. With three members and one play,
            // members 0, 1, 2 get places 2, 0, 1: member 1 plays and member 0 goes to the end.
            // Adding n before the last remainder keeps the result from being negative, and n is at
            // least 1 because EachRec does not call for an empty team.
            const int32_t k = ((n + j - rot % n) % n + n) % n;
            int32_t gx = 0, gy = 0, facing = seatFacing;
            if (k == 0) {
                // The offset is added for the left machine and subtracted for the right, which is
                // its mirror image. All of it is in pixels, hence the factor of 100.
                gx = machine == 0 ? (TM_GAMEMACHINE_PX[0] - 30 + off[0][0]) * 100
                                  : (TM_GAMEMACHINE_PX[1] + 36 - off[1][0]) * 100;
                gy = (TM_GAMEMACHINE_PY + off[static_cast<size_t>(machine)][1]) * 100;
            } else {
                const int32_t m = k - 1, row = m / kQueueRow, column = m % kQueueRow;
                gy = kQueueY - 1000 * row;
                // Every second row runs back, so the queue winds like a snake. On the left, places
                // 0 to 5 go from x 6300 to 1300, and place 6 stands at 1300 again, one row higher.
                // Each figure faces the one ahead of it.
                const bool out = m % (2 * kQueueRow) < kQueueRow;
                if (machine == 0) {
                    gx = out ? kQueueX0 - kQueuePitch * column : kQueueX0 - kQueueBack + kQueuePitch * column;
                    facing = out ? 1 : 2;
                } else {
                    gx = out ? kQueueX1 + kQueuePitch * column : kQueueX1 + kQueueBack - kQueuePitch * column;
                    facing = out ? 2 : 1;
                }
            }
            const bool there = WalkStep(r, gx, gy, facing);
            if (!there) {
                r[PL_SEB] = Human::SEB_H_WALK;
                r[PL_FRAME] = tm_[TM_STATECNT];
            } else if (k != 0) {
                r[PL_SEB] = Human::SEB_H_WALK;
                r[PL_FRAME] = 0;
            } else {
                // The seated player turns to the machine, replacing the walking direction left by
                // WalkStep.
                r[PL_DIRECT] = machine == 0 ? 0 : 3;
                if (preparation == BaseGameData::PREPARATION_STAND) {
                    r[PL_SEB] = Human::SEB_H_WALK;
                    r[PL_FRAME] = 0;
                } else if (preparation == BaseGameData::PREPARATION_SIT) {
                    // Any other kind of preparation keeps the motion the record already has.
                    r[PL_SEB] = Human::SEB_H_SIT;
                    r[PL_FRAME] = 0;
                }
            }
            Recompute(r);
        });
    }
}

// Moves a single record and keeps it in the walking motion. On arrival the facing comes from the
// team and replaces defaultDirect, which only matters on the way.
void UserData::TmPlMove(tfw::Vector<std::array<int32_t, PL_MAX>>& playerList, int32_t aryIndex, int32_t goalX,
                        int32_t goalY, int32_t defaultDirect, int32_t teamIndex) {
    Rec r = playerList.ElementAt(aryIndex);
    const bool there = WalkStep(r, goalX, goalY, defaultDirect);
    r[PL_SEB] = Human::SEB_H_WALK;
    if (there) {
        r[PL_FRAME] = 0;
        r[PL_DIRECT] = teamIndex == PLTEAM_STORE ? 1 : 2;
    } else {
        r[PL_FRAME] = tm_[TM_STATECNT];
    }
    Recompute(r);
    playerList.SetElementAt(r, aryIndex);
}

// --- During and after a match ------------------------------------------------------------------

void UserData::TmGamePlayMotion(int32_t teamIndex) {
    const TournamentManager* match = TournamentManager::Existing();
    const bool fastest = teamIndex == PLTEAM_STORE && match != nullptr && match->bp_[0] &&
                         match->bp_[0]->IsAssistGage0SpeedUp();
    // Built once and kept, because the lookup takes a vector and this runs for each team on every
    // step.
    static const std::vector<int32_t> rates(Human::GP_HANDMOTION_RATE.begin(), Human::GP_HANDMOTION_RATE.end());
    EachRec(playerList_.at(static_cast<size_t>(teamIndex)), [&](Rec& r, int32_t) {
        r[PL_SEB] = Human::SEB_H_SIT;
        --r[PL_HANDMOTIONCNT];
        if (r[PL_HANDMOTIONCNT] <= 0) {
            // Each hand motion lasts 20 steps plus a random part, so the players do not change in
            // unison.
            r[PL_HANDMOTIONCNT] = 20 + GameUtil::Random(40);
            r[PL_HANDMOTION] = GameUtil::GetAryRateIndex2(rates);
        }
        // Overrides the motion after the random choice, so the countdown and the numbers drawn
        // stay the same with or without the speed-up.
        if (fastest) r[PL_HANDMOTION] = Human::GP_HANDMOTION_VERYFAST;
        r[PL_FRAME] = tm_[TM_STATECNT];
    });
}

void UserData::TmResultPose(int32_t winTeam, int32_t loseTeam) {
    EachRec(playerList_.at(static_cast<size_t>(winTeam)), [&](Rec& r, int32_t) {
        r[PL_SEB] = Human::SEB_H_CHEER;
        r[PL_FRAME] = tm_[TM_STATECNT];
        Recompute(r);
    });
    EachRec(playerList_.at(static_cast<size_t>(loseTeam)), [&](Rec& r, int32_t) {
        const GuestData* g = GuestOf(r);
        // A clerk of the losing store team just stands. The index is set directly because this
        // path returns before Recompute; EachRec still stores the record.
        if (loseTeam == PLTEAM_STORE && g != nullptr && g->charaType_ == Human::CHARATYPE_CLERK) {
            r[PL_SEB] = Human::SEB_H_WALK;
            r[PL_FRAME] = 0;
            r[PL_ANIMEINDEX] = 0;
            return;
        }
        r[PL_SEB] = Human::SEB_H_SAD;
        r[PL_FRAME] = tm_[TM_STATECNT];
        Recompute(r);
    });
}

void UserData::TmAdvanceMotions() {
    for (Team& team : playerList_)
        EachRec(team, [&](Rec& r, int32_t) {
            // Stops at the largest value, since overflowing a signed integer is undefined.
            r[PL_FRAME] = r[PL_FRAME] >= INT32_MAX ? INT32_MAX : r[PL_FRAME] + 1;
            Recompute(r);
        });
}

// --- The award -----------------------------------------------------------------------------------

void UserData::TmAwardLineUp() {
    // The opponents take no more steps on the stage; Draw_tm paints them at fixed places during
    // the award.
    for (int32_t t : {PLTEAM_FIRST, PLTEAM_FINAL})
        EachRec(playerList_[static_cast<size_t>(t)], [&](Rec& r, int32_t) {
            r[PL_PX] = 0;
            r[PL_PY] = 0;
        });
    EachRec(playerList_[PLTEAM_STORE], [&](Rec& r, int32_t i) {
        // The same pattern as RankX and RankY: the first member in front, the others in pairs to
        // the left, alternately lower and higher.
        r[PL_PX] = i == 0 ? TMAWARD_OX + TMAWARD_TOPOX : TMAWARD_OX - TMAWARD_MA_W * ((i - 1) / 2 + 1);
        r[PL_PY] = i == 0 ? TMAWARD_OY : TMAWARD_OY + 500 - TMAWARD_MA_H * ((i - 1) % 2);
        r[PL_SEB] = Human::SEB_H_WALK;
        r[PL_FRAME] = 0;
        r[PL_ANIMEINDEX] = 0;
        r[PL_DIRECT] = 1;
    });
}

// Moves the award on by one step and returns true when it may end. The animation advances first,
// so the pose belongs to the new phase. An empty store team still advances it but yields false.
bool UserData::TmAwardStep() {
    Update_anime(ANIMETYPE_TM_AWARDS);
    Team& team = playerList_[PLTEAM_STORE];
    if (team.Size() == 0) return false;
    Rec r = team.ElementAt(0);
    r[PL_SEB] = Human::SEB_H_WALK;
    r[PL_ANIMEINDEX] = 0;
    const int32_t animeState = animeData_[ANIME_STATE];
    bool done = false;
    if (animeState == ANIMESTATE_AWARD_9_GLAD || tm_[TM_STATE] == TMSTATE_TM_END) {
        // The phase shift of 4 makes the winner stand for counts 0 to 3, jump for counts 4 to 19
        // and stand again for 20 to 27.
        const int32_t c = (animeData_[ANIME_STATECNT] % kJumpCycle + kJumpPhase) % kJumpCycle;
        if (c < kJumpStand) {
            r[PL_AY] = 0;
        } else {
            r[PL_SEB] = Human::SEB_H_GLAD;
            // Negative because y grows downward; DrawZSortList adds the value to the figure's y.
            r[PL_AY] = -static_cast<int32_t>(GameUtil::GetParabolaValue(kJumpHeight, kJumpTime, c - kJumpStand));
        }
        // The key is read only in this branch, so pressing it during the walk or the handing over
        // does not end the award. Otherwise the jumping phase ends by itself at count 200.
        done = ShowHost::Current().KeyPulse(TournamentManager::KEY_SELECT) ||
               (animeState == ANIMESTATE_AWARD_9_GLAD && animeData_[ANIME_STATECNT] > kAwardLast);
        team.SetElementAt(r, 0);
        return done;
    }
    // Stored before TmPlMove, which reads the record from the team again. The local copy is out of
    // date after that call and must not be written back.
    team.SetElementAt(r, 0);
    if (animeState == ANIMESTATE_AWARD_1_MOVERIGHT) {
        TmPlMove(team, 0, kAwardGoalX, kAwardGoalY, 1, PLTEAM_STORE);
    } else if (animeState == ANIMESTATE_AWARD_35_HAND2) {
        r[PL_SEB] = Human::SEB_H_HAND;
        r[PL_ANIMEINDEX] = 1;
        team.SetElementAt(r, 0);
    }
    return false;
}

void UserData::Init_anime(int32_t /*type*/) {
    animeData_.fill(0);
}

// Counts one step and moves to the next phase when the current one's time is up. Returns true once
// the sequence is finished, and does nothing more from then on.
bool UserData::Update_anime(int32_t /*type*/) {
    if (animeData_[ANIME_STATE] == ANIMESTATE_FINISH) return true;
    animeData_[ANIME_STATECNT] = animeData_[ANIME_STATECNT] >= INT32_MAX ? INT32_MAX : animeData_[ANIME_STATECNT] + 1;
    const int32_t state = animeData_[ANIME_STATE];
    // Checked before the table is read; a phase outside it ends the sequence.
    if (state < 0 || state >= static_cast<int32_t>(ANIME_AWARD.size())) {
        ChangeAnimeState(ANIMESTATE_FINISH);
        return true;
    }
    const int32_t t = ANIME_AWARD[static_cast<size_t>(state)];
    // A time of -1 holds the phase until other code changes it. The count is raised before this
    // test, so a time of 30 moves on at the thirtieth call.
    if (t == -1 || animeData_[ANIME_STATECNT] < t) return false;
    if (state == static_cast<int32_t>(ANIME_AWARD.size()) - 1) {
        ChangeAnimeState(ANIMESTATE_FINISH);
        return true;
    }
    ChangeAnimeState(state + 1);
    return false;
}

// Phase and count are set together, because the times in ANIME_AWARD are measured from the start
// of a phase.
void UserData::ChangeAnimeState(int32_t state) {
    animeData_[ANIME_STATE] = state;
    animeData_[ANIME_STATECNT] = 0;
}

// --- The spectators --------------------------------------------------------------------------------

void UserData::TmUpdateGallery() {
    const int32_t state = tm_[TM_STATE];
    const bool cheering = state == TMSTATE_GAME_MAIN_RESULT || state == TMSTATE_GAME_MAIN_RESULT2 ||
                          (state == TMSTATE_AWARD && animeData_[ANIME_STATE] >= ANIMESTATE_AWARD_5_THANK) ||
                          state == TMSTATE_TM_END;
    for (int32_t i = 0; i < galleryList_.Size(); ++i) {
        std::array<int32_t, GALLERY_MAX> s = galleryList_.ElementAt(i);
        // The count is raised inside the condition, and only for a spectator who is jumping. This
        // comes before the start of a new cheer, so a fresh jump begins at 0.
        if (s[GALLERY_ACTSTATE] == GALLERYACTSTATE_JAMP && ++s[GALLERY_ACTSTATECNT] >= GALLERYJAMP_TIME) {
            s[GALLERY_ACTSTATE] = GALLERYACTSTATE_TATI;
            s[GALLERY_ACTSTATECNT] = 0;
        }
        if (s[GALLERY_FUKIDASHICNT] > 0) --s[GALLERY_FUKIDASHICNT];
        // Spectator 0 starts at counts 0, 30 and 60, spectator 1 at 23 and 53, spectator 2 at 16
        // and 46.
        if (cheering && (tm_[TM_STATECNT] + kCheerStagger * i) % kCheerEvery == 0) {
            s[GALLERY_ACTSTATE] = GALLERYACTSTATE_JAMP;
            s[GALLERY_ACTSTATECNT] = 0;
            s[GALLERY_FUKIDASHICNT] = GALLERYFUKIDASHI_TIME;
            // The text differs between neighbours and moves on with each round of 30 steps; the
            // remainder keeps it inside the list.
            s[GALLERY_FUKIDASHIINDEX] = (i + tm_[TM_STATECNT] / kCheerEvery) %
                                        static_cast<int32_t>(GALLERYFUKIDASHI_STR.size());
        }
        galleryList_.SetElementAt(s, i);
    }
}

}  // namespace game
