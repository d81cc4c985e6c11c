// The people's windows on small tables: the profile's lists and their tie order, the friends page's
// places, the clerk profile with no uniform and the store-wide uniform, dismissal and its refusals
// (also for a clerk off the map), hiring, the game room's first draw and its refusals in order, the
// new-guest scenes' order, timing and found marks, and the rank-up conditions drawn by kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Canvas.h"
#include "gamedata/ActChara.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/RankUpTerm.h"
#include "localisation/Language.h"
#include "shell/FormManager.h"
#include "shell/ScriptFixture.h"
#include "store/UserData.h"
#include "store/UserDataPeople.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace shelltest {
namespace {

using game::GuestData;
using game::SubForm;
using tfw::Canvas;
using tfw::String;

/// Records the clerks the store brings in.
class RecordingPeople : public game::UserDataPeople {
public:
    // Stands in for bringing a clerk onto the map: it notes the id and marks the clerk found, the
    // state Employ also sets. The started flag sticks, so one call with isStart set anywhere in a
    // test still shows at its end.
    void AppearClerk(game::UserData&, GuestData& clerk, bool isStart) override {
        hired.push_back(clerk.id_);
        started = started || isStart;
        clerk.state_ = GuestData::STATE_FINDED;
    }
    std::vector<int32_t> hired;
    bool started = false;
};

class CharaWindowsTest : public ScriptFixture {
protected:
    static constexpr int32_t kGuests = 12;
    // The base fixture runs first because its store, guests and facilities are filled in further
    // here. Ids must equal the index in guests_, since Friends, Employ and the tests look guests
    // up by id.
    void SetUp() override {
        ScriptFixture::SetUp();
        tfw::Language::SetPriorityLanguage(0);  // the texts as drawn in Japanese
        // Room for the events the windows run: running an empty one only counts it.
        ad_ = game::AppData::GetInstance();
        ad_->InitSystemSaveData();
        ad_->save_ = game::AppData::NewSaveImage();
        // Ran reads eventNum_ with at(), so an event numbered 140 or higher would throw instead of
        // being counted.
        ad_->eventData_.resize(140);
        ad_->eventNum_.assign(140, 0);
        for (int32_t i = 0; i < kRows; ++i) {
            auto chara = std::make_unique<game::ActChara>();
            chara->id_ = i;
            charas_.push_back(std::move(chara));
        }
        // Works on a copy of the bound tables with just the character rows exchanged. Bind hands
        // back the tables that were bound before, and TearDown binds them again.
        game::GameTables t = game::GameTables::Current();
        t.actChara_ = &charas_;
        tablesBefore2_ = game::GameTables::Bind(t);
        for (int32_t i = kRows; i < kGuests; ++i) {
            auto guest = std::make_unique<GuestData>();
            guest->id_ = i;
            guests_.push_back(std::move(guest));
        }
        for (auto& g : guests_) {
            g->name_ = String::FromUtf8("G" + std::to_string(g->id_));
            // The two friendship lists are indexed by the other guest's id and so need kGuests
            // places; gameFavor_ is indexed by the kind of game and needs kRows.
            g->goodFriend_.assign(kGuests, 0);
            g->goodFriend_appearWin_.assign(kGuests, false);
            g->gameFavor_.assign(kRows, 0);
            // A pair of level and order within the level. Level -1 matches no level the tests ask
            // for, so a guest walks in just where a test gives him a level.
            g->appearActGroup_ = {-1, 0};
        }
        // The profile lists just the kinds that are game machines, so every facility starts as one
        // and a test changes the one it wants left out.
        for (auto& f : facilities_)
            f->playInfo_ = game::BaseGameData::PLAYINFO_GAMEMACHINE;
        com_ = paintertest::MakePack("com", 400,
                                     {{8, 12, 7, 10}, {11, 12, 7, 10}, {14, 12, 7, 10}, {21, 2, 8, 8}});
        ad_->painters_ = std::make_shared<game::ScreenPainters>();
        // A bare pointer: com_ keeps owning the pack and has to live as long as windows are drawn.
        ad_->painters_->packs_.com = com_.get();
        Store().SetPeople(&people_);
    }
    // The store's pointer to people_ and the open windows go first, while the guests they refer to
    // still exist; then the earlier tables return, and the base fixture ends last.
    void TearDown() override {
        Store().SetPeople(nullptr);
        game::FormManager::ResetForTest();
        game::GameTables::Bind(tablesBefore2_);
        ScriptFixture::TearDown();
    }

