// Offscreen layers in headless frames: the layer renders in the cameras' stage before the GUI
// repaint, keeps its picture when its callback says so, and is copied into the GUI pass.
#include "draw/Offscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "DrawFixture.h"
#include "core/Exception.h"
#include "draw/Material.h"
#include "host/CameraSystem.h"
#include "host/Material.h"
#include "host/Texture.h"
#include "resources/Image.h"

using tfw::graphics::Material;
using tfw::graphics::Offscreen;
using tfw::ui::Graphics;

namespace {

// Draws `gui` in every repaint pass.
class LayerApp : public host::ApplicationComponent {
public:
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint || !gui) return;
        Graphics::InitGUIGroup();
        try {
            gui();
        } catch (...) {
            failure = std::current_exception();
        }
        Graphics::EndGUIGroup();
    }
    std::function<void()> gui;
    std::exception_ptr failure;
};

class OffscreenTest : public drawtest::DrawTest {
protected:
    OffscreenTest() { engine_.Attach(app_); }
    ~OffscreenTest() override { Offscreen::DisposeAll(); }

    void Frame() {
        engine_.RunFrame();
        if (app_.failure) std::rethrow_exception(app_.failure);
    }
    // A change of a layer's still content, whether kept pixels take it and whether by a repaint
    // of part of them.
    struct Repaint {
        const char* name;
        std::function<void()> change;
        bool kept, partial;
    };
    // Each change in turn, brought in with kept still pixels, gives the pixels of drawing the
    // layer whole.
    // Each repaint as drawn whole; then, given the pixels first drawn, the last repaint's frame
    // kept again shows them.
    void ExpectRepaintsAsDrawnWhole(Offscreen& layer, std::span<const Repaint> repaints,
                                    const std::vector<host::Color32>* first = nullptr);
    host::Color32 Screen(int32_t x, int32_t y) const { return engine_.Framebuffer().At(x, y); }
    static host::Color32 Layer(const Offscreen& layer, int32_t x, int32_t y) {
        return layer.GetImage()->GetImage()->TexelAt(x, y);
    }
    static Offscreen::GetLayoutMethod Layout(int32_t w, int32_t h,
                                             tfw::Image::Format format = tfw::Image::Format::Default) {
        return [w, h, format](int32_t& width, int32_t& height, tfw::Image::Format& f,
                              tfw::Image::Filter& filter) {
            width = w, height = h, f = format, filter = tfw::Image::Filter::Default;
        };
    }
    static void Fill(Graphics& g, int32_t colour, float x, float y, float w, float h) {
        g.SetColor(colour);
        g.FillRect(x, y, w, h);
    }
    // A 64×64 layer cleared to an opaque colour with still content drawn by draw, its still
    // pixels kept after two frames.
    std::shared_ptr<Offscreen> KeptOverOpaqueClear(std::function<void(Graphics&)> draw) {
        auto layer = Offscreen::CreateOffscreen(
            [](Graphics&, Offscreen& l) {
                l.Clear(20, 60, 90, 255);
                return true;
            },
            [draw = std::move(draw)](Graphics& g, Offscreen&) {
                draw(g);
                return true;
            },
            Layout(64, 64), 0);
        Offscreen::SetKeepStillPixels(true);
        Frame();
        Frame();
        EXPECT_TRUE(layer->StillPixelsKept());
        return layer;
    }

    static constexpr host::Color32 kRed{255, 0, 0, 255}, kGreen{0, 128, 0, 255}, kBlue{0, 0, 255, 255},
        kYellow{255, 255, 0, 255}, kClear{0, 0, 0, 0};
    LayerApp app_;
    Graphics gui_;
};

}  // namespace

