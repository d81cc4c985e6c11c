#pragma once
// Feedback mail with optional attachments, through the SMTP server of the sender's mail provider,
// always over TLS (port 465, or 587 with STARTTLS), logging in with the sender's mailbox and
// password. The provider table, the mailboxes and the port are settings, empty by default. The
// send runs in the background; its outcome is only logged (the completion runs on the mail
// client's thread). Attachments above the size limit refuse the mail. Call from one thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/String.h"
#include "host/SmtpClient.h"

namespace online {

using tfw::String;

class SendMailHelper {
public:
    SendMailHelper() = delete;

    static constexpr int32_t SmtpClientTimeout = 5000;  // ms
    static constexpr int32_t EnclosureMBLimit = 10;     // whole MiB

    struct Provider {
        String domain;  // without "@"
        String host;
    };
    /// The mail providers, tested in order; empty until a build sets it.
    static inline std::vector<Provider> Providers;
    /// TLS from the first byte on 465; a server on 587 offers STARTTLS, which is then required.
    static inline int32_t SmtpPort = 465;
    static inline host::SmtpSecurity Security = host::SmtpSecurity::ImplicitTls;
    /// Certificates trusted in place of the system's (a file of PEM certificates); empty: the system's.
    static inline std::string TrustedCertificates;
    static inline String FeedbackMailbox = String::Empty();

    /// Chooses the host from the address, configures the client and its credentials.
    /// ArgumentException when no provider matches (the client then exists, unconfigured).
    static void SetMailSender(const String& address, const String& password, const String& displayName);
    /// Composes the mail and starts sending it; returns at once. Without a configured sender:
    /// one warning with an empty text. Composing errors (no recipients, a malformed sender or
    /// address, a missing attachment, attachments above the limit) reach the caller.
    static void SendMail(const String& subject, const String& body, const String& from,
                         const std::vector<String>& to, const std::vector<String>* cc,
                         const std::vector<String>* attachments);
    /// Waits for a running send (tests, shutdown).
    static void WaitForSend();
    /// Forgets the client and its settings (tests).
    static void Reset();
    /// The client's configuration; empty until a host was set.
    static const std::optional<host::SmtpSettings>& Settings() { return settings_; }

#ifndef NDEBUG
    /// The test mailbox and password (settings) mail the feedback mailbox.
    static inline String TestMailbox = String::Empty();
    static inline String TestPassword = String::Empty();
    static void TestCode();
#endif

private:
    static void SetSmtpClient(const String& host, int32_t port);
    static host::MailMessage ComposeMailMsg(const String& subject, const String& body, const String& from,
                                            const std::vector<String>& to, const std::vector<String>* cc,
                                            const std::vector<String>* attachments);
    static bool CheckMailAttachments(const std::vector<String>* files);
    static void SendCompletedCallback(const host::SmtpResult& result, const String& sender);

    static inline std::unique_ptr<host::SmtpClient> smtpClient;
    static inline std::optional<host::SmtpSettings> settings_;
};

}  // namespace online
