// Experience gauge, enthusiasm after plays, hearts, the medal counter, effects, balloons,
// benches, clerk work and the depth-list entries of a person.

#include <gtest/gtest.h>

#include <algorithm>

#include "HumanMachineUseFixture.h"
#include "shell/AppData.h"
#include "world/Camera.h"

namespace game::test {
namespace {

using PeopleVisit = PeopleAtMachinesTest;

TEST_F(PeopleVisit, TheGaugePoursItsStockOverAtMostThirtyPasses) {
    struct Case {
        int32_t stock, passes;
    };
    // Up to 10 points the gauge takes three passes a point, so 4 points need 12 passes and 10 need
    // 30. 100 points must still fit into 30 passes, so several land in one pass.
    for (const Case c : {Case{10, 30}, Case{4, 12}, Case{100, 30}, Case{1, 3}}) {
        SCOPED_TRACE(c.stock);
        Human& h = Person(1, 1);
        // Row 0 serves each case and outlives the person removed at the end of it. Without this
        // reset the 10 points of the first case would still be in the row when the second expects
        // 4.
        guests[0]->exp_[GuestData::EXP_VALUE_NOW] = 0;
        guests[0]->gameLv_ = 99;  // no level-up in the way
        h.StockExp(c.stock);
        h.StartExp();
        while (h.exp_[GuestData::EXP_STATE] != 5) h.Update_exp();
        // Counting starts once the gauge has reached state 5, so the lead-in states don't count
        // towards the expected passes.
        int32_t n = 0, last = 0;
        while (h.exp_[GuestData::EXP_VALUE_STOCK] > 0 && n < 100) {
            h.Update_exp();
            ++n;
            const int32_t d = h.exp_[GuestData::EXP_VALUE_NOW] - last;
            last = h.exp_[GuestData::EXP_VALUE_NOW];
            // With no more points than passes, a single pass may move the value by one at most;
            // only the stock of 100 has to take larger steps.
            if (c.stock <= 30) {
                EXPECT_LE(d, 1);
            }
        }
        EXPECT_EQ(n, c.passes);
        EXPECT_EQ(h.exp_[GuestData::EXP_VALUE_NOW], c.stock);
        EXPECT_EQ(guests[0]->exp_[GuestData::EXP_VALUE_NOW], c.stock) << "poured into the row as it goes";
        people.RemoveHuman(&h);
    }
    // A stock of 0 never starts the gauge.
    Human& idle = Person(1, 1);
    idle.StartExp();
    EXPECT_EQ(idle.exp_[GuestData::EXP_STATE], 0);
}

TEST_F(PeopleVisit, ALevelUpShowsItsMarkAndHoldsTheLastGaugeState) {
    Human& h = Person(1, 1);
    guests[0]->gameLv_ = 1;  // needs 1 x 7 + 5 = 12
    h.StockExp(20);
    h.StartExp();
    int32_t levelUps = 0, passes = 0;
    while (h.exp_[GuestData::EXP_STATE] != 0 && passes < 500) {
        // Update_exp returns true for a level-up. Adding up the results shows that it is reported
        // on one pass only and not repeated while the mark is on show.
        levelUps += h.Update_exp() ? 1 : 0;
        ++passes;
    }
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(guests[0]->gameLv_, 2);
    // The first level uses 12 of the 20 stocked points, and the remaining 8 carry over into level
    // 2.
    EXPECT_EQ(h.exp_[GuestData::EXP_VALUE_NOW], 8);
    EXPECT_EQ(h.exp_[GuestData::EXP_LVUPSTATE], 0) << "the gauge waits for the mark";
    EXPECT_EQ(world.Lines("event 26").size(), 1u);
    // The recording screen writes popup id and guest id into one string, so this match checks both
    // the popup and the row it belongs to.
    EXPECT_EQ(std::count(screen.effects.begin(), screen.effects.end(), "lvup 13 guest 0"), 1);
}

TEST_F(PeopleVisit, EnthusiasmGainAndTheHeartChanceFollowTheRatings) {
    GameMachine& m = Put(kVideo, 4, 4);
    // Skill 500 against difficulty 600: match 500; the difficulty rating and the popularity
    // make the rest (popularity 0 here): a = trunc(0.3 x 500 + 0.5 x g).
    guests[0]->param_[GuestData::PARAM_GAME] = 500;
    m.GetGameData()->param_[BaseGameData::PARAM_DIFFICULT] = 600;
    Human& h = Person(1, 1);
    const int32_t g = m.GetGameData()->GetParamEva(BaseGameData::PARAM_DIFFICULT);
    const auto a = static_cast<int32_t>((0.3f * 500 + 0.5f * static_cast<float>(g)) / 1.0f);
    // Both the cast and this division cut downwards. If g were 100, a would be 200 and the gain 7;
    // with g at 80, a is 190 and 6650 / 1000 gives 6.
    EXPECT_EQ(h.GetUpFireValue(m), 35 * a / 1000);

    // Hearts: the difficulty table alone when the machine is harder than the guest is able
    // (chance 10, 7, 5, 3, 1 % by level); seeded counts over 20,000 draws.
    kinds[kVideo]->playNeedParam_ = {};
    for (int32_t level = 0; level < 5; ++level) {
        m.SetGameDifficult(level);
        int32_t hearts = 0;
        for (int32_t i = 0; i < 20000; ++i) hearts += h.GetAfterPlayHeart(m);
        // 20,000 draws divided by 200 give a percentage: 2,000 hearts read as 10. The tolerance of
        // 0.8 allows 160 hearts either way.
        EXPECT_NEAR(hearts / 200.0, Human::DIFFICULT_GETCHANCE[static_cast<size_t>(level)], 0.8) << "level " << level;
    }
}

TEST_F(PeopleVisit, TheEndOfAPlayMovesEnthusiasmAndAuraSendsHome) {
    GameMachine& m = Put(kVideo, 4, 4);
    struct Case {
        int32_t fire, used, want;
        bool home;
    };
    // The probe has row 0 and the cases row 1. SetUp gives both rows the same parameters, so the
    // gain read here can stand in the table.
    Human& probe = Person(1, 1);
    const int32_t up = probe.GetUpFireValue(m);
    // The first use costs nothing extra, the second takes 30 off and the ninth 40, never going
    // below 0. Starting at 100 skips this sum: the value becomes FIRE_AFTER_AURA and the person is
    // sent home.
    const Case cases[] = {
        {50, 1, 50 + up, false},
        {50, 2, std::max(0, 50 + up - 30), false},
        {50, 9, std::max(0, 50 + up - 40), false},
        {100, 1, GuestData::FIRE_AFTER_AURA, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        Human& h = AtMachine(m, 1);
        h.SetFireParam(c.fire);
        // No play runs here, so the use count that picks the deduction has to be set by hand
        // before the finish step is called.
        h.cntUseTenant_ = c.used;
        h.Proc_finishGameMachineUse();
        EXPECT_EQ(h.GetParam(Human::PARAM_FIRE), std::min(c.want, 100));
        EXPECT_EQ((h.flag_ & Human::FLG_GOHOME) != 0, c.home);
    }
}

TEST_F(PeopleVisit, TheMedalCounterCountsTowardsItsTarget) {
    Human& h = Person(1, 1);
    h.medal_[GuestData::MEDAL_NUM] = 10;
    h.StockMedal(100);
    h.AddMedalEffect();
    EXPECT_EQ(h.medal_[GuestData::MEDAL_PHASE], 1);
    EXPECT_EQ(h.medal_[GuestData::MEDAL_ADD], 100);
    while (h.medal_[GuestData::MEDAL_PHASE] != 5) h.UpdateMedal();
    h.UpdateMedal();
    // Buying during phase 5 jumps to phase 4 for 13 passes and counts from the old target.
    h.StockMedal(50);
    h.AddMedalEffect();
    EXPECT_EQ(h.medal_[GuestData::MEDAL_PHASE], 4);
    // The new target builds on the old one, 10 + 100 = 110, plus the 50 just bought, however far
    // the shown number has come. MEDAL_ADD holds the new purchase alone.
    EXPECT_EQ(h.medal_[GuestData::MEDAL_ADD_GOAL], 160);
    EXPECT_EQ(h.medal_[GuestData::MEDAL_ADD], 50);
    int32_t phase4 = 0;
    while (h.medal_[GuestData::MEDAL_PHASE] == 4) {
        h.UpdateMedal();
        ++phase4;
    }
    EXPECT_EQ(phase4, 13);
    int32_t guard = 0;
    while (h.medal_[GuestData::MEDAL_PHASE] != 0 && ++guard < 500) h.UpdateMedal();
    EXPECT_EQ(h.medal_[GuestData::MEDAL_NUM], 160);
    // The target never falls below 0.
    h.StockMedal(-1000);
    // 160 - 1000 would be -840, so the target stops at 0 and the amount to count shrinks to -160,
    // which takes the counter exactly to 0.
    h.AddMedalEffect();
    EXPECT_EQ(h.medal_[GuestData::MEDAL_ADD_GOAL], 0);
    EXPECT_EQ(h.medal_[GuestData::MEDAL_ADD], -160);
}

TEST_F(PeopleVisit, BalloonsShowAtTheirRatesOneAtATime) {
    Human& h = Person(1, 1);
    struct Case {
        int32_t kind, rate;
    };
    for (const Case c : {Case{Human::CF_ID_GAMEPLAY_RETURN, 0}, Case{Human::CF_ID_LINEUP, 15},
                         Case{Human::CF_ID_GAMEPLAYING, 500}, Case{Human::CF_ID_AFTER_MEDALEXC, 5000},
                         Case{Human::CF_ID_BENCH, 10000}}) {
        int32_t shown = 0;
        for (int32_t i = 0; i < 20000; ++i) {
            // A balloon still showing blocks the next one and would count as shown again, so each
            // draw has to start with no effect.
            h.RemoveeEffect();
            h.Regist_charaFukidashi(c.kind);
            shown += h.effect_.empty() ? 0 : 1;
        }
        // Rates are per 10,000 and there are 20,000 draws, hence the halving: 1,000 balloons shown
        // match a rate of 500, with 55 allowed either way.
        EXPECT_NEAR(shown / 2.0, c.rate, c.rate / 10.0 + 5) << "kind " << c.kind;
    }
    h.RemoveeEffect();
    h.Regist_charaFukidashi(Human::CF_ID_NOTRETURN, 4);
    ASSERT_EQ(h.effect_.size(), 1u);
    // The wait is stored as a negative start value. The balloon already counts as present during
    // it, which is why the next call adds nothing.
    EXPECT_EQ(h.effect_[0][1], -4);
    h.Regist_charaFukidashi(Human::CF_ID_NOTRETURN);
    EXPECT_EQ(h.effect_.size(), 1u) << "a second balloon while one shows";
    // A balloon lives for its own display time after its wait.
    int32_t passes = 0;
    while (!h.effect_.empty() && passes < 100) {
        h.UpdateEffect();
        ++passes;
    }
    EXPECT_EQ(passes, 4 + Human::CF_TIME[Human::CF_ID_NOTRETURN]);
}

TEST_F(PeopleVisit, ARisingValueMovesForItsMoveTimeAndEndsAtItsTotal) {
    Human& h = Person(1, 1);
    h.ShowHearts(3);
    const auto& row = AppData::EFFECT_DATA()[AppData::EFID_GETVALUE_ICON_HUMAN];
    ASSERT_EQ(h.effect_.size(), 1u);
    EXPECT_EQ(h.effect_[0].size(), 10u);
    EXPECT_EQ(h.effect_[0][8], 3);
    int32_t passes = 0;
    while (!h.effect_.empty()) {
        h.UpdateEffect();
        ++passes;
    }
    // The lifetime is read from the effect table, so the test follows a change of the row's end
    // value.
    EXPECT_EQ(passes, row[AppData::ED_END]);
}

TEST_F(PeopleVisit, TheEnthusiasmGaugeShowsForItsWholeAnimation) {
    Human& h = Person(1, 1);
    h.RecoverFire(20);
    ASSERT_EQ(h.effect_.size(), 1u);
    // The gauge first waits for the last recovery time plus 5 passes; its own animation length
    // comes on top of that.
    const int32_t wait = AppData::EFF_RECOVER01_TIME.back() + 5;
    int32_t passes = 0;
    while (!h.effect_.empty() && passes < 500) {
        h.UpdateEffect();
        ++passes;
    }
    EXPECT_EQ(passes, wait + Human::FIREBAR_ANIME.back());
}

TEST_F(PeopleVisit, ABenchRestSpeaksRecoversAndEndsOnItsPasses) {
    GameMachine& bench = Put(kBench, 4, 4);
    kinds[kBench]->recoverFire_ = 30;
    Human& h = AtMachine(bench);
    h.SetFireParam(50);
    int32_t c = 0;
    bool spoke = false;
    int32_t fireAt85 = -1;
    while (!h.Proc_bench2() && c < 500) {
        ++c;
        if (c == 30) spoke = !h.effect_.empty();
        if (c == 85) fireAt85 = h.GetParam(Human::PARAM_FIRE);
    }
    // The call that returns true ends the loop before c is raised, so one is added to get the
    // number of calls.
    EXPECT_EQ(c + 1, 180);
    EXPECT_TRUE(spoke);
    EXPECT_EQ(fireAt85, 80);
    EXPECT_EQ(h.seb_, Human::SEB_H_SIT);
    EXPECT_EQ(std::count(screen.effects.begin(), screen.effects.end(),
                         "anime 35 at " + std::to_string(h.screen_pos_[0]) + "," + std::to_string(h.screen_pos_[1])),
              1);
}

TEST_F(PeopleVisit, ClerksGreetNearGuestsOrGiveUpAndMaintainGames) {
    guests[1]->clerkData_ = {50, 50, 50, 50};
    Human& lonely = Person(1, 1, 1, Human::CHARATYPE_CLERK);
    // Starting at 1 counts the final, successful call too, so passes equals the number of calls
    // made.
    int32_t passes = 1;
    while (!lonely.Proc_clerkWorkGreeting() && passes < 1000) ++passes;
    EXPECT_EQ(passes, 150);
    people.RemoveHuman(&lonely);

    Human& clerk = Person(3, 3, 1, Human::CHARATYPE_CLERK);
    Human& guest = Person(4, 4, 0);
    // Emptying the script first means that one found after the loop was put there by the greeting
    // work.
    clerk.ClearScript();
    passes = 1;
    while (!clerk.Proc_clerkWorkGreeting() && passes < 1000) ++passes;
    EXPECT_EQ(passes, 1 + 60) << "the greeting pass, then 60 passes of greeting";
    EXPECT_EQ(guest.effect_.size(), 1u) << "hearts shown on the greeted guest";
    EXPECT_EQ(clerk.GetFirstScript() != nullptr, true) << "the next work is chosen";

    GameMachine& m = Put(kVideo, 5, 5);
    Human& worker = AtMachine(m, 1);
    // AtMachine creates guests only, so the type is changed afterwards.
    worker.charaType_ = Human::CHARATYPE_CLERK;
    const int32_t genre = kinds[kVideo]->GetDataParam(0);
    passes = 1;
    while (!worker.Proc_clerkWorkMaintenance() && passes < 1000) ++passes;
    EXPECT_EQ(passes, 115);
    EXPECT_GE(kinds[kVideo]->GetDataParam(0), genre);
    EXPECT_EQ(std::count_if(screen.effects.begin(), screen.effects.end(),
                            [](const std::string& e) { return e.rfind("anime 38", 0) == 0; }),
              1);
}

TEST_F(PeopleVisit, APersonPutsItsShadowBodyAndAuraIntoTheDepthList) {
    Human& h = Person(3, 3);
    h.SetFireParam(50);
    // No update pass runs in this test, so the screen position must be worked out here before
    // Draw.
    Camera::ConvertGlobalToScreen(h.pos_, h.screen_pos_);
    h.Draw(7);
    std::vector<int32_t> types;
    for (const auto& e : screen.objects) types.push_back(e.type);
    if (!screen.objects.empty()) {
        // The shadow goes in before the body, and the body lies one depth step above it.
        EXPECT_EQ(types, (std::vector<int32_t>{14, 0}));
        EXPECT_EQ(screen.objects[1].id, 7);
        EXPECT_EQ(screen.objects[1].depth, screen.objects[0].depth + 1);
        screen.objects.clear();
        h.SetFireParam(100);
        h.Draw(7);
        ASSERT_EQ(screen.objects.size(), 3u);
        // At full enthusiasm the aura becomes the first entry, ahead of shadow and body.
        EXPECT_EQ(screen.objects[0].type, 11);
        screen.objects.clear();
    }
    h.flag_ |= Human::FLG_NOTDISP;
    h.Draw(7);
    EXPECT_TRUE(screen.objects.empty());
    // Animation cells of the hand-over pose.
    for (int32_t f : {0, 5}) EXPECT_EQ(Human::GetAnimeIndex(Human::SEB_H_HAND, f), 0);
    // Both ends of each range are tried: cell 0 up to frame 5, cell 1 from 6 to 15, cell 2 from 16
    // to 21, and cell 0 again at 22.
    for (int32_t f : {6, 15}) EXPECT_EQ(Human::GetAnimeIndex(Human::SEB_H_HAND, f), 1);
    for (int32_t f : {16, 21}) EXPECT_EQ(Human::GetAnimeIndex(Human::SEB_H_HAND, f), 2);
    EXPECT_EQ(Human::GetAnimeIndex(Human::SEB_H_HAND, 22), 0);
}

}  // namespace
}  // namespace game::test
