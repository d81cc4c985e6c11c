// Arrivals of passers-by, guests and clerks into the world.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HumanFixture.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/TablesFixture.h"
#include "store/HumanArrivals.h"
#include "store/UserData.h"

namespace game::test {
namespace {

// These ids are also the positions in guests_, so the constructor has to add the rows in this
// order. CountRows depends on it when it looks up a person's row by charaDataId_.
constexpr int32_t kHero = 0, kClerk = 1, kPasser = 2, kGuest = 3;

// Holds a store of 20 by 20 cells and four table rows: two starting clerks, a passer-by and a
// guest. The store is declared before the arrivals because they are built on its world.
class HumanArrivalsTest : public ::testing::Test {
protected:
    HumanArrivalsTest() : store_(std::vector<std::string>(20, std::string(20, 'f')), {{1, 1}, {5, 1}}) {
        // Of the line's fields only 7, the character type, and 34, the flags, differ between the
        // rows. Type 0 is a guest, 1 a clerk and 2 a passer-by.
        auto row = [](int id, int type, int flag) {
            return tables_test::GuestLine(id, {{7, std::to_string(type)}, {34, std::to_string(flag)}});
        };
        guests_.push_back(std::make_unique<GuestData>(row(kHero, 1, GuestData::FLAG_INIT_APPEARCLERK | GuestData::FLAG_HERO)));
        guests_.push_back(std::make_unique<GuestData>(row(kClerk, 1, GuestData::FLAG_INIT_APPEARCLERK)));
        guests_.push_back(std::make_unique<GuestData>(row(kPasser, 2, 0)));
        guests_.push_back(std::make_unique<GuestData>(row(kGuest, 0, 0)));
        // Only a found guest can arrive; a test that wants no guests sets this back to unfound.
        guests_[kGuest]->state_ = GuestData::STATE_FINDED;
        GameTables t;
        t.guestData_ = &guests_;
        // Bind hands back the tables that were bound before, and the destructor restores them.
        // Both they and passerData_ are global and point into guests_, so they must be reset
        // before the rows are destroyed.
        saved_ = GameTables::Bind(t);
        GuestData::passerData_ = guests_[kPasser].get();
    }
    ~HumanArrivalsTest() override {
        GuestData::passerData_ = nullptr;
        GameTables::Bind(saved_);
    }

    int32_t CountRows(int32_t type) {
        int32_t n = 0;
        for (int32_t i = 0; i < store_.world.HumanListCount(); ++i)
            if (guests_.at(static_cast<size_t>(store_.world.HumanAt(i).charaDataId_))->charaType_ == type) ++n;
        return n;
    }
    // With the timer at zero, the next update is an attempt at once instead of a countdown step.
    void Attempt() {
        udat_.appear_rate = 0;
        arrivals_.Update_appear(udat_);
    }

