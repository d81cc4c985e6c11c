// The menus and the system windows played on the booted game by keys, as a player reaches them
// from the game screen: the main menu and its sub-menus, the settings (kept over a restart), the
// save window (also on a failing disk), the manual, the store information, and the exit back to
// the title from where the saved store is continued.

#include <filesystem>
#include <map>

#include "app/Canvas.h"
#include "core/Storage.h"
#include "draw/Graphics.h"
#include "gamedata/GuestData.h"
#include "host/PngCodec.h"
#include "localisation/LanguageSwitch.h"
#include "resources/SoundPlayer.h"
#include "screen/GameWindowMakers.h"
#include "screen/NumberPainter.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "services/Browser.h"
#include "support/HeadlessGame.h"
#include "support/StoreState.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

/// A typed name as the player reads it: the text panel's end mark stays in the save.
std::string Named(const tfw::String& name) {
    std::string s = name.ToUtf8();
    if (!s.empty() && s.back() == '\b') s.pop_back();
    return s;
}

using game::SubForm;
namespace key = host::key;


class MenuPlayTest : public gametest::HeadlessGameFixture {
protected:
    void StartStore(const char* name) {
        BootToTitle();
        ChooseNewGame(name);
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
        Frames(3);
        CloseScriptWindows();
        ASSERT_TRUE(TopIs(Data().frmGame_.get()));
    }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    /// The labels of the menu on top.
    static std::vector<std::string> Rows() {
        std::vector<std::string> out;
        if (SubForm* w = TopWindow())
            for (const auto& e : w->menus_)
                out.push_back(tfw::String(SubForm::MENU_STR.at(static_cast<size_t>(e[0]))).ToUtf8());
        return out;
    }
    /// Opens the main menu and chooses row `row`.
    void MainMenuRow(int row) {
        Key(kMenuKey);
        ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
        for (int i = 0; i < row; ++i)
            Key(key::Down);
        Key(key::Return);
    }
    /// From the game screen: the system menu's row `row` chosen.
    void SystemMenuRow(int row) {
        MainMenuRow(4);
        ASSERT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
        for (int i = 0; i < row; ++i)
            Key(key::Down);
        Key(key::Return);
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR")) {
            Frames(1);
            host::WritePng(std::filesystem::path(dir) / name, engine->Framebuffer());
        }
    }
    /// Ends the run and starts the program again over the same data folder.
    void RestartKeepingData() {
        Stop();
        log.clear();
        ResetStatics();
        game::BaseGameData::buildGameData = nullptr;
        game::Camera::DestroyInstance();
        tfw::Config::Create(&game::MyConfig::Overrides());
        tfw::Storage::SetDataPath(tfw::String((root_ / "data").string().c_str()));
        tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
        BootToTitle();
    }
    /// The screen's pixel at a point of the game view.
    host::Color32 ViewPixel(int32_t x, int32_t y) const {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        return engine->Framebuffer().At(static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x) * r),
                                        static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y) * r));
    }
    /// The pixel at a point of the window on top.
    host::Color32 WindowPixel(int32_t x, int32_t y) const {
        const auto o = TopWindow()->DrawOrigin();
        return ViewPixel(x + o[0], y + o[1]);
    }
    static constexpr host::Color32 kBox{251, 251, 255, 255};
    int32_t SysInt(int32_t slot) { return Data().sysSave_->ints->at(static_cast<size_t>(slot)); }
};

