// The build window, game recycling and the special-corner windows played in the running game on
// the headless host with the content pack: keys move through the build window's tabs and rows
// with their wrap, the tools are refused or taken, a title goes to build mode; a developed title
// is recycled with its animation skipped or watched; the corner dictionary pages and a corner
// found on the map shows its window once.

#include <typeinfo>

#include "gamedata/GameData.h"
#include "gamedata/SpCornerData.h"
#include "screen/GameFormBuildPlayFixture.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::GameForm;
using game::SubForm;
using gameformtest::Address;
using gameformtest::BGD;
namespace key = host::key;

class BuildWindowPlayTest : public gameformtest::BuildPlayFixture {
protected:
    /// A key without closing the windows over the screen first (they are the ones under test).
    void Press(int32_t k) { gametest::HeadlessGameFixture::Key(k); }
    /// Opens the build window on a free cell of the store, its first talk read and closed.
    SubForm* OpenBuildWindow() {
        scriptWindows += CloseScriptWindows();
        if (!WalkTo(FreeSpot(0))) return nullptr;
        Press(key::Return);
        scriptWindows += CloseScriptWindows();
        auto* w = dynamic_cast<SubForm*>(Top());
        if (w == nullptr || w->type_ != SubForm::TYPE_BUILD)
            ADD_FAILURE() << "no build window over " << (Top() != nullptr ? typeid(*Top()).name() : "nothing")
                          << " state " << Screen().state_;
        return w != nullptr && w->type_ == SubForm::TYPE_BUILD ? w : nullptr;
    }
    SubForm* Open(std::shared_ptr<SubForm> window) {
        Data().Push(window);
        Frames(2);
        return window.get();
    }
    static std::string LeftLabel(SubForm& w) { return w.GetLeftSoftLabel().ToUtf8(); }
    int32_t Genre(const game::BaseGameData& kind) { return kind.GetDataParam(BGD::DATA_GENREP); }
};

TEST_F(BuildWindowPlayTest, TabsWrapRowsWrapAndTheToolsAreRefusedOrTaken) {
    StartNewGame();
    if (HasFatalFailure()) return;
    game::UserData& u = *game::UserData::GetInstance();
    u.OnEventFlg(game::UserData::EVENTFLG_MOVETENANT);
    SubForm* w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Data().CheckAlreadyEvent(game::AppData::EVENT_INIT_BUILD_WINDOW));
    Shot("build-window");
    // The tools follow the first facility; every tab is whole rows, at least three.
    const auto& tabs = w->buildList_;
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0][1], BGD::TENANTID_DESTRUCT);
    EXPECT_EQ(tabs[0][2], BGD::TENANTID_MOVE);
    for (const auto& t : tabs)
        EXPECT_TRUE(t.size() >= 6 && t.size() % 2 == 0) << t.size();
    EXPECT_EQ(LeftLabel(*w), "情報");

    struct Step {
        int32_t key, page, select;
    };
    const int32_t last = static_cast<int32_t>(tabs[0].size()) - 2;  // left column of the last row
    const std::vector<Step> steps{
        {key::Left, 2, 1},                      // left column of tab 0: the right column of the tab before
        {key::Right, 0, 0},                     // right column of tab 2: the next tab's first cell
        {key::Up, 0, last},                     // above the first row: the last row, same column
        {key::Down, 0, 0},                      // below the last: the first
        {key::Right, 0, 1},                     // across the row
        {key::Left, 0, 0},  {key::Down, 0, 2},  // the move tool
    };
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(w->page_, s.page) << "key " << s.key;
        EXPECT_EQ(w->select_, s.select) << "key " << s.key;
        EXPECT_LE(w->scrollValue_, w->select_ / 2);
        EXPECT_GT(w->scrollValue_ + 3, w->select_ / 2);
    }
    // Tools offer no information.
    EXPECT_EQ(LeftLabel(*w), "");

    // A move wants 300 in hand: refused with the money event, the window and its cursor stay.
    Data().save_->lngs->at(game::AppData::SAVEL_MONEY) = BGD::COST_MOVE - 1;
    const int32_t ranBefore = Data().eventNum_.at(game::AppData::EVENT_NONE_MONEY);
    Press(key::Return);
    EXPECT_EQ(Data().eventNum_.at(game::AppData::EVENT_NONE_MONEY), ranBefore + 1);
    // The step that refused answers 0 (not complete).
    EXPECT_EQ(w->GetProcessMode(), tfw::FormBase::kUpdating);
    // The talk read as a player reads it: the window is back, with its cursor, and asks nothing
    // again.
    for (int i = 0; i < 10 && Top() != w; ++i) Press(key::Return);
    ASSERT_EQ(Top(), w);
    Frames(3);
    EXPECT_EQ(Data().eventNum_.at(game::AppData::EVENT_NONE_MONEY), ranBefore + 1);
    EXPECT_EQ(w->select_, 2);
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
    // With exactly 300 it is taken: every window closes and the screen moves machines.
    Data().save_->lngs->at(game::AppData::SAVEL_MONEY) = BGD::COST_MOVE;
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    EXPECT_EQ(Screen().state_, GameForm::STATE_BUILD);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT1);
    EXPECT_EQ(Money(), BGD::COST_MOVE);  // the move is paid on the map, not here
    Press('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);

    // The remove tool with no money at all (it costs nothing).
    Data().save_->lngs->at(game::AppData::SAVEL_MONEY) = 0;
    w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    Press(key::Right);
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_D_TENANT);
    Press('x');
}

