#pragma once
// The in-app shop as the game's service object sees it: the product table of MyBilling, the state
// of BillingManager and the grants made into the running store. `Install` hands the service object
// its maker at start-up; the object itself is made when the shop first needs it.

#include <cstdint>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "screen/TovraService.h"

namespace game {

class BillingManager;

class ServiceShop : public TovraService::Shop {
public:
    /// The one shop the service object gets from the maker.
    static ServiceShop& GetInstance();
    /// Registers the maker with the service object (start-up; again after a test's reset).
    static void Install();

    std::vector<std::vector<tfw::String>> GetBillingTable() override;
    /// Creates the shop state on first use and gives it the grant into the running store.
    void Init(const std::vector<std::vector<tfw::String>>& table) override;
    /// A missing block (a save written without a shop) leaves the shop as it is.
    void Load(const tfw::ByteArray& block) override;
    tfw::ByteArray Write() override;
    void NewGame(int32_t value) override;
    void LoadGame(const tfw::ByteArray& block) override;
    tfw::ByteArray WriteGame() override;
    void UpdateBillingItems(bool detail) override;
    void UpdateApplyTask(bool notice) override;
    void ConnectRegistMarketPurchase() override;

    /// A consumable adds its amount to the store's money as shop income; an unlock is provided
    /// to the game as owned. Without a running store it throws, so the grant stays pending.
    static void GrantToGame(int32_t kind, int32_t amount);

private:
    ServiceShop() = default;
    static BillingManager& Manager();
};

}  // namespace game
