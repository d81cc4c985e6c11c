// The world's handles of people and groups as people join, leave, group and regroup: every one
// present resolves to itself and to its list position, every one gone to nobody, and an entry
// of another world (or of none) has no position here.

#include <gtest/gtest.h>

#include <vector>

#include "store/HumanFixture.h"

namespace game::test {
namespace {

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

}  // namespace
}  // namespace game::test
