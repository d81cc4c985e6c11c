// The game view: touch values, registration rectangles and splitting, list scroll regions, the
// marker, and touches that become keys or values through the dispatch pass.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/Canvas.h"
#include "app/FormBase.h"
#include "app/FormManagerBase.h"
#include "app/MotionEvent.h"
#include "app/SurfaceManagerBase.h"
#include "app/TouchEvent.h"
#include "app/TouchOption.h"
#include "PainterFixture.h"
#include "SebWriter.h"
#include "draw/Graphics.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "screen/TouchEffect.h"

namespace {

using game::GameView;
using tfw::surface::MotionEvent;
using tfw::surface::TouchEvent;
using tfw::surface::TouchOption;

// A form that keeps the touch values written into it, by kind.
class ValueForm : public tfw::FormBase {
public:
    explicit ValueForm(int32_t id = 4) : FormBase(id) {}
    // Reading a kind that was not set inserts and returns 0, so a test may leave the scroll value
    // alone and count on it starting at 0.
    int32_t GetTouchValue(int32_t type, int32_t /*index*/) override { return values[type]; }
    void SetTouchValue(int32_t type, int32_t value) override {
        values[type] = value;
        // Keeps order and repeats, which the map loses: a test can tell a value written again from
        // one not written at all.
        writes.emplace_back(type, value);
    }
    std::map<int32_t, int32_t> values;
    std::vector<std::pair<int32_t, int32_t>> writes;
};

class ViewSurfaces : public tfw::surface::SurfaceManagerBase {
public:
    // Does nothing, so the 240 by 240 size and the scale from SetUp stay as they are during the
    // passes. The clamped rectangles expected below depend on that size.
    void AdjustSurfaceLayout() override {}
};

// Wires the shared GameView instance to a canvas, form manager and surface manager that belong to
// one test. Tests then drive it in one of two ways: through Paint and Tap, which go through
// registration and dispatch, or by handing a ready-made TouchEvent to OnTouchEvent, which skips
// hit testing.
class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = GameView::GetInstance();
        view->SetScaleRatio(100);
        view->SetSize(240, 240);
        view->SetCanvas(&canvas);
        view->SetFormManager(&forms);
        form = std::make_shared<ValueForm>();
        // The pushed form is the one the view's writes reach, so tests read results from
        // form->values and form->writes.
        forms.Push(form);
        surfaces.AddSurface(view);
        game::TouchEffectManager::GetInstance()->ResetForTest();
        // Time for the effects comes from `now`, starting at 1000, and moves only when a test
        // changes it, so effect positions and lifetimes do not depend on the speed of the run.
        game::TouchEffectManager::SetClock([this] { return now; });
    }
    void TearDown() override {
        // Runs while the canvas, forms and surfaces are still alive, since the fixture's members
        // are destroyed after TearDown. The view outlives the fixture, so a mark or finger state
        // left in it could otherwise reach the next test.
        GameView::ResetForTest();
        game::TouchEffectManager::GetInstance()->ResetForTest();
        TouchOption::ResetPoolForTest();
    }
    // One paint: `regist` registers the regions.
    template <class F>
    void Paint(F regist) {
        // The old regions go first, then `regist` runs once inside the Begin/End bracket. The
        // bracket is required: AddTouch returns null outside it.
        surfaces.ClearTouchComponent();
        surfaces.BeginTouchRegist(nullptr);
        regist();
        surfaces.EndTouchRegist(nullptr);
    }
    static MotionEvent Mouse(int32_t action, float x, float y) {
        return MotionEvent(action, {0}, {x, y}, std::vector<float>{0, 0, 0}, true);
    }
    // A tap at (x, y): press in one pass, release in the next, with the same regions painted.
    template <class F>
    void Tap(F regist, float x, float y) {
        Paint(regist);
        view->OnReceiveTouchEvent(Mouse(MotionEvent::ACTION_DOWN, x, y));
        // The press is dispatched before the regions are painted again, so the release meets a new
        // registration of the same ids and values, as it would in a running game. `regist`
        // therefore runs twice per tap and has to register the same regions both times.
        surfaces.DoEvents();
        Paint(regist);
        view->OnReceiveTouchEvent(Mouse(MotionEvent::ACTION_UP, x, y));
        surfaces.DoEvents();
    }
    bool KeyClicked(int32_t bit) {
        // Queued key presses become visible to CheckKeyState only after this step. It changes the
        // canvas, so a second call after the same tap is not a plain repeat of the question.
        canvas.DecideKeyState();
        return canvas.CheckKeyState(bit);
    }
    static std::array<int32_t, 4> Rect(const GameView::ComponentPtr& c) { return {c->x, c->y, c->width, c->height}; }

    tfw::Canvas canvas;
    tfw::FormManagerBase forms;
    ViewSurfaces surfaces;
    GameView* view = nullptr;
    std::shared_ptr<ValueForm> form;
    int64_t now = 1000;
};

