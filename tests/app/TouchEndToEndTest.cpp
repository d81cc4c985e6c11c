// Touches from an input script through the headless host to the touch events of a form's regions
// and of a second surface: taps, press and release, dragging off and back, grid and cell drags,
// a pinch, and a receiver that fails in the middle of a pass.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TouchRig.h"
#include "app/Canvas.h"
#include "app/FormBase.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Storage.h"
#include "host/Engine.h"
#include "host/InputScript.h"
#include "services/TovraPlugin.h"

namespace {

using namespace touchrig;
using tfw::surface::SurfaceManagerBase;

// Needs a running engine, since it goes through Engine::Current(). The logged count is one ahead
// of the script: input scripted for frame 20 appears under 21.
int64_t Frame() {
    return host::Engine::Current()->FrameCount();
}

// The game's view: draws the forms; its events are written as "frame event".
class View : public RecordingSurface {
public:
    explicit View(tfw::FormManagerBase& forms) : forms_(forms) {}
    void Draw(tfw::ui::Graphics* g) override { forms_.Draw(g); }
    void OnTouchEvent(TouchEvent* e) override {
        // Logged before the hook runs, so an event whose receiver throws still appears: "81 CLICK
        // 2" stands ahead of "81 failed".
        log->push_back(std::to_string(Frame()) + " " + Describe(*e));
        if (onEvent) onEvent(e);
    }

private:
    tfw::FormManagerBase& forms_;
};

// A pad along the bottom with one button of its own.
class Pad : public RecordingSurface {
public:
    void OnTouchEvent(TouchEvent* e) override {
        log->push_back(std::to_string(Frame()) + " pad " + Describe(*e));
    }
    bool IsGameSurface() const override { return false; }
};

class Surfaces : public SurfaceManagerBase {
public:
    Surfaces(View& view, Pad& pad) : view_(view), pad_(pad) {}
    // The view fills the 240 by 320 screen and the pad covers its lowest 40 rows, from y 280. Form
    // region 7 lies in exactly that strip, so both surfaces have a region under a touch there.
    void AdjustSurfaceLayout() override {
        view_.SetSize(240, 320);
        pad_.SetLocation(0, 280);
        pad_.SetSize(240, 40);
    }

private:
    View& view_;
    Pad& pad_;
};

// Buttons 1 and 2, a list with a 10-unit grid (3), a list of ten 10-unit rows (4), and a region
// under the pad (7) that the pad keeps to itself.
class TouchForm : public tfw::FormBase {
public:
    TouchForm() : FormBase(1) {}
    // Regions are registered again on each draw, on whichever surface is current. Their options
    // are requested anew as well, so the form keeps no touch state of its own.
    void Draw(tfw::ui::Graphics*) override {
        tfw::surface::SurfaceBase* s = SurfaceManagerBase::CurrentSurface();
        s->AddTouchComponent(1, 20, 20, 60, 40, 0);
        s->AddTouchComponent(2, 120, 20, 60, 40, 0);
        s->AddTouchComponent(3, 0, 100, 240, 60, 0, TouchOption::Drag(10, 0));
        // The numbers are the area, then one column and ten rows, each 100 / 10 = 10 units high.
        // The finger at script y 268 means 255, and (255 - 180) / 10 is row 7, the dy of the CELL
        // event.
        s->AddTouchComponent(4, 0, 180, 240, 100, 0, TouchOption::Drag(0, 180, 240, 100, 1, 10));
        s->AddTouchComponent(7, 0, 280, 240, 40, 0);
    }
};

class TouchApp : public tfw::IApplication {
public:
    // Members are built in declaration order: forms before view, then view and pad before
    // surfaces, which keeps references to them. Reordering the fields would pass on members that
    // are not yet built.
    TouchApp() : view(forms), surfaces(view, pad) {
        config_ = {{"ENGINE_EDITOR", false}, {"PRINT", false}, {"LANGUAGE", int32_t{1}}};
        view.log = &log;
        pad.log = &log;
        // In the pad's own coordinates: the touch at script y 313 means screen y 300, which is 20
        // below the pad's top.
        pad.regions = {{9, 0, 0, 60, 40}};
    }
    // The canvas may still point to surfaces, because a test that stops early skips the canvas
    // reset. The pointer is withdrawn only if it is this app's own, and the null check covers a
    // canvas that is already gone.
    ~TouchApp() override {
        if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
            if (canvas->GetSurfaceManager() == &surfaces) canvas->SetSurfaceManager(nullptr);
        }
    }
    tfw::FormManagerBase* GetFormManager() override { return &forms; }