TEST_F(MenuPlayTest, TheMainMenuCascadesItsSubMenusAndBacksOutStepByStep) {
    StartStore("Menu Store");
    Key(kMenuKey);
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"設置", "交流", "行動", "情報", "ｼｽﾃﾑ"}));
    Shot("main-menu.png");
    // The first row is under the cursor: its orange bar beside the icon.
    Frames(1);
    EXPECT_EQ(WindowPixel(25, 15), (host::Color32{255, 102, 51, 255}));
    // Up on the first row is the last row; the right key chooses like select in a menu.
    Key(key::Up);
    EXPECT_EQ(TopWindow()->select_, 4);
    Key(key::Right);
    ASSERT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"セーブ", "設定変更", "遊び方", "ハイスコア", "ゲーム終了"}));
    EXPECT_EQ(TopWindow()->x_, 68);
    EXPECT_EQ(TopWindow()->y_, 25 + 4 * 23);
    // The left key backs out of a sub-menu to the main menu, the back key out of the main menu.
    Key(key::Left);
    EXPECT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    Key(key::Down);  // wraps to the first row
    for (int i = 0; i < 3; ++i)
        Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_MENU);
    Key(kBackKey);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // The activity menu holds its two rows without the flags; a flag set later shows its row.
    MainMenuRow(2);
    ASSERT_EQ(TopType(), SubForm::TYPE_ACT_MENU);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"サービス", "設定変更"}));
    Key(kBackKey);
    Key(kBackKey);
    game::UserData::GetInstance()->eventActFlg_ |=
        game::UserData::EVENTFLG_MENU_RIVAL | game::UserData::EVENTFLG_MENU_SHOP;
    Key(kMenuKey);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"設置", "大会", "交流", "行動", "ｼｮｯﾌﾟ", "情報", "ｼｽﾃﾑ"}));
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(MenuPlayTest, AnEntryOpensItsWindowDirectlyOverTheGameScreen) {
    StartStore("Info Store");
    // Information → store information: the menus are gone, the window pages round and closes.
    MainMenuRow(3);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_MENU);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_TOWN);
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 2) << "the game screen and the window";
    Key(key::Left);
    EXPECT_EQ(TopWindow()->page_, 3);
    Key(key::Right);
    Key(key::Right);
    EXPECT_EQ(TopWindow()->page_, 1);
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    // The guest list comes the same way; select opens the guest's profile, back leaves both.
    MainMenuRow(3);
    Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_GUESTLIST);
    Key(key::Return);
    EXPECT_EQ(TopType(), SubForm::TYPE_CHARA_INFO);
    Key(key::Escape);
    EXPECT_EQ(TopType(), SubForm::TYPE_INFO_GUESTLIST);
    Key(key::Escape);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // The manual: left on the first page is the about page, right from there the first again.
    SystemMenuRow(2);
    ASSERT_EQ(TopType(), SubForm::TYPE_MANUAL);
    EXPECT_EQ(TopWindow()->page_, 0);
    Shot("manual.png");
    Frames(1);
    EXPECT_EQ(WindowPixel(40, 195), kBox) << "the page's box";
    const int32_t pages = static_cast<int32_t>(Data().manualTexts_.size());
    ASSERT_GT(pages, 0);
    Key(key::Left);
    EXPECT_EQ(TopWindow()->page_, pages);
    Frames(30);  // the about page's party, with its chatter
    Shot("manual-about.png");
    Key(key::Right);
    EXPECT_EQ(TopWindow()->page_, 0);
    Key(key::Right);
    EXPECT_EQ(TopWindow()->page_, pages > 1 ? 1 : pages);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // The build entry closes the menus and opens the build window.
    MainMenuRow(0);
    CloseScriptWindows();  // the build window's first opening tells about it
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 2);
    EXPECT_EQ(TopType(), SubForm::TYPE_BUILD);
}

TEST_F(MenuPlayTest, TheSettingsChangeSpeedAndVolumesAndKeepThemOverARestart) {
    StartStore("Settings Store");
    SystemMenuRow(1);
    ASSERT_EQ(TopType(), SubForm::TYPE_CONFIG);
    Shot("settings.png");
    Frames(1);
    EXPECT_EQ(WindowPixel(40, 72), (host::Color32{159, 189, 255, 255})) << "the first item's highlight";
    const int32_t bgm = SysInt(game::AppData::SYSSAVEI_BGM_LEVEL);
    const int32_t se = SysInt(game::AppData::SYSSAVEI_SE_LEVEL);
    // High speed stays locked before the game was cleared: the speed does not change.
    Key(key::Down);
    Key(key::Right);
    EXPECT_EQ(Data().save_->ints->at(game::AppData::SAVEI_GAME_SPEED), 0);
    // The music one level down (level 0 wraps to 5), the effects one up (5 wraps to 0).
    Key(key::Down);
    Key(key::Left);
    const int32_t newBgm = (bgm + 5) % 6, newSe = (se + 1) % 6;
    EXPECT_EQ(SysInt(game::AppData::SYSSAVEI_BGM_LEVEL), newBgm);
    EXPECT_EQ(tfw::SoundPlayer::GetInstance().GetVolume(0), newBgm * 51);
    Key(key::Down);
    Key(key::Right);
    EXPECT_EQ(SysInt(game::AppData::SYSSAVEI_SE_LEVEL), newSe);
    // Up from the first item is the last; the quality is stored reversed.
    Key(key::Down);
    EXPECT_EQ(TopWindow()->select_, 0);
    const int32_t quality = Data().save_->ints->at(game::AppData::SAVEI_QUALITY);
    Key(key::Right);
    EXPECT_EQ(Data().save_->ints->at(game::AppData::SAVEI_QUALITY), (quality + 1) % 2);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // Unlocked, the speed item switches to high speed.
    Data().sysSave_->ints->at(game::AppData::SYSSAVEI_OPEN_HIGHSPEED) = 1;
    SystemMenuRow(1);
    Key(key::Down);
    Key(key::Left);
    EXPECT_EQ(Data().save_->ints->at(game::AppData::SAVEI_GAME_SPEED), 1);
    Key(kBackKey);

    RestartKeepingData();
    EXPECT_EQ(SysInt(game::AppData::SYSSAVEI_BGM_LEVEL), newBgm);
    EXPECT_EQ(SysInt(game::AppData::SYSSAVEI_SE_LEVEL), newSe);
    EXPECT_EQ(tfw::SoundPlayer::GetInstance().GetVolume(0), newBgm * 51);
}

