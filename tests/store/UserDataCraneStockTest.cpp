// The cranes' prize stock on the store: a prize handed out takes a piece, or goes on the month's
// restock list, which the month end pays under the shop's records and empties.

#include "store/UserDataStoreFixture.h"

namespace game::test {
namespace {

class CraneStockTest : public UserDataStore {
protected:
    void SetUp() override {
        UserDataStore::SetUp();
        for (auto& item : items_) {
            item->ufoItemType_ = ItemData::UFOITEMTYPE_UFO;
            item->haveNum_ = 0;
        }
    }
    int32_t ShopExpense() const {
        int32_t sum = 0;
        for (const auto& month : udat_->records_) sum += month[UserData::RECORD_ID_SHOP][1];
        return sum;
    }
};

TEST_F(CraneStockTest, APrizeTakesAPieceAndStopsAtNone) {
    items_[1]->haveNum_ = 2;
    for (int32_t n : {1, 0, 0}) {
        udat_->SubPrizeItem(1);
        EXPECT_EQ(items_[1]->haveNum_, n);
    }
    EXPECT_EQ(items_[0]->haveNum_, 0);
    EXPECT_EQ(udat_->creanItemAutoStockList_.Size(), 0);
    // No prize (-1) is no item.
    udat_->SubPrizeItem(-1);
    udat_->AddAutoStock(-1);
    EXPECT_EQ(udat_->creanItemAutoStockList_.Size(), 0);
}

TEST_F(CraneStockTest, TheMonthPaysEveryRestockedPieceUnderTheShopAndEmptiesTheList) {
    items_[0]->price_ = 300;
    items_[2]->price_ = 1200;
    for (int32_t id : {0, 2, 0}) udat_->AddAutoStock(id);
    ASSERT_EQ(udat_->creanItemAutoStockList_.Size(), 3);

    const UserData::AutoStockBill bill = udat_->ChargeAutoStock();
    EXPECT_EQ(bill.pieces, 3);
    EXPECT_EQ(bill.total, 1800);
    EXPECT_EQ(ShopExpense(), 1800);
    EXPECT_EQ(udat_->creanItemAutoStockList_.Size(), 0);
    // The stock itself is untouched: the restock bought what was handed out.
    EXPECT_EQ(items_[0]->haveNum_, 0);

    // An empty list costs nothing.
    const UserData::AutoStockBill none = udat_->ChargeAutoStock();
    EXPECT_EQ(none.pieces, 0);
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(ShopExpense(), 1800);
}

TEST_F(CraneStockTest, AMonthsRestockBeyondTheIntRangeIsTotalledWhole) {
    items_[1]->price_ = 2'000'000'000;
    udat_->AddAutoStock(1);
    udat_->AddAutoStock(1);
    const UserData::AutoStockBill bill = udat_->ChargeAutoStock();
    EXPECT_EQ(bill.total, int64_t{4'000'000'000});
}

TEST_F(CraneStockTest, TheTurnOfTheYearClearsTheIncomeRecords) {
    udat_->RecordAddMoney(UserData::RECORD_ID_GAMEMACHINE, 500);
    udat_->RecordSubMoney(UserData::RECORD_ID_SHOP, 70);
    udat_->ResetYearRecords();
    for (const auto& month : udat_->records_)
        for (const auto& kind : month) EXPECT_EQ(kind, (std::array<int32_t, 2>{0, 0}));
}

}  // namespace
}  // namespace game::test
