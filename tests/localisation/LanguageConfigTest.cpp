/*
 * Loads small configuration texts into LanguageConfig and compares the priority, flag and
 * lower-cased code it answers for a language code, then covers the build-language defaults, the
 * error messages and the two value readers. Check drives the successful loads: it sets
 * Config::LANGUAGE, fills a fresh LanguageConfig and asks it once per expected code.
 * Config::LANGUAGE is global and steers both the defaults and which section suffixes count, so it
 * is set before a config is asked, and the fixture resets it around each test. Flags are bits:
 * switch is 1, create 2 and disable 4, so 3 and 5 are combinations.
 */
#include "localisation/LanguageConfig.h"

#include <gtest/gtest.h>

#include "LanguageFixture.h"
#include "core/Exception.h"
#include "core/StringEx.h"

namespace tfw {
namespace {

using testing::LanguageFixture;

class LanguageConfigTest : public LanguageFixture {};

ByteArray Bytes(std::string_view text) {
    return ByteArray::CopyOf(text);
}

// The priority is the final weight, file-order bonus included; a code that matches no record is
// answered from the build's defaults.
struct Expect {
    const char* code;
    int32_t priority;
    int32_t flag;
};

// Loads `file` in build language `language` ("language.dat" read) and checks the answers.
void Check(const char* name, int32_t language, const char* file, std::initializer_list<Expect> expected) {
    // Start, called once by the test, resets Language; between loads just the build language
    // changes.
    Config::LANGUAGE = language;
    LanguageConfig config;
    // The defaults depend on this switch: in build 1 an unlisted code such as de has flag 3 with
    // it and 4 without.
    config.enable_ = true;
    config.Load(Bytes(file));
    for (const Expect& e : expected) {
        LanguageConfig::Settings s = config.GetLanguageSettings(e.code);
        EXPECT_EQ(s.priority_, e.priority) << name << ": " << e.code;
        EXPECT_EQ(s.flag_, e.flag) << name << ": " << e.code;
    }
}

// A record without a stated priority ends one below its bonus: c, last of three, has bonus 1 and
// answers 0, while fr, first of two, has 2 and answers 1.
TEST_F(LanguageConfigTest, SectionsAndRecords) {
    Start(1);
    // One record: bonus 1; priorities are the stated value times 100.
    Check("priority and flags", 1, "[language settings]\ncode = fr-FR\npriority = 3\nflag = switch|create\n",
          {{"fr-FR", 301, 3}, {"FR-fr ", 301, 3}, {"fr-CA", 0, 3}});
    // The whole section is passed over, so ja-JP keeps the default 200 of build 0 instead of
    // becoming 901.
    Check("suffix of another build is skipped", 0, "[language settings.en]\ncode = ja\npriority = 9\n",
          {{"ja-JP", 200, 0}});
    Check("suffix of this build counts", 1, "[Language Settings.EN]\ncode = de\npriority = 2\n",
          {{"de-DE", 201, 3}});
    // Unsuffixed first, then suffixed: both count; the other way round the unsuffixed one is rejected.
    Check("unsuffixed then suffixed", 1,
          "[global settings]\nflag = create\n[global settings.en]\nflag = switch\n[language "
          "settings]\ncode=de\n",
          {{"de", 0, 1}});
    // Both orders answer 1. Above, the later flag replaces the earlier 2 instead of joining it to
    // make 3; here the earlier 1 keeps the 2 out.
    Check("suffixed then unsuffixed", 1,
          "[global settings.en]\nflag = switch\n[global settings]\nflag = create\n[language "
          "settings]\ncode=de\n",
          {{"de", 0, 1}});
    Check("lines before the first header are skipped", 1, "code = de\n[config]\nversion = 3\n",
          {{"de", 0, 3}});
    // "!" alone before a language: disabled for every code of it without a record of its own.
    Check("disabled language", 1, "[language settings]\ncode = !fr\ncode = fr-CA\n",
          {{"fr-FR", 1, LanguageConfig::Disable}, {"fr-CA", 0, 3}});
    Check("later record of a code wins", 1,
          "[language settings]\ncode = de\npriority = 1\ncode = de\npriority = 5\n", {{"de", 501, 3}});
    // An empty value and a value of bare separators differ: the first leaves the default 3 in
    // force, the second is an explicit 0.
    Check("empty flag takes the default", 1, "[language settings]\ncode = de\nflag =\n", {{"de", 0, 3}});
    Check("only separators is no flag", 1, "[language settings]\ncode = de\nflag = |\n", {{"de", 0, 0}});
    Check("disabled and switch", 1, "[language settings]\ncode = !de\nflag = switch\n", {{"de", 0, 5}});
    // A section header does not end the current record, so the 4 still goes to de: 400 plus bonus
    // 1.
    Check("priority line of the next section changes the last record", 1,
          "[language settings]\ncode = de\n[language settings.en]\npriority = 4\n", {{"de", 401, 3}});
    Check("global flag replaces the default flags", 1, "[global settings]\nflag = disable\n",
          {{"en-US", 200, 4}, {"ja-JP", 100, 4}, {"de", 0, 4}});
    Check("comments, blank lines and carriage returns", 1,
          "; note\r\n\r\n[language settings]\r\n  code = de  \r\n;priority = 9\r\n", {{"de", 0, 3}});
    // The file-order bonus: of two records with the same priority the earlier weighs more.
    Check("file-order bonus", 1,
          "[language settings]\ncode = a\npriority = 1\ncode = b\npriority = 1\ncode = c\n",
          {{"a", 103, 3}, {"b", 102, 3}, {"c", 0, 3}});
}

// No file is loaded here, so the answers are pure defaults, chosen by build, enable_ and, in build
// -1, the device locale.
TEST_F(LanguageConfigTest, DefaultsFollowTheBuildLanguage) {
    struct Case {
        int32_t build;
        bool enable;
        const char* device;  // build -1 only
        Expect en, ja, other;
    };
    // In build -1 the device decides which language counts as the build's own: en-US and ja-JP
    // swap 200 and 100, and en-GB still counts as English. Build 7 matches neither built-in
    // language and gives zeros throughout.
    const Case cases[] = {
        {0, true, nullptr, {"en-US", 0, 4}, {"ja-JP", 200, 0}, {"de", 0, 4}},
        {0, false, nullptr, {"en-US", 0, 4}, {"ja-JP", 0, 0}, {"de", 0, 4}},
        {1, true, nullptr, {"en-US", 200, 3}, {"ja-JP", 100, 4}, {"de", 0, 3}},
        {1, false, nullptr, {"en-US", 0, 0}, {"ja-JP", 0, 4}, {"de", 0, 4}},
        {-1, true, "en-US", {"en-US", 200, 3}, {"ja-JP", 100, 3}, {"de", 0, 3}},
        {-1, true, "ja-JP", {"en-US", 100, 3}, {"ja-JP", 200, 3}, {"de", 0, 3}},
        {-1, false, "ja-JP", {"en-US", 0, 4}, {"ja-JP", 200, 0}, {"de", 0, 4}},
        {-1, false, "en-GB", {"en-US", 200, 0}, {"ja-JP", 0, 4}, {"de", 0, 4}},
        {7, true, nullptr, {"en-US", 0, 0}, {"ja-JP", 0, 0}, {"de", 0, 0}},
    };
    for (const Case& c : cases) {
        if (c.device) SetDeviceLocale(c.device);
        Start(c.build);
        LanguageConfig config;
        config.enable_ = c.enable;
        for (const Expect& e : {c.en, c.ja, c.other}) {
            LanguageConfig::Settings s = config.GetLanguageSettings(e.code);
            EXPECT_EQ(s.priority_, e.priority) << c.build << c.enable << e.code;
            EXPECT_EQ(s.flag_, e.flag) << c.build << c.enable << e.code;
            EXPECT_EQ(s.code_, StringEx::ToLowerCase(e.code));
        }
    }
}

TEST_F(LanguageConfigTest, ErrorsNameTheLine) {
    Start(1);
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        // Blank lines are not counted; the seventh non-blank line is the bad one.
        {"[config]\nversion = 1\n\n[language settings]\ncode = de\npriority = 1\n; c\npriority = x\tz\n",
         "Failed to load language setting.\r\n7:priority = x z"},
        {"[language settings]\npriority = 1\n", "Failed to load language setting.\r\n2:priority = 1"},
        {"[language settings]\ncode = de\nflag = sometimes\n",
         "Failed to load language setting.\r\n3:flag = sometimes"},
        {"[global settings]\njust words\n", "Failed to load language setting.\r\n2:just words"},
        {"[config]\nversion = 1.5\n", "Failed to load language setting.\r\n2:version = 1.5"},
    };
    for (const Case& c : cases) {
        LanguageConfig config;
        try {
            config.Load(Bytes(c.file));
            ADD_FAILURE() << c.file;
        } catch (const FormatException& e) {
            EXPECT_EQ(e.Message(), String(c.message));
        }
    }
    // What was read before the error stays, without the file-order bonus.
    LanguageConfig config;
    EXPECT_THROW(
        config.Load(Bytes("[config]\nversion = 4\n[language settings]\ncode = de\npriority = 2\nflag = x\n")),
        FormatException);
    EXPECT_EQ(config.version_, 4);
    ASSERT_EQ(config.settings_.size(), 1u);
    // A completed load would have added the bonus of a single record and made this 201.
    EXPECT_EQ(config.settings_[0].priority_, 200);
}

TEST_F(LanguageConfigTest, ValueReaders) {
    int32_t v = 0;
    // A blank value is accepted and reads as -1, which keeps it apart from a stated 0.
    EXPECT_TRUE(LanguageConfig::TryReadInt(" ", v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(LanguageConfig::TryReadInt("-12", v));
    EXPECT_EQ(v, -12);
    EXPECT_FALSE(LanguageConfig::TryReadInt("1x", v));
    EXPECT_TRUE(LanguageConfig::TryReadFlag("", v));
    EXPECT_EQ(v, LanguageConfig::Empty);
    // Case, outer spaces and empty parts between separators do not matter: switch 1 and disable 4
    // give 5.
    EXPECT_TRUE(LanguageConfig::TryReadFlag(" Switch | DISABLE ||", v));
    EXPECT_EQ(v, 5);
    // One unknown word rejects the whole value, even after a good one.
    EXPECT_FALSE(LanguageConfig::TryReadFlag("switch|on", v));
    // A null file changes nothing.
    LanguageConfig config;
    config.Load(Bytes("[global settings]\nflag = switch\n"));
    config.Load(nullptr);
    EXPECT_EQ(config.flag_, LanguageConfig::Switch);
}

}  // namespace
}  // namespace tfw
