/*
 * Manages the heap buffer behind the inline append path and hands out its content as copies.
 */
#include "core/ByteArrayOutputStream.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/Exception.h"

namespace tfw {

void ByteArrayOutputStream::Grow(size_t n) {
    // The bytes must fit one array, whose length is a 32-bit number.
    constexpr size_t kMax = std::numeric_limits<int32_t>::max();
    if (n > kMax - size_) throw IOException("Stream was too long.");
    // With 250 of 256 bytes used, 10 more need 260 but doubling gives 512, so many small writes
    // cause few reallocations.
    size_t cap = std::max<size_t>({size_ + n, cap_ * 2, 256});
    cap = std::min(cap, kMax);
    // A failed realloc leaves the old block valid, so buf_ is replaced only after the check and
    // the written bytes survive the exception.
    auto* buf = static_cast<uint8_t*>(std::realloc(buf_, cap));
    if (!buf) throw OutOfMemoryException("Insufficient memory to continue the execution of the program.");
    buf_ = buf;
    cap_ = cap;
}

ByteArrayOutputStream::~ByteArrayOutputStream() {
    std::free(buf_);
}

ByteArray ByteArrayOutputStream::ToByteArray() const {
    return ByteArray::CopyOf(View());
}

String ByteArrayOutputStream::ToString() const {
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(buf_), size_));
}

}  // namespace tfw
