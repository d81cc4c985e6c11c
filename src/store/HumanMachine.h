#pragma once
// What people ask of a placed machine beyond what the map reads: its kind's play style, the
// choice weight, its queue. The store's machine class implements it; every answer has a neutral
// default so the walking and the choice work with a plain machine too.
//
// People never keep a machine pointer between passes: they keep the target cell, the kind id
// and the uid, and find the machine again through the cell (which the store clears before a
// machine goes).

#include <array>
#include <cstdint>

#include "gamedata/BaseGameDataConstants.h"
#include "world/MapMachine.h"
#include "world/Mapchip.h"

namespace game {

class GameMachine;
class Human;

class HumanMachine : public MapMachine, public BaseGameDataConstants {
public:
    // The kind's play styles (`BaseGameData.playHow_`) and play information (a first visit goes to
    // PLAYINFO_GAMEMACHINE kinds only) are BaseGameDataConstants'.

    /// The kind's play style, -1 when it has no kind.
    virtual int32_t PlayHow() const { return -1; }
    HumanMachine* AsHumanMachine() final { return this; }
    /// The store's machine class behind this one (a dynamic_cast without the type search), or null.
    virtual GameMachine* AsGameMachine() { return nullptr; }
    virtual int32_t PlayInfo() const { return PLAYINFO_GAMEMACHINE; }
    /// The cell the machine was built from.
    virtual std::array<int32_t, 2> BaseAddress() const {
        return Mapchips().empty() || Mapchips()[0] == nullptr ? std::array<int32_t, 2>{-1, -1}
                                                              : Mapchips()[0]->address_;
    }
    /// A crane whose prize is out of stock.
    virtual bool IsCreanGameLackPrize() const { return false; }
    /// The machine's choice weight for this person (`GameMachine.SetHumanSelectRateValue`).
    virtual int32_t SetHumanSelectRateValue(const Human& /*human*/, bool fixedRate) { return fixedRate ? 10 : 50; }
    /// The kind has a map-chip row.
    virtual bool HasMapchipData() const { return true; }
    /// Someone in the queue already has this place number.
    virtual bool IsLineNoTaken(int32_t /*lineNo*/) const { return false; }
    /// Appends the person to the queue (`GameMachine.AddLineList`).
    virtual void AddLineList(Human& /*human*/) {}
    /// Takes the person off the queue and the player list.
    virtual void RemoveGameMachineUseHuman(Human& /*human*/) {}
    /// The machine's own step of the store pass.
    virtual void Update() {}
};

}  // namespace game