    HumanStore store_;
    RowList<GuestData> guests_;
    GameTables saved_;
    UserData udat_;
    HumanArrivals arrivals_{store_.world};
};

TEST_F(HumanArrivalsTest, TimerCountsDownAndRefillsAtEachAttempt) {
    udat_.appear_rate = 3;
    arrivals_.Update_appear(udat_);
    EXPECT_EQ(udat_.appear_rate, 2);
    EXPECT_EQ(store_.world.HumanListCount(), 0);
    udat_.PASSER_RATE = {0, 0};
    guests_[kGuest]->state_ = GuestData::STATE_UNFINDED;
    // From 1 the countdown reaches zero within this call, so it is already an attempt. A passer
    // rate of 0 and an unfound guest leave nobody who could come.
    udat_.appear_rate = 1;
    arrivals_.Update_appear(udat_);  // nobody can come, the timer is still refilled
    EXPECT_EQ(store_.world.HumanListCount(), 0);
    EXPECT_GE(udat_.appear_rate, udat_.appearRate[1]);
    EXPECT_GT(udat_.appear_rate, 0);
}

// The store starts with 22 passers-by and a rate of 100 that would bring one at every attempt. Ten
// attempts must leave their number unchanged while the guest still gets in.
TEST_F(HumanArrivalsTest, AtThePasserLimitOnlyGuestsCome) {
    for (int i = 0; i < 22; ++i) store_.Person(2, 2, Human::CHARATYPE_PASSER, kPasser);
    udat_.PASSER_RATE = {100, 100};
    for (int i = 0; i < 10; ++i) Attempt();
    EXPECT_EQ(CountRows(GuestData::CHARATYPE_PASSER), 22);
    EXPECT_EQ(CountRows(GuestData::CHARATYPE_GUEST), 1);  // a level-1 kind brings one at a time
}

TEST_F(HumanArrivalsTest, GuestSumStartsAfreshAtEveryAttempt) {
    udat_.PASSER_RATE = {100, 100};
    Attempt();
    Attempt();
    // Two attempts were made, so a sum carried over from the first would be 2.
    EXPECT_EQ(udat_.appear_guestSum, 1);
    EXPECT_EQ(CountRows(GuestData::CHARATYPE_PASSER), 2);
    const Human& p = store_.world.HumanAt(0);
    EXPECT_EQ(p.charaType_, Human::CHARATYPE_PASSER);
    // Even a passer-by who comes alone gets a group and leads it.
    ASSERT_NE(p.GetGroup(), nullptr);
    EXPECT_EQ(p.GetGroup()->GetLeader(), &p);
    EXPECT_TRUE(p.address_ == (Map::Address{1, 1}) || p.address_ == (Map::Address{5, 1}));
}

TEST_F(HumanArrivalsTest, ALowEnthusiasmGuestEntersWithThirtyToSixty) {
    guests_[kGuest]->SetFireParam(10);
    udat_.PASSER_RATE = {0, 0};
    Attempt();
    ASSERT_EQ(store_.world.HumanListCount(), 1);
    const Human& g = store_.world.HumanAt(0);
    // The arrival raises the value in the guest's table row from 10 to 30, not just the one of the
    // person. The person then enters with 30, 40, 50 or 60.
    EXPECT_EQ(guests_[kGuest]->GetParam(GuestData::PARAM_FIRE), 30);
    EXPECT_GE(g.GetParam(Human::PARAM_FIRE), 30);
    EXPECT_LE(g.GetParam(Human::PARAM_FIRE), 60);
    EXPECT_EQ(g.GetParam(Human::PARAM_FIRE) % 10, 0);
    EXPECT_EQ(udat_.appear_guestNowNum, 0);  // counted before this arrival
}

TEST_F(HumanArrivalsTest, StartingClerksStandOnTheirCells) {
    // The hero is added second but still gets the hero's cell and direction, so the place follows
    // from the row and not from the order of hiring.
    arrivals_.AppearClerk(udat_, *guests_[kClerk], true);
    arrivals_.AppearClerk(udat_, *guests_[kHero], true);
    ASSERT_EQ(udat_.clerkList_.Size(), 2);
    const Human& other = *udat_.clerkList_.ElementAt(0);
    const Human& hero = *udat_.clerkList_.ElementAt(1);
    EXPECT_EQ(hero.address_, (Map::Address{17, 13}));
    EXPECT_EQ(hero.direct_, 2);
    EXPECT_EQ(other.address_, (Map::Address{18, 15}));
    EXPECT_EQ(other.direct_, 3);
    EXPECT_EQ(hero.charaType_, Human::CHARATYPE_CLERK);
}

TEST_F(HumanArrivalsTest, NewGameHiresTheStartingClerksAndFormsTheTeams) {
    // NewGame hires through this object, so it has to be set first.
    udat_.SetPeople(&arrivals_);
    udat_.NewGame();
    ASSERT_EQ(udat_.clerkList_.Size(), 2);
    EXPECT_EQ(udat_.clerkList_.ElementAt(0)->address_, (Map::Address{17, 13}));
    EXPECT_EQ(udat_.develParam_[UserData::DEVELPARAM_DEVELOPER], kHero);
    // No found guest after the tables' reset: both teams stay empty.
    EXPECT_EQ(udat_.grGuestAry_, (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(udat_.monthDispData_[UserData::MDISP_POPU_OLD], udat_.monthDispData_[UserData::MDISP_POPU_NOW]);
    // A save and reload keeps the clerks by their list positions.
    tfw::ByteArrayOutputStream out;
    udat_.Serialize(out);
    UserData again;
    again.SetPeople(&arrivals_);
    tfw::ByteArrayInputStream in(out.ToByteArray());
    again.Deserialize(in);
    // Deserialize reads the clerks' positions and this second step turns them into people. Both
    // UserData objects use the same world, so the result must be the very same person, compared by
    // pointer.
    again.DeserializeFinal();
    ASSERT_EQ(again.clerkList_.Size(), 2);
    EXPECT_EQ(again.clerkList_.ElementAt(1), udat_.clerkList_.ElementAt(1));
    // arrivals_ is declared after udat_ and therefore destroyed before it, so the pointer is
    // cleared while both still exist.
    udat_.SetPeople(nullptr);
}

}  // namespace
}  // namespace game::test