// A touch value packs a kind above the low 16 bits and a signed index within them. Join takes the
// kind either already shifted (VALUE_SELECT) or as a small number (2). Index -1 is stored as
// 0xffff, giving 0x2ffff, and IndexOf extends the sign to get -1 back without disturbing the kind.
TEST(GameViewValues, JoinAndSplit) {
    EXPECT_EQ(GameView::Join(GameView::VALUE_SELECT, 7), GameView::VALUE_SELECT + 7);
    EXPECT_EQ(GameView::Join(2, 7), GameView::VALUE_SELECT + 7);
    EXPECT_EQ(GameView::Join(2, -1), 0x2ffff);
    EXPECT_EQ(GameView::IndexOf(0x2ffff), -1);
    EXPECT_EQ(GameView::KindOf(GameView::VALUE_TM_BUTTON + 11), 0xf);
}

TEST_F(GameViewTest, SetWritesKindIndexThenExtendValues) {
    auto opt = std::make_shared<TouchOption>();
    // The second extend value carries index -1, which shows that a negative index reaches the form
    // with its sign and does not spill into the kind.
    opt->extendValues = std::vector<int32_t>{GameView::VALUE_PAGE + 2, GameView::Join(GameView::VALUE_SCROLL, -1)};
    tfw::surface::TouchComponent c;
    c.option = opt;
    GameView::Set(GameView::VALUE_SELECT + 3, &c);
    ASSERT_EQ(form->writes.size(), 3u);
    EXPECT_EQ(form->writes[0], std::make_pair(GameView::VALUE_SELECT, 3));
    EXPECT_EQ(form->writes[1], std::make_pair(GameView::VALUE_PAGE, 2));
    EXPECT_EQ(form->writes[2], std::make_pair(GameView::VALUE_SCROLL, -1));
    // A plain value has no kind: only the extend values are written.
    form->writes.clear();
    // 5 has nothing above its low 16 bits, so its kind is 0 and the main value is skipped; the two
    // extend values are still written.
    GameView::Set(5, &c);
    EXPECT_EQ(form->writes.size(), 2u);
}

TEST_F(GameViewTest, MarginsAndScreenClamp) {
    GameView::ComponentPtr cmd, list, slist;
    Paint([&] {
        cmd = GameView::AddTouch(nullptr, GameView::ID_DLGCMD, 100, 100, 20, 10, 1);
        list = GameView::AddTouch(nullptr, GameView::ID_LIST, 10, 200, 100, 20, 2);
        slist = GameView::AddTouch(nullptr, GameView::ID_SLIST, 100, 20, 100, 10, GameView::VALUE_SELECT);
    });
    ASSERT_TRUE(cmd && list && slist);
    // The command's margins are 31 at the sides and 18 above and below: x 100 - 31 = 69, width 20
    // + 62 = 82, y 100 - 18 = 82, height 10 + 36 = 46.
    EXPECT_EQ(Rect(cmd), (std::array<int32_t, 4>{69, 82, 82, 46}));
    EXPECT_TRUE(cmd->Check(TouchOption::FLAG_SAME_ID | TouchOption::FLAG_TOUCH_LIGHT));
    EXPECT_EQ(Rect(list), (std::array<int32_t, 4>{0, 190, 240, 40}));  // clamped to the surface
    // The row is drawn from 100 to 200, and its region stops at 190, leaving the last 10 units
    // free at the right.
    EXPECT_EQ(slist->x + slist->width, 190);                            // 10 short of the row
    // Outside the registration bracket nothing registers.
    EXPECT_EQ(GameView::AddTouch(nullptr, GameView::ID_DLGCMD, 0, 0, 10, 10, 0), nullptr);
}

