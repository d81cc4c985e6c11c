#include "localisation/LanguagePack.h"

#include <gtest/gtest.h>

#include <functional>

#include "LanguageAssets.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "localisation/Language.h"

namespace tfw {
namespace {

using testing::LanguageAssetsFixture;

// Sixty characters: a source the font-scale estimate samples.
const std::string kLong = "The quick brown fox jumps over the lazy dog again and again.";

const std::string kTemplateEn =
    "1,text,0-1,Hello\n"
    "2,text,1-1,Goodbye\n"
    "3,softkey,0-1,Confirm it\n"
    "4,text,2-1," +
    kLong +
    "\n"
    "5,multi,0-2,c\n"
    "6,multi,0-5,f\n"
    ",,,g\n"
    "7,multi,1-0,<po=c>Tagged</po>\n"
    ",,,<po=c>second</po>\n"
    "10,lib.language,0-0,Message\n"
    "11,lib.language,0-0,OK\n"
    "13,lib.language,0-0,Transmitting\n"
    "14,lib.language,0-0,Transmitting\n"
    "15,lib.language,0-0,Message\n";

// The Japanese texts of the built-in records: "了解" first names record 10, "通信中" names 13 and
// 14; "メッセージ" and "ﾒｯｾｰｼﾞ" are not there, so their rows go by the English text.
const std::string kTemplateJa =
    "10,lib.language,0-0,了解\n"
    "11,lib.language,0-0,了解\n"
    "13,lib.language,0-0,通信中\n"
    "14,lib.language,0-0,通信中\n"
    "15,lib.language,0-0,xx\n";

const std::string kHeader = "@title,Deutsch\n@language,de-DE\n@appli,88 - Do not change\n";
const std::string kPackA =
    kHeader + "#1,Hallo\n#2,Tschüss\n#3,Bestätigen\n#10,M10\n#11,OK11\n#13,T13\n#14,T14\n#15,M15\n";

class LanguagePackTest : public LanguageAssetsFixture {
protected:
    void SetUp() override {
        LanguageAssetsFixture::SetUp();
        Restart("en-US");
        WriteAssets();
        Language::Init();  // reads the formats; without language.dat English stays
    }

    void WriteAssets() {
        Packaged("language_pack_format.txt", "text,10,9\nsoftkey,10,9\nmulti,10,9\n");
        Packaged("language_pack_template_en.txt", kTemplateEn);
        Packaged("language_pack_template_ja.txt", kTemplateJa);
        Archive("xls.dat", {{"softkey.txt", "決定\tConfirm it\n"},
                            {"text.txt", "挨拶\tHello\n別れ\tGoodbye\n長文\t" + kLong + "\n"}});
    }

    static void Load(const std::string& pack, const char* partial = nullptr) {
        LanguagePack::LoadLanguagePack(ByteArray::CopyOf(pack),
                                       partial ? ByteArray::CopyOf(std::string_view(partial)) : ByteArray());
    }

    static std::vector<String> To(int32_t id) {
        auto records = LanguagePack::LoadedRecords();
        if (!records || static_cast<size_t>(id) >= records->size() || !(*records)[static_cast<size_t>(id)])
            return {};
        return *(*records)[static_cast<size_t>(id)]->To;
    }

    static std::string Convert(const char* name, const std::string& text) {
        return std::string(LanguagePack::ConvertLanguagePack(name, ByteArray::CopyOf(text)).View());
    }

