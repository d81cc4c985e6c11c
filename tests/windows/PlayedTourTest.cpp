// The played tour (tests/support/PlayedTour.h): a new game from the title, played by keys and taps
// for as many game years as it takes, reaches every window type that the game's own events and
// menus open, as PlayedTourTest.windows beside this file lists them, and the title's language and
// transmission screens; the menus that the store's events open show their entries on the way, and
// the tournaments played reach the store's records and the rank-up term that counts their wins.
// Every window type and screen reached is printed with the game month it first came in. The tour is
// played in Japanese and in English, and makes the gallery: the first frame of each window and
// screen, checked by what it drew (the recorded labels and the painters' look-ups of pictures): no
// text of the other language (the typed store name aside), no text past the screen, past the clip it
// is drawn in or over another text, no picture missing and no stand-in picture. With ARCADE_SHOT_DIR
// set, each of these frames is kept there as NAME-LANG.png (TYPE_MAIN_MENU-ja.png).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/GameDataWorld.h"
#include "gamedata/RankUpTerm.h"
#include "host/PngCodec.h"
#include "resources/ResourceManager.h"
#include "screen/ScreenPacks.h"
#include "shell/FormManager.h"
#include "support/DrawnLabels.h"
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

/// The texts set in each picture of the content's art recipes (content/game/packs/*/art.txt), by
/// the picture's file name: those of the Japanese picture and those of the English one.
std::map<std::string, std::array<std::vector<std::u16string>, 2>> PictureTexts() {
    std::map<std::string, std::array<std::vector<std::u16string>, 2>> out;
    const std::filesystem::path packs = std::filesystem::path(ARCADE_CONTENT_DIR) / "game" / "packs";
    for (const auto& entry : std::filesystem::directory_iterator(packs)) {
        std::ifstream in(entry.path() / "art.txt");
        std::string name;
        int32_t only = 0;  // 0 both pictures, 1 the Japanese one, 2 the English one
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string op;
            words >> op;
            if (op == "img") {
                std::string index;
                words >> index >> name;
                only = 0;
            } else if (op == "ja" || op == "en" || op == "both") {
                only = op == "ja" ? 1 : op == "en" ? 2 : 0;
            } else if (op == "label" && !name.empty()) {
                // label X Y SIZE C EDGE ALIGN TEXT
                std::string skip, text;
                for (int i = 0; i < 6; ++i)
                    words >> skip;
                std::getline(words >> std::ws, text);
                const std::u16string t(tfw::String::FromUtf8(text).View());
                if (only != 2) out[name + ".png"][0].push_back(t);
                if (only != 1) out[name + ".png"][1].push_back(t);
            }
        }
    }
    return out;
}

/// What the gallery's check finds wrong in one frame of a window or screen.
struct GalleryCheck {
    int32_t language = 0;
    std::vector<std::u16string> typed;
    int32_t width = 0, height = 0;
    /// The texts set in the pictures (PictureTexts).
    std::map<std::string, std::array<std::vector<std::u16string>, 2>> pictureTexts;

    struct Look {
        std::string pack;
        bool set = false;
        int32_t index = 0;
        std::string found;  ///< empty: missing
    };

