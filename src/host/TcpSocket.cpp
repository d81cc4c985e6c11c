#include "host/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "host/HostError.h"

namespace host {

struct TcpSocket::Lookup {
    std::mutex lock;
    bool done = false;
    bool found = false;
    uint32_t address = 0;
    std::string error;
};

void TcpSocket::Open() {
    Close();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw HostError(SystemErrorText("socket", errno));
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    linger off{};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    fd_ = fd;
}

void TcpSocket::BeginConnect(const std::string& host, int32_t port) {
    if (fd_ < 0) throw HostError("connect on a closed socket");
    if (port < 0 || port > 65535) throw HostError("port out of range: " + std::to_string(port));
    lookup_.reset();
    failure_.clear();
    connecting_ = connected_ = false;
    in_addr addr{};
    if (::inet_pton(AF_INET, host.c_str(), &addr) == 1) {
        std::string failed = StartConnect(addr.s_addr, port);
        if (!failed.empty()) throw HostError(failed);
        return;
    }
    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host] {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
            std::lock_guard<std::mutex> hold(lookup->lock);
            if (rc == 0 && found) {
                lookup->found = true;
                lookup->address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
            } else {
                lookup->error = "no IPv4 address for '" + host + "': " + ::gai_strerror(rc);
            }
            if (found) ::freeaddrinfo(found);
            lookup->done = true;
        }).detach();
    } catch (const std::system_error& e) {
        throw HostError(std::string("name lookup: ") + e.what());
    }
    lookup_ = std::move(lookup);
    port_ = port;
}

std::string TcpSocket::StartConnect(uint32_t address, int32_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = address;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        connected_ = true;
        return {};
    }
    if (errno != EINPROGRESS) return SystemErrorText("connect", errno);
    connecting_ = true;
    return {};
}

bool TcpSocket::Connected() {
    if (fd_ < 0) return false;
    if (lookup_) {
        std::unique_lock<std::mutex> hold(lookup_->lock);
        if (!lookup_->done) return false;
        const bool found = lookup_->found;
        const uint32_t address = lookup_->address;
        std::string error = lookup_->error;
        hold.unlock();
        lookup_.reset();
        failure_ = found ? StartConnect(address, port_) : error;
        if (!failure_.empty()) return false;
    }
    if (connecting_) {
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        connecting_ = false;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        connected_ = err == 0;
        if (err != 0) failure_ = SystemErrorText("connect", err);
    }
    return connected_;
}

bool TcpSocket::LookingUp() const {
    if (!lookup_) return false;
    std::lock_guard<std::mutex> hold(lookup_->lock);
    return !lookup_->done;
}

std::string TcpSocket::TakeConnectFailure() {
    return std::exchange(failure_, std::string());
}

int64_t TcpSocket::Read(std::span<uint8_t> out) {
    if (fd_ < 0 || out.empty()) return kNothingYet;
    for (;;) {
        ssize_t n = ::recv(fd_, out.data(), out.size(), 0);
        if (n > 0) return n;
        if (n == 0) {
            connected_ = false;
            return kPeerClosed;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return kNothingYet;
        connected_ = false;
        throw HostError(SystemErrorText("recv", errno));
    }
}

size_t TcpSocket::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) throw HostError("send on a closed socket");
    if (bytes.empty()) return 0;
    for (;;) {
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        connected_ = false;
        throw HostError(SystemErrorText("send", errno));
    }
}

size_t TcpSocket::Available() const {
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<size_t>(n);
}

void TcpSocket::Close() {
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
    fd_ = -1;
    connecting_ = false;
    connected_ = false;
    lookup_.reset();
    failure_.clear();
}

}  // namespace host
