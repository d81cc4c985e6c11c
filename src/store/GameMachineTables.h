/*
 * Supplies the numbers that drive a machine's play presentation, all fixed at compile time and
 * with no state per machine. Named states and result ids double as indices: a crane state selects
 * its duration in UFO_STATE_TIME, and a result id taken from UFORESULT_LIST selects its caught and
 * won flags in UFORESULT_DATA. Inserting or renumbering a name therefore means changing the
 * matching table. Tables built from others must stay below them, since their initialisers read the
 * earlier entries.
 */
#pragma once
// The machines' presentation constants and fixed tables (play presentations, crane, bubbles),
// built once before the first machine is used. The machine class derives from this so that
// they read as `GameMachine::UFO_STATE_TIME` and so on.

#include <array>
#include <cstdint>
#include <span>

namespace game {

// Two layouts share the game_ array: video and medal games use 17 slots, the crane 21. They
// overlap from slot 7, which is COMMON_GAME_MEOCR_ID in one and UFO_UFORESULT in the other, so a
// slot means something only together with the machine's kind. Serialize writes game_ in slot
// order, which makes these numbers part of the save format. The size of TF_END_TIME also matters
// on load, as it bounds the bubble types that are accepted.
struct GameMachineTables {
    // Own-popularity animation.
    static constexpr int32_t ADDPOPULARSTATE_NONE = 0, ADDPOPULARSTATE_05_NOTDISPWAIT = 1,
                             ADDPOPULARSTATE_0_WAIT = 2, ADDPOPULARSTATE_1_EFUP = 3,
                             ADDPOPULARSTATE_2_EFWAIT = 4, ADDPOPULARSTATE_3_CNTANIME = 5,
                             ADDPOPULARSTATE_4_ENDWAIT = 6;

    // Indices into game_ for video and medal games.
    static constexpr int32_t COMMON_RESULT = 0, COMMON_STATE = 1, COMMON_STATECNT = 2, COMMON_METER_VALUE = 3,
                             COMMON_EVENT_RESULT = 4, COMMON_GAME_STATE = 5, COMMON_GAME_STATECNT = 6,
                             COMMON_GAME_MEOCR_ID = 7, COMMON_GAME_MEOCR_V1 = 8, COMMON_GAME_MEOCR_V2 = 9,
                             COMMON_GAME_ME_ID = 10, COMMON_GAME_ME_V1 = 11, COMMON_GAME_ME_V2 = 12,
                             COMMON_GAME_ROOP = 13, COMMON_GAME_ROOPNUM = 14, COMMON_GAME_HITFLG = 15,
                             COMMON_GAME_PLAYTIME = 16, COMMON_MAX = 17;

    // Common presentation states.
    static constexpr int32_t COMMONSTATE_NONE = 0, COMMONSTATE_INCOMEWAIT = 1, COMMONSTATE_METER = 2,
                             COMMONSTATE_PLAY_NEW = 3, COMMONSTATE_EVENT_OCCUR = 4, COMMONSTATE_EVENT = 5,
                             COMMONSTATE_EVENT_FUKIDASHI = 6, COMMONSTATE_CLEAR = 7, COMMONSTATE_GAMEOVER = 8,
                             COMMONSTATE_GETBONUS = 9, COMMONSTATE_FINISH = 10;

    // Display animation modes.
    static constexpr int32_t DANIME_OFF = 0, DANIME_STOP = 1, DANIME_UPDATE = 2;

    // Common play states.
    static constexpr int32_t COMMONGAMESTATE_0_START1 = 0, COMMONGAMESTATE_1_HEARTGET = 1,
                             COMMONGAMESTATE_2_DEVELGET = 2, COMMONGAMESTATE_3_GUESTPUP = 3,
                             COMMONGAMESTATE_4_FUKIDASHI = 4, COMMONGAMESTATE_NONE = 0,
                             COMMONGAMESTATE_FINISH = 999;