TEST_F(GameViewTest, OverlapSplitting) {
    struct Case {
        const char* what;
        std::array<int32_t, 4> a, b;  // drawn rectangles (ID_DLGCMD)
        std::array<int32_t, 4> ra, rb;
    };
    // In the stacked case the margins give y ranges 82 to 138 and 112 to 168. They overlap by 26,
    // so both lose 13 and meet at 125, which makes the heights 43. The width stays 40 + 62 = 102
    // because the cut is made down the screen, not across.
    const Case cases[] = {
        // 10-unit gap: the 31-unit margins overlap by 52, each loses 26 at the shared edge.
        {"side by side", {40, 100, 40, 20}, {90, 100, 40, 20}, {9, 82, 76, 56}, {85, 82, 76, 56}},
        // Same x and width: one above the other even though they overlap more across.
        {"stacked", {40, 100, 40, 20}, {40, 130, 40, 20}, {9, 82, 102, 43}, {9, 125, 102, 43}},
    };
    for (const Case& c : cases) {
        GameView::ComponentPtr a, b;
        Paint([&] {
            a = GameView::AddTouch(nullptr, GameView::ID_DLGCMD, c.a[0], c.a[1], c.a[2], c.a[3], 1);
            b = GameView::AddTouch(nullptr, GameView::ID_DLGCMD, c.b[0], c.b[1], c.b[2], c.b[3], 2);
        });
        // Read after the bracket has closed: registering b also shortens a, and the change shows
        // through the pointer AddTouch returned earlier.
        EXPECT_EQ(Rect(a), c.ra) << c.what;
        EXPECT_EQ(Rect(b), c.rb) << c.what;
    }
    // A row of three wide regions that the screen's edges clamp (a dialog's buttons): each keeps
    // its own part around where it was drawn, in the row's order.
    std::array<GameView::ComponentPtr, 3> row;
    Paint([&] {
        for (int32_t i = 0; i < 3; ++i)
            row[static_cast<size_t>(i)] = GameView::AddTouch(nullptr, GameView::ID_DLGSEL, -73 + 72 * i, 64,
                                                             242, 217, GameView::VALUE_SELECT + i);
    });
    for (int32_t i = 0; i < 3; ++i) {
        const auto& c = row[static_cast<size_t>(i)];
        // Middle of the drawn rectangle: -73 + 242 / 2 + 72 * i = 48 + 72 * i, so 48, 120 and 192.
        // Clamping moves the middle of the outer regions (the first becomes 0 to 169), so a split
        // that used the clamped middles could give a button's own centre to its neighbour.
        const int32_t centre = 48 + 72 * i;
        EXPECT_TRUE(c->x <= centre && centre < c->x + c->width)
            << "button " << i << " at " << c->x << "+" << c->width;
        if (i > 0) {
            const auto& before = row[static_cast<size_t>(i - 1)];
            // Neighbours may touch but not overlap, so a point in the row belongs to one button at
            // most.
            EXPECT_LE(before->x + before->width, c->x);
        }
    }
    // Kinds outside each other's collision bits do not split.
    GameView::ComponentPtr a, b;
    Paint([&] {
        a = GameView::AddTouch(nullptr, GameView::ID_KEYCLICK, 0, 0, 100, 100, 1);
        b = GameView::AddTouch(nullptr, GameView::ID_DLGCMD, 40, 40, 40, 20, 2);
    });
    // The command region lies inside this one, yet the key region keeps its full size. It also
    // shows that ID_KEYCLICK gets no margins.
    EXPECT_EQ(Rect(a), (std::array<int32_t, 4>{0, 0, 100, 100}));
}