    // What pack A puts in force, wherever it shows.
    static void ExpectPackA() {
        EXPECT_TRUE(LanguagePack::IsLoaded());
        EXPECT_EQ(LanguagePack::Code(), String("de-DE"));
        EXPECT_EQ(LanguagePack::Title(), String("Deutsch"));
        EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hallo"));
        EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Bestätigen"));
        EXPECT_EQ(Language::TranslateText("メッセージ", true), String("M15"));
        EXPECT_EQ(LanguagePack::FontScale(), 100);
        EXPECT_EQ(LanguagePack::Scale(), 100);
        EXPECT_EQ(Convert("text.txt", "挨拶\tHello\n"), "挨拶\tHallo\n");
    }
};

TEST_F(LanguagePackTest, APackChangesBuiltinRowsAndRewritesGameTables) {
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hello"));
    Load(kPackA);
    ExpectPackA();
    EXPECT_EQ(LanguagePack::Folders(), (std::optional<std::vector<String>>{{"de-DE", "de"}}));
    EXPECT_EQ(Language::TranslateText("別れ", true), String("Tschüss"));
    // The built-in rows: "メッセージ" and "ﾒｯｾｰｼﾞ" take the last record with their English text in
    // turn; "通信中" names two records still there and takes the second; "了解" first names
    // record 10, which "ﾒｯｾｰｼﾞ" has used up, so it keeps its English text.
    EXPECT_EQ(Language::TranslateText("ﾒｯｾｰｼﾞ", true), String("M10"));
    EXPECT_EQ(Language::TranslateText("通信中", true), String("T14"));
    EXPECT_EQ(Language::TranslateText("了解", true), String("OK"));

    // No pack: the built-in texts are English again, though entry 2 stays in the rows.
    LanguagePack::LoadLanguagePack(nullptr, nullptr);
    EXPECT_FALSE(LanguagePack::IsLoaded());
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Message"));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hello"));
    EXPECT_EQ(LanguagePack::Code(), String("en-US"));
    EXPECT_EQ(LanguagePack::Scale(), -1);
    EXPECT_EQ(Language::BuiltinTranslateTable().at(5).at(2), String("M15"));
    EXPECT_EQ(Convert("text.txt", "挨拶\tHello"), "挨拶\tHello");
}

TEST_F(LanguagePackTest, ArchiveTextFilesAreRewrittenByPosition) {
    Load(kHeader + "#5,C1\n,C2\n,C3\n#6,F1\n,F2\n,F3\n#7,Getaggt\n,zweite\n#1,Hal\tlo\n");
    // Segments 5 and 6 (a record of two sources) become three, then segment 2 becomes three.
    EXPECT_EQ(Convert("multi.txt", "a\tb\tc\td\te\tf\tg\th\nTagged\tsecond\tx"),
              "a\tb\tC1\tC2\tC3\td\te\tF1\tF2\tF3\th\n<po=c>Getaggt</po>\t<po=c>zweite</po>\tx");
    // A tab in a translation would shift the columns after it.
    EXPECT_EQ(Convert("text.txt", "挨拶\tHello\tmore"), "挨拶\tHal lo\tmore");
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hal lo"));

    // Names: folders and case of the base name do not matter, the extension's case does.
    EXPECT_EQ(Convert("dir/TEXT.txt", "挨拶\tHello"), "挨拶\tHal lo");
    EXPECT_EQ(Convert("text.TXT", "挨拶\tHello"), "挨拶\tHello");
    EXPECT_EQ(Convert("other.txt", "挨拶\tHello"), "挨拶\tHello");
    // A line beyond the file, or a position beyond its line, is left alone.
    EXPECT_EQ(Convert("multi.txt", "a\tb"), "a\tb");

    // Through the archive reader, as every text entry is read.
    JarWriter writer;
    writer.Add("multi.txt", ByteArray::CopyOf(std::string_view("a\tb\tc")).Span());
    JarInflater jar(writer.ToByteArray());
    EXPECT_EQ(std::string(jar.GetData("multi.txt").View()), "a\tb\tC1\tC2\tC3");
}

