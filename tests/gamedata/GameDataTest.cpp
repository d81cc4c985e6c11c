// Game titles: number searches, plain and developed titles, stock, costs, the work title and
// save block 16 (golden bytes, round trip, bad blocks).

#include <gtest/gtest.h>

#include "gamedata/GameDataFixture.h"
#include "gamedata/TableException.h"

namespace gamedatatest {
namespace {

using game::GameData;

class GameDataTitleTest : public GameDataTest {
protected:
    GameDataTitleTest() {
        // Kind 0 is an ordinary facility and kind 1 a road (flag 16). Column 18 becomes the build
        // cost, 19 is the base of the development cost, and 31 is copied to upKeepAround_.
        AddKind({{18, "30000"}, {19, "1000"}, {31, "12"}, {21, "100"}, {22, "500"}});
        AddKind({{18, "1990"}, {19, "39"}, {40, "16"}});
    }
    // Puts a title with hand-picked numbers into the store, so the number searches can be tested
    // on lists with gaps.
    GameData& Add(int kind, int32_t uid, int32_t serial) {
        auto t = std::make_unique<GameData>(*kinds[static_cast<size_t>(kind)]);
        t->uid_ = uid;
        t->gameDataUid_ = serial;
        return store.AddGameData(std::move(t));
    }
};

TEST_F(GameDataTitleTest, NumbersAndPlainTitles) {
    EXPECT_EQ(GameData::GetGameDataUniqueId(), 0);
    Add(0, 0, 0);
    Add(1, 1, 0);
    Add(1, 3, 1);
    // The search takes the lowest free number: 0, 1 and 3 are in use, so the answer is 2. The
    // second number is counted within one kind, giving 1 for kind 0 and 2 for kind 1.
    EXPECT_EQ(GameData::GetGameDataUniqueId(), 2);
    EXPECT_EQ(GameData::GetGameDataGameUniqueId(*kinds[0]), 1);
    EXPECT_EQ(GameData::GetGameDataGameUniqueId(*kinds[1]), 2);
    // Emptied so that the titles below start again from number 0.
    store.gameDataList_.clear();

    GameData& first = GameData::CreatePlainGameData(0);
    EXPECT_EQ(first.setInfo_, GameData::SETINFO_PLAIN);
    EXPECT_TRUE(first.new_);
    EXPECT_EQ(first.name_, tfw::String("Title"));
    EXPECT_EQ(first.buildCost_, 30000);
    EXPECT_EQ(first.upKeepAround_, 12);
    EXPECT_EQ(first.GetParam(0), 100);
    GameData& road = GameData::CreatePlainGameData(1);
    EXPECT_FALSE(road.new_);  // roads carry no new mark
    GameData& second = GameData::CreatePlainGameData(0);
    // Only the first title of a kind is the plain one; a later one becomes a developed title,
    // although the same method creates it.
    EXPECT_EQ(second.setInfo_, GameData::SETINFO_DEVELOP);
    EXPECT_EQ(GameData::GetPlainGameData(0), &first);
    EXPECT_EQ(second.uid_, 2);
    EXPECT_EQ(second.gameDataUid_, 1);
    // The list stays sorted by kind: the second title of kind 0 comes before the road.
    EXPECT_EQ(store.gameDataList_[1].get(), &second);
    EXPECT_EQ(GameData::GetGameDataFromUId(1), &road);
    EXPECT_EQ(GameData::GetGameDataFromUId(9), nullptr);
    EXPECT_THROW(GameData::CreatePlainGameData(2), tfw::IndexOutOfRangeException);
}

TEST_F(GameDataTitleTest, StockParametersAndCosts) {
    GameData& t = GameData::CreatePlainGameData(0);
    t.haveNum_ = 2;
    // Taking 3 from a stock of 2 leaves 0, not -1.
    t.SubNum(3);
    EXPECT_EQ(t.haveNum_, 0);
    t.AddParam(0, 950);
    EXPECT_EQ(t.GetParam(0), 100);  // raises wait for the next recomputation
    // CopyBaseGameDataParam adds the raise to the kind's value: 100 + 950 = 1050, cut at 999.
    t.CopyBaseGameDataParam();
    EXPECT_EQ(t.GetParam(0), 999);
    t.AddParam(0, -2000);
    EXPECT_EQ(t.paramUp_[0], 0);
    t.AddGenerationPopuar(5, -3);
    EXPECT_EQ(t.generationUp_[5], 0);
    EXPECT_THROW(t.AddGenerationPopuar(6, 1), std::out_of_range);
    // The raise is back at 0, but param_ was not computed again and still holds 999. GetParamEva
    // puts param_ through the curve tested as ConvertGameEva, so 100 gives 273.
    EXPECT_EQ(t.GetParamEva(0), 999);
    t.param_[0] = 100;
    EXPECT_EQ(t.GetParamEva(0), 273);
}

TEST_F(GameDataTitleTest, CostFormulas) {
    GameData& a = GameData::CreatePlainGameData(0);
    GameData& b = GameData::CreatePlainGameData(1);
    a.develItemList_ = {1, 2, 3};
    b.develItemList_ = {1, 2, 3};
    // The amounts fit a surcharge of 5 percent per item, cut to a whole number before it is
    // multiplied: 1000 + 3 * 50 = 1150 and 39 + 3 * 1 = 42. Cutting only at the end would give 44
    // for the road.
    EXPECT_EQ(a.GetDevelCost(), 1150);
    EXPECT_EQ(b.GetDevelCost(), 42);

    // The values fit 5 + points / 60 with a limit of 99: 5600 / 60 is 93, which gives 98, and 6000
    // would give 105. The points are read from the kind, not from the title.
    const std::pair<int32_t, int32_t> capacity[] = {{0, 5}, {6000, 99}, {5600, 98}};
    for (auto [points, expected] : capacity) {
        kinds[0]->data_[0] = points;
        EXPECT_EQ(a.GetDevelCapacity(), expected) << points;
    }

    EXPECT_EQ(a.GetActivityJoinCost(), 1500);
    EXPECT_EQ(b.GetActivityJoinCost(), 0);
    AddHsc("0\tChallenge\t0\t10\t5\t100\t0");
    // A challenge of rank 2 triples the cost, 3 * 1500 = 4500; with rank 0 the row changes
    // nothing.
    hsc[0]->rank_ = 2;
    EXPECT_EQ(a.GetActivityJoinCost(), 4500);
    hsc[0]->rank_ = 0;
    EXPECT_EQ(a.GetActivityJoinCost(), 1500);

    a.develItemList_ = {1, 2, 3, 4, 5};
    EXPECT_EQ(a.GetGameRecycleGenrePoint(), 3);
    // A title that the store counts as shown is worth one point more.
    store.shownUids_.insert(a.uid_);
    EXPECT_EQ(a.GetGameRecycleGenrePoint(), 4);
}

TEST_F(GameDataTitleTest, WorkTitle) {
    EXPECT_EQ(GameData::Get_develGameData(), nullptr);
    GameData& source = GameData::CreatePlainGameData(1);
    GameData& work = GameData::Create_develGameData();
    EXPECT_TRUE(work.IsLocationTestGameData());
    // A fresh work title refers to kind 0 until Copy_develGameData gives it the kind of its
    // source.
    EXPECT_EQ(work.baseGameDataId_, 0);
    EXPECT_EQ(GameData::Get_develGameData(), &work);
    source.name_ = u"Sequel";
    source.param_[2] = 77;
    source.genderUp_ = {3, 4};
    source.develItemList_ = {9};
    GameData::Copy_develGameData(source);
    EXPECT_EQ(work.name_, tfw::String("Sequel"));
    EXPECT_EQ(work.baseGameDataId_, 1);
    EXPECT_EQ(work.param_[2], 77);
    EXPECT_EQ(work.genderUp_[1], 4);
    // The work title takes over the name, kind, parameters and gender values but not the item
    // list.
    EXPECT_TRUE(work.develItemList_.empty());

    GameData target(*kinds[0]);
    target.develItemList_ = {1};
    // CopyDevelParam differs here: the source's items are appended to those the target already
    // has.
    GameData::CopyDevelParam(target, source);
    EXPECT_EQ(target.param_[2], 77);
    EXPECT_EQ(target.develItemList_, (std::vector<int32_t>{1, 9}));
}

TEST_F(GameDataTitleTest, SaveBlock) {
    GameData& t = GameData::CreatePlainGameData(0);
    t.name_ = u"abc";
    t.develItemList_ = {4, 7};
    t.haveNum_ = 40000;           // beyond 16 bits: kept at 32,767
    t.generationUp_[0] = -40000;  // and at -32,768
    t.stateCnt_ = 2;
    const tfw::ByteArray one = [&] {
        tfw::ByteArrayOutputStream out;
        t.Serialize(out);
        return out.ToByteArray();
    }();
    // The length is not fixed: it holds for a name of three letters and two items. Both carry
    // their count in front, the name in 4 bytes and the items in 2.
    ASSERT_EQ(one.Size(), 106);
    EXPECT_EQ(Hex(one),
              "00 00 00 00 00 02 01 00 00 00 03 61 62 63 00 00 00 00 00 00 00 00 00 08 00 00 00 05 7f ff 00 00 00 "
              "64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 04 00 07 00 00 00 00 00 "
              "00 75 30 00 00 00 0c");

    GameData::CreatePlainGameData(1).flagInfo_ = GameData::FLAGINFO_DEVELDATA;
    const tfw::ByteArray block = GameData::SerializeList(store.gameDataList_);
    // The block opens with the number of titles in two bytes, high byte first.
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 2);
    game::RowList<GameData> loaded = GameData::DeserializeList(block.Span());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->haveNum_, 32767);
    EXPECT_EQ(loaded[0]->develItemList_, (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(GameData::SerializeList(loaded), block);  // save, load, save: the same bytes

    struct Bad {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> longer(block.Span().begin(), block.Span().end());
    longer.push_back(0);
    // The last field of a title has 4 bytes, so cutting one off makes the final read ask for 4 and
    // get 3.
    std::vector<uint8_t> shorter(block.Span().begin(), block.Span().end() - 1);
    std::vector<uint8_t> badKind(block.Span().begin(), block.Span().end());
    // The offset adds up what comes first: 2 for the count, 4 + 2 + 1 of fixed fields, 7 for the
    // name (4 for its length and 3 for "abc"), 4 more, and 1 to reach the low byte of the kind id.
    // It moves if the name above changes.
    badKind[2 + 4 + 2 + 1 + 7 + 4 + 1] = 9;  // kind id of title 0
    // The count is signed, so ff ff reads as -1. A correct count with bytes left over is refused
    // too, and kind 9 fails because the table holds just two kinds.
    const Bad bad[] = {
        {{0xff, 0xff}, "game titles: negative count -1"},
        {{0}, "game titles: count: request[2] read[1]"},
        {longer, "game titles: 1 bytes after the last of 2 titles"},
        {shorter, "game titles: row 1: save record: request[4] read[3]"},
        {badKind, "game titles: row 0: facility kind 9 is not in tenantData.txt"},
    };
    for (const Bad& b : bad) {
        try {
            GameData::DeserializeList(b.bytes);
            ADD_FAILURE() << b.message;
        } catch (const game::TableException& e) {
            EXPECT_EQ(e.Message(), tfw::String(b.message));
        }
    }
}

}  // namespace
}  // namespace gamedatatest
