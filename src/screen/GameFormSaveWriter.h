#pragma once
// The game save writer the game screen's clock calls at the month end. The save/load feature
// registers the real one; until then the screen has none and the autosave is skipped.

namespace game {

class GameSaveWriter {
public:
    virtual ~GameSaveWriter() = default;
    /// Writes the whole game into the automatic slot (true) or the slot itself (false) of the
    /// current save slot and stamps it in the system save. May throw on a storage failure.
    virtual void SaveGame(bool autosave) = 0;
};

}  // namespace game
