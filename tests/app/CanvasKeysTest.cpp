// The canvas's key word: the device key groups and their identifiers, latching, pulses, repeats,
// the controls' presses and the back key.
#include <gtest/gtest.h>

#include <tuple>

#include "app/Canvas.h"
#include "app/FrameFixture.h"
#include "app/TestForms.h"
#include "core/Config.h"
#include "host/Engine.h"
#include "host/KeyCode.h"

using tfw::Canvas;
namespace key = host::key;

namespace {

// A form manager with one form that notes the back key, for an application that is never
// attached to the engine.
class BackApp : public tfw::IApplication {
public:
    BackApp() {
        RecordUiThread();
        created_ = true;
        forms.Push(form);
        forms.ExecuteInitAndFinish();
    }
    tfw::FormManagerBase* GetFormManager() override { return &forms; }
    apptest::CallLog log;
    apptest::TestManager forms{log};
    std::shared_ptr<apptest::TestForm> form = std::make_shared<apptest::TestForm>(log, "top");

protected:
    void OnUpdate() override {}
    void OnDraw() override {}
};

class CanvasKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        tfw::Config::DEBUG = false;
        host::EngineSettings s;
        s.width = 240;
        s.height = 280;
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->AddFrontEnd(&feed);
        engine->Attach(idle);
        canvas = Canvas::GetInstance();
        surfaces.AddSurface(&view);
        canvas->SetSurfaceManager(&surfaces);
    }
    void TearDown() override {
        engine->Shutdown();
        Canvas::ResetForTest();
        tfw::Config::ResetDefaults();
    }
    // One engine frame with these events, then the latch of its update pass.
    void Pass(std::vector<host::HostEvent> events = {}) {
        feed.Next(std::move(events));
        engine->RunFrame();
        canvas->DecideKeyState();
    }

    host::ApplicationComponent idle;
    apptest::FrameFeed feed;
    std::unique_ptr<host::Engine> engine;
    apptest::NoteSurfaces surfaces;
    apptest::NoteSurface view;
    Canvas* canvas = nullptr;
};

using host::HostEventType;
host::HostEvent Down(int32_t k) {
    return apptest::Key(HostEventType::KeyDown, k);
}
host::HostEvent Up(int32_t k) {
    return apptest::Key(HostEventType::KeyUp, k);
}

}  // namespace

TEST(CanvasKeyIdTest, DeviceKeysMapToIdentifiersWithAndWithoutTheDebugFlag) {
    // key, identifier without the debug flag, with it
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {key::Keypad0, 0, 0},
        {key::Keypad0 + 9, 9, 9},
        {'*', 10, 10},
        {key::KeypadMultiply, 10, 10},
        {'#', 11, 11},
        {key::KeypadDivide, 11, 11},
        {key::Left, 16, 16},
        {key::Up, 17, 17},
        {key::Right, 18, 18},
        {key::Down, 19, 19},
        {key::Return, 20, 20},
        {key::Space, 20, 20},
        {'z', 20, 20},
        {key::KeypadEnter, 20, 20},
        {'a', 21, 21},
        {'s', 22, 22},
        {'x', 22, 22},
        {key::LeftShift, 21, 6},
        {key::RightShift, 22, 6},
        {key::LeftControl, -1, 4},
        {key::RightControl, -1, 4},
        {key::KeypadPeriod, -1, -1},
        {key::KeypadPlus, -1, -1},
        {key::Escape, -1, -1},
        {key::Home, -1, -1},
        {'1', -1, -1},
    };
    for (bool debug : {false, true}) {
        tfw::Config::DEBUG = debug;
        for (const auto& [code, plain, withDebug] : cases)
            EXPECT_EQ(Canvas::GetKeyID(code), debug ? withDebug : plain)
                << "key " << code << " debug " << debug;
    }
    tfw::Config::ResetDefaults();

    auto groups = Canvas::BuildValidKeys(false);
    ASSERT_EQ(groups.size(), Canvas::kKeyGroups);
    EXPECT_EQ(groups[18], (std::vector<int32_t>{key::KeypadEnter, key::Space, 'z', key::Return}));
    EXPECT_EQ(groups[19], (std::vector<int32_t>{'a', key::LeftShift}));
    auto debugGroups = Canvas::BuildValidKeys(true);
    EXPECT_EQ(debugGroups[4], (std::vector<int32_t>{key::Keypad0 + 4, key::LeftControl, key::RightControl}));
    EXPECT_EQ(debugGroups[19], (std::vector<int32_t>{'a'}));
}

