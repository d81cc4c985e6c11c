#pragma once
// One person on the map: a guest, a clerk or a passer-by, driven by a queue of commands.
//
// People live in their `HumanWorld` (the store's person list) and belong to one group there.
// A person refers to its group, the camera to its person and a group to its members by the
// run-time handle the world gives each of them (never reused in a run), resolved through the
// world when used: someone who left is "not there", never a dangling pointer. Machines are
// found again through the target cell, kind id and uid (`useTenant_`).

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/Vector3D.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/HumanTables.h"
#include "world/MapPerson.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class BaseGameData;
class GameMachine;
class Group;
class HumanMachine;
class HumanWorld;
class Map;
class Mapchip;

class Human : public HumanTables, public MapPerson {
public:
    using Vector3D = tfw::m3d4::util3d::Vector3D;
    using Script_t = std::vector<int32_t>;

    // --- Constants ------------------------------------------------------------------------
    static constexpr int32_t FLG_NOTDISP = 1, FLG_ANIME = 2, FLG_MOVESTOP = 4, FLG_GOHOME = 8,
                             FLG_GOHOME_NOTRETURN = 16, FLG_AURA = 32, FLG_RETURN = 64;
    static constexpr int32_t STATE_GOTENANT = 0, STATE_GOHOME = 1, STATE_USE_GAMEMACHINE = 2;
    static constexpr int32_t GPSTATE_MOVE = 0, GPSTATE_GAMEPLAY = 1, GPSTATE_GET_EXP = 2, GPSTATE_GET_HEART = 3,
                             GPSTATE_GET_GENREP = 4, GPSTATE_CONTINUE_COIN = 5, GPSTATE_BENCH = 6;
    static constexpr int32_t GP_HANDMOTION_NONE = 0, GP_HANDMOTION_SLOW = 1, GP_HANDMOTION_FAST = 2,
                             GP_HANDMOTION_VERYFAST = 3;
    static constexpr int32_t BENCHSTATE_NONE = 0, BENCHSTATE_RECEIPT = 1, BENCHSTATE_AWAIT = 2,
                             BENCHSTATE_TALK = 3, BENCHSTATE_GOBENCH = 4, BENCHSTATE_USEBENCH = 5;
    static constexpr int32_t CLERKSTATE_NORMAL = 0, CLERKSTATE_GREETING = 1;
    static constexpr int32_t CLERKWORK_WALK = 0, CLERKWORK_MAINTENANCE = 1, CLERKWORK_GREETING = 2,
                             CLERKWORK_MAX = 3;
    static constexpr int32_t CHFROM_WALK = 0, CHFROM_MAINTENANCE = 1, CHFROM_NONE_GAMEMACHINE = 2,
                             CHFROM_GREETING = 3;
    static constexpr int32_t GOMODE_FREE = 0, GOMODE_GOHOME = 1, GOMODE_GOMEDAL_AFTER_MEDALEXCANGE = 2,
                             GOMODE_MOVEONLY = 3, GOMODE_PASSER = 4;
    static constexpr int32_t HAVEOBJ_NONE = 0, HAVEOBJ_MEDAL = 1, HAVEOBJ_PRIZE = 2;
    static constexpr int32_t GENDER_MAN = 0, GENDER_WOMAN = 1;
    static constexpr int32_t CF_TIME_NORMAL = 30;
    static constexpr int32_t ME_00_WAIT = 0, ME_01_HAND = 1, ME_02_WAIT = 2, ME_03_INCOME = 3, ME_04_GETMEDAL = 4,
                             ME_05_WAIT = 5;
    static constexpr int32_t UT_00_WAIT = 0, UT_01_HAND = 1, UT_02_WAIT = 2, UT_03_INCOME = 3, UT_04_RECOVER = 4;
    static constexpr int32_t VT_00_WAIT = 0, VT_01_FUKIDASHI = 1, VT_02_WAIT = 2, VT_03_GETHEART = 3;
    static constexpr int32_t PLAYINFO_PLAYERNUM = 0, PLAYINFO_GROUPNUM = 1, PLAYINFO_INDEX_PLAYER = 2,
                             PLAYINFO_INDEX_LINE = 3;
    static constexpr int32_t MOVE_SPEEDEVA_GAMEMACHINE = 400;
    static constexpr int32_t MOVE_SPEEDEVA_FULL = 1000;

