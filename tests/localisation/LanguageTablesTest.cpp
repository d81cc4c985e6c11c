#include <gtest/gtest.h>

#include <set>

#include "LanguageFixture.h"
#include "localisation/BuiltinTextTable.h"
#include "localisation/Language.h"

namespace tfw {
namespace {

using testing::LanguageFixture;

class LanguageTablesTest : public LanguageFixture {};

std::span<const uint8_t> ByteSpan(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST_F(LanguageTablesTest, TableFilesGiveRowsOfTwoFieldsOrMore) {
    // A final line break, a blank line and a line without a tab give no rows; they used to give
    // rows that broke the table setting and every later soft-key lookup.
    auto rows = Language::ParseTableRows(ByteSpan("a\tA\n\nno tab\nb\t\tB\r\nc\\nd\tC\\n\n"), false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Language::Row{"a", "A"}));
    EXPECT_EQ(rows[1], (Language::Row{"b", "", "B\r"}));  // empty fields count, "\r" stays
    EXPECT_EQ(rows[2], (Language::Row{"c\\nd", "C\\n"}));
    auto text = Language::ParseTableRows(ByteSpan("c\\nd\tC\\n\n"), true);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0], (Language::Row{"c\nd", "C\n"}));
}

TEST_F(LanguageTablesTest, GameTablesComeFirst) {
    for (int32_t language : {0, 1}) {
        Start(language);
        Language::SetTextTable(
            Language::ParseTableRows(ByteSpan("メッセージ\tGame message\nA\\nB\tAB\n"), true));
        Language::SetSoftLabelTable(Language::ParseTableRows(ByteSpan("決定\tPick\nC:\\x\tDrive\n"), false));
        EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Game message")) << language;
        EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Pick")) << language;
        // A game key with "\n" matches a line feed, not "<br>".
        EXPECT_EQ(Language::TranslateText("A\nB", true), String("AB"));
        EXPECT_EQ(Language::TranslateText("A<br>B", true), String("A<br>B"));
        // A soft-key entry with a backslash is matched by a label written with "¥".
        EXPECT_EQ(Language::TranslateSoftLabel("C:¥x"), String("Drive"));
    }
    // Outside Japanese a key written with "\t" matches a source text with a tab there.
    Start(1);
    Language::SetTextTable(Language::ParseTableRows(ByteSpan("左\\t右\tLeft and right\n"), true));
    EXPECT_EQ(Language::TranslateText("左\t右", true), String("Left and right"));

    Language::ClearTextTable();
    Language::ClearSoftLabelTable();
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Message"));
    EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Confirm"));
}

TEST_F(LanguageTablesTest, ShortRowsHandedInAreDropped) {
    Start(1);
    Language::SetSoftLabelTable(Language::RowTable{{}, {"only"}, {"決定", "Pick"}});
    Language::SetTextTable(Language::RowTable{{"only"}, {}, {"メッセージ", "Game"}});
    EXPECT_EQ(Language::TranslateSoftLabel("only"), String("only"));
    EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Pick"));
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Game"));
    // A bad colour tag fails the setting and leaves no game text table.
    EXPECT_THROW(Language::SetTextTable(Language::RowTable{{"<co=12>x", "y"}}), std::exception);
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Message"));
}

// The generated tables against what the source rows say of themselves.
TEST_F(LanguageTablesTest, BuiltinTablesAreComplete) {
    Start(1);
    auto text = BuiltinTextTable::Translate();
    auto soft = BuiltinTextTable::SoftLabel();
    EXPECT_EQ(text.size(), 285u);
    EXPECT_EQ(soft.size(), 93u);
    std::set<std::u16string> textKeys, softKeys;
    for (const BuiltinRow& r : text)
        EXPECT_TRUE(textKeys.insert(r.key).second) << String(r.key);
    for (const BuiltinRow& r : soft)
        EXPECT_TRUE(softKeys.insert(r.key).second) << String(r.key);
    size_t shared = 0;
    for (const auto& k : softKeys)
        shared += textKeys.count(k);
    EXPECT_EQ(shared, 14u);

    size_t spaceEnds = 0, ideographic = 0, empty = 0, twoSpaces = 0;
    for (const BuiltinRow& r : text) {
        std::u16string_view key = r.key, value = r.text;
        spaceEnds += key.ends_with(u' ');
        ideographic += value.find(u'\u3000') != std::u16string_view::npos ||
                       key.find(u'\u3000') != std::u16string_view::npos;
        empty += value.empty();
        twoSpaces += key.find(u"<0>  ") != std::u16string_view::npos &&
                     value.find(u"<0>  ") != std::u16string_view::npos;
    }
    EXPECT_EQ(spaceEnds, 2u);
    EXPECT_EQ(ideographic, 2u);
    EXPECT_EQ(empty, 1u);
    EXPECT_EQ(twoSpaces, 1u);
    EXPECT_EQ(String(text[0].text).View().substr(0, 6), u"<po=c>");
    // A row whose key holds the separator " / " and a backslash (a yen sign outside Japanese).
    EXPECT_EQ(Language::TranslateText("システムの都合上 / | < > \\ は使えません", true),
              String("Do not use: / | < > ¥"));
}

}  // namespace
}  // namespace tfw
