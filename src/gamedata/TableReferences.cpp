/*
 * Collects ids while rows are read and tests them later in the order they were added, stopping at
 * the first that names no row.
 */
#include "gamedata/TableReferences.h"

#include <string>

#include "gamedata/TableException.h"

namespace game {

using tfw::String;

void TableReferences::Add(Reference reference) { references_.push_back(std::move(reference)); }

void TableReferences::Check(const std::function<bool(const String&, int32_t)>& exists) const {
    for (const Reference& r : references_) {
        // Where none is not allowed, -1 goes on to the exists test like any other id.
        if (r.allowNone && r.value == -1) continue;
        if (exists(r.target, r.value)) continue;
        std::string what = "id " + std::to_string(r.value);
        if (r.element >= 0) what += " (entry " + std::to_string(r.element) + " of the list)";
        what += " names no row of " + r.target.ToUtf8();
        if (r.allowNone) what += " (-1 for none)";
        throw TableException(r.table, r.row, r.column, String::FromUtf8(what));
    }
}

void TableReferences::Check(const std::map<String, int32_t>& rowCounts) const {
    Check([&rowCounts](const String& target, int32_t id) {
        auto it = rowCounts.find(target);
        // A count of 5 accepts ids 0 to 4; a table absent from the map accepts none.
        return it != rowCounts.end() && id >= 0 && id < it->second;
    });
}

}  // namespace game
