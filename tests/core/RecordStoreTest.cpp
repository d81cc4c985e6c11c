/*
 * Tests record files from the checksum and the XOR key up to RecordStore, using real files in the
 * fixture's temporary folder. A record file is an 8-byte big-endian checksum followed by the
 * payload, with the key then applied over the whole. Its name is the store digit followed by the
 * record number. The key, the list of redirected files and the write probe are static state, which
 * the fixture puts back around each test. The last two tests kill a forked writer to see that a
 * record is replaced as a whole or not at all.
 */
#include "core/RecordStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <span>
#include <thread>
#include <vector>

#include "StorageFixture.h"
#include "TestStreams.h"
#include "core/CRC64.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/IllegalFileException.h"
#include "core/Storage.h"

namespace tfw {
namespace {

using test::Hex;
using test::Text;
namespace fs = std::filesystem;

TEST(CRC64Test, TableAndValues) {
    const auto& table = CRC64::Table();
    EXPECT_EQ(table[0], 0x2D02EF8Du);
    EXPECT_EQ(table[1], 0x5A05DF1Bu);
    EXPECT_EQ(table[255], 0u);
    // The mirror of the common reflected CRC-32 table, every upper half zero.
    for (uint32_t i = 0; i < 256; ++i) {
        // Computes one entry of the common table with eight shift steps. For i = 0 it stays 0,
        // which is expected at index 255.
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        EXPECT_EQ(table[255 - i], c) << i;
    }
    // With no bytes, the start value 0xFFFFFFFF meets the same final XOR and gives 0. The mirrored
    // table makes other results differ from the usual CRC-32, which is 0xCBF43926 for "123456789".
    EXPECT_EQ(CRC64::GetValue(ByteArray::New(0)), 0);
    EXPECT_EQ(CRC64::GetValue(Text("abc")), 0x359A67D0);
    EXPECT_EQ(CRC64::GetValue(Text("123456789")), 0xC6DD3518);
    EXPECT_THROW(CRC64::GetValue(ByteArray()), NullReferenceException);
    // Eight bytes at a time, and the folding of long runs, give what the table gives byte by
    // byte, at every length and start.
    std::vector<uint8_t> data(300);
    // A fixed seed gives the same bytes on every run. The top byte of each state is used because
    // the low bits of such a generator repeat after short cycles.
    uint32_t x = 12345;
    for (uint8_t& b : data) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    // Starts 0 to 7 cover every offset within an eight-byte step, and the lengths cover each
    // possible remainder at the end.
    for (size_t start = 0; start < 8; ++start)
        for (size_t len = 0; start + len <= data.size(); ++len) {
            // The plain byte-wise reference. The value never exceeds 32 bits, so the cast to
            // int64_t below stays non-negative and the upper four checksum bytes in a file are
            // zero.
            uint64_t crc = 0xFFFFFFFFu;
            for (size_t i = start; i < start + len; ++i) crc = (crc >> 8) ^ table[(data[i] ^ crc) & 0xFF];
            ASSERT_EQ(CRC64::GetValue(std::span<const uint8_t>(data).subspan(start, len)),
                      static_cast<int64_t>(crc ^ 0xFFFFFFFFu))
                << start << " " << len;
        }
}

TEST(EncrypterTest, KeyRepeatsFromPositionZeroAndUndoesItself) {
    ByteArray data = Hex("00 00 00 00 00 00 00");
    // The key index is the position modulo 3, so byte 6 gets key byte 0 again. Decoding also
    // begins at position zero; applying the same XOR twice restores the data.
    Encrypter::Encode(data, Hex("01 02 03"));
    EXPECT_EQ(data, Hex("01 02 03 01 02 03 01"));
    Encrypter::Decode(data, Hex("01 02 03"));
    EXPECT_EQ(data, Hex("00 00 00 00 00 00 00"));

    ByteArray plain = Text("unchanged");
    Encrypter::Encode(plain);  // the neutral default key
    EXPECT_EQ(plain, Text("unchanged"));

    // An empty key has no byte to repeat and is refused, as is a null key. Null data is a
    // different error, NullReferenceException.
    EXPECT_THROW(Encrypter::Encode(data, ByteArray::New(0)), ArgumentException);
    EXPECT_THROW(Encrypter::SetEncryptionKey(ByteArray()), ArgumentException);
    EXPECT_THROW(Encrypter::SetEncryptionKey(ByteArray::New(0)), ArgumentException);
    ByteArray none;
    EXPECT_THROW(Encrypter::Encode(none), NullReferenceException);
}

class RecordStoreTest : public test::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // Has to follow the base SetUp, which resets RecordStore; before Setup a read throws
        // InvalidOperationException.
        ASSERT_TRUE(RecordStore::Setup());
    }
    fs::path RecordFile(const std::string& name) const { return RecordFolder() / name; }
};

