#include "LoopbackGameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <google/protobuf/descriptor.h>

#include "wy.pb.h"

namespace nettest {

// The server's own RC4 with the 1024-byte drop, written apart from the client's.
class PeerRc4 {
public:
    explicit PeerRc4(const std::vector<uint8_t>& key) {
        for (int k = 0; k < 256; ++k)
            s_[k] = static_cast<uint8_t>(k);
        uint8_t j = 0;
        for (int k = 0; k < 256; ++k) {
            j = static_cast<uint8_t>(j + s_[k] + key[static_cast<size_t>(k) % key.size()]);
            std::swap(s_[k], s_[j]);
        }
        for (int k = 0; k < 1024; ++k)
            Next();
    }
    uint8_t Next() {
        i_ = static_cast<uint8_t>(i_ + 1);
        j_ = static_cast<uint8_t>(j_ + s_[i_]);
        std::swap(s_[i_], s_[j_]);
        return s_[static_cast<uint8_t>(s_[i_] + s_[j_])];
    }
    void Apply(uint8_t* bytes, size_t count) {
        for (size_t k = 0; k < count; ++k)
            bytes[k] ^= Next();
    }

private:
    uint8_t s_[256];
    uint8_t i_ = 0, j_ = 0;
};

namespace {

std::vector<uint8_t> StreamKey(const std::vector<uint8_t>& serverKey, const std::vector<uint8_t>& session) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : session) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
    std::vector<uint8_t> out(20);
    unsigned int length = 0;
    HMAC(EVP_sha1(), serverKey.data(), static_cast<int>(serverKey.size()),
         reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data(), &length);
    return out;
}

std::vector<uint8_t> Serialize(const google::protobuf::Message& message) {
    std::string bytes;
    message.SerializePartialToString(&bytes);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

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
    const auto* desc =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("wy." + name);
    if (!desc) return nullptr;
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(desc)->New());
}

LoopbackGameServer::LoopbackGameServer() = default;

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
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void LoopbackGameServer::Stop() {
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
            std::lock_guard<std::mutex> hold(lock_);
            client = client_;
            paused = pauseReading_;
            receiveBuffer = receiveBuffer_;
        }
        pollfd fds[3] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {client, POLLIN, 0}};
        const bool reading = client >= 0 && !paused;
        if (::poll(fds, reading ? 3 : 2, 50) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
                std::lock_guard<std::mutex> hold(lock_);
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
    if (fd != client_) return;
    if (n <= 0) {
        DropClientLocked();
        changed_.notify_all();
        return;
    }
    inbox_.insert(inbox_.end(), buffer, buffer + n);
    for (;;) {
        if (!headerDone_) {
            if (inbox_.size() < 6) return;
            // Each header is deciphered exactly once, where its frame starts.
            std::copy(inbox_.begin(), inbox_.begin() + 6, wireHeader_.begin());
            plainHeader_ = wireHeader_;
            headerCiphered_ = cipherOn_;
            if (cipherOn_) fromClient_->Apply(plainHeader_.data(), 4);
            total_ = plainHeader_[0] | plainHeader_[1] << 8 | plainHeader_[2] << 16 |
                     static_cast<uint32_t>(plainHeader_[3] & 0x7F) << 24;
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
        r.opcode = static_cast<uint16_t>(plainHeader_[4] | plainHeader_[5] << 8);
        r.body.assign(inbox_.begin() + 6, inbox_.begin() + total_);
        inbox_.erase(inbox_.begin(), inbox_.begin() + total_);
        headerDone_ = false;
        auto types = ServerOpcodes().find(r.opcode);
        if (types != ServerOpcodes().end() && types->second.request) {
            std::shared_ptr<google::protobuf::Message> m = NewMessage(types->second.request);
            if (m && m->ParsePartialFromArray(r.body.data(), static_cast<int>(r.body.size()))) r.message = m;
        }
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
    if (request.opcode == 4098 || request.opcode == 4102) {
        const auto* field = reply->GetDescriptor()->FindFieldByName("errorCode");
        startsCipher = field && reply->GetReflection()->GetInt32(*reply, field) == 10000;
    }
    Outgoing out{request.opcode, Serialize(*reply), startsCipher};
    if (hold_) {
        held_.push_back(std::move(out));
        return;
    }
    Fault fault = std::exchange(nextFault_, Fault::None);
    SendFrameLocked(out.opcode, out.body, fault, out.startsCipher);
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
    uint32_t total = static_cast<uint32_t>(payload.size() + 6);
    if (fault == Fault::BadLength) total = 6;
    std::vector<uint8_t> frame = {static_cast<uint8_t>(total),       static_cast<uint8_t>(total >> 8),
                                  static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24),
                                  static_cast<uint8_t>(opcode),      static_cast<uint8_t>(opcode >> 8)};
    if (cipherOn_) toClient_->Apply(frame.data(), 4);
    frame.insert(frame.end(), payload.begin(), payload.end());
    if (fault == Fault::StallAfterPartialHeader) {
        frame.resize(3);
        stalled_ = true;
    }
    WriteAllLocked(frame);
    if (startsCipher) StartCipherLocked();
}

void LoopbackGameServer::WriteAllLocked(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (client_ >= 0 && done < bytes.size()) {
        ssize_t n = ::send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void LoopbackGameServer::StartCipherLocked() {
    if (session_.empty() && c2sKey_.empty()) return;
    fromClient_ = std::make_unique<PeerRc4>(StreamKey(c2sKey_, session_));
    toClient_ = std::make_unique<PeerRc4>(StreamKey(s2cKey_, session_));
    cipherOn_ = true;
}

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
    fromClient_.reset();
    toClient_.reset();
}

std::vector<LoopbackGameServer::Request> LoopbackGameServer::Requests() {
    std::lock_guard<std::mutex> hold(lock_);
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
    return changed_.wait_for(hold, std::chrono::duration<double>(seconds),
                             [&] { return requests_.size() >= count; });
}

bool LoopbackGameServer::WaitForConnections(int32_t count, double seconds) {
    std::unique_lock<std::mutex> hold(lock_);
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
    pauseReading_ = paused;
}

void LoopbackGameServer::SetReceiveBuffer(int bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    receiveBuffer_ = bytes;
}

void LoopbackGameServer::SetCipher(std::vector<uint8_t> session, std::vector<uint8_t> clientToServerKey,
                                   std::vector<uint8_t> serverToClientKey) {
    std::lock_guard<std::mutex> hold(lock_);
    session_ = std::move(session);
    c2sKey_ = std::move(clientToServerKey);
    s2cKey_ = std::move(serverToClientKey);
}

bool LoopbackGameServer::CipherOn() {
    std::lock_guard<std::mutex> hold(lock_);
    return cipherOn_;
}

}  // namespace nettest
