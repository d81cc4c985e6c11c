// The content pack as a player sees it, in Japanese and in English: the store after opening, the
// manual, the shop front, the tournament hall and the store in its third year; the title, the
// new-game window, the main menu, the game room, machine information and the month report. Each
// screen is checked to show its window; with ARCADE_SHOT_DIR set the frames are kept as PNGs there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <set>

#include "core/JLocale.h"
#include "core/LanguageHooks.h"
#include "gamedata/GameTables.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "host/PngCodec.h"
#include "screen/GameWindowMakers.h"
#include "store/GameMachine.h"
#include "localisation/Language.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
namespace key = host::key;

class ContentShotsTest : public gametest::HeadlessGameFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    // The device's locale chooses the language of the first start (and so of its pictures).
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        tfw::Language::SetPriorityLanguage(GetParam());
        if (const char* all = std::getenv("LC_ALL")) saved_ = all;
        setenv("LC_ALL", GetParam() == 0 ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
        tfw::JLocale::ResetDefaultForTest();
    }
    void TearDown() override {
        tfw::LanguageHooks::SetTranslateText(
            [](const tfw::String& text, bool tabCheck) { return tfw::Language::TranslateText(text, tabCheck); });
        gametest::HeadlessGameFixture::TearDown();
        tfw::Language::SetPriorityLanguage(-1);
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        tfw::JLocale::ResetDefaultForTest();
    }
    std::optional<std::string> saved_;
    /// From now on every text drawn through the translation is watched: those still holding
    /// Japanese after it are kept (in English).
    void WatchJapanese() {
        tfw::LanguageHooks::SetTranslateText([this](const tfw::String& text, bool tabCheck) {
            tfw::String out = tfw::Language::TranslateText(text, tabCheck);
            for (char16_t c : out.View())
                if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF66 && c <= 0xFF9F)) {
                    japanese.insert(out.ToUtf8());
                    break;
                }
            return out;
        });
    }
    std::set<std::string> japanese;
    std::string Lang() const { return GetParam() == 0 ? "ja" : "en"; }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    void Shot(const std::string& name) {
        Frames(1);
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + "-" + Lang() + ".png"), engine->Framebuffer());
    }
    /// Back keys until the game screen is on top.
    void BackToMap() {
        for (int i = 0; i < 20 && !TopIs(Data().frmGame_.get()); ++i)
            Key(key::Escape);
    }
    void CloseToGameScreen() {
        for (int i = 0; i < 20 && !TopIs(Data().frmGame_.get()); ++i) {
            if (TopWindow() != nullptr && TopWindow()->type_ == SubForm::TYPE_CHANGE_MAINFORM) {
                game::FormManager::GetInstance()->Pop(Top());
                Frames(1);
            } else {
                Key(key::Return);
            }
        }
    }
};

TEST_P(ContentShotsTest, TheStoreTheManualTheShopAndTheHall) {
    BootToTitle();
    ChooseNewGame(GetParam() == 0 ? "Cosmo" : "Cosmo");
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
    Frames(3);
    CloseScriptWindows();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    if (GetParam() == 1) WatchJapanese();
    Frames(30);
    Shot("store");

    // The main menu and each of its sub-menus, with the first entry of each opened.
    for (int row = 0; row < 5; ++row) {
        Key('x');
        ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
        if (row == 0) Shot("menu");
        for (int i = 0; i < row; ++i)
            Key(key::Down);
        Key(key::Return);
        Frames(5);
        Key(key::Return);
        Frames(10);
        for (int i = 0; i < 12 && !TopIs(Data().frmGame_.get()); ++i) {
            if (TopType() == SubForm::TYPE_CHANGE_MAINFORM || TopType() == SubForm::TYPE_BUILD) {
                game::FormManager::GetInstance()->Pop(Top());
                Frames(1);
            } else {
                Key('x');
            }
        }
        for (int i = 0; i < 20 && !TopIs(Data().frmGame_.get()); ++i) {
            game::FormManager::GetInstance()->Pop(Top());
            Frames(1);
        }
    }

    // The manual from the system menu, on its first page.
    Data().Push(std::make_shared<SubForm>(SubForm::TYPE_MANUAL));
    Frames(3);
    ASSERT_EQ(TopType(), SubForm::TYPE_MANUAL);
    EXPECT_GE(Data().manualTexts_.size(), 29u);
    Shot("manual");
    Key(key::Right);
    Shot("manual-2");
    CloseToGameScreen();

    // The shop front.
    Data().Push(std::make_shared<SubForm>(SubForm::TYPE_SHOPPING_TOP));
    Frames(10);
    EXPECT_EQ(TopType(), SubForm::TYPE_SHOPPING_TOP);
    Shot("shop");
    CloseToGameScreen();

    // The tournaments' list, then the hall of the first one.
    Data().Push(std::make_shared<SubForm>(SubForm::TYPE_TM_TOP));
    Frames(3);
    EXPECT_EQ(TopType(), SubForm::TYPE_TM_TOP);
    Shot("tournaments");
    // The first tournament entered with the first guest: the hall as the show introduces it.
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_TM_P2);
    Key(key::Return);
    // The entrant picker opens with its entry rule's talk over it.
    for (int i = 0; i < 10 && TopType() != SubForm::TYPE_TM_P3_CHARASELECT; ++i)
        Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_TM_P3_CHARASELECT);
    Key(key::Return);
    Key(key::Return);
    using U = game::UserData;
    bool hall = false;
    for (int frame = 0; frame < 3000 && !hall; ++frame) {
        if (TopType() == SubForm::TYPE_TM) {
            hall = U::GetInstance()->tm_[U::TM_STATE] == U::TMSTATE_INTRODUCT &&
                   U::GetInstance()->tm_[U::TM_STATECNT] >= 10;
            if (!hall) engine->RunFrame();
        } else {
            Key(key::Return);  // a talk or a notice before the show
        }
    }
    ASSERT_TRUE(hall) << "the show never reached its introduction";
    Shot("tournament-hall");
    for (int i = 0; i < 50 && !TopIs(Data().frmGame_.get()); ++i) {
        game::FormManager::GetInstance()->Pop(Top());
        Frames(1);
    }

    // Two years of store passes, every window they opened taken away, and the calendar (the game
    // screen's clock, which the passes alone do not move) set to the third year.
    Data().AddMoney(2000000, 0);
    Passes(1600 * 24 + 10);
    Data().save_->ints->at(game::AppData::SAVEI_YEAR) = 2;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50 && !TopIs(Data().frmGame_.get()); ++i) {
            game::FormManager::GetInstance()->Pop(Top());
            Frames(1);
        }
        Frames(20);
    }
    for (int i = 0; i < 50 && !TopIs(Data().frmGame_.get()); ++i)
        game::FormManager::GetInstance()->Pop(Top());
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    Shot("store-year3");
    std::string seen;
    for (const std::string& t : japanese)
        seen += "  " + t + "\n";
    EXPECT_TRUE(japanese.empty()) << "Japanese shown in English:\n" << seen;
}

