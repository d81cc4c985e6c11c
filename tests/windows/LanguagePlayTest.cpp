// The game in the player's language: booted on a device set to Japanese or to English with a fresh
// data folder, played from the title through a new store, its talks, the menus and their first
// windows, the save, the quit question and weeks of play, every text the screen draws is read and
// none may be of the other language (the typed store name aside).

#include <map>
#include <set>
#include <string>

#include "support/DrawnLabels.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
namespace key = host::key;

constexpr const char* kStoreName = "Cosmo";

class LanguagePlayTest : public gametest::HeadlessGameFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        device_.emplace(GetParam() == 0 ? "ja_JP.UTF-8" : "en_US.UTF-8");
        labels_.emplace(true);
    }
    void TearDown() override {
        labels_.reset();
        gametest::HeadlessGameFixture::TearDown();
        device_.reset();
    }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    /// Back to the game screen: each window on top closed with its back key (select for a talk).
    void BackToGameScreen() {
        for (int i = 0; i < 30 && !TopIs(Data().frmGame_.get()); ++i) {
            const int32_t type = TopType();
            Key(type == SubForm::TYPE_TALK || type == SubForm::TYPE_DIALOG ? key::Return : 'x');
        }
    }
    /// Every text drawn so far once, with the first place it was drawn at.
    std::map<std::u16string, std::string> Shown() const {
        std::map<std::u16string, std::string> shown;
        for (const gametest::DrawnLabel& l : labels_->All())
            shown.try_emplace(
                l.text, std::to_string(static_cast<int>(l.x)) + "," + std::to_string(static_cast<int>(l.y)));
        return shown;
    }
    /// The texts drawn so far that belong to the other language, with where they were drawn.
    std::vector<std::string> OtherLanguage() const {
        std::vector<std::string> out;
        const std::vector<std::u16string> typed{std::u16string(tfw::String(kStoreName).View())};
        for (const auto& [text, where] : Shown())
            if (gametest::OfTheOtherLanguage(text, GetParam(), typed))
                out.push_back(tfw::String(text).ToUtf8() + "  (at " + where + ")");
        return out;
    }

    std::optional<gametest::DeviceLanguage> device_;
    std::optional<gametest::DrawnLabels> labels_;
};

TEST_P(LanguagePlayTest, EveryTextASessionDrawsIsInTheDevicesLanguage) {
    BootToTitle();
    Frames(30);
    ASSERT_EQ(tfw::Language::Get(), GetParam());
    // The slot chooser, the new-game window and its start, then the welcome talks read page by page.
    ChooseNewGame(kStoreName);
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
    for (int i = 0; i < 40 && !TopIs(Data().frmGame_.get()); ++i) {
        Frames(20);
        Key(key::Return);
    }
    BackToGameScreen();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    Frames(10);

    // The main menu, each of its sub-menus and the first entry of each.
    for (int row = 0; row < 5; ++row) {
        Key('x');
        ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
        for (int i = 0; i < row; ++i)
            Key(key::Down);
        Key(key::Return);
        Frames(5);
        Key(key::Return);
        Frames(15);
        Key(key::Down);
        Frames(5);
        BackToGameScreen();
    }

    // The save from the left soft key, and the quit question answered no.
    Key('a');
    Frames(5);
    Key(key::Return);
    BackToGameScreen();
    Key('x');
    for (int i = 0; i < 4; ++i)
        Key(key::Down);
    Key(key::Return);
    for (int i = 0; i < 4; ++i)
        Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DIALOG);
    Frames(5);
    for (const char16_t* answer : {u"はい", u"いいえ"})
        EXPECT_FALSE(labels_->Named(tfw::Language::TranslateText(tfw::String(answer), true).View()).empty());
    Key(key::Return);
    BackToGameScreen();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));

    // Months of play: every window the store opens is read and answered with select.
    auto week = [] { return game::UserData::GetInstance()->GetGameStartWeekNum(); };
    const int32_t start = week();
    for (int i = 0; i < 40000 && week() < start + 6; ++i)
        PlayFrame();
    for (int i = 0; i < 200; ++i)
        PlayFrame();

    EXPECT_GT(Shown().size(), 100u);
    const std::vector<std::string> other = OtherLanguage();
    std::string list;
    for (const std::string& s : other)
        list += "\n  " + s;
    EXPECT_TRUE(other.empty()) << other.size() << " texts of the other language:" << list;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagePlayTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                             return p.param == 0 ? "Japanese" : "English";
                         });

}  // namespace
}  // namespace windowtest
