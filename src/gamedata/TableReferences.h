#pragma once
// Ids that one table's rows hold of another table's rows, collected while the rows are read and
// checked once every table is loaded, so no index that names no row reaches the game.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/String.h"

namespace game {

class TableReferences {
public:
    struct Reference {
        tfw::String table;   // table of the row that holds the id
        int32_t row;         // that row
        int32_t column;      // the column the id stands in
        int32_t element;     // position in an id list; -1 for a single id
        int32_t value;       // the id
        tfw::String target;  // table the id names a row of
        bool allowNone;      // -1 means "none" and is accepted
    };

    /// Notes one id; nothing is checked yet.
    void Add(Reference reference);

    /// Checks every id against the loaded tables: `exists(target, id)` tells whether the target
    /// table is loaded and has a row of that id. Throws TableException for the first id that
    /// names no row, naming the referring table, row and column.
    void Check(const std::function<bool(const tfw::String& target, int32_t id)>& exists) const;
    /// The same for tables whose ids are their row positions: `rowCounts` maps a table file name
    /// to its number of rows; a target missing from the map fails.
    void Check(const std::map<tfw::String, int32_t>& rowCounts) const;

    const std::vector<Reference>& All() const noexcept { return references_; }
    void Clear() noexcept { references_.clear(); }

private:
    std::vector<Reference> references_;
};

}  // namespace game
