// Guests and clerks: the formula tables, friendship, recruitment and the new game for a seed,
// the block-4 record and the checks that refuse content the game cannot run on.

#include <gtest/gtest.h>

#include <functional>

#include "TablesFixture.h"
#include "gamedata/TableException.h"
#include "gamedata/TableReferences.h"

namespace tables_test {
namespace {

using tfw::String;

// Exercises guest and clerk rows from their formulas through a whole game: levelling, money,
// friendship, hiring, battle rank, saving and loading. The constructor fills the shared tables,
// and the tests change row fields directly and read results from the row or from what world
// recorded, such as popups, events and level-ups. Rows hold arrays sized by other tables, so
// NewGame or a load has to run after those tables reach their final size. Random draws come from a
// shared stream, which is why tests that compare draws set the seed first.
class GuestDataTest : public TablesTest {
protected:
    GuestDataTest() { StandardTables(); }
    GuestData& G(int i) { return *guests.at(static_cast<size_t>(i)); }
};

TEST_F(GuestDataTest, LevelExperienceAndStrengthTables) {
    struct Case {
        int32_t level, need;
    };
    // The need is 0 up to level 0 and stays at 1980 from level 25 on, so out-of-range levels such
    // as -1 and 99 still give a usable value.
    for (Case c :
         {Case{-1, 0}, Case{0, 0}, Case{1, 12}, Case{2, 25}, Case{25, 1980}, Case{30, 1980}, Case{99, 1980}})
        EXPECT_EQ(GuestData::GetNextLvUpExp(c.level), c.need) << c.level;

    // Strength over the two easing segments: 999 just below 3,000, a jump to 1,150 at it.
    struct Eva {
        int32_t game, strength;
    };
    GuestData& g = G(2);
    g.battleExp_ = 0;
    for (Eva c : {Eva{0, 0}, Eva{1500, 659}, Eva{2999, 999}, Eva{3000, 1150}, Eva{9999, 1499}}) {
        g.param_[GuestData::PARAM_GAME] = c.game;
        EXPECT_EQ(g.GetTmCharaEva(), c.strength) << c.game;
    }
    g.battleExp_ = 7;
    // Battle experience is added on top of the eased value: the game parameter is still 9999 from
    // the last case, so 1499 + 7 = 1506.
    EXPECT_EQ(g.GetTmCharaEva(), 1506);

    struct Rank {
        int32_t strength, rank;
    };
    // Ranks change exactly at their lower bound: 99 is rank 0 and 100 is rank 1, 1599 is rank 5
    // and 1600 is rank 6. Strengths below zero or far above the last bound are held at the end
    // ranks.
    for (Rank c :
         {Rank{-5, 0}, Rank{99, 0}, Rank{100, 1}, Rank{699, 3}, Rank{1599, 5}, Rank{1600, 6}, Rank{5000, 6}})
        EXPECT_EQ(GuestData::GetTmCharaRankIndex(c.strength), c.rank) << c.strength;
    EXPECT_EQ(GuestData::RANK_STR[5], "A");
}

TEST_F(GuestDataTest, LevelUpAndParameters) {
    GuestData& g = G(2);
    g.gameLv_ = 99;
    g.exp_[GuestData::EXP_VALUE_NOW] = 2000;
    ASSERT_TRUE(g.IsLvUp(nullptr));
    g.LvUp();
    EXPECT_EQ(g.gameLv_, 99);
    // At level 99 a level-up still takes its price, 2000 - 1980 = 20, although the level itself no
    // longer rises.
    EXPECT_EQ(g.exp_[GuestData::EXP_VALUE_NOW], 20);
    EXPECT_EQ(world.lvUpPersons.back(), std::make_pair(2, 1980));
    std::array<int32_t, GuestData::EXP_MAX> person{};
    EXPECT_FALSE(g.IsLvUp(&person));

    // Level 1 and 99 give the range ends; level 50 lies between; equal ends give that value.
    g.gameLv_ = 1;
    g.xlsInit_param_[3] = {250, 250};
    g.UpdateParam();
    EXPECT_EQ(g.param_[0], 10);
    EXPECT_EQ(g.param_[1], 20);
    EXPECT_EQ(g.param_[3], 250);
    g.gameLv_ = 50;
    g.UpdateParam();
    // The value moves in 98 equal steps from level 1 to 99. Level 50 is 49 steps up, so 10 + 490 *
    // 49 / 98 = 255; multiplying before dividing keeps the integer result exact.
    EXPECT_EQ(g.param_[0], 10 + 490 * 49 / 98);
    EXPECT_EQ(g.param_[3], 250);
    g.AddParam(GuestData::PARAM_BRAIN, 20000);
    EXPECT_EQ(g.GetParam(GuestData::PARAM_BRAIN), 9999);

    // Enthusiasm is capped at 100 and makes the row an aura row; its people are raised too.
    g.AddParam(GuestData::PARAM_FIRE, 500);
    EXPECT_EQ(g.GetParam(GuestData::PARAM_FIRE), 100);
    EXPECT_TRUE(g.IsAura());
    // The people of the row receive the full 500 that was asked for, not the part that fitted
    // under the row's cap of 100.
    EXPECT_EQ(world.firePersons.back(), std::make_pair(2, 500));
    EXPECT_EQ(g.GetParamEva(GuestData::PARAM_FIRE), 1000);
    EXPECT_EQ(g.GetVirtualAddParam(GuestData::PARAM_GAME, 20000), 9999);
}

TEST_F(GuestDataTest, MoneyCostsAndSalary) {
    GuestData& g = G(2);
    g.gameLv_ = 3;
    g.playMoneyAdd_goodFriend_ = 20;
    g.playMoneyAdd_else_ = 5;
    g.ufoGetItem_ = {true, true, true, true, true, false};
    world.activityEffUp[5] = 40;
    // Passing true leaves out the activity effect: the sum is 195 here and 235 in the next call,
    // which adds the 40 from activityEffUp[5].
    EXPECT_EQ(g.Get1PlayMoney(true), 100 + 2 * 10 + 20 + 5 + 50);
    EXPECT_EQ(g.Get1PlayMoney(), 100 + 2 * 10 + 20 + 5 + 50 + 40);
    EXPECT_EQ(g.GetUfoGetParam()[GuestData::UFOGETPARAM_NUM], 5);

    g.gameLv_ = 99;
    g.goodFriend_appearWin_.assign(20, true);
    EXPECT_EQ(g.GetGRCost(), 20);
    EXPECT_EQ(g.GetActivityJoinCost(), 1100);
    g.gameLv_ = 1;
    g.goodFriend_appearWin_.assign(3, true);
    EXPECT_EQ(g.GetGRCost(), 6);
    EXPECT_EQ(g.GetActivityJoinCost(), 400);

    // Medal purchases: favour only of the medal facility (type 1) counts.
    g.gameFavor_ = {500, 0, 700};
    EXPECT_EQ(g.GetBuyMedalNum(), 100);
    g.gameFavor_ = {0, 1000, 0};
    EXPECT_EQ(g.GetBuyMedalNum(), 3000);
    g.gameFavor_ = {0, 33, 0};
    // The three results fit a line from 100 at favour 0 to 3000 at 1000, cut to tens: 100 + 2900 *
    // 33 / 1000 = 195, which becomes 190.
    EXPECT_EQ(g.GetBuyMedalNum(), 190);
    EXPECT_EQ(g.GetGameFavorEva(1), 82);
    EXPECT_THROW(g.GetGameFavor(3), tfw::IndexOutOfRangeException);

    // Salary: base plus the parameters' evaluation carried to 0..3,000, cut to tens.
    EXPECT_EQ(G(2).GetSalary(), 0);
    GuestData& clerk = G(0);
    clerk.param_ = {256, 256, 0, 256};
    // Each parameter of 256 contributes 700 and the zero one nothing, so the salary is 1000 + 2100
    // = 3100.
    EXPECT_EQ(clerk.GetSalary(), (1000 + 700 * 3) / 10 * 10);
}

TEST_F(GuestDataTest, Friendship) {
    GuestData& a = G(2);
    // The rows live behind unique_ptr, so the reference a stays valid even if adding this row
    // makes the list reallocate. Both NewGame calls come after it because they size goodFriend_ to
    // the number of guests; earlier, index 3 would not exist.
    GuestData& b = *guests.emplace_back(std::make_unique<GuestData>(GuestLine(3)));
    a.NewGame();
    b.NewGame();
    a.goodFriend_[3] = 100;
    b.goodFriend_[2] = 99;
    // Both directions have to reach the threshold: 100 one way does not make up for 99 the other
    // way.
    EXPECT_FALSE(GuestData::IsBeGoodFriend(a, b));
    b.goodFriend_[2] = 100;
    EXPECT_TRUE(GuestData::IsBeGoodFriend(a, b));
    b.gender_ = 1;
    // Different genders raise the threshold from 100 to 400, so the same pair no longer qualifies
    // until both values are lifted.
    EXPECT_FALSE(GuestData::IsBeGoodFriend(a, b));
    a.goodFriend_[3] = b.goodFriend_[2] = 400;
    EXPECT_TRUE(GuestData::IsBeGoodFriend(a, b));
    // The rate works as a percentage of the threshold: 400 * 50 / 100 = 200, hence 199 fails and
    // 200 passes while the other direction stays at 400.
    generations[1]->generationFriendRate_ = {50, 100};
    b.generation_ = 1;
    a.goodFriend_[3] = 199;
    EXPECT_FALSE(GuestData::IsBeGoodFriend(a, b));
    a.goodFriend_[3] = 200;
    EXPECT_TRUE(GuestData::IsBeGoodFriend(a, b));

    EXPECT_EQ(GuestData::GetGoodFriendBonusHeart(a, b), 6 + 1);
    EXPECT_EQ(GuestData::GetGoodFriendBonusHeart(a, G(0)), 1 + 3);
    struct Money {
        int32_t kind, value, result;
    };
    // For kind 1 the results follow ten times the square root of the value: 1, 4 and 9 give 10, 20
    // and 30.
    for (Money c : {Money{0, 0, 20}, Money{1, 1, 10}, Money{1, 4, 20}, Money{1, 9, 30}, Money{2, 0, 10},
                    Money{3, 0, 0}})
        EXPECT_EQ(GuestData::GetGoodFriendBonusUpMoney(c.kind, c.value), c.result)
            << c.kind << "/" << c.value;
}

TEST_F(GuestDataTest, RecruitmentIsRepeatableForASeed) {
    for (int i = 3; i < 9; ++i)
        guests.emplace_back(
            std::make_unique<GuestData>(GuestLine(i, {{7, "1"}, {31, std::to_string(i % 3)}})));
    world.nowRank = 1;
    world.clerksInStore = {3};
    // Clerks 0 (rank 0), 4 (1), 6 (0), 7 (1) qualify; 3 works in the store, 5 and 8 need rank 2.
    EXPECT_EQ(GuestData::GetEmployClerkNum(), 4);
    auto ids = [](const std::vector<GuestData*>& v) {
        std::vector<int32_t> out;
        for (auto* g : v)
            out.push_back(g->id_);
        return out;
    };
    // The list is drawn at random, so the same seed has to be set right before each call for the
    // two lists to match, order included.
    world.Seed(5);
    const auto first = ids(GuestData::GetClerkList());
    world.Seed(5);
    EXPECT_EQ(ids(GuestData::GetClerkList()), first);
    EXPECT_GE(first.size(), 3u);
    EXPECT_LE(first.size(), 4u);
    std::vector<int32_t> sorted = first;
    // std::unique finds only neighbouring duplicates, so the ids are sorted first. It returns the
    // end when no clerk was offered twice.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // Two candidates: both offered. None: an empty list.
    world.clerksInStore = {3, 4, 6};
    EXPECT_EQ(GuestData::GetClerkList().size(), 2u);
    world.clerksInStore = {0, 3, 4, 6, 7};
    EXPECT_TRUE(GuestData::GetClerkList().empty());

    // Greeting hearts: service 10 draws from row 1 (1 or 2 hearts); 0 always gives 1.
    G(0).clerkData_[GuestData::CLERKDATA_SERVICE] = 0;
    EXPECT_EQ(G(0).GetClerkGreetingHeart(), 1);
    G(0).clerkData_[GuestData::CLERKDATA_CLEANING] = 500;
    const int32_t genre = G(0).GetClerkMaintenanceGenre();
    EXPECT_TRUE(genre >= 1 && genre <= 5);
}

TEST_F(GuestDataTest, NewGameFindsFlaggedRowsAndGivesClerksBattleExperience) {
    guests.emplace_back(std::make_unique<GuestData>(GuestLine(3, {{7, "1"}, {34, "9"}, {26, "1"}})));
    // The rows draw from one stream in table order, so clerk 3's result depends on the whole loop.
    // Seeding before the loop, not before row 3 alone, is what makes the second run repeat the
    // first.
    GameUtil::SetSeed(8);
    for (auto& g : guests)
        g->NewGame();
    const int32_t drawn = G(3).battleExp_;
    GameUtil::SetSeed(8);
    for (auto& g : guests)
        g->NewGame();
    EXPECT_EQ(G(3).battleExp_, drawn);
    // Hero 0 is a clerk: 4. Clerk 3 draws 2 + 0..2 from the shared stream.
    EXPECT_EQ(G(0).battleExp_, 4);
    EXPECT_EQ(G(1).battleExp_, 0);
    EXPECT_GE(G(3).battleExp_, 2);
    EXPECT_LE(G(3).battleExp_, 4);
    EXPECT_EQ(G(0).state_, 1);
    EXPECT_FALSE(G(0).new_);
    EXPECT_TRUE(G(0).isJoinGameRoom_);
    EXPECT_EQ(G(2).state_, 0);
    // The array sizes come from other tables: one favour per facility kind, one friendship value
    // per guest and one flag per item.
    EXPECT_EQ(G(0).gameFavor_.size(), 3u);
    EXPECT_EQ(G(0).goodFriend_.size(), 4u);
    EXPECT_EQ(G(0).ufoGetItem_.size(), 3u);

    // Flag 8: the first finding runs event 214 once; the battle character opens with a new mark.
    EXPECT_EQ(world.events, std::vector<int32_t>{214});
    EXPECT_EQ(charas[1]->state_, 1);
    EXPECT_TRUE(charas[1]->new_);
    G(2).ChangeState(1);
    EXPECT_TRUE(G(2).new_);
    EXPECT_EQ(world.events, std::vector<int32_t>{214});

    GuestData::Setting();
    EXPECT_EQ(GuestData::DEFAULT_HERO_NAME[0], "guest0");
    EXPECT_EQ(GuestData::DEFAULT_HERO_GENDER[1], 1);
    // Hero slots 0 and 1 lead to rows; a slot without a row gives nullptr, which callers have to
    // test for.
    EXPECT_EQ(GuestData::GetHeroData(1), &G(1));
    EXPECT_EQ(GuestData::GetHeroData(2), nullptr);
    G(0).SetGameInfo("me", 5, 5, 1, 1);
    EXPECT_EQ(G(0).bodyImg_, 5);
}

TEST_F(GuestDataTest, BattleRankPopupsOncePerRank) {
    GuestData& g = G(2);
    g.AddBattleExp(50);
    EXPECT_TRUE(world.popups.empty());
    g.AddBattleExp(100);
    // One more point stays within the rank already announced, so it must not add a second popup.
    g.AddBattleExp(1);
    ASSERT_EQ(world.popups.size(), 1u);
    EXPECT_EQ(world.popups[0].first, GuestData::PUPID_GUEST_TMRANKUP);
    EXPECT_EQ(g.battleRankUpPopupFlag_, 2);
}

TEST_F(GuestDataTest, SaveRecordRoundTripsByteForByte) {
    for (auto& g : guests)
        g->NewGame();
    GuestData& g = G(2);
    g.haveItem_ = -1;
    g.goodFriend_ = {5, -7, 9};
    g.goodFriend_appearWin_ = {true, false, true};
    g.medal_ = {1, 2, 3, 4, 5, 6, 7};
    g.tmInfo_ = {1, 2};
    g.battleExp_ = 123456;
    // A null name has its own form in the record and has to come back as null, not as an empty
    // string.
    g.name_ = String();
    const auto bytes = Record(g);
    // name (null: 4) + 5 shorts + flag + state, count, new + favour (2+12) + friends (2+12)
    // + wins (2+3) + level + exp + 2 shorts + 8 shorts + heart + 2 ints + 6 shorts + medals
    // + prizes (2+3) + uniform + 2 ints + bool + 2 ints + int.
    EXPECT_EQ(bytes.size(),
              4u + 10 + 4 + 7 + 14 + 14 + 5 + 2 + 32 + 4 + 16 + 2 + 8 + 12 + 28 + 5 + 2 + 8 + 1 + 8 + 4);
    // The target starts as a different row, so a field that Deserialize failed to fill would show
    // up when the two records are compared.
    GuestData copy = *guests[0];
    tfw::ByteArrayInputStream in{std::span<const uint8_t>(bytes)};
    copy.Deserialize(in);
    EXPECT_EQ(Record(copy), bytes);
    EXPECT_EQ(copy.haveItem_, -1);
    EXPECT_TRUE(copy.name_.IsNull());

    // 16-bit fields hold large values at their bound instead of reading back negative.
    g.heartNum_ = 40000;
    g.addParam_[0] = 70000;
    const auto clamped = Record(g);
    tfw::ByteArrayInputStream in2{std::span<const uint8_t>(clamped)};
    copy.Deserialize(in2);
    EXPECT_EQ(copy.heartNum_, 32767);
    EXPECT_EQ(copy.addParam_[0], 32767);
}

TEST_F(GuestDataTest, EveryChangeTheArrivalsReadMovesTheAppearRevision) {
    for (auto& g : guests)
        g->NewGame();
    GuestData& g = G(2);
    // Taken while the row is still filled by NewGame, since the init case changes g before the
    // load case needs a complete record.
    const auto bytes = Record(g);
    // Made before the loop because copying a row moves the revision by itself and would otherwise
    // hide an assignment or load that did not.
    GuestData other = *guests[0];
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"copy", [&] { GuestData copy = g; }},
        {"assignment", [&] { other = g; }},
        {"init", [&] { g.Init(); }},
        {"new game", [&] { g.NewGame(); }},
        {"state", [&] { g.ChangeState(GuestData::STATE_DISMISSAL); }},
        {"level up", [&] { g.LvUp(); }},
        {"load", [&] {
             tfw::ByteArrayInputStream in{std::span<const uint8_t>(bytes)};
             other.Deserialize(in);
         }},
    };
    for (const Case& c : cases) {
        // Read again for each case, so a change made by an earlier case cannot pass for this
        // one's.
        const uint64_t before = GuestData::appearRevision_;
        c.change();
        EXPECT_NE(GuestData::appearRevision_, before) << c.what;
    }
}

