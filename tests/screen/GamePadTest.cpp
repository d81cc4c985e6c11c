// The on-screen pad and the screen layout: pad mode by the room under the view, fullscreen in
// overlap, rotation, banner and viewport; key areas and keys of each layout; watch and battery.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Canvas.h"
#include "app/FormBase.h"
#include "app/MotionEvent.h"
#include "app/SurfaceManagerBase.h"
#include "app/TouchEvent.h"
#include "app/TouchOption.h"
#include "screen/GamePad.h"
#include "screen/GameView.h"
#include "screen/SurfaceManager.h"
#include "screen/TouchEffect.h"
#include "shell/FormManager.h"

namespace {

using game::GamePad;
using game::SurfaceManager;
using tfw::surface::TouchEvent;

// Checks screen layout and pad behaviour as numbers and state, without drawing a picture. The
// layout tests pass a LayoutInput from Phone through SurfaceManager::Compute and compare the
// rectangles. The pad tests set a mode and labels, run a touch registration pass, look up a key by
// id, send it an event, then read the canvas keys or the pad's own state. Keys belong to the last
// pass, so a new mode, label or page shows up only after another Paint. The pad, view, effect and
// form managers are shared instances, so the tests that change them reset them before they end.
SurfaceManager::LayoutInput Phone(int32_t w, int32_t h) {
    SurfaceManager::LayoutInput in;
    in.appW = in.canvasW = w;
    in.appH = in.canvasH = h;
    in.viewRatio = 300;  // 240 units = 720 pixels
    in.autoRatio = 225;  // pad ratio 168.75: full band 270, plain 151, plain minimum 67
    in.storedMode = GamePad::MODE_FULL;
    return in;
}

// The room is the height left under a 720-pixel view, less the banner. At least 270 allows the
// full band, from 67 up gives the plain one, and anything less falls to overlap, which has no band
// and is fullscreen.
TEST(ScreenLayout, PadModeFollowsTheRoomUnderTheView) {
    struct Case {
        int32_t h;
        bool banner;
        int32_t mode, padHeight;
    };
    // The plain height is the smaller of 151 and the room: 180 gives 151 and 80 gives 80. With the
    // banner, 1000 - 720 - 150 leaves 130, too little for the stored full mode, so the stored
    // choice gives way.
    const Case cases[] = {
        {1000, false, GamePad::MODE_FULL, 270},    // room 280: the stored choice
        {900, false, GamePad::MODE_PLAIN, 151},    // room 180
        {800, false, GamePad::MODE_PLAIN, 80},     // room 80: the plain band is cut to the room
        {760, false, GamePad::MODE_OVERLAP, 0},    // room 40
        {1000, true, GamePad::MODE_PLAIN, 130},    // the banner takes 150 of the room
    };
    for (const Case& c : cases) {
        auto in = Phone(720, c.h);
        in.banner = c.banner;
        auto l = SurfaceManager::Compute(in, in.canvasW, in.canvasH);
        EXPECT_EQ(l.mode, c.mode) << c.h;
        EXPECT_EQ(l.padHeight, c.padHeight) << c.h;
        EXPECT_EQ(l.fullscreen, c.mode == GamePad::MODE_OVERLAP) << c.h;
    }
}

TEST(ScreenLayout, ViewPlacement) {
    auto in = Phone(720, 1000);
    auto l = SurfaceManager::Compute(in, 720, 1000);
    EXPECT_EQ(l.viewW, 720);
    // The band's top is at 730 and the view is 720 high, so the view starts at y 10 and the spare
    // rows lie above it, not between view and band.
    EXPECT_EQ(l.viewY + l.viewH, 1000 - 270);  // directly above the band
    EXPECT_EQ(l.padW, 720);
    EXPECT_EQ(l.padH, 1000);
    // Overlap: the view covers the canvas.
    in = Phone(720, 760);
    l = SurfaceManager::Compute(in, 720, 760);
    EXPECT_EQ((std::array<int32_t, 4>{l.viewX, l.viewY, l.viewW, l.viewH}), (std::array<int32_t, 4>{0, 0, 720, 760}));
    // Layout mode: the view is cut to the viewport and still sits on the band.
    in = Phone(800, 1400);
    // The canvas has more room than the view needs on both axes. The 720-pixel width is centred,
    // (800 - 720) / 2 = 40, while the height is stacked from the bottom: 1400 - 270 - 600 = 530.
    in.layoutMode = true;
    in.viewportH = 200;  // 600 pixels
    l = SurfaceManager::Compute(in, 800, 1400);
    EXPECT_EQ(l.viewH, 600);
    EXPECT_EQ(l.viewY, 1400 - 270 - 600);
    EXPECT_EQ(l.viewX, 40);
    // No stored choice counts as the plain mode.
    in = Phone(720, 1000);
    // The room is 280, enough for the full band, so the plain result can come only from the absent
    // choice and not from a lack of space.
    in.storedMode.reset();
    EXPECT_EQ(SurfaceManager::Compute(in, 720, 1000).mode, GamePad::MODE_PLAIN);
}

TEST(ScreenLayout, TurnedScreenSwapsWidthAndHeight) {
    auto upright = Phone(720, 1000);
    auto turned = Phone(1000, 720);  // set up upright (wide false), now reported wide
    auto a = SurfaceManager::Compute(upright, 720, 1000);
    // The input says the screen was set up upright but the canvas is wider than high, so Compute
    // must use 1000 as the height. The mode and band height then match the upright phone's.
    auto b = SurfaceManager::Compute(turned, 1000, 720);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.padHeight, b.padHeight);
    // Set up wide and still wide: not turned, so the short side decides.
    turned.wide = true;
    // Here 720 really is the height, and the 720-pixel view uses all of it. The room is 0, below
    // the plain minimum of 67.
    EXPECT_EQ(SurfaceManager::Compute(turned, 1000, 720).mode, GamePad::MODE_OVERLAP);
}

