// Records, points, the save block and the month window of the store state.

#include <gtest/gtest.h>

#include <vector>

#include "UserDataStoreFixture.h"
#include "core/Exception.h"
#include "shell/AppData.h"

namespace game::test {
namespace {

TEST_F(UserDataStore, NewStoreStartsWithItsCreationValues) {
    const UserData& u = *udat_;
    EXPECT_EQ(u.heartNum_, 30);
    EXPECT_EQ(u.develPointNum_, 10);
    EXPECT_EQ(u.nowRank_, 0);
    EXPECT_EQ(u.appear_rate, 50);
    EXPECT_EQ(u.actMeter_, (std::array<int32_t, 4>{0, 0, 1, 1}));
    EXPECT_EQ(u.shopMeter_, (std::array<int32_t, 3>{0, 0, 1}));
    EXPECT_EQ(u.develParam_[UserData::DEVELPARAM_ITEM1], -1);
    EXPECT_EQ(u.grGuestAry_, (std::array<int32_t, 3>{-1, -1, -1}));
}

// Both kinds of points stay within 0 and 999: 990 + 20 stops at 999 and 5 - 8 at 0. The
// development points reach 999 exactly with 995 + 4, and one more changes nothing.
TEST_F(UserDataStore, PointsStopAtTheirLimits) {
    UserData& u = *udat_;
    u.heartNum_ = 990;
    u.AddHeart(20);
    EXPECT_EQ(u.heartNum_, 999);
    u.heartNum_ = 5;
    u.SubHeart(8);
    EXPECT_EQ(u.heartNum_, 0);
    u.develPointNum_ = 995;
    u.AddDevelPoint(4);
    EXPECT_EQ(u.develPointNum_, 999);
    u.AddDevelPoint(1);
    EXPECT_EQ(u.develPointNum_, 999);
}

// A mask of several flags is true as soon as one of them is set, so asking for two does not mean
// that both are on. Switching off a flag that was not set must leave the others alone.
TEST_F(UserDataStore, EventFlagsTestAnyBitAndClearOnlyTheirOwn) {
    UserData& u = *udat_;
    u.OnEventFlg(UserData::EVENTFLG_MENU_SHOP);
    EXPECT_TRUE(u.ChEventFlg(UserData::EVENTFLG_MENU_SHOP | UserData::EVENTFLG_MENU_RIVAL));
    EXPECT_FALSE(u.ChEventFlg(UserData::EVENTFLG_MENU_RIVAL));
    u.OffEventFlg(UserData::EVENTFLG_MENU_RIVAL);
    EXPECT_EQ(u.eventActFlg_, UserData::EVENTFLG_MENU_SHOP);
}

TEST_F(UserDataStore, ActivityMeterRisesSeveralLevelsAndStopsAt99) {
    UserData& u = *udat_;
    // One call can cross several levels: 102 points pay 40 for level 1 and 57 for level 2, and the
    // 5 left over count towards the next level.
    u.AddActivityMeter(0, 40 + 57 + 5);  // level 1 needs 40, level 2 needs 57
    EXPECT_EQ(u.actMeter_[UserData::ACTM_LV], 3);
    EXPECT_EQ(u.actMeter_[UserData::ACTM_VALUE], 5);
    u.AddActivityMeter(0, 1000000);
    EXPECT_EQ(u.actMeter_[UserData::ACTM_LV], 99);
    // The sum goes on counting past the last level, so it holds all the points given and not just
    // those that bought levels.
    EXPECT_EQ(u.actMeter_[UserData::ACTM_VALUESUM], 1000000 + 102);
}

// Months run from 0 to 11 and kinds from 0 to 4. In an entry, index 0 collects income and index 1
// expense, both as positive amounts. Month 12 and kind 5 are the first values outside and must
// throw instead of writing past the table.
TEST_F(UserDataStore, BooksLandInTheirMonthAndKind) {
    UserData& u = *udat_;
    u.RecordAddMoney(11, UserData::RECORD_ID_SHOP, int64_t{300});
    u.RecordSubMoney(11, UserData::RECORD_ID_SHOP, int64_t{120});
    EXPECT_EQ(u.records_[11][UserData::RECORD_ID_SHOP][0], 300);
    EXPECT_EQ(u.records_[11][UserData::RECORD_ID_SHOP][1], 120);
    EXPECT_THROW(u.RecordAddMoney(12, 0, int64_t{1}), tfw::Exception);
    EXPECT_THROW(u.RecordAddMoney(0, 5, int64_t{1}), tfw::Exception);
    u.RecordReset();
    EXPECT_EQ(u.records_[11][UserData::RECORD_ID_SHOP][0], 0);
}

TEST_F(UserDataStore, PopularityOfAnEmptyStoreIsTheActivityBonus) {
    UserData& u = *udat_;
    // There is nothing else in this store that draws guests, so the total is the bonus alone. The
    // result and its parts are also found in static fields, which are shared by all stores.
    u.AddPopularActBonus(70);
    EXPECT_EQ(u.GetStorePopular(), 70);
    EXPECT_EQ(UserData::save_storePopular_, 70);
    EXPECT_EQ(UserData::storePopularData_[UserData::STOREPOPULAR_ACTBONUS], 70);
}

// --- Save block -------------------------------------------------------------------------------

TEST_F(UserDataStore, EmptyListsGiveTheFixedSizeAndReadBackEmpty) {
    const tfw::ByteArray bytes = Save(*udat_);
    // The size of a store whose lists are all empty. The mid-game test adds its list entries to
    // this number, so a new saved field changes both.
    EXPECT_EQ(bytes.Length(), 2252);
    UserData other;
    // The receiving store gets entries first, so the checks show that loading an empty list clears
    // what was there instead of adding to it.
    other.benchTask_.AddElement({1, 2});
    other.tHoldList_.AddElement(guests_[1].get());
    Load(other, bytes);
    EXPECT_EQ(other.benchTask_.Size(), 0);
    EXPECT_EQ(other.tHoldList_.Size(), 0);
    EXPECT_EQ(other.heartNum_, 30);
}

// A store in the middle of a game: every list holds entries.
void FillMidGame(UserData& u, RowList<GuestData>& guests, RowList<ItemData>& items) {
    u.nowRank_ = 2;
    u.monthWindowState_ = UserData::MWSTATE_POPULAR;
    u.monthWindowStateCnt_ = 12;
    u.records_[3][2][1] = 4500;
    // The last cell of the table with a negative number: a table cut short or a lost sign would
    // show up when the store is saved again.
    u.tpplay_stock[29][9] = -7;
    u.tpClear_[1][6][1] = 40000;  // kept as a short
    u.benchTask_.AddElement({5, 3});
    u.heartNum_ = 999;
    u.develPointNum_ = 999;
    // Row 2 goes in before row 0, so a list that came back in table order would differ from the
    // saved bytes.
    u.tHoldList_.AddElement(guests[2].get());
    u.tHoldList_.AddElement(guests[0].get());
    u.activityCapList_.AddElement(guests[3].get());
    u.autoDoorList_.AddElement({14, 2, 1, 10, 0});
    u.monthDispDataHighFlg_[4] = true;
    u.isTmJoin_exhibitionMatch_ = true;
    std::array<std::array<int32_t, 15>, 2> devel{};
    devel[1][14] = 77;
    u.develBtmItemList_.AddElement(devel);
    u.develRoadItemList.AddElement({1, 2, 3, 4, 5, 6, 7, 8});
    std::array<int32_t, UserData::D_ENTRY_LEN> d{};
    d[UserData::D_YEAR] = 3;
    d[UserData::D_RANK_MONTH + 5] = 11;
    u.dList_.AddElement(d);
    d[UserData::D_YEAR] = 4;
    u.dList_.AddElement(d);
    u.locationTestParamList_.AddElement({1, 0, 0, 0, 0, 0, 0, 90});
    // These entries are the last four bytes of the block, two for each item's row number. The test
    // of bad blocks relies on that when it overwrites one of them.
    u.creanItemAutoStockList_.AddElement(items[2].get());
    u.creanItemAutoStockList_.AddElement(items[0].get());
}

TEST_F(UserDataStore, MidGameStoreResavesByteIdentically) {
    FillMidGame(*udat_, guests_, items_);
    const tfw::ByteArray first = Save(*udat_);
    // The fixed size plus the list entries, in the order they are filled: one bench task (4), two
    // held guests (2 x 2), one activity guest (2), one door of five shorts (10), 30 ints of
    // development items (120), eight ints of road items (32), two history entries (2 x 68), one
    // location test of eight ints (32) and two stock items (2 x 2). That is 2252 + 344 = 2596
    // bytes.
    EXPECT_EQ(first.Length(), 2252 + 4 + 2 * 2 + 2 + 10 + 120 + 32 + 2 * 68 + 32 + 2 * 2);
    UserData other;
    Load(other, first);
    // Comparing the bytes of a second save covers every saved field at once, while the checks
    // after it name single values to make a failure easier to place.
    EXPECT_EQ(Bytes(Save(other)), Bytes(first));
    EXPECT_EQ(other.heartNum_, 999);
    // 40000 does not fit a signed short, so the two saved bytes read back as -25536.
    EXPECT_EQ(other.tpClear_[1][6][1], 40000 - 65536);  // a short comes back sign-extended
    ASSERT_EQ(other.creanItemAutoStockList_.Size(), 2);
    // Guests and items are saved as row numbers and looked up again in the bound table, so the
    // loaded list points to the very same object.
    EXPECT_EQ(other.creanItemAutoStockList_.ElementAt(0), items_[2].get());
    EXPECT_EQ(other.dList_.ElementAt(1)[UserData::D_YEAR], 4);
    EXPECT_EQ(other.dList_.ElementAt(0)[UserData::D_RANK_MONTH + 5], 11);
}

TEST_F(UserDataStore, BooleanByteOfTwoReadsFalse) {
    udat_->isTmJoin_exhibitionMatch_ = true;
    std::vector<uint8_t> bytes = Bytes(Save(*udat_));
    // Row 21 sits right after the high flags of row 19 and the two shorts of row 20.
    const size_t at = 2 + 20 + 480 + 8 + 1200 + 56 + 2 + 4 + 12 + 2 + 124 + 8 + 16 + 2 + 28 + 2 + 4 + 176 + 11 + 4;
    // Confirms that the offset found the flag set above. It holds for a store with empty lists,
    // because any list entry saved earlier in the block would push the byte further on.
    ASSERT_EQ(bytes.at(at), 1);
    bytes[at] = 2;
    UserData other;
    Load(other, tfw::ByteArray(bytes));
    EXPECT_FALSE(other.isTmJoin_exhibitionMatch_);
}

// A load either succeeds as a whole or leaves the store as it was. The bad row number stands
// almost at the end of the block, so nearly everything has been read by the time it is found, and
// still nothing may have been taken over.
TEST_F(UserDataStore, BadBlockFailsAndChangesNothing) {
    FillMidGame(*udat_, guests_, items_);
    const std::vector<uint8_t> good = Bytes(Save(*udat_));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // A single missing byte is enough to fail, here in the last item of the last list.
    cases.push_back({"ends early", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> negative = good;
    // No clerk was added, so the count's low byte is 0 and the two bytes now read -256.
    negative[0] = 0xFF;  // clerk count -1 ... -256
    cases.push_back({"negative count", negative});
    std::vector<uint8_t> badRow = good;
    badRow[good.size() - 3] = 9;  // the first auto-stock item names row 9 of 3
    cases.push_back({"row outside the table", badRow});
    for (const Case& c : cases) {
        UserData target;
        // Values that differ from both a new store and the saved one, so a partial load cannot go
        // unnoticed.
        target.heartNum_ = 123;
        target.benchTask_.AddElement({8, 8});
        EXPECT_THROW(Load(target, tfw::ByteArray(c.bytes)), tfw::Exception) << c.what;
        EXPECT_EQ(target.heartNum_, 123) << c.what;
        EXPECT_EQ(target.benchTask_.Size(), 1) << c.what;
    }
}

// Clerks are loaded as positions first and turned into people by DeserializeFinal. Position -1 is
// skipped without an error, while a position that nobody holds throws, so the list cannot end up
// with a missing person.
TEST_F(UserDataStore, ClerkPositionsRelinkAndAnUnknownOneFails) {
    UserData u;
    u.deserialize_clerkList_ = {-1};
    u.DeserializeFinal();
    EXPECT_EQ(u.clerkList_.Size(), 0);
    u.deserialize_clerkList_ = {0};  // nobody in the world
    EXPECT_THROW(u.DeserializeFinal(), tfw::Exception);
}

// --- Month window -----------------------------------------------------------------------------

TEST_F(UserDataStore, MonthWindowOpensAtItsPassAndPagesThrough) {
    UserData& u = *udat_;
    // The sum is income less expense: 0 - 500 = -500. The shop's 900 is booked in the same month
    // but left out, so the total in the window can differ from that of the books.
    u.records_[0][UserData::RECORD_ID_GAMEMACHINE] = {0, 500};
    u.records_[0][UserData::RECORD_ID_SHOP] = {900, 0};  // not in the window
    // One pass too early: the window opens at 1457, and its figures are gathered in that same
    // call.
    u.UpdateMonthWindow(1456);
    EXPECT_EQ(u.monthWindowState_, UserData::MWSTATE_NOTDISP);
    u.UpdateMonthWindow(1457);
    EXPECT_EQ(u.monthWindowState_, UserData::MWSTATE_INCOME);
    EXPECT_EQ(u.monthDispData_[UserData::MDISP_SUM], -500);
    EXPECT_EQ(u.monthDispData_[UserData::MDISP_CHARADATAID], 0);
    EXPECT_EQ(u.upKeep_[UserData::UPKEEPIDX_CHARA], 0);
    EXPECT_EQ(u.monthDispData_[UserData::MDISP_POPU_MSGID], 100);  // unchanged popularity
    int32_t passes = 0;
    // Counts the passes the income page lasts, which must match the 70 held in the state time
    // table. The loop ends when the page changes by itself.
    while (u.monthWindowState_ == UserData::MWSTATE_INCOME) {
        u.UpdateMonthWindow(1458 + passes);
        ++passes;
    }
    EXPECT_EQ(passes, 70);
    EXPECT_EQ(u.monthWindowState_, UserData::MWSTATE_POPULAR);
    // The skip takes effect at the next update and closes the window from the page it is on,
    // without waiting for that page's time to run out.
    u.SetMonthWindowSkip(true);
    u.UpdateMonthWindow(1600);
    EXPECT_EQ(u.monthWindowState_, UserData::MWSTATE_NOTDISP);
}

// The first 100 becomes the high but is not flagged, because there was no earlier high above 0 to
// beat. The later 150 beats 100, so it is stored and flagged.
TEST_F(UserDataStore, HighsAreFlaggedOnlyOverAnEarlierPositiveHigh) {
    UserData& u = *udat_;
    u.records_[0][0] = {100, 0};
    u.SetMWData();
    EXPECT_EQ(u.monthDispDataHigh_[UserData::MDISP_ADD], 100);
    EXPECT_FALSE(u.monthDispDataHighFlg_[UserData::MDISP_ADD]);
    EXPECT_EQ(u.monthSellTop, 100);
    u.records_[0][0] = {150, 0};
    u.SetMWData();
    EXPECT_TRUE(u.monthDispDataHighFlg_[UserData::MDISP_ADD]);
    EXPECT_EQ(u.monthSellTop, 150);
}

TEST_F(UserDataStore, PopularityRiseGivesAPraiseComment) {
    UserData& u = *udat_;
    // The first call records the popularity to compare with. Without it the rise of 10 would have
    // no earlier month to be measured from.
    u.SetMWData();
    u.AddPopularActBonus(10);
    u.SetMWData();
    EXPECT_EQ(u.monthDispData_[UserData::MDISP_POPU_ADD], 10);
    // Ids 0 to 2 are the three comments for a rise. An unchanged popularity gives 100 instead, as
    // the month window test shows.
    EXPECT_LT(u.monthDispData_[UserData::MDISP_POPU_MSGID], 3);
}

// --- Setting ----------------------------------------------------------------------------------

TEST_F(UserDataStore, SettingTwiceEqualsOnce) {
    // Item 1 belongs on the plain list. Item 2 has the same start flag but is food, so it goes on
    // the sweets list, and it is the trophy as well.
    items_[1]->flag_ = ItemData::FLAG_UFO_INIT;
    items_[2]->flag_ = ItemData::FLAG_UFO_INIT | ItemData::FLAG_TROPHY;
    items_[2]->category_ = ItemData::CATEGORY_FOOD;
    guests_[3]->charaType_ = GuestData::CHARATYPE_PASSER;
    udat_->Setting();
    udat_->Setting();
    // Setting fills static lists, so a version that appended without emptying them first would
    // hold each item twice after the second call.
    EXPECT_EQ(ItemData::ufoInitList, std::vector<ItemData*>{items_[1].get()});
    EXPECT_EQ(ItemData::ufoSweetInitList, std::vector<ItemData*>{items_[2].get()});
    EXPECT_EQ(ItemData::itemData_trophy_, items_[2].get());
    EXPECT_EQ(GuestData::passerData_, guests_[3].get());
    EXPECT_EQ(AppData::EFFECT_DATA()[AppData::EFID_DISP_FIREBAR][AppData::ED_END], 58);
    // With the flag gone the trophy must turn null. Keeping the old pointer would name an item
    // that is no longer one.
    items_[2]->flag_ = 0;
    udat_->Setting();
    EXPECT_EQ(ItemData::itemData_trophy_, nullptr);
    // These statics point to items and guests of this fixture, which are destroyed after the test,
    // so they are emptied before that.
    ItemData::ufoInitList.clear();
    ItemData::ufoSweetInitList.clear();
    GuestData::passerData_ = nullptr;
    AppData::SetFirebarEnd(0);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// --- Clerks, clear points, shop meter, trade --------------------------------------------------

class UserDataTrade : public UserDataStore {
protected:
    // Puts a plain number in place of the game's money. The store reads it through the first
    // function and reports signed changes through the second, which books them under month 0.
    void SetUp() override {
        UserDataStore::SetUp();
        udat_->SetMoneyBook({[this] { return money_; },
                             [this](int64_t d, int32_t kind) {
                                 money_ += d;
                                 if (d >= 0)
                                     udat_->RecordAddMoney(0, kind, d);
                                 else
                                     udat_->RecordSubMoney(0, kind, -d);
                             }});
    }
    int64_t money_ = 100000;
};

// An item stops at 999 pieces. Buying 5 with 997 in stock moves 2, and 2 x 150 = 300 is paid.
// Selling 10 with 3 in stock moves 3. The unit price is cut to whole money before it is
// multiplied, so the sale brings 3 x 37 = 111 and not 112.
TEST_F(UserDataTrade, BuyingAndSellingBookOnlyThePiecesMoved) {
    ItemData& item = *items_[0];
    item.price_ = 150;
    item.haveNum_ = 997;
    EXPECT_EQ(udat_->BuyItem2(item, 5), 2);
    EXPECT_EQ(item.haveNum_, 999);
    EXPECT_EQ(money_, 100000 - 300);
    EXPECT_EQ(udat_->records_[0][UserData::RECORD_ID_SHOP][1], 300);
    item.haveNum_ = 3;
    EXPECT_EQ(udat_->SellItem2(item, 10), 3);
    EXPECT_EQ(item.haveNum_, 0);
    EXPECT_EQ(money_, 100000 - 300 + 3 * 37);  // 150 / 4 a piece
    EXPECT_EQ(udat_->records_[0][UserData::RECORD_ID_SHOP][0], 111);
}

TEST_F(UserDataTrade, ADealReportsThePiecesThatMovedAtItsUnitPriceAndNothingWhenNoneMoved) {
    struct Deal {
        int32_t pieces, price;
        bool purchase;
    };
    std::vector<Deal> deals;
    // The hook is static and its function refers to the local list, so it must not stay set beyond
    // this test.
    UserData::onShopDeal = [&](ItemData&, int32_t price, int32_t pieces, bool purchase) {
        deals.push_back({pieces, price, purchase});
    };
    ItemData& item = *items_[0];
    item.price_ = 150;
    item.haveNum_ = 997;
    udat_->BuyItem2(item, 5);
    udat_->BuyItem2(item, 1);  // full: nothing moves, nothing is shown
    udat_->SellItem2(item, 3);
    item.haveNum_ = 0;
    // Nothing is in stock, so this sale is not reported either, and two deals remain out of four
    // calls.
    udat_->SellItem2(item, 2);
    // Taken out before the ASSERT below, which would leave the test at once on a failure and keep
    // a hook that refers to a list already gone.
    UserData::onShopDeal = nullptr;
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_EQ(deals[0].pieces, 2);
    EXPECT_EQ(deals[0].price, 150);
    EXPECT_TRUE(deals[0].purchase);
    EXPECT_EQ(deals[1].pieces, 3);
    EXPECT_EQ(deals[1].price, 37);
    EXPECT_FALSE(deals[1].purchase);
}

// Level 1 needs 10 points, so 12 give level 2 with 2 left over. Another 8 bring the value to 10,
// which is not enough for the next step, as level 2 needs more. The sum keeps all 20.
TEST_F(UserDataTrade, ShopMeterLevelsUpByItsSteps) {
    udat_->AddShopMeter(12);
    EXPECT_EQ(udat_->shopMeter_[UserData::SHOPM_LV], 2);
    EXPECT_EQ(udat_->shopMeter_[UserData::SHOPM_VALUE], 2);
    udat_->AddShopMeter(8);
    EXPECT_EQ(udat_->shopMeter_[UserData::SHOPM_LV], 2);
    EXPECT_EQ(udat_->shopMeter_[UserData::SHOPM_VALUE], 10);
    EXPECT_EQ(udat_->shopMeter_[UserData::SHOPM_VALUESUM], 20);
}

TEST_F(UserDataTrade, ClerkCapacityFollowsTheRank) {
    // Null entries are enough, so the answer has to come from the length of the list and must not
    // look at the clerks. Five already fill rank 0, while rank 5 still has room for them and is
    // full with ten.
    for (int i = 0; i < 5; ++i) udat_->clerkList_.AddElement(nullptr);
    EXPECT_FALSE(udat_->IsAbleClerkRecruit());
    udat_->nowRank_ = 5;
    EXPECT_TRUE(udat_->IsAbleClerkRecruit());
    for (int i = 0; i < 5; ++i) udat_->clerkList_.AddElement(nullptr);
    EXPECT_FALSE(udat_->IsAbleClerkRecruit());
}

// A clear point entry holds the figure at index 0 and its points at index 1. Here 1000000 in money
// gives 5000 points and activity level 3 gives 3000.
TEST_F(UserDataTrade, ClearPointsWeighTheirFigures) {
    money_ = 1000000;
    udat_->actMeter_[UserData::ACTM_LV] = 3;
    for (int i : {1, 2}) {
        guests_[static_cast<size_t>(i)]->state_ = GuestData::STATE_FINDED;
        // One mark for each of the four guests, indexed by the other guest's row.
        guests_[static_cast<size_t>(i)]->goodFriend_appearWin_.assign(4, false);
    }
    guests_[1]->goodFriend_appearWin_[2] = true;  // one side only: half a pair
    udat_->SetClearPoint();
    EXPECT_EQ(udat_->clear_point[UserData::CP_MONEY][1], 5000);
    EXPECT_EQ(udat_->clear_point[UserData::CP_ACTIVITYLV][1], 3000);
    EXPECT_EQ(udat_->clear_point[UserData::CP_GUEST_GOODFRIENDNUM][0], 0);
    // Now guests 1 and 2 name each other. The two marks make one pair and not two, which is worth
    // 20 points.
    guests_[2]->goodFriend_appearWin_[1] = true;
    udat_->SetClearPoint();
    EXPECT_EQ(udat_->clear_point[UserData::CP_GUEST_GOODFRIENDNUM][0], 1);
    EXPECT_EQ(udat_->clear_point[UserData::CP_GUEST_GOODFRIENDNUM][1], 20);
}

}  // namespace
}  // namespace game::test

#include "gamedata/GameData.h"

namespace game::test {
namespace {

// --- Titles, location test, carry-over --------------------------------------------------------

TEST_F(UserDataStore, TitlesAreKeptInKindOrder) {
    // Added out of order and with kind 2 twice, so the list has to sort on insertion and must keep
    // titles of the same kind side by side.
    for (int32_t kind : {5, 2, 9, 2}) {
        auto t = std::make_unique<GameData>();
        t->baseGameDataId_ = kind;
        t->uid_ = kind * 10 + static_cast<int32_t>(udat_->titles_.size());
        t->new_ = true;
        // The store takes ownership here, while gameDataList_ hands out plain pointers to the
        // titles in sorted order.
        udat_->AddGameData(std::move(t));
    }
    std::vector<int32_t> kinds;
    for (const GameData* t : udat_->gameDataList_.List()) kinds.push_back(t->baseGameDataId_);
    EXPECT_EQ(kinds, (std::vector<int32_t>{2, 2, 5, 9}));
    udat_->OnEventFlg(UserData::EVENTFLG_MOVETENANT_NEW);
    // Clears the marks on the titles as well as the event flag for the move, so both have to be
    // raised again to show something as new.
    udat_->RefreshNewGameData();
    EXPECT_FALSE(udat_->gameDataList_.ElementAt(0)->new_);
    EXPECT_FALSE(udat_->ChEventFlg(UserData::EVENTFLG_MOVETENANT_NEW));
    // Position 3 is the title of kind 9, the last in the order.
    udat_->RemoveGameData(udat_->gameDataList_.ElementAt(3));
    EXPECT_EQ(udat_->gameDataList_.Size(), 3);
    udat_->grData_[UserData::GRDATA_GAME] = 999;  // no such title, and none of a play kind
    // The lookup also writes: when the chosen title is not found and no other fits, it resets the
    // stored choice to -1, so later calls do not search for the old number.
    EXPECT_EQ(udat_->GetGameRoomGameData(), nullptr);
    EXPECT_EQ(udat_->grData_[UserData::GRDATA_GAME], -1);
}

// Two conditions must hold together: at least ten weeks since the start and a time of at least
// 1620 in the week. The first two calls each miss one of them by a single step, and the third
// meets both.
TEST_F(UserDataStore, LocationTestEndsAfterTenWeeksAtItsTime) {
    // The number is month x 4 + week, so 2 x 4 + 2 = 10, and the {0, 2, 1} used later is 9.
    std::array<int32_t, 3> calendar{0, 2, 2};  // week number 10
    int32_t weekTime = 0;
    // Both functions refer to local variables, so changing those moves the calendar. That is also
    // why the calendar is taken away again at the end.
    udat_->SetCalendar([&] { return calendar; }, [&] { return weekTime; });
    udat_->ChangeDevelParamState(UserData::DEVELPARAMSTATE_LOCATIONTEST);
    udat_->develParam_[UserData::DEVELPARAM_STARTWEEKNUM] = 0;
    weekTime = 1619;
    udat_->Proc_chLocationTestFinish();
    EXPECT_EQ(udat_->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_LOCATIONTEST);
    calendar = {0, 2, 1};  // week 9, late enough in the week
    weekTime = 1620;
    udat_->Proc_chLocationTestFinish();
    EXPECT_EQ(udat_->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_LOCATIONTEST);
    calendar = {0, 2, 2};
    udat_->Proc_chLocationTestFinish();
    EXPECT_EQ(udat_->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_NOTHING);
    udat_->SetCalendar(nullptr);
}

// Carry-over writes row by row and is not undone on failure, unlike loading a save. When the data
// ends after two guests the call throws, but guests 0 and 1 already have their values and the
// later rows stay as they were.
TEST_F(UserDataStore, CarryOverIntoATableWithMoreRows) {
    for (auto& g : guests_) g->gameLv_ = 1;
    guests_[0]->gameLv_ = 7;
    guests_[0]->battleExp_ = 12;
    guests_[1]->gameLv_ = 3;
    UserData::ContinueSlots slots = UserData::MakeContinueGameData();
    // Six bytes for each guest, so the 12 bytes kept below are exactly two whole rows.
    EXPECT_EQ(slots[2].Length(), 4 * 6);
    // The finished game had two guest rows; the table now has four.
    std::vector<uint8_t> two(slots[2].Span().begin(), slots[2].Span().begin() + 12);
    slots[2] = tfw::ByteArray(two);
    // Reset as for a new game, so the values found afterwards can only come from the slots.
    for (auto& g : guests_) {
        g->gameLv_ = 1;
        g->battleExp_ = 0;
    }
    // Differs from the reset value of 1, so an overwritten fourth row would be noticed.
    guests_[3]->gameLv_ = 2;
    EXPECT_THROW(UserData::ReflectContinueGameData(slots), tfw::Exception);
    EXPECT_EQ(guests_[0]->gameLv_, 7);
    EXPECT_EQ(guests_[0]->battleExp_, 12);
    EXPECT_EQ(guests_[1]->gameLv_, 3);
    EXPECT_EQ(guests_[3]->gameLv_, 2);  // keeps its reset value
    // Empty slots (a first run) change nothing.
    UserData::ReflectContinueGameData(UserData::ContinueSlots{});
    EXPECT_EQ(guests_[0]->gameLv_, 7);
}

}  // namespace
}  // namespace game::test

#include "gamedata/BaseGameData.h"
#include "gamedata/StoreLinks.h"

namespace game::test {
namespace {

// A store with one kind and the location-test work title of that kind.
class UserDataDevelop : public UserDataStore {
protected:
    // Binds the kind and the store before the work title is added. The title carries the
    // development flag and starts with the same parameters as its kind, so the cost rate begins at
    // 1.
    void SetUp() override {
        UserDataStore::SetUp();
        auto kind = std::make_unique<BaseGameData>();
        kind->id_ = 0;
        kind->name_ = u"Racer";
        kind->param_ = {100, 100, 100, 100, 100};
        kind->buildCost_ = 12345;
        kind->upkeepAround_ = 57;
        kinds_.push_back(std::move(kind));
        GameTables t = GameTables::Current();
        t.baseGameData_ = &kinds_;
        GameTables::Bind(t);
        // The earlier links are kept and go back in TearDown before the base destroys the store,
        // so the links do not point to a store that is gone.
        links_ = StoreLinks::Bind(udat_.get());
        auto work = std::make_unique<GameData>();
        work->baseGameDataId_ = 0;
        work->flagInfo_ |= GameData::FLAGINFO_DEVELDATA;
        work->param_ = {100, 100, 100, 100, 100};
        // The store owns the title, and work_ is a plain pointer through which the tests change
        // its parameters.
        work_ = &udat_->AddGameData(std::move(work));
    }
    void TearDown() override {
        StoreLinks::Bind(links_);
        UserDataStore::TearDown();  // puts the tables back
    }
    RowList<BaseGameData> kinds_;
    StoreLinks* links_ = nullptr;
    GameData* work_ = nullptr;
};

TEST_F(UserDataDevelop, FinishedTitleTakesCostAndNameFromItsKind) {
    std::unique_ptr<GameData> title = udat_->CreateDevelGameData();
    EXPECT_EQ(title->name_, tfw::String(u"Racer"));
    // 12345 x 1 is cut down to 12000, not rounded.
    EXPECT_EQ(title->buildCost_, 12000);  // a cost rate of 1, cut to a multiple of 1000
    EXPECT_EQ(title->GetParam(4), 100);
    // The kind's 57 comes out as 50, cut down to a multiple of 10.
    EXPECT_EQ(title->upKeepAround_, 50);
    EXPECT_TRUE(title->new_);
    // The number in the name is the count of earlier titles plus one, so 2 gives "Racer3". The
    // first title, with a count of 0, had no number.
    kinds_[0]->develNum_ = 2;
    // The division by 0.7 makes the rate 1 for an unchanged price, as (1 x 0.4 + 0.3) / 0.7 shows.
    // Twice the price therefore costs about 1.57 times as much and not double.
    work_->param_[3] = 200;  // twice the price: rate (2 x 0.4 + 0.3) / 0.7
    title = udat_->CreateDevelGameData();
    EXPECT_EQ(title->name_, tfw::String(u"Racer3"));
    EXPECT_EQ(title->buildCost_, 19000);  // 12345 x 1.5714 = 19399
}

TEST_F(UserDataDevelop, VerdictsFollowTheScore) {
    // Goes round the four guests 50 times, so the ranges below are checked on many scores instead
    // of a single one.
    for (int i = 0; i < 200; ++i) udat_->Regist_locationTestParam(*guests_[static_cast<size_t>(i % 4)]);
    ASSERT_EQ(udat_->locationTestParamList_.Size(), 200);
    std::array<int32_t, 4> seen{};
    for (const auto& e : udat_->locationTestParamList_.List()) {
        const int32_t s = e[UserData::LOCATIONTESTPARAM_ARY_SCORE];
        const int32_t v = e[UserData::LOCATIONTESTPARAM_ARY_MSG_INDEX1];
        ASSERT_GE(s, 0);
        ASSERT_LE(s, 100);
        // The limits belong to the better verdict: 75 is still 0, 74 is 1, 50 is 1, 49 is 2 and 24
        // is 3.
        EXPECT_EQ(v, s >= 75 ? 0 : s >= 50 ? 1 : s >= 25 ? 2 : 3);
        ++seen[static_cast<size_t>(v)];
        const int32_t amount = e[UserData::LOCATIONTESTPARAM_ARY_UPICON_VALUE];
        // The worst verdict takes away 1 to 3 and has an icon of its own, while the other three
        // add 1 to 5, so an amount of 0 does not occur.
        if (v == 3) {
            EXPECT_EQ(e[UserData::LOCATIONTESTPARAM_ARY_UPICON_TYPE], 8);
            EXPECT_GE(amount, -3);
            EXPECT_LE(amount, -1);
        } else {
            EXPECT_GE(amount, 1);
            EXPECT_LE(amount, 5);
        }
        // The second message index counts within the comments for this entry's group e[1] and its
        // verdict, so it must stay below that group's number of comments.
        EXPECT_LT(e[UserData::LOCATIONTESTPARAM_ARY_MSG_INDEX2],
                  UserData::LOCATIONTEST_COMMENT_NUM[static_cast<size_t>(e[1])][static_cast<size_t>(v)]);
    }
    EXPECT_GT(seen[0] + seen[1] + seen[2] + seen[3], 0);
    // Entering the location test state empties the list, so a new test starts without the entries
    // of the previous one.
    udat_->ChangeDevelParamState(UserData::DEVELPARAMSTATE_LOCATIONTEST);
    EXPECT_EQ(udat_->locationTestParamList_.Size(), 0);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(UserDataDevelop, BuildPagesListBuildableTitlesAndTheirMarks) {
    // The kind needs these settings for its titles to be listed, and the tab type picks the page,
    // here 1.
    kinds_[0]->state_ = 1;
    kinds_[0]->flag_ = BaseGameData::FLAG_BUILDABLE;
    kinds_[0]->buildTabType_ = 1;
    auto t = std::make_unique<GameData>();
    t->baseGameDataId_ = 0;
    t->uid_ = 7;
    GameData& plain = udat_->AddGameData(std::move(t));
    udat_->SetIsExistBuildNew();
    // The work title has the same buildable kind but carries the development flag, which keeps it
    // off the page.
    EXPECT_EQ(UserData::buildList[1], std::vector<GameData*>{&plain});  // the work title stays off
    EXPECT_FALSE(udat_->IsExistBuildNew());
    // The mark is worked out when SetIsExistBuildNew runs, so changing new_ has no effect until
    // the next call.
    plain.new_ = true;
    udat_->SetIsExistBuildNew();
    EXPECT_TRUE(UserData::isBuildNew[1]);
    plain.new_ = false;
    // Page 0 is marked by the event flag and not by a title, so it can be new while no title is.
    udat_->OnEventFlg(UserData::EVENTFLG_MOVETENANT_NEW);
    udat_->SetIsExistBuildNew();
    EXPECT_TRUE(UserData::isBuildNew[0]);
    // The pages are static and point to titles owned by this store, so they are emptied before the
    // store is destroyed.
    for (auto& page : UserData::buildList) page.clear();
    UserData::isBuildNew = {false, false, false};
}

}  // namespace
}  // namespace game::test
