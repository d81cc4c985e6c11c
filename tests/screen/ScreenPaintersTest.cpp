// The painters as the global state owns them: the bindings of the row interfaces and the map
// chips' target, and painting that leaves the lists it paints unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "PainterFixture.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "draw/TextFixture.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"

namespace paintertest {
namespace {

TEST(ScreenPaintersTest, BindingRoutesMapChipsAndRowsToThePainters) {
    game::ScreenPainters painters;
    game::MapchipDrawTarget* before = game::MapchipDrawTarget::Current();
    {
        game::ScreenPainters::Binding binding(painters);
        EXPECT_EQ(game::MapchipDrawTarget::Current(), &painters.mapchipTarget_);
        EXPECT_EQ(game::TablePainter::Current(), &painters.tablePainter_);
        EXPECT_EQ(game::ExplainPainter::Current(), &painters.explainPainter_);
        game::MapchipDrawTarget::Current()->InsertGameObject(game::MapObjectEntry{2, 7, 0, 1, 0, 3, 4, false});
        EXPECT_EQ(painters.zsort_.Size(game::ZSortList::ZLIST_TMP), 1);
    }
    EXPECT_EQ(game::MapchipDrawTarget::Current(), before);
    EXPECT_EQ(game::TablePainter::Current(), nullptr);
}

TEST(ScreenPaintersTest, PaintingLeavesTheListsAsTheyWere) {
    TestPacks t;
    game::ScreenPainters painters;
    painters.packs_ = t.packs;
    RecordingGraphics g;
    RecordingHooks hooks{g.lines};
    painters.SetHooks(&hooks);
    painters.effects_.SetEffectData();
    painters.effects_.AddEffectVStop(0, 10, 10, 0, 100);
    painters.effects_.AddEffectAnime(10, 10, 10, 0, 0);
    painters.popups_.AddPopupMessage(2, String("a"), 5, 80);
    painters.zsort_.InsertGameObject(4, 0, 3, 1, 0, 0, 0, 0, false, -1);
    painters.zsort_.InsertGameObject(4, 0, 1, 1, 0, 0, 0, 0, false, -1);
    auto effects = painters.effects_.effect_;
    auto popups = painters.popups_.popupMessages_;
    painters.effects_.DrawEffect(g, painters.context_);
    painters.popups_.DrawPopupMessage(g, 200, painters.context_);
    painters.zsort_.DrawZSortObjects(g, game::ZSortList::ZLIST_TMP, painters.context_);
    EXPECT_FALSE(g.lines.empty());
    EXPECT_EQ(painters.effects_.effect_, effects);
    ASSERT_EQ(painters.popups_.popupMessages_.size(), popups.size());
    EXPECT_EQ(painters.popups_.popupMessages_[0].ints, popups[0].ints);
    EXPECT_EQ(painters.zsort_.At(game::ZSortList::ZLIST_TMP, 0)[2], 3);  // drawing does not sort
}

}  // namespace
}  // namespace paintertest

namespace paintertest {
namespace {

TEST(ScreenPaintersTest, PeopleReachEffectsPopupsAndTheDepthList) {
    game::ScreenPainters painters;
    painters.effects_.SetEffectData();
    game::ScreenPainters::Binding binding(painters);
    game::HumanScreen& screen = game::HumanScreen::Current();
    EXPECT_EQ(&screen, &painters.humanScreen_);
    screen.AddEffectAnime(38, 5, 6);
    screen.AddEffectVStop(19, 5, 6, 2, 3, 4);
    screen.InsertGameObject({0, 7, 30, 0, 0, 0, 1, 2, true, -1});
    screen.AddPopupMessageLvUp(13, 4);
    screen.AddPopupMessageLvUp(13, 4);
    EXPECT_EQ(painters.effects_.effect_[0], (std::vector<int32_t>{38, 0, 5, 6, 0}));
    EXPECT_EQ(painters.effects_.effect_[1], (std::vector<int32_t>{19, -2, 5, 600, 290, -24, 3, 4}));
    EXPECT_EQ(painters.zsort_.At(game::ZSortList::ZLIST_TMP, 0),
              (game::ZSortList::Record{0, 7, 30, 0, 0, 0, 1, 2, 0, -1, 1}));
    EXPECT_EQ(painters.popups_.GetExistPopupNum(13), 1);
    EXPECT_EQ(screen.EffectV0(0), 333);
    EXPECT_EQ(screen.EffectA(0), -47);
}

}  // namespace
}  // namespace paintertest

