#pragma once
// The failure of reading a master-data table or a row's save record: names the table, the row
// (its line index from 0) and the column, so a broken content file is found at once.

#include <cstdint>

#include "core/Exception.h"
#include "core/String.h"

namespace game {

class TableException : public tfw::IOException {
public:
    /// `column` -1 when the failure is not in one column; `row` -1 when no row is known.
    TableException(tfw::String table, int32_t row, int32_t column, tfw::String what);

    const char* TypeName() const noexcept override { return "game.TableException"; }

    /// The table file name ("tenantData.txt"); empty for a line read outside a table.
    const tfw::String& Table() const noexcept { return table_; }
    int32_t Row() const noexcept { return row_; }
    int32_t Column() const noexcept { return column_; }
    /// The failure alone, without the table, row and column.
    const tfw::String& What() const noexcept { return what_; }

    /// "tenantData.txt: row 3, column 18: ..." (parts that are unknown are left out).
    static tfw::String Format(const tfw::String& table, int32_t row, int32_t column,
                              const tfw::String& what);

private:
    tfw::String table_;
    int32_t row_;
    int32_t column_;
    tfw::String what_;
};

}  // namespace game
