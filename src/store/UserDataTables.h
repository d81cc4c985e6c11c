/*
 * Gives names to the positions in the store's plain arrays and to the values kept there, and holds
 * the fixed tables that are read with those numbers. A constant and its tables are tied only by
 * position, so renumbering one means reordering the other. Some tables are computed from others
 * and have to stand below them. Apart from the popup texts, which depend on the display language
 * and are built at run time, the values are fixed at compile time.
 */
#pragma once
// The store state's named constants and fixed tables, built once before the store exists.
// `UserData` derives from this so that they read as `UserData::PUP_WAIT` and so on.

#include <array>
#include <cstdint>

#include "core/String.h"

namespace game {

// Has no instance data, so deriving from it brings the names into scope without adding state to
// the store. The constexpr members are implicitly inline and need no definition in a source file.
struct UserDataTables {
    // Store records.
    static constexpr int32_t RECORD_ID_GAMEMACHINE = 0, RECORD_ID_ACTIVITY = 1, RECORD_ID_CLERK = 2,
                             RECORD_ID_SHOP = 3, RECORD_ID_ELSE = 4, RECORD_ID_END = 5;

    // Event flags (bits of eventActFlg_).
    static constexpr int32_t EVENTFLG_MENU_ASSOCIATION = 1, EVENTFLG_MENU_ASSOCIATION_NEW = 2,
                             EVENTFLG_MENU_HIGHSCORE = 4, EVENTFLG_MENU_HIGHSCORE_NEW = 8,
                             EVENTFLG_MENU_RIVAL = 16, EVENTFLG_MENU_RIVAL_NEW = 32,
                             EVENTFLG_MENU_INVERSION = 64, EVENTFLG_MENU_INSPIRE_NEW = 128,
                             EVENTFLG_MENU_GAMEROOM = 256, EVENTFLG_MENU_GAMEROOM_NEW = 512,
                             EVENTFLG_MENU_DEVELOP = 1024, EVENTFLG_MENU_DEVELOP_NEW = 2048,
                             EVENTFLG_MENU_SHOP = 4096, EVENTFLG_MENU_SHOP_NEW = 8192,
                             EVENTFLG_ACTIVITY_FINISH = 16384, EVENTFLG_MOVETENANT = 32768,
                             EVENTFLG_MOVETENANT_NEW = 65536, EVENTFLG_RANKUP_OK = 131072;

    // Popularity breakdown.
    static constexpr int32_t STOREPOPULAR_GAMEMACHINE = 0, STOREPOPULAR_ACTBONUS = 1, STOREPOPULAR_GENE00 = 2,
                             STOREPOPULAR_GENE01 = 3, STOREPOPULAR_GENE02 = 4, STOREPOPULAR_GENE03 = 5,
                             STOREPOPULAR_GENE04 = 6, STOREPOPULAR_GENE05 = 7, STOREPOPULAR_GENDER00 = 8,
                             STOREPOPULAR_GENDER01 = 9, STOREPOPULAR_MAX = 10;

    // Activity meter.
    static constexpr int32_t ACTM_VALUE = 0, ACTM_VALUESUM = 1, ACTM_LV = 2, ACTM_LV_EVENTCH = 3, ACTM_MAX = 4;
    // Levels count from 1, so 0 lies outside the range and a table with one entry per level has to
    // be read at level - 1.
    static constexpr int32_t ACTMLV_MIN = 1, ACTMLV_MAX = 99;

    // Shop meter.
    static constexpr int32_t SHOPM_VALUE = 0, SHOPM_VALUESUM = 1, SHOPM_LV = 2, SHOPM_MAX = 3;
    // The same range as the activity level, but held separately, so one limit can change without
    // the other.
    static constexpr int32_t SHOPLV_MIN = 1, SHOPLV_MAX = 99;
    // Here the level comes first, while in the ACTM_ and SHOPM_ sets it is entry 2; the index sets
    // cannot be exchanged.
    static constexpr int32_t OUTMETER_LV = 0, OUTMETER_VALUE = 1;

    // Upkeep.
    static constexpr int32_t UPKEEPIDX_CHARA = 0, UPKEEPIDX_GAMEMACHINE = 1, UPKEEPIDX_ACTIVITY = 2,
                             UPKEEPIDX_MAX = 3;

