/*
 * Turns rows of the act table into actions and finds the action a character uses for an act or
 * animation id. Load parses one row and rejects animation lists that GetFrameAt could not use;
 * CheckTables then tests the three battle tables against each other, by the same own-or-shared
 * rule that Find applies. Both look-ups go through Find, which reads static lists filled by
 * GenerateActDataList. Those lists hold plain pointers into the bound tables, so they own nothing
 * and need the rows to stay alive.
 */
#include "gamedata/ActData.h"

#include <string>

#include "gamedata/ActChara.h"
#include "gamedata/AttackData.h"
#include "gamedata/TableAccess.h"
#include "gamedata/TableException.h"

namespace game {

void ActData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    charaId_ = c.Ref(2, u"battleChara.txt", false);
    actId_ = c.Int(3);
    animeId_ = c.Int(4);
    sebFrame_ = c.IntList(5);
    animeTime_ = c.IntList(6);
    // The lists are read as pairs, and back() below needs a non-empty vector, so this test comes
    // first.
    if (sebFrame_.empty() || sebFrame_.size() != animeTime_.size())
        c.Fail(6, u"sebFrame_ and animeTime_ need the same number of entries, at least one");
    // GetFrameAt takes the running time modulo this last entry.
    if (animeTime_.back() <= 0) c.Fail(6, u"the animation's length (the last animeTime_) must be above 0");
    actType_ = c.Int(7);
    attackJudge_ = c.Int(8);
    attackData_ = c.Ref(9, u"attackData.txt", true);
    actWay_ = c.Int(10);
    actSelectValue_ = c.Int(11);
    moveDisX_ = c.Int(12);
    moveDisY_ = c.Int(13);
    moveAnimeTime_ = c.Int(14);
    moveTime_ = c.Int(15);
    moveAirTime_ = c.Int(16);
    moveSpInfo_ = c.Int(17);
    invincibleTime_ = c.Int(18);
    staminaSub_ = c.Int(19);
    flag_ = c.Int(20);
    actEva_ = {};
}

void ActData::NewGame() {
    state_ = 0;
    new_ = false;
    if (Check(FLAG_INIT)) {
        state_ = 1;
        stateCnt_ = 0;
        new_ = false;
    }
}

void ActData::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::LeavingZero);
}

// Every fault throws through fail, so the checks stop at the first one and later steps can rely on
// earlier ones; slide, for instance, is dereferenced only after its null test.
void ActData::CheckTables(const RowList<ActData>& acts, const RowList<AttackData>& attacks,
                          const RowList<ActChara>& charas, int32_t charaLimit, int32_t actNum,
                          int32_t typeNum) {
    const tfw::String acts_t = u"battleData.txt", attacks_t = u"attackData.txt",
                      charas_t = u"battleChara.txt";
    auto fail = [](const tfw::String& table, int32_t row, int32_t column, const std::string& what) {
        throw TableException(table, row, column, tfw::String::FromUtf8(what));
    };
    // The row reported is the first one beyond the limit: with a limit of 4 and 6 characters, that
    // is row 4.
    if (static_cast<int64_t>(charas.size()) > charaLimit)
        fail(charas_t, charaLimit, 0,
             "the fight has body boxes for " + std::to_string(charaLimit) + " battle characters only");
    for (size_t i = 0; i < charas.size(); ++i) {
        const ActChara& c = *charas[i];
        // The size is tested first, so the two indexed reads stay inside the vector.
        if (c.costParsent_.size() < 2 || c.costParsent_[0] < 0 || c.costParsent_[1] < 0)
            fail(charas_t, static_cast<int32_t>(i), 11,
                 "needs two gauge costs, not negative (attack & special)");
        if (c.assistFukidashi_.size() < 5)
            fail(charas_t, static_cast<int32_t>(i), 10,
                 "needs five assist balloons (3 attacks, special, guard)");
    }
    // Ends as the last flagged row, the same one GenerateActDataList keeps in
    // actData_atkGuardMoveData, so the time checked after the loop belongs to the row that is
    // kept.
    const ActData* slide = nullptr;
    for (size_t i = 0; i < acts.size(); ++i) {
        const ActData& a = *acts[i];
        const int32_t row = static_cast<int32_t>(i);
        if (a.actId_ < 0 || a.actId_ >= actNum)
            fail(acts_t, row, 3, "acts are 0 to " + std::to_string(actNum - 1));
        if (a.actType_ < 0 || a.actType_ >= typeNum)
            fail(acts_t, row, 7, "act types are 0 to " + std::to_string(typeNum - 1));
        if (a.actSelectValue_ < 0) fail(acts_t, row, 11, "a weight must not be negative");
        if (a.attackJudge_ != 0 && a.attackData_ < 0)
            fail(acts_t, row, 9, "an attacking act needs an attack row");
        // Applies only to attackJudge_ 1 with a moveAnimeTime_ of its own; other acts may leave
        // moveTime_ at 0.
        if (a.attackJudge_ == 1 && a.moveAnimeTime_ >= 1 && a.moveTime_ < 1)
            fail(acts_t, row, 15, "an attack that moves needs a moving time above 0");
        if (a.actType_ == 11 && a.moveAnimeTime_ < 1 && a.moveAirTime_ < 1)
            fail(acts_t, row, 16, "a blow without its own time needs an air time above 0");
        if (a.Check(FLAG_ATKGUARD_MOVEDATA)) slide = &a;
    }
    if (slide == nullptr) fail(acts_t, -1, 20, "no guard-slide row (flag 4)");
    if (slide->moveAnimeTime_ < 1) fail(acts_t, slide->id_, 14, "the guard slide needs a time above 0");
    for (size_t c = 0; c < charas.size(); ++c) {
        for (int32_t act = 0; act < actNum; ++act) {
            // Repeats Find's rule for act ids: the first row in table order decides, whichever
            // character it belongs to. If it is flagged FLAG_YARARE it serves every character;
            // otherwise this character needs a row of its own. A flagged row placed after an
            // unflagged one with the same id is therefore not treated as shared.
            const ActData* first = nullptr;
            for (const auto& a : acts)
                if (a->actId_ == act) {
                    first = a.get();
                    break;
                }
            const ActData* own = first != nullptr && first->Check(FLAG_YARARE) ? first : nullptr;
            for (size_t i = 0; own == nullptr && i < acts.size(); ++i)
                if (acts[i]->charaId_ == static_cast<int32_t>(c) && acts[i]->actId_ == act)
                    own = acts[i].get();
            // Row -1 is given because the fault is an absent row, so there is none to point at.
            if (own == nullptr)
                fail(acts_t, -1, 3,
                     "battle character " + std::to_string(c) + " has no act " + std::to_string(act));
            // These acts need the attack row even where attackJudge_ is 0, a case the row loop
            // above lets through.
            if (act >= 6 && act <= 8 && own->attackData_ < 0)
                fail(acts_t, own->id_, 9, "a ground attack (acts 6 to 8) needs an attack row");
        }
    }
    for (size_t i = 0; i < attacks.size(); ++i) {
        const AttackData& k = *attacks[i];
        // Both reactions are row numbers in the act table, not act ids: with 40 rows, 39 passes
        // and 40 fails. The sign is tested before the cast, as a negative value would become a
        // huge size_t.
        for (const auto& [column, value] :
             {std::pair{10, k.atk_yarareGround_}, std::pair{11, k.atk_yarareAir_}})
            if (value < 0 || static_cast<size_t>(value) >= acts.size())
                fail(attacks_t, static_cast<int32_t>(i), column,
                     "the reaction names row " + std::to_string(value) + " of the act table, which has " +
                         std::to_string(acts.size()) + " rows");
    }
}

