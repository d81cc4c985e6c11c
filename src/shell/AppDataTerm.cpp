// Event conditions: term scripts over the game save, the run counters, the store state, the
// tournament rows, the people and the machines. Only reads state.
#include <optional>
#include <string>

#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TMData.h"
#include "shell/AppData.h"
#include "shell/ScriptWorld.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

namespace {

using E = EventData;

/// A statement too short for its condition or an index outside its table: the statement does
/// not hold (the terms are master data; printing builds log it).
bool Malformed(const ScriptStatement& term, const char* why) {
    std::string text = "term {";
    for (size_t i = 0; i < term.size(); ++i) text += (i ? "," : "") + std::to_string(term[i]);
    AppData::LogOut(tfw::String::FromUtf8(text + "} does not hold: " + why));
    return false;
}

/// The bounds at p and p + 1, each optional and inclusive.
bool InRange(int64_t value, const ScriptStatement& term, size_t p) {
    if (term.size() > p && value < static_cast<int64_t>(term[p])) return false;
    if (term.size() > p + 1 && value > static_cast<int64_t>(term[p + 1])) return false;
    return true;
}

const TMData* TmRow(int32_t id) {
    const RowList<TMData>* rows = GameTables::Current().tmData_;
    return detail::HasRow(rows, id) ? (*rows)[static_cast<size_t>(id)].get() : nullptr;
}

}  // namespace

static_assert(E::TERM_NG == 0, "TermNeverHolds reads the never-holding condition as 0");

bool AppData::CheckTermScript(const Script& script) const {
    for (const ScriptStatement& term : script)
        if (!CheckTermScript(term)) return false;
    return true;
}

bool AppData::CheckTermScript(const Script& script, TermBlock& block) const {
    for (const ScriptStatement& term : script) {
        if (CheckTermScript(term)) continue;
        if (!TermFigure(term, block)) block = TermBlock{};
        return false;
    }
    block = TermBlock{};
    return true;
}

namespace {

// The figures a term may read alone (TermBlock::source).
enum Figure : int32_t {
    kNoFigure,
    kMoney,
    kSaveInt,   // arg: the save number's index
    kEventRun,  // arg: the event id
    kConstant,  // a condition that reads nothing
    kPopular,
    kActivityLv,
    kRank,
    kTmTotal,   // arg: the index in the tournament totals
    kMachines,  // the store's machines (list, kinds, states) by their revision
};

// A figure's value now; none while it cannot be read (no store, no save, an index past its list).
// Inlined: the event step reads its watched figures with it every pass.
[[gnu::always_inline]] inline std::optional<int64_t> FigureNow(const AppData& app, int32_t source,
                                                               int32_t arg) {
    auto item = [](const auto* list, size_t i) -> std::optional<int64_t> {
        if (list == nullptr || i >= list->size()) return std::nullopt;
        return (*list)[i];
    };
    const UserData* store = nullptr;
    switch (source) {
        case kConstant:
            return 0;
        case kMoney:
            if (!app.save_) return std::nullopt;
            return item(app.save_->lngs ? &*app.save_->lngs : nullptr,
                        static_cast<size_t>(AppData::SAVEL_MONEY));
        case kSaveInt:
            if (!app.save_) return std::nullopt;
            return item(app.save_->ints ? &*app.save_->ints : nullptr, static_cast<size_t>(arg));
        case kEventRun:
            return app.CheckAlreadyEvent(arg) ? 1 : 0;
        case kPopular:
            return UserData::save_storePopular_;
        case kActivityLv:
            if ((store = UserData::GetInstance()) == nullptr) return std::nullopt;
            return store->actMeter_[UserData::ACTM_LV];
        case kRank:
            if ((store = UserData::GetInstance()) == nullptr) return std::nullopt;
            return store->nowRank_;
        case kTmTotal:
            if ((store = UserData::GetInstance()) == nullptr) return std::nullopt;
            return item(&store->tmTotalData_, static_cast<size_t>(arg));
        case kMachines:
            if (!ScriptWorld::Current().PlacedKindsFromStore()) return std::nullopt;
            return static_cast<int64_t>(GameMachine::SettingRevision());
        default:
            return std::nullopt;
    }
}

}  // namespace

