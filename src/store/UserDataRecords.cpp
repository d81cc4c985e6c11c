// The store's money records, popularity, hearts, development points and activity meter.

#include <algorithm>
#include <limits>
#include <vector>

#include "core/Exception.h"
#include "core/Property.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/StoreApp.h"
#include "store/UserData.h"

namespace game {

namespace {

// Clamps to the 32-bit range, for figures that should stop at the limit and not change sign.
int32_t Sat(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// A record sum wraps like the 32-bit counter it is.
void AddWrapped(int32_t& slot, int64_t value) {
    // Added as unsigned numbers, because signed overflow is undefined in C++. One more on
    // 2,147,483,647 gives -2,147,483,648.
    slot = static_cast<int32_t>(static_cast<uint32_t>(slot) + static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Months run from 0 to 11. The check comes before the indexing, as the plain [] below does none of
// its own.
std::array<int32_t, 2>& RecordSlot(UserData& u, int32_t month, int32_t recordId) {
    if (month < 0 || month >= 12 || recordId < 0 || recordId >= UserData::RECORD_ID_END)
        throw tfw::IndexOutOfRangeException(u"money record outside the year or the record kinds");
    return u.records_[static_cast<size_t>(month)][static_cast<size_t>(recordId)];
}


}  // namespace

// Books under the calendar's current month. Slot 0 of a record gathers income and slot 1 spending,
// and spending is handed over as a positive number.
void UserData::RecordAddMoney(int32_t recordId, int32_t value) {
    AddWrapped(RecordSlot(*this, GameCalendar()[1], recordId)[0], value);
}

void UserData::RecordSubMoney(int32_t recordId, int32_t value) {
    AddWrapped(RecordSlot(*this, GameCalendar()[1], recordId)[1], value);
}

// The form with a month books into that month whatever the calendar says, and takes 64-bit
// amounts, of which the low 32 bits reach the sum.
void UserData::RecordAddMoney(int32_t month, int32_t recordId, int64_t add) {
    AddWrapped(RecordSlot(*this, month, recordId)[0], add);
}

void UserData::RecordSubMoney(int32_t month, int32_t recordId, int64_t sub) {
    AddWrapped(RecordSlot(*this, month, recordId)[1], sub);
}

void UserData::RecordReset() {
    for (auto& month : records_)
        for (auto& kind : month) kind = {0, 0};
}

// More than a getter: it refills storePopularData_ and save_storePopular_, so both are as fresh as
// the last call.
int32_t UserData::GetStorePopular() {
    save_storePopular_ = ShownStorePopular(storePopularData_);
    return save_storePopular_;
}

// The total and the breakdown are built side by side but do not match. Clerks count in the total
// alone, the machines' titles in the breakdown alone, and machines, floor and activity bonus in
// both. Adding up the breakdown therefore does not give the returned figure.
int32_t UserData::ShownStorePopular(std::array<int32_t, STOREPOPULAR_MAX>& breakdown) {
    int64_t total = 0;
    const GameTables& tables = GameTables::Current();
    UserDataPeople& people = People();
    for (int32_t i = 0, n = people.PersonCount(); i < n; ++i) {
        const GuestData* row = TableRowAt(tables.guestData_, people.PersonGuestRowId(i), "guestData.txt");
        if (row != nullptr && row->charaType_ == GuestData::CHARATYPE_CLERK) total += row->GetClerkPopular();
    }
    breakdown.fill(0);
    auto addTo = [&breakdown](int32_t index, int64_t value) {
        int32_t& slot = breakdown.at(static_cast<size_t>(index));
        slot = Sat(int64_t{slot} + value);
    };
    for (GameMachine* m : gameMachineList_.List()) {
        // A machine still being built adds no popularity of its own yet.
        if (m == nullptr || m->state_ == GameMachine::STATE_BUILD) continue;
        const int32_t p = m->GetPopular();
        addTo(STOREPOPULAR_GAMEMACHINE, p);
        total += p;
    }
    const int32_t generations =
        tables.generationData_ != nullptr ? static_cast<int32_t>(tables.generationData_->size()) : 0;
    const BaseGameData* baseRoad = BaseGameData::gameData_initBaseRoad;
    if (tables.mapchipData_ != nullptr && tables.baseGameData_ != nullptr) {
        // The facility kind whose popularity a floor cell adds, or none.
        auto kindOfChip = [&](int32_t chipId) -> const BaseGameData* {
            const MapchipData* chip = TableRowAt(tables.mapchipData_, chipId, "mapchip_main.txt");
            if (chip == nullptr) return nullptr;
            if (!chip->Check(MapchipData::FLAG_BASE_ROAD) && chip->buildAreaInfo_ != MapchipData::BUILDAREAINFO_BASE)
                return nullptr;
            // The chip's data index counts from the base road's kind: index 3 with a base road of
            // id 10 means kind row 13. Without a base road the index is the row id itself.
            const int32_t kindId = chip->dataIndex_ + (baseRoad != nullptr ? baseRoad->id_ : 0);
            return TableRowAt(tables.baseGameData_, kindId, "tenantData.txt");
        };
        // The cells share a few chip rows: a row's kind is looked up at its first cell and read
        // again at the others (so a bad row still fails at its first cell).
        const size_t chipRows = tables.mapchipData_->size();
        std::vector<const BaseGameData*> kindOf(chipRows, nullptr);
        // A separate mark is needed because null is a valid answer for a chip without a facility
        // kind and must not be looked up again for each cell.
        std::vector<uint8_t> looked(chipRows, 0);
        for (const Mapchip& cell : people.MapCells()) {
            const int32_t chipId = cell.mapchipDataId_;
            const BaseGameData* kind = nullptr;
            if (chipId >= 0 && static_cast<size_t>(chipId) < chipRows) {
                const auto at = static_cast<size_t>(chipId);
                if (looked[at] == 0) {
                    kindOf[at] = kindOfChip(chipId);
                    looked[at] = 1;
                }
                kind = kindOf[at];
            } else {
                // An id outside the table has no slot to remember it in, so it goes straight to
                // the lookup.
                kind = kindOfChip(chipId);
            }
            if (kind == nullptr) continue;
            // Capped at the six generation slots, and at fewer when the generation table has fewer
            // rows.
            for (int32_t g = 0; g < generations && g < 6; ++g) {
                const int32_t a = kind->generationPopular_.at(static_cast<size_t>(g));
                addTo(STOREPOPULAR_GENE00 + g, a);
                total += a;
            }
            for (int32_t s = 0; s < 2; ++s) {
                const int32_t a = kind->generationGenderPopular_.at(static_cast<size_t>(s));
                addTo(STOREPOPULAR_GENDER00 + s, a);
                total += a;
            }
        }
    }
    addTo(STOREPOPULAR_ACTBONUS, popularActBonus_);
    // The titles of all machines, built or not, enter the breakdown only.
    for (GameMachine* m : gameMachineList_.List()) {
        const GameData* title = m != nullptr ? m->GetGameData() : nullptr;
        if (title == nullptr) continue;
        for (int32_t g = 0; g < generations && g < 6; ++g) addTo(STOREPOPULAR_GENE00 + g, title->GetGenerationPopular(g));
        for (int32_t s = 0; s < 2; ++s) addTo(STOREPOPULAR_GENDER00 + s, title->GetGenderPopular(s));
    }
    // Summed in 64 bits and clamped once at the end, so large parts of opposite sign can still
    // cancel out.
    return Sat(total + popularActBonus_);
}

void UserData::AddPopularActBonus(int32_t add) {
    popularActBonus_ = Sat(int64_t{popularActBonus_} + add);
}

void UserData::AddHeart(int32_t add) {
    const int64_t v = int64_t{heartNum_} + add;
    // Hearts stop at 999: 990 and 15 more would be 1005 and become 999.
    heartNum_ = v < 1000 ? static_cast<int32_t>(v) : 999;
}

void UserData::SubHeart(int32_t sub) {
    const int64_t v = int64_t{heartNum_} - sub;
    // Spending more than there is leaves 0: 5 less 8 gives 0, not -3. Callers that need the full
    // price must check the number first.
    heartNum_ = v >= 0 ? Sat(v) : 0;
}

void UserData::AddDevelPoint(int32_t add) {
    const int64_t v = int64_t{develPointNum_} + add;
    develPointNum_ = v < 1000 ? Sat(v) : 999;
}

void UserData::AddActivityMeter(int32_t /*activityId*/, int32_t add) {
    actMeter_[ACTM_VALUE] = Sat(int64_t{actMeter_[ACTM_VALUE]} + add);
    actMeter_[ACTM_VALUESUM] = Sat(int64_t{actMeter_[ACTM_VALUESUM]} + add);
    // Works like the shop meter: the value is spent on level-ups, while the running sum keeps the
    // whole amount.
    const std::array<int32_t, 2> r = ActivityData::UpdateMeterValue(actMeter_[ACTM_LV], actMeter_[ACTM_VALUE]);
    actMeter_[ACTM_LV] = r[ActivityData::OUTMETER_LV];
    actMeter_[ACTM_VALUE] = r[ActivityData::OUTMETER_VALUE];
}

// Gives year, month and week, from the hook if one is set and otherwise from the save. Without
// either it gives zeros, so money records then land in month 0.
std::array<int32_t, 3> UserData::GameCalendar() const {
    if (calendar_) return calendar_();
    StoreApp* ap = StoreApp::Current();
    const tfw::Property* save = ap != nullptr ? ap->GameSave() : nullptr;
    if (save == nullptr || !save->ints) return {0, 0, 0};
    const auto& ints = *save->ints;
    return {ints.at(AppDataConstants::SAVEI_YEAR), ints.at(AppDataConstants::SAVEI_MONTH),
            ints.at(AppDataConstants::SAVEI_WEEK)};
}

int32_t UserData::GameWeekTime() const {
    if (weekTime_) return weekTime_();
    StoreApp* ap = StoreApp::Current();
    const tfw::Property* save = ap != nullptr ? ap->GameSave() : nullptr;
    if (save == nullptr || !save->ints) return 0;
    return save->ints->at(AppDataConstants::SAVEI_TIME);
}

int32_t UserData::GetGameStartWeekNum() const {
    const std::array<int32_t, 3> c = GameCalendar();
    // A year has 48 weeks and a month 4: year 2, month 5, week 3 is 96 + 20 + 3 = 119.
    return Sat(int64_t{c[0]} * 48 + int64_t{c[1]} * 4 + c[2]);
}

}  // namespace game
