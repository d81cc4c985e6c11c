/*
 * Supplies the fallback operations of a byte source, built on the single-byte Read, which throws
 * until a subclass overrides it. The array form checks its range and hands a span to the virtual
 * block read, so overriding that one serves both.
 */
#include "core/InputStream.h"

#include "core/Exception.h"

namespace tfw {

int32_t InputStream::Read() {
    throw NotImplementedException("The method or operation is not implemented.");
}

int32_t InputStream::Read(ByteArray& buffer, int32_t offset, int32_t count) {
    if (buffer.IsNull()) throw ArgumentNullException("buffer");
    // Subtracting avoids an overflow that offset + count could have: with size 10 and offset 8, a
    // count of 3 exceeds 2 and is refused.
    if (offset < 0 || count < 0 || count > buffer.Size() - offset)
        throw ArgumentOutOfRangeException("offset and count are outside the buffer");
    return Read(buffer.Span().subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
}

int32_t InputStream::Read(std::span<uint8_t> buffer) {
    // What came before the end is reported, so a last short block is not lost.
    int32_t n = 0;
    for (auto& b : buffer) {
        int32_t c = Read();
        if (c < 0) break;
        b = static_cast<uint8_t>(c);
        ++n;
    }
    return n > 0 ? n : -1;
}

void InputStream::Reset() {
    throw IOException("mark/reset not supported");
}

int64_t InputStream::Skip(int64_t count) {
    int64_t n = 0;
    while (n < count && Read() >= 0)
        ++n;
    return n;
}

int64_t InputStream::Position() {
    throw NotSupportedException("Specified method is not supported.");
}

void InputStream::SetPosition(int64_t) {
    throw NotSupportedException("Specified method is not supported.");
}

}  // namespace tfw
