// The window animation states: each type's timing table run to its finished state, a finished
// record that stays finished, states the table does not reach, and the challenge run's shown
// scores counting up to their targets.

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "windows/SubForm.h"
#include "windows/WindowList.h"

namespace {

using game::SubForm;

/// Steps until the record reports finished; the number of steps it took (0 when it never did).
int32_t StepsToFinish(SubForm& w, int32_t limit = 2000) {
    for (int32_t n = 1; n <= limit; ++n)
        if (w.Update_anime(w.type_)) return n;
    return 0;
}

TEST(WindowAnimeTest, EachTypeFinishesOnTheSumOfItsTableAndStaysFinished) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {SubForm::TYPE_DEVEL_NV_ANIME, 90},      {SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, 510},
        {SubForm::TYPE_GETGUEST_CAP_FINISH, 75}, {SubForm::TYPE_GETGUEST_POPULAR_BUILD, 75},
        {SubForm::TYPE_BEFRIEND_ACTIVITY, 125},
    };
    for (const auto& [type, steps] : cases) {
        SCOPED_TRACE(type);
        SubForm w(type);
        w.Init_anime(type);
        const auto table = SubForm::AnimeTable(type);
        EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0), steps);
        // Each state is current for its own number of steps.
        std::vector<int32_t> seen;
        int32_t n = 0;
        bool done = false;
        while (!done && n < 2000) {
            const int32_t before = w.animeData_[SubForm::ANIME_STATE];
            if (seen.empty() || seen.back() != before) seen.push_back(before);
            done = w.Update_anime(type);
            ++n;
            if (n == steps - 1) {
                EXPECT_FALSE(done) << "one step before the end";
            }
        }
        EXPECT_EQ(n, steps);
        EXPECT_EQ(seen.size(), table.size());
        EXPECT_EQ(w.animeData_[SubForm::ANIME_STATE], SubForm::ANIMESTATE_FINISH);
        // The finishing step leaves the last state's steps counted, and later steps change nothing.
        const int32_t count = w.animeData_[SubForm::ANIME_STATECNT];
        EXPECT_EQ(count, table.back());
        EXPECT_TRUE(w.Update_anime(type));
        EXPECT_EQ(w.animeData_[SubForm::ANIME_STATECNT], count);
    }
}

TEST(WindowAnimeTest, StatesOutsideTheTableFinishAtOnceAndAChangedStateStartsItsCountAgain) {
    SubForm w(SubForm::TYPE_GETGUEST_CAP_FINISH);
    w.Init_anime(w.type_);
    w.ChangeAnimeState(3);
    EXPECT_TRUE(w.Update_anime(w.type_));
    EXPECT_EQ(w.animeData_[SubForm::ANIME_STATE], SubForm::ANIMESTATE_FINISH);
    w.ChangeAnimeState(-4);
    EXPECT_TRUE(w.Update_anime(w.type_));

    // A type without a table, and a record never set up, have nothing to play.
    SubForm other(SubForm::TYPE_TALK);
    other.Init_anime(other.type_);
    EXPECT_TRUE(other.Update_anime(other.type_));
    SubForm bare(SubForm::TYPE_DEVEL_NV_ANIME);
    EXPECT_EQ(StepsToFinish(bare), 90);

    // Jumping to the last state plays only that state's time.
    SubForm jump(SubForm::TYPE_BEFRIEND_ACTIVITY);
    jump.Init_anime(jump.type_);
    for (int32_t i = 0; i < 7; ++i)
        jump.Update_anime(jump.type_);
    jump.ChangeAnimeState(SubForm::ANIMESTATE_ACTBEFRIEND_6_WAIT);
    EXPECT_EQ(jump.animeData_[SubForm::ANIME_STATECNT], 0);
    EXPECT_EQ(StepsToFinish(jump), 5);
}

TEST(WindowAnimeTest, TheChallengeRunCountsEachChallengersShownScoreUpDuringItsOwnPlay) {
    SubForm w(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER);
    w.Init_anime(w.type_);
    // Targets 300, 50 and 0: the first climbs 5 a step, the second one a step, the last stays.
    w.hscValue_.assign(27, 0);
    const std::array<int32_t, 3> goals{300, 50, 0};
    for (size_t c = 0; c < 3; ++c)
        w.hscValue_[c * 9 + 1] = goals[c];
    auto shown = [&](size_t c) { return w.hscValue_[c * 9]; };
    std::vector<int32_t> firstPlay;
    int32_t step = 0;
    while (!w.Update_anime(w.type_)) {
        ++step;
        const int32_t s = w.animeData_[SubForm::ANIME_STATE];
        const int32_t n = w.animeData_[SubForm::ANIME_STATECNT];
        if (s == SubForm::ANIMESTATE_HSC2_11_PLAY && n >= 1) firstPlay.push_back(shown(0));
        if (s == SubForm::ANIMESTATE_HSC2_21_PLAY && (n == 49 || n == 50)) {
            EXPECT_EQ(shown(1), n);
        }
        if (s < SubForm::ANIMESTATE_HSC2_21_PLAY) {
            EXPECT_EQ(shown(1), 0) << "before its own turn";
        }
    }
    ASSERT_GE(firstPlay.size(), 63u);
    EXPECT_EQ(firstPlay[0], 5);
    EXPECT_LT(firstPlay[61], 300);
    EXPECT_EQ(firstPlay[62], 300);
    EXPECT_EQ(shown(0), 300);
    EXPECT_EQ(shown(1), 50);
    EXPECT_EQ(shown(2), 0);
    EXPECT_EQ(step + 1, 510);

    // A score table too short for its challenger is left alone.
    SubForm shortTable(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER);
    shortTable.Init_anime(shortTable.type_);
    shortTable.hscValue_.assign(9, 0);
    shortTable.hscValue_[1] = 40;
    EXPECT_EQ(StepsToFinish(shortTable), 510);
    EXPECT_EQ(shortTable.hscValue_[0], 40);
}