TEST_F(MenuPlayTest, SaveWritesTheSlotAndAFailingDiskShowsTheMessageAndKeepsTheLastGoodSave) {
    StartStore("Save Store");
    const int32_t slot = game::AppData::RSSYS_SAVE1;
    // The left soft key of the game screen opens the save window.
    Key(kSaveKey);
    ASSERT_EQ(TopType(), SubForm::TYPE_SAVE);
    Frames(2);
    EXPECT_EQ(TopWindow()->text_, tfw::Language::TranslateText(String(u"ゲームセーブ完了"), true));
    Shot("save.png");
    Frames(1);
    EXPECT_EQ(WindowPixel(40, 112), kBox) << "the message box";
    ASSERT_TRUE(RecordFileExists(slot));
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    const auto good = std::filesystem::last_write_time(RecordFile(slot));
    const auto goodSize = std::filesystem::file_size(RecordFile(slot));

    // The disk refuses every write: the window says so in plain words, the error log keeps the
    // exception, and the record stays as it was.
    tfw::Storage::SetWriteProbeForTest([](size_t, size_t) { throw tfw::IOException("the disk is full"); });
    SystemMenuRow(0);
    ASSERT_EQ(TopType(), SubForm::TYPE_SAVE);
    Frames(2);
    tfw::Storage::SetWriteProbeForTest(nullptr);
    const std::string shown = TopWindow()->text_.ToUtf8();
    const String folder(u"セーブできませんでした。\n保存先のフォルダに書き込めません。\n前回のセーブはそのまま残っています。");
    EXPECT_EQ(shown, tfw::Language::TranslateText(folder, true).ToUtf8());
    EXPECT_EQ(shown.find("disk is full"), std::string::npos) << shown;
    const std::string errors = Data().sysSave_->strs->at(game::AppData::SYSSAVES_ERROR).ToUtf8();
    EXPECT_NE(errors.find(shown), std::string::npos) << "the shown message is recorded";
    EXPECT_NE(errors.find("System.IO.IOException: the disk is full"), std::string::npos) << errors;
    EXPECT_EQ(std::filesystem::last_write_time(RecordFile(slot)), good);
    EXPECT_EQ(std::filesystem::file_size(RecordFile(slot)), goodSize);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get())) << "the game goes on";

    // The main menu's left soft key saves as well.
    Key(kMenuKey);
    Key(kSaveKey);
    EXPECT_EQ(TopType(), SubForm::TYPE_SAVE);
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 2) << "the main menu closed first";
}

