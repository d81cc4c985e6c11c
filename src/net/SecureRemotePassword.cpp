/*
 * Computes the client's half of an SRP-6 login: from the password and the server's salt and B it
 * derives the secret S and the proofs both sides exchange. The values form a chain, with A, x and
 * u feeding S and S feeding both proofs, and each getter pulls in what it needs. A, x and S are
 * kept once computed, so salt, credentials and B must be set before the first getter that reads
 * them. The random source is shared by all instances.
 */
#include "net/SecureRemotePassword.h"

#include <openssl/rand.h>

#include <string>
#include <utility>
#include <vector>

#include "core/StringEx.h"

namespace online::Cryptography {

namespace {

// An empty function here means that the system's generator is used. The local static is built on
// first use, so static objects elsewhere can call this during start-up.
SecureRemotePassword::SRPParameters::RandomSource& SharedRandom() {
    static SecureRemotePassword::SRPParameters::RandomSource source;
    return source;
}

// Works on single UTF-16 units, so the length never changes; a null name stays null.
tfw::String Upper(const tfw::String& s) {
    if (s.IsNull()) return s;
    std::u16string units(s.View());
    for (char16_t& c : units)
        c = tfw::StringEx::ToUpper(c);
    return tfw::String(units);
}

}  // namespace

void SecureRemotePassword::SRPParameters::FillRandom(std::span<uint8_t> out) {
    // A replacement source must fill the whole span itself, since its output is not checked.
    if (const auto& source = SharedRandom()) {
        source(out);
        return;
    }
    // RAND_bytes returns 1 on success; any other result throws, so no secret is built from
    // unfilled bytes.
    if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
        throw tfw::InvalidOperationException("no random bytes");
}

void SecureRemotePassword::SRPParameters::SetRandomGenerator(RandomSource source) {
    SharedRandom() = std::move(source);
}

const BigInteger& SecureRemotePassword::SRPParameters::Generator() {
    static const BigInteger g(7);
    return g;
}

const BigInteger& SecureRemotePassword::SRPParameters::Modulus() {
    static const BigInteger n =
        BigInteger::FromHex("894B645E89E1535BBDAD5B8B290650530801B18EBFBF5E8FAB3C82872A3E9BB7");
    return n;
}

SecureRemotePassword::SecureRemotePassword() : SecureRemotePassword(SRPParameters::Defaults()) {}

// The secret a is drawn once per instance, so A and S rest on the same a.
SecureRemotePassword::SecureRemotePassword(SRPParameters parameters)
    : m_srpParams(parameters), m_secretEphemeralValueA(RandomNumber()) {}

SecureRemotePassword::SecureRemotePassword(const tfw::String& username, const tfw::String& credentials)
    : SecureRemotePassword(username, credentials, SRPParameters::Defaults()) {}

SecureRemotePassword::SecureRemotePassword(const tfw::String& username, const tfw::String& credentials,
                                           SRPParameters parameters)
    : SecureRemotePassword(parameters) {
    // Case is folded only here; SetUsername stores the name as given.
    m_username = parameters.CaseSensitive ? username : Upper(username);
    m_credentials = credentials;
}

BigInteger SecureRemotePassword::Multiplier() const {
    if (m_srpParams.AlgorithmVersion == SRPParameters::SRPVersion::SRP6a)
        return Hash({Modulus(), Generator()});
    return BigInteger(3);
}

const BigInteger& SecureRemotePassword::PublicEphemeralValueA() {
    if (!m_publicEphemeralValueA)
        m_publicEphemeralValueA = BigInteger::ModPow(Generator(), m_secretEphemeralValueA, Modulus());
    return *m_publicEphemeralValueA;
}

const BigInteger& SecureRemotePassword::CredentialsHash() {
    if (!m_credentialsHash) {
        if (!m_salt) throw tfw::InvalidOperationException("the salt has not been set");
        m_credentialsHash = Hash({*m_salt, m_credentials});
    }
    return *m_credentialsHash;
}

const BigInteger& SecureRemotePassword::B() const {
    if (!m_publicEphemeralValueB)
        throw tfw::InvalidOperationException("the server's public value has not been set");
    return *m_publicEphemeralValueB;
}

BigInteger SecureRemotePassword::ScramblingParameter() {
    // Fetching B first makes a missing B throw before A's costly power is computed.
    const BigInteger& b = B();
    return Hash({PublicEphemeralValueA(), b});
}

bool SecureRemotePassword::ServerValuesValid() {
    // The remainder also catches N and its multiples, not just 0; in that case u is never hashed.
    return !(B() % Modulus()).IsZero() && !ScramblingParameter().IsZero();
}

const BigInteger& SecureRemotePassword::SessionKeyRaw() {
    if (!m_sessionKey) {
        // The check comes before anything is stored, so refused values leave no key behind and a
        // later call throws again.
        if (!ServerValuesValid()) throw SrpAbortException("the server's SRP values are refused");
        const BigInteger& x = CredentialsHash();
        BigInteger v = BigInteger::ModPow(Generator(), x, Modulus());
        // In SRP the server sends B = k·v + g^b, so taking away k·v leaves g^b; raised to a + u·x
        // it gives the S the server also reaches.
        BigInteger base = B() - Multiplier() * v;
        BigInteger exponent = m_secretEphemeralValueA + ScramblingParameter() * x;
        m_sessionKey = BigInteger::ModPow(base, exponent, Modulus());
    }
    return *m_sessionKey;
}

BigInteger SecureRemotePassword::SessionKey() {
    return Hash({SessionKeyRaw()});
}

BigInteger SecureRemotePassword::ClientSessionKeyProof_M() {
    // Taking S first runs the check of the server's values before a proof is hashed.
    const BigInteger& s = SessionKeyRaw();
    return Hash({PublicEphemeralValueA(), B(), s});
}

BigInteger SecureRemotePassword::ServerSessionKeyProof_H() {
    BigInteger m1 = ClientSessionKeyProof_M();
    return Hash({PublicEphemeralValueA(), m1, SessionKeyRaw()});
}

bool SecureRemotePassword::ServerProofValid() {
    // Without a received proof the && stops before any hashing; with one, a missing salt or B
    // still throws.
    return m_serverProof && *m_serverProof == ServerSessionKeyProof_H();
}

BigInteger SecureRemotePassword::Hash(std::initializer_list<HashUtilities::HashDataBroker> inputs) {
    return HashUtilities::HashToBigInteger(HashAlgorithm::Sha256, inputs);
}

BigInteger SecureRemotePassword::RandomNumber() {
    return RandomNumber(SRPParameters::KeyLength);
}

BigInteger SecureRemotePassword::RandomNumber(uint32_t bytes) {
    std::vector<uint8_t> raw(bytes);
    SRPParameters::FillRandom(raw);
    // A leading 0 becomes 1, so 00 A5 turns into 01 A5; a request for 0 bytes has no first byte to
    // change.
    if (!raw.empty() && raw[0] == 0) raw[0] = 1;
    return BigInteger::FromBytes(raw);
}

}  // namespace online::Cryptography
