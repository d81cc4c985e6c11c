// High-score challenges: the score curve, targets, costs, adviser lines, new marks and the 9-byte
// save record.

#include <gtest/gtest.h>

#include "gamedata/GameDataFixture.h"
#include "gamedata/TableException.h"

namespace gamedatatest {
namespace {

using game::HscData;

// Exercises high-score challenges from reading a table line to scoring, levelling, marking as new
// and saving. Rows are built from tab-separated lines, either through AddHsc into the shared list
// or as separate objects, and the tests then set rank, score or state directly. The rank ties the
// parts together: it picks the target, raises the cost and is range-checked on load. COSTMODE and
// the store's event flag lie outside the row but change what its methods return.
class HscDataTest : public GameDataTest {};

TEST_F(HscDataTest, ScoreCurve) {
    // The curve is made of straight pieces with integer division: 49 gives 5 + 30 * 49 / 50 = 34.
    // Negative input is not held at zero but continues the first piece: 5 - 6 = -1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 5},     {49, 34},  {50, 35},     {99, 59},  {100, 60},
                                                 {150, 85},  {300, 145}, {1000, 345}, {20000, 1083}, {-10, -1}};
    for (auto [eva, score] : cases)
        EXPECT_EQ(HscData::GetHighScoreValue(eva), score) << eva;
}

TEST_F(HscDataTest, TargetsCostsAndRanks) {
    AddKind({});
    AddHsc("0\tFirst\t0\t10\t5\t100&150&200\t1");
    HscData& h = *hsc[0];
    h.rank_ = 4;
    // Ranks beyond the three listed targets use the last one.
    EXPECT_EQ(h.GetPurposValue(), 200);
    h.rank_ = 1;
    EXPECT_EQ(h.GetPurposValue(), 150);
    h.rank_ = 0;
    EXPECT_EQ(h.GetCost(), 10);
    h.rank_ = 5;
    // The cost grows by the second figure per rank: 10 + 5 * 5 = 35.
    EXPECT_EQ(h.GetCost(), 35);
    // The mode is static and so applies to every challenge; an unknown mode makes the cost 0.
    HscData::COSTMODE = HscData::COSTMODE_MONEY;
    EXPECT_EQ(h.GetCost(), 60000);
    HscData::COSTMODE = 7;
    EXPECT_EQ(h.GetCost(), 0);
    h.priScore_ = 90;
    h.LvUp();
    // Rank 5 is the top, so LvUp leaves it there but still clears the score.
    EXPECT_EQ(h.rank_, 5);
    EXPECT_EQ(h.priScore_, 0);
    EXPECT_EQ(HscData::GetHscDataFromBaseGameData(*kinds[0]), &h);

    h.NewGame();
    EXPECT_EQ(h.state_, 1);
    EXPECT_FALSE(h.new_);
    EXPECT_EQ(h.rank_, 0);
    // A challenge without targets, or about a kind that is not there, is refused at load.
    EXPECT_THROW(HscData(game::TableRow(u"0\tx\t0\t1\t1\t\t0")), game::TableException);
    game::TableReferences refs;
    // Reading the line only notes the reference to kind 4; the check against the table's row count
    // throws afterwards.
    HscData(game::TableRow(HscData::TABLE, 0, u"0\tx\t4\t1\t1\t5\t0", &refs));
    EXPECT_THROW(refs.Check({{u"tenantData.txt", 1}}), game::TableException);
}

TEST_F(HscDataTest, AdviserLine) {
    struct Case {
        int32_t total, target, random, index;
    };
    const Case cases[] = {
        {0, 100, 0, 19},     // r 0: c = 10
        {0, 100, 29, 19},    // c 39
        {0, 100, 30, 19},    // c 40: 19 - 0
        {100, 100, 0, 16},   // r 100: c 70 -> 19 - 19 * 30 / 160
        {300, 100, 59, 0},   // r held at 200: c 229 > 200
        {300, 100, 31, 0},   // c 201
        {300, 100, 30, 0},   // c 200 -> 19 - 19 * 160 / 160
    };
    for (const Case& c : cases)
        EXPECT_EQ(HscData::GetCommentIndex(c.total, c.target, c.random), c.index) << c.total << " " << c.random;
}

TEST_F(HscDataTest, NewMarks) {
    AddHsc("0\ta\t0\t1\t1\t5\t0");
    AddHsc("1\tb\t0\t1\t1\t5\t0");
    hsc[0]->ChangeState(1);
    EXPECT_TRUE(hsc[0]->new_);
    EXPECT_FALSE(HscData::IsExistNewMark());  // the challenge menu is not open
    store.eventFlag_ = HscData::EVENTFLG_MENU_HIGHSCORE;
    EXPECT_TRUE(HscData::IsExistNewMark());
    HscData::RemoveNewMark();
    EXPECT_FALSE(HscData::IsExistNewMark());
    hsc[1]->state_ = 2;
    hsc[1]->ChangeState(1);  // only 0 to 1 marks
    EXPECT_FALSE(hsc[1]->new_);
}

TEST_F(HscDataTest, SaveRecord) {
    AddHsc("0\ta\t0\t1\t1\t5\t0");
    AddHsc("1\tb\t0\t1\t1\t5\t0");
    hsc[0]->state_ = 1;
    hsc[0]->new_ = true;
    hsc[0]->rank_ = 3;
    hsc[0]->priScore_ = 0x12345;
    tfw::ByteArray block = game::SerializeRows(hsc);
    // A record is state (2 bytes), new mark (1), rank (2) and score (4), high byte first, so
    // 0x12345 is written as 00 01 23 45.
    EXPECT_EQ(Hex(block), "00 01 01 00 03 00 01 23 45 00 00 00 00 00 00 00 00 00");

    game::RowList<HscData> loaded;
    loaded.push_back(std::make_unique<HscData>(game::TableRow(u"0\ta\t0\t1\t1\t5\t0")));
    loaded.push_back(std::make_unique<HscData>(game::TableRow(u"1\tb\t0\t1\t1\t5\t0")));
    game::DeserializeRows(loaded, block.Span(), HscData::TABLE);
    EXPECT_EQ(game::SerializeRows(loaded), block);

    std::vector<uint8_t> bad(block.Span().begin(), block.Span().end());
    bad[4] = 6;  // rank 6
    // Differs from both the earlier saved rank 3 and the bad 6, so the final check proves the
    // refused load wrote nothing.
    loaded[0]->rank_ = 1;
    try {
        game::DeserializeRows(loaded, bad, HscData::TABLE);
        ADD_FAILURE();
    } catch (const game::TableException& e) {
        EXPECT_EQ(e.Message(), tfw::String("hscData.txt: row 0: save record: rank 6 is outside 0 to 5"));
    }
    EXPECT_EQ(loaded[0]->rank_, 1);
}

}  // namespace
}  // namespace gamedatatest
