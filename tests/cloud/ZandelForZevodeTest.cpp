// The cloud-save import over a real record store: which records of an image go where, and that an
// image with any fault, a record that is not a game save or a failed stamp write leaves every
// record and the stamps as they were.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cloud/ZandelForZevode.h"
#include "core/Exception.h"
#include "core/RecordStore.h"
#include "core/StorageFixture.h"

namespace {

using online::ZandelForZevode;
using tfw::ByteArray;
using tfw::RecordStore;

// A game save here is any record starting with 'G'.
class FakeBook : public online::SaveImportBook {
public:
    // The length is tested first because an empty body has no first byte to read. The record
    // number goes into the message so that LastError() shows which record was refused.
    void CheckGameRecord(int32_t record, const ByteArray& body) override {
        if (body.Length() == 0 || body[0] != 'G')
            throw tfw::FormatException(
                tfw::String::FromUtf8("record " + std::to_string(record) + " is no save"));
    }
    // The failure is thrown before anything is noted, so stamped stays empty then. Successful
    // calls append, so a test with several imports has to clear the list between them.
    void WriteStamps(const std::vector<std::pair<int32_t, ByteArray>>& records) override {
        if (failStamps) throw tfw::IOException(tfw::String(u"disk full"));
        for (const auto& r : records)
            stamped.push_back(r.first);
    }
    bool failStamps = false;
    std::vector<int32_t> stamped;
};

// A null array gets its own text, which keeps it apart from an empty record when lists are
// compared.
std::string Text(const ByteArray& b) {
    return b.IsNull() ? "<null>" : std::string(b.Data(), b.Data() + b.Length());
}

// Builds seven header bytes ending in the kind, then each record behind a four-byte length,
// highest byte first: Image(0, {"Ga"}) ends in 0 0 0 2 'G' 'a'. The tail gets no length, so it
// forms stray bytes after the last record.
ByteArray Image(int8_t kind, const std::vector<std::string>& records, const std::string& tail = "") {
    std::string out{'s', 'a', 'v', 'e', '0', 2, static_cast<char>(kind)};
    for (const auto& r : records) {
        const uint32_t n = static_cast<uint32_t>(r.size());
        // The cast keeps the low eight bits of each shift, so a length of 300 is written as 0, 0,
        // 1, 44.
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<char>(n >> s));
        out += r;
    }
    return ByteArray::CopyOf(out + tail);
}

class ZandelForZevodeTest : public tfw::test::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        RecordStore::CreateRecordStore();
        for (int32_t r = 0; r <= 4; ++r)
            RecordStore::WriteRecord(0, r, ByteArray::CopyOf("old" + std::to_string(r)));
        bridge().ResetForTest();
        bridge().SetBook(&book);
    }
    // The bridge is a single instance that outlives the fixture and holds on to its book, so it is
    // reset while the book still exists.
    void TearDown() override {
        bridge().ResetForTest();
        StorageFixture::TearDown();
    }
    static ZandelForZevode& bridge() { return ZandelForZevode::GetInstance(); }
    std::vector<std::string> Records() {
        std::vector<std::string> out;
        for (int32_t r = 0; r <= 4; ++r)
            out.push_back(Text(RecordStore::ReadRecord(0, r)));
        return out;
    }
    FakeBook book;
};

