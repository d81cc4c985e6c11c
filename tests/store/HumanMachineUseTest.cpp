// Guests at machines: a whole visit, queue limits and capacities, facility prices, machines
// that vanish under a guest, and the guest-side numbers the machines ask for.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <set>

#include "HumanMachineUseFixture.h"

namespace game::test {
namespace {

using PeopleAtMachines = PeopleAtMachinesTest;

bool InLists(const GameMachine& m, int32_t uid) {
    return std::count(m.lineList_.begin(), m.lineList_.end(), uid) + std::count(m.playList_.begin(), m.playList_.end(), uid) > 0;
}

TEST_F(PeopleAtMachines, TwoGuestsQueuePlayPayAndLeaveByTheEntrance) {
    GameMachine& m = Put(kVideo, 4, 4);
    for (auto& g : guests) g->param_[GuestData::PARAM_FIRE] = 100;  // never leave by chance
    Human& a = Person(1, 1, 0);
    Human& b = Person(1, 2, 1);
    const int32_t ua = a.uid_, ub = b.uid_;
    for (Human* h : {&a, &b}) {
        h->SetFireParam(50);
        h->AddCommandGoTenant(Human::GOMODE_FREE);
    }
    bool queuedBehind = false, aPlayed = false, bPlayed = false;
    int32_t passes = 0;
    for (; passes < 20000 && people.HumanListCount() > 0; ++passes) {
        Pass();
        queuedBehind = queuedBehind || (!m.playList_.empty() && !m.lineList_.empty());
        aPlayed = aPlayed || std::count(m.playList_.begin(), m.playList_.end(), ua) > 0;
        bPlayed = bPlayed || std::count(m.playList_.begin(), m.playList_.end(), ub) > 0;
        ASSERT_LE(m.playList_.size(), 1u) << "more players than the kind's capacity";
    }
    EXPECT_TRUE(queuedBehind);
    EXPECT_TRUE(aPlayed);
    EXPECT_TRUE(bPlayed);
    EXPECT_EQ(people.HumanListCount(), 0) << "not everyone left (" << passes << " passes)";
    EXPECT_GT(MoneyPaid(), 0);
    EXPECT_TRUE(m.lineList_.empty());
    EXPECT_TRUE(m.playList_.empty());
    EXPECT_GT(guests[0]->exp_[GuestData::EXP_VALUE_NOW] + guests[0]->gameLv_, 1) << "no experience reached the row";
}

TEST_F(PeopleAtMachines, FacilitiesChargeTheirPricesOnTheirFrames) {
    struct Case {
        int32_t kind, playHow, price, medalFavour, groupSize;
        int64_t paid;
    };
    // Medal exchange: price + 10 x medals bought - 1,000 (100 medals without favour, 3 x 100 + 100
    // with favour 100); services and food: price x group size.
    const Case cases[] = {
        {kBench, HumanMachine::PLAYHOW_MEDAL_EXCHANGE, 300, 0, 1, 300},
        {kBench, HumanMachine::PLAYHOW_MEDAL_EXCHANGE, 300, 100, 1, 300 + 4000 - 1000},
        {kBench, HumanMachine::PLAYHOW_OBJ, 120, 0, 3, 360},
        {kBench, HumanMachine::PLAYHOW_OBJ_EAT, 80, 0, 2, 160},
        {kBench, HumanMachine::PLAYHOW_VIEW, 80, 0, 1, 0},
    };
    int32_t x = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playHow);
        kinds[static_cast<size_t>(c.kind)]->playHow_ = c.playHow;
        guests[0]->gameFavor_[kMedal] = c.medalFavour;
        GameMachine& m = Put(c.kind, x, 6);
        m.param_[BaseGameData::PARAM_PRICE] = c.price;
        ++x;
        Human& h = AtMachine(m);
        std::vector<Human*> group{&h};
        for (int32_t i = 1; i < c.groupSize; ++i) {
            Human& f = Person(h.address_[0], h.address_[1], 1);
            group.push_back(&f);
        }
        if (c.groupSize > 1) people.FormGroup(group);
        const int64_t before = MoneyPaid();
        const int32_t fire = h.GetParam(Human::PARAM_FIRE);
        int32_t frames = 0;
        while (!h.Proc_useObj() && frames < 1000) ++frames;
        EXPECT_EQ(MoneyPaid() - before, c.paid);
        if (c.playHow == HumanMachine::PLAYHOW_MEDAL_EXCHANGE) {
            EXPECT_EQ(frames + 1, Human::MEDALEXCHANGE_TIME.back());
            EXPECT_EQ(h.medal_[GuestData::MEDAL_STOCK], 0) << "the bought medals go to the counter";
            EXPECT_EQ(h.medal_[GuestData::MEDAL_ADD_GOAL], (c.medalFavour * 3 + 100) / 10 * 10);
        }
        if (c.playHow == HumanMachine::PLAYHOW_VIEW) {
            EXPECT_EQ(world.Lines("hearts 1").size(), 1u);
        }
        if (c.playHow == HumanMachine::PLAYHOW_OBJ_EAT) {
            EXPECT_EQ(h.GetParam(Human::PARAM_FIRE), fire);  // recoverFire_ 0
        }
    }
}

