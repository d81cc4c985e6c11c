// A person's overlays as draw calls: the speech and genre balloons, the enthusiasm gauge plain
// and growing, the medal counter's widths and change, the experience gauge, the effect list's
// pictures; drawing draws no random number and changes nothing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "draw/Graphics.h"
#include "gamedata/AppDataTables.h"
#include "gamedata/GameUtil.h"
#include "store/Human.h"
#include "store/UserDataDisplay.h"
#include "world/Camera.h"

namespace game::test {
namespace {

// Stands in for the screen and turns each draw call into one line of text, the kind of call
// followed by its values, which the tests compare in drawing order. The values are not always in
// the order of the parameters: pictures and icons are logged with their numbers first and their
// position last.
class Painted : public StoreDrawHost {
public:
    void DrawImage(tfw::ui::Graphics&, int32_t img, int32_t x, int32_t y) override { Add("img", img, x, y); }
    void DrawImagePart(tfw::ui::Graphics&, int32_t img, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                       int32_t h) override {
        Add("part", img, x, y, sx, sy, w, h);
    }
    void DrawNumber(tfw::ui::Graphics&, int32_t seb, int64_t v, int32_t x, int32_t y, int32_t a) override {
        Add("num", seb, v, x, y, a);
    }
    void DrawSeb(tfw::ui::Graphics&, int32_t seb, int32_t img, int32_t f, int32_t x, int32_t y) override {
        Add("seb", seb, img, f, x, y);
    }
    void DrawIcon(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t mode, int32_t index) override {
        Add("icon", mode, index, x, y);
    }
    void DrawPlusValue(tfw::ui::Graphics&, int32_t seb, int64_t v, int32_t x, int32_t y, int32_t a) override {
        Add("plus", seb, v, x, y, a);
    }
    void DrawMinusValue(tfw::ui::Graphics&, int32_t seb, int64_t v, int32_t x, int32_t y, int32_t a) override {
        Add("minus", seb, v, x, y, a);
    }
    void DrawText(tfw::ui::Graphics&, const tfw::String& t, int32_t x, int32_t y, int32_t argb, int32_t a) override {
        std::ostringstream c;
        // Colours are logged in hex as one argb number, so ffff3838 is opaque with red ff.
        c << std::hex << static_cast<uint32_t>(argb);
        Add("text", t.ToUtf8(), x, y, c.str(), a);
    }
    void DrawBalloon(tfw::ui::Graphics&, const tfw::String& t, int32_t argb, int32_t x, int32_t y) override {
        std::ostringstream c;
        c << std::hex << static_cast<uint32_t>(argb);
        // The quotes make blanks at either end of the text visible in a failed comparison.
        Add("balloon", "'" + t.ToUtf8() + "'", c.str(), x, y);
    }
    // Adds a blank on both sides, so an expected text with doubled blanks shows that the label
    // went through this lookup.
    tfw::String LT(const tfw::String& t) const override { return tfw::String(u" ") + t + tfw::String(u" "); }
    void DrawTextBold(tfw::ui::Graphics&, const tfw::String& t, int32_t x, int32_t y, int32_t argb, int32_t outline,
                      int32_t size) override {
        std::ostringstream c;
        c << std::hex << static_cast<uint32_t>(argb) << "/" << static_cast<uint32_t>(outline);
        Add("bold", t.ToUtf8(), x, y, c.str(), size);
    }
    tfw::String LanguageCode() const override { return language; }
    tfw::String language = tfw::String(u"ja");

