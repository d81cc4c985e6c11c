// The content pack: the real sources build byte-identically and validate clean; broken copies of
// its tables, maps and packs fail with the table, row and column named; the source forms.
#include "Art.h"
#include "Content.h"
#include "host/PngCodec.h"
#include "host/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Two levels up from this program's test folder lies the root of the tree, and the sources sit in
// content/game below it. Since the macro stands for a call, the path is worked out when the
// program starts, before the first test asks for it.
const fs::path kSource = fs::path(ARCADE_TEST_DIR) / ".." / ".." / "content" / "game";

// Built once: the builds are pure functions of the sources.
const content::Built& Pack() {
    // A local static is built on the first call and then shared, so whichever test runs first pays
    // for the build. It is const: a test that wants something broken takes its own copy. If the
    // build throws, the static stays unset and the next call tries again.
    static const content::Built built = content::Build(kSource, {});
    return built;
}

std::string Text(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}
std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Replaces line `row` (from 1) of a table with `line`.
void SetRow(content::Files& xls, const std::string& table, size_t row, const std::string& line) {
    // Works on a text copy of the table and stores the result back as bytes. The row has to exist:
    // the search steps over row - 1 line breaks and has no check for running out of them. Row 2 of
    // "a\nb\nc" steps over one break and starts at b.
    std::string text = Text(xls.at(table));
    size_t start = 0;
    for (size_t i = 1; i < row; ++i)
        start = text.find('\n', start) + 1;
    const size_t end = text.find('\n', start);
    // The last row has no line break after it, so its end is npos and the replacement runs to the
    // end of the text. The line break after an inner row lies outside the replaced span, so the
    // number of rows stays the same.
    text.replace(start, end == std::string::npos ? std::string::npos : end - start, line);
    xls[table] = Bytes(text);
}
std::string Row(const content::Files& xls, const std::string& table, size_t row) {
    const std::string text = Text(xls.at(table));
    size_t start = 0;
    for (size_t i = 1; i < row; ++i)
        start = text.find('\n', start) + 1;
    // On the last row find gives npos; the count is then far larger than what remains, and substr
    // stops at the end of the text.
    return text.substr(start, text.find('\n', start) - start);
}
// Returns the line with one tab-separated field replaced. Columns count from 0, as in the
// validator's messages, while rows count from 1. Column("a\tb\tc", 1, "X") gives "a\tX\tc". A
// column past the last one leaves the line as it was.
std::string Column(const std::string& line, size_t column, const std::string& value) {
    std::string out;
    size_t start = 0, c = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        // The tab goes before each field but the first, so empty fields, one after a final tab
        // included, come out again and the number of columns does not change.
        out += (c ? "\t" : "") + (c == column ? value : line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
        ++c;
    }
    return out;
}

// Looks for a part of a message, not the whole, so a test can name just the place or just the
// reason.
bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(what) != std::string::npos; });
}

}  // namespace

TEST(ContentTest, ThePackBuildsTheSameBytesAndValidatesClean) {
    const content::Built& built = Pack();
    // Compared with an empty list instead of asking for empty(), so that a failure prints the
    // problems themselves.
    EXPECT_EQ(content::Validate(built.xls, built.maps, built.packs), std::vector<std::string>{});
    // A second, separate build: the shared one compared with itself would prove nothing about
    // repeatable output.
    const content::Built again = content::Build(kSource, {});
    EXPECT_EQ(again.outputs, built.outputs);
    for (const char* file :
         {"Data/xls.dat", "Data/map.dat", "Data/common.dat", "Data/image.dat", "Data/sound.dat",
          "Data/load.dat", "Data/title.dat", "Data/system.dat", "Data/clerk.dat", "Data/sound/bgm_main.ogg"})
        EXPECT_TRUE(built.outputs.count(file)) << file;
    // Table files as the game reads them: no header, no comment, no line end after the last row.
    const std::string tenants = Text(built.xls.at("tenantData.txt"));
    // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
    // text begins with row 0. A header or a comment left in front would fail it.
    EXPECT_EQ(tenants.rfind("0\t", 0), 0u);
    EXPECT_NE(tenants.back(), '\n');
}

