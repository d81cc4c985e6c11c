// TextLayout: the mark-up, line breaking by words and by characters, alignment, fitting and the
// typewriter's length.
#include "draw/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextFixture.h"
#include "core/Exception.h"
#include "draw/Graphics.h"

namespace drawtest {
namespace {

using tfw::String;
using tfw::TextLayout;
using tfw::ui::Graphics;

constexpr int32_t kBlack = Graphics::BLACK;
constexpr int32_t kRed = static_cast<int32_t>(0xFFFF0000u);

struct Piece {
    std::string text;
    float x, y;
    int32_t color;
    friend bool operator==(const Piece&, const Piece&) = default;
};
std::ostream& operator<<(std::ostream& out, const Piece& r) {
    return out << "{\"" << r.text << "\" " << r.x << "," << r.y << " " << std::hex << r.color << std::dec
               << "}";
}

class TextLayoutTest : public TextTest {
protected:
    // A 12 px layout without auto-scale in a box (-1: none).
    std::unique_ptr<TextLayout> Make(float w, float h, const char* text, int32_t lineSpace = 0) {
        auto l = std::make_unique<TextLayout>(false, true);
        l->SetSize(w, h);
        l->SetLineSpace(lineSpace);
        l->SetFontSize(12);
        l->SetText(String(text));
        return l;
    }
    static std::vector<Piece> Runs(const TextLayout& l) {
        std::vector<Piece> out;
        for (const auto& b : l.GetTextBlocks())
            if (!b->isPictograph_ && !b->text_.IsNullOrEmpty())
                out.push_back(Piece{b->text_.ToUtf8(), b->x_, b->y_, b->color_});
        return out;
    }
    static std::vector<std::string> Lines(const TextLayout& l) {
        std::vector<std::string> lines;
        float y = -1e9f;
        for (const auto& b : l.GetTextBlocks()) {
            if (b->text_.IsNullOrEmpty()) continue;
            if (b->y_ != y) lines.emplace_back(), y = b->y_;
            lines.back() += b->text_.ToUtf8();
        }
        return lines;
    }
};

TEST_F(TextLayoutTest, TagsMakeRunsOfColourWithoutNesting) {
    EXPECT_EQ(
        Runs(*Make(-1, -1, "abc<co=ff0000>def</co>ghi")),
        (std::vector<Piece>{
            {"abc", 0, 0, kBlack}, {"def", W("abc", 12), 0, kRed}, {"ghi", W("abcdef", 12), 0, kBlack}}));
    struct Case {
        const char* text;
        int32_t color;  // of the first run that follows the tags
    } colours[] = {
        {"<co=255,128,0>x", static_cast<int32_t>(0xFFFF8000u)},
        {"<co=255>x", static_cast<int32_t>(0xFF000255u)},
        {"<co=1ff0000>x", kRed},
        {"<co=zz>x", kBlack},
        {"<co=0,0,0,9>x", kBlack},
        {"<co=ff0000><co=00ff00>x", static_cast<int32_t>(0xFF00FF00u)},
    };
    for (const Case& c : colours) {
        auto l = Make(-1, -1, c.text);
        ASSERT_EQ(Runs(*l).size(), 1u) << c.text;
        EXPECT_EQ(Runs(*l)[0].color, c.color) << c.text;
    }
    auto nested = Runs(*Make(-1, -1, "<co=ff0000><co=00ff00>a</co>b"));
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[1].color, kBlack) << "a closing tag restores the default, not the outer tag";
    EXPECT_THROW(Make(-1, -1, "<co=1a,2,3>x"), tfw::FormatException);
    // The failure leaves the switches as they were.
    EXPECT_FALSE(tfw::Font::LT_DISABLE_TEXTLAYOUT);
    EXPECT_FALSE(Graphics::PeekAutoTextLayout());
}

TEST_F(TextLayoutTest, UnknownTagsShowAndFarClosingBracketsDropTheOpeningOne) {
    const std::string forty(40, 'x');
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"a<b", "a<b"},
        {"a<xyz>b", "a<xyz>b"},
        {"a<co>b", "a<co>b"},
        {"a<" + forty + ">", "a" + forty + ">"},
        {"a<br>b", "a|b"},
        {"a\r\nb", "a|b"},
        {"<st=1>a</st><bl=3>b</bl><bo=ff>c</bo><po=l>d", "abcd"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& line : Lines(*Make(-1, -1, c.text.c_str())))
            joined += (joined.empty() ? "" : "|") + line;
        EXPECT_EQ(joined, c.shown) << c.text;
    }
    auto l = Make(-1, -1, "<st=1>a</st><bl=3>b</bl><bo=ff>c</bo>d<st=9>e");
    const auto& b = l->GetTextBlocks();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0]->font_->GetStyle(), tfw::Font::STYLE_BOLD);
    EXPECT_EQ(b[1]->font_->GetStyle(), tfw::Font::STYLE_PLAIN);
    EXPECT_EQ(b[1]->blink_, 3);
    EXPECT_EQ(b[2]->blink_, 0);
    EXPECT_EQ(b[2]->borderColor_, static_cast<int32_t>(0xFF0000FFu));
    EXPECT_EQ(b[3]->borderColor_, -1);
    EXPECT_EQ(b[4]->font_->GetStyle(), tfw::Font::STYLE_PLAIN) << "a style outside 0..2 keeps the style";
}