    // Monthly report window.
    static constexpr int32_t MWSTATE_NOTDISP = 0, MWSTATE_MONSTER = 1, MWSTATE_INCOME = 2, MWSTATE_ACTIVITY = 3,
                             MWSTATE_NEXTSEASON = 4, MWSTATE_POPULAR = 5;
    // Equals MWSTATE_INCOME, so a sequence begun here passes over MWSTATE_MONSTER.
    static constexpr int32_t MWANIME_STATE_START = 2;

    // Report values.
    static constexpr int32_t MDISP_ADD = 1, MDISP_SUB = 2, MDISP_SUM = 3, MDISP_CHARADATAID = 4,
                             MDISP_ACTIVITY_ADV = 5, MDISP_ACTIVITY_SERVICE = 6, MDISP_POPU_OLD = 7,
                             MDISP_POPU_NOW = 8, MDISP_POPU_ADD = 9, MDISP_POPU_MSGID = 10, MDISP_MAX = 11;

    // Month plan.
    static constexpr int32_t MPLAN_STATE = 0, MPLAN_STATECNT = 1, MPLAN_MAX = 2;
    static constexpr int32_t MPLANSTATE_NONE = 0, MPLANSTATE_UPDATE = 1;

    // Bottom bar.
    static constexpr int32_t BTMBARMSG_MODE_ARRIVE = 0, BTMBARMSG_MODE_DEPART = 1;
    // The types count from 1, which leaves 0 free of any type.
    static constexpr int32_t BTMBAR_TYPE_BAR = 1, BTMBAR_TYPE_POPUP = 2, BTMBAR_TYPE_MPLAN = 3;
    static constexpr int32_t DISPBTMBAR_ANIME = 6, EFFBTMBAR_POPULAR = 50;
    static constexpr bool BTMBAR_ALLDISP = false;

    // Popup messages.
    static constexpr int32_t PUPID_GET_ITEM = 0, PUPID_GET_TROPHY = 1, PUPID_KEEPCOST = 2,
                             PUPID_AUTOSTOCKCOST = 3, PUPID_GET_MONEY = 4, PUPID_GET_ACTIVITY = 5,
                             PUPID_GET_ACTIVITY2 = 6, PUPID_ADD_MENU = 7, PUPID_ADD_RIVAL = 8,
                             PUPID_GET_HEART = 9, PUPID_GET_DEVEL = 10, PUPID_GET_GAME = 11,
                             PUPID_ACTIVITY_START = 12, PUPID_GUEST_LVUP = 13, PUPID_GUEST_TMRANKUP = 14,
                             PUPID_EMPLOY = 15, PUPID_GAMEDEVEL_START = 16, PUPID_GAME_RECYCLE = 17,
                             PUPID_SERVICE = 18, PUPID_HSC_FIND = 19, PUPID_GET_ITEM1 = 20,
                             PUPID_GET_ITEM2 = 21, PUPID_CREAN_PRIZE0 = 22, PUPID_START_LOCATIONTEST = 23,
                             PUPID_ABLE_MOVETENANT = 24, PUPID_RANKUP_OK = 25;

    // Relationship windows (the good-friend notices).
    static constexpr int32_t RTWIN_TYPE = 0, RTWIN_STATE = 1, RTWIN_STATECNT = 2, RTWIN_VALUE1 = 3,
                             RTWIN_VALUE2 = 4;
    // Also the index into RTWIN_TYPE_NAME, so a new type needs a name there.
    static constexpr int32_t RTWINTYPE_GOODFRIEND = 0;
    // These numbers are also the positions in RTWINTIME, which has one time per state.
    static constexpr int32_t RTWINSTATE_APPEAR = 0, RTWINSTATE_NORMAL = 1, RTWINSTATE_DISAPPEAR = 2;
    // The ids are not contiguous: nothing is named between 1 and 36, so they do not suit a loop or
    // a dense table.
    static constexpr int32_t MAINRTID_ENTRY = 0, MAINRTID_GOODFRIEND = 1, MAINRTID_H_ENTRY = 36;
    static constexpr int32_t HEARTBAR_H = 15;

    // Clear points.
    static constexpr int32_t CP_MONEY = 0, CP_STOREPOPULAR = 1, CP_ACTIVITYLV = 2, CP_GUEST_LVSUM = 3,
                             CP_GUEST_GOODFRIENDNUM = 4, CP_GAME_DISCOVER = 5, CP_TM_WINNUM = 6,
                             CP_HSC_WINNUM = 7, CP_MAX = 8;
    // One weight per CP_ entry, in the same order. Taken as factors, 200 yen count 1 point and
    // 200000 yen count 1000, as much as one activity level. They are floats, which hold whole
    // numbers exactly only up to 16777216; larger products are rounded.
    static constexpr float W_MONEY = 0.005f, W_STOREPOPULAR = 3.0f, W_ACTIVITYLV = 1000.0f,
                           W_GUEST_LVSUM = 10.0f, W_GUEST_GOODFRIENDNUM = 20.0f, W_GAME_DISCOVER = 500.0f,
                           W_TM_WINNUM = 100.0f, W_HSC_WINNUM = 100.0f;