// Every case starts from the good tables, makes one slip and asks for the message that names it.
// Rows in the messages count from 1 and columns from 0.
TEST(ContentTest, BrokenTablesAreNamedByTableRowAndColumn) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; all they change
        // comes in through the argument.
        void (*breakIt)(content::Files&);
        const char* expected;
    };
    // In events.txt, & parts one action from the next and commas part an action's number from its
    // arguments: "0,100&4,77" is action 0 with 100, then action 4 with 77, and the complaint must
    // pick out the second. In the translation case row 3 repeats row 1 exactly and may stay; row 4
    // gives the same text another English and is the one named.
    const Case cases[] = {
        {"a trailing line break", [](content::Files& x) { x["tenantData.txt"].push_back('\n'); },
         "tenantData.txt: ends with a line break"},
        {"a blank line", [](content::Files& x) { SetRow(x, "hscData.txt", 2, ""); }, "hscData.txt row 2"},
        {"a missing column",
         [](content::Files& x) {
             // Cutting at the last tab drops the seventh field. Six are left, numbered 0 to 5, so
             // the message points at column 6, the first one missing.
             std::string r = Row(x, "hscData.txt", 3);
             SetRow(x, "hscData.txt", 3, r.substr(0, r.rfind('\t')));
         },
         "hscData.txt row 3 column 6: 6 columns, the table has 7"},
        {"a reference to no row",
         [](content::Files& x) {
             SetRow(x, "guestData.txt", 5, Column(Row(x, "guestData.txt", 5), 6, "99"));
         },
         "guestData.txt row 5 column 6: 99 names no row of generationData.txt"},
        {"a reference in a list",
         [](content::Files& x) {
             // A list is checked entry by entry: the message has to name 300, not the whole field
             // "3&300".
             SetRow(x, "spCornerData.txt", 1, Column(Row(x, "spCornerData.txt", 1), 2, "3&300"));
         },
         "spCornerData.txt row 1 column 2: 300 names no row of tenantData.txt"},
        {"a number that is not one",
         [](content::Files& x) { SetRow(x, "item.txt", 2, Column(Row(x, "item.txt", 2), 10, "abc")); },
         "item.txt row 2 column 10: 'abc' is not a number"},
        {"an id off its line",
         [](content::Files& x) {
             // Ids in this table go with their lines, so a 7 on the second line is refused even
             // though it is a proper number.
             SetRow(x, "battleChara.txt", 2, Column(Row(x, "battleChara.txt", 2), 0, "7"));
         },
         "battleChara.txt row 2 column 0: id 7"},
        {"a talk that is not there",
         [](content::Files& x) { SetRow(x, "events.txt", 1, Column(Row(x, "events.txt", 1), 4, "2,9999")); },
         "events.txt row 1 column 4: action 2: talk 9999 is not in talk.txt"},
        {"a notice that is not there",
         [](content::Files& x) { SetRow(x, "events.txt", 1, Column(Row(x, "events.txt", 1), 4, "5,500")); },
         "events.txt row 1 column 4: action 5: notice 500 is not in evtmsgs.txt"},
        {"a news record that is not there",
         [](content::Files& x) { SetRow(x, "events.txt", 2, Column(Row(x, "events.txt", 2), 4, "0,100&4,77")); },
         "events.txt row 2 column 4: action 4: news 77 is not in news.txt"},
        {"a guest that is not there",
         [](content::Files& x) { SetRow(x, "events.txt", 3, Column(Row(x, "events.txt", 3), 4, "10,400")); },
         "events.txt row 3 column 4: action 10: row 400 is not in guestData.txt"},
        {"a befriending gift of no item",
         [](content::Files& x) { SetRow(x, "events.txt", 3, Column(Row(x, "events.txt", 3), 4, "32,900,2")); },
         "action 32: row 900 is not in item.txt"},
        {"an action short of its arguments",
         [](content::Files& x) { SetRow(x, "events.txt", 3, Column(Row(x, "events.txt", 3), 4, "11,2")); },
         "events.txt row 3 column 4: action 11 needs 2 arguments"},
        {"a talk's speaker outside the guests",
         [](content::Files& x) { SetRow(x, "events.txt", 3, Column(Row(x, "events.txt", 3), 4, "3,0,1,300")); },
         "action 3: speaker 300 is not in guestData.txt"},
        {"a term naming no event",
         [](content::Files& x) { SetRow(x, "events.txt", 3, Column(Row(x, "events.txt", 3), 3, "0,2,6000,1,1")); },
         "events.txt row 3 column 3: condition 2: event 6000 is not in events.txt"},
        {"a tournament's term naming no machine",
         [](content::Files& x) { SetRow(x, "tm.txt", 1, Column(Row(x, "tm.txt", 1), 16, "0,19,999")); },
         "tm.txt row 1 column 16: condition 19: row 999 is not in tenantData.txt"},
        {"a rank-up term of no kind",
         [](content::Files& x) { SetRow(x, "rankUpTerm.txt", 2, Column(Row(x, "rankUpTerm.txt", 2), 2, "0&1&2&40")); },
         "rankUpTerm.txt row 2 column 2: term kind 40"},
        {"a rank-up term placing no machine",
         [](content::Files& x) {
             // Both edits must land in the same row, so the second Column works on the result of
             // the first. The two lists are read side by side: the first term kind, 3, goes with
             // the first value, 5000, and that value is looked up in tenantData.txt.
             std::string r = Column(Row(x, "rankUpTerm.txt", 2), 2, "3&1&2&4");
             SetRow(x, "rankUpTerm.txt", 2, Column(r, 3, "5000&5&6&300"));
         },
         "rankUpTerm.txt row 2 column 3: 5000 names no row of tenantData.txt"},
        {"a text translated twice apart",
         [](content::Files& x) { x["text.txt"] = Bytes("はい\tYes\nいいえ\tNo\nはい\tYes\nはい\tSure"); },
         "text.txt row 4 column 1: 'はい' has another translation on row 1"},
        {"a manual short of the hint pages",
         [](content::Files& x) { x["manual.txt"] = Bytes("a\nb|c\nd"); },
         "manual.txt: 2 pages, the hint pages run to page 29"},
        {"a missing event the game runs",
         [](content::Files& x) { SetRow(x, "events.txt", 8, Column(Row(x, "events.txt", 8), 0, "190")); },
         "no row for event 7"},
        {"a missing table", [](content::Files& x) { x.erase("item.txt"); }, "item.txt: missing"},
        {"a news record without its text", [](content::Files& x) { x["news.txt"] = Bytes("1\ttitle"); },
         "news.txt row 1"},
        {"a talk record without its pages",
         [](content::Files& x) { x["talk.txt"] = Bytes("hello\t0\t-1\t-1"); }, "talk.txt row 1: record 0"},
        {"a talk speaker outside its table",
         [](content::Files& x) { x["talk.txt"] = Bytes("hello\t1\t999\t-1\tpage"); },
         "talk.txt row 1 column 2"},
        {"a talk that comes back round",
         [](content::Files& x) { x["talk.txt"] = Bytes("a\t0\t-1\t1\tone|b\t0\t-1\t0\ttwo"); },
         "record 0: the talk continues in a circle"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one slip cannot show up in the next case's problems.
        content::Files xls = Pack().xls;
        c.breakIt(xls);
        // The maps and packs stay as built; the slip in the tables is the one thing that differs
        // from the pack that validates clean.
        const auto problems = content::Validate(xls, Pack().maps, Pack().packs);
        // One slip can lead to further complaints, so the expected text may stand anywhere in the
        // list. The failure text shows the first problem as a hint.
        EXPECT_TRUE(Mentions(problems, c.expected))
            << c.what << ": expected '" << c.expected
            << "', got: " << (problems.empty() ? "nothing" : problems[0]);
    }
}

