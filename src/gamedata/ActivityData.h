#pragma once
// A store activity of "activityPlan.txt" (advertising, services, events, recruitment,
// extensions, vacations ...) with its run progress; and the activity-level arithmetic of the
// store's meter.

#include <array>
#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableRow.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class GameData;
class GuestData;
class ItemData;

class ActivityData : public BaseData {
public:
    static constexpr int32_t TYPE_ADVERTISE = 0, TYPE_SERVICE = 1, TYPE_CAPTURE = 2, TYPE_INTERACTION = 3,
                             TYPE_EVENT = 4, TYPE_DEVELOP = 5, TYPE_LOCATE = 6, TYPE_CLERK_RECRUIT = 7,
                             TYPE_GUEST_INVITE = 8, TYPE_DEVELOP_LAB = 9, TYPE_SHOP_EXTENSION = 10;
    static constexpr int32_t EFFECTIDX_ROOT = 0, EFFECTIDX_VALUE = 1;
    static constexpr int32_t EFFECTROOT_ELSE = 0, EFFECTROOT_POPULAR = 1, EFFECTROOT_HEART = 2,
                             EFFECTROOT_DEVEL = 3, EFFECTROOT_GETEXPUP = 4, EFFECTROOT_1PLAYMONEYUP = 5,
                             EFFECTROOT_SET_GAMEROOM = 6, EFFECTROOT_CLERKRECRUIT = 7,
                             EFFECTROOT_EXTENSION = 8, EFFECTROOT_ACTIVITYPOINT = 9, EFFECTROOT_MAX = 10;
    static constexpr int32_t VAEFF_GAME_POPULAR = 0, VAEFF_GAME_INTEREST = 1, VAEFF_GAME_DIFFICULT = 2,
                             VAEFF_GUEST_P_GAME = 3, VAEFF_GUEST_P_BRAIN = 4, VAEFF_GUEST_P_FIRE = 5,
                             VAEFF_GUEST_P_LUCK = 6, VAEFF_GUEST_GFRIEND = 7, VAEFF_STORE_POPULAR = 8,
                             VAEFF_STORE_ACTIVITY = 9, VAEFF_STORE_HEART = 10, VAEFF_STORE_DEVEL = 11,
                             VAEFF_STORE_STOREPOPULAR = 12;
    static constexpr int32_t FLAG_INIT = 1, FLAG_TESTDISP = 2, FLAG_STAY = 4, FLAG_VACATION = 8,
                             FLAG_VACATION_SUMMER = 16, FLAG_VACATION_WINTER = 32, FLAG_VACATION_SPRING = 64;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1, STATE_FINISH = 2;
    static constexpr int32_t ACTSTATE_YET = 0, ACTSTATE_FINISH = 1, ACTSTATE_PRIPARE = 2;
    static constexpr int32_t DISPPATTERN_GUEST3 = 0, DISPPATTERN_CLERK3 = 1;
    static constexpr int32_t PRIPAREFINISH_BONUS_PUP = 30, CLERKRECRUIT_REUP_WEEKNUM = 4,
                             ACTIVITYPLAN_INTERVAL = 3;
    static constexpr int32_t ACTCAP_TOP = -1, ACTCAP_GAMEMACHINE = 0, ACTCAP_GUEST = 1, ACTCAP_YES = 2,
                             ACTCAP_NO = 3, ACTCAP_MAX = 4;
    static constexpr int32_t OUTMETER_LV = 0, OUTMETER_VALUE = 1;
    /// Logic passes of one game day; a week is five of them.
    static constexpr int32_t DAY_SECOND1 = 80;
    static constexpr int32_t ACTLV_MAX = 99;
    static constexpr int32_t EVENTFLG_MENU_GAMEROOM = 256, EVENTFLG_MENU_GAMEROOM_NEW = 512;
    static constexpr int32_t PUPID_ADD_MENU = 7;
    static constexpr int32_t COLUMN_NUM = 17;

    static const std::array<std::vector<tfw::String>, 3> DISP_COMMENT;
    static inline int32_t DISP_COMMENTINDEX = 0;
    /// {icon kind, icon index} by vacation bonus kind.
    static constexpr std::array<std::array<int32_t, 2>, 13> VAEFF_ICONDATA = {{{18, 6},
                                                                               {18, 4},
                                                                               {18, 5},
                                                                               {19, 0},
                                                                               {19, 1},
                                                                               {19, 2},
                                                                               {19, 3},
                                                                               {11, 2},
                                                                               {18, 6},
                                                                               {18, 1},
                                                                               {18, 0},
                                                                               {18, 2},
                                                                               {39, 0}}};
    /// Cost of the next store extension by the extensions already built.
    static constexpr std::array<int32_t, 7> EXTENSIOD_COST = {10000,  50000,  100000, 200000,
                                                              300000, 300000, 300000};
    /// Result buffer of UpdateMeterValue: the next call overwrites it.
    static inline std::array<int32_t, 2> outMeterValue{};

