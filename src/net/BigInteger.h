#pragma once
// An arbitrary-precision signed integer over OpenSSL's BIGNUM, with the few operations the
// SRP-6 client needs. Byte forms are big-endian and unsigned.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct bignum_st;

namespace online::Cryptography {

class BigInteger {
public:
    BigInteger();
    explicit BigInteger(uint64_t value);
    ~BigInteger();
    BigInteger(const BigInteger& other);
    BigInteger& operator=(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(BigInteger&& other) noexcept;

    /// From hexadecimal digits (most significant first); tfw::FormatException for other text.
    static BigInteger FromHex(const std::string& hex);
    /// The unsigned big-endian value of the bytes; leading zero bytes change nothing.
    static BigInteger FromBytes(std::span<const uint8_t> bytes);

    /// The big-endian form of |value| without leading zero bytes; zero gives no bytes.
    std::vector<uint8_t> ToBytes() const;
    /// Lower-case hexadecimal of |value|, "-" first when negative ("0" for zero).
    std::string ToHex() const;

    bool IsZero() const;
    bool IsNegative() const;

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    /// The least non-negative residue of a modulo m (m above 0).
    friend BigInteger operator%(const BigInteger& a, const BigInteger& m);
    friend bool operator==(const BigInteger& a, const BigInteger& b);
    friend bool operator<(const BigInteger& a, const BigInteger& b);

    /// base^exponent mod m for exponent ≥ 0 and m above 0. A negative base gives the residue of
    /// |base|^exponent, negated for an odd exponent, then raised by m until it is not negative:
    /// the least non-negative residue of base^exponent.
    static BigInteger ModPow(const BigInteger& base, const BigInteger& exponent, const BigInteger& m);

private:
    bignum_st* bn_;
};

}  // namespace online::Cryptography