// The same method for pictures, sounds and maps: each block copies the good pack, breaks one thing
// and leaves the other arguments of Validate as built.
TEST(ContentTest, MissingPicturesFramesAndBrokenMapsAreFound) {
    {
        auto packs = Pack().packs;
        packs.at("common").images.erase(103);
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, Pack().maps, packs), "common.dat: no image 103"));
    }
    {
        auto packs = Pack().packs;
        packs.at("sound").sounds.erase(26);
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, Pack().maps, packs), "sound.dat: no sound 26"));
    }
    {
        // The game view's controls picture at a size the view's table does not cut from.
        auto packs = Pack().packs;
        // Just the size noted in the index changes, not the picture, so the check has to compare
        // that noted size with what the game view needs.
        packs.at("system").imageSizes.at(3) = {64, 64};
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, Pack().maps, packs),
                             "system.dat: image 3 (buttoneffect.png) must be 128 wide"));
    }
    {
        auto packs = Pack().packs;
        // The bad frame is added after the pack's own keys, which stay as they are, so the check
        // must reach the end of the list to find it.
        packs.at("human").keys.push_back({0, 0, 0, 250, 0, 16, 24});
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, Pack().maps, packs),
                             "set 0 frame 0 cuts outside image 0"));
    }
    {
        auto packs = Pack().packs;
        // The picture goes missing from the pack but the complaint names the table: row 24 of
        // mapchip_main.txt still asks for image 23, and that row is where a maintainer would look.
        packs.at("image").images.erase(23);
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, Pack().maps, packs),
                             "mapchip_main.txt row 24 column 2: image 23 is not in image.dat"));
    }
    {
        auto maps = Pack().maps;
        // The file opens with width and height, two bytes each with the high byte first, so bytes
        // 4 and 5 are the first cell's tile. Cells are stored from the top row down; in a map 28
        // high that first cell is (0, 27).
        maps["game.gmap"][5] = 99;  // the first cell's tile (low byte)
        EXPECT_TRUE(
            Mentions(content::Validate(Pack().xls, maps, Pack().packs), "game.gmap: cell (0, 27): tile 99"));
        maps = Pack().maps;
        // Byte 1 is the low byte of the width. The cells that follow are still those of the full
        // map, so the header no longer fits them.
        maps["game_max.gmap"][1] = 3;  // a width of 3
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, maps, Pack().packs), "game_max.gmap"));
        // The door (17, 4) shut: the floor cannot be reached from the sidewalk.
        maps = Pack().maps;
        // The way in is two cells wide, and both have to be walled up before the floor is cut off.
        for (int x : {17, 18}) {
            // Four header bytes, then four bytes a cell, with rows counted from the top. For x =
            // 17 that is (27 - 4) * 28 + 17 = 661, so the cell starts at byte 4 + 4 * 661 = 2648
            // and the low byte of its tile is 2649.
            const size_t cell = 4 + 4 * static_cast<size_t>((27 - 4) * 28 + x);
            maps["game.gmap"][cell + 1] = 8;  // a wall
        }
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, maps, Pack().packs),
                             "no build-area floor can be reached"));
        maps = Pack().maps;
        // Two bytes are one stored number, so the file breaks off inside its last record while the
        // header and cells remain whole.
        maps["game.gmap"].resize(maps["game.gmap"].size() - 2);
        EXPECT_TRUE(Mentions(content::Validate(Pack().xls, maps, Pack().packs), "game.gmap: ends early"));
    }
}