// Fixture for the pad on a 320 by 400 surface at scale 100, so pad units equal pixels and the
// expected positions need no scaling.
class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        pad = GamePad::GetInstance();
        pad->SetCanvas(&canvas);
        pad->SetScaleRatio(100);
        pad->SetSize(320, 400);
        pad->SetViewRect(40, 0, 240, 240);  // a 160-pixel band under the view
        // The callback captures the fixture, and the pad also holds the fixture's canvas, though
        // the pad itself comes from GetInstance. TearDown resets the pad while both are still
        // alive.
        pad->SetModeStore([this](int32_t m) {
            stored.push_back(m);
            return storeWorks;
        });
        surfaces.AddSurface(pad);
    }
    void TearDown() override {
        GamePad::ResetForTest();
        game::GameView::ResetForTest();
        game::TouchEffectManager::GetInstance()->ResetForTest();
        tfw::surface::TouchOption::ResetPoolForTest();
    }
    // One registration pass with null graphics: touch areas are recorded and nothing is painted.
    // The old components are cleared first, so a key missing from the new layout can no longer be
    // found by id.
    void Paint() {
        surfaces.ClearTouchComponent();
        surfaces.BeginTouchRegist(nullptr);
        pad->Draw(nullptr);
        surfaces.EndTouchRegist(nullptr);
    }
    void Labels(const tfw::String& l, const tfw::String& r, const tfw::String& s3, const tfw::String& s4) {
        canvas.SetSoftLabel(l, r, s3, s4);
        canvas.UpdateSoftLabel();
    }
    // Hands the pad an event built for the key with this id, skipping hit testing and the surface
    // manager's dispatch. The key must be in the last pass. The ASSERT leaves only this helper, so
    // after a missing key the calling test runs on.
    void Send(int32_t id, int32_t type) {
        auto c = pad->GetComponentId(id);
        ASSERT_TRUE(c) << id;
        TouchEvent e;
        e.component = c;
        e.type = type;
        pad->OnTouchEvent(&e);
    }
    // Not a plain query: each call makes the canvas decide its key state anew before the bit is
    // read, so calling it twice moves the state on twice.
    bool Held(int32_t bit) {
        canvas.DecideKeyState();
        return canvas.CheckKeyState(bit);
    }

    // The layout hook is empty so that the sizes set in SetUp stay as they are.
    class Manager : public tfw::surface::SurfaceManagerBase {
    public:
        void AdjustSurfaceLayout() override {}
    } surfaces;
    tfw::Canvas canvas;
    GamePad* pad = nullptr;
    // Holds each mode offered to the store, including those it refused.
    std::vector<int32_t> stored;
    // Read when the store callback runs, so a test can switch between failure and success without
    // installing the callback again.
    bool storeWorks = true;
};