    tfw::FormManagerBase forms;
    View view;
    Pad pad;
    Surfaces surfaces;
    Lines log;

protected:
    void OnCreate() override {
        tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces);
        surfaces.AddSurface(&view);
        // Added after the view and lying over it, the pad gets the touch of frame 70, and region 7
        // gets no event.
        surfaces.AddSurface(&pad);
        forms.ChangeCurrentForm(std::make_shared<TouchForm>(), false);
    }
    void OnUpdate() override {
        // A throwing receiver surfaces here. Catching it keeps the frame loop going; the
        // unfinished pass then runs again in the next frame, which is why frame 82 repeats DOWN 2
        // and CLICK 2.
        try {
            forms.Execute();
        } catch (const std::exception& e) {
            log.push_back(std::to_string(Frame()) + " failed: " + e.what());
        }
    }
    void OnDraw() override { forms.OnDraw(); }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_;
};

// Touch-screen fingers, gathered by the canvas. Finger positions are written 13 pixels below the
// point they mean: a finger on a 240 dpi screen lands that far above where it touches.
constexpr const char* kScript = R"(# a tap within one frame on button 1
20 touch down 0 30 43
20 touch up 0 30 43
# press and release on button 2 in two frames
24 touch down 0 130 43
26 touch up 0 130 43
# off button 1 onto button 2, back, and released on 1
30 touch down 0 30 43
32 touch move 0 130 43
34 touch move 0 30 43
36 touch up 0 30 43
# the grid list: two steps, then less than a step past them
40 touch down 0 20 143
42 touch move 0 45 143
44 touch move 0 49 143
46 touch up 0 49 143
# the rows: from row 2 to row 7
50 touch down 0 100 218
52 touch move 0 100 268
54 touch up 0 100 268
# two fingers on the rows: the second lands, both move apart twice, both lift
60 touch down 0 50 213
62 touch down 1 80 253
64 touch move 0 48 211
64 touch move 1 86 261
66 touch move 0 46 209
66 touch move 1 92 269
68 touch up 0 46 209
68 touch up 1 92 269
# the pad's button, over a region of the view
70 touch down 0 30 313
70 touch up 0 30 313
# button 2 fails once on its click
80 touch down 0 130 43
80 touch up 0 130 43
)";

