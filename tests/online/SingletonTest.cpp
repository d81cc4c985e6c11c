#include "online/Singleton.h"

#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/Globals.h"
#include "online/MonoEventPublisher.h"
#include "online/config/DataTableManager.h"

namespace onlinetest {
namespace {

class Counted : public online::Singleton<Counted> {
public:
    Counted() { ++constructed; }
    static inline int constructed = 0;
};

TEST(Singleton, OneInstanceMadeOnFirstUseAndASecondConstructionRaises) {
    EXPECT_EQ(Counted::CallNum(), 0);
    Counted& first = Counted::Instance();
    EXPECT_EQ(&Counted::Instance(), &first);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::CallNum(), 1);
    try {
        Counted second;
        FAIL() << "a second instance was made";
    } catch (const online::AssertExpeption& e) {
        EXPECT_EQ(e.Message(), "Singleton can only has one instance.");
    }
    EXPECT_EQ(&Counted::Instance(), &first);
}

class GlobalsTest : public OnlineTest {};

TEST_F(GlobalsTest, MembersReadEmptyUntilFoundAndAgainOnceTheirComponentIsGone) {
    online::Globals& g = online::Globals::Instance();
    EXPECT_EQ(&online::Globals::Instance(), &g);
    EXPECT_FALSE(g.MGSNetManager);
    EXPECT_EQ(g.MStarter.get(), nullptr);
    EXPECT_FALSE(g.Is_NextFlagRestart());
    EXPECT_FALSE(g.Is_MultipleLogin || g.IsSwitchServer || g.IsRelogin);
    {
        Rig rig;
        host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
        auto& tables = global.AddComponent<online::DataTableManager>();
        g.MDataTableManager = global.GetComponent<online::DataTableManager>();
        EXPECT_EQ(g.MDataTableManager.get(), &tables);
        rig.Scene().Destroy(global);
        EXPECT_EQ(g.MDataTableManager.get(), nullptr);
    }
    g.SetIs_NextFlagRestart(true);
    EXPECT_TRUE(g.Is_NextFlagRestart());
    g.SetIs_NextFlagRestart(false);
}

TEST_F(GlobalsTest, LifeEventsArePublishedUnderMonoEvent) {
    using online::MonoEventPublisher;
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<online::ISubscriber>> subs;
    for (const char* name :
         {MonoEventPublisher::MONO_AWAKE, MonoEventPublisher::MONO_START, MonoEventPublisher::MONO_PAUSE,
          MonoEventPublisher::MONO_FOCUS, MonoEventPublisher::MONO_QUIT}) {
        auto s = online::EventManager::Subscribe(MonoEventPublisher::Key(name));
        s->Handler([&seen, name](online::Args& args) {
            std::string line = name;
            for (const auto& a : args)
                line += " " + a.ToText().ToUtf8();
            seen.push_back(line);
        });
        subs.push_back(s);
    }
    EXPECT_EQ(MonoEventPublisher::Key(MonoEventPublisher::MONO_FOCUS), "MonoEvent:MonoFocus");
    MonoEventPublisher pub;
    pub.NotifyMonoAwake();
    pub.NotifyMonoStart();
    pub.NotifyMonoPause(true, 0);
    pub.NotifyMonoFocus(true, 4000);
    pub.NotifyMonoQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"MonoAwake", "MonoStart", "MonoPause True 0",
                                              "MonoFocus True 4000", "MonoQuit"}));
}

}  // namespace
}  // namespace onlinetest
