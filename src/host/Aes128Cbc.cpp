/*
 * Encrypts or decrypts one whole buffer per call through OpenSSL's EVP interface. Both directions
 * get a fresh context from Start, which checks the key and vector lengths, then run one update and
 * one final step; the two byte counts together give the output size.
 */
#include "host/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>

#include "host/HostError.h"

namespace host {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

Ctx Start(std::span<const uint8_t> key, std::span<const uint8_t> iv, bool encrypt) {
    if (key.size() != 16) throw HostError("an AES-128 key has 16 bytes, not " + std::to_string(key.size()));
    if (iv.size() != 16)
        throw HostError("an AES initialisation vector has 16 bytes, not " + std::to_string(iv.size()));
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw HostError("the AES cipher could not start");
    return ctx;
}

}  // namespace

std::vector<uint8_t> Aes128CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                      std::span<const uint8_t> plain) {
    Ctx ctx = Start(key, iv, true);
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 5 plain bytes become 16 cipher
    // bytes, and 16 become 32.
    std::vector<uint8_t> out(plain.size() + 16);
    int n = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        throw HostError("the AES cipher failed");
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

std::optional<std::vector<uint8_t>> Aes128CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                     std::span<const uint8_t> cipher) {
    Ctx ctx = Start(key, iv, false);
    // Start has run by now, so a wrong key or vector length throws even when the cipher text is
    // empty.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    std::vector<uint8_t> out(cipher.size() + 16);
    int n = 0;
    int tail = 0;
    // The update holds back the last block until the final step has checked and removed its
    // padding, so n alone falls short of the plain length.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, cipher.data(), static_cast<int>(cipher.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

}  // namespace host
