// The machines' questions about people, answered from the store's person list.

#include "store/HumanGameMachineWorld.h"

#include "gamedata/AppDataTables.h"
#include "gamedata/GuestData.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanWorld.h"

namespace game {

namespace {
// Stands in when no inner world was given, so forwarded calls get the base class's own answers.
GameMachineWorld neutralWorld;
constexpr int32_t kValueEffect = 24, kValueDigits = 9;
}  // namespace

GameMachineWorld& HumanGameMachineWorld::In() const { return inner_ != nullptr ? *inner_ : neutralWorld; }

// The people methods below look their person up here on every call and keep no pointer, so an id
// whose person has left the list simply gets that method's fallback answer.
Human* HumanGameMachineWorld::FindByUid(int32_t id) const {
    return people_.FindHumanByUid(id);
}

int32_t HumanGameMachineWorld::HumanCount() const { return people_.HumanListCount(); }

// An index outside the list gives -1 instead of reaching into it.
int32_t HumanGameMachineWorld::HumanIdAt(int32_t index) const {
    return index >= 0 && index < people_.HumanListCount() ? people_.HumanAt(index).uid_ : -1;
}

int32_t HumanGameMachineWorld::HumanIndexOf(int32_t id) const { return people_.IndexOfHuman(FindByUid(id)); }

// Someone without a group is reported as a group of one: leader and only member are the id itself.
// An unknown id returns a default Group. For a real group the members come from its sub list, with
// empty places skipped, and a missing leader is reported as -1.
GameMachineWorld::Group HumanGameMachineWorld::GroupOf(int32_t id) const {
    Group out;
    const Human* h = FindByUid(id);
    const game::Group* g = h != nullptr ? h->GetGroup() : nullptr;
    if (g == nullptr) {
        if (h != nullptr) {
            out.leader = id;
            out.members = {id};
        }
        return out;
    }
    const Human* leader = g->GetLeader();
    out.leader = leader != nullptr ? leader->uid_ : -1;
    for (int32_t i = 0; i < g->SubCount(); ++i)
        if (const Human* m = g->GetSub(i)) out.members.push_back(m->uid_);
    return out;
}

// Needs both a person and that person's guest row; if either is missing the answer is 0. The other
// questions about row data follow the same two steps.
int32_t HumanGameMachineWorld::OnePlayMoney(int32_t id) const {
    const Human* h = FindByUid(id);
    const GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
    return row != nullptr ? row->Get1PlayMoney() : 0;
}

bool HumanGameMachineWorld::IsAura(int32_t id) const {
    const Human* h = FindByUid(id);
    return h != nullptr && h->IsAura();
}

int32_t HumanGameMachineWorld::GamePlayEva(int32_t id, const GameMachine& m) const {
    const Human* h = FindByUid(id);
    return h != nullptr ? h->GetGamePlayEva(m) : 0;
}

// The fallback is 1 and not 0, so an unknown person still counts as one round.
int32_t HumanGameMachineWorld::PlayGameRoopNum(int32_t id, GameMachine& m) {
    const Human* h = FindByUid(id);
    return h != nullptr ? h->GetPlayGameRoopNum(m) : 1;
}

int32_t HumanGameMachineWorld::MedalHitRate(int32_t id, const GameMachine& m) const {
    const Human* h = FindByUid(id);
    return h != nullptr ? h->GetMedalHitRate(m) : 0;
}

int32_t HumanGameMachineWorld::MedalNum(int32_t id, const GameMachine& m, bool hit) {
    const Human* h = FindByUid(id);
    return h != nullptr ? h->GetMedalNum(m, hit ? 1 : 0) : 0;
}

void HumanGameMachineWorld::AddMedal(int32_t id, int32_t n) {
    if (Human* h = FindByUid(id)) h->AddMedal(n);
}

// Reads the guest row's medal total, not the number the person's animated counter is showing,
// which can lag behind while it counts.
int32_t HumanGameMachineWorld::GuestRowMedals(int32_t id) const {
    const Human* h = FindByUid(id);
    const GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
    return row != nullptr ? row->medal_[GuestData::MEDAL_NUM] : 0;
}

void HumanGameMachineWorld::RegistCharaFukidashi(int32_t id, int32_t kind, int32_t wait) {
    if (Human* h = FindByUid(id)) h->Regist_charaFukidashi(kind, wait);
}

// The person can stay const because the change goes to the guest row, which GetCharaData hands out
// as writable.
void HumanGameMachineWorld::AddGameFavor(int32_t id, int32_t kindId, int32_t add) {
    const Human* h = FindByUid(id);
    if (GuestData* row = h != nullptr ? h->GetCharaData() : nullptr) row->AddGameFavor(kindId, add);
}

void HumanGameMachineWorld::SetHaveObj(int32_t id, int32_t haveObj) {
    if (Human* h = FindByUid(id)) h->SetHaveObj(haveObj);
}

// The four commands run in the order written, with the given wait between the glad and the walking
// picture. A second call before they have run puts its own set in front of the first.
void HumanGameMachineWorld::QueueCraneJoy(int32_t id, int32_t wait) {
    Human* h = FindByUid(id);
    if (h == nullptr) return;
    // In front of whatever the person does now; its play command resumes afterwards.
    h->script_.insert(h->script_.begin(), {{Human::SCR_CHANGE_SEB, Human::SEB_H_GLAD},
                                           {Human::SCR_SETPARABOLADATA},
                                           {Human::SCR_WAIT, wait, 0},
                                           {Human::SCR_CHANGE_SEB, Human::SEB_H_WALK}});
}

int32_t HumanGameMachineWorld::FireParam(int32_t id) const {
    const Human* h = FindByUid(id);
    return h != nullptr ? h->GetParam(Human::PARAM_FIRE) : 0;
}

// Only adds the picture, starting without a wait; the two values become the old and new bar that
// DrawEffect plays. The parameter itself changes through AddFireParam.
void HumanGameMachineWorld::ShowFireGauge(int32_t id, int32_t from, int32_t to) {
    if (Human* h = FindByUid(id))
        h->AddEffectAnime(AppDataTables::EFID_DISP_FIREBAR, 0, 0, 0, from, to);
}

void HumanGameMachineWorld::AddFireParam(int32_t id, int32_t add) {
    if (Human* h = FindByUid(id)) h->AddFireParam(add);
}

// Icon, index, value and digit set fill slots 6 to 9 of the entry, in the order AddEffectVStop
// expects.
void HumanGameMachineWorld::ShowValueEffect(int32_t id, int32_t icon, int32_t index, int32_t value) {
    if (Human* h = FindByUid(id)) h->AddEffectVStop(kValueEffect, 0, 0, 0, icon, index, value, kValueDigits);
}

void HumanGameMachineWorld::AddGuestParam(int32_t id, int32_t param, int32_t add) {
    const Human* h = FindByUid(id);
    if (GuestData* row = h != nullptr ? h->GetCharaData() : nullptr) row->AddParam(param, add);
}

// An item number outside the row's list is ignored, and marking the same item twice changes
// nothing.
void HumanGameMachineWorld::MarkUfoGetItem(int32_t id, int32_t item) {
    const Human* h = FindByUid(id);
    GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
    if (row != nullptr && item >= 0 && item < static_cast<int32_t>(row->ufoGetItem_.size()))
        row->ufoGetItem_[static_cast<size_t>(item)] = true;
}

std::array<int32_t, 4> HumanGameMachineWorld::GoSelectWeights(int32_t id) const {
    const Human* h = FindByUid(id);
    const GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
    // Every choice starts with weight 1, so an unknown person has equal weights and not all zeros.
    // Only as many values are copied as both lists hold: a row with just 5 and 3 would give 5, 3,
    // 1, 1.
    std::array<int32_t, 4> w{1, 1, 1, 1};
    if (row != nullptr)
        for (size_t i = 0; i < w.size() && i < row->w_goSelect_.size(); ++i) w[i] = row->w_goSelect_[i];
    return w;
}

// A missing person or row gives 0, which the caller cannot tell from a row whose value really is
// 0. GuestGender works the same way.
int32_t HumanGameMachineWorld::GuestGeneration(int32_t id) const {
    const Human* h = FindByUid(id);
    const GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
    return row != nullptr ? row->generation_ : 0;
}

int32_t HumanGameMachineWorld::GuestGender(int32_t id) const {
    const Human* h = FindByUid(id);
    const GuestData* row = h != nullptr ? h->GetCharaData() : nullptr;
    return row != nullptr ? row->gender_ : 0;
}

}  // namespace game