TEST_F(PeopleAtMachines, QueueLimitCapacitiesAndGroupsDecideWhoPlays) {
    GameMachine& m = Put(kVideo, 4, 4);
    kinds[kVideo]->capacityNum_ = 4;
    kinds[kVideo]->capacityGroupNum_ = 2;
    auto [a1, a2, b1, b2, c1] = TwoPairsAndOneAt(m);
    for (Human* h : {&a1, &a2, &b1, &b2, &c1}) m.AddLineList(h->uid_);
    EXPECT_FALSE(a2.IsGamePlayable(m)) << "a member waits for its leader";
    EXPECT_TRUE(a1.IsGamePlayable(m));
    m.AddPlayList(a1.uid_);
    EXPECT_TRUE(a2.IsGamePlayable(m));
    m.AddPlayList(a2.uid_);
    m.AddPlayList(b1.uid_);
    EXPECT_FALSE(c1.IsGamePlayable(m)) << "a third group may not join two";
    EXPECT_TRUE(b2.IsGamePlayable(m)) << "a member of a playing group may, while fewer than 4 play";
    EXPECT_EQ(Human::PLAYINGNUM_DATA[Human::PLAYINFO_PLAYERNUM], 3);
    EXPECT_EQ(Human::PLAYINGNUM_DATA[Human::PLAYINFO_GROUPNUM], 2);

    // Sideways places of three players.
    EXPECT_NEAR(Human::GetGamePlayYoko(33.333332f, 0, 3), -16.67f, 0.01f);
    EXPECT_NEAR(Human::GetGamePlayYoko(33.333332f, 1, 3), 0.0f, 0.01f);
    EXPECT_NEAR(Human::GetGamePlayYoko(33.333332f, 2, 3), 16.67f, 0.01f);
    EXPECT_EQ(Human::GetGamePlayYoko(33.333332f, 0, 1), 0.0f);

    // A leader that finds 20 in the queue turns home, and off the machine's lists.
    GameMachine& full = Put(kVideo, 6, 6);
    for (int32_t i = 0; i < 19; ++i) full.AddLineList(1000 + i);
    Human& late = AtMachine(full, 0);
    full.AddLineList(late.uid_);
    late.AddCommandLineUp();
    EXPECT_FALSE(late.Proc_lineUp());
    EXPECT_EQ(late.state_, Human::STATE_GOHOME);
    EXPECT_FALSE(InLists(full, late.uid_));
}

