// A guest's visit values: the experience gauge that pours a play's experience into the guest's
// level, the enthusiasm a play adds, the heart a play may earn, and the medal counter.

#include <cmath>
#include <cstdlib>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanScreen.h"

namespace game {

namespace {

constexpr int32_t kPopupLvUp = 13, kEventLvUp = 26;

int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : static_cast<int32_t>(v));
}

}  // namespace

void Human::SetExpData() {
    if (const GuestData* row = GetCharaData()) exp_[GuestData::EXP_VALUE_NOW] = row->exp_[GuestData::EXP_VALUE_NOW];
}

// Adds to whatever is still waiting, summed in 64 bits and clamped to the 32-bit range.
// EXP_VALUE_ADD receives the whole stock and not just the amount, because Update_exp derives its
// pouring speed from it: 10 left plus 20 new gives 30. Nothing moves until StartExp is called.
void Human::StockExp(int32_t amount) {
    exp_[GuestData::EXP_VALUE_START] = exp_[GuestData::EXP_VALUE_NOW];
    exp_[GuestData::EXP_VALUE_STOCK] = Clamp(int64_t{exp_[GuestData::EXP_VALUE_STOCK]} + amount, INT32_MIN, INT32_MAX);
    exp_[GuestData::EXP_VALUE_ADD] = exp_[GuestData::EXP_VALUE_STOCK];
}

void Human::StartExp() {
    if (exp_[GuestData::EXP_VALUE_STOCK] != 0) ChangeExpState(1);
}

// The counter must restart with the state, since Update_exp measures each state's length from
// zero.
void Human::ChangeExpState(int32_t state) {
    exp_[GuestData::EXP_STATE] = state;
    exp_[GuestData::EXP_STATECNT] = 0;
}

void Human::ReflectExpData(int32_t amount) {
    if (GuestData* row = GetCharaData()) row->AddExp(amount);
}

// Out of line, as the effects: the pass calls it only while the gauge runs.
[[gnu::noinline]] bool Human::Update_exp() {
    using G = GuestData;
    // State 0 means the gauge is idle. Otherwise the states run from 1 to 6 and back to 0, with
    // the points moving in state 5. The result is true only in a pass where the guest gains a
    // level.
    if (exp_[G::EXP_STATE] == 0) return false;
    ++exp_[G::EXP_STATECNT];
    ++exp_[G::EXP_LVUPSTATECNT];
    // The level-up flag lasts 30 passes from the moment it is set with its counter at 0.
    if (exp_[G::EXP_LVUPSTATE] == 1 && exp_[G::EXP_LVUPSTATECNT] > 29) {
        exp_[G::EXP_LVUPSTATE] = 0;
        exp_[G::EXP_LVUPSTATECNT] = 0;
    }
    bool levelled = false;
    if (exp_[G::EXP_STATE] == 5 && exp_[G::EXP_VALUE_STOCK] > 0) {
        const int64_t s = exp_[G::EXP_VALUE_ADD];
        const int32_t n = exp_[G::EXP_STATECNT];
        // Pouring takes three passes per point but at most 30: 4 points take 12 passes, 100 points
        // take 30.
        const int64_t t = s * 3 < 30 ? s * 3 : 30;
        // r(k) is the total poured after k passes, and each pass pays the difference between two
        // totals, so rounding loses nothing. For 100 points over 30 passes the totals 3, 6 and 10
        // give steps of 3, 3 and 4.
        auto r = [&](int64_t k) -> int64_t { return k < 0 || t <= 0 ? 0 : s * (k > t ? t : k) / t; };
        // Once the planned passes are over, whatever is left goes in one step, including points
        // stocked while the pouring was running.
        const int64_t d = n < t ? r(n) - r(n - 1) : exp_[G::EXP_VALUE_STOCK];
        if (d >= 1) {
            // Never takes more than the stock holds, so the stock cannot drop below zero here.
            const auto di = static_cast<int32_t>(d > exp_[G::EXP_VALUE_STOCK] ? exp_[G::EXP_VALUE_STOCK] : d);
            // The person's own gauge and the guest row receive the same points, and both are up to
            // date before the level test.
            exp_[G::EXP_VALUE_NOW] += di;
            exp_[G::EXP_VALUE_STOCK] -= di;
            ReflectExpData(di);
            GuestData* row = GetCharaData();
            if (row != nullptr && row->IsLvUp(&exp_)) {
                // The requirement and the gauge value are both taken before LvUp(), as they belong
                // to the level just completed and are needed to tell whether LvUp() already
                // charged this person.
                const int32_t need = G::GetNextLvUpExp(row->gameLv_);
                const int32_t before = exp_[G::EXP_VALUE_NOW];
                row->LvUp();
                // The level-up takes the requirement from every walking person of the guest;
                // without that hook this person still pays it, so it never levels twice for it.
                if (exp_[G::EXP_VALUE_NOW] == before) exp_[G::EXP_VALUE_NOW] = before - need < 0 ? 0 : before - need;
                exp_[G::EXP_LVUPSTATE] = 1;
                exp_[G::EXP_LVUPSTATECNT] = 0;
                HumanScreen::Current().AddPopupMessageLvUp(kPopupLvUp, row->id_);
                GameMachineWorld& w = GameMachineWorld::Current();
                if (!w.CheckAlreadyEvent(kEventLvUp)) w.ExecEvent(kEventLvUp, row->name_);
                levelled = true;
            }
        }
    }
    const int32_t state = exp_[G::EXP_STATE];
    const int32_t d = G::EXP_ANIME.at(static_cast<size_t>(state));
    // A length of -1 marks a state without a fixed duration: state 5 then ends when the stock is
    // used up. The other states end when their counter reaches the length.
    bool done = d == -1 ? state == 5 && exp_[G::EXP_VALUE_STOCK] < 1 : exp_[G::EXP_STATECNT] >= d;
    // The last state is held until the level-up flag has run out, so the gauge does not vanish
    // under the level-up picture.
    if (state == 6 && exp_[G::EXP_LVUPSTATE] == 1) done = false;
    if (done) ChangeExpState(state >= 6 ? 0 : state + 1);
    return levelled;
}

