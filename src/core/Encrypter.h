#pragma once
// The byte scrambler of the record files and the packaged archives: data XOR a repeating key.
//
// The default key is the record key, shared by saves and packaged archives. Until the game's
// start-up sets it (`SetEncryptionKey`), it is the one byte 00, which leaves data unchanged.

#include <cstdint>
#include <span>

#include "core/ByteArray.h"

namespace tfw {

class Encrypter {
public:
    Encrypter() = delete;

    /// Replaces the default key (a copy is kept). A null or empty key throws ArgumentException.
    static void SetEncryptionKey(const ByteArray& key);
    /// The default key in force.
    static const ByteArray& GetEncryptionKey() noexcept;

    /// Byte i ^= key[i mod key length], in place; decoding is the same operation. A null array
    /// throws NullReferenceException, an empty or null key ArgumentException.
    static void Encode(ByteArray& data, const ByteArray& key);
    static void Decode(ByteArray& data, const ByteArray& key) { Encode(data, key); }
    /// The same with the default key.
    static void Encode(ByteArray& data);
    static void Decode(ByteArray& data) { Encode(data); }

    /// The scramble over raw bytes, the key position starting at 0; `key` must not be empty.
    static void Apply(std::span<uint8_t> data, std::span<const uint8_t> key) noexcept;

    /// Back to the neutral one-byte key (tests, new runs).
    static void ResetKey();
};

}  // namespace tfw
