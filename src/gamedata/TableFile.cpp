/*
 * Turns a table's bytes or archive entry into lines, and holds the non-template checks and throws
 * that the header's templates call.
 */
#include "gamedata/TableFile.h"

#include <optional>
#include <string>

#include "core/JarInflater.h"
#include "core/StringUtil.h"

namespace game {

using tfw::String;

std::vector<String> SplitTableText(std::span<const uint8_t> utf8) {
    return tfw::util::StringUtil::LinesOf(utf8, false);
}

std::vector<String> LoadTableLines(tfw::JarInflater& jar, const String& table) {
    std::optional<std::vector<String>> lines = tfw::util::StringUtil::LoadStringArray(jar, table);
    // Neither a row nor a column is known here, so both are -1 and the message holds just the
    // table name and the reason.
    if (!lines) throw TableException(table, -1, -1, u"the file is missing from the archive");
    return std::move(*lines);
}

void ThrowNoRow(const char* table, int32_t id, size_t rows) {
    throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8(std::string(table) + ": no row " + std::to_string(id) +
                                                              " (" + std::to_string(rows) + " rows)"));
}

void ThrowNotLoaded(const char* table) {
    throw tfw::InvalidOperationException(tfw::String::FromUtf8(std::string(table) + " is not loaded"));
}

void CheckLastLine(const String& table, const std::vector<String>& lines) {
    // A list without lines passes and loads as a table without rows. The text "a\nb\n" splits into
    // three lines, so the failure names row 2.
    if (lines.empty() || !lines.back().IsNullOrEmpty()) return;
    throw TableException(table, static_cast<int32_t>(lines.size() - 1), -1,
                         u"the last line is empty: the file ends with a line break");
}

}  // namespace game
