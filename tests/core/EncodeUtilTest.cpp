/*
 * Checks the conversion between numbers and byte arrays in both byte orders, and the joining and
 * splitting of integers by their bits. In the conversion calls true means big-endian and false
 * little-endian. Conversions leave the caller's array unchanged, whereas Split returns a shared
 * array.
 */
#include "core/EncodeUtil.h"

#include <gtest/gtest.h>

#include "TestStreams.h"
#include "core/BitUtil.h"
#include "core/Exception.h"

using namespace tfw;
using tfw::test::Hex;

TEST(EncodeUtilTest, BothByteOrders) {
    struct Case {
        ByteArray big, little, got;
        const char* name;
    };
    // Each number is encoded big-endian, and reversing its full width must give the little-endian
    // form. The float 1.0 has the IEEE 754 bits 3F800000.
    const Case cases[] = {
        {Hex("FF FE"), Hex("FE FF"), EncodeUtil::ShortToByteAry(-2, true), "short"},
        {Hex("01 02 03 04"), Hex("04 03 02 01"), EncodeUtil::IntToByteAry(0x01020304, true), "int"},
        {Hex("01 02 03 04 05 06 07 08"), Hex("08 07 06 05 04 03 02 01"),
         EncodeUtil::LongToByteAry(0x0102030405060708, true), "long"},
        {Hex("3F 80 00 00"), Hex("00 00 80 3F"), EncodeUtil::FloatToByteAry(1.0f, true), "float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.big);
        EXPECT_EQ(EncodeUtil::ConvertEndian(c.big, c.big.Size()), c.little);
    }
    EXPECT_EQ(EncodeUtil::IntToByteAry(0x01020304, false), Hex("04 03 02 01"));
    EXPECT_EQ(EncodeUtil::ByteAryToShort(Hex("FF FE"), true), -2);
    EXPECT_EQ(EncodeUtil::ByteAryToLong(Hex("FF FF FF FF FF FF FF FE"), true), -2);
    EXPECT_EQ(EncodeUtil::ByteAryToFloat(Hex("00 00 80 3F"), false), 1.0f);
}

TEST(EncodeUtilTest, ReadsTheFirstBytesAndLeavesTheArray) {
    ByteArray six = Hex("00 00 01 02 AA BB");
    EXPECT_EQ(EncodeUtil::ByteAryToInt(six, true), 0x0102);
    EXPECT_EQ(six, Hex("00 00 01 02 AA BB"));
    // An array of exactly the width is not reversed under the caller either: a second read
    // gives the same number.
    ByteArray four = Hex("00 00 01 02");
    EXPECT_EQ(EncodeUtil::ByteAryToInt(four, true), 0x0102);
    EXPECT_EQ(EncodeUtil::ByteAryToInt(four, true), 0x0102);
    // Only the first four bytes count: 00 00 01 02 read from the low end is 0x02010000, and AA BB
    // is ignored.
    EXPECT_EQ(EncodeUtil::ByteAryToInt(six, false), 0x02010000);
    EXPECT_EQ(EncodeUtil::ConvertEndian(six, 2), Hex("00 00"));
    // The size limits the result too: the first two bytes are reversed and 03 is dropped.
    EXPECT_EQ(EncodeUtil::ConvertEndian(Hex("01 02 03"), 2), Hex("02 01"));

    // Too few bytes are refused, not padded with zeros, and a null array has its own exception.
    EXPECT_THROW(EncodeUtil::ByteAryToInt(Hex("01 02 03"), true), ArgumentException);
    EXPECT_THROW(EncodeUtil::ByteAryToLong(Hex("01 02 03 04"), false), ArgumentException);
    EXPECT_THROW(EncodeUtil::ByteAryToShort(ByteArray(), true), ArgumentNullException);
    EXPECT_THROW(EncodeUtil::ConvertEndian(Hex("01"), 2), ArgumentException);
}

TEST(BitUtilTest, MasksJoinsAndSplits) {
    // The second argument is a mask, not a bit index: 6 is 110 in binary, so mask 2 is set and
    // mask 1 is not.
    EXPECT_TRUE(BitUtil::Check(6, 2));
    EXPECT_FALSE(BitUtil::Check(6, 1));
    EXPECT_TRUE(BitUtil::Check(int64_t{1} << 40, int64_t{1} << 40));
    EXPECT_EQ(BitUtil::On(4, 1), 5);
    EXPECT_EQ(BitUtil::Off(7, 2), 5);

    int32_t joined = BitUtil::Join(int16_t{1}, int16_t{-1});
    // The first argument becomes the high half. The low half must be cut to 16 bits first, or the
    // sign bits of -1 would overwrite the 1 above it.
    EXPECT_EQ(joined, 0x0001FFFF);
    EXPECT_EQ(BitUtil::Join(int16_t{-1}, int16_t{0}), static_cast<int32_t>(0xFFFF0000));
    EXPECT_EQ(BitUtil::Join(int32_t{-2}, int32_t{-1}), int64_t{-2} * (int64_t{1} << 32) + 0xFFFFFFFF);

    const auto& s = BitUtil::Split(joined);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1], -1);
    // The result is the shared array: the next call overwrites it.
    const auto& again = BitUtil::Split(static_cast<int32_t>(0x80000002));
    EXPECT_EQ(&again, &s);
    // The high half 0x8000 is -32768 as a signed 16-bit number, seen here through the reference
    // from the first call.
    EXPECT_EQ(s[0], -32768);
    EXPECT_EQ(s[1], 2);

    const auto& l = BitUtil::Split(int64_t{-5});
    EXPECT_EQ(l[0], -1);
    EXPECT_EQ(l[1], -5);
    // The low half -5 has to be joined as the unsigned 0xFFFFFFFB for the original number to
    // return.
    EXPECT_EQ(BitUtil::Join(l[0], l[1]), -5);
}
