/*
 * Keeps the player's progress with the special corners and moves it to and from save block 9. Load
 * fills the table columns, after which NewGame or DeserializeList sets the state, count and new
 * mark that Discover and ChangeState later alter. isBuildable_ is worked out separately by
 * SetBuildable from the state of the facility kinds and takes no part in the save. The save has
 * neither ids nor a count, so rows must be in the same order when writing and when reading.
 */
#include "gamedata/SpCornerData.h"

#include <algorithm>
#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Log.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableException.h"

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

void SpCornerData::NewGame() {
    state_ = STATE_UNFINDED;
    if (Check(FLAG_INIT)) {
        state_ = STATE_FINDED;
        stateCnt_ = 0;
        new_ = false;
    }
}

// The old state is tested before it is overwritten: leaving state 0 raises the new mark, while
// later changes keep the mark as it is.
void SpCornerData::ChangeState(int32_t state) {
    if (state_ == 0) new_ = true;
    state_ = state;
    stateCnt_ = 0;
}

void SpCornerData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, true);
}

void SpCornerData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, true);
}

tfw::ByteArray SpCornerData::SerializeList(const RowList<SpCornerData>& rows) {
    tfw::ByteArrayOutputStream out;
    for (const auto& r : rows)
        r->Serialize(out);
    return out.ToByteArray();
}

// The size is checked first: 3 corners need exactly 3 * 7 = 21 bytes. Records then go into
// temporary rows, so an exception during reading leaves the real ones untouched. Only the three
// progress fields are copied over, because the temporary rows have empty table columns.
void SpCornerData::DeserializeList(RowList<SpCornerData>& rows, std::span<const uint8_t> block) {
    const size_t want = rows.size() * RECORD_SIZE;
    if (block.size() != want)
        throw TableException(u"special corners", -1, -1,
                             tfw::String::FromUtf8("block of " + std::to_string(block.size()) + " bytes, " +
                                                   std::to_string(want) + " expected for " +
                                                   std::to_string(rows.size()) + " corners"));
    tfw::ByteArrayInputStream in(block);
    std::vector<SpCornerData> read(rows.size());
    for (auto& r : read)
        r.Deserialize(in);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->state_ = read[i].state_;
        rows[i]->stateCnt_ = read[i].stateCnt_;
        rows[i]->new_ = read[i].new_;
    }
}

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

// --- Progress ----------------------------------------------------------------------------

RowList<SpCornerData>* SpCornerData::Rows() {
    return GameTables::Current().spCornerData_;
}

// A corner that was found before only restarts its count. On the first find the callback runs
// last, so it sees the row already marked as found and new.
void SpCornerData::Discover() {
    if (state_ != 0) {
        state_ = STATE_FINDED;
        stateCnt_ = 0;
        return;
    }
    new_ = true;
    state_ = STATE_FINDED;
    stateCnt_ = 0;
    if (onDiscovered) onDiscovered(*this);
}

// The result is a snapshot and must be computed again after a kind's state changes. A kind without
// a row, or an unbound kinds table, makes the corner unbuildable; a list that is empty or holds
// only -1 leaves it buildable.
void SpCornerData::SetBuildable() {
    RowList<SpCornerData>* rows = Rows();
    if (rows == nullptr) return;
    RowList<BaseGameData>* kinds = GameTables::Current().baseGameData_;
    for (auto& corner : *rows) {
        bool ok = true;
        for (int32_t t : corner->tenantList_) {
            if (t == -1) continue;
            const BaseGameData* k = kinds != nullptr ? TableRowAt(kinds, t, "tenantData.txt") : nullptr;
            if (k == nullptr || k->state_ != BaseGameData::STATE_FINDED) ok = false;
        }
        corner->isBuildable_ = ok;
    }
}

}  // namespace game
