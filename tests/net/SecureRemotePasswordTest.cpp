// The login's SRP-6 values against the vectors of make_vectors.py, the cases the vectors pick out
// (a negative base, a short premaster secret, a short proof, leading zeros in the salt), the
// server values the exchange refuses, and the hash helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NetTestSupport.h"
#include "net/BigInteger.h"
#include "net/HashUtilities.h"
#include "net/SecureRemotePassword.h"

namespace {

using nettest::Hex;
using nettest::ToHex;
using online::Cryptography::BigInteger;
using online::Cryptography::HashUtilities;
using online::Cryptography::SecureRemotePassword;
using online::Cryptography::SrpAbortException;
using Params = SecureRemotePassword::SRPParameters;

/// Draws the given bytes in place of the system's random source while it lives.
class FixedRandom {
public:
    // The generator keeps its own copy of the bytes, so it does not depend on the argument after
    // construction. A draw of any other length fails the test, and the assertion then returns from
    // the lambda before anything is copied.
    explicit FixedRandom(std::vector<uint8_t> bytes) {
        Params::SetRandomGenerator([bytes](std::span<uint8_t> out) {
            ASSERT_EQ(out.size(), bytes.size());
            std::copy(bytes.begin(), bytes.end(), out.begin());
        });
    }
    // The generator is set on the class and not on one instance, so it has to be cleared before
    // the next test draws. Clearing does not bring back an earlier FixedRandom, so two of them
    // must not be nested.
    ~FixedRandom() { Params::SetRandomGenerator(nullptr); }
    FixedRandom(const FixedRandom&) = delete;
    FixedRandom& operator=(const FixedRandom&) = delete;
};

// The digits have no leading zero bytes, because ToBytes drops them: a value read from 0000ff01
// gives "ff01", and zero gives an empty string. Expected values have to be written in the same
// short form.
std::string HexOf(const BigInteger& v) {
    return ToHex(v.ToBytes());
}

// As the login does: the received bytes get a zero byte in front and are read as a number.
BigInteger Received(const std::string& hex) {
    // The extra byte leaves the number as it is: 8001 becomes 008001, and leading zeros vanish
    // when the bytes are read.
    return BigInteger::FromBytes(HashUtilities::AddZeroFirst(Hex(hex)));
}

// Each vector fixes the random bytes, the password, B and the salt, so every later value of the
// exchange is determined. The checks follow the order of the calculation, so the first one that
// fails points at the step that went wrong.
TEST(SecureRemotePassword, EveryVectorCase) {
    const auto& vectors = nettest::Vectors::Load();
    const auto names = vectors.Names("srp");
    // Without a minimum, a vector file with no "srp" entries would let the loop run zero times and
    // the test pass.
    ASSERT_GE(names.size(), 8u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto& c = vectors.cases.at(name);
        // The fixed bytes must be in place before the object exists and stay until the end of the
        // round, so that A comes from them whenever the secret is drawn.
        FixedRandom random(Hex(c.at("random")));
        SecureRemotePassword srp("player", tfw::String::FromUtf8(c.at("password")));
        srp.SetPublicEphemeralValueB(Received(c.at("B")));
        srp.SetSalt(Received(c.at("salt")));

        EXPECT_EQ(HexOf(srp.PublicEphemeralValueA()), c.at("A"));
        EXPECT_EQ(HexOf(srp.CredentialsHash()), c.at("x"));
        EXPECT_EQ(HexOf(srp.ScramblingParameter()), c.at("u"));
        EXPECT_EQ(HexOf(srp.SessionKeyRaw()), c.at("S"));
        EXPECT_EQ(HexOf(srp.SessionKey()), c.at("K"));
        EXPECT_EQ(HexOf(srp.ClientSessionKeyProof_M()), c.at("M1"));
        EXPECT_EQ(HexOf(srp.ServerSessionKeyProof_H()), c.at("M2"));
        // Reading again changes nothing: A, x and S are kept.
        EXPECT_EQ(HexOf(srp.ClientSessionKeyProof_M()), c.at("M1"));
        EXPECT_EQ(HexOf(srp.SessionKeyRaw()), c.at("S"));

        // With no proof set the answer is a plain false and not an exception, unlike a missing B
        // or salt.
        EXPECT_FALSE(srp.ServerProofValid()) << "no proof received yet";
        srp.SetServerProof(Received(c.at("M2")));
        EXPECT_TRUE(srp.ServerProofValid());
        // The proof is compared as a number, so two more zero bytes in front make no difference.
        srp.SetServerProof(Received("0000" + c.at("M2")));
        EXPECT_TRUE(srp.ServerProofValid()) << "extra leading zeros";
        auto wrong = Hex(c.at("M2"));
        // Flipping the lowest bit of the last byte keeps the length, so only a comparison of the
        // contents can reject this proof.
        wrong.back() ^= 1;
        srp.SetServerProof(BigInteger::FromBytes(wrong));
        EXPECT_FALSE(srp.ServerProofValid()) << "one bit off";
    }
}

// These checks keep the vectors useful: if they were generated again and lost a rare case, the
// loop over all of them would still pass. A full value of 32 bytes has 64 hex digits, so anything
// shorter has lost at least one leading zero byte.
TEST(SecureRemotePassword, TheVectorsCoverTheirEdgeCases) {
    const auto& v = nettest::Vectors::Load().cases;
    EXPECT_EQ(v.at("srp negative-base").at("negativeBase"), "1");
    EXPECT_LT(v.at("srp short-session").at("S").size(), 64u) << "S with a leading zero byte";
    EXPECT_LT(v.at("srp short-proof").at("M1").size(), 64u) << "M1 with a leading zero byte";
    // The two salts differ only in leading zeros, which are gone once the salt is a number, so
    // both have to give the same x.
    EXPECT_EQ(v.at("srp salt-leading-zeros").at("x"), v.at("srp salt-without-zeros").at("x"));
    EXPECT_EQ(v.at("srp first-byte-zero").at("random").substr(0, 2), "00");
}

// ToBytes drops leading zeros, so a secret with a zero in front would come back with fewer than 32
// bytes.
TEST(SecureRemotePassword, TheSecretValueNeverStartsWithAZeroByte) {
    for (uint8_t first : {uint8_t{0}, uint8_t{1}, uint8_t{0x80}}) {
        std::vector<uint8_t> bytes(32, 0x11);
        bytes[0] = first;
        FixedRandom random(bytes);
        const auto drawn = SecureRemotePassword::RandomNumber().ToBytes();
        ASSERT_EQ(drawn.size(), 32u);
        // Only a zero is replaced: 00 11 11... becomes 01 11 11..., while first bytes 01 and 80
        // come back as they were drawn.
        EXPECT_EQ(drawn[0], first == 0 ? 1 : first);
    }
}

// Both rounds use the same random bytes, password, B and salt, so the spelling of the name is the
// only difference that could reach the proof.
TEST(SecureRemotePassword, TheUserNameIsUpperCasedAndEntersNoHash) {
    const auto& c = nettest::Vectors::Load().cases.at("srp plain");
    std::string proofs[2];
    const char* names[2] = {"player", "PLAYER"};
    for (int i = 0; i < 2; ++i) {
        FixedRandom random(Hex(c.at("random")));
        SecureRemotePassword srp(names[i], tfw::String::FromUtf8(c.at("password")));
        EXPECT_EQ(srp.Username(), "PLAYER");
        srp.SetPublicEphemeralValueB(Received(c.at("B")));
        srp.SetSalt(Received(c.at("salt")));
        proofs[i] = HexOf(srp.ClientSessionKeyProof_M());
    }
    EXPECT_EQ(proofs[0], proofs[1]);
    // Equal proofs could still both be wrong, so one of them is also held against the vector.
    EXPECT_EQ(proofs[0], c.at("M1"));

    Params sensitive;
    sensitive.CaseSensitive = true;
    EXPECT_EQ(SecureRemotePassword("player", "p", sensitive).Username(), "player");
}

// The values 0, N, 2N and 5N all leave remainder 0 when divided by N. Testing only for zero or for
// N itself would let the multiples through.
TEST(SecureRemotePassword, ServerValuesThatWouldPassAnyPasswordAreRefused) {
    const BigInteger& n = Params::Modulus();
    for (const BigInteger& b : {BigInteger(0), n, n + n, n * BigInteger(5)}) {
        SecureRemotePassword srp("player", "password");
        // With the salt set, B is the only thing left to object to, and the abort exception cannot
        // be mixed up with the one for a missing value.
        srp.SetSalt(BigInteger(12345));
        srp.SetPublicEphemeralValueB(b);
        EXPECT_FALSE(srp.ServerValuesValid()) << b.ToHex();
        EXPECT_THROW(srp.SessionKeyRaw(), SrpAbortException) << b.ToHex();
        EXPECT_THROW(srp.ClientSessionKeyProof_M(), SrpAbortException) << b.ToHex();
    }
    SecureRemotePassword fine("player", "password");
    fine.SetSalt(BigInteger(12345));
    // N + 1 is larger than the modulus but leaves remainder 1, so it is accepted: the rule looks
    // at the remainder and not at the size.
    fine.SetPublicEphemeralValueB(n + BigInteger(1));
    EXPECT_TRUE(fine.ServerValuesValid());
    EXPECT_NO_THROW(fine.SessionKeyRaw());
}

// A value that was never set raises InvalidOperationException, while a bad value from the server
// raises SrpAbortException, so callers can tell the two apart.
TEST(SecureRemotePassword, MissingServerValuesAreTheCallersError) {
    SecureRemotePassword srp("player", "password");
    EXPECT_THROW(srp.ScramblingParameter(), tfw::InvalidOperationException);
    // B is now present, which leaves the salt as the one missing value.
    srp.SetPublicEphemeralValueB(BigInteger(99));
    EXPECT_THROW(srp.SessionKeyRaw(), tfw::InvalidOperationException) << "no salt";
}

// Plain SRP-6, the default here, uses the fixed multiplier 3. SRP-6a derives it from a hash over
// the modulus and the generator, so a change to either of them would change the long value below.
TEST(SecureRemotePassword, GroupAndMultiplier) {
    EXPECT_EQ(Params::Modulus().ToHex(), "894b645e89e1535bbdad5b8b290650530801b18ebfbf5e8fab3c82872a3e9bb7");
    EXPECT_EQ(Params::Generator().ToHex(), "7");
    SecureRemotePassword srp6;
    EXPECT_EQ(srp6.Multiplier().ToHex(), "3");
    Params p;
    p.AlgorithmVersion = Params::SRPVersion::SRP6a;
    EXPECT_EQ(SecureRemotePassword(p).Multiplier().ToHex(),
              "acc300c93c4f7d991e6777a345058e4e47f55c531cc1350d4521af2f8a8709f1");
}

// The result has to lie between 0 and the modulus less one even for a negative base. For example,
// (-2)^3 is -8, and adding 14 gives 6 modulo 7; a remainder that kept the sign would give -1.
TEST(SecureRemotePassword, BigIntegerModPowOfANegativeBase) {
    const struct {
        int64_t base;
        uint64_t exponent, modulus, expected;
    } cases[] = {{-2, 3, 7, 6}, {-2, 2, 7, 4}, {-7, 1, 7, 0}, {-1, 0, 5, 1}, {5, 3, 13, 8}};
    for (const auto& c : cases) {
        // The magnitude is passed as an unsigned number, so a negative base is made by subtracting
        // it from zero.
        BigInteger base = c.base < 0 ? BigInteger(0) - BigInteger(static_cast<uint64_t>(-c.base))
                                     : BigInteger(static_cast<uint64_t>(c.base));
        EXPECT_EQ(BigInteger::ModPow(base, BigInteger(c.exponent), BigInteger(c.modulus)),
                  BigInteger(c.expected))
            << c.base << "^" << c.exponent;
    }
    // Zero and the empty byte array stand for each other in both directions.
    EXPECT_TRUE(BigInteger::FromBytes(std::vector<uint8_t>{}).IsZero());
    EXPECT_TRUE(BigInteger(0).ToBytes().empty());
    EXPECT_EQ(ToHex(BigInteger::FromBytes(Hex("0000ff01")).ToBytes()), "ff01");
    EXPECT_THROW(BigInteger::FromHex("xyz"), tfw::FormatException);
}

// Each byte gives two lower-case digits, so 0a keeps its zero. AddZeroFirst adds its byte whatever
// the input is, so an empty array becomes a single zero.
TEST(HashUtilities, HexMd5AndZeroFirst) {
    EXPECT_EQ(HashUtilities::ArrayToString(std::vector<uint8_t>{}), "");
    EXPECT_EQ(HashUtilities::ArrayToString(Hex("000aff")), "000aff");
    EXPECT_EQ(HashUtilities::AddZeroFirst(std::vector<uint8_t>{}), std::vector<uint8_t>{0});
    EXPECT_EQ(HashUtilities::AddZeroFirst(Hex("8001")), Hex("008001"));
    const struct {
        const char16_t* text;
        const char* md5;
    } cases[] = {
        {u"", "d41d8cd98f00b204e9800998ecf8427e"},
        {u"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {u"a\u65e5b", "0166d849f21a9d699d896ea2a79a375f"},            // a?b
        {u"a\U0001F600b\u00e9", "0cdfe8da77f76f02837a468e27971c6e"},  // a?b? (a pair is one character)
    };
    for (const auto& c : cases)
        EXPECT_EQ(HashUtilities::CalculateMD5Hash(c.text), c.md5);
    // The array form has to hold the same digest as the string form; it is copied into a vector
    // because ToHex is handed one here.
    EXPECT_EQ(ToHex([] {
                  auto a = HashUtilities::CalculateMD5HashArray(u"abc");
                  return std::vector<uint8_t>(a.begin(), a.end());
              }()),
              "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
