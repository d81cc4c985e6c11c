// The battle tables checked together when they load: every fault the match would trip on is
// refused with its file, row and column; the fixture's tables pass.

#include "MatchFixture.h"
#include "gamedata/TableException.h"

namespace matchtest {
namespace {

using Change = std::function<void(std::vector<ActCols>&, std::vector<std::vector<std::string>>&)>;

class BattleTablesCheck : public MatchTest {
protected:
    void Check(int32_t charaLimit = static_cast<int32_t>(M::COLLISION_DATA.size())) {
        ActData::CheckTables(acts, attacks, charas, charaLimit, P::ACT_MAX, P::ACT_TYPE_MAX);
    }
};

TEST_F(BattleTablesCheck, FaultsAreNamedByFileRowAndColumn) {
    // Act row columns from 0: actId animeId sebFrame animeTime actType attackJudge attackData
    // actWay actSelectValue moveDisX moveDisY moveAnimeTime moveTime moveAirTime moveSpInfo
    // invincibleTime staminaSub flag (file columns 3 onwards); attack columns from 0: start
    // continue num damage ox oy w h ground air flag (file columns 2 onwards).
    struct Case {
        const char* what;
        Change change;
        const char16_t* table;
        int32_t row, column;
    };
    const std::vector<Case> cases{
        {"an act id beyond 16", [](auto& a, auto&) { a[3][0] = "17"; }, u"battleData.txt", 3, 3},
        {"an act type beyond 11", [](auto& a, auto&) { a[5][4] = "12"; }, u"battleData.txt", 5, 7},
        {"a negative weight", [](auto& a, auto&) { a[1][8] = "-1"; }, u"battleData.txt", 1, 11},
        {"an attack without its row", [](auto& a, auto&) { a[13][5] = "1"; }, u"battleData.txt", 13, 9},
        {"an attack moving in no time", [](auto& a, auto&) { a[18][12] = "0"; }, u"battleData.txt", 18, 15},
        {"a blow without an air time", [](auto& a, auto&) { a[26][13] = "0"; }, u"battleData.txt", 26, 16},
        {"no guard slide", [](auto& a, auto&) { a[11][17] = "1"; }, u"battleData.txt", -1, 20},
        {"a guard slide of no time", [](auto& a, auto&) { a[11][11] = "0"; }, u"battleData.txt", 11, 14},
        {"a character without act 9", [](auto& a, auto&) { a[21][0] = "6"; }, u"battleData.txt", -1, 3},
        {"a ground attack without an attack row",
         [](auto& a, auto&) {
             a[7][5] = "0";
             a[7][6] = "-1";
         },
         u"battleData.txt", 7, 9},
        {"a reaction beyond the act table", [](auto&, auto& k) { k[2][8] = "29"; }, u"attackData.txt", 2, 10},
        {"a negative air reaction", [](auto&, auto& k) { k[6][9] = "-1"; }, u"attackData.txt", 6, 11},
    };
    for (const Case& c : cases) {
        BuildTables(c.change);
        try {
            Check();
            ADD_FAILURE() << c.what << " passed";
        } catch (const TableException& e) {
            EXPECT_EQ(e.Table(), tfw::String(c.table)) << c.what;
            EXPECT_EQ(e.Row(), c.row) << c.what;
            EXPECT_EQ(e.Column(), c.column) << c.what << ": " << e.What().ToUtf8();
        }
    }
    BuildTables();
    EXPECT_NO_THROW(Check());
    // The characters: no more than the match has bodies for, two gauge costs, five balloons.
    EXPECT_THROW(Check(1), TableException);
    charas[1]->costParsent_ = {30};
    EXPECT_THROW(Check(), TableException);
    charas[1]->costParsent_ = {30, 40};
    charas[0]->assistFukidashi_.pop_back();
    EXPECT_THROW(Check(), TableException);
}

}  // namespace
}  // namespace matchtest
