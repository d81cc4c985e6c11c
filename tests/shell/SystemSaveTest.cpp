// The system save: first run, load over the defaults, byte-identical round trip, the error log,
// and damaged records that must never stop the game from starting.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Exception.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "shell/AppData.h"
#include "support/GameStateFixture.h"

namespace shelltest {
namespace {

using game::AppData;
using tfw::String;

// Tests here use a second AppData as the next program start: it has to fill its own sysSave_ from
// the record store, so what it shows came through the stored bytes and not from the first object's
// memory.
class SystemSave : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        OpenRecords();
    }
    // The file behind record n of store 0, so that a test can compare, damage or remove the stored
    // bytes without going through AppData.
    std::filesystem::path Record(int n) const {
        return RecordFolder() / tfw::RecordStore::RecordName(0, n).ToUtf8();
    }
    // A stored image with `ints` int slots (the rest of the defaults as they are).
    void StoreImageWithInts(int ints) {
        AppData writer;
        writer.InitSystemSaveData();
        // Each value carries its own index, 1000 + i, so a later check can tell which stored slot
        // a number came from: 1011 is stored slot 11.
        std::vector<int32_t> v(static_cast<size_t>(ints));
        for (int i = 0; i < ints; ++i)
            v[static_cast<size_t>(i)] = 1000 + i;
        writer.sysSave_->ints = v;
        ASSERT_TRUE(writer.SaveSystem());
    }
};

TEST_F(SystemSave, FirstRunCreatesFourRecordsWithTheDefaultsAndTheSecondStartReadsThem) {
    AppData app;
    // False is the answer for a store with no records yet, and sysSave_ stays empty.
    // CreateSystemRecords then has to supply the image.
    EXPECT_FALSE(app.LoadSystem());
    EXPECT_FALSE(app.sysSave_.has_value());
    ASSERT_TRUE(app.CreateSystemRecords());
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(std::filesystem::exists(Record(r))) << r;
    EXPECT_FALSE(std::filesystem::exists(Record(4)));

    AppData again;
    EXPECT_TRUE(again.LoadSystem());
    AppData defaults;
    defaults.InitSystemSaveData();
    EXPECT_TRUE(*again.sysSave_ == *defaults.sysSave_);
    // Both sides of the comparison above come from the same defaults, so it would still pass if a
    // default changed. The literal values below pin the defaults themselves.
    const auto& ints = *again.sysSave_->ints;
    EXPECT_EQ(ints.size(), 16u);
    EXPECT_EQ(ints[AppData::SYSSAVEI_VER], 104);
    EXPECT_EQ(ints[AppData::SYSSAVEI_BGM_LEVEL], 3);
    EXPECT_EQ(ints[AppData::SYSSAVEI_SAVE2_DATE], -1);
    EXPECT_EQ(ints[AppData::SYSSAVEI_PADMODE], 1);
    EXPECT_EQ((*again.sysSave_->strs)[AppData::SYSSAVES_HIGHSCORE_NAME], String(u"記録がありません"));
    EXPECT_EQ((*again.sysSave_->strs)[AppData::SYSSAVES_AUTO2_MONEY], String(u"5000"));
    EXPECT_EQ(again.sysSave_->bins->size(), 5u);
    EXPECT_TRUE(again.sysSave_->pros->empty());
}

TEST_F(SystemSave, RoundTripIsByteIdentical) {
    AppData app;
    // One slot of each of three kinds is changed. The binary value starts with a zero byte, so its
    // string_view needs the explicit length 3.
    ASSERT_TRUE(app.CreateSystemRecords());
    (*app.sysSave_->ints)[AppData::SYSSAVEI_SAVE2_DATE] = 30002;
    (*app.sysSave_->strs)[AppData::SYSSAVES_SAVE2_NAME] = String(u"すこやか店");
    (*app.sysSave_->bins)[AppData::SYSSAVEB_GUEST] =
        tfw::ByteArray::CopyOf(std::string_view("\x00\x01\x02", 3));
    ASSERT_TRUE(app.SaveSystem());
    // Read before the second object saves, because that save overwrites the same file.
    const auto first = ReadFile(Record(0));

    AppData reader;
    ASSERT_TRUE(reader.LoadSystem());
    ASSERT_TRUE(reader.SaveSystem());
    EXPECT_EQ(ReadFile(Record(0)), first);
    EXPECT_TRUE(*reader.sysSave_ == *app.sysSave_);
}

