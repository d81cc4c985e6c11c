#include "core/JarWriter.h"

#include <limits>

#include "core/Exception.h"
#include "core/StringEx.h"

namespace tfw {

namespace {

constexpr uint64_t kIntMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

void PutInt(std::vector<uint8_t>& out, uint64_t value) {
    if (value > kIntMax) throw ArgumentOutOfRangeException("JarWriter: the archive is too large");
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

void JarWriter::Add(const String& name, std::span<const uint8_t> bytes, uint8_t flag) {
    entries_.push_back(
        Entry{StringEx::GetBytes(name), std::vector<uint8_t>(bytes.begin(), bytes.end()), flag});
}

ByteArray JarWriter::ToByteArray() const {
    uint64_t dataSize = 0;
    uint64_t tableSize = 12;
    for (const Entry& e : entries_) {
        dataSize += 4 + e.bytes.size();
        tableSize += 13 + e.name.size();
    }
    if (dataSize + tableSize > kIntMax)
        throw ArgumentOutOfRangeException("JarWriter: the archive is too large");
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(dataSize + tableSize));
    PutInt(out, 0);
    PutInt(out, dataSize);
    PutInt(out, entries_.size());
    for (const Entry& e : entries_) {
        PutInt(out, e.name.size());
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    uint64_t offset = 0;
    for (const Entry& e : entries_) {
        PutInt(out, offset);
        offset += 4 + e.bytes.size();
    }
    for (const Entry& e : entries_)
        PutInt(out, e.bytes.size());
    for (const Entry& e : entries_)
        out.push_back(e.flag);
    for (const Entry& e : entries_) {
        PutInt(out, e.bytes.size());
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    return ByteArray(std::move(out));
}

}  // namespace tfw
