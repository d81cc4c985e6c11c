/*
 * Checks that the people and groups of a HumanWorld survive being written to two byte blocks and
 * read back, and that damaged blocks are refused. People and Groups write the blocks, Load feeds
 * both into a second world, and PutShort overwrites one field for the damage cases. The blocks
 * refer to each other by list index, so a pair has to come from the same world. The damage cases
 * use fixed byte offsets, which must move with any change of the save layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HumanFixture.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"

namespace game::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes People(const HumanWorld& w) {
    tfw::ByteArrayOutputStream out;
    w.SerializeHumans(out);
    return out.ToByteArray().Storage();
}

Bytes Groups(const HumanWorld& w) {
    tfw::ByteArrayOutputStream out;
    w.SerializeGroups(out);
    return out.ToByteArray().Storage();
}

// Both streams go into one Deserialize call, because a person stores the index of its group and a
// group stores the indices of its people.
void Load(HumanWorld& w, const Bytes& people, const Bytes& groups) {
    tfw::ByteArrayInputStream a{tfw::ByteArray(people)};
    tfw::ByteArrayInputStream b{tfw::ByteArray(groups)};
    w.Deserialize(a, b);
}

// Writes the high byte first, the order of the saved shorts. The cast to uint16_t comes before the
// shift, so -1 gives FF FF. An offset past the block throws from at() instead of writing outside
// it.
void PutShort(Bytes& b, size_t at, int16_t v) {
    b.at(at) = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    b.at(at + 1) = static_cast<uint8_t>(v);
}

// Offset of the group index inside a person block without script entries or route cells.
constexpr size_t kGroupIndexAt = 162;

TEST(HumanSaveTest, AnEmptyPersonWithoutGroupIs314BytesAndLoadsWithoutGroup) {
    HumanWorld w;
    w.AddHuman(std::make_unique<Human>());
    const Bytes b = People(w);
    ASSERT_EQ(b.size(), 2u + Human::SAVE_FIXED_SIZE);
    // The leading 2 skips the people count. Having no group is saved as index -1, so both bytes
    // are FF.
    EXPECT_EQ(b[2 + kGroupIndexAt], 0xFF);
    EXPECT_EQ(b[3 + kGroupIndexAt], 0xFF);
    HumanWorld back;
    Load(back, b, Groups(w));
    ASSERT_EQ(back.HumanListCount(), 1);
    EXPECT_EQ(back.HumanAt(0).GetGroup(), nullptr);
}

TEST(HumanSaveTest, PeopleAndGroupsComeBackByteIdentical) {
    HumanStore s({"sssss", "fffff", "fffff"}, {{0, 0}});
    Human& a = s.Person(1, 1);
    Human& b = s.Person(2, 1);
    Human& c = s.Person(3, 2);
    // A person from the fixture already has a group of its own, so b and c leave theirs before
    // forming the pair. Two groups remain to be saved: that of a, and the pair.
    s.world.FinishGroup(b.GetGroup());
    s.world.FinishGroup(c.GetGroup());
    s.world.FormGroup({&b, &c});  // a group of two
    a.AddCommandGoTenant(Human::GOMODE_FREE);
    a.AddCommandMoveGoalPos(250, -50);
    a.AddCommandWait(12, false);
    a.routeData_ = {{1, 2}, {2, 2}, {3, 2}};
    a.routeIndex_ = 2;
    a.pos_.Set(150.5f, 3.25f, -7.0f);
    a.useTenant_ = {3, 2, 1, 100};
    a.exp_[GuestData::EXP_VALUE_NOW] = 123456;
    a.medal_[GuestData::MEDAL_NUM] = -5;
    c.flag_ = 0x7F;
    c.gp_[Human::GP_FRAME] = 77;

    const Bytes people = People(s.world);
    const Bytes groups = Groups(s.world);
    // Entries keep their own lengths: 2 + 4 * L bytes each; route cells 4 bytes each.
    const size_t scripts = (2 + 4 * 2) + (2 + 4 * 3) + (2 + 4 * 3);
    EXPECT_EQ(people.size(), 2u + 3u * Human::SAVE_FIXED_SIZE + scripts + 3u * 4u);
    // Group of one, then the group of two: 2 + 2 + 2n + 2 + 2 + 4 + 4 + 12m + 2 bytes each.
    EXPECT_EQ(groups.size(), 2u + (2 + 2 + 2 + 2 + 2 + 4 + 4 + 12 + 2) + (2 + 2 + 4 + 2 + 2 + 4 + 4 + 24 + 2));

    HumanWorld back;
    // The map must be set before the load, since route cells are checked against it. The route of
    // a reaches (3, 2), inside the five columns and three rows.
    back.SetMap(&s.map());
    Load(back, people, groups);
    // Writing the loaded world again compares all saved fields at once, but says nothing of a
    // field that is not written.
    EXPECT_EQ(People(back), people);
    EXPECT_EQ(Groups(back), groups);
    ASSERT_EQ(back.HumanListCount(), 3);
    const Human& b2 = back.HumanAt(1);
    const Human& c2 = back.HumanAt(2);
    ASSERT_NE(b2.GetGroup(), nullptr);
    // The saved indices must turn into pointers to the loaded people, hence the comparison with b2
    // and c2 and not with b and c.
    EXPECT_EQ(b2.GetGroup(), c2.GetGroup());
    EXPECT_EQ(b2.GetGroup()->GetLeader(), &b2);
    EXPECT_EQ(c2.GetGroup()->GetSub(1), &c2);
    EXPECT_EQ(back.HumanAt(0).script_, a.script_);
    EXPECT_EQ(back.HumanAt(0).insertScriptIndex_, 0);
}

// 40000 is 9C40 in 16 bits and reads back as -25536. Saving that value again gives the same bytes,
// so a byte comparison alone would not show the change.
TEST(HumanSaveTest, ShortFieldsComeBackSignExtended) {
    HumanWorld w;
    Human& h = w.AddHuman(std::make_unique<Human>());
    h.animeIndex_ = 40000;
    HumanWorld back;
    Load(back, People(w), Groups(w));
    EXPECT_EQ(back.HumanAt(0).animeIndex_, 40000 - 65536);
}

TEST(HumanSaveTest, DamagedBlocksFailWholeAndChangeNothing) {
    HumanStore s({"sssss", "fffff"}, {{0, 0}});
    Human& a = s.Person(1, 1);
    a.AddCommandGoTenant(Human::GOMODE_FREE);
    const Bytes people = People(s.world);
    const Bytes groups = Groups(s.world);
    // With one script entry of length 2 the fixed fields after the script move by 10 bytes.
    const size_t script = 2 + 4 * 2;
    const size_t base = 2;  // the count
    struct Case {
        const char* what;
        Bytes people;
        Bytes groups;
    };
    std::vector<Case> cases;
    // Each patch works on a fresh copy and changes one short, so a case has a single fault while
    // the other block stays intact.
    auto patchP = [&](const char* what, size_t at, int16_t v) {
        Bytes p = people;
        PutShort(p, at, v);
        cases.push_back({what, p, groups});
    };
    auto patchG = [&](const char* what, size_t at, int16_t v) {
        Bytes g = groups;
        PutShort(g, at, v);
        cases.push_back({what, people, g});
    };
    cases.push_back({"people cut short", Bytes(people.begin(), people.end() - 3), groups});
    cases.push_back({"groups cut short", people, Bytes(groups.begin(), groups.end() - 1)});
    patchP("negative person count", 0, -1);
    patchP("two people announced", 0, 2);
    patchP("script entry of the wrong length", base + 30, 3);
    patchP("negative script count", base + 28, -4);
    patchP("pose outside the table", base + 22, 18);
    patchP("facing outside 0..3", base + 16, 4);
    patchP("person kind outside 0..2", base + 6, 3);
    // The patch replaces the upper half of a four-byte float. 7FC0 makes it NaN whatever the lower
    // half holds, and 7F00 makes it finite but about 1.7e38.
    patchP("position not a number", base + script + 30, 0x7FC0);
    patchP("position beyond the world", base + script + 30, 0x7F00);
    patchP("route index without a route", base + script + 124, 1);
    patchP("group index past the groups", base + script + kGroupIndexAt, 1);
    // The group has one member, so 0 is the only valid place in it.
    patchP("group place past its group", base + script + kGroupIndexAt + 2, 1);
    patchG("group leader past the people", 2, 5);
    patchG("group member past the people", 6, 1);
    patchG("formation outside its size", 8, 1);
    patchG("size index outside the table", 10, 6);
    {
        // A route cell outside the map.
        HumanWorld w;
        w.SetMap(&s.map());
        Human& h = w.AddHuman(std::make_unique<Human>());
        h.routeData_ = {{9, 0}};
        cases.push_back({"route cell outside the map", People(w), Groups(w)});
    }
    for (const Case& c : cases) {
        // The target world already holds a person with uid 42. A failed load must leave that
        // person's bytes as they were and add no group, so the blocks have to be checked before
        // the world is changed.
        HumanWorld w;
        w.SetMap(&s.map());
        Human& keep = w.AddHuman(std::make_unique<Human>());
        keep.uid_ = 42;
        const Bytes before = People(w);
        EXPECT_ANY_THROW(Load(w, c.people, c.groups)) << c.what;
        EXPECT_EQ(People(w), before) << c.what;
        EXPECT_EQ(w.GroupListCount(), 0) << c.what;
    }
}

}  // namespace
}  // namespace game::test
