#include "online/Starter.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "ShellFixture.h"
#include "cloud/OssManager.h"
#include "cloud/QZReceiver.h"
#include "cloud/changegaoji.h"
#include "host/Engine.h"
#include "host/KeyCode.h"
#include "net/GSNetManager.h"
#include "online/DateTime.h"
#include "online/GameDataManager.h"
#include "online/GameSystemInfo.h"
#include "online/MonoEventPublisher.h"
#include "online/SharedRandom.h"
#include "online/config/DataTableManager.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/WwwLoaderMgr.h"

namespace onlinetest {
namespace {

using online::GameDefines;
using online::Globals;
using online::MonoEventPublisher;
using online::Starter;

// The life events as "<event> <first argument> <second argument>".
class LifeEvents {
public:
    LifeEvents() {
        for (const char* name : {MonoEventPublisher::MONO_AWAKE, MonoEventPublisher::MONO_START,
                                 MonoEventPublisher::MONO_PAUSE, MonoEventPublisher::MONO_FOCUS,
                                 MonoEventPublisher::MONO_QUIT}) {
            auto s = online::EventManager::Subscribe(MonoEventPublisher::Key(name));
            std::string event = name;
            s->Handler([this, event](online::Args& args) {
                std::string line = event;
                for (const auto& a : args)
                    line += " " + a.ToText().ToUtf8();
                seen.push_back(line);
            });
            subscribers_.push_back(s);
        }
    }
    ~LifeEvents() {
        for (auto& s : subscribers_)
            s->Unsubscribe();
    }
    std::vector<std::string> seen;

private:
    std::vector<std::shared_ptr<online::ISubscriber>> subscribers_;
};

class StarterTest : public ShellTest {
protected:
    // The frames of a new start: the global object, then the first frame.
    host::SceneObject& StartUp() {
        host::SceneObject* global = Starter::CreateGlobalScript();
        EXPECT_NE(global, nullptr);
        return *global;
    }
    std::filesystem::path SettingsFile() const { return folder.Path() / "configure.set"; }

