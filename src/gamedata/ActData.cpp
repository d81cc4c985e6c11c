#include "gamedata/ActData.h"

#include <string>

#include "gamedata/ActChara.h"
#include "gamedata/AttackData.h"
#include "gamedata/TableAccess.h"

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
    if (sebFrame_.empty() || sebFrame_.size() != animeTime_.size())
        c.Fail(6, u"sebFrame_ and animeTime_ need the same number of entries, at least one");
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

void ActData::GenerateActDataList() {
    const GameTables& t = GameTables::Current();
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

template <class Key>
ActData* ActData::Find(int32_t charaId, int32_t id, Key key) {
    const GameTables& t = GameTables::Current();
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

int32_t ActData::GetFrameAt(int32_t time) const {
    if (sebFrame_.empty() || animeTime_.empty()) return 0;
    const int32_t length = animeTime_.back();
    if (length <= 0) return sebFrame_[0];
    const int32_t t = ((time % length) + length) % length;
    for (size_t i = 0; i < animeTime_.size() && i < sebFrame_.size(); ++i)
        if (t < animeTime_[i]) return sebFrame_[i];
    return sebFrame_[0];
}

}  // namespace game