TEST_F(LanguagePackTest, PackLinesAndHeader) {
    // "\r\n" ends, a byte-order mark and no final line break read the same as "\n" ends.
    for (const std::string& pack :
         {std::string("\xEF\xBB\xBF@language,de-DE\r\n@appli,88\r\n#1,Hallo\r\n#00002,\"Tschüss\""),
          std::string("@language,de-DE\n@appli,88\n#1,Hallo\n#2,Tschüss\n")}) {
        Load(pack);
        EXPECT_EQ(To(1), (std::vector<String>{"Hallo"}));
        EXPECT_EQ(To(2), (std::vector<String>{"Tschüss"}));
    }
    // A record given twice takes the later lines; "#x" is ignored and its continuation lines go to
    // the record before; a number the template lacks takes its continuations with it.
    Load(kHeader + "#1,a\n,b\n#1,c\n#x,ignored\n,d\n#9,none\n,lost\n#2,e\n");
    EXPECT_EQ(To(1), (std::vector<String>{"c", "d"}));
    EXPECT_EQ(To(2), (std::vector<String>{"e"}));
    EXPECT_EQ(To(9), (std::vector<String>{}));

    // The companion pack is read first; the main pack overrides its records and header keys.
    Load("@language,de-DE\n@appli,88\n#2,main\n", "@language,fr-FR\n@title,Français\n#1,part\n#2,part\n");
    EXPECT_EQ(To(1), (std::vector<String>{"part"}));
    EXPECT_EQ(To(2), (std::vector<String>{"main"}));
    EXPECT_EQ(LanguagePack::Code(), String("de-DE"));
    EXPECT_EQ(LanguagePack::Title(), String("Français"));

    // Codes, titles and folders. A header key in another case is not the loader's.
    const struct {
        const char* language;
        const char* code;
        std::vector<String> folders;
    } codes[] = {
        {"zh-hk", "zh-HK", {"zh-HK", "zh-TW", "zh"}},
        {"zh-sg", "zh-SG", {"zh-SG", "zh-CN", "zh"}},
        {"de", "de", {"de"}},
        {"a-b-c", "a-b-c", {"a-b-c", "a"}},
    };
    for (const auto& c : codes) {
        Load(std::string("@appli,88\n@title,\n@language,") + c.language + "\n@Language,xx\n");
        EXPECT_EQ(LanguagePack::Code(), String(c.code));
        EXPECT_EQ(LanguagePack::Title(), String(c.code));
        EXPECT_EQ(LanguagePack::Folders(), std::optional<std::vector<String>>(c.folders)) << c.language;
    }
}

TEST_F(LanguagePackTest, Formulas) {
    Load(kHeader +
         "#1,Hallo Welt\n"
         "#2,=MID(#1,2)\n"
         "#3,=MID(#1,-3)\n"
         "#4,=MID( #00001 , 1 , -2 ) & 'xy'\n"
         "#5,='#1'\n"
         "#6, =MID(#1,2)\n"
         "#15,=#99\n"
         "#10,=MID(#13,1)\n"
         "#11, = #13 \n"
         "#13,=MID(#1,1,5)\n"
         "#14,=MID(#1,7,4)&'!'&'?'\n");
    EXPECT_EQ(To(2), (std::vector<String>{"allo Welt"}));
    EXPECT_EQ(To(3), (std::vector<String>{"elt"}));
    EXPECT_EQ(To(4), (std::vector<String>{"Hallo Wexy"}));
    EXPECT_EQ(To(5), (std::vector<String>{""}));  // no "&": the literal is dropped
    EXPECT_EQ(To(6), (std::vector<String>{""}));  // a space before "="
    EXPECT_EQ(To(15), (std::vector<String>{"=#99"}));
    // A higher record is read as it stands; a whole-record reference shares its list, so it shows
    // the value that record gets later.
    EXPECT_EQ(To(10), (std::vector<String>{"=MID(#1,1,5)"}));
    EXPECT_EQ(To(11), (std::vector<String>{"Hallo"}));
    EXPECT_EQ(To(14), (std::vector<String>{"Welt!?"}));
}

