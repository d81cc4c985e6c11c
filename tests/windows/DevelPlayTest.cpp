// Game development on the booted game's new store, driven by keys: the top window's gates, the
// item window's stack and road, the meter, the two result pages and the gains they write once,
// the placement that starts the location test, the guests' verdicts, the test's end on the game's
// own clock, the verdict window and the named title; and the combination and road rules on the
// same store.

#include <algorithm>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/StreamingData.h"
#include "screen/GameForm.h"
#include "screen/GameFormBuildPlayFixture.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::GameData;
using gameformtest::BGD;
using game::ItemData;
using game::SubForm;
using game::UserData;
namespace key = host::key;

class DevelPlayTest : public gameformtest::BuildPlayFixture {
protected:
    void SetUp() override {
        gameformtest::BuildPlayFixture::SetUp();
        StartNewGame();
        ASSERT_FALSE(HasFatalFailure());
        // The new store's opening events have their say first.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            CloseScriptWindows();
        }
        u = UserData::GetInstance();
        base = u->GetGameDevelGameData();
        ASSERT_NE(base, nullptr);
        ASSERT_FALSE(base->IsLocationTestGameData());
        ASSERT_EQ(base->setInfo_, GameData::SETINFO_PLAIN) << tfw::String(base->name_).ToUtf8();
        work = GameData::Get_develGameData();
        ASSERT_NE(work, nullptr);
        // Two development parts in stock and the points for them.
        Item(4).haveNum_ = 3;
        Item(5).haveNum_ = 3;
        base->GetBaseGameData().AddDataParam(BGD::DATA_GENREP, 5000);
    }
    static ItemData& Item(int32_t id) { return *game::GameTables::Current().itemData_->at(static_cast<size_t>(id)); }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() { return TopWindow() != nullptr ? TopWindow()->type_ : -1; }
    static int32_t Ran(int32_t event) {
        const auto& n = Data().eventNum_;
        return static_cast<size_t>(event) < n.size() ? n[static_cast<size_t>(event)] : 0;
    }
    /// A key press and release over whatever window is on top.
    void Press(int32_t k) { gametest::HeadlessGameFixture::Key(k); }
    /// Closes the windows an event opened above `w` (its talks), as a player reading them would.
    static void ReadUpTo(const tfw::FormBase* w) {
        for (int i = 0; i < 20 && Top() != nullptr && Top() != w && dynamic_cast<game::SubFormBase*>(Top()) != nullptr; ++i)
            game::FormManager::GetInstance()->Pop(Top());
    }
    std::shared_ptr<SubForm> Open(int32_t type) {
        auto w = std::make_shared<SubForm>(type);
        Data().Push(w);
        Frames(2);
        return w;
    }
    /// Moves the item window's cursor to the item and picks it.
    void PickItem(SubForm& picker, int32_t id) {
        int32_t row = -1;
        for (size_t i = 0; i < picker.ary1.size(); ++i)
            if (picker.ary1[i].As<ItemData>()->id_ == id) row = static_cast<int32_t>(i);
        ASSERT_GE(row, 0) << "item " << id << " listed";
        while (picker.select_ != row) Press(key::Down);
        Press(key::Return);
    }
    /// The top window from its set-up on, with the select key held for `frames` frames.
    void HoldSelect(int frames) {
        host::HostEvent down;
        down.type = host::HostEventType::KeyDown;
        down.key = key::Return;
        feeder.Queue(down);
        Frames(frames);
        host::HostEvent up = down;
        up.type = host::HostEventType::KeyUp;
        feeder.Queue(up);
        Frames(1);
    }
    /// One development played from the top window to the confirmed results (state 2).
    void Develop() {
        Open(SubForm::TYPE_DEVEL_NV_TOP);
        ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
        Press(key::Down);
        Press(key::Down);
        Press(key::Return);
        ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_SELE_ITEM);
        SubForm& picker = *TopWindow();
        PickItem(picker, 4);
        PickItem(picker, 5);
        picker.select_ = 9999;
        Press(key::Return);
        ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
        Press(key::Down);
        Press(key::Return);
        ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
        SubForm& meter = *TopWindow();
        for (int i = 0; i < 400 && !(meter.devel_[SubForm::DEVEL_STATE] == 4 && meter.devel_[SubForm::DEVEL_STATECNT] >= 10);
             ++i)
            Frames(1);
        Press(key::Return);
        ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_PARAMUP2);
        for (int i = 0; i < 8; ++i) Press(key::Return);
    }

    UserData* u = nullptr;
    GameData* base = nullptr;
    GameData* work = nullptr;
};

