// Event rows, their scripts, the re-indexing by id and the talk string table.

#include <gtest/gtest.h>

#include "gamedata/GameDataFixture.h"
#include "gamedata/TableException.h"

namespace gamedatatest {
namespace {

using game::EventData;

class EventDataTest : public GameDataTest {};

TEST_F(EventDataTest, RowAndScripts) {
    // Columns are split at tabs, statements at "&" and integers at commas. The "&" at the end
    // leaves an empty second statement, and the trailing carriage return is not taken for a
    // number.
    EventData e(game::TableRow(u"events.txt", 0, u"12\tOpening\t0\t0,2,0,5&1,1,3\t2,10&\r"));
    EXPECT_EQ(e.id_, 12);
    EXPECT_EQ(e.name_, tfw::String("Opening"));
    EXPECT_EQ(e.type_, EventData::TYPE_SYSTEM);
    EXPECT_EQ(e.termsScript_, (game::Script{{0, 2, 0, 5}, {1, 1, 3}}));
    EXPECT_EQ(e.execsScript_, (game::Script{{2, 10}, {}}));
    // An empty column gives no statements at all, unlike the trailing "&" above.
    EXPECT_TRUE(EventData(game::TableRow(u"1\tx\t0\t\t")).termsScript_.empty());
    EXPECT_EQ(EventData::ReadScript(u" 1 , 2 "), (game::Script{{1, 2}}));
    try {
        // The gap between the two commas is an error, not a 0. The message must lead to the spot:
        // table, row, column, statement and integer, all counted from 0.
        EventData(game::TableRow(u"events.txt", 3, u"1\tx\t0\t\t0,,500"));
        ADD_FAILURE();
    } catch (const game::TableException& ex) {
        EXPECT_EQ(ex.Message(),
                  tfw::String("events.txt: row 3, column 4: statement 0, integer 1: an empty text is not a number"));
    }
}

TEST_F(EventDataTest, IndexById) {
    game::RowList<EventData> rows;
    for (const char* line : {"3\ta\t0\t\t", "0\tb\t0\t\t"})
        rows.push_back(std::make_unique<EventData>(game::TableRow(tfw::String(line))));
    game::RowList<EventData> byId = EventData::IndexById(std::move(rows));
    // The size is the highest id plus one: ids 3 and 0 give four places, and the unused 1 and 2
    // hold null, so callers must expect gaps.
    ASSERT_EQ(byId.size(), 4u);
    EXPECT_EQ(byId[0]->name_, tfw::String("b"));
    EXPECT_EQ(byId[1], nullptr);
    EXPECT_EQ(byId[3]->name_, tfw::String("a"));

    // A repeated id, a negative one and one far too high are refused. The list is built anew each
    // time because IndexById takes it over.
    for (const char* second : {"3\tc\t0\t\t", "-1\tc\t0\t\t", "70000\tc\t0\t\t"}) {
        game::RowList<EventData> bad;
        bad.push_back(std::make_unique<EventData>(game::TableRow(u"3\ta\t0\t\t")));
        bad.push_back(std::make_unique<EventData>(game::TableRow(tfw::String(second))));
        EXPECT_THROW(EventData::IndexById(std::move(bad)), game::TableException) << second;
    }
}

TEST_F(EventDataTest, StringTable) {
    EXPECT_TRUE(EventData::StringTable().empty());
    // Trailing blanks and the carriage return are cut, but the empty line keeps its place, so
    // "third" stays at index 2.
    EventData::LoadStringTable(u"first \r\n\nthird");
    EXPECT_EQ(EventData::StringTable(), (std::vector<tfw::String>{u"first", u"", u"third"}));
}

}  // namespace
}  // namespace gamedatatest