    // Indices of the record arrays.
    static constexpr int32_t GP_FRAME = 0, GP_STATE = 1, GP_STATECNT = 2, GP_HANDMOTION = 3,
                             GP_HANDMOTION_CNT = 4, GP_HANDMOTION_TIME = 5, GP_CONTINUECOIN_NUM = 6, GP_MAX = 7;
    static constexpr int32_t BP_STATE = 0, BP_STATECNT = 1, BP_ADDRESS_X = 2, BP_ADDRESS_Y = 3,
                             BP_TALKFUKIDASHIID = 4, BP_MAX = 5;
    static constexpr int32_t CLERKPARAM_STATE = 0, CLERKPARAM_STATECNT = 1, CLERKPARAM_GREETING_UID = 2,
                             CLERKPARAM_WORKID = 3, CLERKPARAM_MAX = 4;
    static constexpr int32_t USET_AX = 0, USET_AY = 1, USET_TDATAID = 2, USET_TUID = 3, USET_MAX = 4;
    static constexpr int32_t VIDEOP_PROCESS_UNITEVA = 0, VIDEOP_MAX = 1;
    static constexpr int32_t DRAW_BODY_OX = 0, DRAW_BODY_OY = 1, DRAW_BODY_SEB = 2, DRAW_BODY_IMG = 3,
                             DRAW_BODY_F = 4, DRAW_FACE_OX = 5, DRAW_FACE_OY = 6, DRAW_FACE_SEB = 7,
                             DRAW_FACE_IMG = 8, DRAW_FACE_F = 9, DRAW_MAX = 10;
    static constexpr int32_t USE_TENANT = 0, USE_OUTTOWN = 1, USE_INN = 2, USE_FORT = 3, USE_GIMIC = 4,
                             USE_RETURN = 5, USE_BENCH = 6, USE_USEOBJ = 7, USE_MAX = 8;
    // Sizes and indices of the guest-row arrays a person copies.
    static constexpr int32_t EXP_MAX = GuestData::EXP_MAX, PARAM_MAX = GuestData::PARAM_MAX,
                             MEDAL_MAX = GuestData::MEDAL_MAX, PARAM_FIRE = GuestData::PARAM_FIRE;

