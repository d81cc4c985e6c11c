// The offerwall wrapper's ticket balance in the preferences; every offer request fails.

#include "host/Preferences.h"
#include "services/Tapjoy.h"
#include "ServiceFixture.h"

namespace servicetest {
namespace {

using tfw::Tapjoy;

class TapjoyTest : public ServiceTest {
protected:
    TapjoyTest() { startServer_ = false; }
    void SetUp() override {
        ServiceTest::SetUp();
        prefs_ = std::make_unique<host::Preferences>(root_ / "prefs.txt");
        tfw::Language::SetPreferences(prefs_.get());
    }
    void TearDown() override {
        tfw::Language::SetPreferences(nullptr);
        ServiceTest::TearDown();
    }
    std::unique_ptr<host::Preferences> prefs_;
};

TEST_F(TapjoyTest, BalanceIsKeptAndNeverBelowZero) {
    struct Case {
        int32_t from, sub, left;
    } const cases[] = {{3, 5, 0}, {3, 3, 0}, {3, 2, 1}, {0, -4, 4}};
    for (const Case& c : cases) {
        Tapjoy t("", "GetFreeTicket", false);
        t.Init();
        t.SubBalance(t.GetBalance());  // start from 0
        t.AddBalance(c.from);
        t.SubBalance(c.sub);
        EXPECT_EQ(t.GetBalance(), c.left) << c.from << " - " << c.sub;
        EXPECT_EQ(prefs_->GetInt(Tapjoy::PREFS_KEY, -1), c.left);
    }
}

TEST_F(TapjoyTest, InitReadsOnceAndOffersFail) {
    prefs_->SetInt(Tapjoy::PREFS_KEY, 7);
    Tapjoy t("", "GetFreeTicket", true);
    EXPECT_EQ(Tapjoy::GetInstance(), &t);
    EXPECT_EQ(t.GetBalance(), 0);  // nothing is read before Init
    t.Init();
    EXPECT_EQ(t.GetBalance(), 7);
    prefs_->SetInt(Tapjoy::PREFS_KEY, 9);
    t.Init();
    EXPECT_EQ(t.GetBalance(), 7);
    EXPECT_EQ(t.GetOfferState(), Tapjoy::OfferState::None);
    EXPECT_FALSE(t.ShowOffers());
    EXPECT_EQ(t.GetOfferState(), Tapjoy::OfferState::Failed);
    EXPECT_TRUE(t.Key().IsNullOrEmpty());  // no key ships
}

}  // namespace
}  // namespace servicetest
