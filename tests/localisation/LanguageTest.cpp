/*
 * Runs the translation layer through its static functions and compares whole strings, mostly after
 * Start has chosen Japanese (0), English (1) or no fixed language (-1). One group looks up texts
 * and soft labels; another fills placeholders, where the format and its arguments are both
 * translated. Further tests follow the language code, the device locale and the hooks through
 * which core code reaches the same functions. The last ones build lookup tables from rows,
 * checking the added keys and the rejected rows, and swap tables while other threads read them.
 * The language, the pack identity and the tables are shared static state, so a test begins with
 * Start wherever its result depends on them.
 */
#include "localisation/Language.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LanguageFixture.h"
#include "core/LanguageHooks.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "localisation/LanguagePack.h"

namespace tfw {
namespace {

using testing::LanguageFixture;

class LanguageTest : public LanguageFixture {};

struct TranslateCase {
    // Printed after a failed comparison. All rows run inside one test, so without it a failure
    // would not say which rule broke.
    const char* name;
    int32_t language;
    const char* text;
    // With true, a text holding tabs is split and each field is translated by itself. With false
    // the whole text is one key, so "はい\tいいえ" comes back unchanged although both fields have a
    // translation.
    bool tabCheck;
    const char* expected;
};

// Rows with language 0 show what is done to a text even without a translation: backspaces vanish
// and a backslash becomes a yen sign. The English rows add the lookup and its fallbacks, such as a
// second attempt for a text with line feeds.
const TranslateCase kTranslateCases[] = {
    {"found in English", 1, "メッセージ", true, "Message"},
    {"Japanese keeps the source", 0, "メッセージ", true, "メッセージ"},
    {"line feed found on the second attempt", 1, "ﾌﾌﾌﾌ。\nどれにします", true, "Heh heh. Which do you want?"},
    {"carriage return and line feed as one break", 1, "ﾌﾌﾌﾌ。\r\nどれにします", true,
     "Heh heh. Which do you want?"},
    {"break tag found at once", 1, "ﾌﾌﾌﾌ。<br>どれにします", true, "Heh heh. Which do you want?"},
    {"position tag kept in front", 1, "<po=c>メッセージ", true, "<po=c>Message"},
    {"position tag without its end", 1, "<po=cメッセージ", true, "<po=cメッセージ"},
    {"position tag of the English text removed", 1,
     "画面が広くなって<br>さらに<co=60,100,200>横回転</co>も<br>可能になりました!", true,
     "The display area stream now larger and can also be viewed stream <co=3366ff>landscape mode</co>!"},
    {"decimal colour tag", 1, "おっと…<br>本部との<co=60,100,200>通信に失敗</co>してしまいました。", true,
     "Oh, dear... We <co=60,100,200>can't seem to contact</co> corporate HQ."},
    {"lower-case hexadecimal colour tag", 1,
     "おっと…<br>本部との<co=3c64c8>通信に失敗</co>してしまいました。", true,
     "Oh, dear... We <co=60,100,200>can't seem to contact</co> corporate HQ."},
    {"upper-case hexadecimal colour tag", 1,
     "おっと…<br>本部との<co=3C64C8>通信に失敗</co>してしまいました。", true,
     "Oh, dear... We <co=60,100,200>can't seem to contact</co> corporate HQ."},
    {"text table before the soft-key table", 1, "決定", true, "OK"},
    {"soft-key table when the text table lacks it", 1, "MAP", true, "Map"},
    {"empty English text", 1, "設定します", true, ""},
    {"backspace: never translated", 1, "メッセージ\b", true, "メッセージ"},
    {"backspace in Japanese", 0, "名\b前\b", true, "名前"},
    {"backslash key written with a backslash", 1, "\\100 = $1というレートです", true,
     "Note that ￥100 = ＄1."},
    {"backslash key written with a yen sign", 1, "¥100 = $1というレートです", true, "Note that ￥100 = ＄1."},
    {"backslash not found comes back as a yen sign", 1, "C:\\dir", true, "C:¥dir"},
    {"backslash in Japanese", 0, "C:\\dir", true, "C:¥dir"},
    {"colour tag lower-cased even when not found", 1, "<co=FF00AA>x</co>", true, "<co=ff00aa>x</co>"},
    {"tabs: field by field", 1, "はい\tいいえ", true, "Yes\tNo"},
    {"tabs: fields trimmed", 1, " はい \tいいえ", true, "Yes\tNo"},
    {"tabs without tabCheck", 1, "はい\tいいえ", false, "はい\tいいえ"},
    {"tabs: an empty field stays", 1, "はい\t\tいいえ", true, "Yes\t\tNo"},
    {"not found at all", 1, "見つからない", true, "見つからない"},
};

TEST_F(LanguageTest, TranslateTextFollowsTheRules) {
    for (const TranslateCase& c : kTranslateCases) {
        // The language changes from row to row, so it has to be set again before each lookup.
        Start(c.language);
        EXPECT_EQ(Language::TranslateText(c.text, c.tabCheck), String(c.expected)) << c.name;
    }
}

TEST_F(LanguageTest, TranslatedTextsTranslateToThemselves) {
    Start(1);
    // The first result goes in again as a source text. An English text that is also a key with a
    // different translation would change on the second pass and fail here.
    for (const Language::Row& row : Language::BuiltinTranslateTable()) {
        // Colour tags come back in lower case, which draws the same.
        String once = Language::TranslateText(row[0], true);
        EXPECT_EQ(StringEx::ToLowerCase(Language::TranslateText(once, true)), StringEx::ToLowerCase(once))
            << row[0];
    }
}

// The soft-key table is asked first here, the opposite of TranslateText. "決定" therefore gives
// "Confirm" where the text table gives "OK", and "確認" gives "Check" where the text table gives
// "Message".
TEST_F(LanguageTest, SoftLabels) {
    Start(1);
    EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Confirm"));
    EXPECT_EQ(Language::TranslateSoftLabel("確認"), String("Check"));
    EXPECT_EQ(Language::TranslateText("確認", true), String("Message"));
    // Null stays null and an empty string stays empty; callers can still tell the two apart.
    EXPECT_TRUE(Language::TranslateSoftLabel(nullptr).IsNull());
    EXPECT_EQ(Language::TranslateSoftLabel(""), String(""));
    Start(0);
    EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("決定"));
}

TEST_F(LanguageTest, LtReplacesPlaceholdersWithTranslatedArguments) {
    Start(1);
    // The format is looked up with "<0>" still in it, and the number is put in afterwards as
    // decimal text. Replacing first would give a key with "10" in it.
    EXPECT_EQ(Language::LT("チケットが最大の<0>枚を超えてしまいます。", int64_t{10}),
              String("You can't exceed 10 tickets."));
    // The argument is translated too: "名前" becomes "Name" before it stands in the English
    // sentence.
    EXPECT_EQ(Language::LT("<0>を入力して下さい", "名前"), String("Please enter a Name."));
    EXPECT_EQ(Language::LT("メッセージ", ""), Language::TranslateText("メッセージ", true));
    EXPECT_EQ(Language::LT("メッセージ", nullptr), String("Message"));
    EXPECT_EQ(Language::LT("<0>", int64_t{-5}), String("-5"));
    // The first step brings in "<1>", the second replaces it.
    EXPECT_EQ(Language::LT("<0>", "<1>\tsecond"), String("second"));
    // A placeholder without an argument stays; an empty argument counts.
    EXPECT_EQ(Language::LT("<0>:<1>:<2>", "a\t"), String("a::<2>"));
    Start(0);
    // In Japanese neither the format nor the argument is translated, but the placeholder is still
    // filled.
    EXPECT_EQ(Language::LT("<0>を入力して下さい", "名前"), String("名前を入力して下さい"));
}

TEST_F(LanguageTest, LanguageCodeAndLayout) {
    Start(1);
    EXPECT_EQ(Language::GetLanguageCode(), String("en-US"));
    EXPECT_EQ(Language::GetFolder(), String("English.lproj"));
    EXPECT_FALSE(Language::IsJapaneseStyleTextLayout());
    Start(0);
    EXPECT_EQ(Language::GetLanguageCode(), String("ja-JP"));
    EXPECT_EQ(Language::GetFolder(), String("Japanese.lproj"));
    EXPECT_TRUE(Language::IsJapaneseStyleTextLayout());

    // Start(0) is still in force for these rows, and yet "en-US" must give false: the layout
    // follows the pack's code, not the language number. "JA-JP" shows that case does not matter to
    // the layout, while the code itself is returned as it was given.
    const std::pair<const char*, bool> codes[] = {{"ja-JP", true}, {"JA-JP", true}, {"zh-TW", true},
                                                  {"th-TH", true}, {"ar-EG", true}, {"en-US", false},
                                                  {"ko-KR", false}};
    for (auto [code, japaneseStyle] : codes) {
        LanguagePack::SetIdentity(code, "t", "a");
        EXPECT_EQ(Language::GetLanguageCode(), String(code));
        EXPECT_EQ(Language::IsJapaneseStyleTextLayout(), japaneseStyle) << code;
    }
}

TEST_F(LanguageTest, DeviceLocaleDecidesOnceWhenTheBuildLeavesItOpen) {
    // A bare "ja" counts as Japanese, but "ja-US" does not: when a region is present it has to fit
    // as well.
    const std::pair<const char*, int32_t> locales[] = {{"ja-JP", 0}, {"ja", 0}, {"ja-US", 1}, {"fr-FR", 1}};
    for (auto [locale, expected] : locales) {
        SetDeviceLocale(locale);
        // Each round needs a new Start, because a choice once made is kept and the next locale
        // would otherwise have no effect.
        Start(-1);
        EXPECT_EQ(Language::Get(), expected) << locale;
    }
    SetDeviceLocale("ja-JP");
    Start(-1);
    EXPECT_TRUE(Language::Japanese());
    SetDeviceLocale("en-US");
    EXPECT_TRUE(Language::Japanese());  // the first answer stays
    // A forced language replaces even a choice that has already been made from the locale.
    Language::SetPriorityLanguage(1);
    EXPECT_TRUE(Language::English());
    EXPECT_EQ(Language::Get(JLocale::JAPAN), 1);  // the forced language wins over any locale
}

TEST_F(LanguageTest, HooksServeCoreAndDraw) {
    Start(1);
    // This must run before InstallHooks: without it, the hook gives the text back untranslated
    // even though the language is English.
    EXPECT_EQ(LanguageHooks::TranslateText("メッセージ", true), String("メッセージ"));  // neutral before
    Language::InstallHooks();
    EXPECT_EQ(LanguageHooks::TranslateText("メッセージ", true), String("Message"));
    EXPECT_EQ(LanguageHooks::LT("<0>を入力して下さい", "名前"), String("Please enter a Name."));
    // Replace lives in core and knows the language only through the hooks, so "Message!" shows
    // that its argument passed through them.
    EXPECT_EQ(util::StringUtil::Replace("<0>!", "メッセージ"), String("Message!"));
    EXPECT_EQ(LanguageHooks::GetFolder(), String("English.lproj"));
    // The hooks are not installed again after this change, so they have to ask for the current
    // identity on each of the next two calls.
    LanguagePack::SetIdentity("zh-TW", "t", "a");
    EXPECT_EQ(LanguageHooks::GetLanguageCode(), String("zh-TW"));
    EXPECT_TRUE(LanguageHooks::IsJapaneseStyleTextLayout());
    // The configuration's site URL follows the display language.
    Config::Init(nullptr);
    EXPECT_TRUE(Config::URL_SITE.Contains(u"/android/en/")) << Config::URL_SITE;
    Language::SetPriorityLanguage(0);
    // The URL is checked only after another Init, which builds it for the language now in force.
    Config::Init(nullptr);
    EXPECT_FALSE(Config::URL_SITE.Contains(u"/en/")) << Config::URL_SITE;
}

// Takes the rows by value because MakeTextTable changes them in place. The changed copy is
// dropped, so tests that look at the rows themselves call MakeTextTable directly.
Language::LookupTable Build(Language::RowTable rows) {
    return Language::MakeTextTable(rows);
}

// Lists the keys bucket by bucket, in row order within each. The comparisons below therefore fix
// the order of the variant rows as well as their text.
std::vector<String> KeysOf(const Language::LookupTable& table) {
    std::vector<String> keys;
    for (const auto& bucket : table) {
        for (const Language::Row& row : bucket)
            keys.push_back(row[0]);
    }
    return keys;
}

TEST_F(LanguageTest, MakeTextTableAddsVariantRows) {
    Start(1);
    Language::RowTable rows = {{"～<co=3C64C8>色</co>", "T"}};
    auto table = Build(rows);
    // One row gives three keys: the tag in lower-case hexadecimal, the same tag in decimal (3c is
    // 60, 64 is 100, c8 is 200), and the decimal form again with the other wave character in
    // front.
    EXPECT_EQ(KeysOf(table), (std::vector<String>{"～<co=3c64c8>色</co>", "～<co=60,100,200>色</co>",
                                                  "〜<co=60,100,200>色</co>"}));
    Language::SetTextTable(Language::RowTable{{"～<co=3C64C8>色</co>", "T"}});
    // The upper-case tag is no key of the table; it is found because the lookup lower-cases the
    // tag in the same way as the table does.
    EXPECT_EQ(Language::TranslateText("～<co=3C64C8>色</co>", true), String("T"));
    EXPECT_EQ(Language::TranslateText("～<co=60,100,200>色</co>", true), String("T"));
    EXPECT_EQ(Language::TranslateText("〜<co=60,100,200>色</co>", true), String("T"));
    // The other wave character is combined only with the decimal tag, so this mix has no row and
    // comes back as it went in.
    EXPECT_EQ(Language::TranslateText("〜<co=3c64c8>色</co>", true), String("〜<co=3c64c8>色</co>"));

    // An unclosed tag: the variant has the tag in decimal and its closing tag.
    auto open = Build({{"<co=3c64c8>開く", "O"}});
    EXPECT_EQ(KeysOf(open), (std::vector<String>{"<co=3c64c8>開く", "<co=60,100,200>開く</co>"}));

    // Rows are changed in place: keys normalised, position tags gone, backslashes as yen signs.
    Language::RowTable changed = {{"<co=1,2,300>a\\b", "<po=c><co=1>t\\"}};
    Language::MakeTextTable(changed);
    // Each component is written with at least two hexadecimal digits and is not cut to a byte: 1
    // gives 01, 2 gives 02 and 300 gives 12c, seven digits in all.
    EXPECT_EQ(changed[0][0], String("<co=010212c>a¥b"));
    // The translation loses its position tag and gains the missing closing tag, which the key
    // above does not get.
    EXPECT_EQ(changed[0][1], String("<co=1>t¥</co>"));
}

TEST_F(LanguageTest, MakeTextTableRejectsMalformedRows) {
    Start(1);
    const Language::RowTable bad[] = {
        {{"<co=abc>x", "t"}},              // hexadecimal tag of fewer than six digits
        {{"<co= ,1,2>x", "t"}},            // a component of white space only
        {{"<co=99999999999,1,2>x", "t"}},  // a component too large for an int
        {{}},                              // a row without entries
        {{"only a key"}},                  // no translation outside Japanese
    };
    for (const auto& rows : bad) {
        // The list is const and MakeTextTable writes into its argument, so each attempt needs a
        // copy.
        Language::RowTable copy = rows;
        EXPECT_THROW(Language::MakeTextTable(copy), std::exception) << ::testing::PrintToString(rows.size());
    }
    Start(0);
    Language::RowTable keyOnly = {{"only a key"}};
    // Japanese never needs the translation, so a lone key is accepted. It has no tag or wave
    // character, so no variant joins it.
    EXPECT_EQ(KeysOf(Language::MakeTextTable(keyOnly)).size(), 1u);
}

// Missing closing tags are added at the end, first opened first closed: "<co=1>a<si=2>b" gets
// "</co></si>", not the nested order. Tags are counted by kind, so two "<co>" with one "</co>"
// gain one more. A closing tag without an opening one stays, and "<po>" needs none.
TEST_F(LanguageTest, AdjustMacroScopeClosesInOpeningOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"<co=1>a<si=2>b", "<co=1>a<si=2>b</co></si>"},
        {"<co=1>a</co><st=2>b", "<co=1>a</co><st=2>b</st>"},
        {"<co=1><co=2>a</co>", "<co=1><co=2>a</co></co>"},
        {"</si>a", "</si>a"},
        {"<po=c>a", "<po=c>a"},
    };
    for (auto [src, expected] : cases)
        EXPECT_EQ(Language::AdjustMacroScope(src), String(expected)) << src;
}

