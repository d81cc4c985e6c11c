#include "online/resources/WwwLoaderMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttp.h"
#include "ShellFixture.h"
#include "core/Exception.h"

namespace onlinetest {
namespace {

using online::WwwLoaderMgr;
using online::WwwRequest;
using tfw::String;

// The download manager's events as "<word> <arguments>".
class DownloadEvents {
public:
    void Subscribe() {
        for (const char* word : {"name", "progress", "complete"}) {
            auto s = online::EventManager::Subscribe(online::WwwLoaderPublisher::Key(word));
            const std::string w = word;
            s->Handler([this, w](online::Args& args) {
                std::string line = w;
                for (size_t i = 0; i < args.size(); ++i) {
                    if (w == "progress" && i == 1) continue;  // the fraction
                    line += " " + (args[i].IsNull() ? std::string("null") : args[i].ToText().ToUtf8());
                }
                seen.push_back(line);
            });
            subscribers_.push_back(s);
        }
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : seen)
            n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> seen;

private:
    std::vector<std::shared_ptr<online::ISubscriber>> subscribers_;
};

class WwwLoaderMgrTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        events.Subscribe();
        loader = &rig.Scene().CreateObject("GlobalScripts").AddComponent<WwwLoaderMgr>();
    }
    String Url(const std::string& path) const { return String::FromUtf8(server.Base() + path); }
    // Runs frames until `done` holds (the transfers run on their own threads meanwhile).
    bool FramesUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            rig.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    TempFolder folder;
    Rig rig{folder.Path()};
    LoopbackHttp server;
    LogCapture log;
    DownloadEvents events;
    WwwLoaderMgr* loader = nullptr;
};

TEST_F(WwwLoaderMgrTest, TwoRequestsForOneUrlShareOneDownloadAndALaterOneIsAnsweredAtOnce) {
    server.Put("/a.txt", "alpha");
    std::vector<std::string> calls;
    std::shared_ptr<WwwRequest> first, second;
    loader->Download(Url("/a.txt"), -1, [&](const std::shared_ptr<WwwRequest>& www) {
        calls.push_back("first");
        first = www;
    });
    loader->Download(Url("/a.txt"), 3, [&](const std::shared_ptr<WwwRequest>& www) {
        calls.push_back("second");
        second = www;
    });
    EXPECT_EQ(loader->RequestCount(), 1);
    ASSERT_TRUE(FramesUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->text(), "alpha");
    EXPECT_TRUE(first->error().IsNull());
    EXPECT_FALSE(first->fromCache());  // the first request's version (-1): no cache
    EXPECT_EQ(server.Requests("/a.txt"), 1);
    EXPECT_EQ(loader->LoadedCount(), 1);
    EXPECT_EQ(loader->DownloadingCount(), 0);
    EXPECT_EQ(events.seen.front(), "name " + server.Base() + "/a.txt");
    EXPECT_GE(events.Count("progress"), 1);
    EXPECT_EQ(events.seen.back(), "complete " + server.Base() + "/a.txt null");
    EXPECT_EQ(log.With("[WWW-Download:] " + server.Base() + "/a.txt").size(), 1u);
    EXPECT_EQ(log.With("[WWW-Loaded:] " + server.Base() + "/a.txt").size(), 1u);
    EXPECT_EQ(log.With("[WWW-Publisher-Complete:] " + server.Base() + "/a.txt").size(), 1u);

    bool answered = false;
    loader->Download(Url("/a.txt"), -1, [&](const std::shared_ptr<WwwRequest>& www) {
        answered = true;
        EXPECT_EQ(www, first);
    });
    EXPECT_TRUE(answered);  // inside Download
    EXPECT_EQ(server.Requests("/a.txt"), 1);
    EXPECT_THROW(loader->Download(Url("/b"), -1, nullptr), tfw::ArgumentNullException);
}

TEST_F(WwwLoaderMgrTest, OneDownloadStartsAFrameAndAtMostAHundredRunAtOnce) {
    server.Hold();
    int done = 0;
    for (int i = 0; i < 3; ++i)
        loader->Download(Url("/f" + std::to_string(i)), -1, [&](const auto&) { ++done; });
    for (int frame = 1; frame <= 3; ++frame) {
        rig.Frames(1);
        EXPECT_EQ(loader->DownloadingCount(), frame);
        EXPECT_EQ(loader->RequestCount(), 3 - frame);
    }
    for (int i = 3; i < 101; ++i)
        loader->Download(Url("/f" + std::to_string(i)), -1, [&](const auto&) { ++done; });
    rig.Frames(120);
    EXPECT_EQ(loader->DownloadingCount(), WwwLoaderMgr::DownLoadMaxNum);
    EXPECT_EQ(loader->RequestCount(), 1);
    ASSERT_TRUE(FramesUntil([&] { return server.Waiting() == 100; }));
    server.Release();
    ASSERT_TRUE(FramesUntil([&] { return done == 101; }));
    EXPECT_EQ(loader->DownloadingCount(), 0);
    EXPECT_EQ(loader->LoadedCount(), 0);  // every path was missing: 404 each
    EXPECT_EQ(events.Count("name"), 101);
}

