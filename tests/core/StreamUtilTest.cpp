#include "core/StreamUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TestStreams.h"
#include "core/EOFException.h"
#include "core/Exception.h"

using namespace tfw;
using tfw::test::ByteOnlyInputStream;
using tfw::test::ByteOnlyOutputStream;
using tfw::test::Hex;
using Vector3D = StreamUtil::Vector3D;

namespace {

struct LayoutCase {
    const char* name;
    std::function<void(OutputStream&)> write;
    const char* bytes;
    std::function<void(InputStream&)> readBack;  // expects the value written
};

const LayoutCase kLayouts[] = {
    {"int 1", [](auto& o) { StreamUtil::WriteInt(o, 1); }, "00 00 00 01",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadInt(i), 1); }},
    {"int min", [](auto& o) { StreamUtil::WriteInt(o, INT32_MIN); }, "80 00 00 00",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadInt(i), INT32_MIN); }},
    {"short -2", [](auto& o) { StreamUtil::WriteShort(o, -2); }, "FF FE",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadShort(i), -2); }},
    {"long", [](auto& o) { StreamUtil::WriteLong(o, 0x0102030405060708); }, "01 02 03 04 05 06 07 08",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadLong(i), 0x0102030405060708); }},
    {"long -2", [](auto& o) { StreamUtil::WriteLong(o, -2); }, "FF FF FF FF FF FF FF FE",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadLong(i), -2); }},
    {"float 1.0", [](auto& o) { StreamUtil::WriteFloat(o, 1.0f); }, "3F 80 00 00",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadFloat(i), 1.0f); }},
    {"float -0.0", [](auto& o) { StreamUtil::WriteFloat(o, -0.0f); }, "80 00 00 00",
     [](auto& i) { EXPECT_TRUE(std::signbit(StreamUtil::ReadFloat(i))); }},
    {"signed byte -1", [](auto& o) { StreamUtil::WriteByte(o, int8_t{-1}); }, "FF",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadByte(i), -1); }},
    {"unsigned byte 0x80", [](auto& o) { StreamUtil::WriteByte(o, uint8_t{0x80}); }, "80",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadByte(i), -128); }},
    {"booleans",
     [](auto& o) {
         StreamUtil::WriteBoolean(o, true);
         StreamUtil::WriteBoolean(o, false);
     },
     "01 00",
     [](auto& i) {
         EXPECT_TRUE(StreamUtil::ReadBoolean(i));
         EXPECT_FALSE(StreamUtil::ReadBoolean(i));
     }},
    {"vector", [](auto& o) { StreamUtil::WriteVector3D(o, Vector3D(1, 2, -0.5f)); },
     "3F800000 40000000 BF000000",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadVector3D(i), Vector3D(1, 2, -0.5f)); }},
    {"empty string", [](auto& o) { StreamUtil::WriteString(o, ""); }, "00 00 00 00",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadString(i), String("")); }},
    {"null string", [](auto& o) { StreamUtil::WriteString(o, nullptr); }, "FF FF FF FF",
     [](auto& i) { EXPECT_TRUE(StreamUtil::ReadString(i).IsNull()); }},
    {"U+00E9 counts bytes", [](auto& o) { StreamUtil::WriteString(o, u"\u00e9"); }, "00 00 00 02 C3 A9",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadString(i), String(u"\u00e9")); }},
    {"surrogate pair", [](auto& o) { StreamUtil::WriteString(o, u"a\U0001F600"); },
     "00 00 00 05 61 F0 9F 98 80",
     [](auto& i) { EXPECT_EQ(StreamUtil::ReadString(i), String(u"a\U0001F600")); }},
    {"lone surrogate as U+FFFD", [](auto& o) { StreamUtil::WriteString(o, String(u"\xD800", 1)); },
     "00 00 00 03 EF BF BD", [](auto& i) { EXPECT_EQ(StreamUtil::ReadString(i), String(u"\uFFFD")); }},
    {"byte run",
     [](auto& o) {
         StreamUtil::Write(o, ByteArray{1, 2}, true);
     },
     "00 00 00 02 01 02",
     [](auto& i) {
         EXPECT_EQ(StreamUtil::Read(i, true), (ByteArray{1, 2}));
     }},
    {"empty run", [](auto& o) { StreamUtil::Write(o, ByteArray::New(0), true); }, "00 00 00 00",
     [](auto& i) { EXPECT_EQ(StreamUtil::Read(i, true), ByteArray::New(0)); }},
    {"null run", [](auto& o) { StreamUtil::Write(o, nullptr, true); }, "FF FF FF FF",
     [](auto& i) { EXPECT_TRUE(StreamUtil::Read(i, true).IsNull()); }},
    {"bytes alone",
     [](auto& o) {
         StreamUtil::Write(o, ByteArray{7, 8});
     },
     "07 08",
     [](auto& i) {
         EXPECT_EQ(StreamUtil::Read(i), (ByteArray{7, 8}));
     }},
    {"fields in rooms",
     [](auto& o) {
         StreamUtil::WriteShort(o, 1);
         FieldWriter w(o);
         w.Room(3);
         w.Short(-2);
         w.Boolean(true);
         w.Room(24);  // more room than the fields take
         w.Int(0x01020304);
         w.Float(1.0f);
         w.Vector(Vector3D(0, -2, 0.5f));
     },
     "00 01 FF FE 01 01 02 03 04 3F 80 00 00 00 00 00 00 C0 00 00 00 3F 00 00 00",
     [](auto& i) {
         EXPECT_EQ(StreamUtil::ReadShort(i), 1);
         EXPECT_EQ(StreamUtil::ReadShort(i), -2);
         EXPECT_TRUE(StreamUtil::ReadBoolean(i));
         EXPECT_EQ(StreamUtil::ReadInt(i), 0x01020304);
         EXPECT_EQ(StreamUtil::ReadFloat(i), 1.0f);
         EXPECT_EQ(StreamUtil::ReadVector3D(i), Vector3D(0, -2, 0.5f));
     }},
    {"fields without a room",
     [](auto& o) {
         FieldWriter w(o);
         w.Short(0x12345);  // the low 16 bits
         w.Boolean(false);
     },
     "23 45 00",
     [](auto& i) {
         EXPECT_EQ(StreamUtil::ReadShort(i), 0x2345);
         EXPECT_FALSE(StreamUtil::ReadBoolean(i));
     }},
};

}  // namespace