TEST_F(CanvasKeysTest, ControlsLatchForTheNextPass) {
    // A click: held and pulsed for one pass, then gone.
    canvas->KeyClick(Canvas::KEY_SELECT);
    Pass();
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_SELECT));
    EXPECT_TRUE(canvas->CheckKeyPulse(Canvas::KEY_SELECT));
    EXPECT_FALSE(canvas->CheckKeyPulse(Canvas::KEY_SELECT));  // consumed by the first check
    Pass();
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_SELECT));

    // Held without a pulse: the repeat reads the buffer, not the pulse.
    canvas->KeyDown(Canvas::KEY_LEFT, false);
    Pass();
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_LEFT));
    EXPECT_TRUE(canvas->CheckKeyRepeat(Canvas::KEY_LEFT));
    EXPECT_FALSE(canvas->CheckKeyPulse(Canvas::KEY_LEFT));
    canvas->KeyUp(Canvas::KEY_LEFT);
    Pass();
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_LEFT));

    // Pressed and released between two latches: still seen for one pass.
    canvas->KeyDown(Canvas::KEY_UP, true);
    canvas->KeyUp(Canvas::KEY_UP);
    Pass();
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_UP));
    EXPECT_TRUE(canvas->CheckKeyPulse(Canvas::KEY_UP));
    Pass();
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_UP));

    // No key is no key.
    canvas->KeyDown(-1, true);
    Pass();
    EXPECT_FALSE(canvas->CheckKeyState(-1));
    EXPECT_FALSE(canvas->CheckKeyPulse(-1));
    EXPECT_EQ(canvas->GetKeypadState(), 0);

    // The surfaces hear of the controls' keys (as key bits).
    EXPECT_EQ(view.keysDown, (std::vector<int32_t>{Canvas::KEY_SELECT, Canvas::KEY_LEFT, Canvas::KEY_UP}));
}

TEST_F(CanvasKeysTest, DeviceKeysAreHeldWhileDownAndSoftKeysForOnePass) {
    Pass({Down(key::Space), Down('a')});
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_SELECT));
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_SOFT1));
    Pass();
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_SELECT));
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_SOFT1));  // although "a" is still down
    EXPECT_FALSE(canvas->CheckKeyPulse(Canvas::KEY_SELECT));
    Pass({Up(key::Space), Up('a')});
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_SELECT));

    // A group is reported under its first key: right Shift as "s".
    view.deviceKeys.clear();
    Pass({Down(key::RightShift)});
    EXPECT_TRUE(canvas->CheckKeyState(Canvas::KEY_SOFT2));
    EXPECT_EQ(view.deviceKeys, std::vector<int32_t>{'s'});
    Pass({Up(key::RightShift)});

    // A key tapped inside one frame is held for that frame's pass.
    Pass({Down(key::Keypad0 + 5), Up(key::Keypad0 + 5)});
    EXPECT_TRUE(canvas->CheckKeyPulse(Canvas::KEY_5));
    Pass();
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_5));

    // A clear forgets the keys; a key held through it must be pressed again.
    Pass({Down(key::Up)});
    canvas->ClearKeyBuffer();
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_UP));
    Pass();
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_UP));
}

