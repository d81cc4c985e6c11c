#pragma once
// A fighter of the match: one battle character standing in the side view of the arena, doing
// acts (rows of battleData) one after another. Its computer decision picks a way (forward, stop,
// back, attack, guard) from the distance to the opponent and an act of that way by weight; the
// store's fighter (id 0) also takes the player's assists from the match buttons, paid from a
// gauge that refills. Built by the match for every match (TournamentManager::Init).
//
// Arena positions are pixels: x grows to the right, y is the height above the ground.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Vector3D.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class ActChara;
class ActData;
class AttackData;
class TournamentManager;

class TournamentPlayer {
public:
    using Vector3D = tfw::m3d4::util3d::Vector3D;

    // --- Acts, their types, animations and ways ---------------------------------------------
    static constexpr int32_t ACT_TATI = 0, ACT_STEP_FRONT = 1, ACT_STEP_BACK = 2, ACT_JAMP_UP = 3,
                             ACT_JAMP_FRONT = 4, ACT_JAMP_BACK = 5, ACT_ATTACK1 = 6, ACT_ATTACK2 = 7,
                             ACT_ATTACK3 = 8, ACT_ATTACK_SPCIAL = 9, ACT_JAMP_ATTACK = 10, ACT_GUARD = 11,
                             ACT_YARARE = 12, ACT_YARARE_AIR = 13, ACT_YARARE_BLOWN = 14,
                             ACT_YARARE_BLOWN2 = 15, ACT_YARARE_BLOWN3 = 16, ACT_MAX = 17;
    /// The base sprite set of each act; a character's sets are base + 20 x character, the odd set
    /// after a base faces left.
    static constexpr std::array<int32_t, ACT_MAX> ACT_BASESEB{14, 12, 12, 8,  8,  8,  0,  2, 4,
                                                              18, 10, 6,  16, 16, 16, 16, 16};
    static constexpr int32_t BASEACT_SEB_NUM = 20;

    static constexpr int32_t ACT_TYPE_BASE = 0, ACT_TYPE_ATTACK_GROUND1 = 1, ACT_TYPE_ATTACK_GROUND2 = 2,
                             ACT_TYPE_ATTACK_GROUND3 = 3, ACT_TYPE_ATTACK_SPECIAL = 4,
                             ACT_TYPE_ATTACK_JAMP = 5, ACT_TYPE_MOVE_GROUND = 6, ACT_TYPE_MOVE_JAMP = 7,
                             ACT_TYPE_GUARD = 8, ACT_TYPE_YARARE = 9, ACT_TYPE_YARARE_AIR = 10,
                             ACT_TYPE_YARARE_BLOWN = 11, ACT_TYPE_MAX = 12;
    static constexpr int32_t ANIMESEB_TATI = 0, ANIMESEB_ATTACK1 = 1, ANIMESEB_ATTACK2 = 2,
                             ANIMESEB_ATTACK3 = 3, ANIMESEB_GUARD = 4, ANIMESEB_HADOUKEN = 5,
                             ANIMESEB_JAMPKICK = 6, ANIMESEB_JAMP = 7, ANIMESEB_STEP = 8, ANIMESEB_YARARE = 9,
                             ANIMESEB_YARARE_AIR = 10, ANIMESEB_YARARE_BLOWN = 11;
    /// The animation state each act type starts.
    static constexpr std::array<int32_t, ACT_TYPE_MAX> ACT_TYPE_ANIME{0, 1, 2, 3, 5, 6, 8, 7, 4, 9, 10, 11};
    static constexpr int32_t ACTWAY_M_FRONT = 0, ACTWAY_STOP = 1, ACTWAY_M_BACK = 2, ACTWAY_ATTACK = 3,
                             ACTWAY_GUARD = 4, ACTWAY_ELSE = 5;
    static constexpr int32_t ACTATTACK_NONE = 0, ACTATTACK_ATTACK = 1, ACTATTACK_JAMPKICK = 2;
    static constexpr int32_t TIME_INFINITE = -1;