TEST_F(PadTest, FullBandKeysAndAreas) {
    pad->SetMode(GamePad::MODE_FULL);
    Labels(tfw::String("menu"), tfw::String(""), tfw::String(), tfw::String());
    Paint();
    // Worked from the figures below: x is 104 - 25 = 79, the width 109 + 25 + 29 = 163 and the
    // height 57 - 9 = 48. The touch area is therefore wider than the picture and a little shorter.
    auto up = pad->GetComponentId(GamePad::ID_UP);
    ASSERT_TRUE(up);
    // 109 by 57 at (104, 0) of the band (band top 240), widened 25 left and 29 right, 9 shorter.
    EXPECT_EQ((std::array<int32_t, 4>{up->x, up->y, up->width, up->height}),
              (std::array<int32_t, 4>{79, 240, 163, 48}));
    EXPECT_TRUE(up->Check(tfw::surface::TouchOption::FLAG_THROUGH));
    EXPECT_TRUE(pad->GetComponentId(GamePad::ID_SOFT1));
    EXPECT_FALSE(pad->GetComponentId(GamePad::ID_SOFT2));  // empty label: disabled, not touchable
    EXPECT_TRUE(pad->GetComponentId(GamePad::ID_PAD_OFF));
    Send(GamePad::ID_UP, TouchEvent::TYPE_DOWN);
    EXPECT_TRUE(Held(tfw::Canvas::KEY_UP));
    Send(GamePad::ID_UP, TouchEvent::TYPE_LOST);
    // With the call inside Held, the canvas decides twice after the key is lost before the bit is
    // expected to be clear.
    canvas.DecideKeyState();
    EXPECT_FALSE(Held(tfw::Canvas::KEY_UP));
    Send(GamePad::ID_SELECT, TouchEvent::TYPE_CLICK);
    EXPECT_TRUE(Held(tfw::Canvas::KEY_SELECT));
    EXPECT_EQ(game::TouchEffectManager::GetInstance()->Effects().size(), 1u);  // the lit key grows
}

TEST_F(PadTest, PlainBandMiddleKeys) {
    pad->SetMode(GamePad::MODE_PLAIN);
    Labels(tfw::String("a"), tfw::String("b"), tfw::String(), tfw::String("c"));
    Paint();
    // Only one of labels 3 and 4 is set, so a single middle key stands in for it and its value
    // carries that label's key bit, here KEY_SOFT4. Its paint x is 160 - 36 = 124.
    auto m = pad->GetComponentId(GamePad::ID_SOFTM);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value, tfw::Canvas::KEY_SOFT4);
    EXPECT_EQ(m->paintX, 320 / 2 - 36);
    EXPECT_FALSE(pad->GetComponentId(GamePad::ID_UP));
    Send(GamePad::ID_SOFTM, TouchEvent::TYPE_CLICK);
    EXPECT_TRUE(Held(tfw::Canvas::KEY_SOFT4));
    Labels(tfw::String("a"), tfw::String("b"), tfw::String("x"), tfw::String("y"));
    Paint();
    auto s3 = pad->GetComponentId(GamePad::ID_SOFT3);
    auto s4 = pad->GetComponentId(GamePad::ID_SOFT4);
    ASSERT_TRUE(s3 && s4);
    // With both labels set, the middle key splits in two, centred in slots 1 and 2 of four across
    // 5 to 315. The centres truncate to 121 and 198, so the keys start at 85 and 162.
    EXPECT_EQ(s3->paintX, static_cast<int32_t>(GamePad::GetDivisionArea(5, 315, 0, 1, 4)[2]) - 36);
    EXPECT_EQ(s4->paintX, static_cast<int32_t>(GamePad::GetDivisionArea(5, 315, 0, 2, 4)[2]) - 36);
}

