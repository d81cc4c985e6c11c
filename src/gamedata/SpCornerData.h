#pragma once
// A row of "spCornerData.txt" (a special corner: facility kinds that, standing together on one
// connected build area, give every machine there a bonus) and the player's progress with it.
// The map side (the connected build areas, the machines' corner flags, the build preview) is the
// store's SpCornerMap.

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

    /// isBuildable_ of every row: every needed kind (-1 aside) is available.
    static void SetBuildable();
    /// Pushes the corner-discovery window; none bound, nothing shows.
    static inline std::function<void(SpCornerData&)> onDiscovered;
    /// The corner stands on the map: found now (with onDiscovered the first time) or again.
    void Discover();
    /// The bound table of corners, or null.
    static RowList<SpCornerData>* Rows();

    tfw::String name_;
    std::vector<int32_t> tenantList_;
    int32_t efValue1_ = 0;
    int32_t efValue2_ = 0;
    tfw::String explain_;
    bool isExist_ = false;
    bool isBuildable_ = false;
    int32_t tempValue_ = 0;
};

}  // namespace game