TEST_F(WwwLoaderMgrTest, AFailedDownloadIsReportedAndForgottenSoItIsTriedAgain) {
    server.Put("/ok", "fine");
    std::vector<String> errors;
    auto record = [&](const std::shared_ptr<WwwRequest>& www) { errors.push_back(www->error()); };
    loader->Download(Url("/gone"), -1, record);
    ASSERT_TRUE(FramesUntil([&] { return errors.size() == 1; }));
    EXPECT_FALSE(errors[0].IsNullOrEmpty());
    EXPECT_EQ(loader->LoadedCount(), 0);
    EXPECT_EQ(log.With("[WWW-Error:] ").size(), 1u);
    EXPECT_EQ(log.With("[WWW-Publisher-Error:] " + server.Base() + "/gone ").size(), 1u);
    EXPECT_NE(events.seen.back().find("complete " + server.Base() + "/gone HTTP status 404"), std::string::npos);

    loader->Download(Url("/gone"), -1, record);
    ASSERT_TRUE(FramesUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(server.Requests("/gone"), 2);

    loader->Download(Url("/ok"), -1, record);
    ASSERT_TRUE(FramesUntil([&] { return errors.size() == 3; }));
    loader->Download(Url("/ok"), -1, record);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(server.Requests("/ok"), 1);
}

TEST_F(WwwLoaderMgrTest, TheVersionedCacheServesAKnownVersionWithoutDownloading) {
    server.Put("/pack.assetbundle", "archive bytes");
    bool got = false;
    loader->Download(Url("/pack.assetbundle"), 0, [&](const auto& www) { got = !www->fromCache(); });
    ASSERT_TRUE(FramesUntil([&] { return got; }));
    EXPECT_TRUE(std::filesystem::exists(WwwRequest::CacheFile(Url("/pack.assetbundle"), 0)));

    // A new manager (the program's next run): version 0 comes from the cache, inside the frame
    // step that starts it, with "complete" but no "progress".
    rig.Scene().Destroy(*rig.Scene().Find("GlobalScripts"));
    loader = &rig.Scene().CreateObject("GlobalScripts").AddComponent<WwwLoaderMgr>();
    events.seen.clear();
    std::shared_ptr<WwwRequest> cached;
    loader->Download(Url("/pack.assetbundle"), 0, [&](const auto& www) { cached = www; });
    rig.Frames(1);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->fromCache());
    EXPECT_EQ(cached->text(), "archive bytes");
    ASSERT_NE(cached->assetBundle(), nullptr);
    EXPECT_EQ(events.Count("progress"), 0);
    EXPECT_EQ(events.Count("complete"), 1);
    EXPECT_EQ(log.With("[WWW-Load from cache:] ").size(), 1u);
    EXPECT_EQ(server.Requests("/pack.assetbundle"), 1);

    // Another version downloads again.
    bool again = false;
    loader->Download(Url("/pack.assetbundle?v=1"), 1, [&](const auto&) { again = true; });
    ASSERT_TRUE(FramesUntil([&] { return again; }));
    EXPECT_EQ(server.Requests("/pack.assetbundle"), 2);
}

TEST_F(WwwLoaderMgrTest, TheBlockingFetches) {
    server.Put("/t", "text body");
    String text = "old";
    EXPECT_TRUE(WwwLoaderMgr::DownLoadText(Url("/t"), text));
    EXPECT_EQ(text, "text body");
    EXPECT_FALSE(WwwLoaderMgr::DownLoadText(Url("/missing"), text));
    EXPECT_EQ(text, "");
    int32_t length = -1;
    auto bytes = WwwLoaderMgr::DownLoadByte(Url("/t"), length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(WwwLoaderMgr::DownLoadByte(Url("/missing"), length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(loader->LoadedCount(), 0);  // the manager's lists are not touched
    EXPECT_TRUE(events.seen.empty());
}

}  // namespace
}  // namespace onlinetest
