// The debug menu on a booted game: its switches by key, a window of each family opened over the
// game screen and run for a few frames, the tournament show started and jumped to its award.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Canvas.h"
#include "debug/DebugForm.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "host/KeyCode.h"
#include "localisation/Language.h"
#include "services/Config.h"
#include "shell/FormManager.h"
#include "screen/GameForm.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace {

using game::DebugForm;
using game::SubForm;
using game::UserData;
using tfw::String;

class DebugFormTest : public gametest::HeadlessGameFixture {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        ChooseNewGame("Debug Store");
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
        CloseScriptWindows();
        menu = std::make_shared<DebugForm>();
        game::FormManager::GetInstance()->Push(menu);
        Frames(1);
        ASSERT_EQ(Top(), menu.get());
    }
    void TearDown() override {
        UserData::rankup_ok = 0;
        game::HscData::CH_HSC_OK = 0;
        DebugForm::ch_popFlag = false;
        menu.reset();
        gametest::HeadlessGameFixture::TearDown();
    }
    void Press(int32_t key) {
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        canvas->KeyClick(key);
        canvas->DecideKeyState();
        menu->Update();
        canvas->DecideKeyState();
    }
    // Marks every form over the menu finishing and lets the frames take them off.
    void CloseWindowsOverMenu() {
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int round = 0; round < 5 && Top() != menu.get(); ++round) {
            for (int32_t i = fm->GetFormsNum() - 1; i >= 0; --i) {
                auto form = fm->GetForm(i);
                if (form.get() == menu.get()) break;
                fm->Pop(form.get());
            }
            Frames(2);
        }
    }
    std::shared_ptr<DebugForm> menu;
};