TEST_F(TextLayoutTest, LinesBreakAtExplicitBreaksAndBetweenWords) {
    // An explicit break: the second line's top is the first line's height plus the line space.
    auto two = Runs(*Make(-1, -1, "ab<br>cd", 3));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], (Piece{"cd", 0, 12 + 3, kBlack}));

    // Words wrap before the word that would cross the box (spaces measure as '.').
    const float box = W("one.two", 12) + 1;
    EXPECT_EQ(Lines(*Make(box, -1, "one two three four")),
              (std::vector<std::string>{"one two", "three ", "four"}));
    // A word wider than the box is the only one split between characters, wherever it stands.
    EXPECT_EQ(Lines(*Make(W("abc", 12), -1, "abcdefg i")), (std::vector<std::string>{"abc", "def", "g i"}));
    EXPECT_EQ(Lines(*Make(W("ab.abc", 12) + 1, -1, "ab abcdefghi cd ef")),
              (std::vector<std::string>{"ab ", "abcdef", "ghi cd ", "ef"}));
    // A hyphen ends a word: the line breaks after it, never inside the parts.
    EXPECT_EQ(Lines(*Make(W("the.rank-", 12) + 1, -1, "the rank-up test")),
              (std::vector<std::string>{"the rank-", "up test"}));
    EXPECT_EQ(Lines(*Make(W("rank-", 12) + 1, -1, "rank-up")), (std::vector<std::string>{"rank-", "up"}));
    // A space that ends a full line is dropped; a long word at a line's start stays on that line
    // and breaks between characters (no empty line before it).
    auto longWord = Runs(*Make(W("abcd", 12), -1, "abcd efghijkl"));
    ASSERT_GE(longWord.size(), 2u);
    EXPECT_EQ(longWord[0].text, "abcd");
    EXPECT_EQ(longWord[1].y, 12);
    EXPECT_EQ(longWord[1].text.front(), 'e');
    // A character that ends exactly at the box edge stays; a box a little narrower breaks.
    EXPECT_EQ(Lines(*Make(W("ab", 12), -1, "abc")), (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(Lines(*Make(W("ab", 12) - 0.25f, -1, "abc")), (std::vector<std::string>{"a", "bc"}));
    // Words are found in the text shown: a source without spaces translated into a spaced one.
    tfw::LanguageHooks::SetTranslateText([](const String& text, bool) {
        return text == String(u"一二三四") ? String("one two three four") : text;
    });
    EXPECT_EQ(Lines(*Make(box, -1, "一二三四")), (std::vector<std::string>{"one two", "three ", "four"}));
    tfw::LanguageHooks::Reset();
    SetLanguage("en-US", false);
    // Without multi-line only explicit breaks count.
    auto one = std::make_unique<TextLayout>(false, true);
    one->SetSize(10, -1);
    one->SetMultiLine(false);
    one->SetText(String("abcdef\ngh"));
    EXPECT_EQ(Lines(*one), (std::vector<std::string>{"abcdef", "gh"}));
}

TEST_F(TextLayoutTest, JapaneseStyleBreaksBetweenAnyCharactersAndKeepsSpaces) {
    SetLanguage("ja-JP", true);
    // Ideographs are one em wide: a 36 px box holds three at 12 px.
    EXPECT_EQ(Lines(*Make(36, -1, "日本語文字列表示")),
              (std::vector<std::string>{"日本語", "文字列", "表示"}));
    // A space that begins a line keeps its width.
    auto l = Make(24, -1, "日本 語");
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"日本", " 語"}));
    // Every character breaks in a 1 px box, spaces included (a spaced language drops the space).
    EXPECT_EQ(Lines(*Make(1, -1, "ab cd")).size(), 5u);
    SetLanguage("en-US", false);
    EXPECT_EQ(Lines(*Make(1, -1, "ab cd")).size(), 4u);
    SetLanguage("ja-JP", true);
    // A surrogate pair is never split between lines.
    auto pair = Make(13, -1, "日\U00020B9F\U00020B9F");
    for (const auto& b : pair->GetTextBlocks()) {
        const String& t = b->text_;
        if (t.Size() > 0) {
            EXPECT_FALSE(t[t.Size() - 1] >= 0xD800 && t[t.Size() - 1] <= 0xDBFF) << t;
        }
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBoxAndSizesCentreRuns) {
    // <po=cm> in 100 x 50: each line centred, the whole text in the middle.
    auto l = Make(100, 50, "<po=cm>ab<br>abcd");
    auto runs = Runs(*l);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].x, 50 - W("ab", 12) / 2);
    EXPECT_FLOAT_EQ(runs[1].x, 50 - W("abcd", 12) / 2);
    EXPECT_FLOAT_EQ(runs[0].y, (50 - 24) / 2.0f);
    EXPECT_FLOAT_EQ(runs[1].y, (50 - 24) / 2.0f + 12);
    // A text taller than the box stays at the top.
    EXPECT_FLOAT_EQ(Runs(*Make(100, 20, "<po=b>a<br>b<br>c"))[0].y, 0);
    // Right alignment by the anchor; without a box the text ends at x = 0.
    auto right = std::make_unique<TextLayout>(false, true);
    right->SetAnchor(Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_BOTTOM);
    right->SetFontSize(12);
    right->SetText(String("abc"));
    EXPECT_EQ(Runs(*right)[0], (Piece{"abc", -W("abc", 12), -12, kBlack}));

    // <si=2> makes the line 30 px high and centres the 12 px runs in it.
    auto sized = Runs(*Make(-1, -1, "ab<si=2>CD</si>ef"));
    ASSERT_EQ(sized.size(), 3u);
    EXPECT_FLOAT_EQ(sized[0].y, 9);
    EXPECT_FLOAT_EQ(sized[1].y, 0);
    EXPECT_FLOAT_EQ(sized[2].y, 9);
    EXPECT_FLOAT_EQ(sized[2].x, W("ab", 12) + W("CD", 30));
    EXPECT_EQ(Make(-1, -1, "ab<si=2>CD")->GetHeight(), 30);
}

