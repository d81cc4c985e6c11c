// A machine's own drawing, recorded: display parameters, bubbles and their times, the prize
// bubble's hops, the crane box and the prize information bubble.

#include <sstream>

#include "draw/Graphics.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachineDraw.h"
#include "store/GameMachineFixture.h"

namespace game::test {
namespace {

using GM = GameMachine;

// Turns each drawing call into one line of `log`, a short name and then its numbers in parameter
// order, and answers the questions about language, selection and cursor from the fields below.
// Tests compare whole lines, so a change in call order or position shows up.
class PainterLog : public MachinePainter {
public:
    void DrawSeb(tfw::ui::Graphics&, int32_t pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
                 int32_t y) override {
        Add("seb", pack, seb, img, frame, x, y);
    }
    void DrawImage(tfw::ui::Graphics&, int32_t pack, int32_t img, int32_t x, int32_t y) override {
        Add("img", pack, img, x, y);
    }
    void DrawImagePart(tfw::ui::Graphics&, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx, int32_t sy,
                       int32_t w, int32_t h) override {
        Add("part", pack, img, x, y, sx, sy, w, h);
    }
    void PushClip(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override { Add("clip", x, y, w, h); }
    void PopClip(tfw::ui::Graphics&) override { Add("pop"); }
    void DrawFukidashiAddPopular(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t v) override {
        Add("popular", x, y, v);
    }
    void DrawFukidashiBack(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t len, bool isLong) override {
        Add("back", x, y, len, isLong ? 1 : 0);
    }
    void DrawItemIcon(tfw::ui::Graphics&, int32_t item, int32_t mode, int32_t x, int32_t y) override {
        Add("icon", item, mode, x, y);
    }
    void DrawCountObjNum(tfw::ui::Graphics&, int32_t x, int32_t y, int64_t v, int32_t seb, int32_t anchor) override {
        Add("count", x, y, static_cast<int32_t>(v), seb, anchor);
    }
    void DrawStringBold(tfw::ui::Graphics&, const tfw::String& text, int32_t x, int32_t y, int32_t rgb, int32_t,
                        int32_t size) override {
        Add("text " + text.ToUtf8(), x, y, rgb, size);
    }
    tfw::String LanguageCode() const override { return language; }
    int32_t SelectedMachineUid() const override { return selected; }
    bool CursorShown() const override { return shown; }
    int32_t CursorCnt() const override { return cursorCnt; }

    // The fold writes the arguments left to right, each after a space: Add("clip", 1, 2) gives
    // "clip 1 2".
    template <class... A>
    void Add(const std::string& what, A... a) {
        std::ostringstream s;
        s << what;
        ((s << ' ' << a), ...);
        log.push_back(s.str());
    }
    // Hands over the lines since the last call, each with a newline, and empties the log, so a
    // comparison covers just the drawing in between. No drawing gives an empty string.
    std::string Take() {
        std::string out;
        for (const auto& l : log) out += l + "\n";
        log.clear();
        return out;
    }

    std::vector<std::string> log;
    tfw::String language = u"ja";
    int32_t selected = -1;
    bool shown = false;
    int32_t cursorCnt = 0;
};

// Extends the store with map-chip and item rows, and binds a recording painter for the whole life
// of the test object.
class MachineDrawTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // Map-chip rows for the kinds: video games play frames, medal games bob, the rest are still.
        for (int32_t type : {MapchipData::MAPCHIPANIMETYPE_ANIME, MapchipData::MAPCHIPANIMETYPE_BIG00,
                             MapchipData::MAPCHIPANIMETYPE_NONE}) {
            auto row = std::make_unique<MapchipData>();
            // The id equals the row's index: 0 plays frames, 1 bobs, 2 stands still. The kinds are
            // given their rows by these numbers below.
            row->id_ = static_cast<int32_t>(chips.size());
            row->mapchipAnimeType_ = type;
            chips.push_back(std::move(row));
        }
        for (auto& k : kinds) k->mapchipDataId_ = 2;
        kinds[kVideo]->mapchipDataId_ = 0;
        kinds[kMedal]->mapchipDataId_ = 1;
        auto item = std::make_unique<ItemData>();
        item->id_ = 0;
        items.push_back(std::move(item));
        // Starts from the tables the base SetUp bound, so the kinds stay reachable while the two
        // new lists are added.
        GameTables t = GameTables::Current();
        t.mapchipData_ = &chips;
        t.itemData_ = &items;
        chipTables = std::make_unique<ScopedGameTables>(t);
    }
    void TearDown() override {
        // Released before the base TearDown, since this binding lies over the one the base SetUp
        // made and has to come off first.
        chipTables.reset();
        MachineTest::TearDown();
    }

