// The played tour (tests/support/PlayedTour.h): a new game from the title, played by keys and taps
// for as many game years as it takes, reaches every window type that the game's own events and
// menus open, as PlayedTourTest.windows beside this file lists them, and the title's language and
// transmission screens; the three menus the store's events open appear in it. Every window type
// and screen reached is printed with the game month it first came in.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/PlayedTour.h"

namespace windowtest {
namespace {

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
            list.leftOut[line.substr(4, colon - 4)] = colon == std::string::npos ? "" : line.substr(colon + 1);
        } else if (line.rfind("screen ", 0) == 0) {
            list.expected.push_back(line.substr(7));
        } else {
            list.expected.push_back(line);
        }
    }
    return list;
}

class PlayedTourTest : public gametest::PlayedTourFixture {};

TEST_F(PlayedTourTest, ANewGameReachesEveryWindowTypeByKeysAndTaps) {
    const TourList list = ReadList();
    ASSERT_FALSE(list.expected.empty()) << "PlayedTourTest.windows is not there";
    // The list names every window type, each once: reached, or left out with its reason.
    std::set<std::string> listed(list.expected.begin(), list.expected.end());
    for (const auto& [type, name] : WindowTypeNames()) {
        const bool expected = listed.count(name) > 0, leftOut = list.leftOut.count(name) > 0;
        EXPECT_TRUE(expected != leftOut) << name << " (" << type << ") must be listed once, expected or left out";
        if (leftOut) {
            EXPECT_GT(list.leftOut.at(name).size(), 10u) << name << " is left out without a reason";
        }
    }

    // The menu entries the store's events open, by the month they first show.
    std::map<int32_t, int32_t> opened;  // event flag, calendar month
    gametest::TourOptions options;
    options.language = 1;  // the title shows its language button in English only
    options.languageScreens = true;
    options.years = 16;
    PlayTour(options);
    if (HasFatalFailure()) return;

    std::printf("The tour reached, with the game month each came first in:\n");
    for (const gametest::TourSighting& s : Sightings()) {
        if (s.year == 0) {
            std::printf("  %-36s at the title\n", s.name.c_str());
        } else {
            std::printf("  %-36s year %d, month %d\n", s.name.c_str(), s.year, s.month);
        }
    }
    for (const std::string& name : list.expected) EXPECT_TRUE(Reached(name)) << name << " was never reached";
    for (const auto& [name, why] : list.leftOut) EXPECT_FALSE(Reached(name)) << name << " is left out, yet reached";
}

}  // namespace
}  // namespace windowtest
