// Event conditions: range conditions with their negation, direct conditions that ignore it,
// unknown numbers, malformed statements and whole term scripts.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachine.h"

namespace shelltest {
namespace {

using game::AppData;
using game::Script;
using game::ScriptStatement;

// A statement is a row of numbers: the negation flag, the condition's number, then the condition's
// own values. The tests write the save, the store or the fixture's world by hand and compare the
// answer of CheckTermScript, which takes one statement or a whole script.
class AppDataTermTest : public ScriptFixture {};

// For money and month the values are a lower bound and an optional upper one. {0, 1, 0, 50000}
// holds for money 0 and 50000 but not for 50001 or -1; {1, 1, 1000} turns the answer round, so it
// holds at 999 and fails at 1000.
TEST_F(AppDataTermTest, RangeConditionsCompareWithInclusiveOptionalBoundsAndNegation) {
    Event(12, u"", u"");
    struct Case {
        ScriptStatement term;
        int64_t money;
        // Scripts count months from 1, so {0, 4, 3, 5} holds for stored 2 and 4 and fails for
        // stored 1 and 5.
        int32_t month;  // stored 0 to 11
        bool event12Run;
        bool holds;
    };
    // Unknown numbers do not all answer alike: 6 and 25 hold without bounds, 6 fails against a
    // lower bound of 1, and 0 fails with or without bounds, which {1, 0} turns into true.
    const Case cases[] = {
        {{0, 1, 1000}, 1000, 0, false, true},
        {{0, 1, 1000}, 999, 0, false, false},
        {{1, 1, 1000}, 999, 0, false, true},
        {{1, 1, 1000}, 1000, 0, false, false},
        {{0, 1, 0, 50000}, 0, 0, false, true},
        {{0, 1, 0, 50000}, 50000, 0, false, true},
        {{0, 1, 0, 50000}, 50001, 0, false, false},
        {{0, 1, 0, 50000}, -1, 0, false, false},
        {{0, 1, 3000000000 - 4294967296LL}, 0, 0, false, true},  // bounds are sign-extended 32-bit
        {{0, 1, 0}, 5000000000LL, 0, false, true},               // 64-bit money
        {{0, 4, 3, 5}, 0, 1, false, false},
        {{0, 4, 3, 5}, 0, 2, false, true},
        {{0, 4, 3, 5}, 0, 4, false, true},
        {{0, 4, 3, 5}, 0, 5, false, false},
        {{0, 2, 12}, 0, 0, false, false},
        {{0, 2, 12}, 0, 0, true, true},
        {{1, 2, 12}, 0, 0, false, true},
        {{1, 2, 12}, 0, 0, true, false},
        {{0, 2, 12, 1}, 0, 0, true, false},
        {{0, 2, 12, 0, 0}, 0, 0, true, true},
        {{0, 2, 99}, 0, 0, true, false},  // an id outside the table has not run
        {{0, 0}, 0, 0, false, false},
        {{1, 0}, 0, 0, false, true},
        {{0, 0, -100, 100}, 0, 0, false, false},
        {{0, 6, 1}, 0, 0, false, false},
        {{0, 6}, 0, 0, false, true},
        {{0, 25}, 0, 0, false, true},
        {{1, 25}, 0, 0, false, false},
        {{0, -3, 1}, 0, 0, false, false},
        {{2, 1, 1000}, 999, 0, false, false},  // only 1 negates
    };
    // Money, month and the event's run count are set again for each row, so no row depends on the
    // one before it.
    for (const Case& c : cases) {
        Money() = c.money;
        SaveInt(AppData::SAVEI_MONTH) = c.month;
        app_.eventNum_[12] = c.event12Run ? 1 : 0;
        std::string text;
        for (int32_t v : c.term) text += std::to_string(v) + ",";
        EXPECT_EQ(app_.CheckTermScript(c.term), c.holds) << text << " money " << c.money << " month " << c.month;
    }
}

// The save keeps year and week from 0: stored year 0 meets the range 1 to 1, and stored week 3
// meets 4 to 4 but not 1 to 3.
TEST_F(AppDataTermTest, YearAndWeekCountFromOne) {
    SaveInt(AppData::SAVEI_YEAR) = 0;
    SaveInt(AppData::SAVEI_WEEK) = 3;
    EXPECT_TRUE(app_.CheckTermScript(ScriptStatement{0, 3, 1, 1}));
    EXPECT_FALSE(app_.CheckTermScript(ScriptStatement{0, 3, 2}));
    EXPECT_TRUE(app_.CheckTermScript(ScriptStatement{0, 5, 4, 4}));
    EXPECT_FALSE(app_.CheckTermScript(ScriptStatement{0, 5, 1, 3}));
}

// {1, 7, 41} stays false at popularity 40 and {1, 9, 3} stays true at rank 3, where a range
// condition would turn both round. Amounts are lower bounds: 5 wins meet {0, 12, 2, 5} but not {0,
// 12, 2, 6}.
TEST_F(AppDataTermTest, DirectConditionsIgnoreTheNegationFlag) {
    game::UserData& store = Store();
    game::UserData::save_storePopular_ = 40;
    store.actMeter_[game::UserData::ACTM_LV] = 2;
    store.nowRank_ = 3;
    store.tmTotalData_[game::UserData::TTD_WINNUM_RANK_F + 2] = 5;  // wins against rank D
    store.tmTotalData_[game::UserData::TTD_DATA_RANK] = 4;
    store.tmTotalData_[game::UserData::TTD_DATA_POINT] = 700;
    tms_[1]->tm_[game::TMData::TM_VICTORYNUM] = 1;
    // This one flag tells condition 18 from 17: {0, 18, 2} holds while {0, 17, 2} does not.
    world_.lvInfo[2][1] = true;
    // Each pair is a state and a machine id. Id 2 is in state 1 and counts for condition 19.
    world_.machines = {{0, 3}, {1, 2}, {2, 4}};
    struct Case {
        ScriptStatement term;
        bool holds;
    };
    const Case cases[] = {
        {{0, 7, 40}, true},   {{0, 7, 41}, false},  {{1, 7, 41}, false}, {{0, 8, 2}, true},
        {{0, 8, 3}, false},   {{0, 9, 3}, true},    {{1, 9, 3}, true},   {{1, 9, 4}, false},
        {{0, 10, 1}, true},   {{0, 10, 0}, false},  {{0, 11, 1}, true},  {{1, 11, 0}, false},
        {{0, 12, 2, 5}, true}, {{0, 12, 2, 6}, false}, {{0, 12, 0, 1}, false}, {{0, 13, 4}, true},
        {{0, 13, 5}, false},  {{0, 14, 700}, true}, {{0, 14, 701}, false}, {{0, 17, 2}, false},
        {{0, 18, 2}, true},   {{1, 18, 2}, true},   {{0, 19, 2}, true},  {{0, 19, 3}, false},  // 3 is being built
        {{0, 19, 4}, false},  // 4 is being removed
    };
    for (const Case& c : cases) {
        std::string text;
        for (int32_t v : c.term) text += std::to_string(v) + ",";
        EXPECT_EQ(app_.CheckTermScript(c.term), c.holds) << text;
    }
}

// Negation does not rescue a malformed statement: {1} and {1, 2} stay false. {0, 12, 7, 0} asks
// for 0 wins, so it is rank 7, outside the table, that fails it and not the amount.
TEST_F(AppDataTermTest, StatementsTooShortOrOutsideTheirTablesDoNotHold) {
    const ScriptStatement cases[] = {
        {},          {0},          {1},          {0, 2},        {1, 2},       {0, 7},       {1, 9},
        {0, 10, 5},  {0, 11, -1},  {0, 12, 7, 0}, {0, 12, -1, 0}, {0, 12, 2},  {0, 17, 3},   {0, 18, -1},
        {0, 19},
    };
    for (const ScriptStatement& term : cases) {
        std::string text;
        for (int32_t v : term) text += std::to_string(v) + ",";
        EXPECT_FALSE(app_.CheckTermScript(term)) << text;
    }
    // Without a game the save's values cannot be read: no statement over them holds.
    app_.save_.reset();
    // Were the missing money merely out of range, the flag would turn this one true.
    EXPECT_FALSE(app_.CheckTermScript(ScriptStatement{1, 1, 1000}));
    EXPECT_FALSE(app_.CheckTermScript(ScriptStatement{0, 4}));
}

TEST_F(AppDataTermTest, AllTournamentsWonExceptTheBossesAndTheEmptyTable) {
    const ScriptStatement term{0, 15};
    for (auto& tm : tms_) tm->tm_[game::TMData::TM_VICTORYNUM] = 1;
    // One unwon tournament is enough to fail the condition; the boss flag set on the same one then
    // takes it out of the count.
    tms_[3]->tm_[game::TMData::TM_VICTORYNUM] = 0;
    EXPECT_FALSE(app_.CheckTermScript(term));
    tms_[3]->flag_ = game::TMData::FLAG_BACKBOSS;
    EXPECT_TRUE(app_.CheckTermScript(term));
    tms_.clear();
    EXPECT_TRUE(app_.CheckTermScript(term));
}

TEST_F(AppDataTermTest, AnAuraPersonCountsOnlyOnAStoreTile) {
    const ScriptStatement term{0, 16};
    world_.tiles[{3, 4}] = game::MapchipData::FLAG_INSTORE;
    world_.tiles[{5, 5}] = 0;
    world_.people = {{true, {5, 5}}, {true, {9, 9}}, {false, {3, 4}}};
    EXPECT_FALSE(app_.CheckTermScript(term));  // aura on a plain tile, outside the grid, no aura
    // One matching person is enough; the three who do not count stay in the list.
    world_.people.push_back({true, {3, 4}});
    EXPECT_TRUE(app_.CheckTermScript(term));
    EXPECT_TRUE(app_.CheckTermScript(ScriptStatement{1, 16}));
}

TEST_F(AppDataTermTest, WithoutAnInstalledWorldTheStoresBuiltMachinesCount) {
    game::ScriptWorld::Install(nullptr);
    const ScriptStatement term{0, 19, 2};
    EXPECT_FALSE(app_.CheckTermScript(term));
    auto building = std::make_unique<game::GameMachine>();
    building->baseGameDataId_ = 2;
    building->state_ = game::GameMachine::STATE_BUILD;
    Store().gameMachineList_.Add(building.get());
    EXPECT_FALSE(app_.CheckTermScript(term));
    auto built = std::make_unique<game::GameMachine>();
    built->baseGameDataId_ = 2;
    built->state_ = game::GameMachine::STATE_NORMAL;
    Store().gameMachineList_.Add(built.get());
    EXPECT_TRUE(app_.CheckTermScript(term));
    // The list was given plain pointers while the unique_ptrs own the machines, so it is emptied
    // before they are destroyed at the end of the test.
    Store().gameMachineList_.RemoveAllElements();
    game::ScriptWorld::Install(&world_);
}

TEST_F(AppDataTermTest, AScriptHoldsWhenEveryStatementHoldsAndStopsAtTheFirstFailure) {
    EXPECT_TRUE(app_.CheckTermScript(Script{}));
    Money() = 500;
    EXPECT_TRUE(app_.CheckTermScript(S(u"0,1,100&1,0&0,25")));
    // Money 500 fails the first statement, so the world is not asked about machines. With the
    // bound lowered to 100 the second statement is reached and the query count goes to 1.
    EXPECT_FALSE(app_.CheckTermScript(S(u"0,1,1000&0,19,1")));
    EXPECT_EQ(world_.machineQueries, 0);
    EXPECT_FALSE(app_.CheckTermScript(S(u"0,1,100&0,19,1")));
    EXPECT_EQ(world_.machineQueries, 1);
}

}  // namespace
}  // namespace shelltest
