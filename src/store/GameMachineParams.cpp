// Parameters, ratings and records of a machine.

#include <algorithm>
#include <limits>

#include "core/Exception.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameUtil.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

namespace {

/// Sums and products are taken in 64 bits and held in the int range: a record or a parameter
/// saturates instead of overflowing.
int32_t Sat(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The amount may be negative. Two ints cannot overflow a 64-bit sum, so the clamp sees the true
// value: the int maximum plus 1 stays at the maximum.
void AddSat(int32_t& field, int32_t amount) {
    field = Sat(int64_t{field} + amount);
}

// The id is not checked here; callers pass one that went through CheckParamId or a loop index
// below PARAM_MAX.
int32_t ParamCap(int32_t id) {
    return BaseGameData::PARAM_MAXVALUE[id];
}

void CheckParamId(int32_t id) {
    if (id < 0 || id >= BaseGameData::PARAM_MAX) throw tfw::IndexOutOfRangeException(u"parameter index");
}

}  // namespace

// Rebuilds param_ from the title and paramUp_, so repeated calls do not pile up bonuses. The order
// of steps decides the numbers: corner and prize bonuses come before the level percentages and are
// scaled by them where they touch difficulty, while the caps come last.
void GameMachine::UpdateParam() {
    if (gameData_ == nullptr) throw tfw::InvalidOperationException(u"a machine without a title");
    GameMachineWorld& world = GameMachineWorld::Current();
    BaseGameData& kind = GetBaseGameData();
    kind.UpdateParam();
    // Has to follow the kind's own update and precede the sums, which read the title's values.
    if (gameData_->setInfo_ == GameData::SETINFO_PLAIN) gameData_->CopyBaseGameDataParam();
    for (int32_t i = 0; i < BaseGameData::PARAM_MAX; ++i)
        param_[static_cast<size_t>(i)] =
            Sat(int64_t{gameData_->GetParam(i)} + paramUp_[static_cast<size_t>(i)]);

    int32_t& quality = param_[BaseGameData::PARAM_QUALITY];
    int32_t& difficult = param_[BaseGameData::PARAM_DIFFICULT];
    int32_t& charm = param_[BaseGameData::PARAM_CHARM];
    int32_t& price = param_[BaseGameData::PARAM_PRICE];
    int32_t& upkeep = param_[BaseGameData::PARAM_UPKEEP];

    for (int32_t r = 0, n = world.SpCornerCount(); r < n; ++r) {
        GameMachineWorld::SpCorner corner = world.SpCornerAt(r);
        if (!IsInSpCorner(corner.id)) continue;
        AddSat(charm, corner.efValue1);
        // A medal machine takes 30 percent of the corner's price bonus, cut to a whole number: a
        // bonus of 55 adds 16.
        AddSat(price, kind.playHow_ == BaseGameData::PLAYHOW_MEDAL ? Sat(int64_t{corner.efValue2} * 30 / 100)
                                                                   : corner.efValue2);
    }
    if (kind.Check(BaseGameData::FLAG_UFO | BaseGameData::FLAG_UFO_SWEET)) {
        // A prize the item table lacks adds nothing (a load refuses such a prize).
        if (std::optional<GameMachineWorld::PrizeItem> item = world.ItemAt(ufoItem_)) {
            AddSat(difficult, item->ufoParam[0]);
            AddSat(price, item->ufoParam[1]);
        }
    }
    const int32_t t = kind.GetInfoTypeIndex();
    // The level is used as a column of the two percentage tables below, so it is checked before
    // the first lookup.
    if (gameDifficult_ < GM_DIFFICULT_MIN || gameDifficult_ > GM_DIFFICULT_MAX)
        throw tfw::ArgumentOutOfRangeException(u"machine level setting");
    quality = Sat(int64_t{quality} * GM_QUALITY_VALUE[t][gameDifficult_] / 100);
    // The percentage applies to the sum so far, bonuses included: 200 at a table value of 120
    // becomes 240.
    difficult = Sat(int64_t{difficult} * GM_DIFFICULT_VALUE[t][gameDifficult_] / 100);

    // Neighbours raise the upkeep by what their title charges its surroundings. The machine's own
    // base cell is skipped, and so are cells without a titled machine. The sum is taken per cell,
    // with no check for a machine met twice.
    if (std::optional<std::vector<Address>> area = world.SetMathCells(baseAddress_[0], baseAddress_[1])) {
        Map* map = world.GetMap();
        for (const Address& a : *area) {
            if (a == baseAddress_ || map == nullptr) continue;
            Mapchip* cell = map->GetMapchip(a[0], a[1]);
            auto* other = cell != nullptr ? dynamic_cast<GameMachine*>(cell->GetGameMachine()) : nullptr;
            if (other != nullptr && other->gameData_ != nullptr)
                AddSat(upkeep, other->gameData_->GetUpkeepAround());
        }
    }
    const int32_t cut = GetUpkeepCutRate();
    // Comes after the neighbours, so their share is cut too. With upkeep 237 and a cut of 13, 30
    // comes off and 207 is left, which the next line rounds to 200.
    if (cut >= 1) upkeep = Sat(upkeep - int64_t{upkeep} * cut / 100);
    upkeep -= upkeep % 10;
    // An upper limit only: a negative result is left as it is.
    for (int32_t i = 0; i < BaseGameData::PARAM_MAX; ++i)
        param_[static_cast<size_t>(i)] = std::min(param_[static_cast<size_t>(i)], ParamCap(i));
}

void GameMachine::AddParam(int32_t id, int32_t amount) {
    CheckParamId(id);
    int32_t& up = paramUp_[static_cast<size_t>(id)];
    // The bought increase is held between 0 and the cap by itself, apart from the title's value;
    // the finished sum is capped again in UpdateParam.
    up = static_cast<int32_t>(std::clamp<int64_t>(int64_t{up} + amount, 0, ParamCap(id)));
    // param_ is derived from paramUp_, so it would stay stale without this rebuild.
    UpdateParam();
}

// A preview that changes nothing. The amount goes on top of the finished value, so the level
// percentage that AddParam's rebuild applies to quality and difficulty is not applied to it here.
int32_t GameMachine::GetVirtualUpParam(int32_t id, int32_t amount) const {
    CheckParamId(id);
    return std::min(Sat(int64_t{param_[static_cast<size_t>(id)]} + amount), ParamCap(id));
}

int32_t GameMachine::GetParamEva(int32_t id) const {
    return GameUtil::ConvertGameEva(GetParam(id));
}

int32_t GameMachine::GetPopular() const {
    if (gameData_ == nullptr) throw tfw::InvalidOperationException(u"a machine without a title");
    return Sat(int64_t{gameData_->GetPopular()} + popular_[POPULAR_ADDVALUE]);
}

void GameMachine::AddPopular(int32_t amount) {
    // Capped at 1000 above but not held at 0 below, so a negative amount can take the machine's
    // own share under zero.
    popular_[POPULAR_ADDVALUE] = std::min(Sat(int64_t{popular_[POPULAR_ADDVALUE]} + amount), 1000);
}

bool GameMachine::IsInSpCorner(int32_t cornerId) const {
    if (cornerId < 0 || cornerId / 32 >= SPCORNER_MAX) return false;
    // One bit per corner, 32 to a word: corner 37 is bit 5 of word 1. The unsigned cast keeps the
    // sign bit from being smeared by the shift.
    return (static_cast<uint32_t>(spCornerFlag_[static_cast<size_t>(cornerId / 32)]) >> (cornerId % 32) &
            1u) != 0;
}

int32_t GameMachine::GetUpkeepCutRate() const {
    GameMachineWorld& world = GameMachineWorld::Current();
    int32_t cut = 0;
    for (int32_t r = 0, n = world.SpCornerCount(); r < n; ++r) {
        if (!IsInSpCorner(world.SpCornerAt(r).id)) continue;
        // The first two corners cut 5 percent apiece and later ones 3, so three corners give 5,
        // 10, then 13.
        cut += cut < 10 ? 5 : 3;
        if (cut >= 100) return 100;
    }
    return cut;
}

void GameMachine::AddDataParam(int32_t id, int32_t amount) {
    // An id outside data_ throws from at(); a negative one turns into a huge index and is caught
    // the same way.
    AddSat(data_.at(static_cast<size_t>(id)), amount);
}

int32_t GameMachine::GetDataParam(int32_t id) const {
    return Sat(int64_t{GetBaseGameData().GetDataParam(id)} + data_.at(static_cast<size_t>(id)));
}

int32_t GameMachine::GetVirtualAddData(int32_t id, int32_t amount) const {
    return Sat(int64_t{GetDataParam(id)} + amount);
}

void GameMachine::RecordAddValue(int32_t amount, int32_t month) {
    AddSat(records_.at(static_cast<size_t>(month))[0], amount);
    // The running total is a separate field, so it outlives RecordReset. RecordSubValue does not
    // lower it, which makes it a sum of takings, not of profit.
    AddSat(recordsTotal_, amount);
}

void GameMachine::RecordSubValue(int32_t amount, int32_t month) {
    AddSat(records_.at(static_cast<size_t>(month))[1], amount);
}

void GameMachine::RecordReset() {
    records_ = {};
}

// With total set this is the running sum of takings; otherwise it is income less expenses over the
// months held in records_.
int32_t GameMachine::GetRecordIncome(bool total) const {
    if (total) return recordsTotal_;
    int64_t sum = 0;
    for (const auto& m : records_)
        sum += int64_t{m[0]} - m[1];
    return Sat(sum);
}

// Works out how strongly the machine pulls a guest: a fixed 10, or a weighted mean of difficulty,
// charm and the store's popularity with the guest's generation and gender, brought to 0 to 100.
void GameMachine::SetHumanSelectRateValue(int32_t humanId, bool fixed) {
    if (fixed) {
        selectRateValue = 10;
    } else {
        selectRateValue = 0;
        GameMachineWorld& world = GameMachineWorld::Current();
        const int32_t generation = world.GuestGeneration(humanId);
        const int32_t gender = world.GuestGender(humanId);
        // Both values become offsets into storePopularData_, so they are checked before the
        // lookup.
        if (generation < 0 || generation > UserData::STOREPOPULAR_GENE05 - UserData::STOREPOPULAR_GENE00 ||
            gender < 0 || gender > UserData::STOREPOPULAR_GENDER01 - UserData::STOREPOPULAR_GENDER00)
            throw tfw::ArgumentOutOfRangeException(u"guest generation or gender");
        const std::array<int32_t, GOSELECTEVA_MAX> slot{
            GetParamEva(BaseGameData::PARAM_DIFFICULT), GetParamEva(BaseGameData::PARAM_CHARM),
            std::min(
                UserData::storePopularData_[static_cast<size_t>(UserData::STOREPOPULAR_GENE00 + generation)],
                1000),
            std::min(
                UserData::storePopularData_[static_cast<size_t>(UserData::STOREPOPULAR_GENDER00 + gender)],
                1000)};
        const std::array<int32_t, 4> w = world.GoSelectWeights(humanId);
        int64_t sum = 0;
        int64_t weights = 0;
        for (size_t i = 0; i < slot.size(); ++i) {
            sum += int64_t{w[i]} * slot[i];
            weights += w[i];
        }
        // A guest row without a positive weight total gives no pull at all.
        if (weights > 0) {
            const int64_t a = sum / weights;
            // The mean is cut to a tenth: slots 400, 600, 1000 and 200 with equal weights average
            // 550 and give 55. Anything above 1000 gives 100.
            selectRateValue = a < 0 ? 0 : a > 1000 ? 100 : static_cast<int32_t>(a / 10);
        }
    }
    // Applies to the fixed rate as well, so 10 becomes 60 and the result can reach 600.
    if (gameData_ != nullptr && gameData_->IsLocationTestGameData()) selectRateValue *= 6;
}

bool GameMachine::DrawSelectFixed() {
    return GameUtil::Random(100) < 70;
}

int32_t GameMachine::GetPlayerAbilityEva() const {
    const int32_t top = GetTopHuman();
    return top == -1 ? 0 : GameMachineWorld::Current().GamePlayEva(top, *this);
}

// Interpolates twice: difficulty from 0 to 1000 picks a point in the easy and in the hard range,
// then the level from 0 to 4 picks a point between those two. Values outside either range take the
// nearest end.
int32_t GameMachine::GetGameMachineDifficultEva() const {
    const int64_t d = param_[BaseGameData::PARAM_DIFFICULT];
    const int32_t l = gameDifficult_;
    const auto& easy = GAMEMACHINE_DIFFICULT_DATA[0];
    const auto& hard = GAMEMACHINE_DIFFICULT_DATA[1];
    const int64_t low = d < 0 ? easy[0] : d > 1000 ? easy[1] : easy[0] + (easy[1] - easy[0]) * d / 1000;
    const int64_t high = d < 0 ? hard[0] : d > 1000 ? hard[1] : hard[0] + (hard[1] - hard[0]) * d / 1000;
    int64_t r;
    if (IsPlayHow(BaseGameData::PLAYHOW_GAMEPLAY))
        r = l < 0 ? low : l > 4 ? high : low + l * (high - low) / 4;
    else
        r = l < 0 ? high : l > 4 ? low : low - (l - 4) * (high - low) / 4;
    return static_cast<int32_t>(r);
}

}  // namespace game