namespace paintertest {
namespace {

/// A recorder whose first font is the small preset (size 0, 12 pixels), as the screen's is.
class PresetFontRecorder : public RecordingGraphics {
public:
    PresetFontRecorder() { fonts = {0}; }
    int32_t FontSize() override { return fonts.back() == 0 ? 12 : fonts.back(); }
    int32_t StringWidth(const String& text) override {
        const int32_t pixels = fonts.back() == 0 ? 12 : fonts.back();
        return text.Size() * pixels / 2;
    }
};

TEST(ScreenGraphicsTest, ALabelIsDrawnAtTheLargestSizeThatFitsItsRoom) {
    struct Case {
        const char* text;
        int32_t room;
        Lines drawn;
    } cases[] = {
        {"abcd", 24, {"text 'abcd' @5,6 a17"}},  // fits at the preset's 12 pixels: no font of its own
        {"abcd", 20, {"font 10", "text 'abcd' @5,6 a17"}},
        {"abcd", 21, {"font 10", "text 'abcd' @5,6 a17"}},
        {"abcdefgh", 10, {"font 7", "text 'abcdefgh' @5,6 a17"}},  // never below the least
    };
    for (const Case& c : cases) {
        PresetFontRecorder g;
        g.DrawStringFit(String(c.text), 5, 6, 17, c.room);
        // The font the text is drawn in (the trial sizes measured before it aside), and the font
        // put back after it.
        const auto text = std::find_if(g.lines.begin(), g.lines.end(),
                                       [](const std::string& l) { return l.rfind("text", 0) == 0; });
        ASSERT_NE(text, g.lines.end());
        Lines drawn;
        if (text != g.lines.begin() && std::prev(text)->rfind("font", 0) == 0)
            drawn.push_back(*std::prev(text));
        drawn.push_back(*text);
        EXPECT_EQ(drawn, c.drawn) << c.text << " in " << c.room;
        EXPECT_EQ(g.fonts, (std::vector<int32_t>{0}));
    }
}

class ScreenFontSizeTest : public drawtest::TextTest {
protected:
    ~ScreenFontSizeTest() override { tfw::Font::SetScale(100); }
    tfw::ui::Graphics native_;
};

// The size the painters read is a pixel size, the one a push takes: the screen's first font is
// the small preset (index 0), and a language pack's font scale renders every size smaller.
TEST_F(ScreenFontSizeTest, TheCurrentSizeIsInPixelsAndAPushOfItDrawsTheSameFont) {
    game::GraphicsScreen g(native_);
    EXPECT_EQ(g.FontSize(), 12) << "the small preset";
    for (int32_t size : {9, 12, 20}) {
        g.PushFontSize(size);
        EXPECT_EQ(g.FontSize(), size);
        g.PopFont();
    }
    g.PushFontSize(tfw::Font::SIZE_LARGE);
    EXPECT_EQ(g.FontSize(), 30) << "the large preset";
    g.PopFont();

    tfw::Font::SetScale(80);
    g.PushFontSize(12);
    EXPECT_EQ(g.FontHeight(), 9) << "rendered at the scale";
    EXPECT_EQ(g.FontSize(), 12) << "the size asked for";
    g.PushFontSize(g.FontSize());
    EXPECT_EQ(g.FontHeight(), 9) << "the size read back draws as the font it was read from";
    g.PopFont();
    g.PopFont();
}

}  // namespace
}  // namespace paintertest
