/*
 * Splits a tab-separated line into columns once, in the constructor, and converts a column when a
 * row class asks for it. The parsers know only the text and throw FormatException; the column
 * readers catch that and call Fail, which adds table, row and column. Ids read through Ref and
 * RefList are also noted in TableReferences, to be checked once their target tables are loaded.
 */
#include "gamedata/TableRow.h"

#include <string>

#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/StringUtil.h"
#include "gamedata/TableException.h"
#include "gamedata/TableReferences.h"

namespace game {

using tfw::String;
using tfw::util::StringUtil;

namespace {

const String kTab = u"\t";
const String kAmp = u"&";
const String kComma = u",";

// The text in quotes, with invisible units (a byte-order mark, controls) spelled out.
std::string Quoted(const String& text) {
    std::u16string shown;
    for (char16_t c : text.View()) {
        if (c < 0x20 || c == 0x7F || c == 0xFEFF || c == 0x00A0 || c == 0x3000) {
            static const char16_t* hex = u"0123456789ABCDEF";
            shown += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                shown += hex[(c >> shift) & 15];
        } else {
            shown += c;
        }
    }
    return "\"" + tfw::ToUtf8(shown) + "\"";
}

}  // namespace

TableRow::TableRow(String table, int32_t row, const String& line, TableReferences* refs)
    : table_(std::move(table)), row_(row), columns_(StringUtil::Split(line, kTab)), refs_(refs) {}

// With no table name, row or collector, a failure reports only the column and the reason, and ids
// are not noted.
TableRow::TableRow(const String& line) : TableRow(String::Empty(), -1, line, nullptr) {}

void TableRow::Require(int32_t columns) const {
    if (ColumnCount() >= columns) return;
    if (columns_.empty()) Fail(-1, u"the line is empty");
    Fail(-1, String::FromUtf8("the row has " + std::to_string(ColumnCount()) + " columns, " +
                              std::to_string(columns) + " are needed"));
}

void TableRow::Fail(int32_t column, const String& what) const { throw TableException(table_, row_, column, what); }

// The reference points into this row's own columns, so it must not outlive the row. Fail throws on
// both remaining paths.
const String& TableRow::Column(int32_t column) const {
    if (column >= 0 && column < ColumnCount()) return columns_[static_cast<size_t>(column)];
    if (columns_.empty()) Fail(column, u"missing: the line is empty");
    Fail(column, String::FromUtf8("missing: the row has only " + std::to_string(ColumnCount()) + " columns"));
}

const String& TableRow::Text(int32_t column) const { return Column(column); }

// Range and syntax failures both leave as FormatException, the one type the column readers catch
// to add the cell's place.
int32_t TableRow::ParseNumber(const String& text) {
    if (text.IsNullOrEmpty()) throw tfw::FormatException(u"an empty text is not a number");
    try {
        return tfw::JInteger::ParseInt(text);
    } catch (const tfw::OverflowException&) {
        throw tfw::FormatException(String::FromUtf8(Quoted(text) + " is outside the 32-bit range"));
    } catch (const tfw::Exception&) {
        throw tfw::FormatException(String::FromUtf8(Quoted(text) + " is not a number"));
    }
}

int32_t TableRow::Int(int32_t column) const {
    // Fetched outside the try because a missing column already throws a complete TableException.
    const String& text = Column(column);
    try {
        return ParseNumber(text);
    } catch (const tfw::FormatException& e) {
        Fail(column, e.Message());
    }
}

std::vector<int32_t> TableRow::IntList(int32_t column) const {
    std::vector<int32_t> values;
    const std::vector<String> parts = StringUtil::Split(Column(column), kAmp, true, true, false);
    for (size_t i = 0; i < parts.size(); ++i) {
        try {
            values.push_back(ParseNumber(parts[i]));
        } catch (const tfw::FormatException& e) {
            Fail(column, String::FromUtf8("list entry " + std::to_string(i) + ": " + e.Message().ToUtf8()));
        }
    }
    return values;
}

std::vector<String> TableRow::TextList(int32_t column) const { return StringUtil::Split(Column(column), kAmp); }

// Statements are separated by & and their integers by commas: 27,3&36,5,1 becomes {27, 3} and {36,
// 5, 1}. For 27,3&36,x the failure names statement 1, integer 1, both counted from 0.
Script TableRow::ParseScript(const String& text) {
    Script script;
    const std::vector<String> statements = StringUtil::Split(text, kAmp);
    script.reserve(statements.size());
    for (size_t s = 0; s < statements.size(); ++s) {
        ScriptStatement statement;
        const std::vector<String> pieces = StringUtil::Split(statements[s], kComma);
        statement.reserve(pieces.size());
        for (size_t p = 0; p < pieces.size(); ++p) {
            try {
                statement.push_back(ParseNumber(pieces[p]));
            } catch (const tfw::FormatException& e) {
                throw tfw::FormatException(String::FromUtf8("statement " + std::to_string(s) + ", integer " +
                                                            std::to_string(p) + ": " + e.Message().ToUtf8()));
            }
        }
        script.push_back(std::move(statement));
    }
    return script;
}

Script TableRow::ReadScript(int32_t column) const {
    const String& text = Column(column);
    try {
        return ParseScript(text);
    } catch (const tfw::FormatException& e) {
        Fail(column, e.Message());
    }
}

void TableRow::NoteRef(int32_t column, int32_t element, int32_t value, const String& target,
                       bool allowNone) const {
    if (refs_) refs_->Add({table_, row_, column, element, value, target, allowNone});
}

// The id is returned before it is checked, so a row must not use it to look up the target table
// while tables are still loading.
int32_t TableRow::Ref(int32_t column, const String& target, bool allowNone) const {
    int32_t value = Int(column);
    NoteRef(column, -1, value, target, allowNone);
    return value;
}

std::vector<int32_t> TableRow::RefList(int32_t column, const String& target) const {
    std::vector<int32_t> values = IntList(column);
    // List entries have no "none": a -1 is noted with allowNone false. The position lets a failed
    // check name the entry.
    for (size_t i = 0; i < values.size(); ++i)
        NoteRef(column, static_cast<int32_t>(i), values[i], target, false);
    return values;
}

}  // namespace game
