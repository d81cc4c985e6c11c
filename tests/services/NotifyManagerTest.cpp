// Notifications: the stored values, the game's manager that throws received data away, and the
// cancelling and scheduling that follow the game state, on a recorded device.

#include "host/Preferences.h"
#include "services/NotifyManager.h"
#include "ServiceFixture.h"

namespace servicetest {
namespace {

using tfw::MyNotify;
using tfw::NotifyManager;
using Strings = std::vector<std::string>;

class RecordedNotifications : public NotifyManager::Device {
public:
    int32_t GetNotificationFilter() override { return 2; }
    std::vector<String> GetNotificationData() override { return std::exchange(pending, {}); }
    void RemoveNotificationData() override { calls.push_back("remove"); }
    void CancelNotifications(bool notify, bool alarm) override {
        calls.push_back(std::string("cancel ") + (notify ? "n" : "-") + (alarm ? "a" : "-"));
    }
    std::vector<String> pending;
    Strings calls;
};

// A manager whose hooks are counted.
class CountingManager : public NotifyManager {
public:
    int notified = 0, received = 0;
    using NotifyManager::values_;

protected:
    void OnNotify() override { ++notified; }
    void OnReceiveValue() override { ++received; }
};

class NotifyManagerTest : public ServiceTest {
protected:
    NotifyManagerTest() { startServer_ = false; }
    void SetUp() override {
        ServiceTest::SetUp();
        prefs_ = std::make_unique<host::Preferences>(root_ / "prefs.txt");
        tfw::Language::SetPreferences(prefs_.get());
        NotifyManager::SetDevice(&device_);
    }
    void TearDown() override {
        MyNotify::ResetForTest();
        NotifyManager::SetDevice(nullptr);
        tfw::Language::SetPreferences(nullptr);
        ServiceTest::TearDown();
    }
    std::string Stored() { return prefs_->GetString(NotifyManager::kPrefsKey, "<none>"); }
    static Strings Values(const NotifyManager& m) {
        Strings v;
        for (int32_t i = 0; i < m.GetValuesNum(); ++i)
            v.push_back(m.GetValue(i).ToUtf8());
        return v;
    }
    std::unique_ptr<host::Preferences> prefs_;
    RecordedNotifications device_;
};

TEST_F(NotifyManagerTest, StoredValuesLoadAndRemove) {
    prefs_->SetString(NotifyManager::kPrefsKey, "a\n\nb\nc");
    CountingManager m;
    EXPECT_EQ(Values(m), (Strings{"a", "b", "c"}));
    EXPECT_EQ(m.GetFilterLevel(), NotifyManager::FilterLevel::Middle);
    EXPECT_TRUE(m.GetValue(-1).IsNull());
    EXPECT_TRUE(m.GetValue(3).IsNull());

    m.RemoveValues({2, 0, 7, 2});  // outside and repeated indices count once or not at all
    EXPECT_EQ(Values(m), (Strings{"b"}));
    EXPECT_EQ(Stored(), "b");
    m.RemoveValues({0});
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(NotifyManager::Join({"x", "y"}), String("x\ny"));
}

TEST_F(NotifyManagerTest, ReceivedDataIsStoredAndHandedOn) {
    CountingManager m;
    m.UpdateValues();  // nothing received: nothing happens
    EXPECT_TRUE(device_.calls.empty());
    device_.pending = {"p", "q"};
    m.UpdateValues();
    EXPECT_EQ(Values(m), (Strings{"p", "q"}));
    EXPECT_EQ(Stored(), "p\nq");
    EXPECT_EQ(device_.calls, (Strings{"remove"}));
    EXPECT_EQ(m.received, 1);
}

TEST_F(NotifyManagerTest, TheGamesManagerThrowsReceivedValuesAway) {
    EXPECT_EQ(NotifyManager::GetInstance(), nullptr);  // nothing makes one unasked
    MyNotify* m = MyNotify::GetInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(NotifyManager::GetInstance(), m);
    EXPECT_EQ(MyNotify::GetInstance(), m);
    device_.pending = {"1", "2", "3"};
    m->UpdateValues();
    EXPECT_EQ(m->GetValuesNum(), 0);
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(device_.calls, (Strings{"remove"}));
}

TEST_F(NotifyManagerTest, CancellingAndSchedulingFollowTheGameState) {
    CountingManager m;
    NotifyManager::SetInstance(&m);
    m.DoCancel();  // resumed outside play: notifications only
    m.DoNotify();  // paused outside play: nothing at all
    base_->SetGameState(true);  // play starts: notifications and alarms
    m.DoCancel();
    m.DoNotify();  // paused during play: alarms, then the subclass schedules
    base_->SetGameState(false);  // stopped: the flag is already clear, so nothing
    EXPECT_EQ(device_.calls, (Strings{"cancel n-", "cancel na", "cancel na", "cancel -a"}));
    EXPECT_EQ(m.notified, 1);
}

}  // namespace
}  // namespace servicetest