    // Game development.
    static constexpr int32_t DEVELPARAM_DEVELOPER = 0, DEVELPARAM_GAME = 1, DEVELPARAM_ITEM1 = 2,
                             DEVELPARAM_STATE = 3, DEVELPARAM_STARTWEEKNUM = 4, DEVELPARAM_DEVELNUM = 5,
                             DEVELPARAM_MAX = 6;
    // Values for the DEVELPARAM_STATE entry, not positions in the array.
    static constexpr int32_t DEVELPARAMSTATE_NOTHING = 0, DEVELPARAMSTATE_DEVEL_FINISH = 1,
                             DEVELPARAMSTATE_DEVELPARAUP_FINISH = 2, DEVELPARAMSTATE_LOCATIONTEST = 3;

    // Location test.
    static constexpr int32_t LOCATIONTESTPARAM_ARY_GUESTDATAID = 0, LOCATIONTESTPARAM_ARY_MSG_INDEX0 = 1,
                             LOCATIONTESTPARAM_ARY_MSG_INDEX1 = 2, LOCATIONTESTPARAM_ARY_MSG_INDEX2 = 3,
                             LOCATIONTESTPARAM_ARY_UPICON_TYPE = 4, LOCATIONTESTPARAM_ARY_UPICON_TYPEINDEX = 5,
                             LOCATIONTESTPARAM_ARY_UPICON_VALUE = 6, LOCATIONTESTPARAM_ARY_SCORE = 7,
                             LOCATIONTESTPARAM_ARY_MAX = 8;

    // Capture activity.
    static constexpr int32_t ACTCAP_CONTENT = 0, ACTCAP_GAME = 1, ACTCAP_STATE = 2, ACTCAP_STATECNT = 3,
                             ACTCAP_MAX = 4;
    // The first three are values for the ACTCAP_CONTENT entry; ACTCAPCONTENT_MAX is their count
    // and not a content.
    static constexpr int32_t ACTCAPCONTENT_CAPTURE = 0, ACTCAPCONTENT_INTERATION = 1,
                             ACTCAPCONTENT_INTRODUCTION = 2, ACTCAPCONTENT_MAX = 3;
    static constexpr int32_t ACTCAPSTATE_NONE = 0, ACTCAPSTATE_ACT = 1;
    // The first three agree with the ACTCAPCONTENT_ numbers, so a content can be used directly as
    // its comment group. The common group, 3, equals ACTCAPCONTENT_MAX and belongs to no single
    // content; a fourth content would collide with it.
    static constexpr int32_t ACTCAPCOMMENT_CAPTURE = 0, ACTCAPCOMMENT_INTERACTION = 1,
                             ACTCAPCOMMENT_INTRODUCTION = 2, ACTCAPCOMMENT_COMMON = 3;

    // Game room, benches, automatic doors, extensions.
    static constexpr int32_t GRDATA_GAME = 0, GRDATA_MAX = 1;
    // BENCHTASKIDX_MAX is the length of one entry, a uid with a number, and not a limit on the
    // benches.
    static constexpr int32_t BENCHTASKIDX_UID = 0, BENCHTASKIDX_NUM = 1, BENCHTASKIDX_MAX = 2;
    static constexpr int32_t BENCHUSE_SPRATE = 0;
    static constexpr int32_t ADIDX_ADDRESS_X = 0, ADIDX_ADDRESS_Y = 1, ADIDX_INFO = 2, ADIDX_DOORCNT = 3,
                             ADIDX_OPENWAIT = 4, ADIDX_MAX = 5;
    static constexpr int32_t AUTODOOR_OPENTIME = 10, AUTODOOR_OPENWAIT = 40, AUTODOOR_AROUNDLEN = 1;
    // Used both as the direction in EXTEND_DATA and as the index into EXTENSIONMODE_NAME, so the
    // three have to be changed together.
    static constexpr int32_t EXTENSIONMODE_LEFT = 0, EXTENSIONMODE_UP = 1, EXTENSIONMODE_RIGHT = 2,
                             EXTENSIONMODE_MAX = 3;