    /// Every fault of the labels and the pictures the form drew, a line each; `overlaps` off for a
    /// window drawn over a scene with texts of its own.
    std::vector<std::string> Faults(const std::vector<gametest::DrawnLabel>& labels, const std::vector<Look>& looks,
                                    bool overlaps = true) const {
        std::vector<std::string> out;
        auto quote = [](const gametest::DrawnLabel& l) {
            return "'" + tfw::String(l.text).ToUtf8() + "' at " + std::to_string(static_cast<int>(l.x)) + "," +
                   std::to_string(static_cast<int>(l.y));
        };
        for (size_t i = 0; i < labels.size(); ++i) {
            const gametest::DrawnLabel& l = labels[i];
            if (gametest::OfTheOtherLanguage(l.text, language, typed))
                out.push_back("text of the other language: " + quote(l));
            const float bottom = Bottom(l);
            if (l.x < -kSlack || l.Right() > static_cast<float>(width) + kSlack || l.y < -kSlack ||
                bottom > static_cast<float>(height) + kSlack) {
                out.push_back("text past the screen: " + quote(l));
            } else if (l.x < l.clipX - kSlack || l.Right() > l.clipX + l.clipW + kSlack ||
                       l.y + Inset(l) < l.clipY - kSlack || bottom - Inset(l) > l.clipY + l.clipH + kSlack) {
                // A text entirely outside its clip is not drawn at all: only a cut one is a fault.
                if (l.Right() > l.clipX && l.x < l.clipX + l.clipW && bottom > l.clipY && l.y < l.clipY + l.clipH)
                    out.push_back("text cut by its box: " + quote(l) + " " + std::to_string(static_cast<int>(l.w)) +
                                  " wide, in " + std::to_string(static_cast<int>(l.clipX)) + "," +
                                  std::to_string(static_cast<int>(l.clipY)) + " " +
                                  std::to_string(static_cast<int>(l.clipW)) + "x" +
                                  std::to_string(static_cast<int>(l.clipH)));
            }
            for (size_t j = 0; overlaps && j < i; ++j) {
                const gametest::DrawnLabel& o = labels[j];
                // The same text drawn around itself is an outline or a shadow.
                if (o.text == l.text) continue;
                const float w = std::min(l.Right(), o.Right()) - std::max(l.x, o.x);
                const float h = std::min(Bottom(l) - Inset(l), Bottom(o) - Inset(o)) -
                                std::max(l.y + Inset(l), o.y + Inset(o));
                if (w > kSlack && h > kSlack) out.push_back("text over another: " + quote(l) + " over " + quote(o));
            }
        }
        for (const Look& k : looks) {
            const std::string what = (k.set ? "sprite set " : "image ") + std::to_string(k.index) + " of " + k.pack;
            if (k.found.empty()) {
                out.push_back("picture missing: " + what);
            } else if (k.found.rfind("blank", 0) == 0) {
                out.push_back("stand-in picture: " + what + " (" + k.found + ")");
            } else if (!k.set) {
                const std::string file = std::filesystem::path(k.found).filename().string();
                if (auto it = pictureTexts.find(file); it != pictureTexts.end())
                    for (const std::u16string& t : it->second[static_cast<size_t>(language)])
                        if (gametest::OfTheOtherLanguage(t, language, typed))
                            out.push_back("picture of the other language: " + what + " (" + file + ") shows '" +
                                          tfw::String(t).ToUtf8() + "'");
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

private:
    static constexpr float kSlack = 1.5f;
    static float Bottom(const gametest::DrawnLabel& l) {
        const auto lines = 1 + std::count(l.text.begin(), l.text.end(), u'\n');
        return l.y + static_cast<float>(l.size * lines);
    }
    /// The glyphs' room above and below them inside the line.
    static float Inset(const gametest::DrawnLabel& l) { return static_cast<float>(l.size) * 0.15f; }
};

class PlayedTourTest : public gametest::PlayedTourFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PlayedTourTest, ANewGameReachesEveryWindowTypeByKeysAndTaps) {
    const int32_t language = GetParam();
    const char* lang = language == 0 ? "ja" : "en";
    TourList list = ReadList();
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
    // The title shows its language button in English only.
    if (language == 0)
        std::erase_if(list.expected, [](const std::string& n) { return n == "LanguageForm" || n == "HttpForm"; });

    gametest::TourOptions options;
    options.language = language;
    options.languageScreens = language == 1;
    options.years = 16;  // the store's last year ends with its clear points
    options.until = [&] {
        return std::all_of(list.expected.begin(), list.expected.end(),
                           [&](const std::string& n) { return Reached(n); });
    };
    // Each first sighting is drawn: the hook sees the window on the screen, with the texts and the
    // pictures the window drew in that frame.
    options.drawSightings = true;
    gametest::DrawnLabels labels;
    labels.TagWith([] { return static_cast<const void*>(game::FormManager::GetInstance()->GetCurrentForm().get()); });
    struct TaggedLook {
        const void* form;
        GalleryCheck::Look look;
    };
    std::vector<TaggedLook> looks;
    game::ScreenPacks::SetLookObserver(
        [&](const tfw::ResourceManager* pack, bool set, int32_t index, const tfw::String& found) {
            looks.push_back({game::FormManager::GetInstance()->GetCurrentForm().get(),
                             {pack != nullptr ? pack->Directory().ToUtf8() : "no pack", set, index,
                              found.IsNull() ? std::string() : found.ToUtf8()}});
        });
    struct Unobserve {
        ~Unobserve() { game::ScreenPacks::SetLookObserver(nullptr); }
    } unobserve;
    options.onPresent = [&] {
        labels.Clear();
        looks.clear();
    };
    GalleryCheck check;
    check.language = language;
    check.typed = {std::u16string(tfw::String(gametest::TourOptions{}.storeName).View())};
    check.pictureTexts = PictureTexts();
    std::vector<std::string> told, blank, faults;
    const char* shots = std::getenv("ARCADE_SHOT_DIR");
    options.onFirstSight = [&](const gametest::TourSighting& s, const host::RenderTarget& fb) {
        told.push_back(s.name);
        if (!s.drawn) return;
        if (Colours(fb) < 4) blank.push_back(s.name);
        if (shots != nullptr)
            host::WritePng(std::filesystem::path(shots) / (s.name + "-" + lang + ".png"), fb);
        check.width = fb.Width();
        check.height = fb.Height();
        std::vector<gametest::DrawnLabel> mine;
        for (const gametest::DrawnLabel& l : labels.All())
            if (l.tag == s.form) mine.push_back(l);
        std::vector<GalleryCheck::Look> drawn;
        for (const TaggedLook& k : looks)
            if (k.form == s.form) drawn.push_back(k.look);
        // These windows stand over the tournament's show, whose commentary and crowd shouts are
        // drawn behind them in the same pass: the labels do not tell behind from in front.
        const bool overShow = s.type == SubForm::TYPE_TM_BATTLESCORE || s.type == SubForm::TYPE_TM_BONUS_ACHIVE;
        for (const std::string& f : check.Faults(mine, drawn, !overShow))
            faults.push_back(s.name + "-" + lang + ": " + f);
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
    std::string faultList;
    for (const std::string& f : faults)
        faultList += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in the gallery's frames:" << faultList;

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

INSTANTIATE_TEST_SUITE_P(Languages, PlayedTourTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                             return p.param == 0 ? "Japanese" : "English";
                         });

}  // namespace
}  // namespace windowtest
