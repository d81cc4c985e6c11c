// The restart flag's reader: what the player is told for each cause and what follows, in the
// frame after the cause.

#include "online/RestartReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "cloud/LocalSdk.h"
#include "cloud/QZReceiver.h"
#include "net/GSNetManager.h"

namespace onlinetest {
namespace {

using online::Globals;
using online::RestartCause;
using online::RestartReader;

class RestartReaderTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RestartReader::ShowNotice = [this](const tfw::String& text) { told.push_back(text); };
        online::ThirdPartyPlatform::LoginAdress = "127.0.0.1";
        online::LocalSdk::Instance().Configure("player", "");
        auto& object = rig.Scene().CreateObject("GlobalScripts");
        net = &object.AddComponent<online::GSNetManager>();
        Globals::Instance().MGSNetManager = net;
        object.AddComponent<online::QZReceiver>();
    }
    void TearDown() override {
        online::ThirdPartyPlatform::LoginAdress = tfw::String::Empty();
        ShellTest::TearDown();
    }
    /// The connection as a login left it, with a target to reconnect to.
    void Connect() { net->BeginConnect("127.0.0.1", 9, nullptr); }
    /// A frame, with what the start's component does each frame for the SDK and the flag.
    void Frame() {
        rig.Frames(1);
        online::LocalSdk::Instance().Pump(rig.Scene());
        RestartReader::Instance().Step();
    }

    TempFolder folder;
    Rig rig{folder.Path()};
    LogCapture log;
    online::GSNetManager* net = nullptr;
    std::vector<tfw::String> told;
};

TEST_F(RestartReaderTest, EachCauseIsToldOnceAndEitherTheReconnectsGoOnOrTheConnectionIsClosed) {
    const struct {
        const char* name;
        RestartCause cause;
        const char16_t* notice;
        bool closed;  // no reconnect follows
        bool relogin;
    } cases[] = {
        {"a failed reconnect", RestartCause::ReconnectFailed, RestartReader::kLost, false, false},
        {"a bad frame", RestartCause::BadFrame, RestartReader::kLost, false, false},
        {"a cause nobody named", RestartCause::None, RestartReader::kLost, false, false},
        {"a refused reconnection", RestartCause::ReconnectRefused, RestartReader::kRefused, true, false},
        {"a kick-out", RestartCause::KickOut, RestartReader::kKickedOut, true, false},
        {"a logout", RestartCause::Logout, RestartReader::kLoggedOut, true, false},
        {"a long pause", RestartCause::LongPause, RestartReader::kRelogin, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartReader::Instance().ResetForTest();
        RestartReader::ShowNotice = [this](const tfw::String& text) { told.push_back(text); };
        told.clear();
        Connect();
        if (c.cause == RestartCause::None) {
            Globals::Instance().SetIs_NextFlagRestart(true);
        } else {
            Globals::Instance().RaiseRestart(c.cause);
        }
        Frame();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], tfw::String(c.notice));
        EXPECT_FALSE(Globals::Instance().Is_NextFlagRestart()) << "the flag was read";
        EXPECT_EQ(RestartReader::Instance().Stopped(), c.closed);
        EXPECT_EQ(net->IsValidate(), !c.closed) << "a closed connection holds no socket";
        EXPECT_EQ(online::LocalSdk::Instance().WaitingMessages(), c.relogin ? 1u : 0u) << "the SDK's new login";
        // The same cause again in a later frame: a lost connection is not told twice.
        if (!c.closed && !c.relogin) {
            Globals::Instance().RaiseRestart(c.cause);
            Frame();
            EXPECT_EQ(told.size(), 1u);
        }
        online::LocalSdk::Instance().ResetForTest();
        online::LocalSdk::Instance().Configure("player", "");
        net->Disconnect();
    }
}

TEST_F(RestartReaderTest, TheSdksLogoutClosesTheConnectionAfterTheGamesLogoutRequest) {
    online::ThirdPartyPlatform::useSDKLogin = true;
    Connect();
    Globals::Instance().Logout();
    EXPECT_TRUE(told.empty()) << "the SDK answers the request with its logout message in a later frame";
    Frame();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], tfw::String(RestartReader::kLoggedOut));
    EXPECT_FALSE(net->IsValidate());
}

TEST_F(RestartReaderTest, WithoutALoginServerTheFlagIsLeftUnreadAndNothingIsTold) {
    online::ThirdPartyPlatform::LoginAdress = tfw::String::Empty();
    Globals::Instance().RaiseRestart(RestartCause::LongPause);
    Frame();
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(Globals::Instance().Is_NextFlagRestart());
}

}  // namespace
}  // namespace onlinetest
