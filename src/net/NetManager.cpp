/*
 * Runs one framed TCP connection from the engine's fixed step. A connect attempt is a routine
 * spread over frames that ends in Connected or ConnectFailed; after that OnFixedStep either moves
 * packets or counts towards the next reconnect. Reading and writing do not wait for the network: a
 * partial frame stays in m_receive or m_send until a later step. An exception on the way sets
 * NotConnect, which leads to the reconnect. Close raises m_attempt, which is how an older routine
 * or a running receive loop notices that its connection is gone.
 */
#include "net/NetManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "core/Exception.h"
#include "host/Engine.h"
#include "net/PacketManager.h"
#include "net/PacketOpcode.h"
#include "net/TypeConvertUtil.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/KeshDebug.h"

namespace online {

namespace {

// Four bytes of total length, then two of opcode. The length counts these six bytes too.
constexpr int32_t kHeaderSize = 6;
constexpr int32_t kReconnectOpcode = 4102;
constexpr int32_t kEnterGameOpcode = 4098;
constexpr int32_t kConnectionCode = ToInt(PacketOpcode::NETWORK_CHECK_CONNECT);

String Utf8(const std::string& s) {
    return String::FromUtf8(s);
}

String Hex4(int32_t opcode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(opcode));
    return String(text);
}

}  // namespace

const char* NetManager::StateName(ConnectionState state) {
    switch (state) {
        case ConnectionState::NotConnect:
            return "NotConnect";
        case ConnectionState::Connecting:
            return "Connecting";
        case ConnectionState::Connected:
            return "Connected";
        case ConnectionState::ConnectFailed:
            return "ConnectFailed";
    }
    return "";
}

NetManager::~NetManager() {
    Close();
}

// Without an engine a step counts as one second, so the reconnect and stall timers still advance;
// FrameSeconds gives 0 in that case.
float NetManager::FixedStepSeconds() const {
    const host::Engine* engine = OwnerEngine();
    return engine ? engine->FixedDeltaTime() : 1.0f;
}

float NetManager::FrameSeconds() const {
    const host::Engine* engine = OwnerEngine();
    return engine ? engine->DeltaTime() : 0.0f;
}

// Connecting ----------------------------------------------------------------------------------

void NetManager::BeginConnect(const String& host, int32_t port, NetDelegate completion) {
    // Address and completion are stored in every state, but only NotConnect starts an attempt at
    // once. After ConnectFailed they are picked up by the next ReconnectServer.
    m_connectDoneDelegate = std::move(completion);
    serverHost = host.IsNull() ? String::Empty() : host;
    serverPort = port;
    if (m_state == ConnectionState::NotConnect)
        DoConnect([this](ConnectionState s) { ConnectedDoneProc(s); });
}

void NetManager::DoConnect(NetDelegate completion) {
    m_connectingTime = 0;
    m_state = ConnectionState::Connecting;
    // Must come before StartConnect is called: it raises m_attempt, and the new routine has to
    // carry the raised value or it would end itself at its first resume.
    StopConnecting();
    m_connectRoutine =
        StartRoutine(StartConnect(serverHost.ToUtf8(), serverPort, std::move(completion), m_attempt));
}

void NetManager::StopConnecting() {
    ++m_attempt;  // a routine of an earlier attempt stops when it next resumes
    if (m_connectRoutine != 0) StopRoutine(m_connectRoutine);
    m_connectRoutine = 0;
}

