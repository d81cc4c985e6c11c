/*
 * Turns messages into wire frames and back, and does the arithmetic of the login. On the way in,
 * ReadHeader yields length and opcode and ParseRequest builds the matching protobuf message; on
 * the way out, Serialize makes the body and Frame puts the header before it. For a login,
 * LoginPassword gives the password an SrpServer is built from, and the session value out of Verify
 * is what StreamKey mixes into a key for Rc4Drop1024. The cipher objects change with every byte
 * they process, so both ends must process the same header bytes in the same order.
 */
#include "ProtocolPeer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <google/protobuf/descriptor.h>

#include "wy.pb.h"

namespace gameserver {

namespace {

constexpr char kDigits[] = "0123456789abcdef";
// Hex of a 32-byte prime modulus. It must match the client's, as must the generator 7 and the
// multiplier 3 below, or no proof agrees.
constexpr const char* kModulus = "894B645E89E1535BBDAD5B8B290650530801B18EBFBF5E8FAB3C82872A3E9BB7";

// Gives the shortest big-endian form: leading zero bytes are gone, and the number 0 becomes an
// empty vector. The hashes below depend on this form.
Bytes BnBytes(const BIGNUM* v) {
    Bytes out(static_cast<size_t>(BN_num_bytes(v)));
    BN_bn2bin(v, out.data());
    return out;
}

// The caller owns the result and must free it.
BIGNUM* BnOf(const Bytes& bytes) {
    return BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr);
}

// SHA-256 of the parts one after another, as a number.
BIGNUM* Hash(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    uint8_t d[32];
    unsigned int len = 0;
    EVP_Digest(all.data(), all.size(), d, &len, EVP_sha256(), nullptr);
    // As a number, a digest that starts with a zero byte comes out of BnBytes with 31 bytes or
    // fewer.
    return BN_bin2bn(d, 32, nullptr);
}

}  // namespace

// A null request marks a message that only the server sends; ParseRequest refuses such an opcode
// from a client.
const std::map<uint16_t, OpcodeTypes>& ServerOpcodes() {
    static const std::map<uint16_t, OpcodeTypes> table = {
        {24582, {"C2LS_Channel_And_Version_Req", "LS2C_Channel_And_Version_Res"}},
        {24583, {"C2LS_Verify_Session_Req", "LS2C_Verify_Session_Res"}},
        {24577, {"C2LS_Login_Challenge_Req", "LS2C_Login_Challenge_Res"}},
        {24578, {"C2LS_Login_Proof_Req", "LS2C_Login_Proof_Res"}},
        {24579, {"C2LS_Confirm_Server_Req", "LS2C_Confirm_Server_Res"}},
        {24580, {"C2LS_Account_Bind_Req", "LS2C_Account_Bind_Res"}},
        {24581, {"C2LS_Account_Unbind_Req", "LS2C_Account_Unbind_Res"}},
        {24584, {nullptr, "LS2C_Login_Game_Notify_Res"}},
        {4097, {"C2GS_Create_Player_Req", "GS2C_Create_Player_Res"}},
        {4098, {"C2GS_Enter_Game_Req", "GS2C_Enter_Game_Res"}},
        {4099, {nullptr, "GS2C_Multiple_Login_Res"}},
        {4100, {nullptr, "GS2C_Manager_Kick_Out_Res"}},
        {4102, {"C2GS_Reconnection_Req", "GS2C_Reconnection_Res"}},
        {4103, {"C2GS_Heartbeat_Req", "GS2C_Heartbeat_Res"}},
        {4104, {"C2GS_Check_Player_Name_Req", "GS2C_Check_Player_Name_Res"}},
        {8193, {"C2GS_OSS_Put_Bucket_Req", "GS2C_OSS_Put_Bucket_Res"}},
        {8194, {"C2GS_OSS_Get_Bucket_Req", "GS2C_OSS_Get_Bucket_Res"}},
        {8195, {"C2GS_OSS_Del_Bucket_Req", "GS2C_OSS_Del_Bucket_Res"}},
        {8196, {"C2GS_OSS_Get_Bucket_Key_Req", "GS2C_OSS_Get_Bucket_Key_Res"}},
        {8197, {"C2GS_OSS_Notify_End_Req", "GS2C_OSS_Notify_End_Res"}},
        {9473, {nullptr, "Send_Player_Role"}},
        {9474, {nullptr, "Send_Player_Wealth"}},
    };
    return table;
}

std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& name) {
    // Touch the generated file so that its types are in the pool.
    static const bool linked = wy::GS2C_Heartbeat_Res::descriptor() != nullptr;
    (void)linked;
    // The table's names lack the package, so it is added here; a name the pool does not know gives
    // null.
    const auto* desc =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("wy." + name);
    if (!desc) return nullptr;
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(desc)->New());
}

