// Game development on the booted game's new store, driven by keys: the top window's gates, the
// item window's stack and road, the meter, the two result pages and the gains they write once,
// the placement that starts the location test, the guests' verdicts, the test's end on the game's
// own clock, the verdict window and the named title; and the combination and road rules on the
// same store.

#include <algorithm>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/StreamingData.h"
#include "screen/GameForm.h"
#include "screen/GameFormBuildPlayFixture.h"
#include "store/GameMachine.h"
#include "localisation/Language.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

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
    /// A window not on the stack, for its operations on the store.
    std::unique_ptr<SubForm> Bare(int32_t type) {
        auto w = std::make_unique<SubForm>(type);
        w->udat_ = u;
        w->apdat_ = &Data();
        return w;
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
    /// From the top window to the item window with items 4 and 5 picked; the item window.
    SubForm& ChooseTwoItems() {
        Open(SubForm::TYPE_DEVEL_NV_TOP);
        EXPECT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
        Press(key::Down);
        Press(key::Down);
        Press(key::Return);
        EXPECT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_SELE_ITEM);
        SubForm& picker = *TopWindow();
        PickItem(picker, 4);
        PickItem(picker, 5);
        return picker;
    }
    /// One development played from the top window to the confirmed results (state 2).
    void Develop() {
        SubForm& picker = ChooseTwoItems();
        ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_SELE_ITEM);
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
        // Four selects on a page from its first frame: frames 58, 88 and 110, then the next page.
        SubForm* result = TopWindow();
        for (int i = 0; i < 8; ++i) {
            ReadUpTo(result);
            Press(key::Return);
            if (i == 2) {
                EXPECT_GE(result->frame_, 110);
                EXPECT_EQ(result->page_, 0);
            }
            if (i == 3) {
                EXPECT_EQ(result->page_, 1);
            }
            if (i < 7) {
                EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], 0) << "the gains wait for the last page";
            }
        }
        Shot("devel_results");
    }

    UserData* u = nullptr;
    GameData* base = nullptr;
    GameData* work = nullptr;
};

