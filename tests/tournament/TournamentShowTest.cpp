// The tournament show on the match fixture's tables: the state sequences of a one-match and a
// two-match tournament to each of their ends, the score windows it asks for, the refusals of a
// show that cannot start, the stage places, and the drawing on a recording host (the veil once a
// step, the curtain, the buttons only while the show window is on top).

#include <algorithm>
#include <map>

#include "MatchFixture.h"
#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/GameTables.h"
#include "store/Human.h"
#include "tournament/ShowHost.h"

namespace matchtest {
namespace {

using U = UserData;

/// The show's services recorded; drawing as text lines.
class RecordingHost : public ShowHost {
public:
    std::vector<int32_t> bgm, se, scores;
    int32_t scripts = 0;
    bool onTop = false, select = false;
    std::vector<std::string> lines;

    void StopBgm() override { bgm.push_back(-1); }
    void PlayBgm(int32_t b) override { bgm.push_back(b); }
    void PlaySe(int32_t s) override { se.push_back(s); }
    void ExecuteScript(const Script&) override { ++scripts; }
    void OpenBattleScore(int32_t v) override { scores.push_back(v); }
    bool KeyPulse(int32_t keys) override { return select && (keys & M::KEY_SELECT) != 0; }
    bool ShowWindowOnTop() const override { return onTop; }

    void SetRenderMode(tfw::ui::Graphics&, int32_t op, int32_t src, int32_t dst) override {
        Add("mode", {op, src, dst});
    }
    void FillRect(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Add("fill", {x, y, w, h});
    }
    void PushClip(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Add("clip", {x, y, w, h});
    }
    void DrawImagePart(tfw::ui::Graphics&, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx, int32_t sy,
                       int32_t w, int32_t h) override {
        Add("part", {pack, img, x, y, sx, sy, w, h});
    }
    void AddTouch(tfw::ui::Graphics&, int32_t id, std::optional<std::array<int32_t, 4>>, int32_t value,
                  std::optional<std::array<int32_t, 4>>, int32_t) override {
        Add("touch", {id, value});
    }
    size_t Count(const std::string& prefix) const {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

private:
    void Add(const std::string& what, std::initializer_list<int32_t> values) {
        std::string s = what;
        for (int32_t v : values)
            s += " " + std::to_string(v);
        lines.push_back(s);
    }
};

class TournamentShow : public MatchTest {
protected:
    /// A show of tournament `tm` with guest 0 as the store's only entrant.
    U& Start(int32_t tm) {
        U& u = *U::GetInstance();
        u.tHold_[U::THOLD_TM_MAKER] = tm;
        u.tHoldList_.RemoveAllElements();
        u.tHoldList_.AddElement(guests[0].get());
        u.Init_tm();
        return u;
    }

    struct Run {
        std::vector<int32_t> states;            ///< every state entered, in order
        std::map<int32_t, int32_t> steps;       ///< steps spent in each state
        int32_t last = 0, mode = -1;
    };
    /// Steps the show to its end; the store loses the matches whose numbers (1, 2) are in `lose`.
    Run Play(U& u, const std::vector<int32_t>& lose) {
        Run r;
        r.states.push_back(u.tm_[U::TM_STATE]);
        int32_t match = 0;
        for (int32_t guard = 0; guard < 20000; ++guard) {
            const int32_t state = u.tm_[U::TM_STATE];
            if (state == U::TMSTATE_GAME_MAIN || state == U::TMSTATE_GAME_MAIN2) {
                M& m = Match();
                if (m.state_ == M::STATE_FIGHT && m.stateCnt_ == 1) {
                    const bool loses = std::find(lose.begin(), lose.end(), match + 1) != lose.end();
                    m.Player(loses ? 0 : 1).powerP_[P::POWERP_NOW] = 0;
                }
            }
            const bool over = u.Update_tm();
            ++r.steps[state];
            if (over) {
                r.last = u.tm_[U::TM_STATE];
                r.mode = u.TmResultMode();
                return r;
            }
            if (u.tm_[U::TM_STATE] != state) {
                if (state == U::TMSTATE_GAME_MAIN || state == U::TMSTATE_GAME_MAIN2) ++match;
                r.states.push_back(u.tm_[U::TM_STATE]);
            }
        }
        ADD_FAILURE() << "the show did not end";
        return r;
    }

    static std::vector<int32_t> Range(int32_t from, int32_t to) {
        std::vector<int32_t> v;
        for (int32_t s = from; s <= to; ++s)
            v.push_back(s);
        return v;
    }

