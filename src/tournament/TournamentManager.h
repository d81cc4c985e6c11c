#pragma once
// The fighting match of a tournament show: two fighters (0 the store's entrant, 1 the opponent)
// in a side-view arena, a start banner, 2,475 passes of fighting and a finish. Both fighters act
// on their computer decisions; the player only assists fighter 0 with three match buttons.
// One instance for the whole run (`GetInstance`); `Update` steps it once a logic pass and does
// nothing while the match is idle (state 0). The show starts it (ChangeState(STATE_START)),
// reads the result (IsWin1P, the scores in UserData::tm_, the power left, GetDispCnt,
// comboNumMax_) and paints it (Draw).
//
// Arena positions are pixels: x grows to the right, y is the height above the ground.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/String.h"
#include "tournament/TournamentPlayer.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class TMData;
class UserData;

class TournamentManager {
public:
    // --- States and timing ------------------------------------------------------------------
    static constexpr int32_t STATE_NONE = 0, STATE_START = 1, STATE_START2 = 2, STATE_FIGHT = 3, STATE_KO = 4,
                             STATE_FINISH = 5;
    static constexpr int32_t FIGHTTIME = 2475;
    static constexpr int32_t START_TIME = 20;
    static constexpr std::array<int32_t, 5> START2_ANIME{10, 40, 50, 75, 80};
    static constexpr std::array<int32_t, 3> KO_ANIME_MAIN{2, 4, 31};
    static constexpr std::array<int32_t, 3> KO_ANIME{5, 36, 46};
    static constexpr std::array<int32_t, 3> FINISH_ANIME{0, 70, 80};
    /// The scripted explanations shown as the first fights start.
    static constexpr int32_t EVENT_FIRST_MATCH = 125, EVENT_SECOND_MATCH = 126;
    static constexpr int32_t JINGLE_WIN = 8, JINGLE_LOSE = 10;

    // --- Scores, fire points and aura ---------------------------------------------------------
    static constexpr int32_t ADDSCORE_ATK1 = 10, ADDSCORE_ATK2 = 20, ADDSCORE_ATK3 = 30, ADDSCORE_SP = 50,
                             ADDSCORE_JATK = 20;
    static constexpr int32_t FIREADD_ATTACKHIT = 3, FIREADD_DAMAGE = 12, FIREADD_GUARD = 10;
    static constexpr int32_t FIREPOINT_AURA_POINT = 100;
    static constexpr int32_t FIREPOINTSTATE_NORMAL = 0, FIREPOINTSTATE_AURA = 1;
    static constexpr int32_t FIREPOINT_STATE = 0, FIREPOINT_CNT = 1, FIREPOINT_POINT = 2;
    /// Aura duration of fighter 0 and fighter 1, passes.
    static constexpr std::array<int32_t, 2> FIREPOINT_AURA_TIME{128, 160};
    static constexpr int32_t GOGO_STATE = 0, GOGO_CNT = 1;
    static constexpr int32_t CHEERSTATE_NONE = 0, CHEERSTATE_CHEER = 1;
    static constexpr std::array<int32_t, 6> CHEER_ANIME{8, 11, 41, 44, 52, 57};

    // --- How the show was opened, the arena ---------------------------------------------------
    static constexpr int32_t STARTFORM_USERDATA = 0, STARTFORM_GAMEFORM = 1;
    static constexpr int32_t BGMODE_NORMAL = 0, BGMODE_SCROLL = 1;
    static constexpr int32_t BG_SCREEN_LEFT = 30, BG_SCREEN_RIGHT = 210, BG_SCREEN_W = 180;
    /// Ground line and arena size of the match window.
    static constexpr int32_t GROUND_OY = 73, ARENA_X = 31, ARENA_W = 178, ARENA_H = 79;