TEST_F(BuildWindowPlayTest, ThePanelSitsCentredWhateverTheWindowsOffsetWithItsCellAndTabRegions) {
    StartNewGame();
    if (HasFatalFailure()) return;
    SubForm* w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x_, -27);  // opened from the map
    Press(key::Down);
    Press(key::Right);  // the cursor on position 3, the second row's right cell
    WindowRecorder g;
    w->Draw(g);
    // Cells of 81 x 56 from (36, 38), two a row; the tabs 57 apart on the strip; the scroll bar.
    const Lines touches = g.With("touch");
    for (const char* want : {"touch 30 @36,38 81x56 value 131072", "touch 30 @117,38 81x56 value 131073",
                             "touch 30 @117,93 81x56 value 131075", "touch 30 @117,148 81x56 value 131077",
                             "touch 31 @203,37 4x170 value 131072", "touch 3 @36,18 54x20 value 327680",
                             "touch 3 @93,18 54x20 value 327681", "touch 3 @150,18 54x20 value 327682"})
        EXPECT_NE(std::find(touches.begin(), touches.end(), want), touches.end()) << want;
    // The cursor's frame around position 3.
    EXPECT_NE(std::find(g.lines.begin(), g.lines.end(), "rect @116,92 83x57"), g.lines.end());
    // On the screen: the panel's dark outline and the cursor's outer frame, at their screen places.
    Frames(1);
    const game::GameView& view = *game::GameView::GetInstance();
    const float r = view.GetScaleRatio() / 100.0f;
    auto at = [&](int32_t x, int32_t y) {
        return engine->Framebuffer().At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + (x + 0.5f) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + (y + 0.5f) * r));
    };
    EXPECT_EQ(at(33, 100), (host::Color32{0, 31, 42, 255})) << "the panel's left edge";
    EXPECT_EQ(at(150, 92), (host::Color32{255, 158, 61, 255})) << "the cursor's outer frame";
    EXPECT_EQ(at(150, 91), (host::Color32{255, 79, 19, 255})) << "the bar above it";
    // The outer frame covers 84 x 58 from (116, 92), so the bars close around it on every side.
    EXPECT_EQ(at(199, 120), (host::Color32{255, 158, 61, 255})) << "the outer frame's right edge";
    EXPECT_EQ(at(200, 120), (host::Color32{255, 79, 19, 255})) << "the bar right of it";
    EXPECT_EQ(at(150, 149), (host::Color32{255, 158, 61, 255})) << "the outer frame's bottom edge";
    EXPECT_EQ(at(150, 150), (host::Color32{255, 79, 19, 255})) << "the bar below it";
    Shot("build-window-cursor");
    Press('x');
}

