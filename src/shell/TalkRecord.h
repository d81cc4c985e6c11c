#pragma once
// The one layout of every record of the talk table ("talk.txt"), first or continuing alike: the
// record's name, the speaker kind, the speaker index, the record the talk continues with (-1 for
// none), then the pages, one field each, all separated by TAB. The boot refuses a table whose
// records do not keep it, so the talk window never shows a speaker or index field as a page.

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace game {

struct TalkRecord {
    static constexpr int32_t FIELD_NAME = 0, FIELD_KIND = 1, FIELD_INDEX = 2, FIELD_NEXT = 3, FIELD_PAGES = 4;
    /// Speaker kinds: a fixed character, a guest or clerk, a tournament's maker, a tournament.
    static constexpr int32_t KIND_SPCHARA = 0, KIND_CHARA = 1, KIND_MAKER = 2, KIND_TM = 3;
    /// The fixed characters' indices: -1 the secretary up to 4.
    static constexpr int32_t SPCHARA_MIN = -1, SPCHARA_MAX = 4;

    tfw::String name;
    int32_t kind = KIND_SPCHARA;
    int32_t index = -1;
    int32_t next = -1;
    std::vector<tfw::String> pages;

    /// The record's fields (a record split at TAB) read by the layout; FormatException when a
    /// field before the pages is missing or is not a number.
    static TalkRecord Read(const std::vector<tfw::String>& fields);
    /// Checks every record of a loaded table: the fields of the layout with at least one page, a
    /// known speaker kind, a speaker of its kind's table (the guest and tournament counts given;
    /// -1 for no one), and a continuation that is a record of the table and never comes back
    /// round. Throws FormatException naming the first bad record.
    static void CheckTable(const std::vector<tfw::String>& records, int32_t guests, int32_t tournaments);
};

}  // namespace game
