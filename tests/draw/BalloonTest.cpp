// Balloon: the frame of pieces sized to the text, the tail, the shadow, the clip box, and the copy
// queued on an image and replayed where the image is drawn. The pieces come from the framework
// pack made from content/.
#include "draw/Balloon.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ResPack.h"
#include "SebWriter.h"
#include "TextFixture.h"
#include "core/TovraException.h"
#include "draw/Graphics.h"
#include "host/Texture.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"

namespace drawtest {
namespace {

using tfw::String;
using tfw::ui::Balloon;
using tfw::ui::Graphics;

constexpr host::Color32 kPaper{100, 150, 200, 255};
constexpr host::Color32 kBorder{0x40, 0x40, 0x40, 255};
constexpr host::Color32 kWhite{255, 255, 255, 255};

class BalloonTest : public TextTest {
protected:
    BalloonTest() {
        const auto source = std::filesystem::path(ARCADE_TEST_DIR) / "../../content/tovralib";
        pack_.Load(respack::Build(source).pack, 0);
        Balloon::SetDefaultSebSource([this] { return pack_.seb.at(3).get(); });
        g_.ResetRender();
        engine_.Framebuffer().Clear(kPaper);
    }
    ~BalloonTest() override { Balloon::SetDefaultSebSource(nullptr); }

    // The label's top-left corner on the screen.
    static std::array<float, 2> At(const Graphics::GLText& t) {
        return {t.Position.x + static_cast<float>(t.Clip.left),
                t.Position.y + static_cast<float>(t.Clip.top)};
    }
    int32_t TextWidth(const char* text) {
        g_.PushFont(9);
        const int32_t w = g_.StringWidth(String(text));
        g_.PopFont();
        return w;
    }
    host::Color32 Px(int x, int y) const { return engine_.Framebuffer().At(x, y); }

    tfw::ResourceManager pack_;
    Graphics g_;
};

TEST_F(BalloonTest, TheFrameFitsTheTextAndTheTextSitsInIt) {
    Balloon b(String("Hello there"), Balloon::COLOR_BLUE);
    const int32_t textW = TextWidth("Hello there");
    const int32_t inner = ((textW - 3) / 2) * 2;
    const int32_t W = 8 + inner + 8, H = 8 + 8;  // the pack's pieces are 8 x 8
    const float left = 240 - static_cast<float>(W / 2) - 1, top = 300 - static_cast<float>(H) - 2;

    const auto q = Queued(g_, [&] { b.Draw(g_, 240, 300); });
    ASSERT_EQ(q.size(), 3u) << "two shadow copies, then the text";
    const float tx = left + 8 - static_cast<float>(textW - inner) * 0.5f;
    const float ty = 300 - static_cast<float>(H) + 2;
    const float ys[3] = {ty + 0.5f, ty + 0.25f, ty};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(At(q[i])[0], tx) << i;
        EXPECT_FLOAT_EQ(At(q[i])[1], ys[i]) << i;
        EXPECT_EQ(q[i].Size, 9);
    }
    EXPECT_EQ(Graphics::ColorToArgb(q[0].Color), Balloon::COLOR_SHADOW);
    EXPECT_EQ(Graphics::ColorToArgb(q[2].Color), Balloon::COLOR_BLUE);
    // The clip box reaches 200 beyond each edge, and 2 more below for the tail.
    EXPECT_EQ(q[2].Clip.left, static_cast<int32_t>(left) - 200);
    EXPECT_EQ(q[2].Clip.top, static_cast<int32_t>(top) - 200);
    EXPECT_EQ(q[2].Clip.bottom, 300 + 200);