    tfw::String name_;
    int32_t type_ = 0;
    int32_t cost_ = 0;
    int32_t upKeep_ = 0;
    std::array<int32_t, 2> effect_{};
    int32_t pripareWeek_ = 0;
    int32_t vacationEffect_ = 0;
    std::array<int32_t, 2> vacationValue_{};
    int32_t dispPattern_ = 0;
    int32_t dispFukidashiType_ = 0;
    int32_t appearRank_ = -1;
    std::vector<int32_t> discoverDevelItem_;
    tfw::String explain_;

    int32_t actState_ = ACTSTATE_YET;
    /// Moves whenever a row's actState_ may have changed: a row made, copied, assigned or gone
    /// (through `actStateNote_`), Init, ChangeActState and a load. What is kept of the rows in
    /// preparation holds while it stays (and the row list stays); a write to actState_
    /// elsewhere must call NoteActStateChange. Never 0.
    static inline uint64_t actStateRevision_ = 1;
    static void NoteActStateChange() noexcept { ++actStateRevision_; }
    int32_t actStateCnt_ = 0;
    int32_t actStateFinishWeek_ = 0;
    bool isAct_ = false;
    /// Items discovered through this activity, each once, in order of discovery.
    std::vector<ItemData*> GetItemList_;
    /// Calls NoteActStateChange as the row is made, copied, assigned or destroyed (an empty
    /// member, so that the row keeps its own implicit copies and moves).
    struct ActStateNote {
        ActStateNote() noexcept { NoteActStateChange(); }
        ActStateNote(const ActStateNote&) noexcept { NoteActStateChange(); }
        ActStateNote& operator=(const ActStateNote&) noexcept {
            NoteActStateChange();
            return *this;
        }
        ~ActStateNote() { NoteActStateChange(); }
    };
    [[no_unique_address]] ActStateNote actStateNote_;

    ActivityData() { Init(); }
    explicit ActivityData(const TableRow& row) {
        Init();
        Load(row);
    }
    explicit ActivityData(const tfw::String& line) : ActivityData(TableRow(line)) {}
    void Load(const TableRow& row);
    /// The name as shown: "Pinata Party" is written with its tilde in English.
    static tfw::String LocalName(const tfw::String& name, bool english);
    void Init();
    void NewGame();
    void ChangeState(int32_t state);
    void ChangeActState(int32_t next);
    void Serialize(tfw::OutputStream& out) const;
    /// Refills the discovered list from the stored item ids; an id outside the item table fails.
    void Deserialize(tfw::InputStream& in);

    int32_t GetCost() const;
    /// Preparation progress in percent (100 after pripareWeek_ weeks; 0 for no preparation).
    int32_t GetActivityProcessRate() const;
    static int32_t GetNextLvUpValue(int32_t level);
    /// {level, points} after settling the points into levels (at most 99); the shared buffer.
    static const std::array<int32_t, 2>& UpdateMeterValue(int32_t level, int32_t points);
    void SetDataAfterSetUp();
    /// The vacation bonus of a kind for one participant.
    static void AddBonusValue(int32_t kind, int32_t value, GuestData* guest, const GameData* game,
                              const std::vector<GuestData*>& participants);
    void RegistDiscoverItem(ItemData* item);

    // Lines of the activity windows (drawn through the bound TablePainter).
    void Draw_topWinExplain(tfw::ui::Graphics& g, int32_t x, int32_t y) const;
    void Draw_bonusExplain(tfw::ui::Graphics& g, int32_t x, int32_t y) const;
    void Draw_winBtmExplain_vacation(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t anchor) const;
    void Draw_icon(tfw::ui::Graphics& g, int32_t x, int32_t y) const;
    static constexpr int32_t RESCOM_IMG_WND_GDAY_OBJ4 = 273;

    /// 0 not prepared, 1 prepared and switched on, 2 prepared and switched off.
    int32_t GetIconIndex() const;
    int32_t GetIconStatusIndex() const { return GetIconStatusIndex(effect_[EFFECTIDX_ROOT]); }
    static int32_t GetIconStatusIndex(int32_t effectKind);
    /// Index of the activity's icon (icon kind 30) by its effect kind.
    int32_t GetDrawIconIndex() const;
};

}  // namespace game
