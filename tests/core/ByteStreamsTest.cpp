// The stream classes: the array-backed streams, the base-class fallbacks, DataInputStream.
#include <gtest/gtest.h>

#include "TestStreams.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/DataInputStream.h"
#include "core/EOFException.h"
#include "core/Exception.h"

using namespace tfw;
using tfw::test::ByteOnlyInputStream;
using tfw::test::Hex;

TEST(ByteArrayInputStreamTest, ReadsSkipsAndRewinds) {
    ByteArrayInputStream in(Hex("01 02 03 04 05"));
    EXPECT_EQ(in.Read(), 1);
    ByteArray buf = ByteArray::New(3);
    // This -1 does not mean the end of the stream: the next call still delivers 02 and 03.
    EXPECT_EQ(in.Read(buf, 0, 0), -1) << "a count of 0 reports -1";
    // Offset 1 leaves buf[0] at its initial zero.
    EXPECT_EQ(in.Read(buf, 1, 2), 2);
    EXPECT_EQ(buf, Hex("00 02 03"));
    EXPECT_EQ(in.Available(), 2);
    EXPECT_EQ(in.Remaining(), 2);
    EXPECT_EQ(in.Skip(10), 2) << "skips only what is left";
    EXPECT_EQ(in.Read(buf), -1);
    in.Reset();  // nothing sets the mark: back to the start
    EXPECT_EQ(in.Position(), 0);
    EXPECT_EQ(in.Read(), 1);
    // A position past the five bytes is accepted. The stream then reads as ended, and Available
    // gives 0, not a negative number.
    in.SetPosition(9);
    EXPECT_EQ(in.Read(), -1);
    EXPECT_EQ(in.Available(), 0);
    EXPECT_THROW(in.SetPosition(-1), ArgumentOutOfRangeException);
    // Offset 2 plus count 2 runs over the three-byte buffer. The stream is already at its end
    // here, so the range check has to come before the -1 answer.
    EXPECT_THROW(in.Read(buf, 2, 2), ArgumentOutOfRangeException);
    in.Close();
    EXPECT_FALSE(in.CanSeek());
    EXPECT_THROW(in.Read(), ObjectDisposedException);
    EXPECT_THROW(ByteArrayInputStream{ByteArray()}, ArgumentNullException);
}

TEST(ByteArrayInputStreamTest, SkipOfTenWithThreeLeftGivesThree) {
    ByteArrayInputStream in(Hex("01 02 03"));
    EXPECT_EQ(in.Skip(10), 3);
    ByteOnlyInputStream slow(Hex("01 02 03"));
    EXPECT_EQ(slow.Skip(10), 3);
    EXPECT_EQ(slow.Skip(-1), 0);
}

TEST(InputStreamTest, BaseClassFallsBackOnSingleByteReads) {
    ByteOnlyInputStream in(Hex("0A 0B 0C"));
    ByteArray buf = ByteArray::New(2);
    // Three bytes read in blocks of two: 0A 0B, then 0C alone with a count of 1, and only the
    // third call gives -1.
    EXPECT_EQ(in.Read(buf), 2);
    // The last short block is reported, not lost behind the -1 of its end.
    EXPECT_EQ(in.Read(buf), 1);
    EXPECT_EQ(buf[0], 0x0C);
    EXPECT_EQ(in.Read(buf), -1);
    EXPECT_EQ(in.Available(), 0);
    EXPECT_EQ(in.Remaining(), -1);
    EXPECT_FALSE(in.CanSeek());
    EXPECT_THROW(in.Reset(), IOException);
    EXPECT_THROW(in.Position(), NotSupportedException);
    EXPECT_THROW(in.SetPosition(0), NotSupportedException);

    // The base classes can be constructed, but their single-byte methods throw until a subclass
    // supplies them. The block write ends in the same exception.
    InputStream bare;
    EXPECT_THROW(bare.Read(), NotImplementedException);
    OutputStream sink;
    EXPECT_THROW(sink.Write(1), NotImplementedException);
    EXPECT_THROW(sink.Write(ByteArray{1}), NotImplementedException);
}

TEST(ByteArrayOutputStreamTest, KeepsBytesAfterClose) {
    ByteArrayOutputStream out;
    out.Write(0x141);  // low 8 bits
    // C3 A9 is the UTF-8 form of one character, so the three stored bytes become a text of two
    // characters.
    out.Write(Hex("C3 A9 62 63"), 0, 2);
    out.Close();
    EXPECT_EQ(out.ToByteArray(), Hex("41 C3 A9"));
    EXPECT_EQ(out.ToString(), String(u"A\u00e9"));
    // Close does not end this stream: a further byte is accepted and the size goes from 3 to 4.
    out.Write(Hex("21"));
    EXPECT_EQ(out.Size(), 4);
    EXPECT_THROW(out.Write(Hex("01"), 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(out.Write(ByteArray()), NullReferenceException);
    // Cleared, it starts again from nothing; bytes changed in place are what it holds.
    out.Clear();
    EXPECT_EQ(out.Size(), 0);
    out.Write(Hex("01 02"));
    // Span gives a writable view of the held bytes, so the change shows in the next ToByteArray.
    out.Span()[1] = 0x7F;
    EXPECT_EQ(out.ToByteArray(), Hex("01 7F"));
}

TEST(DataInputStreamTest, ReadsBigEndianAndPassesOn) {
    ByteArrayInputStream array(Hex("FF 80 01 00 00 02 01 7F 42"));
    ByteOnlyInputStream generic(Hex("FF 80 01 00 00 02 01 7F 42"));
    // The same bytes are read from an array-backed and from a byte-only source, so the results
    // must not depend on what the source can do beyond single reads.
    for (InputStream* source : {static_cast<InputStream*>(&array), static_cast<InputStream*>(&generic)}) {
        DataInputStream in(*source);
        EXPECT_EQ(in.ReadByte(), -1);
        // 80 01 is 0x8001, or 32769; as a signed 16-bit number that is 32769 - 65536 = -32767.
        EXPECT_EQ(in.ReadShort(), -32767);
        EXPECT_EQ(in.ReadInt(), 0x0201);
        EXPECT_EQ(in.Read(), 0x7F);
        EXPECT_EQ(in.ReadByte(), 0x42);
        EXPECT_EQ(in.Read(), -1);
        // EXPECT_THROW would also accept a derived exception type. The separate handlers tell the
        // two types apart, with EOFException caught first and counted as a failure.
        try {
            in.ReadShort();
            ADD_FAILURE();
        } catch (const EOFException&) {
            ADD_FAILURE() << "the reader's own end-of-stream error, not StreamUtil's";
        } catch (const EndOfStreamException&) {
        }
    }
}

TEST(DataInputStreamTest, CloseClosesTheSourceAndTheReader) {
    auto source = std::make_unique<ByteArrayInputStream>(Hex("01 02 03"));
    // This pointer is used after Close, so the reader has to keep the closed source alive and not
    // destroy it there.
    ByteArrayInputStream* raw = source.get();
    DataInputStream in(std::move(source));
    EXPECT_EQ(in.Available(), 3);
    EXPECT_EQ(in.Skip(1), 1);
    in.Close();
    EXPECT_THROW(raw->Read(), ObjectDisposedException);
    EXPECT_THROW(in.ReadByte(), ObjectDisposedException);
    EXPECT_THROW(in.Read(), ObjectDisposedException);
}