TEST_F(OffscreenTest, AFrameOfGuiBatchesAndALayerInTheirOrder) {
    int staticPaints = 0;
    int dynamicPaints = 0;
    bool newPicture = true;
    int32_t blueX = 40;
    auto layer = Offscreen::CreateOffscreen(
        [&](Graphics& g, Offscreen& l) {
            ++dynamicPaints;
            if (!newPicture) {
                Fill(g, Graphics::RED, 0, 0, 100, 60);  // batched, never drawn
                return false;
            }
            l.Clear(0, 0, 0, 0);
            Fill(g, Graphics::BLUE, static_cast<float>(blueX), 10, 40, 20);
            return true;
        },
        [&](Graphics& g, Offscreen&) {
            ++staticPaints;
            Fill(g, Graphics::YELLOW, 0, 0, 50, 60);
            return true;
        },
        Layout(100, 60), 0);
    ASSERT_EQ(layer->GetWidth(), 128);
    ASSERT_EQ(layer->GetHeight(), 64);
    app_.gui = [&] {
        gui_.ResetRender();
        Fill(gui_, Graphics::RED, 0, 0, 200, 100);  // immediate
        gui_.BeginGLRender(false);
        Fill(gui_, Graphics::GREEN, 50, 50, 200, 100);  // batched, drawn at the block's end
        gui_.EndGLRender(true);
        // The layer's picture of this very frame, copied into the GUI pass.
        gui_.DrawImage(layer->GetImage(), 100, 80);
        Fill(gui_, Graphics::RED, 120, 85, 5, 5);
    };

    Frame();
    EXPECT_EQ(Screen(10, 10), kRed);
    EXPECT_EQ(Screen(60, 60), kGreen);    // the batch covers the earlier immediate draw
    EXPECT_EQ(Screen(110, 140), kGreen);  // layer (10, 60), below the static rect: transparent
    EXPECT_EQ(Screen(130, 95), kYellow);  // layer (30, 15): static only
    EXPECT_EQ(Screen(145, 95), kYellow);  // layer (45, 15): same queue, the static slot draws last
    EXPECT_EQ(Screen(160, 95), kBlue);    // layer (60, 15): dynamic only
    EXPECT_EQ(Screen(200, 130), kGreen);  // layer (100, 50) is transparent: the batch shows
    EXPECT_EQ(Screen(122, 87), kRed);     // drawn after the layer
    EXPECT_EQ(Layer(*layer, 100, 50), kClear);

    newPicture = false;
    blueX = 0;
    Frame();
    EXPECT_EQ(dynamicPaints, 2);
    EXPECT_EQ(Layer(*layer, 60, 15), kBlue);  // the picture of the last full render stays
    EXPECT_EQ(Layer(*layer, 5, 5), kYellow);
    EXPECT_EQ(Screen(160, 95), kBlue);

    newPicture = true;
    blueX = 55;
    Frame();
    EXPECT_EQ(Layer(*layer, 52, 15), kClear);  // cleared by the callback; the blue moved on
    EXPECT_EQ(Layer(*layer, 60, 15), kBlue);
    EXPECT_EQ(Layer(*layer, 45, 15), kYellow);  // kept static meshes drawn again
    EXPECT_EQ(staticPaints, 1);                 // without being painted again
}

TEST_F(OffscreenTest, ResizeRoundsToPowersOfTwoAndRemakesOnlyOnChange) {
    auto layer = Offscreen::CreateOffscreen(nullptr, nullptr, Layout(128, 128), 0);
    using F = tfw::Image::Format;
    struct Case {
        int32_t w, h;
        F format;
        bool force;
        bool remade;
        int32_t width, height;
    };
    const Case cases[] = {
        {0, 0, F::Default, false, true, 32, 32},
        {128, 128, F::Default, true, true, 128, 128},
        {100, 70, F::Default, false, false, 128, 128},
        {100, 70, F::ARGB32, true, true, 128, 128},
        {401, 257, F::Default, false, true, 512, 512},
        {401, 257, F::RGB24, false, false, 512, 512},   // renders as ARGB32 too
        {401, 257, F::RGB565, false, true, 512, 512},   // another render format
        {401, 257, F::RGB565, false, false, 512, 512},  // the engine gave ARGB32: asked the same, kept
    };
    for (const Case& c : cases) {
        const tfw::Image* before = layer->GetImage();
        EXPECT_EQ(layer->Resize(c.w, c.h, c.format, tfw::Image::Filter::Default, c.force), c.remade)
            << c.w << "x" << c.h;
        EXPECT_EQ(layer->GetWidth(), c.width);
        EXPECT_EQ(layer->GetHeight(), c.height);
        EXPECT_EQ(layer->GetImage() != before, c.remade);
        EXPECT_EQ(layer->GetCamera()->targetTexture, layer->GetImage()->GetImage());
        EXPECT_EQ(layer->GetCamera()->orthographicSize, static_cast<float>(c.height / 2));
    }
    EXPECT_THROW(layer->Resize(20000, 10, F::Default, tfw::Image::Filter::Default, false),
                 tfw::ArgumentOutOfRangeException);
    EXPECT_EQ(layer->GetWidth(), 512);

    // RGB24 is drawn into RGBA all the same; the image counts as opaque, and a clear is transparent.
    layer->DynamicRender = [](Graphics&, Offscreen& l) {
        l.Clear(0, 0, 0, 0);
        return true;
    };
    layer->GetLayout = Layout(40, 40, F::RGB24);
    Frame();
    EXPECT_EQ(layer->GetWidth(), 64);
    EXPECT_EQ(layer->GetImage()->GetAlphaType(), tfw::Image::ALPHATYPE_OPAQUE);
    EXPECT_EQ(Layer(*layer, 3, 3), kClear);
}