    template <class... A>
    void Add(const std::string& what, A... a) {
        std::ostringstream s;
        s << what;
        ((s << ' ' << a), ...);
        log.push_back(s.str());
    }
    // Hands over the log and empties it, so each check sees only the calls made since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// The host is declared before its binding so that the binding ends first. The graphics object
// wraps null pointers, which is enough because the host never draws on it.
class PersonOverlays : public ::testing::Test {
protected:
    Painted host;
    ScopedStoreDrawHost bound{host};
    tfw::ui::Graphics g{nullptr, nullptr};
    Human person;
};

// The bar's width is fire / 10 * 2 in whole numbers: 95 gives 9 * 2 = 18, and from 100 on it stays
// at 20. At 0 there is no bar call at all, just the frame. The bar sits 14 right and 8 below the
// frame's corner, here at (24, 38).
TEST_F(PersonOverlays, EnthusiasmGaugeIsTwoPixelsATenFullAtAHundred) {
    struct Case {
        int32_t fire;
        Lines bar;
    };
    const Case cases[] = {
        {0, {}},
        {95, {"part 201 24 38 0 16 18 5"}},
        {100, {"part 201 24 38 0 16 20 5"}},
        {130, {"part 201 24 38 0 16 20 5"}},
    };
    for (const Case& c : cases) {
        person.SetFireParam(c.fire);
        Human::Draw_fireBar(g, 10, 30, person);
        Lines want{"part 201 10 30 0 0 36 16"};
        want.insert(want.end(), c.bar.begin(), c.bar.end());
        EXPECT_EQ(host.Take(), want) << c.fire;
    }
}

TEST_F(PersonOverlays, GrowingGaugeHopsTheAddedPieceThenShowsTheNewValue) {
    const std::string frame = "part 201 0 0 0 0 36 16";
    // Passes 0 to 19 still show the old value: 40 gives a bar 8 wide.
    for (int32_t n : {0, 19}) {
        Human::Draw_fireBar_addAnime(g, 0, 0, person, 40, 60, n);
        EXPECT_EQ(host.Take(), (Lines{frame, "part 201 14 8 0 16 8 5"})) << n;
    }
    // For eight passes the added piece hops beside the old bar. It is 12 - 8 = 4 wide, is cut from
    // the picture at 8 and stands at 14 + 8 = 22; only its height h above the bar changes with the
    // pass.
    for (int32_t n = 20; n < 28; ++n) {
        Human::Draw_fireBar_addAnime(g, 0, 0, person, 40, 60, n);
        const int32_t h = static_cast<int32_t>(GameUtil::GetParabolaValue(4, 8, n - 20));
        EXPECT_EQ(host.Take(), (Lines{frame, "part 201 14 8 0 16 8 5", "part 201 22 " + std::to_string(8 - h) +
                                                                          " 8 16 4 5"}))
            << n;
    }
    // These are the first and the last pass that show the new value, 12 wide for 60. From 58 on
    // the frame is drawn without a bar.
    for (int32_t n : {28, 57}) {
        Human::Draw_fireBar_addAnime(g, 0, 0, person, 40, 60, n);
        EXPECT_EQ(host.Take(), (Lines{frame, "part 201 14 8 0 16 12 5"})) << n;
    }
    Human::Draw_fireBar_addAnime(g, 0, 0, person, 40, 60, 58);
    EXPECT_EQ(host.Take(), Lines{frame});
    // A falling value draws no hop.
    Human::Draw_fireBar_addAnime(g, 0, 0, person, 60, 40, 22);
    EXPECT_EQ(host.Take(), (Lines{frame, "part 201 14 8 0 16 12 5"}));
}

TEST_F(PersonOverlays, MedalCounterWidthsAndItsChange) {
    std::array<int32_t, Human::MEDAL_MAX> m{};
    m[GuestData::MEDAL_NUM] = 7;
    Human::Draw_medal(g, 100, 50, m);
    // The panel is 41 wide and centred in whole numbers: 100 - 20 = 80. The end pieces are 3 wide,
    // at 80 - 3 = 77 and at 100 + 20 = 120.
    EXPECT_EQ(host.Take(), (Lines{"part 216 80 50 3 0 41 17", "part 216 77 50 0 0 3 17", "part 216 120 50 42 0 3 17",
                                  "img 213 80 54", "img 214 110 54", "num 11 7 107 54 4"}));
    m[GuestData::MEDAL_NUM] = 1234;  // width 65: pieces of 39 and 26
    Human::Draw_medal(g, 100, 50, m);
    Lines lines = host.Take();
    // A width of 65 starts at 100 - 32 = 68. The first piece takes 39, and the remaining 26 follow
    // at 68 + 39 = 107. The number moves right by half the extra width, from 107 to 119.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"part 216 68 50 3 0 39 17", "part 216 107 50 3 0 26 17"}));
    EXPECT_EQ(lines.back(), "num 11 1234 119 54 4");

    // Phase 3 with a gain rises 8 pixels over 6 passes; a loss shows as a minus, 14 up.
    m[GuestData::MEDAL_NUM] = 7;
    m[GuestData::MEDAL_PHASE] = 3;
    m[GuestData::MEDAL_ADD] = 20;
    struct Rise {
        int32_t cnt, y;
    };
    // The height is 47 - 8 * count / 6 with the count held at 6: pass 3 gives 47 - 4 = 43, and
    // pass 9 stays at 39 like pass 6.
    for (const Rise r : {Rise{0, 47}, Rise{3, 43}, Rise{6, 39}, Rise{9, 39}}) {
        m[GuestData::MEDAL_PHASECNT] = r.cnt;
        Human::Draw_medal(g, 100, 50, m);
        EXPECT_EQ(host.Take().back(), "plus 9 20 100 " + std::to_string(r.y) + " 2") << r.cnt;
    }
    m[GuestData::MEDAL_PHASE] = 5;
    m[GuestData::MEDAL_ADD] = -30;
    Human::Draw_medal(g, 100, 50, m);
    // The sign only chooses the kind of call; the amount itself is passed as a positive 30. The
    // pass count in m is still 9 from the loop.
    EXPECT_EQ(host.Take().back(), "minus 14 30 100 39 2");
    m[GuestData::MEDAL_PHASE] = 6;
    Human::Draw_medal(g, 100, 50, m);
    EXPECT_EQ(host.Take().back(), "num 11 7 107 54 4") << "no change shown after phase 5";

    // The person's own counter shows from phase 2 on, 50 pixels up.
    person.medal_ = m;
    person.medal_[GuestData::MEDAL_PHASE] = 1;
    person.Draw_medal(g, 100, 100);
    EXPECT_TRUE(host.Take().empty());
    person.medal_[GuestData::MEDAL_PHASE] = 2;
    // 100 - 50 puts the counter at y = 50, so the first line equals the one drawn directly above.
    person.Draw_medal(g, 100, 100);
    EXPECT_EQ(host.Take().front(), "part 216 80 50 3 0 41 17");
}

TEST_F(PersonOverlays, BalloonsTheirTextsColoursAndTheGenreArrowsBob) {
    Human::Draw_charaFukidasi_cpos(g, 50, 60, Human::CF_ID_NOTRETURN, 0);
    Human::Draw_charaFukidasi_cpos(g, 50, 60, Human::CF_ID_BENCH, 1);
    // A text index past the kind's last one draws nothing, not even an empty balloon, and neither
    // does CF_ID_NUM used as a kind. That is why four calls give two lines.
    Human::Draw_charaFukidasi_cpos(g, 50, 60, Human::CF_ID_BENCH, 5);  // no such text
    Human::Draw_charaFukidasi_cpos(g, 50, 60, Human::CF_ID_NUM, 0);
    EXPECT_EQ(host.Take(), (Lines{"balloon '帰れない…' ffff3838 50 80", "balloon 'いっぷく' ff0c45fb 50 80"}));

    // The balloon is 27 + 27 + 8 = 62 wide and centred on 50, so its pieces start at 19, 46 and 73
    // and it ends at 81. The tail is 5 wide and sits under the centre at 48.
    const Lines body{"part 7 19 10 6 0 27 21", "part 7 46 10 6 0 27 21", "part 7 73 10 6 0 8 21",
                     "part 7 48 10 33 0 5 21", "seb 39 7 0 13 10",      "seb 39 7 1 81 10",
                     "text  ｼﾞｬﾝﾙ  19 13 ff191933 1", "icon 6 4 51 11"};
    // Only the arrow depends on the pass: it is one pixel higher at 7 and back down at 14, while
    // the body stays where it is.
    for (const auto& [n, arrowY] : {std::pair{3, 13}, std::pair{7, 12}, std::pair{14, 13}}) {
        Human::Draw_fukidashiGenre(g, 50, 10, 4, n);
        Lines want = body;
        want.push_back("text ↑ 81 " + std::to_string(arrowY) + " ff0064ff 4");
        EXPECT_EQ(host.Take(), want) << n;
    }
}

TEST_F(PersonOverlays, ExperienceGaugeWhilePouringWithItsMarkAndTheChineseLabel) {
    person.exp_[GuestData::EXP_STATE] = 1;
    person.Draw_exp(g, 100, 100);
    EXPECT_TRUE(host.Take().empty()) << "nothing before the pouring";
    person.exp_[GuestData::EXP_STATE] = 5;
    person.exp_[GuestData::EXP_VALUE_STOCK] = 12;
    person.exp_[GuestData::EXP_LVUPSTATE] = 1;
    // With the level mark on, this count picks its frame; 7 gives frame 1.
    person.exp_[GuestData::EXP_LVUPSTATECNT] = 7;
    person.Draw_exp(g, 100, 100);
    EXPECT_EQ(host.Take(), (Lines{"part 50 82 58 0 0 31 15", "plus 9 12 100 57 1", "seb 56 50 1 95 61"}))
        << "no guest row: an empty bar";
    host.language = tfw::String(u"zh-CN");
    // The mark is switched off, which leaves the label as the last call. For Chinese it is written
    // as bold text over the gauge.
    person.exp_[GuestData::EXP_LVUPSTATE] = 0;
    person.Draw_exp(g, 100, 100);
    EXPECT_EQ(host.Take().back(), "bold 经验值 84 57 ffffff00/ff000000 6");
}

TEST_F(PersonOverlays, EffectListPicturesAndTheGenreRecord) {
    // The heart's path is a shared table, so it is filled here before a heart is drawn from it.
    AppDataTables::EFPY_HEART = GameUtil::SetMoveData1(10, 18);
    person.AddEffectFukidashi(30, Human::CF_ID_BENCH, 0, 0);
    person.Regist_fukidashiGenre(2, 0);
    person.AddEffectHeart(AppDataTables::EFID_HEART, 0, 0, 0, 1);
    // A count of 1 shows the icon alone at 92. With 25 the icon moves left to 78 to make room for
    // the number beside it.
    person.AddEffectVStop(AppDataTables::EFID_GETVALUE_ICON_HUMAN, 0, 0, 0, 18, 0, 1, 9);   // a count of 1
    person.AddEffectVStop(AppDataTables::EFID_GETVALUE_ICON_HUMAN, 0, 0, 0, 18, 0, 25, 9);  // two digits
    person.AddEffectAnime(AppDataTables::EFID_DISP_FIREBAR, 0, 0, 3, 40, 60);             // still waiting
    // The genre record holds its effect id, its age, the 30 passes it lives and the genre.
    ASSERT_EQ(person.effect_[1], (std::vector<int32_t>{AppDataTables::EFID_H_FUKIDASHI_GENRE, 0, 30, 2}));
    // A copy, compared again after both draws: the ages move in UpdateEffect, so drawing twice in
    // one pass must not speed anything up.
    const auto effects = person.effect_;
    const uint64_t draws = GameUtil::RandomCount();
    person.DrawEffect(g, 100, 200, false);
    const int32_t heartY = 176 - static_cast<int32_t>(AppDataTables::EFPY_HEART[0]);
    EXPECT_EQ(host.Take(), (Lines{"seb 53 217 1 100 " + std::to_string(heartY), "icon 18 0 92 162", "icon 18 0 78 162",
                                  "plus 9 25 122 165 4"}))
        << "no balloons outside the main state";
    // With true as the last argument the two balloons are drawn as well, ahead of the other
    // effects and in list order.
    person.DrawEffect(g, 100, 200, true);
    Lines lines = host.Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "balloon 'ふぅ～' ff0c45fb 100 169");
    EXPECT_EQ(lines[1], "part 7 69 149 6 0 27 21");
    EXPECT_EQ(GameUtil::RandomCount(), draws);
    EXPECT_EQ(person.effect_, effects);

