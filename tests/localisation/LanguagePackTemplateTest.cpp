/*
 * Builds translation templates from packaged template files through LanguagePack and compares the
 * resulting text exactly, including the formulas the optimiser writes in place of repeated texts.
 * Make runs the whole path, from template file to output name, data and optional copy, while other
 * tests call OptimizeLanguagePack, ReadLangPackRecords or NameElement directly. The outcome
 * depends on shared state: the packaged files, the device locale given to Restart, Config::DEBUG,
 * the loaded pack and the TovraBase instance. Each test therefore puts its files and state in
 * place before it asks for a template.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LanguageAssets.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "services/LanguageAnswers.h"
#include "services/TovraBase.h"

namespace tfw {
namespace {

using testing::LanguageAssetsFixture;

// The header lines a template starts with when no other pack supplies its own. There is no final
// line break, because in the expected texts each record brings its own leading "\n".
std::string Header(const char* title, const char* code) {
    return std::string("\"@title\",\"") + title + "\"\n\"@language\",\"" + code +
           "\"\n\"@scale\",\"auto\"\n\"@appli\",\"88 - Do not change\"\n\"@version\",\"1.04 - Do not "
           "change\"\n"
           "\"@author\",\"Your Name\"";
}

class LanguagePackTemplateTest : public LanguageAssetsFixture {
protected:
    // DEBUG is cleared because it makes the template show the loaded pack instead of the template
    // file's texts.
    void SetUp() override {
        LanguageAssetsFixture::SetUp();
        Restart("en-US");
        Config::DEBUG = false;
    }

    struct Template {
        std::string file, data, copy;
    };
    // The 104 appears in the header as version 1.04. A null copy is turned into "<null>" so that a
    // comparison can tell it from an empty one.
    static Template Make(bool japanese, bool separate = false) {
        String file, data, copy;
        LanguagePack::MakeLangPackTemplate(japanese, 104, file, data, copy, separate);
        return {file.ToUtf8(), data.ToUtf8(), copy.IsNull() ? "<null>" : copy.ToUtf8()};
    }
};

TEST_F(LanguagePackTemplateTest, JapaneseTemplate) {
    // Numbers are padded to at least five digits, and 123456 keeps its six. Quotes are doubled and
    // nested tags are stripped. Records 20 and 21 have no text left and are not written. The last
    // line has no number, so it becomes a second segment of 123456.
    Packaged("language_pack_template_ja.txt",
             "7,text,0-1,アイテム1\r\n"
             "8,text,1-1,アイテム2\n"
             "9,text,2-1,\"引用\"です\n"
             "1234,text,3-1,<po=c><po=d>入れ子</po></po>\n"
             "20,text,4-1,<po=c></po>\n"
             "21,text,5-1,\n"
             "123456,text,6-1,十二\n"
             ",,,続き\n");
    Template t = Make(true);
    EXPECT_EQ(t.file, "output_ja.csv");
    EXPECT_EQ(t.data, Header("日本語", "ja-JP") +
                          "\n\"#00007\",\"アイテム1\""
                          "\n\"#00008\",\"=MID(#00007,1,-1)&'2'\""
                          "\n\"#00009\",\"\"\"引用\"\"です\""
                          "\n\"#01234\",\"入れ子\""
                          "\n\"#123456\",\"十二\""
                          "\n,\"続き\"");
    EXPECT_EQ(t.copy, "<null>");
}

TEST_F(LanguagePackTemplateTest, TheOptimiserGroupsTextsByTheirTrailingPart) {
    // The split puts digits, a sign with its digits, or a Roman numeral character into the
    // trailing part, and texts are grouped by what stands before it. MID's negative argument cuts
    // the first text's trailing part, so "+1" needs -2 and "1" needs -1; with nothing to cut the
    // argument is left out. Equal texts become a plain reference, except "12", which leaves no
    // text in front to group by.
    const struct {
        const char* first;
        const char* second;
        const char* expected;  // the second record's text
    } cases[] = {
        {"Item1", "Item2", "=MID(#00001,1,-1)&'2'"},
        {"Item", "Item2", "=MID(#00001,1)&'2'"},  // the "2" stays
        {"Item", "Item", "=#00001"},
        {"ItemⅡ", "ItemⅢ", "=MID(#00001,1,-1)&'Ⅲ'"},
        {"Power+1", "Power-1", "=MID(#00001,1,-2)&'-1'"},
        {"Item1", "Other2", "Other2"},
        {"12", "12", "12"},  // nothing left to group by
    };
    for (const auto& c : cases) {
        const std::string tmpl = std::string("1,text,0-1,") + c.first + "\n2,text,1-1," + c.second + "\n";
        const std::string obj =
            "\"@title\",\"x\"\n\"#00001\",\"" + std::string(c.first) + "\"\n\"#00002\",\"" + c.second + "\"";
        String footer, original, copy;
        LanguagePack::OptimizeLanguagePack(String(obj.c_str()), String(tmpl.c_str()), footer, original, copy,
                                           false);
        EXPECT_EQ(original.ToUtf8(), "\"@title\",\"x\"\n\"#00001\",\"" + std::string(c.first) +
                                         "\"\n\"#00002\",\"" + c.expected + "\"")
            << c.first << " " << c.second;
        // The footer stays null because no other application contributed a translation.
        EXPECT_TRUE(footer.IsNull());
        EXPECT_EQ(copy, String(""));
    }
    // Records of two source segments are never formulas.
    String footer, original, copy;
    // Item1 and Item2 alone would be grouped, so the unchanged result comes from the second
    // segments.
    const String obj = "\"@title\",\"x\"\n\"#00001\",\"Item1\"\n,\"a\"\n\"#00002\",\"Item2\"\n,\"a\"";
    LanguagePack::OptimizeLanguagePack(obj, "1,text,0-1,Item1\n,,,a\n2,text,1-1,Item2\n,,,a\n", footer,
                                       original, copy, false);
    EXPECT_EQ(original, obj);
}

TEST_F(LanguagePackTemplateTest, AnOptimisedTemplateLoadsAsAPack) {
    Packaged("language_pack_format.txt", "text,10,9\n");
    const std::string tmpl = "1,text,0-1,Item\n2,text,1-1,Item2\n3,text,2-1,Power1\n4,text,3-1,Power12\n";
    Packaged("language_pack_template_en.txt", tmpl);
    Template t = Make(false);
    EXPECT_EQ(t.file, "output.csv");
    // The translator replaces the first texts and keeps the formulas.
    std::string pack = t.data;
    // The lengths 6 and 8 include the quotes, and searching with them finds the complete text of a
    // record. Were a text not found, replace would throw std::out_of_range.
    pack.replace(pack.find("\"Item\""), 6, "\"Gegenstand\"");
    pack.replace(pack.find("\"Power1\""), 8, "\"Kraft1\"");
    LanguagePack::LoadLanguagePack(ByteArray::CopyOf(pack), nullptr);
    const auto& records = *LanguagePack::LoadedRecords();
    // Loading evaluates the formulas against the translated texts. Record 2 takes all of
    // "Gegenstand" and adds "2"; record 4 cuts the "1" from "Kraft1" and adds "12".
    EXPECT_EQ(records[2]->To->front(), String("Gegenstand2"));
    EXPECT_EQ(records[4]->To->front(), String("Kraft12"));
}

class Library : public TovraBase {
public:
    // Gives two lists with entries for 10 and 11, the first in the source language and the second
    // translated. The blank line, the leading space, the mixed quoting, the number 1000 and the
    // line without a comma must not disturb the entries around them.
    std::vector<ByteArray> ConnectLangPackLib() override {
        return {ByteArray::CopyOf(std::string_view("\n 10,\"Message\"\r\n11,OK\n1000,Too far\nno comma\n")),
                ByteArray::CopyOf(std::string_view("10,Nachricht\n11,\"Gut\"\n"))};
    }
};

TEST_F(LanguagePackTemplateTest, EnglishTemplateTakesTheLibrary) {
    Packaged("language_pack_template_en.txt",
             "10,lib.language,0-0,Message\n11,lib.language,0-0,OK\n12,lib.language,0-0,Cancel\n"
             "13,text,0-0,Message\n");
    Library library;
    LanguageAnswers::Install();  // the library comes from the service base, as in the game
    TovraBase::SetInstance(&library);
    Template t = Make(false);
    // The instance points at a local object, so it is cleared before that object goes out of
    // scope.
    TovraBase::SetInstance(nullptr);
    // Record 12 has no library entry and keeps its own text. Record 13 has the same source text as
    // record 10 and becomes a reference to it, so it will read "Nachricht" too.
    EXPECT_EQ(
        t.data,
        Header("English", "en-US") +
            "\n\"#00010\",\"Nachricht\"\n\"#00011\",\"Gut\"\n\"#00012\",\"Cancel\"\n\"#00013\",\"=#00010\"");
}

TEST_F(LanguagePackTemplateTest, OtherApplicationsFillInTheDevicesLanguage) {
    Archive("language.dat",
            {{"app2/pack_fr.csv",
              "\"@title\",\"Français\"\r\n\"@language\",\"fr-FR\"\r\n\"@author\",\"Zoé\"\r\n"
              "\"#00001\",\"Bonjour\"\r\n\"#00002\",\"Au revoir\"\r\n\"#00004\",\"Bienvenue\"\r\n"},
             {"app2/language_pack_template_ja.txt",
              "1,text,0-1,Hello\n2,text,1-1,Goodbye\n3,text,2-1,Fresh\n4,text,3-1,Welcome\n"},
             {"app3/pack_de.csv", "@language,de-DE\n#1,Hallo\n"},
             {"app3/language_pack_template_ja.txt", "1,text,0-1,Fresh\n"},
             {"top.csv", "@language,fr-FR\n"}});
    Restart("fr-FR");
    // Numbers differ from app2's on purpose: "Goodbye" is 2 there and 5 here, yet is still
    // matched, since file name and source text decide. "Welcome" is under "misc" here and "text"
    // there, so it stays untranslated.
    const std::string tmpl = "1,text,0-1,Hello\n5,text,3-1,Goodbye\n6,misc,0-0,Welcome\n7,text,4-1,Fresh\n";
    Packaged("language_pack_template_en.txt", tmpl);
    Packaged("language_pack_template_ja.txt", tmpl);

    const std::string header =
        "\"@title\",\"Français\"\n\"@language\",\"fr-FR\"\n\"@scale\",\"auto\"\n\"@appli\",\"88 - Do not "
        "change\"\n\"@version\",\"1.04 - Do not change\"\n\"@author\",\"Zoé\"";
    // Texts of the same file and source take their translations; "Fresh" has none there, and the
    // German pack does not fit the device.
    Template en = Make(false);
    EXPECT_EQ(en.file, "output_fr.csv");
    EXPECT_EQ(en.data, header +
                           "\n\"#00001\",\"Bonjour\"\n\"#00005\",\"Au revoir\"\n\"#00006\",\"Welcome\"\n"
                           "\"#00007\",\"Fresh\"");

    // Separated: what came from the other application goes into the copy.
    Template ja = Make(true, true);
    // Even the Japanese template is named after the French pack and carries its header. Data and
    // copy together hold the same four records as the unseparated result, each in just one of
    // them.
    EXPECT_EQ(ja.file, "output_fr.csv");
    EXPECT_EQ(ja.data, header + "\n\"#00006\",\"Welcome\"\n\"#00007\",\"Fresh\"");
    EXPECT_EQ(ja.copy, header + "\n\"#00001\",\"Bonjour\"\n\"#00005\",\"Au revoir\"");
}

// The optimiser over each state "language.dat" may be in: missing or holding no other application
// gives the template's own formulas; empty or no archive fails naming the file; a folder without
// its template or with a broken pack is left out while the others still give their translations.
TEST_F(LanguagePackTemplateTest, TheOtherApplicationsArchiveMissingDamagedOrPartlyBroken) {
    Restart("fr-FR");
    const std::string tmpl = "1,text,0-1,Hello\n2,text,1-1,Hello\n";
    const String obj = "\"@title\",\"x\"\n\"#00001\",\"Hello\"\n\"#00002\",\"Hello\"";
    // Without other applications the second "Hello" refers to the first. With app2's pack the
    // title and first text turn French, and the reference stays.
    const std::string own = "\"@title\",\"x\"\n\"#00001\",\"Hello\"\n\"#00002\",\"=#00001\"";
    const std::string fr = "\"@title\",\"Français\"\n\"#00001\",\"Bonjour\"\n";
    const Files good{{"app2/pack_fr.csv", "@title,Français\n@language,fr-FR\n#1,Bonjour\n"},
                     {"app2/language_pack_template_ja.txt", "1,text,0-1,Hello\n"}};
    struct Case {
        const char* name;
        std::optional<Files> archive;  // none: no file
        std::string raw;               // the file's bytes when there is no archive to pack
        std::string expected;          // the optimised text, or the error's start
        bool fails;
    };
    // Both variants add a faulty app1 beside the good app2. "Salut" must not show up in the
    // result: in one case its template is absent, in the other its record number is too large to
    // be read.
    Files noTemplate = good, badPack = good;
    noTemplate["app1/pack_fr.csv"] = "@language,fr-FR\n#1,Salut\n";
    badPack["app1/pack_fr.csv"] = "@language,fr-FR\n#99999999,Salut\n";
    badPack["app1/language_pack_template_ja.txt"] = "1,text,0-1,Hello\n";
    // The last raw string is given its length explicitly, because it contains zero bytes and a
    // plain literal would end at the first.
    const std::vector<Case> cases{
        {"missing", std::nullopt, "", own, false},
        {"the shipped list only", Files{{"config.inf", "[language settings]\ncode = ja\n"}}, "", own, false},
        {"empty", std::nullopt, std::string(), "language.dat is empty.", true},
        {"garbage", std::nullopt, std::string(64, '\xff'), "language.dat is damaged: ", true},
        {"cut", std::nullopt, std::string("\0\0\0\0\0\0\0\x10\0\0\0\x01", 12),
         "language.dat is damaged: ", true},
        {"a folder without its template", noTemplate, "", fr + "\"#00002\",\"=#00001\"", false},
        {"a folder with a broken pack", badPack, "", fr + "\"#00002\",\"=#00001\"", false},
    };
    for (const Case& c : cases) {
        RemovePackaged("language.dat");
        // The missing and the unreadable rows both have no archive to pack, so the name tells them
        // apart; the file of the previous row is already gone.
        if (c.archive) {
            Archive("language.dat", *c.archive);
        } else if (c.name != std::string("missing")) {
            Packaged("language.dat", c.raw);
        }
        Restart("fr-FR");
        String footer, original, copy;
        if (c.fails) {
            try {
                LanguagePack::OptimizeLanguagePack(obj, String(tmpl.c_str()), footer, original, copy, false);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const FormatException& e) {
                EXPECT_TRUE(e.Message().ToUtf8().starts_with(c.expected))
                    << c.name << ": " << e.Message().ToUtf8();
            }
            // The template is still made, without the optimiser's work.
            Packaged("language_pack_template_en.txt", tmpl);
            const Template t = Make(false);
            // Plain "Hello" instead of "=#00001" shows that the optimiser's error was kept inside
            // the making of the template and its result left out.
            EXPECT_NE(t.data.find("\"#00002\",\"Hello\""), std::string::npos) << c.name;
            continue;
        }
        ASSERT_NO_THROW(
            LanguagePack::OptimizeLanguagePack(obj, String(tmpl.c_str()), footer, original, copy, false))
            << c.name;
        EXPECT_EQ(original.ToUtf8(), c.expected) << c.name;
        // The footer is null exactly when no other application contributed.
        EXPECT_EQ(footer.IsNull(), c.expected == own) << c.name;
    }
}

TEST_F(LanguagePackTemplateTest, DebugTemplatesShowTheLoadedPack) {
    Packaged("language_pack_template_en.txt",
             "1,text,0-1,Hello\n5,text,3-1,Goodbye\n,,,two\n7,text,4-1,Fresh\n");
    // Loaded before Make, because in debug mode the title, code and texts come from this pack.
    // Record 5 has two segments and both are written, with the second on a line without a number.
    LanguagePack::LoadLanguagePack(
        ByteArray::CopyOf(
            std::string_view("@title,Deutsch\n@language,de-DE\n@appli,88\n#1,Ha\"llo\n#5,Tschüss\n,zwei\n")),
        nullptr);
    Config::DEBUG = true;
    Template t = Make(false);
    EXPECT_EQ(t.file, "output_de_DE.csv");
    // Record 7 has no translation in the pack, so nothing of it is written.
    EXPECT_EQ(t.data,
              Header("Deutsch", "de-DE") + "\n\"#00001\",\"Ha\"\"llo\"\n\"#00005\",\"Tschüss\"\n,\"zwei\"");
}

TEST_F(LanguagePackTemplateTest, ReadLangPackRecords) {
    auto records = LanguagePack::ReadLangPackRecords(
        "\"@title\",\"x\"\n#3,a\r\n,b\n#x,skip\n,c\n\"#3\",\"d\"\nkey,e\n,f");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0]);
    // "#x" and "key" lines are ignored without ending record 3, so ",c" and ",f" still join it. A
    // second "#3" appends "d" instead of starting over. The highest number, 3, makes the list four
    // long, with the unused places empty.
    EXPECT_EQ(*records[3]->To, (std::vector<String>{"a", "b", "c", "d", "f"}));
    EXPECT_TRUE(records[3]->File.IsNull());
    EXPECT_THROW(LanguagePack::ReadLangPackRecords("#1000000,x"), FormatException);
}

TEST(NameElementTest, TrailingPart) {
    // Digits count just at the very end, so "A1b" has no trailing part, while "12" is nothing but
    // one. Text and Footer joined must give the source back.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Item12", "Item", "12"}, {"HP+10", "HP", "+10"}, {"LevelⅩ", "Level", "Ⅹ"},
        {"12", "", "12"},         {"A1b", "A1b", ""},
    };
    for (auto [src, text, footer] : cases) {
        LanguagePack::NameElement e("1", src);
        EXPECT_EQ(e.Text, String(text)) << src;
        EXPECT_EQ(e.Footer, String(footer)) << src;
        EXPECT_EQ(e.ToString(), String(src));
    }
}

}  // namespace
}  // namespace tfw