    // Init reads fields such as guestData_, value1_ and ary1, so a test that needs more than a
    // guest builds the window itself, fills it in and passes it here.
    static std::shared_ptr<SubForm> Open(std::shared_ptr<SubForm> w) {
        game::FormManager::GetInstance()->Push(w);
        w->Init();
        return w;
    }
    static std::shared_ptr<SubForm> Open(int32_t type, GuestData* guest = nullptr) {
        auto w = std::make_shared<SubForm>(type);
        w->guestData_ = guest;
        return Open(w);
    }
    /// One step with a key clicked (0 for none).
    static void Step(SubForm& w, int32_t key = 0) {
        Canvas* canvas = Canvas::GetInstance();
        // Drops keys left from the step before, so key 0 really is a step without a press. The
        // click must come before DecideKeyState, which settles the key state that Update then
        // sees.
        canvas->ClearKeyBuffer();
        if (key != 0) canvas->KeyClick(key);
        canvas->DecideKeyState();
        w.Update();
    }
    // Asks the window's own mode and not the manager's list of forms, so the answer doesn't depend
    // on whether the manager has already taken the window out.
    static bool Closed(const SubForm& w) { return w.GetProcessMode() != tfw::FormBase::kNew; }
    // Gives null for an empty stack and also when the top form is no SubForm, hence the ASSERT_NE
    // before a test reads its fields.
    SubForm* Top() const {
        game::FormManager* fm = game::FormManager::GetInstance();
        const int32_t n = fm->GetFormsNum();
        return n > 0 ? dynamic_cast<SubForm*>(fm->GetForm(n - 1).get()) : nullptr;
    }
    int32_t Ran(int32_t event) const { return ad_->eventNum_.at(static_cast<size_t>(event)); }
    // An entry without numbers becomes an empty row and isn't dropped, so a comparison still
    // notices a surplus entry.
    static std::vector<std::vector<int32_t>> Numbers(const game::WindowList& list) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& e : list)
            out.push_back(e.NumbersValue() != nullptr ? *e.NumbersValue() : std::vector<int32_t>{});
        return out;
    }
    // Writes one direction: what a holds about b. The lists of b stay as they were.
    void Friends(GuestData& a, GuestData& b, int32_t points, bool good) {
        a.goodFriend_[static_cast<size_t>(b.id_)] = points;
        a.goodFriend_appearWin_[static_cast<size_t>(b.id_)] = good;
    }
    // Employment takes both the clerk type and the found state; a clerk with the type alone is a
    // candidate. Nobody is placed on the map by this.
    void Employ(int32_t id) {
        guests_[static_cast<size_t>(id)]->charaType_ = GuestData::CHARATYPE_CLERK;
        guests_[static_cast<size_t>(id)]->state_ = GuestData::STATE_FINDED;
    }

    std::unique_ptr<tfw::ResourceManager> com_;
    RecordingPeople people_;
    game::AppData* ad_ = nullptr;
    // The bound tables point at this list, so it must stay alive until TearDown binds the earlier
    // ones.
    game::RowList<game::ActChara> charas_;
    game::GameTables tablesBefore2_;
};

// The tie order is the point here: a stable sort would put kind 1 before kind 2 at equal favour,
// while the lists are expected to show the later kind first.
TEST_F(CharaWindowsTest, TheProfileSortsFavouritesAndFriendsByTheExchangeSortAndKeepsNobodyAsOneEntry) {
    GuestData& g = *guests_[0];
    // Favour 1, 2, 2 on the first three kinds (and 0 on the rest): the third, the second, the first.
    g.gameFavor_ = {1, 2, 2, 0, 0};
    facilities_[4]->playInfo_ = game::BaseGameData::PLAYINFO_TENANT;  // not a game machine: left out
    auto w = Open(SubForm::TYPE_CHARA_INFO, &g);
    // Each entry is the kind and its favour. Kind 3 has favour 0 and is still listed; kind 4 is
    // missing because it is a tenant.
    EXPECT_EQ(Numbers(w->ary1), (std::vector<std::vector<int32_t>>{{2, 2}, {1, 2}, {0, 1}, {3, 0}}));
    // Nobody known: the single empty entry and no good friend.
    EXPECT_EQ(Numbers(w->ary2), (std::vector<std::vector<int32_t>>{{-1, 0}}));
    EXPECT_TRUE(w->ary3.empty());

    // Acquaintances: good friends first by points + 1000; the guest himself and passers-by are left out.
    Friends(g, *guests_[1], 50, false);
    Friends(g, *guests_[2], 10, true);
    Friends(g, *guests_[3], 30, true);
    Friends(g, *guests_[4], 90, false);
    guests_[4]->charaType_ = GuestData::CHARATYPE_PASSER;
    Friends(g, g, 70, true);
    // A clerk, unlike a passer-by, counts as an acquaintance, so guest 5 stays in the list with
    // his 20 points.
    Employ(5);
    Friends(g, *guests_[5], 20, false);
    // A new window is needed: the first profile filled its lists in Init, before these friendships
    // were set.
    auto again = Open(SubForm::TYPE_CHARA_INFO, &g);
    // Each entry is id, points and sort key. Guest 2 has 10 points but the key 10 + 1000 = 1010,
    // which puts him ahead of guest 1 with 50. Guest 4 would have come before guest 1 with 90, had
    // he not been a passer-by.
    EXPECT_EQ(Numbers(again->ary2),
              (std::vector<std::vector<int32_t>>{{3, 30, 1030}, {2, 10, 1010}, {1, 50, 50}, {5, 20, 20}}));
    // Just the ids of the good friends, in the same sorted order.
    EXPECT_EQ(again->ary3, (std::vector<int32_t>{3, 2}));

    // The favourite-games list: the kinds by favour, the same tie order.
    auto list = Open(SubForm::TYPE_CHARA_INFO_FAVORGAME_LIST, &g);
    std::vector<int32_t> kinds;
    for (const auto& e : list->ary1)
        kinds.push_back(e.As<game::BaseGameData>()->id_);
    EXPECT_EQ(kinds, (std::vector<int32_t>{2, 1, 0, 3}));
}

