// The match window drawn on a recording painter: a fight frame against its golden draw log, the
// banner of each state, power bars that never go negative nor beyond the bar, the combo counts,
// the sweat's rhythm, the faces, the backgrounds of both arenas, the sprite each act shows, and
// that drawing changes nothing of the match and draws nothing from the random stream.
//
// After a deliberate change to the match drawing, rewrite the golden file with
// ARCADE_UPDATE_GOLDEN=1 and look at the difference before keeping it.

#include <cstdlib>
#include <fstream>

#include "MatchFixture.h"
#include "draw/Graphics.h"
#include "gamedata/GameUtil.h"

namespace matchtest {
namespace {

// The y offset handed to Draw. The y values in the expected lines below already contain it as
// plain numbers (the bars' row 88 is 80 + 8), so changing it means changing those strings as well;
// the combo test alone computes its rows from it.
constexpr int32_t kOy = 80;

class DrawTest : public MatchTest {
protected:
    // Draws one frame without running a pass. The log is emptied first, so the result holds this
    // frame's lines and nothing of an earlier one; it is returned by value, so a later call does
    // not alter it.
    std::vector<std::string> Frame(M& m) {
        painter.lines.clear();
        m.Draw(g_, kOy, false);
        return painter.lines;
    }
    // Counts whole lines that are equal, not prefixes: a line that differs in one coordinate
    // counts as absent.
    static int32_t Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
    }
    tfw::ui::Graphics g_;
};

TEST_F(DrawTest, AFightFrameMatchesItsGoldenDrawLog) {
    M& m = Fighting();
    // What is not overwritten below keeps the value these passes left, so the golden frame depends
    // on them as well as on the fields set by hand.
    for (int i = 0; i < 30; ++i)
        m.Update();
    P& p0 = m.Player(0);
    P& p1 = m.Player(1);
    p0.pos_ = {100, 0, 0};
    p1.pos_ = {130, 12, 0};
    p0.direct_ = 1;
    p1.direct_ = 3;
    p0.ChangeAct(P::ACT_ATTACK2);
    // Set after ChangeAct, so that the act change cannot replace the chosen animation pass.
    p0.animeStateCnt_ = 7;
    p1.ChangeAct(P::ACT_GUARD);
    m.firePoint_[0][M::FIREPOINT_STATE] = M::FIREPOINTSTATE_AURA;
    p0.updateCnt_ = 40;  // 40 mod 18 = 4: a sweat frame
    // 60 is under the 97 at which the sweat test sees none on a 650 bar, and the meter at 300
    // leaves a stretch of lost power to paint beside it.
    p0.powerP_[P::POWERP_NOW] = 60;
    p0.powerP_[P::POWERP_METER] = 300;
    p0.assist_[P::ASSISTIDX_GAGE_POWER] = 150;
    // Two or more are needed for the count to be drawn at all.
    p0.assist_[P::ASSISTIDX_COMBO_NUM] = 3;
    p0.assist_[P::ASSISTIDX_COMBO_CNT] = 2;
    p0.SetAssistFukidashi(P::ASSIST_STRID_ATK2);
    // The layout a hit leaves behind: the state, a middle value that begins at 0, and the damage,
    // here 57.
    p1.hit_ = {P::HITSTATE_EFF, 2, 57};
    p1.powerP_[P::POWERP_EFFICON_CNT] = 3;
    p1.ChangeAssistGuardState(P::ASSISTGUARD_STATE_GUARD);
    // Follows the state change for the same reason as the animation count above: the change must
    // not overwrite it.
    p1.assist_[P::ASSISTIDX_GUARD_STATECNT] = 3;
    p1.assist_[P::ASSISTIDX_GUARD_ACTID] = P::ACT_ATTACK_SPCIAL;
    // Fixes the clock's digits. It drops by one every 25 passes, and passes 76 to 100 show 95.
    m.fightCnt_ = 100;
    const std::string text = "# a fight frame at oy 80\n" + [&] {
        std::string s;
        for (const std::string& l : Frame(m))
            s += l + "\n";
        return s;
    }();
    const std::string golden = std::string(ARCADE_TEST_DIR) + "/golden/match_fight.txt";
    // Tested before the file is read, so a missing golden file can be created this way. The skip
    // leaves the test here, and a rewriting run is reported as skipped, not as passed.
    if (std::getenv("ARCADE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << text;
        GTEST_SKIP() << "golden file written";
    }
    // Binary here and in the writing above, so line ends are not translated and the comparison is
    // byte for byte.
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden;
    std::stringstream want;
    want << in.rdbuf();
    // Compared as a bool, so a mismatch prints the new frame once through the message instead of
    // both long texts.
    EXPECT_TRUE(want.str() == text) << "the match frame differs from " << golden
                                    << " (ARCADE_UPDATE_GOLDEN=1 rewrites it)\n"
                                    << text;
}

TEST_F(DrawTest, TheBannerOfEachState) {
    struct Case {
        int32_t state, count;
        bool p0Weaker;
        std::string banner;  // empty: none
    };
    const std::string ready0 = "seb 0,5,6,0,120,114", ready1 = "seb 0,5,6,1,120,114";
    // The knock-out's frame advances every two passes from count 5 and stops at 2: counts 5 and 6
    // give 0, 7 gives 1, and 9 to 35 give 2.
    auto ko = [](int f) { return "seb 0,19,68," + std::to_string(f) + ",120,114"; };
    const std::string win = "seb 0,4,5,0,120,114", lose = "seb 0,4,5,1,120,114";
    // The counts sit at the ends of the banners' spans: 10 to 39 and up to 74 in the banner state,
    // 5 to 35 in the knock-out, 0 to 69 in the finish. These states last 80, 46 and 80 passes, so
    // each of them ends with no banner showing.
    for (const Case& c : {Case{M::STATE_START, 5, false, ""},       Case{M::STATE_START2, 9, false, ""},
                          Case{M::STATE_START2, 10, false, ready0}, Case{M::STATE_START2, 39, false, ready0},
                          Case{M::STATE_START2, 40, false, ""},     Case{M::STATE_START2, 50, false, ready1},
                          Case{M::STATE_START2, 74, false, ready1}, Case{M::STATE_START2, 75, false, ""},
                          Case{M::STATE_FIGHT, 10, false, ""},      Case{M::STATE_KO, 4, false, ""},
                          Case{M::STATE_KO, 5, false, ko(0)},       Case{M::STATE_KO, 6, false, ko(0)},
                          Case{M::STATE_KO, 7, false, ko(1)},       Case{M::STATE_KO, 9, false, ko(2)},
                          Case{M::STATE_KO, 35, false, ko(2)},      Case{M::STATE_KO, 36, false, ""},
                          Case{M::STATE_FINISH, 0, false, win},     Case{M::STATE_FINISH, 69, false, win},
                          Case{M::STATE_FINISH, 70, false, ""},     Case{M::STATE_FINISH, 3, true, lose}}) {
        M& m = Match();
        // Written directly instead of through ChangeState and Update, so a case lands on its exact
        // pass whatever leads up to it.
        m.state_ = c.state;
        m.stateCnt_ = c.count;
        // Equal power shows the win.
        m.Player(0).powerP_[P::POWERP_NOW] = c.p0Weaker ? 10 : 500;
        m.Player(1).powerP_[P::POWERP_NOW] = 500;
        const auto lines = Frame(m);
        int32_t banners = 0;
        // Matches by the image and the position, whatever the set and frame, so a wrong banner is
        // counted too. The length test must come before substr: on a line shorter than 7
        // characters, size() - 7 would wrap round and substr would throw.
        for (const std::string& l : lines)
            if (l.rfind("seb 0,", 0) == 0 && l.size() > 11 && l.substr(l.size() - 7) == "120,114") ++banners;
        SCOPED_TRACE(std::to_string(c.state) + "@" + std::to_string(c.count));
        if (c.banner.empty()) {
            EXPECT_EQ(banners, 0);
        } else {
            // Painted behind and again over the fighters.
            EXPECT_EQ(banners, 2);
            // With the total also 2, this proves that no other banner is drawn beside the expected
            // one.
            EXPECT_EQ(Count(lines, c.banner), 2);
        }
    }
    // Idle, nothing at all.
    Match().state_ = M::STATE_NONE;
    EXPECT_TRUE(Frame(Match()).empty());
}

TEST_F(DrawTest, PowerBarsStayInsideTheirFrame) {
    struct Case {
        int32_t id, power, meter;
        std::vector<std::string> fills;  // the power, then the part just lost
    };
    // Fighter 0's full power is 650 (rating 0 here), fighter 1's as well.
    for (const Case& c :
         {Case{0, 650, 650, {"fill 52,88,46,3"}}, Case{0, 325, 650, {"fill 52,88,23,3", "fill 75,88,23,3"}},
          Case{0, -50, 100, {"fill 52,88,0,3", "fill 52,88,7,3"}}, Case{0, 0, -10, {"fill 52,88,0,3"}},
          Case{0, 7000, 9000, {"fill 52,88,46,3"}}, Case{1, 650, 650, {"fill 142,88,46,3"}},
          Case{1, 325, 650, {"fill 165,88,23,3", "fill 142,88,23,3"}},
          Case{1, -1, 650, {"fill 188,88,0,3", "fill 142,88,46,3"}}}) {
        Store(0, UserData::TMSTATE_GAME_MAIN, -1);
        M& m = Match();
        m.ChangeState(M::STATE_FIGHT);
        m.Init();
        m.Player(c.id).playerAbilityEva_ = 0;
        // Rating and power are written after Init, so the set-up cannot replace them.
        m.Player(c.id).powerP_[P::POWERP_NOW] = c.power;
        m.Player(c.id).powerP_[P::POWERP_METER] = c.meter;
        const auto lines = Frame(m);
        // The fills of the bar's row (y 88): fighter 0's come before fighter 1's.
        std::vector<std::string> fills;
        for (const std::string& l : lines)
            if (l.rfind("fill ", 0) == 0 && l.find(",88,") != std::string::npos) fills.push_back(l);
        // Fighter 1's fills are taken from the end, because the number of fighter 0's before them
        // may vary. With too few fills the subtraction would wrap, which is why the ASSERT below
        // stops the case before the range is used.
        const size_t from = c.id == 0 ? 0 : fills.size() - c.fills.size();
        ASSERT_GE(fills.size(), c.fills.size());
        EXPECT_EQ(std::vector<std::string>(fills.begin() + static_cast<long>(from),
                                           fills.begin() + static_cast<long>(from + c.fills.size())),
                  c.fills)
            << c.id << ": " << c.power << "/" << c.meter;
        for (const std::string& l : lines) {
            if (l.rfind("fill ", 0) == 0 || l.rfind("rect ", 0) == 0) {
                // Looks at the whole frame, not just the bars: a negative y, width or height would
                // appear as a comma followed by a minus.
                EXPECT_EQ(l.find(",-"), std::string::npos) << l;
            }
        }
    }
}

TEST_F(DrawTest, ComboCountsFromTwoHits) {
    struct Case {
        // An x of -1 stands for a count that must not be drawn.
        int32_t id, combo, x;
    };
    // Fighter 1's count moves 8 pixels left for each digit; a single hit shows nothing.
    for (const Case& c : {Case{0, 1, -1}, Case{0, 2, 33}, Case{0, 12, 33}, Case{1, 1, -1}, Case{1, 9, 171},
                          Case{1, 10, 163}, Case{1, 123, 155}}) {
        M& m = Fighting();
        P& p = m.Player(c.id);
        p.assist_[P::ASSISTIDX_COMBO_NUM] = c.combo;
        p.assist_[P::ASSISTIDX_COMBO_CNT] = 0;
        const auto lines = Frame(m);
        std::vector<std::string> counts, labels;
        for (const std::string& l : lines) {
            if (l.rfind("number 9,", 0) == 0) counts.push_back(l);
            if (l.rfind("image 2,345,", 0) == 0) labels.push_back(l);
        }
        if (c.x < 0) {
            EXPECT_TRUE(counts.empty()) << c.combo;
            EXPECT_TRUE(labels.empty()) << c.combo;
            continue;
        }
        // The label's row differs by fighter, and the number sits one pixel below it.
        const int32_t baseY = kOy + (c.id == 0 ? 24 : 22);
        const int32_t digits = static_cast<int32_t>(std::to_string(c.combo).size());
        EXPECT_EQ(counts,
                  std::vector<std::string>{"number 9," + std::to_string(c.combo) + "," + std::to_string(c.x) +
                                           "," + std::to_string(baseY + 1) + ",0,1"});
        // The label follows the last digit. For fighter 1 that cancels the shift of the number, so
        // it stays at 179 (171 + 8, 163 + 16, 155 + 24); for fighter 0 it moves right, from 41 to
        // 49 at the second digit.
        EXPECT_EQ(labels, std::vector<std::string>{"image 2,345," + std::to_string(c.x + 8 * digits) + "," +
                                                   std::to_string(baseY)});
    }
}

TEST_F(DrawTest, SweatShowsNinePassesOutOfEighteenWhenWeak) {
    M& m = Fighting();
    P& p = m.Player(0);
    p.playerAbilityEva_ = 0;
    // 15 % of 650 is 97.5, cut to 97, and the power must be strictly below it: 96 sweats, 97 does
    // not.
    for (const auto& [power, shown] : std::vector<std::pair<int32_t, int32_t>>{{96, 9}, {97, 0}}) {
        // Below 15 % of 650 (97).
        p.powerP_[P::POWERP_NOW] = power;
        int32_t frames = 0;
        // Eighteen counts in a row cover one whole cycle, so the total does not depend on where in
        // the cycle 100 falls.
        for (int32_t cnt = 0; cnt < 18; ++cnt) {
            p.updateCnt_ = 100 + cnt;
            for (const std::string& l : Frame(m))
                if (l.rfind("frame 0,18,", 0) == 0) ++frames;
        }
        EXPECT_EQ(frames, shown) << power;
    }
}

TEST_F(DrawTest, FacesBackgroundsAndSprites) {
    Store(1, UserData::TMSTATE_GAME_MAIN);
    M& m = Fighting();
    P& p0 = m.Player(0);
    P& p1 = m.Player(1);
    // Faces: standing, the hit pose while the hurt face counts down.
    p1.powerP_[P::POWERP_EFFICON_CNT] = 1;
    auto lines = Frame(m);
    EXPECT_EQ(Count(lines, "icon 32,98,12," + std::to_string(p0.charaId_)), 1);
    EXPECT_EQ(Count(lines, "icon 192,98,17," + std::to_string(p1.charaId_)), 1);
    // The first match of two shows the first opponent's background (character 0: image 20).
    EXPECT_EQ(Count(lines, "part 0,20,30,80," + std::to_string(M::bgCameraPos[0]) + ",0,180,79"), 1);
    M::bgMode_ = M::BGMODE_NORMAL;
    // In the fixed arena an image of 200 by 100 is centred on x 120, hence x 20, and its lowest 79
    // rows are shown, hence source y 100 - 79 = 21.
    painter.imageW = 200;
    painter.imageH = 100;
    lines = Frame(m);
    EXPECT_EQ(Count(lines, "part 0,20,20,80,0,21,200,79"), 1);
    M::bgMode_ = M::BGMODE_SCROLL;
    // The final shows opponent 0's (character 1: image 21).
    UserData::GetInstance()->tm_[UserData::TM_STATE] = UserData::TMSTATE_GAME_MAIN2;
    // No new set-up runs in between: the background follows the stored show state at the time of
    // drawing.
    EXPECT_EQ(Count(Frame(m), "part 0,21,30,80," + std::to_string(M::bgCameraPos[0]) + ",0,180,79"), 1);
    // Sprites: the act's own set (+1 facing left), a shared hit row the character's base set,
    // take-off and landing of a jump the standing set.
    struct Case {
        int32_t act, cnt, facing, set, frame;
    };
    // A character's sets lie in one block of BASEACT_SEB_NUM, so the offsets below are relative to
    // it; the right-facing sets are even and the left-facing ones odd.
    const int32_t c = p0.charaId_ * P::BASEACT_SEB_NUM;
    for (const Case& k : {Case{P::ACT_ATTACK1, 7, 1, c + 0, 1}, Case{P::ACT_ATTACK1, 7, 3, c + 1, 1},
                          Case{P::ACT_YARARE, 9, 1, c + 16, 1}, Case{P::ACT_YARARE_BLOWN, 99, 3, c + 17, 3},
                          Case{P::ACT_JAMP_UP, 2, 1, c + 14, 0}, Case{P::ACT_JAMP_UP, 10, 1, c + 8, 0},
                          Case{P::ACT_JAMP_UP, 13, 1, c + 8, 1}, Case{P::ACT_JAMP_UP, 22, 1, c + 14, 1}}) {
        p0.ChangeAct(k.act);
        p0.direct_ = k.facing;
        p0.actCnt_ = p0.animeStateCnt_ = k.cnt;
        // Works out the set and frame from the act, facing and counters without painting, so the
        // choice can be read back directly.
        p0.SetDrawParam();
        EXPECT_EQ(p0.draw_param[P::DRAW_BODY_SEB], k.set) << k.act << "@" << k.cnt;
        EXPECT_EQ(p0.draw_param[P::DRAW_BODY_F], k.frame) << k.act << "@" << k.cnt;
    }
    EXPECT_EQ(P::GetAnimeIndex(P::ANIMESEB_ATTACK1, 19, 0), 0);  // the animation loops
    // An unknown animation row yields index 0 instead of throwing.
    EXPECT_EQ(P::GetAnimeIndex(99, 3, 0), 0);
}

/// The match's state as a text: what a run of passes must leave the same with or without drawing.
std::string Digest(const M& m, uint64_t draws) {
    std::ostringstream s;
    // The separators keep neighbouring numbers apart; without them 1 and 12 would read the same as
    // 11 and 2.
    s << m.state_ << ' ' << m.stateCnt_ << ' ' << m.fightCnt_ << ' ' << m.comboNumMax_ << ' '
      << M::bgCameraPos[0];
    for (const auto& p : m.bp_) {
        s << " | " << p->pos_.GetX() << ',' << p->pos_.GetY() << ' ' << p->v_.GetX() << ',' << p->v_.GetY()
          << ' ' << p->actId_ << ' ' << p->actCnt_ << ' ' << p->animeState_ << ' ' << p->animeStateCnt_ << ' '
          << p->decideActCnt_ << ' ' << p->updateCnt_;
        for (int32_t v : p->powerP_)
            s << ' ' << v;
        for (int32_t v : p->assist_)
            s << ' ' << v;
        for (int32_t v : p->hit_)
            s << ' ' << v;
    }
    for (const auto& f : m.firePoint_)
        s << ' ' << f[0] << ',' << f[1] << ',' << f[2];
    // Counted from the caller's starting point, so runs that begin at different totals can still
    // compare equal.
    s << ' ' << GameUtil::RandomCount() - draws;
    return s.str();
}

TEST_F(DrawTest, DrawingChangesNothingOfTheMatch) {
    std::vector<std::string> runs;
    for (const bool draw : {false, true}) {
        // Seeding again and dropping the old match gives both runs the same start; without either,
        // they could differ for reasons other than drawing.
        GameUtil::SetSeed(11);
        M::DestroyInstance();
        M& m = Match();
        m.ChangeState(M::STATE_START);
        const uint64_t drawn = GameUtil::DrawsWhileDrawing(), draws = GameUtil::RandomCount();
        // The start and the banner take 100 of these passes, which leaves up to 800 for the fight
        // and what follows it.
        for (int i = 0; i < 900; ++i) {
            m.Update();
            if (!draw) continue;
            const std::string before = Digest(m, draws);
            Frame(m);
            // Catches a change at the very frame that causes it.
            EXPECT_EQ(Digest(m, draws), before);
        }
        EXPECT_EQ(GameUtil::DrawsWhileDrawing(), drawn);
        runs.push_back(Digest(m, draws));
    }
    // Catches what the check per frame cannot: a change to something the digest leaves out, once
    // it affects later passes.
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace matchtest
