#pragma once
// Rows of "spCornerData.txt" (special corners) as far as the boot needs them: the columns, the
// progress record and the load-time duplicate report. The map side of the corners (areas,
// facings, matching, the build preview) comes with the corners' own work, which replaces this
// file with the full class.

#include <cstdint>
#include <vector>

#include "core/OutputStream.h"
#include "core/InputStream.h"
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

    SpCornerData() = default;
    explicit SpCornerData(const TableRow& row) { Load(row); }
    explicit SpCornerData(const tfw::String& line) : SpCornerData(TableRow(line)) {}
    /// Columns 0 to 6; facility kinds other than -1 are checked against tenantData.txt.
    void Load(const TableRow& row);
    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);

    /// Logs every ordered pair of rows that need the same facility kinds in the same counts; says
    /// so when there is none. Changes nothing. Returns the pairs found (row ids).
    static std::vector<std::pair<int32_t, int32_t>> ChOverLapData(const RowList<SpCornerData>& rows);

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