TEST(WindowAnimeTest, TheDevelopmentItemsAreThrownAndTheirRisesShownForAsLongAsTheirEffectsLast) {
    using Entry = game::WindowListEntry;
    struct Case {
        std::vector<int32_t> items;
        std::vector<Entry> rises;
        int32_t steps;  // 10, the throw (12 + 10 a item), 10, the rise (10, or 24 + 10 a rise), 10
        std::vector<std::vector<int32_t>> effects;  // {id, then the values that matter}
    };
    const std::vector<Case> cases = {
        {{}, {}, 10 + 12 + 10 + 10 + 10, {}},
        {{3, 5},
         {Entry::Numbers({SubForm::DEVELITEMUP_GENERATION, 2, 7}),
          Entry::Numbers({SubForm::DEVELITEMUP_GENDER, 1, -3})},
         10 + 32 + 10 + 44 + 10,
         // the flight (start, goal, height, time, item) and its sparkle 12 frames later, per item;
         // a rising value (icon mode and index, value) per rise
         {{28, 78, 115, 119, 103, 30, 12, 3},
          {37, 121, 104},
          {28, 78, 115, 119, 103, 30, 12, 5},
          {37, 121, 104},
          {25, 120, 12000, SubForm::ICON_GENERATION, 2, 7},
          {25, 120, 12000, SubForm::ICON_HEART, 1, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        SubForm w(SubForm::TYPE_DEVEL_NV_ANIME_ITEM);
        w.ary3 = c.items;
        w.ary1 = c.rises;
        w.Init_anime(w.type_);
        std::vector<int32_t> throwsAt;
        int32_t n = 0;
        while (n < 500 && !w.Update_anime(w.type_)) {
            ++n;
            if (w.effect_.size() > throwsAt.size() * 2 && w.animeData_[SubForm::ANIME_STATE] == 1)
                throwsAt.push_back(w.animeData_[SubForm::ANIME_STATECNT]);
        }
        EXPECT_EQ(n + 1, c.steps);
        if (!c.items.empty()) {
            EXPECT_EQ(throwsAt, (std::vector<int32_t>{1, 11}));
        }
        ASSERT_EQ(w.effect_.size(), c.effects.size());
        for (size_t k = 0; k < c.effects.size(); ++k) {
            const auto& e = w.effect_[k];
            const auto& want = c.effects[k];
            EXPECT_EQ(e[0], want[0]) << k;
            if (want[0] == 28) {
                EXPECT_EQ(std::vector<int32_t>(e.begin() + 2, e.begin() + 9),
                          std::vector<int32_t>(want.begin() + 1, want.end()));
                EXPECT_EQ(e[1], -1) << "a frame's wait";
            } else if (want[0] == 37) {
                EXPECT_EQ(e[1], -12) << "after the flight";
                EXPECT_EQ((std::vector<int32_t>{e[2], e[3]}), (std::vector<int32_t>{want[1], want[2]}));
            } else {
                EXPECT_EQ((std::vector<int32_t>{e[2], e[3], e[6], e[7], e[8]}),
                          (std::vector<int32_t>(want.begin() + 1, want.end())));
            }
        }
    }
}

TEST(WindowAnimeTest, TheChallengersWalkToTheMachinePlayAndWalkOnToTheElderOneAfterAnother) {
    using P = std::array<int32_t, 2>;
    const P asso = SubForm::HCPOS_ASSO, machine = SubForm::HCPOS_GAMEMACHINE, older = SubForm::HCPOS_OLDER;
    // From the association to the machine takes 85 frames (its x distance), to the elder 18.
    struct Case {
        int32_t frames;
        std::array<P, 3> at;
    };
    const std::vector<Case> cases = {
        {0, {asso, asso, asso}},
        {1, {P{189, 137}, asso, asso}},
        {42, {P{148, 131}, asso, asso}},
        {85, {machine, asso, asso}},
        {85 + 90, {machine, asso, asso}},
        {85 + 90 + 9, {P{105, 132}, asso, asso}},
        {193, {older, asso, asso}},
        {193 + 85 + 90 + 17, {older, P{105, 140}, asso}},
        {2 * 193 + 1, {older, older, P{189, 137}}},
        {3 * 193, {older, older, older}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        SubForm w(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER);
        int32_t done = 0;
        for (int32_t f = 1; f <= c.frames; ++f) {
            done = w.Update_highScoreChallenge();
            if (f < 3 * 193) {
                ASSERT_EQ(done, 0) << f;
            }
        }
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(w.GetHighScoreChallengtPos(k), c.at[static_cast<size_t>(k)]) << "challenger " << k;
        if (c.frames == 3 * 193) {
            EXPECT_EQ(done, 1);
            EXPECT_EQ(w.Update_highScoreChallenge(), 1) << "and stays finished";
        }
    }
}

}  // namespace
