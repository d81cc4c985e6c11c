// Sprite sets drawn on headless frames: image pieces and their mirroring, shapes, blends and
// the local-transform path, checked at chosen pixels.
#include <gtest/gtest.h>

#include <functional>

#include "SebWriter.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Exception.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "host/Engine.h"
#include "host/Texture.h"
#include "resources/Image.h"
#include "resources/Seb.h"

namespace tfw {
namespace {

using sebwriter::Key;
using ui::Graphics;

class PaintApp : public host::ApplicationComponent {
public:
    std::function<void(Graphics&)> paint;
    std::exception_ptr failure;
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        Graphics::InitGUIGroup();
        try {
            g_.ResetRender();
            g_.GLClear(true, true, true, -16777216);  // opaque black
            paint(g_);
        } catch (...) {
            failure = std::current_exception();
        }
        Graphics::EndGUIGroup();
    }

private:
    Graphics g_;
};

// The screen's metrics, set before the drawing object is made.
struct Metrics {
    Metrics() { DisplayMetrics::SetPixels(160, 120); }
    ~Metrics() { DisplayMetrics::Reset(); }
};

class SebDrawTest : public ::testing::Test {
protected:
    Metrics metrics_;

    /// One frame painted by `paint`; the framebuffer after it.
    const host::RenderTarget& Paint(std::function<void(Graphics&)> paint) {
        app_.paint = std::move(paint);
        engine_.RunFrame();
        if (app_.failure) std::rethrow_exception(app_.failure);
        return engine_.Framebuffer();
    }
    host::Color32 At(int32_t x, int32_t y) { return engine_.Framebuffer().At(x, y); }

    static host::EngineSettings Settings() {
        host::EngineSettings s;
        s.width = 160;
        s.height = 120;
        return s;
    }
    host::Engine engine_{Settings()};
    PaintApp app_;
    bool attached_ = [this] {
        engine_.Attach(app_);
        return true;
    }();
};

// A 4 x 2 image whose columns are red, green, blue and white, each a little darker in row 1.
std::shared_ptr<Image> Stripes() {
    auto texture = std::make_shared<host::Texture>(4, 2);
    const host::Color32 columns[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            host::Color32 c = columns[x];
            if (y == 1)
                c = {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                     static_cast<uint8_t>(c.b / 2), 255};
            texture->Texels()[static_cast<size_t>(y * 4 + x)] = c;
        }
    }
    return std::make_shared<Image>(texture);
}

Seb Set(std::vector<std::vector<Key>> layers, int32_t frames = 1) {
    return Seb(ByteArray(sebwriter::Write({1, frames, std::move(layers)})));
}

Key Piece(int32_t x, int32_t y, bool flipU = false, bool flipV = false) {
    Key k;
    k.tex = 0, k.x = x, k.y = y, k.w = 4, k.h = 2, k.flipU = flipU, k.flipV = flipV;
    return k;
}

Key Fill(int32_t x, int32_t y, uint32_t color, int32_t blend = 0, int32_t w = 10, int32_t h = 10) {
    Key k;
    k.tex = Seb::TEXID_FRECT, k.x = x, k.y = y, k.w = w, k.h = h, k.color = color, k.blend = blend;
    return k;
}

TEST_F(SebDrawTest, ImagePiecesAndTheirMirrors) {
    std::vector<std::shared_ptr<Image>> img = {Stripes()};
    Seb plain = Set({{Piece(0, 0)}});
    Seb u = Set({{Piece(0, 0, true)}});
    Seb v = Set({{Piece(0, 0, false, true)}});
    Seb mirrored = Set({{Piece(2, 1)}});
    mirrored.Reverse(true, false);  // the set mirrored: the piece toggles its flip and its side
    Paint([&](Graphics& g) {
        plain.Draw(g, 10, 10, img, -1);
        u.Draw(g, 20, 10, img, -1);
        v.Draw(g, 30, 10, img, -1);
        mirrored.Draw(g, 50, 10, img, -1);
    });
    for (int32_t x = 0; x < 4; ++x) {
        for (int32_t y = 0; y < 2; ++y) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            host::Color32 p = At(10 + x, 10 + y);
            EXPECT_EQ(At(20 + 3 - x, 10 + y), p);
            EXPECT_EQ(At(30 + x, 10 + 1 - y), p);
            EXPECT_EQ(At(50 - 6 + 3 - x, 11 + y), p);  // x = -2 - 2 * (4 / 2) = -6
        }
    }
    EXPECT_EQ(At(10, 10).r, 255);
    EXPECT_EQ(At(13, 10), (host::Color32{255, 255, 255, 255}));
    EXPECT_EQ(At(14, 10), (host::Color32{0, 0, 0, 255}));
    EXPECT_EQ(img[0]->checkCount_, Config::checkCount_);
}

