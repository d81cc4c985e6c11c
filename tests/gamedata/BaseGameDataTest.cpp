// Facility kinds: the parameter formula, raises and counters, the small rules, a new game's
// found kinds and titles, special rows and the 55-byte save record.

#include <gtest/gtest.h>

#include "core/ByteArrayInputStream.h"
#include "draw/Graphics.h"
#include "gamedata/ExplainPainter.h"
#include "gamedata/GameDataFixture.h"
#include "gamedata/TableException.h"

namespace gamedatatest {
namespace {

using game::BaseGameData;

class BaseGameDataTest : public GameDataTest {};

// UpdateParam places each value on the straight line from the level 1 value to the level 5 value,
// in whole numbers. Levels outside 1 to 5 count as the nearer end, so level 0 gives the first
// value and level 9 the last.
TEST_F(BaseGameDataTest, ParameterAtGenreLevel) {
    struct Case {
        int32_t lv1, lv5, level, expected;
    };
    // 10..50 at level 3 is 10 + 40 * 2 / 4 = 30. The division drops the fraction, so 7..8 at level
    // 2 is 7 + 1 / 4, which stays 7. Falling pairs follow the same rule: 50 - 40 / 4 = 40.
    const Case cases[] = {
        {10, 50, 1, 10}, {10, 50, 2, 20}, {10, 50, 3, 30}, {10, 50, 5, 50}, {10, 50, 0, 10},
        {10, 50, 9, 50}, {50, 10, 2, 40}, {7, 8, 2, 7},    {50, 10, 9, 10},
    };
    AddKind({});
    BaseGameData& k = *kinds[0];
    for (const Case& c : cases) {
        k.initParam_[0] = {c.lv1, c.lv5};
        std::array<int32_t, 5> out{};
        k.UpdateParam(out, c.level);
        EXPECT_EQ(out[0], c.expected) << c.lv1 << ".." << c.lv5 << " at " << c.level;
    }
}

// Columns 21 and 22 carry parameter 0 at levels 1 and 5, columns 27 and 28 parameter 3. Both ends
// are equal here, so the genre level has no influence on the expected values.
TEST_F(BaseGameDataTest, RaisesAndCounters) {
    AddKind({{21, "1000"}, {22, "1000"}, {27, "9000"}, {28, "9000"}});
    BaseGameData& k = *kinds[0];
    EXPECT_EQ(k.GetParam(0), 999);  // cut at the maximum when read
    // 9000 + 2000 = 11000 is cut at 9900. The maximum depends on the parameter: parameter 0 above
    // already stops at 999.
    k.AddParam(3, 2000);
    EXPECT_EQ(k.GetParam(3), 9900);
    k.AddParam(3, -5000);  // more than the raise: the raise stays 0
    EXPECT_EQ(k.paramUp_[3], 0);
    EXPECT_EQ(k.GetParam(3), 9000);
    // The index is checked: parameters run from 0 to 4.
    EXPECT_THROW(k.GetParam(5), std::out_of_range);

    k.data_[0] = 99990;
    // 99990 + 20 would be 100010, but the counter stops at 99999. In the other direction it stops
    // at 0.
    k.AddDataParam(0, 20);
    EXPECT_EQ(k.GetDataParam(0), 99999);
    k.AddDataParam(0, -100000);
    EXPECT_EQ(k.GetDataParam(0), 0);
    k.data_[0] = 10;
    // GetVirtualAddData works out a sum without storing it. The sum is cut at the top but not at
    // the bottom: 10 - 20 stays -10, while 10 + 100000 becomes 99999.
    EXPECT_EQ(k.GetVirtualAddData(0, -20), -10);
    EXPECT_EQ(k.GetVirtualAddData(0, 100000), 99999);
    EXPECT_EQ(k.GetDataParam(0), 10);
}

TEST_F(BaseGameDataTest, SmallRules) {
    AddKind({{32, "4&3&2&1"}, {34, "0&0&5&3"}});
    const BaseGameData& k = *kinds[0];
    // The entries 4, 3, 2, 1 of column 32 give 0, 1, 1, 2: a smaller popularity number means a
    // greater affinity, and 3 and 2 share one.
    const int32_t affinity[] = {0, 1, 1, 2};
    for (int32_t g = 0; g < 4; ++g)
        EXPECT_EQ(k.GetGameAffinity(g), affinity[g]);
    EXPECT_THROW(k.GetGameAffinity(4), std::out_of_range);

    struct Need {
        const char* list;
        int32_t id;
    };
    // The position of the first entry above 0 is the id: 1 for "0&2&5", 3 for "0&0&0&4". Position
    // 2 is the exception, since "0&0&5&3" gives 0. A list of zeros and an empty list give 0 as
    // well, so 0 does not tell these cases apart.
    for (const Need& n : {Need{"0&0&5&3", 0}, Need{"0&2&5", 1}, Need{"0&0&0", 0}, Need{"", 0}, Need{"0&0&0&4", 3}}) {
        BaseGameData row(game::TableRow(KindLine(0, {{34, n.list}})));
        EXPECT_EQ(row.GetHscNeedParamId(), n.id) << n.list;
    }
    // Both arrays are indexed by the value of column 11. The values with type 3, which are 1, 3,
    // 5, 6 and 7, are those for which the ExplanationLine test expects something drawn. Only 2 and
    // 4 have an index other than 0.
    const int32_t info[] = {0, 3, 1, 3, 2, 3, 3, 3, 0};
    const int32_t page[] = {0, 0, 1, 0, 2, 0, 0, 0, 0};
    for (int32_t how = 0; how <= 8; ++how) {
        BaseGameData row(game::TableRow(KindLine(0, {{11, std::to_string(how)}})));
        EXPECT_EQ(row.GetInfoType(), info[how]) << how;
        EXPECT_EQ(row.GetInfoTypeIndex(), page[how]) << how;
    }
    // Columns checked where later code indexes with them.
    for (auto [column, value] : {std::pair{16, "3"}, std::pair{33, "1"}, std::pair{39, "10"}}) {
        // Column 33 needs more than one entry, which is why KindLine fills in "1&1". Column 39
        // accepts -1 and, in the SpecialRows test, 2, but not 10. The error comes while the row is
        // built, before a lookup can use the value.
        EXPECT_THROW(BaseGameData(game::TableRow(u"tenantData.txt", 0, KindLine(0, {{column, value}}))),
                     game::TableException)
            << column;
    }
    // CheckTable looks at the whole table and takes the number of popularity entries a kind must
    // have. Kind 0 has four, so it is the new kind 1 that fails for 2.
    AddKind({{32, "1"}});
    EXPECT_THROW(BaseGameData::CheckTable(kinds, 2), game::TableException);  // kind 1 has one popularity
    EXPECT_NO_THROW(BaseGameData::CheckTable(kinds, 1));
}

// Column 15 holds the map-chip id. KindLine's default of -1 means no chip and gives null, while an
// id past the table, here 3 with one chip loaded, throws.
TEST_F(BaseGameDataTest, MapchipOfAKind) {
    AddChip({});
    AddKind({{15, "0"}});
    AddKind({});
    EXPECT_EQ(kinds[0]->GetMapchipData(), chips[0].get());
    EXPECT_EQ(kinds[1]->GetMapchipData(), nullptr);
    kinds[1]->mapchipDataId_ = 3;
    EXPECT_THROW(kinds[1]->GetMapchipData(), tfw::IndexOutOfRangeException);
}

TEST_F(BaseGameDataTest, NewGameAndStateChanges) {
    AddKind({{40, "1"}, {21, "10"}, {22, "50"}});  // found from the start
    AddKind({{38, "3"}});                          // stock without FLAG_INIT
    AddKind({});                                   // locked
    AddKind({{40, "16"}});                         // a road, locked
    // Each kind is first given state 2, a new mark and a raise of 7, so the checks below show that
    // NewGame really resets them and does not just find fresh rows.
    for (auto& k : kinds) {
        k->state_ = 2;
        k->new_ = true;
        k->paramUp_[0] = 7;
        k->NewGame();
    }
    EXPECT_EQ(kinds[0]->state_, 1);
    EXPECT_FALSE(kinds[0]->new_);
    // The raise of 7 is gone and the genre level is back at its start, so the level 1 value 10 of
    // the pair 10..50 remains.
    EXPECT_EQ(kinds[0]->GetParam(0), 10);
    EXPECT_EQ(kinds[1]->state_, 1);
    EXPECT_EQ(kinds[2]->state_, 0);
    // Kinds 0 and 1 get a title each; the two locked kinds get none. Stock in column 38 is enough
    // to open kind 1, and its title starts with those 3 pieces.
    ASSERT_EQ(store.gameDataList_.size(), 2u);
    const game::GameData* plain = game::GameData::GetPlainGameData(1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->haveNum_, 3);
    EXPECT_EQ(plain->setInfo_, game::GameData::SETINFO_PLAIN);

    // Into 1: from 0 or 2 marks new; already in 1 keeps the mark as it was; 0 to 2 does not mark.
    kinds[2]->ChangeState(2);
    EXPECT_FALSE(kinds[2]->new_);
    kinds[2]->ChangeState(1);
    EXPECT_TRUE(kinds[2]->new_);
    // The counter restarts at 0 even when the state stays the same; only the new mark depends on
    // where the change came from.
    kinds[0]->stateCnt_ = 4;
    kinds[0]->ChangeState(1);
    EXPECT_FALSE(kinds[0]->new_);
    EXPECT_EQ(kinds[0]->stateCnt_, 0);

    // A kind received as a reward: found, and a new title of it marked new (a road's too).
    game::GameData& road = BaseGameData::GetGame(3);
    EXPECT_EQ(kinds[3]->state_, 1);
    EXPECT_TRUE(kinds[3]->new_);
    // CreatePlainGameData alone leaves a road's title unmarked, so the mark seen here is set by
    // GetGame.
    EXPECT_TRUE(road.new_);
    EXPECT_EQ(road.setInfo_, game::GameData::SETINFO_PLAIN);
    // The plain title of kind 3 exists by now, so a second reward of the same kind is created as a
    // developed title.
    EXPECT_EQ(BaseGameData::GetGame(3).setInfo_, game::GameData::SETINFO_DEVELOP);
}

// SettingSpecialRows scans the kinds and keeps class-wide pointers to the rows whose flags it
// knows. Rows 0 and 1 carry two flags each to show which one counts. Rows 0 and 2 both name slot 2
// in column 39, but only row 2 is taken as a base road, so it fills gameData_outGround[2]. The
// fixture clears these pointers before the rows go away.
TEST_F(BaseGameDataTest, SpecialRows) {
    AddKind({{40, std::to_string(BaseGameData::FLAG_UFO | BaseGameData::FLAG_TENANT_RACE)}, {39, "2"}});
    AddKind({{40, std::to_string(BaseGameData::FLAG_TENANT_RACE | BaseGameData::FLAG_BASEROAD)}});
    AddKind({{40, std::to_string(BaseGameData::FLAG_BASEROAD)}, {39, "2"}});
    BaseGameData::SettingSpecialRows(kinds);
    EXPECT_EQ(BaseGameData::gameData_ufo, kinds[0].get());
    EXPECT_EQ(BaseGameData::gameData_race, kinds[1].get());  // row 0 took its first bit only
    EXPECT_EQ(BaseGameData::gameData_initBaseRoad, kinds[2].get());
    EXPECT_EQ(BaseGameData::gameData_outGround[2], kinds[2].get());
    EXPECT_EQ(BaseGameData::gameData_oshibori, nullptr);
}

// The record is big-endian: state in 2 bytes, counter in 4, new mark in 1, five parameters and
// five raises of 4 bytes each, one data counter in 4, then genre level and develNum_ in 2 each.
// That makes 2 + 4 + 1 + 20 + 20 + 4 + 2 + 2 = 55.
TEST_F(BaseGameDataTest, SaveRecord) {
    AddKind({});
    BaseGameData& k = *kinds[0];
    k.state_ = 1;
    k.stateCnt_ = 0x01020304;
    k.new_ = true;
    k.param_ = {1, 2, 3, 4, -5};
    k.paramUp_ = {6, 7, 8, 9, 10};
    k.data_[0] = 99999;
    k.genreLv_ = 3;
    k.develNum_ = 40000;  // more than 16 bits hold: kept at 32,767
    tfw::ByteArray block = game::SerializeRows(kinds);
    ASSERT_EQ(block.Size(), BaseGameData::RECORD_SIZE);
    EXPECT_EQ(Hex(block),
              "00 01 01 02 03 04 01 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 ff ff ff fb 00 00 00 06 00 00 "
              "00 07 00 00 00 08 00 00 00 09 00 00 00 0a 00 01 86 9f 00 03 7f ff");

    game::RowList<BaseGameData> loaded;
    // The receiving row has 500 in its own table columns, so reading 1 afterwards proves that the
    // saved parameter won over the table.
    loaded.push_back(std::make_unique<BaseGameData>(game::TableRow(KindLine(0, {{21, "500"}, {22, "500"}}))));
    game::DeserializeRows(loaded, block.Span(), BaseGameData::TABLE);
    EXPECT_EQ(loaded[0]->param_[0], 1);  // taken as saved, not recomputed
    EXPECT_EQ(loaded[0]->develNum_, 32767);
    EXPECT_EQ(loaded[0]->stateCnt_, 0x01020304);
    EXPECT_EQ(game::SerializeRows(loaded), game::SerializeRows(kinds));
}

// Records the explanation line; every unit of text is 6 pixels wide.
class RecordingExplainPainter : public game::ExplainPainter {
public:
    // Bind returns the painter that was bound before, and the destructor binds it again. Painters
    // must therefore end in the reverse order of their creation, as nested scopes do.
    RecordingExplainPainter() : before_(Bind(this)) {}
    ~RecordingExplainPainter() override { Bind(before_); }
    int32_t TextWidth(tfw::ui::Graphics&, const tfw::String& text) override { return 6 * text.Size(); }
    void DrawText(tfw::ui::Graphics&, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override {
        out += "text " + text.ToUtf8() + " " + std::to_string(x) + "," + std::to_string(y) + " anchor " +
               std::to_string(anchor) + "\n";
    }
    void DrawMarkedText(tfw::ui::Graphics&, const tfw::String& text, int32_t x, int32_t y) override {
        out += "marked " + text.ToUtf8() + " " + std::to_string(x) + "," + std::to_string(y) + "\n";
    }
    void DrawIcon(tfw::ui::Graphics&, int32_t mode, int32_t index, int32_t x, int32_t y) override {
        out += "icon " + std::to_string(mode) + "/" + std::to_string(index) + " " + std::to_string(x) + "," +
               std::to_string(y) + "\n";
    }
    void DrawMoney(tfw::ui::Graphics&, int32_t amount, int32_t x, int32_t y) override {
        out += "money " + std::to_string(amount) + " " + std::to_string(x) + "," + std::to_string(y) + "\n";
    }
    tfw::String GenerationName(int32_t id) override { return tfw::String::FromUtf8("gen" + std::to_string(id)); }
    tfw::String GuestParamName(int32_t id) override { return id == 2 ? u"熱意" : u"?"; }
    std::string out;

private:
    ExplainPainter* before_;
};

TEST_F(BaseGameDataTest, ExplanationLine) {
    tfw::ui::Graphics g(nullptr, nullptr);
    // CreatePlainGameData(0) needs kind 0 in the bound table. The kinds that are drawn below are
    // built separately and never enter it.
    GameDataTest::AddKind({});
    game::GameData& title = game::GameData::CreatePlainGameData(0);
    title.name_ = u"Road";
    struct Case {
        const char* name;
        std::map<int, std::string> set;
        const int32_t* price;
        const char* drawn;
    };
    const int32_t price = 300;
    // The line is centred on x = 120: with w = 34 it runs from 120 - 34 = 86 to 120 + 34 = 154.
    // Column 9 set to 0 selects the road text, otherwise column 11 decides. For value 5 a
    // parameter in column 37 selects the recovery text; without one the price is shown, from the
    // pointer if given.
    const Case cases[] = {
        {"road without popular generations", {{9, "0"}}, nullptr, "text Roadです 120,50 anchor 18\n"},
        {"medal exchange", {{9, "1"}, {11, "3"}, {37, "5"}}, nullptr, "text メダルの両替を行います 120,50 anchor 18\n"},
        {"bench", {{9, "1"}, {11, "1"}}, nullptr,
         // w = (18 + 12 + 18 + 21) / 2 = 34
         "text お客の 86,50 anchor 17\nicon 19/2 106,48\nmarked <co=0065FF>熱意</co> 123,50\n"
         "text が回復 154,50 anchor 20\n"},
        {"object that recovers", {{9, "1"}, {11, "5"}, {37, "2"}}, nullptr,
         "text お客の 86,50 anchor 17\nicon 19/2 106,48\nmarked <co=0065FF>熱意</co> 123,50\n"
         "text が回復 154,50 anchor 20\n"},
        {"object with the row's price", {{9, "1"}, {11, "7"}, {27, "150"}, {28, "150"}}, nullptr,
         "text 利用料金 58,50 anchor 17\nmoney 150 178,51\n"},
        {"object with the machine's price", {{9, "1"}, {11, "5"}}, &price,
         "text 利用料金 58,50 anchor 17\nmoney 300 178,51\n"},
        {"view", {{9, "1"}, {11, "6"}}, nullptr,
         // w = (42 + 30 + 19) / 2 = 45
         "icon 18/0 75,48\nmarked <co=0065FF>満足ﾎﾟｲﾝﾄ</co> 92,50\ntext をGET! 165,50 anchor 20\n"},
        {"game machine", {{9, "1"}, {11, "0"}}, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A painter for each case starts with empty output and is unbound at the end of the round,
        // which the last check after the loop relies on.
        RecordingExplainPainter painter;
        game::BaseGameData kind(game::TableRow(KindLine(0, c.set)));
        kind.Draw_explain(g, 50, c.price, title);
        EXPECT_EQ(painter.out, c.drawn);
    }
    // Unbound, nothing is drawn.
    game::BaseGameData kind(game::TableRow(KindLine(0, {{9, "1"}, {11, "3"}})));
    EXPECT_NO_THROW(kind.Draw_explain(g, 50, nullptr, title));
}

}  // namespace
}  // namespace gamedatatest