TEST_F(CharaWindowsTest, TheProfilesPagesWrapBothWaysAndTheListButtonsOpenTheirLists) {
    auto w = Open(SubForm::TYPE_CHARA_INFO, guests_[0].get());
    w->isConfirm_ = true;
    Step(*w, Canvas::KEY_UP);
    EXPECT_EQ(w->page_, SubForm::PAGE_GUEST_P4_GOODFRIEND) << "up on the first page";
    Step(*w, Canvas::KEY_DOWN);
    EXPECT_EQ(w->page_, SubForm::PAGE_GUEST_P2_TOP2) << "down on the last page";
    // A confirming profile still opens the lists from its other pages.
    const std::array<int32_t, 3> lists{SubForm::TYPE_CHARA_INFO_ITEMSELECT_UFO,
                                       SubForm::TYPE_CHARA_INFO_FAVORGAME_LIST,
                                       SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST};
    for (int32_t page = 1; page <= 3; ++page) {
        w->page_ = page;
        w->old_page_ = page;
        Step(*w, Canvas::KEY_SELECT);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(Top()->type_, lists[static_cast<size_t>(page - 1)]) << page;
        EXPECT_EQ(Top()->guestData_, guests_[0].get());
        // Takes the opened list away again, so that Top() in the next round can't find the list of
        // this one.
        game::FormManager::GetInstance()->Pop(Top());
        game::FormManager::GetInstance()->ExecuteInitAndFinish();
    }
    // Page 0 of a confirming profile only closes it.
    w->page_ = 0;
    Step(*w, Canvas::KEY_SELECT);
    EXPECT_TRUE(Closed(*w));
}

// Without isConfirm_ the decide key on the opening page means following the guest. Guest 3 has not
// been put on the map, so the refusal event runs and the profile stays open.
TEST_F(CharaWindowsTest, AGuestOffTheMapCannotBeFollowed) {
    auto w = Open(SubForm::TYPE_CHARA_INFO, guests_[3].get());
    Step(*w, Canvas::KEY_SELECT);
    EXPECT_EQ(Ran(SubForm::EVENT_NOT_GUESTCHASE), 1);
    EXPECT_FALSE(Closed(*w));
}

TEST_F(CharaWindowsTest, TheFriendsPagePlacesTwelveOrMoreFromTheLeftAndSkipsTheLastPlaceOfTheSecondRow) {
    // The fields are the number of friends, the index of one of them and his expected place; note
    // that GoodFriendPos takes the index before the number.
    struct Case {
        int32_t n, i;
        std::array<int32_t, 2> at;
    };
    // The host stands at 120 - (14n + 13) / 2 below 12 friends, else at 37; friends from 27 to his right.
    const std::vector<Case> cases{
        {1, 0, {120 - 13 + 27, 190}},       {11, 10, {120 - 83 + 27 + 140, 190}},
        {12, 11, {37 + 27 + 7, 176}},        // the second row is set off by 7
        {30, 20, {37 + 27 + 126 + 7, 176}},  // the last place of the second row
        {30, 21, {37 + 27, 162}},            // the 22nd starts the third row: place 21 stays empty
        {30, 22, {37 + 27 + 14, 162}},
    };
    // Friends stand 14 apart and rows 14 higher. The first row takes indexes 0 to 10 and the
    // second 11 to 20, so index 20 is at (20 - 11) * 14 = 126 plus the offset of 7, and index 21
    // is back at the left edge of the third row.
    for (const Case& c : cases)
        EXPECT_EQ(SubForm::GoodFriendPos(c.i, c.n, false), c.at) << c.n << " " << c.i;
    // Integer division: (14 * 0 + 13) / 2 is 6.
    EXPECT_EQ(SubForm::GoodFriendHostX(0), 120 - 6);
    // The formula already gives 120 - 83 = 37 for 11 friends, so the host doesn't jump when the
    // fixed place takes over at 12.
    EXPECT_EQ(SubForm::GoodFriendHostX(12), 37);
    EXPECT_EQ(SubForm::GoodFriendHostX(40), 37);
    EXPECT_EQ(SubForm::GoodFriendPos(0, 1, true)[0], 120 - 13 + 27 - 2) << "clerks stand 2 to the left";
}