TEST(ContentTest, SourcesBecomeTheGamesFileForms) {
    // Comments, the header and the blank line at the end go, and the rows left are joined without
    // a line break after the last.
    EXPECT_EQ(content::TableFromSource("# note\nid\tname\n0\ta\n# more\n1\tb\n\n", "t"), "0\ta\n1\tb");
    // The header has three columns and the row two; the mismatch is an error, not a field filled
    // in as empty.
    EXPECT_THROW(content::TableFromSource("id\tname\tx\n0\ta\n", "t"), content::ContentError);
    // A header that lost columns the game reads is refused even when every row still has them.
    try {
        // The optional last argument is the number of columns the game reads. Here the row has all
        // four and the header two, so comparing rows alone would not point at the header.
        content::TableFromSource("# note\n# more\nid\tname\n0\ta\tb\tc\n", "tables/t.tsv", 4);
        ADD_FAILURE() << "a header two columns short was taken";
    } catch (const content::ContentError& e) {
        EXPECT_STREQ(e.what(), "tables/t.tsv line 3: the header has 2 columns, the table is read with 4");
    }
    EXPECT_EQ(content::TableFromSource("id\tname\n0\ta\n", "t", 2), "0\ta");
    // Each line becomes a piece, with | between pieces. The blank line is kept as an empty piece,
    // hence the ||, and a written backslash-n becomes a real line break inside its piece.
    EXPECT_EQ(content::PiecesFromSource("# talk\nhello\n\nbye\\nnow\n"), "hello||bye\nnow");
    // Here tabs stay as they are, and a Windows line end becomes a plain one.
    EXPECT_EQ(content::LinesFromSource("a\tb\r\n# c\nd\te\n"), "a\tb\nd\te");
    // Rows from the top game row down, y stored flipped; then towns, areas, entrances.
    const std::string map =
        "size 3 2\nlegend . 1 0\nlegend # 4 2\ngrid\n.#.\n..#\ntown 0 0 2 1\nentrance 2 0\n";
    // The grid's first line is the top row (y = 1).
    const std::vector<uint8_t> expected = {0, 3, 0, 2,                          // header
                                           0, 1, 0, 0, 0, 4, 0, 2, 0, 1, 0, 0,  // game row 1
                                           0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 2,  // game row 0
                                           0, 1, 0, 0, 0, 1, 0, 2, 0, 0,        // one town (0,1)-(2,0)
                                           0, 0,                                // no second area
                                           0, 1, 0, 2, 0, 1};                   // entrance (2, 0)
    // Each legend sign gives a cell two numbers: # becomes 4 and 2, written as 0, 4, 0, 2. The y
    // of an entrance is turned over against the height: (2, 0) in a map two high is stored as 2
    // and 2 - 1 - 0 = 1.
    EXPECT_EQ(content::MapFromSource(map, "m"), expected);
    // The grid uses signs that no legend line explains, and that must be an error, not a cell of
    // some default tile.
    EXPECT_THROW(content::MapFromSource("size 2 1\ngrid\n.x\n", "m"), content::ContentError);
}