TEST_F(OffscreenTest, SlotsMergeByQueueDynamicFirstThenStaticsById) {
    std::vector<std::unique_ptr<tfw::Image>> images;
    for (int i = 0; i < 5; ++i) {
        images.push_back(std::make_unique<tfw::Image>(std::make_shared<host::Texture>(2, 2)));
        images.back()->SetAlphaType(tfw::Image::ALPHATYPE_OPAQUE);
    }
    auto polygon = [](Graphics& g, tfw::Image* image) {
        const float vertices[] = {0, 0, 0, 8, 0, 0, 0, 8, 0};
        const float uv[] = {0, 0, 2, 0, 0, 2};
        const int32_t triangle[] = {0, 1, 2};
        g.DrawPolygons(image, vertices, uv, {}, triangle, nullptr);
    };
    auto layer = Offscreen::CreateOffscreen(
        [&](Graphics& g, Offscreen&) {
            polygon(g, images[0].get());
            g.GetMeshManager()->CurrentDepthLayer = 2;
            polygon(g, images[4].get());
            return true;
        },
        [&](Graphics& g, Offscreen&) {
            polygon(g, images[1].get());
            polygon(g, images[3].get());
            g.SetRenderQueue(250000);  // a layer 0 batch above layer 2's queues
            polygon(g, images[2].get());
            return true;
        },
        Layout(64, 64), 0);
    Frame();
    std::vector<const tfw::Image*> order;
    for (const Material* m : layer->LastRenderMaterials())
        order.push_back(m->GetImage());
    // Dynamic 0 (queue q), static: newest first among equal queues, then layer 2, then q + 250000.
    EXPECT_EQ(order, (std::vector<const tfw::Image*>{images[0].get(), images[3].get(), images[1].get(),
                                                     images[4].get(), images[2].get()}));

    // Frames without a new picture draw nothing but keep what the last one drew in use.
    layer->DynamicRender = [](Graphics&, Offscreen&) { return false; };
    for (Material* m : layer->LastRenderMaterials()) {
        m->NotAccessFrame = 7;
        if (m->GetImage() != nullptr) m->GetImage()->checkCount_ = -1;
    }
    StartTally();
    Frame();
    EXPECT_TRUE(tfw::Log::EndLogDrawCall().empty());
    for (Material* m : layer->LastRenderMaterials()) {
        EXPECT_EQ(m->NotAccessFrame, 0);
        EXPECT_EQ(m->GetImage()->checkCount_, tfw::Config::checkCount_);
    }
}

TEST_F(OffscreenTest, StaticTransformsByIdAndTheGeneralOne) {
    Offscreen layer;
    const tfw::Matrix4x4 a = Offscreen::BuildTransform(10, 20, 5, 2, 3);
    EXPECT_EQ(a.m, (std::array<float, 16>{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 10, -20, -5, 1}));
    const tfw::Matrix4x4 b = Offscreen::BuildTransform(-1, -2, 0, 1, 1);
    layer.SetMultiStaticsTransform(0, a);
    layer.SetMultiStaticsTransform(3, b);
    const auto& table = layer.GetStaticsTransforms();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], a);
    EXPECT_EQ(table[1], tfw::Matrix4x4::Identity());
    EXPECT_EQ(table[2], tfw::Matrix4x4::Identity());
    EXPECT_EQ(table[3], b);
    layer.SetStaticsTransform(b);
    for (const auto& m : layer.GetStaticsTransforms())
        EXPECT_EQ(m, b);
    EXPECT_EQ(layer.GetStaticsTransformGen(), b);
    EXPECT_THROW(layer.SetMultiStaticsTransform(-1, a), tfw::ArgumentOutOfRangeException);
}

TEST_F(OffscreenTest, StaticsMoveWithTheirTransformAndRepaintWhenBroken) {
    int staticPaints = 0;
    auto layer = Offscreen::CreateOffscreen(
        [](Graphics&, Offscreen& l) {
            l.Clear(0, 0, 0, 0);
            return true;
        },
        [&](Graphics& g, Offscreen&) {
            ++staticPaints;
            Fill(g, Graphics::GREEN, 0, 0, 10, 10);
            return true;
        },
        Layout(64, 64), 0);
    Frame();
    EXPECT_EQ(Layer(*layer, 5, 5), kGreen);
    layer->SetStaticsTransform(20, 30, 0, 1, 1);  // pixels, y down
    Frame();
    EXPECT_EQ(Layer(*layer, 5, 5), kClear);
    EXPECT_EQ(Layer(*layer, 25, 35), kGreen);
    EXPECT_EQ(staticPaints, 1);
    // Additions to the kept meshes show from the next frame without a repaint.
    layer->RenderAlterStatics([](Graphics& g, Offscreen&) {
        Fill(g, Graphics::BLUE, 30, 0, 10, 10);
        return true;
    });
    Frame();
    EXPECT_EQ(Layer(*layer, 25, 35), kGreen);
    EXPECT_EQ(Layer(*layer, 55, 35), kBlue);  // through the static transform as well
    EXPECT_EQ(staticPaints, 1);
    // A kept mesh whose material the engine destroyed is painted again.
    Material* material = layer->LastRenderMaterials().at(0);
    material->GetMaterial()->Destroy();
    Frame();
    EXPECT_EQ(staticPaints, 2);
    EXPECT_EQ(Layer(*layer, 25, 35), kGreen);
}