int32_t Human::GetUpFireValue(const GameMachine& m) const {
    const GuestData* row = GetCharaData();
    const GameData* title = m.GetGameData();
    if (row == nullptr || title == nullptr) return 0;
    const int32_t e = std::abs(row->GetParam(GuestData::PARAM_GAME) - title->GetParam(BaseGameData::PARAM_DIFFICULT));
    // The closer the guest's game parameter is to the title's difficulty, the better the match: a
    // gap of 0 gives 1000, 100 gives 500, and 200 or more gives 0.
    const int32_t match = e <= 200 ? 1000 - 5 * e : 0;
    const int32_t g = title->GetParamEva(BaseGameData::PARAM_DIFFICULT);
    const int32_t p1 = GenerationData::GetGenerationEva(row->generation_);
    const int32_t p2 = GenerationData::GetGenerationGenderEva(row->gender_);
    const float sum = w_abilitySub * static_cast<float>(match) + w_gameDifficult * static_cast<float>(g) +
                      w_upF_generation * static_cast<float>(p1) + w_upF_generationGender * static_cast<float>(p2);
    // A weighted mean of four ratings, so the weights need not add up to 1 but their sum must not
    // be zero.
    const float a = std::trunc(sum / (w_abilitySub + w_gameDifficult + w_upF_generation + w_upF_generationGender));
    const int32_t lo = GuestData::FIRE_PLAYUP_VALUE[0], hi = GuestData::FIRE_PLAYUP_VALUE[1];
    if (a < 0) return lo;
    if (a > 1000) return hi;
    // Maps 0 to 1000 linearly onto the two bounds: with bounds of 10 and 30, for example, a mean
    // of 500 gives 20.
    return lo + (hi - lo) * static_cast<int32_t>(a) / 1000;
}

