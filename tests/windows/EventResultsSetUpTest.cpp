// The set-up of the vacation and game-room result windows on a small store: who takes part, when
// each jumps, what each receives with the aura and first-game-room bonuses, and the counters of
// activity and development points they roll up from the store's own values.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Canvas.h"
#include "draw/TextLayout.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "shell/FormManager.h"
#include "shell/MyConfig.h"
#include "shell/ScriptFixture.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace shelltest {
namespace {

using game::SubForm;
using U = game::UserData;

// Runs the result and confirmation windows frame by frame against a small store and compares what
// they pay with what they rolled. SetUp fixes the store values, and setting up a window copies
// them into its counters and rolls its entries (ary2). Step and Decide then feed one or two frames
// of input to Update_eventCommon, which moves page_ through its stages until the last decide
// writes to the store. Because the amounts are random, tests read them from the window right after
// set-up and expect the store to change by exactly those amounts, and only once.
class EventResultsSetUpTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // A fixed seed makes the rolls of each test repeatable; the first test replaces it with
        // its own seeds.
        game::GameUtil::SetSeed(3);
        auto title = std::make_unique<game::GameData>();
        title->uid_ = 5;
        title->baseGameDataId_ = 1;
        // The store takes over the title here, so its fields have to be filled in before the move.
        Store().titles_.push_back(std::move(title));
        // This 5 is the uid_ of the title added above, and the two must agree for the title to be
        // found.
        Store().grData_[U::GRDATA_GAME] = 5;
        Store().activityCapData_[U::ACTCAP_GAME] = 5;
        // The first three numbers come back as effMeter_, and the 400, at ACTM_VALUESUM, is where
        // the activity counter starts.
        Store().actMeter_ = {30, 400, 6, 0};
        // Start of the development counter, read back through GetDataParam(0).
        facilities_[1]->data_[0] = 100;
        // The 2 becomes number 1 of each participant's entry and the 10 is the middle of its
        // rolled raise.
        facilities_[1]->gameRoomUpValue_ = {2, 10};
        // Guest 0 has aura and never joined a game room; 1 and 2 have joined before.
        guests_[0]->param_[game::GuestData::PARAM_FIRE] = game::GuestData::PARAM_VALUE_MAX2[2];
        guests_[1]->isJoinGameRoom_ = true;
        guests_[2]->isJoinGameRoom_ = true;
        for (int32_t i = 0; i < 3; ++i)
            Store().activityCapList_.Add(guests_[static_cast<size_t>(i)].get());
        // One generation that befriends at the guests' own need; nobody is near a friendship.
        auto generation = std::make_unique<game::GenerationData>();
        generation->generationFriendRate_ = {100};
        generations_.push_back(std::move(generation));
        // The tables are given the address of the fixture's own list, so generations_ has to stay
        // alive and in place while a window reads it.
        game::GameTables::Current().generationData_ = &generations_;
        for (auto& guest : guests_) {
            // The friend lists are indexed by the other guest's number, so they get a full set of
            // rows before any window reads or adds to them.
            guest->goodFriend_.assign(kRows, 0);
            guest->goodFriend_appearWin_.assign(kRows, false);
            guest->gameFavor_.assign(kRows, 0);
            // The largest raise expected in these tests is 15 * 3 + 10 = 55, so a need of 1000 is
            // out of reach unless a test lowers it.
            guest->needFriendHeart_ = 1000;
        }
    }
    /// The windows on the form stack other than `w`, bottom first (`w` closes itself at the end).
    static std::vector<std::shared_ptr<SubForm>> Above(const SubForm& w) {
        // Forms that are not a SubForm and windows that have already closed are left out. The
        // shared pointers keep the returned windows alive while a test looks at them.
        std::vector<std::shared_ptr<SubForm>> out;
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (auto window = std::dynamic_pointer_cast<SubForm>(fm->GetForm(i));
                window && window.get() != &w && window->CheckUsable())
                out.push_back(window);
        return out;
    }
    /// Runs a result window through its stages by decides, up to the last one that settles.
    static void RunToMessage(SubForm& w) {
        // Without keys the jumps end at frame 100. The upper bounds here and below make a stuck
        // window fail in the test's checks instead of looping for ever.
        for (int32_t f = 0; f < 100 && w.page_ == 0; ++f)
            Step(w);
        // Page 1 is passed only when there are special bonuses; page 2 holds the counters and page
        // 3 the message. The loop stops as soon as page 3 is reached, so the next decide only
        // completes the text and the one after it pays.
        for (int32_t f = 0; f < 300 && w.page_ != 3; ++f)
            Decide(w);
        Decide(w);  // the whole message
    }
    game::RowList<game::GenerationData> generations_;
    /// One update as the window frame runs it: the stage's frame counted first. A decide comes
    /// after a frame without keys, as a tap does.
    static void Decide(SubForm& w) {
        // A decide therefore costs two frames, an idle one and the press, and the frame counts in
        // the tests allow for that.
        Step(w);
        Step(w, true);
    }
    static void Step(SubForm& w, bool decide = false) {
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        // The old keys are cleared before the new click, and DecideKeyState comes after the click
        // so that the update sees it in this very frame. A click left over from the last step
        // would otherwise count again.
        canvas->ClearKeyBuffer();
        if (decide) canvas->KeyClick(tfw::Canvas::KEY_SELECT);
        canvas->DecideKeyState();
        ++w.frame_;
        w.Update_eventCommon(w.type_);
    }
    static const std::vector<int32_t>& Entry(const SubForm& w, size_t k) {
        // The tests read number 0 as the start frame of the jump, 1 as what is raised, 2 as the
        // amount and 4 as the fire. The reference points into the window's list and is good only
        // while that entry exists.
        return *w.ary2.at(k).NumbersValue();
    }
};