TEST_F(ZandelForZevodeTest, GameRecordsGoToTheirSlotsAndAreStamped) {
    struct Case {
        const char* name;
        ByteArray image;
        std::vector<std::string> records;
        std::vector<int32_t> stamped;
    };
    // In the last image the position gives the slot: "G3" at position 3 goes to record 3, while
    // the empty text at 2 leaves old2. "extra" at position 5 does not start with 'G', yet the
    // import succeeds, so it is not checked as a save.
    const Case cases[] = {
        {"a bare save goes to slot 1",
         ByteArray::CopyOf("Gbare"),
         {"old0", "Gbare", "old2", "old3", "old4"},
         {1}},
        {"a slot image goes to slot 1 whatever its slot",
         Image(11, {"Gslot"}),
         {"old0", "Gslot", "old2", "old3", "old4"},
         {1}},
        {"all records: their system save and empty slots are not taken",
         Image(-1, {"their-system", "G1", "", "G3", "G4", "extra"}),
         {"old0", "G1", "old2", "G3", "G4"},
         {1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without fresh texts and an empty stamp list, a slot written by the case before could
        // pass for this one's result.
        for (int32_t r = 0; r <= 4; ++r)
            RecordStore::WriteRecord(0, r, ByteArray::CopyOf("old" + std::to_string(r)));
        book.stamped.clear();
        bridge().SaveStreamDownloadData(c.image);
        ASSERT_TRUE(bridge().ChangeStreamDownloadToStorge()) << bridge().LastError();
        EXPECT_EQ(Records(), c.records);
        EXPECT_EQ(book.stamped, c.stamped);
        // The image is used once.
        EXPECT_FALSE(bridge().HasDownloadData());
        EXPECT_FALSE(bridge().ChangeStreamDownloadToStorge());
    }
}

TEST_F(ZandelForZevodeTest, AFaultyImportChangesNothing) {
    const std::vector<std::string> before = Records();
    struct Case {
        const char* name;
        ByteArray image;
        std::string error;
    };
    // After the seven header bytes, the second image has two of the four length bytes, and the
    // third announces nine bytes but holds one.
    const Case cases[] = {
        {"empty", ByteArray::CopyOf(""), "empty"},
        {"length cut off", ByteArray::CopyOf(std::string{'s', 'a', 'v', 'e', '0', 2, 0, 0, 0}), "cut off"},
        {"record runs past the end",
         ByteArray::CopyOf(std::string{'s', 'a', 'v', 'e', '0', 2, 0, 0, 0, 0, 9, 'G'}), "runs past"},
        {"bytes after a slot's record", Image(0, {"Ga"}, "x"), "follow"},
        {"the scratch pad", Image(-2, {"Ga"}), "kind -2"},
        {"only empty slots", Image(-1, {"sys", "", ""}), "no game records"},
        // The first slots read; the last does not: none of them may be written.
        {"one record is not a save", Image(-1, {"sys", "G1", "G2", "G3", "broken"}), "record 4 is no save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge().SaveStreamDownloadData(c.image);
        EXPECT_FALSE(bridge().ChangeStreamDownloadToStorge());
        EXPECT_NE(bridge().LastError().find(c.error), std::string::npos) << bridge().LastError();
        EXPECT_EQ(Records(), before);
        EXPECT_TRUE(book.stamped.empty());
    }
}

TEST_F(ZandelForZevodeTest, AFailedStampWritePutsTheSlotsBackAndKeepsTheImage) {
    const std::vector<std::string> before = Records();
    // CheckGameRecord accepts "G1" and "G2", so the import gets past the checks and fails in
    // WriteStamps.
    book.failStamps = true;
    bridge().SaveStreamDownloadData(Image(-1, {"sys", "G1", "G2"}));
    EXPECT_FALSE(bridge().ChangeStreamDownloadToStorge());
    EXPECT_NE(bridge().LastError().find("disk full"), std::string::npos);
    EXPECT_EQ(Records(), before);
    // Once the disk has room again the same image imports.
    book.failStamps = false;
    // The image is not handed over again, so this passes only if the failed attempt kept it. It
    // ends at position 2, which leaves old3 and old4.
    ASSERT_TRUE(bridge().ChangeStreamDownloadToStorge()) << bridge().LastError();
    EXPECT_EQ(Records(), (std::vector<std::string>{"old0", "G1", "G2", "old3", "old4"}));
}

TEST_F(ZandelForZevodeTest, NoImageOrNoGameRefuses) {
    EXPECT_FALSE(bridge().ChangeStreamDownloadToStorge());
    EXPECT_NE(bridge().LastError().find("no downloaded save"), std::string::npos);
    // A bare save would land in record 1, so that is the record read back after the refusal.
    bridge().SetBook(nullptr);
    bridge().SaveStreamDownloadData(ByteArray::CopyOf("Gx"));
    EXPECT_FALSE(bridge().ChangeStreamDownloadToStorge());
    EXPECT_EQ(Text(RecordStore::ReadRecord(0, 1)), "old1");
}

TEST_F(ZandelForZevodeTest, TheFirstRunCopyEndsOnItsFirstStep) {
    auto copy = bridge().FirstTimeCopyStorage();
    EXPECT_FALSE(copy->Step());
    // Stepping a finished copy again returns false and is not counted, so Steps() stays at 1.
    EXPECT_FALSE(copy->Step());
    EXPECT_EQ(copy->Steps(), 1);
}

}  // namespace
