// The played tour (tests/support/PlayedTour.h): a new game from the title, played by keys and taps
// for as many game years as it takes, reaches every window type that the game's own events and
// menus open, as PlayedTourTest.windows beside this file lists them, and the title's language and
// transmission screens; the menus that the store's events open show their entries on the way, and
// the tournaments played reach the store's records and the rank-up term that counts their wins.
// Every window type and screen reached is printed with the game month it first came in; with
// ARCADE_SHOT_DIR set, the first frame of each is kept there as a PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gamedata/GameDataWorld.h"
#include "gamedata/RankUpTerm.h"
#include "host/PngCodec.h"
#include "support/PlayedTour.h"

namespace windowtest {
namespace {

using game::SubForm;

struct TourList {
    std::vector<std::string> expected;
    std::map<std::string, std::string> leftOut;  ///< name, reason
};

TourList ReadList() {
    TourList list;
    std::ifstream in(std::string(ARCADE_TEST_DIR) + "/PlayedTourTest.windows");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("not ", 0) == 0) {
            const size_t colon = line.find(':');
            list.leftOut[line.substr(4, colon - 4)] =
                colon == std::string::npos ? "" : line.substr(colon + 1);
        } else if (line.rfind("screen ", 0) == 0) {
            list.expected.push_back(line.substr(7));
        } else {
            list.expected.push_back(line);
        }
    }
    return list;
}

/// Distinct colours of every fourth pixel: a drawn window has many, a blank frame one.
size_t Colours(const host::RenderTarget& fb) {
    std::set<uint32_t> seen;
    for (int32_t y = 0; y < fb.Height(); y += 4)
        for (int32_t x = 0; x < fb.Width(); x += 4) {
            const host::Color32 c = fb.At(x, y);
            seen.insert((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
        }
    return seen.size();
}

class PlayedTourTest : public gametest::PlayedTourFixture {};

TEST_F(PlayedTourTest, ANewGameReachesEveryWindowTypeByKeysAndTaps) {
    const TourList list = ReadList();
    ASSERT_FALSE(list.expected.empty()) << "PlayedTourTest.windows is not there";
    // The list names every window type once: reached, or left out with its reason.
    const std::set<std::string> listed(list.expected.begin(), list.expected.end());
    for (const auto& [type, name] : WindowTypeNames()) {
        const bool expected = listed.count(name) > 0, leftOut = list.leftOut.count(name) > 0;
        EXPECT_TRUE(expected != leftOut)
            << name << " (" << type << ") must be listed once, expected or left out";
        if (leftOut) {
            EXPECT_GT(list.leftOut.at(name).size(), 10u) << name << " is left out without a reason";
        }
    }

    gametest::TourOptions options;
    options.language = 1;  // the title shows its language button in English only
    options.languageScreens = true;
    options.years = 16;  // the store's last year ends with its clear points
    options.until = [&] {
        return std::all_of(list.expected.begin(), list.expected.end(),
                           [&](const std::string& n) { return Reached(n); });
    };
    // Each first sighting is drawn: the hook sees the window on the screen.
    options.drawSightings = true;
    std::vector<std::string> told, blank;
    const char* shots = std::getenv("ARCADE_SHOT_DIR");
    options.onFirstSight = [&](const gametest::TourSighting& s, const host::RenderTarget& fb) {
        told.push_back(s.name);
        if (!s.drawn) return;
        if (Colours(fb) < 4) blank.push_back(s.name);
        if (shots != nullptr) {
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "%03zu-", told.size());
            host::WritePng(std::filesystem::path(shots) / (prefix + s.name + ".png"), fb);
        }
    };
    PlayTour(options);
    if (HasFatalFailure()) return;

    std::printf("The tour reached, with the game month each came first in:\n");
    for (const gametest::TourSighting& s : Sightings()) {
        if (s.year == 0) {
            std::printf("  %-36s at the title%s\n", s.name.c_str(), s.drawn ? "" : " (not drawn)");
        } else {
            std::printf("  %-36s year %d, month %d%s\n", s.name.c_str(), s.year, s.month,
                        s.drawn ? "" : " (not drawn)");
        }
    }
    for (const std::string& name : list.expected)
        EXPECT_TRUE(Reached(name)) << name << " was never reached";
    for (const auto& [name, why] : list.leftOut)
        EXPECT_FALSE(Reached(name)) << name << " is left out, yet reached";
    EXPECT_EQ(told.size(), Sightings().size()) << "the hook is told of each first sighting once";
    EXPECT_TRUE(blank.empty()) << blank.size() << " sightings drawn blank, the first " << blank.front();

    // The menus the store's events open, in the menus as they were drawn.
    std::printf("The menu entries the store's events opened, with the game month they first showed in:\n");
    for (const auto& [entry, what] :
         std::map<int32_t, const char*>{{SubForm::MENU_ACT_RIVAL, "tournaments"},
                                        {SubForm::MENU_ACT_SHOP, "shop"},
                                        {SubForm::MENU_GAME_DEVELOP, "game development"}}) {
        const auto it = MenuEntries().find(entry);
        ASSERT_NE(it, MenuEntries().end()) << "the " << what << " entry never showed in a menu";
        std::printf("  %-20s year %d, month %d\n", what, it->second / 12 + 1, it->second % 12 + 1);
    }

    // The tournaments played are in the continued store's records, and their wins in the rank-up
    // term that counts them.
    const game::UserData& store = *game::UserData::GetInstance();
    const int32_t held = store.tmTotalData_[game::UserData::TTD_NUM_JOIN];
    const int32_t won = store.tmTotalData_[game::UserData::TTD_NUM_VICTORY];
    EXPECT_GT(held, 0);
    EXPECT_GT(won, 0);
    EXPECT_EQ(game::GameDataWorld::Current().TournamentWins(), won);
    bool counted = false;
    const auto& terms = game::Rows(game::GameTables::Current().rankUpTerm_);
    for (size_t r = 0; r < terms.size(); ++r)
        for (size_t j = 0; j < terms[r]->terms_.size() && j < game::RankUpTerm::TERM_NUM; ++j) {
            if (terms[r]->terms_[j] != game::RankUpTerm::TERMTYPE_TM_VICTORYNUM) continue;
            game::RankUpTerm::ChRankUpTerm(static_cast<int32_t>(r));
            EXPECT_EQ(game::RankUpTerm::rankUpTerm_value[j], won) << "rank-up row " << r;
            EXPECT_EQ(game::RankUpTerm::rankUpTerm_ch[j], won >= terms[r]->termValues_[j])
                << "rank-up row " << r;
            counted = true;
        }
    EXPECT_TRUE(counted) << "no rank-up term counts tournament wins";
}

}  // namespace
}  // namespace windowtest