TEST_F(EventResultsSetUpTest, AGameRoomGivesEachParticipantItsJumpRaiseAndFireAndCountsUpTheStore) {
    // Thirty seeds are tried because the rolls are random; only the start frames have to be the
    // same for each of them.
    for (int32_t seed = 0; seed < 30; ++seed) {
        game::GameUtil::SetSeed(seed);
        SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
        w.Init_eventCommon(w.type_);
        ASSERT_EQ(w.ary1.size(), 3u);
        ASSERT_EQ(w.ary2.size(), 3u);
        const std::vector<int32_t> starts = {Entry(w, 0)[0], Entry(w, 1)[0], Entry(w, 2)[0]};
        // The first jump starts at frame 20 and each following one 17 frames later: 20, 37, 54.
        EXPECT_EQ(starts, (std::vector<int32_t>{20, 37, 54}));
        for (size_t k = 0; k < 3; ++k) {
            const auto& e = Entry(w, k);
            EXPECT_EQ(e[1], 2);
            EXPECT_EQ(e[3], 0);
            EXPECT_GE(e[4], 8);
            EXPECT_LE(e[4], 12);
            // 10 spread from 7 to 13, then -1 to +1; the first guest x 3 + 10.
            const int32_t lo = k == 0 ? 6 * 3 + 10 : 6, hi = k == 0 ? 14 * 3 + 10 : 14;
            // Guest 0 must land in 28 to 52 and the others in 6 to 14. The ranges do not meet, so
            // a bonus given to the wrong guest fails.
            EXPECT_GE(e[2], lo) << k;
            EXPECT_LE(e[2], hi) << k;
            EXPECT_EQ(e[5], k == 0 ? 1 : 0);
        }
        const auto& act = w.effValue_.at(0);
        const auto& dev = w.effValue_.at(1);
        EXPECT_EQ(act[SubForm::EFFVALUE_VALUE_START], 400);
        // The amount added is random, so the goal is checked against the window's own roll: a roll
        // of 10 must give 410.
        EXPECT_EQ(act[SubForm::EFFVALUE_VALUE_GOAL], 400 + act[SubForm::EFFVALUE_ADD]);
        EXPECT_GE(act[SubForm::EFFVALUE_ADD], 4);
        EXPECT_LE(act[SubForm::EFFVALUE_ADD], 31);
        EXPECT_EQ(dev[SubForm::EFFVALUE_VALUE_START], 100);
        EXPECT_EQ(dev[SubForm::EFFVALUE_VALUE_GOAL], 100 + dev[SubForm::EFFVALUE_ADD]);
        EXPECT_EQ(w.effMeter_.at(0), (std::array<int32_t, 3>{30, 400, 6}));
        ASSERT_NE(w.textLay_, nullptr);
    }
    // Set-up changes nothing in the store: the results are paid at the end.
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400);
    EXPECT_EQ(facilities_[1]->GetDataParam(0), 100);
}

