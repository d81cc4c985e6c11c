// The canvas's paint frame, screen size with a forced aspect ratio, soft labels, web links and
// the depth-buffer probe.
#include "app/Canvas.h"

#include <gtest/gtest.h>

#include <tuple>

#include "app/FrameFixture.h"
#include "draw/Graphics.h"
#include "draw/MeshManager.h"
#include "draw/Offscreen.h"
#include "resources/Image.h"
#include "services/Browser.h"

using tfw::Browser;
using tfw::Canvas;
using tfw::String;
using tfw::ui::Graphics;

namespace {

class CanvasTest : public apptest::FrameFixture {};

}  // namespace

TEST_F(CanvasTest, ThePaintFrameHandsOutTheSharedScreenGraphicsOnce) {
    Start(240, 280);
    Canvas* canvas = TheCanvas();
    Graphics* g = canvas->BeginPaint();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsGUI());
    EXPECT_EQ(Graphics::GetCurrent(), g);
    EXPECT_EQ(g->GetWidth(), 240);
    EXPECT_TRUE(canvas->IsPainting());
    // Asked for the screen again while it is out: nobody else gets it; BeginPaint() continues.
    EXPECT_EQ(canvas->BeginPaint(nullptr, -1), nullptr);
    EXPECT_EQ(canvas->BeginPaint(), g);
    canvas->EndPaint();
    EXPECT_FALSE(canvas->IsPainting());
    EXPECT_EQ(Graphics::GetCurrent(), nullptr);     // outside every paint, none is current
    EXPECT_EQ(canvas->BeginPaint(nullptr, -1), g);  // the same object every paint
    canvas->EndPaint(g, -1);
    EXPECT_THROW(canvas->EndPaint(nullptr, -1), tfw::ArgumentNullException);

    // The form manager's paint gives the forms that object (they got none before).
    Graphics* drawn = nullptr;
    struct Drawer : apptest::TestForm {
        using TestForm::TestForm;
        Graphics** out;
        void Draw(Graphics* gr) override { *out = gr; }
    };
    auto form = std::make_shared<Drawer>(app->log, "drawer");
    form->out = &drawn;
    app->forms.Push(form);
    struct View : apptest::NoteSurface {
        tfw::FormManagerBase* forms;
        void Draw(Graphics* gr) override { forms->Draw(gr); }
    } view;
    view.forms = &app->forms;
    app->surfaces.AddSurface(&view);
    Run(2);
    EXPECT_EQ(drawn, g);
    app->surfaces.RemoveSurface(&view);
}

TEST_F(CanvasTest, WhenAPaintEndsThePaintItWasNestedInIsCurrentAgain) {
    Start(240, 280);
    Canvas* canvas = TheCanvas();
    apptest::NoteSurface surface;
    auto imageA = tfw::Image::CreateImage(32, 32, tfw::Image::Format::ARGB32, tfw::Image::Filter::Point);
    auto imageB = tfw::Image::CreateImage(32, 32, tfw::Image::Format::ARGB32, tfw::Image::Filter::Point);
    Graphics a(imageA.get(), nullptr), b(imageB.get(), nullptr);

    // An image paint outside the screen's (a layer's render step): afterwards touch areas are
    // refused again instead of waiting on the image.
    canvas->BeginPaint(&a, -1);
    EXPECT_TRUE(surface.RegistTouch());
    canvas->EndPaint(&a, -1);
    EXPECT_EQ(Graphics::GetCurrent(), nullptr);
    EXPECT_FALSE(surface.RegistTouch());
    EXPECT_EQ(surface.AddTouchComponent(1, 0, 0, 10, 10, 0), nullptr);
    EXPECT_TRUE(imageA->touchTasks_.empty());

    // Inside the screen's paint: the screen's instance comes back, and with it closed registration.
    Graphics* screen = canvas->BeginPaint();
    canvas->BeginPaint(&a, 0);
    canvas->EndPaint(&a, 0);
    EXPECT_EQ(Graphics::GetCurrent(), screen);
    EXPECT_FALSE(surface.RegistTouch());
    // An image paint inside another: areas after the inner one still wait on the outer image.
    canvas->BeginPaint(&a, -1);
    canvas->BeginAlterStaticRender(&b, -1);
    canvas->EndAlterStaticRender(&b, -1);
    EXPECT_EQ(Graphics::GetCurrent(), &a);
    EXPECT_NE(surface.AddTouchComponent(2, 0, 0, 10, 10, 0), nullptr);
    EXPECT_EQ(imageA->touchTasks_.size(), 1u);
    EXPECT_TRUE(imageB->touchTasks_.empty());
    // An instance gone in the middle of its paint hands back the one before it.
    {
        Graphics gone(imageB.get(), nullptr);
        canvas->BeginPaint(&gone, -1);
    }
    EXPECT_EQ(Graphics::GetCurrent(), &a);
    canvas->EndPaint(&a, -1);
    EXPECT_EQ(Graphics::GetCurrent(), screen);
    canvas->EndPaint();
    EXPECT_EQ(Graphics::GetCurrent(), nullptr);
}