TEST_F(BuildWindowPlayTest, TheBottomBarsBalloonShowsAnObjectsPriceWithTheMoneyIcon) {
    StartNewGame();
    if (HasFatalFailure()) return;
    SubForm* w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    const auto& tab = w->buildList_[0];
    size_t p = 0;
    while (p < tab.size() && (w->BuildTitle(tab[p]) == nullptr ||
                              w->BuildTitle(tab[p])->GetBaseGameData().buildType_ != BGD::BUILDTYPE_OBJ))
        ++p;
    ASSERT_LT(p, tab.size()) << "no object in the first tab";
    game::BaseGameData& kind = w->BuildTitle(tab[p])->GetBaseGameData();
    w->select_ = static_cast<int32_t>(p);
    w->scrollValue_ = static_cast<int32_t>(p / 2);
    auto drawn = [&](const std::string& image) {
        WindowRecorder g;
        w->Draw(g);
        return std::any_of(g.lines.begin(), g.lines.end(),
                           [&](const std::string& l) { return l.rfind("image " + image, 0) == 0; });
    };
    kind.playHow_ = BGD::PLAYHOW_OBJ;
    EXPECT_TRUE(drawn("icon_money"));
    kind.playHow_ = BGD::PLAYHOW_GAMEPLAY;  // no balloon
    EXPECT_FALSE(drawn("icon_money"));
    Press('x');
}

TEST_F(BuildWindowPlayTest, TabTouchesAndPageArrowsTurnTheTabOthersPassOn) {
    StartNewGame();
    if (HasFatalFailure()) return;
    SubForm* w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    using tfw::surface::TouchEvent;
    struct Case {
        const char* what;
        int32_t type, id, value;
        bool passed;
        int32_t page;
    };
    const std::vector<Case> cases{
        {"a tab lifted on", TouchEvent::TYPE_UP, game::GameView::ID_DLGSEL,
         game::GameView::VALUE_BUILDCATEGORY | 2, false, 2},
        {"the same tab", TouchEvent::TYPE_ENTER, game::GameView::ID_DLGSEL,
         game::GameView::VALUE_BUILDCATEGORY | 2, false, 2},
        {"the left arrow", TouchEvent::TYPE_CLICK, game::GameView::ID_ARROW, game::GameView::KEYID_LEFT,
         false, 1},
        {"the right arrow", TouchEvent::TYPE_CLICK, game::GameView::ID_ARROW, game::GameView::KEYID_RIGHT,
         false, 2},
        {"a tab pressed down", TouchEvent::TYPE_DOWN, game::GameView::ID_DLGSEL,
         game::GameView::VALUE_BUILDCATEGORY | 0, true, 2},
        {"a cell", TouchEvent::TYPE_UP, game::GameView::ID_SLIST_2LINE, game::GameView::VALUE_SELECT | 3,
         true, 2},
    };
    for (const Case& c : cases) {
        w->select_ = 3;
        w->scrollValue_ = 1;
        TouchEvent e;
        e.type = c.type;
        e.component = std::make_shared<tfw::surface::TouchComponent>();
        e.component->id = c.id;
        e.component->value = c.value;
        EXPECT_EQ(w->OnTouchEvent(e), c.passed) << c.what;
        EXPECT_EQ(w->page_, c.page) << c.what;
        // A turned tab starts at its first cell.
        const bool turned = !c.passed && std::string(c.what) != "the same tab";
        if (turned) {
            EXPECT_EQ(w->select_ + w->scrollValue_, 0) << c.what;
        }
    }
    Press('x');
}

