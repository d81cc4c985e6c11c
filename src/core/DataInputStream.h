#pragma once
// A big-endian reader over another input stream: the reader of the sprite-animation sets.
//
// Every stream operation passes on to the source. After `Close` (which closes the source) the
// stream is unusable: its operations throw ObjectDisposedException.

#include <memory>

#include "core/InputStream.h"

namespace tfw {

class DataInputStream : public InputStream {
public:
    /// A reader over a source that the caller keeps alive.
    explicit DataInputStream(InputStream& source) noexcept;
    /// A reader that owns its source.
    explicit DataInputStream(std::unique_ptr<InputStream> source) noexcept;

    /// Signed 8, 16 and 32 bits, high byte first; the end throws EndOfStreamException.
    int8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadInt();

    using InputStream::Read;
    int32_t Available() override { return Source().Available(); }
    void Close() override;
    int32_t Read() override { return Source().Read(); }
    int32_t Read(std::span<uint8_t> buffer) override { return Source().Read(buffer); }
    void Reset() override { Source().Reset(); }
    int64_t Skip(int64_t count) override { return Source().Skip(count); }
    int64_t Position() override { return Source().Position(); }
    void SetPosition(int64_t position) override { Source().SetPosition(position); }
    bool CanSeek() override { return source_ && source_->CanSeek(); }
    int64_t Remaining() override { return Source().Remaining(); }

private:
    InputStream& Source() const;
    void ReadFully(uint8_t* out, size_t n);

    std::unique_ptr<InputStream> owned_;
    InputStream* source_;
};

}  // namespace tfw
