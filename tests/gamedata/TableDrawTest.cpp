// The window lines of guests, activities and items, drawn through a recording painter: every
// call as a line of text, compared with the expected lines; nothing is drawn unbound.

#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "draw/Graphics.h"
#include "gamedata/TablePainter.h"

namespace tables_test {
namespace {

using tfw::String;

/// Texts are 10 pixels a unit wide; the language code is set by the test.
class RecordingPainter : public TablePainter {
public:
    // One entry for each recorded call, in call order, so a comparison checks the order of drawing
    // as well as the values.
    std::vector<std::string> lines;
    String code = "ja-JP";
    int32_t size = 12;

    // The argument is appended after a bar instead of being filled in, so the expected lines show
    // both the text that was looked up and what was passed with it.
    String LT(const String& text, const String& arg) override {
        return arg.IsNullOrEmpty() ? text : text + String("|") + arg;
    }
    String LanguageCode() override { return code; }
    // A half-width voiced kana counts as two units, the letter and its mark. 満足ﾎﾟｲﾝﾄ therefore has
    // 7 units and is 70 wide, which the expected positions below rely on.
    int32_t TextWidth(tfw::ui::Graphics&, const String& text) override { return 10 * text.Size(); }
    int32_t FontSize(tfw::ui::Graphics&) override { return size; }
    // The change is stored as well as recorded, so a later FontSize() returns the current value
    // and a restore can be seen.
    void SetFontSize(tfw::ui::Graphics&, int32_t s) override {
        size = s;
        Add("font " + std::to_string(s));
    }
    void DrawText(tfw::ui::Graphics&, const String& t, int32_t x, int32_t y, int32_t a) override {
        Add("text " + t.ToUtf8() + " " + At(x, y) + " a" + std::to_string(a));
    }
    void DrawMarkedText(tfw::ui::Graphics&, const String& t, int32_t x, int32_t y, int32_t a) override {
        Add("marked " + t.ToUtf8() + " " + At(x, y) + " a" + std::to_string(a));
    }
    void DrawIcon(tfw::ui::Graphics&, int32_t mode, int32_t index, int32_t x, int32_t y) override {
        Add("icon " + std::to_string(mode) + "/" + std::to_string(index) + " " + At(x, y));
    }
    void DrawCommonImage(tfw::ui::Graphics&, int32_t image, int32_t x, int32_t y) override {
        Add("image " + std::to_string(image) + " " + At(x, y));
    }
    void DrawCommonSeb(tfw::ui::Graphics&, int32_t seb, int32_t image, int32_t frame, int32_t x,
                       int32_t y) override {
        Add("seb " + std::to_string(seb) + "/" + std::to_string(image) + " frame " + std::to_string(frame) +
            " " + At(x, y));
    }
    void DrawCount4(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t v, int32_t style) override {
        Add("count " + std::to_string(v) + " style " + std::to_string(style) + " " + At(x, y));
    }
    void DrawPlusValue(tfw::ui::Graphics&, int32_t x, int32_t y, int64_t v, int32_t style,
                       int32_t a) override {
        Add("plus " + std::to_string(v) + " style " + std::to_string(style) + " " + At(x, y) + " a" +
            std::to_string(a));
    }
    void DrawPlusMoney(tfw::ui::Graphics&, int32_t x, int32_t y, int64_t v, int32_t style,
                       int32_t a) override {
        Add("money " + std::to_string(v) + " style " + std::to_string(style) + " " + At(x, y) + " a" +
            std::to_string(a));
    }
    void DrawPlus(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t count, int32_t set, int32_t a) override {
        Add("marks " + std::to_string(count) + " set " + std::to_string(set) + " " + At(x, y) + " a" +
            std::to_string(a));
    }

private:
    static std::string At(int32_t x, int32_t y) { return "@" + std::to_string(x) + "," + std::to_string(y); }
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

using Lines = std::vector<std::string>;

// Members are built in order: the painter first, then the binding that refers to it, and they go
// in reverse, so the binding ends while the painter still exists. The standard tables are filled
// in the constructor body, before any test changes a row.
class TableDrawTest : public TablesTest {
protected:
    TableDrawTest() { StandardTables(); }
    // Moves the lines out and leaves an empty list, so each comparison covers just the calls since
    // the previous one.
    Lines Take() { return std::exchange(painter.lines, {}); }