TEST_F(BuildWindowPlayTest, ATitleChosenGoesToBuildModeThroughTheReturnWindowAndIsPlaced) {
    StartNewGame();
    if (HasFatalFailure()) return;
    const int32_t bench = TitleOf(14);
    game::GameData* title = game::UserData::GetInstance()->titles_.at(static_cast<size_t>(bench)).get();
    title->new_ = true;
    const Address at = FreeSpot(0);
    ChooseInBuildWindow(bench);
    if (HasFatalFailure()) return;
    // One step of the return window closed the build window with it.
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 1);
    EXPECT_EQ(Screen().state_, GameForm::STATE_BUILD);
    EXPECT_EQ(BGD::buildGameData, title);
    EXPECT_EQ(BGD::buildGameDataIndex, bench);
    EXPECT_FALSE(title->new_);  // choosing clears the new marks
    ASSERT_TRUE(WalkTo(at));
    const int64_t before = Money();
    Key(key::Return);
    ASSERT_NE(MachineAt(at), nullptr);
    EXPECT_EQ(MachineAt(at)->GetGameData(), title);
    EXPECT_EQ(Money(), before - title->GetBuildCost());

    // Back leaves the window and clears every new mark, the move tool's too.
    game::UserData& u = *game::UserData::GetInstance();
    Key('x');
    title->new_ = true;
    u.OnEventFlg(game::UserData::EVENTFLG_MOVETENANT_NEW);
    SubForm* w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    Press('x');
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    EXPECT_FALSE(title->new_);
    EXPECT_FALSE(u.ChEventFlg(game::UserData::EVENTFLG_MOVETENANT_NEW));
}

TEST_F(BuildWindowPlayTest, TheListsPadToWholeRowsAndAnEmptyFirstTabTakesTheToolsFirst) {
    StartNewGame();
    if (HasFatalFailure()) return;
    game::UserData& u = *game::UserData::GetInstance();
    SubForm* w = OpenBuildWindow();
    ASSERT_NE(w, nullptr);
    auto& kinds = *game::GameTables::Current().baseGameData_;
    // No facility of the first tab found: the tools alone, padded to three rows.
    std::vector<int32_t> states;
    for (auto& k : kinds)
        states.push_back(k->state_);
    for (auto& k : kinds)
        if (k->buildTabType_ == 0) k->state_ = 0;
    w->CreateBuldList();
    EXPECT_EQ(w->buildList_[0], (std::vector<int32_t>{-1, -99, -99, -99, -99, -99}));
    u.OnEventFlg(game::UserData::EVENTFLG_MOVETENANT);
    w->CreateBuldList();
    EXPECT_EQ(w->buildList_[0], (std::vector<int32_t>{-1, -2, -99, -99, -99, -99}));
    // A location-test title is never listed; seven entries pad to eight.
    for (size_t i = 0; i < kinds.size(); ++i)
        kinds[i]->state_ = states[i];
    w->CreateBuldList();
    const std::vector<int32_t> before = w->buildList_[0];
    auto& titles = u.titles_;
    const int32_t first = before[0];
    titles.at(static_cast<size_t>(first))->flagInfo_ |= game::GameData::FLAGINFO_DEVELDATA;
    w->CreateBuldList();
    EXPECT_EQ(std::count(w->buildList_[0].begin(), w->buildList_[0].end(), first), 0);
    titles.at(static_cast<size_t>(first))->flagInfo_ &= ~game::GameData::FLAGINFO_DEVELDATA;
    std::vector<int32_t> real;
    for (int32_t e : before)
        if (e != -99) real.push_back(e);
    while (real.size() > 7) {
        // Hide titles until seven entries are left.
        const int32_t drop = real.back();
        real.pop_back();
        if (drop >= 0) titles.at(static_cast<size_t>(drop))->flagInfo_ |= game::GameData::FLAGINFO_DEVELDATA;
    }
    w->CreateBuldList();
    if (real.size() == 7) {
        EXPECT_EQ(w->buildList_[0].size(), 8u);
        EXPECT_EQ(w->buildList_[0].back(), -99);
    }
    Press('x');
}

