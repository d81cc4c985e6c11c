/*
 * Runs the configuration tables from XML or text files through DataTableManager to the lookups the
 * game uses. The fixture builds a global object with its resource managers over a temporary asset
 * folder; Table and Words write files there, and GetConfig loads a table on its first request and
 * keeps it registered, even when that load failed. Tests therefore write a file before the first
 * request and rebuild the fixture when they need a fresh load. Web settings and the forbidden
 * words are static state shared between tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackHttp.h"
#include "ShellFixture.h"
#include "cloud/changegaoji.h"
#include "core/Exception.h"
#include "host/Sha256.h"
#include "online/HelpUtil.h"
#include "online/config/DataTableManager.h"
#include "online/config/ErrorCodeConfig.h"
#include "online/config/GameSettingConfig.h"
#include "online/config/HelpConfig.h"
#include "online/config/PreferSetting.h"
#include "online/config/SoundConfig.h"
#include "online/config/WordConfig.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/WwwLoaderMgr.h"

namespace onlinetest {
namespace {

using online::DataTableManager;
using online::ErrorCodeConfig;
using online::GameSettingConfig;
using online::HelpConfig;
using online::SoundConfig;
using online::WordConfig;

// The global object with the managers the tables need, its resources in a folder of the test.
class ConfigTablesTest : public ShellTest {
protected:
    // Several tests call TearDown and SetUp again between cases, while the rig and the folder live
    // on. The old global object is destroyed first so that each round starts with an empty table
    // registry, and the globals are wired last, once the new managers are in place.
    void SetUp() override {
        ShellTest::SetUp();
        tfw::AssetReader::SetAssetFolder(assets.Path().string());
        if (host::SceneObject* old = rig.Scene().Find("GlobalScripts")) rig.Scene().Destroy(*old);
        host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
        global.AddComponent<online::WwwLoaderMgr>();
        global.AddComponent<online::ResourceMgr>();
        tables = &global.AddComponent<DataTableManager>();
        online::Globals::Instance().Wire(&rig.Scene());
    }
    void Table(const std::string& name, const std::string& xml) {
        WriteFile(assets.Path() / "Resources" / "Config" / (name + ".xml"), xml);
    }
    // The word list is cached statically, so writing the file alone would leave an earlier list in
    // use; the reset makes the next use read it.
    void Words(const std::string& text) {
        WriteFile(assets.Path() / "Resources" / "Config" / "fobiddenWords.txt", text);
        WordConfig::ResetForbiddenWords();
    }

    TempFolder assets;
    Rig rig;
    LogCapture log;
    DataTableManager* tables = nullptr;
};

// Uses the content the game ships instead of a test folder, and the real start-up path for the
// global object. It does not use the fixture, so it sets the asset folder itself and puts the
// static state back at the end.
TEST(OnlineContent, EveryShippedTableLoads) {
    TempFolder data;
    Rig rig(data.Path());
    tfw::AssetReader::SetAssetFolder(ShippedContent());
    LogCapture log;
    host::SceneObject* global = online::Starter::CreateGlobalScript();
    ASSERT_NE(global, nullptr);
    DataTableManager* tables = global->GetComponent<DataTableManager>();
    EXPECT_NE(tables->GetConfig<online::changegaoji>(), nullptr);
    const WordConfig* words = tables->GetConfig<WordConfig>();
    ASSERT_NE(words, nullptr);
    // These word ids supply the patterns for money and time texts, so each needs a text in all
    // four languages, 0 to 3.
    for (int32_t id : {online::HelpUtil::kMoneyUnitWord, online::HelpUtil::kDaysPatternWord,
                       online::HelpUtil::kHoursPatternWord, online::HelpUtil::kMinutesPatternWord,
                       online::HelpUtil::kSecondsPatternWord, online::HelpUtil::kClockPatternWord})
        for (int32_t language = 0; language < 4; ++language)
            EXPECT_FALSE(words->GetWordByID(id, language).IsNullOrEmpty()) << id << " " << language;
    // 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit. The money text divides by 10000
    // and keeps one decimal: 1234567 becomes 123.4567 and then 123.5.
    EXPECT_EQ(online::HelpUtil::GetTimeFormatChinese(90061), "1天1小时1分1秒");
    EXPECT_EQ(online::HelpUtil::GetMoneyFormattedText(1234567), "123.5万");
    ASSERT_NE(tables->GetConfig<ErrorCodeConfig>(), nullptr);
    EXPECT_FALSE(tables->GetErrorCodeText(10000).IsNullOrEmpty());
    ASSERT_NE(tables->GetConfig<SoundConfig>(), nullptr);
    EXPECT_NE(tables->GetConfig<SoundConfig>()->GetSceneMusicElement("Title"), nullptr);
    ASSERT_NE(tables->GetConfig<HelpConfig>(), nullptr);
    EXPECT_FALSE(tables->GetConfig<HelpConfig>()->GetMainHelpObjList().empty());
    ASSERT_NE(tables->GetConfig<GameSettingConfig>(), nullptr);
    EXPECT_EQ(tables->GetConfig<GameSettingConfig>()->GetConvoyCoinList().size(), 5u);
    EXPECT_EQ(tables->GetConfig<GameSettingConfig>()->GetConvoyHonorList().size(), 5u);
    ASSERT_TRUE(WordConfig::ForbiddenWords().has_value());
    EXPECT_EQ(WordConfig::ProcessForbiddenWords("get freecoins now"), "get ********* now");
    online::GameSystemSetting::InitConfigs();
    ASSERT_NE(online::GameSystemSetting::GetVersionSetting(), nullptr);
    EXPECT_EQ(online::GameSystemSetting::GetVersionSetting()->Version(), "1.0.0");
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "Config"));
    online::GameDefines::ReadSDKPlatform();
    EXPECT_EQ(online::GameDefines::mSDKPlatform, "wolm");
    // Any error line logged by the loads above fails the test, so a table that loads but reports a
    // duplicate word id is caught as well.
    EXPECT_TRUE(log.With("[Error]").empty());
    online::GameDefines::mSDKPlatform = tfw::String::Empty();
    online::WordConfig::ResetForbiddenWords();
    tfw::AssetReader::Reset();
}

TEST_F(ConfigTablesTest, ATableLoadsOnceAndStaysWhateverItsLoadGave) {
    Table("WordConfig", R"(<Items><Item ID="1" CN="one"/></Items>)");
    const WordConfig* first = tables->GetConfig<WordConfig>();
    ASSERT_NE(first, nullptr);
    Table("WordConfig", R"(<Items><Item ID="1" CN="changed"/></Items>)");
    EXPECT_EQ(tables->GetConfig<WordConfig>(), first);  // not read again
    EXPECT_EQ(tables->GetWordText(1), "one");
    EXPECT_EQ(tables->Registry()->Count(), 1);
    // Registering a second table under a name already present is refused, which keeps pointers
    // such as first pointing at the registered table.
    EXPECT_FALSE(tables->Registry()->AddConfig<WordConfig>("WordConfig"));

    // A root the table does not expect: none at first, the empty table later, never read again.
    struct Case {
        const char* name;
        const char* xml;
    };
    // An unexpected root is no exception: the first request returns null, but the empty table is
    // already registered. The valid file written afterwards is not read, so the second request
    // returns that empty table.
    for (const Case& c : {Case{"the wrong root", R"(<Words><Item ID="1" CN="x"/></Words>)"},
                          Case{"a root without rows", R"(<?xml version="1.0"?><!-- none --><Items>text</Items>)"}}) {
        SCOPED_TRACE(c.name);
        ConfigTablesTest::TearDown();
        ConfigTablesTest::SetUp();
        Table("HelpConfig", c.xml);
        EXPECT_EQ(tables->GetConfig<HelpConfig>(), nullptr);
        Table("HelpConfig", R"(<Items><Item ID_main="1"/></Items>)");
        const HelpConfig* later = tables->GetConfig<HelpConfig>();
        ASSERT_NE(later, nullptr);
        EXPECT_TRUE(later->GetMainHelpObjList().empty());
    }
}

TEST_F(ConfigTablesTest, BadFilesFailWithTheirErrorLineAndStayRegisteredEmpty) {
    struct Case {
        const char* name;
        const char* xml;  // null: no file
        const char* resourceLine;
    };
    // The first three files fail for plain reasons: absent, unclosed or without a root. The other
    // three are well-formed XML, but their values hold a bare <, a quote or a > once the escapes
    // are resolved, and the table then fails to load.
    const Case cases[] = {
        {"a missing file", nullptr, "Load Res Failed :Config/ErrorCodeConfig"},
        {"malformed XML", R"(<Items><Item ID="1" CN="x"></Items>)", nullptr},
        {"no root element", R"(<?xml version="1.0"?>)", nullptr},
        {"a literal < in a value after the escapes", R"(<Items><Item ID="1" CN="a &lt; b"/></Items>)", nullptr},
        {"a quote in a value", R"(<Items><Item ID="1" CN='say "hi"'/></Items>)", nullptr},
        {"a character reference for >", R"(<Items><Item ID="1" CN="a &#62; b"/></Items>)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTablesTest::TearDown();
        ConfigTablesTest::SetUp();
        log.lines.clear();
        if (c.xml) Table("ErrorCodeConfig", c.xml);
        EXPECT_THROW(tables->GetConfig<ErrorCodeConfig>(), tfw::Exception);
        // The failure is logged once and also thrown to the caller. The table stays registered
        // without rows, so the second request neither throws nor logs again.
        EXPECT_EQ(log.With("[Error]  Load ErrorCodeConfig config error:").size(), 1u);
        if (c.resourceLine) {
            EXPECT_EQ(log.With(c.resourceLine).size(), 1u);
        }
        const ErrorCodeConfig* later = tables->GetConfig<ErrorCodeConfig>();
        ASSERT_NE(later, nullptr);
        EXPECT_TRUE(later->Rows().empty());
        EXPECT_EQ(log.With("config error:").size(), 1u);  // not loaded again
    }
}

TEST_F(ConfigTablesTest, EscapedValuesAreResolvedOnceMoreAndTextualEscapesPassUnchanged) {
    // The # forms come through as plain text. A doubly escaped &amp;lt; ends up as <, whereas a
    // single &lt; makes the whole table fail to load, so a table that needs the character must
    // escape it twice. Comments and text between the rows are skipped.
    Table("WordConfig", R"(<?xml version="1.0" encoding="utf-8"?>
<!-- the word table -->
<Items>
  text between rows counts for nothing
  <Word ID="1" CN="#lt#b#gt#"/>
  <Word ID="2" CN="&amp;lt;b&amp;gt;"/>
  <Word ID="3" CN="fish &amp; chips"/>
  <Word ID="4" CN="it&apos;s"/>
</Items>)");
    EXPECT_EQ(tables->GetWordText(1), "#lt#b#gt#");
    EXPECT_EQ(tables->GetWordText(2), "<b>");
    EXPECT_EQ(tables->GetWordText(3), "fish & chips");
    EXPECT_EQ(tables->GetWordText(4), "it's");
}

TEST_F(ConfigTablesTest, WordAndErrorCodeTextsByIdAndLanguage) {
    Table("WordConfig", R"(<Items>
  <Item ID="5" CN="a" EN="A" JP="あ" Other="α"/>
  <Item ID="5" CN="b"/>
  <Item CN="no id"/>
  <Item ID="x" CN="bad id"/>
  <Item ID="42" CN="forty-two"/>
</Items>)");
    Table("ErrorCodeConfig", R"(<Items>
  <Item ID="7" CN="first"/>
  <Item ID="7" CN="second" EN="Second"/>
  <Item CN="no id"/>
  <Item ID="x" CN="bad id"/>
  <Other ID="8" CN="not a row"/>
</Items>)");
    const WordConfig* words = tables->GetConfig<WordConfig>();
    ASSERT_NE(words, nullptr);
    struct Case {
        int32_t id, language;
        const char* text;
    };
    // Languages 0 to 3 select CN, EN, JP and Other. A language outside that range, an unknown id
    // and a missing attribute all give an empty text, not null. A row without an ID is stored
    // under 0.
    for (const Case& c : {Case{5, 0, "a"}, Case{5, 1, "A"}, Case{5, 2, "あ"}, Case{5, 3, "α"}, Case{5, 4, ""},
                          Case{5, -1, ""}, Case{0, 0, "no id"}, Case{99, 0, ""}, Case{42, 1, ""}})
        EXPECT_EQ(words->GetWordByID(c.id, c.language), c.text) << c.id << "/" << c.language;
    // The first row of an id wins; the second is reported; "x" reads as 0 and loses to "no id".
    EXPECT_EQ(log.With("[Error]  ----------------------chong fu chong fu wordID = 5").size(), 1u);
    EXPECT_EQ(log.With("chong fu wordID = 0").size(), 1u);
    EXPECT_FALSE(words->GetWordByID(42, 1).IsNull());
    EXPECT_TRUE(words->HasThisWord("forty-two"));
    EXPECT_FALSE(words->HasThisWord("Forty-two"));
    // Ids given as text.
    EXPECT_EQ(tables->GetWordText(tfw::String(" 42 ")), "forty-two");
    // Spaces around an id given as text are ignored, as with " 42 " above; text that is no number
    // becomes -1, which has no row here.
    EXPECT_EQ(tables->GetWordText(tfw::String("abc")), "");  // id -1

    // Error codes: the later row wins, an absent text is none, an absent id 0, a bad one -1.
    EXPECT_EQ(tables->GetErrorCodeText(7), "second");
    const ErrorCodeConfig* codes = tables->GetConfig<ErrorCodeConfig>();
    // The later row replaces the earlier one as a whole, the reverse of the word table, where the
    // first row wins.
    EXPECT_EQ(codes->GetWordByID(7, 1), "Second");
    // Callers can tell two cases apart here: a row that lacks the language gives null, while an id
    // without a row gives an empty text.
    EXPECT_TRUE(codes->GetWordByID(7, 2).IsNull());
    EXPECT_EQ(codes->GetWordByID(0, 0), "no id");
    EXPECT_EQ(codes->GetWordByID(-1, 0), "bad id");
    EXPECT_EQ(codes->GetWordByID(8, 0), "");
    EXPECT_FALSE(codes->GetWordByID(8, 0).IsNull());
    // The rows are 7, 0 and -1. The two rows for 7 count once, and the element named Other is not
    // read as a row.
    EXPECT_EQ(codes->Rows().size(), 3u);
}

TEST_F(ConfigTablesTest, TheSoundHelpAndSettingTables) {
    Table("SoundConfig", R"(<Sounds>
  <LoadingMusic Name="Load"><Music Name="m1" StartDelayTime="1.5" DelayTime="x" Volume="loud"/></LoadingMusic>
  <SceneMusic Name="Shop"><Music Name="m2"/><SoundEffect Name="s1" Volume="30"/><Other/></SceneMusic>
  <Unused Name="Nothing"/>
  <SceneMusic Name="Load"/>
  <SceneMusic Name="After"/>
</Sounds>)");
    // LoadingMusic and SceneMusic share one set of names, so the second "Load" collides with the
    // first. The exception ends the reading: "After" is not stored, while "Load" and "Shop" remain
    // available on the next request.
    EXPECT_THROW(tables->GetConfig<SoundConfig>(), tfw::ArgumentException);  // "Load" twice
    const SoundConfig* sounds = tables->GetConfig<SoundConfig>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->SceneCount(), 2);  // the entries before the duplicate stay
    const auto* load = sounds->GetSceneMusicElement("Load");
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load->usableMusicList.size(), 1u);
    EXPECT_EQ(load->usableMusicList[0].startDelay, 1.5f);
    EXPECT_EQ(load->usableMusicList[0].delay, 0.0f);    // unreadable
    // An unreadable volume falls back to 100, but an absent one is 0, as the music of "Shop"
    // shows. Delays fall back to 0.
    EXPECT_EQ(load->usableMusicList[0].volume, 100.0f);  // unreadable volume
    const auto* shop = sounds->GetSceneMusicElement("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->usableMusicList.at(0).volume, 0.0f);  // absent
    EXPECT_EQ(shop->usableSoundEffectList.at(0).volume, 30.0f);
    EXPECT_EQ(sounds->GetSceneMusicElement("Nothing"), nullptr);

    Table("HelpConfig", R"(<Items>
  <Item ID_main="3" Main_Name="Three"/>
  <Item ID_second="3"/><Item ID_second="31" Description="d31"/><Item ID_second="305"/>
  <Item ID_second="12"/><Item ID_second="x"/><Item ID_second="31"/>
</Items>)");
    const HelpConfig* help = tables->GetConfig<HelpConfig>();
    ASSERT_NE(help, nullptr);
    auto seconds = [](const std::vector<HelpConfig::HelpObject>& rows) {
        std::vector<int32_t> ids;
        for (const auto& r : rows)
            ids.push_back(r.SecondID);
        return ids;
    };
    EXPECT_EQ(help->GetMainHelpObjList().size(), 1u);
    EXPECT_EQ(help->GetMainHelpObjList()[0].MainNameStr, "Three");
    // Second-level rows belong to a main id when the first characters of both ids match: 3 takes
    // 3, 31 and 305, but not 12. File order and duplicates are kept.
    EXPECT_EQ(seconds(help->GetSecondHelpObjList(3)), (std::vector<int32_t>{3, 31, 305, 31}));
    EXPECT_EQ(seconds(help->GetSecondHelpObjList(12)), (std::vector<int32_t>{12}));
    // The two -1 rows are the main row, which has no ID_second, and the row whose id is "x".
    EXPECT_EQ(seconds(help->GetSecondHelpObjList(-5)), (std::vector<int32_t>{-1, -1}));  // "-" of -1
    const HelpConfig::HelpObject* row = nullptr;
    // Of the two rows with id 31 the first is returned, since the later one has no description. A
    // failed lookup also sets the pointer to null, so a row found earlier does not linger.
    EXPECT_TRUE(help->GetHelpObjByID(31, row));
    EXPECT_EQ(row->Description, "d31");
    EXPECT_FALSE(help->GetHelpObjByID(99, row));
    EXPECT_EQ(row, nullptr);

    Table("GameSettingConfig", R"(<Configs>
  <Config ID="10000031" Value1="1" Value2="2" Value3="3" Value4="4" Value5="5"/>
  <Config ID="10000031" Value1="10" Value2="20" Value3="30" Value4="40" Value5="50" Desc="later"/>
  <Config ID="10000032" Value1="1" Value2="two" Value3="3" Value4="4" Value5="5"/>
  <Config Value9="nine"/>
</Configs>)");
    const GameSettingConfig* settings = tables->GetConfig<GameSettingConfig>();
    ASSERT_NE(settings, nullptr);
    // The later row with the same ID wins, giving 10 to 50 instead of 1 to 5.
    EXPECT_EQ(settings->GetConvoyCoinList(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
    // The values are kept as text and converted when the list is asked for, so "two" fails here
    // and not while the table loads.
    EXPECT_THROW(settings->GetConvoyHonorList(), tfw::FormatException);
    const online::GameSettingData* data = nullptr;
    // A row without an ID is stored under 0, and a value it lacks reads as an empty text.
    ASSERT_TRUE(settings->GetSettingConfig(0, data));
    EXPECT_EQ(data->Value(9), "nine");
    EXPECT_EQ(data->Value(1), "");
    EXPECT_FALSE(settings->GetSettingConfig(5, data));
}

TEST_F(ConfigTablesTest, ForbiddenWordsAreMaskedEntryByEntryInListOrder) {
    struct Case {
        const char* list;
        const char* text;
        const char* masked;
        const char* found;  // null: none
    };
    // Each entry works on the text the earlier entries left behind. With "ab" then "b", "abb"
    // becomes "**b" and then "***"; with "b" then "ab", "xab" becomes "xa*" and the second entry
    // no longer matches. Empty lines are skipped, and a mask has one star per character, so the
    // two-byte ü gives a single star.
    const Case cases[] = {
        {"aa", "aaa", "**a", "aa"},
        {"ab\nb", "abb", "***", "ab"},
        {"b\nab", "xab", "xa*", "b"},
        {"\nbad\n\n", "so bad, bad", "so ***, ***", "bad"},
        {"word\r\nother", "word other", "word *****", "other"},  // the entry is "word\r"
        {"****\n**", "a ** b", "a ** b", nullptr},               // masks of stars mask nothing
        {"ü", "grüße", "gr*ße", "ü"},
        {"nothing", "clean text", "clean text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Words(c.list);
        EXPECT_EQ(WordConfig::ProcessForbiddenWords(c.text), c.masked);
        // The search returns the first entry in list order that occurs in the text, not the one
        // that stands earliest in the text.
        const tfw::String found = WordConfig::HasForbiddenWords(c.text);
        if (c.found) {
            EXPECT_EQ(found, c.found);
        } else {
            EXPECT_TRUE(found.IsNull());
        }
    }
    // The list is loaded once; without it nothing is masked, and each use tries again.
    std::filesystem::remove(assets.Path() / "Resources" / "Config" / "fobiddenWords.txt");
    WordConfig::ResetForbiddenWords();
    EXPECT_EQ(WordConfig::ProcessForbiddenWords("bad"), "bad");
    EXPECT_TRUE(WordConfig::HasForbiddenWords("bad").IsNull());
    // Masking and searching each tried to load the absent list, hence two lines. A failed load is
    // not remembered, so a list that appears later takes effect.
    EXPECT_EQ(log.With("------ Res Does not exist!").size(), 2u);
    Words("bad");
    EXPECT_EQ(WordConfig::ProcessForbiddenWords("bad"), "***");
}

TEST_F(ConfigTablesTest, RemoteTablesComeOnlyOverHttpsWithTheExpectedHash) {
    // The packaged and the remote table differ in their text for word 1, so the text returned
    // tells which source was used.
    const std::string xml = R"(<Items><Item ID="1" CN="remote"/></Items>)";
    Table("WordConfig", R"(<Items><Item ID="1" CN="packaged"/></Items>)");
    const LoopbackCertificate cert = LoopbackCertificate::Make(assets.Path());
    LoopbackHttp https(cert);
    https.Put("/Config/WordConfig.xml", xml);
    // The client is given the test's own certificate file, so that the loopback server's
    // certificate can be verified.
    host::SetWebClient(host::CreateCurlWebClient(cert.certFile));
    online::GameDefines::UseConfigWebPath = true;
    const std::string sha = host::Sha256Hex(std::vector<uint8_t>(xml.begin(), xml.end()));

    struct Case {
        const char* name;
        std::string base;
        std::string hash;
        bool listedAsPackaged;
        const char* text;  // null: the request fails
    };
    const std::string base = https.Base() + "/Config/";
    // A remote table needs both an https address and a matching SHA-256 hash. A name listed in
    // NotUsingWebPath is read from the package even though web loading is on, and then needs no
    // hash.
    const Case cases[] = {
        {"plain http is refused", "http://127.0.0.1:1/Config/", sha, false, nullptr},
        {"no expected hash", base, "", false, nullptr},
        {"a hash that differs", base, std::string(64, '0'), false, nullptr},
        {"https with the hash", base, sha, false, "remote"},
        {"listed as packaged", base, "", true, "packaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTablesTest::TearDown();
        ConfigTablesTest::SetUp();
        log.lines.clear();
        online::GameDefines::UseConfigWebPath = true;
        online::GameDefines::ConfigWebPath = tfw::String::FromUtf8(c.base);
        // A case without a hash sets nothing here and relies on the rebuilt fixture starting with
        // no hashes. The case before it sets the right one, which would otherwise let the download
        // through.
        if (!c.hash.empty()) online::GameDefines::DownloadHashes = {{"WordConfig.xml", tfw::String::FromUtf8(c.hash)}};
        if (c.listedAsPackaged) online::GameDefines::NotUsingWebPath = {"WordConfig"};
        host::SetWebClient(host::CreateCurlWebClient(cert.certFile));
        if (c.text) {
            EXPECT_EQ(tables->GetWordText(1), c.text);
        } else {
            EXPECT_THROW(tables->GetConfig<WordConfig>(), tfw::InvalidOperationException);
            EXPECT_EQ(log.With("Load WordConfig config error:").size(), 1u);
        }
    }
    // A missing hash is refused before the server is asked, and neither the plain http case nor
    // the packaged one reaches it.
    EXPECT_EQ(https.Requests("/Config/WordConfig.xml"), 2);  // the wrong hash and the right one

    // A download that yields nothing gives no root: the table stays empty.
    ConfigTablesTest::TearDown();
    ConfigTablesTest::SetUp();
    online::GameDefines::UseConfigWebPath = true;
    online::GameDefines::ConfigWebPath = tfw::String::FromUtf8(base);
    // The server holds no HelpConfig.xml, so this download comes back empty. A hash still has to
    // be listed, as its absence would raise the exception seen above instead of giving null. The
    // second request then finds the registered, empty table.
    online::GameDefines::DownloadHashes = {{"HelpConfig.xml", tfw::String::FromUtf8(sha)}};
    host::SetWebClient(host::CreateCurlWebClient(cert.certFile));
    EXPECT_EQ(tables->GetConfig<HelpConfig>(), nullptr);
    EXPECT_NE(tables->GetConfig<HelpConfig>(), nullptr);
}

}  // namespace
}  // namespace onlinetest