TEST_F(MenuPlayTest, ExitAsksFirstThenShowsTheTitleFromWhichTheSavedStoreContinues) {
    StartStore("Exit Store");
    Key(kSaveKey);
    Frames(2);
    // The store as saved: the game stands still under the window.
    const gametest::StoreState before = gametest::StoreState::Read();
    Key(key::Return);
    // "いいえ" is preselected: the question closes and the system menu stays.
    SystemMenuRow(4);
    ASSERT_EQ(TopType(), SubForm::TYPE_DIALOG);
    Key(key::Return);
    Frames(1);
    EXPECT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
    // Chosen again and answered "はい": the title.
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DIALOG);
    Key(key::Left);
    Key(key::Return);
    ASSERT_TRUE(RunUntil([&] { return TopIs(&Title()); }, 20));
    EXPECT_FALSE(Data().save_.has_value()) << "the running game was let go";
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 1);

    // Continue: the slot chooser, the saved slot, the save-slot menu's first row; the store is
    // read where the load hands the game over.
    Key(key::Return);
    Key(key::Return);
    std::optional<gametest::StoreState> loaded;
    gametest::GameWorldTap tap([&](bool load) {
        if (load) loaded = gametest::StoreState::Read();
    });
    Key(key::Return);
    ASSERT_TRUE(GameScreenUp());
    ASSERT_TRUE(loaded.has_value());
    gametest::StoreState::ExpectSame(before, *loaded);
    EXPECT_EQ(Named(Data().save_->strs->at(game::AppData::SAVES_NAME)), "Exit Store");

    // Out again, and a new game in the other slot starts afresh.
    CloseScriptWindows();
    SystemMenuRow(4);
    Key(key::Left);
    Key(key::Return);
    ASSERT_TRUE(RunUntil([&] { return TopIs(&Title()); }, 20));
    ChooseNewGame("Second Store", true);
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
    EXPECT_EQ(Named(Data().save_->strs->at(game::AppData::SAVES_NAME)), "Second Store");
    EXPECT_EQ(game::AppData::currentSaveSlot_, 1);
}


TEST_F(MenuPlayTest, TheSaveSlotMenuAnswersItsOpenerAndItsQuestionsKeepItOpenOnNo) {
    BootToTitle();
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        int32_t result;
        bool open;  // still on top after the keys
    };
    const std::vector<Case> cases{
        {"continue at once", {key::Return}, 0, false},
        {"new game, answered no, stays", {key::Down, key::Return, key::Return}, 1, true},
        {"new game, no, then back", {key::Down, key::Return, key::Return, kBackKey}, -1, false},
        {"new game, yes", {key::Down, key::Return, key::Left, key::Return}, 1, false},
        {"delete, yes", {key::Up, key::Return, key::Left, key::Return}, 2, false},
        {"left and right do nothing here", {key::Left, key::Right}, -1, true},
        {"up on the first row is the last", {key::Up, key::Return, key::Return}, 2, true},
    };
    for (const Case& c : cases) {
        auto menu = std::make_shared<SubForm>(SubForm::TYPE_SAVE_MENU, 136, 240);
        menu->value1_ = 0;
        menu->dialogId_ = 100;
        Data().Push(menu);
        Frames(2);
        ASSERT_TRUE(TopIs(menu.get())) << c.what;
        for (int32_t k : c.keys)
            Key(k);
        Frames(1);
        EXPECT_EQ(TopIs(menu.get()), c.open) << c.what;
        EXPECT_EQ(menu->result_, c.result) << c.what;
        if (c.open) {
            game::FormManager::GetInstance()->Pop(menu.get());
            Frames(1);
        }
        ASSERT_TRUE(TopIs(&Title())) << c.what;
    }
    // Drawn near the bottom edge, the menu is pulled up so that its last row ends 5 pixels above it.
    auto menu = std::make_shared<SubForm>(SubForm::TYPE_SAVE_MENU, 136, 240);
    Data().Push(menu);
    Frames(3);
    WindowRecorder g;
    menu->Draw(g);
    const int32_t viewH = game::GameView::GetInstance()->GetGameHeight();
    const int32_t sy = viewH - 3 * 26 - menu->DrawOrigin()[1] - 5;
    EXPECT_EQ(g.With("touch 9").front(),
              "touch 9 @0," + N(sy + 9 - 6) + " 94x26 value 131072");
    EXPECT_EQ(g.With("touch 4"), (Lines{"touch 4 screen value 22"})) << "a tap outside backs out";
}