TEST_F(BuildWindowPlayTest, RecyclingAddsThePointsRemovesTheMachinesAndTheTitleSkippedOrWatched) {
    StartNewGame();
    if (HasFatalFailure()) return;
    auto& titles = game::UserData::GetInstance()->titles_;
    const int32_t bench = TitleOf(14);
    // Two machines of one title, placed one after the other (adjacent in the machine list).
    std::vector<Address> spots;
    for (int i = 0; i < 2; ++i) {
        const Address at = FreeSpot(0, spots);
        ASSERT_TRUE(WalkTo(at));
        ChooseInBuildWindow(bench);
        Key(key::Return);
        ASSERT_NE(MachineAt(at), nullptr);
        spots.push_back(at);
        Key('x');
    }
    game::GameData* title = titles.at(static_cast<size_t>(bench)).get();
    game::BaseGameData& kind = title->GetBaseGameData();
    const int32_t points = title->GetGameRecycleGenrePoint();
    const int32_t genreBefore = Genre(kind);

    // Declining and the back key change nothing, also during the animation.
    struct Cancel {
        const char* what;
        std::vector<int32_t> keys;
    };
    for (const Cancel& c : std::vector<Cancel>{{"no", {key::Right, key::Return}},
                                               {"back", {'x'}},
                                               {"back while animating", {key::Return, 'x'}}}) {
        auto recycle = std::make_shared<SubForm>(SubForm::TYPE_DESTRUCT_DEVELGAME);
        recycle->gameData_ = title;
        Open(recycle);
        for (int32_t k : c.keys)
            Press(k);
        EXPECT_TRUE(TopIs(Data().frmGame_.get())) << c.what;
        EXPECT_EQ(recycle->result_, 1) << c.what;
        EXPECT_EQ(Genre(kind), genreBefore) << c.what;
        EXPECT_NE(MachineAt(spots[0]), nullptr) << c.what;
    }

    // Skipped: a confirm before frame 10 jumps to 10; one on the step that reaches 17 goes straight
    // to 42, so the points never rise; the confirm after the end recycles.
    auto recycle = std::make_shared<SubForm>(SubForm::TYPE_DESTRUCT_DEVELGAME);
    recycle->gameData_ = title;
    Open(recycle);
    Press(key::Return);
    ASSERT_EQ(recycle->page_, 1);
    ASSERT_LT(recycle->frame_, 10);
    KeyDown(key::Return);
    EXPECT_EQ(recycle->frame_, 10);
    Frames(1);
    ASSERT_TRUE(RunUntil([&] { return recycle->frame_ == 16; }, 20));
    KeyDown(key::Return);
    EXPECT_EQ(recycle->frame_, 42);
    Frames(2);
    EXPECT_TRUE(recycle->effect_.empty());
    Shot("recycle");
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    EXPECT_EQ(recycle->result_, 0);
    EXPECT_EQ(Genre(kind), std::min(genreBefore + points, BGD::DATA_GENREP_MAX));
    for (const Address& a : spots)
        EXPECT_EQ(MachineAt(a), nullptr);
    for (const auto& t : titles)
        EXPECT_NE(t.get(), title);
}

TEST_F(BuildWindowPlayTest, RecyclingWatchedShowsThePointsAndWaitsForTheConfirm) {
    StartNewGame();
    if (HasFatalFailure()) return;
    auto& titles = game::UserData::GetInstance()->titles_;
    game::GameData* title = titles.at(static_cast<size_t>(TitleOf(14))).get();
    const size_t owned = titles.size();
    auto recycle = std::make_shared<SubForm>(SubForm::TYPE_DESTRUCT_DEVELGAME);
    recycle->gameData_ = title;
    Open(recycle);
    Press(key::Return);
    ASSERT_EQ(recycle->page_, 1);
    // Watched: the points rise on the step after the smoke, and the window waits at the end.
    ASSERT_TRUE(RunUntil([&] { return recycle->frame_ == 18; }, 30));
    EXPECT_FALSE(recycle->effect_.empty());
    ASSERT_TRUE(RunUntil([&] { return recycle->frame_ >= 60; }, 100));
    EXPECT_TRUE(TopIs(recycle.get()));
    EXPECT_EQ(titles.size(), owned);
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    EXPECT_EQ(titles.size(), owned - 1);  // a title with no machine placed is recycled too
}

