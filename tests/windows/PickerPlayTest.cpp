// The pickers and the machine windows on the booted game's new store (the content pack's nine
// machines and its found guests), driven by keys: the machine list's pages, sort and hand-over,
// one machine's level and the store-wide one, the crane's prize chosen, won, restocked and run
// out, the person lists by type, and how the lists look on the screen.

#include <algorithm>
#include <filesystem>
#include <functional>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMData.h"
#include "host/PngCodec.h"
#include "screen/GameForm.h"
#include "screen/ScreenPacks.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/WindowFixture.h"
#include "world/Camera.h"

namespace windowtest {
namespace {

using game::GameMachine;
using game::GuestData;
using game::ItemData;
using game::SubForm;
using game::UserData;
namespace key = host::key;

class PickerPlayTest : public gametest::HeadlessGameFixture {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        ASSERT_FALSE(HasFatalFailure());
        ChooseNewGame("Picker Store");
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
        Frames(2);
        CloseAbove(Data().frmGame_.get());
        u = UserData::GetInstance();
    }
    /// A window of `type` pushed over the game screen, its fields set first, after two frames.
    std::shared_ptr<SubForm> Open(int32_t type, const std::function<void(SubForm&)>& set = {}) {
        auto w = std::make_shared<SubForm>(type);
        if (set) set(*w);
        Data().Push(w);
        Frames(2);
        return w;
    }
    /// Closes the windows events opened over `form`, as a player reading them would.
    void CloseAbove(const tfw::FormBase* form) {
        for (int i = 0; i < 20 && Top() != nullptr && Top() != form && Top() != Data().frmGame_.get(); ++i) {
            game::FormManager::GetInstance()->Pop(Top());
            Frames(1);
        }
    }
    /// The form is still on the form stack.
    static bool OnStack(const tfw::FormBase* form) {
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (fm->GetForm(i).get() == form) return true;
        return false;
    }
    static int32_t Ran(int32_t event) {
        const auto& n = Data().eventNum_;
        return static_cast<size_t>(event) < n.size() ? n[static_cast<size_t>(event)] : 0;
    }
    static std::vector<int32_t> Uids(const game::WindowList& list) {
        std::vector<int32_t> out;
        for (const auto& e : list) out.push_back(e.MachineUidValue());
        return out;
    }
    static std::vector<int32_t> Ids(const game::WindowList& list) {
        std::vector<int32_t> out;
        for (const auto& e : list) {
            if (const GuestData* g = e.As<GuestData>())
                out.push_back(g->id_);
            else if (const ItemData* item = e.As<ItemData>())
                out.push_back(item->id_);
            else
                out.push_back(e.IsNumber() ? e.NumberValue() : -100);
        }
        return out;
    }
    GameMachine* Machine(int32_t uid) const {
        for (GameMachine* m : u->gameMachineList_.List())
            if (m->uid_ == uid) return m;
        return nullptr;
    }
    static GuestData& Guest(int32_t id) { return *game::GameTables::Current().guestData_->at(static_cast<size_t>(id)); }
    static ItemData& Item(int32_t id) { return *game::GameTables::Current().itemData_->at(static_cast<size_t>(id)); }
    /// Every machine's parameters are what its current values give.
    void ExpectParamsCurrent() const {
        for (GameMachine* m : u->gameMachineList_.List()) {
            const auto shown = m->param_;
            m->UpdateParam();
            EXPECT_EQ(shown, m->param_) << "machine " << m->uid_ << " kept stale parameters";
        }
    }
    /// The framebuffer pixel of a point of window `w`.
    host::Color32 At(const SubForm& w, int32_t x, int32_t y) const {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        return engine->Framebuffer().At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r));
    }
    void Shot(const char* name) const {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / name, engine->Framebuffer());
    }

    UserData* u = nullptr;
    static constexpr int32_t kCrane = 0, kFirstVideo = 3, kSecondVideo = 4, kExchanger = 5, kBench = 7;
    static constexpr host::Color32 kSelect{255, 153, 0, 255};
};

TEST_F(PickerPlayTest, TheMachineListSortsItsFivePagesPagesWithWrapAroundAndHandsOverToTheSetUpAndTheScreen) {
    auto list = Open(SubForm::TYPE_INFO_GAMEMACHINE_NEW);
    ASSERT_TRUE(TopIs(list.get()));
    ASSERT_EQ(list->arys.size(), 5u);
    // By kind, the exchange sort putting the later of two machines of a kind first on the full
    // pages (kinds 3, 3, 4, 9, 9, 11, 12, 14, 17).
    const std::vector<int32_t> all{4, 3, 6, 2, 1, 5, 0, 7, 8};
    EXPECT_EQ(Uids(list->arys[0]), all);
    EXPECT_EQ(Uids(list->arys[1]), all);
    EXPECT_EQ(Uids(list->arys[2]), (std::vector<int32_t>{3, 4, 6})) << "video";
    EXPECT_EQ(Uids(list->arys[3]), (std::vector<int32_t>{1, 2})) << "medal";
    EXPECT_EQ(Uids(list->arys[4]), (std::vector<int32_t>{0})) << "crane";

    struct Step {
        int32_t key, page, select, scroll;
    };
    const Step steps[] = {
        {key::Up, 0, 8, 4},     // from the first row up to the last, the bottom row of the view
        {key::Down, 0, 0, 0},   // and down past the last back to the top
        {key::Down, 0, 1, 0},   //
        {key::Right, 1, 0, 0},  // a new page starts at its first row
        {key::Left, 0, 0, 0},   //
        {key::Left, 4, 0, 0},   // the pages wrap
        {key::Down, 4, 0, 0},   // one row: the cursor stays
        {key::Right, 0, 0, 0},  //
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ((std::array<int32_t, 3>{list->page_, list->select_, list->scrollValue_}),
                  (std::array<int32_t, 3>{s.page, s.select, s.scroll}))
            << "after key " << s.key;
    }

    // The crane page: select opens its set-up on the crane, and back returns to the same page.
    Key(key::Left);
    Key(key::Return);
    auto* setup = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->type_, SubForm::TYPE_INFO_GAMEMACHINE_SETUP);
    CloseAbove(setup);
    EXPECT_EQ(setup->gameMachine_, kCrane);
    EXPECT_EQ(Uids(setup->ary1), (std::vector<int32_t>{4, 3, 6, 2, 1, 0})) << "game machines only";
    EXPECT_EQ(setup->select_, 5);
    EXPECT_EQ(setup->scrollValue_, 1);
    Key('x');
    ASSERT_TRUE(TopIs(list.get()));
    EXPECT_EQ(list->page_, 4);

    // "移動": every window goes and the screen follows the machine.
    Key('a');
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    auto& screen = dynamic_cast<game::GameForm&>(*Data().frmGame_);
    EXPECT_EQ(screen.GameState(), game::GameForm::STATE_CHASE_TENANT);
    EXPECT_EQ(game::Camera::GetInstance().subGameMachine_, kCrane);
    Frames(30);
    Shot("follow-machine.png");
    // The followed machine's bar stands whole above the soft keys (the pad's bar, 40 high).
    const host::RenderTarget& fb = engine->Framebuffer();
    int32_t top = -1, bottom = -1;
    for (int32_t y = 0; y < fb.Height(); ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const host::Color32 c = fb.At(x, y);
            if (c.r == 0x20 && c.g == 0xA8 && c.b == 0xB8) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
    ASSERT_GE(top, 0) << "no bar";
    EXPECT_GE(bottom - top, 12);
    EXPECT_LT(bottom, fb.Height() - 40);
}