TEST_F(MenuPlayTest, AnEntryWithoutAHandlerDoesNothingAndTheSiteKeyOpensThePageOnlyAfterAGoodSave) {
    StartStore("Site Store");
    Key(kMenuKey);
    auto* menu = TopWindow();
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    menu->menus_[0] = {SubForm::MENU_TM, 1};
    Key(key::Return);
    EXPECT_TRUE(TopIs(menu)) << "the menus stay";
    Key(kBackKey);

    // The system menu's left soft key shows "ｻｲﾄ": a failing save says so plainly (the error log
    // has the why) and opens nothing.
    MainMenuRow(4);
    ASSERT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
    const int32_t before = tfw::Browser::lastOpenBrowserFrame_;
    tfw::Storage::SetWriteProbeForTest([](size_t, size_t) { throw tfw::IOException("the disk is full"); });
    Key(kSaveKey);
    tfw::Storage::SetWriteProbeForTest(nullptr);
    ASSERT_EQ(TopType(), SubForm::TYPE_DIALOG);
    EXPECT_EQ(TopWindow()->text_, game::AppData::SaveFailureText(
                                      std::make_exception_ptr(tfw::IOException("the disk is full")), 0));
    EXPECT_NE(Data().sysSave_->strs->at(game::AppData::SYSSAVES_ERROR).ToUtf8().find("the disk is full"),
              std::string::npos);
    EXPECT_EQ(tfw::Browser::lastOpenBrowserFrame_, before);
    EXPECT_TRUE(game::FormManager::GetInstance()->GetFormsNum() >= 3) << "the game goes on";
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
    // A good save, then the page.
    Key(kSaveKey);
    EXPECT_NE(tfw::Browser::lastOpenBrowserFrame_, before);
    EXPECT_TRUE(RecordFileExists(game::AppData::RSSYS_SAVE1));
    EXPECT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
}


TEST_F(MenuPlayTest, TheMonthReportShowsTheIncomeThenThePopularityAndLeavesBeforeTheMonthEnds) {
    StartStore("Report Store");
    game::UserData* u = game::UserData::GetInstance();
    u->monthCnt_ = 1450;
    ASSERT_TRUE(RunUntil([&] { return u->monthWindowState_ == game::UserData::MWSTATE_INCOME; }, 40));
    Frames(10);  // slid in
    Shot("month-report.png");
    EXPECT_EQ(ViewPixel(50, 60), kBox) << "the report's box";
    ASSERT_TRUE(RunUntil([&] { return u->monthWindowState_ == game::UserData::MWSTATE_POPULAR; }, 80));
    Frames(10);
    EXPECT_EQ(ViewPixel(50, 60), kBox);
    ASSERT_TRUE(RunUntil([&] { return u->monthWindowState_ == game::UserData::MWSTATE_NOTDISP; }, 80));
    Frames(1);
    EXPECT_NE(ViewPixel(50, 60), kBox) << "gone again";
}


