// The shared window painters on a recording graphics: every icon mode and painter against a golden
// file, and the geometry that the windows and the game screen rely on asserted case by case.
//
// After a deliberate change to a painter, rewrite the golden file with
//   ARCADE_UPDATE_GOLDEN=1 build/check/tests/test_windows --gtest_filter='WindowPaintersTest.*'
// and read the difference before committing it.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/TouchOption.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "resources/Seb.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;

/// The window recorder that also writes a touch option's margins and flags.
class OptionRecorder : public WindowRecorder {
public:
    // Appends the margins to lines.back(), so it relies on the base class having just added the
    // line of this region. A null option, or one with no margin set, leaves that line as it is.
    void AddTouch(int32_t id, std::optional<std::array<int32_t, 4>> rect, int32_t value,
                  std::shared_ptr<tfw::surface::TouchOption> option) override {
        WindowRecorder::AddTouch(id, rect, value, option);
        if (option && option->margin) {
            const auto& m = *option->margin;
            lines.back() += " margin " + N(m[0]) + "," + N(m[1]) + "," + N(m[2]) + "," + N(m[3]);
        }
    }
};

// Builds packs whose frame sets have known numbers, frame counts and sizes, so the expected lines
// can be worked out by hand. The fixture owns the rows and all packs but the guests' one, which
// SetUp hands over to app_; the painters and the game tables hold plain pointers into it.
class WindowPaintersTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A set is given by its number, its frame count, and the width and height of a frame: {0,
        // 12, 16, 24} is set 0 with 12 frames of 16x24.
        std::vector<paintertest::SetSpec> sets{{0, 12, 16, 24}, {2, 1, 8, 8},    {3, 4, 10, 12},
                                               {21, 2, 12, 8},  {44, 2, 30, 40}, {45, 2, 30, 40},
                                               {53, 4, 12, 10}, {72, 6, 16, 16}};
        for (int32_t s = 24; s <= 37; ++s)
            sets.push_back({s, 4, 16, 24});
        com_ = paintertest::MakePack("com", 400, sets);
        std::vector<paintertest::SetSpec> fighters;
        // Three characters, twenty set numbers apart: sets 14 to 17, 34 to 37 and 54 to 57. The
        // offset chooses the figure, so character 1 is set 20 + 14 = 34 as the first player and 35
        // as the second. Index 9 in the cases below has no set here.
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t off : {14, 15, 16, 17})
                fighters.push_back({20 * c + off, 3, 24, 30});
        tovra_ = paintertest::MakePack("tovra", 4, fighters);
        // People: a guest body set and a clerk's body and face sets.
        std::vector<paintertest::SetSpec> body;
        for (int32_t s = 0; s < 16; ++s)
            body.push_back({s, 8, 16, 24});
        man_ = paintertest::MakePack("man", 8, body);
        std::vector<paintertest::SetSpec> clerkSets = body;
        for (int32_t s = 16; s < 48; ++s)
            clerkSets.push_back({s, 8, 10, 10});
        clerk_ = paintertest::MakePack("clerk", 200, clerkSets);
        game::ScreenPacks& packs = app_->painters_->packs_;
        packs.com = com_.get();
        packs.tovra = tovra_.get();
        packs.clerk = clerk_.get();
        // Unlike the other packs, this one is handed over: man_ is empty from here on.
        app_->resHuman_ = std::move(man_);

        // A guest and a clerk (rows 0 and 1) and two items.
        auto guest = std::make_unique<game::GuestData>();
        guest->id_ = 0;
        guest->bodyImg_ = 1;
        guests_.push_back(std::move(guest));
        auto clerk = std::make_unique<game::GuestData>();
        clerk->id_ = 1;
        clerk->charaType_ = game::GuestData::CHARATYPE_CLERK;
        clerk->bodyImg_ = 2;
        clerk->faceImg_ = 3;
        guests_.push_back(std::move(clerk));
        for (int32_t i = 0; i < 2; ++i) {
            auto item = std::make_unique<game::ItemData>();
            item->id_ = i;
            // Category and icon both differ from the row number, so mixing them up would show.
            // Item 1 has icon 18, which is column 8 of row 1 on the ten-wide item sheet, read at
            // 80,10.
            item->category_ = 2 + i;
            item->icon_ = 17 + i;
            items_.push_back(std::move(item));
        }
        game::GameTables t;
        t.guestData_ = &guests_;
        t.itemData_ = &items_;
        tablesBefore_ = game::GameTables::Bind(t);
    }
    void TearDown() override {
        // Puts the earlier tables back while the fixture's rows still exist, so the game tables
        // are not left pointing at destroyed guests and items.
        game::GameTables::Bind(tablesBefore_);
        WindowFixture::TearDown();
    }
    // Records into a recorder of its own, so the result holds the lines of this one icon. The
    // expected coordinates in the tests are measured from the default place, 40,60.
    static Lines Icon(int32_t mode, int32_t index, int32_t x = 40, int32_t y = 60) {
        WindowRecorder g;
        SubForm::Draw_icon(g, x, y, mode, index);
        return g.lines;
    }

    std::unique_ptr<tfw::ResourceManager> tovra_, man_, clerk_;
    game::RowList<game::GuestData> guests_;
    game::RowList<game::ItemData> items_;
    game::GameTables tablesBefore_;
};