TEST_F(DevelPlayTest, TheTopWindowsStartChecksRefuseWithTheirEventsAndComparePointsWithoutTakingThem) {
    auto top = Open(SubForm::TYPE_DEVEL_NV_TOP);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    // The generation guest table: an appeared guest of each generation, then of each gender, where
    // the store knows one.
    ASSERT_EQ(top->generationGuestAry.size(), 8u);
    int32_t known = 0;
    for (size_t i = 0; i < 8; ++i) {
        const game::GuestData* g = top->generationGuestAry[i];
        if (g == nullptr) continue;
        ++known;
        EXPECT_EQ(g->state_, game::GuestData::STATE_FINDED);
        EXPECT_EQ(g->charaType_, game::GuestData::CHARATYPE_GUEST);
        EXPECT_EQ(i < 6 ? g->generation_ : g->gender_ + 6, static_cast<int32_t>(i));
    }
    EXPECT_GE(known, 3) << "the opening store's guests cover both genders and a generation";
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
    // The decide button sits after the last row: down from the last row and up from the first.
    const auto rows = static_cast<int32_t>(picker->ary1.size());
    ASSERT_GT(rows, 0);
    for (int i = 0; i < 20 && picker->select_ != rows - 1; ++i)
        Press(key::Down);
    Press(key::Down);
    EXPECT_EQ(picker->select_, 9999);
    Press(key::Down);
    EXPECT_EQ(picker->select_, 0);
    Press(key::Up);
    EXPECT_EQ(picker->select_, 9999);
    Press(key::Return);
    EXPECT_EQ(Ran(100), 1) << "the item window's confirm compares too";
    ReadUpTo(picker);
    Press('x');
    Press('x');
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_TOP);
    Press(key::Return);
    PickItem(*TopWindow(), 4);
    for (int i = 0; i < 20 && TopWindow()->select_ != 9999; ++i)
        Press(key::Up);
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
    for (int i = 0; i < 2000 && u->locationTestParamList_.Size() < 3; ++i) {
        screen.Update();
        CloseScriptWindows();
    }
    EXPECT_GE(u->locationTestParamList_.Size(), 1) << "guests played the test machine";
    {
        // Saved and loaded during the test: its state, start week and verdicts come back.
        const auto verdictsBefore = u->locationTestParamList_.List();
        Data().SaveGame(false);
        u->locationTestParamList_.RemoveAllElements();
        u->develParam_[UserData::DEVELPARAM_STATE] = 0;
        ASSERT_TRUE(Data().LoadGame(0, false));
        u = UserData::GetInstance();
        EXPECT_EQ(u->locationTestParamList_.List(), verdictsBefore);
        EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_LOCATIONTEST);
        EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STARTWEEKNUM], start);
        base = u->GetGameDevelGameData();
        work = GameData::Get_develGameData();
        ASSERT_NE(MachineAt(spot), nullptr);
        EXPECT_EQ(MachineAt(spot)->GetGameData(), work);
    }
    game::GameForm& screenNow = Screen();
    auto& si = *Data().save_->ints;
    const int32_t target = start + UserData::LOCATIONTEST_WEEKS;
    si.at(game::AppData::SAVEI_YEAR) = target / 48;
    si.at(game::AppData::SAVEI_MONTH) = target % 48 / 4;
    si.at(game::AppData::SAVEI_WEEK) = target % 4;
    si.at(game::AppData::SAVEI_TIME) = 0;
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_LOCATIONTEST);
    std::shared_ptr<SubForm> verdicts;
    for (int i = 0; i < 200 && verdicts == nullptr; ++i) {
        screenNow.Update();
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
    // Named after its kind in the player's language.
    EXPECT_EQ(made->name_, tfw::Language::TranslateText(base->GetBaseGameData().name_, false) + tfw::String(u"2"));
    for (size_t g = 0; g < made->generationUp_.size(); ++g) EXPECT_GE(made->generationUp_[g], 0);
    {
        // The new title is one of the build window's entries and of the game room's picker.
        auto build = Bare(SubForm::TYPE_BUILD);
        build->CreateBuldList();
        bool listed = false;
        for (const auto& tab : build->buildList_)
            for (int32_t entry : tab)
                if (entry >= 0 && static_cast<size_t>(entry) < u->titles_.size() && u->titles_[static_cast<size_t>(entry)].get() == made)
                    listed = true;
        EXPECT_TRUE(listed);
        auto picker = Bare(SubForm::TYPE_GAMEROOM2_SELE_GAME);
        picker->Init_gameSelectCommon(SubForm::TYPE_GAMEROOM2_SELE_GAME);
        EXPECT_TRUE(std::any_of(picker->ary1.begin(), picker->ary1.end(),
                                [&](const auto& e) { return e.template As<GameData>() == made; }));
    }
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
    EXPECT_TRUE(ConfirmDialog("その言葉は使えません。もう一度入力してください。"));
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_NEWGAME);
    named.SetGameDataName1_onFinishMethod(tfw::String());
    EXPECT_EQ(made->name_, before);
    // By keys: down to the name, select opens the panel, the typed name is taken.
    Press(key::Down);
    EXPECT_EQ(named.select_, 1);
    Answer(1, "ネオパズル");
    Press(key::Return);
    Frames(2);
    // (with the panel's end mark of a typed name, which keeps it from being translated)
    EXPECT_EQ(made->name_.ToUtf8(), "ネオパズル\b");
    Press(key::Up);
    EXPECT_EQ(named.select_, 0);
    game::StreamingData::GetInstance().SetBanWords(std::nullopt);
    Press(key::Return);
    EXPECT_EQ(Ran(142), 1);
    EXPECT_NE(TopType(), SubForm::TYPE_DEVEL_NV_NEWGAME);
}