    // The genre balloon lives its 30 passes.
    person.RemoveeEffect();
    // The second argument is a wait before the balloon appears. The 2 passes of waiting and the 30
    // of showing add up to the 32 expected below.
    person.Regist_fukidashiGenre(1, 2);
    int32_t passes = 0;
    // The limit of 100 ends the loop with a failed check, not a hang, if the effect never leaves
    // the list.
    while (!person.effect_.empty() && passes < 100) {
        person.UpdateEffect();
        ++passes;
    }
    EXPECT_EQ(passes, 32);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Records only the sounds; all drawing is left to the base class.
class SoundLog : public StoreDrawHost {
public:
    std::vector<int32_t> played;
    void PlaySe(int32_t se) override { played.push_back(se); }
};

TEST(PersonItemOpen, TheOpeningSoundsOnlyWhereThePersonIsInView) {
    SoundLog host;
    ScopedStoreDrawHost bound{host};
    std::array<int32_t, 2> origin{};
    // The camera position of the screen origin is what the positions below are worked back from,
    // so the test holds wherever the camera stands.
    Camera::ConvertScreenToCamera(0, 0, origin);
    // Screen positions that land at view (100, 100) and (-50, 100).
    struct Case {
        int32_t viewX;
        std::vector<int32_t> heard;
    };
    for (const Case& c : {Case{100, {21}}, Case{-50, {}}}) {
        Human h;
        // The view position is origin + x across but origin - y down, so the vertical axis is
        // turned round. Solving for y = 100 gives origin[1] - 100.
        h.screen_pos_ = {c.viewX - origin[0], origin[1] - 100};
        h.AddCommandItemOpenSe();
        // One call runs the command to its end. It also refreshes camera_pos, for the person out
        // of view too, and that decides whether the sound is heard.
        h.Script();
        EXPECT_EQ(host.played, c.heard) << c.viewX;
        EXPECT_EQ(h.GetFirstScript(), nullptr) << "the command is done at once";
        EXPECT_EQ(h.camera_pos, (std::array<int32_t, 2>{c.viewX, 100}));
        host.played.clear();
    }
}

}  // namespace
}  // namespace game::test
