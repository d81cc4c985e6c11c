#include "core/JavaPlugin.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "core/Exception.h"
#include "core/UiThreadDispatcher.h"
#include "host/DeviceInfo.h"

using tfw::JavaPlugin;
using tfw::String;
using tfw::UiThreadDispatcher;

namespace {

// A device with answers of its own, or one whose every call fails.
class FakeDevice final : public host::IDeviceInfo {
  public:
    explicit FakeDevice(bool fail) : fail_(fail) {}
    std::string ModelName() const override { return "fake"; }
    std::string LocaleLanguage() const override { return Answer("fr"); }
    std::string LocaleCountry() const override { return Answer("CA"); }
    std::string TimeZoneId() const override { return Answer("America/Montreal"); }
    int32_t RawUtcOffset(const std::string& zoneId) const override {
        Answer("");
        return zoneId == "America/Montreal" ? -18000000 : 1234;
    }
    int64_t FreeMemory() const override { return Answer(""), 100; }
    int64_t TotalMemory() const override { return Answer(""), 300; }

  private:
    std::string Answer(const char* value) const {
        if (fail_) throw std::runtime_error("device call failed");
        return value;
    }
    bool fail_;
};

// A stand-in UI thread: runs posted tasks in order and hands back value or failure.
class FakeUiThread {
  public:
    FakeUiThread() : thread_([this] { Loop(); }) {}
    ~FakeUiThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    std::thread::id Id() const { return thread_.get_id(); }
    std::any Run(const UiThreadDispatcher::UIMethod& method, bool wait) {
        if (std::this_thread::get_id() == Id()) return method();
        std::any result;
        std::exception_ptr failure;
        bool done = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back([&] {
                try {
                    result = method();
                } catch (...) {
                    failure = std::current_exception();
                }
                std::lock_guard<std::mutex> doneLock(mutex_);
                done = true;
                finished_.notify_all();
            });
        }
        wake_.notify_all();
        if (!wait) return {};
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return done; });
        if (failure) std::rethrow_exception(failure);
        return result;
    }

  private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    std::thread thread_;
};

class JavaPluginTest : public ::testing::Test {
  protected:
    void SetUp() override { JavaPlugin::ResetForTest(); }
    void TearDown() override {
        UiThreadDispatcher::Install(nullptr);
        JavaPlugin::SetDeviceSideAvailable(true);
        JavaPlugin::ResetForTest();
        host::SetDevice(nullptr);
    }
    void OffDevice() { JavaPlugin::SetDeviceSideAvailable(false); }
};

}  // namespace

TEST(JavaPluginTableTest, RowsAreCompleteOrderedAndEastPositive) {
    auto entries = JavaPlugin::UtcOffsetEntries();
    ASSERT_EQ(entries.size(), 623u);
    std::map<int32_t, int> perOffset;
    std::set<std::u16string> ids;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        ids.insert(e.id);
        ++perOffset[e.offset];
        EXPECT_EQ(e.offset % 60000, 0) << String(e.id);
        EXPECT_GE(e.offset, -12 * 3600000);
        EXPECT_LE(e.offset, 14 * 3600000);
        if (i > 0) {
            const auto& p = entries[i - 1];
            bool ordered = p.offset < e.offset || (p.offset == e.offset && std::u16string_view(p.id) < e.id);
            EXPECT_TRUE(ordered) << String(p.id) << " before " << String(e.id);
        }
        // "Etc/GMT+5" lies west of Greenwich: its sign is the reverse of its name.
        std::u16string_view name = e.id;
        if (name.starts_with(u"Etc/GMT") && name.size() > 8 && (name[7] == u'+' || name[7] == u'-')) {
            int hours = std::stoi(String(name.substr(8)).ToUtf8());
            EXPECT_EQ(e.offset, (name[7] == u'+' ? -1 : 1) * hours * 3600000) << String(e.id);
        }
    }
    EXPECT_EQ(ids.size(), 623u);
    // Identifiers per offset, west to east.
    const std::map<int32_t, int> expected = {
        {-43200000, 1},  {-39600000, 6},  {-36000000, 11}, {-34200000, 1}, {-32400000, 11}, {-28800000, 19},
        {-25200000, 25}, {-21600000, 37}, {-18000000, 49}, {-16200000, 1}, {-14400000, 45}, {-12600000, 3},
        {-10800000, 41}, {-7200000, 4},   {-3600000, 4},   {0, 53},        {3600000, 53},   {7200000, 46},
        {10800000, 27},  {11220000, 6},   {12600000, 2},   {14400000, 11}, {16200000, 1},   {18000000, 15},
        {19800000, 4},   {20700000, 2},   {21600000, 15},  {23400000, 2},  {25200000, 14},  {28800000, 28},
        {31500000, 1},   {32400000, 12},  {34200000, 7},   {36000000, 25}, {37800000, 2},   {39600000, 11},
        {41400000, 1},   {43200000, 17},  {45900000, 2},   {46800000, 6},  {50400000, 2}};
    EXPECT_EQ(perOffset.size(), 41u);
    EXPECT_EQ(perOffset, expected);
}