TEST_F(CharaWindowsTest, AClerkProfileWithoutUniformsChangesNothingAndAUniformIsTheWholeStaffs) {
    Employ(1);
    Employ(2);
    guests_[3]->charaType_ = GuestData::CHARATYPE_CLERK;  // a candidate, not employed
    guests_[1]->uniform_ = 2;
    // A bit mask in which bit n stands for owning uniform n; 0 leaves the profile's list empty.
    Store().uniformFlag_ = 0;
    auto none = std::make_shared<SubForm>(SubForm::TYPE_CLERK_INFO2);
    none->guestData_ = guests_[1].get();
    none->charaInfoChase_ = true;
    Open(none);
    EXPECT_TRUE(none->ary1.empty());
    // Both directions are tried because each would have to wrap within a list of length 0.
    for (int32_t key : {Canvas::KEY_LEFT, Canvas::KEY_RIGHT})
        Step(*none, key);
    EXPECT_EQ(none->value1_, 0);
    EXPECT_EQ(guests_[1]->uniform_, 2) << "no uniform owned: nothing written";
    windowtest::WindowRecorder g;
    none->Draw(g);  // the uniform row reads nothing from the empty list

    // Uniforms 1, 3 and 6 owned; the clerk wears 3. Right gives 6, right again wraps to 1.
    Store().uniformFlag_ = (1 << 1) | (1 << 3) | (1 << 6);
    guests_[1]->uniform_ = 3;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_CLERK_INFO2);
    w->guestData_ = guests_[1].get();
    w->charaInfoChase_ = true;
    Open(w);
    // The owned uniforms make the list 1, 3, 6, and the worn 3 is at index 1. Both fields hold
    // this index, not the uniform's number.
    EXPECT_EQ(w->value1_, 1);
    EXPECT_EQ(w->select_, 1);
    Step(*w, Canvas::KEY_RIGHT);
    EXPECT_EQ(guests_[1]->uniform_, 6);
    EXPECT_EQ(guests_[2]->uniform_, 6) << "every employed clerk";
    EXPECT_EQ(guests_[3]->uniform_, 0) << "a clerk not employed keeps his";
    Step(*w, Canvas::KEY_RIGHT);
    EXPECT_EQ(guests_[2]->uniform_, 1);
    // On the friends page left and right change nothing.
    Step(*w, Canvas::KEY_UP);
    // The clerk profile keeps its page in scrollValue_, where the guest profile uses page_.
    EXPECT_EQ(w->scrollValue_, SubForm::PAGE_CLERK_P2_GOODFRIEND);
    // On the first page this press would move from uniform 1 at index 0 round to 6, so an
    // unchanged 1 shows that the key is ignored here.
    Step(*w, Canvas::KEY_LEFT);
    EXPECT_EQ(guests_[2]->uniform_, 1);
}

// The difference from the dismissal test is charaInfoChase_, which is not set here. One form on
// the stack at the end means the decide key opened neither a question nor another window.
TEST_F(CharaWindowsTest, AClerkProfileFromTheListHasNoDismissalAndItsDecideDoesNothing) {
    Employ(1);
    auto w = Open(SubForm::TYPE_CLERK_INFO2, guests_[1].get());
    EXPECT_EQ(w->GetLeftSoftLabel().ToUtf8(), "");
    Step(*w, Canvas::KEY_SELECT);
    EXPECT_FALSE(Closed(*w));
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 1);
}