// The step paints a new layer's statics itself; the dynamic callback is told so while it runs
// (a repaint it asks for then would paint the same), and not after anything else painted them.
TEST_F(OffscreenTest, TheDynamicCallbackIsToldWhenTheStepHasJustPaintedTheStatics) {
    std::vector<bool> told;
    bool repaint = false;
    int staticPaints = 0;
    auto layer = Offscreen::CreateOffscreen(
        [&](Graphics&, Offscreen& l) {
            told.push_back(l.StaticsPaintedThisStep());
            if (repaint) l.RenderStatics();
            told.push_back(l.StaticsPaintedThisStep());
            return true;
        },
        [&](Graphics& g, Offscreen&) {
            ++staticPaints;
            Fill(g, Graphics::GREEN, 0, 0, 10, 10);
            return true;
        },
        Layout(64, 64), 0);
    Frame();
    EXPECT_EQ(told, (std::vector<bool>{true, true}));
    EXPECT_EQ(staticPaints, 1);
    EXPECT_FALSE(layer->StaticsPaintedThisStep());  // only within the step
    told.clear();
    Frame();  // kept statics
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
    // A kept mesh broken: painted again by the step; the callback's own repaint then paints anew.
    told.clear();
    repaint = true;
    layer->LastRenderMaterials().at(0)->GetMaterial()->Destroy();
    Frame();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(staticPaints, 3);
    EXPECT_EQ(Layer(*layer, 5, 5), kGreen);
}

TEST_F(OffscreenTest, OneShotRenderFillsAnImageAndLeavesNothingBehind) {
    auto target = std::make_shared<tfw::Image>(std::make_shared<host::Texture>(20, 10));
    const size_t cameras = engine_.Cameras().Count();
    auto draw = [](Graphics& g, Offscreen& l) {
        l.Clear(0, 0, 0, 255);
        Fill(g, Graphics::RED, 0, 0, 5, 5);
        return true;
    };
    Offscreen::Render(*target, draw);
    const host::Texture& texels = *target->GetImage();
    EXPECT_EQ(texels.TexelAt(0, 0), kRed);  // top-left stays top-left
    EXPECT_EQ(texels.TexelAt(4, 4), kRed);
    EXPECT_EQ(texels.TexelAt(5, 5), (host::Color32{0, 0, 0, 255}));
    EXPECT_EQ(texels.TexelAt(19, 9), (host::Color32{0, 0, 0, 255}));
    EXPECT_TRUE(Offscreen::List().empty());
    EXPECT_EQ(engine_.Cameras().Count(), cameras);

    // From inside a render step (the application is rendering): a warning, and the render all the same.
    auto second = std::make_shared<tfw::Image>(std::make_shared<host::Texture>(8, 8));
    auto layer = Offscreen::CreateOffscreen(
        [&](Graphics&, Offscreen&) {
            EXPECT_TRUE(Offscreen::IsRendering());
            Offscreen::Render(*second, draw);
            return true;
        },
        nullptr, Layout(32, 32), 0);
    Frame();
    EXPECT_FALSE(Offscreen::IsRendering());
    EXPECT_EQ(second->GetImage()->TexelAt(1, 1), kRed);

    auto renderTexture = std::make_shared<tfw::Image>(std::make_shared<host::RenderTexture>(8, 8));
    EXPECT_THROW(Offscreen::Render(*renderTexture, draw), tfw::InvalidCastException);
    EXPECT_EQ(engine_.Cameras().Count(), cameras + 1);  // the failed one-shot is gone as well
}

TEST_F(OffscreenTest, DisposalReleasesTheLayerAndItsCamera) {
    Offscreen::DisposeAll();  // none: nothing happens
    const size_t cameras = engine_.Cameras().Count();
    int paints = 0;
    auto layer = Offscreen::CreateOffscreen(
        [&](Graphics&, Offscreen&) {
            ++paints;
            return true;
        },
        nullptr, Layout(32, 32), 5);
    EXPECT_EQ(layer->GetCamera()->depth, -95.0f);
    EXPECT_EQ(Offscreen::List().size(), 1u);
    EXPECT_THROW(Offscreen::CreateOffscreen(nullptr, nullptr, nullptr, 0), tfw::NullReferenceException);
    Frame();
    EXPECT_EQ(paints, 1);
    layer->Dispose();
    EXPECT_TRUE(layer->IsDisposed());
    EXPECT_EQ(layer->GetImage(), nullptr);  // released with the camera's object
    EXPECT_FALSE(layer->Resize(64, 64, tfw::Image::Format::Default, tfw::Image::Filter::Default, true));
    Frame();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(Offscreen::List().size(), 2u);  // kept until DisposeAll
    Offscreen::DisposeAll();
    EXPECT_TRUE(Offscreen::List().empty());
    EXPECT_EQ(engine_.Cameras().Count(), cameras);
}

