/*
 * Drives single people through their state changes and command scripts, and checks the choice of
 * passer-by looks and of free ids. The script tests queue commands with the AddCommand calls and
 * then call Script once per pass, which runs commands from the front until one needs more time.
 * What a pass did is read from the person's flags, pose, position and remaining script. Tests that
 * need guest rows bind their own GameTables for their scope. The place where new commands go
 * depends on insertScriptIndex_, which a pass sets to -1.
 */
#include <gtest/gtest.h>

#include "HumanFixture.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "store/GameMachineTables.h"

namespace game::test {
namespace {

TEST(HumanStateTest, ANewPersonStartsEmpty) {
    Human h;
    h.Init(Human::CHARATYPE_GUEST, 7, 3);
    EXPECT_TRUE(h.script_.empty());
    EXPECT_EQ(h.state_, 0);
    EXPECT_EQ(h.flag_, Human::FLG_ANIME);
    EXPECT_EQ(h.insertScriptIndex_, 0);
    EXPECT_EQ(h.uid_, 7);
    EXPECT_EQ(h.charaDataId_, 3);
    EXPECT_EQ(h.gp_, (std::array<int32_t, Human::GP_MAX>{}));
    EXPECT_EQ(h.medal_, (std::array<int32_t, Human::MEDAL_MAX>{}));
}

TEST(HumanStateTest, OnlyTheWalkingStateClearsThePose) {
    Human h;
    h.seb_ = Human::SEB_H_SIT;
    h.sebCnt_ = 9;
    h.ChangeState(Human::STATE_USE_GAMEMACHINE);
    EXPECT_EQ(h.seb_, Human::SEB_H_SIT);
    h.ChangeState(Human::STATE_GOTENANT);
    EXPECT_EQ(h.seb_, 0);
    EXPECT_EQ(h.sebCnt_, 0);
}

// A row qualifies when it carries FLAG_PASSER_OK, or when it is found and not a clerk. The ids
// equal the row positions, so of the four rows only 2 and 3 may be drawn.
TEST(HumanStateTest, PasserByLooksComeFromQualifyingRowsOrThePasserRow) {
    RowList<GuestData> rows;
    auto add = [&](int32_t flag, int32_t state, int32_t type) {
        auto r = std::make_unique<GuestData>();
        r->id_ = static_cast<int32_t>(rows.size());
        r->flag_ = flag;
        r->state_ = state;
        r->charaType_ = type;
        rows.push_back(std::move(r));
    };
    add(0, GuestData::STATE_FINDED, GuestData::CHARATYPE_CLERK);  // found clerk: never
    add(0, GuestData::STATE_UNFINDED, 0);                         // not found: never
    add(GuestData::FLAG_PASSER_OK, 0, 0);                         // flagged: yes
    add(0, GuestData::STATE_FINDED, 0);                           // found guest: yes
    GameTables tables;
    tables.guestData_ = &rows;
    ScopedGameTables bound(tables);
    SeededRandom seed(5);
    for (int i = 0; i < 20; ++i) {
        Human h;
        h.Init(Human::CHARATYPE_PASSER, 0, 0);
        EXPECT_TRUE(h.passerGuestDataId_ == 2 || h.passerGuestDataId_ == 3) << h.passerGuestDataId_;
    }
    // With nobody qualifying nothing is drawn: the passer row's own looks.
    rows[2]->flag_ = 0;
    rows[3]->state_ = 0;
    // The fields were set directly, so the change has to be announced before the next Init;
    // otherwise rows 2 and 3 could still count as qualifying.
    GuestData::NoteAppearChange();  // written past the rows' own calls
    // passerData_ is static and shared with other tests, so it is put back right after Init.
    GuestData* before = GuestData::passerData_;
    GuestData::passerData_ = rows[1].get();
    // The draw counter must stay the same: with no candidates, Init may not use up a random
    // number, which would shift all later draws of a seeded run.
    const uint64_t draws = GameUtil::RandomCount();
    Human h;
    h.Init(Human::CHARATYPE_PASSER, 0, 0);
    GuestData::passerData_ = before;
    EXPECT_EQ(GameUtil::RandomCount(), draws);
    EXPECT_EQ(h.passerGuestDataId_, 1);
}

// The person keeps only the row's id, and Update must give the gender of whatever row now stands
// there. Each step changes the row in another way and expects the new gender after one Update.
TEST(HumanStateTest, APasserByGenderFollowsItsBorrowedRow) {
    RowList<GuestData> rows;
    for (int i = 0; i < 2; ++i) rows.push_back(std::make_unique<GuestData>());
    GameTables tables;
    tables.guestData_ = &rows;
    ScopedGameTables bound(tables);
    Human h;
    h.Init(Human::CHARATYPE_PASSER, 0, 0);
    h.passerGuestDataId_ = 1;
    h.Update();
    EXPECT_EQ(h.gender_, GuestData::GENDER_MALE);
    // The game info, a row put in its place, a row assigned over it and another list.
    rows[1]->SetGameInfo(tfw::String(u"a"), 0, 0, GuestData::GENDER_WOMAN, 0);
    h.Update();
    EXPECT_EQ(h.gender_, GuestData::GENDER_WOMAN);
    // The old row is destroyed here, so nothing remembered from the earlier Update may still point
    // to it.
    rows[1] = std::make_unique<GuestData>();
    h.Update();
    EXPECT_EQ(h.gender_, GuestData::GENDER_MALE);
    GuestData woman;
    woman.SetGameInfo(tfw::String(u"b"), 0, 0, GuestData::GENDER_WOMAN, 0);
    *rows[1] = woman;
    h.Update();
    EXPECT_EQ(h.gender_, GuestData::GENDER_WOMAN);
    RowList<GuestData> other;
    for (int i = 0; i < 2; ++i) other.push_back(std::make_unique<GuestData>());
    tables.guestData_ = &other;
    ScopedGameTables rebound(tables);
    h.Update();
    EXPECT_EQ(h.gender_, GuestData::GENDER_MALE);
}

TEST(HumanStateTest, UniqueIdIsTheSmallestFreeOne) {
    HumanWorld world;
    for (int32_t id : {0, 1, 3}) {
        auto h = std::make_unique<Human>();
        h->uid_ = id;
        world.AddHuman(std::move(h));
    }
    EXPECT_EQ(Human::GetHumanUniqueId(world), 2);
}

TEST(HumanStateTest, UniqueIdIsTheSmallestFreeOneInCrowdsOfEverySize) {
    // Crowds beyond the marks kept on the stack, and ids the marks cannot hold.
    struct Case {
        const char* what;
        int32_t count;
        int32_t skip;  // an id from 0 nobody takes, or -1
        std::vector<int32_t> extra;
        int32_t free;
    };
    // Among n people the smallest free id lies between 0 and n, so ids outside that range cannot
    // change the answer. In the third case seven people hold 0, 1, 2 and four such ids, and 3 is
    // free. In the last case the second holder of 5 must not hide the gap at 17.
    const std::vector<Case> cases = {
        {"nobody", 0, -1, {}, 0},
        {"every id below the count", 5, -1, {}, 5},
        {"ids out of range beside them", 3, -1, {-1, -7, 4096, 2147483647}, 3},
        {"a gap in a crowd beyond the stack's marks", 300, 299, {}, 299},
        {"a full crowd beyond the stack's marks", 400, -1, {}, 400},
        {"a shared id in a large crowd", 300, 17, {5}, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HumanWorld world;
        auto add = [&](int32_t id) {
            auto h = std::make_unique<Human>();
            h->uid_ = id;
            world.AddHuman(std::move(h));
        };
        for (int32_t id = 0; id < c.count; ++id)
            if (id != c.skip) add(id);
        for (int32_t id : c.extra)
            add(id);
        EXPECT_EQ(world.LowestFreeUid(), c.free);
    }
}

// The pass that starts the wait already counts, so a wait of 2 frees the next command in pass 2.
// Waits of 0 and 1 both end within the first pass.
TEST(HumanScriptTest, AWaitOfNLetsTheNextCommandRunInItsNthPass) {
    struct Case {
        int32_t n;
        int32_t passes;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
        Human h;
        h.AddCommandWait(c.n, false);
        h.AddCommandFlagOn(Human::FLG_AURA);
        int32_t pass = 0;
        while ((h.flag_ & Human::FLG_AURA) == 0 && pass < 10) {
            h.Script();
            ++pass;
        }
        EXPECT_EQ(pass, c.passes) << "wait " << c.n;
        // The flag is checked after the wait has ended, so a wait added with false leaves the
        // person hidden.
        EXPECT_NE(h.flag_ & Human::FLG_NOTDISP, 0) << "a hidden wait hides";
    }
}

TEST(HumanScriptTest, CommandsThatFinishAtOnceAllRunInOnePassUpToALongOne) {
    Human h;
    h.state_ = 2;
    h.seb_ = 5;
    // This has to stand before the pose command, because changing to state 0 would wipe out the
    // glad pose.
    h.AddCommandChangeState(0);  // also resets the pose
    h.AddCommandChangeSeb(Human::SEB_H_GLAD);
    h.AddCommandSetJAMPGLADVY();
    h.AddCommandChangeDirect(3);
    h.AddCommandWait(3);
    h.AddCommandFlag(99);
    EXPECT_FALSE(h.Script());
    EXPECT_EQ(h.state_, 0);
    EXPECT_EQ(h.seb_, Human::SEB_H_GLAD);
    EXPECT_EQ(h.direct_, 3);
    EXPECT_GT(h.v_.GetY(), 0.0f);
    EXPECT_LT(h.ay_, 0.0f);
    ASSERT_EQ(h.script_.size(), 2u);
    // The wait of 3 has used one pass and stays in front with 2 left. The flag command behind it
    // has not run.
    EXPECT_EQ(h.script_[0], (Human::Script_t{Human::SCR_WAIT, 2, 0}));
    EXPECT_EQ(h.insertScriptIndex_, -1);
}

TEST(HumanScriptTest, ChangeStateZeroResetsThePoseToWalking) {
    Human h;
    h.seb_ = Human::SEB_H_TATI;
    h.AddCommandChangeState(0);
    h.Script();
    EXPECT_EQ(h.seb_, Human::SEB_H_WALK);
}

// While the index is not -1, commands go in at that place and still keep the order in which they
// were added. After a pass they go to the end.
TEST(HumanScriptTest, HeadInsertionKeepsOrderUntilTheRunnerHasRun) {
    Human h;  // a new person inserts at the head
    h.AddCommandWait(5);
    h.AddCommandFlagOn(1);
    h.AddCommandFlagOn(2);
    ASSERT_EQ(h.script_.size(), 3u);
    EXPECT_EQ(h.script_[0][0], Human::SCR_WAIT);
    EXPECT_EQ(h.script_[1], (Human::Script_t{Human::SCR_FLAG_ON, 1}));
    EXPECT_EQ(h.script_[2], (Human::Script_t{Human::SCR_FLAG_ON, 2}));
    h.Script();  // the wait runs and stops the pass; later commands are appended
    h.AddCommandFlagOn(4);
    EXPECT_EQ(h.script_.back(), (Human::Script_t{Human::SCR_FLAG_ON, 4}));
    // A crane win puts its commands in front of the running one.
    h.insertScriptIndex_ = 0;
    h.AddCommandChangeSeb(Human::SEB_H_GLAD);
    h.AddCommandSetJAMPGLADVY();
    h.insertScriptIndex_ = -1;
    EXPECT_EQ(h.script_[0][0], Human::SCR_CHANGE_SEB);
    EXPECT_EQ(h.script_[1][0], Human::SCR_JAMPGLADVY);
    EXPECT_EQ(h.script_[2][0], Human::SCR_WAIT);
}

// A code the runner does not know is neither removed nor skipped, so the command behind it never
// gets its turn. ClearScript is what gets the person out of this.
TEST(HumanScriptTest, AnUnknownCodeBlocksTheScriptUntilCleared) {
    Human h;
    h.insertScriptIndex_ = -1;
    h.AddCommand({77, 1, 2});
    h.AddCommandFlagOn(Human::FLG_AURA);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(h.Script());
    EXPECT_EQ(h.script_.size(), 2u);
    EXPECT_EQ(h.flag_ & Human::FLG_AURA, 0);
    h.ClearScript();
    EXPECT_FALSE(h.Script());
}

// True tells the caller that the person is finished. The pass stops at this command, so the aura
// command behind it does not run.
TEST(HumanScriptTest, ReturnTownEndsThePassReportingThePersonDone) {
    Human h;
    h.AddCommandReturnTown();
    h.AddCommandFlagOn(Human::FLG_AURA);
    EXPECT_TRUE(h.Script());
    EXPECT_EQ(h.flag_ & Human::FLG_AURA, 0);
    EXPECT_EQ(h.script_.size(), 1u);
}

TEST(HumanScriptTest, MoveGoalPosFinishesOnlyExactlyOnThePoint) {
    Human h;
    h.pos_.Set(0, 0, 0);
    h.AddCommandMoveGoalPos(20, 0);
    int32_t passes = 0;
    while (!h.script_.empty() && passes < 10) {
        h.Script();
        ++passes;
    }
    // After two steps of 6.7 the remaining 6.6 is shorter than a step, so the person is set on the
    // goal and the command leaves the script in that same pass. This is why the exact float
    // comparisons below hold.
    EXPECT_EQ(passes, 3);  // 6.7, 13.4, then snapped onto 20
    EXPECT_EQ(h.pos_.GetX(), 20.0f);
    EXPECT_EQ(h.pos_.GetZ(), 0.0f);
}

TEST(HumanScriptTest, TheJumpRisesToAboutItsHeightAndLands) {
    Human h;
    h.AddCommandSetJAMPGLADVY();
    h.Script();
    float top = 0;
    int32_t passes = 0;
    // Script only sets the speed and the acceleration, so the loop does the moving. The height is
    // tested after the move because the jump starts at 0.
    do {
        h.v_.SetY(h.v_.GetY() + h.ay_);
        h.pos_.SetY(h.pos_.GetY() + h.v_.GetY());
        top = std::max(top, h.pos_.GetY());
        ++passes;
    } while (h.pos_.GetY() > 0 && passes < 100);
    const int32_t t = GameMachineTables::UFO_GET_GLADJUMP_TIME;
    // Speed changes before height in each pass, so the stepped jump peaks a little lower and lands
    // about one pass earlier than a smooth curve. The tolerances allow for that.
    EXPECT_NEAR(top, static_cast<float>(GameMachineTables::UFO_GET_GLADJUMP_HEIGHT), 3.0f);
    EXPECT_NEAR(passes, t, 2);
}

}  // namespace
}  // namespace game::test