TEST_F(CharaWindowsTest, DismissalIsRefusedForTheLastClerkAndTheHeroAndAClerkOffTheMapStillLeaves) {
    guests_[0]->flag_ |= GuestData::FLAG_HERO;
    Employ(0);
    auto profile = [&](int32_t id) {
        auto w = std::make_shared<SubForm>(SubForm::TYPE_CLERK_INFO2);
        w->guestData_ = guests_[static_cast<size_t>(id)].get();
        w->charaInfoChase_ = true;
        return Open(w);
    };
    // The left soft key shows "解雇" on a profile opened while following.
    auto dismiss = [&](SubForm& w) {
        // The labels are put on the canvas by hand before the key is pressed, because the test
        // steps the window directly and nothing else passes them on.
        Canvas* canvas = Canvas::GetInstance();
        canvas->SetSoftLabel(w.GetLeftSoftLabel(), w.GetRightSoftLabel(), String(u""), String(u""));
        canvas->UpdateSoftLabel();
        Step(w, Canvas::KEY_SOFT1);
    };
    auto hero = profile(0);
    ASSERT_EQ(hero->GetLeftSoftLabel(), game::AppData::softLabels_().at(SubForm::SOFT_DISMISSAL));
    // The hero is also the only clerk at this point, so both refusals would fit. The count of
    // clerks is checked first; the hero's event still stands at 1 after the second attempt, which
    // shows it did not run in this one.
    dismiss(*hero);
    EXPECT_EQ(Ran(SubForm::EVENT_CLERKDISMISSAL_ONLY1), 1) << "the only clerk";
    Employ(1);
    dismiss(*hero);
    EXPECT_EQ(Ran(SubForm::EVENT_NOTDISMISSAL_HERO), 1) << "the hero";
    EXPECT_FALSE(hero->dialog_);
    EXPECT_FALSE(Closed(*hero));

    // Clerk 1 is employed but not on the map (gone home): asked, then let go without the map.
    auto w = profile(1);
    dismiss(*w);
    auto* ask = dynamic_cast<SubForm*>(w->dialog_.get());
    ASSERT_NE(ask, nullptr);
    // The test answers for the player: it writes the result into the question, and the next Update
    // of the profile reads it. 0 agrees and 1 declines.
    ask->result_ = 0;
    Step(*w);
    EXPECT_EQ(guests_[1]->state_, GuestData::STATE_DISMISSAL);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->type_, SubForm::TYPE_CHANGE_MAINFORM) << "back to the game screen";
    // One of four farewell messages is run. Adding up their counts accepts whichever is chosen,
    // yet fails if none or more than one runs.
    int32_t farewells = 0;
    for (int32_t k = 0; k < 4; ++k)
        farewells += Ran(SubForm::EVENT_CLERKDISMISSAL_MSG00 + k);
    EXPECT_EQ(farewells, 1);
}

TEST_F(CharaWindowsTest, HiringBringsTheCandidateInWithItsRewardAndTheNoAnswerKeepsTheSameCandidate) {
    for (int32_t id : {6, 7, 8})
        guests_[static_cast<size_t>(id)]->charaType_ = GuestData::CHARATYPE_CLERK;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_CLERK_INFO_RECRUIT);
    // The candidates are handed over before Open. Their position is the page number, so page 1 is
    // guest 7.
    for (int32_t id : {6, 7, 8})
        w->ary1.emplace_back(guests_[static_cast<size_t>(id)].get());
    Open(w);
    Step(*w, Canvas::KEY_LEFT);
    EXPECT_EQ(w->page_, 2) << "left on the first shows the last";
    Step(*w, Canvas::KEY_RIGHT);
    EXPECT_EQ(w->page_, 0) << "right on the last shows the first";
    Step(*w, Canvas::KEY_RIGHT);
    Step(*w, Canvas::KEY_SELECT);
    auto* ask = dynamic_cast<SubForm*>(w->dialog_.get());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->dialogId_, SubForm::DIALOGID_CLERKRECRUIT_EMPLOY);
    ask->result_ = 1;  // "いいえ"
    Step(*w);
    EXPECT_EQ(w->page_, 1);
    // The declined question is gone from the window, so the next press has to open a new one and
    // ask must be fetched again.
    EXPECT_FALSE(w->dialog_);
    EXPECT_TRUE(people_.hired.empty());

    Step(*w, Canvas::KEY_SELECT);
    ask = dynamic_cast<SubForm*>(w->dialog_.get());
    ASSERT_NE(ask, nullptr);
    ask->result_ = 0;  // "はい"
    Step(*w);
    EXPECT_EQ(people_.hired, (std::vector<int32_t>{7}));
    // A clerk hired from this window is not announced as one present from the start.
    EXPECT_FALSE(people_.started);
    EXPECT_TRUE(Closed(*w));
    bool reward = false;
    game::FormManager* fm = game::FormManager::GetInstance();
    // Looks through the whole stack, so the check doesn't depend on where the reward window lies
    // among the other forms.
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
        if (auto* f = dynamic_cast<SubForm*>(fm->GetForm(i).get()))
            reward = reward || (f->type_ == SubForm::TYPE_GET_OBJ &&
                                f->getObjType_ == SubForm::ITEMGETTYPE_CLERK && f->getObjValue_ == 7);
    EXPECT_TRUE(reward);
    ASSERT_EQ(world_.popups.size(), 1u);
    EXPECT_EQ(world_.popups[0].first, game::UserData::PUPID_EMPLOY);
    EXPECT_EQ(world_.popups[0].second.ToUtf8(), "G7");
}

