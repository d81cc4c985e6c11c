// Balance of the content pack, measured over played years: a scripted player on the headless
// simulation builds machines as money allows, plans activities (clerk recruitment among them), takes
// the rank-up when it is offered, enters the open tournament with the weakest opponents each season
// and answers the other windows as the simulation does (which hires the clerks offered); a player who
// does nothing closes every window unread.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/FormBase.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/TMData.h"
#include "app/Canvas.h"
#include "screen/GameForm.h"
#include "screen/Simulation.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/FormManager.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {
namespace {

using BGD = BaseGameData;
using Address = std::array<int32_t, 2>;

const std::string kAssets = std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets";
const std::string kGolden = std::string(ARCADE_TEST_DIR) + "/golden/balance_digest.json";
constexpr int64_t kSeed = 21;

bool PackBuilt() {
    return std::filesystem::exists(kAssets + "/Data/xls.dat");
}

/// The store at the end of a year of the game.
struct YearEnd {
    int64_t money = 0;
    int32_t popularity = 0;
    int32_t guests = 0;
    int32_t rank = 0;
    int32_t machines = 0;
};

/// Acts where a player would: between passes, with the game screen on top and in its main state.
class ScriptedPlayer {
public:
    void Act(Simulation& sim) {
        AppData* app = AppData::GetInstance();
        auto* screen = dynamic_cast<GameForm*>(app->frmGame_.get());
        if (screen == nullptr || screen->state_ != GameForm::STATE_MAIN) return;
        if (FormManager::GetInstance()->GetTopForm().get() != screen) return;
        UserData& store = *UserData::GetInstance();
        // The rank-up, once its terms are met: the window's first line raises the store.
        if (RankUpTerm::ChRankUpTerm(store.nowRank_)) {
            app->frmGame_->Push(std::make_shared<SubForm>(SubForm::TYPE_AS_RANKUP_TOWN));
            return;
        }
        const int32_t month = sim.MonthsRun();
        // A tournament each season: the tournament list, its first line entered.
        if (month % 3 == 1 && month != tournamentMonth_ && EnterTournament(*app, store)) {
            tournamentMonth_ = month;
            return;
        }
        if (month != plannedMonth_ && PlanActivity(*app, store)) {
            plannedMonth_ = month;
            return;
        }
        Build(*screen, store);
    }

    int32_t built = 0, planned = 0, entered = 0;
    /// What the machines the player built cost.
    int64_t buildSpent = 0;

private:
    /// What stays in the till: the coming month ends' upkeep and a margin.
    static int64_t Reserve(const UserData& store) {
        int64_t upkeep = 0;
        for (int32_t u : store.upKeep_) upkeep += u;
        return 5000 + 2 * upkeep;
    }

    bool EnterTournament(AppData& app, UserData& store) {
        const auto* rows = GameTables::Current().tmData_;
        if (rows == nullptr) return false;
        const int64_t money = app.save_->lngs->at(AppData::SAVEL_MONEY);
        const bool open = std::any_of(rows->begin(), rows->end(), [&](const auto& tm) {
            return tm && tm->state_ != TMData::STATE_UNFINDED && tm->joinCost_ + Reserve(store) <= money;
        });
        if (!open) return false;
        app.frmGame_->Push(std::make_shared<SubForm>(SubForm::TYPE_TM_TOP));
        ++entered;
        return true;
    }

    /// One activity a month: clerk recruitment while the staff is small, else the dearest
    /// popularity or heart activity the money allows over the reserve.
    bool PlanActivity(AppData& app, UserData& store) {
        auto* rows = GameTables::Current().activityData_;
        if (rows == nullptr) return false;
        int32_t preparing = 0;
        for (const auto& a : *rows)
            if (a && a->actState_ == ActivityData::ACTSTATE_PRIPARE) ++preparing;
        if (preparing >= 3) return false;
        ActivityData* best = nullptr;
        for (const auto& a : *rows) {
            if (!a || a->state_ == ActivityData::STATE_UNFINDED || a->actState_ != ActivityData::ACTSTATE_YET) continue;
            if (a->GetCost() + Reserve(store) > app.save_->lngs->at(AppData::SAVEL_MONEY)) continue;
            const int32_t root = a->effect_[ActivityData::EFFECTIDX_ROOT];
            if (root == ActivityData::EFFECTROOT_CLERKRECRUIT) {
                if (!store.IsAbleClerkRecruit() || store.clerkList_.Size() >= 2) continue;
                best = a.get();
                break;
            }
            // The store grows once its floor is full.
            if (root == ActivityData::EFFECTROOT_EXTENSION) {
                if (!floorFull_) continue;
                best = a.get();
                break;
            }
            if (root != ActivityData::EFFECTROOT_POPULAR && root != ActivityData::EFFECTROOT_HEART) continue;
            if (best == nullptr || a->GetCost() > best->GetCost()) best = a.get();
        }
        if (best == nullptr) return false;
        // The plan window's confirmation, answered "go".
        auto confirm = std::make_shared<SubForm>(SubForm::TYPE_APLAN_TOP_NEWVER_P2);
        confirm->activityData_ = best;
        app.frmGame_->Push(confirm);
        ++planned;
        return true;
    }

