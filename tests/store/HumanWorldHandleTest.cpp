// The world's handles of people and groups as people join, leave, group and regroup: every one
// present resolves to itself and to its list position, every one gone to nobody, and an entry
// of another world (or of none) has no position here.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "store/HumanFixture.h"

namespace game::test {
namespace {

// The world's people and groups written to their save and read back.
void ReloadFromSave(HumanWorld& world) {
    tfw::ByteArrayOutputStream people, groups;
    world.SerializeHumans(people);
    world.SerializeGroups(groups);
    tfw::ByteArrayInputStream pin(people.ToByteArray()), gin(groups.ToByteArray());
    world.Deserialize(pin, gin);
}

void ExpectResolves(const HumanWorld& world, const std::vector<WorldHandle>& gonePeople,
                    const std::vector<WorldHandle>& goneGroups) {
    for (int32_t i = 0; i < world.HumanListCount(); ++i) {
        const Human& h = world.HumanAt(i);
        EXPECT_EQ(world.FindHuman(h.Handle()), &h) << i;
        EXPECT_EQ(world.IndexOfHuman(&h), i) << i;
    }
    for (int32_t i = 0; i < world.GroupListCount(); ++i) {
        const Group& g = world.GroupAt(i);
        EXPECT_EQ(world.FindGroup(g.Handle()), &g) << i;
        EXPECT_EQ(world.IndexOfGroup(&g), i) << i;
    }
    for (WorldHandle h : gonePeople) EXPECT_EQ(world.FindHuman(h), nullptr) << h;
    for (WorldHandle h : goneGroups) EXPECT_EQ(world.FindGroup(h), nullptr) << h;
    EXPECT_EQ(world.FindHuman(0), nullptr);
    EXPECT_EQ(world.FindGroup(0), nullptr);
}

TEST(HumanWorldHandleTest, HandlesResolveThroughJoinsLeavesAndRegrouping) {
    HumanStore s({"ssssssss", "ffffffff", "ffffffff"}, {{0, 0}});
    std::vector<Human*> people;
    for (int32_t x = 0; x < 8; ++x) people.push_back(&s.Person(x, 1 + x % 2));
    std::vector<WorldHandle> gonePeople, goneGroups;

    // The first, a middle one and the last leave, each way the world has.
    auto leave = [&](Human* h) {
        gonePeople.push_back(h->Handle());
        goneGroups.push_back(h->GetGroup()->Handle());
        s.world.FinishGroup(h->GetGroup());
    };
    leave(people[0]);
    s.world.RemoveHuman(people[0]);
    leave(people[4]);
    s.world.RemoveHumanAt(s.world.IndexOfHuman(people[4]));
    leave(people[7]);
    s.world.RemoveHuman(people[7]);
    ExpectResolves(s.world, gonePeople, goneGroups);
    // The store's lists may still hold the address of someone gone: it has no position.
    EXPECT_EQ(s.world.IndexOfHuman(people[4]), -1);

    // Two alone come together; newcomers join after the leaves.
    goneGroups.push_back(people[2]->GetGroup()->Handle());
    goneGroups.push_back(people[5]->GetGroup()->Handle());
    s.world.FinishGroup(people[2]->GetGroup());
    s.world.FinishGroup(people[5]->GetGroup());
    s.world.FormGroup({people[5], people[2]});
    for (int32_t x = 0; x < 3; ++x) s.Person(x, 2);
    ExpectResolves(s.world, gonePeople, goneGroups);
    EXPECT_EQ(people[2]->GetGroup(), people[5]->GetGroup());
    EXPECT_EQ(people[2]->GetLeader(), people[5]);

    // A person of another world with a handle that is also given out here, and one of no world.
    HumanStore other({"ssss", "ffff"}, {{0, 0}});
    Human* stranger = nullptr;
    for (int i = 0; i < 40 && (stranger == nullptr || s.world.FindHuman(stranger->Handle()) == nullptr); ++i)
        stranger = &other.Person(1, 1);
    ASSERT_NE(s.world.FindHuman(stranger->Handle()), nullptr);
    EXPECT_EQ(s.world.IndexOfHuman(stranger), -1);
    EXPECT_EQ(s.world.IndexOfGroup(stranger->GetGroup()), -1);
    const Human loose;
    EXPECT_EQ(s.world.IndexOfHuman(&loose), -1);

    // Emptied, nobody is found.
    const WorldHandle kept = people[3]->Handle();
    s.world.Clear();
    EXPECT_EQ(s.world.FindHuman(kept), nullptr);
}


// The id look-up of the store pass answers as a scan of the list would, from the front and from
// the back, through each change the list sees while the index is kept up.
TEST(HumanWorldHandleTest, IdLookUpDuringThePassAgreesWithAScanThroughEveryChange) {
    HumanStore s({"ssssssss", "ffffffff", "ffffffff"}, {{0, 0}});
    for (int32_t x = 0; x < 6; ++x) s.Person(x, 1);
    auto scan = [&](int32_t uid, bool last) -> Human* {
        Human* found = nullptr;
        for (int32_t i = 0; i < s.world.HumanListCount(); ++i)
            if (s.world.HumanAt(i).uid_ == uid) {
                found = &s.world.HumanAt(i);
                if (!last) break;
            }
        return found;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing yet", [] {}},
        {"one arrives", [&] { s.Person(7, 2); }},
        {"the first leaves", [&] { s.world.RemoveHumanAt(0); }},
        {"a middle one leaves", [&] { s.world.RemoveHumanAt(2); }},
        {"an arrival takes the smallest free id", [&] { s.Person(1, 2); }},
        {"one joins under an id already taken", [&] {
             auto h = std::make_unique<Human>();
             h->Init(Human::CHARATYPE_CLERK, s.world.HumanAt(1).uid_, 0);
             s.world.AddHuman(std::move(h));
         }},
        {"the first of the two leaves", [&] { s.world.RemoveHumanAt(1); }},
        {"one joins with an id beyond the index", [&] {
             auto h = std::make_unique<Human>();
             h->Init(Human::CHARATYPE_GUEST, 100000, 0);
             s.world.AddHuman(std::move(h));
         }},
        {"the list is loaded from its save", [&] {
             ReloadFromSave(s.world);
         }},
        {"everyone leaves", [&] { s.world.Clear(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        s.world.BeginPass();
        for (int32_t uid : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 100000})
            for (bool last : {false, true}) EXPECT_EQ(s.world.FindHumanByUid(uid, last), scan(uid, last)) << uid << last;
        // An id written by hand between passes is seen at the next pass.
        if (s.world.HumanListCount() > 0) {
            s.world.EndPass();
            s.world.HumanAt(0).uid_ = 6;
            EXPECT_EQ(s.world.FindHumanByUid(6, true), scan(6, true));
            s.world.BeginPass();
            for (bool last : {false, true}) EXPECT_EQ(s.world.FindHumanByUid(6, last), scan(6, last)) << last;
        }
        s.world.EndPass();
    }
}

// The finished-member question of the store pass answers as its two parts (role, then the
// group's state) do, for everyone, through each change the lists see during and between passes.
TEST(HumanWorldHandleTest, FinishedMemberQuestionAgreesWithItsPartsThroughEveryChange) {
    HumanStore s({"ssssssss", "ffffffff", "ffffffff"}, {{0, 0}});
    auto pair = [&](int32_t x) {
        Human& a = s.Person(x, 1);
        Human& b = s.Person(x, 2);
        s.world.FinishGroup(a.GetGroup());
        s.world.FinishGroup(b.GetGroup());
        s.world.FormGroup({&a, &b});
        return &a;
    };
    for (int32_t x = 0; x < 3; ++x) pair(x);
    s.Person(4, 1);
    auto leaderOfGroupAt = [&](int32_t g) { return s.world.GroupAt(g).GetLeader(); };
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool duringPass = true;  // else between passes
    };
    const Change changes[] = {
        {"nothing yet", [] {}},
        {"a group ends, its two stay", [&] { s.world.FinishGroup(&s.world.GroupAt(0)); }},
        {"the member of the ended group leaves", [&] { s.world.RemoveHumanAt(1); }},
        {"its leader leaves", [&] { s.world.RemoveHumanAt(0); }},
        {"a pair arrives", [&] { pair(5); }},
        {"a leader leaves before its group ends", [&] {
             Human* l = leaderOfGroupAt(0);
             s.world.FinishGroup(l->GetGroup());
             s.world.RemoveHuman(l);
         }},
        {"one alone and one of a group gone come together", [&] {
             Human& lone = s.Person(6, 1);
             Human* orphan = nullptr;
             for (int32_t i = 0; i < s.world.HumanListCount(); ++i)
                 if (s.world.HumanAt(i).group_ != 0 && s.world.GroupOf(s.world.HumanAt(i)) == nullptr)
                     orphan = &s.world.HumanAt(i);
             ASSERT_NE(orphan, nullptr);
             s.world.FinishGroup(lone.GetGroup());
             s.world.FormGroup({&lone, orphan});
         }},
        {"a listed group is marked finished by hand", [&] { s.world.GroupAt(1).SetState(Group::STATE_FINISH); }, false},
        {"that group ends", [&] { s.world.FinishGroup(&s.world.GroupAt(1)); }},
        {"another is marked finished by hand, then the lists are loaded from their save", [&] {
             s.world.GroupAt(0).SetState(Group::STATE_FINISH);
             ReloadFromSave(s.world);
         }, false},
        {"a new game, then a pair whose group ends", [&] {
             s.world.Clear();
             s.world.FinishGroup(pair(1)->GetGroup());
         }},
    };
    auto expectAgrees = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int32_t i = 0; i < s.world.HumanListCount(); ++i)
            EXPECT_EQ(s.world.IsMemberOfFinishedGroup(i), s.world.StoreWorld::IsMemberOfFinishedGroup(i)) << i;
    };
    int32_t answeredYes = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        if (!c.duringPass) c.apply();
        s.world.BeginPass();
        if (c.duringPass) c.apply();
        expectAgrees("during the pass");
        for (int32_t i = 0; i < s.world.HumanListCount(); ++i) answeredYes += s.world.IsMemberOfFinishedGroup(i);
        s.world.EndPass();
        expectAgrees("after it");
        s.world.BeginPass();
        expectAgrees("at the next pass");
        s.world.EndPass();
    }
    EXPECT_GT(answeredYes, 0);
}