std::string Joined(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += "  " + l + "\n";
    return s;
}

// Collects a heading and the recorded lines for each painter in one text and compares it with the
// golden file byte for byte. The headings and the order of the calls are part of that text, so
// adding, moving or renaming a section changes the file as well.
TEST_F(WindowPaintersTest, EveryIconModeAndPainterDrawsAsTheGoldenFileSays) {
    std::string text;
    // Each mode with a small index and one past the first row or column where the sheet wraps.
    for (int32_t mode = 0; mode <= 43; ++mode)
        for (int32_t index : {1, 13}) {
            text += "# icon " + N(mode) + "/" + N(index) + "\n" + Joined(Icon(mode, index));
        }
    // Runs draw at once, while the loop counters captured by reference are still alive. The
    // callbacks see a WindowRecorder, yet margins are written too, because AddTouch is virtual and
    // the object is an OptionRecorder.
    auto painter = [&](const std::string& name, const std::function<void(WindowRecorder&)>& draw) {
        OptionRecorder g;
        draw(g);
        text += "# " + name + "\n" + Joined(g.lines);
    };
    for (int32_t id = 0; id <= 5; ++id)
        painter("event character " + N(id) + " cheering left", [&](WindowRecorder& g) {
            SubForm::Draw_eventChara(g, 50, 80, id, SubForm::EVENTCHARA_SEB_CHEER, 2, 7);
        });
    painter("event character clip",
            [](WindowRecorder& g) { SubForm::Draw_eventCharaClip(g, 10, 20, 1, 1, 30, 20); });
    for (int32_t id = 0; id <= 9; ++id)
        painter("special character " + N(id) + " glad", [&](WindowRecorder& g) {
            SubForm::Draw_spChara(g, 60, 90, id, SubForm::SPCHARA_SEB_GLAD, 1, 5);
        });
    painter("character clip", [](WindowRecorder& g) { SubForm::Draw_charaClip(g, 20, 30, 0, 1, 1, 16, 14); });
    painter("character back", [](WindowRecorder& g) {
        SubForm::Draw_charaBackRect(g, 5, 6, 99, 99);
        SubForm::Draw_charaBackRect(g, 5, 6, 0, 0, game::WindowRgb(1, 2, 3), game::WindowRgb(4, 5, 6));
    });
    painter("bottom buttons", [](WindowRecorder& g) {
        SubForm::Draw_btmMsg_touch(g, String(u"はい"), 70, 190, true, true, SubForm::SC_WINDOW_BLUE, 0);
        SubForm::Draw_btmMsg_touch(g, String(u"いいえ"), 170, 190, false, false, 1);
        SubForm::Draw_btmMsg_touch(g, String(u"OK"), 120, 200, 2);
        SubForm::Draw_btmMsg_touch(g, String(u"x"), 120, 200, false, false, SubForm::SC_WINDOW_RED, 3,
                                   tfw::surface::TouchOption::Create()->Margin(1, 2, 3, 4));
    });
    painter("more cursor", [](WindowRecorder& g) {
        // Values on both sides of each change: 14 is the last shown step and 15 the first hidden
        // one, 24 the last hidden one and 25 the start of the next round.
        for (int32_t c : {0, 14, 15, 24, 25, -1})
            SubForm::Draw_btmCursor(g, 200, 170, c);
    });
    painter("title-bar arrows", [](WindowRecorder& g) {
        SubForm w(SubForm::TYPE_INFO_SPCORNER_DICTIONARY);
        for (int32_t f : {0, 8}) {
            w.frame_ = f;
            w.Draw_titleBarArrow(g, 220, 168);
        }
    });
    for (int32_t pattern : {0, 1, 2})
        painter("mini panel " + N(pattern),
                [&](WindowRecorder& g) { SubForm::Draw_miniRectWindow(g, 28, 106, 70, 10, pattern); });
    painter("black back", [](WindowRecorder& g) {
        SubForm::Draw_blackBack(g, 10, 20, 20, 19, true);
        SubForm::Draw_blackBack(g, 0, 0, 8, 8, false);
    });
    painter("gradation",
            [](WindowRecorder& g) { SubForm::Draw_gradation(g, 0, 240, 10, 40, 1, 2, 3, 4, 5, 6); });
    painter("bottom bar", [](WindowRecorder& g) {
        // The caps take 5 pixels each of the 92, which leaves 82 for the middle: four pieces of 20
        // and a last one cut to 2.
        SubForm::Draw_btmBar03_back(g, 148, 100, 92);
        SubForm::Draw_btmBar03_back(g, 0, 0, 10);
    });

    const std::string golden = std::string(ARCADE_TEST_DIR) + "/golden/painters.txt";
    if (std::getenv("ARCADE_UPDATE_GOLDEN") != nullptr) {
        // The stream is a temporary, so the file is written out and closed when the statement
        // ends. Binary mode here and in the read below keeps the line ends the same on each
        // platform.
        std::ofstream(golden, std::ios::binary) << text;
        // Leaves the test here, so a run that rewrites the file is reported as skipped and not as
        // a comparison that passed.
        GTEST_SKIP() << "golden file written";
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    std::stringstream want;
    want << in.rdbuf();
    // Compares inside EXPECT_TRUE, so a failure prints the short message and not both whole texts.
    EXPECT_TRUE(want.str() == text) << "the painters differ from " << golden
                                    << " (ARCADE_UPDATE_GOLDEN=1 rewrites it)";
}

TEST_F(WindowPaintersTest, IconCellsInsetsAndWrapsAreTheOnesTheWindowsPlaceBy) {
    struct Case {
        int32_t mode, index;
        Lines want;
    };
    // The source rectangles show where a sheet wraps. Item 23 is column 3 of row 2 on a sheet ten
    // wide (30,20), genre 13 is column 1 of row 1 on one twelve wide (16,16), and prize 4 is
    // column 1 of row 1 on one three wide (10,10). Generation 17 goes back to column 1 but stays
    // in row 0. An empty list means that nothing may be drawn.
    const std::vector<Case> cases{
        {SubForm::ICON_MENU, 17, {"image com168 @40,60 src 272,0 16x16"}},  // no wrap
        {SubForm::ICON_ITEM, 23, {"image com9 @40,60 src 30,20 10x10"}},
        // The item on its plate: at the corner on the plain plate, inset by 3 on the others.
        {SubForm::ICON_ITEM_BACK,
         5,
         {"image com24 @40,60 src 0,0 16x16", "image com9 @40,60 src 50,0 10x10"}},
        {SubForm::ICON_ITEM_DATA,
         1,
         {"image com24 @40,60 src 16,0 16x16", "image com9 @43,63 src 80,10 10x10"}},
        {SubForm::ICON_PRIZE, 4, {"image com24 @40,60 src 0,0 16x16", "image com212 @43,63 src 10,10 10x10"}},
        {SubForm::ICON_BACK, 3, {"image com24 @40,60 src 48,0 16x16"}},
        {SubForm::ICON_GENRE, 13, {"image com230 @40,60 src 16,16 16x16"}},
        {SubForm::ICON_GAMEROOT, 17, {"image com241 @40,60 src 272,0 16x16"}},
        {SubForm::ICON_GENERATION, 17, {"image com245 @40,60 src 16,0 16x16"}},  // wraps after 16
        {SubForm::ICON_STATUS, 16, {"image com247 @40,60 src 0,0 16x16"}},
        {SubForm::ICON_GUESTPARAM, 2, {"image com284 @40,60 src 32,0 16x16"}},
        {SubForm::ICON_ACTIVITY, 18, {"image com211 @40,60 src 32,0 16x16"}},
        {SubForm::ICON_NICO, 17, {"image com246 @40,60 src 16,16 16x16"}},
        {SubForm::ICON_ACTIVITYSET, 15, {"image com297 @41,61 src 14,0 14x14"}},
        {SubForm::ICON_ACTIVITY_EVENT, 0, {"image com269 @44,60"}},
        {SubForm::ICON_CHECK, 0, {"image com294 @40,60"}},
        {SubForm::ICON_TROPHY, 2, {"image com358 @40,60 src 34,0 17x18"}},
        {SubForm::ICON_SIGN_MINI4, 3, {"image com376 @40,60 src 24,0 8x9"}},
        {SubForm::ICON_BUILD_TAB02, 2, {"image com372 @40,60 src 24,0 12x12"}},
        {SubForm::ICON_OKNG, 1, {"image com388 @40,60 src 12,0 12x12"}},
        {SubForm::ICON_QUESTION, 1, {"image com389 @40,60 src 16,0 16x16"}},
        {SubForm::ICON_STOREPOPULAR, 0, {"image com207 @40,60"}},
        {SubForm::ICON_DEVEL, 0, {"image com383 @40,60"}},
        {SubForm::ICON_HEART, 1, {"image com217 @48,66 src 10,0 12x10"}},
        {SubForm::ICON_RANK, 2, {"image com298 @40,60 src 20,0 16x16"}},
        {SubForm::ICON_INSPIRE, 3, {}},
        {43, 0, {}},
        // The fighters stand on y: frame 2 of the character's set, its top at y - its height; the
        // framed one shows its head, the frame's top in the cell and its middle across it.
        {SubForm::ICON_TM_PLAYER_1P, 1, {"seb tovra:34 f2 @40,30"}},
        {SubForm::ICON_TM_PLAYER_2P, 1, {"seb tovra:35 f2 @40,30"}},
        {SubForm::ICON_TM_PLAYERYARARE_1P, 2, {"seb tovra:56 f2 @40,30"}},
        {SubForm::ICON_TM_PLAYERYARARE_2P, 0, {"seb tovra:17 f2 @40,30"}},
        {SubForm::ICON_TM_PLAYER_1P_FRAME,
         0,
         {"clip @40,45 16x16", "seb tovra:14 f2 @36,45", "popclip", "color #FFD0D0D0", "rect @40,45 15x15"}},
        {SubForm::ICON_TM_PLAYER_1P, 9, {}},  // a character the pack lacks
    };
    // Has to run before set 14 is replaced below, since the framed case expects character 0 drawn
    // from its plain picture at 36,45.
    for (const Case& c : cases)
        EXPECT_EQ(Icon(c.mode, c.index), c.want) << "mode " << c.mode << " index " << c.index;
    EXPECT_EQ(Icon(SubForm::ICON_GENDER, 3), Icon(SubForm::ICON_HEART, 3));

    // A fighter whose picture hangs from a point at its feet stands on y all the same.
    sebwriter::Key feet;
    // The key puts the picture's top left at -12,-30 from the draw point. The painter has to make
    // up for that: it draws at 40 + 12 = 52 and 30 + 30 = 60, and the figure covers the same
    // pixels as before. The framed one moves likewise, from 36,45 to 48,75.
    feet.frame = 2;
    feet.w = 24;
    feet.h = 30;
    feet.x = -12;
    feet.y = -30;
    auto anchored = std::make_unique<tfw::Seb>(tfw::ByteArray(sebwriter::Write({1, 3, {{feet}}})));
    // This set is not made by MakePack, so it gets by hand its pack and the name that the recorded
    // lines are expected to show.
    anchored->SetName(String("tovra:14"));
    anchored->SetManager(tovra_.get());
    tovra_->seb[14] = std::move(anchored);
    EXPECT_EQ(Icon(SubForm::ICON_TM_PLAYER_1P, 0), (Lines{"seb tovra:14 f2 @52,60"}));
    EXPECT_EQ(Icon(SubForm::ICON_TM_PLAYER_1P_FRAME, 0),
              (Lines{"clip @40,45 16x16", "seb tovra:14 f2 @48,75", "popclip", "color #FFD0D0D0",
                     "rect @40,45 15x15"}));
}

// A portrait poses the human behind UserData::DispHuman() and draws it. What is read from there
// belongs to the latest portrait, so the direction and offsets are taken before the next Icon
// call.
TEST_F(WindowPaintersTest, PortraitsFrameTheFigureAndOffsetClerksAndLeftFacingOnes) {
    const Lines guest = Icon(SubForm::ICON_CHARA, 0);
    // The fill and its four open-cornered edges, then the clipped figure.
    ASSERT_GE(guest.size(), 9u);
    // Eight lines come before the figure: fill colour, fill, edge colour, four edges and the clip.
    // The edges are 14 long on a 16x16 frame, which leaves the corner pixels open. Index 8 is
    // therefore the first line of the figure.
    EXPECT_EQ((Lines(guest.begin(), guest.begin() + 8)),
              (Lines{"color #FFC4ECA9", "fill @41,61 14x14", "color #FFFFA400", "fill @41,60 14x1",
                     "fill @41,75 14x1", "fill @40,61 1x14", "fill @55,61 1x14", "clip @41,61 14x14"}));
    EXPECT_EQ(guest.back(), "popclip");
    EXPECT_EQ(game::UserData::DispHuman().direct_, 1);
    // The body is drawn from the guest's foot point (x + 7, y + 28) plus the pose's offset.
    const auto& d = game::UserData::DispHuman().draw_param;
    // 47 is 40 + 7 and 88 is 60 + 28. The offsets are read from the human itself, so the check
    // holds for whatever pose it has.
    const std::string body =
        "@" + N(47 + d[game::Human::DRAW_BODY_OX]) + "," + N(88 + d[game::Human::DRAW_BODY_OY]);
    EXPECT_NE(guest[8].find(body), std::string::npos) << guest[8] << " wants " << body;

    const Lines left = Icon(SubForm::ICON_CHARA_LEFT, 0);
    EXPECT_EQ(game::UserData::DispHuman().direct_, 2);
    const auto& dl = game::UserData::DispHuman().draw_param;
    // Facing left moves the foot point two pixels to the right, to 40 + 9 = 49, and leaves its
    // height alone.
    EXPECT_NE(left[8].find("@" + N(49 + dl[game::Human::DRAW_BODY_OX]) + "," +
                           N(88 + dl[game::Human::DRAW_BODY_OY])),
              std::string::npos)
        << left[8];

    // A clerk stands one pixel further right and down, in the uniform's sets of the clerk pack.
    const Lines clerk = Icon(SubForm::ICON_CHARA, 1);
    const auto& dc = game::UserData::DispHuman().draw_param;
    EXPECT_EQ(game::UserData::DispHuman().seb_, game::Human::SEB_H_CLERK_WALK);
    ASSERT_GE(clerk.size(), 9u);
    EXPECT_NE(clerk[8].find("clerk"), std::string::npos) << clerk[8];
    EXPECT_NE(clerk[8].find("@" + N(48 + dc[game::Human::DRAW_BODY_OX]) + "," +
                            N(89 + dc[game::Human::DRAW_BODY_OY])),
              std::string::npos)
        << clerk[8];

    // A row the table lacks: the frame alone.
    EXPECT_EQ(Icon(SubForm::ICON_CHARA, 7).size(), 7u);
    EXPECT_EQ(Icon(SubForm::ICON_CHARA_QUESTION, 0).back(), "popclip");
}

TEST_F(WindowPaintersTest, AnimationFramesOfTheEventAndSpecialCharacters) {
    using S = SubForm;
    // The sad kind repeats every 58 steps.
    const std::vector<std::pair<int32_t, int32_t>> sad{{0, 0},  {19, 0}, {20, 2}, {21, 2}, {22, 1}, {27, 1},
                                                       {28, 2}, {34, 1}, {52, 2}, {57, 2}, {58, 0}};
    // The counters sit on both sides of the changes: 19 still gives frame 0 and 20 gives 2, 21
    // gives 2 and 22 gives 1. 57 ends the round, and 58 starts again at frame 0.
    for (const auto& [counter, frame] : sad)
        EXPECT_EQ(S::EventCharaFrame(S::EVENTCHARA_SEB_SAD, counter), frame) << "counter " << counter;
    struct Case {
        int32_t anime, counter, frame;
    };
    for (const Case& c : std::vector<Case>{{S::EVENTCHARA_SEB_MOVE, 13, 3},
                                           {S::EVENTCHARA_SEB_OVATION, 4, 1},
                                           {S::EVENTCHARA_SEB_PASS, 9, 0},
                                           {S::EVENTCHARA_SEB_CHEER, 11, 1},
                                           {S::EVENTCHARA_SEB_GLAD, 12, 0},
                                           {9, 5, 0}})
        EXPECT_EQ(S::EventCharaFrame(c.anime, c.counter), c.frame) << "kind " << c.anime;

    struct Sp {
        int32_t id, anime, direct, counter, frame;
    };
    // The three left-moving rows differ only in the counter: 5, 9 and 13 give frames 9, 1 and 11.
    // The last row has a bare 12 in place of a named character and expects frame 0.
    for (const Sp& c : std::vector<Sp>{{S::SPCHARA_ID_PRESIDENT, S::SPCHARA_SEB_GLAD, 1, 4, 7},
                                       {S::SPCHARA_ID_HISHO2, S::SPCHARA_SEB_SAD, 2, 6, 4},
                                       {S::SPCHARA_ID_HISHO2, S::SPCHARA_SEB_PASS, 0, 0, 8},
                                       {S::SPCHARA_ID_MINI_AWARD, S::SPCHARA_SEB_LEFTMOVE, 1, 5, 9},
                                       {S::SPCHARA_ID_MINI_AWARD, S::SPCHARA_SEB_LEFTMOVE, 1, 13, 11},
                                       {S::SPCHARA_ID_MINI_AWARD, S::SPCHARA_SEB_LEFTMOVE, 1, 9, 1},
                                       {S::SPCHARA_ID_MINI_HISHO, S::SPCHARA_SEB_SAD, 3, 0, 7},
                                       {S::SPCHARA_ID_MINI_PRESIDENT, S::SPCHARA_SEB_TATI, 3, 0, 2},
                                       {S::SPCHARA_ID_TM_PRESENTER, S::SPCHARA_SEB_TATI, 1, 7, 3},
                                       {S::SPCHARA_ID_AWARD, S::SPCHARA_SEB_GLAD, 2, 7, 2},
                                       {12, S::SPCHARA_SEB_GLAD, 2, 7, 0}})
        EXPECT_EQ(S::SpCharaFrame(c.id, c.anime, c.direct, c.counter), c.frame) << "character " << c.id;

    // A pumpkin or the mascot only faces left or right, whatever the kind and frame.
    WindowRecorder g;
    S::Draw_eventCharaFrame(g, 10, 20, S::EVENTCHARA_ID_PUMPKIN, S::EVENTCHARA_SEB_SAD, 3, 2);
    S::Draw_eventCharaFrame(g, 10, 20, S::EVENTCHARA_ID_KUMAX, S::EVENTCHARA_SEB_GLAD, 1, 1);
    EXPECT_EQ(g.lines, (Lines{"image com173 @10,20 src 10,0 30x40", "image com174 @10,20 src 0,0 30x40"}));
}

TEST_F(WindowPaintersTest, ButtonsCursorsPanelsAndBarsKeepTheirEdgeCases) {
    // An empty button is still 16 pixels wide and registers its region, margins 30 all round.
    OptionRecorder b;
    // The region is centred on x, so with the least width of 16 it starts at 100 - 8 = 92.
    SubForm::Draw_btmMsg_touch(b, String(u""), 100, 50, false, false, 4);
    EXPECT_EQ(b.With("touch"), (Lines{"touch 3 @92,50 16x16 value 131076 margin 30,30,30,30"}));

    // The cursor blinks 15 on, 10 off; a negative counter shows it.
    for (const auto& [counter, shown] :
         std::vector<std::pair<int32_t, bool>>{{14, true}, {15, false}, {-3, true}}) {
        WindowRecorder g;
        SubForm::Draw_btmCursor(g, 1, 2, counter);
        EXPECT_EQ(g.lines.size(), shown ? 1u : 0u) << "counter " << counter;
    }

    // The bevelled panel: one gradient row in the top colour at h 7 (no division by zero), none at 6.
    auto rows = [](int32_t h) {
        WindowRecorder g;
        SubForm::Draw_miniRectWindow(g, 0, 0, 20, h, 0);
        Lines out;
        for (size_t i = 0; i < g.lines.size(); ++i)
            if (g.lines[i].rfind("fill @3,", 0) == 0) out.push_back(g.lines[i - 1] + " " + g.lines[i]);
        return out;
    };
    // The gradient has h - 6 rows from y 4 on: one at h 7 and four at h 10.
    EXPECT_EQ(rows(7), (Lines{"color 244,255,203 fill @3,4 14x1"}));
    EXPECT_TRUE(rows(6).empty());
    const Lines ten = rows(10);
    ASSERT_EQ(ten.size(), 4u);
    // Each channel adds its truncated share of the whole change. From 244,255,203 to 255,241,113
    // the changes are 11, -14 and -90; a third of them is cut to 3, -4 and -30, which gives
    // 247,251,173.
    EXPECT_EQ(ten[1], "color 247,251,173 fill @3,5 14x1");  // a third of the way, truncated
    EXPECT_EQ(ten[3], "color 255,241,113 fill @3,7 14x1");

    // The bottom bar: the two caps alone at w 10; at 37 one whole middle piece and one of 7.
    WindowRecorder bar;
    SubForm::Draw_btmBar03_back(bar, 0, 0, 10);
    EXPECT_EQ(bar.Take(), (Lines{"image com222 @0,0 src 0,0 5x22", "image com222 @5,0 src 235,0 5x22"}));
    // The right cap starts at 37 - 5 = 32, and the 27 pixels between the caps are filled with 20
    // from x 5 and 7 from x 25. The caps come first in the recorded order.
    SubForm::Draw_btmBar03_back(bar, 0, 0, 37);
    EXPECT_EQ(bar.Take(), (Lines{"image com222 @0,0 src 0,0 5x22", "image com222 @32,0 src 235,0 5x22",
                                 "image com222 @5,0 src 7,0 20x22", "image com222 @25,0 src 7,0 7x22"}));

    // The title-bar arrows step 3 pixels outwards for 8 of every 16 steps.
    SubForm w(SubForm::TYPE_INFO_SPCORNER_DICTIONARY);
    WindowRecorder a;
    w.frame_ = 7;
    w.Draw_titleBarArrow(a, 220, 168);
    w.frame_ = 8;
    w.Draw_titleBarArrow(a, 220, 168);
    // The first two regions are from frame 7 and the last two from frame 8, as both calls record
    // into one list. The touch region moves along with its arrow: 26 to 23 on the left, 214 to 217
    // on the right.
    EXPECT_EQ(a.With("touch"), (Lines{"touch 1 @26,55 10x12 value 16", "touch 1 @214,55 10x12 value 18",
                                      "touch 1 @23,55 10x12 value 16", "touch 1 @217,55 10x12 value 18"}));
}

}  // namespace
}  // namespace windowtest
