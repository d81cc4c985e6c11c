// The cranes' prizes come out of the store's stock: a prize won takes a piece, or, when none is
// left and the item restocks automatically, is bought for the month and paid at its end. The same
// rules run in the game and in the headless simulation (both worlds bind them for the machines).

#include "gamedata/GameTables.h"
#include "gamedata/ItemData.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

void UserData::SubPrizeItem(int32_t id) {
    if (ItemData* item = TableRowAt(GameTables::Current().itemData_, id, "item.txt")) item->SubItem(1);
}

void UserData::AddAutoStock(int32_t id) {
    if (ItemData* item = TableRowAt(GameTables::Current().itemData_, id, "item.txt"))
        creanItemAutoStockList_.AddElement(item);
}

UserData::AutoStockBill UserData::ChargeAutoStock() {
    AutoStockBill bill;
    for (const ItemData* item : creanItemAutoStockList_.List()) {
        if (item == nullptr) continue;
        // Piece by piece: each price fits the money operations, the total need not.
        const int32_t price = item->GetPrice(ItemData::PRICE_BUY);
        SubGameMoney(price, RECORD_ID_SHOP);
        bill.total += price;
        ++bill.pieces;
    }
    creanItemAutoStockList_.RemoveAllElements();
    return bill;
}

void UserData::ResetYearRecords() {
    RecordReset();
    for (GameMachine* m : gameMachineList_.List()) {
        if (m == nullptr) continue;
        m->RecordReset();
        m->yearMedal_ = 0;
        m->yearPrize_ = 0;
    }
}

}  // namespace game