TEST_F(PadTest, OverlapCornersAndWebKey) {
    pad->SetMode(GamePad::MODE_OVERLAP);
    Labels(tfw::String("SITE"), tfw::String("back"), tfw::String(), tfw::String());
    Paint();
    // While the site is closed the site label yields neither the web key nor an ordinary left soft
    // key, so that corner has nothing to touch.
    EXPECT_FALSE(pad->GetComponentId(GamePad::ID_WEB));  // the site is closed
    EXPECT_FALSE(pad->GetComponentId(GamePad::ID_SOFT1));
    auto r = pad->GetComponentId(GamePad::ID_SOFT2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->paintY, 400 - 39);
    EXPECT_FALSE(r->Check(tfw::surface::TouchOption::FLAG_MIN_PRIORITY));
    // Opening the site is not enough by itself; the next pass registers the web key.
    pad->SetSiteOpen(true);
    Paint();
    EXPECT_TRUE(pad->GetComponentId(GamePad::ID_WEB));
}

// The store is asked before the mode changes, and a false answer leaves the pad as it was. Both
// clicks reach the store, hence two MODE_FULL entries for one actual change.
TEST_F(PadTest, ModeKeyKeepsTheOldModeWhenTheSaveFails) {
    pad->SetMode(GamePad::MODE_PLAIN);
    Paint();
    storeWorks = false;
    Send(GamePad::ID_PAD_ON, TouchEvent::TYPE_CLICK);
    EXPECT_EQ(pad->GetMode(), GamePad::MODE_PLAIN);
    storeWorks = true;
    Send(GamePad::ID_PAD_ON, TouchEvent::TYPE_CLICK);
    EXPECT_EQ(pad->GetMode(), GamePad::MODE_FULL);
    EXPECT_EQ(stored, (std::vector<int32_t>{GamePad::MODE_FULL, GamePad::MODE_FULL}));
}

TEST_F(PadTest, WebKeyHeldOverFiveSecondsOnTheTitleOpensSupportOnce) {
    int64_t t = 100000;
    // The device callbacks are, in order, battery percent, charging, UTC clock in milliseconds and
    // zone offset. The clock reads t by reference, so the test moves time by adding to it, with no
    // waiting.
    pad->SetDevice({[] { return 100; }, [] { return false; }, [&t] { return t; }, [] { return int64_t{0}; }});
    int32_t opened = 0;
    pad->SetSupportOpener([&opened] { ++opened; });
    pad->SetMode(GamePad::MODE_OVERLAP);
    pad->SetSiteOpen(true);
    Labels(tfw::String("Site"), tfw::String("back"), tfw::String(), tfw::String());
    struct Title : tfw::FormBase {
        explicit Title(int32_t id) : FormBase(id) {}
    };
    auto mouse = [](int32_t action, float x, float y) {
        return tfw::surface::MotionEvent(action, {0}, {x, y}, std::vector<float>{0, 0, 0}, true);
    };
    // Holds the web key for `seconds` (one pass a second), then lifts; true when it clicked.
    auto hold = [&](int32_t seconds) {
        Paint();
        auto web = pad->GetComponentId(GamePad::ID_WEB);
        EXPECT_TRUE(web);
        // A lambda that returns bool cannot use ASSERT, so the null key is caught by hand.
        if (!web) return false;
        const float x = static_cast<float>(web->x + web->width / 2), y = static_cast<float>(web->y + web->height / 2);
        pad->OnReceiveTouchEvent(mouse(tfw::surface::MotionEvent::ACTION_DOWN, x, y));
        surfaces.DoEvents();
        for (int32_t i = 0; i < seconds; ++i) {
            t += 1000;
            Paint();
            surfaces.DoEvents();
        }
        Paint();
        pad->OnReceiveTouchEvent(mouse(tfw::surface::MotionEvent::ACTION_UP, x, y));
        surfaces.DoEvents();
        return Held(tfw::Canvas::KEY_SOFT1);
    };
    game::FormManager::GetInstance()->Push(std::make_shared<Title>(1));
    EXPECT_TRUE(hold(3));  // released early: only the click
    EXPECT_EQ(opened, 0);
    // Nine passes of 1000 ms cross the five-second mark with several passes still to run, which
    // would show up as a second opening.
    hold(9);  // past 5 s: once, however long it is held
    EXPECT_EQ(opened, 1);
    game::FormManager::GetInstance()->Push(std::make_shared<Title>(4));
    hold(9);  // not over the title
    EXPECT_EQ(opened, 1);
    // The fixture's TearDown does not cover the form manager, so the pushed forms are dropped
    // here.
    game::FormManager::ResetForTest();
}