TEST_F(TextLayoutTest, HostileSizesStayInRange) {
    auto l = Make(200, 50, "<si=2147483647>x<si=-2147483647>y<br>z", 7);
    EXPECT_EQ(l->GetTextBlocks().front()->font_->GetHeight(), 1 << 20);
    tfw::ui::Graphics g;
    g.ResetRender();
    l->Flush();
    l->Draw(g, 0, 0);  // the engine clamps the glyphs; nothing overflows on the way
    Graphics::EndGUIGroup();
}

TEST_F(TextLayoutTest, AutoScaleShrinksUntilTheTextFits) {
    // Two lines in a box one line high: shrink a pixel at a time, then take the text's height.
    TextLayout l(true, true);
    l.SetSize(200, 12);
    l.SetFontSize(12);
    l.SetText(String("first<br>second"));
    EXPECT_EQ(l.GetRenderingFontSize(), 6) << "12 px lines: 2 x 6 fit 12 + 1";
    EXPECT_EQ(l.GetHeight(), 12);
    EXPECT_EQ(l.GetFont().GetHeight(), 12) << "the next text starts from the unshrunk size";
    l.SetText(String("a<br>b<br>c<br>d<br>e<br>f<br>g<br>h<br>i<br>j<br>k<br>l<br>m<br>n"));
    EXPECT_EQ(l.GetRenderingFontSize(), 1) << "down to 1 px at most";
    EXPECT_FLOAT_EQ(l.GetBoxHeight(), static_cast<float>(l.GetHeight())) << "then the box grows to the text";

    // One line: shrink until the width fits.
    TextLayout line(true, true);
    line.SetSize(W("abcdef", 10), 12);
    line.SetMultiLine(false);
    line.SetFontSize(12);
    line.SetText(String("abcdef"));
    EXPECT_LE(line.GetTextWidthF(), W("abcdef", 10));
    EXPECT_LE(line.GetRenderingFontSize(), 10);

    // A global scale above 100 cannot make the shrinking loop grow the font.
    tfw::Font::SetScale(150);
    TextLayout grows(true, true);
    grows.SetSize(50, 5);
    grows.SetFontSize(12);
    grows.SetText(String("a<br>b"));
    EXPECT_GE(grows.GetBoxHeight(), 5);
}

TEST_F(TextLayoutTest, LengthSpeedPicturesAndColourTagRemoval) {
    auto l = Make(-1, -1, "ab<pic=star>cde");
    EXPECT_EQ(l->GetLength(), 6) << "a picture counts one character";
    int pictures = 0;
    for (const auto& b : l->GetTextBlocks())
        if (b->isPictograph_) {
            ++pictures;
            EXPECT_EQ(b->width_, 0.0f) << "not registered: no width";
        }
    EXPECT_EQ(pictures, 1);

    TextLayout speed;
    speed.SetSpeed(1000);
    EXPECT_EQ(speed.GetSpeed(), 1500);
    SetLanguage("ja-JP", true);
    speed.SetSpeed(1000);
    EXPECT_EQ(speed.GetSpeed(), 1000);

    struct Case {
        const char* text;
        const char* removed;
    } cases[] = {{"a<co=ff0000>b</co>c", "abc"},
                 {"<co=255,0,0>x<co=>y", "x<co=>y"},
                 {"<co=a-b>x</co", "<co=a-b>x</co"},
                 {"<bo=ff>x</bo>", "<bo=ff>x</bo>"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextLayout::RemoveColorTag(String(c.text)), String(c.removed)) << c.text;
    EXPECT_EQ(Make(-1, -1, "")->GetTextBlocks().size(), 0u);
    EXPECT_EQ(Make(-1, -1, nullptr)->GetText(), String(""));
    EXPECT_EQ(Make(-1, -1, nullptr)->GetRenderingFontSize(), -1);
}

}  // namespace
}  // namespace drawtest