TEST_F(LanguagePackTest, FontScale) {
    // Forty sampled records: with a step of two only the even ones count (ratio 50), the odd
    // ones (ratio 100) would pull an unstepped average to 75.
    std::string tmpl = kTemplateEn, pack = kHeader;
    for (int i = 0; i < 40; ++i) {
        const std::string id = std::to_string(100 + i);
        tmpl += id + ",text,9-" + id + "," + kLong + "\n";
        pack += "#" + id + "," + (i % 2 == 0 ? kLong + kLong : kLong) + "\n";
    }
    Packaged("language_pack_template_en.txt", tmpl);
    std::vector<int32_t> requested;
    LanguagePack::SetFontHooks({[](const String& s) { return s.Size(); },
                                [&](int32_t scale) { requested.push_back(scale); }, nullptr});
    Load(pack);
    EXPECT_EQ(LanguagePack::Scale(), 50);
    EXPECT_EQ(requested, (std::vector<int32_t>{100, 50}));
    EXPECT_EQ(LanguagePack::FontOffset(), 0);
    WriteAssets();

    // Record 4 (sixty characters) is the sample: a translation of 66 gives 90.
    const std::string t66 = kLong + "123456";
    const struct {
        const char* scale;
        const char* language;
        std::string translation;
        int32_t expected;
    } cases[] = {
        {"@scale,80%", "de", t66, 80},
        {"@scale,AUTO", "de", t66, 90},
        {"", "de", t66, 90},
        {"@scale,word", "de", t66, 100},
        {"@scale,150", "de", t66, 150},
        {"", "de", "short", 100},  // above 100
        {"", "th-TH", t66, 76},
        {"@scale,0", "de", t66, 100},
    };
    for (const auto& c : cases) {
        Load(std::string("@appli,88\n@language,") + c.language + "\n" + c.scale + "\n#4," + c.translation);
        EXPECT_EQ(LanguagePack::Scale(), c.expected) << c.scale << " " << c.language;
        EXPECT_EQ(LanguagePack::FontScale(), c.expected);
    }
}

TEST_F(LanguagePackTest, ABadPackFailsAndLeavesThePreviousOneInForce) {
    Load(kPackA);
    const std::string other =
        "@title,Bairisch\n@language,de-AT\n@appli,88\n#1,Servus\n#3,Passt\n#15,Meldung\n";
    const struct {
        const char* name;
        std::string pack;
        std::function<void()> prepare;
        const char* message;
    } cases[] = {
        {"record beyond the table", other + "#512,x\n", nullptr, nullptr},
        {"another product", other + "@appli,7 - Do not change\n", nullptr,
         "The language packs for different applications."},
        {"no product", "@language,de-AT\n#1,Servus\n", nullptr,
         "The language packs for different applications."},
        {"MID without a start", other + "#2,=MID(#1)\n", nullptr, nullptr},
        {"MID start not a number", other + "#2,=MID(#1,x)\n", nullptr, nullptr},
        {"MID beyond its text", other + "#2,=MID(#1,4,5)\n", nullptr, nullptr},
        {"MID before its text", other + "#2,=MID(#1,-9)\n", nullptr, nullptr},
        {"MID negative length", other + "#2,=MID(#1,2,-9)\n", nullptr, nullptr},
        {"sample of no width", other + "#4,\n", nullptr, nullptr},
        {"no template", other, [this] { RemovePackaged("language_pack_template_en.txt"); }, nullptr},
        {"no Japanese template", other, [this] { RemovePackaged("language_pack_template_ja.txt"); }, nullptr},
        {"template id not a number", other,
         [this] { Packaged("language_pack_template_en.txt", kTemplateEn + "x,text,0-0,y\n"); }, nullptr},
        {"damaged xls.dat", other, [this] { Packaged("xls.dat", std::string(40, 'x')); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) c.prepare();
        try {
            Load(c.pack);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            if (c.message) {
                EXPECT_EQ(e.Message(), String(c.message));
            }
        }
        ExpectPackA();
        EXPECT_EQ(To(1), (std::vector<String>{"Hallo"}));
        WriteAssets();
    }
}

// Formulas that copy each other grow geometrically: a few lines could ask for all memory.
TEST_F(LanguagePackTest, FormulasThatExpandWithoutBoundRefuseThePack) {
    Load(kPackA);
    auto repeat = [](const std::string& term, int times) {
        std::string out = "=";
        for (int i = 0; i < times; ++i)
            out += term;
        return out;
    };
    std::string bulkTemplate;
    for (int id = 1; id <= 80; ++id)
        bulkTemplate += std::to_string(id) + ",bulk,0-0,x\n";
    // One record twenty times the last, four times over: 6 * 20^4 characters.
    const std::string oneRecord = kHeader + "#1,Servus\n#2," + repeat("MID(#1,1,6)", 20) + "\n#3," +
                                  repeat("MID(#2,1)", 20) + "\n#4," + repeat("MID(#3,1)", 20) + "\n#5," +
                                  repeat("MID(#4,1)", 20) + "\n";
    // Each record below the bound of one, together above that of the pack.
    std::string wholePack = kHeader + "#1,Servus\n#2," + repeat("MID(#1,1)", 10000) + "\n";
    for (int id = 3; id <= 80; ++id)
        wholePack += "#" + std::to_string(id) + ",=MID(#2,1)\n";
    const struct {
        const char* name;
        const std::string& pack;
        std::string tmpl;
        const char* message;
    } cases[] = {
        {"one record", oneRecord, kTemplateEn, "Record #5: its formulas expand beyond 65536 characters."},
        {"the pack", wholePack, bulkTemplate, "The pack's formulas expand beyond 4194304 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Packaged("language_pack_template_en.txt", c.tmpl);
        try {
            Load(c.pack);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), String(c.message));
        }
        WriteAssets();
        ExpectPackA();
    }
}