TEST(StreamUtilTest, LayoutsAreExactOnBothPaths) {
    for (const auto& c : kLayouts) {
        SCOPED_TRACE(c.name);
        ByteArrayOutputStream array;
        c.write(array);
        EXPECT_EQ(array.ToByteArray(), Hex(c.bytes));
        // A sink with only the single-byte write gets the same bytes.
        ByteOnlyOutputStream generic;
        c.write(generic);
        EXPECT_EQ(generic.bytes, Hex(c.bytes));

        ByteArrayInputStream in(array.ToByteArray());
        c.readBack(in);
        EXPECT_EQ(in.Available(), 0);
        ByteOnlyInputStream slow(Hex(c.bytes));
        c.readBack(slow);
        EXPECT_EQ(slow.Read(), -1);
    }
}

TEST(StreamUtilTest, NumbersGoOutOneByteAtATime) {
    ByteOnlyOutputStream out;
    StreamUtil::WriteLong(out, 5);
    StreamUtil::WriteShort(out, 5);
    EXPECT_EQ(out.writes, 10);
}

TEST(StreamUtilTest, WrittenStringsReadBackUnchanged) {
    // Valid UTF-8 is never taken for another encoding, U+FFFD and Shift_JIS-like bytes included.
    const String texts[] = {u"abc",
                            u"日本語のテキスト",
                            u"\uFFFD",
                            u"x\uFFFDy",
                            u"ｱｲｳ",
                            u"\u3042\u00e9\U0001F600",
                            u"\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF",
                            String(std::u16string_view(u"\0a", 2))};
    for (const String& s : texts) {
        ByteArrayOutputStream out;
        StreamUtil::WriteString(out, s);
        ByteArrayInputStream in(out.ToByteArray());
        EXPECT_EQ(StreamUtil::ReadString(in), s);
        ByteOnlyInputStream slow(out.ToByteArray());
        EXPECT_EQ(StreamUtil::ReadString(slow), s);
    }
}

TEST(StreamUtilTest, BooleanIsTrueOnlyForOne) {
    ByteArrayInputStream in(Hex("02 01 FF"));
    EXPECT_FALSE(StreamUtil::ReadBoolean(in));
    EXPECT_TRUE(StreamUtil::ReadBoolean(in));
    EXPECT_FALSE(StreamUtil::ReadBoolean(in));
}

