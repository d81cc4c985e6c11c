#include "core/Encrypter.h"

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
    if (n == 1) {
        const uint8_t k = key[0];
        if (k != 0)
            for (uint8_t& b : data)
                b ^= k;
        return;
    }
    size_t j = 0;
    for (uint8_t& b : data) {
        b ^= key[j];
        if (++j == n) j = 0;
    }
}

}  // namespace tfw
