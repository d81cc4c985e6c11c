// The fixed numbers that the packs, tables and scripts share with the code.
#include <gtest/gtest.h>

#include "gamedata/AppDataConstants.h"

namespace {

using C = game::AppDataConstants;

// The expected numbers are literals, not sums of other constants, so an entry put into the middle
// of a family shows up as a shifted end value. SYSSAVEI_PADMODE is 15 and SYSSAVEI_END 16, one
// past it, and EFID_TM_DAMAGE and EFID_MAX pair up as 43 and 44 in the same way.
TEST(AppDataConstants, FamiliesKeepTheirValuesAndGaps) {
    struct Case {
        // The constants are plain numbers, so the name is carried along to tell which one a
        // failure is about.
        const char* name;
        int32_t value;
        int32_t expected;
    };
    const Case cases[] = {
        {"APPLI_VERSION", C::APPLI_VERSION, 104},
        {"FORMID_GAME", C::FORMID_GAME, 9},
        {"RSSYS_AUTO2", C::RSSYS_AUTO2, 4},
        {"RSRES_XLS", C::RSRES_XLS, 6},
        {"RSRES_END", C::RSRES_END, 15},
        {"SYSSAVEI_PADMODE", C::SYSSAVEI_PADMODE, 15},
        {"SYSSAVEI_END", C::SYSSAVEI_END, 16},
        {"SAVEB_GAMEMACHINE", C::SAVEB_GAMEMACHINE, 17},
        {"SOFT_HAI", C::SOFT_HAI, 4},
        {"SOFT_MOVE", C::SOFT_MOVE, 58},
        {"EVENT_INIT_WIN_DEVELGAMEMACHINE", C::EVENT_INIT_WIN_DEVELGAMEMACHINE, 172},
        {"EVENT_NEWS_OPEN", C::EVENT_NEWS_OPEN, 200},
        {"EVENT_NEWS_INIT_HSC", C::EVENT_NEWS_INIT_HSC, 219},
        {"EFID_TM_DAMAGE", C::EFID_TM_DAMAGE, 43},
        {"EFID_MAX", C::EFID_MAX, 44},
        {"ED_END", C::ED_END, 3},
        {"FUKIDASHI_END", C::FUKIDASHI_END, 45},
        {"GOBJP_END", C::GOBJP_END, 11},
        {"ZLIST_END", C::ZLIST_END, 4},
        {"RESCOM_IMG_GAME_MEDAL_CHAIR", C::RESCOM_IMG_GAME_MEDAL_CHAIR, 390},
        {"RESCOM_SEB_GAME_MEDAL_CHAIR", C::RESCOM_SEB_GAME_MEDAL_CHAIR, 99},
        {"RESTM_SEB_EFF_KO", C::RESTM_SEB_EFF_KO, 19},
        {"RESSOUND_SND_SE_04_KIRAN3", C::RESSOUND_SND_SE_04_KIRAN3, 26},
        {"DATA_NONE", C::DATA_NONE, -1},
        {"GOBJTYPEBITS_ALL", C::GOBJTYPEBITS_ALL, -1},
    };
    // EXPECT rather than ASSERT lets one run report all the constants that moved.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

}  // namespace