// The built packs through the framework's own loader, the way the boot loads them.
#include "core/ByteArray.h"
#include "gamedata/AppDataConstants.h"
#include "resources/ResourceFixture.h"
#include "resources/ResourceManager.h"

namespace {

// GoogleTest takes the suite name from the fixture class and does not let TEST and TEST_F share
// one name, so these tests need a name apart from ContentTest.
class ContentLoadTest : public restest::ResourceTest {};

}  // namespace

TEST_F(ContentLoadTest, EveryPackLoadsWithAPictureAtEveryNamedIndex) {
    using K = game::AppDataConstants;
    // All outputs are put in place before anything loads, because the sound pack below is asked
    // for by name.
    for (const auto& [name, bytes] : Pack().outputs)
        Package(name, Text(bytes));
    // How many pictures and sets the pack must at least hold. Counts are one more than the highest
    // index, which is why the named constants carry a + 1.
    struct Need {
        const char* pack;
        int32_t images, sets;
    };
    const Need needs[] = {{"common", K::RESCOM_IMG_GAME_MEDAL_CHAIR + 1, K::RESCOM_SEB_GAME_MEDAL_CHAIR + 1},
                          {"image", 51, 51},
                          {"human", 8, K::RESHUMAN3_SEB_HAND + 1},
                          {"clerk", 8, K::RESCLERK_SEB_CLERK_FACE01 + 1},
                          {"tournament", K::RESTM_IMG_EFF_KO + 1, K::RESTM_SEB_EFF_KO + 1},
                          {"load", 15, 1},
                          {"title", 14, 2}};
    for (const Need& n : needs) {
        // The messages in the loops say just "image 4" or "set 0"; the trace adds which pack was
        // being read.
        SCOPED_TRACE(n.pack);
        tfw::ResourceManager rm;
        // The shared pack is const, so the loader gets its own copy of the bytes.
        rm.Load(
            tfw::ByteArray(std::vector<uint8_t>(Pack().outputs.at(std::string("Data/") + n.pack + ".dat"))),
            3);
        // A pack may hold more than is named, but not less. ASSERT leaves the test here, as the
        // loops below would otherwise read past the end of a short list.
        ASSERT_GE(rm.img.size(), static_cast<size_t>(n.images));
        ASSERT_GE(rm.seb.size(), static_cast<size_t>(n.sets));
        // The size alone is not enough: a slot can exist and still hold nothing, so each one is
        // looked at.
        for (int32_t i = 0; i < n.images; ++i)
            EXPECT_TRUE(rm.img[static_cast<size_t>(i)]) << "image " << i;
        for (int32_t i = 0; i < n.sets; ++i)
            EXPECT_TRUE(rm.seb[static_cast<size_t>(i)]) << "set " << i;
        rm.Dispose();
    }
    tfw::ResourceManager sound;
    // Loaded by name this time, through the files packaged at the top of the test, and not from
    // bytes handed in.
    sound.Load(tfw::String("sound"), 3);
    // An exact count, unlike the packs above: the last named sound must also be the last in the
    // pack, so a sound added at the end needs its constant as well.
    ASSERT_EQ(sound.sound.size(), static_cast<size_t>(K::RESSOUND_SND_SE_04_KIRAN3 + 1));
    for (const auto& s : sound.sound)
        EXPECT_TRUE(s);
    sound.Dispose();
}

// The tables through the game's own row classes, with every id they read checked.
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/HscData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableReferences.h"

TEST(ContentTest, TheGamesRowClassesReadEveryTable) {
    const content::Files& xls = Pack().xls;
    auto lines = [&](const char* table) { return game::SplitTableText(xls.at(table)); };
    // One collector is handed to all four loads. It gathers the ids the rows refer to, to be
    // checked together at the end.
    game::TableReferences refs;
    try {
        auto kinds = game::LoadTable<game::BaseGameData>(u"tenantData.txt", lines("tenantData.txt"), &refs);
        auto chips =
            game::LoadTable<game::MapchipData>(u"mapchip_main.txt", lines("mapchip_main.txt"), &refs);
        // Event ids are loaded as free. That fits the broken-table case above, where a changed
        // event id is reported as a missing event and not as an id off its line.
        auto events =
            game::LoadTable<game::EventData>(u"events.txt", lines("events.txt"), &refs, game::TableIds::Free);
        auto hsc = game::LoadTable<game::HscData>(u"hscData.txt", lines("hscData.txt"), &refs);
        // Rows are counted for every table in the pack, not just the four loaded here, because a
        // reference may point into any of them.
        std::map<tfw::String, int32_t> counts;
        for (const auto& [name, bytes] : xls)
            counts[tfw::String::FromUtf8(name)] = static_cast<int32_t>(game::SplitTableText(bytes).size());
        // Has to come after the loads and the counting: before that, the references or the table
        // sizes would be incomplete.
        refs.Check(counts);
        // These counts are fixed on purpose of the test: adding or removing a row in one of these
        // tables means changing the number here too.
        EXPECT_EQ(kinds.size(), 30u);
        EXPECT_EQ(chips.size(), 53u);
        EXPECT_FALSE(events.empty());
        EXPECT_EQ(hsc.size(), 4u);
    } catch (const tfw::Exception& e) {
        // Catching the exception puts the reader's own message, with its place in the data, into
        // the test's failure.
        ADD_FAILURE() << e.Message().ToUtf8();
    }
}

