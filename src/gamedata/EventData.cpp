/*
 * Fills event rows from their columns and rearranges a loaded list so that an event's id is also
 * its position. The lines split by LoadStringTable go into one static table, and each call
 * replaces the earlier lines.
 */
#include "gamedata/EventData.h"

#include <algorithm>
#include <string>

#include "core/StringUtil.h"
#include "gamedata/TableException.h"

namespace game {

void EventData::Load(const TableRow& row) {
    id_ = row.Int(0);
    name_ = row.Text(1);
    type_ = row.Int(2);
    termsScript_ = row.ReadScript(3);
    execsScript_ = row.ReadScript(4);
}

RowList<EventData> EventData::IndexById(RowList<EventData> rows) {
    int32_t largest = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t id = rows[i]->id_;
        // Checked before the list is sized, so a stray id can ask for at most 65,536 slots.
        if (id < 0 || id > MAX_ID) {
            throw TableException(TABLE, static_cast<int32_t>(i), 0,
                                 tfw::String::FromUtf8("event id " + std::to_string(id) + " is outside 0 to " +
                                                       std::to_string(MAX_ID)));
        }
        largest = std::max(largest, id);
    }
    // Ids 0, 2 and 5 give six slots with 1, 3 and 4 null; with no rows, largest stays -1 and the
    // list is empty.
    RowList<EventData> byId(static_cast<size_t>(largest + 1));
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& slot = byId[static_cast<size_t>(rows[i]->id_)];
        if (slot) {
            throw TableException(TABLE, static_cast<int32_t>(i), 0,
                                 tfw::String::FromUtf8("event id " + std::to_string(rows[i]->id_) +
                                                       " is used by an earlier row too"));
        }
        slot = std::move(rows[i]);
    }
    return byId;
}

void EventData::LoadStringTable(const tfw::String& text) {
    stringTable_ = tfw::util::StringUtil::Split(text, u"\n");
}

}  // namespace game
