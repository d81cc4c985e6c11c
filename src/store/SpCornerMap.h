#pragma once
// The special corners on the map (the rows are SpCornerData): it splits the store's build area
// into connected areas, gives each cell a default facing, flags the machines of standing corners
// and answers the build preview. The areas hold cells of the bound map (cells never move while
// their map lives); they are rebuilt, never saved.

#include <cstdint>
#include <vector>

namespace game {

class GameMachine;
class Map;
class Mapchip;
class SpCornerData;

class SpCornerMap {
public:
    // --- Corner flags of a machine ------------------------------------------------------

    static bool ChSpCornerData(const SpCornerData& corner, const GameMachine& machine);
    /// Sets the corner's bit and recomputes the machine's parameters; nothing for ids beyond the
    /// flag words.
    static void SetOnSpCornerData(const SpCornerData& corner, GameMachine& machine);

    // --- Areas of the map ---------------------------------------------------------------

    /// Splits the map's build area (cells whose fully extended tile is build base) into connected
    /// areas and computes their facings. The map stays bound until the next call or Unbind.
    static void CreateSetMathArea(Map& map);
    static void Unbind();
    /// Clears every store machine's corner flags and evaluates every area.
    static void Update_spCornerAll();
    /// Evaluates the area holding (x, y) again, with the notices of a corner just formed.
    static void Update_spCorner(int32_t x, int32_t y);
    /// Build preview: placing kind `kind` at (x, y) would complete a corner.
    static bool IsEstablish_spConner(int32_t kind, int32_t x, int32_t y);
    /// The facing of the cell; 0 when it lies in no area.
    static int32_t GetSetMathDirectInfo(const Mapchip& cell);
    /// The area holding (x, y), or null.
    static const std::vector<Mapchip*>* GetSetMathMapchips(int32_t x, int32_t y);
    static const std::vector<std::vector<Mapchip*>>& SetMathArea() { return setMathArea; }
    static const std::vector<std::vector<int32_t>>& SetMathDirectInfo() { return setMathDirectInfo; }

    /// isExist_ of every row: some store machine carries the corner.
    static void SetDepartSpFloorInfo();

    /// The game screen sets this while it is in its build state (the move preview ignores the
    /// machine being moved then).
    static inline bool inBuildState = false;

private:
    /// Marks, for each entry of the corner's list, the first unmarked cell of the area holding a
    /// machine of that kind (ignoring machine `ignoredUid`); returns the number of entries left
    /// unmatched and the last of them.
    static int32_t Match(const SpCornerData& corner, const std::vector<Mapchip*>& area, int32_t ignoredUid,
                         int32_t* lastMissing);
    static void Update_spConner(const std::vector<Mapchip*>& area);

    static inline Map* map_ = nullptr;
    static inline std::vector<std::vector<Mapchip*>> setMathArea;
    static inline std::vector<std::vector<int32_t>> setMathDirectInfo;
    static inline std::vector<bool> chMapchip = std::vector<bool>(20);
};

}  // namespace game
