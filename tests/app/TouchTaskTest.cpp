// Touch areas registered while an offscreen layer paints wait on the layer's image and are
// registered wherever the screen's paint draws that image, moved with it; the image holds their
// pooled components until the next picture or its disposal.
#include <gtest/gtest.h>

#include <memory>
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
#include "draw/Graphics.h"
#include "draw/Offscreen.h"
#include "host/Engine.h"
#include "host/InputScript.h"
#include "resources/Image.h"
#include "services/TovraPlugin.h"

namespace {

using namespace touchrig;
using tfw::graphics::Offscreen;
using tfw::ui::Graphics;

class TaskSurfaces : public tfw::surface::SurfaceManagerBase {
public:
    explicit TaskSurfaces(SurfaceBase& view) : view_(view) {}
    void AdjustSurfaceLayout() override { view_.SetSize(240, 320); }

private:
    SurfaceBase& view_;
};

// The layer registers region 5 at (4, 6) in its own pixels; the view registers region 1 of its
// own and draws the layer's image twice: source (2, 0) at (30, 40), and again at (100, 100).
class LayerApp : public tfw::IApplication {
public:
    LayerApp() : surfaces(view) {
        config_ = {{"ENGINE_EDITOR", false}, {"PRINT", false}, {"LANGUAGE", int32_t{1}}};
        view.log = &log;
        view.regions = {{1, 200, 0, 20, 20}};
    }
    ~LayerApp() override {
        if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
            if (canvas->GetSurfaceManager() == &surfaces) canvas->SetSurfaceManager(nullptr);
        }
    }
    tfw::FormManagerBase* GetFormManager() override { return &forms; }

    tfw::FormManagerBase forms;
    struct View : RecordingSurface {
        LayerApp* app = nullptr;
        void Draw(Graphics* g) override {
            RecordingSurface::Draw(g);
            if (!app->layer) return;
            g->DrawImage(app->layer->GetImage(), 30, 40, 2, 0, 32, 32);
            g->DrawImage(app->layer->GetImage(), 100, 100, 0, 0, 32, 32);
        }
    } view;
    TaskSurfaces surfaces;
    Lines log;
    std::shared_ptr<Offscreen> layer;
    std::vector<std::shared_ptr<TouchComponent>> held;  // what each layer paint registered

protected:
    void OnCreate() override {
        view.app = this;
        tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces);
        surfaces.AddSurface(&view);
        forms.ChangeCurrentForm(std::make_shared<tfw::FormBase>(1), false);
        layer = Offscreen::CreateOffscreen(
            [this](Graphics&, Offscreen&) {
                held.push_back(view.AddTouchComponent(5, 4, 6, 10, 10, 0, TouchOption::Create()));
                return true;
            },
            nullptr,
            [](int32_t& w, int32_t& h, tfw::Image::Format& f, tfw::Image::Filter& filter) {
                w = 64, h = 64, f = tfw::Image::Format::Default, filter = tfw::Image::Filter::Default;
            },
            0);
    }
    void OnUpdate() override { forms.Execute(); }
    void OnDraw() override { forms.OnDraw(); }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_;
};

// Finger positions are written 13 pixels below the point they mean; the first touch comes after
// the start-up frames.
constexpr const char* kTaskScript = R"(# on region 5 where the first draw put it
20 touch down 0 35 63
20 touch up 0 35 63
# where the second draw would put it: the region is registered once
24 touch down 0 105 123
24 touch up 0 105 123
# where the layer registered it, in the image's own pixels
28 touch down 0 8 21
28 touch up 0 8 21
)";

TEST(TouchTaskTest, AreasDrawnIntoALayerAreRegisteredWhereItsImageIsDrawn) {
    host::InputScript script = host::InputScript::Parse(kTaskScript);
    LayerApp app;
    {
        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 320;
        host::Engine engine(std::move(settings));
        engine.AddFrontEnd(&script);
        engine.Attach(app);
        for (int i = 0; i < 32; ++i)
            ASSERT_TRUE(engine.RunFrame());

        // The copy registered in the last paint, moved by (30 - 2, 40 - 0), held by no task.
        std::shared_ptr<TouchComponent> copy = app.view.GetComponent(5, 0);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->x, 32);
        EXPECT_EQ(copy->y, 46);
        EXPECT_EQ(copy->width, 10);
        EXPECT_EQ(copy->hasCount, 0);
        ASSERT_TRUE(copy->option);
        EXPECT_EQ(copy->option->hasCount, 0);

        // Only the last picture's component is held; the view's own region never took it over.
        ASSERT_GE(app.held.size(), 2u);
        const std::shared_ptr<TouchComponent>& last = app.held.back();
        EXPECT_EQ(last->id, 5);
        EXPECT_EQ(last->hasCount, 1);
        EXPECT_EQ(last->option->hasCount, 1);
        EXPECT_NE(copy->option, last->option);
        EXPECT_EQ(app.held[app.held.size() - 2]->hasCount, 0);
        ASSERT_EQ(app.layer->GetImage()->touchTasks_.size(), 1u);
        EXPECT_EQ(app.layer->GetImage()->touchTasks_[0].Surface, &app.view);

        // Disposing the layer's image lets go of it.
        Offscreen::DisposeAll();
        EXPECT_EQ(last->hasCount, 0);
        EXPECT_EQ(last->option->hasCount, 0);
        app.layer.reset();
        engine.Shutdown();
    }
    tfw::Config::ResetDefaults();
    tfw::TovraPlugin::ResetForTest();
    tfw::Canvas::ResetForTest();
    tfw::DisplayMetrics::Reset();
    tfw::Storage::SetDataPath(tfw::String());
    TouchOption::ResetPoolForTest();

    EXPECT_EQ(app.log, (Lines{"DOWN 5", "CLICK 5", "UP 5", "LEAVE 5", "LOST 5"}));
}

}  // namespace