    RecordingPainter painter;
    ScopedTablePainter bound{painter};
    tfw::ui::Graphics g{nullptr, nullptr};
};

TEST_F(TableDrawTest, GoodFriendCount) {
    GuestData& guest = *guests[2];
    // The number drawn counts the flags that are set, not the length of the list: three false
    // flags give 0, and 43 true ones give 43.
    guest.goodFriend_appearWin_.assign(3, false);
    guest.Draw_goodFriendNum(g, 100, 50);
    EXPECT_EQ(Take(), (Lines{"count 0 style 11 @100,50"}));
    guest.goodFriend_appearWin_.assign(43, true);
    guest.Draw_goodFriendNum(g, 100, 50);
    EXPECT_EQ(Take(), (Lines{"image 223 @66,50", "count 43 style 9 @100,50", "image 224 @99,49"}));
    // The language moves image 223 from 34 to 42 pixels left of the number. Passing false as the
    // last argument drops image 224.
    painter.code = "en-US";
    guest.Draw_goodFriendNum(g, 100, 50, false);
    EXPECT_EQ(Take(), (Lines{"image 223 @58,50", "count 43 style 9 @100,50"}));
}

TEST_F(TableDrawTest, ActivityTopAndBonusLines) {
    ActivityData a;
    struct Case {
        int32_t kind;
        Lines top;
    };
    // In kind 2 the line is 70 + 30 wide plus 20 for the icon, 120 in all, centred on x 120. It
    // runs from 60 to 180: the icon at 60, the word 18 further at 78, and the tail ending at 180.
    // Kind 3 has no line and draws nothing.
    const Case cases[] = {
        {1, {"marked 宣伝活動でお店の<co=0064FF>人気</co>アップ @120,40 a2"}},
        {2, {"text を獲得 @180,40 a4", "icon 18/0 @60,38", "marked <co=0064FF>満足ﾎﾟｲﾝﾄ</co> @78,40 a1"}},
        {5, {"marked <0><co=0064FF>1ﾌﾟﾚｲ料金UP</co> @120,40 a2"}},
        {8, {"text お店を拡張します @120,40 a2"}},
        {9, {"marked <0>でお店の<co=0064FF><1></co>が上昇|活動\t活動ﾎﾟｲﾝﾄ @120,40 a2"}},
        {3, {}},
    };
    for (const Case& c : cases) {
        a.effect_ = {c.kind, 0};
        a.Draw_topWinExplain(g, 120, 40);
        EXPECT_EQ(Take(), c.top) << c.kind;
    }
    // For this language the text is drawn at size 8, and the former 12 is set again afterwards;
    // without that, whatever is drawn next would stay small.
    painter.code = "en-US";
    a.effect_ = {1, 0};
    a.Draw_topWinExplain(g, 120, 40);
    EXPECT_EQ(Take(),
              (Lines{"font 8", "marked 宣伝活動でお店の<co=0064FF>人気</co>アップ @120,40 a2", "font 12"}));

    // Bonus lines: h = (word width + 8 per digit + a gap) / 2 about the centre.
    struct Bonus {
        int32_t kind, value;
        Lines lines;
    };
    // Kind 1 with 50 is 20 + 2*8 + 32 = 68 wide, so h is 34 and the line runs from 86 to 154. The
    // gap differs by kind: 300 in kind 4 gives 20 + 24 + 30 = 74, and 1000 in kind 5 gives 50 + 32
    // + 18 = 100. A value of 0 draws nothing, even for a kind that has a line.
    const Bonus bonuses[] = {
        {1, 0, {}},
        {1, 50, {"icon 18/6 @86,38", "text 人気 @104,40 a1", "plus 50 style 11 @154,41 a4"}},
        {3, 5, {"icon 18/2 @90,38", "text 開発 @108,40 a1", "plus 5 style 19 @150,41 a4"}},
        {4, 300, {"image 273 @83,42", "text 獲得 @100,40 a1", "plus 300 style 11 @157,41 a4"}},
        {5, 1000, {"text 1ﾌﾟﾚｲ @70,40 a1", "money 1000 style 11 @170,41 a4"}},
        {9, 10, {}},
    };
    for (const Bonus& c : bonuses) {
        a.effect_ = {c.kind, c.value};
        a.Draw_bonusExplain(g, 120, 40);
        EXPECT_EQ(Take(), c.lines) << c.kind;
    }
    // The icon follows the kind alone; the value is 0 here and the icon is still drawn.
    a.effect_ = {8, 0};
    a.Draw_icon(g, 5, 6);
    EXPECT_EQ(Take(), (Lines{"icon 30/4 @5,6"}));
}

TEST_F(TableDrawTest, VacationLineLayouts) {
    ActivityData a;
    struct Case {
        int32_t kind, anchor;
        Lines lines;
    };
    // Head, word and tail widths plus 20; the line starts at x, centred on it or ending at it.
    const Case cases[] = {
        {3,
         1,
         {"text お客の @10,40 a1", "icon 19/0 @42,38", "marked <co=0064FF>ｹﾞｰﾑ</co> @60,40 a1",
          "text が上昇します @160,40 a4"}},
        {4,
         2,
         {"text お客の @55,40 a1", "icon 19/1 @87,38", "marked <co=0064FF>頭脳</co> @105,40 a1",
          "text が上昇します @185,40 a4"}},
        {9,
         4,
         {"text お店の @-120,40 a1", "icon 18/1 @-88,38", "marked <co=0064FF>活動</co> @-70,40 a1",
          "text が上昇します @10,40 a4"}},
        {10,
         1,
         {"marked <co=0064FF>満足ﾎﾟｲﾝﾄ</co> @10,40 a1", "icon 18/0 @82,38",
          "text を獲得できます @170,40 a4"}},
        {7, 2, {"text 参加者同士が仲良くなります @10,40 a2"}},
        {12, 1, {"marked <co=0064FF>お店人気</co>を獲得できます @120,40 a2"}},
        {2, 1, {}},
        {13, 1, {}},
    };
    for (const Case& c : cases) {
        a.vacationEffect_ = c.kind;
        // Centred cases other than kind 7 pass x 120, the others 10. Kind 3 is 30 + 40 + 60 + 20 =
        // 150 wide and runs from 10 to 160. Kind 4 is 130 wide, so centred it starts at 120 - 65 =
        // 55, and kind 9, also 130 wide and ending at 10, starts at -120. Kind 12 is drawn centred
        // at 120 although 10 is passed.
        a.Draw_winBtmExplain_vacation(g, c.anchor == 2 && c.kind != 7 ? 120 : 10, 40, c.anchor);
        EXPECT_EQ(Take(), c.lines) << c.kind;
    }
}

TEST_F(TableDrawTest, ItemIconAndExplanationLines) {
    ItemData& it = *items[1];
    struct Icon {
        int32_t icon;
        Lines lines;
    };
    // The icon number selects the way of drawing by its range. 150 uses an animated sprite whose
    // frame is the part above 100, hence frame 50, and 300 draws nothing.
    for (const Icon& c : {Icon{5, {"icon 3/1 @4,5"}}, Icon{150, {"seb 77/333 frame 50 @4,5"}},
                          Icon{250, {"icon 29/0 @4,5"}}, Icon{300, {}}}) {
        it.icon_ = c.icon;
        it.Draw_icon(g, 4, 5, 0);
        EXPECT_EQ(Take(), c.lines) << c.icon;
    }

    // Raises 4, 5 and 12 in entries 1 to 3 give 1, 2 and 3 marks; entry 0 is not drawn.
    it.Draw_winBtmExplain(g, 0, 60, 0);
    // Labels start 69 pixels apart, at 23, 92 and 161. The marks follow 3 pixels after the label's
    // end: 23 + 30 + 3 = 56, but 161 + 20 + 3 = 184 for the shorter word.
    EXPECT_EQ(Take(),
              (Lines{"text 面白さ @23,60 a1", "marks 1 set 11 @56,60 a1", "text 難しさ @92,60 a1",
                     "marks 2 set 11 @125,60 a1", "text 魅力 @161,60 a1", "marks 3 set 11 @184,60 a1"}));
    it.Draw_winBtmExplain2(g, 0, 60);
    EXPECT_EQ(Take(),
              (Lines{"icon 7/0 @33,58", "text 景品 @51,60 a1", "icon 18/5 @92,58",
                     "plus 2 style 11 @110,61 a1", "icon 31/0 @153,58", "money 10 style 9 @171,61 a1"}));
    // Without this type the three-part line gives way to a single sentence: an icon and 100 pixels
    // of text, 118 in all, from 61 to 179 around the centre 120.
    it.ufoItemType_ = ItemData::UFOITEMTYPE_NONE;
    it.Draw_winBtmExplain2(g, 0, 60);
    EXPECT_EQ(Take(), (Lines{"icon 40/0 @61,58", "text 開発専用アイテムです @179,60 a4"}));
    // The category is decided first: the type is still UFOITEMTYPE_NONE from the step above, yet
    // both lines now show the special-corner texts.
    it.category_ = ItemData::CATEGORY_SPCORNER;
    it.Draw_winBtmExplain(g, 0, 60, 0);
    it.Draw_winBtmExplain2(g, 0, 60);
    EXPECT_EQ(Take(), (Lines{"marked 新しい<co=0064FF>専門ｺｰﾅｰ</co>を獲得! @120,60 a2",
                             "text 専門ｺｰﾅｰを発見! @120,60 a2"}));

    // With no painter bound, the draw methods must return quietly instead of failing. Binding the
    // painter again restores what the fixture set up.
    TablePainter::Bind(nullptr);
    it.Draw_icon(g, 4, 5, 0);
    guests[0]->Draw_goodFriendNum(g, 1, 1);
    TablePainter::Bind(&painter);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace tables_test
