// The painters' constants and effect table are the shell's own numbers.

#include <gtest/gtest.h>

#include "gamedata/AppDataConstants.h"
#include "screen/EffectManager.h"
#include "screen/PainterConstants.h"
#include "shell/AppData.h"

namespace paintertest {
namespace {

using P = game::PainterConstants;
using S = game::AppDataConstants;
// Each pair is compared while this test is being compiled, so a constant renumbered in one class
// alone stops the build at the line that names it. Both sides must stay compile-time constants for
// this to work. Nothing here enumerates the names, so a constant newly copied into
// PainterConstants needs a line of its own.
static_assert(P::GOBJP_TYPE == S::GOBJP_TYPE);
static_assert(P::GOBJP_ID == S::GOBJP_ID);
static_assert(P::GOBJP_DEPTH == S::GOBJP_DEPTH);
static_assert(P::GOBJP_IMG == S::GOBJP_IMG);
static_assert(P::GOBJP_SEB == S::GOBJP_SEB);
static_assert(P::GOBJP_FRAME == S::GOBJP_FRAME);
static_assert(P::GOBJP_X == S::GOBJP_X);
static_assert(P::GOBJP_Y == S::GOBJP_Y);
static_assert(P::GOBJP_FLAG == S::GOBJP_FLAG);
static_assert(P::GOBJP_LAYER == S::GOBJP_LAYER);
static_assert(P::GOBJP_ALPHA == S::GOBJP_ALPHA);
static_assert(P::GOBJP_END == S::GOBJP_END);
// Each type is compared with its namesake only. Changing a number in both classes at once still
// compiles, so these lines guard the agreement of the two classes and not the numbers themselves.
static_assert(P::GOBJTYPE_PLAYER == S::GOBJTYPE_PLAYER);
static_assert(P::GOBJTYPE_PLAYER_USERMODE == S::GOBJTYPE_PLAYER_USERMODE);
static_assert(P::GOBJTYPE_MAPCHIP == S::GOBJTYPE_MAPCHIP);
static_assert(P::GOBJTYPE_MAPCHIP2 == S::GOBJTYPE_MAPCHIP2);
static_assert(P::GOBJTYPE_MAPCHIP_IMG == S::GOBJTYPE_MAPCHIP_IMG);
static_assert(P::GOBJTYPE_MAPOBJECT == S::GOBJTYPE_MAPOBJECT);
static_assert(P::GOBJTYPE_MAPCHIP_RIVAL == S::GOBJTYPE_MAPCHIP_RIVAL);
static_assert(P::GOBJTYPE_COM_SEB == S::GOBJTYPE_COM_SEB);
static_assert(P::GOBJTYPE_COM_IMG == S::GOBJTYPE_COM_IMG);
static_assert(P::GOBJTYPE_AUTODOOR == S::GOBJTYPE_AUTODOOR);
static_assert(P::GOBJTYPE_WALLWINDOW == S::GOBJTYPE_WALLWINDOW);
static_assert(P::GOBJTYPE_EFFECT_SEB == S::GOBJTYPE_EFFECT_SEB);
static_assert(P::GOBJTYPE_FUKIDASHI == S::GOBJTYPE_FUKIDASHI);
static_assert(P::GOBJTYPE_COM_SEB_ALPHA == S::GOBJTYPE_COM_SEB_ALPHA);
static_assert(P::GOBJTYPE_SHADOW == S::GOBJTYPE_SHADOW);
// Example: if the shell moved ZLIST_TMP on by one and the painters did not, the build would stop
// at the ZLIST_TMP line, while pairs whose values did not move would still hold.
static_assert(P::ZLIST_NORMAL == S::ZLIST_NORMAL);
static_assert(P::ZLIST_OFFSCREEN1 == S::ZLIST_OFFSCREEN1);
static_assert(P::ZLIST_OFFSCREEN2 == S::ZLIST_OFFSCREEN2);
static_assert(P::ZLIST_TMP == S::ZLIST_TMP);
static_assert(P::ZLIST_END == S::ZLIST_END);
static_assert(P::EFTYPE_NO == S::EFTYPE_NO);
static_assert(P::EFTYPE_VSTOP == S::EFTYPE_VSTOP);
static_assert(P::EFTYPE_VSTOP_YOKO == S::EFTYPE_VSTOP_YOKO);
static_assert(P::EFTYPE_PARABOLA == S::EFTYPE_PARABOLA);
static_assert(P::EFTYPE_VELOCITY == S::EFTYPE_VELOCITY);
static_assert(P::EFTYPE_ANIME == S::EFTYPE_ANIME);
static_assert(P::EFTYPE_H_FUKIDASHI == S::EFTYPE_H_FUKIDASHI);
static_assert(P::EFTYPE_HEART == S::EFTYPE_HEART);
static_assert(P::EFTYPE_HEART2 == S::EFTYPE_HEART2);
static_assert(P::EFTYPE_COIN_AROUND == S::EFTYPE_COIN_AROUND);
static_assert(P::EFTYPE_MOVEPOS == S::EFTYPE_MOVEPOS);
static_assert(P::EFTYPE_MOVEPOS_PARABOLLA == S::EFTYPE_MOVEPOS_PARABOLLA);
// These ids also number the rows of the effect table that the test at the end compares. An id that
// differed between the classes would make painter and shell read different rows, even with two
// equal tables.
static_assert(P::EFID_GETMONEY == S::EFID_GETMONEY);
static_assert(P::EFID_GETMONEY06 == S::EFID_GETMONEY06);
static_assert(P::EFID_GETMEDAL_NEW == S::EFID_GETMEDAL_NEW);
static_assert(P::EFID_GETMEDAL == S::EFID_GETMEDAL);
static_assert(P::EFID_SMOKE00 == S::EFID_SMOKE00);
static_assert(P::EFID_H_FUKIDASHI == S::EFID_H_FUKIDASHI);
static_assert(P::EFID_H_FUKIDASHI2 == S::EFID_H_FUKIDASHI2);
static_assert(P::EFID_H_FUKIDASHI_GENRE == S::EFID_H_FUKIDASHI_GENRE);
static_assert(P::EFID_HEART == S::EFID_HEART);
static_assert(P::EFID_HEART_MINI == S::EFID_HEART_MINI);
static_assert(P::EFID_COIN == S::EFID_COIN);
static_assert(P::EFID_COIN_AROUND == S::EFID_COIN_AROUND);
static_assert(P::EFID_LVUP == S::EFID_LVUP);
static_assert(P::EFID_GET_TECH == S::EFID_GET_TECH);
static_assert(P::EFID_GET_GENRE == S::EFID_GET_GENRE);
static_assert(P::EFID_SUBW_DEVELSAT == S::EFID_SUBW_DEVELSAT);
static_assert(P::EFID_GET_STOREPOPULAR == S::EFID_GET_STOREPOPULAR);
static_assert(P::EFID_RECOVER02 == S::EFID_RECOVER02);
static_assert(P::EFID_RECOVER00 == S::EFID_RECOVER00);
static_assert(P::EFID_RECOVER01 == S::EFID_RECOVER01);
static_assert(P::EFID_KIRAKIRA == S::EFID_KIRAKIRA);
static_assert(P::EFID_TM_HIT == S::EFID_TM_HIT);
static_assert(P::EFID_TM_JUMPSMOKE == S::EFID_TM_JUMPSMOKE);
static_assert(P::EFID_GET_HEART == S::EFID_GET_HEART);
// The test below uses this id to skip one row in its loop and then to pick that same row from the
// painters' table, so it has to mean the same row on both sides.
static_assert(P::EFID_DISP_FIREBAR == S::EFID_DISP_FIREBAR);
static_assert(P::EFID_TM_DAMAGE == S::EFID_TM_DAMAGE);
static_assert(P::EFID_MAX == S::EFID_MAX);
// The ED_ constants are positions within one row of the effect table. The test below reads a
// single field through ED_END, which is the shell's field only as long as this group agrees.
static_assert(P::ED_TYPE == S::ED_TYPE);
static_assert(P::ED_DIS == S::ED_DIS);
static_assert(P::ED_TIME == S::ED_TIME);
static_assert(P::ED_END == S::ED_END);
static_assert(P::POPUP_BASETIME == S::POPUP_BASETIME);
static_assert(P::POPMEG_H1 == S::POPMEG_H1);
static_assert(P::POPMEG_H2 == S::POPMEG_H2);
static_assert(P::PUP_LVUP_ARY_DATA == S::PUP_LVUP_ARY_DATA);
static_assert(P::PUP_LVUP_ARY_MAX == S::PUP_LVUP_ARY_MAX);
static_assert(P::BUILD_LB_FUKIDASI_TYPE_STR == S::BUILD_LB_FUKIDASI_TYPE_STR);
static_assert(P::BUILD_LB_FUKIDASI_TYPE_HEART == S::BUILD_LB_FUKIDASI_TYPE_HEART);
static_assert(P::BUILD_LB_FUKIDASI_TYPE_GENERATION == S::BUILD_LB_FUKIDASI_TYPE_GENERATION);
static_assert(P::BUILD_LB_FUKIDASI_TYPE_MEDAL_EXCHANGE == S::BUILD_LB_FUKIDASI_TYPE_MEDAL_EXCHANGE);
static_assert(P::BUILD_LB_FUKIDASI_TYPE_MONEY == S::BUILD_LB_FUKIDASI_TYPE_MONEY);
// IMG and SEB constants are separate numbers even where the rest of the name is the same, as in
// RESCOM_IMG_WND_OBJ04 and RESCOM_SEB_WND_OBJ04. Nothing ties the two to each other, so each is
// checked against its own namesake.
static_assert(P::RESCOM_IMG_WND_OBJ04 == S::RESCOM_IMG_WND_OBJ04);
static_assert(P::RESCOM_IMG_WND_OBJ05 == S::RESCOM_IMG_WND_OBJ05);
static_assert(P::RESCOM_IMG_FUKIDASHI_BACK == S::RESCOM_IMG_FUKIDASHI_BACK);
static_assert(P::RESCOM_IMG_ICON_STAR00 == S::RESCOM_IMG_ICON_STAR00);
static_assert(P::RESCOM_IMG_WND_BAR == S::RESCOM_IMG_WND_BAR);
static_assert(P::RESCOM_IMG_HISHO_TALK == S::RESCOM_IMG_HISHO_TALK);
static_assert(P::RESCOM_IMG_MENURT01 == S::RESCOM_IMG_MENURT01);
static_assert(P::RESCOM_IMG_EFF_COIN == S::RESCOM_IMG_EFF_COIN);
static_assert(P::RESCOM_IMG_WND_GET == S::RESCOM_IMG_WND_GET);
static_assert(P::RESCOM_IMG_RT_STR00 == S::RESCOM_IMG_RT_STR00);
static_assert(P::RESCOM_IMG_MEDAL == S::RESCOM_IMG_MEDAL);
static_assert(P::RESCOM_IMG_GP_GETHEART == S::RESCOM_IMG_GP_GETHEART);
static_assert(P::RESCOM_IMG_GENERATION_CATEGORY == S::RESCOM_IMG_GENERATION_CATEGORY);
static_assert(P::RESCOM_IMG_EFF_UP == S::RESCOM_IMG_EFF_UP);
static_assert(P::RESCOM_IMG_EFF_DOWN == S::RESCOM_IMG_EFF_DOWN);
static_assert(P::RESCOM_IMG_FUKIDASHI_BACK01 == S::RESCOM_IMG_FUKIDASHI_BACK01);
static_assert(P::RESCOM_SEB_WND_OBJ04 == S::RESCOM_SEB_WND_OBJ04);
static_assert(P::RESCOM_SEB_NUMBER05 == S::RESCOM_SEB_NUMBER05);
static_assert(P::RESCOM_SEB_NUMBER08 == S::RESCOM_SEB_NUMBER08);
static_assert(P::RESCOM_SEB_NUMBER11 == S::RESCOM_SEB_NUMBER11);
static_assert(P::RESCOM_SEB_NUMBER12 == S::RESCOM_SEB_NUMBER12);
static_assert(P::RESCOM_SEB_NUMBER18 == S::RESCOM_SEB_NUMBER18);
static_assert(P::RESCOM_SEB_FUKIDASHI_BACK == S::RESCOM_SEB_FUKIDASHI_BACK);
static_assert(P::RESCOM_SEB_ICON_STAR00 == S::RESCOM_SEB_ICON_STAR00);
static_assert(P::RESCOM_SEB_MENURT01 == S::RESCOM_SEB_MENURT01);
static_assert(P::RESCOM_SEB_EFF_COIN == S::RESCOM_SEB_EFF_COIN);
static_assert(P::RESCOM_SEB_GP_GETHEART == S::RESCOM_SEB_GP_GETHEART);
static_assert(P::RESCOM_SEB_GENERATION_CATEGORY == S::RESCOM_SEB_GENERATION_CATEGORY);
static_assert(P::RESCOM_SEB_FUKIDASHI_BACK01 == S::RESCOM_SEB_FUKIDASHI_BACK01);
static_assert(P::RESEFFECT_IMG_EFF02 == S::RESEFFECT_IMG_EFF02);
static_assert(P::RESEFFECT_IMG_EFF03 == S::RESEFFECT_IMG_EFF03);
static_assert(P::RESEFFECT_IMG_SATSMOKE00 == S::RESEFFECT_IMG_SATSMOKE00);
static_assert(P::RESEFFECT_IMG_EF_KIRAKIRA == S::RESEFFECT_IMG_EF_KIRAKIRA);
static_assert(P::RESEFFECT_SEB_EFF02 == S::RESEFFECT_SEB_EFF02);
static_assert(P::RESEFFECT_SEB_EFF03 == S::RESEFFECT_SEB_EFF03);
static_assert(P::RESEFFECT_SEB_SATSMOKE00 == S::RESEFFECT_SEB_SATSMOKE00);
static_assert(P::RESEFFECT_SEB_EF_KIRAKIRA == S::RESEFFECT_SEB_EF_KIRAKIRA);
static_assert(P::RESTM_IMG_EFF_HIT == S::RESTM_IMG_EFF_HIT);
static_assert(P::RESTM_IMG_EFF_HIT01 == S::RESTM_IMG_EFF_HIT01);
static_assert(P::RESTM_IMG_EFF_HIT02 == S::RESTM_IMG_EFF_HIT02);
static_assert(P::RESTM_SEB_EFF_HIT == S::RESTM_SEB_EFF_HIT);
static_assert(P::RESTM_SEB_EFF_HIT01 == S::RESTM_SEB_EFF_HIT01);
static_assert(P::RESTM_SEB_EFF_HIT02 == S::RESTM_SEB_EFF_HIT02);
static_assert(P::RESTM_SEB_EFF_JUMPSMOKE == S::RESTM_SEB_EFF_JUMPSMOKE);
static_assert(P::RESCLERK_SEB_CLERK_SHADOW == S::RESCLERK_SEB_CLERK_SHADOW);

// The shell hands its table out through a function, so the rows are compared when the test runs
// and not by static_assert. The shell's row count drives the loop, so the painters' table must
// have at least as many rows. A differing row is reported with its id, and the loop goes on to the
// next one.
TEST(PainterConstantsTest, EffectTableIsTheShells) {
    const auto& shell = game::AppData::EFFECT_DATA();
    for (size_t id = 0; id < shell.size(); ++id) {
        if (id == P::EFID_DISP_FIREBAR) continue;  // the shell's end is set when the people's tables are
        EXPECT_EQ(game::EffectManager::EFFECT_DATA[id], shell[id]) << id;
    }
    // The row skipped above is checked here by its end alone, against a fixed number. This keeps
    // the result independent of whether the shell has already set its own end for that row. A
    // change of this end in the painters' table has to be made here too.
    EXPECT_EQ(game::EffectManager::EFFECT_DATA[P::EFID_DISP_FIREBAR][P::ED_END], 58);
}

}  // namespace
}  // namespace paintertest
