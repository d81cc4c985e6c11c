#include "core/Encrypter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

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

// Apart, the two runs are xored eight bytes at a time.
void XorRun(uint8_t* __restrict out, const uint8_t* __restrict key, size_t n) noexcept {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, out + i, 8);
        std::memcpy(&b, key + i, 8);
        a ^= b;
        std::memcpy(out + i, &a, 8);
    }
    for (; i < n; ++i)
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
    if (n == 0 || (n == 1 && key[0] == 0)) return;
    // A short key is laid end to end into a block of at least 64 bytes whose length is a multiple
    // of eight, so that whole blocks go a word at a time; the key's phase is the same at every
    // block's start.
    std::array<uint8_t, 640> repeated{};
    std::span<const uint8_t> block = key;
    if (n < 64) {
        const size_t step = 8 / std::gcd(n, size_t{8});
        size_t copies = step;
        while (copies * n < 64) copies += step;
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
        for (uint8_t& byte : data) {
            byte ^= key[j];
            if (++j == n) j = 0;
        }
        return;
    }
    for (; left >= len; p += len, left -= len)
        XorRun(p, k, len);
    XorRun(p, k, left);
}

}  // namespace tfw