TEST_F(LanguageTest, LookupsSeeWholeTablesWhileTheyAreReplaced) {
    Start(1);
    std::atomic<bool> stop{false};
    // Four threads add to this, so it has to be atomic; it is compared only after they have all
    // been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                String r = Language::TranslateText("メッセージ", true);
                // "A" and "B" come from the replaced tables and "Message" from the built-in one.
                // The untranslated source would mean a lookup met a table that was missing or half
                // filled.
                if (r != "A" && r != "B" && r != "Message") ++wrong;
                String s = Language::TranslateSoftLabel("決定");
                if (s != "X" && s != "Confirm") ++wrong;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        Language::SetTextTable(Language::RowTable{{"メッセージ", i % 2 ? "A" : "B"}, {"他", "o"}});
        Language::SetSoftLabelTable(Language::RowTable{{"決定", "X"}});
        // Clearing brings the built-in rows back rather than leaving nothing, which is why the
        // readers accept "Message" and "Confirm". The different steps, 3 and 5, mix replaced and
        // built-in tables in changing combinations.
        if (i % 3 == 0) Language::ClearTextTable();
        if (i % 5 == 0) Language::ClearSoftLabelTable();
    }
    // The readers loop until they see this, so it must be set before the joins or they would never
    // return.
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace tfw