TEST_F(OffscreenTest, QueuedTasksFollowTheDynamicTransformAndStayWithTheKeptPicture) {
    bool newPicture = true;
    float queuedX = 10;
    auto layer = Offscreen::CreateOffscreen(
        [&](Graphics&, Offscreen& l) {
            tfw::Image::TextRenderTask text;
            text.Text = tfw::String("score");
            text.X = queuedX;
            text.Y = 20;
            l.GetImage()->textRenderTasks_.push_back(std::move(text));
            tfw::Image::BalloonRenderTask balloon;
            balloon.X = queuedX;
            balloon.Y = 5;
            l.GetImage()->balloonRenderTasks_.push_back(std::move(balloon));
            return newPicture;
        },
        nullptr, Layout(64, 64), 0);
    layer->SetDynamicsTransform(3, 4, 0, 2, 2);  // x' = 2x + 3; y' = 2y + 4 (y down)
    Frame();
    const auto& texts = layer->GetImage()->textRenderTasks_;
    ASSERT_EQ(texts.size(), 1u);  // only this frame's
    EXPECT_EQ(texts[0].X, 23);
    EXPECT_EQ(texts[0].Y, 44);
    ASSERT_EQ(layer->GetImage()->balloonRenderTasks_.size(), 1u);
    EXPECT_EQ(layer->GetImage()->balloonRenderTasks_[0].Y, 14);

    // No new picture: the lists of the last full render come back, this frame's are dropped.
    newPicture = false;
    queuedX = 30;
    Frame();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].X, 23);
    newPicture = true;
    layer->SetDynamicsTransform(tfw::Matrix4x4::Identity());
    Frame();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].X, 30);  // the identity leaves positions alone
    EXPECT_EQ(texts[0].Y, 20);
}

TEST_F(OffscreenTest, StaticGraphicsFollowTheTargetWhenItIsRemade) {
    auto layer = Offscreen::CreateOffscreen(
        nullptr,
        [](Graphics& g, Offscreen&) {
            g.DrawString(tfw::String("kept"), 4, 4, Graphics::ANCHOR_TOP | Graphics::ANCHOR_LEFT);
            return true;
        },
        Layout(64, 64), 0);
    Frame();
    ASSERT_TRUE(layer->Resize(200, 100, tfw::Image::Format::Default, tfw::Image::Filter::Default, true));
    Graphics& statics = *layer->GetStaticGraphics();
    EXPECT_EQ(statics.GetRenderImage(), layer->GetImage());
    EXPECT_EQ(statics.GetWidth(), 256);
    EXPECT_EQ(statics.GetHeight(), 128);
    // A static paint after the resize queues on the new image (before: the freed one).
    layer->RenderStatics();
    ASSERT_EQ(layer->GetImage()->textRenderTasks_.size(), 1u);
    EXPECT_EQ(layer->GetImage()->textRenderTasks_[0].Text, tfw::String("kept"));
    layer->GetLayout = Layout(200, 100);
    Frame();
}