TEST_F(EventResultsSetUpTest, AVacationRaisesByItsActivityAndAnEmptyOneStillBuildsItsCounters) {
    game::ActivityData& plan = *activities_[2];
    // These two go straight into the counters without a roll: 400 + 12 = 412 activity points and
    // 100 + 7 = 107 development points.
    plan.vacationValue_ = {12, 7};
    plan.vacationEffect_ = 3;
    // The middle of the raise; a vacation spreads it from 5 to 15, wider than the game room does
    // with the same 10.
    plan.effect_[game::ActivityData::EFFECTIDX_VALUE] = 10;
    SubForm w(SubForm::TYPE_VACATION_P2_CAP_FINISH);
    // The plan has to be attached before the set-up, which takes the effect, the raise and the
    // counter amounts from it.
    w.activityData_ = &plan;
    w.Init_eventCommon(w.type_);
    ASSERT_EQ(w.ary2.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const auto& e = Entry(w, k);
        EXPECT_EQ(e[1], 3);
        EXPECT_EQ(e[4], 0);
        // With both bonuses guest 0 gets from 5 * 3 + 10 = 25 to 15 * 3 + 10 = 55.
        EXPECT_GE(e[2], k == 0 ? 5 * 3 + 10 : 5) << k;
        EXPECT_LE(e[2], k == 0 ? 15 * 3 + 10 : 15) << k;
    }
    EXPECT_EQ(w.effValue_.at(0), (std::array<int32_t, 6>{400, 400, 412, 12, 400, 0}));
    EXPECT_EQ(w.effValue_.at(1), (std::array<int32_t, 6>{100, 100, 107, 7, 100, 0}));

    // Only the list of participants is emptied; the guests still belong to the fixture.
    Store().activityCapList_.RemoveAllElements();
    SubForm none(SubForm::TYPE_GAMEROOM2_FINISH);
    none.Init_eventCommon(none.type_);
    EXPECT_TRUE(none.ary1.empty());
    EXPECT_TRUE(none.ary2.empty());
    EXPECT_EQ(none.effValue_.size(), 2u);
}

TEST_F(EventResultsSetUpTest, AGameRoomRunsItsStagesByKeysAndPaysItsResultsOnceInOrder) {
    auto w = std::make_shared<SubForm>(SubForm::TYPE_GAMEROOM2_FINISH);
    game::FormManager::GetInstance()->Push(w);
    w->Init_eventCommon(w->type_);
    // Both amounts are noted now, as rolled, so that the store can be compared with them after the
    // payment.
    const int32_t a = w->effValue_[0][SubForm::EFFVALUE_ADD], d = w->effValue_[1][SubForm::EFFVALUE_ADD];
    std::vector<int32_t> raise, fire;
    for (size_t k = 0; k < 3; ++k) {
        raise.push_back(Entry(*w, k)[2]);
        guests_[k]->gameFavor_.assign(kRows, 0);
        fire.push_back(Entry(*w, k)[4]);
    }
    // The jumps: a decide before frame 80 does nothing; the aura is spent at the end of its jump.
    for (int32_t f = 1; f < 79; ++f)
        Step(*w);
    // Guest 0 began at its maximum, and 78 frames are enough for its jump, which started at frame
    // 20, to be over.
    EXPECT_EQ(guests_[0]->param_[game::GuestData::PARAM_FIRE], 10);
    // This press falls on frame 79, one too early to end the jumps.
    Step(*w, true);
    EXPECT_EQ(w->page_, 0);
    // The idle half is frame 80 and the press frame 81, which is accepted.
    Decide(*w);
    ASSERT_EQ(w->page_, 2) << "no special bonus: straight to the counters";
    // The fire is already in the guest's parameter when the jumps end; the raise is added on top
    // of it only at the payment.
    EXPECT_EQ(guests_[1]->param_[game::GuestData::PARAM_FIRE], fire[1]);
    // The counters run to their end; a decide then shows the message, another flushes it.
    int32_t frames = 0;
    while (w->effData_[SubForm::EFFDATA_STATE] != SubForm::EFFDATASTATE_6_FINISH && frames++ < 200)
        Step(*w);
    // One more frame without input shows that finished counters wait for a decide rather than
    // moving on by themselves.
    Step(*w);
    EXPECT_EQ(w->page_, 2);
    Decide(*w);
    ASSERT_EQ(w->page_, 3);
    Decide(*w);
    EXPECT_TRUE(w->textLay_->IsEnd());
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400) << "nothing paid before the last decide";
    // Taken just before the payment, so that the difference afterwards is the raise alone and not
    // the fire given earlier.
    const int32_t param1 = guests_[1]->param_[game::GuestData::PARAM_FIRE];
    Decide(*w);
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400 + a);
    EXPECT_EQ(facilities_[1]->GetDataParam(0), 100 + d);
    EXPECT_EQ(guests_[1]->param_[game::GuestData::PARAM_FIRE], param1 + raise[1]);
    EXPECT_EQ(guests_[2]->gameFavor_.at(1), 3);
    // Guest 0 started with this flag off, so the payment is what marks its first game room as
    // done.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(guests_[static_cast<size_t>(i)]->isJoinGameRoom_);
    EXPECT_FALSE(w->CheckUsable());
    // Shown again, it closes without paying twice.
    Decide(*w);
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400 + a);
    EXPECT_EQ(facilities_[1]->GetDataParam(0), 100 + d);
    EXPECT_EQ(guests_[1]->param_[game::GuestData::PARAM_FIRE], param1 + raise[1]);
}