TEST_F(SystemSave, LoadOverDefaultsKeepsSurplusDefaultsAndDropsSurplusStoredSlots) {
    // Fewer stored than default slots: 0 to 11 take the stored values, 12 to 15 keep their
    // defaults.
    StoreImageWithInts(12);
    AppData fewer;
    ASSERT_TRUE(fewer.LoadSystem());
    const auto& a = *fewer.sysSave_->ints;
    ASSERT_EQ(a.size(), 16u);
    EXPECT_EQ(a[11], 1011);
    // The expected vector stands in its own parentheses because the macro would otherwise split
    // its braced list at the commas.
    EXPECT_EQ(std::vector<int32_t>(a.begin() + 12, a.end()), (std::vector<int32_t>{-1, -1, 0, 1}));

    // More stored than default slots: the image keeps its 16, so 1015 is the last value taken and
    // 1016 to 1019 are dropped.
    StoreImageWithInts(20);
    AppData more;
    ASSERT_TRUE(more.LoadSystem());
    const auto& b = *more.sysSave_->ints;
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(b[15], 1015);
}

TEST_F(SystemSave, ADamagedRecordIsKeptAsideAndTheGameStartsFromTheDefaults) {
    AppData seed;
    ASSERT_TRUE(seed.CreateSystemRecords());
    const auto good = ReadFile(Record(0));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = good;
    // XOR with a non-zero value is sure to change the last byte, while the file keeps its length.
    flipped.back() ^= 0x5A;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // A record whose checksum matches but whose image ends early.
    const tfw::ByteArray shortImage =
        tfw::RecordStore::EncodeRecordFile(tfw::ByteArray::CopyOf(std::string_view("\0\0\0\5\0\0\0\0", 8)));
    const std::vector<Case> cases{
        {"bad checksum", flipped},  {"truncated file", truncated},
        {"empty record", {}},       {"image ends early", {shortImage.begin(), shortImage.end()}},
        {"header only", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Clears the copy left by the previous case, so that the one compared below was made by
        // this case.
        std::filesystem::remove(RecordFolder() / AppData::kBadSystemSaveName);
        WriteFile(Record(0), c.bytes);
        AppData app;
        // True means that sysSave_ can be used, not that the stored record was readable. Only the
        // file kept aside shows that something was wrong.
        EXPECT_TRUE(app.LoadSystem()) << c.name;
        ASSERT_TRUE(app.sysSave_.has_value()) << c.name;
        EXPECT_EQ((*app.sysSave_->ints)[AppData::SYSSAVEI_VER], 104) << c.name;
        // The damaged bytes are kept for the support screen; record 0 holds the defaults again.
        EXPECT_EQ(ReadFile(RecordFolder() / AppData::kBadSystemSaveName), c.bytes) << c.name;
        EXPECT_EQ(ReadFile(Record(0)), good) << c.name;
        // The repair rewrites record 0 in place: no record is added, and the file kept aside is
        // not counted as one.
        EXPECT_EQ(tfw::RecordStore::OpenRecordStore(0).GetNumRecords(), 4) << c.name;
        AppData next;
        EXPECT_TRUE(next.LoadSystem()) << c.name;
    }
}

TEST_F(SystemSave, MissingRecordZeroBesideGameRecordsStartsFromTheDefaults) {
    AppData seed;
    ASSERT_TRUE(seed.CreateSystemRecords());
    // Records 1 to 3 remain, so this is not a first run: LoadSystem answers true and writes record
    // 0 again, where an empty store gives false.
    std::filesystem::remove(Record(0));
    AppData app;
    EXPECT_TRUE(app.LoadSystem());
    EXPECT_EQ((*app.sysSave_->ints)[AppData::SYSSAVEI_PADMODE], 1);
    EXPECT_TRUE(std::filesystem::exists(Record(0)));
}

TEST_F(SystemSave, AFailedWriteIsReportedAndChangesNothingInMemory) {
    AppData app;
    ASSERT_TRUE(app.CreateSystemRecords());
    (*app.sysSave_->ints)[AppData::SYSSAVEI_CURRENCY] = 1;
    // A folder where the record file should be makes the write fail.
    std::filesystem::remove(Record(0));
    // The inner folder keeps the blocking folder from being empty, so it can be neither removed by
    // a plain remove nor replaced by a rename.
    std::filesystem::create_directories(Record(0) / "blocked");
    const game::SaveStatus status = app.SaveSystem();
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.error.empty());
    EXPECT_EQ((*app.sysSave_->ints)[AppData::SYSSAVEI_CURRENCY], 1);

    AppData none;
    EXPECT_FALSE(none.SaveSystem().ok);
}

