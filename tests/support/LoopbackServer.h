#pragma once
// A loopback HTTP server for tests, on cpp-httplib: it listens on 127.0.0.1 on a port the system
// picks, answers every GET and POST through the test's handler and keeps each request it was
// sent. A reply may be held back for a while (a server that is slow to answer); stopping the
// server lets held replies go. StartTls serves HTTPS with a self-signed certificate made on the
// spot, which no client that checks certificates accepts. Nothing here reaches the network.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string target;  ///< path and query as sent
        std::string path;
        std::map<std::string, std::string> query;  ///< raw (still percent-encoded) values
        std::vector<uint8_t> body;
    };
    struct Reply {
        int status = 200;
        std::vector<uint8_t> body;
        /// The reply waits this long (or until the server stops) before it is sent.
        int holdMs = 0;
    };
    using Handler = std::function<Reply(const Request&)>;

    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Starts listening on plain HTTP; false when no port could be bound.
    bool Start(Handler handler) { return Bind(std::move(handler)) && Run(); }
    /// Only binds the port (no thread runs yet; connections wait in the backlog), for a test that
    /// must know its address before it forks.
    bool Bind(Handler handler) {
        return Begin(std::move(handler), std::make_unique<httplib::Server>(), "http");
    }
    /// Starts answering on a bound port.
    bool Run() {
        if (!server_) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (server_->is_running()) return true;
        Stop();
        return false;
    }
    /// Starts listening on HTTPS with a fresh self-signed certificate for 127.0.0.1.
    bool StartTls(Handler handler) {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        if (key == nullptr || cert == nullptr) return false;
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        auto server = std::make_unique<httplib::SSLServer>(cert, key);
        X509_free(cert);
        EVP_PKEY_free(key);
        if (!server->is_valid()) return false;
        return Begin(std::move(handler), std::move(server), "https") && Run();
    }
    /// Stops listening, lets held replies go and waits for the server's threads.
    void Stop() {
        if (!server_) return;
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        released_.notify_all();
        server_->stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
    }
    /// "http://127.0.0.1:<port>" (or https).
    std::string Base() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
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
    bool Begin(Handler handler, std::unique_ptr<httplib::Server> server, const char* scheme) {
        handler_ = std::move(handler);
        scheme_ = scheme;
        stopping_ = false;
        server_ = std::move(server);
        auto serve = [this](const httplib::Request& in, httplib::Response& out) { Serve(in, out); };
        server_->Get(".*", serve);
        server_->Post(".*", serve);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            server_.reset();
            return false;
        }
        return true;
    }
    void Serve(const httplib::Request& in, httplib::Response& out) {
        Request req;
        req.method = in.method;
        req.target = in.target;
        req.path = in.path;
        req.body.assign(in.body.begin(), in.body.end());
        if (const size_t q = req.target.find('?'); q != std::string::npos) {
            const std::string rest = req.target.substr(q + 1);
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
            std::unique_lock<std::mutex> hold(lock_);
            requests_.push_back(req);
            if (handler_) reply = handler_(req);
            if (reply.holdMs > 0)
                released_.wait_for(hold, std::chrono::milliseconds(reply.holdMs),
                                   [this] { return stopping_; });
        }
        out.status = reply.status;
        out.set_content(std::string(reply.body.begin(), reply.body.end()), "application/octet-stream");
    }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string scheme_ = "http";
    int port_ = 0;
    std::mutex lock_;
    std::condition_variable released_;
    bool stopping_ = false;
    Handler handler_;
    std::vector<Request> requests_;
};

}  // namespace testsupport
