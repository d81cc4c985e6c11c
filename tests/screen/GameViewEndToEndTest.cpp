// Scripted input through the headless host to the game view's regions: a tap on a value region
// writes its value into the top form, a list line with the marker is marked by the first tap and
// confirmed (the select key) by the second, and a finger slid from a list's top line above the
// list steps the selection up one entry per update while the list scrolls along; a finger put
// down above the list, not slid there, scrolls nothing. With the pad showing touch ranges the
// view marks the last touch with a red cross.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/Canvas.h"
#include "app/FormBase.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/SurfaceManagerBase.h"
#include "app/TouchOption.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Storage.h"
#include "host/Engine.h"
#include "host/InputScript.h"
#include "host/RenderTarget.h"
#include "screen/GamePad.h"
#include "screen/GameView.h"
#include "screen/TouchEffect.h"
#include "services/TovraPlugin.h"

namespace {

using game::GameView;
using tfw::surface::TouchOption;

int64_t Frame() { return host::Engine::Current()->FrameCount(); }

constexpr int32_t kSelect = GameView::VALUE_SELECT;
constexpr int32_t kScroll = GameView::VALUE_SCROLL;

// Ten entries, four lines shown from the scroll index, with a scroll bar, marker lines and a
// value region below. It keeps its touch values and, each update, the values and select pulses.
class ListForm : public tfw::FormBase {
public:
    ListForm() : FormBase(4) {
        values[kScroll] = 3;
        values[kSelect] = 5;
    }
    int32_t GetTouchValue(int32_t type, int32_t /*index*/) override { return values[type]; }
    void SetTouchValue(int32_t type, int32_t value) override { values[type] = value; }
    bool Update() override {
        if (tfw::Canvas::GetInstance()->CheckKeyPulse(tfw::Canvas::KEY_SELECT)) selects.push_back(Frame());
        seen[Frame()] = {values[kSelect], values[kScroll]};
        return true;
    }
    void Draw(tfw::ui::Graphics* g) override {
        const int32_t scroll = values[kScroll];
        for (int32_t i = 0; i < 4; ++i)
            GameView::AddTouch(g, GameView::ID_SLIST, 40, 60 + 24 * i, 140, 24, kSelect + scroll + i,
                               TouchOption::Create(TouchOption::FLAG_MARKER));
        GameView::AddTouch(g, GameView::ID_VSCROLLBAR, 200, 60, 6, 96, kScroll,
                           TouchOption::Create(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{10, 4, kSelect})));
        GameView::AddTouch(g, GameView::ID_KEYCLICK, 20, 250, 80, 40, GameView::VALUE_PAGE + 2);
    }
    std::map<int32_t, int32_t> values;
    std::vector<int64_t> selects;
    std::map<int64_t, std::pair<int32_t, int32_t>> seen;  // frame: selection, scroll
};

class Surfaces : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override {
        GameView* v = GameView::GetInstance();
        v->SetScaleRatio(100);
        v->SetLocation(0, 0);
        v->SetSize(240, 320);
    }
};

class ListApp : public tfw::IApplication {
public:
    ListApp() { config_ = {{"ENGINE_EDITOR", false}, {"PRINT", false}, {"LANGUAGE", int32_t{1}}}; }
    ~ListApp() override {
        if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
            if (canvas->GetSurfaceManager() == &surfaces) canvas->SetSurfaceManager(nullptr);
        }
    }
    tfw::FormManagerBase* GetFormManager() override { return &forms; }

    tfw::FormManagerBase forms;
    Surfaces surfaces;
    std::shared_ptr<ListForm> form = std::make_shared<ListForm>();

protected:
    void OnCreate() override {
        GameView* view = GameView::GetInstance();
        view->SetFormManager(&forms);
        tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces);
        surfaces.AddSurface(view);
        forms.ChangeCurrentForm(form, false);
    }
    void OnUpdate() override { forms.Execute(); }
    void OnDraw() override { forms.OnDraw(); }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_;
};