TEST_F(DebugFormTest, TheGamePageTogglesItsSwitchesByKey) {
    using C = tfw::Canvas;
    Press(C::KEY_SELECT);
    EXPECT_EQ(UserData::rankup_ok, 1);
    EXPECT_EQ(menu->Rows().at(0), String(u"rank-up allowed: on"));
    Press(C::KEY_DOWN);
    Press(C::KEY_SELECT);
    EXPECT_EQ(game::HscData::CH_HSC_OK, 1);
    Press(C::KEY_DOWN);
    Press(C::KEY_SELECT);
    EXPECT_TRUE(DebugForm::ch_popFlag);
    // With the switch on, a guest's tournament rank-up popup on the game screen is a plain strip of
    // its text; off, the strip names the guest with its rank and battle character.
    auto& screen = dynamic_cast<game::GameForm&>(*Data().frmGame_);
    const std::vector<int32_t> guest{0};
    auto rankUpDrawn = [&](bool plain) {
        DebugForm::ch_popFlag = plain;
        screen.popups_.ClearPopupMessages();
        screen.popups_.AddPopuupMessageLvUp(UserData::PUPID_GUEST_TMRANKUP, String(u"Guest\tB"), guest);
        for (int i = 0; i < 10; ++i) screen.popups_.UpdatePopupMessage();
        game::FormManager::GetInstance()->Pop(menu.get());
        Frames(1);
        windowtest::WindowRecorder g;
        screen.DrawScreen(g);
        game::FormManager::GetInstance()->Push(menu);
        Frames(1);
        return g.lines;
    };
    auto has = [](const windowtest::Lines& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    const windowtest::Lines plain = rankUpDrawn(true), fancy = rankUpDrawn(false);
    const std::string name = tfw::Language::TranslateText(Data().guestData_.at(0)->name_, true).ToUtf8();
    EXPECT_TRUE(has(plain, "Guest")) << "the popup's own text";
    EXPECT_FALSE(has(plain, name));
    EXPECT_TRUE(has(fancy, name)) << "the guest's own strip";
    EXPECT_FALSE(has(fancy, "Guest"));
    DebugForm::ch_popFlag = true;
    ASSERT_EQ(Top(), menu.get());
    // Down wraps to the first row, which switches back.
    Press(C::KEY_DOWN);
    Press(C::KEY_SELECT);
    EXPECT_EQ(UserData::rankup_ok, 0);
    EXPECT_EQ(game::HscData::CH_HSC_OK, 1);
    // Left from the first page wraps to the window page, whose type wraps from 0 to the last.
    Press(C::KEY_LEFT);
    ASSERT_EQ(menu->page_, DebugForm::PAGE_WINDOW);
    Press(C::KEY_LEFT);
    EXPECT_EQ(menu->windowType_, SubForm::TYPE_REPORT);
    Press(C::KEY_RIGHT);
    Press(C::KEY_RIGHT);
    Press(C::KEY_SELECT);
    ASSERT_NE(menu->LastWindow(), nullptr) << menu->message_.ToUtf8();
    EXPECT_EQ(menu->LastWindow()->type_, SubForm::TYPE_DIALOG);
}

TEST_F(DebugFormTest, TheOverlayIsThePrintForm) {
    EXPECT_EQ(game::PrintForm().GetId(), game::AppData::FORMID_PRINT);
    EXPECT_EQ(menu->GetId(), game::AppData::FORMID_DEBUG);
}

TEST_F(DebugFormTest, AWindowOfEachFamilyOpensOverTheGameAndRuns) {
    struct Case {
        const char* family;
        int32_t type;
    };
    const Case cases[] = {
        {"talk", SubForm::TYPE_TALK},
        {"dialog", SubForm::TYPE_DIALOG},
        {"menu", SubForm::TYPE_MAIN_MENU},
        {"wait", 13},
        {"build", 20},
        {"picker", 26},
        {"chara", 64},
        {"machine", 88},
        {"reward", 95},
        {"development", 48},
        {"plan", 60},
        {"report", SubForm::TYPE_REPORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        ASSERT_TRUE(menu->OpenWindow(c.type));
        std::shared_ptr<SubForm> w = menu->LastWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->type_, c.type);
        EXPECT_EQ(Top(), w.get());
        Frames(3);
        // Whatever it did or opened in turn, the game goes on under the menu.
        CloseWindowsOverMenu();
        ASSERT_EQ(Top(), menu.get());
    }
    EXPECT_FALSE(menu->OpenWindow(-1));
    EXPECT_FALSE(menu->OpenWindow(SubForm::TYPE_REPORT + 1));
    EXPECT_EQ(Top(), menu.get());
    // The return window puts the game screen back in place of everything, the menu too.
    ASSERT_TRUE(menu->OpenWindow(SubForm::TYPE_CHANGE_MAINFORM));
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
}

TEST_F(DebugFormTest, TheShowStartsAndJumpsToItsAward) {
    UserData& store = *UserData::GetInstance();
    EXPECT_FALSE(menu->JumpShow(UserData::TMSTATE_AWARD));  // no show yet
    // Without an entrant the show is refused and nothing starts.
    store.tHold_[UserData::THOLD_TM_MAKER] = 1;
    store.tHoldList_.RemoveAllElements();
    EXPECT_FALSE(menu->StartShow());
    EXPECT_EQ(store.tm_[UserData::TM_STATE], UserData::TMSTATE_NONE);
    store.tHoldList_.AddElement(&*(*game::GameTables::Current().guestData_)[2]);
    ASSERT_TRUE(menu->StartShow()) << menu->message_.ToUtf8();
    EXPECT_NE(store.tm_[UserData::TM_STATE], UserData::TMSTATE_NONE);
    EXPECT_FALSE(menu->JumpShow(UserData::TMSTATE_TM_END + 1));
    ASSERT_TRUE(menu->JumpShow(UserData::TMSTATE_AWARD)) << menu->message_.ToUtf8();
    EXPECT_EQ(store.tm_[UserData::TM_STATE], UserData::TMSTATE_AWARD);
}

TEST_F(DebugFormTest, KeyZeroOnTheGameScreenOpensTheMenuOnlyWithTheDebugSwitch) {
    CloseWindowsOverMenu();
    game::FormManager::GetInstance()->Pop(menu.get());
    Frames(2);
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        tfw::Config::DEBUG_CMD = on;
        Key(host::key::Keypad0);
        Frames(2);
        EXPECT_EQ(dynamic_cast<DebugForm*>(Top()) != nullptr, on);
    }
    tfw::Config::DEBUG_CMD = false;
}