// With 10 guests found, seven of them are drawn and the hero stays out. With 4 found, all four
// come and the hero makes the fifth.
TEST_F(CharaWindowsTest, TheGameRoomsFirstDrawTakesSevenGuestsOrAddsTheHeroToFewer) {
    guests_[11]->flag_ |= GuestData::FLAG_HERO;
    guests_[11]->charaType_ = GuestData::CHARATYPE_CLERK;
    struct Case {
        int32_t found;
        int32_t expected;
        bool hero;
    };
    for (const Case& c : {Case{10, 7, false}, Case{4, 5, true}}) {
        // The list belongs to the store and outlasts the window, so the first case's guests must
        // go before the second window makes its draw.
        Store().activityCapList_.RemoveAllElements();
        for (int32_t i = 0; i < 11; ++i)
            guests_[static_cast<size_t>(i)]->state_ = i < c.found ? 1 : 0;
        auto w = Open(SubForm::TYPE_GAMEROOM2_TOP);
        const auto& list = Store().activityCapList_.List();
        EXPECT_EQ(static_cast<int32_t>(list.size()), c.expected) << c.found;
        EXPECT_EQ(std::count(list.begin(), list.end(), guests_[11].get()), c.hero ? 1 : 0) << c.found;
        // Which guests are drawn is left open; what counts is that none comes from those not yet
        // found.
        for (const GuestData* p : list)
            EXPECT_TRUE(p == guests_[11].get() || p->id_ < c.found);
        game::FormManager::ResetForTest();
    }
}

// Each hold gets past one more refusal: no member, a single member, no title, too few hearts. The
// counters then show which check answered.
TEST_F(CharaWindowsTest, TheGameRoomRefusesInOrderAndHoldsWithExactlyEnoughHearts) {
    // A title of kind 1 played as a game.
    auto title = std::make_unique<game::GameData>();
    title->uid_ = 5;
    title->baseGameDataId_ = 1;
    game::GameData& t = Store().AddGameData(std::move(title));
    (void)t;
    auto w = Open(SubForm::TYPE_GAMEROOM2_TOP);
    auto hold = [&] {
        // Set before each press, so that every attempt is made on the hold button wherever the
        // cursor was left.
        w->select_ = 2;
        Step(*w, Canvas::KEY_SELECT);
    };
    // Opening the window may already have drawn guests; the refusal for an empty room needs the
    // list cleared afterwards.
    Store().activityCapList_.RemoveAllElements();
    hold();
    EXPECT_EQ(Ran(SubForm::EVENT_GR_MEMBER0), 1);
    Store().activityCapList_.AddElement(guests_[1].get());
    hold();
    EXPECT_EQ(Ran(SubForm::EVENT_GAMEROOM_NONE_2HUMAN), 1);
    Store().activityCapList_.AddElement(guests_[2].get());
    const int32_t cost = w->GameRoomCost();
    // One heart short, the near side of the limit. It also gives the missing title in the branch
    // below a rival refusal, and the title's event is the one expected.
    Store().heartNum_ = cost - 1;
    if (Store().GetGameRoomGameData() == nullptr) {
        hold();
        EXPECT_EQ(Ran(SubForm::EVENT_GAMEROOM_NOTSET_GAME), 1);
        GTEST_SKIP() << "the fixture's title is not one the game room takes";
    }
    hold();
    EXPECT_EQ(Ran(SubForm::EVENT_NONE_HEART), 1);
    EXPECT_EQ(Store().heartNum_, cost - 1) << "nothing taken";
    EXPECT_EQ(Store().grNum_, 0);
    // Exactly the cost is enough and leaves 0 hearts, so the comparison must let equality through.
    Store().heartNum_ = cost;
    hold();
    EXPECT_EQ(Store().heartNum_, 0);
    EXPECT_EQ(Store().grNum_, 1);
    EXPECT_EQ(w->result_, 0);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->type_, SubForm::TYPE_GAMEROOM2_FINISH);
}

// Up from row 0 wraps to 3 and down from 3 returns to 0, while left and right move between the two
// buttons 2 and 3.
TEST_F(CharaWindowsTest, TheGameRoomsCursorWrapsAndTheButtonsSwapSides) {
    Store().activityCapList_.AddElement(guests_[1].get());
    auto w = Open(SubForm::TYPE_GAMEROOM2_TOP);
    Step(*w, Canvas::KEY_UP);
    EXPECT_EQ(w->select_, 3) << "up on the title row is the last button";
    Step(*w, Canvas::KEY_LEFT);
    EXPECT_EQ(w->select_, 2);
    Step(*w, Canvas::KEY_RIGHT);
    EXPECT_EQ(w->select_, 3);
    Step(*w, Canvas::KEY_DOWN);
    EXPECT_EQ(w->select_, 0);
    EXPECT_EQ(w->frame_, 6) << "the cheering starts again";
}

