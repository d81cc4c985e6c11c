#pragma once
// A loopback web server for the download tests (cpp-httplib): files by path with their status,
// a count of the requests for each path, and requests held back until the test lets them go.
// Plain HTTP, or HTTPS with a LoopbackCertificate.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackTls.h"

namespace onlinetest {

class LoopbackHttp {
public:
    /// Plain HTTP.
    LoopbackHttp() : server_(std::make_unique<httplib::Server>()) { Start(); }
    /// HTTPS with the certificate.
    explicit LoopbackHttp(const LoopbackCertificate& cert)
        : server_(std::make_unique<httplib::SSLServer>(cert.certFile.c_str(), cert.keyFile.c_str())), tls_(true) {
        Start();
    }
    ~LoopbackHttp() {
        Release();
        server_->stop();
        thread_.join();
    }
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    /// Serves `body` at `path` with the status.
    void Put(const std::string& path, std::string body, int status = 200) {
        std::lock_guard<std::mutex> hold(lock_);
        files_[path] = {status, std::move(body)};
    }
    /// The base URL ("http://127.0.0.1:<port>").
    std::string Base() const { return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_); }
    int Requests(const std::string& path) const {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }
    /// Requests wait until Release (or the server stops).
    void Hold() {
        std::lock_guard<std::mutex> hold(lock_);
        held_ = true;
    }
    void Release() {
        std::lock_guard<std::mutex> hold(lock_);
        held_ = false;
        cv_.notify_all();
    }
    /// Requests that arrived and now wait.
    int Waiting() const {
        std::lock_guard<std::mutex> hold(lock_);
        return waiting_;
    }

private:
    void Start() {
        server_->new_task_queue = [] { return new httplib::ThreadPool(128); };
        server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock<std::mutex> hold(lock_);
            ++requests_[req.path];
            ++waiting_;
            cv_.wait(hold, [this] { return !held_; });
            --waiting_;
            auto it = files_.find(req.path);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/octet-stream");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex lock_;
    std::condition_variable cv_;
    std::map<std::string, std::pair<int, std::string>> files_;
    std::map<std::string, int> requests_;
    bool held_ = false;
    int waiting_ = 0;
};

}  // namespace onlinetest