// Each listed group's holders (people whose group_ names it) agree with a count of the list
// through every way a person's group is written or a person or group comes and goes.
TEST(HumanWorldHandleTest, GroupHoldersAgreeWithACountOfTheListThroughEveryChange) {
    HumanStore s({"ssssssss", "ffffffff", "ffffffff"}, {{0, 0}});
    for (int32_t x = 0; x < 4; ++x)
        s.Person(x, 1);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"four alone", [] {}},
        {"two form a group, leaving theirs",
         [&] {
             Human& a = s.world.HumanAt(0);
             Human& b = s.world.HumanAt(1);
             s.world.FinishGroup(a.GetGroup());
             s.world.FinishGroup(b.GetGroup());
             s.world.FormGroup({&a, &b});
         }},
        {"two come together", [&] { Human::SetTogether(s.world.HumanAt(2), s.world.HumanAt(3)); }},
        {"one joins a second group without leaving the first",
         [&] { s.world.FormGroup({&s.world.HumanAt(0)}); }},
        {"one is set apart", [&] { s.world.HumanAt(1).SetGroup(nullptr); }},
        {"one is set up afresh", [&] { s.world.HumanAt(2).Init(Human::CHARATYPE_GUEST, 9, 0); }},
        {"a newcomer arrives holding a listed group",
         [&] {
             auto h = std::make_unique<Human>();
             h->group_ = s.world.GroupAt(0).Handle();
             s.world.AddHuman(std::move(h));
         }},
        {"one holding a group leaves", [&] { s.world.RemoveHumanAt(0); }},
        {"the lists are loaded from their save", [&] { ReloadFromSave(s.world); }},
        {"a group ends and its holders stay",
         [&] { s.world.FinishGroup(&s.world.GroupAt(s.world.GroupListCount() - 1)); }},
        {"everyone leaves, then one arrives",
         [&] {
             s.world.Clear();
             s.Person(1, 1);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        ASSERT_GT(s.world.GroupListCount(), 0);
        for (int32_t g = 0; g < s.world.GroupListCount(); ++g) {
            const Group& group = s.world.GroupAt(g);
            int32_t holders = 0;
            for (int32_t i = 0; i < s.world.HumanListCount(); ++i)
                holders += s.world.HumanAt(i).group_ == group.Handle();
            EXPECT_EQ(s.world.HoldersOf(group), holders) << "group " << g;
        }
    }
#ifndef NDEBUG
    // A group written past SetGroup: a checked build says so where the group ends.
    s.world.HumanAt(0).group_ = 0;
    EXPECT_THROW(s.world.FinishGroup(&s.world.GroupAt(0)), tfw::InvalidOperationException);
#endif
}

