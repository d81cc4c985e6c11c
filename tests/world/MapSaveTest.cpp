/*
 * Checks that a map survives being written as a block and read back, and that bad blocks are
 * refused. Saving stores a cell's machine as its index in the list passed along. Reading takes two
 * steps: Deserialize fills the cells, then DeserializeFinal turns the indices into pointers, so
 * the machines must exist in their saved order by then. Failure cases use small blocks built by
 * hand and compare the target map byte for byte before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "world/MapFixture.h"

namespace game::test {
namespace {

using tfw::ByteArray;

ByteArray Save(const Map& map, const std::vector<MapMachine*>& machines) {
    tfw::ByteArrayOutputStream out;
    map.Serialize(out, machines);
    return out.ToByteArray();
}

// The cells of the returned map hold no machine pointers until the caller runs DeserializeFinal on
// it.
std::unique_ptr<Map> Restore(MapWorld& w, const ByteArray& bytes) {
    auto map = std::make_unique<Map>();
    map->Init(w.Env());
    tfw::ByteArrayInputStream in(bytes);
    map->Deserialize(in);
    return map;
}

TEST(MapSaveTest, BlockRoundTripsByteIdenticallyAndRelinksMachines) {
    MapWorld w;
    w.Load(PictureFile({"fMf", "Dbs"}, {{0, 0}}));
    // A second cell of the same machine, and sides changed after the tile was set.
    MapMachine* m = w.builder.Machines()[0];
    w.At(2, 0).SetGameMachine(m);
    // Set by hand, these sides come back only if the block stores them and the reader does not
    // work them out again from the tile.
    w.At(0, 1).routeNotDirect_ = {1, 0, 1, 0};
    w.At(1, 1).flag_ = Mapchip::FLAG_BUILDAREA | Mapchip::FLAG_BUILD_ABLE;

    const ByteArray bytes = Save(*w.map, w.builder.Machines());
    // 6 header bytes, one entrance, 6 cells of 31 bytes.
    EXPECT_EQ(bytes.Size(), 6 + 4 + 6 * 31);
    // Cell (0, 0): no machine.
    EXPECT_EQ(bytes[10], 0xff);
    EXPECT_EQ(bytes[11], 0xff);

    auto loaded = Restore(w, bytes);
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_EQ(loaded->Spos(2, 1), w.map->Spos(2, 1));
    loaded->DeserializeFinal(w.builder.Machines());
    EXPECT_EQ(loaded->GetMapchip(1, 0)->GetGameMachine(), m);
    EXPECT_EQ(loaded->GetMapchip(2, 0)->GetGameMachine(), m);
    EXPECT_EQ(loaded->GetMapchip(0, 0)->GetGameMachine(), nullptr);
    EXPECT_EQ(loaded->GetMapchip(0, 1)->routeNotDirect_, (std::array<int32_t, 4>{1, 0, 1, 0}));
    const ByteArray again = Save(*loaded, w.builder.Machines());
    EXPECT_TRUE(again == bytes);
}

// A 1 x 1 block with one entrance whose cell record is given.
ByteArray Block(int32_t h, int32_t w, int32_t entrances, std::initializer_list<int32_t> cellShorts,
                bool fullRecord = true) {
    tfw::ByteArrayOutputStream out;
    using tfw::StreamUtil;
    // Height goes before width, while the error text puts width first: Block(0, 1, 1, {}) is
    // reported as grid size 1 x 0.
    StreamUtil::WriteShort(out, static_cast<int16_t>(h));
    StreamUtil::WriteShort(out, static_cast<int16_t>(w));
    StreamUtil::WriteShort(out, static_cast<int16_t>(entrances));
    for (int32_t i = 0; i < entrances; ++i) {
        StreamUtil::WriteShort(out, 0);
        StreamUtil::WriteShort(out, 0);
    }
    // machine, tile, floor, facing
    for (int32_t v : cellShorts) StreamUtil::WriteShort(out, static_cast<int16_t>(v));
    // The rest of a cell is four shorts, nine booleans, a short and an int: 8 + 9 + 2 + 4 = 23
    // bytes, which with the 8 before them make 31. Without them the block ends inside the cell.
    if (fullRecord) {
        for (int i = 0; i < 4; ++i) StreamUtil::WriteShort(out, 0);
        for (int i = 0; i < 9; ++i) StreamUtil::WriteBoolean(out, true);
        StreamUtil::WriteShort(out, kFloor);
        StreamUtil::WriteInt(out, 0);
    }
    return out.ToByteArray();
}

TEST(MapSaveTest, BadBlocksAreRefusedAndChangeNothing) {
    MapWorld w;
    w.Load(PictureFile({"fMf"}, {{0, 0}}));
    const ByteArray before = Save(*w.map, w.builder.Machines());
    struct Case {
        const char* what;
        ByteArray bytes;
        const char* expected;
    };
    // Machine index -1 means no machine and is accepted. Index -2 is refused at this step because
    // it can be judged without the machine list.
    const Case cases[] = {
        {"good", Block(1, 1, 1, {-1, kFloor, kFloor, 0}), ""},
        {"zero height", Block(0, 1, 1, {}), "grid size 1 x 0"},
        {"no entrance", Block(1, 1, 0, {-1, kFloor, kFloor, 0}), "entrance count 0"},
        {"short", Block(1, 1, 1, {-1, kFloor}, false), "ends inside"},
        {"bad tile", Block(1, 1, 1, {-1, 77, kFloor, 0}), "cell (0, 0): tile id 77"},
        {"tile -1", Block(1, 1, 1, {-1, -1, kFloor, 0}), "tile id -1"},
        {"bad floor", Block(1, 1, 1, {-1, kFloor, 300, 0}), "floor tile id 300"},
        {"bad facing", Block(1, 1, 1, {-1, kFloor, kFloor, 5}), "facing 5"},
        {"bad machine index", Block(1, 1, 1, {-2, kFloor, kFloor, 0}), "machine index -2"},
    };
    for (const Case& c : cases) {
        tfw::ByteArrayInputStream in(c.bytes);
        // An empty expected text marks the good block. It goes into a fresh map so that w.map
        // keeps the state the other cases compare with.
        if (*c.expected == 0) {
            Map fresh;
            fresh.Init(w.Env());
            EXPECT_NO_THROW(fresh.Deserialize(in)) << c.what;
            continue;
        }
        try {
            w.map->Deserialize(in);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const tfw::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_TRUE(Save(*w.map, w.builder.Machines()) == before) << c.what;
    }
}

// Machine 0 stands at (0, 0) and machine 1 at (2, 0). With a list of one, index 1 is out of range,
// and the still unlinked cell (0, 0) shows that the indices are checked before the first pointer
// is set.
TEST(MapSaveTest, MachineIndexOutsideTheListFailsBeforeAnyLink) {
    MapWorld w;
    w.Load(PictureFile({"MfM"}, {{1, 0}}));
    const ByteArray bytes = Save(*w.map, w.builder.Machines());
    auto loaded = Restore(w, bytes);
    // Only one machine came back: the cell of machine 1 names a missing machine.
    std::vector<MapMachine*> shorter{w.builder.Machines()[0]};
    EXPECT_THROW(loaded->DeserializeFinal(shorter), tfw::IndexOutOfRangeException);
    EXPECT_EQ(loaded->GetMapchip(0, 0)->GetGameMachine(), nullptr);
}

}  // namespace
}  // namespace game::test
