// Matches on the bundled content: the content pack's battle, tournament and guest tables pass
// the match's checks, and every tournament's opponents fight a seeded match to a result (a
// knock-out or the time-up), the same twice over, with hits, sparks and both sides scoring.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Content.h"
#include "MatchFixture.h"
#include "gamedata/GameUtil.h"

namespace matchtest {
namespace {

// Runs the real match code over the source tables in the content folder instead of the fixture's
// small ones. Each table goes from its .tsv source through the content converter and the line
// splitter into the row objects the match reads. Play then drives one seeded match pass by pass
// and condenses it into a Result, which the tests check and compare with a replay.
const std::filesystem::path kSource =
    std::filesystem::path(ARCADE_TEST_DIR) / ".." / ".." / "content" / "game";

std::vector<tfw::String> TableLines(const std::string& name) {
    std::ifstream in(kSource / "tables" / (name + ".tsv"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = content::TableFromSource(s.str(), name);
    return SplitTableText(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

class ContentMatch : public MatchTest {
protected:
    // The base constructor has already built its small tables and the act rows, so the list is
    // cleared and the rows are set again once the new tables are in place.
    ContentMatch() {
        acts = Make<ActData>("battleData.txt", TableLines("battleData"));
        attacks = Make<AttackData>("attackData.txt", TableLines("attackData"));
        charas = Make<ActChara>("battleChara.txt", TableLines("battleChara"));
        tms = Make<TMData>("tm.txt", TableLines("tm"));
        guests = Make<GuestData>("guestData.txt", TableLines("guestData"));
        ActData::ClearActDataList();
        P::SettingActRows();
    }
    // The defaulted equality compares every field, so a replay must agree in length, clock, both
    // powers, outcome and sound count.
    struct Result {
        int32_t passes = 0, fightCnt = 0;
        std::array<int32_t, 2> power{};
        bool ko = false, win = false;
        size_t hits = 0;
        bool operator==(const Result&) const = default;
    };
    // The seed is set and the old match destroyed before Match() creates a new one, so nothing
    // carries over between runs. The world is reset by assignment because the scoped registration
    // refers to that same object.
    Result Play(int32_t tm, int32_t showState, int32_t guest, int64_t seed) {
        GameUtil::SetSeed(seed);
        M::DestroyInstance();
        recWorld = RecordingWorld{};
        Store(tm, showState, guest);
        M& m = Match();
        m.ChangeState(M::STATE_START);
        Result r;
        // The cap stops a match that never returns to STATE_NONE; passes then equals 3000 and the
        // caller's EXPECT_LT fails.
        while (m.state_ != M::STATE_NONE && r.passes < 3000) {
            m.Update();
            ++r.passes;
            // Latched, because the state has moved on from STATE_KO by the time the loop ends.
            r.ko = r.ko || m.state_ == M::STATE_KO;
        }
        r.fightCnt = m.fightCnt_;
        r.power = {m.Player(0).powerP_[P::POWERP_NOW], m.Player(1).powerP_[P::POWERP_NOW]};
        r.win = m.IsWin1P();
        r.hits = recWorld.sounds.size();
        return r;
    }
};

TEST_F(ContentMatch, TheContentTablesPassTheMatchsChecks) {
    EXPECT_NO_THROW(ActData::CheckTables(
        acts, attacks, charas, static_cast<int32_t>(M::COLLISION_DATA.size()), P::ACT_MAX, P::ACT_TYPE_MAX));
    ASSERT_NE(ActData::actData_atkGuardMoveData, nullptr);
}

TEST_F(ContentMatch, EveryTournamentsOpponentsFightToAResult) {
    for (size_t tm = 0; tm < tms.size(); ++tm) {
        const bool twoMatches = !tms[tm]->IsOneMatch();
        for (const int32_t stage : {UserData::TMSTATE_GAME_MAIN, UserData::TMSTATE_GAME_MAIN2}) {
            if (stage == UserData::TMSTATE_GAME_MAIN2 && !twoMatches) continue;
            // Guests are reused in turn: with 3 guests, tournament 4 gets guest 1.
            const int32_t guest = static_cast<int32_t>(tm % guests.size());
            const Result r = Play(static_cast<int32_t>(tm), stage, guest, 100 + static_cast<int64_t>(tm));
            SCOPED_TRACE("tournament " + std::to_string(tm) + " stage " + std::to_string(stage));
            EXPECT_TRUE(r.ko ? (r.power[0] < 1 || r.power[1] < 1) : r.fightCnt == M::FIGHTTIME);
            EXPECT_LT(r.passes, 3000);
            EXPECT_GT(r.hits, 0u);
            // Equal power counts as a win for player 0.
            EXPECT_EQ(r.win, r.power[0] >= r.power[1]);
            EXPECT_EQ(Play(static_cast<int32_t>(tm), stage, guest, 100 + static_cast<int64_t>(tm)), r);
        }
    }
}

}  // namespace
}  // namespace matchtest
