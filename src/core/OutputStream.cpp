/*
 * Narrows block writes down to the single-byte write: the array overload checks its range and
 * passes a span on, which goes out byte by byte unless a subclass overrides that step.
 */
#include "core/OutputStream.h"

#include "core/Exception.h"

namespace tfw {

void OutputStream::Write(int32_t) {
    throw NotImplementedException("The method or operation is not implemented.");
}

void OutputStream::Write(const ByteArray& bytes, int32_t offset, int32_t count) {
    if (bytes.IsNull()) throw ArgumentNullException("buffer");
    // Subtracting avoids overflow in offset + count.
    if (offset < 0 || count < 0 || count > bytes.Size() - offset)
        throw ArgumentOutOfRangeException("offset and count are outside the buffer");
    Write(bytes.Span().subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
}

void OutputStream::Write(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes)
        Write(static_cast<int32_t>(b));
}

}  // namespace tfw