    // The pieces: a border with rounded corners, white inside.
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    EXPECT_EQ(Px(l, t), kPaper) << "the rounded corner";
    EXPECT_EQ(Px(l + 1, t), kBorder);
    EXPECT_EQ(Px(l, t + 1), kBorder);
    EXPECT_EQ(Px(l + W - 2, t + H - 1), kBorder);
    EXPECT_EQ(Px(l + W - 1, t + H - 2), kBorder);
    EXPECT_EQ(Px(l + W / 2, t), kBorder) << "the top edge tiled across";
    EXPECT_EQ(Px(l + 2, t + 2), kWhite);
    EXPECT_EQ(Px(l + W / 2, t + H / 2), kWhite) << "the two rows touch";
    EXPECT_EQ(Px(l - 3, t), kPaper);
}

TEST_F(BalloonTest, ShortTextsShadowsTailsAndMarkUp) {
    // A text of 2 px or less: the two corners side by side, the text overlapping them.
    Balloon empty(String(""), Balloon::COLOR_RED);
    const auto q0 = Queued(g_, [&] { empty.Draw(g_, 100, 100); });
    ASSERT_EQ(q0.size(), 3u);
    EXPECT_FLOAT_EQ(At(q0[2])[0], 100 - 8 - 1 + 8 - 0.0f);
    EXPECT_EQ(Px(100 - 9, 100 - 10), kBorder);
    EXPECT_EQ(Px(100 + 6, 100 - 10), kBorder) << "16 wide: the right corner";
    EXPECT_EQ(Px(100 + 7, 100 - 10), kPaper);
    EXPECT_EQ(Px(100 - 7, 100 - 3), kBorder) << "the bottom edge";
    // The tail hangs from (x - 5, y - 6), opens the bottom edge and ends just above the spot.
    EXPECT_EQ(Px(100 - 1, 100 - 3), kWhite);
    EXPECT_EQ(Px(100 - 1, 100 - 2), kWhite);
    EXPECT_EQ(Px(100 - 1, 100 - 1), kBorder);
    EXPECT_EQ(Px(100 - 1, 100), kPaper);

    Balloon plain(String("x"), Balloon::COLOR_BLACK);
    plain.SetShadow(false);
    plain.SetTail(false);
    engine_.Framebuffer().Clear(kPaper);
    EXPECT_EQ(Queued(g_, [&] { plain.Draw(g_, 300, 100); }).size(), 1u) << "no shadow: one draw";
    EXPECT_EQ(Px(300 - 4, 100 - 1), kPaper) << "no tail below the frame";

    // Marked up: through the layout; the shadow shows no colour tags and no pictures.
    Graphics::SetAutoTextLayout(true);
    Balloon marked(String("a<co=ff0000>b"), Balloon::COLOR_BLUE);
    const auto q = Queued(g_, [&] { marked.Draw(g_, 200, 200); });
    ASSERT_EQ(q.size(), 4u) << "one run per shadow copy, two for the text";
    EXPECT_EQ(q[0].Text, String("ab"));
    EXPECT_EQ(Graphics::ColorToArgb(q[0].Color), Balloon::COLOR_SHADOW);
    EXPECT_EQ(Graphics::ColorToArgb(q[2].Color), Balloon::COLOR_BLUE);
    EXPECT_EQ(Graphics::ColorToArgb(q[3].Color), static_cast<int32_t>(0xFFFF0000u));
    EXPECT_TRUE(tfw::TextLayout::IsPictographVisible());

    // Without pieces only the text is drawn.
    Balloon bare(String("x"), Balloon::COLOR_BLUE);
    bare.SetSeb(nullptr);
    engine_.Framebuffer().Clear(kPaper);
    EXPECT_EQ(Queued(g_, [&] { bare.Draw(g_, 50, 50); }).size(), 3u);
    EXPECT_EQ(Px(50 - 5, 50 - 6), kPaper);
}

TEST_F(BalloonTest, DrawingIntoAnImageQueuesACopyReplayedWhereTheImageIsDrawn) {
    tfw::Image image(std::make_shared<host::Texture>(128, 128));
    Graphics gi(&image, nullptr);
    gi.ResetRender();
    gi.Scale(200);
    Balloon b(String("Hi"), Balloon::COLOR_BLUE);
    b.Draw(gi, 20, 30);
    ASSERT_EQ(image.balloonRenderTasks_.size(), 1u);
    const auto task = image.balloonRenderTasks_[0];  // a copy: the list grows below
    EXPECT_FLOAT_EQ(task.Balloon->Scale(), 2) << "the image graphics' scale";
    EXPECT_FLOAT_EQ(b.Scale(), 1);
    EXPECT_FLOAT_EQ(task.X, 40);
    EXPECT_FLOAT_EQ(task.Y, 60);
    EXPECT_FALSE(task.Balloon->IsClip());
    EXPECT_EQ(task.Offscreen, nullptr);

    // With the clip on, the copy carries it.
    ASSERT_TRUE(gi.SetClipEnable(true));
    gi.SetClip(10, 10, 20, 20);
    b.Draw(gi, 20, 30);
    ASSERT_EQ(image.balloonRenderTasks_.size(), 2u);
    const auto& clipped = *image.balloonRenderTasks_[1].Balloon;
    EXPECT_TRUE(clipped.IsClip());
    EXPECT_EQ(clipped.GetClipRect().left, 20);
    EXPECT_EQ(clipped.GetClipRect().right, 60);
    image.balloonRenderTasks_.pop_back();

    // Replayed in the GUI pass at half size: the copy's scale times the replay's.
    const auto q = Queued(g_, [&] { g_.DrawScaledImage(&image, 100, 100, 64, 64, 0, 0, 128, 128); });
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].Text, String("Hi"));
    EXPECT_EQ(q[2].Size, 9) << "9 px at 2 x 0.5";
    EXPECT_FLOAT_EQ(task.Balloon->scale2_, 1) << "restored after the replay";
    EXPECT_GE(q[2].Clip.left, 100) << "within the image";
}

TEST_F(BalloonTest, WithoutTheFrameworkSetsABalloonCannotBeMade) {
    Balloon::SetDefaultSebSource(nullptr);
    EXPECT_THROW(Balloon(String("x"), Balloon::COLOR_BLUE), tfw::TovraException);
}

}  // namespace
}  // namespace drawtest