    /// The build window's machine with the fewest in the store (the cheaper first) that the money
    /// allows over the reserve, placed on the free floor cell nearest the store's middle, one cell
    /// apart from the others so that guests reach every side.
    void Build(GameForm& screen, UserData& store) {
        const int64_t money = AppData::GetInstance()->save_->lngs->at(AppData::SAVEL_MONEY);
        std::map<int32_t, int32_t> have;
        for (const GameMachine* m : store.gameMachineList_.List()) ++have[m->baseGameDataId_];
        int32_t choice = -1;
        for (size_t i = 0; i < store.titles_.size(); ++i) {
            GameData* title = store.titles_[i].get();
            if (title == nullptr || title->IsLocationTestGameData() || title->IsDevelopGameData()) continue;
            const BGD& kind = title->GetBaseGameData();
            if (kind.state_ == 0 || !kind.Check(BGD::FLAG_BUILDABLE) || kind.playInfo_ != BGD::PLAYINFO_GAMEMACHINE)
                continue;
            if (title->GetBuildCost() + Reserve(store) > money) continue;
            if (choice >= 0) {
                GameData* c = store.titles_[static_cast<size_t>(choice)].get();
                const int32_t a = have[kind.id_], b = have[c->baseGameDataId_];
                if (a > b || (a == b && title->GetBuildCost() >= c->GetBuildCost())) continue;
            }
            choice = static_cast<int32_t>(i);
        }
        if (choice < 0) return;
        GameData& title = *store.titles_[static_cast<size_t>(choice)];
        if (!screen.StartBuild(title, choice)) return;
        const Address at = FreeSpot(screen, title.GetBaseGameData().mapchipPattern_);
        floorFull_ = at[0] < 0;
        if (at[0] >= 0) {
            const auto& facings = screen.GetBuildRotateList(at[0], at[1]);
            if (!facings.empty()) BGD::buildMapchipFrame = facings.front();
            const int64_t cost = title.GetBuildCost();
            if (screen.ConfirmBuild(at)) {
                ++built;
                buildSpent += cost;
            }
        }
        if (screen.state_ == GameForm::STATE_BUILD) {
            screen.ChangeState(GameForm::STATE_MAIN);
            screen.ClearBuildable();
        }
    }

    static Address FreeSpot(GameForm& screen, int32_t pattern) {
        Map* map = AppData::SaveWorld()->CurrentMap();
        int64_t sx = 0, sy = 0, n = 0;
        for (const Mapchip& c : map->Cells())
            if ((c.flag_ & Mapchip::FLAG_BUILDAREA) != 0) sx += c.X(), sy += c.Y(), ++n;
        if (n == 0) return {-1, -1};
        const int64_t cx = sx / n, cy = sy / n;
        Address best{-1, -1};
        int64_t bestD = INT64_MAX;
        for (const Mapchip& c : map->Cells()) {
            const Address a{c.X(), c.Y()};
            const int64_t d = (a[0] - cx) * (a[0] - cx) + (a[1] - cy) * (a[1] - cy);
            if (d >= bestD) continue;
            bool ok = true;
            for (const Address& p : GameMachine::CoveredCells(pattern, 0, a)) {
                const Mapchip* m = map->GetMapchip(p[0], p[1]);
                ok = ok && m != nullptr && m->GetGameMachine() == nullptr && (m->flag_ & Mapchip::FLAG_BUILDAREA) != 0 &&
                     screen.ChBuild(p, BGD::TBMODE_B_TENANT, false);
                for (int dx = -1; dx <= 1 && ok; ++dx)
                    for (int dy = -1; dy <= 1 && ok; ++dy) {
                        const Mapchip* near = map->GetMapchip(p[0] + dx, p[1] + dy);
                        ok = near == nullptr || near->GetGameMachine() == nullptr;
                    }
            }
            if (ok) bestD = d, best = a;
        }
        return best;
    }