TEST_F(GuestDataTest, LoadFitsSavedArraysToTheCurrentTables) {
    for (auto& g : guests)
        g->NewGame();
    const tfw::ByteArray block = SerializeRows(guests);
    guests.emplace_back(std::make_unique<GuestData>(GuestLine(3)));
    guests.back()->NewGame();
    items.pop_back();
    Kinds({0, 2, 4, 1, 1});
    // The block holds 3 records for a table now of 4: refused, nothing changed.
    G(0).heartNum_ = 77;
    EXPECT_THROW(DeserializeRows(guests, block.Span(), u"guestData.txt"), TableException);
    EXPECT_EQ(G(0).heartNum_, 77);
    guests.pop_back();
    DeserializeRows(guests, block.Span(), u"guestData.txt");
    EXPECT_EQ(G(0).heartNum_, 0);
    EXPECT_EQ(G(0).gameFavor_.size(), 5u);
    EXPECT_EQ(G(0).goodFriend_.size(), 3u);
    EXPECT_EQ(G(0).ufoGetItem_.size(), 2u);

    // A saved battle character the table does not hold fails the load.
    G(1).tmUseChara_ = 9;
    const tfw::ByteArray bad = SerializeRows(guests);
    EXPECT_THROW(DeserializeRows(guests, bad.Span(), u"guestData.txt"), TableException);
}

