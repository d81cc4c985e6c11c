#include "shop/MyBilling.h"

#include <string>

#include "app/IApplication.h"
#include "shell/AppData.h"

namespace game {

namespace {

struct Product {
    const char* id;
    const char* name;
    const char* price;
    int32_t kind;
    int32_t amount;
};

// The shop's products: three money packs and one unlock.
constexpr Product kProducts[] = {
    {"arcade.money.s", "Coin pouch", "120", MyBilling::KIND_CONSUMABLE, 50000},
    {"arcade.money.m", "Coin sack", "360", MyBilling::KIND_CONSUMABLE, 180000},
    {"arcade.money.l", "Coin chest", "960", MyBilling::KIND_CONSUMABLE, 600000},
    {"arcade.unlock.floor", "Extra floor", "240", MyBilling::KIND_UNLOCK, 1},
};

}  // namespace

MyBilling& MyBilling::GetInstance() {
    static MyBilling instance;
    return instance;
}

bool MyBilling::Cancel() {
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) app->SetOrientation(app->GetOrientation());
    AppData* data = AppData::Peek();
    return data != nullptr && data->SaveSystem().ok;
}

MyBilling::MyBilling() {
    for (const Product& p : kProducts)
        table_.push_back({tfw::String::FromUtf8(p.id), tfw::String::FromUtf8(p.name),
                          tfw::String::FromUtf8(p.price), tfw::String::FromUtf8(std::to_string(p.kind)),
                          tfw::String::FromUtf8(std::to_string(p.amount))});
}

}  // namespace game