TEST_F(DevelPlayTest, AStackSavedInTheMiddleOfTheChoiceComesBack) {
    ChooseTwoItems();
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    // The stack: the empty first entry and the two items; the road: the start and the two items.
    const auto stack = u->develBtmItemList_.List();
    const auto road = u->develRoadItemList.List();
    auto items = [](const auto& entries, auto id) {
        std::vector<int32_t> out;
        for (const auto& e : entries) out.push_back(id(e));
        return out;
    };
    const auto stackItem = [](const SubForm::DevelEntry& e) { return e[1][SubForm::DEVELITEMIDX_14_DATA_ID]; };
    const auto roadItem = [](const SubForm::DevelRoad& r) { return r[SubForm::DEVELROAD_ITEMDATAID]; };
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(items(stack, stackItem).back(), 5);
    EXPECT_EQ(items(stack, stackItem)[1], 4);
    ASSERT_EQ(road.size(), 3u);
    EXPECT_EQ(items(road, roadItem)[1], 4);
    EXPECT_EQ(items(road, roadItem)[2], 5);
    const int32_t four = Item(4).haveNum_, five = Item(5).haveNum_;

    // Saved in the middle of the choice and loaded over emptied lists: both come back as they were,
    // and the picked items are still out of stock.
    Data().SaveGame(false);
    u->develBtmItemList_.RemoveAllElements();
    u->develRoadItemList.RemoveAllElements();
    ASSERT_TRUE(Data().LoadGame(0, false));
    u = UserData::GetInstance();
    EXPECT_EQ(u->develBtmItemList_.List(), stack);
    EXPECT_EQ(u->develRoadItemList.List(), road);
    EXPECT_EQ(Item(4).haveNum_, four);
    EXPECT_EQ(Item(5).haveNum_, five);
}

/// An entry of the item stack for an item, with its verdict.
SubForm::DevelEntry ItemEntry(int32_t id, int32_t verdict) {
    SubForm::DevelEntry e{};
    e[1][SubForm::DEVELITEMIDX_12_COMBI] = verdict;
    e[1][SubForm::DEVELITEMIDX_13_DATA_TYPE] = SubForm::DEVELITEM_DATATYPE_ITEMDATA;
    e[1][SubForm::DEVELITEMIDX_14_DATA_ID] = id;
    return e;
}

