#pragma once
// A self-signed certificate for 127.0.0.1, made by the test with OpenSSL and written as PEM files
// (the key and the certificate, which is also the clients' only trusted certificate).

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace onlinetest {

struct LoopbackCertificate {
    std::string keyFile;
    std::string certFile;

    /// Makes a P-256 key and a certificate valid for a day, with 127.0.0.1 as its subject's
    /// alternative name, in `folder`.
    static LoopbackCertificate Make(const std::filesystem::path& folder) {
        LoopbackCertificate out{(folder / "loopback.key").string(), (folder / "loopback.crt").string()};
        EVP_PKEY* key = EVP_EC_gen("P-256");
        if (!key) throw std::runtime_error("no key");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
            const std::string text(ext);
            const size_t eq = text.find('=');
            X509_EXTENSION* e =
                X509V3_EXT_conf(nullptr, &ctx, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str());
            X509_add_ext(cert, e, -1);
            X509_EXTENSION_free(e);
        }
        X509_sign(cert, key, EVP_sha256());
        FILE* k = std::fopen(out.keyFile.c_str(), "wb");
        PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        FILE* c = std::fopen(out.certFile.c_str(), "wb");
        PEM_write_X509(c, cert);
        std::fclose(c);
        X509_free(cert);
        EVP_PKEY_free(key);
        return out;
    }
};

}  // namespace onlinetest