    int32_t plannedMonth_ = -1, tournamentMonth_ = -1;
    bool floorFull_ = false;
};

YearEnd Snapshot(const Simulation& sim) {
    const nlohmann::json d = nlohmann::json::parse(sim.Digest());
    return {d["money"].get<int64_t>(), d["popularity"].get<int32_t>(), 0, d["rank"].get<int32_t>(),
            d["machines"].get<int32_t>()};
}

/// The money the store booked by record kind ([kind][income, expense]) over a span of play, read
/// from the year's monthly records pass by pass (a year end clears them).
class KindBook {
public:
    using Kinds = std::array<std::array<int64_t, 2>, UserData::RECORD_ID_END>;
    void Pass(const UserData& store) {
        const Kinds now = Totals(store);
        for (size_t k = 0; k < now.size(); ++k)
            for (size_t i = 0; i < 2; ++i) {
                // A drop is the year end's clearing: what stood before it was booked.
                if (now[k][i] < last_[k][i]) closed_[k][i] += last_[k][i];
            }
        last_ = now;
    }
    Kinds Booked() const {
        Kinds out = closed_;
        for (size_t k = 0; k < out.size(); ++k)
            for (size_t i = 0; i < 2; ++i)
                out[k][i] += last_[k][i];
        return out;
    }

private:
    static Kinds Totals(const UserData& store) {
        Kinds t{};
        for (const auto& month : store.records_)
            for (size_t k = 0; k < t.size(); ++k)
                for (size_t i = 0; i < 2; ++i)
                    t[k][i] += month[k][i];
        return t;
    }
    Kinds last_{}, closed_{};
};

struct Played {
    std::vector<YearEnd> years;  // [0] the start, then each year's end
    /// The first year's money by record kind, and what the player spent on machines in it.
    KindBook::Kinds firstYear{};
    int64_t firstYearBuilt = 0;
    std::string digest;
    int64_t lowestMoney = 0;
    int32_t built = 0, planned = 0;
    /// Tournaments the store played and won.
    int32_t held = 0, won = 0;
};

/// Plays `years` years; the scripted player acts every 50 passes. Guests come and go by the hour:
/// the guests of a year are the people in the store on average over its passes.
Played Play(int32_t years, bool scripted) {
    SimulationOptions options{years * 12, 0, kSeed, kAssets};
    // Who does nothing closes each window unread: no entry, no answer that acts.
    if (!scripted) options.answer = [](Simulation& s, tfw::FormBase& window) { s.Close(window); };
    // The scripted player watches a tournament to its end, select held to hurry it.
    if (scripted)
        options.answer = [](Simulation& s, tfw::FormBase& window) {
            auto* w = dynamic_cast<SubForm*>(&window);
            if (w != nullptr && w->type_ == SubForm::TYPE_TM) {
                s.Press(tfw::Canvas::KEY_SELECT);
                s.Wait();
                return;
            }
            // The list shows the newest tournament first; the player's cursor goes to the one with
            // the weakest opponents, where the store's best guest has a chance (an exhibition only
            // when no tournament is open).
            if (w != nullptr && w->type_ == SubForm::TYPE_TM_TOP && !w->tmList_.empty()) {
                auto easier = [](const TMData* a, const TMData* b) {
                    const bool ea = a->type_ == TMData::TYPE_EXHIBITION, eb = b->type_ == TMData::TYPE_EXHIBITION;
                    return ea != eb ? eb : a->GetTMLv(0, false) < b->GetTMLv(0, false);
                };
                const auto it = std::min_element(w->tmList_.begin(), w->tmList_.end(), easier);
                w->select_ = static_cast<int32_t>(it - w->tmList_.begin());
            }
            Simulation::SelectEachWindow(s, window);
        };
    Simulation sim(options);
    sim.Start();
    ScriptedPlayer player;
    Played out;
    out.years.push_back(Snapshot(sim));
    out.lowestMoney = sim.Money();
    int64_t people = 0, passes = 0;
    KindBook book;
    while (sim.MonthsRun() < years * 12) {
        sim.Pass();
        if (scripted && sim.PassCount() % 50 == 0) player.Act(sim);
        if (sim.MonthsRun() < 12) {
            book.Pass(*UserData::GetInstance());
            out.firstYear = book.Booked();
            out.firstYearBuilt = player.buildSpent;
        }
        out.lowestMoney = std::min(out.lowestMoney, sim.Money());
        people += sim.PeopleCount();
        ++passes;
        if (sim.MonthsRun() > 0 && sim.MonthsRun() % 12 == 0 &&
            static_cast<int32_t>(out.years.size()) == sim.MonthsRun() / 12) {
            out.years.push_back(Snapshot(sim));
            out.years.back().guests = static_cast<int32_t>(people / passes);
            people = passes = 0;
        }
    }
    out.digest = sim.Digest();
    for (const auto& tm : *GameTables::Current().tmData_) {
        if (!tm) continue;
        out.held += tm->tm_[TMData::TM_HOLDNUM];
        out.won += tm->tm_[TMData::TM_VICTORYNUM];
    }
    out.built = player.built;
    out.planned = player.planned;
    return out;
}

std::string Figures(const Played& p) {
    std::ostringstream s;
    for (size_t y = 0; y < p.years.size(); ++y)
        s << "year " << y << ": money " << p.years[y].money << ", popularity " << p.years[y].popularity
          << ", people " << p.years[y].guests << ", rank " << p.years[y].rank << ", machines "
          << p.years[y].machines << '\n';
    s << "lowest money " << p.lowestMoney << ", machines built " << p.built << ", activities planned "
      << p.planned << ", tournaments held " << p.held << ", won " << p.won << '\n';
    s << "first year [income, expense] by kind:";
    for (const auto& k : p.firstYear)
        s << " [" << k[0] << ", " << k[1] << "]";
    s << ", machines built for " << p.firstYearBuilt;
    return s.str();
}

constexpr int32_t kYears = 5;

TEST(Balance, AScriptedPlayerGrowsTheStoreAndRisesInRankOverFiveYears) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    const Played p = Play(kYears, true);
    const std::string figures = Figures(p);
    ASSERT_EQ(p.years.size(), size_t{kYears + 1}) << figures;
    // The store pays its way from its first year: what it takes covers all it spends but the
    // machines it builds (the clerks, the upkeep, the activities and the tournaments), the one-off
    // gifts aside.
    const auto& k = p.firstYear;
    const int64_t takings = k[UserData::RECORD_ID_GAMEMACHINE][0] + k[UserData::RECORD_ID_ACTIVITY][0] +
                            k[UserData::RECORD_ID_SHOP][0];
    int64_t spent = -p.firstYearBuilt;
    for (const auto& kind : k)
        spent += kind[1];
    EXPECT_GT(takings, spent) << figures;
    EXPECT_GT(k[UserData::RECORD_ID_GAMEMACHINE][0], k[UserData::RECORD_ID_CLERK][1]) << figures;
    // Never bankrupt, and the money the building took comes back and grows every year after the first.
    EXPECT_GT(p.lowestMoney, 0) << figures;
    for (int32_t y = 2; y <= kYears; ++y) EXPECT_GT(p.years[y].money, p.years[y - 1].money) << "year " << y << '\n' << figures;
    EXPECT_GT(p.years[kYears].money, 2 * p.years[0].money) << figures;
    // The second rank by the end of year two, the third by year five.
    EXPECT_GE(p.years[2].rank, 1) << figures;
    EXPECT_GE(p.years[kYears].rank, 2) << figures;
    // Popularity rises every year; more people come in the last year than in the first.
    for (int32_t y = 1; y <= kYears; ++y) EXPECT_GT(p.years[y].popularity, p.years[y - 1].popularity) << figures;
    EXPECT_GT(p.years[kYears].guests, p.years[1].guests) << figures;
    EXPECT_GT(p.years[kYears].machines, p.years[0].machines) << figures;
    EXPECT_GT(p.planned, 0) << figures;
    // The tournaments entered were played to their end (a show the answers wait through), and the
    // weakest opponents can be beaten.
    EXPECT_GT(p.held, 0) << figures;
    EXPECT_GT(p.won, 0) << figures;

