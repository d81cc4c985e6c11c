// The device's TCP client socket against a listener on 127.0.0.1 (an OS-chosen port): connecting
// to an address and to a name, which is looked up without holding up the caller, bytes both ways,
// a peer that closes, and connects that fail (a refused port, a name without an address, bad
// arguments), each failure told once.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/HostError.h"
#include "host/TcpSocket.h"

namespace {

using host::TcpSocket;

/// A listening socket on 127.0.0.1; its port is free again once it is gone.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    int32_t Port() const { return port_; }
    /// The next connection (blocking).
    int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int fd_ = -1;
    int32_t port_ = 0;
};

/// Asks `done` until it holds, up to `seconds` of real time.
bool Within(double seconds, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(TcpSocket, ConnectsToAnAddressOrANameAndCarriesBytesUntilThePeerCloses) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Listener listener;
        ASSERT_GT(listener.Port(), 0);
        TcpSocket socket;
        socket.Open();
        socket.BeginConnect(host, listener.Port());
        // Connected once the listener's system has taken the connection, before it is accepted.
        ASSERT_TRUE(Within(10, [&] { return socket.Connected(); }));
        EXPECT_EQ(socket.TakeConnectFailure(), "");
        const int peer = listener.Accept();
        ASSERT_GE(peer, 0);

        uint8_t buffer[8] = {};
        EXPECT_EQ(socket.Read(buffer), TcpSocket::kNothingYet) << "nothing has come: no waiting";
        const std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_EQ(socket.Write(out), 3u);
        uint8_t got[3] = {};
        ASSERT_EQ(::recv(peer, got, 3, MSG_WAITALL), 3);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 3), out);

        ASSERT_EQ(::send(peer, "abcde", 5, 0), 5);
        ASSERT_TRUE(Within(10, [&] { return socket.Available() == 5; }));
        EXPECT_EQ(socket.Read(std::span<uint8_t>(buffer, 2)), 2);
        EXPECT_EQ(socket.Read(buffer), 3);
        EXPECT_EQ(std::string(buffer, buffer + 3), "cde");

        ::close(peer);
        ASSERT_TRUE(Within(10, [&] { return socket.Read(buffer) == TcpSocket::kPeerClosed; }));
        EXPECT_FALSE(socket.Connected());
        socket.Close();
        EXPECT_FALSE(socket.IsOpen());
        EXPECT_EQ(socket.Read(buffer), TcpSocket::kNothingYet);
        EXPECT_THROW(socket.Write(out), host::HostError);
    }
}

TEST(TcpSocket, FailedConnectsAreToldOnceAndNeverConnect) {
    int32_t closedPort;
    {
        Listener gone;
        closedPort = gone.Port();
    }
    const struct {
        const char* what;
        const char* host;
        const char* failure;
    } cases[] = {
        {"a refused port", "127.0.0.1", "refused"},
        {"a name without an address", "no-such-host.invalid", "no IPv4 address for 'no-such-host.invalid'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TcpSocket socket;
        socket.Open();
        // A refused connect may be told at once or later; either way it is told, and once.
        std::string failure;
        try {
            socket.BeginConnect(c.host, closedPort);
        } catch (const host::HostError& e) {
            failure = e.what();
        }
        if (failure.empty()) {
            ASSERT_TRUE(Within(30, [&] {
                EXPECT_FALSE(socket.Connected());
                failure = socket.TakeConnectFailure();
                return !failure.empty();
            }));
            EXPECT_EQ(socket.TakeConnectFailure(), "");
        }
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_FALSE(socket.Connected());
    }

    TcpSocket socket;
    EXPECT_THROW(socket.BeginConnect("127.0.0.1", 80), host::HostError) << "not opened";
    socket.Open();
    EXPECT_THROW(socket.BeginConnect("127.0.0.1", 65536), host::HostError);
    EXPECT_THROW(socket.BeginConnect("127.0.0.1", -1), host::HostError);
}

TEST(TcpSocket, ClosingDuringALookupDropsIt) {
    Listener listener;
    TcpSocket socket;
    socket.Open();
    socket.BeginConnect("localhost", listener.Port());
    socket.Close();  // the worker's answer goes nowhere
    EXPECT_FALSE(socket.Connected());
    EXPECT_EQ(socket.TakeConnectFailure(), "");
    // The socket can be used again.
    socket.Open();
    socket.BeginConnect("localhost", listener.Port());
    EXPECT_TRUE(Within(10, [&] { return socket.Connected(); }));
    const int peer = listener.Accept();
    EXPECT_GE(peer, 0);
    ::close(peer);
}

}  // namespace