TEST_F(SebDrawTest, ShapesBlendsAndTheCallersRenderMode) {
    Key outline = Fill(100, 10, 0xFF00FF00u);
    outline.tex = Seb::TEXID_RECT;
    Key line = Fill(100, 40, 0xFFFFFF00u, 0, 20, 0);
    line.tex = Seb::TEXID_LINE;
    Seb shapes = Set({{Fill(0, 0, 0xFFFF0000u)}, {outline}, {line}, {Fill(0, 20, 0xC8FFFFFFu, 1)}});
    Seb add = Set({{Fill(0, 0, 0xFF646464u)}, {Fill(0, 0, 0x80FFFFFFu, 2)}});
    Seb sub = Set({{Fill(0, 0, 0xFFC8C8C8u)}, {Fill(0, 0, 0x80FFFFFFu, 3)}});
    int32_t colourAfter = 0;
    Paint([&](Graphics& g) {
        shapes.Draw(g, 10, 10, {}, -1);
        colourAfter = g.GetColor();
        add.Draw(g, 10, 60, {}, -1);
        sub.Draw(g, 30, 60, {}, -1);
        // Under a replacing render mode of source ratio 128, alpha 200 becomes 100.
        g.SetRenderMode(Graphics::OP_REPL, 128, 0);
        shapes.Draw(g, 50, 10, {}, 3);
        EXPECT_EQ(g.GetRenderModeSrcRatio(), 128);  // the set's mode was popped
    });
    EXPECT_EQ(At(10, 10), (host::Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(110, 20).g, 255);      // outline corner
    EXPECT_EQ(At(115, 25).g, 0);        // hollow
    EXPECT_EQ(At(115, 50).r, 255);      // line
    EXPECT_NEAR(At(12, 32).r, 200, 2);  // blend 1: 200 of white over black
    EXPECT_NEAR(At(52, 32).r, 100, 2);
    EXPECT_NEAR(At(12, 62).r, 100 + 128, 2);                    // additive
    EXPECT_NEAR(At(32, 62).r, 200 - 128, 2);                    // subtractive
    EXPECT_EQ(colourAfter, static_cast<int32_t>(0xFFFFFFFFu));  // the last shape's colour stays
}

TEST_F(SebDrawTest, LocalTransformsTranslateTheRecord) {
    Seb seb = Set({{Fill(5, 3, 0xFF0000FFu, 0, 4, 4)}});
    Paint([&](Graphics& g) {
        ui::Matrix scale;
        scale.Set(ui::Matrix::ScaleTemporary(2, 2, 0, 0));
        g.PushMatrix(&scale);
        seb.Draw(g, 10, 10, {}, -1);
        g.PopMatrix();
        EXPECT_FALSE(g.CheckLocalMatrix());
    });
    // Local transforms act about the drawing position: the record's offset (5, 3) is pushed as
    // a translation under the scale, so it lands 10, 6 from (10, 10), four pixels drawn as eight.
    EXPECT_EQ(At(20, 16).b, 255);
    EXPECT_EQ(At(27, 23).b, 255);
    EXPECT_EQ(At(28, 24).b, 0);
    EXPECT_EQ(At(19, 16).b, 0);
    EXPECT_EQ(At(15, 13).b, 0);  // not drawn at (x + 5, y + 3) as without a local transform
}

TEST_F(SebDrawTest, FramesLayersAndBadImageNumbers) {
    Key far;
    far.tex = 3, far.w = 1, far.h = 1;
    Seb seb = Set({{Fill(0, 0, 0xFFFF0000u, 0, 4, 4)}, {Fill(10, 0, 0xFF00FF00u, 0, 4, 4)}, {far}}, 2);
    std::vector<std::shared_ptr<Image>> img(4);  // slot 3 empty: drawn as nothing
    Paint([&](Graphics& g) {
        seb.Draw(g, 0, 0, img, 1);  // one layer only
        seb.DrawFrame(g, 0, 20, img, 0, -1);
        seb.DrawFrame(g, 0, 40, img, 5, -1);  // after every key frame: nothing
        g.SetRenderMode(Graphics::OP_ADD, 10, 20);
        EXPECT_THROW(seb.Draw(g, 0, 80, std::span<const std::shared_ptr<Image>>(img).first(2), -1),
                     IndexOutOfRangeException);
        EXPECT_EQ(g.GetRenderModeSrcRatio(), 10);
    });
    EXPECT_EQ(At(0, 0).r, 0);
    EXPECT_EQ(At(10, 0).g, 255);
    EXPECT_EQ(At(0, 20).r, 255);
    EXPECT_EQ(At(10, 20).g, 255);
    EXPECT_EQ(At(0, 40).r, 0);
}

}  // namespace
}  // namespace tfw
