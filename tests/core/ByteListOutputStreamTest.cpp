/*
 * Exercises an output stream that keeps its bytes in chunks of 256: when a chunk is added, how
 * slices are copied out across chunk borders, and what closing leaves behind. The test data counts
 * up from zero, so a byte's value is its position modulo 256.
 */
#include "core/ByteListOutputStream.h"

#include <gtest/gtest.h>

#include "core/Exception.h"

using namespace tfw;

namespace {
ByteArray Counting(int32_t n) {
    ByteArray b = ByteArray::New(n);
    for (int32_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i);
    return b;
}
}  // namespace

TEST(ByteListOutputStreamTest, OpensAChunkOnlyForTheNextByte) {
    ByteListOutputStream out;
    EXPECT_EQ(out.ChunkCount(), 1);
    for (int i = 0; i < 256; ++i)
        out.Write(i);
    EXPECT_EQ(out.ChunkCount(), 1);
    out.Write(0);
    EXPECT_EQ(out.ChunkCount(), 2);
    EXPECT_EQ(out.Size(), 257);

    ByteListOutputStream block;
    block.Write(Counting(512));
    EXPECT_EQ(block.ChunkCount(), 2) << "exactly 2 x 256 bytes leave no empty chunk";
    // Writing zero bytes while the last chunk is full must not open another.
    block.Write(Counting(1), 0, 0);
    EXPECT_EQ(block.ChunkCount(), 2);
}

TEST(ByteListOutputStreamTest, SlicesCrossChunkBorders) {
    ByteListOutputStream out;
    ByteArray data = Counting(300);
    out.Write(data, 0, 100);
    for (int32_t i = 100; i < 300; ++i)
        out.Write(data[i]);
    EXPECT_EQ(out.ToByteArray(), data);
    EXPECT_EQ(out.ToByteArray(250, 10), ByteArray::CopyOf(data.Span().subspan(250, 10)));

    ByteArray dest = ByteArray::New(12);
    // The destination may be longer than the slice: positions 254 to 257 hold 254, 255, 0 and 1,
    // and dest[4] onwards stays untouched.
    dest = out.ToByteArray(254, 4, std::move(dest));
    EXPECT_EQ(dest.Size(), 12);
    EXPECT_EQ(dest[0], 254);
    EXPECT_EQ(dest[3], 257 % 256);
    EXPECT_EQ(dest[4], 0);
    // Past the last chunk the copy just stops.
    ByteArray tail = out.ToByteArray(500, 20);
    // Only 300 bytes were written, yet the result keeps the requested length, with zeros at its
    // end.
    EXPECT_EQ(tail.Size(), 20);
    EXPECT_EQ(tail[19], 0);
    EXPECT_THROW(out.ToByteArray(0, 5, ByteArray::New(2)), ArgumentException);
    EXPECT_THROW(out.ToByteArray(-1, 5), ArgumentOutOfRangeException);
}

TEST(ByteListOutputStreamTest, CloseDropsEverything) {
    ByteListOutputStream out;
    out.Write(Counting(600));
    out.Close();
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(out.ChunkCount(), 0);
    EXPECT_EQ(out.ToByteArray(), ByteArray::New(0));
    EXPECT_THROW(out.Write(1), ObjectDisposedException);
}
