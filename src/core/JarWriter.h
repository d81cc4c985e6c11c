#pragma once
// Builds a resource archive in the format JarInflater reads (the packer and the tests use it):
// entries in the order added, offsets in that order, declared size = stored length, head word 0.

#include <cstdint>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class JarWriter {
public:
    /// Adds an entry; its name is stored as UTF-8, as given.
    void Add(const String& name, std::span<const uint8_t> bytes, uint8_t flag = 0);
    size_t Count() const noexcept { return entries_.size(); }
    /// The archive bytes. ArgumentOutOfRangeException when a field would not fit its int.
    ByteArray ToByteArray() const;

private:
    struct Entry {
        std::vector<uint8_t> name;
        std::vector<uint8_t> bytes;
        uint8_t flag;
    };
    std::vector<Entry> entries_;
};

}  // namespace tfw
