#pragma once
// The big-endian typed reader and writer behind every save block, record, archive and map file.
//
// Layouts: numbers are two's complement (floats their IEEE 754 single bit pattern), high byte
// first, no padding. A byte run is an int length n and n bytes; a string is the byte run of its
// UTF-8 bytes; a missing (null) run or string is the int -1 alone. Vector3D is three floats.
//
// Reads that run out of bytes throw EOFException "request[n] read[k]". Lengths read from the
// data are checked against what the stream can still deliver before anything is allocated.
// The array-backed streams are read and written inline; any other stream goes through its
// virtual operations (numbers are written one byte at a time with `OutputStream::Write(int32_t)`).

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "core/Vector3D.h"

namespace tfw {

class StreamUtil {
public:
    using Vector3D = m3d4::util3d::Vector3D;

    /// One signed byte.
    static int8_t ReadByte(InputStream& in) {
        uint8_t b[1];
        ReadFixed<1>(in, b);
        return static_cast<int8_t>(b[0]);
    }
    /// One byte; true only when it is exactly 1.
    static bool ReadBoolean(InputStream& in) {
        uint8_t b[1];
        ReadFixed<1>(in, b);
        return b[0] == 1;
    }
    static int16_t ReadShort(InputStream& in) {
        uint8_t b[2];
        ReadFixed<2>(in, b);
        return static_cast<int16_t>(static_cast<uint16_t>(b[0] << 8 | b[1]));
    }
    static int32_t ReadInt(InputStream& in) {
        uint8_t b[4];
        ReadFixed<4>(in, b);
        return static_cast<int32_t>(Load32(b));
    }
    static int64_t ReadLong(InputStream& in) {
        uint8_t b[8];
        ReadFixed<8>(in, b);
        return static_cast<int64_t>(uint64_t{Load32(b)} << 32 | Load32(b + 4));
    }
    static float ReadFloat(InputStream& in) {
        uint8_t b[4];
        ReadFixed<4>(in, b);
        return std::bit_cast<float>(Load32(b));
    }
    /// A new vector read as x, y, z.
    static Vector3D ReadVector3D(InputStream& in) {
        float x = ReadFloat(in);
        float y = ReadFloat(in);
        float z = ReadFloat(in);
        return Vector3D(x, y, z);
    }
    /// A byte run with length decoded as text (UTF-8 when it is valid UTF-8); null for -1.
    static String ReadString(InputStream& in);
    /// Exactly `size` bytes; null when size is -1, a FormatException for other negative sizes.
    static ByteArray Read(InputStream& in, int32_t size);
    /// With true: an int length, then that many bytes; with false: everything to the end.
    static ByteArray Read(InputStream& in, bool withLength);
    /// Everything up to the end of the stream.
    static ByteArray Read(InputStream& in);

    static void WriteByte(OutputStream& out, int8_t value) {
        WriteFixed<1>(out, reinterpret_cast<uint8_t*>(&value));
    }
    static void WriteByte(OutputStream& out, uint8_t value) { WriteFixed<1>(out, &value); }
    /// One byte, 1 or 0.
    static void WriteBoolean(OutputStream& out, bool value) {
        WriteByte(out, static_cast<uint8_t>(value ? 1 : 0));
    }
    static void WriteShort(OutputStream& out, int16_t value) {
        auto v = static_cast<uint16_t>(value);
        uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        WriteFixed<2>(out, b);
    }
    static void WriteInt(OutputStream& out, int32_t value) {
        uint8_t b[4];
        Store32(b, static_cast<uint32_t>(value));
        WriteFixed<4>(out, b);
    }
    static void WriteLong(OutputStream& out, int64_t value) {
        auto v = static_cast<uint64_t>(value);
        uint8_t b[8];
        Store32(b, static_cast<uint32_t>(v >> 32));
        Store32(b + 4, static_cast<uint32_t>(v));
        WriteFixed<8>(out, b);
    }
    static void WriteFloat(OutputStream& out, float value) {
        uint8_t b[4];
        Store32(b, std::bit_cast<uint32_t>(value));
        WriteFixed<4>(out, b);
    }
    static void WriteVector3D(OutputStream& out, const Vector3D& v) {
        WriteFloat(out, v.GetX());
        WriteFloat(out, v.GetY());
        WriteFloat(out, v.GetZ());
    }
    /// The UTF-8 bytes as a byte run with length (lone surrogates as U+FFFD); null writes -1.
    static void WriteString(OutputStream& out, const String& s);
    /// With true: the int length (-1 alone for null), then the bytes; with false: the bytes
    /// alone, and a null array throws ArgumentNullException.
    static void Write(OutputStream& out, const ByteArray& bytes, bool withLength);
    static void Write(OutputStream& out, const ByteArray& bytes) { Write(out, bytes, false); }

