#pragma once
// An input stream over bytes in memory: the reader of every save block and record.

#include <cstring>

#include "core/InputStream.h"

namespace tfw {

class ByteArrayInputStream final : public InputStream {
public:
    /// A stream over the array, which it keeps (move it in to avoid a copy); null throws
    /// ArgumentNullException.
    explicit ByteArrayInputStream(ByteArray bytes);
    /// A stream over bytes that the caller keeps alive and unchanged while the stream is used.
    explicit ByteArrayInputStream(std::span<const uint8_t> view) noexcept;

    using InputStream::Read;
    /// Bytes left: length minus position (0 when past the end).
    int32_t Available() override;
    /// Further reads throw ObjectDisposedException.
    void Close() override;
    int32_t Read() override;
    int32_t Read(std::span<uint8_t> buffer) override;
    void Reset() override;
    int64_t Skip(int64_t count) override;
    int64_t Position() override;
    /// Any position at or above 0; past the end the stream reads as ended.
    void SetPosition(int64_t position) override;
    bool CanSeek() override { return !closed_; }
    int64_t Remaining() override;

    /// Takes exactly `n` bytes when that many are left, without a virtual call; false (and
    /// nothing read) otherwise, so the caller takes the ordinary path.
    bool TryTake(uint8_t* out, size_t n) noexcept {
        if (closed_ || pos_ > size_ || size_ - pos_ < n) return false;
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    /// The next `n` unread bytes, consumed, when that many are left; else an empty span and
    /// nothing consumed.
    std::span<const uint8_t> TryTakeView(size_t n) noexcept {
        if (closed_ || pos_ > size_ || size_ - pos_ < n) return {};
        auto view = std::span<const uint8_t>(data_ + pos_, n);
        pos_ += n;
        return view;
    }

private:
    void CheckOpen() const;

    ByteArray owned_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool closed_ = false;
};

}  // namespace tfw
