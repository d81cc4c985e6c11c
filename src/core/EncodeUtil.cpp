#include "core/EncodeUtil.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Exception.h"

namespace tfw {

namespace {

template <class T>
ByteArray ToBytes(T value, bool bigEndian) {
    ByteArray native = ByteArray::New(sizeof(T));
    std::memcpy(native.Data(), &value, sizeof(T));
    return bigEndian ? EncodeUtil::ConvertEndian(std::move(native), sizeof(T)) : native;
}

template <class T>
T FromBytes(const ByteArray& bytes, bool bigEndian) {
    if (bytes.IsNull()) throw ArgumentNullException("value");
    if (bytes.Size() < static_cast<int32_t>(sizeof(T)))
        throw ArgumentException(
            "Destination array is not long enough to copy all the items in the collection.");
    // Work on a copy: the caller's array keeps its order, so reading it twice gives one answer.
    uint8_t b[sizeof(T)];
    std::memcpy(b, bytes.Data(), sizeof(T));
    if (bigEndian && std::endian::native == std::endian::little) std::reverse(b, b + sizeof(T));
    T value;
    std::memcpy(&value, b, sizeof(T));
    return value;
}

}  // namespace

ByteArray EncodeUtil::ConvertEndian(ByteArray bytes, int32_t width) {
    if (std::endian::native == std::endian::big) return bytes;
    if (bytes.IsNull()) throw ArgumentNullException("sourceArray");
    if (width < 0) throw ArgumentOutOfRangeException("Non-negative number required.");
    if (width != bytes.Size()) {
        if (bytes.Size() < width) throw ArgumentException("Source array was not long enough.");
        bytes = ByteArray::CopyOf(bytes.Span().first(static_cast<size_t>(width)));
    }
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

ByteArray EncodeUtil::ShortToByteAry(int16_t value, bool bigEndian) {
    return ToBytes(value, bigEndian);
}
ByteArray EncodeUtil::IntToByteAry(int32_t value, bool bigEndian) {
    return ToBytes(value, bigEndian);
}
ByteArray EncodeUtil::LongToByteAry(int64_t value, bool bigEndian) {
    return ToBytes(value, bigEndian);
}
ByteArray EncodeUtil::FloatToByteAry(float value, bool bigEndian) {
    return ToBytes(value, bigEndian);
}

int16_t EncodeUtil::ByteAryToShort(const ByteArray& bytes, bool bigEndian) {
    return FromBytes<int16_t>(bytes, bigEndian);
}
int32_t EncodeUtil::ByteAryToInt(const ByteArray& bytes, bool bigEndian) {
    return FromBytes<int32_t>(bytes, bigEndian);
}
int64_t EncodeUtil::ByteAryToLong(const ByteArray& bytes, bool bigEndian) {
    return FromBytes<int64_t>(bytes, bigEndian);
}
float EncodeUtil::ByteAryToFloat(const ByteArray& bytes, bool bigEndian) {
    return FromBytes<float>(bytes, bigEndian);
}

}  // namespace tfw
