// The headless simulation over the built content pack.

#include "shell/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/Property.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/UserData.h"

namespace game {
namespace {

const std::string kAssets = std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets";

bool PackBuilt() {
    return std::filesystem::exists(kAssets + "/Data/xls.dat");
}

std::string RunDigest(int64_t seed, int32_t months, std::string* lines = nullptr) {
    Simulation sim({months, 1, seed, kAssets});
    sim.Start();
    std::ostringstream periods;
    sim.Run(periods);
    if (lines != nullptr) *lines = periods.str();
    return sim.Digest();
}

TEST(Simulation, SameSeedGivesTheSameDigest) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    std::string linesA, linesB;
    const std::string a = RunDigest(11, 2, &linesA);
    const std::string b = RunDigest(11, 2, &linesB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(linesA, linesB);
    EXPECT_EQ(std::count(linesA.begin(), linesA.end(), '\n'), 8);  // one line a week
    EXPECT_NE(a.find("\"saveHash\":\""), std::string::npos);
}

TEST(Simulation, TheDigestKeepsTheClosedYearsTotalsThatTheYearEndClears) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    const std::string digest = RunDigest(7, 12);
    const size_t records = digest.find("\"records\":[");
    const size_t lastYear = digest.find("\"lastYear\":[[");
    ASSERT_NE(records, std::string::npos);
    ASSERT_NE(lastYear, std::string::npos) << digest;
    // The monthly records were reset at the year end; the year's machine income was not lost.
    const std::string monthly = digest.substr(records, lastYear - records);
    EXPECT_EQ(monthly.find_first_of("123456789"), std::string::npos) << monthly;
    EXPECT_GT(std::stoll(digest.substr(lastYear + 13)), 0) << digest.substr(lastYear);
}

TEST(Simulation, AMonthChargesTheUpkeepTheWindowGathered) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({1, 0, 5, kAssets});
    sim.Start();
    UserData* u = UserData::GetInstance();
    int32_t maxPassers = 0;
    std::array<int32_t, 3> upkeep{};
    for (int32_t i = 0; i < Simulation::PASSES_PER_MONTH; ++i) {
        sim.Pass();
        if (u->monthCnt_ == 1458) {
            EXPECT_EQ(u->monthWindowState_, UserData::MWSTATE_INCOME);
            upkeep = u->upKeep_;
        }
        int32_t passers = 0;
        for (int32_t k = 0, n = u->People().PersonCount(); k < n; ++k)
            if (u->People().PersonAt(k)->charaType_ == Human::CHARATYPE_PASSER) ++passers;
        maxPassers = std::max(maxPassers, passers);
    }
    EXPECT_LE(maxPassers, u->PASSER_LIMIT);
    EXPECT_GT(upkeep[UserData::UPKEEPIDX_CHARA], 0);
    // The month's money is what its records booked: the upkeep is its only cost, and every
    // payment (guests at the machines) is booked as income.
    int64_t income = 0, expense = 0;
    for (const auto& kind : u->records_[0]) {
        income += kind[0];
        expense += kind[1];
    }
    EXPECT_GT(income, 0);
    EXPECT_EQ(expense, int64_t{upkeep[0]} + upkeep[1] + upkeep[2]);
    EXPECT_EQ(sim.Money(), Simulation::START_MONEY - upkeep[0] - upkeep[1] - upkeep[2] + income);
    EXPECT_EQ(u->records_[0][UserData::RECORD_ID_CLERK][1], upkeep[UserData::UPKEEPIDX_CHARA]);
    EXPECT_EQ(u->monthWindowState_, UserData::MWSTATE_NOTDISP);
}

/// The digest without the run's own counters.
std::string StateOf(const std::string& digest) {
    const size_t from = digest.find("\"year\"");
    return from == std::string::npos ? digest : digest.substr(from);
}

/// Every machine's queue and players (person ids), in the store's machine order.
std::vector<std::vector<int32_t>> MachinePeople() {
    std::vector<std::vector<int32_t>> out;
    for (const GameMachine* m : UserData::GetInstance()->gameMachineList_.List()) {
        out.push_back(m->lineList_);
        out.push_back(m->playList_);
    }
    return out;
}