    /// For readers of lengths and counts: when the stream knows that fewer than `bytes` bytes
    /// are left, moves it to its end and throws the EOFException that reading them would give.
    /// Does nothing when enough are left or the stream cannot tell.
    static void EnsureAvailable(InputStream& in, int64_t bytes);
    /// Bytes that `WriteString` writes for the string: 4 + its UTF-8 length (4 for null).
    static int64_t EncodedSize(const String& s);
    /// Bytes decoded as a stored string is: UTF-8 when they are valid UTF-8.
    static String DecodeString(std::span<const uint8_t> bytes);

private:
    static uint32_t Load32(const uint8_t* b) {
        return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    }
    static void Store32(uint8_t* b, uint32_t v) {
        b[0] = static_cast<uint8_t>(v >> 24);
        b[1] = static_cast<uint8_t>(v >> 16);
        b[2] = static_cast<uint8_t>(v >> 8);
        b[3] = static_cast<uint8_t>(v);
    }
    template <size_t N>
    static void ReadFixed(InputStream& in, uint8_t* out) {
        if (ByteArrayInputStream* a = in.ArrayStream(); a && a->TryTake(out, N)) return;
        ReadFully(in, out, N);
    }
    template <size_t N>
    static void WriteFixed(OutputStream& out, const uint8_t* b) {
        if (ByteArrayOutputStream* a = out.ArrayStream()) {
            a->Append(b, N);
            return;
        }
        for (size_t i = 0; i < N; ++i)
            out.Write(static_cast<int32_t>(b[i]));
    }
    /// Reads exactly n bytes through the stream's block read; EOFException when it ends.
    static void ReadFully(InputStream& in, uint8_t* out, size_t n);

    friend class FieldWriter;
};

/// The typed writes of a record of many small fields, in StreamUtil's layouts. On an array
/// stream the room for a run of fields is made once (`Room`) and each field is then a store into
/// it; any other stream gets each field through StreamUtil as before. Nothing else may write to
/// the stream while the writer lives; what was written is counted at `Room` and at the end.
class FieldWriter {
public:
    explicit FieldWriter(OutputStream& out) noexcept : out_(out), array_(out.ArrayStream()) {}
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;
    ~FieldWriter() { Commit(); }

    /// Room for the next `bytes` bytes of fields (no more may follow before the next call).
    void Room(size_t bytes) {
        if (array_ == nullptr) return;
        Commit();
        at_ = start_ = array_->Reserve(bytes);
#ifndef NDEBUG
        end_ = at_ + bytes;
#endif
    }
    void Short(int32_t value) {
        if (at_ == nullptr) return StreamUtil::WriteShort(out_, static_cast<int16_t>(value));
        Take(2);
        const auto v = static_cast<uint16_t>(value);
        at_[0] = static_cast<uint8_t>(v >> 8);
        at_[1] = static_cast<uint8_t>(v);
        at_ += 2;
    }
    void Int(int32_t value) {
        if (at_ == nullptr) return StreamUtil::WriteInt(out_, value);
        Take(4);
        StreamUtil::Store32(at_, static_cast<uint32_t>(value));
        at_ += 4;
    }
    void Float(float value) {
        Int(static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
    }
    void Vector(const StreamUtil::Vector3D& v) {
        Float(v.GetX());
        Float(v.GetY());
        Float(v.GetZ());
    }
    void Boolean(bool value) {
        if (at_ == nullptr) return StreamUtil::WriteBoolean(out_, value);
        Take(1);
        *at_++ = value ? 1 : 0;
    }

private:
    void Take(size_t n) const {
#ifndef NDEBUG
        if (static_cast<size_t>(end_ - at_) < n) {
            std::fprintf(stderr, "FieldWriter: a field past the room made for it\n");
            std::abort();
        }
#else
        (void)n;
#endif
    }
    void Commit() noexcept {
        if (at_ == nullptr) return;
        array_->Commit(static_cast<size_t>(at_ - start_));
        at_ = nullptr;
    }

    OutputStream& out_;
    ByteArrayOutputStream* array_;
    uint8_t* at_ = nullptr;
    uint8_t* start_ = nullptr;
#ifndef NDEBUG
    uint8_t* end_ = nullptr;
#endif
};

}  // namespace tfw