// The host is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first co_yield.
host::Routine NetManager::StartConnect(std::string host, int32_t port, NetDelegate completion,
                                       uint64_t attempt) {
    m_socket = std::make_unique<host::TcpSocket>();
    // Half-read and half-sent frames belong to the old byte stream and must not continue on the
    // new one. Packets still in m_pendingSendQueue are kept.
    m_receive.reset();
    m_send.reset();
    try {
        m_socket->Open();
        m_socket->BeginConnect(host, port);
    } catch (const std::exception& e) {
        // Logged only. The wait below still runs, and without a connection it ends as
        // ConnectFailed at the timeout.
        Debug::LogError(Utf8(std::string("m_socket.BeginConnect Exception:") + e.what()));
    }
    m_connectingTime = 0;
    while (!m_socket->Connected() &&
           m_connectingTime < static_cast<float>(GameDefines::SOCKET_CONNECT_TIME_OUT)) {
        m_connectingTime += FrameSeconds();
        m_state = ConnectionState::Connecting;
        co_yield host::NextFrame{};
        // Closed meanwhile, or a newer attempt has begun: this one ends without a word.
        if (!m_socket || attempt != m_attempt) co_return;
        // A host name is looked up while the frames go on; its failure shows only now.
        const std::string failed = m_socket->TakeConnectFailure();
        if (!failed.empty()) Debug::LogError(Utf8("m_socket.BeginConnect Exception:" + failed));
    }
    // Cleared before the completion runs: a completion that closes or reconnects calls
    // StopConnecting, which would otherwise stop the very routine it is running in.
    m_connectRoutine = 0;
    if (m_socket->Connected()) {
        m_state = ConnectionState::Connected;
        // These exist only on an established connection; ReceiveStep and SendStep do nothing while
        // they are null.
        m_receive = std::make_unique<Receiver>();
        m_send = std::make_unique<Sender>();
        HideNetWait(kConnectionCode);
        Debug::LogWarning(" m_socket Connected sucess");
    } else {
        Debug::Log(Utf8(" m_socket Connected failed  " + host));
        m_state = ConnectionState::ConnectFailed;
    }
    // Called for both outcomes; the state passed tells them apart.
    if (completion) {
        Debug::Log(Utf8(" m_socket Connected sucess and do del  " + host));
        completion(m_state);
    }
}

void NetManager::ConnectedDoneProc(ConnectionState state) {
    Debug::Log("do ConnectedDoneProc");
    if (!m_connectDoneDelegate) return;
    Debug::Log(String("do connect done delegate before") + StateName(state));
    NetDelegate callback = m_connectDoneDelegate;  // it may register another one
    callback(state);
    Debug::Log(String("do connect done delegate") + StateName(state));
    // After a failure the delegate stays, so it is called again when the next attempt ends.
    if (state == ConnectionState::Connected) m_connectDoneDelegate = nullptr;
}

// Unlike Disconnect, this does not call OnDisconnected. ReconnectDoneProc runs before the stored
// delegate, which is normally gone by then if an earlier connect succeeded.
void NetManager::ReconnectServer() {
    Close();
    m_state = ConnectionState::NotConnect;
    SwitchCipherOff();
    Debug::Log(String("[Reconnect:]Request reconnect the server: ") + serverHost +
               " port: " + Utf8(std::to_string(serverPort)));
    DoConnect([this](ConnectionState s) {
        ReconnectDoneProc(s);
        ConnectedDoneProc(s);
    });
}

// Leaves m_socket null, so OnFixedStep returns at once and no automatic reconnect follows until
// someone connects again.
void NetManager::Disconnect() {
    Close();
    m_state = ConnectionState::NotConnect;
    SwitchCipherOff();
    OnDisconnected();
}

// Does not touch m_state; ReconnectServer and Disconnect set it themselves right afterwards.
void NetManager::Close() {
    StopConnecting();
    if (m_socket) m_socket->Close();
    m_socket.reset();
    m_receive.reset();
    m_send.reset();
}

// The streams must go along with the flag: StartCrypt reuses existing ones at their current
// position, which would not fit a new connection.
void NetManager::SwitchCipherOff() {
    isEncryptProtol = false;
    packetCrypt.reset();
}

// The fixed step --------------------------------------------------------------------------------

void NetManager::OnFixedStep() {
    // A failed attempt or a caught exception leaves the socket object in place, and that is what
    // lets the retry below run.
    if (!m_socket) return;
    switch (m_state) {
        case ConnectionState::Connecting:
            return;
        case ConnectionState::NotConnect:
        case ConnectionState::ConnectFailed:
            reconnectInterval += FixedStepSeconds();
            if (reconnectInterval >= RECONNECT_INTERVAL) {
                reconnectInterval = 0;
                ReconnectServer();
            }
            return;
        case ConnectionState::Connected:
            try {
                // Receiving comes first, so packets that handlers queue can leave in the same
                // step.
                ReceiveStep();
                SendStep();
                if (m_sequencePacket) PacketManager::Instance().Update();
            } catch (...) {
                // Whatever escapes from reading, handling or sending ends up here and costs the
                // connection. The retry branch then takes over, its ReconnectServer closes the old
                // socket, and a successful connect hides the indicator again.
                ShowNetWait(kConnectionCode);
                KeshDebug::LogError(tfw::DescribeException(std::current_exception()));
                m_state = ConnectionState::NotConnect;
                Debug::Log(String("ConnectionState.NotConnect") + StateName(m_state));
            }
            return;
    }
}