TEST_F(BuildWindowPlayTest, TheCornerDictionaryListsPagesAndAFoundCornerShowsItsWindowOnce) {
    StartNewGame();
    if (HasFatalFailure()) return;
    auto* rows = game::SpCornerData::Rows();
    ASSERT_NE(rows, nullptr);
    for (auto& r : *rows) {
        r->state_ = 0;
        r->new_ = false;
    }
    // None found: the dialog alone.
    auto top = std::make_shared<SubForm>(SubForm::TYPE_INFO_SPCORNER_TOP);
    Open(top);
    auto* dialog = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->type_, SubForm::TYPE_DIALOG);
    EXPECT_NE(dialog->text_.ToUtf8().find(
                  tfw::Language::TranslateText(tfw::String(u"専門フロアが存在しません"), true).ToUtf8()),
              std::string::npos)
        << dialog->text_.ToUtf8();
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 2);
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // Found the first time: the discovery window, once; found again: nothing.
    game::SpCornerData& first = *(*rows)[0];
    first.Discover();
    Frames(1);
    auto* found = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type_, SubForm::TYPE_INFO_SPCORNER_DISCOVER);
    EXPECT_EQ(found->spCorners_, (std::vector<game::SpCornerData*>{&first}));
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    EXPECT_TRUE(first.new_);  // closing the notice keeps the mark
    first.Discover();
    Frames(1);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // Six found corners: the list scrolls by one row and wraps.
    for (int i = static_cast<int>(rows->size()); i < 6; ++i) {
        auto copy = std::make_unique<game::SpCornerData>(*(*rows)[0]);
        copy->id_ = i;
        rows->push_back(std::move(copy));
    }
    for (auto& r : *rows)
        r->state_ = game::SpCornerData::STATE_FINDED;
    Open(top = std::make_shared<SubForm>(SubForm::TYPE_INFO_SPCORNER_TOP));
    ASSERT_TRUE(TopIs(top.get()));
    ASSERT_EQ(top->spCorners_.size(), 6u);
    struct Step {
        int32_t key, select, scroll;
    };
    for (const Step& s : std::vector<Step>{{key::Up, 5, 1},
                                           {key::Down, 0, 0},
                                           {key::Down, 1, 0},
                                           {key::Down, 2, 0},
                                           {key::Down, 3, 0},
                                           {key::Down, 4, 0},
                                           {key::Down, 5, 1}}) {
        Press(s.key);
        EXPECT_EQ(top->select_, s.select);
        EXPECT_EQ(top->scrollValue_, s.scroll);
    }
    // The chosen corner's page, paged both ways with wrap.
    Press(key::Return);
    auto* page = dynamic_cast<SubForm*>(Top());
    ASSERT_TRUE(page != nullptr && page->type_ == SubForm::TYPE_INFO_SPCORNER_DICTIONARY);
    EXPECT_EQ(page->page_, 5);
    Press(key::Right);
    EXPECT_EQ(page->page_, 0);
    Press(key::Left);
    EXPECT_EQ(page->page_, 5);
    Shot("corner-page");
    // Closing a dictionary page clears every new mark.
    Press(key::Return);
    EXPECT_TRUE(TopIs(top.get()));
    EXPECT_FALSE(first.new_);
    Press('x');
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(BuildWindowPlayTest, ACornerFormedByPlacingItsMachinesShowsItsDiscoveryOnce) {
    StartNewGame();
    if (HasFatalFailure()) return;
    game::SpCornerData& corner = *(*game::SpCornerData::Rows())[0];
    ASSERT_EQ(corner.state_, 0);
    // Each notice the map asks for, as it stands on the stack right after.
    std::vector<std::pair<int32_t, game::SpCornerData*>> shown;
    const auto bound = game::SpCornerData::onDiscovered;
    ASSERT_TRUE(bound);
    game::SpCornerData::onDiscovered = [&](game::SpCornerData& c) {
        bound(c);
        auto* top = dynamic_cast<SubForm*>(game::FormManager::GetInstance()->GetTopForm().get());
        shown.emplace_back(top != nullptr ? top->type_ : -1, &c);
    };
    // The corner's machines placed one after the other on free cells of the store, and one more.
    std::vector<Address> spots;
    for (size_t i = 0; i <= corner.tenantList_.size(); ++i) {
        const int32_t kind = corner.tenantList_[std::min(i, corner.tenantList_.size() - 1)];
        Kind(kind).mapchipPattern_ = 0;
        const Address at = FreeSpot(0, spots);
        scriptWindows += CloseScriptWindows();
        ASSERT_TRUE(WalkTo(at));
        ChooseInBuildWindow(TitleOf(kind));
        if (HasFatalFailure()) break;
        Key(key::Return);
        ASSERT_NE(MachineAt(at), nullptr);
        spots.push_back(at);
        Key('x');
    }
    game::SpCornerData::onDiscovered = bound;
    EXPECT_EQ(corner.state_, game::SpCornerData::STATE_FINDED);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, SubForm::TYPE_INFO_SPCORNER_DISCOVER);
    EXPECT_EQ(shown[0].second, &corner);
}