TEST_F(EventResultsSetUpTest, WithoutInputTheJumpsEndAtFrameOneHundred) {
    SubForm w(SubForm::TYPE_VACATION_P2_CAP_FINISH);
    w.activityData_ = activities_[1].get();
    w.Init_eventCommon(w.type_);
    // Ninety-nine frames leave the window on its first page; the hundredth takes it to the
    // counters.
    for (int32_t f = 1; f < 100; ++f)
        Step(w);
    EXPECT_EQ(w.page_, 0);
    Step(w);
    EXPECT_EQ(w.page_, 2);
}

TEST_F(EventResultsSetUpTest, AFriendshipVacationSharesPointsTwiceFindsAnItemAndAnnouncesTheNewFriends) {
    game::ActivityData& plan = *activities_[3];
    // With this effect the rolled amount goes to the friend points between the participants.
    plan.vacationEffect_ = game::ActivityData::VAEFF_GUEST_GFRIEND;
    plan.effect_[game::ActivityData::EFFECTIDX_VALUE] = 4;
    // The number of the item to be found, expected again as getObjValue_ and as items_[2] in the
    // plan's list.
    plan.discoverDevelItem_ = {2};
    Event(117, u"", u"");
    // Guests 0 and 1 need little to befriend each other; guest 2 needs far more.
    guests_[0]->needFriendHeart_ = 3;
    guests_[1]->needFriendHeart_ = 3;
    // A new clerk among the participants shows two more results of the payment: clerkPopular_ goes
    // up by one and new_ is cleared.
    guests_[1]->new_ = true;
    guests_[1]->charaType_ = game::GuestData::CHARATYPE_CLERK;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_VACATION_P2_CAP_FINISH);
    game::FormManager::GetInstance()->Push(w);
    w->apdat_ = &app_;
    w->activityData_ = &plan;
    w->Init_eventCommon(w->type_);
    std::vector<int32_t> amounts;
    for (size_t k = 0; k < 3; ++k)
        amounts.push_back(Entry(*w, k)[2]);
    RunToMessage(*w);
    ASSERT_TRUE(Above(*w).empty()) << "nothing opens before the last decide";
    Decide(*w);

    // Each guest gave its own amount to each fellow, then one point more.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            if (i != j) {
                // Each direction has its own count, fed by the giver's roll. If guest 0 rolled 4
                // and guest 1 rolled 5, guest 0 holds 5 for guest 1 and guest 1 holds 6 for guest
                // 0.
                EXPECT_EQ(guests_[i]->goodFriend_[j], amounts[i] + 1) << i << "->" << j;
            }
    EXPECT_EQ(guests_[1]->clerkPopular_, 1);
    EXPECT_FALSE(guests_[1]->new_);
    // The friendship the vacation's own points made comes first, then the found item.
    const auto above = Above(*w);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0]->type_, SubForm::TYPE_BEFRIEND_ACTIVITY);
    // A new pair is announced by one window, the lower number first, not by one for each side.
    EXPECT_EQ(std::pair(above[0]->value1_, above[0]->value2_), std::pair(0, 1));
    EXPECT_EQ(above[1]->type_, SubForm::TYPE_GET_OBJ_FROM_CHARA);
    EXPECT_EQ(above[1]->getObjType_, SubForm::ITEMGETTYPE_ITEM);
    EXPECT_EQ(above[1]->getObjValue_, 2);
    ASSERT_NE(above[1]->guestData_, nullptr);
    // Which guest finds the item is left open; the window only has to show the same guest that it
    // names by number.
    EXPECT_EQ(above[1]->guestData_->id_, above[1]->getObjFromDataId_);
    EXPECT_EQ(plan.GetItemList_, (std::vector<game::ItemData*>{items_[2].get()}));
    // Both directions are marked as announced, while the pair with guest 2, still short of its
    // need, stays unmarked.
    EXPECT_TRUE(guests_[0]->goodFriend_appearWin_[1]);
    EXPECT_TRUE(guests_[1]->goodFriend_appearWin_[0]);
    EXPECT_FALSE(guests_[0]->goodFriend_appearWin_[2]);
}

