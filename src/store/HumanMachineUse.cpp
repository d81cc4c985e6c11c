// A guest at a machine: queueing behind it, walking to the play position, playing a game,
// using a service facility and paying for it, and the end of the use (hearts, enthusiasm,
// the next purpose).

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/Exception.h"
#include "core/JString.h"
#include "core/Log.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachine.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanScreen.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Map.h"

namespace game {

namespace {

/// A leader stays in a queue only while it holds fewer people than this.
constexpr size_t kLineLimit = 20;
constexpr int32_t kLineSpeedLeader = 400, kLineSpeedMember = 1000;
constexpr int32_t kMoneyEffect = 0, kMoneyEffectWait = 10;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

int32_t PlayHowOf(const GameMachine& m) { return m.PlayHow(); }

void Pay(GameMachine& m, int32_t amount) {
    GameMachineWorld& w = GameMachineWorld::Current();
    const auto& c = m.GetCenterSpos();
    w.AddEffectVStop(kMoneyEffect, c[0], c[1], kMoneyEffectWait, amount);
    w.AddMoney(amount, 0);
    m.RecordAddValue(amount, w.SaveMonth());
}

void Face(Human& h, int32_t d) {
    if (h.direct_ != d) {
        h.direct_ = d;
        h.directCnt_ = 0;
    }
}

void Pose(Human& h, int32_t seb) {
    if (h.seb_ != seb) {
        h.seb_ = seb;
        h.sebCnt_ = 0;
    }
}

int32_t MachineFacing(const GameMachine& m) { return MapchipData::GetDirectFromMapchipFrame(m.mapchipFrame_); }

GameMachine* StoreMachineOf(HumanMachine* m) { return m != nullptr ? m->AsGameMachine() : nullptr; }

// The store's machine on cell (x, y) of the map, if any.
GameMachine* StoreMachineOnCell(Map& map, int32_t x, int32_t y) {
    Mapchip* cell = map.GetMapchip(x, y);
    return cell != nullptr ? StoreMachineOf(AsHumanMachine(cell->gameMachine_)) : nullptr;
}

// The machine on the owner's target cell, learnt again when the cell or the map's route revision
// moves. Out of line: players ask pass after pass at the same cell.
[[gnu::noinline]] GameMachine* LearnTargetCell(const Human& owner, Map& map, const Human::Address& at) {
    Human::TargetCell& kept = owner.targetCell_;
    kept.revision = 0;  // nothing kept while the cell is looked up
    kept.machine = StoreMachineOnCell(map, at[0], at[1]);
    kept.at = at;
    kept.revision = map.RouteRevision();
    return kept.machine;
}

// The target's kind and uid read from the store's class itself (through the people's side each
// is a virtual call, and players ask every pass).
[[gnu::always_inline]] inline GameMachine* IfTargetOf(const Human& owner, GameMachine* m) {
    if (m == nullptr) return nullptr;
    const auto& t = owner.useTenant_;
    const int32_t kind = m->BaseGameDataId();
    if (t[Human::USET_TDATAID] != -1 && (kind != t[Human::USET_TDATAID] || m->Uid() != t[Human::USET_TUID]))
        return nullptr;
    return kind != -1 ? m : nullptr;
}

// StoreTargetOf's end where the cell is learnt again: its last call, so that the kept case needs
// no frame.
[[gnu::noinline]] GameMachine* LearnTargetOf(const Human& owner, Map& map, Human::Address at) {
    return IfTargetOf(owner, LearnTargetCell(owner, map, at));
}

// StoreMachineOf(GetUsingGameMachine(owner)). Inline: queuers and players ask every pass, and
// the kept case is a few loads and a compare.
[[gnu::always_inline]] inline GameMachine* StoreTargetOf(const Human& owner) {
    const auto& t = owner.useTenant_;
    Map* map = owner.GetMap();
    if (map == nullptr) return nullptr;
    const Human::Address at{t[Human::USET_AX], t[Human::USET_AY]};
    const Human::TargetCell& kept = owner.targetCell_;
    // One branch for both tests, the cell compared as one word.
    if (static_cast<int>(kept.revision != map->RouteRevision()) |
        static_cast<int>(std::bit_cast<uint64_t>(kept.at) != std::bit_cast<uint64_t>(at)))
        return LearnTargetOf(owner, *map, at);
#ifndef NDEBUG
    if (StoreMachineOnCell(*map, at[0], at[1]) != kept.machine)
        throw tfw::InvalidOperationException(
            tfw::String("Human: a cell's machine changed without the map's RoutingChanged"));
#endif
    return IfTargetOf(owner, kept.machine);
}

}  // namespace

GameMachine* Human::GetUsingStoreMachine() const {
    const Human* leader = GetLeader();
    return leader != nullptr ? StoreTargetOf(*leader) : nullptr;
}

namespace {

// The machine a use goes on with, and what a pass at it reads next: the leader, the kind and
// the kind's map-chip row (found once here, where each was looked up again by every step).
struct PlayedMachine {
    GameMachine* machine = nullptr;
    const Human* leader = nullptr;
    BaseGameData* kind = nullptr;
    const MapchipData* row = nullptr;
};

// Inline in the use steps: players ask every pass, and the call cost more than the kept case.
[[gnu::always_inline]] inline PlayedMachine FindPlayedMachine(const Human& h) {
    PlayedMachine p;
    p.leader = h.GetLeader();
    if (p.leader == nullptr) return p;
    // The store's class first: its state and kind are then read without virtual calls.
    GameMachine* m = StoreTargetOf(*p.leader);
    if (m == nullptr || m->State() == MapMachine::STATE_BUILD) return p;
    // The machine's HasMapchipData, keeping the kind and its row (see Human::PlayedKind).
    Human::PlayedKind& kept = h.playedKind_;
    const GameTables& tables = GameTables::Current();
    if (kept.machine == m && kept.id == m->baseGameDataId_ && kept.kinds == tables.baseGameData_ &&
        kept.chips == tables.mapchipData_) {
#ifndef NDEBUG
        BaseGameData* kind = nullptr;
        if (m->KindMapchipRow(kind) != kept.row || kind != kept.kind)
            throw tfw::InvalidOperationException(tfw::String("Human: a kind table's row changed in place"));
#endif
        p.kind = kept.kind;
        p.row = kept.row;
    } else {
        p.row = m->KindMapchipRow(p.kind);
        kept = {m, m->baseGameDataId_, tables.baseGameData_, tables.mapchipData_, p.kind, p.row};
    }
    if (p.row != nullptr) p.machine = m;
    return p;
}

// Whether SetGameMahinePlayingNum's count of ToPlace follows from the players' list's length,
// without asking for anyone's leader (see there).
bool PlaceCountByLength(const GameMachine& m, const BaseGameData& kind) {
    const size_t places = kind.capacityGroupNum_ > 0 ? static_cast<size_t>(kind.capacityGroupNum_) : 0;
    const size_t listed = m.playList_.size();
    return places > listed || (places == listed && places > 0);
}

float CountedPlayYoko(const Human& h, float len, const GameMachine& m, const BaseGameData& kind) {
    h.SetGameMahinePlayingNum(m, Human::PlayingCount::ToPlace, &kind);
    const auto& d = Human::PLAYINGNUM_DATA;
    const int32_t i = d[Human::PLAYINFO_INDEX_PLAYER];
    return Human::GetGamePlayYoko(len, i < 0 ? 0 : i, d[Human::PLAYINFO_PLAYERNUM]);
}

// The use key of a person's answer at a machine of a kind, as it stands now.
Human::UseKey UseKeyOf(const Human& h, const GameMachine& m, const BaseGameData& kind) {
    return {&m, m.UseRevision(), &kind, h.uid_};
}
bool SameUse(const Human::UseKey& k, const Human& h, const GameMachine& m, const BaseGameData& kind) {
    return k.machine == &m && k.revision == m.UseRevision() && k.kind == &kind && k.uid == h.uid_;
}

// Proc_move(goal, speed), where a player or a queuer standing on its goal (pass after pass) is
// told without the call: the step's sums for that case (both differences zero, no stop flag).
[[gnu::always_inline]] inline bool MoveOnto(Human& h, const Human::Vector3D& goal, int32_t speed) {
    const float gx = goal.GetX(), gz = goal.GetZ();
    if ((h.flag_ & Human::FLG_MOVESTOP) != 0 || gx - h.pos_.GetX() != 0 || gz - h.pos_.GetZ() != 0)
        return h.Proc_move(goal, speed);
    h.old_pos = h.pos_;
    h.pos_.SetX(gx);
    h.pos_.SetZ(gz);
    return true;
}

// PlayYoko's count afresh, kept where it can be.
[[gnu::noinline]] float CountAndKeepPlayYoko(const Human& h, float len, const GameMachine& m,
                                             const BaseGameData& kind) {
    Human::PlaceKept& kept = h.placeKept_;
    const float yoko = CountedPlayYoko(h, len, m, kind);
    if (PlaceCountByLength(m, kind))
        kept = {UseKeyOf(h, m, kind), len, yoko, Human::PLAYINGNUM_DATA};
    else
        kept.key.machine = nullptr;
    return yoko;
}

// GetGamePlayYoko(len, m), the machine's kind given where the caller has it (null: looked up).
// Players ask every pass: the answer and its counts are kept (see Human::PlaceKept), and the kept
// case is inline in their steps.
[[gnu::always_inline]] inline float PlayYoko(const Human& h, float len, const GameMachine& m,
                                             const BaseGameData* known) {
    const BaseGameData& kind = known != nullptr ? *known : m.GetBaseGameData();
    Human::PlaceKept& kept = h.placeKept_;
    if (SameUse(kept.key, h, m, kind) && kept.len == len) {
#ifndef NDEBUG
        const float again = CountedPlayYoko(h, len, m, kind);
        if (again != kept.yoko || Human::PLAYINGNUM_DATA != kept.counts || !PlaceCountByLength(m, kind))
            throw tfw::InvalidOperationException(
                tfw::String("Human: a machine's players changed without its UseListsChanged"));
#endif
        Human::PLAYINGNUM_DATA = kept.counts;
        return kept.yoko;
    }
    return CountAndKeepPlayYoko(h, len, m, kind);
}

// MoveGameMachinePos with the leader, the kind (null: looked up) and its map-chip row (null: none)
// known. Inline in the players' steps, which call it every pass.
[[gnu::always_inline]] inline bool MoveToPlayPlace(Human& h, const GameMachine& m, const Human* leader,
                                                   const BaseGameData* kind, const MapchipData* kindRow) {
    const MapchipData* row =
        h.charaType_ != MapPerson::CHARATYPE_CLERK ? kindRow : MapchipData::clerkUsePosMapchipData;
    const Human& owner = leader != nullptr ? *leader : h;
    Human::Vector3D goal;
    Map::GetGlobalPosFromAddressCenter(owner.useTenant_[Human::USET_AX], owner.useTenant_[Human::USET_AY],
                                       goal);
    float ox = 0, oz = 0;
    if (row != nullptr) {
        const Human::Vector3D& o = row->offGPos[static_cast<size_t>(m.mapchipFrame_ & 3)];
        ox = o.GetX();
        oz = o.GetZ();
    }
    goal.Set(goal.GetX() + ox + PlayYoko(h, 33.333332f, m, kind), 0, goal.GetZ() + oz);
    const bool there = MoveOnto(h, goal, Human::MOVE_SPEEDEVA_GAMEMACHINE);
    if (!there) h.stateCnt_ = 0;
    return there;
}

}  // namespace

GameMachine* Human::GetPlayedStoreMachine() const { return FindPlayedMachine(*this).machine; }

// --- Counting and places ------------------------------------------------------------------------

namespace {

// The person's index as the count gives it: its first place in the line where it is listed
// there, else its first place among the players, else -1.
int32_t ListedIndex(const GameMachine& m, int32_t uid) {
    for (size_t i = 0; i < m.lineList_.size(); ++i)
        if (m.lineList_[i] == uid) return static_cast<int32_t>(i);
    for (size_t i = 0; i < m.playList_.size(); ++i)
        if (m.playList_[i] == uid) return static_cast<int32_t>(i);
    return -1;
}

// The players' and groups' counts where leaders must be looked up, out of line: the players
// ask each pass for their places, which are counted from the list's length.
[[gnu::noinline]] void CountPlayingGroups(const HumanWorld* world, const GameMachine& m, const BaseGameData& kind,
                                          bool noOverflow, std::array<int32_t, 4>& d) {
    auto LeaderUidOf = [&](int32_t id) {
        if (world != nullptr)
            if (const Human* h = world->FindHumanByUid(id))
                if (const Human* l = h->GetLeader()) return l->uid_;
        return id;
    };
    if (noOverflow) {
        // No group overflows (see the caller): only the group count of All needs the leaders.
        const size_t taken = std::min(m.playList_.size(), static_cast<size_t>(std::max(kind.capacityNum_, 1)));
        int32_t groups = 0, prev = 0;
        bool first = true;
        for (size_t i = 0; i < taken; ++i) {
            const int32_t leader = LeaderUidOf(m.playList_[i]);
            if (first || leader != prev) {
                ++groups;
                prev = leader;
                first = false;
            }
        }
        d[Human::PLAYINFO_PLAYERNUM] = static_cast<int32_t>(taken);
        d[Human::PLAYINFO_GROUPNUM] = groups;
        return;
    }
    int32_t players = 0, groups = 0, prev = 0;
    bool first = true;
    for (int32_t id : m.playList_) {
        const int32_t leader = LeaderUidOf(id);
        if (first || leader != prev) {
            if (groups == kind.capacityGroupNum_) {
                groups = kind.capacityGroupNum_ + 1;
                break;
            }
            ++groups;
            prev = leader;
            first = false;
        }
        if (++players >= kind.capacityNum_) break;
    }
    d[Human::PLAYINFO_PLAYERNUM] = players;
    d[Human::PLAYINFO_GROUPNUM] = groups;
}

}  // namespace

void Human::SetGameMahinePlayingNum(const GameMachine& m, PlayingCount ask, const BaseGameData* known) const {
    auto& d = PLAYINGNUM_DATA;
    d = {0, 0, ask != PlayingCount::ToJoin ? ListedIndex(m, uid_) : -1, -1};
    const BaseGameData& kind = known != nullptr ? *known : m.GetBaseGameData();
    const size_t listed = m.playList_.size();
    // Groups are fewer than the entries: with more group places than entries no group can
    // overflow, so the counts follow from the list's length without asking for anyone's leader.
    // With as many places as entries none overflows either, but all of them may be taken: only
    // a count of the players alone (ToPlace) is then sure of them.
    const size_t places = kind.capacityGroupNum_ > 0 ? static_cast<size_t>(kind.capacityGroupNum_) : 0;
    if (places > listed || (places == listed && places > 0 && ask == PlayingCount::ToPlace)) {
        const size_t taken = std::min(listed, static_cast<size_t>(std::max(kind.capacityNum_, 1)));
        if (taken > 1 && ask == PlayingCount::All) {
            CountPlayingGroups(world_, m, kind, true, d);
            return;
        }
        d[PLAYINFO_PLAYERNUM] = static_cast<int32_t>(taken);
        d[PLAYINFO_GROUPNUM] = taken > 0 ? 1 : 0;
        return;
    }
    CountPlayingGroups(world_, m, kind, false, d);
}

namespace {
// IsGamePlayable, the machine's kind given where the caller has it (null: looked up here), and
// the person's leader as GetLeader gives it.
bool GamePlayable(const Human& h, const GameMachine& m, const BaseGameData* known, const Human* leader) {
#ifndef NDEBUG
    if (leader != h.GetLeader())
        throw tfw::InvalidOperationException(
            tfw::String("Human: the leader handed to the play check is not its own"));
#endif
    const bool leads = leader == nullptr || leader == &h;
    if (!leads && !Contains(m.playList_, leader->uid_)) return false;
    const BaseGameData& kind = known != nullptr ? *known : m.GetBaseGameData();
    // A new group never joins a full list: the count would end at the players' cap, or short
    // of it at a group past the group places.
    if (leads && m.playList_.size() >= static_cast<size_t>(std::max(kind.capacityNum_, 0))) return false;
    // The group count matters only where a group can overflow, and is then counted; the
    // person's own place in the lists is not asked for here.
    h.SetGameMahinePlayingNum(m, Human::PlayingCount::ToJoin, &kind);
    const auto& d = Human::PLAYINGNUM_DATA;
    return d[Human::PLAYINFO_PLAYERNUM] < kind.capacityNum_ &&
           (!leads || d[Human::PLAYINFO_GROUPNUM] < kind.capacityGroupNum_);
}
}  // namespace

bool Human::IsGamePlayable(const GameMachine& m) const {
    return GamePlayable(*this, m, nullptr, GetLeader());
}

float Human::GetGamePlayYoko(float len, const GameMachine& m) const { return PlayYoko(*this, len, m, nullptr); }

float Human::GetGamePlayYoko(float len, int32_t index, int32_t count) {
    if (count < 2) return 0.0f;
    return static_cast<float>(index) * len / static_cast<float>(count - 1) - len / 2.0f;
}

void Human::SetGamePlayOffPos(int32_t d, float t, float s) {
    switch (d) {
        case 0: gamePlayOffPos = {-s, -t}; break;
        case 1: gamePlayOffPos = {-t, s}; break;
        case 2: gamePlayOffPos = {s, t}; break;
        case 3: gamePlayOffPos = {t, -s}; break;
        default: break;
    }
}

namespace {

// MoveLinePos, inline in the two queuers' steps that ask every pass.
[[gnu::always_inline]] inline bool StepInLine(Human& h, const GameMachine& m, int32_t n, int32_t speed) {
    if (n < 0) n = 0;
    Human::LineGoal& g = h.lineGoal_;
    // A queuer asks every pass: the sums below depend on the cell, the facing and n alone.
    if (!g.kept || std::bit_cast<uint64_t>(g.base) != std::bit_cast<uint64_t>(m.baseAddress_) ||
        g.frame != m.mapchipFrame_ || g.n != n) {
        Human::Vector3D goal;
        Map::GetGlobalPosFromAddressCenter(m.baseAddress_, goal);
        const int32_t d = MapchipData::GetDirectChange(MachineFacing(m));
        h.SetGamePlayOffPos(d, static_cast<float>(-50 - 20 * (n / 5 + 1)),
                            static_cast<float>(Human::LINE_OX[static_cast<size_t>(n % 5)]));
        g = {true,
             m.baseAddress_,
             m.mapchipFrame_,
             n,
             h.gamePlayOffPos,
             goal.GetX() + h.gamePlayOffPos[0],
             goal.GetZ() + h.gamePlayOffPos[1]};
    }
#ifndef NDEBUG
    else {
        Human::Vector3D goal;
        Map::GetGlobalPosFromAddressCenter(m.baseAddress_, goal);
        h.SetGamePlayOffPos(MapchipData::GetDirectChange(MachineFacing(m)),
                            static_cast<float>(-50 - 20 * (n / 5 + 1)),
                            static_cast<float>(Human::LINE_OX[static_cast<size_t>(n % 5)]));
        if (h.gamePlayOffPos != g.off || goal.GetX() + h.gamePlayOffPos[0] != g.x ||
            goal.GetZ() + h.gamePlayOffPos[1] != g.z)
            throw tfw::InvalidOperationException(
                tfw::String("Human: a kept line goal differs from its sums"));
    }
#endif
    h.gamePlayOffPos = g.off;
    Human::Vector3D goal;
    goal.Set(g.x, 0, g.z);
    return MoveOnto(h, goal, speed);
}

}  // namespace

bool Human::MoveLinePos(const GameMachine& m, int32_t n, int32_t speed) {
    return StepInLine(*this, m, n, speed);
}

bool Human::MoveGameMachinePos(const GameMachine& m) {
    // Without a map-chip row the place is the cell's centre.
    BaseGameData* kind = nullptr;
    const MapchipData* row = charaType_ != CHARATYPE_CLERK ? m.KindMapchipRow(kind) : nullptr;
    return MoveToPlayPlace(*this, m, GetLeader(), kind, row);
}

void Human::SetPreparation(const BaseGameData& kind, const GameMachine& m, bool stop) {
    if (kind.preparation_ == BaseGameData::PREPARATION_SIT) {
        const int32_t seb = m.isGameAnimeWin_ ? SEB_H_SIT_CHEER : SEB_H_SIT;
        if (seb_ != seb) ChangeSeb(seb);
    } else {
        Pose(*this, m.isGameAnimeWin_ ? SEB_H_CHEER : SEB_H_TATI);
    }
    Face(*this, GAPLAYDIRECT[static_cast<size_t>(m.mapchipFrame_ & 3)]);
    if (stop) flag_ &= ~FLG_ANIME;
}

// --- Queueing ----------------------------------------------------------------------------------

namespace {
// Proc_lineUp's tests of a leading queuer at its machine: -1 when it is to leave the line (too
// long, or it is not listed there), 1 when its group may play, else 0. `keepable` tells whether
// the answer may be kept (the play check asked for nobody's leader), `counted` whether the
// check wrote PLAYINGNUM_DATA.
int32_t QueuerAnswer(const Human& h, const GameMachine& m, const BaseGameData& kind, bool& keepable,
                     bool& counted) {
    keepable = true;
    counted = false;
    if (m.lineList_.size() >= kLineLimit || !Contains(m.lineList_, h.uid_)) return -1;
    // GamePlayable for a leader: a full list, else the counts, which ask for leaders only where
    // a group may overflow.
    if (m.playList_.size() >= static_cast<size_t>(std::max(kind.capacityNum_, 0))) return 0;
    const size_t places = kind.capacityGroupNum_ > 0 ? static_cast<size_t>(kind.capacityGroupNum_) : 0;
    keepable = places > m.playList_.size();
    counted = true;
    h.SetGameMahinePlayingNum(m, Human::PlayingCount::ToJoin, &kind);
    const auto& d = Human::PLAYINGNUM_DATA;
    return d[Human::PLAYINFO_PLAYERNUM] < kind.capacityNum_ &&
                   d[Human::PLAYINFO_GROUPNUM] < kind.capacityGroupNum_
               ? 1
               : 0;
}

// QueuerAnswer kept pass after pass (see Human::QueueKept); a queuer led by someone else is
// asked as Proc_lineUp asked before.
int32_t QueuerAnswerKept(const Human& h, const GameMachine& m, const BaseGameData& kind,
                         const Human* leader) {
    const bool leads = leader == nullptr || leader == &h;
    if (!leads) {
        if (m.lineList_.size() >= kLineLimit || !Contains(m.lineList_, h.uid_)) return -1;
        return GamePlayable(h, m, &kind, leader) ? 1 : 0;
    }
    Human::QueueKept& kept = h.queueKept_;
    bool keepable = false, counted = false;
    if (SameUse(kept.key, h, m, kind)) {
#ifndef NDEBUG
        const int32_t again = QueuerAnswer(h, m, kind, keepable, counted);
        if (again != kept.answer || !keepable || counted != kept.counted ||
            (counted && Human::PLAYINGNUM_DATA != kept.counts) ||
            (again >= 0 && GamePlayable(h, m, &kind, leader) != (again == 1)))
            throw tfw::InvalidOperationException(
                tfw::String("Human: a machine's queue changed without its UseListsChanged"));
#endif
        if (kept.counted) Human::PLAYINGNUM_DATA = kept.counts;
        return kept.answer;
    }
    const int32_t answer = QueuerAnswer(h, m, kind, keepable, counted);
    if (keepable)
        kept = {UseKeyOf(h, m, kind), static_cast<int8_t>(answer), counted, Human::PLAYINGNUM_DATA};
    else
        kept.key.machine = nullptr;
    return answer;
}
}  // namespace

bool Human::Proc_lineUp() {
    GameMachine* m = StoreTargetOf(*this);
    // The kind, which the crane's check would look up, is read once here: only a crane can
    // lack prizes, so the others need no check.
    const BaseGameData* kind = m != nullptr ? &m->GetBaseGameData() : nullptr;
    if (m == nullptr || (kind->GetInfoType() == BaseGameData::INFOTYPE_UFO && m->CranePrizeLacking())) {
        tfw::Log::Info(m == nullptr ? u"目的のマシーンが不在" : u"ｸﾚｰﾝの景品不足");
        if (m != nullptr) m->RemoveGameMachineUseHuman(*this);
        GoHome();
        return false;
    }
    const int32_t answer = QueuerAnswerKept(*this, *m, *kind, GetLeader());
    if (answer < 0) {
        m->RemoveGameMachineUseHuman(*this);
        GoHome();
        return false;
    }
    if (answer > 0) {
        m->AddPlayList(uid_);
        return true;
    }
    if (StepInLine(*this, *m, lineNo_, kLineSpeedLeader)) {
        Face(*this, MachineFacing(*m));
        flag_ &= ~FLG_ANIME;
        if (kind->playInfo_ == HumanMachine::PLAYINFO_GAMEMACHINE) {
            bool clerkPlays = false;
            // The last person with the first player's uid answers: searched from the end.
            if (!m->playList_.empty() && world_ != nullptr)
                if (const Human* h = world_->FindHumanByUid(m->playList_.front(), true))
                    clerkPlays = h->charaType_ == CHARATYPE_CLERK;
            if (!clerkPlays) Regist_charaFukidashi(CF_ID_LINEUP);
        }
        Pose(*this, SEB_H_WALK);
    }
    return false;
}

bool Human::Proc_subLineUp() {
    const Human* leader = GetLeader();
    GameMachine* m = leader != nullptr ? StoreTargetOf(*leader) : nullptr;
    if (m == nullptr) {
        tfw::Log::Info(u"目的のマシーンが不在");
        return false;
    }
    if (StepInLine(*this, *m, lineNo_, kLineSpeedMember)) {
        Face(*this, MachineFacing(*m));
        flag_ &= ~FLG_ANIME;
        if (GameUtil::Random(10) == 0) Regist_charaFukidashi(CF_ID_LINEUP);
        Pose(*this, SEB_H_WALK);
    }
    // Nothing since the look-up above changes who leads.
    if (GamePlayable(*this, *m, nullptr, leader)) {
        ClearScript();
        const int32_t how = PlayHowOf(*m);
        if (how == HumanMachine::PLAYHOW_GAMEPLAY || how == HumanMachine::PLAYHOW_MEDAL) AddCommandProcSubGamePlay2();
        else if (how == HumanMachine::PLAYHOW_BENCH) AddCommandSubBench();
        m->AddPlayList(uid_);
    }
    return false;
}

// --- Playing ----------------------------------------------------------------------------------

bool Human::Proc_gamePlay2() {
    const PlayedMachine played = FindPlayedMachine(*this);
    GameMachine* m = played.machine;
    if (m == nullptr) return true;
    if (!MoveToPlayPlace(*this, *m, played.leader, played.kind, played.row)) return false;
    ++gp_[GP_STATECNT];
    ++gp_[GP_FRAME];
    if (gp_[GP_STATE] == GPSTATE_GAMEPLAY) {
        if (gp_[GP_STATECNT] == 1) m->Start_gameAnime();
        SetPreparation(*played.kind, *m, false);
        const bool hasRecord = m->game_.size() > static_cast<size_t>(GameMachine::COMMON_STATE);
        const int32_t cs = hasRecord ? m->game_[GameMachine::COMMON_STATE] : GameMachine::COMMONSTATE_FINISH;
        const int32_t mode = cs >= 0 && cs < static_cast<int32_t>(GameMachine::DISPLAYANIME_DATA.size())
                                 ? GameMachine::DISPLAYANIME_DATA[static_cast<size_t>(cs)]
                                 : 0;
        if (mode == GameMachine::DANIME_UPDATE) ++gp_[GP_HANDMOTION_CNT];
        else gp_[GP_HANDMOTION_CNT] = 0;
        if (gp_[GP_HANDMOTION_CNT] >= gp_[GP_HANDMOTION_TIME]) {
            if (mode == GameMachine::DANIME_UPDATE) {
                // Made once: a new list each time cost an allocation.
                static const std::vector<int32_t> rates(GP_HANDMOTION_RATE.begin(), GP_HANDMOTION_RATE.end());
                gp_[GP_HANDMOTION] = GameUtil::GetAryRateIndex2(rates);
            }
            if (IsAura()) {
                gp_[GP_HANDMOTION] = GP_HANDMOTION_VERYFAST;
                gp_[GP_HANDMOTION_CNT] = 0;
                gp_[GP_HANDMOTION_TIME] = 3000;
            } else {
                gp_[GP_HANDMOTION_CNT] = 0;
                gp_[GP_HANDMOTION_TIME] = 20 + GameUtil::Random(40);
            }
            if (mode != GameMachine::DANIME_UPDATE) gp_[GP_HANDMOTION] = 0;
        }
        // A kind without a presentation record has nothing to watch: its play is over at once.
        if (cs == GameMachine::COMMONSTATE_FINISH) {
            ChangeGPState(GPSTATE_GET_EXP);
            StockExp(m->GetAddExp());
            StartExp();
        }
        return false;
    }
    return gp_[GP_STATE] == GPSTATE_GET_EXP;
}

bool Human::Proc_subGamePlay() {
    const PlayedMachine played = FindPlayedMachine(*this);
    GameMachine* m = played.machine;
    if (m == nullptr || !MoveToPlayPlace(*this, *m, played.leader, played.kind, played.row)) return false;
    if (played.kind->preparation_ == BaseGameData::PREPARATION_SIT && seb_ != SEB_H_SIT) ChangeSeb(SEB_H_SIT);
    flag_ &= ~FLG_ANIME;
    Face(*this, played.leader->tenantInDirect_);  // a machine was found through the leader
    return false;
}

// --- Service facilities --------------------------------------------------------------------------

bool Human::Proc_useObj() {
    const PlayedMachine played = FindPlayedMachine(*this);
    GameMachine* m = played.machine;
    if (m == nullptr) return true;
    if (!MoveToPlayPlace(*this, *m, played.leader, played.kind, played.row)) return false;
    flag_ &= ~FLG_ANIME;
    Face(*this, MachineFacing(*m));
    ++gp_[GP_STATECNT];
    const int32_t f = ++gp_[GP_FRAME];
    BaseGameData& kind = *played.kind;
    const int32_t how = kind.playHow_;
    const Group* group = GetGroup();
    const int32_t groupSize = group != nullptr ? group->SubCount() : 1;
    const int32_t price = m->GetParam(BaseGameData::PARAM_PRICE);

    auto handOver = [&](int32_t t0, int32_t t1) {
        if (f < t0 || f >= t1) return false;
        seb_ = SEB_H_HAND;
        sebCnt_ = f - t0;
        flag_ |= FLG_ANIME;
        return true;
    };
    switch (how) {
        case HumanMachine::PLAYHOW_MEDAL_EXCHANGE: {
            const auto& t = MEDALEXCHANGE_TIME;
            if (handOver(t[0], t[1])) return false;
            const GuestData* row = GetCharaData();
            const int32_t buy = row != nullptr ? row->GetBuyMedalNum() : 0;
            if (f == t[2]) Pay(*m, static_cast<int32_t>(int64_t{price} + 10 * int64_t{buy} - 1000));
            if (f == t[3]) {
                StockMedal(buy);
                if (IsGroupLeader()) AddMedalEffect();
            }
            if (f == t.back()) {
                Regist_charaFukidashi(CF_ID_AFTER_MEDALEXC);
                Pose(*this, SEB_H_WALK);
                return true;
            }
            return false;
        }
        case HumanMachine::PLAYHOW_OBJ: {
            const auto& t = USETENANT_TIME;
            if (handOver(t[0], t[1])) return false;
            if (f == t[2]) Pay(*m, static_cast<int32_t>(int64_t{price} * groupSize));
            if (f == t.back()) {
                Pose(*this, SEB_H_WALK);
                return true;
            }
            return false;
        }
        case HumanMachine::PLAYHOW_OBJ_EAT: {
            const auto& t = USETENANT_EAT_TIME;
            if (handOver(t[0], t[1])) return false;
            if (f == t[2]) Pay(*m, static_cast<int32_t>(int64_t{price} * groupSize));
            if (f == t[3]) RecoverFire(kind.recoverFire_);
            if (f == t.back()) {
                Pose(*this, SEB_H_WALK);
                return true;
            }
            return false;
        }
        case HumanMachine::PLAYHOW_VIEW: {
            const auto& t = VIEWTENANT_TIME;
            if (f == t[0]) Regist_charaFukidashi(CF_ID_TENANT_VIEW00 + kind.viewFukidashiIndex_);
            if (f == t[2]) {
                ShowHearts(1);
                GameMachineWorld::Current().AddHeart(1);
                if (GuestData* row = GetCharaData()) row->AddHeart(1);
            }
            if (f == t.back()) {
                Pose(*this, SEB_H_WALK);
                return true;
            }
            return false;
        }
        default: return true;  // no facility schedule: nothing to use
    }
}

// --- The end of a use ------------------------------------------------------------------------------

void Human::Proc_finishGameMachineUse() {
    Group* group = GetGroup();
    auto each = [&](auto fn) {
        if (group == nullptr) {
            fn(*this);
            return;
        }
        for (int32_t i = 0; i < group->SubCount(); ++i)
            if (Human* h = group->GetSub(i)) fn(*h);
    };
    each([](Human& h) {
        h.flag_ &= ~FLG_AURA;
        h.ChangeBenchState(BENCHSTATE_NONE);
    });
    GameMachine* m = GetUsingStoreMachine();
    if (m == nullptr) {
        GoHome();
        return;
    }
    BaseGameData& kind = m->GetBaseGameData();
    GameData* title = m->GetGameData();
    const bool gameMachine = kind.playInfo_ == HumanMachine::PLAYINFO_GAMEMACHINE;
    GuestData* row = GetCharaData();
    if (row != nullptr && row->charaType_ == 0) {
        if (gameMachine) {
            if (title != nullptr) title->AddGuestFavorPoint(1);
            kind.AddDataParam(0, 1);
        }
        const int32_t hearts = GetAfterPlayHeart(*m);
        if (hearts > 0) {
            ShowHearts(hearts);
            GameMachineWorld::Current().AddHeart(hearts);
            row->AddHeart(hearts);
        }
        if (title != nullptr && title->IsLocationTestGameData()) UserData::GetInstance()->Regist_locationTestParam(*row);
    }
    flag_ &= ~FLG_NOTDISP;
    m->RemoveGameMachineUseHuman(*this);
    ClearScript();
    state_ = STATE_GOTENANT;
    stateCnt_ = animeIndex_ = seb_ = sebCnt_ = 0;
    if (charaType_ == CHARATYPE_CLERK) DecideClerkWork(charaType_);
    else AddCommandGoTenant(kind.playHow_ == HumanMachine::PLAYHOW_MEDAL_EXCHANGE ? GOMODE_GOMEDAL_AFTER_MEDALEXCANGE
                                                                                 : GOMODE_FREE);
    if (kind.playHow_ == HumanMachine::PLAYHOW_GAMEPLAY || kind.playHow_ == HumanMachine::PLAYHOW_UFO)
        Regist_charaFukidashi(CF_ID_GAMEPLAY_RETURN);
    if (group != nullptr)
        for (int32_t i = 1; i < group->SubCount(); ++i)
            if (Human* h = group->GetSub(i)) {
                h->seb_ = h->sebCnt_ = 0;
                h->ClearScript();
                h->AddCommandSubMove();
            }
    if (charaType_ != CHARATYPE_GUEST) return;
    if (IsAura()) {
        if (!gameMachine) return;
        if (kind.playHow_ == HumanMachine::PLAYHOW_UFO &&
            m->game_.size() > static_cast<size_t>(GameMachine::UFO_UFORESULT)) {
            const int32_t r = m->game_[GameMachine::UFO_UFORESULT];
            const bool won = r >= 0 && r < static_cast<int32_t>(GameMachine::UFORESULT_DATA.size()) &&
                             GameMachine::UFORESULT_DATA[static_cast<size_t>(r)][1] == 1;
            const auto item = GameMachineWorld::Current().ItemAt(m->GetPlayUfoItem());
            if (won && item.has_value() && item->getKind == 0) return;
        }
        SetFireParam(GuestData::FIRE_AFTER_AURA);
        GoHome();
        return;
    }
    if (!gameMachine) return;
    int32_t up = GetUpFireValue(*m);
    if (cntUseTenant_ >= 2) up -= GuestData::FIRE_SUB_AFTERPLAY[static_cast<size_t>(std::min(cntUseTenant_, 4))];
    AddFireParam(up);
}

}  // namespace game
