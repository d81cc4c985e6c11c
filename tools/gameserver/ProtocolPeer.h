#pragma once
// The server's side of the game-server protocol, written apart from the client's own code: the
// messages from wy.proto through Debian's protobuf, the frames, the header cipher's RC4 with its
// 1024-byte drop, and SRP-6 over SHA-256 with OpenSSL's numbers. The local game server and the
// tests' loopback peer both speak through it.

#include <openssl/bn.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

namespace gameserver {

using Bytes = std::vector<uint8_t>;

/// The protobuf type names of the requests and responses, by opcode.
struct OpcodeTypes {
    const char* request;   // null: the server sends it on its own
    const char* response;  // null: no answer
};
const std::map<uint16_t, OpcodeTypes>& ServerOpcodes();

/// A new protobuf message of "wy.<name>"; null for a name the schema does not have.
std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& name);
/// The message's bytes; required fields left unset are left out, as the client's codec does.
Bytes Serialize(const google::protobuf::Message& message);
/// The request of `opcode` decoded from `body`; null for an opcode without a request type or a
/// body protobuf refuses.
std::shared_ptr<google::protobuf::Message> ParseRequest(uint16_t opcode, const Bytes& body);
/// The error code of a reply (field 1 of every response), or nullopt for a type without one.
std::optional<int32_t> ErrorCodeOf(const google::protobuf::Message& reply);

/// RC4 with the first 1024 key-stream bytes dropped: one direction of the header cipher.
class Rc4Drop1024 {
public:
    explicit Rc4Drop1024(const Bytes& key);
    uint8_t Next();
    void Apply(uint8_t* bytes, size_t count);

private:
    uint8_t s_[256];
    uint8_t i_ = 0, j_ = 0;
};

/// A stream's RC4 key: HMAC-SHA1 under a shared 16-byte key of the session value's lower-case
/// hexadecimal text without leading zeros.
Bytes StreamKey(const Bytes& serverKey, const Bytes& session);

/// Both directions of one connection's header cipher.
struct HeaderCipher {
    HeaderCipher(const Bytes& session, const Bytes& clientToServerKey, const Bytes& serverToClientKey)
        : fromClient(StreamKey(clientToServerKey, session)), toClient(StreamKey(serverToClientKey, session)) {}
    Rc4Drop1024 fromClient, toClient;
};

/// One frame: the 4-byte little-endian total (ciphered when `cipher` is given), the opcode, the body.
Bytes Frame(uint16_t opcode, const Bytes& body, Rc4Drop1024* cipher);
/// The total and the opcode of a plain 6-byte header (bit 31 of the total ignored).
struct Header {
    uint32_t total;
    uint16_t opcode;
};
Header ReadHeader(const std::array<uint8_t, 6>& plain);

/// 32 lower-case hexadecimal digits of the MD5 of the bytes.
std::string Md5Hex(const std::string& text);
/// The login's SRP password: MD5 of the device id, the password key and the id's characters 1 to 3.
std::string LoginPassword(const std::string& deviceId, const std::string& sandKey);
/// `count` bytes from OpenSSL's random source.
Bytes RandomBytes(size_t count);
/// Lower-case hexadecimal, and back (nullopt for an odd length or a non-digit).
std::string ToHex(const Bytes& bytes);
std::optional<Bytes> FromHex(const std::string& text);

/// The verifier side of one SRP-6 exchange (N, g = 7 of the protocol, k = 3, x = H(salt | P),
/// M1 = H(A | B | S), M2 = H(A | M1 | S), every number in its shortest big-endian form).
class SrpServer {
public:
    /// Salt and secret b are drawn at random unless given (tests give fixed ones).
    SrpServer(const std::string& password, Bytes salt = {}, Bytes secretB = {});
    ~SrpServer();
    SrpServer(const SrpServer&) = delete;
    SrpServer& operator=(const SrpServer&) = delete;

    const Bytes& Salt() const { return salt_; }
    /// B = k v + g^b mod N.
    Bytes PublicB() const;
    /// Checks the client's A and M1. On a match: the server proof M2 and the session value S.
    struct Proof {
        Bytes m2;
        Bytes session;
    };
    std::optional<Proof> Verify(const Bytes& a, const Bytes& m1);

private:
    Bytes salt_;
    BN_CTX* ctx_ = nullptr;
    BIGNUM *n_ = nullptr, *g_ = nullptr, *v_ = nullptr, *b_ = nullptr, *B_ = nullptr;
};

}  // namespace gameserver
