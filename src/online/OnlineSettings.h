#pragma once
// The online layer's own settings: where the login server and the cloud saves' bucket are, the
// account this machine logs in with, and the secrets shared with the servers. They live in
// "online.set" beside the settings file (persistent data folder), one "key=value" a line ('#'
// starts a comment line), and each may be overridden for one run by the environment variable
// ARCADE_ONLINE_<KEY in capitals>. Nothing has a value built in: without a login host and an
// account the game never connects, and without the keys nothing is ciphered or stored
// encrypted.
//
// Keys: login_host, login_port, account, device_id, server_decryption_key,
// server_encryption_key (32 hexadecimal digits each), sand_hash_key, bind_hash_key,
// settings_key, settings_iv (32 hexadecimal digits each), bucket_endpoint, and
// no_language_from ("true" or "false": the title's language button hidden, or shown).
//
// The secrets (the keys, the device id the login password follows from) are registered with
// the logger's redaction when read; no line names a value. The file is the user's (the local
// game server writes it 0600); one that others may read is reported.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

class OnlineSettings {
public:
    OnlineSettings() = delete;

    static constexpr const char* kFileName = "/online.set";
    static constexpr int32_t kDefaultPort = 10007;

    struct Values {
        std::string loginHost;
        int32_t loginPort = kDefaultPort;
        std::string account;
        std::string deviceId;
        std::vector<uint8_t> serverDecryptionKey, serverEncryptionKey;
        std::string sandHashKey, bindHashKey;
        std::vector<uint8_t> settingsKey, settingsIv;
        /// "http://host:port/" or "https://...", always ending in "/"; empty: no bucket.
        std::string bucketEndpoint;
        /// The title's language button hidden (true) or shown; none: as the game has it.
        std::optional<bool> noLanguageFrom;

        /// A login server and an account: the game logs in at start.
        bool LoginConfigured() const { return !loginHost.empty() && !account.empty(); }
    };
    using EnvLookup = std::function<std::optional<std::string>(const char*)>;

    /// The settings of a file's text and the environment. A bad line or value is left out with a
    /// warning naming the line or the variable (never the value); the rest stands.
    static Values Parse(std::string_view text, const EnvLookup& env, std::vector<std::string>& warnings);

    /// Reads the file of the persistent data folder (none is no fault) and the process's
    /// environment, keeps the result as Current, applies it and logs the warnings.
    static void Load();
    /// Hands the values to their users: the server choice, the header cipher, the login's
    /// password keys, the settings file's cipher, the device id, the bucket and the title's
    /// language button.
    static void Apply(const Values& values);
    static const Values& Current();
    /// Back to no settings (tests).
    static void ResetForTest();
};

}  // namespace online