TEST(PadWatch, LocalZoneAskedOnceAMinute) {
    GamePad* pad = GamePad::GetInstance();
    int64_t t = 5 * 60000 + 42000;  // 00:05:42 UTC
    int64_t offset = 9 * 3600000LL;
    int32_t asked = 0;
    pad->SetDevice({[] { return 100; }, [] { return false; }, [&t] { return t; }, [&] {
                        ++asked;
                        return offset;
                    }});
    EXPECT_EQ(pad->WatchNow(), GamePad::WatchPictures((9 * 60 + 5) * 60000LL, true));
    t += 17000;  // 00:05:59: the same minute
    EXPECT_EQ(pad->WatchNow(), GamePad::WatchPictures((9 * 60 + 5) * 60000LL, true));
    EXPECT_EQ(asked, 1);
    t += 1000;  // 00:06
    // Local time goes below zero here: six minutes past midnight less five hours is -4:54, which
    // must wrap to 19:06 of the day before. The new offset is picked up because the minute has
    // changed.
    offset = -5 * 3600000LL;
    EXPECT_EQ(pad->WatchNow(), GamePad::WatchPictures((19 * 60 + 6) * 60000LL, true));  // 7:06 PM
    EXPECT_EQ(asked, 2);
    GamePad::ResetForTest();
}

// The view works its side width out from the pad's mode and scale as well as its own scale, so the
// pad must be set before the view is asked.
TEST(PadWatch, SideSoftWidthOnlyInOverlap) {
    GamePad* pad = GamePad::GetInstance();
    game::GameView* view = game::GameView::GetInstance();
    pad->SetScaleRatio(75);
    view->SetScaleRatio(150);
    pad->SetMode(GamePad::MODE_PLAIN);
    EXPECT_EQ(view->GetSideSoftWidth(), 0);
    pad->SetMode(GamePad::MODE_OVERLAP);
    EXPECT_EQ(view->GetSideSoftWidth(), 41);  // 75 x 82 / 150
    GamePad::ResetForTest();
    game::GameView::ResetForTest();
}