    // --- Input -------------------------------------------------------------------------------
    static constexpr int32_t OPERATIONMODE_CPU = 0, OPERATIONMODE_INPUT = 1, OPERATIONMODE_10KEY = 2;
    static constexpr int32_t TOUCHID_BUTTON00 = 10, TOUCHID_BUTTON01 = 11, TOUCHID_BUTTON02 = 12;
    /// Canvas key bits the match reads.
    static constexpr int32_t KEY_0 = 1, KEY_1 = 2, KEY_2 = 4, KEY_3 = 8, KEY_7 = 128, KEY_8 = 256,
                             KEY_9 = 512, KEY_LEFT = 1 << 16, KEY_RIGHT = 1 << 18, KEY_SELECT = 1 << 20;
    /// Acts of keys 1, 2, 3 (three-key mode) and of keys 0 to 9 (ten-key mode).
    static constexpr std::array<int32_t, 3> ACTKEY{6, 4, 5};
    static constexpr std::array<int32_t, 10> ACTKEY_10KEY{9, 5, 3, 4, 2, 11, 1, 6, 7, 8};

    // --- The store fighter's shouts -------------------------------------------------------------
    static constexpr int32_t PARAM_FUKIDASHI_ID = 0, PARAM_FUKIDASHI_INDEX = 1, PARAM_FUKIDASHI_CNT = 2;
    static constexpr int32_t PARAMFUKIDASHIID_00_ATK1 = 0, PARAMFUKIDASHIID_01_ATK2 = 1,
                             PARAMFUKIDASHIID_02_ATK3 = 2, PARAMFUKIDASHIID_03_ATK_SP = 3,
                             PARAMFUKIDASHIID_04_GUARD = 4;
    /// Group 0: when a match button starts an act; group 1: taps while the gauge is empty.
    static const std::array<std::vector<tfw::String>, 2> PARAMFUKIDASHI_STR;

    // --- Hits and bodies ------------------------------------------------------------------------
    static constexpr int32_t COLLISIONMODE_DIV = 0, COLLISIONMODE_PUSH = 1;
    static constexpr int32_t COLLISION_W = 18, COLLISION_H = 26;
    /// Body boxes (bx, by, bw, bh) by battle character: x from x + bx to x + bx + bw, y from
    /// y + by - bh to y + by. The battle-character table may name no character beyond them.
    static constexpr std::array<std::array<int32_t, 4>, 9> COLLISION_DATA{{{-9, 26, 18, 26},
                                                                           {-9, 26, 18, 26},
                                                                           {-9, 26, 18, 26},
                                                                           {-9, 26, 18, 26},
                                                                           {-9, 28, 18, 28},
                                                                           {-22, 50, 44, 50},
                                                                           {-9, 22, 18, 22},
                                                                           {-13, 29, 26, 29},
                                                                           {-11, 31, 23, 31}}};

    // --- Drawing --------------------------------------------------------------------------------
    static constexpr int32_t RESTM_SEB_WINLOSE = 4, RESTM_IMG_WINLOSE = 5, RESTM_SEB_READYFIGHT = 5,
                             RESTM_IMG_READYFIGHT = 6, RESTM_SEB_OBJ05 = 6, RESTM_IMG_OBJ05 = 35,
                             RESTM_SEB_TM_GUARD00 = 10, RESTM_SEB_TM_GUARD01 = 11,
                             RESTM_SEB_EFF_PIYOPIYO = 15, RESTM_IMG_EFF_PIYOPIYO = 62,
                             RESTM_SEB_TM_SHADOW = 16, RESTM_SEB_STAMINASWEAT = 18, RESTM_SEB_EFF_KO = 19,
                             RESTM_IMG_EFF_KO = 68, RESTM_IMG_SCREEN10 = 20;
    static constexpr int32_t RESEFFECT_SEB_AURA00 = 5, RESEFFECT_IMG_AURA00 = 10, RESEFFECT_SEB_AURA02 = 7,
                             RESEFFECT_IMG_AURA02 = 21;
    static constexpr int32_t RESCOM_IMG_MINIGAME_COMBO = 345;
    /// Digit sets of the common pack: the damage numbers, the clock and the combo counts.
    static constexpr int32_t DIGITS_DAMAGE = 13, DIGITS_CLOCK = 7, DIGITS_COMBO = 9;
    /// Icon modes of the faces: standing facing right, left; hit facing right, left.
    static constexpr int32_t ICON_STAND_R = 12, ICON_STAND_L = 14, ICON_HIT_R = 16, ICON_HIT_L = 17;

