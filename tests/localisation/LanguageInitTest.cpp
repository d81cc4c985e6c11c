#include <gtest/gtest.h>

#include "LanguageAssets.h"
#include "core/Exception.h"
#include "core/JLocale.h"
#include "localisation/Language.h"
#include "localisation/LanguageConfig.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageSwitch.h"

namespace tfw {
namespace {

using testing::LanguageAssetsFixture;

class LanguageInitTest : public LanguageAssetsFixture {
protected:
    void SetUp() override {
        LanguageAssetsFixture::SetUp();
        Packaged("language_pack_format.txt", "text,10,9\nsoftkey,10,9\n");
        Packaged("language_pack_template_en.txt", "1,text,0-1,x\n");
    }

    static std::string Pack(const std::string& title, const std::string& code, const std::string& author) {
        std::string pack = "@title," + title + "\n@language," + code + "\n@appli,88 - Do not change\n";
        if (!author.empty()) pack += "@author," + author + "\n";
        return pack + "#00001,x\n";
    }

    // language.dat with French (a main file and a copy), German, and files that are no packs.
    void LanguageDat(const std::string& config) {
        Files files = {{"fr.csv", Pack("Français", "fr-FR", "Ann")},
                       {"fr(cpy).csv", Pack("Français", "fr-FR", "Ann")},
                       {"de.csv", Pack("Deutsch", "de-DE", "")},
                       {"sub/it.csv", Pack("Italiano", "it-IT", "")},
                       {"notes.txt", "not a pack"}};
        if (!config.empty()) files["config.inf"] = config;
        Archive("language.dat", files);
    }

    static std::vector<std::string> FileLists(const std::vector<Language::Entry>& entries) {
        std::vector<std::string> out;
        for (const Language::Entry& e : entries)
            out.push_back(e[1].ToUtf8());
        return out;
    }

    std::string Stored(const char* key) { return Prefs().GetString(key, "<none>"); }
};

TEST_F(LanguageInitTest, WithoutLanguageDatOnlyTheBuildLanguageIsOffered) {
    Restart("fr-FR");
    Language::Init();
    EXPECT_EQ(FileLists(Language::GetSystemLanguagePackFiles()), (std::vector<std::string>{"*English"}));
    EXPECT_EQ(FileLists(Language::GetDisableLanguagePackFiles()), (std::vector<std::string>{"*Japanese"}));
    EXPECT_FALSE(Language::GetLanguageConfig()->enable_);
    // No entry has the switch flag, so the automatic choice decides: no match, the first entry.
    EXPECT_EQ(Stored("_language_pack"), "*English");
    EXPECT_EQ(Prefs().GetInt("_language_pack_match", -1), 0);
    EXPECT_EQ(Stored("_language_pack_locale"), "fr-FR");
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), String("*English"));
}

TEST_F(LanguageInitTest, TheListComesFromLanguageDatAndItsConfiguration) {
    LanguageDat("");
    Restart("en-US");
    Language::Init();
    // English first, Japanese disabled by the build's defaults; the packs of equal priority in
    // archive order; a copy joins its main file; folders and ".txt" files are no packs.
    auto entries = Language::GetSystemLanguagePackFiles();
    EXPECT_EQ(FileLists(entries), (std::vector<std::string>{"*English", "de.csv", "fr.csv,fr(cpy).csv"}));
    EXPECT_EQ(entries[1][0], String("Deutsch"));
    EXPECT_EQ(entries[2][2], String("fr-FR"));
    EXPECT_EQ(FileLists(Language::GetDisableLanguagePackFiles()), (std::vector<std::string>{"*Japanese"}));
    const LanguageConfig* config = Language::GetLanguageConfig();
    EXPECT_TRUE(config->enable_);
    EXPECT_TRUE(config->switchable_);
    EXPECT_TRUE(config->creatable_);

    // Priorities reorder the list, a record's flag enables Japanese, "!" disables.
    LanguageDat("[language settings]\ncode = fr\npriority = 5\ncode = ja-JP\nflag = switch\ncode = !de\n");
    Restart("en-US");
    Language::Init();
    EXPECT_EQ(FileLists(Language::GetSystemLanguagePackFiles()),
              (std::vector<std::string>{"fr.csv,fr(cpy).csv", "*English", "*Japanese"}));
    EXPECT_EQ(FileLists(Language::GetDisableLanguagePackFiles()), (std::vector<std::string>{"de.csv"}));

    // A bad line stops the building before any entry: nothing is offered, nothing is chosen.
    LanguageDat("[language settings]\npriority = 5\n");
    Restart("en-US");
    Language::Init();
    EXPECT_TRUE(Language::GetSystemLanguagePackFiles().empty());
}

