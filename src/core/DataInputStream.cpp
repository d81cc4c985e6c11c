#include "core/DataInputStream.h"

#include "core/ByteArrayInputStream.h"
#include "core/Exception.h"

namespace tfw {

DataInputStream::DataInputStream(InputStream& source) noexcept : source_(&source) {
    array_ = source.ArrayStream();
}

DataInputStream::DataInputStream(std::unique_ptr<InputStream> source) noexcept
    : owned_(std::move(source)), source_(owned_.get()) {
    if (source_) array_ = source_->ArrayStream();
}

InputStream& DataInputStream::Source() const {
    if (!source_) throw ObjectDisposedException("Cannot read from a closed stream.");
    return *source_;
}

void DataInputStream::Close() {
    if (!source_) return;
    InputStream* source = source_;
    source_ = nullptr;
    array_ = nullptr;
    source->Close();
}

void DataInputStream::ReadFully(uint8_t* out, size_t n) {
    if (array_ && array_->TryTake(out, n)) return;
    InputStream& in = Source();
    size_t got = 0;
    while (got < n) {
        int32_t k = in.Read(std::span<uint8_t>(out + got, n - got));
        if (k <= 0) throw EndOfStreamException("Unable to read beyond the end of the stream.");
        got += static_cast<size_t>(k);
    }
}

int8_t DataInputStream::ReadByte() {
    uint8_t b;
    ReadFully(&b, 1);
    return static_cast<int8_t>(b);
}

int16_t DataInputStream::ReadShort() {
    uint8_t b[2];
    ReadFully(b, 2);
    return static_cast<int16_t>(static_cast<uint16_t>(b[0] << 8 | b[1]));
}

int32_t DataInputStream::ReadInt() {
    uint8_t b[4];
    ReadFully(b, 4);
    return static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
}

}  // namespace tfw