// The maps through the game's own map-file reader.
#include "world/MapFile.h"

TEST(ContentTest, TheGamesMapReaderReadsBothMaps) {
    const auto& maps = Pack().maps;
    try {
        const game::MapFile map = game::MapFile::Read(maps.at("game.gmap"), "game.gmap", 51);
        EXPECT_EQ(map.width, 28);
        EXPECT_EQ(map.height, 28);
        // Checked with ASSERT because the next line reads the first entrance.
        ASSERT_EQ(map.entrances.size(), 2u);
        EXPECT_EQ(map.entrances[0], (game::MapFile::Address{0, 2}));
        // TileAt takes game coordinates, with y counted from the bottom. This is one of the two
        // cells the broken-map test turns into a wall; if the door moves, that test has to move
        // with it.
        EXPECT_EQ(map.TileAt(17, 4), 11);  // the door
        EXPECT_EQ(map.TileAt(15, 9), 23);  // a shooting game
        // This map is read by another call, which is given the width and height of 28 as
        // arguments.
        const game::MapFile max =
            game::MapFile::ReadCells(maps.at("game_max.gmap"), "game_max.gmap", 51, 28, 28);
        EXPECT_EQ(max.TileAt(5, 20), 4);  // floor where the extensions reach
    } catch (const tfw::Exception& e) {
        ADD_FAILURE() << e.Message().ToUtf8();
    }
}

#include "host/PngCodec.h"

TEST(ContentTest, AMapPreviewShowsTheStoreFloor) {
    const host::RenderTarget png = host::DecodePng(content::PreviewMap(Pack(), "game.gmap"));
    // A step in x or y moves 30 pixels sideways, and 28 + 28 = 56 steps span the map; the other 60
    // pixels are fixed.
    EXPECT_EQ(png.Width(), 30 * 56 + 60);
    // The cell (17, 10) of the store's floor: its diamond's middle, a floor colour and not the backdrop.
    const host::Color32 floor = png.At(30 * (17 + 10) + 30, 15 * (10 - 17) + 15 + 15 * 27 + 65);
    EXPECT_NE(floor, (host::Color32{40, 44, 60, 255}));
    EXPECT_EQ(floor, (host::Color32{0xB8, 0xA8, 0x88, 255}));  // the build-area floor
    // A pack's contact sheet holds its pictures side by side, rows at most 512 pixels wide.
    const host::RenderTarget sheet =
        host::DecodePng(content::ContactSheet(Pack().packFiles.at("load"), Pack().packs.at("load")));
    EXPECT_LE(sheet.Width(), 516);
    EXPECT_GT(sheet.Height(), 64);
}

namespace {

// The translators' templates name every translation line: record n of the English template is
// line n - 1 of text.txt then softkey.txt, its segment 1, with that line's English.
TEST(ContentTest, TheLanguageTemplatesNameEveryTranslationLine) {
    const auto& out = Pack().outputs;
    ASSERT_TRUE(out.count("Data/language.dat"));
    EXPECT_EQ(Text(out.at("Data/language_pack_format.txt")), "text,10,9\nsoftkey,10,9\n");
    const std::string text = Text(Pack().xls.at("text.txt"));
    // The first row of text.txt holds the Japanese, a tab and the English, so both templates can
    // be checked against this one line.
    const std::string first = text.substr(0, text.find('\n'));
    const std::string en = Text(out.at("Data/language_pack_template_en.txt"));
    const std::string ja = Text(out.at("Data/language_pack_template_ja.txt"));
    EXPECT_EQ(en.substr(0, en.find('\n')), "1,text,0-1," + first.substr(first.find('\t') + 1));
    EXPECT_EQ(ja.substr(0, ja.find('\n')), "1,text,0-1," + first.substr(0, first.find('\t')));
    const auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    const std::string softkey = Text(Pack().xls.at("softkey.txt"));
    // The tables have no line break after their last row, so each needs one added to its count of
    // breaks; the templates end every record with one. A table "a\nb" has one break but stands for
    // two records.
    EXPECT_EQ(lines(en), lines(text) + 1 + lines(softkey) + 1);
    EXPECT_EQ(lines(ja), lines(en));
    // Line numbers start again at 0 for softkey.txt, although its records follow those of
    // text.txt.
    EXPECT_NE(en.find("softkey,0-1,"), std::string::npos);
}

}  // namespace

