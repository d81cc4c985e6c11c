// The headless simulation over the built content pack.

#include "screen/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/FormBase.h"
#include "core/Property.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/TMData.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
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

TEST(Simulation, TheDigestIsJsonWithTheStoreNameEscaped) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    SimulationOptions options{0, 0, 3, kAssets};
    options.storeName = tfw::String(u"\"A\\B\"店");
    Simulation sim(options);
    sim.Start();
    const nlohmann::json digest = nlohmann::json::parse(sim.Digest());
    EXPECT_EQ(digest["store"], AppData::GetInstance()->save_->strs->at(AppData::SAVES_NAME).ToUtf8());
    EXPECT_EQ(digest["store"], "\"A\\B\"店");
    EXPECT_EQ(digest["months"], 0);
    EXPECT_EQ(digest["saveHash"].get<std::string>().size(), 16u);
    EXPECT_EQ(nlohmann::json::parse(sim.PeriodLine())["money"], sim.Money());
}

TEST(Simulation, AWindowAnswerOfTheTestsOwnAnswersEveryWindow) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    SimulationOptions options{1, 0, 5, kAssets};
    std::vector<std::string> seen;
    // Closes each window as it comes, unread.
    options.answer = [&seen](Simulation& sim, tfw::FormBase& window) {
        seen.push_back(window.GetTypeName());
        EXPECT_EQ(sim.AnswersToWindow(), 1);
        sim.Close(window);
    };
    Simulation sim(options);
    sim.Start();
    std::ostringstream lines;
    sim.Run(lines);
    EXPECT_EQ(sim.MonthsRun(), 1);
    ASSERT_FALSE(seen.empty()) << "the first month's events opened no window";
    EXPECT_EQ(sim.Answers(), static_cast<int64_t>(seen.size()));
    // Closed at once: a frame each, no key presses.
    EXPECT_LE(sim.FrameCount(), sim.PassCount() + 2 * static_cast<int64_t>(seen.size()));
}

TEST(Simulation, AYearRunsTheGamesCalendarAndKeepsTheClosedYearsTotals) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({12, 0, 7, kAssets});
    sim.Start();
    auto appeared = [] {
        const auto& tournaments = *GameTables::Current().tmData_;
        return std::count_if(tournaments.begin(), tournaments.end(),
                             [](const auto& tm) { return tm && tm->state_ != TMData::STATE_UNFINDED; });
    };
    const auto appearedAtStart = appeared();
    std::ostringstream lines;
    sim.Run(lines);
    const nlohmann::json digest = nlohmann::json::parse(sim.Digest());
    // The game's own month ends ran: the autosave of the slot was written, a tournament appeared
    // and its sign-up window was answered.
    const std::filesystem::path recordFolder = std::filesystem::path(tfw::Storage::DataPath().ToUtf8()) / "records";
    EXPECT_TRUE(std::filesystem::exists(
        recordFolder / tfw::RecordStore::RecordName(0, GameSaveBlocks::RecordOf(0, true)).ToUtf8()));
    EXPECT_GT(appeared(), appearedAtStart);
    EXPECT_GT(digest["answers"], 12);
    // A new game starts in the fourth month of its first year: twelve months end in the fourth of
    // the second, after the year end in between.
    EXPECT_EQ(digest["year"], 1);
    EXPECT_EQ(digest["month"], 3);
    // The passes that start an event leave the clock where it was.
    EXPECT_GE(digest["passes"], 12 * Simulation::PASSES_PER_MONTH);
    EXPECT_LT(digest["passes"], 12 * Simulation::PASSES_PER_MONTH + 100);
    // The year end cleared the months of the year before; the new year's first three hold money,
    // and the fourth the upkeep that the end of the third charged.
    const auto& records = digest["records"];
    ASSERT_EQ(records.size(), 12u);
    for (size_t month = 0; month < 12; ++month) {
        int64_t booked = 0;
        for (const auto& kind : records[month]) booked += kind[0].get<int64_t>() + kind[1].get<int64_t>();
        if (month <= 3) {
            EXPECT_GT(booked, 0) << "month " << month;
        } else {
            EXPECT_EQ(booked, 0) << "month " << month;
        }
    }
    // The closed year's machine income and clerk wages were not lost with them.
    ASSERT_FALSE(digest["lastYear"].empty()) << digest.dump();
    EXPECT_GT(digest["lastYear"][UserData::RECORD_ID_GAMEMACHINE][0].get<int64_t>(), 0);
    EXPECT_GT(digest["lastYear"][UserData::RECORD_ID_CLERK][1].get<int64_t>(), 0);
}