    // --- The singleton ----------------------------------------------------------------------
    /// The match, made (idle, set up for the running tournament) on the first call.
    static TournamentManager* GetInstance();
    /// The match when it has been made, else null.
    static TournamentManager* Existing() noexcept;
    /// Drops the match (tests, the end of the program).
    static void DestroyInstance();

    /// Idle, set up for the tournament of UserData::tm_ (the tables must be loaded).
    TournamentManager();
    /// Only the fields (the boot loader's class set-up).
    explicit TournamentManager(int32_t);
    ~TournamentManager();
    TournamentManager(const TournamentManager&) = delete;
    TournamentManager& operator=(const TournamentManager&) = delete;

    // --- The match --------------------------------------------------------------------------
    /// Sets up a match for the show's tournament and stage: the fighters, their ratings and
    /// places, fresh fire, cheer and button records, the walls and the view.
    void Init();
    /// One logic pass; nothing while idle.
    void Update();
    /// Enters a state with count 0; the start state also sets the match up. Going idle from a
    /// running match that has neither a knock-out nor a time-up ends it as a time-up, so a show
    /// waiting for a result gets one. Whoever stops or starts a match calls this.
    void ChangeState(int32_t state);

    // --- The result ------------------------------------------------------------------------
    /// Fighter 0 has at least as much power left as fighter 1 (a tie is fighter 0's).
    bool IsWin1P() const;
    /// A fighter's power is below 1.
    bool IsKnockOut() const;
    bool IsTimeUp() const { return fightCnt_ > FIGHTTIME - 1; }
    /// The clock the player sees: 99 at the start of the fight, 0 at its end.
    int32_t GetDispCnt() const { return (FIGHTTIME - fightCnt_) / 25; }
    /// Adds to the show's score of a side (UserData::tm_[9 + index]).
    void AddScore(int32_t index, int32_t add);
    /// The match window's top by how the show was opened: 80, 47, else 0.
    int32_t GetBaseDrawY() const;

    // --- Fire points, boost and cheer ---------------------------------------------------------
    void Add_firePoint(int32_t index, int32_t add);
    /// The aura's timer (the show calls it for both sides each pass of a match stage).
    void Update_firePoint(int32_t index);
    void Update_gogo(int32_t index);
    void Update_cheer();
    void ChangeCheerState(int32_t next);
    /// The store fighter's shout (group, text); a group-1 shout does not replace a showing one.
    void SetPlayerFukidashi(int32_t playerFukidashiId, int32_t playerFukidashiIndex);
    /// The text of the showing shout, or null when none shows.
    tfw::String PlayerFukidashiText() const;

    // --- Hits (TournamentManagerCollision.cpp) -----------------------------------------------
    /// Both attacks, the body push and the walls and view.
    void Collision();
    void Collision_attack(TournamentPlayer& p1, TournamentPlayer& p2);
    void Collision_proc(TournamentPlayer& p1, TournamentPlayer& p2, int32_t collisionMode);
    void Collision_wall();
    /// The centre of the overlap of two rectangles (x, y, w, h). The result is shared: the next
    /// call overwrites it.
    static const std::array<int32_t, 2>& GetHitEffect(const std::array<int32_t, 4>& rect1,
                                                      const std::array<int32_t, 4>& rect2);
    /// A character's body box; a character outside the table throws.
    static const std::array<int32_t, 4>& BodyBox(int32_t charaId);