TEST_F(BuildWindowPlayTest, ACornerPageCentresItsMachinesByTheirNumber) {
    StartNewGame();
    if (HasFatalFailure()) return;
    game::SpCornerData& corner = *(*game::SpCornerData::Rows())[0];
    auto page = std::make_shared<SubForm>(SubForm::TYPE_INFO_SPCORNER_CONFIRM);
    page->value1_ = 0;
    Open(page);
    ASSERT_TRUE(TopIs(page.get()));
    const int32_t kind = corner.tenantList_.at(0);
    struct Case {
        std::vector<int32_t> list;
        std::vector<int32_t> centres;
    };
    for (const Case& c : std::vector<Case>{
             {{kind}, {82}}, {{kind, -1, kind}, {70, 169}}, {{kind, kind, kind, kind}, {45, 94, 143, 192}}}) {
        corner.tenantList_ = c.list;
        WindowRecorder g;
        page->DrawSpCornerPage(g);
        // The genre icons stand 30 left of each machine's centre, at y 132.
        std::vector<int32_t> xs;
        for (const std::string& l : g.lines) {
            const auto at = l.find(",132 src");
            if (l.rfind("image ", 0) != 0 || at == std::string::npos) continue;
            const auto x = l.rfind('@', at);
            xs.push_back(std::stoi(l.substr(x + 1, at - x - 1)) + 30);
        }
        EXPECT_EQ(xs, c.centres);
    }
}

TEST_F(BuildWindowPlayTest, TheRematchReportTakesAConfirmOnlyFromItsEleventhStep) {
    StartNewGame();
    if (HasFatalFailure()) return;
    auto* rows = game::GameTables::Current().tmData_;
    ASSERT_TRUE(rows != nullptr && !rows->empty());
    auto report = std::make_shared<SubForm>(SubForm::TYPE_REPORT);
    report->tmData_ = (*rows)[0].get();
    Data().Push(report);
    Frames(1);
    // A press in the first steps is spent and the window stays.
    ASSERT_LT(report->frame_, 10);
    Press(key::Return);
    EXPECT_TRUE(TopIs(report.get()));
    WindowRecorder g;
    report->Draw(g);
    EXPECT_FALSE(g.With("text").empty());
    // The rival's strength on the tournaments' meter: its frame and end piece at least.
    EXPECT_GE(g.With("image gameprocess_meter.png @63,113").size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return report->frame_ >= 11; }, 20));
    Press(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

}  // namespace
}  // namespace windowtest