TEST_F(CanvasKeysTest, RepeatAnswersOnTheFirstPassAndAfterTheInterval) {
    struct Case {
        int32_t interval;
        std::vector<bool> expected;  // pass 1, 2, ...
    };
    const Case cases[] = {
        {10, {true, false, false, false, false, false, false, false, false, false, true, true}},
        {3, {true, false, false, true, true}},
        {1, {true, true, true}},
        {0, {true, true}},
    };
    for (const Case& c : cases) {
        canvas->ClearKeyBuffer();
        canvas->KeyDown(Canvas::KEY_RIGHT, true);
        for (size_t pass = 0; pass < c.expected.size(); ++pass) {
            Pass();
            EXPECT_EQ(canvas->CheckKeyRepeat(Canvas::KEY_RIGHT, c.interval), c.expected[pass])
                << "interval " << c.interval << " pass " << pass + 1;
        }
        canvas->KeyUp(Canvas::KEY_RIGHT);
    }

    // Another key held meanwhile breaks the run; the default interval is 10.
    canvas->ClearKeyBuffer();
    canvas->KeyDown(Canvas::KEY_DOWN, true);
    for (int pass = 1; pass <= 11; ++pass) {
        if (pass == 5) canvas->KeyClick(Canvas::KEY_0);
        Pass();
        EXPECT_EQ(canvas->CheckKeyRepeat(Canvas::KEY_DOWN), pass == 1) << "pass " << pass;
    }
}

TEST_F(CanvasKeysTest, TheBackKeyPressesTheBackLabelElseGoesToTheForms) {
    BackApp app;
    // shown labels, soft key pressed (0: the form manager's back key)
    const std::tuple<const char*, const char*, const char*, const char*, int32_t> cases[] = {
        {"", "Back", nullptr, nullptr, Canvas::KEY_SOFT2},
        {"戻る", "Back", nullptr, nullptr, Canvas::KEY_SOFT1},  // "戻る" is compared first
        {"Back", "戻る", nullptr, nullptr, Canvas::KEY_SOFT2},
        {"OK", "x", nullptr, "BACK", Canvas::KEY_SOFT4},
        {"", "", nullptr, nullptr, 0},
    };
    for (const auto& [l, r, l3, l4, soft] : cases) {
        canvas->SetSoftLabel(l, r, l3, l4);
        canvas->UpdateSoftLabel();
        app.log.Take();
        Pass({Down(key::Escape)});
        int32_t pressed = 0;
        for (int32_t k : {Canvas::KEY_SOFT1, Canvas::KEY_SOFT2, Canvas::KEY_SOFT3, Canvas::KEY_SOFT4}) {
            if (canvas->CheckKeyPulse(k)) pressed = k;
        }
        EXPECT_EQ(pressed, soft) << l << "|" << r;
        std::vector<std::string> calls = app.log.Take();
        bool toForms = std::find(calls.begin(), calls.end(), "Back top") != calls.end();
        EXPECT_EQ(toForms, soft == 0) << l << "|" << r;
        Pass({Up(key::Escape)});
    }

    // A back label registered later takes part; one already there is not added twice.
    size_t before = canvas->GetBackSoftLabels().size();
    canvas->RegistBackSoftLabel("BACK");
    EXPECT_EQ(canvas->GetBackSoftLabels().size(), before);
    canvas->RegistBackSoftLabel("Close");
    canvas->SetSoftLabel(0, "close");
    Pass({Down(key::Escape)});
    EXPECT_TRUE(canvas->CheckKeyPulse(Canvas::KEY_SOFT1));
    Pass({Up(key::Escape)});

    // While the program ends, the back key does nothing.
    canvas->SetSoftLabel(0, "");
    app.Terminate();
    app.log.Take();
    Pass({Down(key::Escape)});
    EXPECT_FALSE(canvas->CheckKeyState(Canvas::KEY_SOFT1 | Canvas::KEY_SOFT2));
    std::vector<std::string> calls = app.log.Take();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Back top"), calls.end());
}
