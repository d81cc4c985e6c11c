// The popup queue: only the first two entries age, the sound when one shows, slide heights, the
// level-up de-duplication, and golden logs of the strips (plain, build help, guest level-up).

#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "screen/NumberPainter.h"
#include "screen/PopupMessages.h"
#include "screen/SpritePainter.h"
#include "store/UserDataTables.h"

namespace paintertest {
namespace {

using game::PopupMessages;

// Runs the real queue against in-memory guest rows and a recorder, so each test can check queue
// state, sounds and the exact order of drawing calls. Counters advance only through
// UpdatePopupMessage. The Draw calls need the context, and level-up strips also read the installed
// guest table. Tests write a counter directly when they need a strip in a particular phase without
// running its passes.
class PopupMessagesTest : public ::testing::Test {
protected:
    // Row i gets id i, name "G" plus i and level 10 + i, so a strip shows which row it read: guest
    // 2 appears as "G2 Lv.12".
    PopupMessagesTest() {
        for (int32_t i = 0; i < 6; ++i) {
            auto row = std::make_unique<game::GuestData>();
            row->id_ = i;
            row->name_ = String(("G" + N(i)).c_str());
            row->gameLv_ = 10 + i;
            row->xlsInit_playMoney_ = {100, 250};
            row->tmUseChara_ = 3;
            guests.push_back(std::move(row));
        }
        game::GameTables tables;
        // The tables hold a pointer to the fixture's own list, so the rows must outlive the
        // installed scope.
        tables.guestData_ = &guests;
        scope = std::make_unique<game::ScopedGameTables>(tables);
    }

    // A message's ints are its message id, its counter and its hold time, in that order. A counter
    // of zero or less is still waiting.
    std::vector<int32_t> Counters() const {
        std::vector<int32_t> c;
        for (const auto& m : popups.popupMessages_) c.push_back(m.ints[1]);
        return c;
    }