// The counts of players and groups, with room for more groups than are listed and without,
// and whether one more group's leader may join.
TEST_F(PeopleAtMachines, PlayerAndGroupCountsStopAtTheKindsCapacities) {
    struct Case {
        int32_t capacity, groupCapacity, players, groups;
        bool leaderJoins;
    };
    // Listed: a1 a2 (one group), b1 (its leader); c1 leads a third group.
    const Case cases[] = {
        {4, 2, 3, 2, false}, {4, 3, 3, 2, true}, {4, 9, 3, 2, true}, {2, 9, 2, 1, false},
        {1, 9, 1, 1, false}, {0, 9, 1, 1, false}, {4, 0, 0, 1, false}, {4, 1, 2, 2, false},
    };
    GameMachine& m = Put(kVideo, 4, 4);
    auto [a1, a2, b1, b2, c1] = TwoPairsAndOneAt(m);
    for (Human* h : {&a1, &a2, &b1}) m.AddPlayList(h->uid_);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << "/" << c.groupCapacity);
        kinds[kVideo]->capacityNum_ = c.capacity;
        kinds[kVideo]->capacityGroupNum_ = c.groupCapacity;
        EXPECT_EQ(c1.IsGamePlayable(m), c.leaderJoins);
        c1.SetGameMahinePlayingNum(m);
        EXPECT_EQ(Human::PLAYINGNUM_DATA[Human::PLAYINFO_PLAYERNUM], c.players);
        EXPECT_EQ(Human::PLAYINGNUM_DATA[Human::PLAYINFO_GROUPNUM], c.groups);
    }
}

// A guest standing in line says so (a chance draw) unless a clerk plays; when two people carry
// the first player's uid, the later one in the list tells which.
TEST_F(PeopleAtMachines, TheLastPersonWithThePlayersUidTellsWhetherAClerkPlays) {
    struct Case {
        const char* what;
        int32_t playerType;
        std::optional<int32_t> twinType;  // a later person with the player's uid
        bool draws;
    };
    const Case cases[] = {
        {"a guest plays", Human::CHARATYPE_GUEST, std::nullopt, true},
        {"a clerk plays", Human::CHARATYPE_CLERK, std::nullopt, false},
        {"a clerk comes later with the uid", Human::CHARATYPE_GUEST, Human::CHARATYPE_CLERK, false},
        {"a guest comes later with the uid", Human::CHARATYPE_CLERK, Human::CHARATYPE_GUEST, true},
    };
    GameUtil::SetSeed(3);
    const int32_t untouched = GameUtil::Random(1 << 30);
    GameMachine& m = Put(kVideo, 4, 4);
    for (const Case& c : cases) {
        people.Clear();
        m.playList_.clear();
        m.lineList_.clear();
        m.UseListsChanged();
        const auto cell = m.Mapchips()[0]->address_;
        Human& player = Person(cell[0], cell[1], 0, c.playerType);
        player.SetCharaUseTenantData(*m.Mapchips()[0]);
        m.AddPlayList(player.uid_);
        Human& waiting = AtMachine(m, 1);
        m.AddLineList(waiting.uid_);
        if (c.twinType) Person(1, 1, 0, *c.twinType).uid_ = player.uid_;
        for (int32_t i = 0; i < 500 && (waiting.flag_ & Human::FLG_ANIME) != 0; ++i) {
            waiting.flag_ |= Human::FLG_ANIME;
            waiting.Proc_lineUp();
            if ((waiting.flag_ & Human::FLG_ANIME) == 0) break;
        }
        ASSERT_EQ(waiting.flag_ & Human::FLG_ANIME, 0) << c.what << ": never reached its place in line";
        waiting.flag_ |= Human::FLG_ANIME;
        GameUtil::SetSeed(3);
        waiting.Proc_lineUp();
        EXPECT_EQ(GameUtil::Random(1 << 30) != untouched, c.draws) << c.what;
    }
}