// The language list's settings: the shipped source reads clean; each slip is named by its line.
TEST(ContentTest, TheLanguageListSettingsAreCheckedLineByLine) {
    const std::string good =
        "; note\n[config]\nversion = 2\n[language settings]\ncode = ja\npriority = 1\n"
        "flag = switch|create\n\n[language settings]\ncode = !zh-TW\n";
    // A good source comes back unchanged, with its comment and blank line. It also shows that a
    // code may begin with an exclamation mark and that two flags may be joined by |.
    EXPECT_EQ(content::LanguageListFromSource(good, "l"), good);
    // Each pair is a source and its full message. Lines count from 1 with the section heading
    // included. "priority = 1" is taken in the good source, where a code stands before it, and
    // refused here, where none does.
    const std::vector<std::pair<std::string, std::string>> broken{
        {"code = ja\n", "l line 1: outside a section"},
        {"[languages]\n", "l line 1: no such section [languages]"},
        {"[language settings]\ncode ja\n", "l line 2: not a \"key = value\" line"},
        {"[language settings]\npriority = 1\n", "l line 2: a bad priority \"1\""},
        {"[language settings]\ncode = ja\npriority = high\n", "l line 3: a bad priority \"high\""},
        {"[language settings]\ncode = ja\nflag = switch|swap\n", "l line 3: a bad flag \"switch|swap\""},
        {"[language settings]\ncode = j a\n", "l line 2: a bad code \"j a\""},
        {"[language settings]\ncode = ja\nprio = 1\n", "l line 3: no key prio in this section"},
        {"[config]\nversion = two\n", "l line 2: a bad version \"two\""},
    };
    for (const auto& [source, message] : broken) {
        try {
            content::LanguageListFromSource(source, "l");
            ADD_FAILURE() << source << ": taken";
        } catch (const content::ContentError& e) {
            // The whole message is compared, not a part of it, so a change of wording has to be
            // made here too.
            EXPECT_EQ(std::string(e.what()), message) << source;
        }
    }
}

// A picture made of the old generic numbered boxes, wherever it stands, and a picture the game
// names left to the shared stand-in are both refused; the real pack has neither.
TEST(ContentTest, PlaceholderPicturesAreRefused) {
    const auto sound = content::Validate(Pack().xls, Pack().maps, Pack().packs);
    // The text after << is worked out just when the check fails, and then at least one problem
    // exists, so front() has something to return.
    EXPECT_FALSE(Mentions(sound, "placeholder")) << sound.front();
    EXPECT_FALSE(Mentions(sound, "stand-in"));

    std::string boxes = "img 147 wnd_new 48 24\n";
    // Two boxes of 24 by 24 side by side fill the 48 by 24 picture. Each is a filled square with a
    // frame and a light bar, the bar two pixels in from the left: at x = 2 and x = 26.
    for (int x : {0, 24}) {
        boxes += "rect " + std::to_string(x) + " 0 24 24 FFE0A020\nframe " + std::to_string(x) +
                 " 0 24 24 FF202020\nrect " + std::to_string(x + 2) + " 2 20 2 FFFFFFFF\n";
    }
    boxes += "text 2 16 1 FFFFFFFF 147\n";
    content::Files files;
    content::PackIndex index;
    // The blank line covers numbers 0 to 400, yet 147 keeps the picture drawn before it, as the
    // message expected below with its file name shows.
    content::RenderArt(boxes + "blank 0 400 16 16 FF8C8C9C\n", "art.txt", files, index);
    auto packs = Pack().packs;
    // The whole index of the common pack is replaced, so the problems found also cover whatever
    // else the small one lacks; the checks below pick out the ones that matter.
    packs["common"] = index;
    const auto problems = content::Validate(Pack().xls, Pack().maps, packs);
    EXPECT_TRUE(Mentions(problems, "common.dat: image 147 (wnd_new.png) is a placeholder of numbered boxes"));
    // Index 207 is named (the popularity label): the stand-in there is refused, index 8 is not named.
    EXPECT_TRUE(Mentions(problems, "image 207 is named by the game but left to the stand-in picture"));
    EXPECT_FALSE(Mentions(problems, "image 8 is named"));
}

