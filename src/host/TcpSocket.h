#pragma once
// A TCP client socket of the device: IPv4, non-blocking, no-delay on and lingering off. Nothing
// here waits: a connect is begun and then asked about, reads take what has arrived and writes
// what the system will take, so a silent or stalled peer never holds up the caller's frame.

#include <cstddef>
#include <cstdint>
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
    /// Begins connecting to `host` (a dotted IPv4 address, or a name looked up at once) and
    /// `port`. HostError when the name has no IPv4 address or the connect fails at once.
    void BeginConnect(const std::string& host, int32_t port);
    /// The connect has completed and the connection is up (asked without waiting). False again
    /// once the peer has closed, an error has been seen or the socket is closed.
    bool Connected();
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
    int fd_ = -1;
    bool connecting_ = false;
    bool connected_ = false;
};

}  // namespace host