TEST_F(PeopleAtMachines, AMachineRemovedUnderItsGuestsLeavesNobodyHoldingIt) {
    GameMachine& m = Put(kVideo, 4, 4);
    Human& player = AtMachine(m, 0);
    Human& waiting = AtMachine(m, 1);
    player.ActAfterArrive(m);
    waiting.ActAfterArrive(m);
    Pass();
    ASSERT_FALSE(m.playList_.empty());
    GameMachine::Remove(&m, 0);
    machines = GameMachine::MapMachines();
    for (int32_t i = 0; i < 3; ++i) Pass();
    for (Human* h : {&player, &waiting}) {
        EXPECT_EQ(h->GetUsingGameMachine(), nullptr);
        EXPECT_NE(h->flag_ & Human::FLG_GOHOME, 0) << "uid " << h->uid_ << " is not on its way home";
    }
}

TEST_F(PeopleAtMachines, ATargetCellsMachineIsFoundAgainWhenTheCellChanges) {
    // A target without kind and uid takes whatever machine stands on the cell: a machine put
    // there anew, none once it goes, each asked after the answer for the cell was kept.
    GameMachine& first = Put(kVideo, 4, 4);
    Human& h = AtMachine(first);
    h.useTenant_[Human::USET_TDATAID] = -1;
    EXPECT_EQ(h.GetUsingStoreMachine(), &first);
    EXPECT_EQ(h.GetUsingStoreMachine(), &first);
    GameMachine::Remove(&first, 0);
    machines = GameMachine::MapMachines();
    EXPECT_EQ(h.GetUsingStoreMachine(), nullptr);
    GameMachine& second = Put(kMedal, 4, 4);
    EXPECT_EQ(h.GetUsingStoreMachine(), &second);
    // Another cell is another answer.
    GameMachine& third = Put(kVideo, 2, 2);
    h.SetCharaUseTenantData(*third.Mapchips()[0]);
    EXPECT_EQ(h.GetUsingStoreMachine(), &third);
}

TEST_F(PeopleAtMachines, TheLeaveTableDecidesByTheRowsEnthusiasm) {
    Human& h = Person(1, 1);
    struct Case {
        int32_t fire, used, percent;
    };
    const Case cases[] = {{0, 1, 90},  {9, 1, 90},  {10, 1, 80}, {40, 1, 30}, {49, 1, 30},
                          {65, 1, 10}, {75, 1, 0},  {100, 1, 0}, {100, 5, 100}, {50, 0, 0}};
    for (const Case& c : cases) {
        guests[0]->param_[GuestData::PARAM_FIRE] = c.fire;
        h.cntUseTenant_ = c.used;
        int32_t leave = 0;
        for (int32_t i = 0; i < 10000; ++i) leave += h.IsReturn() ? 1 : 0;
        EXPECT_NEAR(leave / 100.0, c.percent, 1.5) << "enthusiasm " << c.fire << " after " << c.used;
    }
}

