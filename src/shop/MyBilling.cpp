/*
 * Reads the shop's product rows from a tab-separated asset on first use and keeps them in one
 * static instance. GetBillingTable loads through ParseTable and turns a failure on the way into an
 * empty table, while a direct caller of ParseTable gets the exception. Cancel works apart from the
 * table: it sets the application's orientation again and writes the system save.
 */
#include "shop/MyBilling.h"

#include <string>

#include "app/IApplication.h"
#include "core/AssetReader.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "shell/AppData.h"

namespace game {

MyBilling& MyBilling::GetInstance() {
    static MyBilling instance;
    return instance;
}

std::vector<std::vector<tfw::String>> MyBilling::ParseTable(std::string_view text) {
    std::vector<std::vector<tfw::String>> rows;
    bool header = true;
    int32_t lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Skipped lines are counted too, so the number in the error is the line's place in the
        // file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<tfw::String> cells;
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            // On the last cell tab is npos, and the oversized length makes substr stop at the
            // line's end. Two adjacent tabs give an empty cell between them, which counts as a
            // column.
            cells.push_back(tfw::String::FromUtf8(std::string(line.substr(at, tab - at))));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        // The header must pass this check too before it is dropped.
        if (static_cast<int32_t>(cells.size()) != COLUMNS)
            throw tfw::FormatException(tfw::String::FromUtf8(std::string(FILE_NAME) + ":" + std::to_string(lineNo) +
                                                             ": " + std::to_string(cells.size()) + " columns, not " +
                                                             std::to_string(COLUMNS)));
        if (header) {
            header = false;
            continue;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

const std::vector<std::vector<tfw::String>>& MyBilling::GetBillingTable() {
    if (loaded_) return table_;
    // Set before the attempt, so a missing or refused file is tried and logged once and not again
    // until Reload.
    loaded_ = true;
    try {
        const tfw::String name = tfw::String::FromUtf8(FILE_NAME);
        if (!tfw::AssetReader::Exist(name)) {
            tfw::Log::Info(tfw::String::FromUtf8(std::string("shop: no product table (") + FILE_NAME + ")"));
            return table_;
        }
        const tfw::ByteArray bytes = tfw::AssetReader::GetData(name);
        table_ = ParseTable(bytes.IsNull() ? std::string_view() : bytes.View());
    } catch (...) {
        tfw::Log::Error(tfw::String(u"shop: the product table is refused"), std::current_exception());
        table_.clear();
    }
    return table_;
}

bool MyBilling::Cancel() {
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) app->SetOrientation(app->GetOrientation());
    // Without application data nothing is saved and the answer is false.
    AppData* data = AppData::Peek();
    return data != nullptr && data->SaveSystem().ok;
}

}  // namespace game
