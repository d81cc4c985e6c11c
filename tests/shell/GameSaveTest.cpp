// The game save on the content pack: a new game's defaults and no record written, a mid-game
// save that loads and saves again to the same bytes, record numbers and slot stamps, and bad
// records (empty, checksum, short block, trailing bytes, a position out of range) that fail
// the load and leave the running game, its slot and the records as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameSaveFixture.h"
#include "core/ByteArrayOutputStream.h"
#include "core/StreamUtil.h"

namespace shelltest {
namespace {

using game::AppData;
using game::GameSaveBlocks;
using tfw::String;

// Slot stamps live in `sysSave_`, apart from the running game's `save_`, so a test can look at a
// slot's stamp whatever game is running.
int32_t SysInt(AppData* app, int32_t i) { return (*app->sysSave_->ints)[static_cast<size_t>(i)]; }
String SysStr(AppData* app, int32_t i) { return (*app->sysSave_->strs)[static_cast<size_t>(i)]; }

class GameSaveTest : public GameSaveFixture {};

TEST_F(GameSaveTest, ANewGameHasTheDefaultsAndWritesNoGameRecord) {
    app->NewGame(1, String(u"ABC"));
    EXPECT_EQ(AppData::currentSaveSlot_, 1);
    EXPECT_EQ(SysInt(app, AppData::SYSSAVEI_CURRENT_SAVE), 1);
    const auto& ints = *app->save_->ints;
    EXPECT_EQ((*app->save_->strs)[AppData::SAVES_NAME], String(u"ABC"));
    EXPECT_EQ((*app->save_->lngs)[AppData::SAVEL_MONEY], 100000);
    EXPECT_EQ(ints[AppData::SAVEI_MONTH], 3);
    EXPECT_EQ(ints[AppData::SAVEI_FLAG], 255);
    EXPECT_EQ(ints[AppData::SAVEI_QUALITY], 1);
    EXPECT_EQ(ints[AppData::SAVEI_RIDE_TALK_CHARA], -1);
    ASSERT_NE(world.CurrentMap(), nullptr);
    EXPECT_TRUE(app->delayEvents_.empty());
    // `NewGame` changes only memory until a save is made. The tests below place slot 0 in record 1
    // and slot 1 in record 2 for `SaveGame(false)`, and slot 1 in record 4 for `SaveGame(true)`.
    for (int32_t r = 1; r <= 4; ++r) EXPECT_FALSE(Record(r)) << "record " << r;
}

TEST_F(GameSaveTest, AMidGameSaveLoadsAndSavesAgainToTheSameBytes) {
    app->NewGame(0, String(u"Store"));
    Passes(1200);
    // With nobody in the store the comparison below would still pass, but it would prove nothing
    // about the people block.
    ASSERT_GT(world.people.HumanListCount(), 0) << "the passes brought nobody in";
    app->SaveGame(false);
    const tfw::ByteArray first = Record(1).value();
    ASSERT_EQ(app->saveLine_, 32);

    // A second run of the store moves on, then the save is loaded over it.
    Passes(300);
    const game::GameLoadStatus status = app->LoadGame(0, false);
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(world.replaced.back(), true);
    // No pass may run between the load and this save: a pass moves the world on, and the bytes
    // would then differ for a good reason.
    app->SaveGame(false);
    const tfw::ByteArray second = Record(1).value();
    // The sizes are compared first because this form of `std::equal` reads as many bytes from the
    // second range as the first one holds.
    EXPECT_TRUE(first.Span().size() == second.Span().size() &&
                std::equal(first.Span().begin(), first.Span().end(), second.Span().begin()))
        << "the save after loading differs from the save loaded";
    // The loaded world runs on.
    Passes(50);
}

TEST_F(GameSaveTest, RecordsAndStampsFollowTheSlotAndTheKind) {
    app->NewGame(1, String(u"Two"));
    (*app->save_->ints)[AppData::SAVEI_YEAR] = 2;
    (*app->save_->ints)[AppData::SAVEI_MONTH] = 7;
    (*app->save_->ints)[AppData::SAVEI_WEEK] = 3;
    // The flag picks the record kind, so slot 1 goes to record 4 here while its ordinary record 2
    // stays absent.
    app->SaveGame(true);
    EXPECT_TRUE(Record(4));
    EXPECT_FALSE(Record(1));
    EXPECT_FALSE(Record(2));
    EXPECT_FALSE(Record(3));
    // The stamp packs the date as year * 10000 + month * 100 + week: 2 * 10000 + 7 * 100 + 3 =
    // 20703.
    EXPECT_EQ(SysInt(app, 12), 20703);
    EXPECT_EQ(SysStr(app, 7), String(u"Two"));
    // Money is stamped as decimal text, not as a number.
    EXPECT_EQ(SysStr(app, 9), String(u"100000"));

    // Starting a game in slot 0 also makes it the current slot, which is why the next save lands
    // in record 1.
    app->NewGame(0, String(u"One"));
    app->SaveGame(false);
    EXPECT_TRUE(Record(1));
    // A new game starts in month 3 with year and week at 0, so the same packing gives 3 * 100 =
    // 300.
    EXPECT_EQ(SysInt(app, 6), 300);
    EXPECT_EQ(SysStr(app, 2), String(u"One"));
    EXPECT_EQ(SysStr(app, 4), String(u"100000"));
}

TEST_F(GameSaveTest, TheMonthEndAutosaveHoldsTheTimeBeforeTheMonthEnded) {
    app->NewGame(0, String(u"M"));
    auto& ints = *app->save_->ints;
    ints[AppData::SAVEI_WEEK] = 3;
    // The two times stand on either side of the month's end: the record must get 10790, while the
    // running game keeps 10817.
    ints[AppData::SAVEI_TIME_OLD] = 10790;
    ints[AppData::SAVEI_TIME] = 10817;
    app->SaveGameAtMonthEnd();
    EXPECT_EQ(ints[AppData::SAVEI_TIME], 10817);
    // Passing true reads the kind of record the month-end save wrote; this test makes no ordinary
    // save of slot 0.
    ASSERT_TRUE(app->LoadGame(0, true));
    EXPECT_EQ((*app->save_->ints)[AppData::SAVEI_WEEK], 3);
    EXPECT_EQ((*app->save_->ints)[AppData::SAVEI_TIME], 10790);
}

TEST_F(GameSaveTest, AnEmptyWorldSavesEmptyCountBlocks) {
    app->NewGame(0, String(u"E"));
    world.people.Clear();
    // The blocks go into a separate `Property` and never reach the record store, so the test sees
    // their raw lengths.
    tfw::Property image(*app->save_);
    int32_t line = 0;
    GameSaveBlocks::Write(image, line);
    const auto& bins = *image.bins;
    // An empty list is still written as its count, never as a block of no bytes: four bytes for
    // the delayed events, two each for people and groups.
    EXPECT_EQ(bins[AppData::SAVEB_DELAY_EVENTS].Length(), 4);
    EXPECT_EQ(bins[AppData::SAVEB_HUMAN].Length(), 2);
    EXPECT_EQ(bins[AppData::SAVEB_GROUP].Length(), 2);
}

/// Rewrites one block of a saved image.
tfw::ByteArray WithBlock(const tfw::ByteArray& bytes, int32_t block, const std::function<std::vector<uint8_t>(std::vector<uint8_t>)>& edit) {
    // The bytes are decoded, changed in one block and encoded again, so the image around the block
    // stays well formed and the load has to refuse the block itself.
    tfw::Property image = AppData::NewSaveImage();
    image.Load(bytes);
    auto& b = (*image.bins)[static_cast<size_t>(block)];
    std::vector<uint8_t> raw(b.Span().begin(), b.Span().end());
    raw = edit(std::move(raw));
    b = tfw::ByteArray::CopyOf(std::span<const uint8_t>(raw));
    return image.ToByteArray();
}

TEST_F(GameSaveTest, ABadRecordFailsTheLoadAndChangesNothing) {
    // Slot 1 holds a good mid-game save to spoil; slot 0 is the running game.
    ASSERT_NO_THROW(app->NewGame(1, String(u"Other")));
    ASSERT_NO_THROW(Passes(800));
    ASSERT_NO_THROW(app->SaveGame(false));
    const tfw::ByteArray good = Record(2).value();
    ASSERT_NO_THROW(app->NewGame(0, String(u"Running")));
    ASSERT_NO_THROW(Passes(400));
    ASSERT_NO_THROW(app->SaveGame(false));
    // Taken after the last pass and save, so any later difference in the image can only come from
    // a load.
    const tfw::ByteArray running = Image();
    const tfw::ByteArray slot0 = Record(1).value();

    auto cut = [](std::vector<uint8_t> b) {
        return std::vector<uint8_t>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2));
    };
    auto extra = [](std::vector<uint8_t> b) {
        std::vector<uint8_t> r(b.size() + 2, 0);
        std::copy(b.begin(), b.end(), r.begin());
        return r;
    };
    // Both count bytes become 0x7f, which reads as 32639 in either byte order, far more entries
    // than the block holds. A block under two bytes is left alone.
    auto badCount = [](std::vector<uint8_t> b) {
        if (b.size() >= 2) b[0] = b[1] = 0x7f;
        return b;
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    auto put = [&](const tfw::ByteArray& bytes) {
        tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM).WriteRecord(2, bytes);
    };
    const std::vector<Case> cases = {
        {"empty record", [&] { put(tfw::ByteArray::New(0)); }},
        {"checksum", [&] {
             // This case edits the file on disk, because going through `WriteRecord` would store
             // the changed bytes as a new, consistent record.
             const std::string name = tfw::RecordStore::RecordName(AppData::RS_SYSTEM, 2).ToUtf8();
             std::filesystem::path file;
             for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
                 if (e.path().filename() == name) file = e.path();
             std::vector<uint8_t> raw = ReadFile(file);
             ASSERT_GT(raw.size(), 8u);
             // XOR with a nonzero value always changes the byte, whatever it was.
             raw[raw.size() / 2] ^= 0x55;
             WriteFile(file, raw);
         }},
        {"short rows block", [&] { put(WithBlock(good, AppData::SAVEB_BASEGAMEDATA, cut)); }},
        {"long rows block", [&] { put(WithBlock(good, AppData::SAVEB_GUESTDATA, extra)); }},
        {"short store block", [&] { put(WithBlock(good, AppData::SAVEB_USERDATA, cut)); }},
        {"store block with trailing bytes", [&] { put(WithBlock(good, AppData::SAVEB_USERDATA, extra)); }},
        {"short map block", [&] { put(WithBlock(good, AppData::SAVEB_MAP, cut)); }},
        {"people count past the records", [&] { put(WithBlock(good, AppData::SAVEB_HUMAN, badCount)); }},
        {"machine count past the records", [&] { put(WithBlock(good, AppData::SAVEB_GAMEMACHINE, badCount)); }},
        {"short machine block", [&] { put(WithBlock(good, AppData::SAVEB_GAMEMACHINE, cut)); }},
        {"short camera block", [&] { put(WithBlock(good, AppData::SAVEB_CAMERA, cut)); }},
        {"delay count past the records", [&] {
             // The old block is dropped whole: what remains is a four-byte count of 9, high byte
             // first, with no entries behind it.
             put(WithBlock(good, AppData::SAVEB_DELAY_EVENTS, [](std::vector<uint8_t>) { return std::vector<uint8_t>{0, 0, 0, 9}; }));
         }},
        {"title block with trailing bytes", [&] { put(WithBlock(good, AppData::SAVEB_GAMEDATA, extra)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the good record, so no damage carries over, and the checksum case
        // has a valid file to alter.
        put(good);
        c.spoil();
        const game::GameLoadStatus status = app->LoadGame(1, false);
        EXPECT_FALSE(status);
        EXPECT_FALSE(status.error.empty());
        EXPECT_EQ(AppData::currentSaveSlot_, 0);
        // The current slot is kept in two places, the static and the system save, and a failed
        // load must move neither.
        EXPECT_EQ(SysInt(app, AppData::SYSSAVEI_CURRENT_SAVE), 0);
        const tfw::ByteArray now = Image();
        EXPECT_TRUE(now.Span().size() == running.Span().size() &&
                    std::equal(now.Span().begin(), now.Span().end(), running.Span().begin()))
            << "the running game changed";
        EXPECT_TRUE(Record(1).value().Span().size() == slot0.Span().size());
    }
    // The unspoiled record still loads.
    put(good);
    // Shows that the failures came from the spoiling and not from `good` itself, and that a
    // successful load does switch the slot.
    EXPECT_TRUE(app->LoadGame(1, false));
    EXPECT_EQ(AppData::currentSaveSlot_, 1);
}

TEST_F(GameSaveTest, ANewGameWhoseMapCannotBeBuiltFailsAndKeepsTheRunningGame) {
    app->NewGame(0, String(u"Kept"));
    Passes(300);
    const tfw::ByteArray before = Image();
    // Makes the map build fail inside `NewGame`, which must then throw with the slot, the name and
    // the world still those of the old game.
    world.failBuild = true;
    EXPECT_ANY_THROW(app->NewGame(1, String(u"New")));
    world.failBuild = false;
    EXPECT_EQ(AppData::currentSaveSlot_, 0);
    EXPECT_EQ((*app->save_->strs)[AppData::SAVES_NAME], String(u"Kept"));
    const tfw::ByteArray after = Image();
    EXPECT_TRUE(after.Span().size() == before.Span().size() &&
                std::equal(after.Span().begin(), after.Span().end(), before.Span().begin()));
}

TEST_F(GameSaveTest, StoredEventCountersAreCopiedAsFarAsTheEventTableReaches) {
    app->NewGame(0, String(u"C"));
    app->SaveGame(false);
    const size_t ids = app->eventData_.size();
    ASSERT_GT(ids, 1u);
    tfw::Property image = AppData::NewSaveImage();
    image.Load(Record(1).value());
    // The stored list is five longer than the event table. With 200 events it has 205 counters:
    // the 3 at index 1 is kept, the 9 at index 204 is dropped, and the loaded list has 200.
    std::vector<int32_t> counters(ids + 5, 0);
    counters[1] = 3;
    counters[ids + 4] = 9;
    (*image.pros)[0]->ints = counters;
    tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM).WriteRecord(1, image.ToByteArray());
    ASSERT_TRUE(app->LoadGame(0, false));
    ASSERT_EQ(app->eventNum_.size(), ids);
    EXPECT_EQ(app->eventNum_[1], 3);
}

TEST_F(GameSaveTest, ANegativeFirstFacilityValueIsRepairedOnLoad) {
    app->NewGame(0, String(u"R"));
    auto& kinds = *game::GameTables::Current().baseGameData_;
    ASSERT_FALSE(kinds.empty());
    // The row belongs to the current game tables and not to this test, so its value is remembered
    // here and put back at the end.
    const int32_t was = kinds[0]->data_[0];
    kinds[0]->data_[0] = -5;
    app->SaveGame(false);
    ASSERT_TRUE(app->LoadGame(0, false));
    // The load turns the stored -5 into 5: the sign goes and the size stays.
    EXPECT_EQ(kinds[0]->data_[0], 5);
    kinds[0]->data_[0] = was;
}

}  // namespace
}  // namespace shelltest
