/*
 * Wraps one OpenSSL BIGNUM per value and turns OpenSSL's error returns into exceptions. Each
 * object owns its number: copies duplicate it, and moves hand the pointer over. Arithmetic writes
 * into a fresh result and leaves its operands alone, with a temporary BN_CTX where OpenSSL needs
 * scratch space. A moved-from object may hold null, so it can only be destroyed or assigned to
 * until it has a number again.
 */
#include "net/BigInteger.h"

#include <openssl/bn.h>

#include <memory>
#include <new>
#include <utility>

#include "core/Exception.h"

namespace online::Cryptography {

namespace {

BIGNUM* Fresh() {
    BIGNUM* bn = BN_new();
    if (!bn) throw std::bad_alloc();
    return bn;
}

struct Ctx {
    Ctx() : ctx(BN_CTX_new()) {
        if (!ctx) throw std::bad_alloc();
    }
    ~Ctx() { BN_CTX_free(ctx); }
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;
    BN_CTX* ctx;
};

void Check(int ok) {
    if (!ok) throw tfw::ArithmeticException("big-integer operation failed");
}

}  // namespace

BigInteger::BigInteger() : bn_(Fresh()) {}

BigInteger::BigInteger(uint64_t value) : bn_(Fresh()) {
    Check(BN_set_word(bn_, static_cast<BN_ULONG>(value)));
}

BigInteger::~BigInteger() {
    // Wipes the digits before freeing them, as values may be key material. Null, left by a move,
    // is accepted.
    BN_clear_free(bn_);
}

BigInteger::BigInteger(const BigInteger& other) : bn_(BN_dup(other.bn_)) {
    if (!bn_) throw std::bad_alloc();
}

BigInteger& BigInteger::operator=(const BigInteger& other) {
    if (this == &other) return *this;
    // A moved-from target has no number to copy into.
    if (!bn_) bn_ = Fresh();
    Check(BN_copy(bn_, other.bn_) != nullptr);
    return *this;
}

BigInteger::BigInteger(BigInteger&& other) noexcept : bn_(std::exchange(other.bn_, nullptr)) {}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    // The old number goes to `other`, which frees it when destroyed; moving a value onto itself
    // changes nothing.
    std::swap(bn_, other.bn_);
    return *this;
}

BigInteger BigInteger::FromHex(const std::string& hex) {
    BigInteger v;
    BIGNUM* out = v.bn_;
    // BN_hex2bn stops at the first character that is no digit and returns how many it read, so
    // "12G" gives 2 against a length of 3 and is refused. As `out` is not null, it fills v's own
    // number.
    if (hex.empty() || BN_hex2bn(&out, hex.c_str()) != static_cast<int>(hex.size()))
        throw tfw::FormatException("not a hexadecimal number");
    return v;
}

BigInteger BigInteger::FromBytes(std::span<const uint8_t> bytes) {
    BigInteger v;
    Check(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), v.bn_) != nullptr);
    return v;
}

std::vector<uint8_t> BigInteger::ToBytes() const {
    std::vector<uint8_t> out(static_cast<size_t>(BN_num_bytes(bn_)));
    BN_bn2bin(bn_, out.data());
    return out;
}

std::string BigInteger::ToHex() const {
    char* text = BN_bn2hex(bn_);
    if (!text) throw std::bad_alloc();
    std::string s(text);
    OPENSSL_free(text);
    for (char& c : s) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    // OpenSSL writes whole bytes ("07"); drop the leading zero digits.
    const size_t digits = s[0] == '-' ? 1 : 0;
    const size_t first = s.find_first_not_of('0', digits);
    // With "07" one digit is erased, leaving "7"; "-0a" becomes "-a". When there are only zeros,
    // the last one stays.
    s.erase(digits, (first == std::string::npos ? s.size() - 1 : first) - digits);
    return s;
}

bool BigInteger::IsZero() const {
    return BN_is_zero(bn_);
}

bool BigInteger::IsNegative() const {
    return BN_is_negative(bn_);
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    Check(BN_add(r.bn_, a.bn_, b.bn_));
    return r;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    Check(BN_sub(r.bn_, a.bn_, b.bn_));
    return r;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    Ctx ctx;
    BigInteger r;
    Check(BN_mul(r.bn_, a.bn_, b.bn_, ctx.ctx));
    return r;
}

BigInteger operator%(const BigInteger& a, const BigInteger& m) {
    Ctx ctx;
    BigInteger r;
    // BN_nnmod, unlike BN_mod, never gives a negative remainder: -3 modulo 7 is 4. A zero modulus
    // fails and throws.
    Check(BN_nnmod(r.bn_, a.bn_, m.bn_, ctx.ctx));
    return r;
}

bool operator==(const BigInteger& a, const BigInteger& b) {
    return BN_cmp(a.bn_, b.bn_) == 0;
}

bool operator<(const BigInteger& a, const BigInteger& b) {
    return BN_cmp(a.bn_, b.bn_) < 0;
}

BigInteger BigInteger::ModPow(const BigInteger& base, const BigInteger& exponent, const BigInteger& m) {
    if (exponent.IsNegative()) throw tfw::ArgumentOutOfRangeException("negative exponent");
    if (m.IsNegative() || m.IsZero()) throw tfw::ArgumentOutOfRangeException("modulus must be above 0");
    Ctx ctx;
    BigInteger magnitude = base;
    BN_set_negative(magnitude.bn_, 0);
    BigInteger r;
    Check(BN_mod_exp(r.bn_, magnitude.bn_, exponent.bn_, m.bn_, ctx.ctx));
    // For base -2, exponent 3 and modulus 7: 8 mod 7 is 1, negated -1, plus 7 gives 6. A zero
    // residue needs no change of sign.
    if (base.IsNegative() && BN_is_odd(exponent.bn_) && !r.IsZero()) {
        BN_set_negative(r.bn_, 1);
        // The residue is smaller than m, so one addition is enough.
        while (r.IsNegative())
            r = r + m;
    }
    return r;
}

}  // namespace online::Cryptography
