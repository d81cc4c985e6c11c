// The store's own drawing: the bottom bar's slide, clip and window rule, the activity gauge,
// sounds only in view, the display player's loads and draws, the walk mode.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "draw/Graphics.h"
#include "gamedata/ActivityData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "store/UserDataDisplay.h"

namespace game::test {
namespace {

// Turns the drawing, sound and queue calls of the store into lines of text, so a test can compare
// both the arguments and the order of calls with one string. The Graphics argument is ignored
// throughout, which is why the fixture can pass one built from null pointers.
class HostLog : public StoreDrawHost {
public:
    int32_t GameHeight() const override { return 560; }
    bool TopFormIsGame() const override { return top; }
    // A fixed 30 pixels above the given bottom, so positions that depend on the popup can be
    // worked out by hand.
    int32_t PopupMessageTopY(int32_t bottom) const override { return bottom - 30; }
    void PlaySe(int32_t se) override { Add("se", se); }
    bool KeyHeld(int32_t key) const override { return keys[static_cast<size_t>(key)]; }
    void DrawImage(tfw::ui::Graphics&, int32_t img, int32_t x, int32_t y) override { Add("img", img, x, y); }
    void DrawImagePart(tfw::ui::Graphics&, int32_t img, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                       int32_t h) override {
        Add("part", img, x, y, sx, sy, w, h);
    }
    void PushClip(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override { Add("clip", x, y, w, h); }
    void PopClip(tfw::ui::Graphics&) override { Add("pop"); }
    void DrawFollowed(tfw::ui::Graphics&, int32_t oy) override { Add("followed", oy); }
    void DrawNumber(tfw::ui::Graphics&, int32_t seb, int64_t v, int32_t x, int32_t y, int32_t anchor) override {
        Add("num", seb, v, x, y, anchor);
    }
    void DrawPercent(tfw::ui::Graphics&, int32_t seb, int64_t v, int32_t x, int32_t y, int32_t anchor) override {
        Add("percent", seb, v, x, y, anchor);
    }
    void DrawActivityRow(tfw::ui::Graphics&, const ActivityData& a, int32_t x, int32_t y, int32_t w) override {
        Add("row", a.name_.ToUtf8(), x, y, w);
    }
    int32_t FollowedKind() const override { return followed; }
    void DrawHuman(tfw::ui::Graphics&, const Human& h, int32_t x, int32_t y, bool window) override {
        Add("human", h.charaType_, h.seb_, h.bodyImg_, x, y, window ? 1 : 0);
    }
    void InsertGameObject(int32_t type, int32_t id, int32_t depth, int32_t img, int32_t seb, int32_t frame, int32_t x,
                          int32_t y, bool dark, int32_t layer) override {
        Add("queue", type, id, depth, img, seb, frame, x, y, dark ? 1 : 0, layer);
    }

    // Writes the name and then every argument after a space, so Add("clip", 0, 538, 480, 22) logs
    // "clip 0 538 480 22".
    template <class... A>
    void Add(const std::string& what, A... a) {
        std::ostringstream s;
        s << what;
        ((s << ' ' << a), ...);
        log.push_back(s.str());
    }
    // Empties the log as it returns it, so an expectation covers just the calls made since the
    // previous Take.
    std::string Take() {
        std::string out;
        for (const auto& l : log) out += l + "\n";
        log.clear();
        return out;
    }

    std::vector<std::string> log;
    bool top = true;
    int32_t followed = 0;
    // Indexed by the key number given to KeyHeld, which must stay within 0 to 3. Entry 0 is up, 2
    // is left and 3 is right.
    std::array<bool, 4> keys{};
};

// The member order matters. fresh drops any earlier store before udat fetches a new one, and since
// members are destroyed in reverse, the store goes last, after the host binding. bound follows
// host for the same reason: it ends while the host still exists.
class StoreDrawTest : public ::testing::Test {
protected:
    // A fresh store for each test, gone at its end.
    struct Fresh {
        Fresh() { UserData::DestroyInstance(); }
        ~Fresh() { UserData::DestroyInstance(); }
    } fresh;
    UserData& udat = *UserData::GetInstance();
    HostLog host;
    ScopedStoreDrawHost bound{host};
    tfw::ui::Graphics g{nullptr, nullptr};
};

// The bar is 22 pixels high and rises over six passes. The expected tops fit 22 x pass / 6 cut to
// whole pixels: pass 1 gives 3, pass 2 gives 7, pass 4 gives 14, and from pass 6 it stays at 22.
TEST_F(StoreDrawTest, TheBarSlidesInAndLeavesAtOnce) {
    EXPECT_EQ(udat.GetOyBtmBar(UserData::BTMBAR_TYPE_BAR), 560);
    udat.SetDispBtmBar(true);
    std::vector<int32_t> tops;
    for (int32_t pass = 1; pass <= 8; ++pass) {
        ++udat.cntDispBtmBar;  // the store pass counts
        tops.push_back(560 - udat.GetOyBtmBar(UserData::BTMBAR_TYPE_BAR));
        udat.SetDispBtmBar(true);  // asked again every frame: no restart
    }
    EXPECT_EQ(tops, (std::vector<int32_t>{3, 7, 11, 14, 18, 22, 22, 22}));
    // With the bar fully up its top is at 538, and the host's popup rule puts the message 30
    // higher, at 508.
    EXPECT_EQ(udat.GetOyBtmBar(UserData::BTMBAR_TYPE_MPLAN), 560 - 22 - 30);
    // Hiding has no slide: the position returns to the bottom edge and the count to 0, so the next
    // showing starts from the first pass.
    udat.SetDispBtmBar(false);
    EXPECT_EQ(udat.GetOyBtmBar(UserData::BTMBAR_TYPE_BAR), 560);
    EXPECT_EQ(udat.cntDispBtmBar, 0);
}

TEST_F(StoreDrawTest, TheBarIsClippedToItsPlaceAndHiddenUnderAWindow) {
    udat.SetDispBtmBar(true);
    // Pass 2 of the slide has risen 7 pixels, so the contents are drawn at 560 - 7 = 553, while
    // the clip already covers the bar's final place from 538 down.
    udat.cntDispBtmBar = 2;
    host.followed = 2;
    udat.Draw_btmBarMsg(g);
    EXPECT_EQ(host.Take(), "clip 0 538 480 22\nimg 221 0 553\nfollowed 553\npop\n");
    host.followed = 1;
    udat.Draw_btmBarMsg(g);
    EXPECT_EQ(host.Take(), "clip 0 538 480 22\nimg 78 0 553\nfollowed 553\npop\n");
    // With another window on top not even the clip is pushed, so pushes and pops stay paired.
    host.top = false;
    udat.Draw_btmBarMsg(g);
    EXPECT_EQ(host.Take(), "");
}

TEST_F(StoreDrawTest, ActivityGaugeAndSoundsInView) {
    struct Case {
        int32_t point, lo, hi, fill;
    };
    // The gauge is 40 pixels wide: 50 of 0..100 fills 20. Points outside the range stop at 0 or
    // 40, and an empty range (5..5) gives 0 where a plain division would fail. Bounds may run
    // downwards: from 100 to 0, point 25 has covered 75 parts of 100 and fills 30.
    for (const Case c : {Case{50, 0, 100, 20}, Case{-1, 0, 100, 0}, Case{150, 0, 100, 40}, Case{5, 5, 5, 0},
                         Case{25, 100, 0, 30}, Case{120, 100, 0, 0}, Case{-5, 100, 0, 40}}) {
        EXPECT_EQ(UserData::ActivityBarFill(c.point, c.lo, c.hi), c.fill) << c.point << " " << c.lo << ".." << c.hi;
    }
    // The frame comes first and the fill lies one pixel inside it: 1 of 0..4 is 10 of the 40
    // pixels.
    UserData::Draw_activityBar(g, 194, 49, 1, 0, 4);
    EXPECT_EQ(host.Take(), "part 206 194 49 0 0 42 10\npart 206 195 50 1 10 10 8\n");

    struct Se {
        int32_t x, y;
        bool plays;
    };
    // The two playing points sit on the edges of the view. One step further left (-8), up (23) or
    // down (581) is silent.
    for (const Se s : {Se{-8, 100, false}, Se{100, 23, false}, Se{100, 536 + 45, false}, Se{-7, 24, true},
                       Se{487, 580, true}}) {
        EXPECT_EQ(UserData::PlaySeMain(9, {s.x, s.y}), s.plays) << s.x << "," << s.y;
    }
    EXPECT_EQ(host.Take(), "se 9\nse 9\n");
}

TEST_F(StoreDrawTest, ThePopularityPanelAndTheActivitiesInPreparation) {
    udat.actMeter_[UserData::ACTM_LV] = 3;
    udat.actMeter_[UserData::ACTM_VALUE] = 37;
    RowList<ActivityData> rows;
    // The row in state YET stands between the others to show that skipped rows leave no gap: act0
    // is listed at y 92 and act2 at 114, the next place down.
    for (int32_t state : {ActivityData::ACTSTATE_PRIPARE, ActivityData::ACTSTATE_YET, ActivityData::ACTSTATE_PRIPARE}) {
        auto a = std::make_unique<ActivityData>();
        a->name_ = tfw::String::FromUtf8("act" + std::to_string(rows.size()));
        a->actState_ = state;
        // The state was written straight into the field, so the change has to be announced by
        // hand.
        ActivityData::NoteActStateChange();
        rows.push_back(std::move(a));
    }
    GameTables t;
    t.activityData_ = &rows;
    ScopedGameTables bound(t);
    // A menu other than the main one: the panel alone, relative to (ox, oy); the gauge runs to
    // the level's next value (3 x 17 + 23 = 74).
    udat.Draw_btmBarActivityInfo2(g, -10, 29, 11);
    // The gauge sits at (ox + 194, oy + 49), here 184 and 78, and its fill is 37 x 40 / 74 = 20
    // pixels.
    const std::string panel =
        "img 205 178 29\nimg 207 182 33\nnum 9 0 226 45 4\nimg 208 183 56\nimg 38 191 68\nnum 17 3 215 67 2\n"
        "part 206 184 78 0 0 42 10\npart 206 185 79 1 10 20 8\n";
    EXPECT_EQ(host.Take(), panel);
    // The main menu lists the two in preparation at the surface's right edge.
    udat.Draw_btmBarActivityInfo2(g, -10, 29, UserData::TYPE_MAIN_MENU);
    EXPECT_EQ(host.Take(), panel + "row act0 388 92 92\npercent 9 0 476 102 4\nrow act2 388 114 92\npercent 9 0 476 124 4\n");
    // Level 99 shows its mark instead of the number.
    udat.actMeter_[UserData::ACTM_LV] = 99;
    udat.Draw_btmBarActivityInfo2(g, 0, 0, 11);
    const std::string top = host.Take();
    EXPECT_NE(top.find("img 129 216 40"), std::string::npos) << top;
    EXPECT_EQ(top.find("num 17"), std::string::npos) << top;
}

TEST_F(StoreDrawTest, DisplayPlayerLoadsAndDraws) {
    GuestData clerk;
    clerk.charaType_ = 1;
    clerk.bodyImg_ = 150;
    clerk.uniform_ = 1;
    GuestData guest;
    guest.bodyImg_ = 20;
    // A clerk asked to walk gets the clerk's own walk strip, whereas the cheer asked of a guest
    // further down is kept as it is.
    UserData::SetDispPlayerData(Human::SEB_H_WALK, clerk, 0, 2, 0);
    EXPECT_EQ(UserData::DispHuman().seb_, Human::SEB_H_CLERK_WALK);
    EXPECT_EQ(UserData::DispHuman().bodyImg_, 153);  // plus the uniform's offset
    EXPECT_EQ(UserData::DispHuman().uid_, -1);
    UserData::DrawDispPlayer(g, 10, 20);
    EXPECT_EQ(host.Take(), "human 1 12 153 10 20 1\n");
    EXPECT_EQ(UserData::DispHuman().charaType_, 0);  // every draw leaves a guest's kind
    UserData::SetDispPlayerData(Human::SEB_H_CHEER, guest, 0, 2, 0);
    EXPECT_EQ(UserData::DispHuman().seb_, Human::SEB_H_CHEER);
    EXPECT_EQ(UserData::DispHuman().bodyImg_, 20);

    struct Raw {
        int32_t seb, body, wantSeb, gender;
    };
    // These rows fix the limits by body number: strip 0 turns into the clerk walk at 150 but not
    // at 149, another strip (3) is kept, and the gender changes between 99 and 100.
    for (const Raw r : {Raw{0, 149, 0, 1}, Raw{0, 150, Human::SEB_H_CLERK_WALK, 1}, Raw{3, 150, 3, 1},
                        Raw{0, 99, 0, 0}, Raw{0, 100, 0, 1}}) {
        UserData::SetDispPlayerData(r.seb, 1, r.body, 0, 0, 0);
        EXPECT_EQ(UserData::DispHuman().seb_, r.wantSeb) << r.body;
        EXPECT_EQ(UserData::DispHuman().gender_, r.gender) << r.body;
    }
    UserData::DrawDispPlayerZSort(g, 120, 130);
    // The person is queued for sorting instead of being drawn at once, with a depth one past its
    // y: 130 gives 131.
    EXPECT_EQ(host.Take(), "queue 1 0 131 0 0 0 120 130 0 0\n");
}

TEST_F(StoreDrawTest, WalkMode) {
    Human& h = UserData::DispHuman();
    // DispHuman is shared and other tests write to it, so the starting position and direction are
    // set here.
    h.pos_ = Human::Vector3D(0, 0, 0);
    h.direct_ = 2;
    h.directCnt_ = 5;
    host.keys = {true, false, false, true};  // up and right
    udat.Update_userPlayerMode();
    // A straight step is 12, and a diagonal one is divided by about the square root of 2 so that
    // it is no faster. The exact quotient would be 8.48528, so a more precise root in the walk
    // code would fail this check.
    EXPECT_FLOAT_EQ(h.pos_.GetX(), 8.486563f);
    EXPECT_FLOAT_EQ(h.pos_.GetZ(), 8.486563f);
    EXPECT_EQ(h.direct_, 0);
    EXPECT_EQ(h.directCnt_, 0);
    host.keys = {false, false, true, true};  // left and right: left wins
    udat.Update_userPlayerMode();
    EXPECT_FLOAT_EQ(h.pos_.GetX(), 8.486563f - 12);
    EXPECT_EQ(h.direct_, 3);
    // Without a key neither the direction nor its count may change, so the person keeps facing the
    // way it last went.
    h.directCnt_ = 4;
    host.keys = {};
    udat.Update_userPlayerMode();
    EXPECT_EQ(h.direct_, 3);
    EXPECT_EQ(h.directCnt_, 4);
}

}  // namespace
}  // namespace game::test
