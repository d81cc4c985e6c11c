// A whole fighting match of two computer fighters on the content pack's battle tables, without
// drawing: from the start banner through the fight (a knock-out or the 2,475-pass time-up) to
// the end of the finish. The goal is well under 1 ms of logic per second of match time (a logic
// pass is 50 ms of the game's 20 frames a second).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/String.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/AttackData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableFile.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"

namespace {

/// The rows of a content table source: notes and the column names left out.
std::vector<tfw::String> Rows(const std::string& name) {
    std::ifstream in(std::string(ARCADE_CONTENT_DIR) + "/tables/" + name + ".tsv", std::ios::binary);
    std::vector<tfw::String> rows;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        rows.push_back(tfw::String::FromUtf8(line));
    }
    return rows;
}

struct Tables {
    game::RowList<game::ActData> acts =
        game::LoadTable<game::ActData>(u"battleData.txt", Rows("battleData"), nullptr);
    game::RowList<game::AttackData> attacks =
        game::LoadTable<game::AttackData>(u"attackData.txt", Rows("attackData"), nullptr);
    game::RowList<game::ActChara> charas =
        game::LoadTable<game::ActChara>(u"battleChara.txt", Rows("battleChara"), nullptr);
    game::RowList<game::TMData> tms = game::LoadTable<game::TMData>(u"tm.txt", Rows("tm"), nullptr);
    game::RowList<game::GuestData> guests =
        game::LoadTable<game::GuestData>(u"guestData.txt", Rows("guestData"), nullptr);
    Tables() {
        game::GameTables t;
        t.actData_ = &acts;
        t.attackData_ = &attacks;
        t.actChara_ = &charas;
        t.tmData_ = &tms;
        t.guestData_ = &guests;
        game::GameTables::Bind(t);
        game::TournamentPlayer::SettingActRows();
    }
};

void BM_WholeMatch(benchmark::State& state) {
    try {
        static Tables tables;
        game::GameUtil::SetSeed(2024);
        game::UserData& store = *game::UserData::GetInstance();
        // The final of the second tournament, the store's entrant a strong guest.
        store.tm_[game::UserData::TM_MAKER] = 1;
        store.tm_[game::UserData::TM_STATE] = game::UserData::TMSTATE_GAME_MAIN2;
        store.tm_[game::UserData::TM_FIRSTENEMYINDEX] = 1;
        std::array<int32_t, game::UserData::PL_MAX> entrant{};
        entrant[game::UserData::PL_DATA] = 2;
        store.playerList_[game::UserData::PLTEAM_STORE].RemoveAllElements();
        store.playerList_[game::UserData::PLTEAM_STORE].AddElement(entrant);
        game::TournamentManager& match = *game::TournamentManager::GetInstance();
        int64_t passes = 0, knockOuts = 0;
        for (auto _ : state) {
            match.ChangeState(game::TournamentManager::STATE_START);
            bool ko = false;
            while (match.state_ != game::TournamentManager::STATE_NONE) {
                match.Update();
                ++passes;
                ko = ko || match.state_ == game::TournamentManager::STATE_KO;
            }
            knockOuts += ko ? 1 : 0;
        }
        const double matchSeconds = static_cast<double>(passes) / 20.0;
        state.counters["passes_per_match"] =
            benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
        state.counters["knock_outs"] =
            benchmark::Counter(static_cast<double>(knockOuts), benchmark::Counter::kAvgIterations);
        // Logic time over match time: seconds of logic per second of match (goal: below 1m).
        state.counters["logic_per_match_s"] =
            benchmark::Counter(matchSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        game::TournamentManager::DestroyInstance();
        game::UserData::DestroyInstance();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

}  // namespace