void ResetAfterRun() {
    game::GamePad::ResetForTest();
    GameView::ResetForTest();
    game::TouchEffectManager::GetInstance()->ResetForTest();
    tfw::Config::ResetDefaults();
    tfw::TovraPlugin::ResetForTest();
    tfw::Canvas::ResetForTest();
    tfw::DisplayMetrics::Reset();
    tfw::Storage::SetDataPath(tfw::String());
    TouchOption::ResetPoolForTest();
}

constexpr const char* kScript = R"(# the value region
20 down 0 60 270
21 up 0 60 270
# line 4 (second shown): marked, then confirmed
30 down 0 100 96
31 up 0 100 96
40 down 0 100 96
41 up 0 100 96
# put down above the list: nothing scrolls
50 down 0 100 30
56 up 0 100 30
# on the top line (3), slid above the list and held there
60 down 0 100 70
62 move 0 100 30
75 up 0 100 30
)";

TEST(GameViewEndToEnd, ScriptedTouchesWriteValuesMarkConfirmAndScrollAtTheEdge) {
    host::InputScript script = host::InputScript::Parse(kScript);
    auto app = std::make_unique<ListApp>();
    ListForm& form = *app->form;
    {
        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 320;
        host::Engine engine(std::move(settings));
        engine.AddFrontEnd(&script);
        engine.Attach(*app);
        for (int i = 0; i < 80; ++i) ASSERT_TRUE(engine.RunFrame());
        engine.Shutdown();
    }
    const auto seen = form.seen;
    const auto selects = form.selects;
    const auto values = form.values;
    app.reset();
    ResetAfterRun();

    EXPECT_EQ(values.at(GameView::VALUE_PAGE), 2);
    // The first release on line 4 selects and marks it; only the second presses the select key.
    EXPECT_EQ(seen.at(35), (std::pair<int32_t, int32_t>{4, 3}));
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_GT(selects[0], 40);
    EXPECT_LT(selects[0], 45);
    // A finger put down above the list changes nothing.
    EXPECT_EQ(seen.at(57), (std::pair<int32_t, int32_t>{4, 3}));
    // Slid up from the top line: one entry per update, the selection kept as the first line,
    // down to the first entry.
    EXPECT_EQ(seen.at(61), (std::pair<int32_t, int32_t>{3, 3}));
    std::vector<int32_t> steps;
    for (int64_t f = 61; f <= 74; ++f)
        if (steps.empty() || steps.back() != seen.at(f).first) steps.push_back(seen.at(f).first);
    EXPECT_EQ(steps, (std::vector<int32_t>{3, 2, 1, 0}));
    for (int64_t f = 61; f <= 74; ++f) EXPECT_EQ(seen.at(f).second, seen.at(f).first) << f;
    EXPECT_EQ(seen.at(79), (std::pair<int32_t, int32_t>{0, 0}));
}

TEST(GameViewEndToEnd, TouchRangeCrossMarksTheLastTouch) {
    host::InputScript script = host::InputScript::Parse("5 down 0 60 200\n6 up 0 60 200\n");
    auto app = std::make_unique<ListApp>();
    // The pad's hit-test key shows the touch ranges.
    game::GamePad* pad = game::GamePad::GetInstance();
    auto key = std::make_shared<tfw::surface::TouchComponent>();
    key->id = game::GamePad::ID_HITTEST;
    tfw::surface::TouchEvent click;
    click.component = key;
    click.type = tfw::surface::TouchEvent::TYPE_CLICK;
    host::RenderTarget frame(1, 1);
    {
        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 320;
        host::Engine engine(std::move(settings));
        engine.AddFrontEnd(&script);
        engine.Attach(*app);
        pad->OnTouchEvent(&click);
        ASSERT_TRUE(pad->VisibleTouchRange());
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(engine.RunFrame());
        frame = engine.Framebuffer();
        engine.Shutdown();
    }
    app.reset();
    ResetAfterRun();
    auto red = [](host::Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    EXPECT_TRUE(red(frame.At(230, 200)));  // across the view at the touch's height
    EXPECT_TRUE(red(frame.At(60, 310)));   // down the view at its x
    EXPECT_FALSE(red(frame.At(230, 310)));
}

}  // namespace