Bytes Serialize(const google::protobuf::Message& message) {
    std::string bytes;
    message.SerializePartialToString(&bytes);
    return {bytes.begin(), bytes.end()};
}

// Null covers an unknown opcode, a server-only opcode and a malformed body. An empty body is none
// of these: it parses to a message with its fields unset.
std::shared_ptr<google::protobuf::Message> ParseRequest(uint16_t opcode, const Bytes& body) {
    auto types = ServerOpcodes().find(opcode);
    if (types == ServerOpcodes().end() || !types->second.request) return nullptr;
    std::shared_ptr<google::protobuf::Message> m = NewMessage(types->second.request);
    if (!m || !m->ParsePartialFromArray(body.data(), static_cast<int>(body.size()))) return nullptr;
    return m;
}

// Empty when the message type has no such field; a field that is present but unset reads as its
// default. The field must be an int32, since protobuf's reflection aborts on another type.
std::optional<int32_t> ErrorCodeOf(const google::protobuf::Message& reply) {
    const auto* field = reply.GetDescriptor()->FindFieldByName("errorCode");
    if (!field) return std::nullopt;
    return reply.GetReflection()->GetInt32(reply, field);
}

Rc4Drop1024::Rc4Drop1024(const Bytes& key) {
    if (key.empty()) throw std::invalid_argument("an RC4 key of no bytes");
    for (int k = 0; k < 256; ++k)
        s_[k] = static_cast<uint8_t>(k);
    uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        // A short key is repeated over the 256 steps, and the sum wraps at 256 through the cast.
        j = static_cast<uint8_t>(j + s_[k] + key[static_cast<size_t>(k) % key.size()]);
        std::swap(s_[k], s_[j]);
    }
    // The first 1024 keystream bytes are thrown away; a peer that drops another number is out of
    // step from its first header.
    for (int k = 0; k < 1024; ++k)
        Next();
}

uint8_t Rc4Drop1024::Next() {
    i_ = static_cast<uint8_t>(i_ + 1);
    j_ = static_cast<uint8_t>(j_ + s_[i_]);
    std::swap(s_[i_], s_[j_]);
    return s_[static_cast<uint8_t>(s_[i_] + s_[j_])];
}

// XOR in place, so the same call enciphers and deciphers. The keystream moves on by count bytes,
// which is why each direction needs an object of its own.
void Rc4Drop1024::Apply(uint8_t* bytes, size_t count) {
    for (size_t k = 0; k < count; ++k)
        bytes[k] ^= Next();
}

Bytes StreamKey(const Bytes& serverKey, const Bytes& session) {
    std::string text = ToHex(session);
    // Zero digits are dropped singly, not in pairs: bytes 0A 1B give "0a1b" and then "a1b". For an
    // empty or all-zero session the search returns npos, and the min turns that into erasing the
    // whole text.
    text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
    Bytes out(20);
    unsigned int length = 0;
    HMAC(EVP_sha1(), serverKey.data(), static_cast<int>(serverKey.size()),
         reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data(), &length);
    return out;
}

Bytes Frame(uint16_t opcode, const Bytes& body, Rc4Drop1024* cipher) {
    // The length counts the header too: a body of 10 bytes gives 16, sent as 10 00 00 00 in hex,
    // low byte first.
    const uint32_t total = static_cast<uint32_t>(body.size() + 6);
    Bytes frame = {static_cast<uint8_t>(total),       static_cast<uint8_t>(total >> 8),
                   static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24),
                   static_cast<uint8_t>(opcode),      static_cast<uint8_t>(opcode >> 8)};
    // Only the four length bytes go through the cipher, so each frame uses up four keystream
    // bytes. Frames must therefore be sent in the order they were built, with none left out.
    if (cipher) cipher->Apply(frame.data(), 4);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// Expects length bytes that are already deciphered. The top bit of the length is masked off, so 10
// 00 00 80 reads as 16; opcode bytes 07 10 read as 0x1007, which is 4103.
Header ReadHeader(const std::array<uint8_t, 6>& h) {
    return {h[0] | static_cast<uint32_t>(h[1]) << 8 | static_cast<uint32_t>(h[2]) << 16 |
                static_cast<uint32_t>(h[3] & 0x7F) << 24,
            static_cast<uint16_t>(h[4] | h[5] << 8)};
}

std::string Md5Hex(const std::string& text) {
    uint8_t d[16];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), d, &len, EVP_md5(), nullptr);
    return ToHex(Bytes(d, d + 16));
}

std::string LoginPassword(const std::string& deviceId, const std::string& sandKey) {
    if (deviceId.size() < 4) throw std::invalid_argument("a device id of fewer than 4 characters");
    // The second to fourth characters are appended again after the key: "abcdef" gives "abcdef" +
    // key + "bcd". The length check above guarantees all three exist.
    return Md5Hex(deviceId + sandKey + deviceId.substr(1, 3));
}