TEST_F(EventResultsSetUpTest, AGameRoomOpensItsBonusWindowWithTheEntriesAndTheFifthFriendOpensItsWindow) {
    // Guest 0 has four friends announced already; befriending guest 1 makes the fifth.
    for (size_t other : {3u, 4u})
        guests_[0]->goodFriend_appearWin_[other] = true;
    // Entries 5 and 6 have to exist before they are set; with 3 and 4 they make the four friends.
    guests_[0]->goodFriend_appearWin_.resize(7, false);
    guests_[0]->goodFriend_appearWin_[5] = guests_[0]->goodFriend_appearWin_[6] = true;
    // A need of 1 on both sides is met by the few points a game room shares.
    guests_[0]->needFriendHeart_ = guests_[1]->needFriendHeart_ = 1;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_GAMEROOM2_FINISH);
    game::FormManager::GetInstance()->Push(w);
    w->apdat_ = &app_;
    w->Init_eventCommon(w->type_);
    RunToMessage(*w);
    Decide(*w);
    const auto above = Above(*w);
    std::vector<int32_t> types;
    for (const auto& a : above)
        types.push_back(a->type_);
    ASSERT_EQ(types, (std::vector<int32_t>{SubForm::TYPE_BEFRIEND_ACTIVITY, SubForm::TYPE_BEFRIEND5,
                                           SubForm::TYPE_GAMEROOM2_FINISH_BONUS}));
    // Guest 1 has just one friend now, so the fifth-friend window can only be about guest 0.
    EXPECT_EQ(above[1]->guestData_, guests_[0].get());
    ASSERT_EQ(above[2]->ary2.size(), 3u);
    // The bonus window works on the entries already rolled and does not roll new ones.
    EXPECT_EQ(*above[2]->ary2[1].NumbersValue(), *w->ary2[1].NumbersValue());
    // One participant alone makes no friendship.
    Store().activityCapList_.RemoveAllElements();
    Store().activityCapList_.Add(guests_[2].get());
    // A copy and not a reference, or the comparison below would hold whatever the call changed.
    const std::vector<int32_t> before = guests_[2]->goodFriend_;
    w->Update_friendData(SubForm::FRIENDMODE_VACATION);
    EXPECT_EQ(guests_[2]->goodFriend_, before);
}

/// One update with the decide key held down all frame (as a touch holds it), no press.
void HoldStep(SubForm& w) {
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    canvas->ClearKeyBuffer();
    // The key goes down without a click, which is what speeds up a show but does not answer a
    // window. It is released after the update so that the hold does not reach into a later Step.
    canvas->KeyDown(tfw::Canvas::KEY_SELECT, false);
    canvas->DecideKeyState();
    ++w.frame_;
    w.Update_eventCommon(w.type_);
    canvas->KeyUp(tfw::Canvas::KEY_SELECT);
}

