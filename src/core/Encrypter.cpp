#include "core/Encrypter.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/Exception.h"

namespace tfw {

namespace {

ByteArray& Key() {
    static ByteArray key{0x00};
    return key;
}

void CheckKey(const ByteArray& key) {
    if (key.IsNull() || key.Size() == 0)
        throw ArgumentException("Encrypter: the key must hold at least one byte");
}

// Apart, the two runs are xored many bytes at a time.
void XorRun(uint8_t* __restrict out, const uint8_t* __restrict key, size_t n) noexcept {
    for (size_t i = 0; i < n; ++i)
        out[i] ^= key[i];
}

}  // namespace

void Encrypter::SetEncryptionKey(const ByteArray& key) {
    CheckKey(key);
    Key() = key;
}

const ByteArray& Encrypter::GetEncryptionKey() noexcept {
    return Key();
}

void Encrypter::ResetKey() {
    Key() = ByteArray{0x00};
}

void Encrypter::Encode(ByteArray& data, const ByteArray& key) {
    data.Length();  // null check
    CheckKey(key);
    Apply(data.Span(), key.Span());
}

void Encrypter::Encode(ByteArray& data) {
    Encode(data, Key());
}

void Encrypter::Apply(std::span<uint8_t> data, std::span<const uint8_t> key) noexcept {
    const size_t n = key.size();
    if (n == 0) return;
    if (n == 1) {
        const uint8_t k = key[0];
        if (k != 0)
            for (uint8_t& b : data)
                b ^= k;
        return;
    }
    // The key laid end to end into a block of at least 64 bytes, so that whole blocks are
    // xored by a loop the compiler widens; the key's phase is the same at every block's start.
    std::array<uint8_t, 128> repeated{};
    std::span<const uint8_t> block = key;
    if (n < 64) {
        const size_t copies = (64 + n - 1) / n;
        for (size_t c = 0; c < copies; ++c)
            std::memcpy(repeated.data() + c * n, key.data(), n);
        block = std::span<const uint8_t>(repeated.data(), copies * n);
    }
    const size_t len = block.size();
    uint8_t* p = data.data();
    size_t left = data.size();
    // A long key that lies inside the data (a caller xoring bytes with themselves) goes byte by byte.
    const uint8_t* k = block.data();
    const auto at = [](const uint8_t* q) { return reinterpret_cast<uintptr_t>(q); };
    if (at(k) + len > at(p) && at(p) + left > at(k)) {
        size_t j = 0;
        for (uint8_t& b : data) {
            b ^= key[j];
            if (++j == n) j = 0;
        }
        return;
    }
    for (; left >= len; p += len, left -= len)
        XorRun(p, k, len);
    XorRun(p, k, left);
}

}  // namespace tfw