TEST(Simulation, ASaveContinuesWhereItWasWritten) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    std::vector<uint8_t> image;
    std::string before;
    std::vector<std::vector<int32_t>> queues;
    {
        Simulation sim({1, 0, 3, kAssets});
        sim.Start();
        for (int32_t i = 0; i < Simulation::PASSES_PER_MONTH + 700; ++i) sim.Pass();
        image = sim.SaveImage();
        before = sim.Digest();
        queues = MachinePeople();
        // The save is taken while people are at the machines.
        EXPECT_TRUE(std::any_of(queues.begin(), queues.end(), [](const auto& ids) { return !ids.empty(); }));
    }
    {
        SimulationOptions options{0, 0, 3, kAssets};
        Simulation sim(options);
        sim.Start();
        sim.LoadImage(image);
        EXPECT_EQ(StateOf(sim.Digest()), StateOf(before));
        // The people queueing and playing are back at their machines.
        EXPECT_EQ(MachinePeople(), queues);
        // Re-saved byte for byte; compared block by block so a failure names the block.
        const std::vector<uint8_t> again = sim.SaveImage();
        tfw::Property first, second;
        first.Load(tfw::ByteArray(image));
        second.Load(tfw::ByteArray(again));
        ASSERT_TRUE(first.bins && second.bins);
        ASSERT_EQ(first.bins->size(), second.bins->size());
        for (size_t b = 0; b < first.bins->size(); ++b) {
            const auto x = (*first.bins)[b].Span(), y = (*second.bins)[b].Span();
            EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << "save block " << b << " differs";
        }
        EXPECT_EQ(again, image);
        for (int32_t i = 0; i < 100; ++i) sim.Pass();
        // A damaged save is refused.
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(image.size() / 2));
        EXPECT_ANY_THROW(sim.LoadImage(cut));
    }
}

TEST(Simulation, ThePassCountsThePeopleAtEachBench) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({1, 0, 3, kAssets});  // a seed whose first month sends someone to a bench
    sim.Start();
    UserData* u = UserData::GetInstance();
    int32_t benches = 0;
    for (const GameMachine* m : u->gameMachineList_.List())
        if (m->PlayHow() == HumanMachine::PLAYHOW_BENCH) ++benches;
    ASSERT_GT(benches, 0) << "the content map has no bench";
    int32_t mostSeated = 0;
    for (int32_t i = 0; i < Simulation::PASSES_PER_MONTH; ++i) {
        sim.Pass();
        ASSERT_EQ(u->benchTask_.Size(), benches);
        for (int32_t b = 0; b < u->benchTask_.Size(); ++b)
            mostSeated = std::max(mostSeated, u->benchTask_.ElementAt(b)[UserData::BENCHTASKIDX_NUM]);
    }
    EXPECT_GT(mostSeated, 0);  // some group sat down or headed for a bench
}

TEST(Simulation, ACranesPrizesComeOutOfStockThenOutOfTheRestockWhichEachMonthPays) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({12, 0, 9, kAssets});
    sim.Start();
    UserData* u = UserData::GetInstance();
    GameMachine* crane = nullptr;
    for (GameMachine* m : u->gameMachineList_.List())
        if (m->GetBaseGameData().playHow_ == BaseGameData::PLAYHOW_UFO) crane = m;
    ASSERT_NE(crane, nullptr) << "the content map has no crane";
    ItemData* prize = TableRowAt(GameTables::Current().itemData_, crane->ufoItem_, "item.txt");
    ASSERT_NE(prize, nullptr);
    prize->haveNum_ = 2;
    prize->isAutoStock_ = true;

    const int32_t winsBefore = crane->calP_[GameMachine::CALP_CRANE_GETNUM];
    int32_t taken = 0, restocked = 0, months = 0;
    for (int32_t month = 0; month < 12; ++month) {
        for (int32_t i = 0; i < Simulation::PASSES_PER_MONTH; ++i) {
            const int32_t stock = prize->haveNum_, listed = u->creanItemAutoStockList_.Size();
            const int32_t shop = u->records_[static_cast<size_t>(month)][UserData::RECORD_ID_SHOP][1];
            sim.Pass();
            ASSERT_LE(prize->haveNum_, stock);
            taken += stock - prize->haveNum_;
            if (i + 1 < Simulation::PASSES_PER_MONTH) {
                const int32_t added = u->creanItemAutoStockList_.Size() - listed;
                ASSERT_GE(added, 0);
                // Bought only once the stock has run out.
                if (added > 0) {
                    EXPECT_EQ(prize->haveNum_, 0);
                }
                restocked += added;
                continue;
            }
            // The month end pays the list at the prize's price and empties it.
            EXPECT_EQ(u->creanItemAutoStockList_.Size(), 0);
            if (month == 11) continue;  // the year's end starts the records again
            const int32_t charged = u->records_[static_cast<size_t>(month)][UserData::RECORD_ID_SHOP][1] - shop;
            ASSERT_EQ(charged % prize->price_, 0);
            EXPECT_GE(charged / prize->price_, listed);
            restocked += charged / prize->price_ - listed;
            if (charged > 0) ++months;
        }
    }
    const int32_t won = crane->calP_[GameMachine::CALP_CRANE_GETNUM] - winsBefore;
    EXPECT_EQ(taken, 2) << "the stock went first";
    EXPECT_EQ(prize->haveNum_, 0);
    EXPECT_GT(restocked, 0);
    EXPECT_GT(months, 0) << "a month paid for its restock";
    // Every prize handed out came from one or the other (a play may be under way at the end).
    EXPECT_NEAR(taken + restocked, won, 1);
}

}  // namespace
}  // namespace game