TEST_F(DevelPlayTest, CombinationVerdictsFollowTheColumnsTheRunAndTheRepeats) {
    auto bare = Bare(SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    SubForm& w = *bare;
    w.Init_develItem();
    ASSERT_EQ(u->develBtmItemList_.Size(), 1);
    const ItemData& a = Item(4);
    const ItemData& b = Item(5);
    using Row = SubForm::DevelRow;
    auto row = [](std::array<int32_t, 4> params, std::array<int32_t, 8> pop) {
        Row r{};
        for (size_t i = 0; i < 4; ++i) r[i] = params[i];
        for (size_t i = 0; i < 8; ++i) r[4 + i] = pop[i];
        return r;
    };
    struct Case {
        const char* what;
        Row prev, add;
        bool withPrevItem;
        int32_t verdict;
    };
    const Case cases[] = {
        {"first item, all columns match, quality largest", row({}, {}), row({0, 5, 3, 0}, {}), false, 11},
        {"equal difficulty and charm: the first wins", row({}, {}), row({0, 0, 7, 7}, {}), false, 12},
        {"matching but nothing positive", row({}, {}), row({9, 0, 0, 0}, {}), false, 0},
        {"first item: the title's popular columns without a rise", row({}, {1, 1, 1, 1, 1, 1, 0, 0}),
         row({0, 5, 0, 0}, {}), false, 20},
        {"first item: four popular columns rise", row({}, {1, 1, 1, 1, 1, 1, 0, 0}),
         row({0, 5, 0, 0}, {1, 1, 1, 1, 0, 0, 1, 1}), false, 0},
        {"four matches after an item: normal", row({}, {1, 1, 1, 1, 0, 0, 0, 0}), row({0, 5, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}),
         true, 0},
        {"two matches: a question", row({}, {1, 1, 0, 0, 0, 0, 0, 0}), row({0, 5, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}), true,
         20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.GetDevelItemCombi(&c.prev, &c.add, c.withPrevItem ? &b : nullptr, a), c.verdict) << c.what;
    EXPECT_EQ(w.GetDevelItemCombi(nullptr, &cases[0].add, nullptr, a), 0) << "a missing row";

    const Row good = row({0, 5, 0, 0}, {});
    auto stackOf = [&](std::initializer_list<SubForm::DevelEntry> items) {
        const SubForm::DevelEntry first = u->develBtmItemList_.FirstElement();
        u->develBtmItemList_.RemoveAllElements();
        u->develBtmItemList_.AddElement(first);
        for (const auto& e : items) u->develBtmItemList_.AddElement(e);
    };
    stackOf({ItemEntry(4, 0), ItemEntry(4, 0), ItemEntry(4, 0), ItemEntry(4, 0), ItemEntry(4, 0)});
    EXPECT_EQ(w.GetDevelItemCombi(&good, &good, &b, a), 1) << "a sixth use";
    stackOf({ItemEntry(4, 11), ItemEntry(5, 12)});
    EXPECT_EQ(w.GetDevelItemCombi(&good, &good, &b, a), 1) << "twice in one run of good verdicts";
    stackOf({ItemEntry(4, 11), ItemEntry(5, 20), ItemEntry(5, 12)});
    EXPECT_EQ(w.GetDevelItemCombi(&good, &good, &b, a), 11) << "a question broke the run";
    stackOf({ItemEntry(5, 0), ItemEntry(4, 0)});
    EXPECT_EQ(w.GetDevelItemCombi(&good, &good, &a, a), 0) << "the same item twice in a row";
    stackOf({ItemEntry(5, 1)});
    EXPECT_EQ(w.GetDevelItemCombi(&good, &good, &b, a), 0) << "after a bad verdict";
    EXPECT_FALSE(w.IsDevelItemCombGood(a)) << "item 4 against the bad sound chip";
}

TEST_F(DevelPlayTest, TheRoadShowsTenIconsAndTheStackAndRoadRefusePastTheirBounds) {
    auto bare = Bare(SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    SubForm& w = *bare;
    w.Init_develItem();
    w.InitDevelRoadItem();
    ItemData& a = Item(4);
    a.haveNum_ = 50;
    // Two in quick succession: the second passes the first while it moves, then stops against it.
    ASSERT_TRUE(w.Add_develItem(nullptr, &a));
    ASSERT_TRUE(w.Add_DevelRoadItem(&a));
    w.UpdateDevelRoadItem();
    ASSERT_TRUE(w.Add_develItem(nullptr, &a));
    ASSERT_TRUE(w.Add_DevelRoadItem(&a));
    for (int i = 0; i < 30; ++i) w.UpdateDevelRoadItem();
    auto px = [&](int32_t i) { return u->develRoadItemList.ElementAt(i)[SubForm::DEVELROAD_PX]; };
    EXPECT_EQ(px(0), 3000);
    EXPECT_EQ(px(1), 4600);
    EXPECT_EQ(px(2), 6200);
    EXPECT_EQ(u->develRoadItemList.ElementAt(1)[SubForm::DEVELROAD_COMBICNT] >= 0, true) << "the balloon started";
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(w.Add_develItem(nullptr, &a));
        ASSERT_TRUE(w.Add_DevelRoadItem(&a));
        for (int k = 0; k < 30; ++k) w.UpdateDevelRoadItem();
    }
    // The 11th icon hides the oldest and moves the stopped ones 16 px left; back undoes both.
    EXPECT_EQ(u->develRoadItemList.Size(), 11);
    EXPECT_EQ(u->develRoadItemList.ElementAt(0)[SubForm::DEVELROAD_ISDISP], 0);
    EXPECT_EQ(px(1), 3000);
    w.RemoveDevelRoadItem();
    w.Remove_develItem();
    EXPECT_EQ(u->develRoadItemList.ElementAt(0)[SubForm::DEVELROAD_ISDISP], 1);
    EXPECT_EQ(px(0), 3000);
    EXPECT_EQ(a.haveNum_, 50 - 9);

    // A full stack refuses an item and takes nothing from stock; a full road takes no record.
    while (u->develBtmItemList_.Size() < UserData::DEVELITEM_LIST_MAX) u->develBtmItemList_.AddElement(ItemEntry(4, 0));
    const int32_t stock = a.haveNum_;
    EXPECT_FALSE(w.Add_develItem(nullptr, &a));
    EXPECT_EQ(a.haveNum_, stock);
    EXPECT_EQ(u->develBtmItemList_.Size(), UserData::DEVELITEM_LIST_MAX);
    while (u->develRoadItemList.Size() < UserData::DEVELITEM_LIST_MAX) ASSERT_TRUE(w.Add_DevelRoadItem(&a));
    EXPECT_FALSE(w.Add_DevelRoadItem(&a));
    EXPECT_EQ(u->develRoadItemList.Size(), UserData::DEVELITEM_LIST_MAX);
    // With only the base title the road keeps its first record.
    u->develRoadItemList.RemoveAllElements();
    w.InitDevelRoadItem();
    w.RemoveDevelRoadItem();
    EXPECT_EQ(u->develRoadItemList.Size(), 1);
}

TEST_F(DevelPlayTest, TheMetersLengthSumsAndGainsFollowTheStack) {
    auto bare = Bare(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    SubForm& w = *bare;
    w.Init_develItem();
    ItemData& a = Item(4);
    a.tenantItemUp_ = {100, 50, 0, 0};
    const std::pair<int32_t, int32_t> lengths[] = {{1, 120}, {2, 138}, {40, 840}, {45, 840}};
    for (const auto& [entries, frames] : lengths) {
        while (u->develBtmItemList_.Size() > 1) u->develBtmItemList_.RemoveElementAt(u->develBtmItemList_.Size() - 1);
        while (u->develBtmItemList_.Size() < entries) u->develBtmItemList_.AddElement(ItemEntry(4, 0));
        EXPECT_EQ(w.GetDevelEffAllTime(), frames) << entries << " entries";
    }
    // Later uses add less; a bad verdict a fifth.
    while (u->develBtmItemList_.Size() > 1) u->develBtmItemList_.RemoveElementAt(u->develBtmItemList_.Size() - 1);
    u->develBtmItemList_.AddElement(ItemEntry(4, 0));
    u->develBtmItemList_.AddElement(ItemEntry(4, 0));
    u->develBtmItemList_.AddElement(ItemEntry(4, 1));
    w.Init_devel();
    EXPECT_EQ(w.ary_sumItem_param[0], 100 + 99 + 19) << "rates 100, 99, then 97 of a fifth";
    EXPECT_EQ(w.ary_sumItem_param_addNum[0], 3);
    EXPECT_EQ(w.devel_[SubForm::DEVEL_INCOME_ADDNUM_GUARANTEE], 3);
    // Late in the meter with the income behind its due, every gain is income, in tens.
    w.devel_[SubForm::DEVEL_STATE] = 1;
    w.devel_[SubForm::DEVEL_STATECNT] = w.GetDevelEffAllTime() - 1;
    w.devel_[SubForm::DEVEL_FUKIDASHI_ID] = -1;
    for (int i = 0; i < 3; ++i) {
        const auto gain = w.GetDevelAddValue();
        EXPECT_EQ(gain[0], 0);
        EXPECT_GE(gain[1], 10);
        EXPECT_EQ(gain[1] % 10, 0);
    }
    // Sums of 0 still give small gains.
    std::fill(w.ary_sumItem_param.begin(), w.ary_sumItem_param.end(), 0);
    std::fill(w.ary_sumItem_pop.begin(), w.ary_sumItem_pop.end(), 0);
    for (int i = 0; i < 40; ++i) {
        const auto gain = w.GetDevelAddValue();
        if (gain[0] == 0) EXPECT_EQ(gain[1], 10);
        else EXPECT_TRUE(gain[1] >= 1 && gain[1] <= 3) << gain[0] << " " << gain[1];
    }
}

TEST_F(DevelPlayTest, AVerdictWindowWithoutVerdictsGoesStraightToTheTitleAndFallsKeepRisesAtZero) {
    u->locationTestParamList_.RemoveAllElements();
    auto none = Open(SubForm::TYPE_DEVEL_NV_LOCATIONTEST);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_LOCATIONTEST);
    Frames(12);
    EXPECT_EQ(none->locationTest_[SubForm::LOCATIONTEST_STATE], 2) << "the reading lasts no frame";
    Frames(12);
    Press(key::Return);
    EXPECT_EQ(none->locationTest_[SubForm::LOCATIONTEST_STATE], 6) << "no rises page";
    const int32_t titles = u->gameDataList_.Size();
    Press(key::Return);
    EXPECT_EQ(u->gameDataList_.Size(), titles + 1);
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_DEVELNUM], 1);
    ReadUpTo(nullptr);
    Frames(1);

    // Six verdicts: select completes the typing, then moves on; the sixth scrolls the list. A
    // fall never takes the new title's popularity below 0.
    for (int i = 0; i < 6; ++i)
        u->locationTestParamList_.AddElement({0, 0, i % 4, 0, 8, 2, i == 0 ? -3 : 1, i == 3 ? 24 : 25});
    auto six = Open(SubForm::TYPE_DEVEL_NV_LOCATIONTEST);
    Frames(10);
    ASSERT_EQ(six->locationTest_[SubForm::LOCATIONTEST_STATE], 1);
    const int32_t m = six->locationTest_[SubForm::LOCATIONTEST_MSG_CNT];
    KeyDown(key::Return);
    EXPECT_EQ(six->locationTest_[SubForm::LOCATIONTEST_MSG_CNT], std::max(m + 1, 12)) << "typing completed";
    Frames(2);
    Press(key::Return);
    EXPECT_EQ(six->locationTest_[SubForm::LOCATIONTEST_MSG_INDEX], 1) << "the next verdict";
    for (int i = 0; i < 12 && six->locationTest_[SubForm::LOCATIONTEST_MSG_INDEX] < 5; ++i) Press(key::Return);
    EXPECT_EQ(six->locationTest_[SubForm::LOCATIONTEST_MSG_INDEX], 5);
    EXPECT_EQ(six->scrollValue_, 1);
    for (int i = 0; i < 40 && six->locationTest_[SubForm::LOCATIONTEST_STATE] < 6; ++i) Press(key::Return);
    ASSERT_EQ(six->locationTest_[SubForm::LOCATIONTEST_STATE], 6);
    const std::vector<GameData*> before = u->gameDataList_.List();
    Press(key::Return);
    GameData* made = nullptr;
    for (GameData* t : u->gameDataList_.List())
        if (std::find(before.begin(), before.end(), t) == before.end()) made = t;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->generationUp_[2], 5) << "a fall of 3 held at 0, then five rises of 1";
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_DEVELNUM], 2);
}

