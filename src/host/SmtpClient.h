#pragma once
// Mail over SMTP (libcurl), always over TLS: implicit TLS ("smtps", port 465) or STARTTLS, which
// the client insists on before it logs in. A message is composed here as MIME: an HTML body in
// UTF-8 and attachments as application/octet-stream, all Base64. One send at a time per client,
// on a worker thread of the client; the completion is called on that thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

struct MailAttachment {
    std::string name;  // the file name the recipient sees (UTF-8)
    std::vector<uint8_t> bytes;
};

struct MailMessage {
    std::string from;             // the sender's address
    std::vector<std::string> to;  // at least one
    std::vector<std::string> cc;
    std::string subject;  // UTF-8
    std::string htmlBody;  // UTF-8
    std::vector<MailAttachment> attachments;
};

enum class SmtpSecurity {
    /// TLS from the first byte (port 465).
    ImplicitTls,
    /// A plain greeting, then STARTTLS, which the server must offer.
    StartTls,
};

struct SmtpSettings {
    std::string host;
    int32_t port = 465;
    SmtpSecurity security = SmtpSecurity::ImplicitTls;
    std::string user;
    std::string password;
    std::chrono::milliseconds timeout{5000};
    /// A file of trusted certificates in place of the system's (tests); empty: the system's.
    std::string caFile;
};

/// How a send ended.
struct SmtpResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;  // empty when ok
};

/// The MIME text of a message (CRLF line ends). Throws HostError for an address that is not one
/// (empty, or holding a line break, a space, "<", ">" or no "@").
std::string ComposeMime(const MailMessage& message, int64_t dateMillis);
/// Whether `address` can stand in a header and an SMTP command as it is.
bool IsMailAddress(const std::string& address);

class SmtpClient {
public:
    using Completion = std::function<void(const SmtpResult& result)>;

    SmtpClient() = default;
    /// Waits for a send still running.
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    /// Starts sending on the client's worker thread; `done` is called there when it ends. Throws
    /// HostError, sending nothing, while an earlier send runs, for an empty host, or for a message
    /// that does not compose.
    void SendAsync(const SmtpSettings& settings, const MailMessage& message, Completion done);
    /// A send is running.
    bool Busy() const;
    /// Waits until no send runs.
    void Wait();

    /// The blocking send under SendAsync.
    static SmtpResult Send(const SmtpSettings& settings, const MailMessage& message);

private:
    mutable std::mutex lock_;
    bool busy_ = false;
    std::thread worker_;
};

}  // namespace host