    // Statistics.
    static constexpr int32_t D_YEAR = 0, D_MONEY = 1, D_HEART = 2, D_STOREPOPULAR = 3, D_ACTIVITYLV = 4,
                             D_GUESTNUM = 5, D_GAMENUM = 6, D_TM_WINNUM = 7, D_TM_RANK = 8, D_TM_POINT = 9,
                             D_HSC_WINNUM = 10, D_TOP_GODDFNUM = 11, D_TOP_GUESTLV = 12, D_RANK = 13,
                             D_RANK_MONTH = 14, D_MAX = 15;
    static constexpr bool USE_DLIST = true;
    // TPPLAY_ID_END is the number of ids, 0 to 9. TPPLAY_STOCK_NUM stands in the same declaration
    // but is an amount and not an id.
    static constexpr int32_t TPPLAY_ID_TOWNRANK = 0, TPPLAY_ID_POPULAR = 1, TPPLAY_ID_CHARANUM = 2,
                             TPPLAY_ID_TENANTNUM = 3, TPPLAY_ID_QUESTNUM = 4, TPPLAY_ID_DOWNNUM = 5,
                             TPPLAY_ID_MPOTNUM = 6, TPPLAY_ID_INCOME_TENANT = 7, TPPLAY_ID_INCOME_MONSTER = 8,
                             TPPLAY_ID_INCOME_CHARA = 9, TPPLAY_ID_END = 10, TPPLAY_STOCK_NUM = 30;
    static constexpr int32_t TPCLEAR_TRANK = 0, TPCLEAR_QRANK = 1, TPCLEAR_MAX = 2;

    // Running tournament.
    static constexpr int32_t TM_STATE = 0, TM_STATECNT = 1, TM_MAKER = 2, TM_TMINDEX = 3, TM_GAMEPLAY_STATE = 4,
                             TM_GAMEPLAY_STATECNT = 5, TM_LEADERID = 6, TM_GAMEPLAY_PLAYNUM_1P = 7,
                             TM_GAMEPLAY_PLAYNUM_2P = 8, TM_GAMEPLAY_SCORE_1P = 9, TM_GAMEPLAY_SCORE_2P = 10,
                             TM_FIRSTENEMYINDEX = 11, TM_MAX = 12;

    // Tournament show states.
    static constexpr int32_t TMSTATE_NONE = 0, TMSTATE_TM_START = 1, TMSTATE_CURTAIN_OPEN1 = 2,
                             TMSTATE_INTRODUCT = 3, TMSTATE_INTRODUCT2 = 4, TMSTATE_APPEAR_ATEAM = 5,
                             TMSTATE_APPEAR_BTEAM = 6, TMSTATE_GAME_START_PRIPARE = 7,
                             TMSTATE_GAME_LETS_START = 8, TMSTATE_GAME_MAIN = 9, TMSTATE_GAME_MAIN_FINISH = 10,
                             TMSTATE_GAME_MAIN_RESULT = 11, TMSTATE_CURTAIN_CLOSE1 = 12,
                             TMSTATE_CURTAIN_OPEN2 = 13, TMSTATE_INTRODUCT2_2 = 14, TMSTATE_APPEAR_ATEAM2 = 15,
                             TMSTATE_APPEAR_BTEAM2 = 16, TMSTATE_GAME_START_PRIPARE2 = 17,
                             TMSTATE_GAME_LETS_START2 = 18, TMSTATE_GAME_MAIN2 = 19,
                             TMSTATE_GAME_MAIN_FINISH2 = 20, TMSTATE_GAME_MAIN_RESULT2 = 21,
                             TMSTATE_CURTAIN_CLOSE2 = 22, TMSTATE_CURTAIN_OPEN3 = 23, TMSTATE_AWARD = 24,
                             TMSTATE_TM_END = 25;

    // Tournament show layout and timing.
    static constexpr int32_t TM_CURTAION_ADDH = -25, TM_CURTAION_H = 145, TMTIME_WINDOW_OPEN = 12,
                             TMTIME_APPEAR = 60, TMTIME_LETSSTART = 50, TMAWARD_OX = 7600, TMAWARD_OY = 16700,
                             TMAWARD_MA_W = 1000, TMAWARD_MA_H = 1000, TMAWARD_TOPOX = 300, TMTEAM_NUM = 0,
                             TMTEAM_RESULT = 1, TMTEAM_MAX = 2, TM_AFTER_GET_HEART = 30;

