/*
 * Turns texts, byte arrays and numbers into digests through OpenSSL. The MD5 and SHA digests all
 * pass through Digest: FinalizeHash first joins its inputs into one buffer, and the MD5 helpers
 * first reduce their text to ASCII. HmacSha1 stands apart and calls HMAC directly. Nothing is kept
 * between calls, and a failure in OpenSSL surfaces as InvalidOperationException, not as an empty
 * result.
 */
#include "net/HashUtilities.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <memory>

#include "core/Exception.h"

namespace online::Cryptography {

namespace {

const EVP_MD* Md(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::Sha256:
            return EVP_sha256();
        case HashAlgorithm::Md5:
            return EVP_md5();
        case HashAlgorithm::Sha1:
            return EVP_sha1();
    }
    return EVP_sha256();
}

std::vector<uint8_t> AsciiBytes(const tfw::String& text) {
    std::vector<uint8_t> out;
    auto units = text.View();
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c < 0x80) {
            out.push_back(static_cast<uint8_t>(c));
            continue;
        }
        out.push_back('?');
        // A surrogate pair is one character, so one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            ++i;
    }
    return out;
}

}  // namespace

// UTF-8 here, unlike the ASCII of the MD5 helpers: "é" enters a FinalizeHash input as C3 A9 but an
// MD5 as a single 3F.
HashUtilities::HashDataBroker::HashDataBroker(const tfw::String& text) {
    std::string utf8 = text.ToUtf8();
    RawData.assign(utf8.begin(), utf8.end());
}

std::vector<uint8_t> HashUtilities::Digest(HashAlgorithm algorithm, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, Md(algorithm), nullptr))
        throw tfw::InvalidOperationException("digest failed");
    // The buffer starts at OpenSSL's largest digest size and is cut to what was written: 32 bytes
    // for SHA-256, 20 for SHA-1, 16 for MD5.
    out.resize(length);
    return out;
}

std::vector<uint8_t> HashUtilities::FinalizeHash(HashAlgorithm algorithm,
                                                 std::initializer_list<HashDataBroker> inputs) {
    std::vector<uint8_t> buffer;
    // Only the joined bytes count, so {"ab", "c"} and {"a", "bc"} give the same digest, and the
    // number zero adds nothing.
    for (const HashDataBroker& input : inputs)
        buffer.insert(buffer.end(), input.RawData.begin(), input.RawData.end());
    return Digest(algorithm, buffer);
}

BigInteger HashUtilities::HashToBigInteger(HashAlgorithm algorithm,
                                           std::initializer_list<HashDataBroker> inputs) {
    // Leading zero bytes of the digest vanish in the number, so passing the result on as a
    // HashDataBroker may hash fewer bytes than the digest had.
    return BigInteger::FromBytes(FinalizeHash(algorithm, inputs));
}

std::array<uint8_t, 16> HashUtilities::CalculateMD5HashArray(const tfw::String& text) {
    std::vector<uint8_t> digest = Digest(HashAlgorithm::Md5, AsciiBytes(text));
    std::array<uint8_t, 16> out{};
    std::copy(digest.begin(), digest.end(), out.begin());
    return out;
}

tfw::String HashUtilities::CalculateMD5Hash(const tfw::String& text) {
    auto digest = CalculateMD5HashArray(text);
    return ArrayToString(digest);
}

tfw::String HashUtilities::ArrayToString(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return tfw::String(out.c_str());
}

std::vector<uint8_t> HashUtilities::AddZeroFirst(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size() + 1);
    // Read as a signed big-endian number, 80 would be -128; with the zero in front, 00 80 is 128.
    out.push_back(0);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::array<uint8_t, 20> HashUtilities::HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    std::array<uint8_t, 20> out{};
    unsigned int length = 0;
    // An empty span may hold a null pointer. This byte gives HMAC a valid address instead; the
    // length passed is still 0, so it is not read.
    static const uint8_t kNone = 0;
    if (!HMAC(EVP_sha1(), key.empty() ? &kNone : key.data(), static_cast<int>(key.size()),
              data.empty() ? &kNone : data.data(), data.size(), out.data(), &length) ||
        length != out.size())
        throw tfw::InvalidOperationException("HMAC-SHA1 failed");
    return out;
}

}  // namespace online::Cryptography
