#pragma once
// The in-app shop's product table. There is no store to sell through here: the table is the
// game's own, and a purchase reaches the shop only as the store's message (BillingManager).

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace game {

class MyBilling {
public:
    /// Columns of a product row.
    static constexpr int32_t COL_PRODUCT_ID = 0;
    static constexpr int32_t COL_NAME = 1;
    static constexpr int32_t COL_PRICE = 2;
    /// KIND_CONSUMABLE grants its amount of money into the running game each time it is bought;
    /// KIND_UNLOCK is owned once and provided to every game.
    static constexpr int32_t COL_KIND = 3;
    static constexpr int32_t COL_AMOUNT = 4;
    static constexpr int32_t COLUMNS = 5;
    static constexpr int32_t KIND_CONSUMABLE = 0;
    static constexpr int32_t KIND_UNLOCK = 1;

    static MyBilling& GetInstance();
    /// An advert's grant was cancelled (the advert closed early): the screen goes back to the
    /// application's orientation, which the advert may have turned, and the system save is written.
    /// False when the save could not be written.
    bool Cancel();
    /// The product table, one row of texts per product.
    const std::vector<std::vector<tfw::String>>& GetBillingTable() const { return table_; }

private:
    MyBilling();
    std::vector<std::vector<tfw::String>> table_;
};

}  // namespace game