TEST_F(LanguageInitTest, ABadConfigurationIsShownWhenPrinting) {
    LanguageDat("[config]\nversion = x\n");
    Restart("en-US");
    Config::PRINT = true;
    std::vector<std::pair<String, String>> shown;
    Language::SetErrorDialog(
        [&](const String& title, const String& text) { shown.emplace_back(title, text); });
    Language::Init();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, String("error"));
    EXPECT_EQ(shown[0].second, String("Failed to load language setting.\r\n2:version = x"));
}

TEST_F(LanguageInitTest, AStoredChoiceSurvivesUntilTheLocaleChanges) {
    LanguageDat("");
    // First start: the device's French picks the French pack (the copy comes along).
    Restart("fr-FR");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "fr.csv,fr(cpy).csv");
    EXPECT_EQ(Prefs().GetInt("_language_pack_match", -1), 1);
    EXPECT_EQ(Language::GetLanguageCode(), String("fr-FR"));
    EXPECT_EQ(LanguagePack::Folders(), (std::optional<std::vector<String>>{{"fr-FR", "fr"}}));

    // The player picks German; the next start in the same locale keeps it.
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("de.csv", nullptr, true));
    Restart("fr-FR");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "de.csv");
    EXPECT_EQ(Language::GetLanguageCode(), String("de-DE"));
    EXPECT_EQ(LanguagePack::Author(), String("Tovrahaus"));

    // The device now speaks Canadian French: the choice is dropped and the locale decides again.
    Restart("fr-CA");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "fr.csv,fr(cpy).csv");
    EXPECT_EQ(Stored("_language_pack_locale"), "fr-CA");

    // A stored pack that the configuration now disables is dropped.
    LanguageDat("[language settings]\ncode = !fr\n");
    Restart("fr-CA");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "*English");
    EXPECT_EQ(Prefs().GetInt("_language_pack_match", -1), 0);
}

TEST_F(LanguageInitTest, AnUnmatchedLocaleKeepsOnlyAPickedPack) {
    LanguageDat("[language settings]\ncode = ja\nflag = switch\n");
    Restart("ko-KR");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "*English");
    EXPECT_EQ(Prefs().GetInt("_language_pack_match", -1), 0);

    // A built-in language picked without a match is dropped at the next start.
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("*Japanese", nullptr, true));
    EXPECT_TRUE(Language::Japanese());
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("メッセージ"));
    Restart("ko-KR");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "*English");
    EXPECT_TRUE(Language::English());
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Message"));

    // A picked pack stays.
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("de.csv", nullptr, true));
    Restart("ko-KR");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "de.csv");

    // Without any switch flag the stored choice is dropped at every start.
    LanguageDat("[global settings]\nflag = create\n");
    Restart("ko-KR");
    Language::Init();
    EXPECT_FALSE(Language::GetLanguageConfig()->switchable_);
    EXPECT_EQ(Stored("_language_pack"), "*English");
}

TEST_F(LanguageInitTest, TheFormatFileIsReadBeforeTheChoiceApplies) {
    LanguageDat("");
    // Blank lines and a final line break no longer stop the start; a later line replaces.
    Packaged("language_pack_format.txt", "text,10,9\r\n\r\nSoftKey,13,65580\ntext,10,44\n\n");
    Restart("de-DE");
    Language::Init();
    ASSERT_TRUE(Language::GetLangPackFormat("softkey").has_value());
    EXPECT_EQ(Language::GetLangPackFormat("SOFTKEY")->LineCode, u'\r');
    EXPECT_EQ(Language::GetLangPackFormat("softkey")->SegCode, u',');  // the low 16 bits
    EXPECT_EQ(Language::GetLangPackFormat("text")->SegCode, u',');
    EXPECT_EQ(Language::GetLanguageCode(), String("de-DE"));

    // Without the file the start ends before applying the choice, which stays for the next one.
    RemovePackaged("language_pack_format.txt");
    Restart("fr-FR");
    Language::Init();
    EXPECT_EQ(Stored("_language_pack"), "fr.csv,fr(cpy).csv");
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), String());
    EXPECT_FALSE(Language::GetLangPackFormat("text").has_value());

    // A malformed line still ends the start with an error.
    Packaged("language_pack_format.txt", "text,10\n");
    Restart("fr-FR");
    EXPECT_THROW(Language::Init(), FormatException);
}

