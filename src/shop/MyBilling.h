#pragma once
// The in-app shop's product table. There is no store to sell through here: the table is the
// game's own content (Data/products.tsv of the assets), and a purchase reaches the shop only as
// the store's message (BillingManager).

#include <cstdint>
#include <string_view>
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
    /// The product table, one row of texts per product, read from the assets on first use. A
    /// missing or malformed file gives an empty table (the shop sells nothing) and a log line.
    const std::vector<std::vector<tfw::String>>& GetBillingTable();
    /// The rows of a product file: `#` lines are notes, the first other line names the columns,
    /// every further line is a product of `COLUMNS` TAB-separated texts. A FormatException names
    /// the line of a bad row.
    static std::vector<std::vector<tfw::String>> ParseTable(std::string_view text);
    /// Reads the file again on the next use (tests, a new asset folder).
    void Reload() {
        loaded_ = false;
        table_.clear();
    }

    /// The asset's name (assets are named inside Data/).
    static constexpr const char* FILE_NAME = "products.tsv";

private:
    MyBilling() = default;
    bool loaded_ = false;
    std::vector<std::vector<tfw::String>> table_;
};

}  // namespace game