TEST_F(MenuPlayTest, TheClearPointsCountUpToTheirEndAndANewRecordBecomesTheHighScore) {
    StartStore("Clear Store");
    // A store with something in every achievement: tournament and challenge wins, and a pair of
    // good friends among its guests.
    game::UserData& store = *game::UserData::GetInstance();
    store.tmTotalData_[game::UserData::TTD_NUM_VICTORY] = 4;
    store.hscAchieveNum_ = 3;
    std::vector<game::GuestData*> known;
    for (const auto& row : Data().guestData_)
        if (row && row->state_ == game::GuestData::STATE_FINDED && row->charaType_ == game::GuestData::CHARATYPE_GUEST)
            known.push_back(row.get());
    ASSERT_GE(known.size(), 2u);
    known[0]->goodFriend_appearWin_.at(static_cast<size_t>(known[1]->id_)) = true;
    known[1]->goodFriend_appearWin_.at(static_cast<size_t>(known[0]->id_)) = true;
    for (const bool record : {true, false}) {
        SCOPED_TRACE(record ? "a new record" : "no new record");
        const int64_t stored = record ? 0 : int64_t{1} << 40;
        Data().sysSave_->lngs->at(game::AppData::SYSSAVEL_HIGHSCORE) = stored;
        Data().sysSave_->strs->at(game::AppData::SYSSAVES_HIGHSCORE_NAME) = String(u"before");
        game::GameWindowRequest request;
        request.type = SubForm::TYPE_CLEARPOINT;
        ASSERT_TRUE(game::GameWindowMakers::Push(request));
        Frames(2);
        auto window = std::dynamic_pointer_cast<SubForm>(game::FormManager::GetInstance()->GetTopForm());
        ASSERT_TRUE(window && window->type_ == SubForm::TYPE_CLEARPOINT);
        int64_t sum = 0;
        for (const auto& row : game::UserData::GetInstance()->clear_point) {
            EXPECT_GT(row[1], 0) << "every achievement is worth points";
            sum += row[1];
        }
        bool sawHighScore = false;
        // A select before a phase's time is full does nothing; the player confirms each wait.
        Key(key::Return);
        EXPECT_EQ(window->clearPoint_mode, SubForm::CLEARPOINT_MODE_INIT);
        // The steps spent in each phase: those that go on by themselves last exactly their time.
        std::array<int32_t, 8> steps{};
        for (int i = 0; i < 3000 && TopIs(window.get()); ++i) {
            const int32_t mode = window->clearPoint_mode;
            sawHighScore |= mode == SubForm::CLEARPOINT_MODE_HIGHSCORE;
            const bool waiting = (mode == SubForm::CLEARPOINT_MODE_INIT || mode == SubForm::CLEARPOINT_MODE_SCORE) &&
                                 window->clearPoint_cnt >= SubForm::CLEARPOINT_ANIMETIME[static_cast<size_t>(mode)];
            ++steps.at(static_cast<size_t>(mode));
            if (waiting) {
                KeyDown(key::Return);
            } else {
                engine->RunFrame();
            }
        }
        ASSERT_FALSE(TopIs(window.get())) << "the presentation ended";
        using S = SubForm;
        EXPECT_EQ(steps[S::CLEARPOINT_MODE_NAME], 8 * S::CLEARPOINT_ANIMETIME[S::CLEARPOINT_MODE_NAME]);
        EXPECT_EQ(steps[S::CLEARPOINT_MODE_CPOINT], 8 * S::CLEARPOINT_ANIMETIME[S::CLEARPOINT_MODE_CPOINT]);
        EXPECT_EQ(steps[S::CLEARPOINT_MODE_NEXT], 7 * S::CLEARPOINT_ANIMETIME[S::CLEARPOINT_MODE_NEXT]);
        EXPECT_EQ(steps[S::CLEARPOINT_MODE_HIGHSCORE], record ? S::CLEARPOINT_ANIMETIME[S::CLEARPOINT_MODE_HIGHSCORE] : 0);
        EXPECT_EQ(steps[S::CLEARPOINT_MODE_RESULT], S::CLEARPOINT_ANIMETIME[S::CLEARPOINT_MODE_RESULT]);
        // The points-added phases: their time and the one step each that the confirm takes.
        EXPECT_EQ(steps[S::CLEARPOINT_MODE_SCORE], 8 * (S::CLEARPOINT_ANIMETIME[S::CLEARPOINT_MODE_SCORE] + 1));
        EXPECT_EQ(window->clearPoint_mode, SubForm::CLEARPOINT_MODE_END);
        EXPECT_EQ(window->clearPoint_score, sum) << "the eight clear points added up";
        EXPECT_EQ(sawHighScore, record && sum > 0);
        const bool beaten = sum > stored;
        EXPECT_EQ(Data().sysSave_->lngs->at(game::AppData::SYSSAVEL_HIGHSCORE), beaten ? sum : stored);
        EXPECT_EQ(Named(Data().sysSave_->strs->at(game::AppData::SYSSAVES_HIGHSCORE_NAME)),
                  beaten ? "Clear Store" : "before");
        CloseScriptWindows();
    }
}


TEST_F(MenuPlayTest, TapsChooseRowsAndATapOutsideTheRowsBacksOut) {
    StartStore("Tap Store");
    game::GameView* view = game::GameView::GetInstance();
    auto tap = [&](int32_t x, int32_t y) {
        const float r = view->GetScaleRatio() / 100.0f;
        for (auto type : {host::HostEventType::PointerDown, host::HostEventType::PointerUp}) {
            host::HostEvent e;
            e.type = type;
            e.finger = 0;
            e.x = static_cast<float>(view->GetX()) + static_cast<float>(x) * r;
            e.y = static_cast<float>(view->GetY()) + static_cast<float>(y) * r;
            feeder.Queue(e);
            engine->RunFrame();
        }
        Frames(2);
    };
    Key(kMenuKey);
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    tap(200, 200);
    EXPECT_TRUE(TopIs(Data().frmGame_.get())) << "a tap beside the rows is the back key";
    // The main menu's fifth row (from y 25: rows of 26 from 3 below it) opens the system menu,
    // whose second row opens the settings.
    Key(kMenuKey);
    tap(30, 25 + 3 + 4 * 26 + 13);
    ASSERT_EQ(TopType(), SubForm::TYPE_SYSTEM_MENU);
    const auto o = TopWindow()->DrawOrigin();
    tap(o[0] + 40, o[1] + 3 + 26 + 13);
    ASSERT_EQ(TopType(), SubForm::TYPE_CONFIG);
    // The music's plus button selects the item and raises the level by one.
    const int32_t bgm = SysInt(game::AppData::SYSSAVEI_BGM_LEVEL);
    const auto c = TopWindow()->DrawOrigin();
    tap(c[0] + 221 - 20, c[1] + 59 + 10 + 2 * 24 + 6);
    EXPECT_EQ(TopWindow()->select_, SubForm::CONFIG_BGM);
    EXPECT_EQ(SysInt(game::AppData::SYSSAVEI_BGM_LEVEL), (bgm + 1) % 6);
}


