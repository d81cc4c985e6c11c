/*
 * Reads the special corner columns, passes the progress record to and from a stream, and reports
 * corners with equal needs. Load must come before ChOverLapData, which compares the loaded
 * tenantList_; Serialize and Deserialize pass the same flag, so both sides agree on the record's
 * layout.
 */
#include "gamedata/SpCornerDataStandIn.h"

#include <algorithm>
#include <string>

#include "core/Log.h"

namespace game {

void SpCornerData::Load(const TableRow& row) {
    row.Require(7);
    id_ = row.Int(0);
    name_ = row.Text(1);
    tenantList_ = row.IntList(2);
    for (size_t i = 0; i < tenantList_.size(); ++i)
        row.NoteRef(2, static_cast<int32_t>(i), tenantList_[i], u"tenantData.txt", true);
    efValue1_ = row.Int(3);
    efValue2_ = row.Int(4);
    explain_ = row.Text(5);
    flag_ = row.Int(6);
}

void SpCornerData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, true);
}

void SpCornerData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, true);
}

// Sorted copies are compared, so order is ignored but repeats count: {4, 2, 2} equals {2, 4, 2},
// not {4, 2}. Each match appears twice, as (a, b) and (b, a), and null rows are skipped.
std::vector<std::pair<int32_t, int32_t>> SpCornerData::ChOverLapData(const RowList<SpCornerData>& rows) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const auto& a : rows) {
        for (const auto& b : rows) {
            if (!a || !b || a == b || a->tenantList_.size() != b->tenantList_.size()) continue;
            std::vector<int32_t> x = a->tenantList_;
            std::vector<int32_t> y = b->tenantList_;
            std::sort(x.begin(), x.end());
            std::sort(y.begin(), y.end());
            if (x != y) continue;
            pairs.emplace_back(a->id_, b->id_);
            tfw::Log::Info(tfw::String::FromUtf8("spCornerData.txt: corners " + std::to_string(a->id_) + " and " +
                                                 std::to_string(b->id_) + " need the same machines"));
        }
    }
    if (pairs.empty()) tfw::Log::Info(tfw::String(u"spCornerData.txt: no two corners need the same machines"));
    return pairs;
}

}  // namespace game