TEST_F(CanvasTest, EndingOneMeshManagerClearsTheChangeMarksOfAll) {
    Start(240, 280);
    std::unique_ptr<tfw::Image> image =
        tfw::Image::CreateImage(32, 32, tfw::Image::Format::ARGB32, tfw::Image::Filter::Point);
    Graphics g(image.get(), nullptr);
    ASSERT_FALSE(g.IsGUI());
    Canvas* canvas = TheCanvas();
    for (int32_t id : {0, 3}) {
        ASSERT_EQ(canvas->BeginPaint(&g, id), &g);
        g.SetColor(255, 0, 0);
        g.FillRect(1, 1, 4, 4);
        canvas->EndPaint(&g, id);
        EXPECT_FALSE(canvas->IsPainting());  // an own graphics never touches the screen's
    }
    auto changed = [&g] {
        int32_t n = 0;
        for (int32_t i = 0; i < g.GetMeshManagerCount(); ++i) {
            if (tfw::graphics::MeshManager* m = g.GetMeshManager(i)) {
                m->ForEachBuilder([&n](tfw::graphics::MeshBuilder& b) {
                    for (auto& layer : b.layers) {
                        for (auto& group : layer->groups)
                            n += group.change ? 1 : 0;
                    }
                });
            }
        }
        return n;
    };
    // Draw into both managers without ending, then end manager 3 only.
    canvas->BeginPaint(&g, 0);
    g.FillRect(2, 2, 4, 4);
    g.SetCurrentMeshManager(3);
    g.FillRect(3, 3, 4, 4);
    ASSERT_GT(changed(), 0);
    canvas->EndPaint(&g, 3);
    EXPECT_EQ(changed(), 0);
    canvas->BeginAlterStaticRender(&g, 3);
    EXPECT_TRUE(canvas->IsAlterStaticRender());
    canvas->EndAlterStaticRender(&g, 3);
    EXPECT_TRUE(canvas->IsAlterStaticRender());  // stays set until a plain paint ends
    canvas->BeginPaint(&g, 3);
    canvas->EndPaint(&g, 3);
    EXPECT_FALSE(canvas->IsAlterStaticRender());
}

TEST_F(CanvasTest, AForcedAspectRatioSetsTheHeightFromTheWidth) {
    Start(1080, 1920);
    Canvas* canvas = TheCanvas();
    EXPECT_EQ(canvas->GetHeight(), 1920);
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {1242, 2208, 1920}, {2048, 2732, 1440}, {2208, 1242, 607}};
    for (const auto& [w, h, expected] : cases) {
        canvas->SetAspectRatio(w, h);
        EXPECT_EQ(canvas->GetHeight(), expected) << w << ":" << h;
        EXPECT_EQ(canvas->GetHeight2(), expected);
        EXPECT_EQ(canvas->GetWidth(), 1080);
    }
    canvas->SetAspectRatio();
    EXPECT_EQ(canvas->GetHeight(), 1920);
}

