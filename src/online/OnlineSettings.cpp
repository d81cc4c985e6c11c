#include "online/OnlineSettings.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "cloud/CryptHelper.h"
#include "cloud/LocalSdk.h"
#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "net/GSNetManager.h"
#include "net/HashUtilities.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/Starter.h"

namespace online {

namespace {

// A settings file is a few hundred bytes.
constexpr size_t kMaxFile = 64 * 1024;

OnlineSettings::Values& Kept() {
    static OnlineSettings::Values values;
    return values;
}

std::string Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

std::optional<std::vector<uint8_t>> Key16(const std::string& text) {
    if (text.size() != 32) return std::nullopt;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < 32; i += 2) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            if (c >= '0' && c <= '9') {
                v = v * 16 + (c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v = v * 16 + (c - 'a' + 10);
            } else {
                return std::nullopt;
            }
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

bool Printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x21 || c == 0x7F) return false;
    return true;
}

// Stores one value; false when it is not one the key takes.
bool Take(OnlineSettings::Values& v, const std::string& key, const std::string& value) {
    auto key16 = [&](std::vector<uint8_t>& out) {
        auto k = Key16(value);
        if (k) out = std::move(*k);
        return k.has_value();
    };
    if (key == "login_host") {
        if (!Printable(value) || value.find_first_of("/:") != std::string::npos) return false;
        v.loginHost = value;
    } else if (key == "login_port") {
        if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int port = std::stoi(value);
        if (port < 1 || port > 65535) return false;
        v.loginPort = port;
    } else if (key == "account") {
        if (!Printable(value)) return false;
        v.account = value;
    } else if (key == "device_id") {
        // The login derives its password from characters 1 to 3 of the id.
        if (!Printable(value) || value.size() < 4) return false;
        v.deviceId = value;
    } else if (key == "server_decryption_key") {
        return key16(v.serverDecryptionKey);
    } else if (key == "server_encryption_key") {
        return key16(v.serverEncryptionKey);
    } else if (key == "settings_key") {
        return key16(v.settingsKey);
    } else if (key == "settings_iv") {
        return key16(v.settingsIv);
    } else if (key == "sand_hash_key") {
        if (!Printable(value)) return false;
        v.sandHashKey = value;
    } else if (key == "bind_hash_key") {
        if (!Printable(value)) return false;
        v.bindHashKey = value;
    } else if (key == "bucket_endpoint") {
        if (!Printable(value) || (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)) return false;
        v.bucketEndpoint = value.back() == '/' ? value : value + "/";
    } else if (key == "no_language_from") {
        std::string lower;
        for (char c : value) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (lower != "true" && lower != "false") return false;
        v.noLanguageFrom = lower == "true";
    } else {
        return false;
    }
    return true;
}

constexpr const char* kKeys[] = {"login_host",          "login_port",    "account",     "device_id",
                                 "server_decryption_key", "server_encryption_key", "sand_hash_key",
                                 "bind_hash_key",       "settings_key",  "settings_iv", "bucket_endpoint",
                                 "no_language_from"};

bool Known(const std::string& key) {
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

std::string EnvName(const std::string& key) {
    std::string name = "ARCADE_ONLINE_";
    for (char c : key)
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return name;
}

// Every secret as it may appear in a line: its text, and a key's digits in either case.
void Redact(const OnlineSettings::Values& v) {
    for (const std::string* text : {&v.deviceId, &v.sandHashKey, &v.bindHashKey})
        Debug::RedactInLogs(tfw::String::FromUtf8(*text));
    for (const auto* key : {&v.serverDecryptionKey, &v.serverEncryptionKey, &v.settingsKey, &v.settingsIv}) {
        if (key->empty()) continue;
        std::string hex = Cryptography::HashUtilities::ArrayToString(*key).ToUtf8();
        Debug::RedactInLogs(tfw::String::FromUtf8(hex));
        for (char& c : hex)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Debug::RedactInLogs(tfw::String::FromUtf8(hex));
    }
}

}  // namespace

OnlineSettings::Values OnlineSettings::Parse(std::string_view text, const EnvLookup& env,
                                             std::vector<std::string>& warnings) {
    Values v;
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    for (int number = 1; !rest.empty(); ++number) {
        const size_t end = rest.find('\n');
        const std::string line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(number);
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            warnings.push_back(where + " is not \"key=value\"");
            continue;
        }
        const std::string key = Trim(line.substr(0, eq));
        if (!Known(key)) {
            warnings.push_back(where + ": unknown key \"" + key + "\"");
        } else if (!Take(v, key, Trim(line.substr(eq + 1)))) {
            warnings.push_back(where + ": a bad value for " + key);
        }
    }
    if (env) {
        for (const char* key : kKeys) {
            const std::string name = EnvName(key);
            std::optional<std::string> value = env(name.c_str());
            if (value && !Take(v, key, Trim(*value))) warnings.push_back(name + " holds a bad value");
        }
    }
    return v;
}

void OnlineSettings::Load() {
    std::vector<std::string> warnings;
    std::string text;
    const tfw::String folder = GameDefines::persistentDataPath();
    if (!folder.IsNullOrEmpty()) {
        const std::filesystem::path file = folder.ToUtf8() + kFileName;
        try {
            if (host::ReadWholeFile(file, text, kMaxFile)) {
                struct stat st {};
                if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
                    warnings.push_back("the file can be read by other users (it holds secrets: chmod 600 it)");
            }
        } catch (const host::HostError& e) {
            warnings.push_back(std::string("the file cannot be read: ") + e.what());
            text.clear();
        }
    }
    Kept() = Parse(text, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    }, warnings);
    Redact(Kept());
    for (const std::string& w : warnings)
        Debug::LogWarning(tfw::String::FromUtf8("[OnlineSettings]: online.set: " + w));
    Apply(Kept());
}

void OnlineSettings::Apply(const Values& v) {
    // A setting that is not given leaves its user as it stands (its default is empty).
    if (!v.loginHost.empty()) {
        Starter::ServerAddress = tfw::String::FromUtf8(v.loginHost);
        Starter::ServerPort = v.loginPort;
    }
    if (!v.serverDecryptionKey.empty()) GameDefines::ServerDecryptionKey = v.serverDecryptionKey;
    if (!v.serverEncryptionKey.empty()) GameDefines::ServerEncryptionKey = v.serverEncryptionKey;
    if (!v.sandHashKey.empty()) GSNetManager::sandHashKey = tfw::String::FromUtf8(v.sandHashKey);
    if (!v.bindHashKey.empty()) GSNetManager::bindHashKey = tfw::String::FromUtf8(v.bindHashKey);
    if (!v.settingsKey.empty() && !v.settingsIv.empty()) {
        CryptHelper::Key = v.settingsKey;
        CryptHelper::IV = v.settingsIv;
    }
    if (!v.deviceId.empty()) {
        if (GSNetManager* net = Globals::Instance().MGSNetManager.get())
            net->SetUserMacDerivce(tfw::String::FromUtf8(v.deviceId));
    }
    LocalSdk::Instance().Configure(v.account, v.bucketEndpoint);
    if (v.noLanguageFrom) GameDefines::NoLanguageFrom = *v.noLanguageFrom;
}

const OnlineSettings::Values& OnlineSettings::Current() {
    return Kept();
}

void OnlineSettings::ResetForTest() {
    Kept() = Values{};
}

}  // namespace online