// Labels in the game's font, a picture for each language where they differ, the digit-set glyphs.
TEST(ContentTest, LabelsAreSetInTheGamesFontOncePerLanguage) {
    content::Files files;
    content::PackIndex index;
    // Lines before "ja" go into both pictures, those after "ja" or "en" into that language's
    // alone, and "both" joins them again. A picture that never splits, like "same", gets a single
    // file.
    content::RenderArt("img 0 tag 40 12\nfill FF3C78D8\nja\nlabel 20 1 9 FFFFFFFF - cb 人気\nen\nlabel 20 1 9 FFFFFFFF - cb Popular\n"
                       "both\nrect 0 11 40 1 FF000000\n"
                       "img 1 same 20 10\nlabel 10 0 8 FFFFFFFF FF000000 c Lv\n"
                       "img 2 digits 46 10\nglyphs 0 0 8 10 FFFFFFFF 0~,P/_\n",
                       "art.txt", files, index);
    ASSERT_EQ(index.english.count(0), 1u);
    EXPECT_EQ(index.english.at(0), "English.lproj/tag.png");
    EXPECT_EQ(index.english.count(1), 0u) << "a picture without language lines has one file";
    const host::RenderTarget ja = host::DecodePng(files.at("tag.png"));
    const host::RenderTarget en = host::DecodePng(files.at("English.lproj/tag.png"));
    int differ = 0, white = 0;
    // Stops before row 11, which holds the black line shared by both languages.
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const host::Color32 a = ja.At(x, y), b = en.At(x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b;
            // All three channels are needed: the blue of the background, D8 or 216, is above 200
            // by itself, while its red and green are not.
            white += b.r > 200 && b.g > 200 && b.b > 200;
        }
    EXPECT_GT(differ, 20) << "the two languages' labels differ";
    EXPECT_GT(white, 20) << "the English label is drawn";
    for (int32_t x = 0; x < 40; ++x) {
        EXPECT_EQ(ja.At(x, 11).a, 255) << "lines after 'both' draw both pictures";
        // The background's red is 3C, so a red of 0 shows that the black line really was drawn
        // over it in the English picture.
        EXPECT_EQ(en.At(x, 11).r, 0);
    }
    // The yen sign of the digit sets: its two bars in cell 1.
    const host::RenderTarget digits = host::DecodePng(files.at("digits.png"));
    // Cells are 8 pixels wide and ~ is the second sign, so its cell starts at x = 8. The two bars
    // are met at its left edge in rows 3 and 5, and the stroke between them two pixels further
    // right in row 4.
    EXPECT_EQ(digits.At(8 + 1 + 0, 1 + 2).a, 255);
    EXPECT_EQ(digits.At(8 + 1 + 0, 1 + 4).a, 255);
    EXPECT_EQ(digits.At(8 + 1 + 2, 1 + 3).a, 255);
    // The underscore is the sixth sign, so its cell starts at 5 * 8 = 40. It keeps a place in the
    // row without drawing there.
    EXPECT_EQ(digits.At(5 * 8 + 3, 5).a, 0) << "'_' leaves its cell empty";
    // The English sheet shows the English picture.
    EXPECT_NE(content::ContactSheet(files, index, true), content::ContactSheet(files, index, false));

    // The pack's label pictures come in both languages, in the archive where the game looks.
    const content::PackIndex& common = Pack().packs.at("common");
    for (int32_t label : {207, 208, 238, 346, 347, 385, 400}) {
        ASSERT_EQ(common.english.count(label), 1u) << label;
        // The index just names the English file; the pack must hold it too, or the name would lead
        // nowhere.
        EXPECT_EQ(Pack().packFiles.at("common").count(common.english.at(label)), 1u) << label;
    }
    EXPECT_EQ(common.english.count(147), 0u) << "the new mark reads the same in both";

    // Each script has a single slip and is run by itself, so an error in one cannot hide that
    // another was taken. In "0Q" the 0 can be drawn and the Q is what must be refused.
    for (const char* bad : {"img 0 a 20 8\nlabel 0 0 12 FFFFFFFF - l Popularity\n",  // leaves its picture
                            "img 0 a 20 8\nlabel 0 0 8 FFFFFFFF - x A\n",            // no such alignment
                            "img 0 a 46 10\nglyphs 0 0 8 10 FFFFFFFF 0Q\n",          // no glyph
                            "label 0 0 8 FFFFFFFF - l A\n"}) {                      // outside a picture
        content::Files f;
        content::PackIndex i;
        EXPECT_THROW(content::RenderArt(bad, "art.txt", f, i), content::ContentError) << bad;
    }
}