    // Command codes of the script.
    static constexpr int32_t SCR_MOVE_GOALPOS = 0, SCR_WAIT = 1, SCR_CHANGE_STATE = 2, SCR_CHANGE_SEB = 3,
                             SCR_CHANGE_DIRECT = 4, SCR_FLAG = 5, SCR_FLAG_ON = 6, SCR_FLAG_OFF = 7,
                             SCR_GOTENANT = 8, SCR_GOOUTTOWN = 9, SCR_CAHRAFUKIDASHI = 10, SCR_CAHRA_EFTUSE = 11,
                             SCR_GETRANKUPPOINT = 12, SCR_TENANTUSE = 13, SCR_SETPOSY = 14,
                             SCR_SETPARABOLADATA = 15, SCR_FINISHTENANTUSE = 16, SCR_RETURN_TOWN = 17,
                             SCR_GETNICOVALUE = 18, SCR_JAMPGLADVY = 19, SCR_ITEMOPEN = 20, SCR_USEOBJ = 21,
                             SCR_BENCH2 = 22, SCR_BENCH_SUB = 23, SCR_BENCH_LOVELOVE = 24,
                             SCR_NEW_GAMEPLAY = 25, SCR_NEW_GAMEPLAY_SUB = 26, SCR_LINEUP = 27,
                             SCR_LINEUP_SUB = 28, SCR_MOVE_SUB = 29, SCR_CLERKWORK_WALK = 30,
                             SCR_CLERKWORK_MAINTENANCE = 31, SCR_CLERKWORK_GREETING = 32, SCR_MAX = 33;
    /// Entry length (code included) of each command.
    static constexpr std::array<int32_t, SCR_MAX> SCR_LENGTH{3, 3, 2, 2, 2, 2, 2, 2, 2, 1, 3, 4, 2, 1, 3, 1, 1,
                                                             1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    /// Bytes of a person block without script entries and route cells.
    static constexpr int32_t SAVE_FIXED_SIZE = 314;

    // --- Construction and state -------------------------------------------------------------
    Human();
    Human(const Human&) = delete;
    Human& operator=(const Human&) = delete;

    /// Every field back to its empty state (the world link and the handle stay).
    void Init();
    /// A new person of a kind (0 guest, 1 clerk, 2 passer-by) with id objIndex and guest row
    /// charaDataId; a passer-by draws the row whose looks it borrows.
    void Init(int32_t objType, int32_t objIndex, int32_t charaDataId);
    void ChangeState(int32_t next_state);
    void ChangeGPState(int32_t state);
    void ChangeBenchState(int32_t state);
    void ChangeClerkState(int32_t state);
    /// The pose; the seated pose also clears the hand motion.
    void ChangeSeb(int32_t seb);
    /// The person's guest row (null when no table is loaded or the id names none).
    GuestData* GetCharaData() const;
    int32_t GetParam(int32_t paramId) const { return param_.at(static_cast<size_t>(paramId)); }
    void SetFireParam(int32_t value) { param_[PARAM_FIRE] = value; }
    /// The visit's enthusiasm and medals go back to the guest row (halfway, never below 0).
    void ReflectFireParam();
    void ReflectMedalData();
    /// Takes a dismissed clerk out of the store (home, off its group and machine, out of the list).
    void DeleteChara();
    /// Two people alone in their groups become one group led by a (false otherwise).
    static bool SetTogether(Human& a, Human& b);
    /// The smallest person id from 0 that nobody in the world has.
    static int32_t GetHumanUniqueId(const HumanWorld& world);

    // --- World links --------------------------------------------------------------------------
    HumanWorld* World() const { return world_; }
    WorldHandle Handle() const override { return handle_; }
    /// The person's group, or null (none, or no longer in the world's group list).
    Group* GetGroup() const;
    void SetGroup(const Group* group);
    /// The group's leader, or null.
    Human* GetLeader() const;
    /// The world's map, or null.
    Map* GetMap() const;

    // --- Save block (14) ----------------------------------------------------------------------
    void Serialize(tfw::OutputStream& out, const HumanWorld& world) const;
    /// Reads a person block; every count and index read is checked, a short block throws.
    void Deserialize(tfw::InputStream& in);
    /// Links the group by the index read; an index outside the world's groups throws.
    void DeserializeFinal(HumanWorld& world);

    // --- The command script -------------------------------------------------------------------
    /// One pass of the script; true when `SCR_RETURN_TOWN` ran (the person is done).
    bool Script();
    const Script_t* GetFirstScript() const { return script_.empty() ? nullptr : &script_.front(); }
    void ClearScript();
    void AddCommand(Script_t entry);
    void AddCommandMoveGoalPos(int32_t x, int32_t z) { AddCommand({SCR_MOVE_GOALPOS, x, z}); }
    void AddCommandWait(int32_t n, bool visible) { AddCommand({SCR_WAIT, n, visible ? 0 : 1}); }
    void AddCommandWait(int32_t n) { AddCommandWait(n, true); }
    void AddCommandWaitStop(int32_t n);
    void AddCommandChangeState(int32_t s) { AddCommand({SCR_CHANGE_STATE, s}); }
    void AddCommandChangeSeb(int32_t seb) { AddCommand({SCR_CHANGE_SEB, seb}); }
    void AddCommandChangeDirect(int32_t d) { AddCommand({SCR_CHANGE_DIRECT, d}); }
    void AddCommandFlag(int32_t f) { AddCommand({SCR_FLAG, f}); }
    void AddCommandFlagOn(int32_t f) { AddCommand({SCR_FLAG_ON, f}); }
    void AddCommandFlagOff(int32_t f) { AddCommand({SCR_FLAG_OFF, f}); }
    void AddCommandGoTenant(int32_t mode) { AddCommand({SCR_GOTENANT, mode}); }
    void AddCommandGoOutTown() { AddCommand({SCR_GOOUTTOWN}); }
    void AddCommandEfTenantUse(int32_t wait, int32_t type, int32_t value) {
        AddCommand({SCR_CAHRA_EFTUSE, wait, type, value});
    }
    void AddCommandGetRankUpPoint(int32_t id) { AddCommand({SCR_GETRANKUPPOINT, id}); }
    void AddCommandTenantUse() { AddCommand({SCR_TENANTUSE}); }
    void AddCommandSetPosY(int32_t y, int32_t count) { AddCommand({SCR_SETPOSY, y, count}); }
    void AddCommandSetParabolaData() { AddCommand({SCR_SETPARABOLADATA}); }
    void AddCommandFinishTenantUse() { AddCommand({SCR_FINISHTENANTUSE}); }
    void AddCommandReturnTown() { AddCommand({SCR_RETURN_TOWN}); }
    void AddCommandGetNicoValue(int32_t frame) { AddCommand({SCR_GETNICOVALUE, frame}); }
    void AddCommandSetJAMPGLADVY() { AddCommand({SCR_JAMPGLADVY}); }
    void AddCommandItemOpenSe() { AddCommand({SCR_ITEMOPEN}); }
    void AddCommandProcUseObj() { AddCommand({SCR_USEOBJ}); }
    void AddCommandProcBench() { AddCommand({SCR_BENCH2}); }
    void AddCommandSubBench() { AddCommand({SCR_BENCH_SUB}); }
    void AddCommandProcBenchLoveLove() { AddCommand({SCR_BENCH_LOVELOVE}); }
    void AddCommandProcGamePlay2() { AddCommand({SCR_NEW_GAMEPLAY}); }
    void AddCommandProcSubGamePlay2() { AddCommand({SCR_NEW_GAMEPLAY_SUB}); }
    void AddCommandLineUp() { AddCommand({SCR_LINEUP}); }
    void AddCommandSubLineUp() { AddCommand({SCR_LINEUP_SUB}); }
    void AddCommandSubMove() { AddCommand({SCR_MOVE_SUB}); }
    void AddCommandClerkWorkWalk() { AddCommand({SCR_CLERKWORK_WALK}); }
    void AddCommandClerkWorkMaintenance() { AddCommand({SCR_CLERKWORK_MAINTENANCE}); }
    void AddCommandClerkWorkGreeting() { AddCommand({SCR_CLERKWORK_GREETING}); }

    // --- Walking and machine choice ------------------------------------------------------------
    /// One straight step towards go_pos at a speed value (1000 full, negative stands still).
    void Move(const Vector3D& go_pos, int32_t act_id, int32_t speed_eva);
    /// Chooses the next target for a mode and the route to it; false without target or route.
    bool SetGoTenant2(int32_t goMode);
    void GoHome();
    /// A person outside the store's area goes onto the nearest cell inside it.
    void Proc_moveInStore();
    /// One following step of a group member.
    void Proc_subMove();
    Mapchip* DecideNextPoint2(int32_t goMode);
    Mapchip* GetMapchip2(int32_t goMode);
    bool IsReturn();
    void SetCharaUseTenantData(const Mapchip& cell);
    /// The clerk's next work (chFrom is not read).
    void DecideClerkWork(int32_t chFrom);

    // --- Walking a route -------------------------------------------------------------------------
    /// The walking step of the store pass; true when the person left by an entrance.
    bool Control();
    /// Control on the person's world's map, given, as the world's walking loop reads it once.
    bool ControlOn(const Map& map);
    void SetFirstParam();
    bool Proc_moveRoute();
    /// One step towards route cell (x, y); true when the person stands in it.
    bool Proc_move(int32_t x, int32_t y);
    /// One step towards a point at a speed value, snapping onto it; true when exactly on it.
    bool Proc_move(const Vector3D& goal, int32_t speed);
    void ResetRouteData() {
        routeData_.clear();
        routeIndex_ = 0;
    }
    void SetPurposMachineDirect();
    static bool IsPurposeTenant(const Human& human, int32_t x, int32_t y);
    bool IsPurposeTenant(int32_t x, int32_t y) const { return IsPurposeTenant(*this, x, y); }
    void Arrive(const HumanMachine& machine);
    bool ActAfterArrive(HumanMachine& machine);
    bool ArriveEntrance(const Address& address) const;
    void InitGamePlayParam();
    static HumanMachine* GetUsingGameMachine(const Human& human);
    static HumanMachine* GetUsingGameMachineFromAddress(const Human& human);
    HumanMachine* GetUsingGameMachine() const;
    HumanMachine* GetUsingGameMachineFromAddress() const;
    bool IsExistGameMachine() const;
    void SetRouteEndCompact(int32_t unused);
    static int32_t GetAddressDis(const Address& a, const Address& b);
    static int32_t GetAddressDis(int32_t ax, int32_t ay, int32_t bx, int32_t by);
    static float GetDis(const Human& a, const Human& b);
    static int32_t GetDirect(const std::array<int32_t, 2>& from, const std::array<int32_t, 2>& to);
    static int32_t GetDirect(const Human& from, const Human& to);

    // --- The person update ---------------------------------------------------------------------
    /// One pass: counters, script, cell and screen positions, facing, idle restart, jump.
    /// True when the person has left the world.
    bool Update();
    /// Copies the hand motion, the shadow (and a passer's gender) the picture shows into the fields the
    /// save keeps; run at the end of every pass.
    void SyncDrawnFields();

    // --- Steps of machine use, benches and clerk work (their handlers live elsewhere) ------------
    bool Proc_useObj();
    bool Proc_bench2();
    bool Proc_subBench();
    bool Proc_gamePlay2();
    bool Proc_subGamePlay();
    bool Proc_lineUp();
    bool Proc_subLineUp();
    bool Proc_clerkWorkWalk();
    bool Proc_clerkWorkMaintenance();
    bool Proc_clerkWorkGreeting();
    void Proc_finishGameMachineUse();
    /// A balloon by the kind's rate. The rate's draw, where most calls end, is inline in the steps
    /// that ask every pass; the rest is ShowFukidashi.
    void Regist_charaFukidashi(int32_t kind, int32_t wait) {
        if (kind < 0 || kind >= CF_ID_NUM) return;
        if (GameUtil::Random(10000) >= CF_RATE[static_cast<size_t>(kind)]) return;
        ShowFukidashi(kind, wait);
    }
    void Regist_charaFukidashi(int32_t kind) { Regist_charaFukidashi(kind, 0); }
    /// Regist_charaFukidashi past the rate: one balloon at a time, its text drawn from the kind's.
    void ShowFukidashi(int32_t kind, int32_t wait);
    bool Proc_benchHeart() { return true; }

    // --- At a machine (HumanMachineUse*.cpp) ------------------------------------------------------
    /// The group's machine as the store's machine class, or null.
    GameMachine* GetUsingStoreMachine() const;
    /// The machine a use goes on with: none while IsExistGameMachine() holds (leader and machine looked up once).
    GameMachine* GetPlayedStoreMachine() const;
    /// What a count of a machine's players is for: all of it; whether one may join (players and
    /// groups, without the person's index); where one stands (players and index only).
    enum class PlayingCount { All, ToJoin, ToPlace };
    /// Counts players and groups of the machine into PLAYINGNUM_DATA (the next call overwrites it).
    void SetGameMahinePlayingNum(const GameMachine& m) const { SetGameMahinePlayingNum(m, PlayingCount::All); }
    /// Short of All, where no group can overflow the group count is left at its least bound (the
    /// players' count stands): no leader is looked up. ToJoin leaves the index at -1. The
    /// machine's kind is looked up unless given.
    void SetGameMahinePlayingNum(const GameMachine& m, PlayingCount ask, const BaseGameData* kind = nullptr) const;
    bool IsGamePlayable(const GameMachine& m) const;
    float GetGamePlayYoko(float len, const GameMachine& m) const;
    static float GetGamePlayYoko(float len, int32_t index, int32_t count);
    /// Writes gamePlayOffPos for an entry direction, depth and sideways offset.
    static void SetGamePlayOffPos(int32_t d, float t, float s);
    /// One pass of walking to the play position; true when standing on it.
    bool MoveGameMachinePos(const GameMachine& m);
    void SetPreparation(const BaseGameData& kind, const GameMachine& m, bool stop);
    /// How much the guest enjoys the machine, 0 to 1,000 (1,000 with aura).
    int32_t GetPlayGameEva(const GameMachine& m) const;
    int32_t GetPlayGameRoopNum(GameMachine& m) const;
    int32_t GetMedalHitRate(const GameMachine& m) const;
    int32_t GetMedalNum(const GameMachine& m, int32_t isHit) const;
    void AddMedal(int32_t add);
    /// The guest row's skills weighted by what the kind needs, 0 to 1,000.
    int32_t GetGamePlayEva(const GameMachine& m) const;
    void AddFireParam(int32_t add);
    void SubFireParam(int32_t amount);
    bool IsAura() const;
    void SetHaveObj(int32_t haveObj) { haveObj_ = haveObj; }
    bool IsHaveObject() const { return haveObj_ != 0; }
    /// Walks towards queue spot n of the machine; true when standing on it.
    bool MoveLinePos(const GameMachine& m, int32_t n, int32_t speed);
    /// The screen position of a play place of a kind at world point (50, 50); also writes
    /// gamePlayOffPos for the entry direction (the inversion is not read).
    static std::array<int32_t, 2> GetMoveGameMachinePos(const BaseGameData& kind, int32_t index, int32_t count,
                                                        int32_t direct, int32_t inversion, int32_t frame);
    /// A follower walks to its place at the leader's machine and takes the playing posture;
    /// true once it stands there.
    bool Proc_subGamePlay2();

    // --- Place, object and bench queries (HumanQueries.cpp) -------------------------------------
    /// Percent points of a place kind (USE_) at this person's count of such places.
    int32_t GetGoRatePoint(int32_t useId) const;
    /// Percent points of using another machine, by machines used so far.
    int32_t GetUseTenantRate() const;
    /// Whether the guest uses a service object now (draws a random number after a first use).
    bool IsUseObj() const;
    int32_t GetHaveObj() const { return haveObj_; }
    /// Whether the guest rests on a bench now (draws a random number after a first use).
    bool IsBench() const;
    /// For a person alone: the first bench record with exactly one person heading to it.
    std::optional<std::array<int32_t, 2>> IsSpBenchTerm() const;
    /// Someone else alone and walking has this bench as target.
    bool IsExistNowPosBenchPurpose(const GameMachine& bench) const;
    /// The first lone person seated with this bench as target, or null.
    Human* GetBenchPartner(const GameMachine& bench) const;

    // --- Experience, enthusiasm, hearts, medals (HumanExperience.cpp) ------------------------------
    void SetExpData();
    void StockExp(int32_t amount);
    void StartExp();
    void ChangeExpState(int32_t state);
    void ReflectExpData(int32_t amount);
    /// One pass of the experience gauge; true when the guest levelled up in it.
    bool Update_exp();
    int32_t GetUpFireValue(const GameMachine& m) const;
    int32_t GetAfterPlayHeart(const GameMachine& m) const;
    void SetMedalData();
    void StockMedal(int32_t amount) { medal_[GuestData::MEDAL_STOCK] += amount; }
    void AddMedalEffect();
    void ChangeMedalPhase(int32_t phase);
    void UpdateMedal();

    // --- Effects and balloons (HumanEffects.cpp) ------------------------------------------------------
    void AddEffectAnime(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2);
    void AddEffectAnime(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value) {
        AddEffectAnime(id, sx, sy, wait, value, 0);
    }
    void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2,
                        int32_t value3, int32_t value4);
    void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value) {
        AddEffectVStop(id, sx, sy, wait, value, 0, 0, 11);
    }
    void AddEffectHeart(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t type);
    void AddEffectFukidashi(int32_t time, int32_t kind, int32_t index, int32_t wait);
    /// Advances every effect once and drops the ended ones.
    void UpdateEffect();
    void RemoveeEffect() { effect_.clear(); }
    /// A genre balloon record (effect 13) shown for `time` passes after `wait`.
    void AddEffectFukidashiGenre(int32_t time, int32_t genre, int32_t wait);
    /// A genre balloon for 30 passes.
    void Regist_fukidashiGenre(int32_t genre, int32_t wait);
    /// The value pop-up of hearts (effect 24, icon 18, digits 9) at the person.
    void ShowHearts(int32_t hearts);
    /// The enthusiasm gauge growing after a recovery, then the recovery itself.
    void RecoverFire(int32_t recoverFire);

    // --- Drawing (HumanDraw.cpp) --------------------------------------------------------------------
    static int32_t GetAnimeIndex(int32_t anime, int32_t frame);
    int32_t SetDrawParam();
    int32_t SetDrawParam(int32_t faceImg, int32_t faceIndex, int32_t bodyImg, int32_t seb, int32_t animeIndex,
                         int32_t updateCnt);
    /// Puts the person into the map's depth list (index: its position in the person list).
    void Draw(int32_t index);

    // --- Overlays above the person (HumanEffectsDraw.cpp), through the store drawing host -------
    /// The speech balloon of a kind's text, its tail at (x, y + 20).
    static void Draw_charaFukidasi_cpos(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t kind, int32_t index);
    /// The genre balloon centred on x, its arrow bobbing with the pass count n.
    static void Draw_fukidashiGenre(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t genre, int32_t n);
    /// The enthusiasm gauge: 2 pixels a 10 points, full at 100.
    static void Draw_fireBar(tfw::ui::Graphics& g, int32_t x, int32_t y, const Human& person);
    /// The gauge growing from one value to another at pass n of its animation.
    static void Draw_fireBar_addAnime(tfw::ui::Graphics& g, int32_t x, int32_t y, const Human& person,
                                      int32_t before, int32_t after, int32_t n);
    /// The medal counter of a medal record, centred on x.
    static void Draw_medal(tfw::ui::Graphics& g, int32_t x, int32_t y, const std::array<int32_t, MEDAL_MAX>& medal);
    /// The person's medal counter 50 pixels up while it counts (phase 2 on).
    void Draw_medal(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const;
    /// The experience gauge while it pours (state 2 on), with the level-up mark.
    void Draw_exp(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const;
    /// The effect list's pictures at (x, y); balloons only in the screen's main state.
    void DrawEffect(tfw::ui::Graphics& g, int32_t x, int32_t y, bool mainState) const;
    /// The painters' last drawing position.
    static inline std::array<int32_t, 2> df_cpos{};
    static constexpr const char16_t* str_jenre = u"ｼﾞｬﾝﾙ";
    static constexpr const char16_t* str_up = u"↑";
    static constexpr int32_t kIconGenre = 6, kIconStorePopular = 39;

    static inline std::array<int32_t, 4> PLAYINGNUM_DATA{};
    /// Hit points of a person, zeroed by the store's `Setting`.
    static inline std::array<Vector3D, 4> HIT_POS{};
    /// Frames of the balloon text strips (sprite set 50 of the common pack), one row per strip,
    /// and their widths, which the store's `Setting` reads from the sprite records.
    static inline std::vector<std::vector<int32_t>> CF_STR_SEBFRAME;
    static inline std::vector<std::vector<int32_t>> CF_STR_SEBFRAME_LEN;
    static inline std::array<float, 2> gamePlayOffPos{};

    // --- MapPerson --------------------------------------------------------------------------------
    int32_t CharaType() const override { return charaType_; }
    Address CellAddress() const override { return address_; }
    int32_t LastUseTenantUID() const override { return lastUseTenantUID_; }
    std::vector<Address>& RouteData() override { return routeData_; }
    void SetRouteIndex(int32_t index) override { routeIndex_ = index; }
    int32_t CharaDataId() const override { return charaDataId_; }
    bool IsGroupLeader() const override;
    int32_t GroupSize() const override;
    MapMachine* UsingGameMachine() const override;
    bool IsShown() const override { return (flag_ & FLG_NOTDISP) == 0; }
    Address ScreenPos() const override { return screen_pos_; }
    Vector3D ShadowPos() const override { return shadowPos_; }

    // --- Fields ------------------------------------------------------------------------------------
    // What the walking and update steps of every pass read comes first, together: a crowd's
    // steps then touch seven cache lines a person where they touched all eleven of its fields'
    // lines. The rest follows in declaration order.
private:
    HumanWorld* world_ = nullptr;

public:
    int32_t flag_ = 0;
    int32_t state_ = 0;
    Vector3D pos_;
    Vector3D old_pos;  // not saved
    Address address_{};
    std::vector<Address> routeData_;
    int32_t routeIndex_ = 0;
    std::array<int32_t, USET_MAX> useTenant_{};
    /// What a route step reads of the map for its route cell and own cell, kept while both
    /// cells and the map's route revision (which moves with every tile, side and table) stay:
    /// whether the route cell is ground, its door kind (-1 none) and, without a door, the goal.
    /// Not saved.
    struct WalkCells {
        uint64_t revision = 0;  ///< 0: nothing kept (revisions start at 1)
        Address target{}, own{};
        bool ground = false;
        int32_t door = -1;
        float goalX = 0, goalZ = 0;
        /// Whether the goal's x and z lie in the middle third of their cell (no door only).
        bool goalMiddleX = false, goalMiddleZ = false;
        /// The own cell's block the goal lies in (its door lane's or the centre), -1 until read.
        int32_t ownBlock = -1;
        /// The route cell's low edges, 100 times its coordinates (NaN for one off 0 to 99999):
        /// a position within 100 of them has its third from its distance to them.
        float edgeX = 0, edgeZ = 0;
        /// revision where the route cell has no door, else 0: the route step's first test then
        /// also tells it that it needs no door's goal. Written with revision and door.
        uint64_t doorless = 0;
    };
    WalkCells walkCells_;
    /// The position (its bit patterns) the walking step last asked whether it lies in the middle
    /// third of its cell both ways, and the answer: a pure function of it ((0, 0) lies in neither).
    /// Not saved.
    std::array<uint32_t, 2> middlePos_{};
    bool inMiddle_ = false;
    Vector3D goalPos_, v_;
    int32_t charaType_ = 0;
    int32_t direct_ = 0;
    int32_t seb_ = 0;
    // The counters every pass advances, side by side (and nothing else the pass writes beside
    // them) so that they advance in one vector.
    int32_t animeIndex_ = 0;
    int32_t sebCnt_ = 0;
    int32_t stateCnt_ = 0;
    int32_t directCnt_ = 0;
    std::vector<Script_t> script_;
    std::vector<std::vector<int32_t>> effect_;  // not saved
    float ay_ = 0;
    Address address2_{}, screen_pos_{}, old_screen_pos_{};
    int32_t temp_stopCnt_ = 0;     // not saved
    Address temp_stopAddress_{};  // not saved
    std::array<int32_t, EXP_MAX> exp_{};
    std::array<int32_t, MEDAL_MAX> medal_{};
    std::array<int32_t, GP_MAX> gp_{};
    int32_t handMotion_ = 0, handMotionCnt_ = 0;
    Vector3D shadowPos_;
    int32_t passerGuestDataId_ = 0;
    int32_t gender_ = 0;
    /// A passer-by's gender is its borrowed row's, copied every pass: the copy is kept while the
    /// rows' gender revision and the row list stay (0: nothing kept). Reset wherever the person's
    /// row id or gender is set otherwise. Not saved.
    uint64_t genderSeenAt_ = 0;
    const void* genderRowsSeen_ = nullptr;
    int32_t uid_ = 0;

    int32_t charaDataId_ = 0;
    int32_t faceImg_ = 0, faceIndex_ = 0, bodyImg_ = 0;
    Vector3D goalPos2_;
    int32_t moveState_ = 0;
    std::array<int32_t, USE_MAX> cntUsePlace_{};
    int32_t lastUseTenantUID_ = 0;
    int32_t cntUseTenant_ = 0;
    int32_t lineNo_ = 0;
    int32_t tenantInDirect_ = 0;
    /// The group's handle (0 none); resolve with `GetGroup`.
    WorldHandle group_ = 0;
    // Not saved: the world's last answer for group_, kept while no group has left the world
    // since (beside group_, so the question costs the person one load).
    mutable Group* groupSeen_ = nullptr;
    mutable uint64_t groupSeenAt_ = 0;
    mutable WorldHandle groupSeenHandle_ = 0;
    // Not saved: the guest row id its world counted it under when it joined.
    int32_t kindCounted_ = -1;
    int32_t groupOlder_ = 0;
    int32_t continueCoinNum_ = 0;
    std::array<int32_t, BP_MAX> benchParam_{};
    std::array<int32_t, CLERKPARAM_MAX> clerkParam_{};
    int32_t haveObj_ = 0;
    std::array<int32_t, VIDEOP_MAX> videoP_{};
    std::array<int32_t, PARAM_MAX> param_{};
    // Not saved.
    std::array<int32_t, DRAW_MAX> draw_param{};
    std::array<int32_t, 2> camera_pos{};
    int32_t insertScriptIndex_ = 0;
    std::array<int32_t, 2> effect_pos{};
    int32_t deserialize_gourp_ = -1;
    /// Whether the own cell's tile lies outside the store, for the pass's balloons: kept while
    /// the cell and the map's route revision (which moves with every tile) stay. Not saved.
    struct CellPlace {
        uint64_t revision = 0;  ///< 0: nothing kept (revisions start at 1)
        Address at{};
        bool outside = false;
    };
    CellPlace cellPlace_;
    /// The machine on the cell of useTenant_'s address (null: none there, or not the store's
    /// class), as the play steps read it every pass: kept while that address and the map's route
    /// revision (which moves with every cell's machine) stay. Not saved.
    struct TargetCell {
        uint64_t revision = 0;  ///< 0: nothing kept (revisions start at 1)
        Address at{};
        GameMachine* machine = nullptr;
    };
    mutable TargetCell targetCell_;
    /// What a player's or a leading queuer's kept answer follows: its machine, the machine's use
    /// revision, the machine's kind and the person's uid.
    struct UseKey {
        const GameMachine* machine = nullptr;  ///< null: nothing kept
        uint64_t revision = 0;
        const BaseGameData* kind = nullptr;
        int32_t uid = 0;
    };
    /// A player's place across its machine (GetGamePlayYoko's) and the counts behind it, as a
    /// player asks every pass: kept while its use key stays, where the counts follow from the
    /// players' list's length (no leader is asked). Not saved.
    struct PlaceKept {
        UseKey key;
        float len = 0;
        float yoko = 0;
        std::array<int32_t, 4> counts{};
    };
    mutable PlaceKept placeKept_;
    /// A leading queuer's answer whether it stays in its machine's line and whether its group
    /// may start to play (Proc_lineUp's), with the counts the play check left: kept while its use
    /// key stays, where the check asked for nobody's leader. Not saved.
    struct QueueKept {
        UseKey key;
        int8_t answer = 0;     ///< -1 leave the line, 0 wait, 1 play
        bool counted = false;  ///< whether the check wrote PLAYINGNUM_DATA
        std::array<int32_t, 4> counts{};
    };
    mutable QueueKept queueKept_;
    /// A player's machine's kind and its map-chip row (KindMapchipRow's), kept while the
    /// machine, its kind id and the bound kind and map-chip tables stay. Not saved.
    struct PlayedKind {
        const GameMachine* machine = nullptr;  ///< null: nothing kept
        int32_t id = 0;
        const void* kinds = nullptr;
        const void* chips = nullptr;
        BaseGameData* kind = nullptr;
        const MapchipData* row = nullptr;
    };
    mutable PlayedKind playedKind_;
    /// A queuer's goal in the line and its offsets (MoveLinePos's), a sum of the machine's base
    /// cell, its facing and the line number alone: kept while those stay. Not saved.
    struct LineGoal {
        bool kept = false;
        Address base{};
        int32_t frame = 0;
        int32_t n = 0;
        std::array<float, 2> off{};
        float x = 0, z = 0;
    };
    LineGoal lineGoal_;

    // Class-wide scratch, overwritten by every use.
    static inline Vector3D temp_gpos;
    static inline Vector3D TMEP_GOAL_GSUB;
    static inline Vector3D MOVE_DIS;
    static inline Address goAddress{};
    /// The walking step's trace marker, for the store pass's log line.
    static inline int32_t E_LINE = 0;
    /// The guest rows a passer-by may borrow its looks from (ids): kept from one passer-by to the
    /// next while the rows stand (GuestData::appearRevision_, the list and its length).
    static inline std::vector<int32_t> passerList;

private:
    /// What passerList was read from.
    static inline uint64_t passerListSeenAt_ = 0;
    static inline const void* passerListRows_ = nullptr;
    static inline size_t passerListRowCount_ = 0;
    /// passerList of the rows, afresh.
    static void ListPassers(const std::vector<std::unique_ptr<GuestData>>& rows, std::vector<int32_t>& into);

    friend class HumanWorld;
    /// The command loop of Script.
    [[gnu::noinline]] bool RunScript();
    bool RunGoTenant(int32_t mode);
    void RunTenantUse();
    void RunJump();

    WorldHandle handle_ = 0;
    uint64_t scriptClears_ = 0;  // counts ClearScript calls, so a handler's refill is noticed
};

}  // namespace game