TEST_F(PeopleAtMachines, GuestNumbersForTheMachine) {
    GameMachine& video = Put(kVideo, 2, 2);
    GameMachine& medal = Put(kMedal, 4, 4);
    Human& h = Person(1, 1);
    // Evaluation below 100 (nothing the kind needs, quality 0): one or two plays at a video game,
    // two to six at a medal game.
    kinds[kVideo]->playNeedParam_ = {};
    video.param_[BaseGameData::PARAM_QUALITY] = -100000;
    video.SetGameDifficult(4);
    guests[0]->param_[GuestData::PARAM_FIRE] = 0;
    h.SetFireParam(0);
    ASSERT_LT(h.GetPlayGameEva(video), 100);
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 200; ++i) seen.insert(h.GetPlayGameRoopNum(video));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
    EXPECT_EQ(video.calP_[GameMachine::CALP_GAME_USERNUM], 200);
    h.SetFireParam(100);  // aura: the best band
    EXPECT_EQ(h.GetPlayGameEva(video), 1000);
    EXPECT_TRUE(h.IsAura());

    // Medal win chance: luck deficit of 200 or more with nothing else gives 10; surplus with
    // full favour and enthusiasm gives 90.
    Title(kMedal);
    guests[0]->param_[GuestData::PARAM_LUCK] = 0;
    medal.GetGameData()->param_[BaseGameData::PARAM_DIFFICULT] = 300;
    guests[0]->param_[GuestData::PARAM_FIRE] = 0;
    EXPECT_EQ(h.GetMedalHitRate(medal), 10);
    guests[0]->param_[GuestData::PARAM_LUCK] = 600;
    guests[0]->gameFavor_[kMedal] = 400;
    guests[0]->param_[GuestData::PARAM_FIRE] = 100;
    EXPECT_EQ(h.GetMedalHitRate(medal), 90);

    // Medals of one play: cut to tens before the sign.
    medal.param_[BaseGameData::PARAM_PRICE] = 5;
    for (int32_t i = 0; i < 50; ++i) {
        const int32_t loss = h.GetMedalNum(medal, 0);
        EXPECT_LE(loss, 0);
        EXPECT_EQ(loss % 10, 0);
        EXPECT_GE(loss, -20);
    }
    medal.param_[BaseGameData::PARAM_PRICE] = 100;
    for (int32_t i = 0; i < 50; ++i) {
        const int32_t win = h.GetMedalNum(medal, 1);
        EXPECT_GE(win, 50);
        EXPECT_LE(win, 700);
        EXPECT_EQ(win % 10, 0);
    }

    // Medals held and enthusiasm stay in range.
    h.medal_[GuestData::MEDAL_NUM] = 30;
    h.AddMedal(-100);
    EXPECT_EQ(h.medal_[GuestData::MEDAL_NUM], 0);
    h.AddFireParam(-100000);
    EXPECT_EQ(h.GetParam(Human::PARAM_FIRE), 0);
    h.AddFireParam(100000);
    EXPECT_EQ(h.GetParam(Human::PARAM_FIRE), 100);
}

// A queuer's step to its place in the line, from on it and from around it, with and without the
// stop flag, leaves the person bit for bit as the general step to the same goal does.
TEST_F(PeopleAtMachines, AStepToTheLinePlaceEqualsTheGeneralStep) {
    GameMachine& m = Put(kVideo, 4, 4);
    Human& q = Person(1, 1);
    Human& twin = Person(1, 1);
    q.MoveLinePos(m, 2, 400);  // learns the goal
    const float gx = q.lineGoal_.x, gz = q.lineGoal_.z;
    // What the step writes, as bit patterns (a zero's sign counts).
    auto bits = [](const Human& h) {
        const std::array<float, 7> f{h.pos_.GetX(),    h.pos_.GetY(), h.pos_.GetZ(), h.old_pos.GetX(),
                                     h.old_pos.GetZ(), h.v_.GetX(),   h.v_.GetZ()};
        return std::bit_cast<std::array<uint32_t, 7>>(f);
    };
    struct Case {
        float dx, dz;
        bool stop;
        int32_t speed;
    };
    const Case cases[] = {{0, 0, false, 400},    {0, 0, true, 400},       {0, 0, false, 1000},
                          {1, 0, false, 400},    {0, -0.5f, false, 1000}, {3, 2, false, 400},
                          {0.25f, 0, true, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.dx << ", " << c.dz << (c.stop ? " stopped" : "") << " at " << c.speed);
        for (Human* h : {&q, &twin}) {
            h->pos_.Set(gx + c.dx, 0, gz + c.dz);
            h->old_pos.Set(-1, 0, -1);
            h->v_.Set(7, 0, 7);
            h->flag_ = c.stop ? Human::FLG_MOVESTOP : 0;
        }
        const bool there = q.MoveLinePos(m, 2, c.speed);
        EXPECT_EQ(there, twin.Proc_move(Human::Vector3D(gx, 0, gz), c.speed));
        EXPECT_EQ(bits(q), bits(twin));
    }
}

}  // namespace
}  // namespace game::test
