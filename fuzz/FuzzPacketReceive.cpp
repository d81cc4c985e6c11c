// The game-server connection's receive path over a real loopback connection: the first byte says
// whether the header cipher is on, the rest is what the server sends. The packets handed on (and
// those held for their requests) must be those of an independent reading of the same bytes: frame
// lengths with bit 31 dropped (deciphered with an RC4 of this file's own when the cipher is on),
// a length out of range or an undecodable body ending the connection, opcodes without a type
// skipped, sequenced answers held (the newest of each opcode, as no request waits).

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "FuzzTarget.h"
#include "RecordingReceiver.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/Scene.h"
#include "net/GSNetManager.h"
#include "net/NetReceiver.h"
#include "net/NetSender.h"
#include "net/PacketManager.h"
#include "net/messages/MySerialize1.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/Globals.h"

using online::Packet;
using online::PacketManager;

namespace {

const std::vector<uint8_t> kSessionKey = {0xA1, 0xB2, 0xC3, 0xD4, 0x05, 0x06, 0x07, 0x08};
const std::vector<uint8_t> kServerToClientKey(16, 0x5C);
constexpr size_t kMostBytes = 1 << 15;  // well within the loopback's buffers

// The server-to-client header stream: RC4 under HMAC-SHA1 of the session value's hexadecimal
// text (no leading zero in this key), its first 1024 bytes dropped.
class Rc4 {
public:
    Rc4() {
        const std::string text = "a1b2c3d405060708";
        uint8_t key[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha1(), kServerToClientKey.data(), static_cast<int>(kServerToClientKey.size()),
             reinterpret_cast<const uint8_t*>(text.data()), text.size(), key, &length);
        for (int k = 0; k < 256; ++k)
            s_[k] = static_cast<uint8_t>(k);
        for (int k = 0, j = 0; k < 256; ++k) {
            j = (j + s_[k] + key[k % length]) & 0xFF;
            std::swap(s_[k], s_[j]);
        }
        for (int k = 0; k < 1024; ++k)
            Next();
    }
    uint8_t Next() {
        i_ = (i_ + 1) & 0xFF;
        j_ = (j_ + s_[i_]) & 0xFF;
        std::swap(s_[i_], s_[j_]);
        return s_[(s_[i_] + s_[j_]) & 0xFF];
    }

private:
    uint8_t s_[256];
    int i_ = 0, j_ = 0;
};

// An engine whose frames each last a second and hold one fixed step, the connection component,
// and a listening socket on 127.0.0.1 playing the server.
struct World {
    World() {
        host::SetLogSink([](std::string_view) {});
        host::EngineSettings s;
        s.width = 8;
        s.height = 8;
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->Attach(app);
        engine->SetTargetFrameRate(1);
        engine->SetFixedDeltaTime(1.0f);
        Frames(2);
        net = &engine->Objects().CreateObject("GlobalScripts").AddComponent<online::GSNetManager>();
        online::Globals::Instance().MGSNetManager = net;
        online::GameDefines::ServerDecryptionKey = std::vector<uint8_t>(16, 0x36);
        online::GameDefines::ServerEncryptionKey = kServerToClientKey;

        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener, 4) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            fuzz::Violation("a loopback server can listen");
        port = ntohs(address.sin_port);
    }
    ~World() {
        online::Globals::Instance().MGSNetManager = nullptr;
        engine.reset();
        ::close(listener);
        host::SetLogSink(nullptr);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine->RunFrame();
    }

    host::ApplicationComponent app;
    std::unique_ptr<host::Engine> engine;
    online::GSNetManager* net = nullptr;
    nettest::RecordingReceiver recorder;
    int listener = -1;
    int32_t port = 0;
};

World& TheWorld() {
    static World world;
    return world;
}

// The server's end of a new connection, and the client connected.
int Connect(World& w) {
    w.net->BeginConnect("127.0.0.1", w.port, [](online::NetManager::ConnectionState) {});
    pollfd waiting{w.listener, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) fuzz::Violation("the client connects");
    const int peer = ::accept(w.listener, nullptr, nullptr);
    for (int k = 0; k < 20 && !w.net->Connected(); ++k)
        w.Frames(1);
    if (peer < 0 || !w.net->Connected()) fuzz::Violation("the connection comes up");
    return peer;
}

struct Reading {
    std::vector<std::shared_ptr<Packet>> handed;  // in order
    std::map<int32_t, std::shared_ptr<Packet>> held;
    bool fault = false;  // the connection ends
};

Reading Read(std::span<const uint8_t> bytes, bool cipher) {
    Reading out;
    Rc4 stream;
    PacketManager& table = PacketManager::Instance();
    size_t at = 0;
    while (bytes.size() - at >= 6) {
        uint8_t header[6];
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 6, header);
        if (cipher) {
            for (int k = 0; k < 4; ++k)
                header[k] ^= stream.Next();
        }
        const uint32_t total = uint32_t{header[0]} | uint32_t{header[1]} << 8 | uint32_t{header[2]} << 16 |
                               uint32_t{header[3] & 0x7Fu} << 24;
        if (total < 7 || total - 6 > static_cast<uint32_t>(online::NetManager::MAX_PACKET_SIZE)) {
            out.fault = true;
            return out;
        }
        if (bytes.size() - at < total) return out;
        const int32_t opcode = header[4] | header[5] << 8;
        const auto body = bytes.subspan(at + 6, total - 6);
        at += total;
        const auto type = table.MessageTypeOf(opcode);
        if (!type) continue;
        std::shared_ptr<Packet> packet;
        try {
            packet = std::make_shared<Packet>(opcode, online::wy::MySerialize1().Decode(body, *type));
        } catch (const online::wy::ProtoException&) {
            out.fault = true;
            return out;
        }
        if (table.IsSequenced(opcode)) {
            out.held[opcode] = packet;
        } else {
            out.handed.push_back(packet);
        }
    }
    return out;
}

