#pragma once
// A game server for the tests, on 127.0.0.1 and a port the system picks. It frames, deciphers
// and answers as the client's peer does, through the local game server's protocol peer
// (tools/gameserver/ProtocolPeer.h: the messages from wy.proto by Debian's protobuf, an encoder
// independent of the client's own):
//
// - every request is recorded as it came (the header as on the wire, the opcode, the body, the
//   request decoded by protobuf), and, unless automatic replies are off, answered with its
//   response type holding errorCode 10000 (or what a reply function gives);
// - once a session key is set, a successful reply to game entry (4098) or reconnection (4102)
//   switches the header cipher on in both directions, as the real server does;
// - fault switches: the next reply's length field out of range, an unknown opcode before it, an
//   undecodable body, the reply stopped after a partial header; replies held back and released in
//   reverse order; the client's connection closed by the server.
//
// One client connection at a time: a new one replaces the old. Safe to drive from the test's
// thread while the server's own thread reads.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/message.h>

#include "ProtocolPeer.h"

namespace nettest {

using gameserver::NewMessage;
using gameserver::OpcodeTypes;
using gameserver::ServerOpcodes;

class LoopbackGameServer {
public:
    struct Request {
        std::array<uint8_t, 6> wireHeader;  // as it arrived, ciphered or not
        uint16_t opcode = 0;
        std::vector<uint8_t> body;
        /// The body decoded as the opcode's request type; null for an unknown opcode or a body
        /// protobuf refuses.
        std::shared_ptr<google::protobuf::Message> message;
        bool ciphered = false;
    };
    enum class Fault { None, BadLength, UnknownOpcodeFirst, UndecodableBody, StallAfterPartialHeader };
    using ReplyFunction = std::function<std::unique_ptr<google::protobuf::Message>(const Request&)>;

    LoopbackGameServer();
    ~LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    /// Starts listening; false when no socket could be made.
    bool Start();
    void Stop();
    int32_t Port() const { return port_; }

    // What came in ------------------------------------------------------------------------------
    std::vector<Request> Requests();
    size_t RequestCount();
    int32_t Connections();
    /// Waits (real time, up to `seconds`) until so many requests or connections have come.
    bool WaitForRequests(size_t count, double seconds = 5);
    bool WaitForConnections(int32_t count, double seconds = 5);
    /// Frames the server refused (a length out of range); the connection is closed on the first.
    int32_t RefusedFrames();

    // Answers -----------------------------------------------------------------------------------
    void SetAutoReply(bool on);
    /// The reply to an opcode's requests; a null result sends nothing.
    void SetReply(uint16_t opcode, ReplyFunction reply);
    /// After each reply to `afterOpcode`, the server pushes `pushOpcode` with what `push` gives
    /// (nothing for a null result).
    void SetFollowUp(uint16_t afterOpcode, uint16_t pushOpcode, ReplyFunction push);
    /// Replies wait instead of going out, until ReleaseHeld.
    void HoldReplies(bool hold);
    void ReleaseHeld(bool reversed);
    /// Applies to the next reply, once.
    void SetNextReplyFault(Fault fault);

    // Sending on its own ------------------------------------------------------------------------
    /// A framed message (header ciphered when the cipher is on).
    void Push(uint16_t opcode, const google::protobuf::Message& message);
    void PushFrame(uint16_t opcode, const std::vector<uint8_t>& body);
    /// Bytes as they are, nothing ciphered.
    void PushRaw(const std::vector<uint8_t>& bytes);
    /// Closes the client's connection from the server's side.
    void CloseClient();
    /// While paused the server reads nothing, so the client's writes fill the system's buffers.
    void PauseReading(bool paused);
    /// The receive buffer of connections accepted from now on (0: the system's own, which grows
    /// to megabytes); a small one makes a paused server's window close soon.
    void SetReceiveBuffer(int bytes);

    // The header cipher -------------------------------------------------------------------------
    /// The session value and the two shared keys; the cipher starts with the next successful
    /// game entry or reconnection reply.
    void SetCipher(std::vector<uint8_t> session, std::vector<uint8_t> clientToServerKey,
                   std::vector<uint8_t> serverToClientKey);
    bool CipherOn();
    /// The session value, set from inside a reply function (which runs with the server's lock
    /// held), as a login server learns it from the proof.
    void SetSessionFromReply(std::vector<uint8_t> session) { session_ = std::move(session); }

private:
    struct Outgoing {
        uint16_t opcode;
        std::vector<uint8_t> body;
        bool startsCipher;
    };
    void Serve();
    void ReadFrom(int fd);
    // The rest run with the lock held.
    void Answer(const Request& request);
    void SendFrameLocked(uint16_t opcode, const std::vector<uint8_t>& body, Fault fault, bool startsCipher);
    void WriteAllLocked(const std::vector<uint8_t>& bytes);
    void StartCipherLocked();
    void DropClientLocked();

    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int32_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    std::mutex lock_;
    std::condition_variable changed_;
    int client_ = -1;
    int32_t connections_ = 0;
    int32_t refused_ = 0;
    std::vector<uint8_t> inbox_;
    bool headerDone_ = false;  // the current frame's header has been read (and deciphered)
    std::array<uint8_t, 6> wireHeader_{}, plainHeader_{};
    bool headerCiphered_ = false;
    uint32_t total_ = 0;
    std::vector<Request> requests_;
    bool autoReply_ = true;
    std::map<uint16_t, ReplyFunction> replies_;
    std::map<uint16_t, std::pair<uint16_t, ReplyFunction>> followUps_;
    bool hold_ = false;
    std::deque<Outgoing> held_;
    Fault nextFault_ = Fault::None;
    bool stalled_ = false;  // a partial frame went out: nothing more may follow on this connection
    bool pauseReading_ = false;
    int receiveBuffer_ = 0;

    std::vector<uint8_t> session_, c2sKey_, s2cKey_;
    bool cipherOn_ = false;
    std::unique_ptr<gameserver::HeaderCipher> cipher_;
};

}  // namespace nettest