TEST_F(GameViewTest, UnscrollableBarMovesAsideAndListGrowsWithEdgeRegions) {
    GameView::ComponentPtr bar, row0, row4;
    const int32_t scroll = GameView::VALUE_SCROLL;
    // Captures by reference, so each Paint replaces bar, row0 and row4. The later expectations
    // therefore compare the edge regions with rows from the same paint.
    auto regist = [&] {
        // Five entries with five shown: nothing can scroll, which is what moves the bar aside and
        // gives it the minimum priority.
        auto opt = TouchOption::Create(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{5, 5}));
        bar = GameView::AddTouch(nullptr, GameView::ID_VSCROLLBAR, 200, 50, 5, 100, scroll, opt);
        row0 = GameView::AddTouch(nullptr, GameView::ID_SLIST, 100, 50, 90, 20, GameView::VALUE_SELECT + 0);
        row4 = GameView::AddTouch(nullptr, GameView::ID_SLIST, 100, 130, 90, 20, GameView::VALUE_SELECT + 4);
    };
    Paint(regist);
    EXPECT_TRUE(bar->Check(TouchOption::FLAG_MIN_PRIORITY));
    EXPECT_EQ(bar->x, 200 - 20 + 20);  // its left margin, then 20 to the right
    EXPECT_EQ(row0->y, 47 - 10);       // the top row reaches 10 higher
    // The list widens by the same 20 units that the bar moved to the right.
    EXPECT_EQ(row0->width, 160 + 20);
    // Untouched, the list has no edge regions.
    EXPECT_FALSE(view->GetComponent(GameView::ID_VSCROLLBTN, scroll));
    EXPECT_FALSE(view->GetComponent(GameView::ID_VSCROLLBTN, scroll + 1));
    // A finger on the top line: the region above; on the bottom line: the region below.
    view->OnReceiveTouchEvent(Mouse(MotionEvent::ACTION_DOWN, 150, 55));
    surfaces.DoEvents();
    // The edge region is made during registration from the finger state left by the last dispatch,
    // so it appears in the paint after the press, not at the press itself. The value tells the two
    // apart: scroll is the region above, scroll + 1 the one below.
    Paint(regist);
    auto up = view->GetComponent(GameView::ID_VSCROLLBTN, scroll);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->height, row0->y);
    EXPECT_FALSE(view->GetComponent(GameView::ID_VSCROLLBTN, scroll + 1));
    // The finger is lifted and the release dispatched before the next press, so the touch on the
    // bottom line starts there and is not a slide from the top one.
    view->OnReceiveTouchEvent(Mouse(MotionEvent::ACTION_UP, 150, 55));
    surfaces.DoEvents();
    view->OnReceiveTouchEvent(Mouse(MotionEvent::ACTION_DOWN, 150, 140));
    surfaces.DoEvents();
    Paint(regist);
    auto down = view->GetComponent(GameView::ID_VSCROLLBTN, scroll + 1);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->y, row4->y + row4->height);  // below the bottom row
}

