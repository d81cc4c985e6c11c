/*
 * Splits talk records into fields and pages, and refuses a table whose talks could not be followed
 * to an end. CheckTable has Read parse each record, tests the values and keeps only the
 * continuation links; a second pass then walks those links looking for circles. A bad record ends
 * in a FormatException, which CheckTable starts with the record's number, counted from 0.
 */
#include "shell/TalkRecord.h"

#include <string>

#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/StringUtil.h"

namespace game {

using tfw::String;

namespace {

[[noreturn]] void Fail(size_t record, const std::string& why) {
    throw tfw::FormatException(String::FromUtf8("record " + std::to_string(record) + ": " + why));
}

// A field index past the end and a text that does not parse both end in the same message, which
// names the field by `what`.
int32_t Number(const std::vector<String>& fields, int32_t at, const char* what) {
    try {
        return tfw::JInteger::ParseInt(fields.at(static_cast<size_t>(at)));
    } catch (...) {
        throw tfw::FormatException(String::FromUtf8(std::string("the ") + what + " is not a number"));
    }
}

}  // namespace

// Exactly four fields are enough here and leave `pages` empty; it is CheckTable that insists on a
// page.
TalkRecord TalkRecord::Read(const std::vector<String>& fields) {
    if (fields.size() < static_cast<size_t>(FIELD_PAGES)) {
        throw tfw::FormatException(
            String::FromUtf8("a talk record is a name, a speaker kind, a speaker index and the next record "
                             "before its pages; it has " +
                             std::to_string(fields.size()) + " fields"));
    }
    TalkRecord r;
    r.name = fields[FIELD_NAME];
    r.kind = Number(fields, FIELD_KIND, "speaker kind");
    r.index = Number(fields, FIELD_INDEX, "speaker index");
    r.next = Number(fields, FIELD_NEXT, "next record");
    r.pages.assign(fields.begin() + FIELD_PAGES, fields.end());
    return r;
}

void TalkRecord::CheckTable(const std::vector<String>& records, int32_t guests, int32_t tournaments) {
    std::vector<int32_t> next(records.size(), -1);
    for (size_t i = 0; i < records.size(); ++i) {
        TalkRecord r;
        try {
            r = Read(tfw::util::StringUtil::Split(records[i], String(u"\t")));
        } catch (const tfw::Exception& e) {
            // Read does not know which row it was given, so its message is thrown again with the
            // row in front.
            Fail(i, e.Message().ToUtf8());
        }
        if (r.pages.empty()) Fail(i, "a talk record needs at least one page");
        if (r.kind == KIND_SPCHARA) {
            if (r.index < SPCHARA_MIN || r.index > SPCHARA_MAX)
                Fail(i,
                     "speaker " + std::to_string(r.index) + " is not one of the fixed characters (-1 to 4)");
        } else if (r.kind == KIND_CHARA || r.kind == KIND_MAKER || r.kind == KIND_TM) {
            // Makers and tournaments are both checked against the tournament count. With a count
            // of 0 only -1 passes.
            const bool guest = r.kind == KIND_CHARA;
            const int32_t count = guest ? guests : tournaments;
            if (r.index < -1 || r.index >= count)
                Fail(i, "speaker " + std::to_string(r.index) + " is not a row of the " +
                            (guest ? "guest" : "tournament") + " table (" + std::to_string(count) + " rows)");
        } else {
            Fail(i, "speaker kind " + std::to_string(r.kind) + " is not 0 to 3");
        }
        // The walk below uses these links as indices without checking them again, so every link
        // must pass here first.
        if (r.next < -1 || r.next >= static_cast<int32_t>(records.size()))
            Fail(i, "the next record " + std::to_string(r.next) + " is not in the table");
        next[i] = r.next;
    }
    // A talk that came back round would never close.
    for (size_t i = 0; i < next.size(); ++i) {
        size_t steps = 0;
        for (int32_t at = next[i]; at != -1; at = next[static_cast<size_t>(at)]) {
            // The step limit catches a circle that does not include the start. With links 0 to 1,
            // 1 to 2 and 2 to 1, a walk from 0 never meets 0 again, but its fourth step exceeds
            // the table's 3 records.
            if (at == static_cast<int32_t>(i) || ++steps > next.size())
                Fail(i, "the talk continues in a circle");
        }
    }
}

}  // namespace game
