// The words of the windows keep to their places, in Japanese and in English, on the booted game
// played by keys: the new-game window's rows, the build window's tabs, the service list's title,
// the recruit window's generation and power, and the month report's figures. What is checked is
// what the screen drew: each label's text, place, width and size.

#include <algorithm>
#include <string>

#include "localisation/Language.h"
#include "screen/GameView.h"
#include "store/UserData.h"
#include "support/DrawnLabels.h"
#include "support/HeadlessGame.h"
#include "support/LanguageGame.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
using gametest::DrawnLabel;
namespace key = host::key;

class WindowLayoutPlayTest : public gametest::LanguageGameFixture {
protected:
    /// A label in the coordinates the window on top lays out in (the game view's, from the
    /// window's origin).
    static DrawnLabel InWindow(DrawnLabel l, bool viewOnly = false) {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = static_cast<float>(view.GetScaleRatio()) / 100.0f;
        const SubForm* w = TopWindow();
        const std::array<int32_t, 2> o =
            w != nullptr && !viewOnly ? w->DrawOrigin() : std::array<int32_t, 2>{0, 0};
        l.x = (l.x - static_cast<float>(view.GetX())) / r - static_cast<float>(o[0]);
        l.y = (l.y - static_cast<float>(view.GetY())) / r - static_cast<float>(o[1]);
        l.w /= r;
        return l;
    }
    /// The labels one frame draws, in window coordinates.
    std::vector<DrawnLabel> OneFrame(bool viewOnly = false) {
        gametest::DrawnLabels labels;
        Frames(1);
        std::vector<DrawnLabel> out;
        for (const DrawnLabel& l : labels.All())
            out.push_back(InWindow(l, viewOnly));
        return out;
    }
    static std::u16string T(const char16_t* japanese) {
        return std::u16string(tfw::Language::TranslateText(tfw::String(japanese), true).View());
    }
    /// The one label drawn with `text`; fails the test when there is none.
    static DrawnLabel Find(const std::vector<DrawnLabel>& labels, const std::u16string& text) {
        for (const DrawnLabel& l : labels)
            if (l.text == text) return l;
        ADD_FAILURE() << "no label '" << tfw::String(text).ToUtf8() << "'";
        return {};
    }
    /// The first label on the line of `l` (within 3 pixels) that starts right of it.
    static DrawnLabel Next(const std::vector<DrawnLabel>& labels, const DrawnLabel& l) {
        DrawnLabel best;
        best.x = 1e9f;
        for (const DrawnLabel& o : labels)
            if (o.x > l.x && std::abs(o.y - l.y) <= 3 && o.x < best.x) best = o;
        return best;
    }
    /// Frames of play with every window the store opens read with select, until `done`.
    template <class Done>
    bool PlayUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            PlayFrame();
        }
        return done();
    }
};

