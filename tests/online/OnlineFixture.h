#pragma once
// The online tests' rig: a headless engine on the virtual clock with a data folder of its own,
// input fed frame by frame, the engine's log captured, and the online layer's shared state (the
// logger, the bus, the registry, the clock) reset around each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/Scene.h"
#include "online/Debug.h"
#include "online/EventManager.h"
#include "online/Globals.h"

namespace onlinetest {

/// Each Next() is one frame's events.
class Feed : public host::IFrontEnd {
public:
    void PollEvents(int64_t, std::vector<host::HostEvent>& out) override {
        if (frames_.empty()) return;
        for (auto& e : frames_.front())
            out.push_back(std::move(e));
        frames_.pop_front();
    }
    void Next(std::vector<host::HostEvent> events = {}) { frames_.push_back(std::move(events)); }

private:
    std::deque<std::vector<host::HostEvent>> frames_;
};

inline host::HostEvent Event(host::HostEventType type, bool flag = false, int32_t key = 0) {
    host::HostEvent e;
    e.type = type;
    e.flag = flag;
    e.key = key;
    return e;
}

/// Captures the engine's log output while it lives.
class LogCapture {
public:
    LogCapture() {
        host::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { host::SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// The captured lines that contain `part`.
    std::vector<std::string> With(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    std::vector<std::string> lines;
};

/// A folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ =
            std::filesystem::temp_directory_path() /
            ("arcade-online-" + std::string(info ? info->name() : "test") + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

/// The fixed time of the tests' clock: 2025-01-01 00:00:00.123 UTC.
inline constexpr int64_t kNowMillis = 1735689600123;

/// An engine on the virtual clock (60 frames a second) with a data folder, driving an empty
/// application; its scene carries the components under test.
class Rig {
public:
    explicit Rig(const std::filesystem::path& dataRoot = {}) {
        host::EngineSettings s;
        s.width = 64;
        s.height = 64;
        s.dataRoot = dataRoot;
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->AddFrontEnd(&feed);
        engine->Attach(app);
    }
    /// Runs `n` frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(engine->RunFrame());
    }
    host::Scene& Scene() { return engine->Objects(); }

    host::ApplicationComponent app;
    Feed feed;
    std::unique_ptr<host::Engine> engine;
};

/// Resets what the online layer shares across tests.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        tfw::Clock::UseReal();
    }
    static void Reset() {
        online::Debug::ResetForNewRun();
        online::Debug::ClearRedactions();
        online::Debug::EnableDebugMode = true;
        online::EventManager::UnsubscribeAll();
        auto& g = online::Globals::Instance();
        g.MGSNetManager = nullptr;
        g.MDataTableManager = nullptr;
        g.MGameDataManager = nullptr;
        tfw::Clock::SetFixedMillis(kNowMillis);
    }
};

}  // namespace onlinetest
