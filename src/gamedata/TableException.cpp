/*
 * Joins whichever of table, row and column are known into one message for the IOException base,
 * and keeps the parts separately.
 */
#include "gamedata/TableException.h"

#include <string>

namespace game {

using tfw::String;

// The base is initialised before the members, so Format reads table and what before they are moved
// from.
TableException::TableException(String table, int32_t row, int32_t column, String what)
    : tfw::IOException(Format(table, row, column, what)),
      table_(std::move(table)),
      row_(row),
      column_(column),
      what_(std::move(what)) {}

String TableException::Format(const String& table, int32_t row, int32_t column, const String& what) {
    std::string text = table.ToUtf8();
    auto part = [&text](const std::string& piece) {
        if (!text.empty()) text += text.back() == ':' ? " " : ", ";
        text += piece;
    };
    if (row >= 0) {
        if (!text.empty()) text += ":";
        part("row " + std::to_string(row));
    }
    if (column >= 0) {
        // A known row has already added the colon; without one, column 2 of a.txt gives "a.txt:
        // column 2: ...".
        if (!text.empty() && row < 0) text += ":";
        part("column " + std::to_string(column));
    }
    if (!text.empty()) text += ": ";
    text += what.ToUtf8();
    return String::FromUtf8(text);
}

}  // namespace game
