#pragma once
// The mobile-profile byte sink: every writer of the framework takes one of these.
//
// The base class has no sink of its own: a subclass overrides `Write(int32_t)` at least, and the
// block writes fall back on it. The array-backed stream is final and is reached without a
// virtual call by the typed writers (`ArrayStream`).

#include <cstdint>
#include <span>

#include "core/ByteArray.h"

namespace tfw {

class ByteArrayOutputStream;

class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream() = default;

    /// Calls `Close` through the virtual table.
    virtual void Dispose() { Close(); }
    /// Closes the sink, if there is one.
    virtual void Close() {}
    virtual void Flush() {}
    /// Writes the low 8 bits. The base class throws NotImplementedException.
    virtual void Write(int32_t byte);
    /// Writes `count` bytes from the offset (the whole array without them).
    void Write(const ByteArray& bytes) { Write(bytes, 0, bytes.Length()); }
    void Write(const ByteArray& bytes, int32_t offset, int32_t count);
    /// The same from raw memory: the operation subclasses override. The base class calls
    /// `Write(int32_t)` for each byte in turn.
    virtual void Write(std::span<const uint8_t> bytes);

    /// The array-backed stream behind this one, for inline writes; null for any other stream.
    ByteArrayOutputStream* ArrayStream() const noexcept { return array_; }

protected:
    ByteArrayOutputStream* array_ = nullptr;
};

}  // namespace tfw
