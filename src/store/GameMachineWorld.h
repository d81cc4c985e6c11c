#pragma once
// What a machine needs of the parts around it that it does not own: the people (by person id,
// found by position in AppData.humans_), the item rows of the crane prizes, the generation rows,
// the special corners, the shell's money, events, pop-ups, effects and windows, and the map.
//
// The game binds one implementation at start-up (`Bind`). Every operation has a neutral answer
// (nobody there, no items, no corners, nothing shown), so machines run unbound in tools and tests.
// People are named by their person id, never by pointer: a person who left is simply not found.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/String.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class GameMachine;
class Map;

class GameMachineWorld {
public:
    using Address = std::array<int32_t, 2>;

    /// The columns of an item row that the crane reads.
    struct PrizeItem {
        int32_t id = 0;
        std::array<int32_t, 2> ufoParam{};  ///< UFOPIDX_DIFFICULT, UFOPIDX_PRICE
        int32_t getKind = -1;               ///< ufoItemGetParam_[0]
        int32_t getAmount = 0;              ///< ufoItemGetParam_[1]
        int32_t haveNum = 0;
        bool isAutoStock = false;
        /// ItemData.IsLackPrize: not buy-once, a crane item, none in stock, no restock.
        bool lackPrize = false;
    };

    /// A special-corner row: its id (the membership bit) and its two effect values.
    struct SpCorner {
        int32_t id = 0;
        int32_t efValue1 = 0;
        int32_t efValue2 = 0;
    };

    /// A person's group: the leader's id (-1 none) and the member ids (`sub_`).
    struct Group {
        int32_t leader = -1;
        std::vector<int32_t> members;
    };

    virtual ~GameMachineWorld() = default;

    // --- Shell and game screen ----------------------------------------------------------

    /// The game save's month, 0 to 11.
    virtual int32_t SaveMonth() const { return 0; }
    /// AppData.AddMoney.
    virtual void AddMoney(int32_t /*amount*/, int32_t /*recordId*/) {}
    virtual bool CheckAlreadyEvent(int32_t /*eventId*/) const { return false; }
    virtual void ExecEvent(int32_t /*eventId*/, const tfw::String& /*args*/) {}
    /// AppData.AddPopupMessage: popup text `id` with "<0>" replaced by `text`.
    virtual void AddPopupMessage(int32_t /*id*/, const tfw::String& /*text*/) {}
    /// AppData.AddEffectVStop.
    virtual void AddEffectVStop(int32_t /*id*/, int32_t /*sx*/, int32_t /*sy*/, int32_t /*wait*/,
                                int32_t /*value*/) {}
    /// Pushes the generation bonus window (`value1_` generation, `value2_` step).
    virtual void PushGenerationBonusUp(int32_t /*generation*/, int32_t /*step*/) {}
    /// Pushes the generation overview window.
    virtual void PushGenerationAllInfo() {}
    /// Pushes the location test's verdict window (it reads the store's verdicts).
    virtual void PushLocationTestResult() {}
    /// GameForm.ResetOffscreen: the static map layer is drawn again.
    virtual void ResetOffscreen() {}
    /// UserData.AddHeart.
    virtual void AddHeart(int32_t /*n*/) {}
    /// The map grid (AppData.map_), or null before a map exists.
    virtual Map* GetMap() { return nullptr; }

    // --- Generation rows ----------------------------------------------------------------

    virtual int32_t GenerationCount() const { return 0; }
    virtual int32_t EventOccurIndex(int32_t /*generation*/) const { return 0; }
    virtual void SetEventOccurIndex(int32_t /*generation*/, int32_t /*index*/) {}
    /// Rows of GenerationData.EVENTOCCUR_DATA, and the popularity threshold of a row.
    virtual int32_t EventOccurRowCount() const { return 0; }
    virtual int32_t EventOccurTermValue(int32_t /*row*/) const { return 0; }

    // --- Special corners ----------------------------------------------------------------

    virtual int32_t SpCornerCount() const { return 0; }
    virtual SpCorner SpCornerAt(int32_t /*row*/) const { return {}; }
    /// SpCornerData.GetSetMathMapchips: the cells of the corner area holding (x, y), if any.
    virtual std::optional<std::vector<Address>> SetMathCells(int32_t /*x*/, int32_t /*y*/) const {
        return std::nullopt;
    }
    /// SpCornerData.Update_spCorner for the area holding (x, y).
    virtual void UpdateSpCorner(int32_t /*x*/, int32_t /*y*/) {}

    // --- Items (crane prizes) -----------------------------------------------------------

    /// The item row `id`, or none when the table has no such row.
    virtual std::optional<PrizeItem> ItemAt(int32_t /*id*/) const { return std::nullopt; }
    /// The prize view of row `id` of the loaded item table; none outside the table.
    static std::optional<PrizeItem> PrizeItemOf(int32_t id);
    /// ItemAt(id)'s lackPrize (false for no row). A crane's queuers ask it every pass: a world
    /// that has the rows at hand answers it without making the whole item.
    virtual bool ItemLacksPrize(int32_t id) const {
        const std::optional<PrizeItem> item = ItemAt(id);
        return item && item->lackPrize;
    }
    /// PrizeItemOf(id)'s lackPrize, read from the row alone.
    static bool LackPrizeOf(int32_t id);
    /// ItemData.SubItem of one piece.
    virtual void SubItem(int32_t /*id*/) {}
    /// Appends the item to UserData.creanItemAutoStockList_.
    virtual void AddAutoStock(int32_t /*id*/) {}
    /// Item ids of ItemData.ufoInitList and ufoSweetInitList.
    virtual std::vector<int32_t> UfoInitList() const { return {}; }
    virtual std::vector<int32_t> UfoSweetInitList() const { return {}; }