TEST_F(DebugFormTest, TheStorePageWalksExtendsAndRecords) {
    UserData& store = *UserData::GetInstance();
    auto* screen = dynamic_cast<game::GameForm*>(Data().frmGame_.get());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(menu->StartWalkMode());
    EXPECT_EQ(screen->state_, game::GameForm::STATE_USER);
    screen->ChangeState(game::GameForm::STATE_MAIN);

    // The rewrite at once moves the walls; every extension made, the next is refused.
    const auto records = store.dList_.Size();
    ASSERT_TRUE(menu->RecordYear());
    EXPECT_EQ(store.dList_.Size(), records + 1);
    const int32_t before = store.extendNum_;
    ASSERT_TRUE(menu->Extend(false)) << menu->message_.ToUtf8();
    EXPECT_EQ(store.extendNum_, before + 1);
    store.extendNum_ = static_cast<int32_t>(UserData::EXTEND_DATA.size());
    EXPECT_FALSE(menu->Extend(true));
    EXPECT_EQ(screen->state_, game::GameForm::STATE_MAIN);
    store.extendNum_ = before + 1;
    ASSERT_TRUE(menu->Extend(true));
    EXPECT_EQ(screen->state_, game::GameForm::STATE_EXTENSION);
}

TEST_F(DebugFormTest, TheMatchPageSetsTheMatchSwitchesAndTheViewerDrawsAFighter) {
    using C = tfw::Canvas;
    using M = game::TournamentManager;
    menu->page_ = DebugForm::PAGE_MATCH;
    Press(C::KEY_RIGHT);
    EXPECT_EQ(M::operationMode, M::OPERATIONMODE_INPUT);
    Press(C::KEY_LEFT);
    Press(C::KEY_LEFT);
    EXPECT_EQ(M::operationMode, M::OPERATIONMODE_10KEY);
    M::operationMode = M::OPERATIONMODE_CPU;
    for (int32_t row : {DebugForm::ROW_AUTOGUARD, DebugForm::ROW_COLLISION}) {
        menu->select_ = row;
        Press(C::KEY_SELECT);
    }
    EXPECT_EQ(M::autoGuardMode, 1);
    EXPECT_EQ(M::DEBUG_DISP_COLLISON, 1);
    menu->select_ = DebugForm::ROW_CHANGECHARA;
    Press(C::KEY_SELECT);
    EXPECT_TRUE(M::DEBUG_FLG_CHANGECHARA);
    menu->select_ = DebugForm::ROW_CHARA1;
    Press(C::KEY_LEFT);  // wraps to the last character
    EXPECT_EQ(M::DEBUG_CHARACHANGE_DATA[1], static_cast<int32_t>(game::GameTables::Current().actChara_->size()) - 1);
    M::autoGuardMode = 0;
    M::DEBUG_DISP_COLLISON = 0;
    M::DEBUG_FLG_CHANGECHARA = false;
    M::DEBUG_CHARACHANGE_DATA = {};

    // The viewer poses each character's acts; a frame past the end holds the last one.
    menu->page_ = DebugForm::PAGE_VIEWER;
    menu->select_ = DebugForm::ROW_VIEW_ACT;
    Press(C::KEY_RIGHT);
    menu->viewFrame_ = 1000;
    game::TournamentPlayer* p = menu->ViewerFighter();
    ASSERT_NE(p, nullptr) << menu->message_.ToUtf8();
    EXPECT_EQ(p->actId_, 1);
    EXPECT_GT(p->draw_param[game::TournamentPlayer::DRAW_BODY_SEB], 0);
    Frames(2);  // the menu draws it
    menu->viewChara_ = 99;
    EXPECT_EQ(menu->ViewerFighter(), nullptr);
}

}  // namespace
