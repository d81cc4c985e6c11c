/*
 * Stores written bytes in a table of fixed-size chunks and joins them into one array on request.
 * Writing fills the current chunk up to its end and then moves to the next, while a total count
 * runs alongside. Reading back turns an absolute position into a chunk and an offset, which works
 * because every chunk before the current one is full. Closing empties the table, and an empty
 * table is how a later write knows the stream is closed.
 */
#include "core/ByteListOutputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/Exception.h"

namespace tfw {

ByteListOutputStream::ByteListOutputStream() {
    list_.push_back(std::make_unique<Chunk>());
}

void ByteListOutputStream::NextChunk() {
    // A chunk is opened only when a byte is about to go into it. The table grows by doubling,
    // not by one entry at a time: that would copy it once per chunk on a large store.
    ++clst_;
    cidx_ = 0;
    if (clst_ >= static_cast<int32_t>(list_.size())) list_.push_back(std::make_unique<Chunk>());
}

void ByteListOutputStream::Write(int32_t byte) {
    uint8_t b = static_cast<uint8_t>(byte);
    Write(std::span<const uint8_t>(&b, 1));
}

void ByteListOutputStream::Write(std::span<const uint8_t> bytes) {
    // Comes before the closed check, so writing nothing to a closed stream is accepted.
    if (bytes.empty()) return;
    if (list_.empty()) throw ObjectDisposedException("Cannot write to a closed stream.");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - count_))
        throw IOException("Stream was too long.");
    while (!bytes.empty()) {
        // A full chunk is left in place until more bytes arrive: 256 bytes hold one chunk, and
        // byte 257 opens the second.
        if (cidx_ == kChunkSize) NextChunk();
        size_t k = std::min(bytes.size(), static_cast<size_t>(kChunkSize - cidx_));
        std::memcpy(list_[static_cast<size_t>(clst_)]->data() + cidx_, bytes.data(), k);
        cidx_ += static_cast<int32_t>(k);
        count_ += static_cast<int32_t>(k);
        bytes = bytes.subspan(k);
    }
}

void ByteListOutputStream::Close() {
    list_.clear();
    list_.shrink_to_fit();
    count_ = clst_ = cidx_ = 0;
}

ByteArray ByteListOutputStream::ToByteArray() const {
    return ToByteArray(0, count_, nullptr);
}

ByteArray ByteListOutputStream::ToByteArray(int32_t position, int32_t length) const {
    return ToByteArray(position, length, nullptr);
}

// The destination is passed by value and copies of an array are deep, so the caller finds the
// bytes in the returned array, not in a variable it passed as an lvalue.
ByteArray ByteListOutputStream::ToByteArray(int32_t position, int32_t length, ByteArray destination) const {
    if (position < 0 || length < 0) throw ArgumentOutOfRangeException("Non-negative number required.");
    if (destination.IsNull()) destination = ByteArray::New(length);
    if (destination.Size() < length) throw ArgumentException("Destination array was not long enough.");
    // Position 300 starts in chunk 1 at offset 44. A length of 500 is then copied as 212, 256 and
    // 32 bytes; only the first piece has an offset.
    size_t chunk = static_cast<size_t>(position / kChunkSize);
    int32_t offset = position % kChunkSize;
    int32_t done = 0;
    while (done < length && chunk < list_.size()) {
        int32_t k = std::min(length - done, kChunkSize - offset);
        std::memcpy(destination.Data() + done, list_[chunk]->data() + offset, static_cast<size_t>(k));
        done += k;
        offset = 0;
        ++chunk;
    }
    return destination;
}

}  // namespace tfw