TEST_F(EventResultsSetUpTest, ThePlanAndChallengeConfirmationsBackOutFreeOrGoOnTheirWay) {
    Event(7, u"", u"");
    Event(8, u"", u"");
    Event(66, u"", u"");
    game::ActivityData& plan = *activities_[1];
    plan.cost_ = 300;
    Money() = 1000;
    // Left flips to "back": the plan closes with nothing paid or changed.
    auto back = std::make_shared<SubForm>(SubForm::TYPE_APLAN_TOP_NEWVER_P2);
    game::FormManager::GetInstance()->Push(back);
    back->apdat_ = &app_;
    back->activityData_ = &plan;
    // Step can send only the select key, so the left key is fed by hand in the same order.
    tfw::Canvas::GetInstance()->ClearKeyBuffer();
    tfw::Canvas::GetInstance()->KeyClick(tfw::Canvas::KEY_LEFT);
    tfw::Canvas::GetInstance()->DecideKeyState();
    back->Update_eventCommon(back->type_);
    EXPECT_EQ(back->select_, 1);
    Decide(*back);
    EXPECT_FALSE(back->CheckUsable());
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(app_.eventNum_[66], 0);
    // "Go": the plan is prepared, told, paid as another expense, and the window closes.
    auto go = std::make_shared<SubForm>(SubForm::TYPE_APLAN_TOP_NEWVER_P2);
    game::FormManager::GetInstance()->Push(go);
    go->apdat_ = &app_;
    go->activityData_ = &plan;
    Decide(*go);
    // The going path leaves three marks to check: the plan's state, one telling of event 66 and
    // 1000 - 300 = 700 in money.
    EXPECT_EQ(plan.actState_, 2);
    EXPECT_EQ(app_.eventNum_[66], 1);
    EXPECT_EQ(Money(), 700);
    EXPECT_FALSE(go->CheckUsable());

    // The challenge costs hearts: short of them event 8 and the window stays; enough opens the
    // challengers' window with the challenge, still unpaid.
    game::HscData& hsc = *hscs_[0];
    hsc.joinCost_init_ = 3;
    // One heart short of the cost of 3; further down exactly 3 is enough, so the limit is
    // included.
    Store().heartNum_ = 2;
    auto challenge = std::make_shared<SubForm>(SubForm::TYPE_ASSO_CHALLENGE);
    game::FormManager::GetInstance()->Push(challenge);
    challenge->apdat_ = &app_;
    challenge->hscData_ = &hsc;
    Decide(*challenge);
    EXPECT_EQ(app_.eventNum_[8], 1);
    EXPECT_TRUE(challenge->CheckUsable());
    Store().heartNum_ = 3;
    Decide(*challenge);
    const auto above = Above(*challenge);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0]->type_, SubForm::TYPE_ASSO_CHALLENGE_P2);
    EXPECT_EQ(above[0]->hscData_, &hsc);
    // Opening the challengers' window takes no hearts yet.
    EXPECT_EQ(Store().heartNum_, 3);
}

