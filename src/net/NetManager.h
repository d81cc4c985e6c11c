#pragma once
// The game-server connection: one TCP connection at a time to one host and port, driven by the
// engine. The connect routine advances once a frame; the fixed step (one second) runs one receive
// step, one send step and, with sequencing on, the release of one held answer, or, while
// disconnected with a socket held, a reconnect every 5 seconds.
//
// Frames, both directions: 4 bytes total length (header included, little-endian; ciphered once
// the header cipher is on, bit 31 ignored when read), 2 bytes opcode (little-endian), then the
// encoded message. A received body holds 1 to 102400 bytes.
//
// Nothing here waits: reads take what has arrived and put whole frames together across steps, at
// most 6 frames a step; writes put out what the system takes and finish a frame in later steps.
// A frame length out of range, a peer that closes, and a frame left half-read for
// RECEIVE_STALL_LIMIT seconds each close the socket and count as a lost connection, which
// reconnects 5 seconds later like any other fault of a connected step.
//
// Subclasses supply the header cipher (OnEncrypt, OnDecrypt) and whether the next frame may be
// read. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/String.h"
#include "host/Scene.h"
#include "host/TcpSocket.h"
#include "net/Packet.h"
#include "net/PacketCrypt.h"

namespace online {

class NetManager : public host::Component {
public:
    enum class ConnectionState : int32_t { NotConnect = 0, Connecting = 1, Connected = 2, ConnectFailed = 3 };
    /// How a connect attempt ended.
    using NetDelegate = std::function<void(ConnectionState)>;
    /// Run after a packet of its opcode has been handed on.
    using RevCallBack = std::function<void()>;

    static constexpr float RECONNECT_INTERVAL = 5.0f;
    /// The largest body a received frame may carry.
    static constexpr int32_t MAX_PACKET_SIZE = 102400;
    /// Frames handled in one receive step at most.
    static constexpr int32_t MAX_PACKETS_PER_STEP = 6;
    /// Seconds of fixed steps a frame may stay half-read before the connection counts as lost.
    static constexpr float RECEIVE_STALL_LIMIT = 10.0f;

    static const char* StateName(ConnectionState state);

    NetManager() = default;
    ~NetManager() override;

    /// Records the target and the completion; only in NotConnect does it start connecting (a
    /// later reconnect uses the new target and completion in the other states). The completion
    /// hears every attempt's outcome up to and including the first success.
    void BeginConnect(const tfw::String& host, int32_t port, NetDelegate completion);
    /// Closes the socket, NotConnect, header cipher off. Nothing reconnects by itself.
    void Disconnect();
    /// Queues the packet, hands it to the sequencing when that is on, and registers the callback
    /// for its opcode when one is given.
    void Send(std::shared_ptr<Packet> packet, RevCallBack callback = nullptr);
    /// Queues the packet: a reconnection request (4102) at the front, everything else at the end.
    void SendPacket(std::shared_ptr<Packet> packet);

    ConnectionState State() const { return m_state; }
    bool Connected() const { return m_state == ConnectionState::Connected; }
    /// A socket is held.
    bool IsValidate() const { return m_socket != nullptr; }
    const std::vector<uint8_t>& sessionKey() const { return m_sessionKey; }
    void SetSessionKey(std::vector<uint8_t> key) { m_sessionKey = std::move(key); }
    /// ConnectFailed; nothing calls it.
    void OnAPPBePasued() { m_state = ConnectionState::ConnectFailed; }

    /// The packet waits in the send queue.
    bool IsQueuedForSending(const Packet& packet) const;
    size_t PendingSendCount() const { return m_pendingSendQueue.size(); }
    /// The socket held, or null.
    const host::TcpSocket* Socket() const { return m_socket.get(); }
    bool CipherOn() const { return isEncryptProtol; }
    /// Frames put out whole since the component was made (a watcher knows a request went).
    uint64_t SentFrames() const { return m_sentFrames; }

    /// The fixed step (see the top of this file).
    virtual void OnFixedStep();
    /// A received packet: held or handled by the dispatch table.
    virtual void OnPacket(const std::shared_ptr<Packet>& packet);
    /// Closes, NotConnect, cipher off, and connects to the same target again; the completion
    /// runs ReconnectDoneProc and then ConnectedDoneProc.
    virtual void ReconnectServer();
    virtual void ReconnectDoneProc(ConnectionState /*state*/) {}
    void ConnectedDoneProc(ConnectionState state);

    /// The wait indicator, shown and hidden by code (an opcode, or 4096 for the connection).
    virtual void ShowNetWait(int32_t /*code*/) {}
    virtual void HideNetWait(int32_t /*code*/) {}

    void FixedUpdate() override { OnFixedStep(); }
    void OnDestroy() override { Disconnect(); }

protected:
    /// An outgoing frame after its 6 header bytes are written, before the body is copied in.
    virtual void OnEncrypt(std::span<uint8_t> frame) = 0;
    /// A received 6-byte header, before its length is read.
    virtual void OnDecrypt(std::span<uint8_t> header) = 0;
    /// While false, the receive step reads nothing.
    virtual bool BeCanGetNextMessage() = 0;

    void SwitchCipherOff();
    /// The fixed step's length in seconds.
    float FixedStepSeconds() const;
    /// After Disconnect has closed the connection.
    virtual void OnDisconnected() {}

    std::map<int32_t, RevCallBack> revCallBackDic;
    int32_t reconnectCount = 0;
    float reconnectInterval = 0;
    ConnectionState m_state = ConnectionState::NotConnect;
    tfw::String serverHost = tfw::String::Empty();
    int32_t serverPort = 0;
    bool m_sequencePacket = false;
    float m_connectingTime = 0;
    NetDelegate m_connectDoneDelegate;
    std::unique_ptr<PacketCrypt> packetCrypt;
    bool isEncryptProtol = false;
    std::unique_ptr<host::TcpSocket> m_socket;
    std::deque<std::shared_ptr<Packet>> m_pendingSendQueue;
    std::vector<uint8_t> m_sessionKey;

private:
    // The receive side of one connection: the frame being put together.
    struct Receiver {
        std::vector<uint8_t> frame = std::vector<uint8_t>(6);
        size_t have = 0;
        bool headerRead = false;
        int32_t bodyLength = 0;
        int32_t opcode = 0;
        float stalled = 0;
    };
    // The send side: the frame going out and how much of it has.
    struct Sender {
        std::vector<uint8_t> frame;
        size_t sent = 0;
    };

    void DoConnect(NetDelegate completion);
    host::Routine StartConnect(std::string host, int32_t port, NetDelegate completion, uint64_t attempt);
    void StopConnecting();
    void ReceiveStep();
    bool ReadFrame(Receiver& r, bool& progressed);
    void SendStep();
    bool Flush(Sender& s);
    void Close();
    float FrameSeconds() const;

    std::unique_ptr<Receiver> m_receive;
    std::unique_ptr<Sender> m_send;
    uint64_t m_attempt = 0;
    uint64_t m_sentFrames = 0;
    int32_t m_connectRoutine = 0;
};

}  // namespace online