TEST_F(GameViewTest, SpriteFrameRegionsTakeTheBoundsOrTheCentredArrow) {
    // Four frames, each one 40 by 30 picture at (10, 20) of the frame.
    std::vector<sebwriter::Key> keys;
    // The picture and position are the same in all four frames, so the bounds do not vary and
    // differences between the arrow cases come from the frame number itself.
    for (int32_t f = 0; f < 4; ++f) {
        sebwriter::Key k;
        k.frame = f;
        k.x = 10;
        k.y = 20;
        k.w = 40;
        k.h = 30;
        keys.push_back(k);
    }
    tfw::Seb seb{tfw::ByteArray(sebwriter::Write({1, 4, {keys}}))};
    // Checks the written sprite before the cases build on its bounds.
    ASSERT_EQ(seb.GetBoundingRect(0), (std::array<int16_t, 4>{10, 20, 40, 30}));
    tfw::ui::Graphics g;
    g.Scale(100);
    struct Case {
        int32_t id, frame;
        std::array<int32_t, 4> rect;
        std::array<int32_t, 2> paint;
    };
    // Arrows are 0.75 of their 15 by 20 texture, centred on the bounds' middle (30, 35) in whole
    // units; the plain arrow reaches 30 further on its pointing side and 10 on the others.
    const Case cases[] = {
        {GameView::ID_KEYCLICK, 2, {110, 70, 40, 30}, {100, 50}},
        {GameView::ID_DLGPAGE, 3, {0, 0, 240, 120}, {100, 50}},  // the bounds with its wide margins
        {GameView::ID_ARROW, 0, {95, 67, 51, 35}, {128, 83}},
        {GameView::ID_ARROW, 1, {114, 67, 51, 35}, {127, 83}},
        {GameView::ID_ARROWPRESS_L, 1, {124, 77, 11, 15}, {127, 83}},
    };
    // Arrow frame 1 traced: the scaled arrow is 11 by 15, and centred on (130, 85) it starts at
    // (124, 77). Reaching 10 left, 30 right and 10 above and below gives x 114, width 51, y 67,
    // height 35. Frame 0 points left, so the 30 is on that side and x falls to 95. The pressed
    // arrow has no such reach and keeps 11 by 15.
    for (const Case& c : cases) {
        GameView::ComponentPtr r;
        Paint([&] { r = GameView::AddTouch(&g, c.id, 100, 50, seb, c.frame, GameView::KEYID_LEFT); });
        ASSERT_TRUE(r) << c.id;
        EXPECT_EQ(Rect(r), c.rect) << c.id << " " << c.frame;
        // The paint position is kept apart from the region, since an effect is later drawn where
        // the sprite was, not at the corner of a widened touch area.
        EXPECT_EQ((std::array<int32_t, 3>{r->paintX, r->paintY, r->paintFrame}),
                  (std::array<int32_t, 3>{c.paint[0], c.paint[1], c.frame}))
            << c.id;
    }
    // Without a Graphics the bounds are the region.
    GameView::ComponentPtr r;
    Paint([&] { r = GameView::AddTouch(nullptr, GameView::ID_ARROW, 100, 50, seb, 0); });
    ASSERT_TRUE(r);
    EXPECT_EQ(Rect(r), (std::array<int32_t, 4>{110, 70, 40, 30}));
}

TEST_F(GameViewTest, PaintersRegisterTheirRegionsOnTheView) {
    paintertest::RecordingGraphics g;
    GameView::ComponentPtr bar;
    Paint([&] {
        // The painter hook hands back no region here, so the test looks the bar up by its id. The
        // list of numbers has to arrive unchanged as the option's args, because scrolling reads
        // the entry count, the lines shown and the selection kind from them.
        game::PainterHooks::Neutral().AddTouch(g, GameView::ID_VSCROLLBAR, 100, 40, 6, 100, GameView::VALUE_SCROLL,
                                               {10, 4, GameView::VALUE_SELECT});
        bar = view->GetComponentId(GameView::ID_VSCROLLBAR);
    });
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->option && bar->option->args);
    EXPECT_EQ(*bar->option->args, (std::vector<int32_t>{10, 4, GameView::VALUE_SELECT}));
    EXPECT_EQ(bar->width, 6 + 20 + 40);  // with the bar's margins
}

TEST_F(GameViewTest, TapOnKeyClickPressesItsKey) {
    auto regist = [] { GameView::AddTouch(nullptr, GameView::ID_KEYCLICK, 10, 10, 50, 50, GameView::KEYID_LEFT); };
    Tap(regist, 20, 20);
    // The region's value is a KEYID constant while the canvas is asked for its own key bit, so
    // this also covers the mapping between the two.
    EXPECT_TRUE(KeyClicked(tfw::Canvas::KEY_LEFT));
}

