// Inline pictures: a registered sprite set takes its width in the line and is drawn at the
// text's size, and only while pictures are visible.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ResPack.h"
#include "TextFixture.h"
#include "draw/Graphics.h"
#include "draw/TextLayout.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"

namespace drawtest {
namespace {

using tfw::String;
using tfw::TextLayout;

constexpr host::Color32 kPaper{100, 150, 200, 255};
constexpr host::Color32 kBorder{0x40, 0x40, 0x40, 255};

class PictographTest : public TextTest {
protected:
    // Registration goes into a static table, so it lasts beyond this object; the base fixture
    // clears it before and after each test.
    PictographTest() {
        pack_.Load(respack::Build(std::filesystem::path(ARCADE_TEST_DIR) / "../../content/tovralib").pack, 0);
        // The balloon's pieces: frame 1, the top edge, is 8 x 8; frame 9, the tail, 10 x 6.
        tfw::Pictograph edge;
        // A borrowed pointer: pack_ owns the sprite set and must stay alive while a layout is
        // built or drawn with it.
        edge.Seb = pack_.seb.at(3).get();
        edge.Frame = 1;
        edge.Margin = 1;
        TextLayout::RegisterPictograph(String("edge"), edge);
        engine_.Framebuffer().Clear(kPaper);
    }
    std::unique_ptr<TextLayout> Make(const char* text, int32_t size) {
        auto l = std::make_unique<TextLayout>(false, true);
        l->SetFontSize(size);
        l->SetText(String(text));
        l->Flush();
        return l;
    }
    // Gives the first picture's width, or -1 when no block is a picture. The "none" case expects
    // 0, so even an unregistered name must leave a picture block.
    float PictureWidth(const TextLayout& l) {
        for (const auto& b : l.GetTextBlocks())
            if (b->isPictograph_) return b->width_;
        return -1;
    }

    tfw::ResourceManager pack_;
};

TEST_F(PictographTest, PicturesTakeTheirSetsWidthAndDrawAtTheTextsSize) {
    // At size 12 the width is 8 + margin 1 = 9, and size 24 doubles it to 18. Choosing frame 9
    // gives 10 + 1 = 11; the last part, 3, widens 9 to 12.
    struct Case {
        const char* text;
        int32_t size;
        float width;
    } cases[] = {{"a<pic=edge>b", 12, 9},
                 {"a<pic=edge>b", 24, 18},
                 {"a<pic=edge,9>b", 12, 11},
                 {"a<pic=edge,,,3>b", 12, 12},
                 {"a<pic=none>b", 12, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PictureWidth(*Make(c.text, c.size)), c.width) << c.text << " " << c.size;
    EXPECT_THROW(Make("a<pic=edge,x>b", 12), tfw::FormatException);

    auto l = Make("a<pic=edge>b", 12);
    const auto& blocks = l->GetTextBlocks();
    EXPECT_FLOAT_EQ(blocks.back()->x_, W("a", 12) + 9) << "the text goes on after the picture";

    tfw::ui::Graphics g;
    g.ResetRender();
    l->Draw(g, 100, 100);
    // Pixel centres lie at .5: if "a" were 6.25 wide, the picture would start at 106.25 and
    // ceil(105.75) = 106, whose centre 106.5 is inside.
    const int px = static_cast<int>(std::ceil(100 + W("a", 12) - 0.5f));  // the first pixel centre inside
    EXPECT_EQ(engine_.Framebuffer().At(px, 100), kBorder) << "the piece's top-left";
    EXPECT_EQ(engine_.Framebuffer().At(px + 2, 100 + 2), (host::Color32{255, 255, 255, 255}));

    engine_.Framebuffer().Clear(kPaper);
    // The same layout is drawn again without a rebuild, so the switch has to act at draw time.
    TextLayout::SetPictographVisible(false);
    l->Draw(g, 100, 100);
    EXPECT_EQ(engine_.Framebuffer().At(px, 100), kPaper) << "hidden pictures";
    tfw::ui::Graphics::EndGUIGroup();
}

}  // namespace
}  // namespace drawtest