TEST_F(MenuPlayTest, TheEventNoticeFinishesItsOpeningOnTheFirstSelectAndTheNewsPagesRound) {
    StartStore("News Store");
    auto notice = SubForm::MakeEvent(String(u"0&よいことがありました"), String());
    Data().Push(notice);
    Frames(2);
    ASSERT_TRUE(TopIs(notice.get()));
    Key(key::Return);
    EXPECT_TRUE(TopIs(notice.get())) << "the first select only ends the opening";
    EXPECT_GE(notice->frame_, 40);
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // An article of many lines: left from the first page shows the last; select turns the pages
    // and closes after the last.
    std::u16string text;
    for (int i = 0; i < 20; ++i)
        text += u"ニュース<br>";
    Data().newsTitles_.push_back(String(u"号外"));
    Data().newsTexts_.push_back(String(text.c_str()));
    auto news = SubForm::MakeNews(static_cast<int32_t>(Data().newsTexts_.size()) - 1, String());
    const int32_t pages = news->pagesNum_;
    ASSERT_GE(pages, 2);
    Data().Push(news);
    Frames(2);
    // The arrows bob outwards and back in ten steps, a pixel each two and a half steps.
    std::vector<int32_t> lefts;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        WindowRecorder g;
        news->Draw(g);
        const Lines arrows = g.With("touch 1 ");
        ASSERT_EQ(arrows.size(), 2u);
        lefts.push_back(std::stoi(arrows[0].substr(arrows[0].find('@') + 1)));
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lefts[static_cast<size_t>(i)], lefts[static_cast<size_t>(i + 10)]) << i;
    EXPECT_EQ(*std::max_element(lefts.begin(), lefts.end()) - *std::min_element(lefts.begin(), lefts.end()), 3);
    Key(key::Left);
    EXPECT_EQ(news->page_, pages - 1);
    Key(key::Right);
    EXPECT_EQ(news->page_, 0);
    for (int32_t p = 1; p < pages; ++p) {
        Key(key::Return);
        EXPECT_EQ(news->page_, p);
    }
    EXPECT_TRUE(TopIs(news.get()));
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get())) << "closed after the last page";
}


// The store information in both languages, reached from the information menu: the summary's
// labels end before their values, the popularity page shows the store's panels, and the last two
// pages are the month's and the year's income statements of the store's records.
class StoreInfoPlayTest : public MenuPlayTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        MenuPlayTest::SetUp();
        tfw::Language::SetPriorityLanguage(GetParam());
    }
    void TearDown() override {
        MenuPlayTest::TearDown();
        tfw::Language::SetPriorityLanguage(-1);
    }
    std::string Lang() const { return GetParam() == 0 ? "ja" : "en"; }
    /// The window on top drawn into a recording that measures its texts with the real font.
    class Measured : public WindowRecorder {
    public:
        Measured() : real_(font_) {}
        int32_t StringWidth(const String& text) override { return real_.StringWidth(text); }
        int32_t FontHeight() override { return real_.FontHeight(); }
        void PushFontSize(int32_t size) override {
            WindowRecorder::PushFontSize(size);
            real_.PushFontSize(size);
        }
        void PopFont() override {
            WindowRecorder::PopFont();
            real_.PopFont();
        }
        /// The right edge of each text drawn left-aligned from x (anchor 17), by its first words.
        std::map<std::string, int32_t> rightEdges;
        void DrawString(const String& text, int32_t x, int32_t y, int32_t anchor) override {
            WindowRecorder::DrawString(text, x, y, anchor);
            if (anchor == 17) rightEdges[text.ToUtf8()] = x + real_.StringWidth(text);
        }

    private:
        tfw::ui::Graphics font_;
        game::GraphicsScreen real_;
    };
};