bool AppData::TermFigure(const ScriptStatement& term, TermBlock& block) const {
    // Only terms that read without a log line: a malformed one is read (and logged) each time.
    if (term.size() < 2) return false;
    const int32_t condition = term[1];
    const bool argument = term.size() >= 3;
    int32_t source = kNoFigure;
    int32_t arg = 0;
    switch (condition) {
        case E::TERM_NG:
            source = kConstant;
            break;
        case E::TERM_MONEY:
            if (save_) source = kMoney;
            break;
        case E::TERM_EVENT:
            if (argument) {
                source = kEventRun;
                arg = term[2];
            }
            break;
        case E::TERM_YEAR:
        case E::TERM_MONTH:
        case E::TERM_WEEK:
            if (save_) {
                source = kSaveInt;
                arg = condition == E::TERM_YEAR    ? SAVEI_YEAR
                      : condition == E::TERM_MONTH ? SAVEI_MONTH
                                                   : SAVEI_WEEK;
            }
            break;
        case E::TERM_STOREPOPULAR:
            if (argument) source = kPopular;
            break;
        case E::TERM_ACTIVITYLV:
            if (argument) source = kActivityLv;
            break;
        case E::TERM_STORERANK:
            if (argument) source = kRank;
            break;
        case E::TERM_TM_RANK:
        case E::TERM_TM_POINT:
            if (argument) {
                source = kTmTotal;
                arg = condition == E::TERM_TM_RANK ? UserData::TTD_DATA_RANK : UserData::TTD_DATA_POINT;
            }
            break;
        case E::TERM_GAMEDATA:
            if (argument) source = kMachines;
            break;
        default:
            // The other range conditions compare 0; the other direct ones read more than one figure.
            if (condition < E::TERM_STOREPOPULAR || condition > E::TERM_GAMEDATA) source = kConstant;
            break;
    }
    if (source == kNoFigure) return false;
    const std::optional<int64_t> now = FigureNow(*this, source, arg);
    if (!now) return false;
    block = TermBlock{source, arg, *now};
    return true;
}

bool AppData::StillBlocked(const TermBlock& block) const {
    // A figure out of reach is not blocked: the terms read again meet the failure as before.
    const std::optional<int64_t> now = FigureNow(*this, block.source, block.arg);
    return now && *now == block.value;
}

bool AppData::AllStillBlocked(const std::vector<TermBlock>& blocks) const {
    // StillBlocked's test written out: through StillBlocked the loop was not inlined as well.
    for (const TermBlock& block : blocks) {
        const std::optional<int64_t> now = FigureNow(*this, block.source, block.arg);
        if (!now || *now != block.value) return false;
    }
    return true;
}