TEST_F(SystemSave, ErrorLogAppendsAndKeepsItsLast1024Characters) {
    AppData app;
    ASSERT_TRUE(app.CreateSystemRecords());
    ASSERT_TRUE(app.AppendErrorLog(u"E1", u"ctx\n"));
    EXPECT_EQ((*app.sysSave_->strs)[AppData::SYSSAVES_ERROR], String(u"E1:ctx\n"));

    const std::u16string old(1000, u'o');
    (*app.sysSave_->strs)[AppData::SYSSAVES_ERROR] = String(old);
    const std::u16string error(60, u'e'), context(39, u'c');  // 100 with the ":"
    ASSERT_TRUE(app.AppendErrorLog(String(error), String(context)));
    // 1000 old characters and 100 new ones make 1100. The oldest 76 go, leaving 924 of the old
    // text before the whole new entry.
    const std::u16string all = old + error + u":" + context;
    const String& log = (*app.sysSave_->strs)[AppData::SYSSAVES_ERROR];
    EXPECT_EQ(log.Length(), 1024);
    EXPECT_EQ(log, String(all.substr(all.size() - 1024)));

    // No SaveSystem call stands between the append and this load, so AppendErrorLog must have
    // stored the log itself.
    AppData reader;
    ASSERT_TRUE(reader.LoadSystem());
    EXPECT_EQ((*reader.sysSave_->strs)[AppData::SYSSAVES_ERROR], log);
}

TEST_F(SystemSave, SlotStampsGoToTheirKindsSlots) {
    AppData app;
    app.InitSystemSaveData();
    app.save_ = AppData::NewSaveImage();
    auto& ints = *app.save_->ints;
    ints[AppData::SAVEI_YEAR] = 3;
    ints[AppData::SAVEI_MONTH] = 0;
    ints[AppData::SAVEI_WEEK] = 2;
    (*app.save_->lngs)[AppData::SAVEL_MONEY] = 123456;
    (*app.save_->strs)[AppData::SAVES_NAME] = String(u"すこやか店");
    // The stamp is built from save_ and written into sysSave_, so both are filled first. The date
    // packs year * 10000 + month * 100 + week: 3, 0, 2 gives 30002.
    app.StampSlot(1, false);
    const auto& sys = *app.sysSave_;
    // Plain indexes are used on purpose in place of a lookup through SlotDate: they pin where each
    // stamp lies in the stored image.
    EXPECT_EQ((*sys.ints)[7], 30002);
    EXPECT_EQ((*sys.strs)[3], String(u"すこやか店"));
    EXPECT_EQ((*sys.strs)[5], String(u"123456"));
    EXPECT_EQ((*sys.ints)[6], -1);  // the other slot is untouched

    ints[AppData::SAVEI_YEAR] = 2;
    ints[AppData::SAVEI_MONTH] = 11;
    ints[AppData::SAVEI_WEEK] = 3;
    (*app.save_->lngs)[AppData::SAVEL_MONEY] = -50;
    // The flag selects the other kind of slot, with its own places: date in 11, name in 6, money
    // in 8. Year 2, month 11, week 3 gives 21103, and negative money keeps its sign in the text.
    app.StampSlot(0, true);
    EXPECT_EQ((*sys.ints)[11], 21103);
    EXPECT_EQ((*sys.strs)[6], String(u"すこやか店"));
    EXPECT_EQ((*sys.strs)[8], String(u"-50"));
    EXPECT_EQ(app.SlotDate(0, true), 21103);

    app.ClearSlotStamp(1, false);
    // -1 is also the default date, so a cleared slot reads like one never used.
    EXPECT_EQ(app.SlotDate(1, false), -1);
    EXPECT_EQ((*sys.strs)[3], String(u"すこやか店"));  // only the date marks a slot empty
    // Each kind has slots 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(app.StampSlot(2, false), tfw::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace shelltest
