// Runs on the virtual clock repeat exactly even when worker threads take part: workers that sleep
// and post to the UI thread meet the same frames in every run, and the demonstration's form
// changes on its worker, with keys pressed during them, draw the same pictures frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FrameworkDemo.h"
#include "app/FrameFixture.h"
#include "core/JThread.h"
#include "host/Clock.h"
#include "host/KeyCode.h"

namespace {

using apptest::Key;

class RepeatableWorkersTest : public apptest::FrameFixture {
protected:
    // The engine, the application and the framework's statics go, as between two tests.
    void Restart() {
        TearDown();
        SetUp();
    }
};

struct Post {
    int32_t worker;
    int64_t frame;
    bool operator==(const Post&) const = default;
};

TEST_F(RepeatableWorkersTest, ThreeSleepingWorkersPostToTheUiThreadInTheSameFramesEveryRun) {
    const std::vector<int32_t> sleeps = {40, 70, 110};  // ms, at 60 frames a second
    constexpr int kRounds = 3;
    std::vector<std::vector<Post>> runs;
    for (int run = 0; run < 5; ++run) {
        Restart();
        Start();
        std::vector<Post> posts;  // written on the UI thread only
        std::vector<std::unique_ptr<tfw::JThread>> workers;
        for (int32_t w = 0; w < 3; ++w) {
            workers.push_back(std::make_unique<tfw::JThread>([this, w, &sleeps, &posts] {
                for (int r = 0; r < kRounds; ++r) {
                    tfw::JThread::Sleep(sleeps[static_cast<size_t>(w)]);
                    app->RunOnUiThread(
                        [this, w, &posts] {
                            posts.push_back({w, engine->FrameCount()});
                        },
                        true);
                }
            }));
            workers.back()->Start();
        }
        for (int i = 0; i < 200 && posts.size() < 3 * kRounds; ++i)
            ASSERT_TRUE(engine->RunFrame());
        for (auto& w : workers)
            w->Join();
        runs.push_back(posts);
    }

    // Each sleep starts in the frame whose UI pass served the last post (or at time 0) and ends in
    // the first frame at or past its wake time, whose UI pass serves the next post.
    for (int32_t w = 0; w < 3; ++w) {
        std::vector<int64_t> expected, got;
        int64_t from = 0;
        for (int r = 0; r < kRounds; ++r) {
            int64_t k = 1;
            while (host::FrameDeadline(0, k - 1, 60) < from + int64_t{sleeps[static_cast<size_t>(w)]} * 1000)
                ++k;
            expected.push_back(k);
            from = host::FrameDeadline(0, k - 1, 60);
        }
        for (const Post& p : runs[0]) {
            if (p.worker == w) got.push_back(p.frame);
        }
        EXPECT_EQ(got, expected) << "worker " << w;
    }
    for (size_t run = 1; run < runs.size(); ++run)
        EXPECT_EQ(runs[run], runs[0]) << "run " << run;
}

// A digest of the screen, FNV-1a over its pixels.
uint64_t Digest(std::span<const host::Color32> pixels) {
    uint64_t h = 14695981039346656037u;
    for (const host::Color32& c : pixels) {
        for (uint8_t byte : {c.r, c.g, c.b, c.a}) {
            h ^= byte;
            h *= 1099511628211u;
        }
    }
    return h;
}

TEST_F(RepeatableWorkersTest, TheDemonstrationsWorkerFormChangesDrawTheSameFramesEveryRun) {
    // Down: to the play form on the worker; keys while it loads; Up: back to a title on the
    // worker, pressed while the first change may still run; x and Return during the second.
    std::vector<std::vector<host::HostEvent>> script(120);
    auto press = [&script](size_t frame, int32_t key) {
        script[frame].push_back(Key(host::HostEventType::KeyDown, key));
        script[frame + 1].push_back(Key(host::HostEventType::KeyUp, key));
    };
    press(5, host::key::Down);
    press(8, host::key::Return);
    press(11, host::key::Up);
    press(16, host::key::Up);
    press(22, host::key::Up);
    press(26, 'x');
    press(30, host::key::Return);
    press(40, host::key::Down);
    press(47, 'x');
    press(60, host::key::Up);

    std::vector<std::vector<uint64_t>> screens;
    std::vector<std::vector<std::string>> notes;
    for (int run = 0; run < 10; ++run) {
        Restart();
        host::EngineSettings s;
        s.width = 240;
        s.height = 280;
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->AddFrontEnd(&feed);
        demo::FrameworkDemo demoApp;
        engine->Attach(demoApp);
        std::vector<uint64_t> digests;
        for (const auto& events : script) {
            feed.Next(events);
            ASSERT_TRUE(engine->RunFrame());
            digests.push_back(Digest(engine->Framebuffer().Pixels()));
        }
        engine->Shutdown();
        engine.reset();
        screens.push_back(std::move(digests));
        notes.push_back(demoApp.Events());
    }
    // The script reaches both changes and their loading screens.
    const std::vector<std::string>& n = notes[0];
    EXPECT_NE(std::find(n.begin(), n.end(), "Init play worker"), n.end());
    EXPECT_NE(std::find(n.begin(), n.end(), "Init title worker"), n.end());
    EXPECT_NE(std::find(n.begin(), n.end(), "Loading"), n.end());
    for (size_t run = 1; run < screens.size(); ++run) {
        EXPECT_EQ(screens[run], screens[0]) << "run " << run;
        EXPECT_EQ(notes[run], notes[0]) << "run " << run;
    }
}

}  // namespace
