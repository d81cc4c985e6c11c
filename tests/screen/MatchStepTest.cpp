// The game screen's match hook in the running game: no match made or an idle one is not
// stepped; a running one steps once a pass and reports whether it still runs; stopping it (the
// menu key) leaves it idle with the result of a time-up.

#include "screen/AppDataGameServices.h"
#include "tournament/MatchFixture.h"

namespace matchtest {
namespace {

TEST_F(MatchTest, TheGameScreensPassStepsARunningMatch) {
    AppDataGameServices services;
    M::DestroyInstance();
    EXPECT_FALSE(services.MatchStep());
    EXPECT_EQ(M::Existing(), nullptr);  // the hook makes no match
    M& m = Match();
    EXPECT_FALSE(services.MatchStep());
    EXPECT_EQ(m.stateCnt_, 0);
    m.ChangeState(M::STATE_START);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(services.MatchStep());
    EXPECT_EQ(m.stateCnt_, 5);
    while (m.state_ != M::STATE_FIGHT)
        services.MatchStep();
    for (int i = 0; i < 40; ++i)
        services.MatchStep();
    services.StopMatch();
    EXPECT_EQ(m.state_, M::STATE_NONE);
    EXPECT_TRUE(m.IsTimeUp() || m.IsKnockOut());
    EXPECT_FALSE(services.MatchStep());
    // The last pass of the finish goes idle within the step: the rest of that pass runs.
    m.ChangeState(M::STATE_FINISH);
    m.stateCnt_ = M::FINISH_ANIME.back() - 1;
    EXPECT_FALSE(services.MatchStep());
    EXPECT_EQ(m.state_, M::STATE_NONE);
}

}  // namespace
}  // namespace matchtest