    // Meter events and the meter.
    static constexpr int32_t METEREVENT_EXIST = 0, METEREVENT_EVENTID = 1, METEREVENT_TIME = 2,
                             METEREVENT_MAX = 3;
    // The three meter numbers belong together: 2000 / 5 = 400, so adding METER_ADD once per frame
    // reaches METER_GOAL in METER_PLAYFRAME frames. Change one and the others must follow.
    static constexpr int32_t METER_PLAYFRAME = 400, METER_GOAL = 2000, METER_ADD = 5, METER_EVENT_NONE = 0,
                             METER_EVENT_EXIST = 1, METER_ELEMENTMAX = 3, ME_M = 50, ME_M_FUKI = 150;
    // METEREVENT_SETNUM is the number of real events, ids 0 to 4. METEREVENTID_NONE lies outside
    // that range and must not be used as an index.
    static constexpr int32_t METEREVENTID_NONE = -1, METEREVENTID_HEART = 0, METEREVENTID_DEVEL = 1,
                             METEREVENTID_GAMEOVER = 2, METEREVENTID_GUESTPUP = 3, METEREVENTID_FUKIDASHI = 4,
                             METEREVENT_SETNUM = 5;

    // Results and level sums.
    static constexpr int32_t RESULT_WIN = 0, RESULT_LOSE = 1, RESULT_NEXT = 0, RESULT_GAMEOVER = 1;
    // SUM_LV_DIV4 is 120 / 4 written out as a number, so it does not follow a change of SUM_LV.
    static constexpr int32_t SUM_LV = 120, SUM_LV_DIV4 = 30;

    // Indices into game_ for the crane.
    static constexpr int32_t UFO_UFORESULT = 7, UFO_PX = 8, UFO_PY = 9, UFO_GOALPX = 10, UFO_GOALPY = 11,
                             UFO_VX = 12, UFO_VY = 13, UFO_ENDTIME = 14, UFO_PRIZE_PHASE = 15,
                             UFO_PRIZE_STATECNT = 16, UFO_PRIZE_PX = 17, UFO_PRIZE_PY = 18, UFO_PRIZEINDEX = 19,
                             UFO_PRIZEINDEX_LAST = 20, UFO_MAX = 21;

    // Crane geometry and speeds.
    static constexpr int32_t UFOINIT_PX = 2800, UFOINIT_PY = 10000, UFOINIT_PY_BTM = 6000,
                             UFOINIT_PY_BTM_PRIZE = 0, UFOINIT_PY_PRIZEOFF = -6000, UFOBOX_W = 10000,
                             UFOBOX_H = 10000, UFOBOX_DISP_W = 32, UFOBOX_DISP_H = 22, UFOPRIZE_ADD_LEN = 200,
                             UFOVX = 200, UFOVY = 200;

    // Crane results.
    static constexpr int32_t UFORESULT_BATU_PX = 0, UFORESULT_BATU_SLIP = 1, UFORESULT_BATU_SLIP_UP = 2,
                             UFORESULT_BATU_GOAL_LITTLE = 3, UFORESULT_GET_HIT_HOLE = 4, UFORESULT_GET = 5,
                             UFORESULT_MAX = 6, UFORETIDX_CATCH = 0, UFORETIDX_GET = 1;

    // Crane states.
    static constexpr int32_t UFO_STATE0_NOTDISP = 0, UFO_STATE0_NOTDISP2 = 1, UFO_STATE1 = 2,
                             UFO_STATE2_ARM_R = 3, UFO_STATE3 = 4, UFO_STATE35_ARM_OPEN = 5,
                             UFO_STATE4_ARM_D = 6, UFO_STATE5 = 7, UFO_STATE6_ARM_CATCH = 8, UFO_STATE7 = 9,
                             UFO_STATE8_ARM_U = 10, UFO_STATE9 = 11, UFO_STATE10_ARM_L = 12, UFO_STATE11 = 13,
                             UFO_STATE12_ARM_OPEN = 14, UFO_STATE13_END = 15, UFO_STATE14_GETPRIZE_F = 16,
                             UFO_STATE15_GETPRIZE = 17;