namespace {

// A w x h texture whose texel (x, y) is `texel(x, y)`.
template <class F>
std::unique_ptr<tfw::Image> TextureImage(int32_t w, int32_t h, int32_t alphaType, F texel) {
    auto texture = std::make_shared<host::Texture>(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            texture->Texels()[static_cast<size_t>(y * w + x)] = texel(x, y);
    auto image = std::make_unique<tfw::Image>(texture);
    image->SetAlphaType(alphaType);
    return image;
}

// The whole image (texture coordinates in its pixels) on a square of `side` (16) at (x, y).
void Square(Graphics& g, tfw::Image* image, float x, float y, float side = 16) {
    const float vertices[] = {x, y, 0, x + side, y, 0, x + side, y + side, 0, x, y + side, 0};
    const auto w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
    const float uv[] = {0, 0, w, 0, w, h, 0, h};
    const int32_t triangles[] = {0, 1, 2, 0, 2, 3};
    g.DrawPolygons(image, vertices, uv, {}, triangles, nullptr);
}

std::vector<host::Color32> Texels(const Offscreen& layer) {
    const auto t = layer.GetImage()->GetImage()->Texels();
    return {t.begin(), t.end()};
}

void OffscreenTest::ExpectRepaintsAsDrawnWhole(Offscreen& layer, std::span<const Repaint> repaints,
                                               const std::vector<host::Color32>* first) {
    for (const Repaint& r : repaints) {
        SCOPED_TRACE(r.name);
        Offscreen::SetKeepStillPixels(true);
        Frame();
        const int64_t partial = layer.StillPixelsPartialUpdates();
        r.change();
        layer.RenderStatics();
        Frame();
        EXPECT_EQ(layer.StillPixelsKept(), r.kept);
        EXPECT_EQ(layer.StillPixelsPartialUpdates(), partial + (r.partial ? 1 : 0));
        const auto painted = Texels(layer);
        Offscreen::SetKeepStillPixels(false);
        Frame();
        EXPECT_EQ(Texels(layer), painted);
    }
    if (first == nullptr) return;
    Offscreen::SetKeepStillPixels(true);
    Frame();
    EXPECT_EQ(Texels(layer), *first);
}

}  // namespace

// Still meshes kept as pixels only where every still fragment replaces what it covers; either way
// the layer's pixels are those of the meshes drawn every frame, with per-frame drawing under and
// over them, and after repaints that move a square or take one away (drawn again only around what
// changed) or draw one with half clear texels (no longer kept).
TEST_F(OffscreenTest, KeptStillPixelsGiveThePixelsOfTheMeshesDrawn) {
    const host::Color32 red{200, 30, 30, 255}, blue{30, 30, 200, 255};
    struct Case {
        const char* name;
        int32_t alphaType;
        host::Color32 (*texel)(int32_t, int32_t);
        bool kept;
    };
    const Case cases[] = {
        {"opaque", tfw::Image::ALPHATYPE_OPAQUE,
         [](int32_t x, int32_t y) {
             return host::Color32{uint8_t(x * 30), uint8_t(y * 30), 90, 255};
         },
         true},
        {"opaque or clear", tfw::Image::ALPHATYPE_ALPHATEST,
         [](int32_t x, int32_t y) {
             return (x + y) % 3 == 0 ? host::Color32{0, 0, 0, 0}
                                     : host::Color32{40, uint8_t(y * 30), 200, 255};
         },
         true},
        {"half clear texels", tfw::Image::ALPHATYPE_ALPHATEST,
         [](int32_t x, int32_t y) {
             return host::Color32{90, uint8_t(x * 30), 40, uint8_t(x == y ? 128 : 255)};
         },
         false},
        {"transparent", tfw::Image::ALPHATYPE_TRANSPARENT,
         [](int32_t x, int32_t) {
             return host::Color32{90, 200, uint8_t(x * 30), 160};
         },
         false},
    };
    auto under = TextureImage(4, 4, tfw::Image::ALPHATYPE_OPAQUE, [&](int32_t, int32_t) { return red; });
    auto over = TextureImage(4, 4, tfw::Image::ALPHATYPE_ALPHATEST, [&](int32_t x, int32_t) {
        return x < 2 ? blue : host::Color32{0, 0, 0, 0};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto still = TextureImage(8, 8, c.alphaType, c.texel);
        std::vector<std::array<float, 2>> at{{4, 4}, {12, 10}, {30, 6}, {40, 30}};
        std::vector<float> sides(at.size(), 16);
        tfw::Image* first = still.get();  // the first square's image
        auto layer = Offscreen::CreateOffscreen(
            [&](Graphics& g, Offscreen& l) {
                l.Clear(0, 0, 0, 0);
                // Under the still squares; then after them, one in front of a still square
                // and one behind another (depth grows nearer with each primitive of a layer).
                Square(g, under.get(), 0, 0);
                Square(g, under.get(), 36, 26);
                g.SetRenderQueue(250000);
                Square(g, over.get(), 34, 28);
                Square(g, over.get(), 8, 8);
                return true;
            },
            [&](Graphics& g, Offscreen&) {
                for (size_t i = 0; i < at.size(); ++i)
                    Square(g, i == 0 ? first : still.get(), at[i][0], at[i][1], sides[i]);
                return true;
            },
            Layout(64, 64), 0);
        Offscreen::SetKeepStillPixels(true);
        Frame();
        Frame();
        EXPECT_EQ(layer->StillPixelsKept(), c.kept);
        const auto kept = Texels(*layer);
        Offscreen::SetKeepStillPixels(false);
        Frame();
        EXPECT_FALSE(layer->StillPixelsKept());
        EXPECT_EQ(Texels(*layer), kept);

        // One square moves: the repaint goes in where the squares changed.
        Offscreen::SetKeepStillPixels(true);
        Frame();
        at[2] = {34, 12};
        layer->RenderStatics();
        Frame();
        EXPECT_EQ(layer->StillPixelsPartialUpdates(), c.kept ? 1 : 0);
        const auto moved = Texels(*layer);
        Offscreen::SetKeepStillPixels(false);
        Frame();
        EXPECT_EQ(Texels(*layer), moved);
        EXPECT_NE(moved, kept);

        // A square shrinks to nothing, then another (brought in around where they were); then
        // the first square is drawn with half clear texels, which kept pixels cannot take.
        auto halfClear = TextureImage(8, 8, tfw::Image::ALPHATYPE_ALPHATEST, [](int32_t x, int32_t y) {
            return host::Color32{90, uint8_t(x * 30), 40, uint8_t(x == y ? 128 : 255)};
        });
        const Repaint repaints[] = {
            {"second gone", [&] { sides[1] = 0; }, c.kept, c.kept},
            {"last gone", [&] { sides[3] = 0; }, c.kept, c.kept},
            {"half clear", [&] { first = halfClear.get(); }, false, false},
        };
        ExpectRepaintsAsDrawnWhole(*layer, repaints);
        layer->Dispose();
        Offscreen::DisposeAll();
    }
    Offscreen::SetKeepStillPixels(true);
}

// Repaints of still squares that each have their own picture (a mesh each), over a layer cleared
// to an opaque colour, give the pixels of drawing them all: a change whose redrawn rectangle ends
// on a tile column with a square in the next, a row's first or last square taken away, a square
// moved under a kept one that overlaps the redrawn rectangle; and after a repaint kept pixels
// cannot take, the next ones are kept again.
TEST_F(OffscreenTest, KeptStillPixelsRepaintedAroundAChangeGiveThePixelsOfTheMeshesDrawn) {
    std::vector<std::unique_ptr<tfw::Image>> images;
    for (int32_t k = 0; k < 5; ++k)
        images.push_back(TextureImage(8, 8, tfw::Image::ALPHATYPE_OPAQUE, [k](int32_t x, int32_t y) {
            return host::Color32{uint8_t(40 + k * 50), uint8_t(x * 30), uint8_t(y * 30), 255};
        }));
    auto halfClear = TextureImage(8, 8, tfw::Image::ALPHATYPE_ALPHATEST, [](int32_t x, int32_t y) {
        return host::Color32{90, uint8_t(x * 30), 40, uint8_t(x == y ? 128 : 255)};
    });
    struct Placed {
        float x, y, side;
        tfw::Image* image;
    };
    // Three squares in one row of tiles (the second from a tile column's start), then two that
    // overlap, the second in front.
    std::vector<Placed> squares{{8, 8, 8, images[0].get()},  {24, 8, 8, images[1].get()},
                                {40, 8, 8, images[2].get()}, {20, 30, 12, images[3].get()},
                                {26, 34, 12, images[4].get()}};
    auto layer = KeptOverOpaqueClear([&](Graphics& g) {
        for (const Placed& p : squares)
            Square(g, p.image, p.x, p.y, p.side);
    });
    ASSERT_TRUE(layer->StillPixelsKept());
    const Repaint repaints[] = {
        // Drawn again up to column 24, where the second square starts.
        {"grows to a tile column", [&] { squares[0].side = 13; }, true, true},
        {"row's first gone", [&] { squares[0].side = 0; }, true, true},
        {"row's last gone", [&] { squares[2].side = 0; }, true, true},
        {"moved under a kept square", [&] { squares[3].x = 23; }, true, true},
        {"half clear in front", [&] { squares[4].image = halfClear.get(); }, false, false},
        {"opaque again", [&] { squares[4].image = images[4].get(); }, true, false},
        {"moved back", [&] { squares[3].x = 20; }, true, true},
    };
    ExpectRepaintsAsDrawnWhole(*layer, repaints);
    layer->Dispose();
    Offscreen::SetKeepStillPixels(true);
}

// Still squares of one picture at one depth, as a row of map chips is, drawn again in another
// order: where none of those that changed places overlaps another, nothing is drawn again (they
// touch at an edge, lie apart, or are alike and at one place); where two overlap the later one
// shows, and is brought in around them, also a narrow square whose left edge lies far right of the
// wide one it overlaps.
TEST_F(OffscreenTest, KeptStillSquaresAtOneDepthDrawnInAnotherOrderGiveThePixelsOfTheMeshesDrawn) {
    auto image = TextureImage(8, 8, tfw::Image::ALPHATYPE_OPAQUE, [](int32_t x, int32_t y) {
        return host::Color32{uint8_t(40 + x * 25), uint8_t(30 + y * 25), uint8_t(x * y * 3), 255};
    });
    struct Placed {
        float x, y, side;
    };
    const std::vector<Placed> squares{
        {0, 8, 8},   {8, 8, 8},  {16, 8, 8}, {24, 8, 8},  // a row, each touching the next at an edge
        {0, 30, 40},                                     // wide
        {44, 30, 8},                                     // clear of the wide one, right of it
        {30, 34, 8},                                     // inside the wide one's span, over it
        {50, 8, 8},  {50, 8, 8},                         // two alike at one place
    };
    std::vector<size_t> order{0, 1, 2, 3, 4, 5, 6, 7, 8};
    auto layer = KeptOverOpaqueClear([&](Graphics& g) {
        for (size_t k : order) {
            g.GetMeshManager()->SetDepth(100, false);
            Square(g, image.get(), squares[k].x, squares[k].y, squares[k].side);
        }
    });
    ASSERT_TRUE(layer->StillPixelsKept());
    const auto before = Texels(*layer);
    auto move = [&](size_t square, size_t to) {
        order.erase(std::find(order.begin(), order.end(), square));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), square);
    };
    const Repaint repaints[] = {
        {"row reversed", [&] { std::reverse(order.begin(), order.begin() + 4); }, true, false},
        {"clear one before the wide", [&] { move(5, 0); }, true, false},
        {"alike traded", [&] { std::swap(order[7], order[8]); }, true, false},
        {"overlapping one before the wide", [&] { move(6, 1); }, true, true},
        {"overlapping one after it again", [&] { move(6, 8); }, true, true},
    };
    // The squares drawn under the wide one show again as they first did.
    ExpectRepaintsAsDrawnWhole(*layer, repaints, &before);
    layer->Dispose();
    Offscreen::SetKeepStillPixels(true);
}

