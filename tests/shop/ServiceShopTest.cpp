// The shop as the game's service object holds it: installed at start-up, its blocks carried by the
// service object's saves, and a purchase granted into the running store once, also when the grant
// had to wait for a store and a restart.
#include <gtest/gtest.h>

#include "core/AssetReader.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "screen/TovraService.h"
#include "shop/BillingManager.h"
#include "shop/MyBilling.h"
#include "shop/ServiceShop.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"
#include "support/GameStateFixture.h"

namespace {

using game::BillingManager;
using game::ServiceShop;
using game::TovraService;
using game::UserData;
using tfw::String;

class ServiceShopTest : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        tfw::AssetReader::SetAssetFolder(std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets");
        game::MyBilling::GetInstance().Reload();
        BillingManager::Destroy();
        ServiceShop::Install();
    }
    void TearDown() override {
        TovraService::ResetForTest();
        BillingManager::Destroy();
        UserData::DestroyInstance();
        game::MyBilling::GetInstance().Reload();
        gametest::GameStateFixture::TearDown();
    }
    static tfw::ByteArray WriteSystem(TovraService& s) {
        tfw::ByteArrayOutputStream out;
        s.OnWrite(out);
        return out.ToByteArray();
    }
};

TEST_F(ServiceShopTest, APendingGrantWaitsForAStoreAndARestartAndIsAppliedOnce) {
    TovraService* service = TovraService::GetInstance();
    ASSERT_EQ(service->billing(), &ServiceShop::GetInstance());
    service->OnInit();
    ASSERT_NE(BillingManager::GetInstance(), nullptr);
    EXPECT_EQ(BillingManager::GetInstance()->Products().size(),
              game::MyBilling::GetInstance().GetBillingTable().size());

    // Paid while no store runs: the grant cannot be made and stays pending.
    ASSERT_TRUE(BillingManager::GetInstance()->OnPurchased("order-1", String::FromUtf8("arcade.money.s")));
    EXPECT_THROW(service->billing()->UpdateApplyTask(false), tfw::InvalidOperationException);
    EXPECT_EQ(BillingManager::GetInstance()->PendingGrants().size(), 1u);
    const tfw::ByteArray saved = WriteSystem(*service);

    // A restart: a new service object and shop state read the saved block.
    TovraService::ResetForTest();
    BillingManager::Destroy();
    ServiceShop::Install();
    service = TovraService::GetInstance();
    service->OnInit();
    tfw::ByteArrayInputStream in(saved);
    service->OnLoad(in);
    ASSERT_EQ(BillingManager::GetInstance()->PendingGrants().size(), 1u);

    UserData* store = UserData::GetInstance();
    int64_t money = 1000;
    int32_t booked = -1;
    store->SetMoneyBook({[&] { return money; }, [&](int64_t d, int32_t record) {
                             money += d;
                             booked = record;
                         }});
    const int64_t before = store->GameMoney();
    service->billing()->UpdateApplyTask(true);
    EXPECT_EQ(store->GameMoney(), before + 50000);
    EXPECT_EQ(booked, game::UserDataTables::RECORD_ID_SHOP);
    service->billing()->UpdateApplyTask(true);
    EXPECT_EQ(store->GameMoney(), before + 50000);
    // The same order reported again grants nothing.
    EXPECT_TRUE(BillingManager::GetInstance()->OnPurchased("order-1", String::FromUtf8("arcade.money.s")));
    service->billing()->UpdateApplyTask(true);
    EXPECT_EQ(store->GameMoney(), before + 50000);
}

TEST_F(ServiceShopTest, ASaveWithoutAShopBlockLeavesTheShopAsItIs) {
    TovraService* service = TovraService::GetInstance();
    service->OnInit();
    ASSERT_TRUE(BillingManager::GetInstance()->OnPurchased("order-2", String::FromUtf8("arcade.money.m")));
    // A system block of a build without a shop: a missing shop block, an empty line-up block.
    tfw::ByteArrayOutputStream out;
    tfw::StreamUtil::WriteInt(out, -1);
    tfw::StreamUtil::WriteInt(out, -1);
    tfw::ByteArrayInputStream in(out.ToByteArray());
    service->OnLoad(in);
    EXPECT_EQ(BillingManager::GetInstance()->PendingGrants().size(), 1u);
}

}  // namespace