TEST_F(LanguagePackTest, HeaderInfoForTheLanguageList) {
    auto info = [](const char* pack) {
        return LanguagePack::GetLanguagePackInfo(ByteArray::CopyOf(std::string_view(pack)));
    };
    EXPECT_TRUE(LanguagePack::GetLanguagePackInfo(nullptr).Author.IsNull());
    // Another case and spaces around a quoted key are the header reader's; a later key wins.
    auto a = info(
        " \"@TITLE\" ,Deutsch\r\n@language,\"de_DE\"\n@version,v1.04 - "
        "x\n@version,none\n@scale,80%\n#1,x\n@author,late");
    EXPECT_EQ(a.Title, String("Deutsch"));
    EXPECT_EQ(a.Code, String("deDE"));
    EXPECT_EQ(a.Version, String("1.04"));
    EXPECT_EQ(a.Scale, String("80%"));
    EXPECT_EQ(a.Author, String("Tovrahaus"));  // the header ended at "#1"
    // A standard title replaces the pack's own.
    auto b = info("@title,Chinesisch\n@language,zh-TW\n@author,Mei\n@appli,88 - Do not change");
    EXPECT_EQ(b.Title, String("中文(繁體)"));
    EXPECT_EQ(b.Author, String("Mei"));
    EXPECT_EQ(b.Appli, String("88 - Do not change"));
}

TEST_F(LanguagePackTest, ReadTemplate) {
    LanguagePack::Records records;
    auto files = LanguagePack::ReadTemplate(
        String("7 ,Text, 12-3&40-3 ,a, b\n,,,more\n\n600,softkey,0-1,z\n7,text,1-1,again\n"), records);
    ASSERT_EQ(records.size(), 1024u);
    ASSERT_TRUE(records[7]);
    EXPECT_EQ(records[7]->From, (std::vector<String>{"again"}));  // a later record of the same id
    ASSERT_EQ(files["text"].size(), 2u);
    const auto& first = *files["text"][0];
    EXPECT_EQ(first.From, (std::vector<String>{"a, b", "more"}));
    ASSERT_EQ(first.Positions.size(), 2u);
    EXPECT_EQ(first.Positions[1].Line, 40);
    EXPECT_EQ(first.Positions[1].Segment, 3);
    EXPECT_EQ(files["softkey"][0]->Id, 600);

    for (const char* bad :
         {"1,text,0,x\n", "1,text,0-x,x\n", "-1,text,0-0,x\n", "1000000,text,0-0,x\n", "1,text\n"})
        EXPECT_THROW(LanguagePack::ReadTemplate(String(bad), records), FormatException) << bad;
}

}  // namespace
}  // namespace tfw
