#include "app/SaveRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Exception.h"

namespace {

class Recorder : public tfw::SaveRecorder {
public:
    std::vector<std::string> saves;
    bool failNormal = false;

protected:
    void OnSaveGame(bool autoSave) override {
        saves.push_back(autoSave ? "auto" : "normal");
        // The save runs under the lock, which this thread holds.
        EXPECT_TRUE(IsLocked());
        if (!autoSave && failNormal) throw tfw::IOException("disk full");
    }
};

TEST(SaveRecorderTest, TheLockCountsTheHoldsOfOneThread) {
    Recorder r;
    r.Lock();
    r.Lock();
    r.Unlock();
    EXPECT_EQ(r.LockCount(), 1);
    std::atomic<bool> taken{false};
    std::thread other([&] {
        r.Lock();  // waits for the first thread
        taken = true;
        r.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(taken);
    r.Unlock();
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_FALSE(r.IsLocked());
}

TEST(SaveRecorderTest, AForcedUnlockRunsTheReservedSavesNormalFirst) {
    Recorder r;
    r.Lock();
    r.Lock();
    r.SaveGame(true, false);
    r.SaveGame(false, false);
    EXPECT_TRUE(r.IsReserved(false));
    EXPECT_TRUE(r.IsReserved(true));
    EXPECT_TRUE(r.saves.empty());
    r.failNormal = true;  // a failing save is dropped; the next one still runs
    r.Unlock(true);
    EXPECT_EQ(r.saves, (std::vector<std::string>{"normal", "auto"}));
    EXPECT_FALSE(r.IsReserved(false));
    EXPECT_FALSE(r.IsReserved(true));
    EXPECT_FALSE(r.IsLocked());

    // An immediate save reports its failure and still gives the lock back.
    EXPECT_THROW(r.SaveGame(false, true), tfw::IOException);
    EXPECT_FALSE(r.IsLocked());
}

}  // namespace