TEST_F(CharaWindowsTest, NewGuestsOfALevelWalkInByTheirOrderAndAreFoundOnlyOnClose) {
    for (auto [id, order] : {std::pair{3, 2}, {5, 0}, {8, 1}})
        guests_[static_cast<size_t>(id)]->appearActGroup_ = {4, order};
    // Belongs to another level and serves as the control: he must neither be listed nor be found
    // at the end.
    guests_[9]->appearActGroup_ = {5, 0};
    auto w = std::make_shared<SubForm>(SubForm::TYPE_GETGUEST_CAP_FINISH);
    w->value1_ = 4;
    Open(w);
    std::vector<int32_t> ids;
    for (const auto& e : w->ary1)
        ids.push_back(e.As<GuestData>()->id_);
    // Sorted by the order within the level, 0, 1, 2, and not by id, which would give 3, 5, 8.
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 8, 3}));
    // Held through the scene: 75 scene frames at two a frame, then a fresh press closes it.
    int32_t frames = 0;
    Canvas* canvas = Canvas::GetInstance();
    canvas->ClearKeyBuffer();
    // The key is held over the whole loop, and Update is called directly because Step clears the
    // key buffer each time and would break the hold.
    canvas->KeyDown(Canvas::KEY_SELECT, true);
    // The scene marks its end with 999. The limit of 100 frames stops the loop if that mark is
    // never reached.
    while (w->animeData_.at(0) != 999 && frames < 100) {
        canvas->DecideKeyState();
        w->Update();
        ++frames;
    }
    canvas->KeyUp(Canvas::KEY_SELECT);
    // 75 frames at two a step need 38 steps, since 37 reach just 74.
    EXPECT_EQ(frames, 38);
    // The held key ran the scene to its end but must not close the window too; that takes the new
    // press below.
    EXPECT_FALSE(Closed(*w));
    EXPECT_EQ(guests_[5]->state_, 0) << "not found before the window closes";
    Step(*w, Canvas::KEY_SELECT);
    EXPECT_TRUE(Closed(*w));
    for (int32_t id : {3, 5, 8})
        EXPECT_EQ(guests_[static_cast<size_t>(id)]->state_, GuestData::STATE_FINDED) << id;
    EXPECT_EQ(guests_[9]->state_, 0);

    // A level that brings nobody closes at once.
    auto empty = std::make_shared<SubForm>(SubForm::TYPE_GETGUEST_CAP_FINISH);
    empty->value1_ = 7;
    Open(empty);
    // No step has been made, so Init itself has to close the window.
    EXPECT_TRUE(Closed(*empty));
}

TEST_F(CharaWindowsTest, TheSingleNewGuestWaitsSeventyFramesAndGreetsByItsId) {
    auto w = std::make_shared<SubForm>(SubForm::TYPE_MANYAPPEAHUMAN);
    // Here the value is the id of the guest, whereas the scene for a whole group takes a level.
    w->value1_ = 7;
    Open(w);
    // The key is pressed in the last of the 69 steps, one before the limit. The next press falls
    // on step 70 and closes the window.
    for (int32_t i = 0; i < 69; ++i)
        Step(*w, i == 68 ? Canvas::KEY_SELECT : 0);
    EXPECT_FALSE(Closed(*w)) << "a press before frame 70 is ignored";
    windowtest::WindowRecorder g;
    w->Draw(g);
    bool greets = false;
    for (const std::string& l : g.lines)
        greets = greets || l.find("ドキドキ") != std::string::npos;
    EXPECT_TRUE(greets) << "guest 7 says the third greeting";
    Step(*w, Canvas::KEY_SELECT);
    EXPECT_TRUE(Closed(*w));
    EXPECT_EQ(guests_[7]->state_, GuestData::STATE_FINDED);
}

TEST_F(CharaWindowsTest, DrawingThePeoplesWindowsChangesNothing) {
    Employ(1);
    Store().uniformFlag_ = 0x7f;
    Friends(*guests_[1], *guests_[2], 40, true);
    guests_[2]->appearActGroup_ = {3, 0};
    // Flattens what drawing could disturb into one list of numbers. Of the window's three lists it
    // takes the sizes, not the contents.
    auto state = [&](const SubForm& w) {
        std::vector<int32_t> v{w.page_,
                               w.select_,
                               w.value1_,
                               w.scrollValue_,
                               w.frame_,
                               static_cast<int32_t>(w.ary1.size()),
                               static_cast<int32_t>(w.ary2.size()),
                               static_cast<int32_t>(w.ary3.size()),
                               Store().heartNum_,
                               Store().activityCapList_.Size()};
        for (const auto& g : guests_) {
            v.push_back(g->state_);
            v.push_back(g->uniform_);
        }
        return v;
    };
    std::vector<std::shared_ptr<SubForm>> windows;
    for (int32_t type :
         {SubForm::TYPE_CHARA_INFO, SubForm::TYPE_CLERK_INFO2, SubForm::TYPE_CLERK_INFO_RECRUIT,
          SubForm::TYPE_GAMEROOM2_TOP, SubForm::TYPE_MANYAPPEAHUMAN, SubForm::TYPE_GETGUEST_CAP_FINISH,
          SubForm::TYPE_GETGUEST_POPULAR_BUILD, SubForm::TYPE_AS_RANKUP_TOWN_ANIME}) {
        auto w = std::make_shared<SubForm>(type);
        w->guestData_ = guests_[1].get();
        // The group scene needs level 3, the one given to guest 2 above; with a level that brings
        // nobody it would close at once and there would be little to draw.
        w->value1_ = type == SubForm::TYPE_GETGUEST_CAP_FINISH ? 3 : 2;
        w->charaInfoChase_ = true;
        if (type == SubForm::TYPE_CLERK_INFO_RECRUIT) w->ary1.emplace_back(guests_[3].get());
        Open(w);
        Step(*w);
        // The profile is drawn on pages 0 to 3 and the clerk profile twice on each of its two
        // pages. The other windows repeat their one view.
        for (int32_t page = 0; page < 4; ++page) {
            w->page_ = type == SubForm::TYPE_CHARA_INFO ? page : w->page_;
            w->scrollValue_ = type == SubForm::TYPE_CLERK_INFO2 ? page % 2 : w->scrollValue_;
            // Taken after the page is set, since the page is part of the compared state.
            const auto before = state(*w);
            windowtest::WindowRecorder g;
            w->Draw(g);
            EXPECT_EQ(state(*w), before) << type << " page " << page;
        }
    }
}

