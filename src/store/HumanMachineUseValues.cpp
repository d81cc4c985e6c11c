// The guest's numbers a machine asks for while it is played: plays per visit, the medal win
// chance and medal counts, the ability and enjoyment ratings, medals held and enthusiasm.

#include <cmath>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/Human.h"

namespace game {

namespace {

constexpr int32_t kEvaMax = 1000;

// Difficulty steps 0 to 4 map evenly onto 0..1000, and the direction depends on the way of play:
// step 1 scores 750 for PLAYHOW_GAMEPLAY and 250 for the other kinds. A step outside 0..4 takes
// the score of the nearer end.
int32_t DifficultyScore(int32_t playHow, int32_t d) {
    if (playHow == HumanMachine::PLAYHOW_GAMEPLAY) return d < 0 ? 1000 : (d > 4 ? 0 : 1000 - 250 * d);
    return d < 0 ? 0 : (d > 4 ? 1000 : 250 * d);
}

}  // namespace

bool Human::IsAura() const { return GetParam(PARAM_FIRE) >= GuestData::PARAM_VALUE_MAX2[PARAM_FIRE]; }

// The sum is formed in 64 bits, so a large `add` cannot overflow before it is clamped to
// 0..PARAM_VALUE_MAX2. The upper bound is the same value IsAura tests with >=, so a clamped guest
// counts as being at the maximum.
void Human::AddFireParam(int32_t add) {
    const int64_t v = int64_t{param_[PARAM_FIRE]} + add;
    const int32_t most = GuestData::PARAM_VALUE_MAX2[PARAM_FIRE];
    param_[PARAM_FIRE] = v < 0 ? 0 : (v > most ? most : static_cast<int32_t>(v));
}

void Human::SubFireParam(int32_t amount) {
    const int64_t v = int64_t{param_[PARAM_FIRE]} - amount;
    param_[PARAM_FIRE] = v < 0 ? 0 : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

void Human::AddMedal(int32_t add) {
    const int64_t v = int64_t{medal_[GuestData::MEDAL_NUM]} + add;
    medal_[GuestData::MEDAL_NUM] = v < 0 ? 0 : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

// Weighted mean of the guest's ratings with the machine's playNeedParam_ as weights: ratings 600
// and 200 with weights 3 and 1 give 2000 / 4 = 500. A missing guest row or a weight total of 0
// gives 0.
int32_t Human::GetGamePlayEva(const GameMachine& m) const {
    const GuestData* row = GetCharaData();
    if (row == nullptr) return 0;
    const auto& need = m.GetBaseGameData().playNeedParam_;
    int64_t sum = 0, weights = 0;
    for (size_t i = 0; i < need.size() && i < static_cast<size_t>(PARAM_MAX); ++i) {
        sum += int64_t{row->GetParamEva(static_cast<int32_t>(i))} * need[i];
        weights += need[i];
    }
    return weights == 0 ? 0 : static_cast<int32_t>(sum / weights);
}

int32_t Human::GetPlayGameEva(const GameMachine& m) const {
    // Tested before the guest row is looked up, so a guest at full PARAM_FIRE rates 1000 whatever
    // the machine is.
    if (IsAura()) return kEvaMax;
    const GuestData* row = GetCharaData();
    if (row == nullptr) return 0;
    const BaseGameData& kind = m.GetBaseGameData();
    const float a = static_cast<float>(m.GetParamEva(BaseGameData::PARAM_QUALITY)) * w_game_popular +
                    static_cast<float>(row->GetGameFavorEva(m.baseGameDataId_)) * w_guest_gameFavor +
                    static_cast<float>(row->GetParamEva(PARAM_FIRE)) * w_guest_fire +
                    static_cast<float>(GenerationData::GetGenerationEva(row->generation_)) * w_generation +
                    static_cast<float>(GenerationData::GetGenerationGenderEva(row->gender_)) * w_generationGender +
                    static_cast<float>(DifficultyScore(kind.playHow_, m.gameDifficult_)) * w_setting;
    const float w = w_game_popular + w_guest_gameFavor + w_guest_fire + w_generation + w_generationGender + w_setting;
    // Dividing by the sum of the weights keeps the result on the scale of the single ratings,
    // whatever the weights add up to.
    return static_cast<int32_t>(std::trunc(a / w));
}

int32_t Human::GetPlayGameRoopNum(GameMachine& m) const {
    if (m.GetGameData() != nullptr && m.GetGameData()->IsLocationTestGameData()) return 0;
    const int32_t e = GetPlayGameEva(m);
    // The band is the number of leading thresholds the rating has reached, 0 to 4. A rating equal
    // to a threshold already belongs to the higher band.
    size_t band = 0;
    while (band < 4 && e >= PLAYGAME_ROOPDATA_EVA[band]) ++band;
    const int32_t how = m.PlayHow();
    std::vector<int32_t> weights;
    if (how == HumanMachine::PLAYHOW_MEDAL) weights.assign(PLAYGAME_ROOPDATA_MEDAL[band].begin(), PLAYGAME_ROOPDATA_MEDAL[band].end());
    else weights.assign(PLAYGAME_ROOPDATA[band].begin(), PLAYGAME_ROOPDATA[band].end());
    // The drawn index starts at 0, so adding 1 turns it into a number of plays.
    const int32_t n = GameUtil::GetAryRateIndex2(weights) + 1;
    // Asking also writes to the machine's tallies: each call adds the plays and one user, so a
    // second call for the same visit would count the guest twice.
    if (how == HumanMachine::PLAYHOW_GAMEPLAY) {
        m.calP_[GameMachine::CALP_GAME_CONTINUENUM] += n;
        m.calP_[GameMachine::CALP_GAME_USERNUM] += 1;
    }
    return n;
}

int32_t Human::GetMedalHitRate(const GameMachine& m) const {
    const GuestData* row = GetCharaData();
    const GameData* title = m.GetGameData();
    if (row == nullptr || title == nullptr) return MEDAL_HIT_RATE[0];
    const int32_t a = row->GetParam(GuestData::PARAM_LUCK) - title->GetParam(BaseGameData::PARAM_DIFFICULT);
    // Luck minus difficulty is mapped from -200..200 onto 0..1000: a lead of 50 gives (50000 +
    // 200000) / 400 = 625.
    const int32_t s = a < -200 ? 0 : (a > 200 ? 1000 : (a * 1000 + 200000) / 400);
    const int32_t f = row->GetGameFavorEva(m.baseGameDataId_);
    const int32_t g = row->GetParamEva(PARAM_FIRE);
    const float e = (static_cast<float>(s) * w_me_abilitySub + static_cast<float>(f) * w_me_guest_gameFavor +
                     static_cast<float>(g) * w_me_guest_fire) /
                    (w_me_abilitySub + w_me_guest_gameFavor + w_me_guest_fire);
    const auto ei = static_cast<int32_t>(std::trunc(e));
    if (ei < 0) return MEDAL_HIT_RATE[0];
    if (ei > 1000) return MEDAL_HIT_RATE[1];
    // Interpolates between the two table rates; with rates of 100 and 300, a rating of 500 would
    // give 200.
    return MEDAL_HIT_RATE[0] + (MEDAL_HIT_RATE[1] - MEDAL_HIT_RATE[0]) * ei / 1000;
}

int32_t Human::GetMedalNum(const GameMachine& m, int32_t isHit) const {
    const int32_t r1 = GameUtil::Random(100);
    // Multiplying two draws favours small results: 50 and 50 give only 25.
    const int32_t r = r1 * GameUtil::Random(100) / 100;
    const int64_t p = m.GetParam(BaseGameData::PARAM_PRICE);
    const int64_t low = p / 2;
    const int64_t high = isHit != 0 ? 7 * p : 5 * p;
    // With price 100 and r = 25, a hit gives 50 + 650 * 25 / 100 = 212, cut to 210; a miss gives
    // 162, cut to 160 and returned as -160.
    const int64_t n = (low + (high - low) * r / 100) / 10 * 10;
    const int64_t v = isHit != 0 ? n : -n;
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

}  // namespace game
