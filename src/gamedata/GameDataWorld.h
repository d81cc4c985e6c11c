#pragma once
// What the table rows ask of the running game that the tables do not hold themselves: the game
// state's own random stream, events and popups, the people on the map and the store's state.
// (The shared simulation stream is GameUtil's.)
//
// The game state and the store live in later layers; they implement this interface and install
// it at start-up (`GameDataWorld::Install`). Until then the neutral world answers: no store, no
// people, no events, and the game state's stream from its own seedable generator. Every operation
// has a neutral default so an implementation overrides only what it has.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/JRandom.h"
#include "core/String.h"
#include "gamedata/TableRow.h"

namespace game {

/// One placed machine as the rank-up check sees it.
struct StoreMachineInfo {
    int32_t facilityId = 0;  // its facility type's row
    int32_t playHow = 0;     // that type's play kind
};

class GameDataWorld {
public:
    GameDataWorld();
    virtual ~GameDataWorld() = default;
    GameDataWorld(const GameDataWorld&) = delete;
    GameDataWorld& operator=(const GameDataWorld&) = delete;

    /// The installed world, or the neutral one when none is installed.
    static GameDataWorld& Current();
    /// Installs a world (not owned; null goes back to the neutral one). Returns the previous.
    static GameDataWorld* Install(GameDataWorld* world);

    /// The game state's own stream (AppData.Random): 0 to n - 1; n below 1 is refused
    /// (ArgumentOutOfRangeException, nothing drawn).
    virtual int32_t AppRandom(int32_t n);
    /// Reseeds this world's stream (tests, repeatable runs).
    void Seed(int64_t seed) { appRandom_.SetSeed(seed); }

    // Events and popups.
    virtual bool CheckAlreadyEvent(int32_t /*eventId*/) { return false; }
    virtual void ExecEvent(int32_t /*eventId*/) {}
    virtual void AddPopupMessageLvUp(int32_t /*popupId*/, const tfw::String& /*text*/,
                                     const std::vector<int32_t>& /*args*/) {}
    virtual void AddPopupMessage(int32_t /*popupId*/, const tfw::String& /*text*/) {}
    /// Sets bits of the store's event flag word.
    virtual void OnEventFlag(int32_t /*bits*/) {}
    /// Opens a pop-up window of a type with one value (the tournament bonus window, 42).
    virtual void PushWindow(int32_t /*type*/, int32_t /*value*/) {}
    /// Whether a term script holds now; the empty script holds.
    virtual bool CheckTermScript(const Script& script) { return script.empty(); }

    // People on the map.
    /// Adds enthusiasm to every walking guest of the row (each clamped by the person).
    virtual void AddFireToGuestPersons(int32_t /*guestId*/, int32_t /*amount*/) {}
    /// Takes `need` experience from every walking guest of the row (not below 0).
    virtual void LvUpGuestPersons(int32_t /*guestId*/, int32_t /*need*/) {}

    // Store state read by the rows.
    virtual int32_t NowRank() const { return 0; }
    virtual int32_t ActivityEffUp(int32_t /*kind*/) const { return 0; }
    virtual int32_t StorePopularData(int32_t /*index*/) const { return 0; }
    virtual bool IsClerkInStore(int32_t /*guestId*/) const { return false; }
    virtual int32_t ExtendNum() const { return 0; }
    virtual int32_t GameMonth() const { return 0; }
    virtual int32_t GameYear() const { return 0; }
    virtual int32_t MonthSellTop() const { return 0; }
    virtual std::vector<StoreMachineInfo> StoreMachines() const { return {}; }
    virtual int32_t StorePopular() { return 0; }
    /// The popularity as `StorePopular` computes it, leaving the store's breakdown as it is.
    virtual int32_t ShownStorePopular() { return StorePopular(); }
    virtual int32_t ActivityLevel() const { return 0; }
    virtual int32_t TournamentWins() const { return 0; }
    virtual int32_t HscAchieveNum() const { return 0; }
    virtual int32_t GameRoomNum() const { return 0; }
    virtual int32_t DevelopedNum() const { return 0; }
    /// Kinds of special corner the store's machines form now.
    virtual int32_t SpCornerKindNum() { return 0; }
    /// The debug switch that passes every rank-up check.
    virtual bool RankUpAlwaysOk() const { return false; }

    // Store state changed by the rows.
    virtual void SetNowRank(int32_t /*rank*/) {}
    /// Stamps the month count (month + 12 x year) at which a rank was left.
    virtual void SetRankLeftMonth(int32_t /*rank*/, int32_t /*monthCount*/) {}
    /// Writes {year, month} into row `row` of the first clear table (clamped by the store).
    virtual void SetRankClearDate(int32_t /*row*/, int32_t /*year*/, int32_t /*month*/) {}
    virtual void OnUniformFlag(int32_t /*bits*/) {}
    virtual void OpenSpCorner(int32_t /*cornerId*/) {}
    virtual void AddPopularActBonus(int32_t /*amount*/) {}
    virtual void AddActivityMeter(int32_t /*activityId*/, int32_t /*points*/) {}
    virtual void AddHeart(int32_t /*amount*/) {}
    virtual void AddDevelPoint(int32_t /*amount*/) {}

private:
    tfw::JRandom appRandom_;
};

/// Installs a world for the lifetime of the object and puts the previous one back after.
class ScopedGameDataWorld {
public:
    explicit ScopedGameDataWorld(GameDataWorld& world) : previous_(GameDataWorld::Install(&world)) {}
    ~ScopedGameDataWorld() { GameDataWorld::Install(previous_); }
    ScopedGameDataWorld(const ScopedGameDataWorld&) = delete;
    ScopedGameDataWorld& operator=(const ScopedGameDataWorld&) = delete;

private:
    GameDataWorld* previous_;
};

}  // namespace game