TEST_F(DevelPlayTest, TheTopWindowsStartChecksRefuseWithTheirEventsAndComparePointsWithoutTakingThem) {
    auto top = Open(SubForm::TYPE_DEVEL_NV_TOP);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    Press(key::Up);
    // Up wraps to the start button; with only the base title chosen it runs event 101.
    EXPECT_EQ(top->select_, 3);
    Press(key::Return);
    EXPECT_EQ(Ran(101), 1);
    ReadUpTo(top.get());
    EXPECT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    // Items costing more than the points held: event 100, and the points stay as they were.
    Press(key::Up);
    Press(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    PickItem(*TopWindow(), 5);
    PickItem(*TopWindow(), 5);
    Press('x');
    EXPECT_EQ(Item(5).haveNum_, 2) << "back returns the last item";
    BGD& kind = base->GetBaseGameData();
    kind.AddDataParam(BGD::DATA_GENREP, -kind.GetDataParam(BGD::DATA_GENREP) + 700);
    SubForm* picker = TopWindow();
    picker->select_ = 9999;
    Press(key::Return);
    EXPECT_EQ(Ran(100), 1) << "the item window's confirm compares too";
    ReadUpTo(picker);
    Press('x');
    Press('x');
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    Press(key::Return);
    PickItem(*TopWindow(), 4);
    TopWindow()->select_ = 9999;
    Press(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    Press(key::Down);
    Press(key::Return);
    EXPECT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    EXPECT_EQ(kind.GetDataParam(BGD::DATA_GENREP), 700) << "the points are compared, not taken";
    EXPECT_EQ(kind.develNum_, 1);

    // Ten developed titles close the window with event 144; while the test runs, event 141.
    game::FormManager::GetInstance()->Pop(Top());
    Frames(1);
    std::vector<GameData*> made;
    for (int i = 0; i < 10; ++i) {
        auto t = std::make_unique<GameData>(kind);
        t->setInfo_ = GameData::SETINFO_DEVELOP;
        made.push_back(&u->AddGameData(std::move(t)));
    }
    top = Open(SubForm::TYPE_DEVEL_NV_TOP);
    EXPECT_EQ(Ran(144), 1);
    EXPECT_NE(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    for (GameData* t : made) u->RemoveGameData(t);
    u->ChangeDevelParamState(UserData::DEVELPARAMSTATE_LOCATIONTEST);
    Open(SubForm::TYPE_DEVEL_NV_TOP);
    EXPECT_EQ(Ran(141), 1);
    EXPECT_NE(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
}

TEST_F(DevelPlayTest, ADevelopmentWritesItsGainsOnceAndThePlacedTitleRunsTheLocationTestToANamedTitle) {
    Develop();
    ASSERT_FALSE(HasFatalFailure());
    SubForm& result = *TopWindow();
    ASSERT_EQ(result.type_, SubForm::TYPE_DEVEL_NV_PARAMUP2);
    EXPECT_EQ(result.workI_[SubForm::WORKI_DEVEL_PARAMUP_FINISHANIME], 1);
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_DEVELPARAUP_FINISH);
    EXPECT_EQ(u->develBtmItemList_.Size(), 0) << "the stack is emptied on confirmation";
    EXPECT_EQ(u->develRoadItemList.Size(), 0);
    const auto gains = u->ary_develAdd_;
    EXPECT_EQ(work->paramUp_[0], base->paramUp_[0] + gains[1]) << "quality raised once";
    EXPECT_EQ(work->paramUp_[3], base->paramUp_[3] + gains[0]) << "income raised once";
    const auto upAfter = work->paramUp_;
    // Opened again in state 2, the results show the same title.
    Press(key::Left);
    game::FormManager::GetInstance()->Pop(Top());
    Frames(1);
    Open(SubForm::TYPE_DEVEL_NV_TOP);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_PARAMUP2);
    EXPECT_EQ(work->paramUp_, upAfter);

    // Confirming enters build mode for the work title; placing it starts the test this week.
    Press(key::Return);
    ASSERT_EQ(Screen().state_, game::GameForm::STATE_BUILD);
    EXPECT_EQ(BGD::buildGameData, work);
    const gameformtest::Address spot = FreeSpot(work->GetBaseGameData().mapchipPattern_);
    ASSERT_TRUE(Screen().ConfirmBuild(spot));
    Frames(2);
    CloseScriptWindows();
    EXPECT_EQ(Screen().state_, game::GameForm::STATE_MAIN);
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_LOCATIONTEST);
    const int32_t start = u->GetGameStartWeekNum();
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STARTWEEKNUM], start);
    ASSERT_NE(MachineAt(spot), nullptr);

    // The store's own passes (the game screen's pass without drawing): guests play the test
    // machine and leave verdicts; the calendar is skipped to the tenth week, and the test ends on
    // the clock at its time of the week.
    game::GameForm& screen = Screen();
    auto& si = *Data().save_->ints;
    for (int i = 0; i < 2000 && u->locationTestParamList_.Size() < 3; ++i) {
        screen.Update();
        CloseScriptWindows();
    }
    EXPECT_GE(u->locationTestParamList_.Size(), 1) << "guests played the test machine";
    const int32_t target = start + UserData::LOCATIONTEST_WEEKS;
    si.at(game::AppData::SAVEI_YEAR) = target / 48;
    si.at(game::AppData::SAVEI_MONTH) = target % 48 / 4;
    si.at(game::AppData::SAVEI_WEEK) = target % 4;
    si.at(game::AppData::SAVEI_TIME) = 0;
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_LOCATIONTEST);
    std::shared_ptr<SubForm> verdicts;
    for (int i = 0; i < 200 && verdicts == nullptr; ++i) {
        screen.Update();
        for (int32_t k = 0; k < game::FormManager::GetInstance()->GetFormsNum(); ++k)
            if (auto w = std::dynamic_pointer_cast<SubForm>(game::FormManager::GetInstance()->GetForm(k)))
                if (w->type_ == SubForm::TYPE_DEVEL_NV_LOCATIONTEST) verdicts = w;
        if (verdicts == nullptr) CloseScriptWindows();
    }
    ASSERT_NE(verdicts, nullptr) << "the verdict window opened at the end of the test";
    EXPECT_GE(si.at(game::AppData::SAVEI_TIME), UserData::LOCATIONTEST_END_TIME);
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_NOTHING);
    EXPECT_EQ(MachineAt(spot), nullptr) << "the test machine was taken off";
    EXPECT_EQ(Ran(140), 1);
    // The event's talk is read, then the window sets itself up and reads the store's verdicts.
    ReadUpTo(verdicts.get());
    Frames(1);
    const std::vector<std::array<int32_t, 8>> read = verdicts->locationTestList_;
    EXPECT_EQ(static_cast<int32_t>(read.size()), u->locationTestParamList_.Size());
    for (const auto& v : read) {
        const auto& list = SubForm::LOCATIONTEST_GUEST_COMMENT[static_cast<size_t>(v[1])][static_cast<size_t>(v[2])];
        EXPECT_LT(static_cast<size_t>(v[3]), list.size()) << "a comment of its set and tier";
    }

    // Read through by keys: typing completed, next, ... then the rises page and the title.
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_LOCATIONTEST);
    for (int i = 0; i < 80 && verdicts->locationTest_[SubForm::LOCATIONTEST_STATE] < 6; ++i) {
        ReadUpTo(verdicts.get());
        Press(key::Return);
    }
    ASSERT_EQ(verdicts->locationTest_[SubForm::LOCATIONTEST_STATE], 6);
    const int32_t titles = u->gameDataList_.Size();
    Press(key::Return);
    EXPECT_EQ(u->gameDataList_.Size(), titles + 1);
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_DEVELNUM], 1);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_COMPLETE) << "the completion shows first";
    GameData* made = nullptr;
    for (GameData* t : u->gameDataList_.List())
        if (t->setInfo_ == GameData::SETINFO_DEVELOP && !t->IsLocationTestGameData() && t->new_) made = t;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name_, base->GetBaseGameData().name_ + tfw::String(u"2"));
    for (size_t g = 0; g < made->generationUp_.size(); ++g) EXPECT_GE(made->generationUp_[g], 0);
    game::FormManager::GetInstance()->Pop(Top());
    Frames(1);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_NEWGAME);
    SubForm& named = *TopWindow();
    EXPECT_EQ(named.gameData_, made);

    // The name panel: a banned word is refused and the name kept, a cancel keeps it, a good one is taken.
    game::StreamingData::GetInstance().SetBanWords(game::StreamingData::SplitWords(tfw::String(u"ばか")));
    const tfw::String before = made->name_;
    named.SetGameDataName1_onFinishMethod(tfw::String(u"ばかゲーム"));
    EXPECT_EQ(made->name_, before);
    Frames(2);
    EXPECT_TRUE(ConfirmDialog("不可使用禁用词，请重试"));
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_NEWGAME);
    named.SetGameDataName1_onFinishMethod(tfw::String());
    EXPECT_EQ(made->name_, before);
    named.SetGameDataName1_onFinishMethod(tfw::String(u"ネオパズル"));
    EXPECT_EQ(made->name_, tfw::String(u"ネオパズル"));
    game::StreamingData::GetInstance().SetBanWords(std::nullopt);
    Press(key::Return);
    EXPECT_EQ(Ran(142), 1);
    EXPECT_NE(TopType(), SubForm::TYPE_DEVEL_NV_NEWGAME);
}

}  // namespace
}  // namespace windowtest