TEST(PadPictures, WatchBatteryAndDivision) {
    const int64_t nineOFive = (9 * 60 + 5) * 60000LL + 42000;
    auto w = GamePad::WatchPictures(nineOFive, false);
    // Each entry is a picture row and two offsets. Units come before tens, so minute 05 lists the
    // 5 at -38 and then the 0 at -47. Hour 9 has no tens picture, and the 42 seconds change
    // nothing.
    std::vector<std::array<int32_t, 3>> expect{{GamePad::TEX_0 + 9, -61, 0},
                                               {GamePad::TEX_COLON, -52, 0},
                                               {GamePad::TEX_0 + 5, -38, 0},
                                               {GamePad::TEX_0 + 0, -47, 0}};
    EXPECT_EQ(w, expect);
    auto pm = GamePad::WatchPictures((22 * 60 + 30) * 60000LL, true);
    EXPECT_EQ(pm[0], (std::array<int32_t, 3>{GamePad::TEX_PM, -81, 5}));
    EXPECT_EQ(pm[1][0], GamePad::TEX_0);  // 22 h is 10 PM: units 0, tens 1
    EXPECT_EQ(pm[2][0], GamePad::TEX_0 + 1);
    struct B {
        int32_t percent;
        bool charging;
        int32_t row;
    };
    // The levels agree with percent x 13 / 100 cut down: 50 gives 6.5, so row 6, and 100 gives row
    // 13. Charging overrides the level, whatever the percentage.
    for (const B& b : {B{50, false, GamePad::TEX_BATTERY0 + 6}, B{100, false, GamePad::TEX_BATTERY13},
                       B{0, false, GamePad::TEX_BATTERY0}, B{30, true, GamePad::TEX_BATTERY_CHARGE}})
        EXPECT_EQ(GamePad::BatteryRow(b.percent, b.charging), b.row) << b.percent;
    // Slot 3 of seven across 3 to 317: each slot is 314 / 7 = 44.86 wide, so it runs from 137.57
    // to 182.43. The edges are cut to 137 and 182, and the middle is halfway between those.
    auto d = GamePad::GetDivisionArea(3, 317, 0, 3, 7);
    EXPECT_FLOAT_EQ(d[0], 137);
    EXPECT_FLOAT_EQ(d[1], 182);
    EXPECT_FLOAT_EQ(d[2], 159.5f);
}

TEST_F(PadTest, TheOptionRowPagesAndItsLayoutSwitch) {
    pad->SetMode(GamePad::MODE_PLAIN);
    pad->SetDebugKeys(true);
    Paint();
    // Page 0: the option key first, then six keys in their slots; page 1 leaves two slots empty.
    std::vector<int32_t> ids;
    for (const auto& k : GamePad::OptionRow(0, 320)) ids.push_back(k[0]);
    EXPECT_EQ(ids, (std::vector<int32_t>{GamePad::ID_OPTION, GamePad::ID_HITTEST, GamePad::ID_LAYOUT, GamePad::ID_DEBUG,
                                         GamePad::ID_SKIP, GamePad::ID_SLOW, GamePad::ID_HIDE}));
    ids.clear();
    for (const auto& k : GamePad::OptionRow(1, 320)) ids.push_back(k[0]);
    EXPECT_EQ(ids, (std::vector<int32_t>{GamePad::ID_OPTION, GamePad::ID_CAPTCHA, GamePad::ID_PAUSE, GamePad::ID_SKIP,
                                         GamePad::ID_PAD_ON}));
    // Index and slot number agree only because page 0 fills all seven slots. The first key lines
    // up with its slot's start, slot 3 with its end, and slot 1 is centred.
    const auto row = GamePad::OptionRow(0, 320);
    const int32_t w = GamePad::TEXTURES[GamePad::TEX_SBUTTON][GamePad::T_W];
    EXPECT_EQ(row[0][1], 3) << "slot 0 at its span's start";
    EXPECT_EQ(row[3][1], 182 - w) << "slot 3 at its span's end";
    EXPECT_EQ(row[1][1], static_cast<int32_t>(GamePad::GetDivisionArea(3, 317, 0, 1, 7)[2] - w / 2.0f));
    ASSERT_TRUE(pad->GetComponentId(GamePad::ID_HITTEST));
    EXPECT_FALSE(pad->GetComponentId(GamePad::ID_CAPTCHA));

    EXPECT_EQ(pad->GetOptionPage(), 0);
    Send(GamePad::ID_OPTION, TouchEvent::TYPE_CLICK);
    EXPECT_EQ(pad->GetOptionPage(), 1);
    Paint();
    EXPECT_TRUE(pad->GetComponentId(GamePad::ID_CAPTCHA));
    Send(GamePad::ID_OPTION, TouchEvent::TYPE_CLICK);
    EXPECT_EQ(pad->GetOptionPage(), 0) << "two pages";
    pad->SetOptionPage(1);
    EXPECT_EQ(pad->GetOptionPage(), 1);
    // The layout key exists on page 0 only, so the page must be set back and painted before Send
    // can find it.
    pad->SetOptionPage(0);
    Paint();
    Send(GamePad::ID_LAYOUT, TouchEvent::TYPE_CLICK);
    EXPECT_EQ(pad->GetLayoutMode(), 1);
    Send(GamePad::ID_LAYOUT, TouchEvent::TYPE_CLICK);
    EXPECT_EQ(pad->GetLayoutMode(), 0);
    Send(GamePad::ID_DEBUG, TouchEvent::TYPE_CLICK);
    pad->SetDebugKeys(false);
    Paint();
    EXPECT_FALSE(pad->GetComponentId(GamePad::ID_OPTION)) << "no option row without the developer keys";
}

