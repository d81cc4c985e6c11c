// Tournaments played on the content pack in the running game, by keys: the picker, the entry
// confirmation, the entrant picker and its question, the show to each of its ends (the only match
// lost and won, the first match lost, the final lost, the final won with the award), the score
// tally after each match, and what the store keeps: points, wins (the rank-up condition counts
// them), the tournament's record and trophy, the entrant's results, through a save and a load.
// Screenshots of the hall, the big screen and the award are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/RecordStore.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "host/PngCodec.h"
#include "screen/GameWindowMakers.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
using U = game::UserData;
using M = game::TournamentManager;
namespace key = host::key;

class TournamentPlayTest : public gametest::HeadlessGameFixture {
protected:
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static bool TopType(int32_t type) {
        SubForm* w = TopWindow();
        return w != nullptr && w->type_ == type;
    }
    static game::TMData& Tm(int32_t id) { return *(*game::GameTables::Current().tmData_)[static_cast<size_t>(id)]; }
    static game::GuestData& Guest(int32_t id) {
        return *(*game::GameTables::Current().guestData_)[static_cast<size_t>(id)];
    }

    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        ChooseNewGame("Cup Store");
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
        CloseScriptWindows();
        Data().AddMoney(100000, 0);
        // The return windows asked for, counted on their way to the game's own maker.
        const game::GameWindowMakers::Maker open = game::GameWindowMakers::Get(SubForm::TYPE_CHANGE_MAINFORM);
        ASSERT_TRUE(open);
        game::GameWindowMakers::Set(SubForm::TYPE_CHANGE_MAINFORM, [this, open](const game::GameWindowRequest& r) {
            ++returns_;
            return open(r);
        });
    }
    int32_t returns_ = 0;

    struct Result {
        std::vector<int32_t> tallies;  ///< the tally's result kind, one per match
        int32_t lastState = 0;
        bool awarded = false;
        bool returned = false;  ///< through the return window
    };

    /// Enters tournament `tm` with guest `guest` from the picker by keys and plays the show; the
    /// store loses the matches whose numbers (1, 2) are in `lose`. `shots`: keep screenshots.
    Result Play(int32_t tm, int32_t guest, const std::set<int32_t>& lose, bool shots = false) {
        Result r;
        returns_ = 0;
        for (const auto& row : game::Rows(game::GameTables::Current().tmData_))
            if (row) row->state_ = game::TMData::STATE_UNFINDED;
        Tm(tm).state_ = game::TMData::STATE_FINDED;
        // An entry sends the entrant on holiday until the week ends; these shows follow each other.
        Guest(guest).tmInfo_[game::GuestData::TMINFOIDX_STATE] = game::GuestData::TMINFOSTATE_NORMAL;

        Data().Push(std::make_shared<SubForm>(SubForm::TYPE_TM_TOP));
        Frames(2);
        EXPECT_TRUE(TopType(SubForm::TYPE_TM_TOP));
        Key(key::Return);  // the tournament
        EXPECT_TRUE(TopType(SubForm::TYPE_TM_P2));
        EXPECT_EQ(TopWindow()->tmData_, &Tm(tm));
        Key(key::Return);  // enter it
        // The entrant picker opens with its entry rule's talk over it.
        for (int i = 0; i < 10 && !TopType(SubForm::TYPE_TM_P3_CHARASELECT); ++i)
            Key(key::Return);
        EXPECT_TRUE(TopType(SubForm::TYPE_TM_P3_CHARASELECT));
        // The picker lists the strongest first: find the guest's row.
        int32_t row = -1;
        if (SubForm* picker = TopWindow())
            for (size_t i = 0; i < picker->ary1.size(); ++i)
                if (const game::GuestData* g = picker->ary1[i].As<game::GuestData>(); g != nullptr && g->id_ == guest)
                    row = static_cast<int32_t>(i);
        EXPECT_GE(row, 0) << "guest " << guest << " is not offered";
        for (int32_t i = 0; i < row; ++i)
            Key(key::Down);
        Key(key::Return);  // this guest
        EXPECT_NE(TopDialog(), nullptr);
        Key(key::Return);  // "enter"

        int32_t match = 0, frames = 0;
        bool showSeen = false;
        std::set<std::string> kept;
        for (; frames < 8000; ++frames) {
            SubForm* top = TopWindow();
            const int32_t state = U::GetInstance()->tm_[U::TM_STATE];
            const std::vector<SubForm*> windows = Windows();
            const bool showOpen = std::any_of(windows.begin(), windows.end(),
                                              [](SubForm* w) { return w->type_ == SubForm::TYPE_TM; });
            showSeen = showSeen || showOpen;
            if (showSeen && !showOpen) break;
            if (top != nullptr && top->type_ == SubForm::TYPE_TM) {
                if (state == U::TMSTATE_GAME_MAIN || state == U::TMSTATE_GAME_MAIN2) {
                    M& m = *M::GetInstance();
                    if (m.state_ == M::STATE_FIGHT && m.fightCnt_ == 40) {
                        if (shots) Keep("tm-big-screen", kept);
                        m.Player(lose.count(match + 1) ? 0 : 1).powerP_[game::TournamentPlayer::POWERP_NOW] = 0;
                        ++match;
                    }
                }
                if (shots && state == U::TMSTATE_INTRODUCT && U::GetInstance()->tm_[U::TM_STATECNT] == 10)
                    Keep("tm-hall", kept);
                if (state == U::TMSTATE_AWARD) {
                    r.awarded = true;
                    if (shots && U::GetInstance()->animeData_[U::ANIME_STATE] == U::ANIMESTATE_AWARD_5_THANK)
                        Keep("tm-award", kept);
                }
                r.lastState = state;
                engine->RunFrame();
            } else if (top != nullptr && top->type_ == SubForm::TYPE_TM_BATTLESCORE) {
                if (r.tallies.size() < static_cast<size_t>(match)) r.tallies.push_back(top->value1_);
                if (top->page_ == 10 && top->frame_ >= 10) {
                    Key(key::Return);
                } else {
                    engine->RunFrame();
                }
            } else if (Top() != Data().frmGame_.get()) {
                Key(key::Return);  // a talk, a notice or a reward
            } else {
                engine->RunFrame();
            }
        }
        EXPECT_LT(frames, 8000) << "the show did not end";
        // Once the result's windows are read, the return window leaves the game screen as the
        // only form.
        for (int i = 0; i < 20 && Top() != Data().frmGame_.get(); ++i)
            Key(key::Return);
        r.returned = returns_ == 1;
        EXPECT_TRUE(TopIs(Data().frmGame_.get()));
        EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 1);
        for (SubForm* w : Windows())
            EXPECT_FALSE(w->type_ >= SubForm::TYPE_TM_P3_CHARASELECT && w->type_ <= SubForm::TYPE_TM_BONUS_ACHIVE)
                << "window " << w->type_ << " stayed";
        return r;
    }

    static std::vector<SubForm*> Windows() {
        std::vector<SubForm*> out;
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (auto* w = dynamic_cast<SubForm*>(fm->GetForm(i).get())) out.push_back(w);
        return out;
    }

    /// Distinct colours of the framebuffer's stage area: a painted show has many.
    int32_t Colours() const {
        const host::RenderTarget& fb = engine->Framebuffer();
        std::set<uint32_t> seen;
        for (int32_t y = 0; y < fb.Height(); y += 2)
            for (int32_t x = 0; x < fb.Width(); x += 2) {
                const host::Color32 c = fb.At(x, y);
                seen.insert((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
            }
        return static_cast<int32_t>(seen.size());
    }
    void Keep(const std::string& name, std::set<std::string>& kept) {
        if (!kept.insert(name).second) return;
        EXPECT_GT(Colours(), 12) << name << " looks empty";
        host::WritePng(root_ / (name + ".png"), engine->Framebuffer());
        if (const char* dir = std::getenv("ARCADE_SCREENSHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + ".png"), engine->Framebuffer());
    }
};

TEST_F(TournamentPlayTest, EachEndingPaysItsPointsAndTheWinsCountForTheRankUp) {
    U& store = *U::GetInstance();
    const int32_t guest = [] {
        for (const auto& row : game::Rows(game::GameTables::Current().guestData_))
            if (row && row->state_ == game::GuestData::STATE_FINDED && !row->IsTmHoliday()) return row->id_;
        return -1;
    }();
    ASSERT_GE(guest, 0) << "no known guest to enter";
    ASSERT_TRUE(Tm(0).IsOneMatch());
    ASSERT_FALSE(Tm(1).IsOneMatch());
    const int64_t money = Data().save_->lngs->at(game::AppData::SAVEL_MONEY);

    struct Case {
        const char* what;
        int32_t tm;
        std::set<int32_t> lose;
        std::vector<int32_t> tallies;
        int32_t last, points, wins;
        bool award;
    };
    const std::vector<Case> cases{
        {"only match lost", 0, {1}, {0}, U::TMSTATE_CURTAIN_CLOSE1, 5, 0, false},
        {"first match lost", 1, {1}, {0}, U::TMSTATE_CURTAIN_CLOSE1, 10, 0, false},
        {"final lost", 1, {2}, {2, 1}, U::TMSTATE_CURTAIN_CLOSE2, 20, 0, false},
        {"only match won", 0, {}, {2}, U::TMSTATE_CURTAIN_CLOSE1, 50, 1, false},
        {"final won", 1, {}, {2, 3}, U::TMSTATE_TM_END, 80, 2, true},
    };
    int32_t held = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Play(c.tm, guest, c.lose, c.award);
        ++held;
        EXPECT_EQ(r.tallies, c.tallies);
        EXPECT_EQ(r.lastState, c.last);
        EXPECT_EQ(r.awarded, c.award);
        EXPECT_TRUE(r.returned);
        EXPECT_EQ(store.tmTotalData_[U::TTD_NUM_JOIN], held);
        EXPECT_EQ(store.tmTotalData_[U::TTD_DATA_POINT], c.points);
        EXPECT_EQ(store.tmTotalData_[U::TTD_NUM_VICTORY], c.wins);
        EXPECT_EQ(game::GameDataWorld::Current().TournamentWins(), c.wins);
        EXPECT_EQ(store.tm_[U::TM_GAMEPLAY_SCORE_1P], 0);  // the tally took the score
    }
    // The tournaments' records, the trophies and the entrant's results.
    EXPECT_EQ(Tm(0).tm_[game::TMData::TM_HOLDNUM], 2);
    EXPECT_EQ(Tm(1).tm_[game::TMData::TM_HOLDNUM], 3);
    EXPECT_EQ(Tm(1).tm_[game::TMData::TM_VICTORYNUM], 1);
    EXPECT_EQ(Tm(1).tm_[game::TMData::TM_TROPHY], game::TMData::TROPHY_04_GOLD);
    EXPECT_EQ(Tm(1).state_, game::TMData::STATE_FINISH);
    EXPECT_EQ(Guest(guest).tmResult_[game::GuestData::TMRET_WINNUM], 2);
    EXPECT_EQ(Guest(guest).tmResult_[game::GuestData::TMRET_LOSENUM], 3);
    EXPECT_EQ(store.tmTotalData_[U::TTD_NUM_LOSE_CONTINUE], 0);
    // The entries were paid (500 twice, 1000 three times) and the first wins paid their prizes.
    const int64_t now = Data().save_->lngs->at(game::AppData::SAVEL_MONEY);
    EXPECT_EQ(now, money - 2 * Tm(0).joinCost_ - 3 * Tm(1).joinCost_ + Tm(0).GetTournamentVictoryMoney() +
                       Tm(1).GetTournamentVictoryMoney());

    // A tournament won before pays hearts, not its prize money again.
    const int64_t before = Data().save_->lngs->at(game::AppData::SAVEL_MONEY);
    const Result again = Play(0, guest, {});
    EXPECT_EQ(again.tallies, (std::vector<int32_t>{2}));
    EXPECT_EQ(Data().save_->lngs->at(game::AppData::SAVEL_MONEY), before - Tm(0).joinCost_);
    EXPECT_EQ(Tm(0).tm_[game::TMData::TM_VICTORYNUM], 2);
    EXPECT_EQ(game::GameDataWorld::Current().TournamentWins(), 3);

    // Saved in the middle of the month and loaded back, the store keeps all of it.
    const auto totals = store.tmTotalData_;
    const auto record = Tm(1).tm_;
    Data().SaveGame(false);
    const game::GameLoadStatus status = Data().LoadGame(0, false);
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(U::GetInstance()->tmTotalData_, totals);
    EXPECT_EQ(Tm(1).tm_, record);
    EXPECT_EQ(game::GameDataWorld::Current().TournamentWins(), 3);
}

}  // namespace
}  // namespace windowtest