    using AbleTable = std::array<std::array<bool, ACT_TYPE_MAX>, ACT_TYPE_MAX>;
    /// The act types the computer may switch to from the current act's type.
    static const AbleTable ACT_ABLE_DATA;
    /// The act types an assist may switch to from the current act's type.
    static const AbleTable ACT_ABLE_DATA_ASSIST;

    // --- Power, stamina and the damage display -------------------------------------------------
    static constexpr int32_t POWERMAX = 650, STAMINA_MAX = 3000;
    static constexpr int32_t POWERP_NOW = 0, POWERP_OLD = 1, POWERP_METER = 2, POWERP_CNT = 3,
                             POWERP_EFFRED_CNT = 4, POWERP_EFFICON_CNT = 5, POWERP_MAX = 6;
    static constexpr std::array<int32_t, 2> POWERBAR_TIME{30, 40};
    static constexpr int32_t POWEREFF_TIME_ICON = 8;
    static constexpr int32_t HITSTATE_NONE = 0, HITSTATE_EFF = 1;
    /// Passes the damage number shows.
    static constexpr int32_t HITDATA_TIME = 10;

    // --- Decision intervals ({upper, lower} bounds) -----------------------------------------
    static constexpr std::array<int32_t, 2> DECIDE_INTERVAL_MIN{6, 1};
    static constexpr std::array<int32_t, 2> DECIDE_INTERVAL_MIN_CPU{6, 1};
    static constexpr std::array<int32_t, 2> DECIDE_INTERVAL_MIN_CPU_START{12, 3};
    static constexpr std::array<int32_t, 2> DECIDE_INTERVAL_MIN_CPU_LOSE{10, 2};
    static constexpr std::array<int32_t, 2> DECIDE_INTERVAL_MAX{0, 0};

    // --- The assist record -----------------------------------------------------------------
    static constexpr int32_t ASSISTIDX_FUKIDASHIID = 0, ASSISTIDX_FUKIDASHICNT = 1, ASSISTIDX_INPUT_ACTID = 2,
                             ASSISTIDX_INPUT_TOUCHID = 3, ASSISTIDX_COMBO_NUM = 4, ASSISTIDX_COMBO_CNT = 5,
                             ASSISTIDX_GAGE_STATE = 6, ASSISTIDX_GAGE_STATECNT = 7, ASSISTIDX_GAGE_POWER = 8,
                             ASSISTIDX_GUARD_STATE = 9, ASSISTIDX_GUARD_STATECNT = 10,
                             ASSISTIDX_GUARD_ACTID = 11, ASSISTIDX_GAGE0_TOUCHNUM = 12, ASSISTIDX_MAX = 13;
    static constexpr int32_t ASSISTGAGE_STATE_RECOVER = 0, ASSISTGAGE_STATE_WAIT = 1,
                             ASSISTGAGE_STATE_GAGE0 = 2;
    static constexpr int32_t ASSISTGAGE_POWERMAX = 300, ASSISTGAGE_RECOVER = 7, ASSISTGAGETIME_WAIT = 20,
                             ASSISTGAGETIME_GAGE0 = 60, ASSISTGUARD_COST = 2,
                             ASSIST_GAGE0_RECOVERFAST_NUM = 4, ASSIST_TIME = 15;
    static constexpr int32_t ASSISTGUARD_STATE_NONE = 0, ASSISTGUARD_STATE_GUARD = 1;
    static constexpr int32_t ASSIST_STRID_ATK1 = 0, ASSIST_STRID_ATK2 = 1, ASSIST_STRID_ATK3 = 2,
                             ASSIST_STRID_ATKSP = 3, ASSIST_STRID_GUARD = 4;
    /// Chance in percent of the fighter's balloon, by balloon index.
    static constexpr std::array<int32_t, 5> ASSIST_FUKIDASHI_RATE{5, 5, 5, 30, 10};
    static constexpr int32_t ASSISTCOMBO_TIME = 30;
    /// Damage rate in percent by combo count (held at 4).
    static constexpr std::array<int32_t, 5> ASSIST_ACTRATE_COMBO{100, 100, 90, 80, 70};
    /// The store's fighter deals this share of its damage, percent.
    static constexpr int32_t ASSISTUSER_ACTRATE = 90;