TEST_F(EventResultsSetUpTest, AChallengeRunShowsThreePlaysFastWhileHeldThenPaysAndRaisesItsRankOnce) {
    Event(73, u"", u"");
    Event(74, u"", u"");
    Event(131, u"", u"");
    Event(219, u"", u"");
    game::HscData& hsc = *hscs_[0];
    hsc.game_ = 1;
    hsc.score_ = {90, 200, 400};
    // Given in reverse on purpose: Init turns the order round, so 2, 1, 0 becomes 0, 1, 2.
    Store().hscGuestAry_ = {2, 1, 0};
    auto w = std::make_shared<SubForm>(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER);
    game::FormManager::GetInstance()->Push(w);
    w->hscData_ = &hsc;
    w->Init();
    w->apdat_ = &app_;
    EXPECT_EQ(Store().hscGuestAry_, (std::array<int32_t, 3>{0, 1, 2})) << "the first plays last";
    // Nine numbers for each of the three plays; number 1 of each nine is the play's score.
    ASSERT_EQ(w->hscValue_.size(), 27u);
    // Written after Init, which fills the list. The sum of 120 passes 90 but not 200, so exactly
    // one rank is gained.
    for (size_t c = 0; c < 3; ++c)
        w->hscValue_[c * 9 + 1] = 40;  // 120 in all: above the first target
    // Held, the show runs three steps a frame (a tap holds the key for its frame too): 510 steps
    // in 170 frames; decides do nothing before.
    for (int32_t f = 0; f < 168; ++f)
        HoldStep(*w);
    // After 168 held frames the show is at step 504. The idle half of this decide adds 1 and the
    // press 3, giving 508, still short of 510.
    Decide(*w);
    EXPECT_EQ(w->page_, 0);
    // Three more steps pass 510 and end the show, so the next decide is the first that counts.
    HoldStep(*w);
    EXPECT_EQ(w->animeData_[SubForm::ANIME_STATE], SubForm::ANIMESTATE_FINISH);
    Decide(*w);
    ASSERT_EQ(w->page_, 1);
    EXPECT_EQ(w->textLay_->GetText().ToUtf8(), "やりました! ﾊｲｽｺｱ更新です!!");
    Decide(*w);  // the whole message
    Decide(*w);
    ASSERT_EQ(w->page_, 2);
    // Reached: events 73 and 74, the bonus window with the rank before the raise, one more success.
    EXPECT_EQ(app_.eventNum_[73], 1);
    EXPECT_EQ(app_.eventNum_[74], 1);
    const auto above = Above(*w);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0]->type_, SubForm::TYPE_ASSO_CHALLENGE_BONUS);
    // The bonus window opens before the rank is raised, so it carries the old rank 0.
    EXPECT_EQ(above[0]->value1_, 0);
    EXPECT_EQ(Store().hscAchieveNum_, 1);
    const int32_t a = w->effValue_[0][SubForm::EFFVALUE_ADD];
    EXPECT_GE(a, 3);
    EXPECT_LE(a, 7);
    // The bonus window and the success count come with page 2, but the rank and the points wait
    // for the decide that ends the counters.
    EXPECT_EQ(hsc.rank_, 0) << "the rank rises only when the counters are paid";
    for (int32_t f = 0; f < 200 && w->effData_[SubForm::EFFDATA_STATE] != SubForm::EFFDATASTATE_6_FINISH; ++f)
        Step(*w);
    Decide(*w);
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400 + a);
    EXPECT_EQ(hsc.rank_, 1);
    EXPECT_EQ(app_.eventNum_[219], 1);
    EXPECT_EQ(app_.eventNum_[131], 0);
    EXPECT_EQ(guests_[0]->gameFavor_[1], 1);
    Decide(*w);
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400 + a) << "paid once";
    EXPECT_EQ(hsc.rank_, 1);
}

TEST_F(EventResultsSetUpTest, AMissedChallengeKeepsTheShownScoresAsItsLastRecord) {
    Event(131, u"", u"");
    Event(219, u"", u"");
    game::HscData& hsc = *hscs_[0];
    hsc.game_ = 1;
    hsc.score_ = {500};
    auto w = std::make_shared<SubForm>(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER);
    game::FormManager::GetInstance()->Push(w);
    w->hscData_ = &hsc;
    w->Init();
    w->apdat_ = &app_;
    // 30 + 20 + 10 = 60, far below the only target of 500.
    const std::array<int32_t, 3> goals{30, 20, 10};
    for (size_t c = 0; c < 3; ++c)
        w->hscValue_[c * 9 + 1] = goals[c];
    // Without the key held each frame is one step, so the whole show takes 510 frames instead of
    // 170.
    for (int32_t f = 0; f < 510; ++f)
        Step(*w);
    for (int32_t f = 0; f < 300 && w->rewardGranted_ == false; ++f)
        Decide(*w);
    ASSERT_TRUE(w->rewardGranted_);
    // The sum of the scores shown is kept, while the rank does not move.
    EXPECT_EQ(hsc.priScore_, 60);
    EXPECT_EQ(hsc.rank_, 0);
    EXPECT_EQ(app_.eventNum_[131], 1);
    EXPECT_TRUE(Above(*w).empty()) << "no bonus window";
}