TEST_F(CharaWindowsTest, TheRankUpConditionsShowEachKindOfValue) {
    game::RowList<game::RankUpTerm> terms;
    auto row = std::make_unique<game::RankUpTerm>();
    row->terms_ = {game::RankUpTerm::TERMTYPE_MONTHSELL, game::RankUpTerm::TERMTYPE_TENANT,
                   game::RankUpTerm::TERMTYPE_TOWNPOPULAR, game::RankUpTerm::TERMTYPE_CLERK_NUM};
    // Matched by position with the kinds above. For the tenant condition the value is no amount
    // but the id of the facility to place, here 2, which is named below.
    row->termValues_ = {1500000, 2, 300, 1200};
    terms.push_back(std::move(row));
    game::GameTables t = game::GameTables::Current();
    t.rankUpTerm_ = &terms;
    const game::GameTables before = game::GameTables::Bind(t);
    facilities_[2]->name_ = String(u"ピンボール");
    game::RankUpTerm::rankUpTerm_ch = {true, true, false, false};
    // The two conditions marked as not met are 120 of 300 and 3 of 1200.
    game::RankUpTerm::rankUpTerm_value = {1500000, 0, 120, 3};
    auto w = Open(SubForm::TYPE_AS_RANKUP_TOWN);
    Step(*w);
    w->select_ = 0;
    auto draw = [&] {
        windowtest::WindowRecorder g;
        w->Draw(g);
        return g.lines;
    };
    auto lines = draw();
    // Captures lines by reference, so each later assignment to lines is what the next count looks
    // at.
    auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("text '/'"), 3) << "no numbers for the machine to place";
    EXPECT_EQ(count("ピンボール"), 1);
    EXPECT_GT(count("seb com:14"), 0) << "values short of their goal in the warning digits";
    EXPECT_EQ(count("申請する"), 1);
    // Every condition met: the rank-up button, with rankup_ok off.
    game::RankUpTerm::rankUpTerm_ch = {true, true, true, true};
    // The values still read 120 and 3, yet no warning digits are expected: their colour follows
    // these flags and not a comparison with the goal.
    lines = draw();
    EXPECT_EQ(count("ランクアップする!"), 1);
    EXPECT_EQ(count("seb com:14"), 0);

    // Every kind of condition by its name, four a rank; only the machine to place shows no numbers.
    for (int32_t rank = 1; rank <= 3; ++rank) {
        auto r = std::make_unique<game::RankUpTerm>();
        // Rank 1 gets kinds 0 to 3, rank 2 kinds 4 to 7 and rank 3 kinds 8 to 11, so three
        // drawings cover twelve kinds.
        for (int32_t k = 0; k < 4; ++k)
            r->terms_.push_back(4 * (rank - 1) + k);
        r->termValues_ = {2, 2, 2, 2};
        terms.push_back(std::move(r));
    }
    for (int32_t rank = 1; rank <= 3; ++rank) {
        // The rank picks the row of conditions at drawing time, so the same window serves for all
        // three without being opened again.
        Store().nowRank_ = rank;
        lines = draw();
        int32_t slashes = 0;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t type = 4 * (rank - 1) + k;
            std::string name = game::RankUpTerm::TERM_NAME[static_cast<size_t>(type)][0].ToUtf8();
            if (type == game::RankUpTerm::TERMTYPE_TENANT)
                name = "ピンボールを設置";
            else
                ++slashes;
            // The quotes make it match the whole text, so a name contained in a longer one isn't
            // counted twice.
            EXPECT_EQ(count("text '" + name + "'"), 1) << type;
        }
        // The rank that includes the machine to place shows three slashes and the others four.
        EXPECT_EQ(count("text '/'"), slashes) << rank;
    }
    // The bound tables point at the local terms, so the earlier ones must be back before it goes
    // out of scope.
    game::GameTables::Bind(before);
}

}  // namespace
}  // namespace shelltest
