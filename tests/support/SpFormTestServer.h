#pragma once
// A loopback HTTP server for the support screen's tests: it listens on 127.0.0.1 on a port the
// system picks, answers each request (one per connection) through the test's handler and keeps
// every request it was sent. Nothing here reaches the network.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gametest {

class SpFormTestServer {
public:
    struct Request {
        std::string method;
        std::string target;  ///< path and query as sent
        std::map<std::string, std::string> query;
        std::vector<uint8_t> body;
    };
    struct Reply {
        int status = 200;
        std::vector<uint8_t> body;
    };
    using Handler = std::function<Reply(const Request&)>;

    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

    SpFormTestServer() = default;
    ~SpFormTestServer() { Stop(); }
    SpFormTestServer(const SpFormTestServer&) = delete;
    SpFormTestServer& operator=(const SpFormTestServer&) = delete;

    /// Starts listening; false when no socket could be made.
    bool Start(Handler handler) {
        handler_ = std::move(handler);
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listen_ < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0)
            return false;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    /// Stops listening and waits for the server thread.
    void Stop() {
        if (listen_ >= 0) {
            ::shutdown(listen_, SHUT_RDWR);
            if (thread_.joinable()) thread_.join();
            ::close(listen_);
            listen_ = -1;
        }
    }
    /// "http://127.0.0.1:<port>"
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetHandler(Handler handler) {
        std::lock_guard<std::mutex> hold(lock_);
        handler_ = std::move(handler);
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }
    void ClearRequests() {
        std::lock_guard<std::mutex> hold(lock_);
        requests_.clear();
    }

private:
    void Serve() {
        for (;;) {
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) return;  // shut down
            Handle(c);
            ::close(c);
        }
    }
    void Handle(int c) {
        std::string head;
        char ch;
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (::recv(c, &ch, 1, 0) != 1) return;
            head.push_back(ch);
        }
        Request req;
        const size_t sp1 = head.find(' ');
        const size_t sp2 = head.find(' ', sp1 + 1);
        req.method = head.substr(0, sp1);
        req.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t length = 0;
        for (size_t at = head.find("\r\n"); at != std::string::npos && at + 2 < head.size();) {
            const size_t end = head.find("\r\n", at + 2);
            std::string line = head.substr(at + 2, end - at - 2);
            for (char& x : line)
                if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
            if (line.rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
            at = end;
        }
        req.body.resize(length);
        for (size_t got = 0; got < length;) {
            const ssize_t n = ::recv(c, req.body.data() + got, length - got, 0);
            if (n <= 0) return;
            got += static_cast<size_t>(n);
        }
        if (const size_t q = req.target.find('?'); q != std::string::npos) {
            std::string rest = req.target.substr(q + 1);
            size_t from = 0;
            while (from <= rest.size()) {
                size_t amp = rest.find('&', from);
                if (amp == std::string::npos) amp = rest.size();
                const std::string kv = rest.substr(from, amp - from);
                const size_t eq = kv.find('=');
                if (!kv.empty())
                    req.query[kv.substr(0, eq)] = eq == std::string::npos ? "" : kv.substr(eq + 1);
                from = amp + 1;
            }
        }
        Reply reply;
        {
            std::lock_guard<std::mutex> hold(lock_);
            requests_.push_back(req);
            if (handler_) reply = handler_(req);
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                          " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                          "\r\nConnection: close\r\n\r\n";
        out.append(reply.body.begin(), reply.body.end());
        for (size_t sent = 0; sent < out.size();) {
            const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int listen_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    Handler handler_;
    std::vector<Request> requests_;
};

}  // namespace gametest
