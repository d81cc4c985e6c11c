#pragma once
// A master-data table as a whole: its file turned into rows, row lookup by id, and the game-save
// block that holds the progress of every row (one record per row in table order, no count).
//
// A row class `Row` offers `explicit Row(const TableRow&)` (reads its columns, fails through
// the TableRow), `void Serialize(tfw::OutputStream&) const` and `void Deserialize(tfw::InputStream&)`
// for the tables whose progress is saved, and is copyable.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/String.h"
#include "gamedata/TableException.h"
#include "gamedata/TableReferences.h"
#include "gamedata/TableRow.h"

namespace tfw {
class JarInflater;
}

namespace game {

/// A table's rows in line order (for the event table: by id, gaps null). One owner: the game
/// state; others hold plain pointers or ids.
template <class Row>
using RowList = std::vector<std::unique_ptr<Row>>;

/// The lines of a table file's UTF-8 bytes split at "\n": not trimmed, empty lines kept, so a
/// file that ends in a line break has an empty last line.
std::vector<tfw::String> SplitTableText(std::span<const uint8_t> utf8);

/// How `LoadTable` checks the ids in column 0.
enum class TableIds {
    Position,  // the id equals the row's position (every table the game indexes by id)
    Free,      // any id (the event table, re-indexed by id afterwards)
};

/// Fails when the last line is empty (the file ended in a line break) with that said plainly.
void CheckLastLine(const tfw::String& table, const std::vector<tfw::String>& lines);

/// Every line of `table` made into a row, in line order. The first row that fails throws its
/// TableException; nothing is kept of a failed load. Ids of other tables that the rows read
/// with `TableRow::Ref` are noted in `refs` (checked by the caller once all tables are loaded).
template <class Row>
RowList<Row> LoadTable(const tfw::String& table, const std::vector<tfw::String>& lines, TableReferences* refs,
                       TableIds ids = TableIds::Position) {
    CheckLastLine(table, lines);
    RowList<Row> rows;
    rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        TableRow line(table, static_cast<int32_t>(i), lines[i], refs);
        auto row = std::make_unique<Row>(line);
        if (ids == TableIds::Position && row->id_ != static_cast<int32_t>(i)) {
            line.Fail(0, tfw::String::FromUtf8("id " + std::to_string(row->id_) +
                                               " differs from the row's position " + std::to_string(i)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The lines of the table file `table` in an archive (through its language-pack conversion);
/// a missing file throws TableException.
std::vector<tfw::String> LoadTableLines(tfw::JarInflater& jar, const tfw::String& table);

/// RowAt's failure, out of line so that the look-up itself stays small enough to inline.
[[noreturn]] void ThrowNoRow(const char* table, int32_t id, size_t rows);
/// The failure of a look-up in a table that is not loaded, out of line as well.
[[noreturn]] void ThrowNotLoaded(const char* table);

/// The row of `rows` at `id`, or null for -1 ("none"); any other id outside the table throws
/// IndexOutOfRangeException naming the table.
template <class Row>
Row* RowAt(const RowList<Row>& rows, int32_t id, const char* table) {
    if (id == -1) return nullptr;
    if (id < 0 || static_cast<size_t>(id) >= rows.size() || !rows[static_cast<size_t>(id)])
        ThrowNoRow(table, id, rows.size());
    return rows[static_cast<size_t>(id)].get();
}

/// The progress block of a table: every row's record in table order, no count.
template <class Row>
void SerializeRows(const RowList<Row>& rows, tfw::OutputStream& out) {
    for (const auto& row : rows)
        row->Serialize(out);
}
template <class Row>
tfw::ByteArray SerializeRows(const RowList<Row>& rows) {
    tfw::ByteArrayOutputStream out;
    SerializeRows(rows, out);
    return out.ToByteArray();
}

/// Reads a progress block into the rows built from the current table. The records are read into
/// copies first and taken over only when the whole block read cleanly: a short block, or one with
/// bytes left after the last row (a table whose row count changed since the save), throws
/// TableException and leaves every row as it was.
template <class Row>
void DeserializeRows(RowList<Row>& rows, std::span<const uint8_t> block, const tfw::String& table) {
    tfw::ByteArrayInputStream in(block);
    std::vector<Row> read;
    read.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        read.push_back(*rows[i]);
        try {
            read.back().Deserialize(in);
        } catch (const tfw::EndOfStreamException& e) {
            throw TableException(table, static_cast<int32_t>(i), -1,
                                 u"save record: " + e.Message() + u" (the save holds fewer rows than the table)");
        } catch (const tfw::Exception& e) {
            throw TableException(table, static_cast<int32_t>(i), -1, u"save record: " + e.Message());
        }
    }
    if (int32_t left = in.Available(); left > 0) {
        throw TableException(table, -1, -1,
                             tfw::String::FromUtf8("save block has " + std::to_string(left) +
                                                   " bytes after the last of the table's " +
                                                   std::to_string(rows.size()) + " rows"));
    }
    for (size_t i = 0; i < rows.size(); ++i)
        *rows[i] = std::move(read[i]);
}

}  // namespace game
