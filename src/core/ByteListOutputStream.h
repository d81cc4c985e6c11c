#pragma once
// An output stream that collects bytes in 256-byte chunks, so that a large output (the whole
// record store) grows without copying what was written; the bytes are copied once, when taken.

#include <array>
#include <memory>
#include <vector>

#include "core/OutputStream.h"

namespace tfw {

class ByteListOutputStream final : public OutputStream {
public:
    static constexpr int32_t kChunkSize = 256;

    /// One empty chunk, all counters 0.
    ByteListOutputStream();

    using OutputStream::Write;
    void Write(int32_t byte) override;
    /// A count below 1 writes nothing.
    void Write(std::span<const uint8_t> bytes) override;
    /// Does nothing.
    void Flush() override {}
    /// Drops every chunk; a later write throws ObjectDisposedException.
    void Close() override;

    /// Bytes written.
    int32_t Size() const noexcept { return count_; }
    /// Everything written, in order.
    ByteArray ToByteArray() const;
    /// `length` bytes from the absolute position, into a new array.
    ByteArray ToByteArray(int32_t position, int32_t length) const;
    /// The same into the destination from its element 0 (a new array when it is null); returns
    /// it. The copy stops early where the chunks end: the caller keeps position + length within
    /// `Size()`.
    ByteArray ToByteArray(int32_t position, int32_t length, ByteArray destination) const;

    /// Number of chunks held (for tests of the growth rule).
    int32_t ChunkCount() const noexcept { return static_cast<int32_t>(list_.size()); }

private:
    using Chunk = std::array<uint8_t, kChunkSize>;
    void NextChunk();

    std::vector<std::unique_ptr<Chunk>> list_;
    int32_t count_ = 0;
    int32_t clst_ = 0;
    int32_t cidx_ = 0;
};

}  // namespace tfw
