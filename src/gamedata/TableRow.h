#pragma once
// One line of a master-data table, split into its columns: the one parser every table's rows
// read their columns with. Every failure names the table, the row and the column.
//
// Text form: columns split at TAB, each trimmed of units up to U+0020 (so a CR before the line
// end goes), empty columns kept; an empty line has no columns. Numbers are decimal with an
// optional sign; lists split at "&" (empty entries dropped); scripts are statements split at "&",
// integers inside a statement split at ",".

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace game {

class TableReferences;

/// A script statement: an action or condition number and its integers.
using ScriptStatement = std::vector<int32_t>;
/// A script column: its statements in order.
using Script = std::vector<ScriptStatement>;

class TableRow {
public:
    /// Line `row` (from 0) of the table file `table`. Ids read with `Ref` are noted in `refs`
    /// when given, to be checked once every table is loaded.
    TableRow(tfw::String table, int32_t row, const tfw::String& line, TableReferences* refs = nullptr);
    /// A line read on its own (no table, row -1); ids are not noted.
    explicit TableRow(const tfw::String& line);

    const tfw::String& Table() const noexcept { return table_; }
    int32_t Row() const noexcept { return row_; }
    int32_t ColumnCount() const noexcept { return static_cast<int32_t>(columns_.size()); }

    /// Fails unless the row has at least `columns` columns.
    void Require(int32_t columns) const;

    /// The trimmed column.
    const tfw::String& Text(int32_t column) const;
    /// A decimal integer; an empty or malformed column fails.
    int32_t Int(int32_t column) const;
    /// Integers split at "&", empty entries dropped; an empty column gives an empty list.
    std::vector<int32_t> IntList(int32_t column) const;
    /// Texts split at "&", each trimmed, empty entries kept.
    std::vector<tfw::String> TextList(int32_t column) const;
    /// A script (see ParseScript); an empty column gives no statements.
    Script ReadScript(int32_t column) const;

    /// An integer that is the id of a row of the table `target` (its file name); -1 passes as
    /// "none" when `allowNone`. Checked when the references are checked.
    int32_t Ref(int32_t column, const tfw::String& target, bool allowNone) const;
    /// An integer list whose entries are ids of rows of `target`.
    std::vector<int32_t> RefList(int32_t column, const tfw::String& target) const;
    /// Notes a value read another way (an element of a fixed group, say) as an id of `target`.
    void NoteRef(int32_t column, int32_t element, int32_t value, const tfw::String& target,
                 bool allowNone) const;

    /// Throws TableException for this row and `column` (-1 for the whole row).
    [[noreturn]] void Fail(int32_t column, const tfw::String& what) const;

    /// The script text form: a missing or empty text gives no statements; otherwise the pieces
    /// between "&" (trimmed, empty ones kept) are the statements, and the pieces of a statement
    /// between "," (trimmed) its integers. An empty piece between "&"s is a statement with no
    /// integers; an empty or malformed integer throws FormatException naming the statement.
    static Script ParseScript(const tfw::String& text);
    /// The integer form of a column: throws FormatException ("\"abc\" is not a number").
    static int32_t ParseNumber(const tfw::String& text);

private:
    const tfw::String& Column(int32_t column) const;

    tfw::String table_;
    int32_t row_;
    std::vector<tfw::String> columns_;
    TableReferences* refs_;
};

}  // namespace game
