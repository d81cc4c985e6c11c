#include "cloud/LocalSdk.h"

#include <algorithm>

#include "cloud/ThirdPartyPlatform.h"
#include "core/Exception.h"
#include "core/JThread.h"
#include "host/Scene.h"
#include "host/WebClient.h"
#include "net/HashUtilities.h"
#include "online/Debug.h"

namespace online {

namespace {

constexpr int32_t kTimeoutMs = 60000;

bool NameChar(char16_t c, bool key) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           (key && ((c >= u'A' && c <= u'Z') || c == u'_'));
}

// A bucket name or one part of an object key: nothing a URL would read as more than a name.
bool SafeName(std::u16string_view part, bool key) {
    if (part.empty() || part == u"." || part == u"..") return false;
    return std::all_of(part.begin(), part.end(), [key](char16_t c) { return NameChar(c, key); });
}

// A token goes into a header: letters, digits and a few marks only.
bool SafeToken(const std::string& token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.' || c == '+' || c == '/' || c == '=';
    });
}

std::string JsonText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

}  // namespace

LocalSdk& LocalSdk::Instance() {
    static LocalSdk sdk;
    return sdk;
}

void LocalSdk::Configure(std::string account, std::string bucketEndpoint) {
    account_ = std::move(account);
    endpoint_ = std::move(bucketEndpoint);
    if (!endpoint_.empty()) ZandelData::Uploader = [](const ZandelData::Upload& up) { Instance().Upload(up); };
}

void LocalSdk::CallActivity(const char* method, const tfw::String& argument) {
    if (calls_.size() >= kMaxCalls) calls_.pop_front();
    calls_.push_back(Call{method, argument});
    if (std::string(method) == "_QZ_Logout") Post("QZ_Logout", "");
}

bool LocalSdk::BeginLogin() {
    if (account_.empty() || ThirdPartyPlatform::LoginAdress.IsNullOrEmpty()) return false;
    ThirdPartyPlatform::useSDKLogin = true;
    // The SDK's login result: the account is the session the login server is asked to verify.
    Post("AndroidLogin", "{\"state_code\":\"300\",\"data\":{\"validateInfo\":\"" + JsonText(account_) +
                             "\",\"channel_id\":\"1\",\"verifyId\":\"\",\"platformname\":\"wolm\"}}");
    return true;
}

void LocalSdk::Post(std::string method, std::string text) {
    std::lock_guard<std::mutex> hold(lock_);
    inbox_.emplace_back(std::move(method), std::move(text));
}

size_t LocalSdk::WaitingMessages() const {
    std::lock_guard<std::mutex> hold(lock_);
    return inbox_.size();
}

void LocalSdk::Pump(host::Scene& scene) {
    std::deque<std::pair<std::string, std::string>> messages;
    {
        std::lock_guard<std::mutex> hold(lock_);
        messages.swap(inbox_);
    }
    // No message is handled under the lock: a handler may call the SDK again.
    for (const auto& [method, text] : messages) {
        if (!scene.SendMessage("GlobalScripts", method, text))
            Debug::LogWarning(tfw::String::FromUtf8("[LocalSdk]: nobody takes the message " + method));
    }
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(),
                                  [](const std::unique_ptr<tfw::JThread>& w) {
                                      if (w->IsAlive()) return false;
                                      w->Join();
                                      return true;
                                  }),
                   workers_.end());
}

std::string LocalSdk::ObjectUrl(const tfw::String& bucket, const tfw::String& objKey) const {
    if (endpoint_.empty()) throw tfw::InvalidOperationException("no bucket is set");
    if (bucket.IsNull() || !SafeName(bucket.View(), false))
        throw tfw::FormatException("a bucket name no URL may carry");
    if (objKey.IsNullOrEmpty()) throw tfw::FormatException("an empty object key");
    std::u16string_view rest = objKey.View();
    while (!rest.empty()) {
        const size_t slash = rest.find(u'/');
        if (!SafeName(rest.substr(0, slash), true)) throw tfw::FormatException("an object key no URL may carry");
        rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    }
    return endpoint_ + bucket.ToUtf8() + "/" + objKey.ToUtf8();
}

void LocalSdk::Upload(const ZandelData::Upload& up) {
    const std::string result = std::to_string(up.operateId) + "|";
    std::string url;
    const std::string token = up.credentials.securityToken.IsNull() ? std::string() : up.credentials.securityToken.ToUtf8();
    try {
        url = ObjectUrl(up.bucketName, up.objKey);
        if (!SafeToken(token)) throw tfw::FormatException("an upload token no header may carry");
    } catch (const tfw::Exception& e) {
        Debug::LogWarning(tfw::String("[LocalSdk]: a cloud save is not uploaded: ") + e.Message());
        Post("QZ_SaveScordCallBack", "0|" + result);
        return;
    }
    Debug::RedactInLogs(tfw::String::FromUtf8(token));
    auto worker = std::make_unique<tfw::JThread>([this, url, token, data = up.data, result] {
        const host::WebCancelScope cancel(&stopping_);
        const host::WebReply reply =
            host::GetWebClient().SendWithHeaders(url, &data, {"Authorization: Bearer " + token}, 1024, kTimeoutMs);
        if (!reply.ok) {
            Debug::LogWarning(tfw::String::FromUtf8("[LocalSdk]: the cloud save's upload failed: " + reply.error));
            Post("QZ_SaveScordCallBack", "0|" + result);
            return;
        }
        const std::vector<uint8_t> md5 = Cryptography::HashUtilities::Digest(Cryptography::HashAlgorithm::Md5, data);
        Post("QZ_SaveScordCallBack", "1|" + result + Cryptography::HashUtilities::ArrayToString(md5).ToUtf8());
    });
    worker->Start();
    workers_.push_back(std::move(worker));
}

std::vector<uint8_t> LocalSdk::Download(const tfw::String& bucket, const tfw::String& objKey,
                                        const OssManager::OssStru& credentials) const {
    const std::string url = ObjectUrl(bucket, objKey);
    const std::string token = credentials.securityToken.IsNull() ? std::string() : credentials.securityToken.ToUtf8();
    if (!SafeToken(token)) throw tfw::FormatException("a download token no header may carry");
    Debug::RedactInLogs(tfw::String::FromUtf8(token));
    host::WebReply reply =
        host::GetWebClient().SendWithHeaders(url, nullptr, {"Authorization: Bearer " + token}, kMaxDownload, kTimeoutMs);
    if (!reply.ok) throw tfw::IOException(tfw::String::FromUtf8("the cloud save cannot be downloaded: " + reply.error));
    return std::move(reply.body);
}

void LocalSdk::JoinWorkers() {
    for (auto& w : workers_)
        w->Join();
    workers_.clear();
}

void LocalSdk::Stop() {
    stopping_ = true;
    JoinWorkers();
    stopping_ = false;
}

LocalSdk::~LocalSdk() {
    Stop();
}

void LocalSdk::ResetForTest() {
    Stop();
    std::lock_guard<std::mutex> hold(lock_);
    inbox_.clear();
    calls_.clear();
    account_.clear();
    endpoint_.clear();
    ZandelData::Uploader = nullptr;
}

}  // namespace online
