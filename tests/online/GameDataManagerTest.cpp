#include "online/GameDataManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "OnlineFixture.h"
#include "cloud/ThirdPartyPlatform.h"
#include "online/GameDefines.h"

namespace onlinetest {
namespace {

using online::GameDataManager;

struct Reply {
    virtual ~Reply() = default;
    int value = 0;
};
struct OtherReply : Reply {};
struct PlainMessage {
    int code = 0;
};

class GameDataManagerTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        GameDataManager::ClearServerData();
    }
    void TearDown() override {
        GameDataManager::ClearServerData();
        online::GameDefines::UpgradCanBeUse = false;
        online::ThirdPartyPlatform::initGameOK = false;
        OnlineTest::TearDown();
    }
    Rig rig;
};

TEST_F(GameDataManagerTest, KeepsTheLatestMessageOfEachExactTypeInFirstArrivalOrder) {
    EXPECT_EQ(GameDataManager::GetServerData<Reply>(), nullptr);
    auto first = std::make_shared<Reply>();
    first->value = 1;
    GameDataManager::SetServerData(first);
    GameDataManager::SetServerData(std::make_shared<PlainMessage>());
    GameDataManager::SetServerData(std::shared_ptr<Reply>());  // nothing stored
    EXPECT_EQ(GameDataManager::ServerDataCount(), 2);

    auto second = std::make_shared<Reply>();
    second->value = 2;
    GameDataManager::SetServerData(second);
    EXPECT_EQ(GameDataManager::ServerDataCount(), 2);
    EXPECT_EQ(GameDataManager::GetServerData<Reply>()->value, 2);

    // A subtype is a type of its own, also when it arrives through a base pointer.
    std::shared_ptr<Reply> other = std::make_shared<OtherReply>();
    other->value = 3;
    GameDataManager::SetServerData(other);
    EXPECT_EQ(GameDataManager::ServerDataCount(), 3);
    EXPECT_EQ(GameDataManager::GetServerData<Reply>()->value, 2);
    EXPECT_EQ(GameDataManager::GetServerData<OtherReply>()->value, 3);
    EXPECT_NE(GameDataManager::GetServerData<PlainMessage>(), nullptr);
}

TEST_F(GameDataManagerTest, TheAccountRecordAndTheReadinessFlag) {
    host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
    auto& holder = global.AddComponent<GameDataManager>();
    ASSERT_NE(holder.MActorData, nullptr);
    EXPECT_EQ(holder.MActorData->PresentServerID, "");
    EXPECT_FALSE(holder.MActorData->PresentServerID.IsNull());
    EXPECT_EQ(holder.MActorData->PlayerID, 0);
    EXPECT_FALSE(holder.hasInit);
    rig.Frames(1);
    EXPECT_TRUE(holder.hasInit);  // downloaded archives are off: ready at the first frame

    online::GameDefines::UpgradCanBeUse = true;
    auto& waiting = global.AddComponent<GameDataManager>();
    rig.Frames(2);
    EXPECT_FALSE(waiting.hasInit);
    online::ThirdPartyPlatform::initGameOK = true;
    rig.Frames(1);
    EXPECT_TRUE(waiting.hasInit);
}

TEST_F(GameDataManagerTest, TimersAreKeptOnePerNameAndRemovable) {
    auto& holder = rig.Scene().CreateObject("GlobalScripts").AddComponent<GameDataManager>();
    auto a = std::make_shared<online::CDTiming>("Gift");
    auto b = std::make_shared<online::CDTiming>("Bonus");
    auto c = std::make_shared<online::CDTiming>("gift");
    holder.AddCDTiming(a);
    holder.AddCDTiming(b);
    holder.AddCDTiming(c);
    ASSERT_EQ(holder.GetCDTimings().size(), 2u);
    EXPECT_EQ(holder.GetCDTimings()[0], b);
    EXPECT_EQ(holder.GetCDTimings()[1], c);
    holder.RemoveCDTiming(a.get());  // not held any more: nothing changes
    holder.RemoveCDTiming(b.get());
    ASSERT_EQ(holder.GetCDTimings().size(), 1u);
    EXPECT_EQ(holder.GetCDTimings()[0], c);
}

TEST_F(GameDataManagerTest, ACallbackMayAddTimersAndDropItsOwnTimerDuringThePass) {
    auto& holder = rig.Scene().CreateObject("GlobalScripts").AddComponent<GameDataManager>();
    std::vector<std::string> calls;
    auto late = std::make_shared<online::CDTiming>("late");
    auto first = std::make_shared<online::CDTiming>("first");
    first->BeginCDTiming(1000, nullptr, [&](int64_t) {
        calls.push_back("first ends");
        late->BeginCDTiming(
            0, [&](int64_t left) { calls.push_back("late " + std::to_string(left)); }, nullptr);
        holder.AddCDTiming(late);
        holder.AddCDTiming(std::make_shared<online::CDTiming>("FIRST"));  // drops the running timer
    });
    holder.AddCDTiming(first);
    first.reset();  // the holder is its only owner now
    rig.Frames(61);
    EXPECT_EQ(calls, std::vector<std::string>{"first ends"});
    rig.Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first ends", "late 0"}));
}

}  // namespace
}  // namespace onlinetest
