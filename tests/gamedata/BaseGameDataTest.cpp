// Facility kinds: the parameter formula, raises and counters, the small rules, a new game's
// found kinds and titles, special rows and the 55-byte save record.

#include <gtest/gtest.h>

#include "core/ByteArrayInputStream.h"
#include "gamedata/GameDataFixture.h"
#include "gamedata/TableException.h"

namespace gamedatatest {
namespace {

using game::BaseGameData;

class BaseGameDataTest : public GameDataTest {};

TEST_F(BaseGameDataTest, ParameterAtGenreLevel) {
    struct Case {
        int32_t lv1, lv5, level, expected;
    };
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

TEST_F(BaseGameDataTest, RaisesAndCounters) {
    AddKind({{21, "1000"}, {22, "1000"}, {27, "9000"}, {28, "9000"}});
    BaseGameData& k = *kinds[0];
    EXPECT_EQ(k.GetParam(0), 999);  // cut at the maximum when read
    k.AddParam(3, 2000);
    EXPECT_EQ(k.GetParam(3), 9900);
    k.AddParam(3, -5000);  // more than the raise: the raise stays 0
    EXPECT_EQ(k.paramUp_[3], 0);
    EXPECT_EQ(k.GetParam(3), 9000);
    EXPECT_THROW(k.GetParam(5), std::out_of_range);

    k.data_[0] = 99990;
    k.AddDataParam(0, 20);
    EXPECT_EQ(k.GetDataParam(0), 99999);
    k.AddDataParam(0, -100000);
    EXPECT_EQ(k.GetDataParam(0), 0);
    k.data_[0] = 10;
    EXPECT_EQ(k.GetVirtualAddData(0, -20), -10);
    EXPECT_EQ(k.GetVirtualAddData(0, 100000), 99999);
    EXPECT_EQ(k.GetDataParam(0), 10);
}

TEST_F(BaseGameDataTest, SmallRules) {
    AddKind({{32, "4&3&2&1"}, {34, "0&0&5&3"}});
    const BaseGameData& k = *kinds[0];
    const int32_t affinity[] = {0, 1, 1, 2};
    for (int32_t g = 0; g < 4; ++g)
        EXPECT_EQ(k.GetGameAffinity(g), affinity[g]);
    EXPECT_THROW(k.GetGameAffinity(4), std::out_of_range);

    struct Need {
        const char* list;
        int32_t id;
    };
    for (const Need& n : {Need{"0&0&5&3", 0}, Need{"0&2&5", 1}, Need{"0&0&0", 0}, Need{"", 0}, Need{"0&0&0&4", 3}}) {
        BaseGameData row(game::TableRow(KindLine(0, {{34, n.list}})));
        EXPECT_EQ(row.GetHscNeedParamId(), n.id) << n.list;
    }
    const int32_t info[] = {0, 3, 1, 3, 2, 3, 3, 3, 0};
    const int32_t page[] = {0, 0, 1, 0, 2, 0, 0, 0, 0};
    for (int32_t how = 0; how <= 8; ++how) {
        BaseGameData row(game::TableRow(KindLine(0, {{11, std::to_string(how)}})));
        EXPECT_EQ(row.GetInfoType(), info[how]) << how;
        EXPECT_EQ(row.GetInfoTypeIndex(), page[how]) << how;
    }
    // Columns checked where later code indexes with them.
    for (auto [column, value] : {std::pair{16, "3"}, std::pair{33, "1"}, std::pair{39, "10"}}) {
        EXPECT_THROW(BaseGameData(game::TableRow(u"tenantData.txt", 0, KindLine(0, {{column, value}}))),
                     game::TableException)
            << column;
    }
    AddKind({{32, "1"}});
    EXPECT_THROW(BaseGameData::CheckTable(kinds, 2), game::TableException);  // kind 1 has one popularity
    EXPECT_NO_THROW(BaseGameData::CheckTable(kinds, 1));
}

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
    for (auto& k : kinds) {
        k->state_ = 2;
        k->new_ = true;
        k->paramUp_[0] = 7;
        k->NewGame();
    }
    EXPECT_EQ(kinds[0]->state_, 1);
    EXPECT_FALSE(kinds[0]->new_);
    EXPECT_EQ(kinds[0]->GetParam(0), 10);
    EXPECT_EQ(kinds[1]->state_, 1);
    EXPECT_EQ(kinds[2]->state_, 0);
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
    kinds[0]->stateCnt_ = 4;
    kinds[0]->ChangeState(1);
    EXPECT_FALSE(kinds[0]->new_);
    EXPECT_EQ(kinds[0]->stateCnt_, 0);

    // A kind received as a reward: found, and a new title of it marked new (a road's too).
    game::GameData& road = BaseGameData::GetGame(3);
    EXPECT_EQ(kinds[3]->state_, 1);
    EXPECT_TRUE(kinds[3]->new_);
    EXPECT_TRUE(road.new_);
    EXPECT_EQ(road.setInfo_, game::GameData::SETINFO_PLAIN);
    EXPECT_EQ(BaseGameData::GetGame(3).setInfo_, game::GameData::SETINFO_DEVELOP);
}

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
    loaded.push_back(std::make_unique<BaseGameData>(game::TableRow(KindLine(0, {{21, "500"}, {22, "500"}}))));
    game::DeserializeRows(loaded, block.Span(), BaseGameData::TABLE);
    EXPECT_EQ(loaded[0]->param_[0], 1);  // taken as saved, not recomputed
    EXPECT_EQ(loaded[0]->develNum_, 32767);
    EXPECT_EQ(loaded[0]->stateCnt_, 0x01020304);
    EXPECT_EQ(game::SerializeRows(loaded), game::SerializeRows(kinds));
}

}  // namespace
}  // namespace gamedatatest