TEST_F(CanvasTest, SoftLabelsShowAtTheNextUpdateUnlessSetOneByOne) {
    Start();
    Canvas* canvas = TheCanvas();
    EXPECT_EQ(canvas->GetSoftLabelL(), String(""));
    EXPECT_TRUE(canvas->GetSoftLabel(2).IsNull());
    canvas->SetSoftLabel("a", "b", String(), String());
    EXPECT_EQ(canvas->GetSoftLabelL(), String(""));
    canvas->UpdateSoftLabel();
    EXPECT_EQ(canvas->GetSoftLabelL(), String("a"));
    EXPECT_EQ(canvas->GetSoftLabelR(), String("b"));
    canvas->SetSoftLabel(3, "d");
    EXPECT_EQ(canvas->GetSoftLabel(3), String("d"));
    EXPECT_THROW(canvas->SetSoftLabel(4, "x"), tfw::IndexOutOfRangeException);
    EXPECT_THROW(canvas->GetSoftLabel(-1), tfw::IndexOutOfRangeException);
    EXPECT_EQ(canvas->GetBackSoftLabels(), (std::vector<String>{"戻る", "back"}));
    // Each writer makes the next update copy again, also after updates that had nothing to copy.
    for (int32_t writer = 0; writer < 2; ++writer) {
        canvas->UpdateSoftLabel();
        canvas->UpdateSoftLabel();
        const String label = String::FromUtf8("w" + std::to_string(writer));
        if (writer == 0) {
            canvas->SetSoftLabel(label, "b", String(), "d");
            canvas->UpdateSoftLabel();
        } else {
            canvas->SetSoftLabel(0, label);
        }
        EXPECT_EQ(canvas->GetSoftLabelL(), label);
    }

    // A form's labels show after the update pass that set them.
    app->form->onUpdate = [this] { app->form->SetSoftLabel("OK", "Back", String(), String()); };
    Run(2);
    EXPECT_EQ(canvas->GetSoftLabelR(), String("Back"));
}

TEST(CanvasLinkTest, TheDisplayLanguageGoesIntoTheLink) {
    const std::tuple<const char*, const char*> cases[] = {
        {"https://a.example/p", "https://a.example/p?_lh=en"},
        {"https://a.example/p?x=1", "https://a.example/p?x=1&_lh=en"},
        {"https://a.example/p?x=1#top", "https://a.example/p?x=1&_lh=en#top"},
        {"https://a.example/p#top", "https://a.example/p?_lh=en#top"},
        {"https://a.example/p#a?b", "https://a.example/p&_lh=en#a?b"},  // a "?" in the fragment counts
        {"https://a.example/p#a#b", "https://a.example/p#a?_lh=en#b"},  // before the last "#"
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(Browser::AddLanguageParameter(url, "en"), String(expected)) << url;
}

TEST_F(CanvasTest, OpeningAPageTellsTheFormsAndTheDeviceAndNotesTheFrame) {
    Start();
    Run(3);
    app->log.Take();
    EXPECT_TRUE(Canvas::OpenBrowser("https://a.example/x"));
    // The language code as the localisation gives it ("en-US" for English here).
    EXPECT_EQ(engine->OpenedURLs(), std::vector<std::string>{"https://a.example/x?_lh=" +
                                                             tfw::Language::GetLanguageCode().ToUtf8()});
    EXPECT_EQ(engine->OpenedURLs()[0].rfind("https://a.example/x?_lh=en", 0), 0u);
    EXPECT_EQ(Browser::lastOpenBrowserFrame_, app->GetTotalFrames());
    std::vector<std::string> calls = app->log.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Event 2 main"), calls.end());
}

TEST(CanvasDepthTest, TwentyFourBitsUnlessTheProbeRowsRunTogether) {
    std::array<uint32_t, 10> alternating{};
    for (size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = i % 2 == 0 ? 0xFFFF0000u : 0xFF00FF00u;
    std::array<uint32_t, 10> stuck = alternating;
    stuck[6] = stuck[5] | 0x01000000u;  // alpha differs, colour the same
    int renders = 0;
    auto render = [&](std::array<uint32_t, 10> rows) {
        return [&renders, rows] {
            ++renders;
            return rows;
        };
    };
    EXPECT_EQ(Canvas::DecideDepthBits(true, false, render(alternating)), 24);
    EXPECT_EQ(Canvas::DecideDepthBits(true, false, render(stuck)), 16);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(Canvas::DecideDepthBits(false, false, render(alternating)), 16);
    EXPECT_EQ(Canvas::DecideDepthBits(true, true, render(alternating)), 16);
    EXPECT_EQ(renders, 2);  // never rendered without 24-bit support
    // This platform's depth buffer separates the ten draws.
    EXPECT_EQ(Canvas::RenderDepthProbe(), alternating);
}

TEST_F(CanvasTest, TheProbeRunsAtTheFirstFrameEntry) {
    Graphics::DepthBits = 0;
    Start();
    EXPECT_EQ(Graphics::DepthBits, 0);
    Run(1);
    EXPECT_EQ(Graphics::DepthBits, 24);
    EXPECT_EQ(tfw::graphics::Offscreen::GetDepthBits(), 24);
}
