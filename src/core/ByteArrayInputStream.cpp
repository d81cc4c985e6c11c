/*
 * Serves reads from memory by moving one position over a pointer and a size, whether the bytes are
 * owned or borrowed. Apart from closing, the operations here first check that the stream is open.
 * The position may stand past the end, so it is compared with the size before the two are
 * subtracted; the unsigned difference would wrap otherwise.
 */
#include "core/ByteArrayInputStream.h"

#include <algorithm>

#include "core/Exception.h"

namespace tfw {

ByteArrayInputStream::ByteArrayInputStream(ByteArray bytes) : owned_(std::move(bytes)) {
    if (owned_.IsNull()) throw ArgumentNullException("buffer");
    // Taken from the member after the move, so it points into the storage that this stream keeps
    // alive.
    data_ = owned_.Data();
    size_ = static_cast<size_t>(owned_.Size());
    array_ = this;
}

ByteArrayInputStream::ByteArrayInputStream(std::span<const uint8_t> view) noexcept
    : data_(view.data()), size_(view.size()) {
    array_ = this;
}

void ByteArrayInputStream::CheckOpen() const {
    if (closed_) throw ObjectDisposedException("Cannot access a closed Stream.");
}

int32_t ByteArrayInputStream::Available() {
    CheckOpen();
    return pos_ >= size_ ? 0 : static_cast<int32_t>(size_ - pos_);
}

void ByteArrayInputStream::Close() {
    closed_ = true;
}

int32_t ByteArrayInputStream::Read() {
    CheckOpen();
    return pos_ < size_ ? data_[pos_++] : -1;
}

int32_t ByteArrayInputStream::Read(std::span<uint8_t> buffer) {
    CheckOpen();
    // With 3 bytes left and a buffer of 8, this copies 3 and the next call returns -1. An empty
    // buffer also gives -1, even while bytes remain.
    size_t n = pos_ >= size_ ? 0 : std::min(buffer.size(), size_ - pos_);
    if (n == 0) return -1;
    std::memcpy(buffer.data(), data_ + pos_, n);
    pos_ += n;
    return static_cast<int32_t>(n);
}

void ByteArrayInputStream::Reset() {
    SetPosition(mark);
}

int64_t ByteArrayInputStream::Skip(int64_t count) {
    // Same answer as reading single bytes until the end, without the loop.
    CheckOpen();
    if (count <= 0 || pos_ >= size_) return 0;
    // At position 7 of 10, skipping 5 returns 3 and stops at 10.
    size_t n = std::min(static_cast<uint64_t>(count), static_cast<uint64_t>(size_ - pos_));
    pos_ += n;
    return static_cast<int64_t>(n);
}

int64_t ByteArrayInputStream::Position() {
    CheckOpen();
    return static_cast<int64_t>(pos_);
}

void ByteArrayInputStream::SetPosition(int64_t position) {
    CheckOpen();
    if (position < 0) throw ArgumentOutOfRangeException("Non-negative number required.");
    pos_ = static_cast<size_t>(position);
}

int64_t ByteArrayInputStream::Remaining() {
    CheckOpen();
    return pos_ >= size_ ? 0 : static_cast<int64_t>(size_ - pos_);
}

}  // namespace tfw