TEST_F(GameViewTest, MarkerLineMarksFirstThenConfirms) {
    auto regist = [] {
        GameView::AddTouch(nullptr, GameView::ID_DLGSEL, 20, 20, 100, 20, GameView::VALUE_SELECT + 1,
                           TouchOption::Create(TouchOption::FLAG_MARKER));
        GameView::AddTouch(nullptr, GameView::ID_DLGSEL, 20, 100, 100, 20, GameView::VALUE_SELECT + 2,
                           TouchOption::Create(TouchOption::FLAG_MARKER));
    };
    Tap(regist, 50, 30);
    // The mark is held as an id and value pair, not as a region, so it survives the repaint
    // between taps.
    EXPECT_TRUE(GameView::CheckMarker(GameView::ID_DLGSEL, GameView::VALUE_SELECT + 1));
    EXPECT_FALSE(KeyClicked(tfw::Canvas::KEY_SELECT));
    // The first tap already moves the selection; it only holds back the select key.
    EXPECT_EQ(form->values[GameView::VALUE_SELECT], 1);
    // Another line moves the mark.
    Tap(regist, 50, 110);
    EXPECT_TRUE(GameView::CheckMarker(GameView::ID_DLGSEL, GameView::VALUE_SELECT + 2));
    EXPECT_FALSE(KeyClicked(tfw::Canvas::KEY_SELECT));
    // A second tap on the marked line confirms and clears the mark.
    Tap(regist, 50, 110);
    EXPECT_TRUE(KeyClicked(tfw::Canvas::KEY_SELECT));
    // -1 means no line is marked, so another tap on this line would begin again with marking.
    EXPECT_EQ(view->MarkedKey(), -1);
}

TEST_F(GameViewTest, ScrollDragClampsAndMovesTheSelection) {
    const int32_t sel = GameView::VALUE_SELECT;
    auto opt = std::make_shared<TouchOption>();
    // Ten entries, three shown, and the kind that holds the selection. The highest scroll index is
    // therefore 10 - 3 = 7.
    opt->args = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{10, 3, sel});
    auto c = std::make_shared<tfw::surface::TouchComponent>();
    c->id = GameView::ID_VSCROLLBAR;
    c->value = GameView::VALUE_SCROLL;
    c->option = opt;
    form->values[GameView::VALUE_SCROLL] = 5;
    form->values[sel] = 6;
    TouchEvent e;
    e.component = c;
    e.type = TouchEvent::TYPE_GRID_DRAG;
    e.dy = 10;  // far past the end
    view->OnTouchEvent(&e);
    // 5 + 10 is cut to 7, so the list really moves by 2. The selection moves by that clamped
    // amount, 6 + 2 = 8, and stays on the second visible line.
    EXPECT_EQ(form->values[GameView::VALUE_SCROLL], 7);
    EXPECT_EQ(form->values[sel], 8);
    form->writes.clear();
    e.dy = 0;  // no change: nothing written
    view->OnTouchEvent(&e);
    EXPECT_TRUE(form->writes.empty());
    e.type = TouchEvent::TYPE_CELL_DRAG;
    // A cell drag counts for more than one entry per unit: single steps would end at 7 - 4 = 3,
    // but the list reaches 0. The selection follows the real move of 7, from 8 to 1.
    e.dy = -4;
    view->OnTouchEvent(&e);
    EXPECT_EQ(form->values[GameView::VALUE_SCROLL], 0);
    EXPECT_EQ(form->values[sel], 1);
}