    // --- Drawing ---------------------------------------------------------------------------
    static constexpr int32_t DRAW_BODY_OX = 0, DRAW_BODY_OY = 1, DRAW_BODY_SEB = 2, DRAW_BODY_IMG = 3,
                             DRAW_BODY_F = 4, DRAW_PARAM_MAX = 5;
    /// Sweat offsets (x, y) by facing (right, left) and frame.
    static constexpr std::array<std::array<std::array<int32_t, 2>, 3>, 2> EF_SWEAT_OFF{
        {{{{-1, -10}, {-4, -8}, {-8, -7}}}, {{{-4, -10}, {-2, -8}, {0, -7}}}}};

    /// A fighter of a match: id 0 the store's, 1 the opponent; the battle character and the
    /// ability rating (0 to 1,000 scale). `match` is the match it fights in (null: none, the
    /// fighter reads no match state: no buttons, no aura of the opponent's tournament).
    TournamentPlayer(int32_t id, int32_t charaDataId, int32_t abilityEva, TournamentManager* match = nullptr);

    /// Standing at the ground facing right with full power and an empty assist record.
    void Init();

    /// Full power at a rating: 650 at 0 (and below), 6,500 at 1,000 (and above).
    static int32_t GetPowerMax(int32_t abilityEva);
    int32_t GetPowerMax() const { return GetPowerMax(playerAbilityEva_); }

    // --- The fighter's pass ------------------------------------------------------------------
    /// Counters, the power bar, the assist gauge, the guard button, the pending assist, the
    /// combo timer and balloon, the damage display, the motion, landing and the end of the act.
    void Update();
    /// The power bar's meter: the old power for 30 passes after damage, a slide for 10, then the
    /// new one.
    void UpdatePowerBar();
    /// Starts an act; with `moveDataUpdate` its motion is set from the row.
    void ChangeAct(int32_t act, bool moveDataUpdate = true);
    void ChangeAnimeSeb(int32_t animeState);
    /// The computer decision (once every decision interval).
    void DecideAct();
    /// Passes until the next decision, drawn from bounds by wins, losses and rating.
    int32_t GetDecideInterval();
    /// Picks an act of `way` from `actList` by weight and starts it; a way whose acts weigh 0
    /// in all picks nothing and the fighter waits.
    void ActWay(int32_t way, const std::vector<const ActData*>& actList);
    /// The computer may switch from `now` (the current act's row) to `next`.
    bool IsAbleCancel(const ActData& now, const ActData& next) const;
    /// Outside a jump always; in a jump only inside its window (3/10 to 8/10 of its time).
    bool isAbleAirCancel(const ActData& now) const;
    void AddStamina(int32_t /*add*/) {}

    // --- Hits (see TournamentManager::Collision) ------------------------------------------------
    /// The current act's attack is active in this pass.
    bool IsAttackCollision() const;
    /// Blocks an attack of the act `enemyActId`: the guard pose and its slide.
    void ChangeActAtkGuard(int32_t enemyActId);
    void AddDamage(int32_t damage);
    void ResetComboData();
    /// In a being-hit act (12 to 16).
    bool isYarare() const { return actId_ >= ACT_YARARE && actId_ <= ACT_YARARE_BLOWN3; }
    /// The hit spark's size: 2 for the special in aura, 1 for the special or attack 3, else 0.
    int32_t GetHitEffIndex() const;
    /// Fighter 1 of a tournament with a permanent-aura opponent, or a fighter whose fire is up.
    bool IsAura() const;