    // --- Buttons and keys (TournamentManagerButtons.cpp) --------------------------------------
    /// The match buttons and keys of this pass (after the state step).
    void Update_button();
    /// Turns a match button into a pending assisted act of fighter 0.
    void Proc_touchButton(int32_t touchId);
    /// The key control of fighter 0 in the debug tools' key modes.
    void Update_keyControl();
    /// The window's touch value of the match buttons (VALUE_TM_BUTTON): sets and answers
    /// buttonTouchIndex.
    void SetButtonTouchIndex(int32_t index) { buttonTouchIndex = index; }
    /// Holds or releases button 0..2 (the game view while a finger stays on it).
    void SetButtonHold(int32_t button, bool held);

    // --- Drawing (TournamentManagerDraw.cpp) ------------------------------------------------
    /// The match window with its top at `oy`; nothing while idle.
    void Draw(tfw::ui::Graphics& g, int32_t oy, bool isDebug);
    /// The background, faces, power bars, clock, gauge, banner and combo counts.
    void Draw_back(tfw::ui::Graphics& g, int32_t backOY, bool isDebug);
    /// A fighter's x on the screen.
    static int32_t ScreenX(const TournamentPlayer& p);

    /// The store state (UserData::GetInstance): the show's record, scores and totals. Asked each
    /// time, since the store may be made again while the match lives on.
    UserData& Store() const;

    // --- Fields ------------------------------------------------------------------------------
    std::array<std::unique_ptr<TournamentPlayer>, 2> bp_;
    int32_t state_ = STATE_NONE;
    int32_t stateCnt_ = 0;
    int32_t fightCnt_ = 0;
    std::array<std::array<int32_t, 3>, 2> firePoint_{};
    std::array<std::array<int32_t, 3>, 2> goGo_{};
    int32_t fromStartForm_ = STARTFORM_USERDATA;
    std::array<int32_t, 4> cheer_{};
    int32_t comboNumMax_ = 0;
    std::array<bool, 3> isOnButton_{};
    std::array<bool, 3> isOnKeyPad_{};
    std::array<int32_t, 3> param_{-1, 0, 0};
    int32_t buttonTouchIndex = 0;
    int32_t old_buttonTouchIndex = 0;
    std::array<int32_t, 4> chCollisionData{};
    std::unique_ptr<TournamentPlayer> testP_;

    // --- Class-wide values --------------------------------------------------------------------
    static inline int32_t operationMode = OPERATIONMODE_CPU;
    static inline int32_t autoGuardMode = 0;
    static inline int32_t DEBUG_DISP_COLLISON = 0;
    static inline bool DEBUG_FLG_CHANGECHARA = false;
    static inline std::array<int32_t, 2> DEBUG_CHARACHANGE_DATA{};
    static inline int32_t bgMode_ = BGMODE_SCROLL;
    static inline int32_t WALLPX_LEFT = 0;
    static inline int32_t WALLPX_RIGHT = 240;
    static inline std::array<int32_t, 2> bgCameraPos{BG_SCREEN_LEFT, BG_SCREEN_RIGHT};
    static inline std::array<int32_t, 3> setLv{1, 1, 1};
    /// Where the show drew the three match buttons (the press effect reads it).
    static inline std::array<std::array<int32_t, 2>, 3> button_pos{};

    /// The show's tournament row (UserData::tm_[TM_MAKER]).
    const TMData& Tournament() const;
    TournamentPlayer& Player(int32_t id) { return *bp_.at(static_cast<size_t>(id)); }
    const TournamentPlayer& Player(int32_t id) const { return *bp_.at(static_cast<size_t>(id)); }

private:
    /// The state's step after the pass's count went up.
    void StepState();
    /// The banner of the state, centred at (120, y).
    void DrawBanner(tfw::ui::Graphics& g, int32_t y) const;
};

}  // namespace game