TEST_P(StoreInfoPlayTest, ThePagesShowTheSummaryThePopularityAndTheMonthsAndTheYearsIncome) {
    StartStore("Info Store");
    // The language chosen as the language window chooses it.
    ASSERT_TRUE(tfw::LanguageSwitch::SetLanguagePack(
        GetParam() == 0 ? tfw::Language::TOVRA_JAPANESE : tfw::Language::TOVRA_ENGLISH, tfw::ByteArray(), false));
    for (int i = 0; i < 1500; ++i) PlayFrame();  // the store earns and spends for a while
    CloseScriptWindows();
    MainMenuRow(3);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_TOWN);
    game::UserData& u = *game::UserData::GetInstance();

    // The summary: each label ends before its value begins (digits of set 9 from the right edge 214).
    Frames(20);
    Shot(("store-info-1-" + Lang() + ".png").c_str());
    {
        Measured g;
        TopWindow()->Draw(g);
        const std::array<const char16_t*, 5> labels{u"お客数", u"ｹﾞｰﾑ機数", u"店員数", u"大会優勝数", u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ"};
        const int32_t digitW = SubForm::Painters().numbers_.DigitWidth(game::AppData::RESCOM_SEB_NUMBER05);
        int64_t guests = 0;
        for (const auto& row : Data().guestData_)
            guests += row && row->state_ == game::GuestData::STATE_FINDED && row->charaType_ == game::GuestData::CHARATYPE_GUEST;
        const std::array<int64_t, 5> values{guests, u.gameMachineList_.Size(), u.clerkList_.Size(), u.tmTotalData_[1],
                                            u.hscAchieveNum_};
        for (size_t j = 0; j < labels.size(); ++j) {
            const std::string label = tfw::Language::TranslateText(String(labels[j]), true).ToUtf8();
            ASSERT_EQ(g.rightEdges.count(label), 1u) << label;
            const int32_t digits = game::NumberPainter::GetFig(values[j]);
            EXPECT_LT(g.rightEdges[label], 214 - digits * digitW) << label << " runs into its value";
        }
        // The two presenters peep up from under the box.
        EXPECT_FALSE(g.With("clip @0,200 240x20").empty());
    }

    // The popularity: the store's panels by generation and gender under the heading bars.
    Key(key::Right);
    Frames(2);
    Shot(("store-info-2-" + Lang() + ".png").c_str());
    const host::Color32 bar = WindowPixel(36, 86);
    EXPECT_EQ(bar.r, 0) << "the generation block's heading bar";
    EXPECT_GT(bar.b, 200);
    EXPECT_EQ(WindowPixel(36, 86 + 77).b, bar.b) << "the gender block's";

    // The income statements of the store's records, the month's and then the year's.
    auto amounts = [&] {
        Measured g;
        TopWindow()->Draw(g);
        std::vector<std::string> out;
        for (const std::string& l : g.lines)
            if (l.rfind("text '", 0) == 0 && l.find(" @216,") != std::string::npos) out.push_back(l.substr(5, l.find(" @") - 5));
        return out;
    };
    auto yen = [](int64_t v) {
        std::string s = tfw::Language::TranslateText(String(u"<0>円"), true).ToUtf8();
        return "'" + s.replace(s.find("<0>"), 3, game::AppData::CommaSeparate(v).ToUtf8()) + "'";
    };
    const int32_t month = u.GameCalendar()[1];
    for (int32_t page = 2; page < 4; ++page) {
        Key(key::Right);
        Frames(2);
        ASSERT_EQ(TopWindow()->page_, page);
        Shot(("store-info-" + std::to_string(page + 1) + "-" + Lang() + ".png").c_str());
        int64_t profit = 0;
        std::vector<std::string> expected;
        for (size_t r = 0; r < game::UserData::RECORD_NAME.size(); ++r) {
            int64_t income = 0, expense = 0;
            for (int32_t m = page == 2 ? month : 0; m <= (page == 2 ? month : 11); ++m) {
                income += u.records_[static_cast<size_t>(m)][r][0];
                expense += u.records_[static_cast<size_t>(m)][r][1];
            }
            expected.push_back(yen(expense));
            profit += income - expense;
        }
        expected.push_back(yen(profit));
        EXPECT_EQ(amounts(), expected) << "page " << page + 1;
    }
    EXPECT_NE(amounts().back(), yen(0)) << "the store had a year's business";
    Key(key::Right);
    EXPECT_EQ(TopWindow()->page_, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreInfoPlayTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace windowtest