    game::RowList<game::GuestData> guests;
    // Declared after guests so that it is destroyed first, while the rows its tables point to
    // still exist.
    std::unique_ptr<game::ScopedGameTables> scope;
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    game::NumberPainter numbers{t.packs, sprites};
    RecordingGraphics g;
    // Shares the recorder's line list, so g has to be declared before it, and what the hooks draw
    // lands in order among the graphics calls.
    RecordingHooks hooks{g.lines};
    game::PainterContext context{&t.packs, &sprites, &numbers, &hooks};
    PopupMessages popups{&hooks};
};

TEST_F(PopupMessagesTest, OnlyTheFirstTwoAgeAndTheThirdWaitsItsTurn) {
    popups.AddPopupMessage(2, String("a"), -1, 80);
    popups.AddPopupMessage(2, String("b"), -5, 80);
    popups.AddPopupMessage(2, String("c"), -1, 80);
    popups.UpdatePopupMessage();
    // The third entry keeps its -1 because only the first two positions are advanced.
    EXPECT_EQ(Counters(), (std::vector<int32_t>{0, -4, -1}));
    EXPECT_TRUE(hooks.sounds.empty());
    popups.UpdatePopupMessage();  // the first goes from 0 to 1: sound, and shown in this frame
    EXPECT_EQ(hooks.sounds, std::vector<int32_t>{22});
    EXPECT_EQ(popups.GetPopupMessageTopY(200), 200 - 2);
    // Two passes have brought the first counter to 1, so 95 more make it 96, the last value at
    // which it stays queued: 8 passes in, 80 held, 8 out.
    for (int32_t pass = 0; pass < 95; ++pass) popups.UpdatePopupMessage();
    EXPECT_EQ(popups.popupMessages_.size(), 3u);
    popups.UpdatePopupMessage();
    // The first is gone when its counter reached 97; the third became the second.
    ASSERT_EQ(popups.popupMessages_.size(), 2u);
    EXPECT_EQ(popups.popupMessages_[0].text.ToUtf8(), "b");
    EXPECT_EQ(popups.popupMessages_[1].text.ToUtf8(), "c");
    // The second entry began at -5 and aged on all 98 passes, giving 93. The third moved up only
    // when the first was removed in this pass, so it has not aged yet.
    EXPECT_EQ(Counters(), (std::vector<int32_t>{93, -1}));
}

TEST_F(PopupMessagesTest, SlideInAndOutHeights) {
    popups.AddPopupMessage(2, String("a"), 0, 80);
    std::vector<int32_t> heights;
    for (int32_t pass = 0; pass < 8; ++pass) {
        popups.UpdatePopupMessage();
        heights.push_back(200 - popups.GetPopupMessageTopY(200));
    }
    // The height is counter x 20 / 8 in whole pixels: 3 x 20 / 8 = 7.5 gives 7, and pass 8 reaches
    // the full 20.
    EXPECT_EQ(heights, (std::vector<int32_t>{2, 5, 7, 10, 12, 15, 17, 20}));
    popups.popupMessages_[0].ints[1] = 92;  // sliding out: 20 - 4 x 20 / 8
    EXPECT_EQ(popups.GetPopupMessageTopY(200), 190);
    popups.AddPopupMessage(2, String("b"), 8, 80);  // the second entry is 18 high
    // The heights of both entries add up: 10 for the first, half out, and 18 for the second, fully
    // in, so 200 - 28 = 172.
    EXPECT_EQ(popups.GetPopupMessageTopY(200), 172);
}

TEST_F(PopupMessagesTest, LevelUpsAreDroppedForAGuestWithOneQueued) {
    popups.AddPopuupMessageLvUp(13, String(), {4});
    popups.AddPopuupMessageLvUp(13, String(), {4});  // same guest: dropped
    popups.AddPopuupMessageLvUp(14, String(), {4});  // the check looks for id 13 only: dropped too
    popups.AddPopuupMessageLvUp(14, String(), {5});
    popups.AddPopuupMessageLvUp(14, String(), {5});  // a queued rank-up never drops one
    popups.AddPopuupMessageLvUp(13, String(), {5});
    // This counts by message id across guests: 13 is queued for guests 4 and 5, and 14 twice for
    // guest 5.
    EXPECT_EQ(popups.GetExistPopupNum(13), 2);
    EXPECT_EQ(popups.GetExistPopupNum(14), 2);
    // A level-up starts at counter 1, with no negative wait before it shows.
    EXPECT_EQ(popups.popupMessages_[0].ints, (std::array<int32_t, 3>{13, 1, 80}));
    popups.RemovePopupMessages(14);
    EXPECT_FALSE(popups.ChExistPopup(14));
    popups.ClearPopupMessages();
    EXPECT_TRUE(popups.popupMessages_.empty());
}

TEST_F(PopupMessagesTest, TextsComeFromTheTableWithTheirWait) {
    popups.AddPopupMessage(0, String("X"));
    popups.AddPopupMessage(2, String("9"));
    hooks.english = true;
    // A wait passed as 3 is stored as counter -3. Without it the table's own wait applies, here 5
    // for message 0 and 1 for message 2.
    popups.AddPopupMessage(2, String("9"), 3);
    EXPECT_EQ(popups.popupMessages_[0].text.ToUtf8(), "<co=0064ff>X</co>を入手しました!");
    EXPECT_EQ(popups.popupMessages_[0].ints, (std::array<int32_t, 3>{0, -5, 80}));
    EXPECT_EQ(popups.popupMessages_[1].ints, (std::array<int32_t, 3>{2, -1, 80}));
    EXPECT_EQ(popups.popupMessages_[2].text.ToUtf8(), "維持費 <co=ff6895>9</co>支払いました</co>");
    EXPECT_EQ(popups.popupMessages_[2].ints[1], -3);
    EXPECT_THROW(popups.AddPopupMessage(26, String("")), tfw::IndexOutOfRangeException);
}

TEST_F(PopupMessagesTest, GoldenStripsOfTheQueue) {
    popups.AddPopupMessage(2, String("upkeep"), 9, 80);
    popups.AddPopuupMessageLvUp(13, String(), {2});
    // At its starting counter of 1 the strip would still be sliding in; 20 puts it in the hold
    // phase at its full 18 pixels, so its top is 250 - 20 - 18 = 212.
    popups.popupMessages_[1].ints[1] = 20;
    popups.DrawPopupMessage(g, 250, context);
    // Text widths: 6 a character at size 12; "G2 Lv.12 1ﾌﾟﾚｲ" is 14 characters, so the money ends at
    // 84 + 8 x 3 + 33 = 141.
    EXPECT_EQ(g.Take(), (Lines{"clip @0,24 240x226",
                               "image com77 @0,212",
                               "color 30,30,30",
                               "text2 'G2 Lv.<co=0064FF>12</co> 1ﾌﾟﾚｲ' @12,218",
                               "seb com:9 f2 @109,218", "seb com:9 f5 @117,218", "seb com:9 f0 @125,218",
                               "seb com:9 f12 @133,218", "seb com:9 f14 @104,218",
                               "image com77 @0,230",
                               "color 30,30,30",
                               "text2 'upkeep' @12,235",
                               "popclip"}));
}

TEST_F(PopupMessagesTest, BuildModeHelpLines) {
    hooks.build = true;
    // In this mode the caller's text is replaced by the prompt for an end point, with the road
    // count beside it.
    hooks.buildMode = 2;
    hooks.roads = 7;
    popups.Draw_helpMessage(g, String("ignored"), 100, context);
    EXPECT_EQ(g.Take(), (Lines{"image com77 @0,100", "color 30,30,30", "text2 '終点を選択' @12,105",
                               "text2 '<co=0065FF>7</co>ﾏｽ' @121,105 a20"}));
    hooks.buildMode = 3;
    popups.Draw_helpMessage(g, String("plain"), 100, context);  // no machine at the cursor
    EXPECT_EQ(g.Take(), (Lines{"image com77 @0,100", "color 30,30,30", "text2 'plain' @12,105"}));
    // With a machine at the cursor, the removal prompt replaces the caller's text, and the
    // machine's icon moves the text from 12 to 30.
    hooks.machine = game::PainterHooks::CursorMachine{5, String("Crane")};
    popups.Draw_helpMessage(g, String("plain"), 100, context);
    EXPECT_EQ(g.Take(), (Lines{"image com77 @0,100", "icon 6/5 @12,103", "text2 '<co=0065FF>Crane</co>を撤去します' @30,105"}));
}

TEST_F(PopupMessagesTest, EnglishStripsPickTheirFontSize) {
    hooks.english = true;
    popups.AddPopupMessage(2, String(std::string(35, 'a').c_str()), 20, 80);
    popups.DrawPopupMessage(g, 250, context);
    Lines lines = g.Take();
    // The first and last lines are the clip and its pop, so the font is pushed and popped inside
    // them.
    EXPECT_EQ(lines[1], "font 9");
    EXPECT_EQ(lines[lines.size() - 2], "popfont");
}

TEST_F(PopupMessagesTest, LimitFontSize) {
    // 10 characters: 5 x size pixels wide.
    String text("abcdefghij");
    EXPECT_EQ(PopupMessages::GetLimitFontSize(g, text, 1, 12, 8), 8);     // never fits
    EXPECT_EQ(PopupMessages::GetLimitFontSize(g, text, 100, 12, 8), 12);  // fits at once
    // Sizes are tried downwards: 12 needs 60 pixels, 11 needs 55, and 10 needs 50, which fits in
    // 51.
    EXPECT_EQ(PopupMessages::GetLimitFontSize(g, text, 51, 12, 8), 10);
    EXPECT_EQ(PopupMessages::GetLimitFontSize(g, text, 1, 8, 8), 8);
}

TEST_F(PopupMessagesTest, TheNewestMessageOfAGuestIsFoundByItsGuest) {
    popups.AddPopupMessage(2, String("plain"), 0, 80);
    popups.AddPopuupMessageLvUp(14, String(), {5});
    popups.AddPopuupMessageLvUp(13, String(), {4});
    popups.AddPopuupMessageLvUp(13, String(), {5});
    ASSERT_NE(popups.GetPopupMessage(5), nullptr);
    EXPECT_EQ(popups.GetPopupMessage(5)->ints[0], 13) << "newest first";
    // The result points into the queue itself, so it must not be kept once the queue changes.
    EXPECT_EQ(popups.GetPopupMessage(4), &popups.popupMessages_[2]);
    EXPECT_EQ(popups.GetPopupMessage(9), nullptr);
}

// Drops the digit sprites, so the expected lists cover only strips, icons and text; HasPrefix
// checks separately that digits were drawn.
Lines WithoutDigits(const Lines& lines) {
    Lines out;
    for (const auto& l : lines)
        if (l.rfind("seb ", 0) != 0) out.push_back(l);
    return out;
}

bool HasPrefix(const Lines& lines, const std::string& p) {
    for (const auto& l : lines)
        if (l.rfind(p, 0) == 0) return true;
    return false;
}

TEST_F(PopupMessagesTest, ActivityAndGuestFaceStrips) {
    // 6 pixels a character at size 12.
    popups.Draw_helpMessage_activityPUp(g, 100, {3, 0, 12}, context);
    Lines lines = g.Take();
    // The middle gain is 0, so neither its icon nor its digits appear.
    EXPECT_EQ(WithoutDigits(lines), (Lines{"image com77 @0,100", "color 30,30,30", "text2 '活動中' @12,105",
                                           "color 30,30,30", "text2 '人気' @36,105", "icon 18/2 @68,103"}));
    EXPECT_TRUE(HasPrefix(lines, "seb com:11 ")) << "the popularity gain";
    EXPECT_TRUE(HasPrefix(lines, "seb com:19 ")) << "the second icon's gain";

    popups.Draw_helpMessage2(g, String("abc"), 100, 4, {5, 0, 100, 7}, context);
    lines = g.Take();
    EXPECT_EQ(WithoutDigits(lines),
              (Lines{"image com77 @0,100", "clip @2,102 18x18", "icon 24/4 @2,102", "popclip", "color 30,30,30",
                     "text2 'abc' @30,105", "icon 18/0 @52,103", "icon 18/2 @85,103", "icon 18/3 @141,103"}));
    // A gain that would reach the strip's end is left out, and those after it.
    popups.Draw_helpMessage2(g, String(std::string(30, 'a').c_str()), 100, 4, {5, 0, 0, 7}, context);
    // Thirty characters take 180 pixels from x 30, so the first icon would start at 214. The gain
    // of 5 took 33 pixels above, and 214 + 33 = 247 passes the 240 pixel strip.
    EXPECT_FALSE(HasPrefix(g.Take(), "icon 18/"));
}

}  // namespace
}  // namespace paintertest
