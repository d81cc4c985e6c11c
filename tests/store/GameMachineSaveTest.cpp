// The machine save block: layout, byte-identical round trip, relinking, refused blocks.

#include "core/ByteArrayInputStream.h"
#include "core/Exception.h"
#include "store/GameMachineFixture.h"

namespace game::test {
namespace {

using GM = GameMachine;
using Bytes = std::vector<uint8_t>;

Bytes Save() {
    tfw::ByteArray b = GM::SerializeList();
    return Bytes(b.Span().begin(), b.Span().end());
}

// Reads four bytes, highest first, so ff ff ff ff gives -1. The bytes are widened to unsigned
// before shifting because a first byte of 0x80 or more would not fit a signed int, and at() throws
// when the block is too short.
int32_t IntAt(const Bytes& b, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(b.at(at)) << 24 |
                                static_cast<uint32_t>(b.at(at + 1)) << 16 |
                                static_cast<uint32_t>(b.at(at + 2)) << 8 | b.at(at + 3));
}

class MachineSaveTest : public MachineTest {
protected:
    /// A busy store: a video game in mid-play with a queue, players and bubbles, a crane and a
    /// machine on four cells.
    void Busy() {
        // The order matters, as people are saved by their place in this list. Person 12 comes last
        // and stands in the queue, so removing the last person later leaves a saved index with
        // nobody behind it.
        world.AddPerson(10);
        world.AddPerson(11);
        world.AddPerson(12);
        world.items[3] = {3};
        world.items[4] = {4};
        world.ufoInit = {3};
        GM& video = Place(kVideo, 1, 1, 1);
        video.AddLineList(12);
        video.AddPlayList(11);
        video.AddPlayList(10);
        video.Start_gameAnime();
        // Sixty passes bring the play past its start, so game_ holds values of a running
        // presentation. The fields below are set afterwards so that these passes cannot change
        // them.
        for (int i = 0; i < 60; ++i)
            video.Update();
        video.RegistFukidashi(GM::TF_TYPE_CLEAR, 0, 70000);  // beyond a short: saved held at 32767
        video.gameMachineFukidashi[0][1] = 5;
        video.gameStage_ = {{1, 2, 3}, {4, 5, 6}};
        video.RecordAddValue(1234, 3);
        // All 32 bits set, which is also a negative number, checks that a full word survives
        // saving.
        video.spCornerFlag_[9] = -1;
        video.calP_ = {1, 2, 3, 4, 5, 6};
        GM& crane = Place(kCrane, 4, 4);
        // Item 4 is used only here, so the test of bad blocks can take it out of the item table to
        // make this one reference fail.
        crane.playUfoItem_ = 4;
        crane.yearMedal_ = -70;
        Place(kBig, 6, 6);
    }
};

TEST_F(MachineSaveTest, BlockRoundTripsByteIdentically) {
    Busy();
    const Bytes first = Save();
    const GM* oldVideo = &GM::At(0);
    // Copied before loading, because LoadList replaces the machine objects. The old pointer serves
    // only as an address to compare with.
    const std::vector<int32_t> game = oldVideo->game_;
    GM::LoadList(first);
    EXPECT_EQ(Save(), first);

    ASSERT_EQ(GM::Count(), 3);
    const GM& video = GM::At(0);
    EXPECT_NE(&video, oldVideo);
    EXPECT_EQ(video.gameData_, store.gameDataList_[0].get());
    // Places in the people list are written to the block, but after loading the lists hold person
    // ids again, in their old order.
    EXPECT_EQ(video.lineList_, (std::vector<int32_t>{12}));
    EXPECT_EQ(video.playList_, (std::vector<int32_t>{11, 10}));
    // The 70000 comes back as 32767. Saving again writes the same 32767, which is why the two
    // blocks still match.
    EXPECT_EQ(video.gameMachineFukidashi[0], (std::array<int32_t, 3>{GM::TF_TYPE_CLEAR, 5, 32767}));
    EXPECT_EQ(video.game_, game);
    EXPECT_EQ(video.gameStage_, (std::vector<std::vector<int32_t>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(video.state_, GM::STATE_NORMAL);
    EXPECT_EQ(GM::At(1).playUfoItem_, 4);
    const GM& big = GM::At(2);
    ASSERT_EQ(big.mapchips_.size(), 4u);
    // The base cell comes first among the four, and each cell has to point to the new machine and
    // no longer to the replaced one.
    EXPECT_EQ(big.mapchips_[0], map->GetMapchip(6, 6));
    for (Mapchip* cell : big.mapchips_)
        EXPECT_EQ(cell->GetGameMachine(), &big);
}

TEST_F(MachineSaveTest, LayoutOfAnIdleMachine) {
    GM& bench = Place(kBench, 2, 3);
    // Emptied so that none of the three presentation arrays holds a value and the record has its
    // shortest length.
    bench.meterEvent_.clear();
    const Bytes b = Save();
    // Count, then the record: 316 bytes for a machine without queue, bubbles or presentation.
    ASSERT_EQ(b.size(), 2u + 316u);
    // The count takes two bytes, so a field at offset n of the first record lies at n + 2 in the
    // block.
    EXPECT_EQ((Bytes{b.begin(), b.begin() + 8}), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));  // count 1, title 0, uid 0
    EXPECT_EQ((Bytes{b.begin() + 26, b.begin() + 32}), (Bytes{0, 0, 0, 0, 0, 0}));  // queue, players, bubbles
    EXPECT_EQ((Bytes{b.begin() + 34, b.begin() + 38}), (Bytes{0, 2, 0, 3}));        // base cell
    EXPECT_EQ(IntAt(b, 2 + 182), 0);                                                // game_: no values
    EXPECT_EQ(IntAt(b, 2 + 186), 0);                                                // gameStage_: no rows
    EXPECT_EQ(IntAt(b, 2 + 190), -1);                                               // and no column count
    EXPECT_EQ(IntAt(b, 2 + 194), 0);
    EXPECT_EQ(IntAt(b, 2 + 198), -1);
    // The list of cells starts with its length, 1, followed by column 2 and row 3 as two-byte
    // numbers.
    EXPECT_EQ((Bytes{b.begin() + 2 + 222, b.begin() + 2 + 228}), (Bytes{0, 1, 0, 2, 0, 3}));  // one cell

    // A 2 x 3 stage table writes its counts and six values row by row.
    bench.gameStage_ = {{1, 2, 3}, {4, 5, 6}};
    // The row and column counts have their place even in an empty table, so only the six values of
    // four bytes each add to the length, and everything behind them moves by 24.
    const Bytes s = Save();
    ASSERT_EQ(s.size(), b.size() + 24u);
    EXPECT_EQ(IntAt(s, 2 + 186), 2);
    EXPECT_EQ(IntAt(s, 2 + 190), 3);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(IntAt(s, 2 + 194 + 4 * static_cast<size_t>(i)), i + 1);

    // Round trip: three empty presentation arrays come back empty.
    GM::LoadList(b);
    // Block b was saved before the stage table was filled, so loading it has to drop the table.
    // The machine is looked up again because bench refers to the one that was replaced.
    EXPECT_TRUE(GM::At(0).game_.empty());
    EXPECT_TRUE(GM::At(0).gameStage_.empty());
    EXPECT_TRUE(GM::At(0).meterEvent_.empty());
    EXPECT_TRUE(GM::At(0).playList_.empty());
}

TEST_F(MachineSaveTest, APersonWhoLeftIsDropped) {
    world.AddPerson(10);
    GM& m = Place(kBench, 0, 0);
    m.AddPlayList(77);  // no longer in the people list: saved as -1
    m.AddPlayList(10);
    // An entry of -1 is left out and the others keep their order. An index beyond the people list
    // is treated differently: it makes the load fail, as the next test checks.
    GM::LoadList(Save());
    EXPECT_EQ(GM::At(0).playList_, (std::vector<int32_t>{10}));
}

TEST_F(MachineSaveTest, BadBlocksAreRefusedAndChangeNothing) {
    // A case can break the block at three points: in the machines before saving, in the saved
    // bytes, or in the world between saving and loading.
    struct Case {
        const char* name;
        std::function<void()> beforeSave;
        std::function<void(Bytes&)> edit;
        std::function<void()> beforeLoad;
    };
    auto nothing = [] {};
    auto noEdit = [](Bytes&) {};
    // The functions look up machines and titles when they run, because each round builds the store
    // anew. Three machines are saved, so setting the first byte to 0xff turns the count 3 into
    // 0xff03, which is -253 as a signed two-byte number.
    const Case cases[] = {
        {"title missing", [&] { GM::At(0).gameData_ = nullptr; }, noEdit, nothing},
        {"title index outside", nothing, [](Bytes& b) { b[2] = 0x00, b[3] = 0x50; }, nothing},
        {"kind differs from the title's", nothing, noEdit,
         [&] { store.gameDataList_[0]->baseGameDataId_ = kBench; }},
        {"person index outside", nothing, noEdit, [&] { world.people.pop_back(); }},
        {"cell off the map", nothing, noEdit, [&] { world.map = nullptr; }},
        {"prize not in the item table", nothing, noEdit, [&] { world.items.erase(4); }},
        {"bubble type",
         [&] {
             // Added directly to the list, so that an unknown type reaches the block and has to be
             // caught on loading.
             GM::At(0).gameMachineFukidashi.push_back({99, 0, 0});
         },
         noEdit, nothing},
        {"presentation record length", [&] { GM::At(0).game_.push_back(0); }, noEdit, nothing},
        {"level setting", [&] { GM::At(1).SetGameDifficult(9); }, noEdit, nothing},
        {"truncated", nothing, [](Bytes& b) { b.pop_back(); }, nothing},
        {"bytes after the last machine", nothing, [](Bytes& b) { b.push_back(0); }, nothing},
        {"negative count", nothing, [](Bytes& b) { b[0] = 0xff; }, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Machines go first, since they point to the titles cleared next.
        GM::ClearAll();
        store.gameDataList_.clear();
        world.people.clear();
        world.map = map.get();
        // The map outlives the rounds, so its cells must let go of the removed machines before
        // Busy places new ones on them.
        for (Mapchip& cell : map->Cells())
            cell.SetGameMachine(nullptr);
        Busy();
        c.beforeSave();
        Bytes b = Save();
        c.edit(b);
        c.beforeLoad();
        // Addresses are kept, not contents: after a refused load the very same objects must still
        // be in the list, not equal copies.
        std::vector<GM*> before;
        for (int32_t i = 0; i < GM::Count(); ++i)
            before.push_back(&GM::At(i));
        try {
            GM::LoadList(b);
            ADD_FAILURE() << "loaded";
        } catch (const tfw::IOException& e) {
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the message begins with the block's name.
            EXPECT_EQ(e.Message().ToUtf8().rfind("gameMachine block: ", 0), 0u) << e.Message().ToUtf8();
        }
        // A fatal check, because the loop below would otherwise read machines that do not exist.
        ASSERT_EQ(GM::Count(), static_cast<int32_t>(before.size()));
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(&GM::At(static_cast<int32_t>(i)), before[i]);
        store.gameDataList_[0]->baseGameDataId_ = kVideo;
    }
}

}  // namespace
}  // namespace game::test