// The counts of people by guest row agree with a count of the list through each change it sees,
// and every change but none moves their edit count (one of no row too).
TEST(HumanWorldHandleTest, CountsByGuestRowAgreeWithACountOfTheListThroughEveryChange) {
    HumanStore s({"ssssssss", "ffffffff", "ffffffff"}, {{0, 0}});
    auto join = [&](int32_t row) { s.Person(1, 1, Human::CHARATYPE_GUEST, row); };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nobody yet", [] {}},
        {"people of three rows arrive", [&] {
             for (int32_t row : {0, 2, 2, 5, 0, 2}) join(row);
         }},
        {"one of no row arrives", [&] { join(-1); }},
        {"the first and a middle one leave", [&] {
             s.world.RemoveHumanAt(0);
             s.world.RemoveHumanAt(2);
         }},
        {"ones of rows below -1 and beyond the slots arrive", [&] {
             join(-7);
             join(5000);
         }},
        {"another leaves", [&] { s.world.RemoveHumanAt(2); }},
        {"the lists are loaded from their save", [&] {
             ReloadFromSave(s.world);
         }},
        {"everyone leaves, then a new game's first arrive", [&] {
             s.world.Clear();
             join(3);
             join(3);
         }},
    };
    // The sums by tag follow the counts through the same changes: rows 0 and 5 tagged 1, row 2
    // tagged 2, the ids past the tags 3.
    const std::vector<uint8_t> tags = {1, 0, 2, 0, 0, 1};
    s.world.SetKindTags(tags, 3);
    auto expectTagSums = [&](const std::vector<uint8_t>& tagOf, uint8_t beyond) {
        std::array<int32_t, HumanWorld::kKindTags> sums{};
        for (int32_t i = 0; i < s.world.HumanListCount(); ++i) {
            const int32_t row = s.world.HumanAt(i).charaDataId_;
            if (row < 0 || row >= 4096) continue;
            sums[static_cast<size_t>(row) < tagOf.size() ? tagOf[static_cast<size_t>(row)] : beyond] += 1;
        }
        for (uint8_t t = 0; t < HumanWorld::kKindTags; ++t)
            EXPECT_EQ(s.world.KindTagSum(t), sums[t]) << "tag " << int{t};
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const uint64_t edits = s.world.KindEdits();
        c.apply();
        if (&c == &changes[0])
            EXPECT_EQ(s.world.KindEdits(), edits);
        else
            EXPECT_NE(s.world.KindEdits(), edits);
        std::vector<int32_t> counted;
        int32_t outside = 0;
        for (int32_t i = 0; i < s.world.HumanListCount(); ++i) {
            const int32_t row = s.world.HumanAt(i).charaDataId_;
            if (row < -1 || row >= 4096) ++outside;
            else if (row >= 0) {
                if (static_cast<size_t>(row) >= counted.size()) counted.resize(static_cast<size_t>(row) + 1, 0);
                ++counted[static_cast<size_t>(row)];
            }
        }
        std::vector<int32_t> kept = s.world.KindCounts();
        while (!kept.empty() && kept.back() == 0) kept.pop_back();
        EXPECT_EQ(kept, counted);
        EXPECT_EQ(s.world.KindsOutsideSlots(), outside);
        expectTagSums(tags, 3);
    }
    // Tags given anew sum the people already counted.
    s.world.SetKindTags({0, 0, 0, 2}, 1);
    expectTagSums({0, 0, 0, 2}, 1);
    EXPECT_THROW(s.world.SetKindTags({4}, 0), tfw::ArgumentOutOfRangeException);
#ifndef NDEBUG
    // The row is fixed once a person joins: a checked build says so where it changed.
    s.world.HumanAt(0).charaDataId_ = 4;
    EXPECT_THROW(s.world.KindCounts(), tfw::InvalidOperationException);
#endif
}

}  // namespace
}  // namespace game::test
