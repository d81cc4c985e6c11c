#include "localisation/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <tuple>

#include "LanguageAssets.h"
#include "core/Exception.h"
#include "core/Storage.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "services/AnalyticsTracker.h"
#include "services/LanguageAnswers.h"

namespace tfw {
namespace {

using testing::LanguageAssetsFixture;

const char* const kConsent =
    "Data downloaded.\nUpload language pack and creator's name to Tovrahaus for sharing?\nNo personal data "
    "will be sent.";

// The package name is empty on this platform; the encoder writes every character but a few as
// its bytes.
const char* const kShared =
    "//fr-FR/%41%6E%6E+%42/"
    "%68%74%74%70%3A%2F%2F%65%78%61%6D%70%6C%65.%63%6F%6D%2F%70.%63%73%76";

class LanguageSwitchTest : public LanguageAssetsFixture {
protected:
    void SetUp() override {
        LanguageAssetsFixture::SetUp();
        Packaged("language_pack_format.txt", "text,10,9\n");
        Packaged("language_pack_template_en.txt", "1,text,0-1,Hello\n2,text,1-1,Goodbye\n");
        Archive("xls.dat", {{"text.txt", "挨拶\tHello\n別れ\tGoodbye\n"}});
        Archive("language.dat",
                {{"de.csv", "@title,Deutsch\n@language,de-DE\n@author,Ann\n@appli,88\n#1,Hallo\n"},
                 {"de(cpy).csv", "@language,de-DE\n@appli,88\n#1,X\n#2,Tschüss\n"}});
        Restart("en-US");
        Language::Init();
        AnalyticsTracker::ResetForTest();
        AnalyticsTracker::Setup();
        LanguageAnswers::Install();  // the page views go to the tracker, as in the game
        LanguageSwitch::SetDialog([this](int32_t type, const String& title, const String& text) {
            dialogs_.emplace_back(type, title, text);
            return answer_;
        });
    }
    void TearDown() override {
        AnalyticsTracker::ResetForTest();
        LanguageAssetsFixture::TearDown();
    }

    static std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& view : AnalyticsTracker::QueuedPageViews()) {
            EXPECT_EQ(view.PropertyId, String("UA-61904752-18"));
            paths.push_back(view.Path.ToUtf8());
        }
        return paths;
    }

    static ByteArray Pack(const std::string& header, const std::string& records) {
        return ByteArray::CopyOf("@appli,88\n" + header + records);
    }

    static std::string CustomFile() {
        return std::string(Storage::Read(Storage::kFiles, false, "_custom_lang_pack.csv").View());
    }

    std::vector<std::tuple<int32_t, String, String>> dialogs_;
    int32_t answer_ = 4;
};

TEST_F(LanguageSwitchTest, BuiltinLanguages) {
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("*Japanese", nullptr, true));
    EXPECT_EQ(Language::PriorityLanguage(), 0);
    EXPECT_TRUE(Language::Japanese());
    EXPECT_EQ(Language::GetLanguageCode(), String("ja-JP"));
    EXPECT_EQ(LanguagePack::Title(), String("日本語"));
    EXPECT_EQ(Prefs().GetString("_language_pack"), "*Japanese");
    EXPECT_EQ(AnalyticsTracker::DispatchRequests(), 1);
    // The game tables hold English: Japanese shows its texts as they are written.
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("挨拶"));

    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("*English", nullptr, false));
    EXPECT_EQ(Language::PriorityLanguage(), -1);
    EXPECT_TRUE(Language::English());
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hello"));
    EXPECT_EQ(Prefs().GetString("_language_pack"), "*Japanese");  // not saved
    EXPECT_EQ(AnalyticsTracker::DispatchRequests(), 1);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"//*Japanese", "//*English"}));
}