    // Crane prize phases.
    static constexpr int32_t UFOPRIZEPHASE_BTM = 0, UFOPRIZEPHASE_CATCH = 1, UFOPRIZEPHASE_FALL = 2,
                             UFOPRIZEPHASE_GET = 3, UFOPRIZEPHASE_NOTDISP = 4, UFOBASE_WAIT = 8;

    // Display parameters.
    static constexpr int32_t GAMEDISPLAYIDX_TYPE_FLG = 0, GAMEDISPLAYIDX_MODE = 1, GAMEDISPLAYIDX_VALUE = 2,
                             GAMEDISPLAYIDX_MAX = 3, GAMEDISPLAYTYPE_ANIME = 1, GAMEDISPLAYTYPE_UPDOWN = 2,
                             GAMEDISPLAYTYPE_HAVEOBJ = 4;

    // --- Fixed tables (derived entries follow the tables and constants they come from) ----

    static constexpr std::array<int32_t, 5> EFF_TENANT_OPEN_TIME{4, 8, 12, 16, 44};
    /// The last frame time of the rise and fall bubbles.
    static constexpr int32_t EFF_TENANT_UPDOWN_END = 43;
    /// Bubble lifetime by bubble type (TF_TYPE_OPEN 0 .. TF_TYPE_UP_POPULAR 13).
    static constexpr std::array<int32_t, 14> TF_END_TIME{
        EFF_TENANT_OPEN_TIME.back(), EFF_TENANT_OPEN_TIME.back(), 40, EFF_TENANT_OPEN_TIME.back(),
        EFF_TENANT_UPDOWN_END,       EFF_TENANT_UPDOWN_END,       EFF_TENANT_UPDOWN_END,
        EFF_TENANT_UPDOWN_END,       EFF_TENANT_UPDOWN_END,       EFF_TENANT_UPDOWN_END,
        60,                          40,                          38,
        40};
    static constexpr int32_t ANIME_LP_JUMP_TIME = 10, ANIME_LP_JUMP_HEIGHT = 6;
    // Works out to 5, 15, 25, 35, 75. The steps from 5 to 15 and from 25 to 35 are each one
    // ANIME_LP_JUMP_TIME long, with 10 between them and 40 at the end. A longer jump moves all
    // later entries along.
    static constexpr std::array<int32_t, 5> ANIME_LACKPRIZE{5, ANIME_LP_JUMP_TIME + 5, ANIME_LP_JUMP_TIME + 15,
                                                            2 * ANIME_LP_JUMP_TIME + 15,
                                                            2 * ANIME_LP_JUMP_TIME + 55};
    /// Random play time bounds of a video-game loop, by loops played (last row beyond).
    static constexpr std::array<std::array<int32_t, 2>, 3> GAMEPLAY_TIME{{{100, 120}, {90, 110}, {80, 100}}};
    // Ten entries, while the common states run from 0 to 10: COMMONSTATE_FINISH would be past the
    // end as an index. Entries of -1 are not usable as a length, so a reader has to treat them
    // apart.
    static constexpr std::array<int32_t, 10> COMMONSTATEANIME{0, 45, -1, -1, 34, -1, 30, 72, 72, 40};
    // Has ten entries like COMMONSTATEANIME, and its values stay within the DANIME_ modes 0 to 2.
    static constexpr std::array<int32_t, 10> DISPLAYANIME_DATA{0, 2, 2, 2, 1, 1, 2, 1, 1, 1};
    static constexpr std::array<std::array<int32_t, 3>, 8> COMMON_GAME_HEARTGET_DATA{
        {{13, 6, 0}, {13, 22, 0}, {13, 28, 0}, {13, 32, 1}, {13, 35, 2}, {13, 29, 3}, {13, 31, 3}, {13, 30, 3}}};
    static constexpr std::array<std::array<int32_t, 4>, 2> ARM_POST_DATA{{{60, 0, 4, 1}, {60, 1, 4, 13}}};
    // Running totals, not lengths: each of the seven steps adds 4, and the whole takes 28.
    static constexpr std::array<int32_t, 7> EF_GET_ANIME{4, 8, 12, 16, 20, 24, 28};
    // As long as EF_GET_ANIME, so a step index found there is valid here. Keep the two lengths
    // equal.
    static constexpr std::array<int32_t, 7> EF_GET_F{0, 1, 2, 1, 2, 1, 2};
    // Eleven evenly spaced values from 6000 to 8000: index 0 gives 6000, index 5 gives 7000, index
    // 10 gives 8000. The lambda runs at once during compilation, so a loop bound beyond the array
    // size would fail to compile. The 200 is a literal and does not follow UFOPRIZE_ADD_LEN.
    static constexpr std::array<int32_t, 11> UFOPRIZE_POS = [] {
        std::array<int32_t, 11> a{};
        for (int32_t i = 0; i < 11; ++i) a[static_cast<size_t>(i)] = 6000 + 200 * i;
        return a;
    }();
    static constexpr std::array<int32_t, 2> UFOPRIZE_HITHOLE_PX{4000, 3000};
    /// {result id, weight} per crane outcome: row 0 the failures, row 1 the successes.
    static constexpr std::array<std::array<int32_t, 2>, 4> UFORESULT_LIST_LOSE{{{0, 10}, {1, 10}, {2, 10}, {3, 10}}};
    // Weights count only within their own row. Here they add up to 10, so result 4 has 2 chances
    // in 10 and result 5 has 8; in the row of failures each result has 10 in 40. The ids must
    // agree with UFORESULT_DATA, where 0 to 3 are not won and 4 and 5 are.
    static constexpr std::array<std::array<int32_t, 2>, 2> UFORESULT_LIST_WIN{{{4, 2}, {5, 8}}};
    // Spans let rows of four and two entries sit in one array. They copy nothing and point at the
    // two lists above, which last for the whole program.
    static constexpr std::array<std::span<const std::array<int32_t, 2>>, 2> UFORESULT_LIST{
        std::span<const std::array<int32_t, 2>>(UFORESULT_LIST_LOSE),
        std::span<const std::array<int32_t, 2>>(UFORESULT_LIST_WIN)};
    /// Per crane result: {caught, won}.
    static constexpr std::array<std::array<int32_t, 2>, 6> UFORESULT_DATA{
        {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}}};
    // Running frame times for opening and closing in one go; the steps last 3, 15, 12, 15 and 3.
    // The last value, 48, becomes the duration of UFO_STATE12_ARM_OPEN.
    static constexpr std::array<int32_t, 5> UFOBASE_OPEN_CLOSE{3, 18, 30, 45, 48};
    // The last value, 21, becomes the duration of UFO_STATE35_ARM_OPEN, so lengthening this table
    // lengthens that state.
    static constexpr std::array<int32_t, 3> UFOBASE_OPEN{3, 18, 21};
    // Equal to UFOBASE_OPEN in value but read separately: its last entry sets the duration of
    // UFO_STATE6_ARM_CATCH.
    static constexpr std::array<int32_t, 3> UFOBASE_CLOSE{3, 18, 21};
    /// Duration of each crane state; the arm's open, close and open-and-close steps take
    /// the last frame time of their tables.
    static constexpr std::array<int32_t, 18> UFO_STATE_TIME{0,  34, 24, 0,  8, UFOBASE_OPEN.back(),
                                                            0,  8,  UFOBASE_CLOSE.back(), 14, 0, 8,
                                                            0,  8,  UFOBASE_OPEN_CLOSE.back(), 24, 0, 0};
    static constexpr int32_t UFO_GET_GLADJUMP_TIME = 12, UFO_GET_GLADJUMP_HEIGHT = 12;
    // Gives 12 and 34: the jump, then 22 more. A longer jump moves the end and leaves those 22
    // unchanged.
    static constexpr std::array<int32_t, 2> UFO_GET_GLADJUMP_ANIME{UFO_GET_GLADJUMP_TIME,
                                                                   UFO_GET_GLADJUMP_TIME + 22};
};

}  // namespace game