TEST_P(WindowLayoutPlayTest, TheWindowsWordsKeepToTheirBoxes) {
    BootToTitle();
    Key(key::Return);
    Key(key::Return);
    ASSERT_NE(NewGameWindow(), nullptr);
    Frames(3);
    {
        SCOPED_TRACE("the new-game window");
        const std::vector<DrawnLabel> labels = OneFrame();
        // Each row's label ends before what follows it on its line: the gender's word and the
        // fighter's count start after their labels and end before the cursor's hand (x 100) at the
        // fields' left edge (114).
        for (const char16_t* row : {u"性別", u"ﾊﾞﾄﾙｷｬﾗ"}) {
            const DrawnLabel label = Find(labels, T(row));
            const DrawnLabel value = Next(labels, label);
            ASSERT_LT(value.x, 1e9f) << tfw::String(T(row)).ToUtf8();
            EXPECT_GE(value.x, label.Right() + 4) << tfw::String(value.text).ToUtf8();
            EXPECT_LE(value.Right(), 100) << tfw::String(value.text).ToUtf8();
        }
        EXPECT_FALSE(Find(labels, T(u"男性")).text.empty());
        // The default store name keeps to the panel's limit (14 half-width units) and its field.
        const std::u16string name = T(u"すこやか店");
        int32_t units = 0;
        for (char16_t c : name)
            units += c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
        EXPECT_LE(units, 14);
        const DrawnLabel field = Find(labels, name);
        EXPECT_GE(field.x, 114);
        EXPECT_LE(field.Right(), 214);
    }

    TypeInNewGameWindow(nullptr);
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
    for (int i = 0; i < 40 && !TopIs(Data().frmGame_.get()); ++i) {
        Frames(20);
        Key(key::Return);
    }
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));

    // The build window, after the talk that introduces it.
    Key('x');
    Key(key::Return);
    Frames(5);
    Key(key::Return);
    for (int i = 0; i < 10 && TopType() == SubForm::TYPE_TALK; ++i) {
        Frames(30);
        Key(key::Return);
    }
    ASSERT_EQ(TopType(), SubForm::TYPE_BUILD);
    Frames(5);
    {
        SCOPED_TRACE("the build window's tabs");
        // The panel lays out from the view's corner; each label stays between its tab's icon and
        // the tab's right edge (tabs 57 apart, 54 wide, the label from 17 in).
        const std::vector<DrawnLabel> labels = OneFrame(true);
        std::vector<DrawnLabel> tabs;
        for (const char16_t* tab : {u"設備", u"ﾋﾞﾃﾞｵ", u"体感"})
            tabs.push_back(Find(labels, T(tab)));
        for (size_t t = 0; t < tabs.size(); ++t) {
            EXPECT_NEAR(tabs[t].x, tabs[0].x + 57 * static_cast<float>(t), 1);
            EXPECT_LE(tabs[t].w, 54 - 17 - 2) << tfw::String(tabs[t].text).ToUtf8();
        }
    }
    for (int i = 0; i < 10 && !TopIs(Data().frmGame_.get()); ++i)
        Key('x');

    // The service list from the action menu: titled by its menu entry.
    Key('x');
    Key(key::Down);
    Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_ACT_MENU);
    Key(key::Return);
    Frames(10);
    ASSERT_EQ(TopType(), SubForm::TYPE_APLAN_TOP_NEWVER);
    {
        SCOPED_TRACE("the service list");
        const DrawnLabel title = Find(OneFrame(), T(u"サービス"));
        EXPECT_NEAR(title.x + title.w / 2, 120, 2);
    }

    // The clerk recruitment chosen and paid; the store runs until its window opens.
    Key(key::Down);
    Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_APLAN_TOP_NEWVER_P2);
    Frames(30);
    Key(key::Return);
    for (int i = 0; i < 10 && !TopIs(Data().frmGame_.get()); ++i)
        Key('x');
    ASSERT_TRUE(PlayUntil([] { return TopType() == SubForm::TYPE_CLERK_INFO_RECRUIT; }, 3000));
    Frames(10);
    {
        SCOPED_TRACE("the recruit window");
        // Every candidate's page: the generation's name inside the frame (its right edge at 230,
        // the border 8 in), the power's label before the rank icon that is centred on x 65.
        for (size_t page = 0; page < TopWindow()->ary1.size(); ++page) {
            const std::vector<DrawnLabel> labels = OneFrame();
            const DrawnLabel power = Find(labels, T(u"強さ"));
            EXPECT_LE(power.Right(), 65 - 8);
            for (const DrawnLabel& l : labels) {
                if (l.y >= 62 && l.y <= 78) {
                    EXPECT_LE(l.Right(), 222) << tfw::String(l.text).ToUtf8();
                }
            }
            Key(key::Right);
        }
    }
    for (int i = 0; i < 10 && !TopIs(Data().frmGame_.get()); ++i)
        Key('x');
    if (TopType() == SubForm::TYPE_DIALOG) Key(key::Return);

    // The month report: figures in the text font, readable and inside its box.
    game::UserData* u = game::UserData::GetInstance();
    ASSERT_TRUE(PlayUntil([&] { return u->monthWindowState_ == game::UserData::MWSTATE_INCOME; }, 60000));
    Frames(10);
    {
        SCOPED_TRACE("the month report");
        const std::vector<DrawnLabel> labels = OneFrame(true);
        for (const char16_t* row : {u"収入", u"経費", u"合計"}) {
            const DrawnLabel label = Find(labels, T(row));
            const DrawnLabel figure = Next(labels, label);
            ASSERT_LT(figure.x, 1e9f) << tfw::String(label.text).ToUtf8();
            EXPECT_GE(figure.size, 9) << tfw::String(figure.text).ToUtf8();
            EXPECT_GE(figure.x, label.Right() + 4) << tfw::String(figure.text).ToUtf8();
            EXPECT_LE(figure.Right(), 104) << tfw::String(figure.text).ToUtf8();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLayoutPlayTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                             return std::string(p.param == 0 ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace windowtest