TEST(StreamUtilTest, ShortInputThrowsEofWithCounts) {
    struct Case {
        const char* bytes;
        std::function<void(InputStream&)> read;
        const char* message;
    };
    const Case cases[] = {
        {"01 02", [](auto& i) { StreamUtil::Read(i, 4); }, "request[4] read[2]"},
        {"01 02 03", [](auto& i) { StreamUtil::ReadInt(i); }, "request[4] read[3]"},
        {"", [](auto& i) { StreamUtil::ReadByte(i); }, "request[1] read[0]"},
        {"00 00 00 01 02 03 04", [](auto& i) { StreamUtil::ReadLong(i); }, "request[8] read[7]"},
        {"00 00 00 05 61 62", [](auto& i) { StreamUtil::ReadString(i); }, "request[5] read[2]"},
        {"00 00 00 03 01", [](auto& i) { StreamUtil::Read(i, true); }, "request[3] read[1]"},
        // A hostile length near 2^31 fails on what is left, without a matching allocation.
        {"7F FF FF FF 01 02", [](auto& i) { StreamUtil::Read(i, true); }, "request[2147483647] read[2]"},
        {"7F FF FF FF 61", [](auto& i) { StreamUtil::ReadString(i); }, "request[2147483647] read[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        for (int generic = 0; generic < 2; ++generic) {
            std::unique_ptr<InputStream> in;
            if (generic)
                in = std::make_unique<ByteOnlyInputStream>(Hex(c.bytes));
            else
                in = std::make_unique<ByteArrayInputStream>(Hex(c.bytes));
            try {
                c.read(*in);
                ADD_FAILURE() << "no EOFException";
            } catch (const EOFException& e) {
                EXPECT_EQ(e.Message(), String(c.message));
                EXPECT_STREQ(e.TypeName(), "java.io.EOFException");
            }
            EXPECT_EQ(in->Read(), -1) << "the stream is left where the source stopped";
        }
    }
}

TEST(StreamUtilTest, EofIsAnEndOfStreamIoError) {
    ByteArrayInputStream in(Hex("01"));
    EXPECT_THROW(StreamUtil::ReadShort(in), EndOfStreamException);
    ByteArrayInputStream again(Hex("01"));
    EXPECT_THROW(StreamUtil::ReadShort(again), IOException);
}

TEST(StreamUtilTest, NegativeLengthsOtherThanMinusOneAreFormatErrors) {
    for (const char* bytes : {"FF FF FF FE 00", "80 00 00 00"}) {
        ByteArrayInputStream a(Hex(bytes));
        EXPECT_THROW(StreamUtil::Read(a, true), FormatException);
        ByteArrayInputStream b(Hex(bytes));
        EXPECT_THROW(StreamUtil::ReadString(b), FormatException);
    }
    ByteArrayInputStream in(Hex("00"));
    EXPECT_THROW(StreamUtil::Read(in, -2), FormatException);
    EXPECT_TRUE(StreamUtil::Read(in, -1).IsNull());
}

TEST(StreamUtilTest, ZeroBytesReadsNothing) {
    ByteOnlyInputStream in(Hex("01"));
    ByteArray got = StreamUtil::Read(in, 0);
    EXPECT_EQ(got, ByteArray::New(0));
    EXPECT_EQ(in.reads, 0);
}

TEST(StreamUtilTest, ReadToEndTakesEverythingLeft) {
    ByteArray big = ByteArray::New(70000);
    for (int32_t i = 0; i < big.Size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    ByteOnlyInputStream slow(big);
    EXPECT_EQ(StreamUtil::Read(slow), big);
    ByteArrayInputStream fast(big);
    StreamUtil::ReadInt(fast);
    EXPECT_EQ(StreamUtil::Read(fast, false), ByteArray::CopyOf(big.Span().subspan(4)));
    EXPECT_EQ(StreamUtil::Read(fast), ByteArray::New(0));
}

TEST(StreamUtilTest, BytesWithoutLengthMustBeGiven) {
    ByteArrayOutputStream out;
    EXPECT_THROW(StreamUtil::Write(out, nullptr), ArgumentNullException);
    EXPECT_EQ(out.Size(), 0);
}

TEST(StreamUtilTest, BytesThatAreNotUtf8ReadAsShiftJis) {
    ByteArrayInputStream in(Hex("00 00 00 02 82 A0  00 00 00 03 41 82 A0"));
    EXPECT_EQ(StreamUtil::ReadString(in), String(u"\u3042"));
    EXPECT_EQ(StreamUtil::ReadString(in), String(u"A\u3042"));
    ByteArrayInputStream cut(Hex("00 00 00 02 41 82"));  // ends in a lead byte
    EXPECT_THROW(StreamUtil::ReadString(cut), IndexOutOfRangeException);
}
