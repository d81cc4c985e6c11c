#pragma once
// Small helpers of the table rows: the bound tables as lists (an unbound table is empty),
// checked element access, and clamping of wide intermediate values.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "gamedata/GameTables.h"

namespace game {

/// A bound table's rows; an empty list while the table is not bound.
template <class Row>
const RowList<Row>& Rows(RowList<Row>* rows) {
    static const RowList<Row> none;
    return rows ? *rows : none;
}

/// The row of a bound table by id, or null for an unbound table or an id outside it.
template <class Row>
Row* RowAt(RowList<Row>* rows, int32_t id) {
    return detail::HasRow(rows, id) ? (*rows)[static_cast<size_t>(id)].get() : nullptr;
}

/// The row of a bound table by id; an unbound table, -1 or an id outside it throws.
template <class Row>
Row& RowRef(RowList<Row>* rows, int32_t id, const char* table) {
    Row* row = TableRowAt(rows, id, table);
    if (!row) throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8(std::string(table) + ": no row -1"));
    return *row;
}

/// v held between lo and hi.
inline int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}
/// A sum kept inside the 32-bit range instead of overflowing.
inline int32_t SatAdd(int32_t a, int64_t b) {
    return Clamp(int64_t{a} + b, INT32_MIN, INT32_MAX);
}

/// Checked element access with the framework's index error.
template <class V>
decltype(auto) ElemAt(V& v, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= v.size())
        throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8("index " + std::to_string(i) + " outside " +
                                                                  std::to_string(v.size()) + " entries"));
    return (v[static_cast<size_t>(i)]);
}

}  // namespace game
