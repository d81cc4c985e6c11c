// The shared table parser: one table of line cases, the file form, id references and the
// progress block of a table.

#include <gtest/gtest.h>


#include "core/ByteArrayOutputStream.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "core/StreamUtil.h"
#include "gamedata/BaseData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameDataFixture.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TableException.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableReferences.h"
#include "gamedata/TableRow.h"

namespace {

using game::Script;
using game::TableException;
using game::TableRow;
using tfw::String;

// Short table texts are fed to the row parser, the table loader, the reference check and the save
// block, and each result or failure message is compared exactly. One list of line cases covers all
// readers, with this type choosing the reader and ReadAs turning its result into text. The later
// tests use a small row type of their own and finish with two real tables loaded from an archive.
// References are noted while rows are built and checked after loading, since tables may point at
// each other.
enum class Read { Text, Int, IntList, TextList, Script };

struct LineCase {
    const char* name;
    const char* line;
    int32_t column;
    Read read;
    // Expected value (as text, joined for lists: "1|2", scripts "1,2|") or the failure message.
    const char* expected;
    // Decides how the expected text is used: as the message of the exception if true, otherwise as
    // the value read.
    bool fails;
};

// The bar goes before each entry except the first, so an empty list gives an empty text.
String Joined(const std::vector<int32_t>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + std::to_string(v[i]);
    return String::FromUtf8(s);
}

// Every reader's result becomes a String, so one loop can compare them all. A failing read throws
// through here to the caller.
String ReadAs(const TableRow& row, int32_t column, Read read) {
    switch (read) {
        case Read::Text: return row.Text(column);
        case Read::Int: return String::FromUtf8(std::to_string(row.Int(column)));
        case Read::IntList: return Joined(row.IntList(column));
        // Brackets make empty entries visible: "a&&b" becomes [a][][b].
        case Read::TextList: {
            std::string s;
            for (const String& t : row.TextList(column)) s += "[" + t.ToUtf8() + "]";
            return String::FromUtf8(s);
        }
        // A bar closes each statement rather than parting them, so an empty last one can be seen:
        // "1,2&" gives "1,2||", two statements with the second empty, while an empty script gives
        // no bar at all.
        case Read::Script: {
            std::string s;
            for (const auto& st : row.ReadScript(column)) {
                for (size_t i = 0; i < st.size(); ++i) s += (i ? "," : "") + std::to_string(st[i]);
                s += "|";
            }
            return String::FromUtf8(s);
        }
    }
    return {};
}

TEST(TableRowTest, LineCases) {
    // The readers treat empty parts differently: an integer list drops them, a text list keeps
    // them, and a script keeps an empty statement but rejects an empty integer inside one. The
    // byte-order mark is a literal of its own because a hex escape would otherwise take the
    // following 0 as one more digit.
    const LineCase cases[] = {
        {"cr before the line end", "4\tname\t12\r", 2, Read::Int, "12", false},
        {"cr after a text column", "4\tname\r", 1, Read::Text, "name", false},
        {"blanks around a number", "0\t 7 ", 1, Read::Int, "7", false},
        {"negative number", "0\t-3", 1, Read::Int, "-3", false},
        {"plus sign", "0\t+5", 1, Read::Int, "5", false},
        {"letters", "0\tabc", 1, Read::Int, "tbl.txt: row 2, column 1: \"abc\" is not a number", true},
        {"byte-order mark shown", "\xEF\xBB\xBF" "0", 0, Read::Int,
         "tbl.txt: row 2, column 0: \"\\uFEFF0\" is not a number", true},
        {"empty number", "0\t\t9", 1, Read::Int, "tbl.txt: row 2, column 1: an empty text is not a number",
         true},
        {"too large", "0\t2147483648", 1, Read::Int,
         "tbl.txt: row 2, column 1: \"2147483648\" is outside the 32-bit range", true},
        {"empty columns are kept", "0\t\tx", 2, Read::Text, "x", false},
        {"short row", "0\t1", 3, Read::Int, "tbl.txt: row 2, column 3: missing: the row has only 2 columns", true},
        {"empty line", "", 0, Read::Int, "tbl.txt: row 2, column 0: missing: the line is empty", true},
        {"list with a doubled separator", "0\t1&&2", 1, Read::IntList, "1|2", false},
        {"list with blanks and a trailing separator", "0\t 3 & 4 &", 1, Read::IntList, "3|4", false},
        {"empty list", "0\t\t1", 1, Read::IntList, "", false},
        {"bad list entry", "0\t1&x", 1, Read::IntList, "tbl.txt: row 2, column 1: list entry 1: \"x\" is not a number",
         true},
        {"text list keeps empty entries", "0\ta&&b", 1, Read::TextList, "[a][][b]", false},
        {"two statements", "0\t0,500&2,10", 1, Read::Script, "0,500|2,10|", false},
        {"blanks inside a script", "0\t 1 , 2 ", 1, Read::Script, "1,2|", false},
        {"trailing statement separator", "0\t1,2&", 1, Read::Script, "1,2||", false},
        {"empty script", "0\t", 1, Read::Script, "", false},
        {"empty integer inside a statement", "0\t1,,2", 1, Read::Script,
         "tbl.txt: row 2, column 1: statement 0, integer 1: an empty text is not a number", true},
        {"bad integer in a later statement", "0\t1&3,z", 1, Read::Script,
         "tbl.txt: row 2, column 1: statement 1, integer 1: \"z\" is not a number", true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row number is handed in and not counted, which is why each message says row 2 for a
        // single line.
        TableRow row(u"tbl.txt", 2, String(c.line));
        if (c.fails) {
            try {
                ReadAs(row, c.column, c.read);
                ADD_FAILURE() << "no failure";
            } catch (const TableException& e) {
                EXPECT_EQ(e.Message(), String(c.expected));
                // Table, row and column are also carried as separate values, so a caller need not
                // take the message apart.
                EXPECT_EQ(e.Table(), String("tbl.txt"));
                EXPECT_EQ(e.Row(), 2);
                EXPECT_EQ(e.Column(), c.column);
            }
        } else {
            EXPECT_EQ(ReadAs(row, c.column, c.read), String(c.expected));
        }
    }
}

TEST(TableRowTest, RequireAndRowWithoutTable) {
    TableRow row(u"tbl.txt", 5, u"1\t2");
    EXPECT_NO_THROW(row.Require(2));
    try {
        // A failure about the length of the whole row belongs to no column, so the column is -1
        // and the message leaves it out.
        row.Require(41);
        ADD_FAILURE();
    } catch (const TableException& e) {
        EXPECT_EQ(e.Message(), String("tbl.txt: row 5: the row has 2 columns, 41 are needed"));
        EXPECT_EQ(e.Column(), -1);
    }
    try {
        // A row built from text alone has no table name or row number, and the message then starts
        // at the column.
        TableRow(u"a\tb").Int(1);
        ADD_FAILURE();
    } catch (const TableException& e) {
        EXPECT_EQ(e.Message(), String("column 1: \"b\" is not a number"));
    }
    EXPECT_TRUE(TableRow::ParseScript(String()).empty());
}

// A small row class in the shape every table's row takes.
struct Sample : game::BaseData {
    // Columns are read in order, so a short row fails at the first one missing. The true passed to
    // Ref goes with a column that may hold -1 for none; RefList notes every entry of its list.
    explicit Sample(const TableRow& r) {
        id_ = r.Int(0);
        chip_ = r.Ref(1, u"chips.txt", true);
        kinds_ = r.RefList(2, u"kinds.txt");
        flag_ = r.Int(3);
    }
    // Both directions pass the same second argument, so reading follows the layout that was
    // written.
    void Serialize(tfw::OutputStream& out) const { WriteProgress(out, true); }
    void Deserialize(tfw::InputStream& in) { ReadProgress(in, true); }
    int32_t chip_ = 0;
    std::vector<int32_t> kinds_;
};

std::vector<String> Lines(const char* text) {
    std::string s(text);
    // The span points into the local string, which is enough because the lines come back as
    // strings of their own.
    return game::SplitTableText(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

TEST(TableRowTest, TableFileAndReferences) {
    game::TableReferences refs;
    // Row 0 points at no chip and at kinds 0 and 1, row 1 at chip 3 and no kinds. The first line
    // ends with a carriage return and a line feed, and its last column must still read as 2.
    auto rows = game::LoadTable<Sample>(u"s.txt", Lines("0\t-1\t0&1\t2\r\n1\t3\t\t0"), &refs);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->flag_, 2);
    EXPECT_EQ(rows[1]->chip_, 3);
    EXPECT_EQ(refs.All().size(), 4u);  // -1 and two list entries of row 0, 3 of row 1

    // Counts are one more than the highest valid id: chip 3 needs 4 rows, kinds 0 and 1 need 2.
    // The noted -1 passes whatever the count.
    EXPECT_NO_THROW(refs.Check({{u"chips.txt", 4}, {u"kinds.txt", 2}}));
    struct RefCase {
        std::map<String, int32_t> counts;
        const char* message;
    };
    // One count too low is enough to fail, and the message leads back to the row and column, and
    // for a list to the entry. A table missing from the counts has no valid ids, so even id 0
    // fails.
    const RefCase bad[] = {
        {{{u"chips.txt", 3}, {u"kinds.txt", 2}}, "s.txt: row 1, column 1: id 3 names no row of chips.txt (-1 for none)"},
        {{{u"chips.txt", 4}, {u"kinds.txt", 1}},
         "s.txt: row 0, column 2: id 1 (entry 1 of the list) names no row of kinds.txt"},
        {{{u"chips.txt", 4}}, "s.txt: row 0, column 2: id 0 (entry 0 of the list) names no row of kinds.txt"},
    };
    for (const RefCase& c : bad) {
        try {
            refs.Check(c.counts);
            ADD_FAILURE() << c.message;
        } catch (const TableException& e) {
            EXPECT_EQ(e.Message(), String(c.message));
        }
    }

    struct FileCase {
        const char* text;
        const char* message;
    };
    // An empty last line gets a message of its own about the line break, while an empty line in
    // the middle fails as a missing column 0. Ids must equal the line's position by default, so 2
    // on the second line is refused.
    const FileCase files[] = {
        {"0\t-1\t\t0\n", "s.txt: row 1: the last line is empty: the file ends with a line break"},
        {"0\t-1\t\t0\n\n1\t-1\t\t0", "s.txt: row 1, column 0: missing: the line is empty"},
        {"0\t-1\t\t0\n2\t-1\t\t0", "s.txt: row 1, column 0: id 2 differs from the row's position 1"},
        {"0\t-1", "s.txt: row 0, column 2: missing: the row has only 2 columns"},
    };
    for (const FileCase& c : files) {
        try {
            game::LoadTable<Sample>(u"s.txt", Lines(c.text), nullptr);
            ADD_FAILURE() << c.message;
        } catch (const TableException& e) {
            EXPECT_EQ(e.Message(), String(c.message));
        }
    }
    // Ids need not follow the line order in a table re-indexed by id.
    EXPECT_NO_THROW(game::LoadTable<Sample>(u"e.txt", Lines("7\t-1\t\t0"), nullptr, game::TableIds::Free));
}

TEST(TableRowTest, ProgressBlockNeedsTheSameRowCount) {
    auto rows = game::LoadTable<Sample>(u"s.txt", Lines("0\t-1\t\t0\n1\t-1\t\t0"), nullptr);
    rows[0]->state_ = 1;
    rows[0]->stateCnt_ = 70000;
    rows[1]->state_ = 40000;  // beyond 16 bits: held at 32,767
    rows[1]->new_ = true;
    tfw::ByteArray block = game::SerializeRows(rows);
    // Each row takes 7 bytes, high byte first: two for the state, four for the counter and one for
    // the mark. 70000 is 0x00011170, hence 0, 1, 0x11, 0x70. The state 40000 is stored as 0x7FFF.
    // No row count is stored, so a table of another size is noticed by the length alone.
    EXPECT_EQ(block, tfw::ByteArray({0, 1, 0, 1, 0x11, 0x70, 0, 0x7F, 0xFF, 0, 0, 0, 0, 1}));

    auto fresh = game::LoadTable<Sample>(u"s.txt", Lines("0\t-1\t\t0\n1\t-1\t\t0"), nullptr);
    game::DeserializeRows(fresh, block.Span(), u"s.txt");
    EXPECT_EQ(fresh[0]->stateCnt_, 70000);
    // The state was limited when it was written, so 40000 does not come back.
    EXPECT_EQ(fresh[1]->state_, 32767);
    EXPECT_TRUE(fresh[1]->new_);

    // A save from a table of another size fails and leaves the rows as they were.
    auto three = game::LoadTable<Sample>(u"s.txt", Lines("0\t-1\t\t0\n1\t-1\t\t0\n2\t-1\t\t0"), nullptr);
    // Three rows need 21 bytes and the block has 14. The first row's data is there, yet its state
    // must stay 0, so nothing may be applied before the whole block has been found to fit.
    EXPECT_THROW(game::DeserializeRows(three, block.Span(), u"s.txt"), TableException);
    EXPECT_EQ(three[0]->state_, 0);
    auto one = game::LoadTable<Sample>(u"s.txt", Lines("0\t-1\t\t0"), nullptr);
    try {
        game::DeserializeRows(one, block.Span(), u"s.txt");
        ADD_FAILURE();
    } catch (const TableException& e) {
        EXPECT_EQ(e.Message(), String("s.txt: save block has 7 bytes after the last of the table's 1 rows"));
    }
    // Here the only row could be read in full and the surplus is found after it; the row must
    // still be unchanged.
    EXPECT_EQ(one[0]->state_, 0);
}

TEST(BaseDataTest, CheckAndStateRules) {
    game::BaseData d;
    // 6 is the bits 4 and 2: asking for 2 succeeds, for 1 fails, and asking for no bit at all is
    // false.
    d.flag_ = 6;
    EXPECT_FALSE(d.Check(0));
    EXPECT_TRUE(d.Check(2));
    EXPECT_FALSE(d.Check(1));

    using R = game::BaseData::NewRule;
    struct Case {
        R rule;
        int32_t from, to;
        bool markBefore, markAfter;
    };
    // LeavingZero marks a row when it goes from 0 to another state, ZeroToOne only on exactly that
    // step, and IntoOne on reaching 1 from a different state. Going from 1 to 1 sets no mark, but
    // a mark already there is kept.
    const Case cases[] = {
        {R::LeavingZero, 0, 2, false, true}, {R::LeavingZero, 1, 2, false, false},
        {R::ZeroToOne, 0, 1, false, true},   {R::ZeroToOne, 0, 2, false, false},
        {R::ZeroToOne, 2, 1, false, false},  {R::IntoOne, 0, 2, false, false},
        {R::IntoOne, 2, 1, false, true},     {R::IntoOne, 1, 1, false, false},
        {R::IntoOne, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        game::BaseData row;
        row.state_ = c.from;
        // A value other than 0 shows that the counter is reset on every change, even from 1 to 1.
        row.stateCnt_ = 9;
        row.new_ = c.markBefore;
        row.ChangeStateBy(c.to, c.rule);
        EXPECT_EQ(row.state_, c.to);
        EXPECT_EQ(row.stateCnt_, 0);
        EXPECT_EQ(row.new_, c.markAfter) << static_cast<int>(c.rule) << " " << c.from << "->" << c.to;
    }
    EXPECT_EQ(game::BaseData::ClampShort(-40000), -32768);
    EXPECT_EQ(game::BaseData::ClampShort(1234), 1234);
}

}  // namespace

namespace {

TEST(GameTablesTest, BindingIsScoped) {
    game::RowList<Sample> rows;
    // Without a table a real id is an error, but -1 means no row and gives null before the table
    // matters, as the next check shows.
    EXPECT_THROW(game::TableRowAt(static_cast<game::RowList<Sample>*>(nullptr), 0, "s.txt"),
                 tfw::InvalidOperationException);
    EXPECT_EQ(game::TableRowAt(static_cast<game::RowList<Sample>*>(nullptr), -1, "s.txt"), nullptr);
    rows.push_back(std::make_unique<Sample>(TableRow(u"0\t-1\t\t0")));
    EXPECT_EQ(game::TableRowAt(&rows, 0, "s.txt"), rows[0].get());
    try {
        game::TableRowAt(&rows, 1, "s.txt");
        ADD_FAILURE();
    } catch (const tfw::IndexOutOfRangeException& e) {
        EXPECT_EQ(e.Message(), String("s.txt: no row 1 (1 rows)"));
    }
    {
        game::GameTables t;
        t.hscData_ = reinterpret_cast<game::RowList<game::HscData>*>(&rows);
        // The tables are current only until this block ends. They are declared before the scope,
        // so the binding is undone while they still exist.
        game::ScopedGameTables scope(t);
        EXPECT_NE(game::GameTables::Current().hscData_, nullptr);
    }
    EXPECT_EQ(game::GameTables::Current().hscData_, nullptr);
}

}  // namespace


namespace {

// The loader's way: tables from an archive, built aside, references checked against them.
TEST(TableLoadTest, FromAnArchiveWithReferencesChecked) {
    auto bytes = [](const String& text) {
        std::string s = text.ToUtf8();
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    // Chip 0 refers to kind 1, which exists. Kind 0 refers to chip 0, but kind 1 refers to chip 1,
    // and there is only one chip.
    const String chip = gamedatatest::ChipLine(0, {{14, "1"}});
    const String kinds = gamedatatest::KindLine(0, {{15, "0"}}) + u"\n" + gamedatatest::KindLine(1, {{15, "1"}});
    tfw::JarWriter writer;
    writer.Add(u"mapchip_main.txt", bytes(chip));
    writer.Add(u"tenantData.txt", bytes(kinds));
    // The inflater is given a view of these bytes, so the archive is kept in a variable that lives
    // as long as it does.
    const tfw::ByteArray archive = writer.ToByteArray();
    tfw::JarInflater jar(archive.Span());

    // Both tables note their references in the same list. The chips are loaded first and refer to
    // kinds not yet loaded, so nothing can be checked until both are there.
    game::TableReferences refs;
    auto chips = game::LoadTable<game::MapchipData>(game::MapchipData::TABLE,
                                                    game::LoadTableLines(jar, game::MapchipData::TABLE), &refs);
    auto kindRows = game::LoadTable<game::BaseGameData>(game::BaseGameData::TABLE,
                                                        game::LoadTableLines(jar, game::BaseGameData::TABLE), &refs);
    // These tables are filled without being made current, so a load that fails its check would
    // leave the bound ones alone.
    game::GameTables aside;
    aside.mapchipData_ = &chips;
    aside.baseGameData_ = &kindRows;
    // The check accepts a question about table and id in place of row counts, which lets the new
    // tables answer for themselves.
    auto has = [&aside](const String& table, int32_t id) { return aside.Has(table, id); };
    try {
        refs.Check(has);
        ADD_FAILURE();
    } catch (const TableException& e) {
        EXPECT_EQ(e.Message(),
                  String("tenantData.txt: row 1, column 15: id 1 names no row of mapchip_main.txt (-1 for none)"));
    }
    kindRows[1]->mapchipDataId_ = 0;
    // The notes hold the ids as they were read, so changing the row does not alter them; they are
    // dropped instead.
    refs.Clear();
    EXPECT_TRUE(aside.Has(u"tenantData.txt", 1));
    // A table that was not set has no rows, so even id 0 is unknown.
    EXPECT_FALSE(aside.Has(u"item.txt", 0));
    try {
        // A file absent from the archive fails with its name alone, as there is no row or column
        // to point at.
        game::LoadTableLines(jar, u"item.txt");
        ADD_FAILURE();
    } catch (const TableException& e) {
        EXPECT_EQ(e.Message(), String("item.txt: the file is missing from the archive"));
    }
}

}  // namespace