// Gives one heart or none, with up to two tries. The first is open only when the person's rating
// of the machine exceeds its converted difficulty; if it fails, the second still follows, so the
// number of random draws varies.
int32_t Human::GetAfterPlayHeart(const GameMachine& m) const {
    if (GameUtil::ConvertGameEva(m.GetParam(BaseGameData::PARAM_DIFFICULT)) < GetGamePlayEva(m)) {
        const int32_t q = GameUtil::ConvertGameEva(m.GetParam(BaseGameData::PARAM_QUALITY));
        // Quality raises the chance from 10 to 30 percent: a rating of 500 gives 20.
        const int32_t chance = q < 0 ? 10 : (q > 1000 ? 30 : q / 50 + 10);
        if (GameUtil::Random(100) < chance) return 1;
    }
    int32_t index = m.gameDifficult_;
    // For a nonzero info type the difficulty scale is read backwards, so 1 becomes 3. The clamp
    // afterwards keeps the index inside the five entries used.
    if (m.GetBaseGameData().GetInfoTypeIndex() != 0) index = 4 - index;
    index = index < 0 ? 0 : (index > 4 ? 4 : index);
    return GameUtil::Random(100) < DIFFICULT_GETCHANCE[static_cast<size_t>(index)] ? 1 : 0;
}

void Human::SetMedalData() {
    if (const GuestData* row = GetCharaData()) medal_[GuestData::MEDAL_NUM] = row->medal_[GuestData::MEDAL_NUM];
}

void Human::ChangeMedalPhase(int32_t phase) {
    medal_[GuestData::MEDAL_PHASE] = phase;
    medal_[GuestData::MEDAL_PHASECNT] = 0;
}

void Human::AddMedalEffect() {
    using G = GuestData;
    // While a count is running the old goal is the base, not the number on show; otherwise medals
    // not yet counted would be lost. Showing 12 on the way to 20, a stock of 5 makes the goal 25.
    const int32_t base = medal_[G::MEDAL_PHASE] != 0 ? medal_[G::MEDAL_ADD_GOAL] : medal_[G::MEDAL_NUM];
    // The goal never goes below zero, and MEDAL_ADD is the change that remains: a base of 3 with a
    // stock of -10 gives a goal of 0 and a change of -3.
    const int32_t target = Clamp(int64_t{base} + medal_[G::MEDAL_STOCK], 0, INT32_MAX);
    medal_[G::MEDAL_ADD] = Clamp(int64_t{target} - base, INT32_MIN, INT32_MAX);
    medal_[G::MEDAL_ADD_GOAL] = target;
    // A counter already at phase 3 or later goes to phase 4 without replaying its appearance, and
    // the count of -10 makes that phase ten passes longer. Earlier phases start again from 1.
    if (medal_[G::MEDAL_PHASE] != 0 && medal_[G::MEDAL_PHASE] >= 3) {
        medal_[G::MEDAL_PHASE] = 4;
        medal_[G::MEDAL_PHASECNT] = -10;
    } else {
        ChangeMedalPhase(1);
    }
    medal_[G::MEDAL_STOCK] = 0;
}

[[gnu::noinline]] void Human::UpdateMedal() {
    using G = GuestData;
    const int32_t phase = medal_[G::MEDAL_PHASE];
    if (phase == 0) return;
    ++medal_[G::MEDAL_PHASECNT];
    int32_t& shown = medal_[G::MEDAL_NUM];
    const int32_t target = medal_[G::MEDAL_ADD_GOAL];
    if (phase == 5) {
        // Each step covers a tenth of the gap plus one, so large changes start fast and settle
        // slowly: from 0 to 95 the first steps are 10 and 9. The plus one keeps gaps below 10
        // moving.
        const int64_t a = std::llabs(int64_t{target} - shown) / 10;
        shown = Clamp(target < shown ? shown - (a + 1) : shown + (a + 1), INT32_MIN, INT32_MAX);
    }
    const bool done = medal_[G::MEDAL_PHASECNT] >= G::ADDMEDAL_ANIME.at(static_cast<size_t>(phase)) ||
                      (phase == 5 && shown == target);
    if (!done) return;
    // Phase 5 may also end by time, so the number is set to the goal here and cannot stop part
    // way.
    if (phase == 5) shown = target;
    ChangeMedalPhase(phase >= 6 ? 0 : phase + 1);
}

}  // namespace game
