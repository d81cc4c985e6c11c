/*
 * Builds a feedback mail from strings and hands it to the SMTP client, keeping the client and its
 * settings as static state. SetMailSender has to run first: it picks a host by the sender's
 * domain, stores the settings and adds the login. SendMail then composes the message on the
 * caller's thread, checking addresses and loading attachments, and passes it on with the settings.
 * The result comes back through SendCompletedCallback, and Reset drops both pieces of state.
 */
#include "online/SendMailHelper.h"

#include <filesystem>

#include "core/Exception.h"
#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "online/Debug.h"
#include "online/TextOps.h"

namespace online {

namespace {

constexpr int64_t kMiB = 1048576;

std::string CheckedAddress(const String& address) {
    const std::string a = address.IsNull() ? std::string() : address.ToUtf8();
    if (!host::IsMailAddress(a))
        throw tfw::FormatException(String("The specified string is not in the form required for an e-mail address: ") +
                                   (address.IsNull() ? String::Empty() : address));
    return a;
}

std::vector<std::string> Recipients(const std::vector<String>& list) {
    std::vector<std::string> out;
    for (const String& address : list) {
        // Entries that are null or lack an "@" are skipped with a warning; one that has an "@" but
        // is still malformed throws from CheckedAddress and ends the whole mail. The result can
        // therefore be shorter than the list.
        if (address.IsNull() || !address.Contains(u"@")) {
            Debug::LogWarning(String("Have a wrong mailbox address! ") + (address.IsNull() ? String::Empty() : address));
            continue;
        }
        out.push_back(CheckedAddress(address));
    }
    return out;
}

// The size check and the later read both resolve names here, so surrounding white space is dropped
// the same way for both.
std::filesystem::path PathOf(const String& file) {
    return std::filesystem::path(String(TextOps::Trim(file.Checked().View())).ToUtf8());
}

}  // namespace

void SendMailHelper::SetSmtpClient(const String& host, int32_t port) {
    if (!smtpClient) smtpClient = std::make_unique<host::SmtpClient>();
    if (host.IsNullOrEmpty()) throw tfw::ArgumentException("The parameter 'host' cannot be an empty string.");
    // Filled in a local and stored last, so the exception above leaves earlier settings as they
    // were. A successful call replaces the whole structure, login included, which is why
    // SetMailSender writes user and password afterwards.
    host::SmtpSettings s;
    s.host = host.ToUtf8();
    s.port = port;
    s.security = Security;
    s.timeout = std::chrono::milliseconds(SmtpClientTimeout);
    s.caFile = TrustedCertificates;
    settings_ = s;
}

void SendMailHelper::SetMailSender(const String& address, const String& password, const String&) {
    String host = String::Empty();
    for (const Provider& p : Providers) {
        // The first match wins and the test is containment, so where one domain is the beginning
        // of another, the longer entry has to come first in Providers.
        if (!p.domain.IsNullOrEmpty() && address.Contains((String("@") + p.domain).View())) {
            host = p.host;
            break;
        }
    }
    SetSmtpClient(host, SmtpPort);
    // SetSmtpClient throws for an empty host, so settings_ holds a value from here on.
    settings_->user = address.ToUtf8();
    settings_->password = password.IsNull() ? std::string() : password.ToUtf8();
    Debug::RedactInLogs(password);
}

bool SendMailHelper::CheckMailAttachments(const std::vector<String>* files) {
    if (!files) return false;
    int64_t total = 0;
    for (const String& file : *files) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(PathOf(file), ec);
        if (ec) throw tfw::FileNotFoundException(String("Could not find file '") + file + "'.");
        total += static_cast<int64_t>(size);
    }
    // Integer division drops the started MiB: 11534335 bytes give 10 and pass, 11534336 give 11
    // and are refused.
    return total / kMiB <= EnclosureMBLimit;
}

host::MailMessage SendMailHelper::ComposeMailMsg(const String& subject, const String& body, const String& from,
                                                 const std::vector<String>& to, const std::vector<String>* cc,
                                                 const std::vector<String>* attachments) {
    if (to.empty()) throw tfw::ArgumentException("The mail has no recipient.");
    host::MailMessage message;
    message.from = CheckedAddress(from);
    // Checked on its own because Recipients would merely skip a first entry without "@"; here it
    // throws.
    CheckedAddress(to.front());
    message.to = Recipients(to);
    if (cc) message.cc = Recipients(*cc);
    message.subject = subject.IsNull() ? std::string() : subject.ToUtf8();
    message.htmlBody = body.IsNull() ? std::string() : body.ToUtf8();
    if (attachments) {
        if (!CheckMailAttachments(attachments))
            throw tfw::ArgumentException(String("The attachments are larger than the ") +
                                         String(std::to_string(EnclosureMBLimit).c_str()) + " MiB a mail may carry.");
        for (const String& file : *attachments) {
            const std::filesystem::path path = PathOf(file);
            std::string bytes;
            try {
                // The cap is 11 MiB, the first total that CheckMailAttachments refuses, so it lies
                // above the size of each file that passed.
                if (!host::ReadWholeFile(path, bytes, static_cast<size_t>((EnclosureMBLimit + 1) * kMiB)))
                    throw tfw::FileNotFoundException(String("Could not find file '") + file + "'.");
            } catch (const host::HostError& e) {
                throw tfw::IOException(String::FromUtf8(e.what()));
            }
            message.attachments.push_back(
                host::MailAttachment{path.filename().string(), std::vector<uint8_t>(bytes.begin(), bytes.end())});
        }
    }
    return message;
}

void SendMailHelper::SendMail(const String& subject, const String& body, const String& from,
                              const std::vector<String>& to, const std::vector<String>* cc,
                              const std::vector<String>* attachments) {
    if (!smtpClient) {
        Debug::LogWarning(String::Empty());
        return;
    }
    // Composed outside the try block, so its exceptions reach the caller, while a HostError from
    // starting the send is only logged.
    const host::MailMessage message = ComposeMailMsg(subject, body, from, to, cc, attachments);
    const String sender = String::FromUtf8(message.from);
    try {
        // The callback holds its own copy of the sender, since it may run after this method has
        // returned.
        smtpClient->SendAsync(settings_.value_or(host::SmtpSettings{}), message,
                              [sender](const host::SmtpResult& result) { SendCompletedCallback(result, sender); });
    } catch (const host::HostError& e) {
        Debug::LogWarning(String::FromUtf8(e.what()));
    }
}

void SendMailHelper::SendCompletedCallback(const host::SmtpResult& result, const String& sender) {
    // Tested before ok, so a cancelled send is logged as a warning and not as an error.
    if (result.cancelled) {
        Debug::LogWarning(String("The mail send operation is cancelled!"));
    } else if (!result.ok) {
        Debug::LogError(String::FromUtf8(result.error));
    } else {
        Debug::Log(String("Send mail success, ") + sender);
    }
}

void SendMailHelper::WaitForSend() {
    if (smtpClient) smtpClient->Wait();
}

void SendMailHelper::Reset() {
    smtpClient.reset();
    settings_.reset();
}

#ifndef NDEBUG
void SendMailHelper::TestCode() {
    SetMailSender(TestMailbox, TestPassword, "");
    SendMail("TestMailSubject", "TestMailContent", TestMailbox, {FeedbackMailbox}, nullptr, nullptr);
}
#endif

}  // namespace online
