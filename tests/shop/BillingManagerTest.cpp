// The shop over its own product table: purchases become pending grants applied exactly once, also
// across a restart through the saved blocks; bad tables and blocks fail and change nothing; the
// registration posts each marked purchase once to a loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetReader.h"
#include "core/Exception.h"
#include "host/WebClient.h"
#include "shop/BillingManager.h"
#include "shop/MyBilling.h"
#include "support/LoopbackServer.h"

namespace {

using game::BillingManager;
using game::MyBilling;
using tfw::ByteArray;
using tfw::String;

const String kSmall = String::FromUtf8("arcade.money.s");
const String kUnlock = String::FromUtf8("arcade.unlock.floor");

class BillingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The product table of the built content pack.
        tfw::AssetReader::SetAssetFolder(std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets");
        MyBilling::GetInstance().Reload();
        Start();
    }
    void TearDown() override {
        BillingManager::Destroy();
        host::SetWebClient(nullptr);
        MyBilling::GetInstance().Reload();
        tfw::AssetReader::Reset();
    }
    // A (re)started shop whose grants add money to `money`.
    BillingManager& Start() {
        BillingManager::Destroy();
        BillingManager& shop = BillingManager::Create();
        shop.Init(MyBilling::GetInstance().GetBillingTable());
        shop.SetGrant([this](const BillingManager::Product& p) {
            if (failGrants) throw tfw::InvalidOperationException(String(u"no game running"));
            if (p.kind == MyBilling::KIND_CONSUMABLE) money += p.amount;
        });
        return shop;
    }
    static BillingManager& shop() { return *BillingManager::GetInstance(); }
    int64_t money = 0;
    bool failGrants = false;
};

TEST_F(BillingManagerTest, TheTableIsValidAndItsUnlockIsOwnedOnceBought) {
    const auto& table = MyBilling::GetInstance().GetBillingTable();
    ASSERT_EQ(shop().Products().size(), table.size());
    ASSERT_TRUE(shop().OnPurchased("o-unlock", kUnlock));
    EXPECT_EQ(shop().UpdateApplyTask(true), 1);
    EXPECT_EQ(shop().Notices(), std::vector<String>{String::FromUtf8("Extra floor")});
    // A new game is provided the owned unlock and keeps none of the last game's grants.
    shop().NewGame(1);
    EXPECT_TRUE(shop().GameGrants().empty());
    bool provided = false;
    for (const auto& p : shop().Products())
        if (p.id == kUnlock) provided = p.owned && p.provision;
    EXPECT_TRUE(provided);
}

TEST_F(BillingManagerTest, APendingGrantSurvivesARestartAndIsAppliedOnce) {
    ASSERT_TRUE(shop().OnPurchased("o-1", kSmall));
    // The store repeats its message: still one order.
    ASSERT_TRUE(shop().OnPurchased("o-1", kSmall));
    EXPECT_FALSE(shop().OnPurchased("o-2", String::FromUtf8("no.such.product")));
    const ByteArray saved = shop().Write();

    // The game stopped before the grant ran.
    Start().Load(saved);
    ASSERT_EQ(shop().PendingGrants(), std::vector<std::string>{"o-1"});
    // No game yet to take it: it waits.
    failGrants = true;
    EXPECT_THROW(shop().UpdateApplyTask(false), tfw::InvalidOperationException);
    EXPECT_EQ(shop().PendingGrants().size(), 1u);
    failGrants = false;
    shop().NewGame(0);
    EXPECT_EQ(money, 50000);
    EXPECT_EQ(shop().GameGrants(), std::vector<String>{kSmall});
    const ByteArray afterGrant = shop().Write();
    const ByteArray game = shop().WriteGame();

    // Restarted from what was saved after the grant, or with the message again: nothing more.
    Start().Load(afterGrant);
    shop().LoadGame(game);
    EXPECT_EQ(shop().UpdateApplyTask(false), 0);
    EXPECT_TRUE(shop().OnPurchased("o-1", kSmall));
    EXPECT_EQ(shop().UpdateApplyTask(false), 0);
    EXPECT_EQ(money, 50000);
    EXPECT_EQ(shop().GameGrants(), std::vector<String>{kSmall});
    EXPECT_EQ(shop().GameSlot(), 0);
    // Both blocks read back to the same bytes.
    EXPECT_EQ(shop().Write().Span().size(), afterGrant.Span().size());
    EXPECT_TRUE(
        std::equal(afterGrant.Span().begin(), afterGrant.Span().end(), shop().Write().Span().begin()));
    EXPECT_TRUE(std::equal(game.Span().begin(), game.Span().end(), shop().WriteGame().Span().begin()));
}

