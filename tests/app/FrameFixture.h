#pragma once
// A small program on the headless host for the canvas, panel and capture tests: one form that
// stays, one surface, the canvas's motion events and keys noted by surface, and input handed to
// the engine frame by frame.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "app/SurfaceBase.h"
#include "app/SurfaceManagerBase.h"
#include "app/TestForms.h"
#include "app/TouchEvent.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Storage.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "services/TovraPlugin.h"

namespace apptest {

/// Input for the engine: each `Next` entry is one frame's events.
class FrameFeed : public host::IFrontEnd {
public:
    void PollEvents(int64_t, std::vector<host::HostEvent>& out) override {
        if (frames_.empty()) return;
        for (auto& e : frames_.front())
            out.push_back(std::move(e));
        frames_.pop_front();
    }
    void Next(std::vector<host::HostEvent> events = {}) { frames_.push_back(std::move(events)); }
    bool Empty() const { return frames_.empty(); }

private:
    std::deque<std::vector<host::HostEvent>> frames_;
};

inline host::HostEvent Touch(host::HostEventType type, int32_t finger, float x, float y) {
    host::HostEvent e;
    e.type = type;
    e.finger = finger;
    e.x = x;
    e.y = y;
    e.touchscreen = true;
    return e;
}

inline host::HostEvent Mouse(host::HostEventType type, int32_t button, float x, float y) {
    host::HostEvent e;
    e.type = type;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}

inline host::HostEvent Key(host::HostEventType type, int32_t key) {
    host::HostEvent e;
    e.type = type;
    e.key = key;
    return e;
}

inline host::HostEvent Answer(int32_t button, std::optional<std::string> text = std::nullopt) {
    host::HostEvent e;
    e.type = host::HostEventType::DialogAnswer;
    e.button = button;
    e.answerText = std::move(text);
    return e;
}

using Motion = tfw::surface::MotionEvent;

/// A surface that notes the motion events and keys it receives.
class NoteSurface : public tfw::surface::SurfaceBase {
public:
    void OnReceiveTouchEvent(const Motion& evt) override {
        motions.push_back(evt);
        if (order != nullptr) order->push_back(this);
        SurfaceBase::OnReceiveTouchEvent(evt);
    }
    void OnKeyDown(int32_t key) override { keysDown.push_back(key); }
    void OnKeyDown(int32_t keyCode, const tfw::ui::KeyEvent&) override { deviceKeys.push_back(keyCode); }
    void OnTouchEvent(tfw::surface::TouchEvent*) override {}
    void Draw(tfw::ui::Graphics*) override {}
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    /// The events so far, taken.
    std::vector<Motion> Take() { return std::exchange(motions, {}); }

    std::vector<Motion> motions;
    std::vector<int32_t> keysDown, deviceKeys;
    std::vector<const NoteSurface*>* order = nullptr;  // every surface's events, in arrival order
};

class NoteSurfaces : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override {}
};

class FrameApp : public tfw::IApplication {
public:
    explicit FrameApp(int32_t language = 1) {
        config_ = {{"ENGINE_EDITOR", false}, {"PRINT", false}, {"LANGUAGE", language}};
    }
    tfw::FormManagerBase* GetFormManager() override { return &forms; }

    CallLog log;
    TestManager forms{log};
    NoteSurfaces surfaces;
    NoteSurface view;
    NoteSurface overlay;
    std::vector<const NoteSurface*> order;
    std::shared_ptr<TestForm> form = std::make_shared<TestForm>(log, "main");

protected:
    void OnCreate() override {
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        surfaces.AddSurface(&view);
        surfaces.AddSurface(&overlay);
        canvas->SetSurfaceManager(&surfaces);
        view.order = overlay.order = &order;
        forms.Push(form);
    }
    void OnUpdate() override {
        forms.tagFps_ = 61;
        forms.Execute();
    }
    void OnDraw() override { forms.OnDraw(); }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_;
};

/// A headless engine on the virtual clock running a FrameApp.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A test of another fixture may have left the framework's state behind it.
        ResetFramework();
        host::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
        engine.reset();
        app.reset();
        host::SetLogSink(nullptr);
        ResetFramework();
    }
    static void ResetFramework() {
        tfw::Config::ResetDefaults();
        tfw::TovraPlugin::ResetForTest();
        tfw::Canvas::ResetForTest();
        tfw::DisplayMetrics::Reset();
        tfw::Language::ResetForTest();
        tfw::Storage::SetDataPath(tfw::String());
    }
    void Start(int32_t width = 240, int32_t height = 280, std::filesystem::path dataRoot = {},
               int32_t language = 1) {
        host::EngineSettings s;
        s.width = width;
        s.height = height;
        s.dataRoot = std::move(dataRoot);
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->AddFrontEnd(&feed);
        app = std::make_unique<FrameApp>(language);
        engine->Attach(*app);
    }
    /// Runs `n` frames with no input.
    void Run(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(engine->RunFrame());
    }
    /// Runs one frame with these events.
    void Frame(std::vector<host::HostEvent> events) {
        feed.Next(std::move(events));
        ASSERT_TRUE(engine->RunFrame());
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    tfw::Canvas* TheCanvas() { return tfw::Canvas::GetInstance(); }

    std::vector<std::string> log;
    FrameFeed feed;
    std::unique_ptr<FrameApp> app;
    std::unique_ptr<host::Engine> engine;
};

}  // namespace apptest

namespace tfw::surface {
inline bool operator==(const MotionEvent& a, const MotionEvent& b) {
    return a.action == b.action && a.pointerIds == b.pointerIds && a.pointerPos == b.pointerPos &&
           a.pointerDelta == b.pointerDelta && a.isMousePointer == b.isMousePointer;
}
inline void PrintTo(const MotionEvent& m, std::ostream* os) {
    *os << "{action " << m.action << " ids";
    for (int32_t id : m.pointerIds)
        *os << " " << id;
    *os << " pos";
    for (float p : m.pointerPos)
        *os << " " << p;
    *os << (m.pointerDelta ? " delta" : "") << (m.isMousePointer ? " mouse" : "") << "}";
}
}  // namespace tfw::surface
