#pragma once
// The settings file's cipher for the stored password: AES-128 in CBC mode with PKCS#7 padding,
// written as standard Base64. The key and the initialisation vector are settings with no value
// of their own (16 bytes each: settings_key and settings_iv of the online settings).

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace online {

using tfw::String;

class CryptHelper {
public:
    CryptHelper() = delete;

    /// 16 bytes each when set; empty until a build or a test sets them.
    static inline std::vector<uint8_t> Key;
    static inline std::vector<uint8_t> IV;
    /// Both are set (whether they are 16 bytes long is checked when they are used).
    static bool HasKey() { return !Key.empty() && !IV.empty(); }

    /// The UTF-8 bytes of the text, encrypted, as Base64. ArgumentNullException for an absent
    /// text; InvalidOperationException without a key, or one of the wrong length.
    static String AESEncrypt(const String& text);
    /// The decrypted text with every NUL removed. FormatException for text that is not Base64,
    /// InvalidOperationException without a valid key, tfw::SystemException when the bytes do
    /// not decrypt with valid padding.
    static String AESDecrypt(const String& text);
};

}  // namespace online