TEST(TouchEndToEndTest, ScriptedTouchesGiveTheGoldenEvents) {
    host::InputScript script = host::InputScript::Parse(kScript);
    TouchApp app;
    bool failed = false;
    app.view.onEvent = [&failed](TouchEvent* e) {
        // The tap of frame 80 is delivered in 81, so the frame test spares the earlier click on
        // button 2 in frame 27. The flag is set before the throw, or the repeated pass would fail
        // again.
        if (e->type == TouchEvent::TYPE_CLICK && e->component->id == 2 && Frame() > 80 && !failed) {
            failed = true;
            throw std::runtime_error("button 2 failed");
        }
    };
    {
        // The inner block destroys the engine before the shared state below is reset, while script
        // and app, declared outside, outlive it.
        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 320;
        host::Engine engine(std::move(settings));
        engine.AddFrontEnd(&script);
        engine.Attach(app);
        // The last input is scripted for frame 80 and its last events come in 82; the spare frames
        // would expose stray events.
        for (int i = 0; i < 90; ++i)
            ASSERT_TRUE(engine.RunFrame());
        engine.Shutdown();
    }
    // This state is shared by the whole process, so later tests would inherit it. The app still
    // exists here, as its log is checked next.
    tfw::Config::ResetDefaults();
    tfw::TovraPlugin::ResetForTest();
    tfw::Canvas::ResetForTest();
    tfw::DisplayMetrics::Reset();
    tfw::Storage::SetDataPath(tfw::String());
    TouchOption::ResetPoolForTest();

    // Grid: from x 20 to 45 is 25 units, so two steps, and the origin moves to 40. Then 49 is 9
    // past it, less than a step, so a plain drag of 29 from the start follows. Pinch: from the
    // first pair of moves to the second the finger gap grows from 62.8 to 75.6 units, logged as
    // 13. Sliding off button 1 ended its press (LOST), so the later release on it brings UP
    // without CLICK.
    EXPECT_EQ(app.log, (Lines{
                           "21 DOWN 1",
                           "21 CLICK 1",
                           "21 UP 1",
                           "21 LEAVE 1",
                           "21 LOST 1",  // tap
                           "25 ENTER 2",
                           "25 ON 2",
                           "25 DOWN 2",  // press
                           "26 ON 2",    // resting
                           "27 CLICK 2",
                           "27 UP 2",
                           "27 LEAVE 2",
                           "27 LOST 2",  // release
                           "31 ENTER 1",
                           "31 ON 1",
                           "31 DOWN 1",
                           "32 ON 1",  // drag off and back
                           "33 ENTER 2",
                           "33 ON 2",
                           "33 LEAVE 1",
                           "33 LOST 1",
                           "34 ON 2",
                           "35 ENTER 1",
                           "35 ON 1",
                           "35 LEAVE 2",
                           "36 ON 1",
                           "37 UP 1",
                           "37 LEAVE 1",  // no click
                           "41 ENTER 3",
                           "41 ON 3",
                           "41 DOWN 3",
                           "42 ON 3",  // grid
                           "43 GRID 3 dx=2 dy=0",
                           "43 ON 3",
                           "44 ON 3",
                           "45 DRAG 3 dx=29 dy=0",
                           "45 ON 3",
                           "46 ON 3",
                           "47 DRAG 3 dx=29 dy=0",
                           "47 UP 3",
                           "47 LEAVE 3",
                           "47 LOST 3",  // released far off
                           "51 ENTER 4",
                           "51 ON 4",
                           "51 DOWN 4",
                           "52 ON 4",  // cells
                           "53 CELL 4 dx=0 dy=7",
                           "53 ON 4",
                           "54 ON 4",
                           "55 CELL 4 dx=0 dy=7",
                           "55 UP 4",
                           "55 LEAVE 4",
                           "55 LOST 4",
                           "61 ENTER 4",
                           "61 ON 4",
                           "61 DOWN 4",
                           "62 ON 4",  // pinch
                           "63 LEAVE 4",
                           "63 LOST 4",  // the second finger lands: a down of its own
                           "65 ENTER 4",
                           "65 ON 4",
                           "66 ON 4",  // both fingers move: the pinch begins
                           "67 MOVE 4",
                           "67 ON 4",
                           "67 PINCH 4 pinch=13",
                           "67 LEAVE 4",
                           "68 ON 4",
                           "69 UP 4",
                           "69 LEAVE 4",
                           "71 pad DOWN 9",
                           "71 pad CLICK 9",
                           "71 pad UP 9",
                           "71 pad LEAVE 9",
                           "71 pad LOST 9",  // two surfaces
                           "81 DOWN 2",
                           "81 CLICK 2",
                           "81 failed: button 2 failed",  // the failure
                           "82 DOWN 2",
                           "82 CLICK 2",
                           "82 UP 2",
                           "82 LEAVE 2",
                           "82 LOST 2",
                       }));
}

}  // namespace
