/*
 * Creates arrays of a given length or from copied bytes, and guards access to them. The null rule
 * sits in the length check: checked access goes through it, so a null array fails there before its
 * index is compared.
 */
#include "core/ByteArray.h"

#include <cstdio>
#include <ostream>

#include "core/Exception.h"

namespace tfw {

ByteArray ByteArray::New(int32_t length) {
    if (length < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");
    return ByteArray(std::vector<uint8_t>(static_cast<size_t>(length)));
}

ByteArray ByteArray::CopyOf(std::span<const uint8_t> bytes) {
    return ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Empty text gives an empty array, not a null one, because the vector constructor clears the null
// flag.
ByteArray ByteArray::CopyOf(std::string_view bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    return ByteArray(std::vector<uint8_t>(p, p + bytes.size()));
}

int32_t ByteArray::Length() const {
    if (null_) throw NullReferenceException("byte array is null");
    return Size();
}

uint8_t& ByteArray::At(int32_t index) {
    if (index < 0 || index >= Length())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return bytes_[static_cast<size_t>(index)];
}

// Borrows the checks of the non-const overload; the byte is only read and returned by value.
uint8_t ByteArray::At(int32_t index) const {
    return const_cast<ByteArray*>(this)->At(index);
}

std::ostream& operator<<(std::ostream& out, const ByteArray& bytes) {
    if (bytes.IsNull()) return out << "null";
    out << '[';
    char buf[4];
    for (int32_t i = 0; i < bytes.Size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        out << (i ? " " : "") << buf;
    }
    return out << ']';
}

}  // namespace tfw