// Receiving ---------------------------------------------------------------------------------------

void NetManager::ReceiveStep() {
    if (!m_receive || !m_socket) return;
    Receiver& r = *m_receive;
    const uint64_t attempt = m_attempt;  // a handler may close or replace the connection
    bool progressed = false;
    for (int32_t pass = 0; pass < MAX_PACKETS_PER_STEP; ++pass) {
        if (!m_socket || !m_socket->Connected()) break;
        // Asked on each pass, so a handler can hold back the next frame within the same step.
        // While the answer is false the passes run out and unread bytes stay in the socket.
        if (!BeCanGetNextMessage()) continue;
        if (!ReadFrame(r, progressed)) break;

        // The body is copied out and the receiver reset before any handler runs, so it already
        // stands at a frame boundary. An unknown opcode therefore costs only its own packet.
        std::vector<uint8_t> body(r.frame.begin() + kHeaderSize, r.frame.end());
        const int32_t opcode = r.opcode;
        r.frame.assign(kHeaderSize, 0);
        r.have = 0;
        r.headerRead = false;

        std::shared_ptr<Packet> packet = Packet::Parse(opcode, body);
        if (!packet) {
            Debug::LogError(String("Unhandler Opcode:0x") + Hex4(opcode));
            continue;
        }
        OnPacket(packet);
        auto callback = revCallBackDic.find(packet->m_packetType);
        if (callback != revCallBackDic.end() && callback->second) {
            // Run from a copy, since the callback may call Send and replace its own entry. The
            // entry is not removed, so it runs again for later packets of this type.
            RevCallBack run = callback->second;
            run();
        }
        // Close has destroyed the receiver that r refers to; nothing below may touch r.
        if (attempt != m_attempt) return;
    }
    // Only silence in the middle of a frame counts. With steps of 0.02 s, 50 steps without a byte
    // add one second, and a single new byte sets the count back to 0.
    if (r.have > 0 && !progressed) {
        r.stalled += FixedStepSeconds();
        if (r.stalled >= RECEIVE_STALL_LIMIT) {
            if (m_socket) m_socket->Close();
            throw tfw::IOException("a frame has waited half-read too long; the connection is given up");
        }
    } else {
        r.stalled = 0;
    }
}

// Works in two rounds, header then body, and keeps its progress in r, so a false return simply
// resumes in a later step.
bool NetManager::ReadFrame(Receiver& r, bool& progressed) {
    for (;;) {
        const size_t need = kHeaderSize + (r.headerRead ? static_cast<size_t>(r.bodyLength) : 0);
        while (r.have < need) {
            int64_t n = m_socket->Read(std::span<uint8_t>(r.frame.data() + r.have, need - r.have));
            if (n == host::TcpSocket::kPeerClosed) {
                m_socket->Close();
                throw tfw::IOException("the server closed the connection");
            }
            if (n == host::TcpSocket::kNothingYet) return false;
            r.have += static_cast<size_t>(n);
            progressed = true;
        }
        if (r.headerRead) return true;

        std::span<uint8_t> header(r.frame.data(), kHeaderSize);
        // Runs once per frame, when the whole header is there. The cipher is a stream, so
        // decrypting the same header again would put all later ones out of step.
        OnDecrypt(header);
        // Little-endian, with the top bit of the fourth byte ignored: 14 00 00 00 is 20, which
        // leaves a body of 14.
        const uint32_t total = static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
                               static_cast<uint32_t>(header[2]) << 16 |
                               static_cast<uint32_t>(header[3] & 0x7F) << 24;
        // Signed 64-bit, so a total of 0 becomes -6 and is rejected instead of wrapping. The
        // smallest accepted total is 7.
        const int64_t body = static_cast<int64_t>(total) - kHeaderSize;
        if (body < 1 || body > MAX_PACKET_SIZE) {
            // Nothing after a bad length can be framed: give this connection up.
            Globals::Instance().RaiseRestart(RestartCause::BadFrame);
            m_socket->Close();
            throw tfw::IOException(Utf8("frame length out of range: " + std::to_string(total)));
        }
        r.bodyLength = static_cast<int32_t>(body);
        // Also little-endian: 06 10 is 0x1006, or 4102.
        r.opcode = static_cast<int32_t>(header[4] | header[5] << 8);
        r.headerRead = true;
        r.frame.resize(kHeaderSize + static_cast<size_t>(body));
    }
}