TEST_F(RecordStoreTest, RecordFileGoldenBytesWithTheNeutralKey) {
    RecordStore::WriteRecord(0, 1, Text("abc"));
    // The checksum 0x359A67D0 fills the low half of the 8-byte header, and 61 62 63 is the
    // payload.
    EXPECT_EQ(Slurp(RecordFile("0001")), Hex("00 00 00 00 35 9A 67 D0 61 62 63"));
    EXPECT_EQ(RecordStore::ReadRecord(0, 1), Text("abc"));

    RecordStore::WriteRecord(0, 2, ByteArray::New(0));
    // The checksum of no bytes is 0, so an empty record is a file of eight zero bytes.
    EXPECT_EQ(Slurp(RecordFile("0002")), Hex("00 00 00 00 00 00 00 00"));
    EXPECT_EQ(RecordStore::ReadRecord(0, 2), ByteArray::New(0));
}

TEST_F(RecordStoreTest, WholeFileIsScrambledWithTheRecordKey) {
    Encrypter::SetEncryptionKey(Hex("A5 0F 3C"));
    RecordStore::WriteRecord(0, 1, Text("abc"));
    // 00 00 00 00 35 9A 67 D0 61 62 63 XOR A5 0F 3C A5 0F 3C ...
    EXPECT_EQ(Slurp(RecordFile("0001")), Hex("A5 0F 3C A5 3A A6 C2 DF 5D C7 6C"));
    EXPECT_EQ(RecordStore::ReadRecord(0, 1), Text("abc"));

    // A wrong key is noticed through the checksum, which no longer fits the payload.
    Encrypter::SetEncryptionKey(Hex("11"));
    EXPECT_THROW(RecordStore::ReadRecord(0, 1), IllegalFileException);
}

