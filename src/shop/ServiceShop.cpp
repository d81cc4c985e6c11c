/*
 * Forwards the service object's shop calls to one BillingManager, which Manager creates on demand
 * and equips with GrantToGame. A consumable's grant thus comes back from the manager and ends as
 * money in the running store. Nothing here catches exceptions, so the manager's failures reach the
 * service object.
 */
#include "shop/ServiceShop.h"

#include <string>

#include "core/Exception.h"
#include "core/Log.h"
#include "shop/BillingManager.h"
#include "shop/MyBilling.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"

namespace game {

using tfw::String;

ServiceShop& ServiceShop::GetInstance() {
    static ServiceShop shop;
    return shop;
}

void ServiceShop::Install() {
    // Registering makes no shop yet; GetInstance runs when the maker is called. The pointer is to
    // a static object, so its receiver must not delete it.
    TovraService::SetShopMaker([]() -> TovraService::Shop* { return &GetInstance(); });
}

// After BillingManager::Destroy the next call makes a new manager and sets the grant again, so the
// reference must not be kept across a Destroy.
BillingManager& ServiceShop::Manager() {
    BillingManager* m = BillingManager::GetInstance();
    if (m != nullptr) return *m;
    BillingManager& made = BillingManager::Create();
    made.SetGrant([](const BillingManager::Product& p) { GrantToGame(p.kind, p.amount); });
    return made;
}

std::vector<std::vector<String>> ServiceShop::GetBillingTable() {
    return MyBilling::GetInstance().GetBillingTable();
}

void ServiceShop::Init(const std::vector<std::vector<String>>& table) {
    Manager().Init(table);
}

void ServiceShop::Load(const tfw::ByteArray& block) {
    // Returning before Manager() also means that a null block creates no shop state.
    if (block.IsNull()) return;
    Manager().Load(block);
}

tfw::ByteArray ServiceShop::Write() {
    return Manager().Write();
}

void ServiceShop::NewGame(int32_t value) {
    Manager().NewGame(value);
}

void ServiceShop::LoadGame(const tfw::ByteArray& block) {
    if (block.IsNull()) return;
    Manager().LoadGame(block);
}

tfw::ByteArray ServiceShop::WriteGame() {
    return Manager().WriteGame();
}

void ServiceShop::UpdateBillingItems(bool detail) {
    Manager().UpdateBillingItems(detail);
}

void ServiceShop::UpdateApplyTask(bool notice) {
    Manager().UpdateApplyTask(notice);
}

void ServiceShop::ConnectRegistMarketPurchase() {
    Manager().ConnectRegistMarketPurchase();
}

void ServiceShop::GrantToGame(int32_t kind, int32_t amount) {
    UserData* store = UserData::Existing();
    // Thrown before anything is changed, so trying the grant again later cannot pay it twice.
    if (store == nullptr) throw tfw::InvalidOperationException(String(u"no game is running"));
    if (kind == MyBilling::KIND_CONSUMABLE) {
        store->AddGameMoney(amount, UserDataTables::RECORD_ID_SHOP);
        return;
    }
    tfw::Log::Info(String::FromUtf8("shop: an unlock is provided (" + std::to_string(amount) + ")"));
}

}  // namespace game