void NetManager::OnPacket(const std::shared_ptr<Packet>& packet) {
    Debug::Log(String("Receive Packet: ") + OpcodeName(packet->m_packetType));
    // With sequencing on, PacketManager's Update follows later in the same OnFixedStep; otherwise
    // the packet is handled right here.
    if (m_sequencePacket) {
        PacketManager::Instance().ReceivePacket(packet);
    } else {
        PacketManager::Instance().HandlePacket(packet);
    }
}

// Sending -----------------------------------------------------------------------------------------

void NetManager::Send(std::shared_ptr<Packet> packet, RevCallBack callback) {
    if (!packet) return;
    // Only queues, so it can be called in any state; SendStep does the writing. The callback is
    // filed under the packet's own type and replaces an earlier one.
    SendPacket(packet);
    if (m_sequencePacket) PacketManager::Instance().RequestPacket(packet);
    if (callback) revCallBackDic[packet->m_packetType] = std::move(callback);
}

void NetManager::SendPacket(std::shared_ptr<Packet> packet) {
    if (!packet) return;
    const int32_t opcode = packet->m_packetType;
    const auto& radar = PacketManager::ShowHideRadarOpcode;
    if (std::find(radar.begin(), radar.end(), opcode) != radar.end()) ShowNetWait(opcode);
    // Goes ahead of packets left over from the lost connection; SendStep also ends its step after
    // it.
    if (opcode == kReconnectOpcode) {
        m_pendingSendQueue.push_front(std::move(packet));
        return;
    }
    Debug::Log(Utf8("sendmsg add " + std::to_string(m_pendingSendQueue.size())));
    m_pendingSendQueue.push_back(std::move(packet));
}

// Compares identity, not content. A packet that SendStep has already taken off the queue no longer
// counts, even if its frame is partly unsent.
bool NetManager::IsQueuedForSending(const Packet& packet) const {
    return std::any_of(m_pendingSendQueue.begin(), m_pendingSendQueue.end(),
                       [&](const std::shared_ptr<Packet>& p) { return p.get() == &packet; });
}

// True when nothing is left to write. If 60 of 100 bytes go out, sent stays at 60 and the next
// call continues there.
bool NetManager::Flush(Sender& s) {
    while (s.sent < s.frame.size()) {
        size_t n = m_socket->Write(std::span<const uint8_t>(s.frame).subspan(s.sent));
        if (n == 0) return false;  // the system's buffer is full; the rest goes in a later step
        s.sent += n;
    }
    if (!s.frame.empty()) ++m_sentFrames;
    s.frame.clear();
    s.sent = 0;
    return true;
}

void NetManager::SendStep() {
    if (!m_send || !m_socket) return;
    Sender& s = *m_send;
    // The rest of an earlier frame must go first; a new one started now would land in the middle
    // of it.
    if (!Flush(s)) return;
    for (;;) {
        Debug::Log("sending...");
        if (m_state != ConnectionState::Connected || m_pendingSendQueue.empty()) return;
        std::shared_ptr<Packet> packet = m_pendingSendQueue.front();
        m_pendingSendQueue.pop_front();

        const SerializerType* serializer =
            packet->m_object ? PacketManager::Instance().GetSerializerType(*packet->m_object) : nullptr;
        // The packet is already off the queue, so it is dropped here, and those behind it wait for
        // a later step.
        if (!serializer) {
            Debug::Log("The Protobuf serializer is error!");
            return;
        }
        std::vector<uint8_t> body;
        serializer->make()->Encode(body, *packet->m_object);

        const int32_t opcode = packet->m_packetType;
        const size_t n = body.size();
        s.frame.assign(n + kHeaderSize, 0);
        auto total = TypeConvertUtil::intToBytes(static_cast<int32_t>(n + kHeaderSize), 1);
        auto code = TypeConvertUtil::shortToBytes(opcode, 1);
        std::copy(total.begin(), total.end(), s.frame.begin());
        std::copy(code.begin(), code.end(), s.frame.begin() + 4);
        // Encrypted once, when the frame is built, and never again when Flush resumes, because
        // each call moves the cipher stream on. The body is copied in afterwards and stays plain.
        OnEncrypt(s.frame);
        if (opcode == kEnterGameOpcode) Debug::Log("[NetManager]: Prepare send the login packet 3");
        std::copy(body.begin(), body.end(), s.frame.begin() + kHeaderSize);
        s.sent = 0;
        if (!Flush(s)) return;
        if (opcode == kReconnectOpcode) return;  // nothing follows the reconnection request in its step
    }
}

}  // namespace online