TEST_F(DevelPlayTest, TheDevelopmentWindowTheMeterAndTheVerdictsOnTheScreen) {
    const uint64_t drawsBefore = game::GameUtil::DrawsWhileDrawing();
    const std::vector<uint8_t> bare = HeadlessGameFixture::Screen();
    // The top window, its items page, and the meter with two parts.
    Open(SubForm::TYPE_DEVEL_NV_TOP);
    Frames(2);
    const std::vector<uint8_t> top = HeadlessGameFixture::Screen();
    EXPECT_NE(top, bare);
    Shot("devel_top");
    Press(key::Down);
    Press(key::Down);
    Press(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    PickItem(*TopWindow(), 4);
    PickItem(*TopWindow(), 5);
    Frames(25);
    Shot("devel_items");
    TopWindow()->select_ = 9999;
    Press(key::Return);
    Press(key::Down);
    Press(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    Frames(60);
    const std::vector<uint8_t> meter = HeadlessGameFixture::Screen();
    EXPECT_NE(meter, top);
    Shot("devel_meter");
    ReadUpTo(nullptr);
    Frames(1);
    // The verdict window reading its third comment.
    u->locationTestParamList_.RemoveAllElements();
    u->locationTestParamList_.AddElement({1, 0, 0, 3, 8, 1, 4, 88});
    u->locationTestParamList_.AddElement({2, 1, 3, 2, 8, 2, -2, 12});
    u->locationTestParamList_.AddElement({3, 0, 1, 5, 18, 6, 3, 61});
    Open(SubForm::TYPE_DEVEL_NV_LOCATIONTEST);
    Frames(100);
    const std::vector<uint8_t> verdicts = HeadlessGameFixture::Screen();
    EXPECT_NE(verdicts, meter);
    Shot("devel_verdicts");
    EXPECT_EQ(game::GameUtil::DrawsWhileDrawing(), drawsBefore) << "painting draws no random number";
}

TEST_F(DevelPlayTest, TheVerdictWindowTypesTheCommentBeingReadAndShowsTheOthersByTheirState) {
    u->locationTestParamList_.RemoveAllElements();
    auto bare = Bare(SubForm::TYPE_DEVEL_NV_LOCATIONTEST);
    SubForm& w = *bare;
    w.Init_locationTest();
    // A text as the window draws it, in the language shown.
    auto Shown = [](const char* japanese) {
        return "'" + tfw::Language::TranslateText(tfw::String::FromUtf8(japanese), true).ToUtf8() + "'";
    };
    auto texts = [&](const std::string& what) {
        WindowRecorder g;
        w.Draw_locationTest(g);
        int n = 0;
        for (const std::string& l : g.lines) n += l.find(what) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(texts(Shown("利用者はいませんでした")), 1);
    u->locationTestParamList_.AddElement({1, 0, 0, 3, 8, 1, 4, 88});
    u->locationTestParamList_.AddElement({2, 1, 3, 2, 8, 2, -2, 24});
    w.Init_locationTest();
    EXPECT_EQ(texts(Shown("利用者はいませんでした")), 0);
    // Reading the first: its comment shows through a clip growing over 12 frames, the second not yet.
    w.locationTest_ = {1, 6, 0, 6};
    EXPECT_EQ(texts("clip @42,91 70x14"), 1);
    EXPECT_EQ(texts(Shown("最高のｹﾞｰﾑです")), 1);
    EXPECT_EQ(texts(Shown("よくわかんない…")), 0);
    // Once read, every comment stands whole.
    w.locationTest_ = {2, 3, 1, 63};
    EXPECT_EQ(texts("clip @42,91 140x14"), 1);
    EXPECT_EQ(texts("clip @42,113 140x14"), 1);
    EXPECT_EQ(texts(Shown("よくわかんない…")), 1);
    EXPECT_EQ(texts("touch 2 screen"), 1) << "the whole screen takes the select before the last state";
}

TEST_F(DevelPlayTest, HoldingSelectRunsTheMeterTwiceAsFastAndAnEarlySelectDoesNothing) {
    auto bare = Bare(SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    bare->Init_develItem();
    ASSERT_TRUE(bare->Add_develItem(nullptr, &Item(4)));
    ASSERT_TRUE(bare->Add_develItem(nullptr, &Item(5)));
    auto steps = [](const SubForm& m) {
        const int32_t state = m.devel_[SubForm::DEVEL_STATE], cnt = m.devel_[SubForm::DEVEL_STATECNT];
        return state == 0 ? cnt : SubForm::ANIME_DEVEL[0] + cnt;
    };
    auto plain = Open(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    Frames(40);
    const int32_t alone = steps(*plain);
    Press(key::Return);
    EXPECT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_ANIME_ITEM) << "select before the end does nothing";
    ReadUpTo(nullptr);
    Frames(1);
    auto held = Open(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
    HoldSelect(40);
    EXPECT_GE(steps(*held), 2 * alone - 4) << "two meter steps a frame while held";
}

TEST_F(DevelPlayTest, TheShowAndStartWindowsOfTheFamilyStepThroughTheirPages) {
    auto start = Open(SubForm::TYPE_DEVEL_NV_DEVELSTART);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_DEVELSTART);
    EXPECT_LE(start->ary1.size(), 2u) << "at most two clerks";
    Press(key::Return);
    EXPECT_NE(TopType(), SubForm::TYPE_DEVEL_NV_DEVELSTART);
    ReadUpTo(nullptr);
    auto show = Open(SubForm::TYPE_DEVEL_NV_ANIME);
    Frames(95);
    Press(key::Return);
    EXPECT_EQ(show->page_, 1);
    Press(key::Return);
    EXPECT_EQ(show->frame_ >= 40 && show->frame_ < 45, true) << "the second page's wait skipped";
    Press(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DEVEL_NV_PARAMUP);
    SubForm& results = *TopWindow();
    for (int i = 0; i < 8 && results.workI_[SubForm::WORKI_DEVEL_PARAMUP_FINISHANIME] == 0; ++i) Press(key::Return);
    EXPECT_EQ(results.workI_[SubForm::WORKI_DEVEL_PARAMUP_FINISHANIME], 1);
    EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_STATE], UserData::DEVELPARAMSTATE_DEVELPARAUP_FINISH);
}

}  // namespace
}  // namespace windowtest
