// The prize crane's play: the claw's run through its states, the drawn outcome, the prize's fall,
// the winner's bonus, and the stock test.
//
// Every use of the prize during a play (the bonus, the stock taken, the guest's collection) is
// the prize the play started with, `playUfoItem_`: a prize changed mid-play never pays out or
// loses stock for a play it was not part of.

#include <algorithm>

#include "draw/Graph.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "store/GameMachine.h"

namespace game {

namespace {

// The `result` is a row of UFORESULT_DATA, the number ChangeUfoState stores in UFO_UFORESULT.
// Because `at` checks the index, a negative or too large result throws instead of reading past the
// table.
bool Catches(int32_t result) {
    return GameMachineTables::UFORESULT_DATA.at(
               static_cast<size_t>(result))[GameMachineTables::UFORETIDX_CATCH] != 0;
}

// This column decides the drop as well as the payout: a winning prize falls on below the floor, a
// losing one stops there. It is read from the drawn result, not from where the prize ended up.
bool Wins(int32_t result) {
    return GameMachineTables::UFORESULT_DATA.at(
               static_cast<size_t>(result))[GameMachineTables::UFORETIDX_GET] != 0;
}

/// A sign drawn from the stream: +1 or -1.
int32_t DrawSign() {
    return GameUtil::Random(2) == 0 ? 1 : -1;
}

}  // namespace

// Enters a state and prepares all it needs: end time, goal and speed. The end time from the table
// is written before the switch so that the two prize states can replace it. The four moving states
// end by reaching their goal, so Update_ufoCatcher does not consult the end time for them.
void GameMachine::ChangeUfoState(int32_t state) {
    ChangeCommonGameState(state);
    // COMMONGAMESTATE_FINISH also comes through here, so the index is checked before the table is
    // read; a state outside the table keeps the previous end time.
    if (state >= 0 && state < static_cast<int32_t>(UFO_STATE_TIME.size()))
        GameAt(UFO_ENDTIME) = UFO_STATE_TIME[static_cast<size_t>(state)];
    GameMachineWorld& world = GameMachineWorld::Current();
    switch (state) {
        case UFO_STATE0_NOTDISP2: {
            GameAt(UFO_PX) = UFOINIT_PX;
            GameAt(UFO_PY) = UFOINIT_PY;
            GameAt(UFO_GOALPX) = 0;
            GameAt(UFO_GOALPY) = 0;
            GameAt(UFO_VX) = 0;
            GameAt(UFO_VY) = 0;
            GameAt(UFO_PRIZEINDEX) = GameUtil::Random(static_cast<int32_t>(UFOPRIZE_POS.size()));
            GameAt(UFO_PRIZE_PX) = UFOPRIZE_POS.at(static_cast<size_t>(GameAt(UFO_PRIZEINDEX)));
            GameAt(UFO_PRIZE_PY) = UFOINIT_PY_BTM_PRIZE;
            // The outcome: the player's skill against the machine's difficulty.
            const int32_t t = GetPlayerAbilityEva() - GetGameMachineDifficultEva() + 250;
            // Equal skill and difficulty give t = 250, half of the 500 passed here. The chance is
            // a percentage: at 30, the draws 0 to 29 win.
            const int32_t chance = tfw::graph::Graph::Easing(2, 70, 500, t, 0);
            const bool win = GameUtil::Random(100) < chance;
            const auto list = UFORESULT_LIST[win ? 1 : 0];
            int32_t sum = 0;
            for (const auto& row : list)
                sum += row[1];
            // Weighted draw, with row[1] as the weight. With weights 3, 5, 2 the sum is 10; a draw
            // of 4 is not below 3, becomes 1, is below 5 and picks row 1. Winning rows are
            // numbered after all losing ones, so with four losing rows, winning row 1 is stored as
            // result 5.
            int32_t w = GameUtil::Random(sum);
            int32_t result = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                if (w < list[i][1]) {
                    result =
                        static_cast<int32_t>(i) + (win ? static_cast<int32_t>(UFORESULT_LIST[0].size()) : 0);
                    break;
                }
                w -= list[i][1];
            }
            GameAt(UFO_UFORESULT) = result;
            // Plays and wins are both counted as soon as the outcome is drawn, before the claw has
            // moved.
            ++calP_[CALP_CRANE_USERNUM];
            if (win) ++calP_[CALP_CRANE_GETNUM];
            ChangePrizeState(UFOPRIZEPHASE_BTM);
            break;
        }
        case UFO_STATE2_ARM_R: {
            const int32_t slot = GameAt(UFO_PRIZEINDEX);
            int32_t m = slot;
            if (GameAt(UFO_UFORESULT) == UFORESULT_BATU_PX) {
                // A miss aims one or two slots beside the prize, never at it.
                const int32_t step = GameUtil::Random(100) < 70 ? 1 : 2;
                // The clamp can push the aim back onto the prize at either end, which the next two
                // lines undo. From slot 0, a step of -2 clamps to 0 and becomes 1; from slot 10, a
                // step of +1 clamps to 10 and becomes 9.
                m = std::clamp(slot + step * DrawSign(), 0, 10);
                if (m == slot && slot == 0) m = 1;
                if (m == slot && slot == 10) m = 9;
            }
            // Hits and misses alike get a scatter of -200 to 199 around the slot. The vertical
            // goal is the present height, since arrival copies both goals into the position.
            GameAt(UFO_GOALPX) = UFOPRIZE_POS.at(static_cast<size_t>(m)) + GameUtil::Random(400) - 200;
            GameAt(UFO_GOALPY) = GameAt(UFO_PY);
            GameAt(UFO_VX) = UFOVX;
            GameAt(UFO_VY) = 0;
            break;
        }
        case UFO_STATE4_ARM_D:
            GameAt(UFO_GOALPX) = GameAt(UFO_PX);
            GameAt(UFO_GOALPY) = UFOINIT_PY_BTM;
            GameAt(UFO_VX) = 0;
            GameAt(UFO_VY) = -UFOVY;
            break;
        case UFO_STATE8_ARM_U:
            GameAt(UFO_GOALPX) = GameAt(UFO_PX);
            GameAt(UFO_GOALPY) = UFOINIT_PY;
            GameAt(UFO_VX) = 0;
            GameAt(UFO_VY) = UFOVY;
            break;
        case UFO_STATE10_ARM_L:
            GameAt(UFO_GOALPX) = UFOINIT_PX;
            GameAt(UFO_GOALPY) = GameAt(UFO_PY);
            GameAt(UFO_VX) = -UFOVX;
            GameAt(UFO_VY) = 0;
            break;
        // The last entry of the jump animation replaces the table's end time. Without a top guest
        // (-1) the state still runs its length, just without the joy and the speech bubble.
        case UFO_STATE14_GETPRIZE_F:
            GameAt(UFO_ENDTIME) = UFO_GET_GLADJUMP_ANIME.back();
            if (const int32_t p = GetTopHuman(); p != -1) {
                world.QueueCraneJoy(p, UFO_GET_GLADJUMP_TIME);
                world.RegistCharaFukidashi(p, CF_ID_CREAN_GET, 0);
            }
            break;
        case UFO_STATE15_GETPRIZE: {
            const int32_t p = GetTopHuman();
            std::optional<GameMachineWorld::PrizeItem> item = world.ItemAt(playUfoItem_);
            // With no guest or no item row there is no bonus, and the state lasts as long as the
            // table says.
            if (p == -1 || !item) break;
            const int32_t v = item->getAmount;
            switch (item->getKind) {
                case 0: {
                    GameAt(UFO_ENDTIME) = FIREBAR_ANIME_END;
                    // The sum is formed in 64 bits so it cannot overflow before the clamp. The
                    // clamped value is for the gauge display; AddFireParam receives the full
                    // amount, and only when it is positive.
                    const int32_t from = world.FireParam(p);
                    const int32_t to =
                        static_cast<int32_t>(std::clamp<int64_t>(int64_t{from} + v, 0, FIRE_MAX));
                    world.ShowFireGauge(p, from, to);
                    if (v > 0) world.AddFireParam(p, v);
                    break;
                }
                case 1:
                    GameAt(UFO_ENDTIME) = EFFECT24_TIME;
                    world.ShowValueEffect(p, 18, 0, v);
                    world.AddHeart(v);
                    break;
                case 2:
                case 3:
                case 4: {
                    // Kinds 2, 3 and 4 map to guest parameters 0, 1 and 3, so parameter 2 is
                    // skipped: kind 4 reads entry 2 and raises parameter 3.
                    static constexpr int32_t kParam[3] = {0, 1, 3};
                    const int32_t j = kParam[item->getKind - 2];
                    GameAt(UFO_ENDTIME) = EFFECT24_TIME;
                    world.ShowValueEffect(p, 19, j, v);
                    world.AddGuestParam(p, j, v);
                    break;
                }
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

// Restarts the phase counter, which times both the fall and the win sparkle. Entering the GET
// phase also takes the prize from stock. That phase is reached only from a fall, and nothing
// leaves it within the play, so one play takes one prize.
void GameMachine::ChangePrizeState(int32_t phase) {
    GameAt(UFO_PRIZE_PHASE) = phase;
    GameAt(UFO_PRIZE_STATECNT) = 0;
    if (phase != UFOPRIZEPHASE_GET) return;
    GameMachineWorld& world = GameMachineWorld::Current();
    if (std::optional<GameMachineWorld::PrizeItem> item = world.ItemAt(playUfoItem_)) {
        // Stock on hand is used first; auto stock is charged only when there is none. With
        // neither, the stock stays as it is.
        if (item->haveNum > 0)
            world.SubItem(playUfoItem_);
        else if (item->isAutoStock)
            world.AddAutoStock(playUfoItem_);
    }
}

// Advances the play by one tick and returns true only on the tick that ends it. The order is
// letting go, prize, claw, then next state. The claw position is read before it moves, so a
// carried prize trails the claw by one step.
bool GameMachine::Update_ufoCatcher() {
    const int32_t state = GameAt(COMMON_GAME_STATE);
    if (state == UFO_STATE0_NOTDISP || state == COMMONGAMESTATE_FINISH) return false;
    const int32_t n = ++GameAt(COMMON_GAME_STATECNT);
    ++GameAt(UFO_PRIZE_STATECNT);
    const int32_t result = GameAt(UFO_UFORESULT);
    const int32_t px = GameAt(UFO_PX);
    const int32_t py = GameAt(UFO_PY);

    // Letting go.
    if (state == UFO_STATE6_ARM_CATCH) {
        // The test is for one exact tick, the one where the claw is drawn fully closed, so the
        // catch happens once.
        if (n == UFOBASE_CLOSE[1] && Catches(result)) ChangePrizeState(UFOPRIZEPHASE_CATCH);
    } else if (GameAt(UFO_PRIZE_PHASE) == UFOPRIZEPHASE_CATCH) {
        if (state == UFO_STATE8_ARM_U && result == UFORESULT_BATU_SLIP_UP) {
            // The slip chance grows with height, from 1 at 8000 to 10 at 9200: at 8600 it is 5400
            // / 1200 + 1 = 5. Since `c >= r` includes equality, 5 means the draws 0 to 5, six in a
            // hundred per tick. From 9200 up the fall is certain.
            const int32_t c = py < 8000 ? 1 : py > 9200 ? 10 : (9 * py - 72000) / 1200 + 1;
            const int32_t r = GameUtil::Random(100);
            if (py >= 9200 || c >= r) ChangePrizeState(UFOPRIZEPHASE_FALL);
        } else if (state == UFO_STATE10_ARM_L && result == UFORESULT_BATU_GOAL_LITTLE) {
            // Here the chance grows from 1 near the prize's slot to 10 at 5000, where the drop
            // becomes certain. With g = 8000 and px = 6500 it is -13500 / -3000 + 1 = 5. The test
            // for g == 5000 keeps the division from having a zero divisor.
            const int32_t g = UFOPRIZE_POS.at(static_cast<size_t>(GameAt(UFO_PRIZEINDEX))) - 100;
            int32_t c;
            if ((px < g && g < 5000) || (px > g && g > 5000))
                c = 1;
            else if ((px < 5000 && g > 5000) || (px > 5000 && g < 5000))
                c = 10;
            else
                c = g == 5000 ? 1 : 9 * (px - g) / (5000 - g) + 1;
            const int32_t r = GameUtil::Random(100);
            if (px <= 5000 || c >= r) ChangePrizeState(UFOPRIZEPHASE_FALL);
        } else if (state == UFO_STATE10_ARM_L && result == UFORESULT_GET_HIT_HOLE) {
            if (px <= UFOPRIZE_HITHOLE_PX[0]) ChangePrizeState(UFOPRIZEPHASE_FALL);
        } else if (state == UFO_STATE12_ARM_OPEN && result == UFORESULT_GET) {
            if (n == UFOBASE_OPEN_CLOSE[0] + 5) ChangePrizeState(UFOPRIZEPHASE_FALL);
        }
    }

    // The prize follows the claw, or falls.
    const int32_t phase = GameAt(UFO_PRIZE_PHASE);
    // The phase is read again after the letting go, so a catch or fall decided above takes effect
    // on this same tick.
    if (phase == UFOPRIZEPHASE_CATCH) {
        GameAt(UFO_PRIZE_PX) = px;
        GameAt(UFO_PRIZE_PY) = py + UFOINIT_PY_PRIZEOFF;
    } else if (phase == UFOPRIZEPHASE_FALL) {
        const int32_t f = GameAt(UFO_PRIZE_STATECNT);
        // A fall starts at counter 0, so the steps run 10, 89, 168 and so on up to 800 at counter
        // 10, then stay at 800.
        GameAt(UFO_PRIZE_PY) -= f <= 10 ? 10 + 79 * f : 800;
        if (Wins(result)) {
            if (result == UFORESULT_GET_HIT_HOLE && GameAt(UFO_PRIZE_PY) < 0)
                GameAt(UFO_PRIZE_PX) = UFOPRIZE_HITHOLE_PX[1];
            // A winning prize sinks well below the floor before it counts as got, while a losing
            // one is set back to exactly 0 and rests there.
            if (GameAt(UFO_PRIZE_PY) < -5000) ChangePrizeState(UFOPRIZEPHASE_GET);
        } else if (GameAt(UFO_PRIZE_PY) < 0) {
            GameAt(UFO_PRIZE_PY) = 0;
            ChangePrizeState(UFOPRIZEPHASE_BTM);
        }
    }

    // The claw.
    if (state == UFO_STATE2_ARM_R || state == UFO_STATE4_ARM_D || state == UFO_STATE8_ARM_U ||
        state == UFO_STATE10_ARM_L) {
        GameAt(UFO_PX) += GameAt(UFO_VX);
        GameAt(UFO_PY) += GameAt(UFO_VY);
        bool reached = false;
        switch (state) {
            case UFO_STATE2_ARM_R:
                reached = GameAt(UFO_PX) >= GameAt(UFO_GOALPX);
                break;
            case UFO_STATE4_ARM_D:
                reached = GameAt(UFO_PY) <= GameAt(UFO_GOALPY);
                break;
            case UFO_STATE8_ARM_U:
                reached = GameAt(UFO_PY) >= GameAt(UFO_GOALPY);
                break;
            default:
                reached = GameAt(UFO_PX) <= GameAt(UFO_GOALPX);
                break;
        }
        if (!reached) return false;
        // Speed steps can overshoot, so the claw is set exactly on its goal before the next state
        // starts from that position.
        GameAt(UFO_PX) = GameAt(UFO_GOALPX);
        GameAt(UFO_PY) = GameAt(UFO_GOALPY);
    } else if (n < GameAt(UFO_ENDTIME)) {
        return false;
    }

    // The next state, or the end of the play.
    const bool win = Wins(result);
    // A win passes through the two prize states before finishing; a loss finishes straight from
    // UFO_STATE13_END.
    if (state == UFO_STATE13_END && win) {
        ChangeUfoState(UFO_STATE14_GETPRIZE_F);
        return false;
    }
    if (state == UFO_STATE14_GETPRIZE_F) {
        ChangeUfoState(UFO_STATE15_GETPRIZE);
        return false;
    }
    if (state != UFO_STATE15_GETPRIZE && state != UFO_STATE13_END) {
        // Stepping by one makes the numeric order of the states the order of play, so a new state
        // must be numbered where it belongs.
        ChangeUfoState(state + 1);
        return false;
    }
    ChangeUfoState(COMMONGAMESTATE_FINISH);
    if (win) {
        SetCommonResult(RESULT_WIN);
        if (const int32_t p = GetTopHuman(); p != -1)
            GameMachineWorld::Current().MarkUfoGetItem(p, playUfoItem_);
    } else {
        SetCommonResult(RESULT_LOSE);
    }
    ChangeCommonState(COMMONSTATE_FINISH);
    return true;
}

bool GameMachine::IsCreanGameLackPrize() const {
    if (GetBaseGameData().GetInfoType() != BaseGameData::INFOTYPE_UFO) return false;
    return CranePrizeLacking();
}

// Asks about `ufoItem_`, the prize set now, and not `playUfoItem_`, so the answer can differ from
// the prize of a running play.
bool GameMachine::CranePrizeLacking() const { return GameMachineWorld::Current().ItemLacksPrize(ufoItem_); }

}  // namespace game