    // --- People, by person id -----------------------------------------------------------

    /// People in AppData.humans_; the id of the person at a position (-1 outside the list);
    /// the position of a person (-1 when gone).
    virtual int32_t HumanCount() const { return 0; }
    virtual int32_t HumanIdAt(int32_t /*index*/) const { return -1; }
    virtual int32_t HumanIndexOf(int32_t /*id*/) const { return -1; }
    virtual Group GroupOf(int32_t /*id*/) const { return {}; }
    /// GuestData.Get1PlayMoney of the person's guest row.
    virtual int32_t OnePlayMoney(int32_t /*id*/) const { return 0; }
    virtual bool IsAura(int32_t /*id*/) const { return false; }
    /// Human.GetGamePlayEva at the machine: 0 to 1,000.
    virtual int32_t GamePlayEva(int32_t /*id*/, const GameMachine& /*m*/) const { return 0; }
    /// Human.GetPlayGameRoopNum at the machine (may update its counters).
    virtual int32_t PlayGameRoopNum(int32_t /*id*/, GameMachine& /*m*/) { return 1; }
    /// Human.GetMedalHitRate at the machine, in percent.
    virtual int32_t MedalHitRate(int32_t /*id*/, const GameMachine& /*m*/) const { return 0; }
    /// Human.GetMedalNum at the machine: medals won (positive) or lost (negative).
    virtual int32_t MedalNum(int32_t /*id*/, const GameMachine& /*m*/, bool /*hit*/) { return 0; }
    virtual void AddMedal(int32_t /*id*/, int32_t /*n*/) {}
    /// GuestData.medal_[MEDAL_NUM] of the person's guest row.
    virtual int32_t GuestRowMedals(int32_t /*id*/) const { return 0; }
    /// Human.Regist_charaFukidashi(kind, wait).
    virtual void RegistCharaFukidashi(int32_t /*id*/, int32_t /*kind*/, int32_t /*wait*/) {}
    /// GuestData.AddGameFavor of the person's guest row.
    virtual void AddGameFavor(int32_t /*id*/, int32_t /*kindId*/, int32_t /*add*/) {}
    virtual void SetHaveObj(int32_t /*id*/, int32_t /*haveObj*/) {}
    /// The joy of a won prize at the head of the person's script: pose 9, the jump, a visible
    /// wait of `wait` passes, pose 0.
    virtual void QueueCraneJoy(int32_t /*id*/, int32_t /*wait*/) {}
    /// Human.GetParam(PARAM_FIRE), the enthusiasm gauge effect (42) and Human.AddFireParam.
    virtual int32_t FireParam(int32_t /*id*/) const { return 0; }
    virtual void ShowFireGauge(int32_t /*id*/, int32_t /*from*/, int32_t /*to*/) {}
    virtual void AddFireParam(int32_t /*id*/, int32_t /*add*/) {}
    /// Human.AddEffectVStop of effect 24 on the person with values (icon, index, value, 9).
    virtual void ShowValueEffect(int32_t /*id*/, int32_t /*icon*/, int32_t /*index*/, int32_t /*value*/) {}
    /// GuestData.AddParam on the person's guest row.
    virtual void AddGuestParam(int32_t /*id*/, int32_t /*param*/, int32_t /*add*/) {}
    /// GuestData.ufoGetItem_[item] = true on the person's guest row.
    virtual void MarkUfoGetItem(int32_t /*id*/, int32_t /*item*/) {}
    /// The guest row's w_goSelect_, generation_ and gender_.
    virtual std::array<int32_t, 4> GoSelectWeights(int32_t /*id*/) const { return {1, 1, 1, 1}; }
    virtual int32_t GuestGeneration(int32_t /*id*/) const { return 0; }
    virtual int32_t GuestGender(int32_t /*id*/) const { return 0; }

    // --- Painters of later features -----------------------------------------------------

    /// Sprite set 65 of the common pack at (x, y), frame `frame`, all lines.
    virtual void DrawCommonClear(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*frame*/) {}
    /// The crane box with its top-left corner at (x, y); by default the machine's own drawing
    /// (GameMachine::Draw_ufo through the bound MachinePainter).
    virtual void DrawUfo(tfw::ui::Graphics& g, const GameMachine& m, bool isTournament, int32_t x, int32_t y);

    /// The world bound now (the neutral one when none is bound). Inline: a playing machine asks
    /// each pass.
    static GameMachineWorld& Current() noexcept { return bound_ != nullptr ? *bound_ : Neutral(); }
    /// Binds `world` (null: the neutral one); returns the one bound before.
    static GameMachineWorld* Bind(GameMachineWorld* world) noexcept;

private:
    static GameMachineWorld& Neutral() noexcept;
    static inline GameMachineWorld* bound_ = nullptr;
};

/// Binds a world for a scope and puts the earlier one back at its end (tests).
class ScopedGameMachineWorld {
public:
    explicit ScopedGameMachineWorld(GameMachineWorld& world) : before_(GameMachineWorld::Bind(&world)) {}
    ~ScopedGameMachineWorld() { GameMachineWorld::Bind(before_); }
    ScopedGameMachineWorld(const ScopedGameMachineWorld&) = delete;
    ScopedGameMachineWorld& operator=(const ScopedGameMachineWorld&) = delete;

private:
    GameMachineWorld* before_;
};

}  // namespace game