// The triangles of one mesh at one depth drawn again in another order, a square's two as one or
// apart: a square moved whole over the others, one whose halves come apart with a triangle of
// another between, one whose halves trade places, and one written over its other diagonal give
// the pixels of the mesh drawn.
TEST_F(OffscreenTest, KeptStillSquaresOfOneMeshMovedWholeOrApartGiveThePixelsOfTheMeshDrawn) {
    auto image = TextureImage(8, 8, tfw::Image::ALPHATYPE_OPAQUE, [](int32_t x, int32_t y) {
        return host::Color32{uint8_t(50 + x * 20), uint8_t(20 + y * 25), uint8_t(x * y * 3), 255};
    });
    // Four squares of side 16, each overlapping the next; a square's halves as a quad is written.
    std::vector<float> vertices, uv;
    for (int32_t k = 0; k < 4; ++k) {
        const float x = 8.0f + 8.0f * k, y = 8.0f + 5.0f * k;
        vertices.insert(vertices.end(), {x, y, 0, x + 16, y, 0, x + 16, y + 16, 0, x, y + 16, 0});
        uv.insert(uv.end(), {0, 0, 8, 0, 8, 8, 0, 8});
    }
    using Triangle = std::array<int32_t, 3>;
    auto half = [](int32_t k, int32_t h) {
        const int32_t b = 4 * k;
        return h == 0 ? Triangle{b, b + 1, b + 2} : Triangle{b, b + 2, b + 3};
    };
    std::vector<Triangle> order;
    for (int32_t k = 0; k < 4; ++k)
        order.insert(order.end(), {half(k, 0), half(k, 1)});
    const std::vector<Triangle> first = order;
    auto layer = KeptOverOpaqueClear([&](Graphics& g) {
        std::vector<int32_t> indices;
        for (const Triangle& t : order)
            indices.insert(indices.end(), t.begin(), t.end());
        g.GetMeshManager()->SetDepth(100, false);
        g.DrawPolygons(image.get(), vertices, uv, {}, indices, nullptr);
    });
    ASSERT_TRUE(layer->StillPixelsKept());
    const auto before = Texels(*layer);
    const Repaint repaints[] = {
        {"first moved whole to the end",
         [&] {
             std::rotate(order.begin(), order.begin() + 2, order.end());
         },
         true, true},
        {"back", [&] { order = first; }, true, true},
        {"halves apart",
         [&] {
             order = {half(0, 0), half(1, 0), half(0, 1), half(1, 1), half(2, 0), half(2, 1), half(3, 0), half(3, 1)};
         },
         true, true},
        {"halves traded", [&] { std::swap(order[4], order[5]); }, true, true},
        {"other diagonal",
         [&] {
             order[6] = {13, 14, 15};
             order[7] = {13, 15, 12};
         },
         true, true},
        // Most of the squares changed: built again whole.
        {"back again", [&] { order = first; }, true, false},
    };
    ExpectRepaintsAsDrawnWhole(*layer, repaints, &before);
    layer->Dispose();
    Offscreen::SetKeepStillPixels(true);
}

