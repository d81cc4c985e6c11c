// Age groups: popularity events one per check, the per-play bonus, the capped evaluations and
// the block-10 record.

#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "gamedata/TableException.h"

namespace tables_test {
namespace {

// Exercises how an age group turns store popularity into events, money bonuses, capped evaluations
// and a saved count. The constructor fills the shared tables through StandardTables(), and the
// tests then drive them by writing world.storePopular or a row's eventOccurIndex_. Group 0 is
// judged by popularity slot 2 and group 1 by slot 3. Which threshold a check uses depends on the
// count in the row, so that count has to be right before popularity is tried.
class GenerationDataTest : public TablesTest {
protected:
    GenerationDataTest() { StandardTables(); }
    GenerationData& Gen(int i) { return *generations.at(static_cast<size_t>(i)); }
};

TEST_F(GenerationDataTest, EventsNeedTheirThresholdAndComeOnePerCheck) {
    GenerationData& g = Gen(0);
    g.NewGame();
    EXPECT_EQ(g.state_, 1);
    EXPECT_FALSE(g.new_);
    world.storePopular[2] = 49;
    EXPECT_EQ(g.CheckEventOccur(), -1);
    world.storePopular[2] = 50;
    EXPECT_EQ(g.CheckEventOccur(), 0);

    // Far above every threshold: still one event per check, five checks to catch up.
    world.storePopular[2] = 2000;
    std::vector<int32_t> raised;
    for (int check = 0; check < 6; ++check) {
        const int32_t k = g.CheckEventOccur();
        // CheckEventOccur reports the next event but leaves the count alone: the call before this
        // loop and the first one in it both return 0. Without this step each check would report
        // event 0 again.
        if (k >= 0) g.eventOccurIndex_ = k + 1;
        raised.push_back(k);
    }
    EXPECT_EQ(raised, (std::vector<int32_t>{0, 1, 2, 3, 4, -1}));

    struct Bonus {
        int32_t events, sum;
    };
    for (Bonus c : {Bonus{0, 0}, Bonus{1, 20}, Bonus{3, 90}, Bonus{5, 190}}) {
        g.eventOccurIndex_ = c.events;
        EXPECT_EQ(g.GetUpPriceBonus(), c.sum) << c.events;
    }
}

TEST_F(GenerationDataTest, EventBonusReachesEveryRowOfTheGroupFoundOrNot) {
    guests[1]->generation_ = 1;
    Gen(0).ApplyEventBonus(2);
    EXPECT_EQ(guests[0]->playMoneyAdd_else_, 40);
    EXPECT_EQ(guests[1]->playMoneyAdd_else_, 0);
    EXPECT_EQ(guests[2]->playMoneyAdd_else_, 40);
    EXPECT_THROW(Gen(0).ApplyEventBonus(5), tfw::IndexOutOfRangeException);
}

TEST_F(GenerationDataTest, EvaluationsAreCappedAt1000) {
    world.storePopular[3] = 1500;
    world.storePopular[9] = 321;
    EXPECT_EQ(GenerationData::GetGenerationEva(1), 1000);
    EXPECT_EQ(GenerationData::GetGenerationGenderEva(1), 321);
    EXPECT_THROW(GenerationData::GetGenerationEva(6), tfw::IndexOutOfRangeException);
}

TEST_F(GenerationDataTest, SaveKeepsTheEventCountOnly) {
    Gen(0).eventOccurIndex_ = 3;
    Gen(1).eventOccurIndex_ = 0;
    const tfw::ByteArray block = SerializeRows(generations);
    // Each row takes two bytes, high byte first, so counts 3 and 0 become 0 3 0 0.
    EXPECT_EQ(std::vector<uint8_t>(block.Span().begin(), block.Span().end()),
              (std::vector<uint8_t>{0, 3, 0, 0}));
    for (auto& g : generations)
        g->NewGame();
    DeserializeRows(generations, block.Span(), u"generationData.txt");
    EXPECT_EQ(Gen(0).eventOccurIndex_, 3);
    // The restored count of 3 selects the fourth threshold, so 399 raises nothing and 400 raises
    // event 3.
    world.storePopular[2] = 399;
    EXPECT_EQ(Gen(0).CheckEventOccur(), -1);
    world.storePopular[2] = 400;
    EXPECT_EQ(Gen(0).CheckEventOccur(), 3);

    // A count of 6 is more than the five events, so the load throws and row 0 keeps its 3.
    const std::vector<uint8_t> bad = {0, 6, 0, 0};
    EXPECT_THROW(DeserializeRows(generations, bad, u"generationData.txt"), TableException);
    EXPECT_EQ(Gen(0).eventOccurIndex_, 3);
}

TEST_F(GenerationDataTest, MoreGroupsThanTheStoreKeepsAreRefused) {
    std::vector<tfw::String> lines;
    for (int i = 0; i < 7; ++i)
        lines.push_back(GenerationLine(i, "1&1&1&1&1&1&1"));
    EXPECT_THROW(GenerationData::CheckTable(Make<GenerationData>("generationData.txt", lines)),
                 TableException);
    // The lines keep their seven rate entries, so the row count alone decides: six groups pass,
    // seven do not.
    lines.pop_back();
    EXPECT_NO_THROW(GenerationData::CheckTable(Make<GenerationData>("generationData.txt", lines)));
}

}  // namespace
}  // namespace tables_test