TEST_F(LanguageSwitchTest, SystemPacks) {
    // Two names: the second is the companion, read first and overridden by the main pack.
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("de.csv,de(cpy).csv", nullptr, true));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hallo"));
    EXPECT_EQ(Language::TranslateText("別れ", true), String("Tschüss"));
    EXPECT_EQ(LanguagePack::Title(), String("Deutsch"));  // no standard title for de-DE
    EXPECT_EQ(LanguagePack::Author(), String("Tovrahaus"));
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), String("de.csv,de(cpy).csv"));
    EXPECT_EQ(Prefs().GetString("_language_pack"), "de.csv,de(cpy).csv");
    EXPECT_TRUE(dialogs_.empty());

    // A name the archive lacks loads as no pack, and the switch succeeds.
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("gone.csv", nullptr, false));
    EXPECT_FALSE(LanguagePack::IsLoaded());
    EXPECT_EQ(Language::GetLanguageCode(), String("en-US"));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Hello"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"//de-DE", "//en-US"}));

    const std::pair<const char*, bool> lists[] = {
        {"a.csv", true},
        {"a_1-(cpy).csv,B.csv", true},
        {"a.csv,b.csv,c.csv", false},
        {"a b.csv", false},
        {"a..csv", false},
        {".csv", false},
        {"a.csv,", false},
        {"http://x/y.csv", false},
        {"", false},
    };
    for (auto [list, system] : lists)
        EXPECT_EQ(LanguageSwitch::IsSystemPackList(list), system) << list;
}

TEST_F(LanguageSwitchTest, CustomPacksAskOncePerLocation) {
    const String first = "http://example.com/p.csv";
    const ByteArray pack = Pack("@title,Français\n@language,fr-FR\n@author,Ann B\n", "#1,Bonjour\n");
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack(first, pack, true));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0], std::make_tuple(3, String("Message"), String(kConsent)));
    EXPECT_EQ(Prefs().GetInt("_language_pack_send", -1), 1);
    EXPECT_EQ(LanguageSwitch::GetCustomLanguagePackLocation(), first);
    EXPECT_EQ(Prefs().GetString("_language_pack"), first.ToUtf8());
    EXPECT_EQ(CustomFile(), std::string(pack.View()));
    EXPECT_EQ(LanguagePack::Title(), String("Français"));  // a custom pack keeps its header's
    EXPECT_EQ(LanguagePack::Author(), String("Ann B"));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Bonjour"));

    // The same location again: no question, the file is replaced.
    const ByteArray again = Pack("@language,fr-FR\n@author,Ann B\n", "#1,Salut\n");
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack(first, again, true));
    EXPECT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(CustomFile(), std::string(again.View()));

    // A new location, answered no: the page view carries only the code.
    answer_ = 8;
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("http://example.com/q.csv", pack, true));
    EXPECT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(Prefs().GetInt("_language_pack_send", -1), 0);
    EXPECT_EQ(Paths(), (std::vector<std::string>{kShared, kShared, "//fr-FR"}));

    // At the next start the stored pack is read from its file.
    Restart("en-US");
    Language::Init();
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), String("http://example.com/q.csv"));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Bonjour"));

    // Without the file the choice fails without a dialog.
    std::unique_ptr<Storage> files = Storage::Open(Storage::kFiles, false);
    files->Delete("_custom_lang_pack.csv");
    LanguageSwitch::SetDialog([this](int32_t type, const String& title, const String& text) {
        dialogs_.emplace_back(type, title, text);
        return 4;
    });
    const size_t shown = dialogs_.size();
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack("http://example.com/q.csv", nullptr, false));
    EXPECT_EQ(dialogs_.size(), shown);
}