    // The digest of the five years, as the release build writes it too.
    if (std::getenv("ARCADE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(kGolden, std::ios::trunc) << p.digest << '\n';
        GTEST_SKIP() << "wrote " << kGolden << '\n' << figures;
    }
    std::ifstream golden(kGolden);
    ASSERT_TRUE(golden) << "no golden digest at " << kGolden;
    std::string expected;
    std::getline(golden, expected);
    EXPECT_EQ(p.digest, expected) << figures;
}

TEST(Balance, APlayerWhoDoesNothingLosesMoneySlowlyAndStaysAtTheFirstRank) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    const Played p = Play(kYears, false);
    const std::string figures = Figures(p);
    ASSERT_EQ(p.years.size(), size_t{kYears + 1}) << figures;
    // After the first year's gifts the money falls every year, by less than a fifth of the
    // opening money: five years do not ruin the store.
    for (int32_t y = 2; y <= kYears; ++y) {
        const int64_t lost = p.years[y - 1].money - p.years[y].money;
        EXPECT_GT(lost, 0) << "year " << y << '\n' << figures;
        EXPECT_LT(lost, p.years[0].money / 5) << "year " << y << '\n' << figures;
    }
    EXPECT_GT(p.lowestMoney, 0) << figures;
    // Left alone, the opening store does not pay its way: the one-off gifts keep its first year up.
    int64_t spent = 0;
    for (const auto& kind : p.firstYear)
        spent += kind[1];
    EXPECT_LT(p.firstYear[UserData::RECORD_ID_GAMEMACHINE][0], spent) << figures;
    for (const YearEnd& y : p.years) EXPECT_EQ(y.rank, 0) << figures;
    EXPECT_EQ(p.built, 0);
}

}  // namespace
}  // namespace game
