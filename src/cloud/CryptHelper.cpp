#include "cloud/CryptHelper.h"

#include <string>

#include "core/Base64.h"
#include "core/Exception.h"
#include "host/Aes128Cbc.h"
#include "host/HostError.h"

namespace online {

namespace {

void CheckKey() {
    if (!CryptHelper::HasKey()) throw tfw::InvalidOperationException("the crypt helper has no key");
    if (CryptHelper::Key.size() != 16 || CryptHelper::IV.size() != 16)
        throw tfw::InvalidOperationException("the crypt helper's key and vector have 16 bytes each");
}

}  // namespace

String CryptHelper::AESEncrypt(const String& text) {
    if (text.IsNull()) throw tfw::ArgumentNullException("text");
    CheckKey();
    const std::string plain = text.ToUtf8();
    const std::vector<uint8_t> cipher = host::Aes128CbcEncrypt(
        Key, IV, std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    return tfw::Base64::Encode(cipher);
}

String CryptHelper::AESDecrypt(const String& text) {
    std::optional<std::vector<uint8_t>> cipher = tfw::Base64::Decode(text);
    if (!cipher) throw tfw::FormatException("The input is not a valid Base-64 string.");
    CheckKey();
    std::optional<std::vector<uint8_t>> plain = host::Aes128CbcDecrypt(Key, IV, *cipher);
    if (!plain) throw tfw::SystemException("Padding is invalid and cannot be removed.");
    std::string utf8;
    for (uint8_t b : *plain) {
        if (b != 0) utf8 += static_cast<char>(b);
    }
    return String::FromUtf8(utf8);
}

}  // namespace online
