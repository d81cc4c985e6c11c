#pragma once
// What the map drawing reads of the game screen and the store, and the map drawing's tables.
//
// `Map::Draw` queues the pictures of one layer into the depth list through the bound
// `MapchipDrawTarget` (kinds 4, 7, 9 and 10 go there next to the chips' 2 and 3); the kinds and
// the common pack's pictures are the game's constants (AppDataConstants). The screen,
// the store and the packs answer through `MapDrawWorld`; the neutral one bound by default
// answers as a store in its main state with nothing picked and pictures of height 0.

#include <array>
#include <cstdint>
#include <vector>

#include "world/GameStates.h"

namespace game {

class MapMachine;

class MapDrawWorld : public GameStates {
public:
    using Address = std::array<int32_t, 2>;

    /// By door kind: x offset, y offset, depth offset.
    static constexpr int32_t AUTODOOR_OFFPOS_CLOSE[6][3] = {{35, 19, -1}, {23, 13, -1}, {36, 11, -1},
                                                            {24, 17, -1}, {60, 19, 0},  {19, -2, 0}};
    static constexpr int32_t AUTODOOR_OFFPOS_OPEN[6][3] = {{19, 11, -61}, {37, 20, -61}, {20, 19, -61},
                                                           {40, 9, -61},  {46, 12, -1},  {35, 6, -1}};
    /// Wall windows: x offset, y offset, frame.
    static constexpr int32_t WINDOWINFO_POS[3][3] = {{19, -23, 0}, {12, -23, 1}, {-1, -29, 1}};
    static constexpr int32_t WINDOWINFO_POS_CORNER[2][3] = {{31, -29, 0}, {1, -30, 1}};

    virtual ~MapDrawWorld() = default;

    /// `AppData.GetSeason`: 0 spring to 3 winter.
    virtual int32_t Season() const { return 0; }
    /// The floor design the player chose (`UserData.mapchipFloorId_`).
    virtual int32_t FloorDesign() const { return 0; }
    /// The game view's size (`GameForm.GAME_VIEW_W`, `GAME_VIEW_H`).
    virtual int32_t GameViewW() const { return 480; }
    virtual int32_t GameViewH() const { return 536; }
    /// The game screen's state and its pass count in it.
    virtual int32_t ScreenState() const { return STATE_MAIN; }
    virtual int32_t ScreenStateCnt() const { return 0; }
    /// `BaseGameData.buildMode` and the facility kind being placed (`buildGameData`, -1 none).
    virtual int32_t BuildMode() const { return -1; }
    virtual int32_t BuildKind() const { return -1; }
    /// `GameForm.ChBuild`.
    virtual bool ChBuild(const Address& /*cell*/) const { return false; }
    /// The first area of the special corner the kind would found at the cursor that holds the
    /// cursor (`SpCornerData.IsEstablish_spConner`, `setMathArea`); empty when none.
    virtual std::vector<Address> SpCornerArea(int32_t /*kind*/, const Address& /*cursor*/) const { return {}; }
    /// Heights of pictures of the map-chip pack: an image, and line 0 of a sprite-set frame.
    virtual int32_t MapchipImageHeight(int32_t /*img*/) const { return 0; }
    virtual int32_t MapchipSebHeight(int32_t /*seb*/, int32_t /*frame*/) const { return 0; }

    /// A machine's pass count in its state and its display parameters (three ints or null); by
    /// default what the machine itself answers.
    virtual int32_t MachineStateCnt(const MapMachine& machine) const;
    virtual const int32_t* MachineDisplayMode(const MapMachine& machine) const;

    /// The world bound now (the neutral one when none is bound).
    static MapDrawWorld& Current() noexcept;
    /// Binds `world` (null: the neutral one); returns the one bound before.
    static MapDrawWorld* Bind(MapDrawWorld* world) noexcept;
};

class ScopedMapDrawWorld {
public:
    explicit ScopedMapDrawWorld(MapDrawWorld& world) : before_(MapDrawWorld::Bind(&world)) {}
    ~ScopedMapDrawWorld() { MapDrawWorld::Bind(before_); }
    ScopedMapDrawWorld(const ScopedMapDrawWorld&) = delete;
    ScopedMapDrawWorld& operator=(const ScopedMapDrawWorld&) = delete;

private:
    MapDrawWorld* before_;
};

}  // namespace game