TEST_F(LanguageInitTest, APackOfAnotherProductFallsBackToNoPack) {
    Archive("language.dat", {{"xx.csv", "@title,X\n@language,xx-XX\n@appli,7\n"}});
    Restart("xx-XX");
    Language::Init();
    // The choice cannot be loaded: no pack, and an empty choice is stored.
    EXPECT_EQ(Stored("_language_pack"), "");
    EXPECT_EQ(Language::GetLanguageCode(), String("en-US"));
}

class LanguageLoadTest : public LanguageAssetsFixture {};

TEST_F(LanguageLoadTest, GameTablesLoadFromXlsDat) {
    // Both files end with a line break; the text file's keys write line feeds as "\n".
    Archive("xls.dat", {{"softkey.txt", "決定\tPick\n"}, {"text.txt", "メッセージ\tGame\r\nA\\nB\tAB\n"}});
    Restart("en-US");
    Language::LoadTranslateTable();
    EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Pick"));
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Game\r"));  // the "\r" stays
    EXPECT_EQ(Language::TranslateText("A\nB", true), String("AB"));

    // An archive without "softkey.txt" keeps the soft-key table and still loads the text table.
    Archive("xls.dat", {{"text.txt", "メッセージ\tOther"}});
    Language::LoadTranslateTable();
    EXPECT_EQ(Language::TranslateSoftLabel("決定"), String("Pick"));
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Other"));
    // Tables are made again from bytes that differ from the last read's, of the same length too.
    Archive("xls.dat", {{"text.txt", "メッセージ\tOthes"}});
    Language::LoadTranslateTable();
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Othes"));

    // A missing or damaged archive changes nothing and is not passed on.
    RemovePackaged("xls.dat");
    Language::LoadTranslateTable();
    Packaged("xls.dat", "not an archive");
    EXPECT_NO_THROW(Language::LoadTranslateTable());
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("Othes"));
}

TEST(LanguageLocaleTest, FindLocaleEntry) {
    auto entry = [](const char* code) { return Language::Entry{String("t"), String(code), String(code)}; };
    const std::vector<Language::Entry> entries = {entry("en-US"), entry("zh-CN"), entry("zh-TW"),
                                                  entry("fr-CA"), entry("fr-FR"), entry("pt")};
    const std::pair<JLocale, int32_t> cases[] = {
        {JLocale("zh", "SG"), 1}, {JLocale("zh", "HK"), 2}, {JLocale("zh", "MO"), 2},
        {JLocale("fr", "CA"), 3},  // the exact match wins over a later one of the language
        {JLocale("fr", "BE"), 4},  // no exact match: the later one of the language
        {JLocale("pt", "BR"), 5}, {JLocale("EN", "us"), 0}, {JLocale("ko", "KR"), -1},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(Language::FindLocaleEntry(entries, locale), expected) << locale.ToString();
}

TEST(LanguageTitleTest, StandardTitles) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja-JP", "日本語"},     {"en", "English"},       {"EN-us", "English"},    {"en-GB", nullptr},
        {"zh-CN", "中文(简体)"}, {"zh-SG", "中文(简体)"}, {"ZH-HK", "中文(繁體)"}, {"zh", "中文(繁體)"},
        {"zh-MO", "中文(繁體)"}, {"ko-KR", "한국어"},     {"fr-FR", nullptr},
    };
    for (auto [code, title] : cases)
        EXPECT_EQ(Language::GetTitle(code), title ? String(title) : String()) << code;
}

}  // namespace
}  // namespace tfw
