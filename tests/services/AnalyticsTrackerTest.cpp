// Web analytics against the loopback collection host: the hit's address, the queue kept in the
// preferences across restarts, and the sender's order and retries.


#include "core/JavaPlugin.h"
#include "host/Preferences.h"
#include "services/AnalyticsTracker.h"
#include "services/TovraPlugin.h"
#include "ServiceFixture.h"

namespace servicetest {
namespace {

using tfw::AnalyticsTracker;
using tfw::TovraPlugin;

// 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12.
bool IsGuid(const std::string& s) {
    // 36 is the 32 digits plus 4 dashes, which sit at places 8, 13, 18 and 23.
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : std::string_view("0123456789abcdef").find(s[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

// Points the tracker at the loopback server and at a preferences file under root_. The tracker and
// the plugin keep their state in statics, so they are reset both before and after each test.
class AnalyticsTrackerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        AnalyticsTracker::ResetForTest();
        TovraPlugin::ResetForTest();
        // The last part of this name, "z", is the application name in the hits, and the whole name
        // is the first part of package paths.
        TovraPlugin::SetPackageName("x.y.z");
        prefs_ = std::make_unique<host::Preferences>(root_ / "prefs.txt");
        tfw::Language::SetPreferences(prefs_.get());
        tfw::Config::ANALYTICS_HOST = String::FromUtf8(server_.Base());
    }
    void TearDown() override {
        AnalyticsTracker::ResetForTest();
        TovraPlugin::ResetForTest();
        // Language holds a bare pointer to prefs_, which must be let go before the fixture
        // destroys the object.
        tfw::Language::SetPreferences(nullptr);
        ServiceTest::TearDown();
    }
    // A restarted program: the queue in memory is gone, the preferences stay.
    void Restart() {
        // The reset empties the queue in memory, and Setup then has just the preferences to read
        // from. Joining the sender lets the caller look at the server's requests without a race.
        AnalyticsTracker::ResetForTest();
        AnalyticsTracker::Setup();
        AnalyticsTracker::JoinSenderForTest();
    }
    std::string Stored() { return prefs_->GetString(AnalyticsTracker::kPrefsKey, "<none>"); }
    // Paths in the order the server received them, still percent-encoded. Failed requests are
    // listed too, and a hit without a dp value shows as "?".
    std::vector<std::string> SentPaths() {
        std::vector<std::string> paths;
        for (const Server::Request& r : server_.Requests())
            if (r.path == "/collect") paths.push_back(r.query.count("dp") ? r.query.at("dp") : "?");
        return paths;
    }
    std::unique_ptr<host::Preferences> prefs_;
};

TEST_F(AnalyticsTrackerTest, FirstStartSendsTheReferrerHit) {
    Route("collect", Ok(""));
    // Set before Setup, which makes the first hit from this text.
    TovraPlugin::SetInstallReferrerText("utm_source=a&utm_medium=b");
    AnalyticsTracker::Setup();
    AnalyticsTracker::JoinSenderForTest();

    const std::vector<Server::Request> sent = server_.Requests();
    ASSERT_EQ(sent.size(), 1u);
    const Server::Request& r = sent[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/collect");
    EXPECT_EQ(r.target.rfind("/collect?&v=1&tid=UA-61904752-1&cid=", 0), 0u) << r.target;
    EXPECT_TRUE(IsGuid(r.query.at("cid"))) << r.query.at("cid");
    EXPECT_EQ(r.query.at("t"), "pageview");
    EXPECT_EQ(r.query.at("dl"), "http%3A%2F%2Fportal.example.invalid");
    EXPECT_EQ(r.query.at("an"), "z");
    // The path is encoded as a whole, so the "&" and "=" inside the referrer become %26 and %3D
    // and cannot split the hit's own query.
    EXPECT_EQ(r.query.at("dp"), "%2Fx.y.z%2Freferrer%2Futm_source%3Da%26utm_medium%3Db");
    const std::string z = r.query.at("z");
    // One to ten decimal digits, enough for any unsigned 32-bit number.
    EXPECT_TRUE(!z.empty() && z.size() <= 10 && z.find_first_not_of("0123456789") == std::string::npos) << z;
    EXPECT_EQ(r.query.count("_ts"), 1u);  // the HTTP client's stamp
    EXPECT_TRUE(AnalyticsTracker::Queue().empty());
    // The hit has left the stored queue, but the key remains, and it is what marks the first start
    // as done.
    EXPECT_EQ(Stored(), "1");
}

TEST_F(AnalyticsTrackerTest, FirstStartWithoutReferrerInADebugBuildQueuesNothingButIsRemembered) {
    tfw::Config::DEBUG = true;
    AnalyticsTracker::Setup();
    EXPECT_TRUE(AnalyticsTracker::Queue().empty());
    EXPECT_EQ(Stored(), "1");
    Restart();  // the stored "1" restores an empty queue; no sender
    EXPECT_EQ(AnalyticsTracker::DispatchRequests(), 0);
    EXPECT_TRUE(server_.Requests().empty());

    // A release build on the device sends its locale instead.
    prefs_->DeleteKey(AnalyticsTracker::kPrefsKey);
    tfw::Config::DEBUG = false;
    Route("collect", Ok(""));
    Restart();
    ASSERT_EQ(SentPaths().size(), 1u);
    // Only the fixed beginning is compared, since the locale after it depends on the machine.
    EXPECT_EQ(SentPaths()[0].rfind("%2Fx.y.z%2Fnoreferrer%2F", 0), 0u) << SentPaths()[0];
}

// A leading slash in the first part is not doubled, a slash inside a part is kept, and no parts at
// all give "/".
TEST_F(AnalyticsTrackerTest, PagePaths) {
    struct Case {
        bool package;
        std::vector<String> parts;
        const char* path;
    } const cases[] = {
        {false, {"a", "b"}, "/a/b"},     {false, {"/a"}, "/a"},   {true, {"a", "b"}, "/x.y.z/a/b"},
        {true, {"/a"}, "/x.y.z/a"},      {false, {}, "/"},        {false, {"a/b"}, "/a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsTracker::MakePath(c.package, c.parts), String(c.path)) << c.path;
    // A space becomes %20 rather than "+", and é is encoded as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(AnalyticsTracker::Encode(u"a-_.~!*'() /&=é"), String("a-_.~!*'()%20%2F%26%3D%C3%A9"));
    TovraPlugin::SetPackageName("plain");
    // A package name without a dot is used whole.
    EXPECT_EQ(AnalyticsTracker::GetApplicationName(), String("plain"));
}

TEST_F(AnalyticsTrackerTest, FailedSendKeepsTheQueueInOrderForTheNextDispatch) {
    // A stored empty queue means this is not a first start, so Setup adds no hit of its own to the
    // two below.
    prefs_->SetString(AnalyticsTracker::kPrefsKey, "1");
    // Atomic because the test changes it while the server's handler may read it from another
    // thread.
    std::atomic<bool> up{false};
    Route("collect", [&](const Call&) { return up ? Ok("") : Fails(503); });
    AnalyticsTracker::Setup();
    AnalyticsTracker::TrackPageView(false, "UA-1", {"a"});
    AnalyticsTracker::TrackPageView(false, "UA-1", {"b"});
    ASSERT_EQ(AnalyticsTracker::Queue().size(), 2u);
    EXPECT_TRUE(server_.Requests().empty());  // tracking sends nothing

    AnalyticsTracker::DispatchPageView();
    AnalyticsTracker::JoinSenderForTest();
    std::vector<AnalyticsTracker::PageView> views = AnalyticsTracker::QueuedPageViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].Path, String("/a"));
    // Sending stops at the first failure: "/a" has one retry counted, while "/b" was not tried and
    // keeps 0. Going on would deliver "/b" ahead of "/a".
    EXPECT_EQ(views[0].Retry, 1);
    EXPECT_EQ(views[1].Retry, 0);
    // The stored queue says the same, and a restart restores it rather than making new hits.
    const std::vector<AnalyticsTracker::AnalyticsData> restored =
        AnalyticsTracker::Deserialize(String::FromUtf8(Stored()));
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].Retry, 1);
    EXPECT_EQ(restored[0].Date, kNow);

    up = true;
    Restart();
    // The first "/a" is the request that got the 503. After the restart "/a" is sent again, and
    // then "/b".
    EXPECT_EQ(SentPaths(), (std::vector<std::string>{"%2Fa", "%2Fa", "%2Fb"}));
    EXPECT_TRUE(AnalyticsTracker::Queue().empty());
    EXPECT_EQ(Stored(), "1");
}

TEST_F(AnalyticsTrackerTest, DamagedStoredLineIsSkippedNotTheHitsAfterIt) {
    tfw::Config::ENGINE_EDITOR = true;  // no sender: the restored queue stays as read
    // One leading character, then a line per hit with address, retries and date between tabs.
    // "broken" has no tabs and the third line's retry count is no number, so both are dropped. The
    // "X" shows that the leading character is not compared with "1".
    prefs_->SetString(AnalyticsTracker::kPrefsKey, "Xhttp://h/a\t0\t5\nbroken\nhttp://h/b\tx\t6\nhttp://h/c\t2\t7");
    AnalyticsTracker::Setup();
    const std::vector<AnalyticsTracker::AnalyticsData> q = AnalyticsTracker::Queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].Url, String("http://h/a"));
    EXPECT_EQ(q[0].Date, 5);
    EXPECT_EQ(q[1].Url, String("http://h/c"));
    EXPECT_EQ(q[1].Retry, 2);
    EXPECT_EQ(q[1].Date, 7);
    // Writing the queue out again starts with "1" and leaves the damaged lines behind.
    EXPECT_EQ(AnalyticsTracker::Serialize(q), String("1http://h/a\t0\t5\nhttp://h/c\t2\t7"));
}

TEST_F(AnalyticsTrackerTest, NothingBeforeSetupAndNoHostMeansHitsWait) {
    // Before Setup a tracked page reaches neither the queue nor the preferences.
    AnalyticsTracker::TrackPageView(false, "UA-1", {"a"});
    EXPECT_TRUE(AnalyticsTracker::Queue().empty());
    EXPECT_EQ(Stored(), "<none>");

    tfw::Config::ANALYTICS_HOST = "";  // nowhere to send: the hit fails cleanly and waits
    prefs_->SetString(AnalyticsTracker::kPrefsKey, "1");
    AnalyticsTracker::Setup();
    AnalyticsTracker::TrackPageView(false, "UA-1", {"a"});
    AnalyticsTracker::DispatchPageView();
    AnalyticsTracker::JoinSenderForTest();
    ASSERT_EQ(AnalyticsTracker::Queue().size(), 1u);
    // A send that cannot reach a host counts as a failed try like any other, and the hit stays
    // queued.
    EXPECT_EQ(AnalyticsTracker::Queue()[0].Retry, 1);
    EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace servicetest