    // --- Assists (the store's fighter) -------------------------------------------------------
    /// The act match button `pushButtonId` (10 attack, 11 special, 12 guard) asks for from the
    /// current act; null for none.
    const ActData* GetAssistActionData(int32_t pushButtonId) const;
    void SetAssistInput(int32_t assistInput) { assist_[ASSISTIDX_INPUT_ACTID] = assistInput; }
    /// An assist may switch from `now` (the current act's row) to `next`.
    bool IsAbleCancel_Assist(const ActData& now, const ActData& next) const;
    void Update_AssistGage();
    /// Pays the gauge for match button `touchId`.
    void SetAssistGageTouch(int32_t touchId);
    void ChangeAssistGageState(int32_t assistGageState);
    /// The gauge is empty and locked.
    bool IsAssistStateGage0() const;
    /// More than three taps while the gauge is locked empty.
    bool IsAssistGage0SpeedUp() const {
        return assist_[ASSISTIDX_GAGE0_TOUCHNUM] >= ASSIST_GAGE0_RECOVERFAST_NUM;
    }
    void Update_guardButton(bool isButtonOn);
    void ChangeAssistGuardState(int32_t guardState);
    /// The balloon chance of an act started by ActWay.
    void SetAssistFukidashi(const ActData& act);
    void SetAssistFukidashi(int32_t index);

    // --- Drawing (TournamentPlayerDraw.cpp) ------------------------------------------------
    /// The sprite set and frame to draw in this pass.
    void SetDrawParam();
    /// The sprite frame of a character's animation at a count.
    static int32_t GetAnimeIndex(int32_t anime, int32_t frame, int32_t charaId);
    /// The fighter with its shadow, sweat, top layer and balloon, feet at (dx, dy).
    void Draw(tfw::ui::Graphics& g, int32_t dx, int32_t dy, int32_t groundPy) const;
    /// The guard spark.
    void Draw_eff(tfw::ui::Graphics& g, int32_t dx, int32_t dy) const;
    /// The drawing parameters and the act set directly (the character viewer).
    void SetDrawParam2(int32_t seb, int32_t animeIndex, int32_t actId);

    // --- Rows --------------------------------------------------------------------------------
    /// The character's row of an act (a shared being-hit row for every character); a missing
    /// row throws.
    const ActData& ActRow(int32_t act) const;
    const ActData& CurrentAct() const { return ActRow(actId_); }
    const ActChara& Chara() const;
    /// The attack row of an act row; one without throws.
    static const AttackData& AttackOf(const ActData& act);
    /// Fills every act row's sprite set from its act's base set and its character and finds the
    /// guard-slide row (after the tables are loaded).
    static void SettingActRows();

    // --- Fields --------------------------------------------------------------------------------
    int32_t id_ = 0;
    int32_t charaId_ = 0;
    Vector3D pos_, v_, a_;
    int32_t direct_ = 1;
    int32_t updateCnt_ = 0;
    int32_t actId_ = 0;
    int32_t actCnt_ = 0;
    int32_t actAttackHitNum_ = 0;
    int32_t animeState_ = 0;
    int32_t animeStateCnt_ = 0;
    float battleLen_ = 0;
    int32_t decideActCnt_ = 0;
    std::array<int32_t, POWERP_MAX> powerP_{};
    int32_t stamina_ = STAMINA_MAX;
    int32_t playerAbilityEva_ = 0;
    std::array<int32_t, 3> hit_{};
    std::array<int32_t, ASSISTIDX_MAX> assist_{};
    std::array<int32_t, DRAW_PARAM_MAX> draw_param{};
    std::array<int32_t, 4> tempHitAry{};

    /// The match this fighter fights in, or null.
    TournamentManager* match_ = nullptr;

    /// Set only by the debug tools: fighter 1's intervals as after the store's third win.
    static inline bool isDebugMode = false;

    // Shared work lists of the decision: each use clears and refills them.
    static inline std::vector<const ActData*> actList;
    static inline std::vector<const ActData*> actWayList;
    static inline std::array<int32_t, 4> decideActAry{};

private:
    /// The opponent in the match, or null.
    const TournamentPlayer* Opponent() const;
    /// The vertical pair of a motion that reaches `disY` after half of `t2` passes.
    void SetJumpMotion(int32_t t2, int32_t disY);
};

}  // namespace game