// A still mesh of many squares of one picture, overlapping their neighbours by a pixel, brought in
// around a change: the squares that reach into the redrawn rectangle from each side, or end a
// pixel or two short of it, give the pixels of drawing the mesh whole; also under a statics
// transform that scales and moves.
TEST_F(OffscreenTest, KeptStillPixelsOfAManySquareMeshRepaintedAroundAChangeGiveThePixelsOfTheMeshDrawn) {
    auto image = TextureImage(8, 8, tfw::Image::ALPHATYPE_OPAQUE, [](int32_t x, int32_t y) {
        return host::Color32{uint8_t(30 + x * 25), uint8_t(60 + y * 20), uint8_t(x * y * 3), 255};
    });
    struct Placed {
        float x, y, side;
    };
    // A grid of 7 by 7 squares of side 8 every 7 pixels, the middle one changed.
    std::vector<Placed> squares;
    for (int32_t row = 0; row < 7; ++row)
        for (int32_t column = 0; column < 7; ++column)
            squares.push_back({2.0f + 7.0f * column, 3.0f + 7.0f * row, 8});
    // In front, four that reach a pixel into the rectangle drawn again when the middle one goes
    // (columns 21 to 33, rows 22 to 34), one from each side.
    squares.insert(squares.end(), {{14, 26, 8}, {33, 26, 8}, {26, 15, 8}, {26, 34, 8}});
    Placed& middle = squares[24];
    auto layer = KeptOverOpaqueClear([&](Graphics& g) {
        for (const Placed& p : squares)
            Square(g, image.get(), p.x, p.y, p.side);
    });
    ASSERT_TRUE(layer->StillPixelsKept());
    const Repaint repaints[] = {
        {"middle gone", [&] { middle.side = 0; }, true, true},
        {"middle back", [&] { middle.side = 8; }, true, true},
        {"middle moved a pixel", [&] { middle.x += 1; }, true, true},
        {"middle moved by a fraction", [&] { middle.y += 0.5f; }, true, true},
        {"corner gone", [&] { squares[48].side = 0; }, true, true},
        {"scaled and moved",
         [&] {
             layer->SetStaticsTransform(3, -2, 0, 0.75f, 0.75f);
         },
         true, false},
        {"middle gone while scaled", [&] { middle.side = 0; }, true, true},
        {"middle back while scaled", [&] { middle.side = 8; }, true, true},
    };
    ExpectRepaintsAsDrawnWhole(*layer, repaints);
    layer->Dispose();
    Offscreen::SetKeepStillPixels(true);
}
