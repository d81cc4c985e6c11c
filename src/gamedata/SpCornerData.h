#pragma once
// A row of "spCornerData.txt" (a special corner: facility kinds that, standing together on one
// connected build area, give every machine there a bonus) and the player's progress with it.
// The class also owns the map side: it splits the store's build area into connected areas, gives
// each cell a default facing, flags the machines of standing corners and answers the build
// preview. The areas hold cells of the bound map (cells never move while their map lives).

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"

namespace game {

class GameMachine;
class Map;
class Mapchip;
class BaseGameData;

class SpCornerData : public BaseData {
public:
    static constexpr const char16_t* TABLE = u"spCornerData.txt";
    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t FLAG_NOTUSE = 2;
    static constexpr int32_t STATE_UNFINDED = 0;
    static constexpr int32_t STATE_FINDED = 1;
    /// Bytes of one row's record in save block 9.
    static constexpr int32_t RECORD_SIZE = 7;
    /// Corner ids that fit the machines' flag words (10 words of 32 bits).
    static constexpr int32_t FLAG_IDS = 320;
    /// The story event of a corner formed for the first time.
    static constexpr int32_t EVENT_FORMED = 34;
    static constexpr int32_t POPUP_DISCOVERED = 33;
    static constexpr int32_t TF_TYPE_SPCORNER = 12;
    static constexpr int32_t DIRECT_UP = 0, DIRECT_RIGHT = 1, DIRECT_DOWN = 2, DIRECT_LEFT = 3;

    SpCornerData() = default;
    explicit SpCornerData(const TableRow& row) { Load(row); }
    explicit SpCornerData(const tfw::String& line) : SpCornerData(TableRow(line)) {}
    /// Columns 0 to 6; facility kinds other than -1 are checked against tenantData.txt.
    void Load(const TableRow& row);

    void NewGame();
    void ChangeState(int32_t state);
    /// One 7-byte record: state (16 bits), count (32 bits), new mark (1 byte).
    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);
    /// Save block 9: one record per row in table order, no count.
    static tfw::ByteArray SerializeList(const RowList<SpCornerData>& rows);
    /// Reads block 9 aside; only a block of exactly one record per row replaces the progress.
    static void DeserializeList(RowList<SpCornerData>& rows, std::span<const uint8_t> block);

    /// Logs every ordered pair of rows that need the same facility kinds in the same counts; says
    /// so when there is none. Changes nothing. Returns the pairs found (row ids).
    static std::vector<std::pair<int32_t, int32_t>> ChOverLapData(const RowList<SpCornerData>& rows);

    // --- Corner flags of a machine ------------------------------------------------------

    static bool ChSpCornerData(const SpCornerData& corner, const GameMachine& machine);
    /// Sets the corner's bit and recomputes the machine's parameters; nothing for ids beyond the
    /// flag words.
    static void SetOnSpCornerData(const SpCornerData& corner, GameMachine& machine);

    // --- Areas of the map (rebuilt, never saved) ----------------------------------------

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

    /// isBuildable_ of every row: every needed kind (-1 aside) is available.
    static void SetBuildable();
    /// isExist_ of every row: some store machine carries the corner.
    static void SetDepartSpFloorInfo();

    /// The game screen sets this while it is in its build state (the move preview ignores the
    /// machine being moved then).
    static inline bool inBuildState = false;
    /// Pushes the corner-discovery window; none bound, nothing shows.
    static inline std::function<void(SpCornerData&)> onDiscovered;

    tfw::String name_;
    std::vector<int32_t> tenantList_;
    int32_t efValue1_ = 0;
    int32_t efValue2_ = 0;
    tfw::String explain_;
    bool isExist_ = false;
    bool isBuildable_ = false;
    int32_t tempValue_ = 0;

private:
    /// Marks, for each entry of the list, the first unmarked cell of the area holding a machine of
    /// that kind (ignoring machine `ignoredUid`); returns the number of entries left unmatched and
    /// the last of them.
    int32_t Match(const std::vector<Mapchip*>& area, int32_t ignoredUid, int32_t* lastMissing) const;
    void Discover();
    static void Update_spConner(const std::vector<Mapchip*>& area);
    static RowList<SpCornerData>* Rows();

    static inline Map* map_ = nullptr;
    static inline std::vector<std::vector<Mapchip*>> setMathArea;
    static inline std::vector<std::vector<int32_t>> setMathDirectInfo;
    static inline std::vector<bool> chMapchip = std::vector<bool>(20);
};

}  // namespace game