TEST_F(JavaPluginTest, OffDeviceAnswersAreFixed) {
    OffDevice();
    EXPECT_FALSE(JavaPlugin::IsInitialized());
    // The offset query initialises the bridge itself.
    EXPECT_EQ(JavaPlugin::GetUtcOffset("Asia/Tokyo"), 32400000);
    EXPECT_TRUE(JavaPlugin::IsInitialized());
    const std::pair<const char*, int32_t> offsets[] = {
        {"UTC", 0},
        {"Etc/GMT+12", -43200000},
        {"Pacific/Chatham", 45900000},
        {"Asia/Kolkata", 19800000},
        {"Asia/Kathmandu", 20700000},
        {"America/Caracas", -16200000},
        {"Australia/Eucla", 31500000},
        {"Asia/Riyadh87", 11220000},
        {"Pacific/Kiritimati", 50400000},
        {"asia/tokyo", 0},  // exact case only
        {"Mars/Olympus", 0},
        {"", 0},
    };
    for (const auto& [id, offset] : offsets)
        EXPECT_EQ(JavaPlugin::GetUtcOffset(id), offset) << id;
    auto locale = JavaPlugin::GetDefaultLocale();
    EXPECT_EQ(locale[0], "ja");
    EXPECT_EQ(locale[1], "JP");
    EXPECT_EQ(JavaPlugin::GetDefaultTimeZone(), "Asia/Tokyo");
    EXPECT_GE(JavaPlugin::TotalMemory(), JavaPlugin::FreeMemory());
    EXPECT_GE(JavaPlugin::FreeMemory(), 0);
    EXPECT_THROW(JavaPlugin::GetUtcOffset(String()), tfw::ArgumentNullException);
}

TEST_F(JavaPluginTest, DevicePathAsksTheHostDevice) {
    host::SetDevice(std::make_unique<FakeDevice>(false));
    // Memory needs the handles that start-up makes.
    EXPECT_THROW(JavaPlugin::FreeMemory(), tfw::NullReferenceException);
    JavaPlugin::Init();
    auto locale = JavaPlugin::GetDefaultLocale();
    EXPECT_EQ(locale[0], "fr");
    EXPECT_EQ(locale[1], "CA");
    EXPECT_EQ(JavaPlugin::GetDefaultTimeZone(), "America/Montreal");
    EXPECT_EQ(JavaPlugin::GetUtcOffset("America/Montreal"), -18000000);
    // The device's own answer, not the table's.
    EXPECT_EQ(JavaPlugin::GetUtcOffset("Asia/Tokyo"), 1234);
    EXPECT_EQ(JavaPlugin::FreeMemory(), 100);
    EXPECT_EQ(JavaPlugin::TotalMemory(), 300);
}

TEST_F(JavaPluginTest, DeviceFailurePassesWithoutFallback) {
    host::SetDevice(std::make_unique<FakeDevice>(true));
    JavaPlugin::Init();
    EXPECT_THROW(JavaPlugin::GetDefaultLocale(), std::runtime_error);
    EXPECT_THROW(JavaPlugin::GetDefaultTimeZone(), std::runtime_error);
    EXPECT_THROW(JavaPlugin::GetUtcOffset("Asia/Tokyo"), std::runtime_error);
    EXPECT_THROW(JavaPlugin::TotalMemory(), std::runtime_error);
}

TEST_F(JavaPluginTest, WorkerQueriesRunOnTheUiThread) {
    host::SetDevice(std::make_unique<FakeDevice>(false));
    JavaPlugin::Init();
    FakeUiThread ui;
    std::set<std::thread::id> ranOn;
    std::mutex ranMutex;
    UiThreadDispatcher::Install([&](const UiThreadDispatcher::UIMethod& method, bool wait) {
        return ui.Run(
            [&]() -> std::any {
                std::lock_guard<std::mutex> lock(ranMutex);
                ranOn.insert(std::this_thread::get_id());
                return method();
            },
            wait);
    });
    EXPECT_EQ(JavaPlugin::GetDefaultTimeZone(), "America/Montreal");
    EXPECT_EQ(JavaPlugin::GetUtcOffset("America/Montreal"), -18000000);
    EXPECT_EQ(JavaPlugin::TotalMemory(), 300);
    EXPECT_EQ(ranOn, std::set<std::thread::id>{ui.Id()});
    // A failure on the UI thread comes back to the waiting caller.
    host::SetDevice(std::make_unique<FakeDevice>(true));
    EXPECT_THROW(JavaPlugin::GetDefaultLocale(), std::runtime_error);
}

TEST(UiThreadDispatcherTest, WithoutRunnerTheCallerRunsTheTask) {
    UiThreadDispatcher::Install(nullptr);
    EXPECT_FALSE(UiThreadDispatcher::IsInstalled());
    std::thread::id ranOn;
    EXPECT_EQ(UiThreadDispatcher::Call<int>([&] {
                  ranOn = std::this_thread::get_id();
                  return 7;
              }),
              7);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // Not waiting: the result is null and a failure is dropped.
    EXPECT_FALSE(
        UiThreadDispatcher::Run([]() -> std::any { throw std::runtime_error("x"); }, false).has_value());
    EXPECT_THROW(UiThreadDispatcher::Run([]() -> std::any { throw std::runtime_error("x"); }, true),
                 std::runtime_error);
}
