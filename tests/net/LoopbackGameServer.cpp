/*
 * Runs one background thread that accepts loopback connections, cuts the incoming bytes into
 * frames and answers them, while test threads change settings, push messages and wait for events.
 * Start creates the sockets and then the thread; Stop ends the thread before it closes them. Each
 * request passes from Serve through ReadFrom to Answer, and framed output leaves through
 * SendFrameLocked. One mutex guards the connection, the cipher, the recorded requests and the
 * reply settings, and a condition variable wakes waiters when requests or connections change.
 */
#include "LoopbackGameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace nettest {

using gameserver::Frame;
using gameserver::ParseRequest;
using gameserver::Serialize;

LoopbackGameServer::LoopbackGameServer() = default;

// A std::thread destroyed while still joinable terminates the process, so the thread has to be
// joined here.
LoopbackGameServer::~LoopbackGameServer() {
    Stop();
}

bool LoopbackGameServer::Start() {
    if (::pipe(wake_) != 0) return false;
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0)
        return false;
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    // Binding to port 0 lets the system choose, so the real port is known only from getsockname.
    port_ = ntohs(addr.sin_port);
    // Started last, because Serve reads the listening and wake descriptors without the lock.
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void LoopbackGameServer::Stop() {
    // The flag is set before the byte is written, so the woken loop sees it. The join comes before
    // the lock is taken, as the thread may need that lock to finish its pass, and before the
    // descriptors it polls are closed.
    if (thread_.joinable()) {
        stop_ = true;
        char c = 0;
        [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
        thread_.join();
    }
    std::lock_guard<std::mutex> hold(lock_);
    DropClientLocked();
    for (int* fd : {&listen_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void LoopbackGameServer::Serve() {
    while (!stop_) {
        int client;
        int receiveBuffer;
        bool paused;
        {
            // Copies the settings so that poll runs without the lock; otherwise pushes and setters
            // would have to wait for it.
            std::lock_guard<std::mutex> hold(lock_);
            client = client_;
            paused = pauseReading_;
            receiveBuffer = receiveBuffer_;
        }
        pollfd fds[3] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {client, POLLIN, 0}};
        const bool reading = client >= 0 && !paused;
        // The client's entry is left out when there is none or reading is paused. The 50 ms limit
        // makes the loop pick up a changed setting without a wake byte.
        if (::poll(fds, reading ? 3 : 2, 50) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
                std::lock_guard<std::mutex> hold(lock_);
                // Clears the old connection's partial frame and cipher before the new descriptor
                // takes its place.
                DropClientLocked();
                client_ = fd;
                ++connections_;
                changed_.notify_all();
            }
        }
        if (reading && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) ReadFrom(client);
    }
}

void LoopbackGameServer::ReadFrom(int fd) {
    uint8_t buffer[65536];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    std::unique_lock<std::mutex> hold(lock_);
    // The receive ran without the lock, so the connection may have been replaced or closed
    // meanwhile; its bytes must not enter the new one's inbox.
    if (fd != client_) return;
    // Zero means the peer closed and a negative value means an error; both end the connection.
    if (n <= 0) {
        DropClientLocked();
        changed_.notify_all();
        return;
    }
    inbox_.insert(inbox_.end(), buffer, buffer + n);
    // One receive may hold several frames or part of one. Each frame is answered before the next
    // header is deciphered, so a reply that starts the cipher affects the very next header.
    for (;;) {
        if (!headerDone_) {
            if (inbox_.size() < 6) return;
            // Each header is deciphered exactly once, where its frame starts.
            std::copy(inbox_.begin(), inbox_.begin() + 6, wireHeader_.begin());
            plainHeader_ = wireHeader_;
            headerCiphered_ = cipherOn_;
            // Only the first 4 of the 6 header bytes are ciphered.
            if (cipherOn_) cipher_->fromClient.Apply(plainHeader_.data(), 4);
            total_ = gameserver::ReadHeader(plainHeader_).total;
            // The total counts the header too: 6 is an empty body, 102406 is the largest accepted,
            // and 5 or 102407 is refused. The lower bound also keeps the body range below valid.
            if (total_ < 6 || total_ > 102400 + 6) {
                ++refused_;
                DropClientLocked();
                changed_.notify_all();
                return;
            }
            headerDone_ = true;
        }
        if (inbox_.size() < total_) return;
        Request r;
        r.wireHeader = wireHeader_;
        r.ciphered = headerCiphered_;
        r.opcode = gameserver::ReadHeader(plainHeader_).opcode;
        r.body.assign(inbox_.begin() + 6, inbox_.begin() + total_);
        inbox_.erase(inbox_.begin(), inbox_.begin() + total_);
        headerDone_ = false;
        r.message = ParseRequest(r.opcode, r.body);
        // Runs before the move on the next line, which empties the request. Reply functions run
        // inside it with the lock held, so one that calls a locking method of this class would
        // deadlock.
        Answer(r);
        requests_.push_back(std::move(r));
        changed_.notify_all();
        if (fd != client_) return;
    }
}

// Called with the lock held.
void LoopbackGameServer::Answer(const Request& request) {
    std::unique_ptr<google::protobuf::Message> reply;
    auto custom = replies_.find(request.opcode);
    // A reply function takes precedence and works even with automatic replies off; its null result
    // does not fall back to the automatic reply.
    if (custom != replies_.end()) {
        reply = custom->second(request);
    } else if (autoReply_) {
        auto types = ServerOpcodes().find(request.opcode);
        if (types != ServerOpcodes().end() && types->second.request && types->second.response) {
            reply = NewMessage(types->second.response);
            const auto* field = reply->GetDescriptor()->FindFieldByName("errorCode");
            if (field) reply->GetReflection()->SetInt32(reply.get(), field, 10000);
        }
    }
    if (!reply) return;
    bool startsCipher = false;
    if (request.opcode == 4098 || request.opcode == 4102) startsCipher = gameserver::ErrorCodeOf(*reply) == 10000;
    // The cipher switch travels with the reply, so a held reply starts the cipher when it is sent,
    // not when it is queued.
    Outgoing out{request.opcode, Serialize(*reply), startsCipher};
    if (hold_) {
        held_.push_back(std::move(out));
        return;
    }
    Fault fault = std::exchange(nextFault_, Fault::None);
    SendFrameLocked(out.opcode, out.body, fault, out.startsCipher);
    // Sent after the reply, so if that reply started the cipher, this header is already ciphered.
    auto follow = followUps_.find(request.opcode);
    if (follow != followUps_.end()) {
        if (auto push = follow->second.second(request))
            SendFrameLocked(follow->second.first, Serialize(*push), Fault::None, false);
    }
}

void LoopbackGameServer::SetFollowUp(uint16_t afterOpcode, uint16_t pushOpcode, ReplyFunction push) {
    std::lock_guard<std::mutex> hold(lock_);
    followUps_[afterOpcode] = {pushOpcode, std::move(push)};
}

// Called with the lock held.
void LoopbackGameServer::SendFrameLocked(uint16_t opcode, const std::vector<uint8_t>& body, Fault fault,
                                         bool startsCipher) {
    if (client_ < 0 || stalled_) return;
    if (fault == Fault::UnknownOpcodeFirst) SendFrameLocked(4101, {0x08, 0x01}, Fault::None, false);
    std::vector<uint8_t> payload = fault == Fault::UndecodableBody ? std::vector<uint8_t>{0x00} : body;
    // A bad length: a header that claims no body, the body after it all the same.
    const bool bad = fault == Fault::BadLength;
    std::vector<uint8_t> frame = Frame(opcode, bad ? std::vector<uint8_t>{} : payload,
                                       cipherOn_ ? &cipher_->toClient : nullptr);
    // With a 5-byte payload the header still announces an empty body, so the receiver meets those
    // 5 bytes where it expects the next header.
    if (bad) frame.insert(frame.end(), payload.begin(), payload.end());
    if (fault == Fault::StallAfterPartialHeader) {
        frame.resize(3);
        stalled_ = true;
    }
    WriteAllLocked(frame);
    // Follows the write, so the reply that turns the cipher on still goes out in clear itself.
    if (startsCipher) StartCipherLocked();
}

void LoopbackGameServer::WriteAllLocked(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (client_ >= 0 && done < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error instead of a SIGPIPE that would kill the test process.
        ssize_t n = ::send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void LoopbackGameServer::StartCipherLocked() {
    if (session_.empty() && c2sKey_.empty()) return;
    cipher_ = std::make_unique<gameserver::HeaderCipher>(session_, c2sKey_, s2cKey_);
    cipherOn_ = true;
}

// Resets what belongs to one connection. Recorded requests, held replies, a pending fault and the
// keys survive, so a reconnection can start the cipher again. Callers hold the lock.
void LoopbackGameServer::DropClientLocked() {
    if (client_ >= 0) {
        ::shutdown(client_, SHUT_RDWR);
        ::close(client_);
    }
    client_ = -1;
    inbox_.clear();
    headerDone_ = false;
    stalled_ = false;
    // A new connection starts in clear, as the client's does.
    cipherOn_ = false;
    cipher_.reset();
}

std::vector<LoopbackGameServer::Request> LoopbackGameServer::Requests() {
    std::lock_guard<std::mutex> hold(lock_);
    // The copies share their decoded messages with the stored requests through shared_ptr.
    return requests_;
}

size_t LoopbackGameServer::RequestCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_.size();
}

int32_t LoopbackGameServer::Connections() {
    std::lock_guard<std::mutex> hold(lock_);
    return connections_;
}

int32_t LoopbackGameServer::RefusedFrames() {
    std::lock_guard<std::mutex> hold(lock_);
    return refused_;
}

bool LoopbackGameServer::WaitForRequests(size_t count, double seconds) {
    std::unique_lock<std::mutex> hold(lock_);
    // The condition is tested before waiting, so requests that came earlier count; on timeout the
    // result is its final value.
    return changed_.wait_for(hold, std::chrono::duration<double>(seconds),
                             [&] { return requests_.size() >= count; });
}

bool LoopbackGameServer::WaitForConnections(int32_t count, double seconds) {
    std::unique_lock<std::mutex> hold(lock_);
    // Also needs a live client: a connection that came and has already closed does not satisfy the
    // wait.
    return changed_.wait_for(hold, std::chrono::duration<double>(seconds),
                             [&] { return connections_ >= count && client_ >= 0; });
}

void LoopbackGameServer::SetAutoReply(bool on) {
    std::lock_guard<std::mutex> hold(lock_);
    autoReply_ = on;
}

void LoopbackGameServer::SetReply(uint16_t opcode, ReplyFunction reply) {
    std::lock_guard<std::mutex> hold(lock_);
    replies_[opcode] = std::move(reply);
}

void LoopbackGameServer::HoldReplies(bool on) {
    std::lock_guard<std::mutex> hold(lock_);
    hold_ = on;
}

void LoopbackGameServer::ReleaseHeld(bool reversed) {
    std::lock_guard<std::mutex> hold(lock_);
    std::deque<Outgoing> out;
    // Empties the queue but leaves holding on, so later replies still wait. A pending fault hits
    // only the first one sent: with A, B, C held and reversed, that is C.
    out.swap(held_);
    if (reversed) std::reverse(out.begin(), out.end());
    for (const Outgoing& o : out)
        SendFrameLocked(o.opcode, o.body, std::exchange(nextFault_, Fault::None), o.startsCipher);
}

void LoopbackGameServer::SetNextReplyFault(Fault fault) {
    std::lock_guard<std::mutex> hold(lock_);
    nextFault_ = fault;
}

void LoopbackGameServer::Push(uint16_t opcode, const google::protobuf::Message& message) {
    PushFrame(opcode, Serialize(message));
}

void LoopbackGameServer::PushFrame(uint16_t opcode, const std::vector<uint8_t>& body) {
    std::lock_guard<std::mutex> hold(lock_);
    // Bypasses holding and leaves a pending fault for the next reply.
    SendFrameLocked(opcode, body, Fault::None, false);
}

void LoopbackGameServer::PushRaw(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    WriteAllLocked(bytes);
}

void LoopbackGameServer::CloseClient() {
    std::lock_guard<std::mutex> hold(lock_);
    DropClientLocked();
    changed_.notify_all();
}

void LoopbackGameServer::PauseReading(bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    // Serve notices at its next pass, so a read already under way may still finish.
    pauseReading_ = paused;
}

void LoopbackGameServer::SetReceiveBuffer(int bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    receiveBuffer_ = bytes;
}

void LoopbackGameServer::SetCipher(std::vector<uint8_t> session, std::vector<uint8_t> clientToServerKey,
                                   std::vector<uint8_t> serverToClientKey) {
    std::lock_guard<std::mutex> hold(lock_);
    // Only stores the values; a cipher already running keeps its own until a successful reply
    // builds a new one.
    session_ = std::move(session);
    c2sKey_ = std::move(clientToServerKey);
    s2cKey_ = std::move(serverToClientKey);
}

bool LoopbackGameServer::CipherOn() {
    std::lock_guard<std::mutex> hold(lock_);
    return cipherOn_;
}

}  // namespace nettest