void ActData::GenerateActDataList() {
    const GameTables& t = GameTables::Current();
    // Every character gets a list, even an empty one, so that the character's row number is the
    // index. An action whose charaId_ falls outside enters no character's list but can still join
    // the shared one.
    actDataList.assign(Rows(t.actChara_).size(), {});
    actDataList_yarare.clear();
    for (const auto& a : Rows(t.actData_)) {
        if (a->charaId_ >= 0 && static_cast<size_t>(a->charaId_) < actDataList.size())
            actDataList[static_cast<size_t>(a->charaId_)].push_back(a.get());
        if (a->Check(FLAG_YARARE)) actDataList_yarare.push_back(a.get());
    }
    actData_atkGuardMoveData = nullptr;
    for (const auto& a : Rows(t.actData_))
        if (a->Check(FLAG_ATKGUARD_MOVEDATA)) actData_atkGuardMoveData = a.get();
    listsBuilt_ = true;
    // These addresses serve only for comparison in Find, which rebuilds once either bound table is
    // a different one.
    builtActs_ = t.actData_;
    builtCharas_ = t.actChara_;
}

void ActData::ClearActDataList() {
    actDataList.clear();
    actDataList_yarare.clear();
    actData_atkGuardMoveData = nullptr;
    listsBuilt_ = false;
    builtActs_ = builtCharas_ = nullptr;
}

// The first row with the id, among all characters, tells whether the id is shared. A shared row is
// returned at once, so charaId is not looked at and may even be out of range; otherwise only the
// character's own list is searched.
template <class Key>
ActData* ActData::Find(int32_t charaId, int32_t id, Key key) {
    const GameTables& t = GameTables::Current();
    // Must run before actDataList is read, since its pointers may belong to a table set that is no
    // longer bound.
    if (!listsBuilt_ || builtActs_ != t.actData_ || builtCharas_ != t.actChara_) GenerateActDataList();
    ActData* first = nullptr;
    for (const auto& a : Rows(GameTables::Current().actData_)) {
        if (key(*a) == id) {
            first = a.get();
            break;
        }
    }
    if (!first) return nullptr;
    if (first->Check(FLAG_YARARE)) return first;
    if (charaId < 0 || static_cast<size_t>(charaId) >= actDataList.size()) return nullptr;
    for (ActData* a : actDataList[static_cast<size_t>(charaId)])
        if (key(*a) == id) return a;
    return nullptr;
}

ActData* ActData::GetActData(int32_t charaId, int32_t actId) {
    return Find(charaId, actId, [](const ActData& a) { return a.actId_; });
}

ActData* ActData::GetActDataFromAnime(int32_t charaId, int32_t animeId) {
    return Find(charaId, animeId, [](const ActData& a) { return a.animeId_; });
}

AttackData& ActData::GetAttackData() const {
    return RowRef(GameTables::Current().attackData_, attackData_, "attackData.txt");
}

// Each animeTime_ entry is the time at which its frame ends, and the last one is the loop length.
// With times 5, 12 and frames 3, 4, time 14 wraps to 2 and shows frame 3, while time 5 already
// shows frame 4.
int32_t ActData::GetFrameAt(int32_t time) const {
    if (sebFrame_.empty() || animeTime_.empty()) return 0;
    const int32_t length = animeTime_.back();
    if (length <= 0) return sebFrame_[0];
    // In C++ the remainder of a negative time is negative, so the length is added and the modulo
    // taken again: with length 12, time -1 gives 11.
    const int32_t t = ((time % length) + length) % length;
    for (size_t i = 0; i < animeTime_.size() && i < sebFrame_.size(); ++i)
        if (t < animeTime_[i]) return sebFrame_[i];
    return sebFrame_[0];
}

}  // namespace game