// The README's pictures: the title, the new-game window, the main menu, the game room, machine
// information and its setting window, and the month report.
TEST_P(ContentShotsTest, TheNewGameWindowTheMenuTheGameRoomAMachineAndTheMonthReport) {
    BootToTitle();
    EXPECT_EQ(tfw::Language::Get(), GetParam());
    Frames(30);
    Shot("title");
    Key(key::Return);
    Key(key::Return);
    ASSERT_NE(NewGameWindow(), nullptr);
    Frames(10);
    Shot("newgame");
    TypeInNewGameWindow("Cosmo");
    StartFromNewGameWindow();
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
    Frames(3);
    CloseScriptWindows();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    Frames(30);

    Key('x');
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    Frames(5);
    Shot("mainmenu");
    Key(key::Down);  // build, game room
    Key(key::Return);
    for (int i = 0; i < 20 && TopType() != SubForm::TYPE_GAMEROOM2_TOP; ++i)
        Key(key::Return);  // the first talk
    ASSERT_EQ(TopType(), SubForm::TYPE_GAMEROOM2_TOP);
    Frames(10);
    Shot("gameroom");
    BackToMap();
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));

    // A machine of the opening store, as a tap on it opens its information.
    game::UserData* u = game::UserData::GetInstance();
    game::GameMachine* machine = nullptr;
    for (game::GameMachine* m : u->gameMachineList_.List())
        if (m != nullptr && m->GetGameData() != nullptr) {
            machine = m;
            break;
        }
    ASSERT_NE(machine, nullptr);
    game::GameWindowRequest r;
    r.type = SubForm::TYPE_TENANT_INFO_NEWVER;
    r.machine = machine;
    ASSERT_TRUE(game::GameWindowMakers::Push(r));
    Frames(10);
    ASSERT_EQ(TopType(), SubForm::TYPE_TENANT_INFO_NEWVER);
    Shot("machineinfo");
    // Its setting window: the right button, then the talk that opens it the first time.
    Key(key::Right);
    Key(key::Return);
    for (int i = 0; i < 10 && TopType() != SubForm::TYPE_TENANT_SETUP_CHANGE; ++i)
        Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_TENANT_SETUP_CHANGE);
    Frames(10);
    Shot("machinesettings");
    BackToMap();

    // The month's end: the report over the map.
    bool report = false;
    for (int i = 0; i < 4000 && !report; ++i) {
        engine->RunFrame();
        if (!TopIs(Data().frmGame_.get())) CloseScriptWindows();
        report = u->monthWindowState_ == game::UserData::MWSTATE_INCOME && u->monthWindowStateCnt_ > 20;
    }
    ASSERT_TRUE(report) << "no month report";
    Shot("monthreport");
}

INSTANTIATE_TEST_SUITE_P(Languages, ContentShotsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                             return std::string(p.param == 0 ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace windowtest