TEST_F(EventResultsSetUpTest, UnderTheDebugSwitchAGameRoomShowsEachSpecialBonusForItsTimeFirst) {
    // The switch is global, so it is on only while the window sets itself up and is cleared before
    // any other code can see it.
    game::MyConfig::DEBUG_GAMEROOM_SPBONUS = true;
    SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
    w.Init_eventCommon(w.type_);
    game::MyConfig::DEBUG_GAMEROOM_SPBONUS = false;
    // Six bonuses of five numbers each; the check below looks at the five of the second one.
    ASSERT_EQ(w.ary3.size(), 30u);
    EXPECT_EQ(std::vector<int32_t>(w.ary3.begin() + 5, w.ary3.begin() + 10),
              (std::vector<int32_t>{1, 3, 0, 1, 2}));
    EXPECT_EQ(w.GetGameRoomSpBonusAllTime(), 6 * 42);
    EXPECT_TRUE(SubForm::GetGameRoomSpBonusList(w.ary1).List().empty()) << "the switch is off again";
    EXPECT_EQ(w.ary3.size(), 30u) << "the window keeps its own copy";
    for (int32_t f = 1; f < 100; ++f)
        Step(w);
    Step(w);
    ASSERT_EQ(w.page_, 1);
    // 125 decides make 250 frames, still within 6 * 42 = 252, so pressing does not shorten the
    // bonuses. The next decide brings the 252nd frame and the counters.
    for (int32_t f = 1; f < 6 * 42 - 1; f += 2)
        Decide(w);
    EXPECT_EQ(w.page_, 1);
    Decide(w);
    EXPECT_EQ(w.page_, 2);
}

TEST_F(EventResultsSetUpTest, TheDevelopmentGainsAndThePlanPersonsAreSetUpFromTheStore) {
    auto& gains = game::BaseGameData::dParam;
    // The gains are shared by the whole program, so they are copied here and put back once the
    // window has been checked.
    const auto kept = gains;
    gains.fill(0);
    // The only gain that is not zero, hence a single entry, with the 12 as its fourth number.
    gains[game::BaseGameData::D_GENE00 + 7] = 12;  // gender 1 only
    SubForm devel(SubForm::TYPE_DEVEL_NV_ANIME);
    devel.Init_eventCommon(devel.type_);
    ASSERT_EQ(devel.ary2.size(), 1u);
    EXPECT_EQ(Entry(devel, 0), (std::vector<int32_t>{32, 1, 1, 12, 0, 0}));
    EXPECT_EQ(devel.animeData_, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_TRUE(devel.ary1.empty()) << "no clerks on the map";
    gains = kept;

    game::ActivityData& plan = *activities_[0];
    for (size_t i = 0; i < guests_.size(); ++i)
        guests_[i]->state_ = i == 4 ? game::GuestData::STATE_UNFINDED : game::GuestData::STATE_FINDED;
    // Guest 1 becomes a clerk and guest 4 is not found yet. Pattern 0 then shows three guests who
    // are not clerks, pattern 1 one clerk and pattern 2 nobody.
    guests_[1]->charaType_ = game::GuestData::CHARATYPE_CLERK;
    struct Case {
        int32_t pattern;
        size_t persons;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 1}, Case{2, 0}}) {
        plan.dispPattern_ = c.pattern;
        SubForm w(SubForm::TYPE_APLAN_TOP_NEWVER_P2);
        w.activityData_ = &plan;
        w.Init_eventCommon(w.type_);
        ASSERT_EQ(w.ary1.size(), c.persons) << c.pattern;
        for (const auto& e : w.ary1) {
            const game::GuestData* g = e.As<game::GuestData>();
            EXPECT_EQ(g->charaType_, c.pattern == 1 ? 1 : 0);
            EXPECT_NE(g->id_, 4) << "not found yet";
        }
    }
}

TEST_F(EventResultsSetUpTest, TheSecondCounterRowIsLabelledWithTheTitleItRaises) {
    Store().titles_.front()->name_ = tfw::String(u"Dance");
    facilities_[1]->icon_ = 4;
    SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
    w.Init_eventCommon(w.type_);
    windowtest::WindowRecorder g;
    w.Draw_effValue(g, w.type_);
    // Only drawn texts are picked from the recording, and there must be exactly one: the title's
    // name followed by the label of the development points.
    EXPECT_EQ(g.With("text"), (windowtest::Lines{"text 'Dance 開発P' @43,187 a17"}));
}

}  // namespace
}  // namespace shelltest
