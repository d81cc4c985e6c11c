#pragma once
// An output stream into a growable buffer in memory: the writer of every save block.

#include <cstring>

#include "core/OutputStream.h"
#include "core/String.h"

namespace tfw {

class ByteArrayOutputStream final : public OutputStream {
public:
    /// An empty stream.
    ByteArrayOutputStream() noexcept { array_ = this; }
    ~ByteArrayOutputStream() override;

    using OutputStream::Write;
    void Write(int32_t byte) override {
        uint8_t b = static_cast<uint8_t>(byte);
        Append(&b, 1);
    }
    void Write(std::span<const uint8_t> bytes) override { Append(bytes.data(), bytes.size()); }
    /// Does nothing: the stream stays usable and its bytes can still be taken.
    void Close() override {}

    /// A copy of everything written so far.
    ByteArray ToByteArray() const;
    /// Those bytes decoded as UTF-8.
    String ToString() const;
    /// Number of bytes written.
    int32_t Size() const noexcept { return static_cast<int32_t>(size_); }
    /// The bytes written so far, valid until the next write.
    std::span<const uint8_t> View() const noexcept { return {buf_, size_}; }
    /// The same bytes, to be changed in place.
    std::span<uint8_t> Span() noexcept { return {buf_, size_}; }
    /// Forgets the bytes written but keeps the buffer, so that the next writes need not grow it.
    void Clear() noexcept { size_ = 0; }

    /// Appends bytes; the inline path of the typed writers.
    void Append(const uint8_t* bytes, size_t n) {
        if (cap_ - size_ < n) Grow(n);
        if (n) std::memcpy(buf_ + size_, bytes, n);
        size_ += n;
    }
    /// Makes room for `n` more bytes and returns where they go; `Commit` counts what was stored.
    uint8_t* Reserve(size_t n) {
        if (cap_ - size_ < n) Grow(n);
        return buf_ + size_;
    }
    void Commit(size_t n) noexcept { size_ += n; }

private:
    void Grow(size_t n);

    uint8_t* buf_ = nullptr;  // malloc'd: growing it with realloc moves large buffers' pages, not bytes
    size_t size_ = 0;
    size_t cap_ = 0;
};

}  // namespace tfw
