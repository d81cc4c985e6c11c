#pragma once
// The in-app shop's state: the products, the purchases still to register, the grants still to
// apply, and the grants made to the running game. Its system block (purchases, pending grants,
// owned unlocks) and its game block (this game's grants) travel in the service object's saves.
// A purchase's grant is applied exactly once, also across a restart.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace game {

class BillingManager {
public:
    /// Format version of both blocks.
    static constexpr int32_t VERSION = 1;

    struct Product {
        tfw::String id;
        tfw::String name;
        tfw::String price;
        int32_t kind = 0;
        int32_t amount = 0;
        /// An unlock bought on this device.
        bool owned = false;
        /// An owned unlock still to provide to the running game.
        bool provision = false;
    };
    struct Purchase {
        std::string orderId;
        tfw::String productId;
        /// Still to post to the purchase-registration service.
        bool send = true;
    };

    /// Applies one product's grant to the running game; throws when it cannot (the grant stays
    /// pending and is tried again).
    using Grant = std::function<void(const Product&)>;

    /// None until `Create`.
    static BillingManager* GetInstance() { return instance_.get(); }
    static BillingManager& Create();
    static void Destroy() { instance_.reset(); }

    /// Initialises the shop from the product table (rows of MyBilling's columns); a malformed row
    /// is a FormatException and leaves the shop as it was.
    void Init(const std::vector<std::vector<tfw::String>>& table);
    void SetGrant(Grant grant) { grant_ = std::move(grant); }
    /// Where purchases are registered ("" for nowhere: the marks are kept).
    void SetRegistUrl(std::string url) { registUrl_ = std::move(url); }

    /// The store's message that an order was paid: recorded for registration and its grant made
    /// pending. An order already known is ignored. False for an unknown product.
    bool OnPurchased(const std::string& orderId, const tfw::String& productId);

    /// The system block; a bad block is a FormatException and changes nothing.
    void Load(const tfw::ByteArray& bytes);
    tfw::ByteArray Write() const;
    /// The game block; a bad block is a FormatException and changes nothing.
    void LoadGame(const tfw::ByteArray& bytes);
    tfw::ByteArray WriteGame() const;

    /// A new game in `slot`: this game's grants go, owned unlocks are marked for provisioning, and
    /// pending grants are applied.
    void NewGame(int32_t slot);
    /// Refreshes the product data and recovers purchases. Without a store there is nothing to
    /// fetch: unlocks owned are marked for provisioning again.
    void UpdateBillingItems(bool detail);
    /// Applies the pending grants under the shop's lock; a grant that fails stays pending and its
    /// failure is passed on. Returns how many were applied; with `notice` the names are kept.
    int32_t UpdateApplyTask(bool notice);
    /// Posts the purchases marked for sending, then clears their marks; failures are passed on
    /// (IOException) with the marks of the unsent kept.
    void ConnectRegistMarketPurchase();

    const std::vector<Product>& Products() const { return products_; }
    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<std::string>& PendingGrants() const { return pending_; }
    /// Product ids granted to the running game, in order.
    const std::vector<tfw::String>& GameGrants() const { return gameGrants_; }
    /// The names of the grants of the last noticed run.
    const std::vector<tfw::String>& Notices() const { return notices_; }
    int32_t GameSlot() const { return slot_; }

private:
    const Product* Find(const tfw::String& id) const;
    const Purchase* FindOrder(const std::string& orderId) const;

    static inline std::unique_ptr<BillingManager> instance_;

    mutable std::mutex lock_;
    std::vector<Product> products_;
    std::vector<Purchase> purchases_;
    /// Order ids whose grant is still to apply, oldest first.
    std::vector<std::string> pending_;
    std::vector<tfw::String> gameGrants_;
    std::vector<tfw::String> notices_;
    int32_t slot_ = -1;
    Grant grant_;
    std::string registUrl_;
};

}  // namespace game