    RowList<MapchipData> chips;
    RowList<ItemData> items;
    std::unique_ptr<ScopedGameTables> chipTables;
    PainterLog painter;
    // Declared after `painter`, so it is built later and destroyed earlier than the object it
    // binds.
    ScopedMachinePainter boundPainter{painter};
    tfw::ui::Graphics g{nullptr, nullptr};
};

TEST_F(MachineDrawTest, DisplayParametersOfPlaysAndPreviews) {
    GM& video = Place(kVideo, 1, 1);
    GM& medal = Place(kMedal, 4, 4);
    GM& bench = Place(kBench, 1, 5);
    EXPECT_EQ(bench.GetGameDisplayMode(), nullptr);
    struct Case {
        int32_t state, cnt;
        std::array<int32_t, 3> video, medal;
    };
    // Where the second number is 2, the third fits a change every six passes for the video game (5
    // / 6 = 0 gives 1, 6 / 6 = 1 gives 2, 16 / 6 = 2 gives 1 again) and steps of eight passes
    // through 0, 1, 2, 1 for the medal game (8 gives 1, 16 gives 2, 24 gives 1).
    const Case cases[] = {
        {GM::COMMONSTATE_NONE, 0, {1, 0, 0}, {2, 0, 0}},
        {GM::COMMONSTATE_INCOMEWAIT, 5, {1, 2, 1}, {2, 2, 0}},
        {GM::COMMONSTATE_INCOMEWAIT, 6, {1, 2, 2}, {2, 2, 0}},
        {GM::COMMONSTATE_METER, 8, {1, 2, 2}, {2, 2, 1}},
        {GM::COMMONSTATE_METER, 16, {1, 2, 1}, {2, 2, 2}},
        {GM::COMMONSTATE_METER, 24, {1, 2, 1}, {2, 2, 1}},
        {GM::COMMONSTATE_EVENT_OCCUR, 9, {1, 1, 1}, {2, 1, 1}},
        {GM::COMMONSTATE_FINISH, 7, {1, 0, 0}, {2, 0, 0}},  // past the table's end
    };
    for (const Case& c : cases) {
        for (GM* m : {&video, &medal}) {
            m->game_.assign(GM::COMMON_MAX, 0);
            m->game_[GM::COMMON_STATE] = c.state;
            m->game_[GM::COMMON_STATECNT] = c.cnt;
        }
        const int32_t* v = video.GetGameDisplayMode();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ((std::array<int32_t, 3>{v[0], v[1], v[2]}), c.video) << c.state << "/" << c.cnt;
        const int32_t* m = medal.GetGameDisplayMode();
        EXPECT_EQ((std::array<int32_t, 3>{m[0], m[1], m[2]}), c.medal) << c.state << "/" << c.cnt;
    }
    video.game_.clear();  // a record too short to read: mode 0
    EXPECT_EQ(video.GetGameDisplayMode()[1], 0);

    // A preview has no play record, so the pass count comes in as an argument: 18 / 6 = 3 is odd
    // and gives frame 2; 60 / 8 = 7 is the fourth step of 0, 1, 2, 1 and gives 1. A null kind
    // gives zeros.
    EXPECT_EQ(GM::GetGameDisplayModeUpdate(kinds[kVideo].get(), 18), (std::array<int32_t, 3>{1, 2, 2}));
    EXPECT_EQ(GM::GetGameDisplayModeUpdate(kinds[kMedal].get(), 60), (std::array<int32_t, 3>{2, 2, 1}));
    EXPECT_EQ(GM::GetGameDisplayModeUpdate(kinds[kBench].get(), 60), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(GM::GetGameDisplayModeUpdate(nullptr, 60), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(MachineDrawTest, BubblesLiveTheirTimes) {
    GM& m = Place(kMedal, 4, 4);
    // Emptied so that the size checks count the bubbles registered here and nothing left by
    // building.
    m.gameMachineFukidashi.clear();
    const auto c = m.GetCenterSpos();
    const int32_t X = c[0], Y = c[1];
    m.RegistFukidashi(GM::TF_TYPE_OPEN, 0, 0);
    m.RegistFukidashi(GM::TF_TYPE_UP_POPULAR, 7);
    m.RegistFukidashi(GM::TF_TYPE_OPEN, 0);  // one of a type at a time
    ASSERT_EQ(m.gameMachineFukidashi.size(), 2u);
    std::vector<std::string> seen;
    // The 84 passes cover 44 of the opening bubble and 40 of the popularity one. Drawing comes
    // before the update, so seen[0] shows a count of 0 and seen[44] the first pass of the second
    // bubble.
    for (int32_t pass = 0; pass < 84; ++pass) {
        m.Draw(g);
        seen.push_back(painter.Take());
        m.Update_fukidashi();
    }
    // A medal game is not a video machine: the second built picture; it bobs every four passes.
    const std::string built0 = "seb 0 87 357 0 " + std::to_string(X) + " " + std::to_string(Y - 43) + "\n";
    const std::string built1 = "seb 0 87 357 0 " + std::to_string(X) + " " + std::to_string(Y - 42) + "\n";
    EXPECT_EQ(seen[0], built0);
    EXPECT_EQ(seen[4], built1);
    EXPECT_EQ(seen[43], built0);
    EXPECT_EQ(seen[44], "popular " + std::to_string(X) + " " + std::to_string(Y - 60) + " 7\n");
    EXPECT_EQ(seen[83], "popular " + std::to_string(X) + " " + std::to_string(Y - 59) + " 7\n");
    m.Draw(g);
    EXPECT_EQ(painter.Take(), "");  // 40 passes of the popularity bubble are over

    // A special-corner bubble at the head shows first; the half-shown one resumes at its count.
    m.RegistFukidashi(GM::TF_TYPE_UP_POPULAR, 3);
    for (int32_t i = 0; i < 10; ++i) m.Update_fukidashi();
    m.RegistFukidashi(GM::TF_TYPE_SPCORNER, 0, 0);
    for (int32_t i = 0; i < 38; ++i) {
        m.Draw(g);
        const std::string line = painter.Take();
        EXPECT_EQ(line.rfind("seb 0 76 334 0", 0), 0u) << i;
        if (i == 20) {
            EXPECT_EQ(line, "seb 0 76 334 0 " + std::to_string(X) + " " + std::to_string(Y - 36) + "\n");
        }
        m.Update_fukidashi();
    }
    ASSERT_EQ(m.gameMachineFukidashi.size(), 1u);
    // The popularity bubble had run 10 passes and stood still for the next 38, because just the
    // head of the list counts on.
    EXPECT_EQ(m.gameMachineFukidashi[0][GM::TFP_CNT], 10);
}

TEST_F(MachineDrawTest, APrizeShortCraneHopsItsBubble) {
    GM& crane = Place(kCrane, 2, 2);
    crane.gameMachineFukidashi.clear();
    crane.game_.clear();
    crane.SetUfoItem(0);
    world.items[0] = {0, {0, 0}, 1, 1, 0, false, true};
    const int32_t Y = crane.GetCenterSpos()[1];
    std::vector<int32_t> lifted;
    for (int32_t n = 0; n < 75; ++n) {
        crane.stateCnt_ = n + 150;
        crane.Draw(g);
        const std::string text = painter.Take();
        std::istringstream s(text);
        std::string what;
        int32_t x = 0, y = 0;
        s >> what >> x >> y;
        ASSERT_EQ(what, "back");
        if (y != Y - 60) lifted.push_back(n);
    }
    std::vector<int32_t> want;
    // Hops over passes 5 to 14 and 25 to 34; their first and last pass truncate to height 0.
    for (int32_t n = 6; n < 14; ++n) want.push_back(n);
    for (int32_t n = 26; n < 34; ++n) want.push_back(n);
    EXPECT_EQ(lifted, want);

    // With prizes: only while the camera has it picked, the cursor shown and counted to 79 at most.
    world.items[0].lackPrize = false;
    crane.state_ = GM::STATE_NORMAL;
    crane.Draw(g);
    EXPECT_EQ(painter.Take(), "");
    painter.selected = crane.uid_;
    painter.shown = true;
    painter.cursorCnt = 79;
    crane.Draw(g);
    EXPECT_NE(painter.Take(), "");
    painter.cursorCnt = 80;
    crane.Draw(g);
    EXPECT_EQ(painter.Take(), "");
}

TEST_F(MachineDrawTest, TheCraneBoxFollowsItsStates) {
    GM& crane = Place(kCrane, 2, 2);
    crane.game_.assign(GM::UFO_MAX, 0);
    // Sets a claw pose and hides the prize, so the recorded lines hold the box, cable and claw
    // alone.
    auto set = [&](int32_t state, int32_t n, int32_t px, int32_t py) {
        crane.game_[GM::COMMON_GAME_STATE] = state;
        crane.game_[GM::COMMON_GAME_STATECNT] = n;
        crane.game_[GM::UFO_PX] = px;
        crane.game_[GM::UFO_PY] = py;
        crane.game_[GM::UFO_PRIZE_PHASE] = GM::UFOPRIZEPHASE_NOTDISP;
    };
    for (int32_t state : {0, 1, 16, 17}) {
        set(state, 0, 0, 10000);
        crane.Draw_ufo(g, false, 100, 200);
        EXPECT_EQ(painter.Take(), "") << state;
    }
    set(GM::UFO_STATE1, 0, 5000, 10000);  // claw at the top: no cable
    crane.Draw_ufo(g, false, 100, 200);
    EXPECT_EQ(painter.Take(), "img 1 1 100 200\nclip 100 200 34 23\nimg 1 3 104 219\nseb 1 0 0 0 117 201\npop\n");
    set(GM::UFO_STATE4_ARM_D, 0, 5000, 6000);  // at the bottom: 9 pixels of cable, the claw open
    // Screen x is 100 + 17 for a claw x of 5000 and 100 + 1 for 0. The cable hangs from y 201 to
    // the claw at 210, two pixels to its left.
    crane.Draw_ufo(g, false, 100, 200);
    EXPECT_EQ(painter.Take(),
              "img 1 1 100 200\nclip 100 200 34 23\nimg 1 3 104 219\npart 1 0 115 201 60 1 4 9\n"
              "seb 1 0 0 3 117 210\npop\n");
    set(GM::UFO_STATE1, 0, 0, -5000);  // below the floor: 22 pixels in pieces of 13 and 9
    // The claw sits 22 lower than at the top, and a cable piece is 13 high at most, so a second
    // piece of 9 starts at 201 + 13 = 214.
    crane.Draw_ufo(g, false, 100, 200);
    EXPECT_EQ(painter.Take(),
              "img 1 1 100 200\nclip 100 200 34 23\nimg 1 3 104 219\npart 1 0 99 201 60 1 4 13\n"
              "part 1 0 99 214 60 1 4 9\nseb 1 0 0 0 101 223\npop\n");

    // Claw frames while opening (state 5), closing (8) and both (14).
    auto frame = [&](int32_t state, int32_t n) {
        set(state, n, 0, 10000);
        crane.Draw_ufo(g, true, 0, 0);
        const std::string t = painter.Take();
        // The prefix is ten characters long and ends right before the frame, which is read as a
        // single digit.
        const size_t at = t.find("seb 1 0 0 ");
        return t.at(at + 10) - '0';
    };
    // The claw opens one frame every five passes from pass 3: 8 gives 1, 13 gives 2, 18 gives 3,
    // where it stays. Closing runs the same steps backwards, with pass 8 giving 3 - 1 = 2.
    EXPECT_EQ((std::vector<int>{frame(5, 2), frame(5, 3), frame(5, 8), frame(5, 13), frame(5, 18), frame(5, 19)}),
              (std::vector<int>{0, 0, 1, 2, 3, 3}));
    EXPECT_EQ((std::vector<int>{frame(8, 2), frame(8, 8), frame(8, 18), frame(8, 19)}), (std::vector<int>{3, 2, 0, 0}));
    // State 14 opens like state 5, is still open at 29 and has closed fully by 46.
    EXPECT_EQ((std::vector<int>{frame(14, 2), frame(14, 18), frame(14, 29), frame(14, 35), frame(14, 46)}),
              (std::vector<int>{0, 3, 3, 2, 0}));

    // The win sparkle: frames 0, 1, 2, 1, ... four passes each while the won prize is taken.
    set(GM::UFO_STATE13_END, 0, 0, 10000);
    crane.game_[GM::UFO_UFORESULT] = GM::UFORESULT_GET;
    // Written after set, which hides the prize again.
    crane.game_[GM::UFO_PRIZE_PHASE] = GM::UFOPRIZEPHASE_GET;
    std::string sparks;
    // 27 / 4 = 6 is the third step of the second round of 0, 1, 2, 1 and gives 2; at 28 the
    // sparkle is over and '-' is noted.
    for (int32_t c : {0, 4, 8, 12, 27, 28}) {
        crane.game_[GM::UFO_PRIZE_STATECNT] = c;
        crane.Draw_ufo(g, false, 0, 0);
        const std::string t = painter.Take();
        const size_t at = t.find("seb 1 1 2 ");
        sparks += at == std::string::npos ? '-' : t.at(at + 10);
    }
    EXPECT_EQ(sparks, "01212-");
}

TEST_F(MachineDrawTest, PrizeInformationBubble) {
    GM& crane = Place(kCrane, 2, 2);
    crane.SetUfoItem(0);
    // The bubble reads the stock from the bound ItemData row, not from the world's items.
    items[0]->haveNum_ = 0;
    crane.Draw_creanPrizeInfo(g, 100, 50);
    EXPECT_EQ(painter.Take(), "back 100 50 39 1\nicon 0 0 81 52\ncount 119 55 0 14 4\n");
    items[0]->haveNum_ = 12;
    crane.Draw_creanPrizeInfo(g, 100, 50);
    // The second digit makes the bubble 8 wider, so the icon moves 4 left (81 to 77) and the
    // number 4 right (119 to 123), which keeps the whole centred on x 100. The number is drawn
    // with seb 9, where a stock of 0 takes 14.
    EXPECT_EQ(painter.Take(), "back 100 50 47 1\nicon 0 0 77 52\ncount 123 55 12 9 4\n");
}

}  // namespace
}  // namespace game::test