TEST_F(BillingManagerTest, BadBlocksAndTablesFailAndChangeNothing) {
    ASSERT_TRUE(shop().OnPurchased("o-1", kSmall));
    ASSERT_TRUE(shop().OnPurchased("o-2", kSmall));
    shop().NewGame(1);
    ASSERT_TRUE(shop().OnPurchased("o-3", kSmall));
    const ByteArray system = shop().Write();
    const ByteArray game = shop().WriteGame();
    auto Same = [](const ByteArray& a, const ByteArray& b) {
        return a.Length() == b.Length() && std::equal(a.Span().begin(), a.Span().end(), b.Span().begin());
    };
    struct Block {
        const char* name;
        ByteArray good;
        void (BillingManager::*load)(const ByteArray&);
        ByteArray (BillingManager::*write)() const;
    };
    const Block blocks[] = {{"system", system, &BillingManager::Load, &BillingManager::Write},
                            {"game", game, &BillingManager::LoadGame, &BillingManager::WriteGame}};
    for (const Block& b : blocks) {
        std::vector<std::pair<std::string, ByteArray>> bad{{"null", ByteArray()},
                                                           {"empty", ByteArray::New(0)}};
        // Every cut short of the whole block.
        for (int32_t n = 1; n < b.good.Length(); ++n)
            bad.emplace_back("cut at " + std::to_string(n), ByteArray::CopyOf(b.good.Span().subspan(0, n)));
        std::vector<uint8_t> longer(b.good.Span().begin(), b.good.Span().end());
        longer.push_back(0);
        bad.emplace_back("a trailing byte", ByteArray(longer));
        ByteArray version = ByteArray::CopyOf(b.good.Span());
        version[3] = 9;
        bad.emplace_back("another version", version);
        ByteArray count = ByteArray::CopyOf(b.good.Span());
        count[8] = 0x7F;  // the first count after the version and one more number
        bad.emplace_back("a huge count", count);
        for (const auto& [name, bytes] : bad) {
            SCOPED_TRACE(std::string(b.name) + ": " + name);
            EXPECT_THROW((shop().*b.load)(bytes), tfw::FormatException);
            EXPECT_TRUE(Same((shop().*b.write)(), b.good));
        }
    }
    // A pending grant must name a purchase of the block.
    std::vector<uint8_t> orphan(system.Span().begin(), system.Span().end());
    orphan.back() = '9';  // "o-3" becomes "o-9"
    EXPECT_THROW(shop().Load(ByteArray(orphan)), tfw::FormatException);
    EXPECT_EQ(shop().PendingGrants(), std::vector<std::string>{"o-3"});

    using Row = std::vector<String>;
    auto S = [](const char* s) { return String::FromUtf8(s); };
    const std::vector<std::vector<Row>> tables = {
        {{S("a"), S("A"), S("1"), S("0")}},
        {{S("a"), S("A"), S("1"), S("x"), S("5")}},
        {{S("a"), S("A"), S("1"), S("7"), S("5")}},
        {{S(""), S("A"), S("1"), S("0"), S("5")}},
        {{S("a"), S("A"), S("1"), S("0"), S("5")}, {S("a"), S("B"), S("1"), S("0"), S("5")}},
    };
    for (const auto& t : tables) {
        EXPECT_THROW(shop().Init(t), tfw::FormatException);
        EXPECT_EQ(shop().Products().size(), MyBilling::GetInstance().GetBillingTable().size());
    }
}

TEST_F(BillingManagerTest, MarkedPurchasesAreRegisteredOnceAndAFailureKeepsTheMark) {
    using Server = testsupport::LoopbackServer;
    Server server;
    int status = 200;
    ASSERT_TRUE(server.Start([&](const Server::Request&) {
        return Server::Reply{status, Server::Bytes("OK")};
    }));
    ASSERT_TRUE(shop().OnPurchased("o-1", kSmall));
    ASSERT_TRUE(shop().OnPurchased("o-2", kUnlock));
    // Nowhere to register by default: nothing is sent and the marks stay.
    shop().ConnectRegistMarketPurchase();
    EXPECT_TRUE(server.Requests().empty());
    shop().SetRegistUrl(server.Base() + "/regist");
    status = 500;
    EXPECT_THROW(shop().ConnectRegistMarketPurchase(), tfw::IOException);
    EXPECT_TRUE(shop().Purchases()[0].send);
    status = 200;
    shop().ConnectRegistMarketPurchase();
    shop().ConnectRegistMarketPurchase();
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(std::string(got[1].body.begin(), got[1].body.end()), "order=o-1&product=arcade.money.s");
    EXPECT_EQ(std::string(got[2].body.begin(), got[2].body.end()), "order=o-2&product=arcade.unlock.floor");
    // The cleared marks are saved.
    const ByteArray saved = shop().Write();
    Start().Load(saved);
    for (const auto& p : shop().Purchases())
        EXPECT_FALSE(p.send);
    server.Stop();
}

TEST_F(BillingManagerTest, TheProductFileIsReadWithItsNotesAndABadRowNamesItsLine) {
    const auto rows = MyBilling::ParseTable("# note\nid\tname\tprice\tkind\tamount\r\n\na\tA\t1\t0\t5\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][MyBilling::COL_NAME], String(u"A"));
    EXPECT_EQ(rows[0][MyBilling::COL_AMOUNT], String(u"5"));
    try {
        MyBilling::ParseTable("id\tname\tprice\tkind\tamount\n# note\na\tA\t1\n");
        FAIL() << "a short row was taken";
    } catch (const tfw::FormatException& e) {
        EXPECT_NE(e.Message().ToUtf8().find("products.tsv:3"), std::string::npos) << e.Message().ToUtf8();
    }
    // Without the file the shop sells nothing.
    tfw::AssetReader::SetAssetFolder(std::string(ARCADE_BINARY_DIR) + "/no-such-folder");
    MyBilling::GetInstance().Reload();
    EXPECT_TRUE(MyBilling::GetInstance().GetBillingTable().empty());
}

}  // namespace