TEST(PadWatch, TheHourFormatChoosesTheTwelveOrTwentyFourHourWatch) {
    struct Case {
        tfw::String format;
        bool twelve;
    };
    // A default-constructed format and an empty one are told apart: the first means twelve hours,
    // the second twenty-four.
    for (const Case& c : {Case{tfw::String(), true}, Case{tfw::String(u"12"), true}, Case{tfw::String(u"24"), false},
                          Case{tfw::String(u""), false}})
        EXPECT_EQ(GamePad::IsTwelveHour(c.format), c.twelve) << c.format.ToUtf8();
    GamePad* pad = GamePad::GetInstance();
    const int64_t afternoon = (15 * 60 + 5) * 60000LL;  // 15:05 UTC
    tfw::String format(u"24");
    pad->SetDevice({[] { return 100; }, [] { return false; }, [&] { return afternoon; }, [] { return int64_t{0}; },
                    [&] { return format; }});
    EXPECT_EQ(pad->WatchNow(), GamePad::WatchPictures(afternoon, false));
    EXPECT_EQ(pad->WatchNow()[0][0], GamePad::TEX_0 + 5) << "no marker: the hour's units digit first";
    // The clock has not moved, yet the marker appears at once: the format is read on each call,
    // not kept for the minute as the zone offset is.
    format = tfw::String(u"12");
    EXPECT_EQ(pad->WatchNow()[0][0], GamePad::TEX_PM);
    GamePad::ResetForTest();
}

TEST(ScreenSurfaces, ResizeDropsTheSurfacesEffects) {
    SurfaceManager::Setup();
    SurfaceManager* m = SurfaceManager::GetInstance();
    ASSERT_TRUE(m && m->View() && m->Pad());
    auto in = Phone(720, 1000);
    // Gives the surfaces their sizes before any effect exists, so the next Apply with the same
    // input is a true no-change case.
    m->Apply(SurfaceManager::Compute(in, 720, 1000));
    auto* em = game::TouchEffectManager::GetInstance();
    em->AddEffect(m->View(), game::TouchEffect::ID_BUTTON, 0, 0, nullptr);
    em->AddEffect(m->Pad(), game::TouchEffect::ID_BUTTON, 0, 0, nullptr);
    m->Apply(SurfaceManager::Compute(in, 720, 1000));  // same sizes: kept
    EXPECT_EQ(em->Effects().size(), 2u);
    in = Phone(1000, 720);
    // An effect belongs to the surface it was added with, so one is placed on each. An empty list
    // shows that the view and the pad both dropped theirs.
    m->Apply(SurfaceManager::Compute(in, 1000, 720));  // turned: both sizes change
    EXPECT_TRUE(em->Effects().empty());
    SurfaceManager::Teardown();
    em->ResetForTest();
}

}  // namespace