    // Tournament totals.
    static constexpr int32_t TTD_NUM_JOIN = 0, TTD_NUM_VICTORY = 1, TTD_NUM_LOSE_CONTINUE = 2,
                             TTD_DATA_POINT = 3, TTD_DATA_RANK = 4, TTD_DATA_BATTLEPOINT = 5,
                             TTD_WINNUM_RANK_F = 6, TTD_WINNUM_RANK_E = 7, TTD_WINNUM_RANK_D = 8,
                             TTD_WINNUM_RANK_C = 9, TTD_WINNUM_RANK_B = 10, TTD_WINNUM_RANK_A = 11,
                             TTD_WINNUM_RANK_S = 12, TTD_MAX = 13, TTD_RANK_MAX = 6;

    // Tournament organising.
    static constexpr int32_t THOLD_STATE = 0, THOLD_STATECNT = 1, THOLD_ENTRYCH_CNT = 2, THOLD_TM_MAKER = 3,
                             THOLD_TM_TMINDEX = 4, THOLD_TM_MONTH = 5, THOLD_MAX = 6;
    static constexpr int32_t THOLDSTATE_NONE = 0, THOLDSTATE_ENTRY = 1;
    // The last name is the mode in force and not a third mode; its 0 selects TMJOINMODE_USER.
    static constexpr int32_t TMJOINMODE_USER = 0, TMJOINMODE_AUTO = 1, TMJOINMODE = 0;
    static constexpr int32_t GAMEDAY_JOINCOST = 10;

    // Tournament gallery and players.
    static constexpr int32_t GALLERY_DATA = 0, GALLERY_PX = 1, GALLERY_PY = 2, GALLERY_ACTSTATE = 3,
                             GALLERY_ACTSTATECNT = 4, GALLERY_FUKIDASHICNT = 5, GALLERY_FUKIDASHIINDEX = 6,
                             GALLERY_PASSER_DIRECT = 7, GALLERY_MAX = 8;
    // Values for the GALLERY_ACTSTATE entry.
    static constexpr int32_t GALLERYACTSTATE_TATI = 0, GALLERYACTSTATE_JAMP = 1, GALLERYACTSTATE_PASSER = 2;
    static constexpr int32_t GALLERYJAMP_TIME = 8, GALLERYJAMP_DIS = 3, GALLERYFUKIDASHI_TIME = 20,
                             GALLERYPOS_MULTI = 100;
    static constexpr int32_t PL_PX = 0, PL_PY = 1, PL_DATA = 2, PL_INDEX = 3, PL_SEB = 4, PL_FRAME = 5,
                             PL_ANIMEINDEX = 6, PL_DIRECT = 7, PL_HANDMOTION = 8, PL_HANDMOTIONCNT = 9,
                             PL_AY = 10, PL_PLAYSTATE = 11, PL_PLAYSTATECNT = 12, PL_PLAYSIDE = 13, PL_MAX = 14;
    /// Teams of the show's player lists: the store's entrants, the first-match and the final opponent.
    static constexpr int32_t PLTEAM_STORE = 0, PLTEAM_FIRST = 1, PLTEAM_FINAL = 2, PLTEAM_MAX = 3;
    // Values for the PL_PLAYSTATE entry; the count that goes with them is kept next to it in
    // PL_PLAYSTATECNT.
    static constexpr int32_t PLPLAYSTATE_NOTPLAY = 0, PLPLAYSTATE_PLAY = 1;
    static constexpr int32_t PL_ONEPLAYTIME = 80;

    // Staged animation.
    static constexpr int32_t ANIME_STATE = 0, ANIME_STATECNT = 1, ANIME_VALUE1 = 2, ANIME_VALUE1_DISP = 3,
                             ANIME_MAX = 4;
    // Far outside the stage numbers 0 to 11, so it cannot be mistaken for a stage. It must be
    // tested before a state is used as an index into ANIME_AWARD, which has 12 entries.
    static constexpr int32_t ANIMESTATE_FINISH = 999;
    static constexpr int32_t ANIMETYPE_TM_AWARDS = 0;
    // The value and not the number in the name gives the position in ANIME_AWARD:
    // ANIMESTATE_AWARD_34_HAND1 is 4 and ANIMESTATE_AWARD_4_WAIT is 6. A stage put in between
    // shifts all later values and needs its own entry in the table.
    static constexpr int32_t ANIMESTATE_AWARD_0_WAIT = 0, ANIMESTATE_AWARD_1_MOVERIGHT = 1,
                             ANIMESTATE_AWARD_2_WAIT = 2, ANIMESTATE_AWARD_3_CONGRATULATION = 3,
                             ANIMESTATE_AWARD_34_HAND1 = 4, ANIMESTATE_AWARD_35_HAND2 = 5,
                             ANIMESTATE_AWARD_4_WAIT = 6, ANIMESTATE_AWARD_5_THANK = 7,
                             ANIMESTATE_AWARD_6_WAIT = 8, ANIMESTATE_AWARD_7_THROW = 9,
                             ANIMESTATE_AWARD_8_WAIT = 10, ANIMESTATE_AWARD_9_GLAD = 11;

