#pragma once
// A local game server for running and testing the game's online layer on one machine: the login
// road (version, session, SRP-6 challenge and proof, bulletins, server confirmation), game entry
// with the header cipher, heartbeats, reconnection, the role's data, and the cloud saves with the
// bucket they go to (a folder served over HTTP). It is not a production server: one process, its
// state in a few files of its folder, no rate limits, no TLS.
//
// What it checks, as a server must: an account logs in only from the device id its line names
// (the SRP password follows from that id and the shared password key); the game is entered only
// by the role the proof logged in; a reconnection is taken only for a role with a session of its
// own, and its cipher is keyed from that session; the bucket takes and gives objects only under
// the role's own prefix, with the upload or download token the server handed that role.
//
// Its folder holds accounts.txt (one "<id> <name> <device id>" a line), keys.txt (the secrets it
// shares with its clients, made at the first start), sessions.txt (the sessions of entered roles,
// so a restarted server takes their reconnections), slots.txt (the cloud save slots) and bucket/.
// Secrets and ids that make up passwords are never written to the log.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProtocolPeer.h"

namespace httplib {
class Server;
}

namespace gameserver {

/// One account of accounts.txt.
struct Account {
    int64_t id = 0;
    std::string name;
    std::string deviceId;
};

/// The secrets the server shares with its clients (keys.txt, and the game's online settings).
struct Keys {
    Bytes clientToServer;  // the header cipher's key of the client's frames (16 bytes)
    Bytes serverToClient;  // of the server's frames
    std::string sandHashKey;  // mixed into the login password (22 characters)
    std::string bindHashKey;  // appended to an account-bind password (23 characters)
    Bytes settingsKey, settingsIv;  // the game's settings-file cipher (16 bytes each)
    /// New random keys.
    static Keys Generate();
};

/// A "key=value" settings file: '#' starts a comment line, blank lines are skipped, spaces
/// around the key and the value are dropped. Throws std::runtime_error naming the line.
std::map<std::string, std::string> ReadSettingsFile(const std::filesystem::path& file);
/// Writes the lines whole (a temporary file renamed over the old one), readable by its owner
/// only (0600).
void WriteSettingsFile(const std::filesystem::path& file, const std::vector<std::string>& lines);
/// Reads accounts.txt; throws std::runtime_error naming the line of a fault.
std::vector<Account> ReadAccounts(const std::filesystem::path& file);

struct ServerOptions {
    std::filesystem::path dir = "gameserver";
    std::string host = "127.0.0.1";
    int port = 10007;      // 0: one the system picks
    int httpPort = 10008;  // 0: one the system picks
    /// Each log line, without its end.
    std::function<void(const std::string&)> log;
};

class GameServer {
public:
    /// The bucket the cloud saves go to.
    static constexpr const char* kBucket = "arcade-saves";
    /// The largest object the bucket takes.
    static constexpr size_t kMaxObject = 1 << 20;

    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Reads (or makes) the folder's files and binds both ports; throws std::runtime_error.
    void Start();
    /// Serves until Stop; the bucket is served on threads of its own meanwhile.
    void Run();
    /// Ends Run (from any thread or a signal handler's flag watcher).
    void Stop();

    int Port() const { return port_; }
    int HttpPort() const { return httpPort_; }
    /// "http://<host>:<port>/".
    std::string BucketEndpoint() const;
    const Keys& SharedKeys() const { return keys_; }

    /// The first account; one named "player" with a new device id is added when there is none.
    Account FirstAccount();
    /// The game's online settings for `account`, pointing at this server (0600).
    void WriteClientSettings(const std::filesystem::path& file, const Account& account) const;

private:
    struct Connection;
    struct Slot {
        int32_t operateId = 0;
        int64_t role = 0;
        std::string objKey, fname, saveTime, md5;
        int64_t gold = 0;
    };
    struct Session {
        Bytes value;
        std::string uploadToken, downloadToken;
    };
    struct PendingPut {
        int64_t role = 0;
        std::string objKey, fname, saveTime;
        int64_t gold = 0;
    };

    void Log(const std::string& line) const;
    void LoadState();
    void SaveSessionsLocked() const;
    void SaveSlotsLocked() const;
    void StartBucket();

    void Accept();
    void ReadFrom(Connection& c);
    void Handle(Connection& c, uint16_t opcode, const Bytes& body);
    void Reply(Connection& c, uint16_t opcode, const google::protobuf::Message& message);
    void Flush(Connection& c);
    void Drop(Connection& c, const std::string& why);

    const Account* FindAccount(const std::string& name) const;
    const Account* FindAccountById(int64_t id) const;
    std::filesystem::path ObjectPath(const std::string& objKey) const;
    /// The role whose token this is for the kind (1 download, 2 upload), or 0.
    int64_t RoleOfTokenLocked(const std::string& token, int32_t kind) const;

    ServerOptions options_;
    int port_ = 0, httpPort_ = 0;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    Keys keys_;
    std::vector<Account> accounts_;
    std::vector<std::unique_ptr<Connection>> connections_;
    int32_t nextConnection_ = 1;

    // Shared with the bucket's threads.
    mutable std::mutex lock_;
    std::map<int64_t, Session> sessions_;
    std::vector<Slot> slots_;
    std::map<int32_t, PendingPut> puts_;
    int32_t nextOperateId_ = 1;

    std::unique_ptr<httplib::Server> http_;
    std::thread httpThread_;
    std::atomic<bool> httpEnded_{false};  // the bucket's listener has returned
};

}  // namespace gameserver