TEST_F(PickerPlayTest, TheCranesPrizeBubbleIsDrawnFromPicturesTheContentHas) {
    // The crane page of the machine list (the pages wrap), its cursor on the crane, and the crane's
    // own set-up: each shows the prize bubble with its restock mark.
    std::vector<std::string> missing;
    int32_t marks = 0;
    game::ScreenPacks::SetLookObserver(
        [&](const tfw::ResourceManager*, bool set, int32_t index, const tfw::String& found) {
            if (found.IsNull()) missing.push_back((set ? "sprite set " : "image ") + std::to_string(index));
            if (set && index == game::AppData::RESCOM_SEB_WND_ITEMAUTOSTOCK) ++marks;
        });
    struct Unobserve {
        ~Unobserve() { game::ScreenPacks::SetLookObserver(nullptr); }
    } unobserve;
    auto list = Open(SubForm::TYPE_INFO_GAMEMACHINE_NEW);
    Key(key::Left);
    ASSERT_EQ(list->page_, 4);
    Frames(1);
    EXPECT_GT(marks, 0) << "the list's prize bubble has no restock mark";
    marks = 0;
    Key(key::Return);
    auto* setup = dynamic_cast<SubForm*>(Top());
    ASSERT_TRUE(setup != nullptr && setup->type_ == SubForm::TYPE_INFO_GAMEMACHINE_SETUP);
    Frames(1);
    EXPECT_GT(marks, 0) << "the set-up's prize bubble has no restock mark";
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST_F(PickerPlayTest, OneMachinesLevelWrapsAndTheStoreWideOneSetsEveryGameMachineAndRecomputesIt) {
    auto setup = Open(SubForm::TYPE_INFO_GAMEMACHINE_SETUP);
    ASSERT_TRUE(OnStack(setup.get()));
    EXPECT_EQ(Ran(35), 1) << "the first set-up's event";
    CloseAbove(setup.get());
    ASSERT_TRUE(TopIs(setup.get()));
    GameMachine* video = Machine(kSecondVideo);
    ASSERT_EQ(setup->ary1.front().MachineUidValue(), kSecondVideo);
    const auto before = video->param_;
    for (auto [k, level] : {std::pair{key::Right, 3}, {key::Right, 4}, {key::Right, 0}, {key::Left, 4}, {key::Left, 3}}) {
        Key(k);
        EXPECT_EQ(video->gameDifficult_, level);
        EXPECT_EQ(setup->value1_, level);
    }
    EXPECT_NE(video->param_, before) << "the level is part of the parameters";
    ExpectParamsCurrent();
    // The next row shows its own machine's level.
    Key(key::Down);
    EXPECT_EQ(setup->value1_, Machine(kFirstVideo)->gameDifficult_);

    // The store-wide window: left of 0 is 4, right of 4 is 0; back changes nothing.
    Key('a');
    auto* bunch = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(bunch, nullptr);
    ASSERT_EQ(bunch->type_, SubForm::TYPE_INFO_GAMEMACHINE_SETUP_BUNCH);
    auto value = [&] { return bunch->workI_.at(SubForm::WORKI_SETTING_VALUE); };
    EXPECT_EQ(value(), 2);
    for (auto [k, v] : {std::pair{key::Left, 1}, {key::Left, 0}, {key::Left, 4}, {key::Right, 0}, {key::Right, 1}}) {
        Key(k);
        EXPECT_EQ(value(), v);
    }
    Key(key::Return);  // on the value row: nothing
    EXPECT_TRUE(TopIs(bunch));
    const int32_t exchangerBefore = Machine(kExchanger)->gameDifficult_;
    Key(key::Down);
    EXPECT_EQ(bunch->select_, 1);
    Key(key::Return);
    CloseAbove(setup.get());
    EXPECT_EQ(Ran(124), 1);
    ASSERT_TRUE(TopIs(setup.get())) << "the set-up is on top again";
    // Value 1: the video machines 1, the medal machines and the crane 3; facilities untouched.
    for (GameMachine* m : u->gameMachineList_.List()) {
        const int32_t how = m->GetBaseGameData().playHow_;
        const bool game = m->GetBaseGameData().playInfo_ == game::BaseGameData::PLAYINFO_GAMEMACHINE;
        const int32_t want = !game ? (m->uid_ == kExchanger ? exchangerBefore : 2)
                                   : how == game::BaseGameData::PLAYHOW_GAMEPLAY ? 1 : 3;
        EXPECT_EQ(m->gameDifficult_, want) << "machine " << m->uid_;
    }
    EXPECT_EQ(Machine(kBench)->gameDifficult_, 2);
    ExpectParamsCurrent();

    // Back out of a second store-wide window: nothing changes.
    Key('a');
    Key(key::Right);
    Key('x');
    EXPECT_TRUE(TopIs(setup.get()));
    EXPECT_EQ(Machine(kFirstVideo)->gameDifficult_, 1);
}

TEST_F(PickerPlayTest, ACranesPrizeIsChosenWonRestockedAndRunsOut) {
    GameMachine* crane = Machine(kCrane);
    ItemData& plush = Item(0);  // in stock
    ItemData& robot = Item(1);  // none in stock, sold at the store's rank
    ASSERT_EQ(crane->ufoItem_, 0);
    crane->yearPrize_ = 7;

    auto picker = Open(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO, [&](SubForm& w) { w.gameMachine_ = kCrane; });
    ASSERT_TRUE(TopIs(picker.get()));
    // Ordinary prizes in stock or able to restock; the sweets and the mug (not yet sold) are not.
    EXPECT_EQ(Ids(picker->ary1), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(picker->select_, 0) << "on the crane's prize";
    // The same prize again keeps the year's count.
    Key(key::Return);
    EXPECT_FALSE(OnStack(picker.get()));
    CloseAbove(Data().frmGame_.get());
    EXPECT_EQ(crane->yearPrize_, 7);
    EXPECT_EQ(Ran(106), 1);

    picker = Open(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO, [&](SubForm& w) { w.gameMachine_ = kCrane; });
    Key(key::Down);
    EXPECT_EQ(picker->GetLeftSoftLabel().ToUtf8(), Data().softLabels_().at(55).ToUtf8());
    Key(key::Return);
    CloseAbove(Data().frmGame_.get());
    EXPECT_EQ(crane->ufoItem_, 1);
    EXPECT_EQ(crane->yearPrize_, 0) << "another prize starts the count again";
    EXPECT_TRUE(crane->IsCreanGameLackPrize()) << "no robot in stock and no restock";

    // The restock switch in the picker, then a robot won: bought for the month, paid at its end.
    picker = Open(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO, [&](SubForm& w) { w.gameMachine_ = kCrane; });
    EXPECT_EQ(picker->select_, 1);
    Key('a');
    EXPECT_TRUE(robot.isAutoStock_);
    EXPECT_TRUE(TopIs(picker.get())) << "the switch keeps the window";
    Key('x');
    EXPECT_FALSE(crane->IsCreanGameLackPrize());
    crane->SetPlayUfoItem(1);
    crane->ChangePrizeState(GameMachine::UFOPRIZEPHASE_GET);
    EXPECT_EQ(robot.haveNum_, 0);
    ASSERT_EQ(u->creanItemAutoStockList_.Size(), 1);

    // The game's month end pays it with its popup; with the restock off again the empty crane
    // has its popup too.
    robot.isAutoStock_ = false;
    auto& screen = dynamic_cast<game::GameForm&>(*Data().frmGame_);
    std::vector<int32_t>& ints = *Data().save_->ints;
    const int32_t month = ints.at(game::AppData::SAVEI_MONTH);
    ints.at(game::AppData::SAVEI_WEEK) = 3;
    ints.at(game::AppData::SAVEI_TIME) = game::GameForm::WEEK_TIME - 1;
    // Frames of the game screen, the windows events open read and closed at once.
    for (int i = 0; i < 200 && ints.at(game::AppData::SAVEI_MONTH) == month; ++i) {
        CloseAbove(Data().frmGame_.get());
        Frames(1);
    }
    ASSERT_NE(ints.at(game::AppData::SAVEI_MONTH), month);
    EXPECT_EQ(u->creanItemAutoStockList_.Size(), 0);
    // Booked, as the month's upkeep is, in the month the calendar turned to.
    const size_t booked = static_cast<size_t>(ints.at(game::AppData::SAVEI_MONTH));
    EXPECT_EQ(u->records_[booked][UserData::RECORD_ID_SHOP][1], robot.price_);
    EXPECT_TRUE(screen.popups_.ChExistPopup(UserData::PUPID_AUTOSTOCKCOST));
    EXPECT_TRUE(screen.popups_.ChExistPopup(UserData::PUPID_CREAN_PRIZE0));
    CloseAbove(Data().frmGame_.get());

    // A plush won takes a piece of its stock.
    const int32_t plushes = plush.haveNum_;
    crane->SetPlayUfoItem(0);
    crane->ChangePrizeState(GameMachine::UFOPRIZEPHASE_GET);
    EXPECT_EQ(plush.haveNum_, plushes - 1);
    EXPECT_EQ(u->creanItemAutoStockList_.Size(), 0);
}

TEST_F(PickerPlayTest, ASweetsCraneListsOnlySweetsAndAnEmptyListRunsItsEvent) {
    game::BaseGameData& kind = Machine(kCrane)->GetBaseGameData();
    kind.flag_ |= game::BaseGameData::FLAG_UFO_SWEET;
    auto picker = Open(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO, [&](SubForm& w) { w.gameMachine_ = kCrane; });
    EXPECT_EQ(Ids(picker->ary1), (std::vector<int32_t>{3}));
    EXPECT_EQ(picker->select_, 0) << "the crane's prize is no sweet: the first row";
    game::FormManager::GetInstance()->Pop(picker.get());
    Frames(1);
    // No sweets in stock, and none the shop sells: event 13 and no window.
    Item(3).haveNum_ = 0;
    Item(3).rankShop_ = -1;
    picker = Open(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO, [&](SubForm& w) { w.gameMachine_ = kCrane; });
    EXPECT_FALSE(OnStack(picker.get()));
    EXPECT_EQ((std::array<int32_t, 2>{Ran(13), Ran(12)}), (std::array<int32_t, 2>{1, 0}));
    kind.flag_ &= ~game::BaseGameData::FLAG_UFO_SWEET;
}

TEST_F(PickerPlayTest, EachPersonListHoldsItsTypesRows) {
    auto& rows = *game::GameTables::Current().guestData_;
    // A small cast: guests 1, 2, 4 and clerks 3, 5 known; everyone else unknown.
    for (auto& g : rows) g->state_ = GuestData::STATE_UNFINDED;
    for (int32_t id : {1, 2, 4}) {
        Guest(id).state_ = GuestData::STATE_FINDED;
        Guest(id).charaType_ = GuestData::CHARATYPE_GUEST;
    }
    for (int32_t id : {3, 5}) {
        Guest(id).state_ = GuestData::STATE_FINDED;
        Guest(id).charaType_ = GuestData::CHARATYPE_CLERK;
    }
    u->activityCapList_.RemoveAllElements();
    u->activityCapList_.AddElement(&Guest(4));

    // Friendship of guest 1 for the others: 5 has 900, 2 has 0 but they are good friends.
    GuestData& of = Guest(1);
    of.goodFriend_.assign(rows.size(), 0);
    of.goodFriend_appearWin_.assign(rows.size(), false);
    of.goodFriend_[5] = 900;
    of.goodFriend_[3] = 20;
    of.goodFriend_appearWin_[2] = true;

    struct Case {
        int32_t type;
        std::vector<int32_t> rows;
    };
    const Case cases[] = {
        {SubForm::TYPE_INFO_GUESTLIST, {1, 2, 4}},
        {SubForm::TYPE_VACATION_P2_CAP_SELE_GADD, {1, 2}},
        {SubForm::TYPE_GAMEROOM2_SELE_GUESTADD, {1, 2, 3, 5}},
        {SubForm::TYPE_VACATION_P2_CAP_SELE_G, {4, -1, -2}},
        {SubForm::TYPE_GAMEROOM2_SELE_GUEST, {4, -1, -2}},
        {SubForm::TYPE_GAMEROOM2_FINISH_BONUS, {4}},
        {SubForm::TYPE_DEVEL_NV_SELE_DEVELOPER, {3, 5}},
        {SubForm::TYPE_CLERK_MANAGE, {3, 5}},
        {SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST, {2, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        auto w = Open(c.type, [&](SubForm& s) { s.guestData_ = &of; });
        // The guest list's window is the menu family's; it sets up with the picker's rows.
        if (c.type == SubForm::TYPE_INFO_GUESTLIST) w->Init_guestSelectCommon(c.type);
        CloseAbove(w.get());
        EXPECT_EQ(Ids(w->ary1), c.rows) << "type " << c.type;
        EXPECT_TRUE(OnStack(w.get())) << "type " << c.type;
        {
            WindowRecorder g;
            w->Draw(g);
            auto count = [&](const std::string& part) {
                return std::count_if(g.lines.begin(), g.lines.end(),
                                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
            };
            // The battle columns' strength meters: frame and end piece of each row's bar (and its
            // fill, where there is some).
            if (c.type == SubForm::TYPE_INFO_GUESTLIST) {
                EXPECT_GE(count("image gameprocess_meter.png"), 2 * static_cast<int64_t>(c.rows.size()));
            }
            // The game room's bonus list thanks with the president's and the secretary's faces.
            if (c.type == SubForm::TYPE_GAMEROOM2_FINISH_BONUS) {
                EXPECT_EQ(count("image eventchara_president.png"), 1);
                EXPECT_EQ(count("image eventchara_hisho.png"), 1);
            }
            // A guest among the good friends sits on the portraits' backdrop.
            if (c.type == SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST) {
                EXPECT_GE(count("color #FFC4ECA9"), 1);
            }
        }
        game::FormManager::GetInstance()->Pop(w.get());
        Frames(1);
    }

    // Nobody left to add: the add lists run their event and close; the clerk list just closes.
    u->activityCapList_.RemoveAllElements();
    for (int32_t id : {1, 2, 4}) u->activityCapList_.AddElement(&Guest(id));
    auto none = Open(SubForm::TYPE_VACATION_P2_CAP_SELE_GADD);
    EXPECT_FALSE(OnStack(none.get()));
    EXPECT_EQ(Ran(15), 1);
    CloseAbove(Data().frmGame_.get());
    for (auto& g : rows) g->state_ = GuestData::STATE_UNFINDED;
    auto empty = Open(SubForm::TYPE_CLERK_MANAGE);
    EXPECT_FALSE(OnStack(empty.get()));
    EXPECT_EQ(Ran(15), 1);
}

TEST_F(PickerPlayTest, TheParticipantListInvitesRemovesAndRefusesAnEighth) {
    auto& rows = *game::GameTables::Current().guestData_;
    std::vector<GuestData*> guests;
    for (auto& g : rows)
        if (g->state_ == GuestData::STATE_FINDED && g->charaType_ == GuestData::CHARATYPE_GUEST) guests.push_back(g.get());
    ASSERT_GE(guests.size(), 8u);
    u->activityCapList_.RemoveAllElements();

    auto list = Open(SubForm::TYPE_VACATION_P2_CAP_SELE_G);
    CloseAbove(list.get());
    EXPECT_EQ(Ids(list->ary1), (std::vector<int32_t>{-1, -2})) << "no participant yet";
    // Invite: the add picker lists the guests; choosing one adds it and returns below it.
    Key(key::Return);
    auto* add = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(add, nullptr);
    ASSERT_EQ(add->type_, SubForm::TYPE_VACATION_P2_CAP_SELE_GADD);
    EXPECT_EQ(add->ary1.size(), guests.size());
    Key(key::Down);
    Key(key::Return);
    CloseAbove(list.get());
    ASSERT_TRUE(TopIs(list.get()));
    Frames(1);
    EXPECT_EQ(Ids(list->ary1), (std::vector<int32_t>{guests[1]->id_, -1, -2}));
    EXPECT_EQ(list->select_, 1) << "on the invite row again";
    // "外す" on the participant removes it.
    Key(key::Up);
    Key('a');
    EXPECT_EQ(Ids(list->ary1), (std::vector<int32_t>{-1, -2}));
    EXPECT_EQ(u->activityCapList_.Size(), 0);

    // Seven chosen: the invite row refuses with its event.
    for (size_t i = 0; i < 7; ++i) u->activityCapList_.AddElement(guests[i]);
    game::FormManager::GetInstance()->Pop(list.get());
    Frames(1);
    list = Open(SubForm::TYPE_VACATION_P2_CAP_SELE_G);
    CloseAbove(list.get());
    list->select_ = 7;
    Key(key::Return);
    EXPECT_EQ(Ran(92), 1);
    CloseAbove(list.get());
    EXPECT_TRUE(TopIs(list.get()));
    EXPECT_EQ(u->activityCapList_.Size(), 7);
}

TEST_F(PickerPlayTest, TheEntrantPickerPutsTheStrongestFirstHolidaysLastAndDropsAnAnswerItCouldNotPay) {
    auto& rows = *game::GameTables::Current().guestData_;
    game::TMData& tm = *game::GameTables::Current().tmData_->at(0);
    // Men only; guest 5 is a woman, guest 4 on holiday, 1 to 3 by strength 10, 500, 500.
    tm.entry_type_ = game::TMData::ENTRYTYPE_GENDER;
    tm.entry_value_ = {GuestData::GENDER_MALE};
    for (auto& g : rows) g->state_ = GuestData::STATE_UNFINDED;
    const std::pair<int32_t, int32_t> cast[] = {{1, 10}, {2, 500}, {3, 500}, {4, 900}, {5, 900}};
    for (auto [id, strength] : cast) {
        GuestData& g = Guest(id);
        g.state_ = GuestData::STATE_FINDED;
        g.gender_ = id == 5 ? GuestData::GENDER_WOMAN : GuestData::GENDER_MALE;
        g.param_.fill(0);
        g.battleExp_ = strength;
        g.tmInfo_ = {GuestData::TMINFOSTATE_NORMAL, 0};
    }
    Guest(4).tmInfo_[GuestData::TMINFOIDX_STATE] = GuestData::TMINFOSTATE_HOLIDAY;

    // The entrant window's set-up and step are the tournament family's; they are the picker's.
    auto w = Open(SubForm::TYPE_TM_P3_CHARASELECT, [&](SubForm& s) { s.tmData_ = &tm; });
    CloseAbove(w.get());
    EXPECT_EQ(Ids(w->ary1), (std::vector<int32_t>{3, 2, 1, 4})) << "equal strengths: the later first";
    EXPECT_EQ((std::array<int32_t, 2>{Ran(136), Ran(137)}), (std::array<int32_t, 2>{1, 0}));
    w->Init_guestSelectCommon(SubForm::TYPE_TM_P3_CHARASELECT);
    CloseAbove(w.get());
    EXPECT_EQ((std::array<int32_t, 2>{Ran(136), Ran(137)}), (std::array<int32_t, 2>{1, 1})) << "the rule's later event";

    // A guest on holiday cannot be chosen: one of the holiday talks and the name's event.
    w->select_ = 3;
    KeyDown(key::Return);
    w->Update_guestSelectCommon(SubForm::TYPE_TM_P3_CHARASELECT);
    Frames(1);
    int32_t holidayTalks = 0;
    for (int32_t e = 149; e <= 153; ++e) holidayTalks += Ran(e);
    EXPECT_EQ(holidayTalks, 1);
    EXPECT_EQ(Ran(154), 1);
    EXPECT_FALSE(w->dialog_) << "no confirmation";
    CloseAbove(w.get());
    w->select_ = 0;

    // "出場する" without the money: its event once, however often the picker steps after.
    const int64_t money = u->GameMoney();
    tm.joinCost_ = static_cast<int32_t>(money + 1);
    auto answer = [&] {
        auto dialog = SubForm::MakeDialog(String(u"?"));
        dialog->result_ = 0;
        w->dialog_ = dialog;
    };
    answer();
    w->Update_guestSelectCommon(SubForm::TYPE_TM_P3_CHARASELECT);
    w->Update_guestSelectCommon(SubForm::TYPE_TM_P3_CHARASELECT);
    EXPECT_EQ(Ran(7), 1);
    EXPECT_FALSE(w->dialog_);
    EXPECT_EQ(u->GameMoney(), money);
    CloseAbove(w.get());

    // Paid: the strongest enters, goes on holiday, and the tournament window takes the picker's place.
    tm.joinCost_ = 1000;
    answer();
    w->Update_guestSelectCommon(SubForm::TYPE_TM_P3_CHARASELECT);
    EXPECT_EQ(u->GameMoney(), money - 1000);
    ASSERT_EQ(u->tHoldList_.Size(), 1);
    EXPECT_EQ(u->tHoldList_.ElementAt(0), &Guest(3));
    EXPECT_TRUE(Guest(3).IsTmHoliday());
    EXPECT_EQ(u->tHold_[UserData::THOLD_TM_MAKER], tm.id_);
    Frames(1);
    EXPECT_FALSE(OnStack(w.get()));
    bool tournament = false;
    game::FormManager* fm = game::FormManager::GetInstance();
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
        if (auto* f = dynamic_cast<SubForm*>(fm->GetForm(i).get())) tournament |= f->type_ == SubForm::TYPE_TM;
    EXPECT_TRUE(tournament);
}

TEST_F(PickerPlayTest, TheGamePickersListTheKnownGamesOfTheirKindsButNotTheOneInDevelopment) {
    // Titles in acquisition order: floor, floor, carpet, shooter, puzzle, fighter, pusher,
    // changer, catcher, bench, juice; the fighter becomes a developed game and the puzzle the
    // title in development.
    auto title = [&](int32_t uid) -> game::GameData& {
        for (game::GameData* t : u->gameDataList_.List())
            if (t->uid_ == uid) return *t;
        throw std::runtime_error("no title " + std::to_string(uid));
    };
    title(9).setInfo_ = game::GameData::SETINFO_DEVELOP;
    title(4).flagInfo_ |= game::GameData::FLAGINFO_DEVELDATA;
    struct Case {
        int32_t type;
        std::vector<int32_t> uids;
    };
    const Case cases[] = {
        {SubForm::TYPE_VACATION_P2_CAP_SELE_GAME, {2, 9, 1, 0}},
        {SubForm::TYPE_DEVEL_NV_SELE_GAME, {2, 1, 0}},
        {SubForm::TYPE_GAMEROOM2_SELE_GAME, {2, 9, 1, 0}},
    };
    for (const Case& c : cases) {
        auto w = Open(c.type);
        CloseAbove(w.get());
        std::vector<int32_t> uids;
        for (const auto& e : w->ary1) uids.push_back(e.As<game::GameData>()->uid_);
        EXPECT_EQ(uids, c.uids) << "type " << c.type;
        if (c.type == SubForm::TYPE_VACATION_P2_CAP_SELE_GAME) {
            // Either page key flips the two column pages; the cursor stays.
            Key(key::Down);
            Key(key::Left);
            EXPECT_EQ(w->page_, 1);
            Key(key::Left);
            EXPECT_EQ(w->page_, 0);
            Key(key::Right);
            EXPECT_EQ((std::array<int32_t, 2>{w->page_, w->select_}), (std::array<int32_t, 2>{1, 1}));
            Key(key::Return);
            EXPECT_EQ(u->activityCapData_[UserData::ACTCAP_GAME], 9);
        } else if (c.type == SubForm::TYPE_GAMEROOM2_SELE_GAME) {
            Key(key::Up);
            Key(key::Return);
            EXPECT_EQ(u->grData_[UserData::GRDATA_GAME], 0) << "from the first row up to the last";
        } else {
            const int32_t before = u->develParam_[UserData::DEVELPARAM_GAME];
            Key('x');
            EXPECT_EQ(u->develParam_[UserData::DEVELPARAM_GAME], before) << "back chooses nothing";
        }
        EXPECT_FALSE(OnStack(w.get())) << "type " << c.type;
    }
    // Only developed games: the genre picker has nothing and closes with its event.
    for (game::GameData* t : u->gameDataList_.List()) t->setInfo_ = game::GameData::SETINFO_DEVELOP;
    auto none = Open(SubForm::TYPE_DEVEL_NV_SELE_GAME);
    EXPECT_FALSE(OnStack(none.get()));
    EXPECT_EQ(Ran(121), 1);
}

TEST_F(PickerPlayTest, TheItemListShowsHeldItemsAndSwitchesTheRestockOfThoseThatMay) {
    Item(2).haveNum_ = 3;   // a mug: held, not yet sold at the store's rank
    Item(6).haveNum_ = 1;   // a buy-once badge: never listed
    Item(0).new_ = true;
    auto list = Open(SubForm::TYPE_INFO_ITEM);
    ASSERT_TRUE(TopIs(list.get()));
    EXPECT_EQ(Ids(list->ary1), (std::vector<int32_t>{0, 2, 3}));
    const String restock = Data().softLabels_().at(55);
    EXPECT_EQ(list->GetLeftSoftLabel(), restock) << "the plush may switch";
    Key('a');
    EXPECT_TRUE(Item(0).isAutoStock_);
    Key(key::Down);
    EXPECT_NE(list->GetLeftSoftLabel(), restock) << "the mug may not";
    Key('a');
    EXPECT_FALSE(Item(2).isAutoStock_);
    Key('x');
    EXPECT_FALSE(OnStack(list.get()));
    EXPECT_FALSE(Item(0).new_) << "back clears the new marks";

    // Nothing held: event 12 and no window.
    for (auto& item : *game::GameTables::Current().itemData_) item->haveNum_ = 0;
    auto empty = Open(SubForm::TYPE_INFO_ITEM);
    EXPECT_FALSE(OnStack(empty.get()));
    EXPECT_EQ(Ran(12), 1);
}

TEST_F(PickerPlayTest, TheIncomePanelsSumTheMonthOrTheYearAndShowALossInRed) {
    const int32_t month = u->GameCalendar()[1];
    for (auto& m : u->records_)
        for (auto& kind : m) kind = {0, 0};
    u->records_[static_cast<size_t>(month)][UserData::RECORD_ID_GAMEMACHINE] = {12000, 500};
    u->records_[static_cast<size_t>(month)][UserData::RECORD_ID_SHOP] = {0, 2500};
    u->records_[static_cast<size_t>((month + 5) % 12)][UserData::RECORD_ID_CLERK] = {0, 2'000'000'000};
    u->records_[static_cast<size_t>((month + 6) % 12)][UserData::RECORD_ID_CLERK] = {0, 2'000'000'000};
    // The store information's third and fourth pages are the month's and the year's panels.
    auto info = Open(SubForm::TYPE_INFO_TOWN);
    ASSERT_TRUE(TopIs(info.get()));
    auto texts = [&](int32_t page) {
        for (int i = 0; i < 4 && info->page_ != page + 2; ++i) Key(key::Right);
        WindowRecorder g;
        info->Draw(g);
        std::vector<std::string> out;
        std::string colour;
        for (const std::string& l : g.lines) {
            if (l.rfind("color", 0) == 0) colour = l;
            if (l.rfind("text '", 0) == 0 && (l.find("円") != std::string::npos || l.find("¥") != std::string::npos))
                out.push_back(l.substr(5, l.find(" @") - 5) + " " + colour);
        }
        return out;
    };
    auto hex = [](int32_t argb) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(argb));
        return std::string("color #") + buf;
    };
    const std::string blue = hex(SubForm::SC_WINDOW_BLUE), red = hex(SubForm::SC_WINDOW_RED);
    // An amount as the language shows it.
    auto yen = [](const std::string& n) {
        std::string s = tfw::Language::TranslateText(tfw::String(u"<0>円"), true).ToUtf8();
        return "'" + s.replace(s.find("<0>"), 3, n) + "' ";
    };
    const std::vector<std::string> monthly = texts(0);
    ASSERT_EQ(monthly.size(), 11u) << "income and expense of five kinds, and the profit";
    EXPECT_EQ(monthly[0], yen("12,000") + blue);
    EXPECT_EQ(monthly[1], yen("500") + red);
    EXPECT_EQ(monthly[7], yen("2,500") + red);
    EXPECT_EQ(monthly[10], yen("9,000") + blue) << "a profit in blue";
    const std::vector<std::string> yearly = texts(1);
    ASSERT_EQ(yearly.size(), 11u);
    EXPECT_EQ(yearly[5], yen("4,000,000,000") + red) << "the year's sum beyond the int range";
    EXPECT_EQ(yearly[10], yen("-3,999,991,000") + red) << "a loss keeps its sign, in red";
    game::FormManager::GetInstance()->Pop(info.get());
    Frames(1);
}

TEST_F(PickerPlayTest, TheDevelopmentsItemPickerAddsFromStockAndBackTakesItemsBackLastFirst) {
    ItemData& plush = Item(0);
    ItemData& sweets = Item(3);
    const int32_t plushes = plush.haveNum_, sweetsHeld = sweets.haveNum_;
    auto picker = Open(SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    ASSERT_TRUE(TopIs(picker.get()));
    EXPECT_EQ(Ids(picker->ary1), (std::vector<int32_t>{0, 3})) << "the items in stock";
    EXPECT_EQ(u->develRoadItemList.Size(), 1) << "the road's start";
    Key(key::Return);
    Key(key::Down);
    Key(key::Return);
    EXPECT_EQ(plush.haveNum_, plushes - 1);
    EXPECT_EQ(sweets.haveNum_, sweetsHeld - 1);
    EXPECT_EQ(u->develRoadItemList.Size(), 3);
    // The button: up goes to the last row, down to the first.
    picker->select_ = 9999;
    Key(key::Up);
    EXPECT_EQ(picker->select_, 1);
    picker->select_ = 9999;
    Key(key::Down);
    EXPECT_EQ(picker->select_, 0);
    // Back: the sweets first, then the plush, then the window closes.
    Key('x');
    EXPECT_EQ(sweets.haveNum_, sweetsHeld);
    EXPECT_EQ(plush.haveNum_, plushes - 1);
    Key('x');
    EXPECT_EQ(plush.haveNum_, plushes);
    EXPECT_TRUE(TopIs(picker.get()));
    Key('x');
    EXPECT_FALSE(OnStack(picker.get()));

    // A chosen item whose last piece went stays listed; choosing it again does nothing.
    plush.haveNum_ = 1;
    sweets.haveNum_ = 0;
    picker = Open(SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    Key(key::Return);
    EXPECT_EQ(plush.haveNum_, 0);
    game::FormManager::GetInstance()->Pop(picker.get());
    Frames(1);
    picker = Open(SubForm::TYPE_DEVEL_NV_SELE_ITEM);
    EXPECT_EQ(Ids(picker->ary1), (std::vector<int32_t>{0}));
    const int32_t road = u->develRoadItemList.Size();
    Key(key::Return);
    EXPECT_EQ(u->develRoadItemList.Size(), road);
    EXPECT_EQ(plush.haveNum_, 0);
}

TEST_F(PickerPlayTest, TheWonPrizesListEveryPrizeAndTheFavouritesListStepsNothingWhenEmpty) {
    GuestData& guest = Guest(1);
    auto prizes = Open(SubForm::TYPE_CHARA_INFO_ITEMSELECT_UFO, [&](SubForm& w) { w.guestData_ = &guest; });
    ASSERT_TRUE(TopIs(prizes.get()));
    EXPECT_EQ(Ids(prizes->ary1), (std::vector<int32_t>{0, 1, 2, 3})) << "won or not";
    Key(key::Up);
    EXPECT_EQ(prizes->select_, 3);
    Key(key::Return);
    EXPECT_FALSE(OnStack(prizes.get()));

    // The favourites list with no kinds (its set-up is the character windows'): keys do nothing.
    auto favourites = Open(SubForm::TYPE_CHARA_INFO_FAVORGAME_LIST, [&](SubForm& w) { w.guestData_ = &guest; });
    favourites->ary1.clear();
    for (int32_t k : {key::Up, key::Down}) Key(k);
    EXPECT_EQ((std::array<int32_t, 2>{favourites->select_, favourites->scrollValue_}), (std::array<int32_t, 2>{0, 0}));
    EXPECT_TRUE(TopIs(favourites.get()));
    Key(key::Return);
    EXPECT_FALSE(OnStack(favourites.get()));
}

TEST_F(PickerPlayTest, UpToFiveRowsTouchAsAListAndSixOrMoreAsAScrolledOne) {
    auto& rows = *game::GameTables::Current().guestData_;
    for (int32_t clerks : {1, 5, 6}) {
        for (auto& g : rows) g->state_ = GuestData::STATE_UNFINDED;
        for (int32_t id = 1; id <= clerks; ++id) {
            Guest(id).state_ = GuestData::STATE_FINDED;
            Guest(id).charaType_ = GuestData::CHARATYPE_CLERK;
        }
        auto w = Open(SubForm::TYPE_CLERK_MANAGE);
        CloseAbove(w.get());
        ASSERT_EQ(static_cast<int32_t>(w->ary1.size()), clerks);
        WindowRecorder g;
        w->Draw(g);
        const int32_t id = clerks < 6 ? game::GameView::ID_LIST : game::GameView::ID_SLIST;
        const Lines touches = g.With("touch " + N(id) + " @");
        ASSERT_EQ(static_cast<int32_t>(touches.size()), std::min(clerks, 5)) << clerks << " clerks";
        // Rows 22 apart from 89, each 191 x 19, valued by their index.
        EXPECT_NE(touches.back().find(" 191x19 value " + N(game::GameView::VALUE_SELECT | (std::min(clerks, 5) - 1))),
                  std::string::npos)
            << touches.back();
        // One row: the keys keep the cursor on it.
        if (clerks == 1) {
            Key(key::Down);
            Key(key::Up);
            EXPECT_EQ(w->select_, 0);
        }
        game::FormManager::GetInstance()->Pop(w.get());
        Frames(1);
    }
}

TEST_F(PickerPlayTest, TheGameRoomInvitesClerksTooAndItsResultListClosesWithItsEventOnce) {
    auto& rows = *game::GameTables::Current().guestData_;
    for (auto& g : rows) g->state_ = GuestData::STATE_UNFINDED;
    for (int32_t id : {1, 2}) {
        Guest(id).state_ = GuestData::STATE_FINDED;
        Guest(id).charaType_ = GuestData::CHARATYPE_GUEST;
    }
    Guest(3).state_ = GuestData::STATE_FINDED;
    Guest(3).charaType_ = GuestData::CHARATYPE_CLERK;
    u->activityCapList_.RemoveAllElements();
    u->activityCapList_.AddElement(&Guest(2));

    auto room = Open(SubForm::TYPE_GAMEROOM2_SELE_GUEST);
    CloseAbove(room.get());
    room->select_ = 1;  // the invite row
    Key(key::Return);
    auto* add = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(add, nullptr);
    ASSERT_EQ(add->type_, SubForm::TYPE_GAMEROOM2_SELE_GUESTADD);
    EXPECT_EQ(Ids(add->ary1), (std::vector<int32_t>{1, 3})) << "the guest, then the clerk";
    Key(key::Up);
    Key(key::Return);
    CloseAbove(room.get());
    Frames(1);
    EXPECT_EQ(Ids(room->ary1), (std::vector<int32_t>{2, 3, -1, -2}));
    game::FormManager::GetInstance()->Pop(room.get());
    Frames(1);

    for (int32_t k : {int32_t{key::Return}, int32_t{'x'}}) {
        auto result = Open(SubForm::TYPE_GAMEROOM2_FINISH_BONUS);
        CloseAbove(result.get());
        EXPECT_EQ(Ids(result->ary1), (std::vector<int32_t>{2, 3}));
        Key(k);
        EXPECT_FALSE(OnStack(result.get()));
        CloseAbove(Data().frmGame_.get());
        EXPECT_EQ(Ran(217), 1);
    }
}

TEST_F(PickerPlayTest, InEnglishLongerNamesAreDrawnSmallerAndLower) {
    auto& rows = *game::GameTables::Current().guestData_;
    for (auto& g : rows) g->state_ = GuestData::STATE_UNFINDED;
    // Widths at the recorder's 12-pixel font: 6 pixels a character.
    const std::pair<int32_t, std::string> names[] = {{1, std::string(22, 'a')}, {2, std::string(20, 'b')},
                                                     {3, std::string(17, 'c')}, {4, std::string(15, 'd')},
                                                     {5, std::string(14, 'e')}};
    for (const auto& [id, name] : names) {
        Guest(id).state_ = GuestData::STATE_FINDED;
        Guest(id).charaType_ = GuestData::CHARATYPE_CLERK;
        Guest(id).name_ = String::FromUtf8(name);
    }
    tfw::Language::SetPriorityLanguage(1);
    auto w = Open(SubForm::TYPE_CLERK_MANAGE);
    CloseAbove(w.get());
    WindowRecorder g;
    w->Draw(g);
    tfw::Language::SetPriorityLanguage(0);
    // Each name with the font size in force and its top.
    std::vector<std::string> drawn;
    std::vector<int32_t> sizes{12};
    for (const std::string& l : g.lines) {
        if (l.rfind("font ", 0) == 0) sizes.push_back(std::stoi(l.substr(5)));
        if (l == "popfont" && sizes.size() > 1) sizes.pop_back();
        for (const auto& [id, name] : names)
            if (l.rfind("text '" + name + "'", 0) == 0)
                drawn.push_back(N(sizes.back()) + " " + l.substr(l.find('@')));
    }
    // Rows 22 apart from 89; the name 3 below the row's top, lowered by 2 or 1 when shrunk.
    EXPECT_EQ(drawn, (std::vector<std::string>{"7 @48,94 a17", "8 @48,116 a17", "9 @48,137 a17", "10 @48,159 a17",
                                               "12 @48,180 a17"}));
}

TEST_F(PickerPlayTest, OnTheScreenTheListsShowTheirCursorBars) {
    u->activityCapList_.RemoveAllElements();
    auto guests = Open(SubForm::TYPE_VACATION_P2_CAP_SELE_GADD);
    CloseAbove(guests.get());
    Key(key::Down);
    Frames(1);
    Shot("guest-list.png");
    // The bar of the second row (rows 22 apart from 89), not of the first.
    EXPECT_EQ(At(*guests, 120, 89 + 22 + 9), kSelect);
    EXPECT_NE(At(*guests, 120, 89 + 9), kSelect);
    game::FormManager::GetInstance()->Pop(guests.get());
    Frames(1);

    auto machines = Open(SubForm::TYPE_INFO_GAMEMACHINE_NEW);
    Key(key::Down);
    Key(key::Down);
    Frames(1);
    Shot("machine-list.png");
    EXPECT_EQ(At(*machines, 120, 95 + 2 * 19 + 8), kSelect);
    EXPECT_NE(At(*machines, 120, 95 + 8), kSelect);
    game::FormManager::GetInstance()->Pop(machines.get());
    Frames(1);

    // The year's income panel, on the store information's last page, with a loss.
    u->records_[0][UserData::RECORD_ID_GAMEMACHINE] = {5000, 0};
    u->records_[1][UserData::RECORD_ID_CLERK] = {0, 90000};
    auto income = Open(SubForm::TYPE_INFO_TOWN);
    Key(key::Left);
    ASSERT_EQ(income->page_, 3);
    Frames(1);
    Shot("income-year.png");
    // The box of the rows is drawn inside the frame.
    EXPECT_EQ(At(*income, 100, 150), (host::Color32{251, 251, 255, 255}));
    // The loss on the profit line is written in red.
    int32_t red = 0;
    for (int32_t y = 184; y < 198; ++y)
        for (int32_t x = 150; x < 216; ++x) red += At(*income, x, y) == host::Color32{255, 104, 149, 255};
    EXPECT_GT(red, 0);
}

}  // namespace
}  // namespace windowtest