    // Names.
    static constexpr const char16_t* HEART_NAME = u"満足ﾎﾟｲﾝﾄ";
    static constexpr const char16_t* HEART_NAME_SHORT = u"満足";
    static constexpr const char16_t* ACTIVITY_NAME = u"活動ﾎﾟｲﾝﾄ";
    static constexpr const char16_t* ACTIVITY_NAME_SHORT = u"活動";
    static constexpr const char16_t* ACTIVITY_STOREACT_NAME = u"お店の活動";
    static constexpr const char16_t* ACTIVITY_SERVICE_NAME = u"サービスの提供";

    // Negative because 0 is a usable position or id in these tables. `FirstPlayTitleUid` returns
    // the same -1 when no title fits.
    static constexpr int32_t DATA_NONE = -1;

    // --- Fixed tables --------------------------------------------------------------------

    /// Popup texts by PUPID_; the automatic-restock text is chosen by the display language
    /// the first time the table is read, and does not follow a later change.
    static const std::array<tfw::String, 26>& PUP_STR();
    /// Popup waits by PUPID_ (three spare entries at the end).
    static constexpr std::array<int32_t, 29> PUP_WAIT{5, 5, 1, 1, 1, 1, 1, 5, 5, 5, 5, 5, 1, 1, 1,
                                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    /// Clerk uniforms by uniform number.
    static constexpr std::array<const char16_t*, 7> UNIFORM_NAME{u"ﾌﾞﾙｰ", u"ﾊﾟｰﾌﾟﾙ", u"ｲｴﾛｰ", u"ｸﾞﾘｰﾝ",
                                                                 u"ﾚｯﾄﾞ", u"ﾌﾞﾗｯｸ", u"着ぐるみ"};
    // Two frames per uniform number. The first six uniforms name the same frame twice; only the
    // last has two different ones, 6 and 7, so seven uniforms use eight frames.
    static constexpr std::array<std::array<int32_t, 2>, 7> UNIFORM_FRAME{
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 7}}};
    // A rearrangement of 0 to 6 in which each offset occurs once: uniform 0 takes 1 and uniform 5
    // takes 0. An offset is therefore not a uniform number, and two uniforms must not be given the
    // same one.
    static constexpr std::array<int32_t, 7> UNIFORM_IMGOFF{1, 3, 5, 2, 4, 0, 6};

