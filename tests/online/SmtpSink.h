#pragma once
// A loopback SMTP server for the mail tests: TLS from the first byte, or a plain greeting that
// offers STARTTLS. It takes AUTH PLAIN and AUTH LOGIN against one mailbox and password, keeps
// every mail it is given (envelope and data), and notes a login tried before TLS. One connection
// at a time, on 127.0.0.1 and a port the OS picks.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

class SmtpSink {
public:
    enum class Mode { ImplicitTls, StartTls };

    struct Mail {
        std::string authUser;
        std::string from;
        std::vector<std::string> rcpt;
        std::string data;
    };

    SmtpSink(Mode mode, const std::string& certFile, const std::string& keyFile, std::string user,
             std::string password)
        : mode_(mode), user_(std::move(user)), password_(std::move(password)) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (!ctx_ || SSL_CTX_use_certificate_file(ctx_, certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("the sink's certificate does not load");
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0)
            throw std::runtime_error("the sink cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~SmtpSink() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        thread_.join();
        SSL_CTX_free(ctx_);
    }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int Port() const { return port_; }
    std::vector<Mail> Mails() const {
        std::lock_guard<std::mutex> hold(lock_);
        return mails_;
    }
    /// A login (or mail) command came before TLS.
    bool SawClearCredentials() const {
        std::lock_guard<std::mutex> hold(lock_);
        return clearCredentials_;
    }
    int Connections() const {
        std::lock_guard<std::mutex> hold(lock_);
        return connections_;
    }
    /// Waits until `n` connections have ended.
    bool WaitForConnections(int n, std::chrono::seconds limit = std::chrono::seconds(30)) const {
        std::unique_lock<std::mutex> hold(lock_);
        return ended_cv_.wait_for(hold, limit, [&] { return ended_ >= n; });
    }

private:
    struct Line {
        int fd;
        SSL* ssl = nullptr;
        std::string buffer;
        bool Read(std::string& line) {
            for (;;) {
                const size_t end = buffer.find("\r\n");
                if (end != std::string::npos) {
                    line = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    return true;
                }
                char chunk[4096];
                const int n = ssl ? SSL_read(ssl, chunk, sizeof chunk) : static_cast<int>(::recv(fd, chunk, sizeof chunk, 0));
                if (n <= 0) return false;
                buffer.append(chunk, static_cast<size_t>(n));
            }
        }
        void Write(const std::string& text) {
            const std::string out = text + "\r\n";
            if (ssl) {
                SSL_write(ssl, out.data(), static_cast<int>(out.size()));
            } else {
                ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            }
        }
    };

    static std::string Decode64(const std::string& text) {
        std::string out(text.size(), '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        if (n < 0) return {};
        out.resize(static_cast<size_t>(n));
        size_t pad = 0;
        for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
            ++pad;
        out.resize(out.size() - std::min(pad, out.size()));
        return out;
    }

    static std::string Upper(std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

    void Serve() {
        for (;;) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            timeval tv{10, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            {
                std::lock_guard<std::mutex> hold(lock_);
                ++connections_;
            }
            Session(fd);
            ::close(fd);
            std::lock_guard<std::mutex> hold(lock_);
            ++ended_;
            ended_cv_.notify_all();
        }
    }

    bool StartTls(Line& line) {
        line.ssl = SSL_new(ctx_);
        SSL_set_fd(line.ssl, line.fd);
        line.buffer.clear();
        return SSL_accept(line.ssl) == 1;
    }

    void Session(int fd) {
        Line line{fd};
        if (mode_ == Mode::ImplicitTls && !StartTls(line)) {
            SSL_free(line.ssl);
            return;
        }
        line.Write("220 sink ESMTP");
        bool authed = false;
        Mail mail;
        std::string text;
        while (line.Read(text)) {
            const std::string verb = Upper(text.substr(0, text.find(' ')));
            const bool tls = line.ssl != nullptr;
            if (verb == "EHLO" || verb == "HELO") {
                if (!tls) {
                    line.Write("250-sink");
                    line.Write("250-STARTTLS");
                    line.Write("250 AUTH PLAIN LOGIN");
                } else {
                    line.Write("250-sink");
                    line.Write("250 AUTH PLAIN LOGIN");
                }
            } else if (verb == "STARTTLS" && !tls) {
                line.Write("220 go ahead");
                if (!StartTls(line)) break;
            } else if (verb == "AUTH") {
                if (!tls) {
                    std::lock_guard<std::mutex> hold(lock_);
                    clearCredentials_ = true;
                    line.Write("530 TLS first");
                    continue;
                }
                std::string user, pass;
                const std::string rest = text.size() > 5 ? text.substr(5) : std::string();
                if (Upper(rest).rfind("PLAIN", 0) == 0) {
                    std::string encoded = rest.size() > 6 ? rest.substr(6) : std::string();
                    if (encoded.empty()) {
                        line.Write("334 ");
                        if (!line.Read(encoded)) break;
                    }
                    const std::string plain = Decode64(encoded);
                    const size_t a = plain.find('\0');
                    const size_t b = a == std::string::npos ? a : plain.find('\0', a + 1);
                    if (b != std::string::npos) {
                        user = plain.substr(a + 1, b - a - 1);
                        pass = plain.substr(b + 1);
                    }
                } else {
                    std::string u, p;
                    line.Write("334 VXNlcm5hbWU6");
                    if (!line.Read(u)) break;
                    line.Write("334 UGFzc3dvcmQ6");
                    if (!line.Read(p)) break;
                    user = Decode64(u);
                    pass = Decode64(p);
                }
                authed = user == user_ && pass == password_;
                if (authed) mail.authUser = user;
                line.Write(authed ? "235 ok" : "535 bad credentials");
            } else if (verb == "MAIL") {
                if (!tls) {
                    std::lock_guard<std::mutex> hold(lock_);
                    clearCredentials_ = true;
                }
                if (!authed) {
                    line.Write("530 log in first");
                    continue;
                }
                mail.from = Address(text);
                mail.rcpt.clear();
                line.Write("250 ok");
            } else if (verb == "RCPT") {
                mail.rcpt.push_back(Address(text));
                line.Write("250 ok");
            } else if (verb == "DATA") {
                line.Write("354 go on");
                std::string data, l;
                while (line.Read(l) && l != ".") {
                    if (l.rfind("..", 0) == 0) l.erase(0, 1);
                    data += l + "\r\n";
                }
                mail.data = data;
                {
                    std::lock_guard<std::mutex> hold(lock_);
                    mails_.push_back(mail);
                }
                line.Write("250 queued");
            } else if (verb == "QUIT") {
                line.Write("221 bye");
                break;
            } else if (verb == "RSET" || verb == "NOOP") {
                line.Write("250 ok");
            } else {
                line.Write("502 no");
            }
        }
        if (line.ssl) {
            SSL_shutdown(line.ssl);
            SSL_free(line.ssl);
        }
    }

    static std::string Address(const std::string& command) {
        const size_t l = command.find('<');
        const size_t r = command.find('>', l == std::string::npos ? 0 : l);
        if (l == std::string::npos || r == std::string::npos) return {};
        return command.substr(l + 1, r - l - 1);
    }

    Mode mode_;
    std::string user_, password_;
    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex lock_;
    mutable std::condition_variable ended_cv_;
    std::vector<Mail> mails_;
    bool clearCredentials_ = false;
    int connections_ = 0;
    int ended_ = 0;
};

}  // namespace onlinetest