TEST_F(GameViewTest, HoldingBelowTwoColumnListStepsARowAndScrolls) {
    const int32_t sel = GameView::VALUE_SELECT;
    auto opt = std::make_shared<TouchOption>();
    opt->args = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{4, 3, sel});  // 4 rows of 2, 3 shown
    auto c = std::make_shared<tfw::surface::TouchComponent>();
    c->id = GameView::ID_VSCROLLBTN_2LINE;
    c->value = GameView::VALUE_SCROLL + 1;
    c->option = opt;
    // Entry 5 is row 2, column 1, the last row visible while the scroll index is still 0.
    form->values[sel] = 5;
    TouchEvent e;
    e.component = c;
    e.type = TouchEvent::TYPE_ON;
    view->OnTouchEvent(&e);
    // One step is a whole row, 5 + 2 = 7, so the column is kept. Row 3 lies below the visible rows
    // 0 to 2, and the scroll index rises to 1, which is also its limit of 4 - 3.
    EXPECT_EQ(form->values[sel], 7);
    EXPECT_EQ(form->values[GameView::VALUE_SCROLL], 1);
    // A further step would give entry 9 in row 4, which does not exist, so both values stay.
    view->OnTouchEvent(&e);  // row 3 is the last
    EXPECT_EQ(form->values[sel], 7);
    EXPECT_EQ(form->values[GameView::VALUE_SCROLL], 1);
}

TEST_F(GameViewTest, TournamentButtonHeldWhileTheFingerStays) {
    std::vector<std::pair<int32_t, bool>> holds;
    GameView::SetButtonHold([&](int32_t b, bool held) { holds.emplace_back(b, held); });
    auto c = std::make_shared<tfw::surface::TouchComponent>();
    c->id = GameView::ID_TOUCH_BUTTON;
    c->value = GameView::VALUE_TM_BUTTON + 11;
    TouchEvent e;
    e.component = c;
    // TYPE_ON reports the button as held and TYPE_LOST reports it as let go, so a finger that
    // leaves the region does not keep the button down. Index 11 reaches the callback as button 1.
    for (int32_t type : {TouchEvent::TYPE_ON, TouchEvent::TYPE_LOST}) {
        e.type = type;
        view->OnTouchEvent(&e);
    }
    EXPECT_EQ(holds, (std::vector<std::pair<int32_t, bool>>{{1, true}, {1, false}}));
}

TEST_F(GameViewTest, ArrowClickAddsAMovingButtonEffect) {
    auto c = std::make_shared<tfw::surface::TouchComponent>();
    c->id = GameView::ID_ARROW;
    c->value = GameView::KEYID_RIGHT;
    c->SetPaint(100, 50);
    TouchEvent e;
    e.component = c;
    e.type = TouchEvent::TYPE_CLICK;
    view->OnTouchEvent(&e);
    auto* em = game::TouchEffectManager::GetInstance();
    ASSERT_EQ(em->Effects().size(), 1u);
    game::TouchEffect* fx = em->Effects()[0];
    const float x0 = fx->x_;
    // The effect starts at the component's paint position with a scaled offset: 100 - 4.5 = 95.5.
    EXPECT_FLOAT_EQ(x0, 100 + 0.75f * -6);
    // The loop variable is the fixture's `now`, which the manager's clock reads. Frames run at
    // 1000, 1050 and so on to 1350, so the last one sees 350 ms, or 3.5 units of movement. The
    // loop leaves `now` at 1400.
    for (now = 1000; now < 1400; now += 50) em->Frame();
    EXPECT_NEAR(fx->x_ - x0, 3.5f, 0.6f);  // about 4 units in its 400 ms at 10 units per second
    // At 1400 the 400 ms are over and this frame removes the effect, so `fx` must not be read
    // after it.
    em->Frame();
    EXPECT_TRUE(em->Effects().empty());
}

TEST_F(GameViewTest, ScrollBarThumbIsCutAtTheTrackEnd) {
    // The result holds the thumb's offset and length on a track of 100. With ten entries and five
    // shown the thumb would be 50 long, but at value 9 it starts at 90 and only 10 remain. Passing
    // no Graphics gives the numbers without painting.
    auto t = view->DrawVerticalScroll(nullptr, 0, 0, 5, 101, 9, 9, 5, false, 0);  // value past the last page
    EXPECT_EQ(t[0], 90);
    EXPECT_EQ(t[1], 10);
    // The last index is 4, so there are five entries and all are shown: the thumb fills the track.
    t = view->DrawVerticalScroll(nullptr, 0, 0, 5, 101, 0, 4, 5, false, 0);  // 5 of 5
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 100);
}

}  // namespace
