// The game's service object: the version check at start, the shop refresh with its retries, its
// save blocks and the reserved saves; and the service texts.

#include <gtest/gtest.h>

#include <thread>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/StreamUtil.h"
#include "host/Engine.h"
#include "localisation/Language.h"
#include "screen/TovraService.h"
#include "services/LineupManager.h"
#include "services/TovraPlugin.h"
#include "services/TovraText.h"
#include "shell/FormManager.h"
#include "support/GameStateFixture.h"
#include "windows/SubForm.h"

namespace screentest {
namespace {

using game::TovraService;
using tfw::ByteArray;
using tfw::String;

class RecordingShop : public TovraService::Shop {
public:
    void UpdateBillingItems(bool) override {
        ++refreshes;
        if (failures-- > 0) throw tfw::IOException("shop down");
    }
    void UpdateApplyTask(bool) override { ++applied; }
    ByteArray Write() override { return ByteArray::CopyOf(std::string_view("shop")); }
    void Load(const ByteArray& b) override { loaded = b.IsNull() ? "<null>" : std::string(b.View()); }
    int refreshes = 0, applied = 0, failures = 0;
    std::string loaded;
};

// The service object with a latest version the test chooses.
class Service : public TovraService {
public:
    void SetLatest(int32_t v) { latestVersion_ = v; }
};

class TovraServiceTest : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        TovraService::SetShopMaker([this] { return &shop_; });
        TovraService::SetSleepForTest([this](int32_t ms) {
            if (ms >= 1000) sleeps_.push_back(ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void TearDown() override {
        TovraService::ResetForTest();
        tfw::TovraPlugin::ResetForTest();
        gametest::GameStateFixture::TearDown();
    }
    RecordingShop shop_;
    std::vector<int32_t> sleeps_;
};

TEST_F(TovraServiceTest, RegistersItselfAndRefreshesTheShop) {
    TovraService* s = TovraService::GetInstance();
    EXPECT_EQ(tfw::TovraBase::GetInstance(), s);
    EXPECT_EQ(TovraService::GetInstance(), s);
    EXPECT_EQ(s->billing(), &shop_);
    s->SetAppliVersion(5);  // no newer version reported: no dialog
    s->OnStart();
    EXPECT_EQ(shop_.refreshes, 1);
    EXPECT_EQ(shop_.applied, 1);
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 0);

    // Two failures, then it works: two pauses of a second.
    shop_.refreshes = shop_.applied = 0;
    shop_.failures = 2;
    s->OnStart();
    EXPECT_EQ(shop_.refreshes, 3);
    EXPECT_EQ(shop_.applied, 1);
    EXPECT_EQ(sleeps_, (std::vector<int32_t>{1000, 1000}));
    // Three failures: it gives up quietly.
    shop_.failures = 5;
    EXPECT_NO_THROW(s->OnStart());
    EXPECT_EQ(shop_.refreshes, 6);
}

TEST_F(TovraServiceTest, ANewerVersionOpensTheStoreAndEnds) {
    host::EngineSettings settings;
    host::Engine engine(std::move(settings));
    tfw::TovraPlugin::SetPackageName("com.maker.title");
    Service s;
    s.SetAppliVersion(5);
    s.SetLatest(6);
    // Made before the worker starts: both threads would otherwise make it at once.
    game::FormManager* fm = game::FormManager::GetInstance();
    std::thread start([&] { s.OnStart(); });
    std::shared_ptr<tfw::FormBase> dialog;
    for (int i = 0; i < 5000 && !dialog; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (fm->GetFormsNum() > 0) dialog = fm->GetForm(0);
    }
    ASSERT_NE(dynamic_cast<game::SubForm*>(dialog.get()), nullptr);
    EXPECT_TRUE(engine.OpenedURLs().empty());  // waits while the dialog is open
    fm->Pop(dialog.get());
    start.join();
    ASSERT_EQ(engine.OpenedURLs().size(), 1u);
    EXPECT_EQ(engine.OpenedURLs()[0].rfind("market://details?id=com.maker.title", 0), 0u) << engine.OpenedURLs()[0];
    EXPECT_EQ(shop_.refreshes, 0);
}

TEST_F(TovraServiceTest, SaveBlocksAreLengthPrefixed) {
    TovraService* s = TovraService::GetInstance();
    tfw::ByteArrayOutputStream out;
    s->OnWrite(out);
    const ByteArray bytes = out.ToByteArray();
    // "shop", then the line-up's show counts (a 16-bit count of 0 or more bytes).
    ASSERT_GE(bytes.Length(), 14);
    EXPECT_EQ(std::string(bytes.View().substr(0, 8)), std::string("\0\0\0\4shop", 8));
    tfw::ByteArrayInputStream in(bytes);
    s->OnLoad(in);
    EXPECT_EQ(shop_.loaded, "shop");

    // A block claiming more than there is fails the load.
    tfw::ByteArrayOutputStream bad;
    tfw::StreamUtil::WriteInt(bad, 100);
    tfw::ByteArrayInputStream badIn(bad.ToByteArray());
    EXPECT_THROW(s->OnLoad(badIn), tfw::Exception);
}

TEST_F(TovraServiceTest, ServiceTextsFallBackToTheText) {
    tfw::Language::SetPriorityLanguage(1);
    EXPECT_EQ(tfw::TovraText::LT(String(u"未訳\nの文")), String(u"未訳\nの文"));
    tfw::TovraText::TranslateTable() = {{String(u"行1<br>行2"), String("Line 1<br>Line 2")}};
    EXPECT_EQ(tfw::TovraText::LT(String(u"行1\n行2")), String("Line 1<br>Line 2"));
    EXPECT_EQ(tfw::TovraText::LT(String(u"<0>円"), 5), String(u"5円"));
    tfw::TovraText::TranslateTable().clear();
}

}  // namespace
}  // namespace screentest
