/*
 * Pins down the settings held by Config and the URLs built from them. Create copies a game's
 * declared settings over the framework defaults, and Init then derives the URLs, so a test that
 * needs both calls them in that order. Other tests assign the settings directly before Init. The
 * settings, the installed callbacks and the device are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include "core/Config.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Exception.h"
#include "host/DeviceInfo.h"

using tfw::Config;
using tfw::ConfigOverrides;
using tfw::ConfigValue;
using tfw::String;

namespace {

// The game's configuration as it ships: its declared settings, in declaration order.
const ConfigOverrides kShippedGame = {
    {"APPLI_TYPE", 2},
    {"PID", 88},
    {"APPLI_NAME", String("marvolen_ja")},
    {"LANGUAGE", 1},
    {"DEBUG", false},
    {"QA_BUILD", false},
    {"PRINT", false},
    {"TRACE_URL", true},
    {"COUNT_ENABLE", false},
    {"USE_UNUSE_CHECK", false},
    {"DEBUG_CMD", false},
    {"SHOW_FPS", false},
    {"SHOW_MEM", false},
    {"MUTE_SE", false},
    {"ENGINE_EDITOR", false},
    {"DEBUG_UID", true},
    {"FULLSCREEN", false},
    {"LOWDEPTH_TEST", false},
    {"LOCALIZE_FONT_SCALE", false},
    {"ICLOUD", true},
    {"ADMOB_ENABLE", false},
    {"AD_UNIT_ID", String(Config::kAdUnitId)},
    {"AD_SIZE", 0},
    {"SHOW_DEBUG", false},
    // The game's own switches, which Config does not have.
    {"QA_VERSION_TEXT", String("ver2016/7/7")},
    {"DEBUG_SOUND_STOP", false},
    {"DEBUG_LOCATIONTEST_SHORT", false},
    {"DEBUG_CREAN_MUST_GET", false},
    {"DEBUG_CREAN_GETBONUS_AURAMAX", false},
    {"DEBUG_NEWGAME_BATTLECHARA", false},
    {"DEBUG_TEST_ADD_DEVELDATA", false},
    {"DEBUG_REVENGE_TRUE", false},
    {"DEBUG_CAMERA_NOTLIMIT", false},
    {"DEBUG_LINEUP_LIMITOFF", false},
    {"DEBUG_GAMEROOM_SPBONUS", false},
    {"DEBUG_DEBUGMODE_SHORTCUT", false},
};

struct Expected {
    const char* name;
    ConfigValue value;
};

// Looks each setting up by its text name, so a name that Get does not know fails too. ASSERT_TRUE
// leaves only this helper: a missing name skips the rest of the list, but the calling test carries
// on.
void ExpectSettings(std::initializer_list<Expected> expected) {
    for (const Expected& e : expected) {
        std::optional<ConfigValue> actual = Config::Get(e.name);
        ASSERT_TRUE(actual.has_value()) << e.name;
        EXPECT_EQ(*actual, e.value) << e.name;
    }
}

// Resets the defaults before and after each test, so neither an earlier test nor this one can
// influence another. The callbacks are removed as well, because some tests install lambdas that
// refer to their own local variables, which are gone once the test body has returned.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { Config::ResetDefaults(); }
    void TearDown() override {
        Config::ResetDefaults();
        Config::SetPreferenceReader(nullptr);
        Config::SetJapaneseQuery(nullptr);
        host::SetDevice(nullptr);
    }
};

// Reads the model name through a pointer on each call, so a test can change the answer after it
// has given the device away. The string is not owned and must outlive every call to ModelName. The
// other answers are fixed values.
class FakeDevice : public host::IDeviceInfo {
  public:
    explicit FakeDevice(std::string* model) : model_(model) {}
    std::string ModelName() const override { return *model_; }
    std::string LocaleLanguage() const override { return "en"; }
    std::string LocaleCountry() const override { return "US"; }
    std::string TimeZoneId() const override { return "UTC"; }
    int32_t RawUtcOffset(const std::string&) const override { return 0; }
    int64_t FreeMemory() const override { return 1; }
    int64_t TotalMemory() const override { return 2; }

  private:
    std::string* model_;
};

}  // namespace

TEST_F(ConfigTest, FrameworkDefaults) {
    ExpectSettings({
        {"APPLI_TYPE", 2},
        {"BUILD_TYPE", 0},
        {"PID", 25},
        {"PID_NAME", "xAii"},
        {"APPLI_NAME", "xj_android_ja"},
        {"CGI_COMMON_QUERY", String()},
        {"OUTPUT_CSV_NAME", "output"},
        {"LANGUAGE", -1},
        {"DEBUG", true},
        {"QA_BUILD", false},
        {"PRINT", true},
        {"COUNT_ENABLE", true},
        {"USE_UNUSE_CHECK", true},
        {"SHOW_FPS", true},
        {"MUTE_SE", true},
        {"DEBUG_SLOW", true},
        {"DEBUG_FAST", true},
        {"ENGINE_EDITOR", true},
        {"NUMPADCONTROL", false},
        {"USE_HEAP_STORAGE", true},
        {"POST_MARK", true},
        {"AD_SIZE", 0},
        {"AD_UNIT_ID", "ca-app-pub-8027715390426617/5168204759"},
        {"URL_SITE", String()},
    });
    // No built-in user id or offerwall key ships: a build that wants one sets it.
    EXPECT_EQ(String(Config::UID), String(""));
    EXPECT_EQ(String(Config::TAPJOY_SDK_KEY), String(""));
    EXPECT_TRUE(Config::DebugSlow());
    EXPECT_FALSE(Config::Get("checkCount_").has_value());  // run-time values are not settings
}

TEST_F(ConfigTest, ShippedValuesAfterTheCopy) {
    int preferenceReads = 0;
    // Counts the calls and returns the fallback, so the reader itself changes no setting.
    Config::SetPreferenceReader([&](const String&, const String& fallback) {
        ++preferenceReads;
        return fallback;
    });
    // The shared list is const, so the test alters a copy. Index 0 is APPLI_TYPE, which ties this
    // line to the order of kShippedGame. The list asks for 3, and the check below still expects 2.
    ConfigOverrides game = kShippedGame;
    game[0].second = 3;  // a platform type the game declares is never copied
    Config::Create(&game);

    ExpectSettings({
        {"DEBUG", false},
        {"QA_BUILD", false},
        {"PRINT", false},
        {"COUNT_ENABLE", false},
        {"USE_UNUSE_CHECK", false},
        {"DEBUG_CMD", false},
        {"SHOW_FPS", false},
        {"SHOW_MEM", false},
        {"MUTE_SE", false},
        {"ENGINE_EDITOR", false},
        {"ADMOB_ENABLE", false},
        {"FULLSCREEN", false},
        {"LOWDEPTH_TEST", false},
        {"LOCALIZE_FONT_SCALE", false},
        {"TRACE_URL", true},
        {"ICLOUD", true},
        {"POST_MARK", true},
        {"USE_HEAP_STORAGE", true},
        // Derived once from the framework's DEBUG and not declared by the game: still on.
        {"DEBUG_SLOW", true},
        {"DEBUG_FAST", true},
        {"APPLI_TYPE", 2},
        {"LANGUAGE", 1},
        {"PID", 88},
        {"APPLI_NAME", "marvolen_ja"},
    });
    // Names that Config does not have are passed over by Create: they cause no error and cannot be
    // looked up afterwards.
    EXPECT_FALSE(Config::Get("DEBUG_SOUND_STOP").has_value());
    EXPECT_FALSE(Config::Get("QA_VERSION_TEXT").has_value());
    // The framework default of ENGINE_EDITOR is true and the game sets it to false. No call to the
    // reader therefore means that the game's value was already in place when Create decided
    // whether to ask.
    EXPECT_EQ(preferenceReads, 0) << "BUILD_EMULATION is read only in the editor";
    // They still follow the game's DEBUG: no frame-rate key in the shipped build.
    EXPECT_FALSE(Config::DebugSlow());
    // DEBUG_FAST itself is still true, as checked above, so returning the bare setting would give
    // the wrong answer here.
    EXPECT_FALSE(Config::DebugFast());
}

TEST_F(ConfigTest, CreateWithoutGameOrWithABadValue) {
    // Without a game the framework values stay as they are.
    Config::Create(nullptr);
    ExpectSettings({{"PID", 25}, {"LANGUAGE", -1}});
    // The text "88" is not converted to the number 88: a value of the wrong type is refused.
    const ConfigOverrides wrongType = {{"PID", String("88")}};
    EXPECT_THROW(Config::Create(&wrongType), tfw::ArgumentException);
    // A string literal is a text, not a flag.
    const ConfigOverrides literal = {{"APPLI_NAME", "abc_ja"}};
    // C++ prefers the built-in conversion from a character pointer to bool over a user-defined one
    // to a string class. If ConfigValue fell for that, APPLI_NAME would be offered a flag instead
    // of its name.
    Config::Create(&literal);
    EXPECT_EQ(Config::APPLI_NAME, "abc_ja");
}

TEST_F(ConfigTest, BuildEmulationInTheEditor) {
    struct Case {
        const char* preference;
        int32_t language;
    };
    // The match is exact: "mu" gives -1, "ja" gives 0, and other text, including the empty one and
    // "JA", ends at 1. As the game itself sets 1, the results -1 and 0 show that the preference is
    // applied after the copy.
    const Case cases[] = {{"mu", -1}, {"ja", 0}, {"en", 1}, {"fr", 1}, {"", 1}, {"JA", 1}};
    for (const Case& c : cases) {
        Config::ResetDefaults();
        String asked;
        Config::SetPreferenceReader([&](const String& key, const String&) {
            asked = key;
            return String(c.preference);
        });
        const ConfigOverrides game = {{"LANGUAGE", 1}};  // ENGINE_EDITOR keeps the framework's true
        Config::Create(&game);
        EXPECT_EQ(asked, "BUILD_EMULATION");
        EXPECT_EQ(Config::LANGUAGE, c.language) << c.preference;
    }
}

TEST_F(ConfigTest, ShippedUrls) {
    Config::Create(&kShippedGame);
    // The source URL is null here, so on platform 2 these addresses come from the host constant
    // and the settings alone. PID 88 appears twice, in the folder gm88 and in the query.
    Config::Init(String());
    const String portal = Config::PORTAL_HOST;
    EXPECT_EQ(Config::URL_PACKAGE, portal + "/Qe4tPz7n/gm88/marvolen_ja.jar");
    // The common query is empty by default, which leaves "?" directly followed by "&pid=88". With
    // "q=1" the same place reads "?q=1&pid=7", as the test of the other platforms shows.
    EXPECT_EQ(Config::URL_RANKING, portal + "/Qe4tPz7n/gm88/ranking.php?&pid=88");
    EXPECT_EQ(Config::URL_REGIST_SCORE, portal + "/Qe4tPz7n/gm88/regist_score.php?&pid=88");
    EXPECT_EQ(Config::URL_GET_SCORE, portal + "/Qe4tPz7n/gm88/get_score.php?&pid=88");
    EXPECT_EQ(Config::URL_DATA, portal + "/Qe4tPz7n/gm88/903/");
    EXPECT_EQ(Config::URL_SP, portal + "/Qe4tPz7n/gm88/save.php?&pid=88");
    EXPECT_EQ(Config::URL_PHP, portal + "/Qe4tPz7n/gm88/php/");
    EXPECT_EQ(Config::URL_SITE, portal + "/android/en/?pid=88&from=on50");
    // Platform 2 gets no update address: the value is null, not an empty text.
    EXPECT_TRUE(Config::URL_VERSIONUP.IsNull());

    // The URLs are stored texts that Init builds, so each change of the query or of BUILD_TYPE
    // needs another Init before it shows. With no query installed the result was the same "en/"
    // address that a query answering false gives.
    Config::SetJapaneseQuery([] { return true; });
    Config::Init(String());
    EXPECT_EQ(Config::URL_SITE, portal + "/android/?pid=88&from=on50");
    // BUILD_TYPE 1 puts one more folder after "/android/", ahead of the language part.
    Config::BUILD_TYPE = 1;
    Config::Init(String());
    EXPECT_EQ(Config::URL_SITE, portal + "/android/amazon/?pid=88&from=on50");
    Config::SetJapaneseQuery([] { return false; });
    Config::Init(String());
    EXPECT_EQ(Config::URL_SITE, portal + "/android/amazon/en/?pid=88&from=on50");
}

TEST_F(ConfigTest, TheApplicationKind) {
    // The two answers do not exclude each other: type 3 in the editor counts as both. The editor
    // flag turns the Android answer on for types 1 and 3, while the iOS answer is true only in the
    // rows with type 3.
    const struct {
        int32_t type;
        bool editor, android, ios;
    } cases[] = {{2, false, true, false}, {3, false, false, true}, {3, true, true, true},
                 {0, false, false, false}, {1, true, true, false}};
    for (const auto& c : cases) {
        Config::APPLI_TYPE = c.type;
        Config::ENGINE_EDITOR = c.editor;
        EXPECT_EQ(Config::IsAndroidAppli(), c.android) << c.type << " " << c.editor;
        EXPECT_EQ(Config::IsiOSAppli(), c.ios) << c.type << " " << c.editor;
    }
}

TEST_F(ConfigTest, UrlsOnTheOtherPlatforms) {
    // PID is assigned directly, without Create, so APPLI_NAME keeps its framework default in the
    // package address below.
    Config::PID = 7;
    Config::CGI_COMMON_QUERY = "q=1";
    const String pkg = Config::PORTAL_HOST + "/Qe4tPz7n/gm7/xj_android_ja.jar";

    Config::APPLI_TYPE = 3;
    Config::Init(String());
    EXPECT_EQ(Config::URL_PACKAGE, pkg);
    // The "../../" stays in the text as it is; Init does not resolve it. Platform 2 instead puts
    // ranking.php directly into the game's folder.
    EXPECT_EQ(Config::URL_RANKING, Config::PORTAL_HOST + "/Qe4tPz7n/gm7/../../cgi/ranking.php?q=1&pid=7");
    EXPECT_EQ(Config::URL_SITE, Config::PORTAL_HOST + "/iphone/en/?pid=7&from=on50");
    Config::SetJapaneseQuery([] { return true; });
    Config::Init(String());
    EXPECT_EQ(Config::URL_SITE, Config::PORTAL_HOST + "/iphone/?pid=7&from=on50");

    // Platform 1: the variant follows the source's prefix, the longer prefix first.
    Config::APPLI_TYPE = 1;
    Config::APPLI_NAME = "shop";  // no "_": S is the whole name
    Config::Init(Config::DEV_SOURCE_PREFIX_1 + "x.jar");
    const String dev = Config::HANDSET_PORTAL_DEV_HOST;
    EXPECT_EQ(Config::URL_PACKAGE, dev + "/SB/game/gm7/bin/shop.jar");
    EXPECT_EQ(Config::URL_DATA, dev + "/SB/game/gm7/bin/sb/");
    EXPECT_EQ(Config::URL_SP, dev + "/SB/game/Lw2sRb8x/spout/gm7/");
    EXPECT_EQ(Config::URL_SITE, dev + "/?uid=1&sid=" + Config::PORTAL_SITE_CODE + "&from=gm7");
    EXPECT_EQ(Config::URL_VERSIONUP, dev + "/i/f/game.php?cmd=download&xAii=7&v=1");

    // The second prefix selects another host, while the package and save paths stay the same as
    // for the first.
    Config::Init(Config::DEV_SOURCE_PREFIX_2 + "x.jar");
    EXPECT_EQ(Config::URL_PACKAGE, Config::HANDSET_PORTAL_HOST + "/SB/game/gm7/bin/shop.jar");
    EXPECT_EQ(Config::URL_SP, Config::HANDSET_PORTAL_HOST + "/SB/game/Lw2sRb8x/spout/gm7/");

    // A source that matches neither prefix leads to the maker's host, where the application name
    // serves as both folder and file name. The site and the update address are then one and the
    // same page.
    Config::Init("http://elsewhere.example.invalid/a.jar");
    const String maker = Config::MAKER_DOWNLOAD_HOST;
    EXPECT_EQ(Config::URL_PACKAGE, maker + "/appli/shop/bin/shop.jar");
    EXPECT_EQ(Config::URL_SP, maker + "/appli/shop/bin/SB/");
    const String partner =
        Config::PARTNER_DOWNLOAD_HOST + "/download/htm/" + Config::PARTNER_ACCOUNT + "/shop.htm";
    EXPECT_EQ(Config::URL_SITE, partner);
    EXPECT_EQ(Config::URL_VERSIONUP, partner);
    // The folder takes the part before "_", here "shop", while the file keeps the full name
    // "shop_en". A null source ends up on the maker's host as well.
    Config::APPLI_NAME = "shop_en";
    Config::Init(String());
    EXPECT_EQ(Config::URL_PACKAGE, maker + "/appli/shop/bin/shop_en.jar");

    // Platform 0 builds from the source URL alone.
    Config::APPLI_TYPE = 0;
    // The package is the source itself. The data address drops "app.jar" and adds its own folder,
    // and the site address keeps only the scheme and host.
    Config::Init("http://host.example.invalid/dir/sub/app.jar");
    EXPECT_EQ(Config::URL_PACKAGE, "http://host.example.invalid/dir/sub/app.jar");
    EXPECT_EQ(Config::URL_DATA, "http://host.example.invalid/dir/sub/903/");
    EXPECT_EQ(Config::URL_SITE, "http://host.example.invalid/?q=1&from=gm7");
    EXPECT_EQ(Config::URL_RANKING, "http://host.example.invalid/dir/sub/../../cgi/ranking.php?q=1&pid=7");
    EXPECT_NO_THROW(Config::Init(String()));  // no host to take apart: no failure either
    // With no source the host part shrinks to nothing, and the path and query remain.
    EXPECT_EQ(Config::URL_SITE, "/?q=1&from=gm7");
}

TEST_F(ConfigTest, ConvertExtension) {
    struct Case {
        int32_t platform;
        const char* name;
        const char* converted;
    };
    // The replacement applies wherever the text occurs, not only at the end: "x.gifx.mldy" becomes
    // "x.pngx.oggy". It is case-sensitive, so "a.GIF" stays. Platform 1 has its own sound
    // extension, and platform 0 changes nothing.
    const Case cases[] = {
        {2, "title.gif", "title.png"}, {2, "bgm.mld", "bgm.ogg"},
        {2, "a.gif.mld", "a.png.ogg"}, {3, "x.gif", "x.png"},
        {1, "bgm.mld", "bgm.spf"},     {1, "a.gif.mld", "a.png.spf"},
        {0, "a.gif.mld", "a.gif.mld"}, {2, "a.GIF", "a.GIF"},
        {2, ".gif.gif", ".png.png"},   {2, "x.gifx.mldy", "x.pngx.oggy"},
        {2, "plain", "plain"},         {2, "", ""},
    };
    for (const Case& c : cases) {
        Config::APPLI_TYPE = c.platform;
        EXPECT_EQ(Config::ConvertExtension(c.name), c.converted) << c.platform << " " << c.name;
    }
    // Null stays null, whereas the empty name in the table stays empty.
    EXPECT_TRUE(Config::ConvertExtension(String()).IsNull());
}

TEST_F(ConfigTest, PlatformTextIsKeptOnceKnown) {
    std::string model;
    host::SetDevice(std::make_unique<FakeDevice>(&model));
    EXPECT_TRUE(Config::GetPlatform().IsNullOrEmpty());
    model = "Pixel Test";
    EXPECT_EQ(Config::GetPlatform(), "Pixel Test");  // asked again while it had nothing
    // Once a non-empty name has been stored, the device's new answer no longer matters.
    model = "Other";
    EXPECT_EQ(Config::GetPlatform(), "Pixel Test");
    EXPECT_EQ(Config::platform_, "Pixel Test");
}

TEST_F(ConfigTest, CheckCountWraps) {
    // Two steps below the largest int32_t, 2147483647. The first step gives 2147483646 and the
    // next one 0, so the count restarts before the largest value and the addition cannot overflow.
    Config::checkCount_ = 2147483645;
    Config::AdvanceCheckCount();
    EXPECT_EQ(Config::checkCount_, 2147483646);
    Config::AdvanceCheckCount();
    EXPECT_EQ(Config::checkCount_, 0);
}
