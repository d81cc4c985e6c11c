/*
 * Looks a message up in two stages, then fills in its placeholders. The language tables answer
 * first; outside Japanese, a text they return unchanged goes on to the row table, which is
 * converted and searched under one lock. A text found in neither comes back as given.
 */
#include "services/TovraText.h"

#include <mutex>
#include <string>

#include "core/StringUtil.h"
#include "localisation/Language.h"

namespace tfw {

namespace {
std::mutex g_lock;
bool g_converted = false;  // the table's line breaks are "<br>" already

String Br(const String& text) {
    return util::StringUtil::Replace(text, "\n", "<br>");
}
}  // namespace

std::vector<std::vector<String>>& TovraText::TranslateTable() {
    static std::vector<std::vector<String>> table;
    return table;
}

String TovraText::LT(const String& text) {
    const String translated = Language::TranslateText(text, true);
    if (!(translated == text)) return translated;
    if (Language::Japanese()) return text;
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::vector<String>>& table = TranslateTable();
    // Runs once, so rows have to be in the table before the first lookup that gets this far.
    if (!g_converted) {
        for (std::vector<String>& row : table)
            for (String& cell : row)
                cell = Br(cell);
        g_converted = true;
    }
    // The rows hold "<br>" by now, so a text with raw line breaks would match none of them.
    const String key = Br(text);
    for (const std::vector<String>& row : table)
        if (row.size() >= 2 && row[0] == key) return row[1];
    return text;
}

String TovraText::LT(const String& text, const String& args) {
    return util::StringUtil::Replace(LT(text), args);
}

String TovraText::LT(const String& text, int32_t value) {
    return util::StringUtil::Replace(LT(text), "<0>", String(std::to_string(value).c_str()));
}

}  // namespace tfw
