#pragma once
// The constants of the shared screen painters: depth-list slots, types and lists, effect ids and
// motion types, popup sizes, bubble content types, and the resource numbers the painters draw.
// The values are the game's own (the game's constants header, AppDataConstants, carries the same
// numbers; a test checks they agree).

#include <cstdint>

namespace game {

struct PainterConstants {
    // Depth-list records.
    static constexpr int32_t GOBJP_TYPE = 0, GOBJP_ID = 1, GOBJP_DEPTH = 2, GOBJP_IMG = 3, GOBJP_SEB = 4,
                             GOBJP_FRAME = 5, GOBJP_X = 6, GOBJP_Y = 7, GOBJP_FLAG = 8, GOBJP_LAYER = 9,
                             GOBJP_ALPHA = 10, GOBJP_END = 11;
    static constexpr int32_t GOBJTYPE_PLAYER = 0, GOBJTYPE_PLAYER_USERMODE = 1, GOBJTYPE_MAPCHIP = 2,
                             GOBJTYPE_MAPCHIP2 = 3, GOBJTYPE_MAPCHIP_IMG = 4, GOBJTYPE_MAPOBJECT = 5,
                             GOBJTYPE_MAPCHIP_RIVAL = 6, GOBJTYPE_COM_SEB = 7, GOBJTYPE_COM_IMG = 8,
                             GOBJTYPE_AUTODOOR = 9, GOBJTYPE_WALLWINDOW = 10, GOBJTYPE_EFFECT_SEB = 11,
                             GOBJTYPE_FUKIDASHI = 12, GOBJTYPE_COM_SEB_ALPHA = 13, GOBJTYPE_SHADOW = 14;
    static constexpr uint32_t GOBJTYPEBITS_ALL = 0xFFFFFFFFu;
    static constexpr int32_t ZLIST_NORMAL = 0, ZLIST_OFFSCREEN1 = 1, ZLIST_OFFSCREEN2 = 2, ZLIST_TMP = 3,
                             ZLIST_END = 4;

    // Effects.
    static constexpr int32_t EFTYPE_NO = 0, EFTYPE_VSTOP = 1, EFTYPE_VSTOP_YOKO = 2, EFTYPE_PARABOLA = 3,
                             EFTYPE_VELOCITY = 4, EFTYPE_ANIME = 5, EFTYPE_H_FUKIDASHI = 6, EFTYPE_HEART = 7,
                             EFTYPE_HEART2 = 8, EFTYPE_COIN_AROUND = 9, EFTYPE_MOVEPOS = 10,
                             EFTYPE_MOVEPOS_PARABOLLA = 11;
    static constexpr int32_t EFID_GETMONEY = 0, EFID_GETMONEY06 = 7, EFID_GETMEDAL_NEW = 8, EFID_GETMEDAL = 9,
                             EFID_SMOKE00 = 10, EFID_H_FUKIDASHI = 11, EFID_H_FUKIDASHI2 = 12,
                             EFID_H_FUKIDASHI_GENRE = 13, EFID_HEART = 14, EFID_HEART_MINI = 15, EFID_COIN = 16,
                             EFID_COIN_AROUND = 17, EFID_LVUP = 18, EFID_GET_TECH = 19, EFID_GET_GENRE = 20,
                             EFID_SUBW_DEVELSAT = 29, EFID_GET_STOREPOPULAR = 32, EFID_RECOVER02 = 33,
                             EFID_RECOVER00 = 34, EFID_RECOVER01 = 35, EFID_KIRAKIRA = 38, EFID_TM_HIT = 39,
                             EFID_TM_JUMPSMOKE = 40, EFID_GET_HEART = 41, EFID_DISP_FIREBAR = 42,
                             EFID_TM_DAMAGE = 43, EFID_MAX = 44;
    static constexpr int32_t ED_TYPE = 0, ED_DIS = 1, ED_TIME = 2, ED_END = 3;

    // Popups.
    static constexpr int32_t POPUP_BASETIME = 80, POPMEG_H1 = 18, POPMEG_H2 = 20, PUP_LVUP_ARY_DATA = 0,
                             PUP_LVUP_ARY_MAX = 1;

    // Bubbles.
    static constexpr int32_t BUILD_LB_FUKIDASI_TYPE_STR = 0, BUILD_LB_FUKIDASI_TYPE_HEART = 1,
                             BUILD_LB_FUKIDASI_TYPE_GENERATION = 2, BUILD_LB_FUKIDASI_TYPE_MEDAL_EXCHANGE = 3,
                             BUILD_LB_FUKIDASI_TYPE_MONEY = 4;

    // Common pack.
    static constexpr int32_t RESCOM_IMG_WND_OBJ04 = 5, RESCOM_IMG_WND_OBJ05 = 6, RESCOM_IMG_FUKIDASHI_BACK = 7,
                             RESCOM_IMG_ICON_STAR00 = 13, RESCOM_IMG_WND_BAR = 29, RESCOM_IMG_HISHO_TALK = 77,
                             RESCOM_IMG_MENURT01 = 85, RESCOM_IMG_EFF_COIN = 144, RESCOM_IMG_WND_GET = 148,
                             RESCOM_IMG_RT_STR00 = 207, RESCOM_IMG_MEDAL = 213, RESCOM_IMG_GP_GETHEART = 271,
                             RESCOM_IMG_GENERATION_CATEGORY = 330, RESCOM_IMG_EFF_UP = 331,
                             RESCOM_IMG_EFF_DOWN = 332, RESCOM_IMG_FUKIDASHI_BACK01 = 379;
    static constexpr int32_t RESCOM_SEB_WND_OBJ04 = 6, RESCOM_SEB_NUMBER05 = 9, RESCOM_SEB_NUMBER08 = 11,
                             RESCOM_SEB_NUMBER11 = 13, RESCOM_SEB_NUMBER12 = 14, RESCOM_SEB_NUMBER18 = 19,
                             RESCOM_SEB_FUKIDASHI_BACK = 39, RESCOM_SEB_ICON_STAR00 = 40, RESCOM_SEB_MENURT01 = 47,
                             RESCOM_SEB_EFF_COIN = 49, RESCOM_SEB_GP_GETHEART = 66,
                             RESCOM_SEB_GENERATION_CATEGORY = 74, RESCOM_SEB_FUKIDASHI_BACK01 = 95;
    // Effect pack.
    static constexpr int32_t RESEFFECT_IMG_EFF02 = 2, RESEFFECT_IMG_EFF03 = 3, RESEFFECT_IMG_SATSMOKE00 = 4,
                             RESEFFECT_IMG_EF_KIRAKIRA = 20, RESEFFECT_SEB_EFF02 = 0, RESEFFECT_SEB_EFF03 = 1,
                             RESEFFECT_SEB_SATSMOKE00 = 2, RESEFFECT_SEB_EF_KIRAKIRA = 10;
    // Tournament pack.
    static constexpr int32_t RESTM_IMG_EFF_HIT = 50, RESTM_IMG_EFF_HIT01 = 57, RESTM_IMG_EFF_HIT02 = 58,
                             RESTM_SEB_EFF_HIT = 3, RESTM_SEB_EFF_HIT01 = 12, RESTM_SEB_EFF_HIT02 = 13,
                             RESTM_SEB_EFF_JUMPSMOKE = 17;
    // Clerk pack.
    static constexpr int32_t RESCLERK_SEB_CLERK_SHADOW = 0;

    // Anchors of the drawing interface.
    static constexpr int32_t ANCHOR_LEFT = 1, ANCHOR_CENTER = 2, ANCHOR_RIGHT = 4;
};

}  // namespace game