    RecordingHost host;
    ScopedShowHost scopedHost_{host};
    tfw::ui::Graphics g;
};

TEST_F(TournamentShow, EachTournamentRunsItsStatesToItsEnd) {
    std::vector<int32_t> oneMatch{1, 2, 3};
    for (int32_t s : Range(5, 12))
        oneMatch.push_back(s);
    const std::vector<int32_t> firstPart = Range(1, 12), toFinal = Range(1, 22), all = Range(1, 25);
    struct Case {
        int32_t tm;
        std::vector<int32_t> lose;
        std::vector<int32_t> states, scores;
        int32_t mode;
    };
    const std::vector<Case> cases{
        {0, {}, oneMatch, {2}, 2},          // one match won
        {0, {1}, oneMatch, {0}, 0},         // one match lost
        {1, {1}, firstPart, {0}, 0},        // first match lost
        {1, {2}, toFinal, {2, 1}, 1},       // final lost
        {1, {}, all, {2, 3}, 2},            // won: the award
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tournament " + std::to_string(c.tm) + " losing " + std::to_string(c.lose.size()));
        M::DestroyInstance();
        host = RecordingHost{};
        U& u = Start(c.tm);
        host.select = true;  // the award ends on the select key
        const Run r = Play(u, c.lose);
        EXPECT_EQ(r.states, c.states);
        EXPECT_EQ(host.scores, c.scores);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.last, c.states.back());
        // Timed states last their time exactly.
        EXPECT_EQ(r.steps.at(U::TMSTATE_TM_START), 1);
        EXPECT_EQ(r.steps.at(U::TMSTATE_CURTAIN_OPEN1), 38);
        EXPECT_EQ(r.steps.at(U::TMSTATE_APPEAR_ATEAM), 60);
        EXPECT_EQ(r.steps.at(U::TMSTATE_CURTAIN_CLOSE1), 38);
        // The pre-final script runs on the way to the final, the result script after it.
        EXPECT_EQ(host.scripts, c.states.back() >= U::TMSTATE_CURTAIN_CLOSE2 ? 2 : 0);
        EXPECT_EQ(host.bgm.front(), -1);
    }
}

TEST_F(TournamentShow, AMatchThatIdlesEndsItsStateAndAStoppedShowReportsItsEnd) {
    U& u = Start(0);
    while (u.tm_[U::TM_STATE] != U::TMSTATE_GAME_MAIN)
        u.Update_tm();
    u.Update_tm();
    // The match goes idle with both fighters standing and time left.
    Match().state_ = M::STATE_NONE;
    u.Update_tm();
    EXPECT_EQ(u.tm_[U::TM_STATE], U::TMSTATE_GAME_MAIN_FINISH);

    u.tm_.fill(0);
    const auto before = u.tm_;
    EXPECT_TRUE(u.Update_tm());
    EXPECT_EQ(u.tm_, before);
}

TEST_F(TournamentShow, AShowThatCannotStartIsRefusedWithNothingChanged) {
    U& u = *U::GetInstance();
    u.tm_[U::TM_STATE] = U::TMSTATE_CURTAIN_CLOSE1;
    const auto before = u.tm_;
    u.tHold_[U::THOLD_TM_MAKER] = 0;
    u.tHoldList_.RemoveAllElements();
    EXPECT_ANY_THROW(u.Init_tm());  // no entrant
    EXPECT_EQ(u.tm_, before);
    u.tHoldList_.AddElement(guests[0].get());
    u.tHold_[U::THOLD_TM_MAKER] = static_cast<int32_t>(tms.size());
    EXPECT_ANY_THROW(u.Init_tm());  // no such tournament
    EXPECT_EQ(u.tm_, before);
}

TEST_F(TournamentShow, TheTeamsWalkFromOffStageToTheirPlaces) {
    U& u = Start(1);
    u.Update_tm();  // the curtain opens: everyone off stage
    const auto& store = u.playerList_[U::PLTEAM_STORE].ElementAt(0);
    const auto& first = u.playerList_[U::PLTEAM_FIRST].ElementAt(0);
    EXPECT_EQ(store[U::PL_PX], -2000);
    EXPECT_EQ(first[U::PL_PX], 26000);
    EXPECT_EQ(store[U::PL_PY], 16700);
    EXPECT_EQ(first[U::PL_DATA], tms[1]->ntmGuestData_[1]);
    EXPECT_EQ(u.playerList_[U::PLTEAM_FINAL].ElementAt(0)[U::PL_DATA], tms[1]->ntmGuestData_[0]);
    while (u.tm_[U::TM_STATE] != U::TMSTATE_GAME_START_PRIPARE)
        u.Update_tm();
    const auto& s = u.playerList_[U::PLTEAM_STORE].ElementAt(0);
    const auto& f = u.playerList_[U::PLTEAM_FIRST].ElementAt(0);
    EXPECT_EQ((std::array<int32_t, 3>{s[U::PL_PX], s[U::PL_PY], s[U::PL_DIRECT]}),
              (std::array<int32_t, 3>{2000, 16700, 1}));
    EXPECT_EQ((std::array<int32_t, 3>{f[U::PL_PX], f[U::PL_PY], f[U::PL_DIRECT]}),
              (std::array<int32_t, 3>{22000, 16700, 2}));
    EXPECT_EQ(f[U::PL_SEB], Human::SEB_H_CHEER);  // on its place in its entry state
}

TEST_F(TournamentShow, TheFirstOfEachTeamTakesItsSeatAndTheOthersQueueBehindTheMachine) {
    U& u = *U::GetInstance();
    u.tHold_[U::THOLD_TM_MAKER] = 0;
    u.tHoldList_.RemoveAllElements();
    for (int i = 0; i < 8; ++i)
        u.tHoldList_.AddElement(guests[static_cast<size_t>(i % 2)].get());
    u.Init_tm();
    u.ChangeTmState(U::TMSTATE_GAME_START_PRIPARE);
    for (int i = 0; i < 400; ++i)
        u.TmGamePlay(1, 0);
    auto at = [&](int32_t team, int32_t i) {
        const auto& r = u.playerList_[static_cast<size_t>(team)].ElementAt(i);
        return std::array<int32_t, 3>{r[U::PL_PX], r[U::PL_PY], r[U::PL_DIRECT]};
    };
    // Seats (no seat offsets without a display machine): the left one faces 0, the right one 3.
    EXPECT_EQ(at(U::PLTEAM_STORE, 0), (std::array<int32_t, 3>{-100, 14600, 0}));
    EXPECT_EQ(at(U::PLTEAM_FIRST, 0), (std::array<int32_t, 3>{24700, 14600, 3}));
    // The queue: six places a row from x 63 leftwards, then the next row 10 pixels up, snaking back.
    EXPECT_EQ(at(U::PLTEAM_STORE, 1), (std::array<int32_t, 3>{6300, 10600, 1}));
    EXPECT_EQ(at(U::PLTEAM_STORE, 2), (std::array<int32_t, 3>{5300, 10600, 1}));
    EXPECT_EQ(at(U::PLTEAM_STORE, 6), (std::array<int32_t, 3>{1300, 10600, 1}));
    EXPECT_EQ(at(U::PLTEAM_STORE, 7), (std::array<int32_t, 3>{1300, 9600, 2}));
}

TEST_F(TournamentShow, TheVeilIsLaidOnceAStepAndTheCurtainFollowsItsTiming) {
    U& u = Start(0);
    u.Update_tm();  // into the first curtain opening
    u.Draw_tm(g);
    u.Draw_tm(g);
    EXPECT_EQ(host.Count("mode 1"), 1u);
    u.Update_tm();
    u.Draw_tm(g);
    EXPECT_EQ(host.Count("mode 1"), 2u);

    // The curtain: full height before its opening time, gone after it; closed again at the end.
    u.ChangeTmState(U::TMSTATE_CURTAIN_OPEN1);
    EXPECT_EQ(u.TmCurtainHeight(), U::TM_CURTAION_H);
    u.tm_[U::TM_STATECNT] = 19;
    EXPECT_EQ(u.TmCurtainHeight(), 145 - 9 * 145 / 18);
    u.tm_[U::TM_STATECNT] = 29;
    EXPECT_EQ(u.TmCurtainHeight(), 0);
    u.ChangeTmState(U::TMSTATE_CURTAIN_CLOSE1);
    host.scores.clear();
    u.tm_[U::TM_STATECNT] = 30;
    EXPECT_EQ(u.TmCurtainHeight(), U::TM_CURTAION_H);
    u.ChangeTmState(U::TMSTATE_INTRODUCT);
    EXPECT_EQ(u.TmCurtainHeight(), -1);

    // A full curtain, clipped to its height: per 40-pixel column (0 to 240 included) the top
    // strip, seven middle strips of 19, one of 1 and the bottom strip at 141.
    host.lines.clear();
    u.Draw_curtain(g, 0, 50, 240, U::TM_CURTAION_H);
    EXPECT_EQ(host.lines.front(), "clip 0 50 240 145");
    EXPECT_EQ(host.Count("part 2"), 7u * 10u);
    EXPECT_EQ(host.lines[10], "part 2 " + std::to_string(AppDataConstants::RESCOM_IMG_CURTAIN00) + " 0 191 0 26 40 4");
    EXPECT_EQ(host.lines[9], "part 2 " + std::to_string(AppDataConstants::RESCOM_IMG_CURTAIN00) + " 0 190 0 7 40 1");
}

TEST_F(TournamentShow, TheButtonsTakeTouchesOnlyWhileTheShowWindowIsOnTop) {
    U& u = Start(0);
    u.Update_tm();
    u.Draw_tm(g);
    EXPECT_EQ(host.Count("touch " + std::to_string(ShowHost::ID_TOUCH_BUTTON)), 0u);
    host.onTop = true;
    u.Draw_tm(g);
    EXPECT_EQ(host.Count("touch " + std::to_string(ShowHost::ID_TOUCH_BUTTON)), 3u);
}

TEST_F(TournamentShow, ResultPointsAndNewMarks) {
    U& u = *U::GetInstance();
    u.tmTotalData_[U::TTD_DATA_POINT] = 0;
    for (int32_t mode : {0, 1, 2})
        u.AddTmDataPoint(mode);
    EXPECT_EQ(u.tmTotalData_[U::TTD_DATA_POINT], 45);
    tms[1]->new_ = true;
    EXPECT_TRUE(u.IsExistNew_tm());
    u.RefreshNew_tm();
    EXPECT_FALSE(u.IsExistNew_tm());
}

}  // namespace
}  // namespace matchtest
