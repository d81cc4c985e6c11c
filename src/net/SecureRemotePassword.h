#pragma once
// The client side of the login's SRP-6 exchange, with the choices the login server shares:
// SHA-256; k = 3; x = H(salt | password) with no user name; M1 = H(A | B | S) and
// M2 = H(A | M1 | S) over the premaster secret S itself; every number hashed in its minimal
// big-endian form; S's byte form (not a hash of it) keys the connection's header cipher.
//
// One instance serves one exchange: A, x and S are computed on first use and kept.
// A server value B ≡ 0 (mod N) or a scrambling value u = 0 would let anyone pass the proof
// without the password, so the exchange refuses both (SrpAbortException) instead of using them.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

#include "core/Exception.h"
#include "core/String.h"
#include "net/BigInteger.h"
#include "net/HashUtilities.h"

namespace online::Cryptography {

/// The server's values would make the proof meaningless; the login must stop.
class SrpAbortException : public tfw::InvalidOperationException {
public:
    using tfw::InvalidOperationException::InvalidOperationException;
    const char* TypeName() const noexcept override { return "Cryptography.SrpAbortException"; }
};

class SecureRemotePassword {
public:
    class SRPParameters {
    public:
        enum class SRPVersion : int32_t { SRP6 = 0, SRP6a = 1 };
        /// Bytes of a secret ephemeral value.
        static constexpr uint32_t KeyLength = 32;

        /// Fills bytes from the shared strong random source.
        using RandomSource = std::function<void(std::span<uint8_t>)>;
        static void FillRandom(std::span<uint8_t> out);
        /// Puts a repeatable source in place of the system's (tests); null restores it.
        static void SetRandomGenerator(RandomSource source);

        /// g = 7.
        static const BigInteger& Generator();
        /// The group's 256-bit modulus N.
        static const BigInteger& Modulus();

        SRPVersion AlgorithmVersion = SRPVersion::SRP6;
        /// False: a user name given to a constructor is converted to upper case.
        bool CaseSensitive = false;

        /// A new instance with the default values.
        static SRPParameters Defaults() { return SRPParameters(); }
    };

    SecureRemotePassword();
    explicit SecureRemotePassword(SRPParameters parameters);
    SecureRemotePassword(const tfw::String& username, const tfw::String& credentials);
    SecureRemotePassword(const tfw::String& username, const tfw::String& credentials,
                         SRPParameters parameters);

    const SRPParameters& Parameters() const { return m_srpParams; }
    void SetParameters(SRPParameters parameters) { m_srpParams = parameters; }
    const tfw::String& Username() const { return m_username; }
    void SetUsername(const tfw::String& name) { m_username = name; }
    const tfw::String& Credentials() const { return m_credentials; }
    void SetCredentials(const tfw::String& credentials) { m_credentials = credentials; }

    /// The server's salt, B and proof M2, as numbers (the caller converts the received bytes).
    const std::optional<BigInteger>& Salt() const { return m_salt; }
    void SetSalt(const BigInteger& salt) { m_salt = salt; }
    const std::optional<BigInteger>& PublicEphemeralValueB() const { return m_publicEphemeralValueB; }
    void SetPublicEphemeralValueB(const BigInteger& b) { m_publicEphemeralValueB = b; }
    const std::optional<BigInteger>& ServerProof() const { return m_serverProof; }
    void SetServerProof(const BigInteger& proof) { m_serverProof = proof; }

    const BigInteger& Modulus() const { return SRPParameters::Modulus(); }
    const BigInteger& Generator() const { return SRPParameters::Generator(); }
    /// k: 3, or H(N | g) for SRP-6a.
    BigInteger Multiplier() const;
    /// A = g^a mod N.
    const BigInteger& PublicEphemeralValueA();
    /// x = H(salt | password). InvalidOperationException without a salt.
    const BigInteger& CredentialsHash();
    /// u = H(A | B). InvalidOperationException without B.
    BigInteger ScramblingParameter();
    /// False when B ≡ 0 (mod N) or u = 0. InvalidOperationException without B.
    bool ServerValuesValid();
    /// S = (B - k·g^x)^(a + u·x) mod N. SrpAbortException when the server's values are not valid.
    const BigInteger& SessionKeyRaw();
    /// K = H(S).
    BigInteger SessionKey();
    /// M1 = H(A | B | S).
    BigInteger ClientSessionKeyProof_M();
    /// The M2 the server should send: H(A | M1 | S).
    BigInteger ServerSessionKeyProof_H();
    /// The received proof equals the expected M2 (false when none was received).
    bool ServerProofValid();

    static BigInteger Hash(std::initializer_list<HashUtilities::HashDataBroker> inputs);
    /// A secret value of KeyLength bytes, or of `bytes` bytes, whose first byte is never 0.
    static BigInteger RandomNumber();
    static BigInteger RandomNumber(uint32_t bytes);

private:
    const BigInteger& B() const;

    SRPParameters m_srpParams;
    std::optional<BigInteger> m_credentialsHash;
    std::optional<BigInteger> m_sessionKey;
    std::optional<BigInteger> m_publicEphemeralValueA;
    BigInteger m_secretEphemeralValueA;
    tfw::String m_username;
    tfw::String m_credentials;
    std::optional<BigInteger> m_salt;
    std::optional<BigInteger> m_serverProof;
    std::optional<BigInteger> m_publicEphemeralValueB;
};

}  // namespace online::Cryptography