bool AppData::CheckTermScript(const ScriptStatement& term) const {
    if (term.size() < 2) return Malformed(term, "no condition number");
    const bool negate = term[0] == 1;
    const int32_t condition = term[1];

    if (condition < E::TERM_STOREPOPULAR || condition > E::TERM_GAMEDATA) {
        // Range conditions: the value, or none when the range fails outright.
        std::optional<int64_t> value = 0;
        auto saveInt = [this](int32_t index) -> int64_t {
            return static_cast<int64_t>(save_->ints->at(static_cast<size_t>(index))) + 1;
        };
        switch (condition) {
            case E::TERM_NG:
                value.reset();
                break;
            case E::TERM_MONEY:
                if (!save_) return Malformed(term, "no game in progress");
                value = save_->lngs->at(static_cast<size_t>(SAVEL_MONEY));
                break;
            case E::TERM_EVENT:
                if (term.size() < 3) return Malformed(term, "no event id");
                if (!CheckAlreadyEvent(term[2])) value.reset();
                break;
            case E::TERM_YEAR:
            case E::TERM_MONTH:
            case E::TERM_WEEK:
                if (!save_) return Malformed(term, "no game in progress");
                value = saveInt(condition == E::TERM_YEAR    ? SAVEI_YEAR
                                : condition == E::TERM_MONTH ? SAVEI_MONTH
                                                             : SAVEI_WEEK);
                break;
            default:  // TERM_HOUR and unknown numbers compare 0
                break;
        }
        const size_t lower = condition == E::TERM_EVENT ? 3 : 2;
        const bool holds = value.has_value() && InRange(*value, term, lower);
        return negate ? !holds : holds;
    }

    // Direct conditions: the negation flag is not applied.
    if (condition != E::TERM_TM_WIN_ALL_EXCEPTINGBOSS && condition != E::TERM_EXIST_AURACHARA &&
        term.size() < 3)
        return Malformed(term, "no argument");
    const UserData& store = *UserData::GetInstance();
    // The world is looked up only by the conditions over people and machines: most terms a pass
    // are over the store's figures.
    switch (condition) {
        case E::TERM_STOREPOPULAR:
            return UserData::save_storePopular_ >= term[2];
        case E::TERM_ACTIVITYLV:
            return store.actMeter_[UserData::ACTM_LV] >= term[2];
        case E::TERM_STORERANK:
            return store.nowRank_ >= term[2];
        case E::TERM_RIVAL_WINNUM:
        case E::TERM_TM_WINNUM: {
            const TMData* row = TmRow(term[2]);
            if (row == nullptr) return Malformed(term, "no such tournament row");
            return row->tm_[TMData::TM_VICTORYNUM] > 0;
        }
        case E::TERM_TM_WINNUM_RANK: {
            if (term.size() < 4) return Malformed(term, "no win count");
            const int32_t rank = term[2];
            if (rank < 0 || rank > UserData::TTD_WINNUM_RANK_S - UserData::TTD_WINNUM_RANK_F)
                return Malformed(term, "no such opponent rank");
            return store.tmTotalData_[static_cast<size_t>(UserData::TTD_WINNUM_RANK_F + rank)] >= term[3];
        }
        case E::TERM_TM_RANK:
            return store.tmTotalData_[UserData::TTD_DATA_RANK] >= term[2];
        case E::TERM_TM_POINT:
            return store.tmTotalData_[UserData::TTD_DATA_POINT] >= term[2];
        case E::TERM_TM_WIN_ALL_EXCEPTINGBOSS: {
            const RowList<TMData>* rows = GameTables::Current().tmData_;
            if (rows == nullptr) return true;
            for (const auto& row : *rows) {
                if (row == nullptr || row->Check(TMData::FLAG_BACKBOSS)) continue;
                if (row->tm_[TMData::TM_VICTORYNUM] == 0) return false;
            }
            return true;
        }
        case E::TERM_EXIST_AURACHARA: {
            const ScriptWorld& world = ScriptWorld::Current();
            for (int32_t i = 0, n = world.HumanCount(); i < n; ++i) {
                if (!world.IsAura(i)) continue;
                const ScriptWorld::Address at = world.HumanAddress(i);
                const std::optional<int32_t> flag = world.CellTileFlag(at[0], at[1]);
                if (flag && (*flag & MapchipData::FLAG_INSTORE) != 0) return true;
            }
            return false;
        }
        case E::TERM_GAMESETTING_LVMIN:
        case E::TERM_GAMESETTING_LVMAX:
            if (term[2] < 0 || term[2] > 2) return Malformed(term, "no such machine info type");
            return ScriptWorld::Current().GameSettingLvInfo(term[2],
                                                            condition == E::TERM_GAMESETTING_LVMIN ? 0 : 1);
        case E::TERM_GAMEDATA:
            return ScriptWorld::Current().HasPlacedMachineOfKind(term[2]);
        default:
            return false;
    }
}

}  // namespace game