    TempFolder folder;
    Rig rig{folder.Path()};
    LogCapture log;
};

TEST_F(StarterTest, TheGlobalObjectCarriesTheEightComponentsInOrderAndStarterWiresThemAll) {
    LifeEvents events;
    host::SceneObject& global = StartUp();
    EXPECT_EQ(global.Name(), "GlobalScripts");
    ASSERT_EQ(global.ComponentCount(), 8);
    const std::vector<const std::type_info*> order = {
        &typeid(online::GSNetManager), &typeid(online::GameDataManager), &typeid(online::DataTableManager),
        &typeid(online::WwwLoaderMgr), &typeid(online::QZReceiver),      &typeid(online::ResourceMgr),
        &typeid(online::OssManager),   &typeid(Starter)};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(typeid(global.ComponentAt(i)), *order[static_cast<size_t>(i)]) << Starter::kComponentOrder[i];

    // Starter's creation step ran last and found every other component.
    Globals& g = Globals::Instance();
    EXPECT_EQ(g.MGSNetManager.get(), global.GetComponent<online::GSNetManager>());
    EXPECT_EQ(g.MGameDataManager.get(), global.GetComponent<online::GameDataManager>());
    EXPECT_EQ(g.MDataTableManager.get(), global.GetComponent<online::DataTableManager>());
    EXPECT_EQ(g.MResourceManager.get(), global.GetComponent<online::ResourceMgr>());
    EXPECT_EQ(g.MQZReceiver.get(), global.GetComponent<online::QZReceiver>());
    EXPECT_EQ(g.MOssManager.get(), global.GetComponent<online::OssManager>());
    EXPECT_EQ(g.MStarter.get(), global.GetComponent<Starter>());
    EXPECT_TRUE(log.With("doesn,t have").empty());
    // The resource manager found the download manager attached before it.
    EXPECT_EQ(g.MResourceManager->WWWLOADER(), global.GetComponent<online::WwwLoaderMgr>());
    EXPECT_TRUE(log.With("Miss the WwwLoaderMgr").empty());

    // Starter's creation step.
    EXPECT_EQ(events.seen, std::vector<std::string>{"MonoAwake"});
    EXPECT_TRUE(global.KeptAcrossScenes());
    EXPECT_EQ(rig.engine->TargetFrameRate(), 30);
    EXPECT_TRUE(rig.engine->Input().ImeComposition());
    EXPECT_EQ(online::SharedRandom::Seed(),
              static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(online::DateTime::Now().Ticks))));
    EXPECT_EQ(online::ThirdPartyPlatform::System, "Android");
    // The substitution table was requested once and is kept.
    ASSERT_NE(g.MDataTableManager->Registry(), nullptr);
    EXPECT_EQ(g.MDataTableManager->Registry()->Count(), 1);
    EXPECT_NE(g.MDataTableManager->GetConfig<online::changegaoji>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

    // The first frame runs Starter's first step: the settings file (there is none yet, which is
    // no failure), the login state, the server choice, which writes a complete file.
    rig.Frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MonoAwake", "MonoStart"}));
    EXPECT_TRUE(log.With("config file").empty());
    auto& states = online::GameStatusManager::Instance();
    EXPECT_EQ(states.CurrentState(), online::GameState::GAME_STATE_LOGIN);
    EXPECT_EQ(states.CurrentStatus(), &states.MLoginStatus());
    EXPECT_EQ(online::ThirdPartyPlatform::Port, 10007);
    EXPECT_EQ(online::ThirdPartyPlatform::CurServerID, "1");
    EXPECT_EQ(g.MGameDataManager->MActorData->PresentServerID, "1");
    EXPECT_EQ(g.MGameDataManager->MActorData->PresentServerPort, 10007);
    EXPECT_EQ(GameDefines::Setting_GameServerID, "1");
    EXPECT_EQ(TempFolder::Read(SettingsFile()),
              "4\nTrue\nFalse\n\n\n\n1\n1\nFalse\n50\n50\n0\nTrue\nTrue\nTrue\n");
    // Not a phone: the SDK is not asked about its login.
    EXPECT_TRUE(online::TalkingDataGA::Calls().empty());
    EXPECT_FALSE(online::ThirdPartyPlatform::useSDKLogin);
    rig.Frames(1);
    EXPECT_EQ(events.seen.size(), 2u);  // the first step runs once
}

TEST_F(StarterTest, TheServerChoiceWritesTheBuiltInAddressEverywhereWithoutAScheme) {
    Starter::ServerAddress = "192.168.0.20";
    WriteFile(SettingsFile(), "4\nFalse\nTrue\nname\n\nlg\n9\n2\nTrue\n10\n20\n1\nFalse\nFalse\nFalse\n");
    StartUp();
    rig.Frames(1);
    EXPECT_EQ(online::ThirdPartyPlatform::LoginAdress, "192.168.0.20");
    EXPECT_EQ(online::ThirdPartyPlatform::GameServerAdress, "192.168.0.20");
    EXPECT_EQ(GameDefines::UpgradUrl(), "192.168.0.20android/");
    // The file's settings were read, and only line 7 changed.
    EXPECT_FALSE(GameDefines::Setting_IsAutoLogin);
    EXPECT_EQ(GameDefines::Setting_LoginName, "name");
    EXPECT_EQ(GameDefines::Setting_MusicVol, 10);
    EXPECT_EQ(TempFolder::Read(SettingsFile()),
              "4\nFalse\nTrue\nname\n\nlg\n1\n2\nTrue\n10\n20\n1\nFalse\nFalse\nFalse\n");
}

TEST_F(StarterTest, EachFrameStepsTheStateMachineAndSendsOneBackNoticePerFrameTheKeyIsHeld) {
    StartUp();
    rig.Frames(1);
    auto& login = online::GameStatusManager::Instance().MLoginStatus();
    EXPECT_EQ(login.LoginState(), online::LoginStatus::ELoginState::INI_GAME);
    online::ThirdPartyPlatform::isSDKSetAdressOK = true;
    rig.Frames(1);
    EXPECT_EQ(login.LoginState(), online::LoginStatus::ELoginState::GET_SERVERLIST);

    rig.feed.Next({Event(host::HostEventType::KeyDown, false, host::key::Escape)});
    rig.Frames(3);
    rig.feed.Next({Event(host::HostEventType::KeyUp, false, host::key::Escape)});
    rig.Frames(2);
    ASSERT_EQ(online::TalkingDataGA::Calls().size(), 3u);
    for (const auto& call : online::TalkingDataGA::Calls())
        EXPECT_EQ(call.method, "_OnBackButton");
}

class StarterPauseTest : public ShellTest {};

TEST_F(StarterPauseTest, AResumeAfterMoreThanTenMinutesAwayRaisesTheRestartFlag) {
    struct Case {
        const char* name;
        bool pauseFirst;
        int64_t awayMicros;  // from the pause (or the start) to the resume
        bool restart;
    };
    const Case cases[] = {
        {"exactly 600 s", true, 600'000'000, false},
        {"600.5 s", true, 600'500'000, true},
        {"a resume without a pause, 601 s after the start", false, 601'000'000, true},
        {"a resume without a pause, 599 s after the start", false, 599'000'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        Rig run(data.Path());
        Globals::Instance().SetIs_NextFlagRestart(false);
        LifeEvents events;
        Starter* starter = Starter::CreateGlobalScript()->GetComponent<Starter>();
        online::GameSystemInfo::SetTargetFrameRate(50);  // 20 ms frames; the first starts at 0 s
        if (c.pauseFirst) run.feed.Next({Event(host::HostEventType::Pause, true)});
        run.Frames(1);
        run.engine->DelayNextFrame(c.awayMicros - 20'000);
        if (c.pauseFirst) run.feed.Next({Event(host::HostEventType::Pause, false)});
        run.Frames(1);
        ASSERT_EQ(host::EngineRealtimeSinceStartup(), static_cast<float>(static_cast<double>(c.awayMicros) / 1e6));
        if (!c.pauseFirst) starter->OnApplicationPause(false);  // the host sends no resume without a pause
        EXPECT_EQ(Globals::Instance().Is_NextFlagRestart(), c.restart);
        EXPECT_EQ(starter->LastPauseTime(), 0.0f);
        if (c.pauseFirst) {
            // The host's pause in the first frame comes before the components' first step.
            EXPECT_EQ(events.seen, (std::vector<std::string>{"MonoAwake", "MonoPause True 0", "MonoStart",
                                                             "MonoPause False 0"}));
        }
    }
}

TEST_F(StarterTest, FocusEventsCarryTheTimeAwayAndLosingFocusCarriesZero) {
    LifeEvents events;
    StartUp();
    rig.Frames(1);
    // Focus returns without ever having gone: no time away (not a span from year 1).
    rig.engine->Objects().Find("GlobalScripts")->GetComponent<Starter>()->OnApplicationFocus(true);
    rig.feed.Next({Event(host::HostEventType::Focus, false)});
    rig.Frames(1);
    tfw::Clock::SetFixedMillis(kNowMillis + 90'000);
    rig.feed.Next({Event(host::HostEventType::Focus, true)});
    rig.Frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MonoAwake", "MonoStart", "MonoFocus True 0",
                                                     "MonoFocus False 0", "MonoFocus True 90000"}));
}

TEST_F(StarterTest, QuittingWritesTheSettingsAndStopsThroughTheApplicationsOwnQuit) {
    LifeEvents events;
    StartUp();
    rig.Frames(1);
    std::filesystem::remove(SettingsFile());
    online::ThirdPartyPlatform::hasInitSdk = true;
    GameDefines::Setting_SoundVol = 12;
    Globals::Instance().QuitGame();
    EXPECT_TRUE(rig.engine->QuitRequested());
    EXPECT_NE(TempFolder::Read(SettingsFile()).find("\n12\n"), std::string::npos);
    EXPECT_FALSE(rig.engine->RunFrame());  // the engine stops after the frame, through its quit entry
    EXPECT_EQ(events.seen.back(), "MonoQuit");
    EXPECT_FALSE(online::ThirdPartyPlatform::hasInitSdk);
}

TEST_F(StarterTest, TheRegistryWithoutItsObjectOrWithMissingComponents) {
    // No "GlobalScripts": every member stays empty, nothing is logged.
    Globals::Instance().Wire(&rig.Scene());
    EXPECT_FALSE(Globals::Instance().MGSNetManager);
    EXPECT_TRUE(log.With("doesn,t have").empty());

    host::SceneObject& partial = rig.Scene().CreateObject("GlobalScripts");
    partial.AddComponent<online::GameDataManager>();
    Globals::Instance().Wire(&rig.Scene());
    EXPECT_TRUE(Globals::Instance().MGameDataManager);
    for (const char* line : {"global script doesn,t have MGSNetManager", "global script doesn,t have MDataTableManager",
                             "global script doesn,t have MResourceManager", "global script doesn,t have QZReceiver",
                             "global script doesn,t have MStarter", "global script doesn,t have MOssManager"})
        EXPECT_EQ(log.With(line).size(), 1u) << line;
    EXPECT_TRUE(log.With("doesn,t have MGameDataManager").empty());
}

TEST_F(StarterTest, TheRegistrysRestartReloginAndLogout) {
    StartUp();
    rig.Frames(1);
    std::filesystem::remove(SettingsFile());
    Globals& g = Globals::Instance();
    g.Relogin();
    EXPECT_TRUE(g.IsRelogin);
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(log.With("[Globals]: Restart End...").size(), 1u);
    g.GameInsideToServerList();
    EXPECT_TRUE(g.IsSwitchServer);

    g.Logout();  // without the SDK's login: the restart flag
    EXPECT_TRUE(g.Is_NextFlagRestart());
    g.SetIs_NextFlagRestart(false);
    online::ThirdPartyPlatform::useSDKLogin = true;
    g.Logout();  // through the SDK, which answers later
    EXPECT_FALSE(g.Is_NextFlagRestart());
    ASSERT_EQ(online::TalkingDataGA::Calls().size(), 1u);
    EXPECT_EQ(online::TalkingDataGA::Calls()[0].method, "_QZ_Logout");
    g.MQZReceiver->QZ_Logout("");
    EXPECT_TRUE(g.Is_NextFlagRestart());

    // The SDK's login answer.
    g.MQZReceiver->QZ_IfUseSDKLogin("false_true");
    EXPECT_FALSE(GameDefines::useMScript());
    EXPECT_TRUE(GameDefines::sdkHasTellUseMScript);
    EXPECT_TRUE(GameDefines::ADMOB_ENABLE);

    // Release: the state machine and every subscription go.
    auto kept = online::EventManager::Subscribe("Any:Event");
    g.Release();
    EXPECT_EQ(online::EventManager::NameCount(), 0);
    EXPECT_EQ(online::GameStatusManager::Instance().CurrentState(), online::GameState::GAME_STATE_INVALID);
}

// Asked once at a time while in the game (the loopback road in tests/net shows that side);
// without a connection in the game nothing is asked, however long ago the last key came.
TEST_F(StarterTest, TheObjectStoreKeyIsNotAskedForOutsideTheGame) {
    StartUp();
    std::vector<int32_t> asked;
    online::OssManager::RequestOssKey = [&](int32_t type) { asked.push_back(type); };
    auto* oss = Globals::Instance().MOssManager.get();
    rig.engine->SetFixedDeltaTime(1.0f);
    oss->fromLastGetKeyTime = 1198.0f;
    for (int i = 0; i < 4; ++i)
        oss->FixedUpdate();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(oss->KeyRequestPending());
    EXPECT_GE(oss->fromLastGetKeyTime, 1202.0f);
    online::OssManager::RequestOssKey = nullptr;
}

}  // namespace
}  // namespace onlinetest