TEST_F(LanguageSwitchTest, AFailedSwitchKeepsThePreviousChoice) {
    const String location = "http://example.com/p.csv";
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack(location, Pack("@language,fr-FR\n", "#1,Bonjour\n"), true));
    const std::string stored = CustomFile();
    dialogs_.clear();

    // A pack of another application.
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack(
        "http://example.com/other.csv", ByteArray::CopyOf("@appli,7\n@language,it-IT\n#1,Ciao\n"), true));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0],
              std::make_tuple(0, String("Error"), String("The language packs for different applications.")));
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), location);
    EXPECT_EQ(Language::GetLanguageCode(), String("fr-FR"));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("Bonjour"));
    EXPECT_EQ(LanguageSwitch::GetCustomLanguagePackLocation(), location);
    EXPECT_EQ(CustomFile(), stored);

    // A failure without a message of its own: a record beyond the template.
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack("http://example.com/bad.csv", Pack("", "#5000,x\n"), true));
    EXPECT_EQ(std::get<2>(dialogs_.back()), String("Record #5000 is outside the template."));
    // A message that quotes the pack loses its tabs, which the dialog would take for a link.
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack("http://example.com/bad.csv",
                                                 Pack("", "#1,=MID(#1,20\thttp://x)\n"), true));
    EXPECT_EQ(std::get<2>(dialogs_.back()),
              String("Record #1: \"20 http://x\" in a MID formula is not a number."));

    // After Japanese, a failed pack leaves Japanese in force.
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("*Japanese", nullptr, false));
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack("http://example.com/other.csv",
                                                 ByteArray::CopyOf("@appli,7\n"), false));
    EXPECT_TRUE(Language::Japanese());
    EXPECT_EQ(Language::TranslateText("メッセージ", true), String("メッセージ"));
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), String("*Japanese"));
}

TEST_F(LanguageSwitchTest, ABuiltinLanguageOnADamagedXlsDatKeepsThePreviousChoice) {
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack("*Japanese", nullptr, true));
    // The game tables cut short: the switch to English cannot read them anew.
    Packaged("xls.dat", "\x12\x34\x56\x78\x00\x00\x01\x00");
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack("*English", nullptr, true));
    EXPECT_TRUE(Language::Japanese());
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), String("*Japanese"));
    EXPECT_EQ(Prefs().GetString("_language_pack"), "*Japanese");
    EXPECT_EQ(Language::GetLanguageCode(), String("ja-JP"));
    EXPECT_EQ(Language::TranslateText("挨拶", true), String("挨拶"));
    EXPECT_TRUE(dialogs_.empty());

    // A start on it offers the languages and throws nothing: the program's own loader names the
    // broken file afterwards.
    Restart("en-US");
    EXPECT_NO_THROW(Language::Init());
    EXPECT_FALSE(Language::GetSystemLanguagePackFiles().empty());
}

TEST_F(LanguageSwitchTest, ACustomPackThatCannotBeWrittenFailsTheSwitch) {
    const String location = "http://example.com/p.csv";
    ASSERT_TRUE(LanguageSwitch::SetLanguagePack(location, Pack("@language,fr-FR\n", "#1,Bonjour\n"), true));
    const std::string stored = CustomFile();
    dialogs_.clear();
    Storage::SetWriteProbeForTest([](size_t, size_t) { throw IOException("the disk is full"); });
    EXPECT_FALSE(LanguageSwitch::SetLanguagePack("http://example.com/q.csv",
                                                 Pack("@language,it-IT\n", "#1,Ciao\n"), true));
    Storage::SetWriteProbeForTest(nullptr);
    ASSERT_EQ(dialogs_.size(), 2u);  // the consent for the new location, then the error
    EXPECT_EQ(dialogs_[1], std::make_tuple(0, String("Error"), String("the disk is full")));
    EXPECT_EQ(LanguageSwitch::GetLanguagePackFile(), location);
    EXPECT_EQ(LanguageSwitch::GetCustomLanguagePackLocation(), location);
    EXPECT_EQ(Prefs().GetString("_language_pack"), location.ToUtf8());
    EXPECT_EQ(CustomFile(), stored);
}

}  // namespace
}  // namespace tfw