    /// {caption, unit} per CP_ row.
    static constexpr std::array<std::array<const char16_t*, 2>, 8> CPOINT_STR{{
        {u"所持金は…", u"円"},
        {u"お店の人気は…", u""},
        {u"活動Lvは…", u""},
        {u"お客のLvの合計は…", u""},
        {u"お客の仲良し数の合計は…", u""},
        {u"ゲーム発見数は…", u""},
        {u"大会優勝数は…", u""},
        {u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ達成数は…", u""},
    }};

    // Indexed by RECORD_ID_; RECORD_ID_END is the count, 5, and has no name here.
    static constexpr std::array<const char16_t*, 5> RECORD_NAME{u"ｹﾞｰﾑ機", u"活動", u"店員", u"ｼｮｯﾌﾟ", u"その他"};
    // The record ids 0, 1 and 2 are game machines, activities and clerks; the shop and the
    // remaining records are not in this list.
    static constexpr std::array<int32_t, 3> RECORD_MONTH_ID{0, 1, 2};

    // Monthly report timings; the derived tables follow from the ones above them.
    static constexpr std::array<int32_t, 2> MWANIME_MONSTER{6, 70};
    // The last entry of each of these timing tables is taken below as the length of its window, so
    // the largest value has to stay at the end when a step is added.
    static constexpr std::array<int32_t, 2> MWANIME_INCOME{6, 70};
    static constexpr std::array<int32_t, 2> MWANIME_ACTIVITY{6, 70};
    static constexpr std::array<int32_t, 2> MWANIME_POPULAR{6, 70};
    // With a single entry the last value is also the first, so the same back() reading gives 90.
    static constexpr std::array<int32_t, 1> MWANIME_NEXTSEASON{90};
    // Running totals of the income window and then the popularity window: 70, then 70 + 70 = 140.
    // This is the order MWANIME_NEXTSTATE gives from the starting state, so a change to that path
    // has to be carried over here.
    static constexpr std::array<int32_t, 2> MWANIME_ALL{MWANIME_INCOME.back(),
                                                        MWANIME_INCOME.back() + MWANIME_POPULAR.back()};
    // Indexed by MWSTATE_ and works out to 0, 70, 70, 70, 90, 70. State 0 shows nothing and takes
    // no time.
    static constexpr std::array<int32_t, 6> MWANIME_STATE_TIME{0,
                                                               MWANIME_MONSTER.back(),
                                                               MWANIME_INCOME.back(),
                                                               MWANIME_ACTIVITY.back(),
                                                               MWANIME_NEXTSEASON.back(),
                                                               MWANIME_POPULAR.back()};
    // The state that follows each MWSTATE_, with 0 ending the report. From MWANIME_STATE_START the
    // path is 2, then 5, then 0: income, popularity, closed. State 1 would lead into the same
    // path, while 3 and 4 end at once.
    static constexpr std::array<int32_t, 6> MWANIME_NEXTSTATE{2, 0, 5, 0, 0, 0};
    /// Row 0: praise after a rise (3 texts); row 1: cheer after a fall (1 text, then none).
    static constexpr std::array<std::array<const char16_t*, 3>, 2> MDISP_POPU_MSG{
        {{u"やりました!", u"うれしいです", u"その調子です"}, {u"がんばろう", nullptr, nullptr}}};
    // The number of texts really present in each row above. A choice within a row has to stay
    // below it: in row 1 only index 0 is valid, and the two entries after it are null.
    static constexpr std::array<int32_t, 2> MDISP_POPU_MSG_NUM{3, 1};
    // The same row order as the messages above: 0 for a rise, 1 for a fall.
    static constexpr std::array<const char16_t*, 2> MDISP_POPU_MSG2{u"お店人気UP!", u"お店人気DOWN"};
    static constexpr std::array<int32_t, 3> MPLAN_ANIME{40, 65, 115};
    // Read side by side with the next table: month 8 goes with 2, month 12 with 1 and month 3 with
    // 2. The months are not in calendar order, so a search has to look at all the entries and
    // cannot stop at the first larger month.
    static constexpr std::array<int32_t, 3> MPLAN_VACATION_MONTH{8, 12, 3};
    static constexpr std::array<int32_t, 3> MPLAN_VACATION_MONTH_TERMYEAR{2, 1, 2};
    // Indexed by RTWINSTATE_: 20 to appear, 60 to stay and 20 to disappear, 100 together for one
    // notice.
    static constexpr std::array<int32_t, 3> RTWINTIME{20, 60, 20};
    // Has one entry because RTWINTYPE_GOODFRIEND is the only type; any other type number would
    // read past the end.
    static constexpr std::array<const char16_t*, 1> RTWIN_TYPE_NAME{u"仲良し"};

    static constexpr std::array<std::array<int32_t, 2>, 2> APPEARRATE_DATA1{{{2, 1}, {5, 3}}};
    static constexpr std::array<std::array<int32_t, 2>, 2> APPEARRATE_DATA2{{{20, 5}, {30, 20}}};
    static constexpr std::array<std::array<int32_t, 2>, 2> APPEARRATE_DATA3{{{20, 5}, {50, 30}}};
    // The values rise to 100. Keep them sorted when changing one, since a step table like this is
    // read in order.
    static constexpr std::array<int32_t, 7> APPEAR_ABLE_DATA{5, 10, 18, 27, 37, 50, 100};
    // Entry i holds 5 + i, from 5 to 10. Only indexes 0 to 5 are valid.
    static constexpr std::array<int32_t, 6> CLERK_CAPACITY{5, 6, 7, 8, 9, 10};

    // The four shares add up to 0.7, with price weighing as much as the other three and a further
    // 0.1 together. Raising one of them raises the total unless another is lowered.
    static constexpr float w_addRate_price = 0.4f, w_addRate_quality = 0.1f, w_addRate_difficult = 0.1f,
                           w_addRate_charm = 0.1f;
    // The two weights add up to 1, so a mix of two values stays between them: 100 as base and 50
    // as sub give 30 + 35 = 65. Change one together with the other.
    static constexpr float w_baseParam = 0.3f, w_subParam = 0.7f;

    static constexpr std::array<int32_t, 3> TMDATA_ADDPOINT{5, 10, 30};
    // Entry 0 is the text for having no rank, so rank n is read at n without a shift and the
    // highest index is 5.
    static constexpr std::array<const char16_t*, 6> PRANK_NAME{u"何もなし", u"RANK1", u"RANK2",
                                                               u"RANK3",   u"RANK4", u"RANK5"};
    /// {direction, distance} of each store extension the store can make.
    static constexpr std::array<std::array<int32_t, 2>, 5> EXTEND_DATA{{{0, 5}, {1, 5}, {0, 3}, {1, 5}, {0, 3}}};
    // Indexed by the first number of an EXTEND_DATA row, so the row {0, 5} reads as 5 to the left.
    // Over all five rows the store gains 5 + 3 + 3 = 11 to the left and 5 + 5 = 10 upwards; no row
    // uses the right.
    static constexpr std::array<const char16_t*, 3> EXTENSIONMODE_NAME{u"左", u"上", u"右"};

    // The last value, 38, becomes the length of show state 2 in TMSTATE_TIME, so the final step
    // must stay at the end of the table.
    static constexpr std::array<int32_t, 3> TMTIME_CURTAION_OPEN{10, 28, 38};
    // Gives the length of show states 12, 13, 22 and 23. It also ends at 38, so only the middle
    // steps differ from the first curtain. The entries of 60 and 50 in TMSTATE_TIME are written
    // out and do not follow TMTIME_APPEAR and TMTIME_LETSSTART when those change.
    static constexpr std::array<int32_t, 3> TMTIME_CURTAION_OPEN2{5, 23, 38};
    /// Passes after which each show state may end (-1: never by time); the curtain states take
    /// the last value of their curtain timing.
    static constexpr std::array<int32_t, 36> TMSTATE_TIME{
        -1, 0,  TMTIME_CURTAION_OPEN.back(), 20, 20, 60, 60, 20, 50, -1, 30, 40,
        TMTIME_CURTAION_OPEN2.back(), TMTIME_CURTAION_OPEN2.back(), 20, 60, 60, 20, 50, -1, 30, 40,
        TMTIME_CURTAION_OPEN2.back(), TMTIME_CURTAION_OPEN2.back(), -1, 30, 30, 10, -1, -1, -1, 30, 30, -1,
        30, 12};
    // The two machine positions below are computed from this base, so moving it moves both
    // machines.
    static constexpr int32_t TM_GAMEMACHINE_BASE_X = 15, TM_GAMEMACHINE_BASE_Y = 2;
    // Works out to 29 and 211. The base is added on one side and taken off on the other, so the
    // sum stays 240 and the machines remain mirrored about 120; a larger base brings them closer
    // together.
    static constexpr std::array<int32_t, 2> TM_GAMEMACHINE_PX{TM_GAMEMACHINE_BASE_X + 14,
                                                             226 - TM_GAMEMACHINE_BASE_X};
    // 2 + 144 = 146, the same height for both machines.
    static constexpr int32_t TM_GAMEMACHINE_PY = TM_GAMEMACHINE_BASE_Y + 144;
    // One {x, y} per side, at the same height. 17 + 223 is again 240, so the two places are
    // mirrored about the same centre as the machines.
    static constexpr std::array<std::array<int32_t, 2>, 2> TM_APPEARSETPOS{{{17, 167}, {223, 167}}};
    // Four shouts, so an index chosen for GALLERY_FUKIDASHIINDEX has to stay between 0 and 3.
    static constexpr std::array<const char16_t*, 4> GALLERYFUKIDASHI_STR{u"ウォー", u"キャー", u"ワー",
                                                                         u"ステキ―"};
    // Three strips of equal width 40 that join without a gap: the second number of each row is the
    // sum of the heights above it, 0 + 7 = 7 and 7 + 19 = 26, and the last ends at 30. Changing
    // one height means moving the rows after it.
    static constexpr std::array<std::array<int32_t, 4>, 3> TBDATA_CURTAIN{
        {{0, 0, 40, 7}, {0, 7, 40, 19}, {0, 26, 40, 4}}};
    // One time per ANIMESTATE_AWARD_ stage, in the order of their values. The timed stages 0 to 8
    // add up to 145, stages 9 and 10 have 0, and the last has -1, the mark that TMSTATE_TIME uses
    // for a state that time does not end.
    static constexpr std::array<int32_t, 12> ANIME_AWARD{15, 30, 10, 30, 10, 10, 5, 30, 5, 0, 0, -1};
};

}  // namespace game