Bytes RandomBytes(size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes from OpenSSL");
    return out;
}

std::string ToHex(const Bytes& bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

// Takes both letter cases. Empty text is a success with no bytes, unlike an odd length or a
// foreign character, which give nullopt.
std::optional<Bytes> FromHex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Bytes out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

// An empty salt or secret asks for a random one; passing both makes the exchange repeatable.
SrpServer::SrpServer(const std::string& password, Bytes salt, Bytes secretB)
    : salt_(salt.empty() ? RandomBytes(16) : std::move(salt)) {
    if (secretB.empty()) {
        secretB = RandomBytes(32);
        // A nonzero first byte keeps the secret at its full 32 bytes as a number.
        if (secretB[0] == 0) secretB[0] = 1;
    }
    ctx_ = BN_CTX_new();
    BN_hex2bn(&n_, kModulus);
    BN_dec2bn(&g_, "7");
    // The client hashes the salt as the number it read, so without its leading zero bytes: the
    // raw bytes refused every login whose salt began with a zero (one in 256).
    BIGNUM* saltNumber = BnOf(salt_);
    BIGNUM* x = Hash({BnBytes(saltNumber), Bytes(password.begin(), password.end())});
    BN_free(saltNumber);
    v_ = BN_new();
    // The verifier is v = g^x mod N; x is not needed after this.
    BN_mod_exp(v_, g_, x, n_, ctx_);
    BN_free(x);
    b_ = BnOf(secretB);
    BIGNUM* gb = BN_new();
    BN_mod_exp(gb, g_, b_, n_, ctx_);
    BIGNUM* k = nullptr;
    BN_dec2bn(&k, "3");
    BIGNUM* kv = BN_new();
    BN_mod_mul(kv, k, v_, n_, ctx_);
    B_ = BN_new();
    // B = 3v + g^b mod N. Mixing in v ties the public value to the password, and a client must
    // take 3v off again to reach the shared secret.
    BN_mod_add(B_, kv, gb, n_, ctx_);
    for (BIGNUM* t : {gb, k, kv})
        BN_free(t);
}

SrpServer::~SrpServer() {
    // Cleared as well as freed, since b_ and v_ are secrets of the login.
    for (BIGNUM* t : {n_, g_, v_, b_, B_})
        BN_clear_free(t);
    BN_CTX_free(ctx_);
}

Bytes SrpServer::PublicB() const {
    return BnBytes(B_);
}

// Returns the server's own proof and the session value only when the client's proof matches. It
// uses ctx_ as scratch space, so one object must not be used from two threads at once.
std::optional<SrpServer::Proof> SrpServer::Verify(const Bytes& aBytes, const Bytes& m1) {
    BIGNUM* A = BnOf(aBytes);
    BIGNUM* rest = BN_new();
    // Reducing first catches every multiple of N, not just 0; an empty A counts as 0 and is
    // refused too.
    BN_mod(rest, A, n_, ctx_);
    // A = 0 mod N would make S = 0 whatever the password: refused, as SRP servers must.
    const bool zero = BN_is_zero(rest);
    BN_free(rest);
    if (zero) {
        BN_free(A);
        return std::nullopt;
    }
    // A is hashed unreduced but without leading zeros, and B in the same form PublicB hands out.
    const Bytes a = BnBytes(A), bb = BnBytes(B_);
    BIGNUM* u = Hash({a, bb});
    BIGNUM* vu = BN_new();
    BN_mod_exp(vu, v_, u, n_, ctx_);
    BIGNUM* base = BN_new();
    BN_mod_mul(base, A, vu, n_, ctx_);
    BIGNUM* S = BN_new();
    // S = (A * v^u)^b mod N, which equals the client's value only if both started from the same
    // password.
    BN_mod_exp(S, base, b_, n_, ctx_);
    const Bytes s = BnBytes(S);
    BIGNUM* expected = Hash({a, bb, s});
    const Bytes m1b = BnBytes(expected);
    // The reply proof covers the client's proof and S, showing the client that the server holds
    // the same secret.
    BIGNUM* m2 = Hash({a, m1b, s});
    const Bytes m2b = BnBytes(m2);
    for (BIGNUM* t : {A, u, vu, base, expected, m2})
        BN_free(t);
    BN_clear_free(S);
    // The client sends M1 in its shortest form; leading zero bytes change nothing.
    Bytes given = m1;
    given.erase(given.begin(), std::find_if(given.begin(), given.end(), [](uint8_t c) { return c != 0; }));
    if (given != m1b) return std::nullopt;
    return Proof{m2b, s};
}

}  // namespace gameserver
