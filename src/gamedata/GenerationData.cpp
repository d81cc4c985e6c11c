/*
 * Handles the age groups of the guests: loads and checks their table rows, caps store popularity
 * for use as ratings, and steps through a list of popularity events. eventOccurIndex_ counts the
 * events already passed; it selects the next threshold, sets how many bonuses are summed and is
 * the one value saved here. Popularity itself is read from the current GameDataWorld.
 */
#include "gamedata/GenerationData.h"

#include <algorithm>
#include <string>

#include "core/StreamUtil.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GuestData.h"
#include "gamedata/TableAccess.h"

namespace game {

using tfw::StreamUtil;

const std::array<tfw::String, 2> GenerationData::GENDER_NAME = {"男性", "女性"};

void GenerationData::Load(const TableRow& c) {
    c.Require(4);
    id_ = c.Int(0);
    name_ = c.Text(1);
    generationFriendRate_ = c.IntList(2);
    flag_ = c.Int(3);
}

void GenerationData::Init() {
    state_ = STATE_UNFINDED;
    new_ = false;
    eventOccurIndex_ = 0;
}

void GenerationData::NewGame() {
    Init();
    // Rows with FLAG_INIT start out found; the fields are set directly, so new_ stays false for
    // them.
    if (Check(FLAG_INIT)) {
        state_ = STATE_FINDED;
        stateCnt_ = 0;
        new_ = false;
    }
}

void GenerationData::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::LeavingZero);
}

void GenerationData::CheckTable(const RowList<GenerationData>& rows) {
    const size_t n = rows.size();
    if (n > static_cast<size_t>(GENERATION_MAX))
        throw TableException(
            u"generationData.txt", -1, -1,
            tfw::String::FromUtf8(std::to_string(n) + " age groups; the store keeps popularity for 6"));
    for (size_t i = 0; i < n; ++i) {
        // Each row needs at least one rate per loaded row, so adding an age group means
        // lengthening every list; longer lists pass.
        const size_t rates = rows[i]->generationFriendRate_.size();
        if (rates < n)
            throw TableException(
                u"generationData.txt", static_cast<int32_t>(i), 2,
                tfw::String::FromUtf8("generationFriendRate_ holds " + std::to_string(rates) + " rates for " +
                                      std::to_string(n) + " age groups"));
    }
}

int32_t GenerationData::GetGenerationEva(int32_t generationId) {
    // Keeps the sum below from landing on an entry outside the age groups.
    if (generationId < 0 || generationId >= GENERATION_MAX)
        throw tfw::IndexOutOfRangeException(u"no store popularity entry for this age group");
    return std::min(GameDataWorld::Current().StorePopularData(STOREPOPULAR_GENE00 + generationId), EVA_MAX);
}

int32_t GenerationData::GetGenerationGenderEva(int32_t gender) {
    if (gender < 0 || gender > 1)
        throw tfw::IndexOutOfRangeException(u"no store popularity entry for this gender");
    return std::min(GameDataWorld::Current().StorePopularData(STOREPOPULAR_GENDER00 + gender), EVA_MAX);
}

int32_t GenerationData::GetUpPriceBonus() const {
    int32_t sum = 0;
    // A count of 2 adds rows 0 and 1; the clamp keeps the loop inside EVENTOCCUR_DATA.
    for (int32_t k = 0; k < std::clamp(eventOccurIndex_, 0, EVENTOCCUR_NUM); ++k)
        sum += EVENTOCCUR_DATA[static_cast<size_t>(k)][EVENTOCCURIDX_PLUSVALUE];
    return sum;
}

// Gives the next event's index once popularity reaches its threshold, and -1 before that or when
// all events have passed. It compares the uncapped popularity and does not advance
// eventOccurIndex_.
int32_t GenerationData::CheckEventOccur() const {
    const int32_t k = eventOccurIndex_;
    if (k < 0 || k >= EVENTOCCUR_NUM || id_ < 0 || id_ >= GENERATION_MAX) return -1;
    const int32_t popular = GameDataWorld::Current().StorePopularData(STOREPOPULAR_GENE00 + id_);
    return popular >= EVENTOCCUR_DATA[static_cast<size_t>(k)][EVENTOCCURIDX_TERMVALUE] ? k : -1;
}

// Pays the bonus of the one event at index, not the running sum of GetUpPriceBonus, to the guests
// of this age group.
void GenerationData::ApplyEventBonus(int32_t index) const {
    const int32_t add = ElemAt(EVENTOCCUR_DATA, index)[EVENTOCCURIDX_PLUSVALUE];
    for (const auto& g : Rows(GameTables::Current().guestData_))
        if (g->generation_ == id_) g->AddPlayMoney(add, GuestData::ADDPLAYMONEY_TYPE_ELSE);
}

void GenerationData::Serialize(tfw::OutputStream& out) const {
    StreamUtil::WriteShort(out, ClampShort(eventOccurIndex_));
}

void GenerationData::Deserialize(tfw::InputStream& in) {
    const int32_t k = StreamUtil::ReadShort(in);
    // EVENTOCCUR_NUM itself is valid and means all events have passed. The throw comes before the
    // assignment, so a rejected value leaves the old count in place.
    if (k < 0 || k > EVENTOCCUR_NUM)
        throw TableException(
            u"generationData.txt", id_, -1,
            tfw::String::FromUtf8("saved event count " + std::to_string(k) + " outside 0..5"));
    eventOccurIndex_ = k;
}

}  // namespace game