TEST_F(RecordStoreTest, NamesPadTheRecordNumberToThreeDigits) {
    const struct {
        // The padding is a minimum width, so record 1000 keeps all four digits and becomes
        // "01000". The store takes exactly one digit, which is why 10 is out of range.
        int32_t store, record;
        const char* name;
    } cases[] = {{0, 3, "0003"}, {0, 12, "0012"}, {0, 999, "0999"}, {0, 1000, "01000"}, {9, 5, "9005"}};
    for (const auto& c : cases)
        EXPECT_EQ(RecordStore::RecordName(c.store, c.record), c.name);
    EXPECT_THROW(RecordStore::RecordName(0, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(RecordStore::OpenRecordStore(10), ArgumentOutOfRangeException);
    EXPECT_THROW(RecordStore::OpenRecordStore(-1), ArgumentOutOfRangeException);
}

TEST_F(RecordStoreTest, DamagedOrShortFilesFailAndStayUntouched) {
    const ByteArray payload = Text("the system save");
    RecordStore::WriteRecord(0, 4, payload);
    const ByteArray good = Slurp(RecordFile("0004"));
    // Positions 0 and 3 lie in the zero half of the checksum, 4 and 7 in its used half, and 8 and
    // the last one in the payload. A flipped bit in the zero half must be noticed too.
    for (int32_t at : {0, 3, 4, 7, 8, good.Size() - 1}) {
        ByteArray bad = good;
        bad[at] ^= 0x01;
        Put(RecordFile("0004"), bad);
        EXPECT_THROW(RecordStore::ReadRecord(0, 4), IllegalFileException) << "byte " << at;
        // A failed read neither deletes nor repairs the file.
        EXPECT_EQ(Slurp(RecordFile("0004")), bad);
    }
    // Lengths 1 to 7 cannot hold the checksum. Length 0 is left out because a file without bytes
    // reads as an empty record, as AddRecord relies on.
    for (int32_t length = 1; length < 8; ++length) {
        Put(RecordFile("0005"), std::string(static_cast<size_t>(length), '\0'));
        EXPECT_THROW(RecordStore::ReadRecord(0, 5), IllegalFileException) << length;
    }
    EXPECT_EQ(RecordStore::ReadRecord(0, 77), ByteArray::New(0));  // missing: empty, no error
}

TEST_F(RecordStoreTest, CountingPassesOverStrayFiles) {
    for (const char* name : {"0000", "0001", "0004"})
        RecordStore::WriteRecord(0, std::atoi(name), Text("x"));
    RecordStore store0 = RecordStore::OpenRecordStore(0);
    RecordStore store1 = RecordStore::OpenRecordStore(1);
    // The count is the highest record number plus one, not the number of files: records 0, 1 and 4
    // give 5.
    EXPECT_EQ(store0.GetNumRecords(), 5);
    EXPECT_EQ(store1.GetNumRecords(), 0);

    // Files that are no record numbers, and the leftover of an interrupted write.
    for (const char* stray : {"0abc", "0003x", "0-1", "0", "0sub/0009", ".tmp-0009-Ab12Cd", "readme.txt",
                              "099999999999999", "1002"})
        Put(RecordFile(stray), "junk");
    EXPECT_EQ(store0.GetNumRecords(), 5);
    // Of the names above, "1002" alone is a record, number 2 of store 1, which gives a count of 3.
    EXPECT_EQ(store1.GetNumRecords(), 3);

    // Returns the new record's number, the former count. The argument 100 does not size the file,
    // which is created with no bytes.
    EXPECT_EQ(store0.AddRecord(100), 5);
    EXPECT_EQ(fs::file_size(RecordFile("0005")), 0u);
    EXPECT_EQ(store0.ReadRecord(5), ByteArray::New(0));
    EXPECT_EQ(store0.GetRecordSize(5), 0);
    // The size is that of the file, not the payload: 8 checksum bytes plus the one byte "x". A
    // missing record gives -1.
    EXPECT_EQ(store0.GetRecordSize(0), 9);
    EXPECT_EQ(store0.GetRecordSize(6), -1);

    // An extension is dropped before the number is read; 1,000 counts modulo 1,000.
    Put(RecordFile("0007.bak"), "");
    EXPECT_EQ(store0.GetNumRecords(), 8);
    // The file is named "01000", and its number is taken as 1000 % 1000 = 0, below the highest
    // number 7, so the count stays 8.
    store0.WriteRecord(1000, Text("y"));
    EXPECT_EQ(store0.GetNumRecords(), 8);
}

TEST_F(RecordStoreTest, HolderFormTakesThePayloadOver) {
    std::vector<ByteArray> holder{Text("payload")};
    // This overload takes the array out of the holder, leaving null behind; callers cannot use
    // holder[0] after the call.
    RecordStore::OpenRecordStore(0).WriteRecord(2, holder);
    EXPECT_TRUE(holder[0].IsNull());
    EXPECT_EQ(RecordStore::ReadRecord(0, 2), Text("payload"));
}

TEST_F(RecordStoreTest, PropertyFormWritesTheFileOfItsByteForm) {
    Property image;
    image.ints = std::vector<int32_t>{1, -2, 300000};
    image.strs = std::vector<String>{String(u"店"), String(u"")};
    image.bins = std::vector<ByteArray>{Text("block"), ByteArray(), ByteArray::New(0)};
    image.pros.emplace();
    // The copy is made before the push, so the child has an empty child list and the nesting ends
    // after one level.
    image.pros->push_back(std::make_unique<Property>(image));
    const ByteArray form = image.ToByteArray();
    // With the neutral key and with one that scrambles, and over a file already there.
    for (const ByteArray& key : {Hex("00"), Hex("A5 0F 3C")}) {
        Encrypter::SetEncryptionKey(key);
        // The result is the payload length, without the 8 checksum bytes.
        EXPECT_EQ(RecordStore::OpenRecordStore(0).WriteRecord(3, image), form.Length());
        // EncodeRecordFile uses the key set at the moment, so the comparison must run before the
        // key changes again.
        EXPECT_EQ(Slurp(RecordFile("0003")), RecordStore::EncodeRecordFile(form));
        EXPECT_EQ(RecordStore::ReadRecord(0, 3), form);
    }
    // Redirected store 1 writes nothing.
    RecordStore::SetResourceFiles(std::vector<String>{});
    EXPECT_EQ(RecordStore::OpenRecordStore(1).WriteRecord(0, image), form.Length());
    EXPECT_FALSE(fs::exists(RecordFile("1000")));
}

TEST_F(RecordStoreTest, RemoveAllRecordEmptiesTheFolderButKeepsIt) {
    RecordStore::WriteRecord(0, 0, Text("a"));
    RecordStore::WriteRecord(3, 1, Text("b"));
    Put(RecordFile("notes/x"), "c");
    // Called through store 0, yet it also removes the record of store 3 and the subfolder with its
    // file.
    RecordStore::OpenRecordStore(0).RemoveAllRecord();
    EXPECT_TRUE(fs::is_directory(RecordFolder()));
    EXPECT_TRUE(Storage::Open(Storage::kRecords, true)->GetFiles()->empty());
}

TEST_F(RecordStoreTest, RedirectedStoreOneReadsPackagedFiles) {
    Put(Packaged("m1.dat"), "first");
    Put(Packaged("m2.dat"), "second");
    // Written before the redirection starts, so that the checks below can show this file surviving
    // the ignored write and removal.
    RecordStore::WriteRecord(1, 0, Text("own"));
    // A name without an extension gets ".dat", and one that has it is used unchanged. "m3" has no
    // file and reads as null, while index 3 lies beyond the list and throws.
    RecordStore::SetResourceFiles(std::vector<String>{"m1", "m2.dat", "m3"});
    RecordStore store1 = RecordStore::OpenRecordStore(1);
    // Packaged files come back as their raw bytes, with no checksum in front.
    EXPECT_EQ(store1.ReadRecord(0), Text("first"));
    EXPECT_EQ(store1.ReadRecord(1), Text("second"));
    EXPECT_TRUE(store1.ReadRecord(2).IsNull());
    EXPECT_THROW(store1.ReadRecord(3), IndexOutOfRangeException);
    EXPECT_EQ(store1.GetNumRecords(), 0);
    EXPECT_EQ(store1.AddRecord(0), -1);
    EXPECT_EQ(store1.GetRecordSize(0), 0);

    store1.WriteRecord(0, Text("ignored"));
    store1.RemoveAllRecord();
    EXPECT_EQ(Slurp(RecordFile("1000")), RecordStore::EncodeRecordFile(Text("own")));
    EXPECT_EQ(Storage::Open(Storage::kRecords, true)->GetFiles()->size(), 1u);

    // Store 0 is not redirected.
    EXPECT_EQ(RecordStore::OpenRecordStore(0).AddRecord(0), 0);
}

TEST_F(RecordStoreTest, UseBeforeSetupIsAClearError) {
    // SetUp has already run Setup, so the state before it has to be restored first.
    RecordStore::Reset();
    EXPECT_THROW(RecordStore::ReadRecord(0, 0), InvalidOperationException);
}

// A writer killed in the middle of a record leaves the previous record as it was: the new bytes
// only ever reach a temporary file, which record counting passes over.
TEST_F(RecordStoreTest, WriterKilledMidWriteLeavesThePreviousRecord) {
    const ByteArray previous = Text("the previous save");
    RecordStore::WriteRecord(0, 3, previous);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the probe exists in the child alone. It kills at the first report
        // of a partial write, and since SIGKILL cannot be handled, no cleanup runs and the
        // temporary stays behind.
        Storage::SetWriteProbeForTest([](size_t written, size_t total) {
            if (written < total) ::raise(SIGKILL);
        });
        // Nothing may escape from here: an exception would carry the child back into the test
        // framework, where it would run the parent's remaining work a second time.
        try {
            RecordStore::WriteRecord(0, 3, ByteArray::New(3 << 20));  // written in 1 MiB chunks
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal proves that the probe fired; a finished write would have ended in a normal
    // exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(RecordStore::ReadRecord(0, 3), previous);
    RecordStore store0 = RecordStore::OpenRecordStore(0);
    EXPECT_EQ(store0.GetNumRecords(), 4);
    const auto files = Storage::Open(Storage::kRecords, true)->GetFiles();
    // The old record and one temporary. The temporary is expected first, as '.' sorts before '0',
    // and it holds at least the first 1 MiB chunk.
    ASSERT_EQ(files->size(), 2u);
    EXPECT_TRUE((*files)[0].StartsWith(u".tmp-0003-")) << (*files)[0];
    EXPECT_GE(fs::file_size(RecordFolder() / (*files)[0].ToUtf8()), size_t{1} << 20);

    // The leftover temporary does not get in the way of the next write.
    RecordStore::WriteRecord(0, 3, Text("next"));
    EXPECT_EQ(RecordStore::ReadRecord(0, 3), Text("next"));
}

// The same without a probe: a child rewrites one record with two large payloads in turn and is
// killed at a moment of the scheduler's choosing; the record is always one of them, whole.
TEST_F(RecordStoreTest, WriterKilledAtAnyMomentLeavesAWholeRecord) {
    const ByteArray a(std::vector<uint8_t>(2 << 20, 0xAA));
    const ByteArray b(std::vector<uint8_t>(2 << 20, 0xBB));
    // The record exists before the first kill, so even a child that dies before writing anything
    // leaves a whole record.
    RecordStore::WriteRecord(0, 1, a);
    for (int round = 0; round < 4; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                // Never ends by itself; the parent's kill stops it. Odd rounds write a and even
                // rounds b, so the stored content keeps changing.
                for (int i = 0;; ++i)
                    RecordStore::WriteRecord(0, 1, i % 2 ? a : b);
            } catch (...) {
                ::_exit(1);
            }
        }
        // Delays of 5, 12, 19 and 26 ms move the kill to different points of the write.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before reading, so no write can still be running.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The read also verifies the checksum, so a mixed or cut file would throw here before the
        // comparison.
        const ByteArray got = RecordStore::ReadRecord(0, 1);
        EXPECT_TRUE(got == a || got == b) << "round " << round;
    }
}

}  // namespace
}  // namespace tfw
