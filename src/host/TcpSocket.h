#pragma once
// A TCP client socket of the device: IPv4, non-blocking, no-delay on and lingering off. Nothing
// here waits: a connect is begun and then asked about (a host name is looked up on a worker
// thread, since the system's lookup may wait for seconds), reads take what has arrived and writes
// what the system will take, so a silent or stalled peer never holds up the caller's frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace host {

class TcpSocket {
public:
    /// What Read found when nothing was read.
    static constexpr int64_t kNothingYet = 0;
    static constexpr int64_t kPeerClosed = -1;

    TcpSocket() = default;
    ~TcpSocket() { Close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    /// Makes the socket. HostError when the system refuses one.
    void Open();
    /// Begins connecting to `host` (a dotted IPv4 address, or a name, looked up without waiting)
    /// and `port`. HostError when the port is out of range or the connect fails at once.
    void BeginConnect(const std::string& host, int32_t port);
    /// The connect has completed and the connection is up (asked without waiting). False again
    /// once the peer has closed, an error has been seen or the socket is closed.
    bool Connected();
    /// Why the connect begun last has failed (a name without an IPv4 address, a refused
    /// connect), once: empty while it is under way, after a success and after the first call.
    std::string TakeConnectFailure();
    /// A host name given to BeginConnect is still being looked up.
    bool LookingUp() const;
    /// Reads up to `out.size()` bytes that have arrived: the count read, kNothingYet when none
    /// is there, kPeerClosed once the peer has closed its side. HostError on a failure (reset).
    int64_t Read(std::span<uint8_t> out);
    /// Writes as much of `bytes` as the system takes now and returns that count (0 when its
    /// buffer is full). HostError on a failure (reset, peer gone).
    size_t Write(std::span<const uint8_t> bytes);
    /// Bytes that have arrived and not been read.
    size_t Available() const;
    /// Shuts both directions down and closes; the socket may be opened again. Never throws.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    struct Lookup;
    // Begins the connect to an address (network order); the failure's text, or empty.
    std::string StartConnect(uint32_t address, int32_t port);

    int fd_ = -1;
    bool connecting_ = false;
    bool connected_ = false;
    std::shared_ptr<Lookup> lookup_;  // a name being looked up; the worker holds it too
    int32_t port_ = 0;
    std::string failure_;
};

}  // namespace host