TEST(Simulation, AMonthChargesTheUpkeepTheWindowGathered) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({1, 0, 5, kAssets});
    sim.Start();
    UserData* u = UserData::GetInstance();
    const int64_t startMoney = sim.Money();
    const size_t month = static_cast<size_t>(AppData::GetInstance()->save_->ints->at(AppData::SAVEI_MONTH));
    int32_t maxPassers = 0;
    std::array<int32_t, 3> upkeep{};
    while (sim.MonthsRun() < 1) {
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
    // The month's money is what its records booked: every payment (guests at the machines, the
    // opening gift) is booked as its income, and the upkeep, its only cost, is charged by the
    // month end, which the new month books.
    int64_t income = 0, expense = 0, charged = 0;
    for (const auto& kind : u->records_[month]) {
        income += kind[0];
        expense += kind[1];
    }
    for (const auto& kind : u->records_[month + 1]) charged += kind[1];
    EXPECT_GT(income, 0);
    EXPECT_EQ(expense, 0);
    EXPECT_EQ(charged, int64_t{upkeep[0]} + upkeep[1] + upkeep[2]);
    EXPECT_EQ(sim.Money(), startMoney - upkeep[0] - upkeep[1] - upkeep[2] + income);
    EXPECT_EQ(u->records_[month + 1][UserData::RECORD_ID_CLERK][1], upkeep[UserData::UPKEEPIDX_CHARA]);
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

TEST(Simulation, TheCommandLineSavesAndContinuesTheGame) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "arcade-simulate-cli-test";
    std::filesystem::create_directories(folder);
    const std::string save = (folder / "game.sav").string();
    const std::string data = (folder / "data").string();
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "arcade");
        args.insert(args.end(), {"--data-dir", data});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        const int rc = Simulation::RunFromCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, 0, kAssets);
        EXPECT_EQ(rc, 0) << err.str();
        EXPECT_EQ(err.str(), "");
        return nlohmann::json::parse(out.str());
    };
    const nlohmann::json written = run({"--simulate", "1", "--seed", "4", "--save", save});
    const nlohmann::json loaded = run({"--simulate", "0", "--load", save});
    EXPECT_EQ(loaded["saveHash"], written["saveHash"]);
    EXPECT_EQ(loaded["money"], written["money"]);
    EXPECT_EQ(loaded["month"], written["month"]);
    // A save that is not one fails the run with the reason, and writes nothing.
    {
        std::ofstream bad(save, std::ios::trunc);
        bad << "not a save";
    }
    std::string argv0 = "arcade", sim = "--simulate", zero = "0", load = "--load", dir = "--data-dir";
    std::vector<char*> argv{argv0.data(), sim.data(), zero.data(), load.data(), const_cast<char*>(save.c_str()),
                            dir.data(), const_cast<char*>(data.c_str())};
    std::ostringstream out, err;
    EXPECT_EQ(Simulation::RunFromCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, 0, kAssets), 1);
    EXPECT_NE(err.str().find(save + " is not a saved game"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("request["), std::string::npos) << "the reader's words stay in the log";
    EXPECT_EQ(out.str(), "");
    std::filesystem::remove_all(folder);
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

// A crowd of passers-by walks the street and the doors' lanes every pass: the save a crowded
// year ends in is the one the game has always given it.
TEST(Simulation, ACrowdedStoresYearEndsInTheSaveItAlwaysGave) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({12, 4, 7, kAssets, 100});
    sim.Start();
    std::ostringstream periods;
    sim.Run(periods);
    const nlohmann::json digest = nlohmann::json::parse(sim.Digest());
    EXPECT_EQ(digest["people"]["total"], 97);
    EXPECT_EQ(digest["people"]["passers"], 76);
    EXPECT_EQ(digest["money"], 161493);
    EXPECT_EQ(digest["saveHash"], "fb488cbd907b79fc");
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
    auto saveMonth = [] { return AppData::GetInstance()->save_->ints->at(AppData::SAVEI_MONTH); };
    for (int32_t run = 0; run < 12; ++run) {
        const int32_t month = saveMonth();
        // The month end books the restock in the month it opens.
        const size_t next = static_cast<size_t>((month + 1) % 12);
        for (;;) {
            const int32_t stock = prize->haveNum_, listed = u->creanItemAutoStockList_.Size();
            const int32_t shop = u->records_[next][UserData::RECORD_ID_SHOP][1];
            sim.Pass();
            ASSERT_LE(prize->haveNum_, stock);
            taken += stock - prize->haveNum_;
            if (saveMonth() == month) {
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
            if (month == 11) break;  // the year's end starts the records again
            const int32_t charged = u->records_[next][UserData::RECORD_ID_SHOP][1] - shop;
            ASSERT_EQ(charged % prize->price_, 0);
            EXPECT_GE(charged / prize->price_, listed);
            restocked += charged / prize->price_ - listed;
            if (charged > 0) ++months;
            break;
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
