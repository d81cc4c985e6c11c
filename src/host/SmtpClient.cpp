#include "host/SmtpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

#include "host/HostError.h"

namespace host {

namespace {

std::string Base64(const uint8_t* data, size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t b0 = data[i];
        const uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
        const uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
        const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::string Base64(const std::string& text) {
    return Base64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Base64 in lines of 76 characters, as MIME bodies are written.
std::string Base64Lines(const uint8_t* data, size_t size) {
    const std::string flat = Base64(data, size);
    std::string out;
    for (size_t i = 0; i < flat.size(); i += 76)
        out += flat.substr(i, 76) + "\r\n";
    return out;
}

// A header text in UTF-8 as one encoded word, so no byte of it can end the header.
std::string EncodedWord(const std::string& text) {
    return "=?UTF-8?B?" + Base64(text) + "?=";
}

std::string Join(const std::vector<std::string>& addresses) {
    std::string out;
    for (const auto& a : addresses) {
        if (!out.empty()) out += ", ";
        out += "<" + a + ">";
    }
    return out;
}

std::string DateHeader(int64_t millis) {
    const std::time_t t = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

void CheckAddress(const std::string& address) {
    if (!IsMailAddress(address)) throw HostError("not a mail address: \"" + address + "\"");
}

struct Reader {
    const std::string* text;
    size_t at = 0;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    Reader& r = *static_cast<Reader*>(user);
    const size_t n = std::min(size * count, r.text->size() - r.at);
    std::copy_n(r.text->data() + r.at, n, buffer);
    r.at += n;
    return n;
}

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

}  // namespace

bool IsMailAddress(const std::string& address) {
    if (address.empty() || address.find('@') == std::string::npos) return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '<' || c == '>' || c == ',' || c == '"') return false;
    }
    return true;
}

std::string ComposeMime(const MailMessage& message, int64_t dateMillis) {
    CheckAddress(message.from);
    if (message.to.empty()) throw HostError("a mail needs a recipient");
    for (const auto& a : message.to)
        CheckAddress(a);
    for (const auto& a : message.cc)
        CheckAddress(a);
    std::mt19937_64 random(static_cast<uint64_t>(dateMillis) ^ message.subject.size() ^ message.htmlBody.size());
    const std::string boundary = "=_part_" + std::to_string(random()) + "_" + std::to_string(dateMillis);

    std::string out;
    out += "Date: " + DateHeader(dateMillis) + "\r\n";
    out += "From: <" + message.from + ">\r\n";
    out += "To: " + Join(message.to) + "\r\n";
    if (!message.cc.empty()) out += "Cc: " + Join(message.cc) + "\r\n";
    out += "Subject: " + EncodedWord(message.subject) + "\r\n";
    out += "X-Priority: 3\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(reinterpret_cast<const uint8_t*>(message.htmlBody.data()), message.htmlBody.size());
    for (const auto& a : message.attachments) {
        const std::string name = EncodedWord(a.name);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        out += Base64Lines(a.bytes.data(), a.bytes.size());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

SmtpResult SmtpClient::Send(const SmtpSettings& settings, const MailMessage& message) {
    SmtpResult result;
    std::string mime;
    try {
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        mime = ComposeMime(message, now);
    } catch (const HostError& e) {
        result.error = e.what();
        return result;
    }
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.error = "the mail client could not start";
        return result;
    }
    const bool implicit = settings.security == SmtpSecurity::ImplicitTls;
    const std::string url =
        std::string(implicit ? "smtps://" : "smtp://") + settings.host + ":" + std::to_string(settings.port);
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* recipients = nullptr;
    for (const auto& a : message.to)
        recipients = curl_slist_append(recipients, ("<" + a + ">").c_str());
    for (const auto& a : message.cc)
        recipients = curl_slist_append(recipients, ("<" + a + ">").c_str());
    const std::string from = "<" + message.from + ">";
    Reader reader{&mime};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Never anything in clear: STARTTLS must succeed before the login.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count()));
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.ok = true;
    } else {
        result.error = error[0] != '\0' ? error : curl_easy_strerror(code);
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
}

SmtpClient::~SmtpClient() {
    Wait();
}

bool SmtpClient::Busy() const {
    std::lock_guard<std::mutex> hold(lock_);
    return busy_;
}

void SmtpClient::Wait() {
    std::thread done;
    {
        std::lock_guard<std::mutex> hold(lock_);
        done = std::move(worker_);
    }
    if (done.joinable()) done.join();
}

void SmtpClient::SendAsync(const SmtpSettings& settings, const MailMessage& message, Completion done) {
    if (settings.host.empty()) throw HostError("the SMTP host is empty");
    ComposeMime(message, 0);  // refuses a message that cannot go out before anything starts
    std::thread finished;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (busy_) throw HostError("an asynchronous send is already in progress");
        busy_ = true;
        finished = std::move(worker_);
    }
    if (finished.joinable()) finished.join();
    std::lock_guard<std::mutex> hold(lock_);
    worker_ = std::thread([this, settings, message, done = std::move(done)] {
        const SmtpResult result = Send(settings, message);
        {
            std::lock_guard<std::mutex> h(lock_);
            busy_ = false;
        }
        if (done) done(result);
    });
}

}  // namespace host