TEST_F(GuestDataTest, ContentThatWouldCrashLaterIsRefusedAtLoad) {
    TableReferences refs;
    auto rows = LoadTable<GuestData>(
        u"guestData.txt", {GuestLine(0, {{34, "16"}, {6, "2"}}), GuestLine(1, {{34, "32"}})}, &refs);
    // A try block is used in place of EXPECT_THROW because the row and column in the exception
    // matter too: they lead the table's editor to the faulty cell. FAIL() keeps a missing
    // exception from passing unnoticed.
    try {
        refs.Check(std::map<String, int32_t>{{u"generationData.txt", 2}, {u"battleChara.txt", 2}});
        FAIL() << "age group 2 of 2 passed";
    } catch (const TableException& e) {
        EXPECT_EQ(e.Row(), 0);
        EXPECT_EQ(e.Column(), 6);
    }
    auto charaRows = LoadTable<GuestData>(u"guestData.txt", {GuestLine(0, {{26, "5"}})}, &refs);
    // The collector still holds the reference to age group 2, which would make the next check
    // throw for the old reason. After clearing, battle character 5 of 2 is the one left to refuse.
    refs.Clear();
    LoadTable<GuestData>(u"guestData.txt", {GuestLine(0, {{26, "5"}})}, &refs);
    EXPECT_THROW(refs.Check(std::map<String, int32_t>{{u"generationData.txt", 2}, {u"battleChara.txt", 2}}),
                 TableException);

    EXPECT_NO_THROW(GuestData::CheckTable(rows));
    // The two rows carry flags 16 and 32 separately, so dropping the second loses one of the
    // required flags and the table is refused.
    rows.pop_back();
    EXPECT_THROW(GuestData::CheckTable(rows), TableException);
    EXPECT_THROW(LoadTable<GuestData>(u"guestData.txt", {GuestLine(0, {{19, "1&2&3"}})}, nullptr),
                 TableException);

    auto gens = LoadTable<GenerationData>(u"generationData.txt",
                                          {GenerationLine(0, "100&90"), GenerationLine(1, "100")}, nullptr);
    try {
        GenerationData::CheckTable(gens);
        FAIL() << "a short friendship-rate list passed";
    } catch (const TableException& e) {
        // Each group needs a rate for every group. Row 0 has two entries for two groups and
        // passes; row 1 has one.
        EXPECT_EQ(e.Row(), 1);
    }
}

}  // namespace
}  // namespace tables_test
