#pragma once
// The mobile-profile byte source: every reader of the framework takes one of these.
//
// The base class has no source of its own: a subclass overrides `Read()` at least, and the
// other operations fall back on it. The array-backed stream is final and is reached without a
// virtual call by the typed readers (`ArrayStream`), which is what keeps `StreamUtil` fast.

#include <cstdint>
#include <span>

#include "core/ByteArray.h"

namespace tfw {

class ByteArrayInputStream;

class InputStream {
public:
    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream() = default;

    /// Calls `Close` through the virtual table.
    virtual void Dispose() { Close(); }
    /// Bytes that can be read without waiting; 0 when the stream cannot tell.
    virtual int32_t Available() { return 0; }
    /// Closes the source, if there is one.
    virtual void Close() {}
    /// The next byte as 0 to 255, or -1 at the end. The base class throws NotImplementedException.
    virtual int32_t Read();
    /// Reads up to `count` bytes; the number stored, or -1 when not one byte came.
    int32_t Read(ByteArray& buffer) { return Read(buffer, 0, buffer.Length()); }
    int32_t Read(ByteArray& buffer, int32_t offset, int32_t count);
    /// The same into raw memory: the operation subclasses override. The base class reads byte by
    /// byte with `Read()` and stops at the first -1.
    virtual int32_t Read(std::span<uint8_t> buffer);
    /// Back to the mark (the start: nothing sets it). The base class throws IOException.
    virtual void Reset();
    /// Skips up to `count` bytes; the number skipped.
    virtual int64_t Skip(int64_t count);
    /// Read position; the base class throws NotSupportedException.
    virtual int64_t Position();
    virtual void SetPosition(int64_t position);
    virtual bool CanSeek() { return false; }

    /// Bytes left before the end when the stream knows it, else -1. Readers check lengths read
    /// from the data against it before allocating.
    virtual int64_t Remaining() { return -1; }
    /// The array-backed stream behind this one, for inline reads; null for any other stream.
    ByteArrayInputStream* ArrayStream() const noexcept { return array_; }

protected:
    /// Where `Reset` returns.
    int64_t mark = 0;
    ByteArrayInputStream* array_ = nullptr;
};

}  // namespace tfw
