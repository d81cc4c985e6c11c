#pragma once
// The game save: the 18 blocks of `AppData::save_`, written by `AppData::SaveGame` into the
// running slot's record, read back by `AppData::LoadGame` and started afresh by
// `AppData::NewGame` (bodies in AppDataSave.cpp).
//
// A load is all or nothing: the record, the image and every block that can be read aside (the
// counters, the delayed events, the table rows' progress, the titles, the map) are read and
// checked into fresh objects first. The store, the people and the machines read straight into
// their live owners, so before they are touched the running game is written to an in-memory
// image, and any later failure puts that image back: the game goes on as it was.
//
// The live map, people and camera belong to the game screen's world, reached through a
// `GameSaveWorld` bound at start-up.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ByteArray.h"
#include "core/Property.h"
#include "core/String.h"

namespace game {

class Camera;
class HumanWorld;
class Map;
class MapBuilder;
struct MapEnv;

/// What the save needs of the live world: the map's owner, the people and the camera.
class GameSaveWorld {
public:
    virtual ~GameSaveWorld() = default;
    /// The live map, null before the first game.
    virtual Map* CurrentMap() = 0;
    /// Takes `map` as the live map; the previous one is handed back (it may be null).
    virtual std::unique_ptr<Map> SwapMap(std::unique_ptr<Map> map) = 0;
    /// The set-up every map of this world is made with.
    virtual MapEnv Env() = 0;
    /// The build pass of a new game's map.
    virtual MapBuilder& Builder() = 0;
    virtual HumanWorld& People() = 0;
    virtual Camera& GetCamera() = 0;
    /// The machines were replaced (load, new game, roll-back): refresh what points at them.
    virtual void MachinesReplaced() = 0;
    /// A game was loaded or started: the game screen's full redraw and build area.
    virtual void GameReplaced(bool /*loaded*/) {}
};

/// What a load did; the text is the failure shown to the player and logged.
struct GameLoadStatus {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

/// The save's block work, apart from the record store (tests, the fuzzer, the bench).
class GameSaveBlocks {
public:
    /// Fills the 18 blocks of `image` (and its counters child) from the live game, setting
    /// `saveLine` as it goes.
    static void Write(tfw::Property& image, int32_t& saveLine);
    /// Reads a game image's bytes and rebuilds the live game from it; throws and changes nothing
    /// on any fault. On success `save_` of AppData is the loaded image.
    static void Restore(const tfw::ByteArray& bytes);
    /// The record of a slot's save: s + 1 manual, s + 3 autosave.
    static int32_t RecordOf(int32_t slot, bool autosave) { return slot + (autosave ? 3 : 1); }
};

}  // namespace game