bool Same(const Packet& a, const Packet& b) {
    if (a.m_packetType != b.m_packetType || !a.m_object != !b.m_object) return false;
    if (!a.m_object) return true;
    std::vector<uint8_t> x, y;
    online::wy::MySerialize1().Encode(x, *a.m_object);
    online::wy::MySerialize1().Encode(y, *b.m_object);
    return x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    if (size == 0) return 0;
    const bool cipher = data[0] & 1;
    const std::span<const uint8_t> bytes(data + 1, std::min(size - 1, kMostBytes));
    PacketManager::Instance().Rebuild(w.recorder, online::NetSender::Instance());
    online::GameDataManager::ClearServerData();
    online::Globals::Instance().SetIs_NextFlagRestart(false);
    w.recorder.handled.clear();

    const int peer = Connect(w);
    if (cipher) {
        w.net->SetSessionKey(kSessionKey);
        w.net->StartCrypt();
    }
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::write(peer, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) fuzz::Violation("the server's bytes go out");
        sent += static_cast<size_t>(n);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (w.net->Socket()->Available() < bytes.size()) {
        if (std::chrono::steady_clock::now() > until) fuzz::Violation("the server's bytes arrive");
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // At most six frames a step: step until everything that arrived is read or the connection ends.
    for (size_t steps = 0; w.net->Connected() && w.net->Socket()->Available() > 0; ++steps) {
        if (steps > bytes.size() / 7 + 2) fuzz::Violation("every step reads what has arrived");
        w.Frames(1);
    }

    const Reading expected = Read(bytes, cipher);
    if (w.net->Connected() == expected.fault) fuzz::Violation("the connection ends exactly at a fault");
    const auto& handed = w.recorder.handled;
    if (handed.size() != expected.handed.size()) fuzz::Violation("as many packets handed on as read");
    for (size_t k = 0; k < handed.size(); ++k) {
        if (!Same(handed[k], *expected.handed[k])) fuzz::Violation("the packets handed on are those read");
    }
    const auto& held = PacketManager::Instance().ReceivedPackets();
    if (held.size() != expected.held.size()) fuzz::Violation("one answer held per sequenced opcode");
    for (const auto& packet : held) {
        auto it = expected.held.find(packet->m_packetType);
        if (it == expected.held.end() || !Same(*packet, *it->second))
            fuzz::Violation("the newest answer of each sequenced opcode is held");
    }
    w.net->Disconnect();
    ::close(peer);
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    auto frame = [](uint16_t opcode, std::vector<uint8_t> body, uint32_t flag = 0) {
        const uint32_t total = static_cast<uint32_t>(body.size() + 6) | flag;
        std::vector<uint8_t> f = {static_cast<uint8_t>(total),       static_cast<uint8_t>(total >> 8),
                                  static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24),
                                  static_cast<uint8_t>(opcode),      static_cast<uint8_t>(opcode >> 8)};
        f.insert(f.end(), body.begin(), body.end());
        return f;
    };
    // A heartbeat answer, two create-role answers (held, the second replaces the first), an
    // unknown opcode, an enter-game answer with bit 31 set, a partial frame at the end.
    const std::vector<std::vector<uint8_t>> frames = {
        frame(4103, {0x08, 0x90, 0x4E}),
        frame(4097, {0x08, 0x90, 0x4E}),
        frame(4097, {0x08, 0x91, 0x4E}),
        frame(0x7777, {1, 2, 3}),
        frame(4098, {0x08, 0x90, 0x4E}, 0x80000000u),
        frame(4103, {0x08, 0x90, 0x4E, 0x10, 0x01}),
    };
    std::vector<uint8_t> clear{0}, ciphered{1};
    Rc4 stream;
    for (const auto& f : frames) {
        clear.insert(clear.end(), f.begin(), f.end());
        std::vector<uint8_t> c = f;
        for (int k = 0; k < 4; ++k)
            c[k] ^= stream.Next();
        ciphered.insert(ciphered.end(), c.begin(), c.end());
    }
    clear.insert(clear.end(), {9, 0, 0});
    std::vector<uint8_t> many{0};
    for (int k = 0; k < 20; ++k) {
        const auto f = frame(4103, {0x08, static_cast<uint8_t>(k)});
        many.insert(many.end(), f.begin(), f.end());
    }
    std::vector<uint8_t> bad = {0};
    const auto f = frame(4103, {0x08, 0x90, 0x4E});
    bad.insert(bad.end(), f.begin(), f.end());
    bad.insert(bad.end(), {0xFF, 0xFF, 0x00, 0x00, 0x07, 0x10, 0x00});
    return {clear, ciphered, many, bad};
}
