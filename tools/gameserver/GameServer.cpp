/*
 * Runs a login and game server over TCP and, beside it, an HTTP bucket that stores the game's
 * cloud saves. Start loads the state files and opens both listeners; Run then polls the sockets on
 * one thread, where ReadFrom cuts the bytes into frames, Handle acts on the opcode and Reply
 * queues the answer. A connection climbs from a verified session through challenge, proof and
 * server confirmation to game entry, after which the frame headers are ciphered. A cloud save
 * needs tokens from the game connection, a permitted upload, the HTTP transfer and a closing
 * notice that makes it a slot. The bucket answers on other threads, so sessions, slots and pending
 * uploads are guarded by lock_.
 */
#include "GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <httplib.h>

#include "wy.pb.h"

namespace gameserver {

namespace {

// Values of the replies' errorCode field. Below, a refused session or challenge gets
// kInvalidAccount, a refused proof kLoginFailed, an upload that was not kept kUnknown, and a
// request out of turn kInvalidParameter.
constexpr int32_t kSuccess = 10000;
constexpr int32_t kUnknown = 10001;
constexpr int32_t kInvalidParameter = 10002;
constexpr int32_t kLoginFailed = 10003;
constexpr int32_t kInvalidAccount = 10004;
// A received frame: its header and a body of at most this many bytes (an empty body is a request
// without fields).
constexpr uint32_t kMaxBody = 102400;

std::runtime_error Fault(const std::string& what) {
    return std::runtime_error(what);
}

// Strips spaces, tabs and carriage returns, so files with "\r\n" line ends read the same as those
// with "\n". Text of nothing else becomes empty.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Doubles as the overflow guard for the std::stoi and std::stoll calls that follow it: 9 digits
// fit in 32 bits, 15 and 18 digits in 64. Signs and the empty string are refused.
bool AllDigits(const std::string& s, size_t most) {
    return !s.empty() && s.size() <= most && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Comparisons of secrets take the same time whatever the bytes.
bool SameSecret(const std::string& a, const std::string& b) {
    // Only the contents are hidden by the timing, not the length. The loop gathers all differences
    // in one byte and must not leave early, or the time taken would tell how many leading bytes
    // agree.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The first nine digits of a device id: the account name of a login without the publisher's SDK.
std::string DeviceDigits(const std::string& deviceId) {
    // Digits are collected across the whole id, skipping other characters: "ab12-cd34" gives
    // "1234". An id without any digit falls back to a fixed name.
    std::string digits;
    for (char c : deviceId) {
        if (digits.size() >= 9) break;
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits.empty() ? "188888" : digits;
}

// Each random byte picks one of the 62 letters and digits, so count is the length of the text. The
// result holds no space, "=" or "#" and can stand as a value in a settings file.
std::string RandomText(size_t count) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (uint8_t b : RandomBytes(count))
        out.push_back(kAlphabet[b % 62]);
    return out;
}

// Throws when the file cannot be opened; an empty file gives an empty string.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Fault("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes to a temporary name beside the target and renames it over the old file, so a reader finds
// either the old contents or the whole new ones. The temporary file has to stay in the same
// folder, because a rename cannot cross file systems. It is removed again on a failure.
void WriteWholeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw Fault("cannot write " + temp.string() + ": " + std::strerror(errno));
    // A file left by an older run keeps its mode: this one is for its owner only.
    ::fchmod(fd, 0600);
    // A single write may take only part of the bytes, so the loop goes on from where the last one
    // ended.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            throw Fault("cannot write " + temp.string() + ": " + why);
        }
        done += static_cast<size_t>(n);
    }
    // The data is forced to disk before the rename; otherwise a crash could leave the new name on
    // a file whose contents were never stored.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw Fault("cannot replace " + file.string() + ": " + std::strerror(errno));
    }
}

// Splits at "\n" without making an extra empty line for the last line end: "a\nb\n" gives two
// lines. A "\r" stays in the line for Trim to remove.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Reads a 16-byte key. A missing name, text that is not hexadecimal and a wrong length all end in
// the same fault, so a damaged keys file stops the start instead of giving a short key.
Bytes HexKey(const std::map<std::string, std::string>& values, const std::string& name,
             const std::filesystem::path& file) {
    auto it = values.find(name);
    std::optional<Bytes> key = it == values.end() ? std::nullopt : FromHex(it->second);
    if (!key || key->size() != 16) throw Fault(file.string() + ": " + name + " is not 32 hexadecimal digits");
    return *key;
}

std::string TextKey(const std::map<std::string, std::string>& values, const std::string& name,
                    const std::filesystem::path& file) {
    auto it = values.find(name);
    if (it == values.end() || it->second.empty()) throw Fault(file.string() + ": " + name + " is missing");
    return it->second;
}

// A message of another type than T makes the reference cast throw std::bad_cast, which ReadFrom
// catches and answers by dropping the connection. The reference lives only as long as the shared
// pointer's message.
template <class T>
const T& As(const std::shared_ptr<google::protobuf::Message>& m) {
    return dynamic_cast<const T&>(*m);
}

// The role is made from the account alone: role and account share one id, which is why Handle
// compares role ids with account->id. The time is in whole seconds since 1970.
void FillRole(wy::Player_Role& role, const Account& account) {
    role.set_roleid(account.id);
    role.set_rolename(account.name);
    role.set_roleavatar("a1");
    role.set_rolegender(0);
    role.set_currtime(static_cast<int64_t>(std::time(nullptr)));
}

}  // namespace

// Connections -----------------------------------------------------------------------------------

struct GameServer::Connection {
    // The descriptor is owned by the connection list's loops, not by this struct: there is no
    // destructor, so whoever erases a Connection must close fd first.
    int fd = -1;
    int32_t id = 0;
    Bytes inbox, outbox;
    // True while the header of an unfinished frame has been taken and deciphered but its body is
    // still arriving. It keeps a later read from deciphering the same header again.
    bool headerDone = false;
    std::array<uint8_t, 6> header{};
    // Length of the current frame with its 6 header bytes included, so 6 means an empty body.
    uint32_t total = 0;
    // Null until the game is entered or a session is taken up again; while null, headers travel in
    // clear in both directions.
    std::unique_ptr<HeaderCipher> cipher;
    // Set by Drop. The connection stays in the list, descriptor open, until Run sweeps it out.
    bool dead = false;
    // How far the login got on this connection.
    int64_t account = 0;  // the account of a verified session
    // Present only between a granted challenge and the proof that answers it.
    std::unique_ptr<SrpServer> srp;
    Bytes session;  // the proof's session value
    // The steps of the login in order. confirmed requires proved, and inGame requires confirmed,
    // unless a reconnection sets all three at once. roleSent limits the push of role and wealth to
    // one per connection.
    bool proved = false, confirmed = false, inGame = false, roleSent = false;
    int64_t role = 0;
};

// Files -----------------------------------------------------------------------------------------

Keys Keys::Generate() {
    Keys k;
    k.clientToServer = RandomBytes(16);
    k.serverToClient = RandomBytes(16);
    k.sandHashKey = RandomText(22);
    k.bindHashKey = RandomText(23);
    k.settingsKey = RandomBytes(16);
    k.settingsIv = RandomBytes(16);
    return k;
}

// Reads "key=value" lines, skipping blank ones and those starting with "#". The split is at the
// first "=", so "a = b=c" gives "a" the value "b=c". A value may be empty, a key may not, and of
// two lines with the same key the later one wins.
std::map<std::string, std::string> ReadSettingsFile(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    int number = 0;
    for (const std::string& raw : Lines(ReadWhole(file))) {
        // Counted before the skips, so the number in a fault is the line's place in the file,
        // comments included.
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)).empty())
            throw Fault(file.string() + ":" + std::to_string(number) + ": not \"key=value\"");
        values[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return values;
}

void WriteSettingsFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    // A bare file name has no parent, and there is then no folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    WriteWholeAtomically(file, text);
}

// Each line is split at white space, so neither a name nor a device id can hold a blank. Ids and
// names must be unique within the file, since accounts are looked up by either.
std::vector<Account> ReadAccounts(const std::filesystem::path& file) {
    std::vector<Account> out;
    int number = 0;
    for (const std::string& raw : Lines(ReadWhole(file))) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string id, name, device, more;
        in >> id >> name >> device >> more;
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        // The fourth word is read only to notice surplus text; an empty third word means that the
        // line is too short.
        if (device.empty() || !more.empty()) throw Fault(where + "not \"<id> <name> <device id>\"");
        if (!AllDigits(id, 15)) throw Fault(where + "the id is not a number");
        if (device.size() < 4) throw Fault(where + "a device id has 4 characters or more");
        Account a{std::stoll(id), name, device};
        for (const Account& b : out) {
            if (b.id == a.id || b.name == a.name) throw Fault(where + "the id or the name is taken");
        }
        out.push_back(std::move(a));
    }
    return out;
}

// The server ------------------------------------------------------------------------------------

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {}

// Ends the bucket thread before anything it uses goes away, then closes what is still open. Run
// must have returned before this, since its loop uses the same sockets. Connections are left here
// only if Run never ended normally; otherwise it has closed them and cleared the list.
GameServer::~GameServer() {
    Stop();
    if (httpThread_.joinable()) {
        // A stop before the listener runs is lost, and it would then wait in accept for good.
        while (!http_->is_running() && !httpEnded_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http_->stop();
        httpThread_.join();
    }
    for (auto& c : connections_)
        if (c->fd >= 0) ::close(c->fd);
    // The descriptors are reset to -1, the value that both this loop and Stop take as "not open".
    for (int* fd : {&listen_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// The hook is called from the polling thread and from the bucket's HTTP threads, and in one case
// (the list of cloud saves) with lock_ held. It must therefore bear calls from several threads and
// must not call back into anything that takes lock_.
void GameServer::Log(const std::string& line) const {
    if (options_.log) options_.log(line);
}

// Valid only after StartBucket, which finds out the port when the options leave it at 0.
std::string GameServer::BucketEndpoint() const {
    return "http://" + options_.host + ":" + std::to_string(httpPort_) + "/";
}

// Brings back the accounts, keys, sessions and slots of an earlier run. Missing files are no
// error: without a keys file new keys are made and written at once, so the next start uses the
// same ones. A malformed line in any file throws and stops the start.
void GameServer::LoadState() {
    const std::filesystem::path& dir = options_.dir;
    std::filesystem::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
    if (std::filesystem::exists(dir / "accounts.txt")) accounts_ = ReadAccounts(dir / "accounts.txt");
    const std::filesystem::path keysFile = dir / "keys.txt";
    if (!std::filesystem::exists(keysFile)) {
        keys_ = Keys::Generate();
        WriteSettingsFile(keysFile, {"# The secrets arcade-gameserver shares with the games that use it.",
                                     "server_decryption_key=" + ToHex(keys_.clientToServer),
                                     "server_encryption_key=" + ToHex(keys_.serverToClient),
                                     "sand_hash_key=" + keys_.sandHashKey, "bind_hash_key=" + keys_.bindHashKey,
                                     "settings_key=" + ToHex(keys_.settingsKey),
                                     "settings_iv=" + ToHex(keys_.settingsIv)});
        Log("made new keys in " + keysFile.string());
    } else {
        // The names read here must match those written above, letter for letter; a key renamed in
        // one place only makes the next start fail.
        const auto values = ReadSettingsFile(keysFile);
        keys_.clientToServer = HexKey(values, "server_decryption_key", keysFile);
        keys_.serverToClient = HexKey(values, "server_encryption_key", keysFile);
        keys_.sandHashKey = TextKey(values, "sand_hash_key", keysFile);
        keys_.bindHashKey = TextKey(values, "bind_hash_key", keysFile);
        keys_.settingsKey = HexKey(values, "settings_key", keysFile);
        keys_.settingsIv = HexKey(values, "settings_iv", keysFile);
    }
    std::lock_guard<std::mutex> hold(lock_);
    if (std::filesystem::exists(dir / "sessions.txt")) {
        int number = 0;
        for (const std::string& raw : Lines(ReadWhole(dir / "sessions.txt"))) {
            ++number;
            std::istringstream in(raw);
            std::string role, value, up, down;
            if (!(in >> role >> value >> up >> down) || !AllDigits(role, 15) || !FromHex(value))
                throw Fault((dir / "sessions.txt").string() + ":" + std::to_string(number) + ": a bad session line");
            // SaveSessionsLocked writes "-" for a token not yet given, because an empty word would
            // vanish when the line is split at blanks. Here "-" turns back into an empty token.
            Session s{*FromHex(value), up == "-" ? "" : up, down == "-" ? "" : down};
            sessions_[std::stoll(role)] = std::move(s);
        }
    }
    if (std::filesystem::exists(dir / "slots.txt")) {
        int number = 0;
        for (const std::string& raw : Lines(ReadWhole(dir / "slots.txt"))) {
            ++number;
            std::istringstream in(raw);
            std::string op, role, key, gold, md5, fname, time;
            in >> op >> role >> key >> gold >> md5 >> fname >> time;
            // The file name and save time are free text from the game and may hold blanks, so they
            // are stored as hexadecimal to remain one word each.
            const auto name = FromHex(fname), when = FromHex(time);
            if (!AllDigits(op, 9) || !AllDigits(role, 15) || !AllDigits(gold, 18) || !name || !when)
                throw Fault((dir / "slots.txt").string() + ":" + std::to_string(number) + ": a bad slot line");
            Slot s;
            s.operateId = std::stoi(op);
            s.role = std::stoll(role);
            s.objKey = key;
            s.gold = std::stoll(gold);
            s.md5 = md5;
            s.fname.assign(name->begin(), name->end());
            s.saveTime.assign(when->begin(), when->end());
            // Keeps new operation ids above the stored ones: with slots 3 and 7 on file the next
            // upload gets at least 8, so an id does not come to mean two slots.
            nextOperateId_ = std::max(nextOperateId_, s.operateId + 1);
            slots_.push_back(std::move(s));
        }
    }
}

// The caller must hold lock_. The whole file is rewritten on each change, with one line for a
// role: id, session value in hexadecimal, upload token, download token.
void GameServer::SaveSessionsLocked() const {
    std::vector<std::string> lines;
    for (const auto& [role, s] : sessions_)
        lines.push_back(std::to_string(role) + " " + ToHex(s.value) + " " +
                        (s.uploadToken.empty() ? "-" : s.uploadToken) + " " +
                        (s.downloadToken.empty() ? "-" : s.downloadToken));
    WriteSettingsFile(options_.dir / "sessions.txt", lines);
}

// The caller must hold lock_. The order of the lines matters, because it is the order of slots_
// after the next start, and the wealth push takes a role's gold from its last slot.
void GameServer::SaveSlotsLocked() const {
    std::vector<std::string> lines;
    for (const Slot& s : slots_)
        lines.push_back(std::to_string(s.operateId) + " " + std::to_string(s.role) + " " + s.objKey + " " +
                        std::to_string(s.gold) + " " + (s.md5.empty() ? "-" : s.md5) + " " +
                        ToHex(Bytes(s.fname.begin(), s.fname.end())) + " " +
                        ToHex(Bytes(s.saveTime.begin(), s.saveTime.end())));
    WriteSettingsFile(options_.dir / "slots.txt", lines);
}

// Returns the first account, making one with a random device id when there is none. Start has to
// come first: before LoadState has filled accounts_ the list is empty, and an existing accounts
// file would be replaced.
Account GameServer::FirstAccount() {
    if (accounts_.empty()) {
        accounts_.push_back(Account{1001, "player", ToHex(RandomBytes(16))});
        WriteSettingsFile(options_.dir / "accounts.txt",
                          {"# One account a line: <id> <name> <device id>. The device id and the shared",
                           "# password key make the login's password: keep this file to yourself.",
                           std::to_string(accounts_[0].id) + " " + accounts_[0].name + " " + accounts_[0].deviceId});
        Log("made the account " + accounts_[0].name);
    }
    return accounts_.front();
}

// Writes all that one game needs to reach this server and log in, secrets included. It has to
// follow Start, because the real ports and the keys are known only then.
void GameServer::WriteClientSettings(const std::filesystem::path& file, const Account& account) const {
    WriteSettingsFile(file, {"# The game's online settings, written by arcade-gameserver for its account.",
                             "login_host=" + options_.host, "login_port=" + std::to_string(port_),
                             "account=" + account.name, "device_id=" + account.deviceId,
                             "server_decryption_key=" + ToHex(keys_.clientToServer),
                             "server_encryption_key=" + ToHex(keys_.serverToClient),
                             "sand_hash_key=" + keys_.sandHashKey, "bind_hash_key=" + keys_.bindHashKey,
                             "settings_key=" + ToHex(keys_.settingsKey), "settings_iv=" + ToHex(keys_.settingsIv),
                             "bucket_endpoint=" + BucketEndpoint()});
}

// Loads the state, opens the game's listener, then starts the bucket. Any failure throws; the
// descriptors already stored in the members are closed by the destructor.
void GameServer::Start() {
    LoadState();
    // Run drains this pipe until a read fails, which works only because the pipe is non-blocking.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw Fault("no pipe");
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw Fault("no socket");
    int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, options_.host.c_str(), &addr.sin_addr) != 1)
        throw Fault("not an IPv4 address: " + options_.host);
    addr.sin_port = htons(static_cast<uint16_t>(options_.port));
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0)
        throw Fault("cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " +
                    std::strerror(errno));
    // With port 0 the system picks a free port, so the real one is read back from the socket for
    // the client settings.
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    StartBucket();
}

// The flag is set before the byte is written, so the loop finds it when it wakes. Without the
// byte, Run would notice only after its poll ends, up to a second later.
void GameServer::Stop() {
    stop_ = true;
    if (wake_[1] >= 0) {
        char c = 0;
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    }
}

// Serves until stop_ is set. Each round polls, accepts, reads and writes, and removes the dead
// connections only at the end, so the indices of the polled list and of connections_ stay in step.
void GameServer::Run() {
    while (!stop_) {
        // Slots 0 and 1 are the listener and the wake pipe, so connection i is found at i + 2.
        std::vector<pollfd> fds = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const auto& c : connections_)
            fds.push_back({c->fd, static_cast<short>(POLLIN | (c->outbox.empty() ? 0 : POLLOUT)), 0});
        if (::poll(fds.data(), fds.size(), 1000) < 0) {
            if (errno == EINTR) continue;
            throw Fault(std::string("poll: ") + std::strerror(errno));
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (stop_) break;
        if (fds[0].revents & POLLIN) Accept();
        // New connections come after the ones polled.
        const size_t polled = fds.size() - 2;
        for (size_t i = 0; i < polled && i < connections_.size(); ++i) {
            Connection& c = *connections_[i];
            const short ev = fds[i + 2].revents;
            // Hang-ups and errors go through the read as well, where recv reports the end or the
            // reason.
            if (ev & (POLLIN | POLLHUP | POLLERR)) ReadFrom(c);
            if (!c.dead && (ev & POLLOUT)) Flush(c);
        }
        for (auto it = connections_.begin(); it != connections_.end();) {
            if ((*it)->dead) {
                ::close((*it)->fd);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& c : connections_) {
        ::shutdown(c->fd, SHUT_RDWR);
        ::close(c->fd);
    }
    connections_.clear();
    Log("stopped");
}

// The accepted socket is non-blocking, so one slow game cannot hold up the others in the single
// loop. TCP_NODELAY sends the small replies without waiting to gather more.
void GameServer::Accept() {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->id = nextConnection_++;
    Log("connection " + std::to_string(c->id) + " opened");
    connections_.push_back(std::move(c));
}

// Only marks the connection; the descriptor stays open until the sweep in Run. Callers further up
// the stack may therefore go on using c after a drop. Later calls do nothing, so the first reason
// is the one logged.
void GameServer::Drop(Connection& c, const std::string& why) {
    if (c.dead) return;
    c.dead = true;
    Log("connection " + std::to_string(c.id) + " closed (" + why + ")");
}

// Takes up to 65536 bytes from the socket and handles every whole frame now in the inbox. An
// unfinished frame stays there for the next call, and unread bytes make poll report the socket
// again.
void GameServer::ReadFrom(Connection& c) {
    uint8_t buffer[65536];
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n == 0) return Drop(c, "by the game");
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        return Drop(c, std::strerror(errno));
    }
    c.inbox.insert(c.inbox.end(), buffer, buffer + n);
    // Frames are deciphered one at a time and not in advance, because a handler may switch the
    // cipher on. A frame that follows a game entry in the same read must already be read with it.
    // The loop also ends when a handler drops the connection.
    while (!c.dead) {
        if (!c.headerDone) {
            if (c.inbox.size() < 6) return;
            // Each header is deciphered once, where its frame starts.
            std::copy(c.inbox.begin(), c.inbox.begin() + 6, c.header.begin());
            // Only the first 4 of the 6 header bytes are ciphered; the other two and the body are
            // used as they came.
            if (c.cipher) c.cipher->fromClient.Apply(c.header.data(), 4);
            c.total = ReadHeader(c.header).total;
            // Checked before any body is awaited. The range is 6 to 102406; a smaller total would
            // make the body's range below run backwards, and a larger one could make the inbox
            // grow without bound.
            if (c.total < 6 || c.total > kMaxBody + 6) return Drop(c, "a frame length out of range");
            c.headerDone = true;
        }
        if (c.inbox.size() < c.total) return;
        const uint16_t opcode = ReadHeader(c.header).opcode;
        const Bytes body(c.inbox.begin() + 6, c.inbox.begin() + c.total);
        c.inbox.erase(c.inbox.begin(), c.inbox.begin() + c.total);
        c.headerDone = false;
        // A handler's exception costs only the connection that caused it; uncaught, it would end
        // Run for all of them.
        try {
            Handle(c, opcode, body);
        } catch (const std::exception& e) {
            Drop(c, std::string("a fault: ") + e.what());
        }
    }
}

// Frames the message, with a ciphered header once the connection has a cipher, appends it behind
// earlier output and tries to send at once. What the socket does not take is sent later from Run.
void GameServer::Reply(Connection& c, uint16_t opcode, const google::protobuf::Message& message) {
    const Bytes frame = Frame(opcode, Serialize(message), c.cipher ? &c.cipher->toClient : nullptr);
    c.outbox.insert(c.outbox.end(), frame.begin(), frame.end());
    Flush(c);
}

// Sends until the outbox is empty or the socket is full. The unsent rest stays at the front, so
// the bytes keep their order across calls.
void GameServer::Flush(Connection& c) {
    while (!c.outbox.empty() && !c.dead) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error code; without it the SIGPIPE
        // signal would by default end the process.
        const ssize_t n = ::send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
            return Drop(c, std::strerror(errno));
        }
        c.outbox.erase(c.outbox.begin(), c.outbox.begin() + n);
    }
}

// The pointer leads into accounts_ and is void once that list grows. Null means no such account.
const Account* GameServer::FindAccount(const std::string& name) const {
    for (const Account& a : accounts_)
        if (a.name == name) return &a;
    return nullptr;
}

const Account* GameServer::FindAccountById(int64_t id) const {
    for (const Account& a : accounts_)
        if (a.id == id) return &a;
    return nullptr;
}

// Maps a key such as "1001/1700000000" to a file below the bucket's folder. It checks nothing
// itself, so a caller has to build the key from a role number and a name made of digits.
std::filesystem::path GameServer::ObjectPath(const std::string& objKey) const {
    return options_.dir / "bucket" / kBucket / objKey;
}

// The caller must hold lock_. Kind 2 compares with the upload tokens, any other kind with the
// download tokens. The result 0 means that no role has this token.
int64_t GameServer::RoleOfTokenLocked(const std::string& token, int32_t kind) const {
    // Sessions that were never given tokens hold empty ones, so an empty token would match the
    // first of them without this test.
    if (token.empty()) return 0;
    for (const auto& [role, s] : sessions_) {
        if (SameSecret(token, kind == 2 ? s.uploadToken : s.downloadToken)) return role;
    }
    return 0;
}

// The road --------------------------------------------------------------------------------------

void GameServer::Handle(Connection& c, uint16_t opcode, const Bytes& body) {
    const std::string who = "connection " + std::to_string(c.id);
    // A request that cannot be read gets no answer, and the connection stays open.
    std::shared_ptr<google::protobuf::Message> request = ParseRequest(opcode, body);
    if (!request) {
        Log(who + ": opcode " + std::to_string(opcode) + " has no request this server reads; ignored");
        return;
    }
    // Null until this connection has verified a session, since c.account starts at 0. The login
    // cases test for that; after the gate between the two switches it is certain to be set.
    const Account* account = FindAccountById(c.account);
    switch (opcode) {
        case 24582: {
            wy::LS2C_Channel_And_Version_Res r;
            r.set_errorcode(kSuccess);
            Reply(c, opcode, r);
            Log(who + ": version " + As<wy::C2LS_Channel_And_Version_Req>(request).versionnum() + " taken");
            return;
        }
        case 24583: {
            const auto& q = As<wy::C2LS_Verify_Session_Req>(request);
            // The SDK's session names the account; without it the device id alone does.
            const Account* found = nullptr;
            if (!q.sessionid().empty()) {
                found = FindAccount(q.sessionid());
            } else {
                for (const Account& a : accounts_)
                    if (SameSecret(a.deviceId, q.deviceuniqueid())) found = &a;
            }
            wy::LS2C_Verify_Session_Res r;
            r.set_sessionid(q.sessionid());
            // The device id is compared in both ways of logging in, so naming an account through
            // the session id is not enough without its device.
            if (!found || !SameSecret(found->deviceId, q.deviceuniqueid())) {
                r.set_errorcode(kInvalidAccount);
                Reply(c, opcode, r);
                Log(who + ": session refused (no such account on this device)");
                return;
            }
            c.account = found->id;
            r.set_errorcode(kSuccess);
            r.set_cuid(found->name);
            r.set_bindflag(1);
            Reply(c, opcode, r);
            Log(who + ": session of " + found->name);
            return;
        }
        case 24577: {
            const auto& q = As<wy::C2LS_Login_Challenge_Req>(request);
            wy::LS2C_Login_Challenge_Res r;
            // Testing account first also covers the connection without a verified session: named
            // is then false, and the device comparison that follows is skipped instead of reading
            // through null. Besides the account's name, the digits of its device id are taken as a
            // name.
            const bool named =
                account && (q.accountname() == account->name || q.accountname() == DeviceDigits(account->deviceId));
            if (!named || !SameSecret(account->deviceId, q.deviceuniqueid())) {
                // An earlier challenge is withdrawn too, so a proof sent after this refusal finds
                // nothing to answer.
                c.srp.reset();
                r.set_errorcode(kInvalidAccount);
                Reply(c, opcode, r);
                Log(who + ": challenge refused");
                return;
            }
            // The verifier comes from the account's own device id, never from the request's.
            c.srp = std::make_unique<SrpServer>(LoginPassword(account->deviceId, keys_.sandHashKey));
            r.set_errorcode(kSuccess);
            const Bytes salt = c.srp->Salt(), b = c.srp->PublicB();
            r.set_salt(std::string(salt.begin(), salt.end()));
            r.set_b(std::string(b.begin(), b.end()));
            Reply(c, opcode, r);
            Log(who + ": challenge for " + account->name);
            return;
        }
        case 24578: {
            const auto& q = As<wy::C2LS_Login_Proof_Req>(request);
            wy::LS2C_Login_Proof_Res r;
            std::optional<SrpServer::Proof> proof;
            // Without a preceding challenge the proof stays empty and is refused like a wrong one.
            if (c.srp && account) proof = c.srp->Verify({q.a().begin(), q.a().end()}, {q.m1().begin(), q.m1().end()});
            // A challenge serves for one proof, right or wrong; a new try has to ask for a new
            // challenge.
            c.srp.reset();
            if (!proof) {
                r.set_errorcode(kLoginFailed);
                Reply(c, opcode, r);
                Log(who + ": proof refused");
                return;
            }
            c.session = proof->session;
            c.proved = true;
            r.set_errorcode(kSuccess);
            // In SRP this value shows the client that the server knows the verifier as well.
            r.set_m2(std::string(proof->m2.begin(), proof->m2.end()));
            r.set_accountid(account->id);
            r.set_playername(account->name);
            r.set_playerdegree(1);
            r.set_playeravatar("a1");
            Reply(c, opcode, r);
            // The bulletins follow the proof: none today.
            wy::LS2C_Login_Game_Notify_Res notices;
            notices.set_errorcode(kSuccess);
            Reply(c, 24584, notices);
            Log(who + ": " + account->name + " logged in");
            return;
        }
        case 24579: {
            const auto& q = As<wy::C2LS_Confirm_Server_Req>(request);
            wy::LS2C_Confirm_Server_Res r;
            r.set_serverid(q.serverid());
            r.set_versionnum("1.0.0");
            const bool ok = c.proved && account && q.accountid() == account->id;
            // Assigned in either case, so a refused confirmation also takes back an earlier one on
            // this connection.
            c.confirmed = ok;
            r.set_errorcode(ok ? kSuccess : kInvalidParameter);
            Reply(c, opcode, r);
            Log(who + (ok ? ": server confirmed" : ": server confirmation refused"));
            return;
        }
        case 4098: {
            const auto& q = As<wy::C2GS_Enter_Game_Req>(request);
            wy::GS2C_Enter_Game_Res r;
            if (!c.confirmed || !account || q.roleid() != account->id) {
                r.set_errorcode(kInvalidParameter);
                Reply(c, opcode, r);
                Log(who + ": game entry refused");
                return;
            }
            r.set_errorcode(kSuccess);
            r.set_isfirst(false);
            FillRole(*r.mutable_playerrole(), *account);
            Reply(c, opcode, r);
            c.inGame = true;
            c.role = account->id;
            {
                // The session value is stored on disk so that the role can reconnect later, even
                // after a restart of the server. Only value is replaced; the bucket tokens of an
                // older session stay until new ones are asked for.
                std::lock_guard<std::mutex> hold(lock_);
                sessions_[c.role].value = c.session;
                SaveSessionsLocked();
            }
            // The reply went in clear; everything after it is ciphered both ways.
            c.cipher = std::make_unique<HeaderCipher>(c.session, keys_.clientToServer, keys_.serverToClient);
            Log(who + ": role " + std::to_string(c.role) + " entered the game");
            return;
        }
        case 4102: {
            const auto& q = As<wy::C2GS_Reconnection_Req>(request);
            wy::GS2C_Reconnection_Res r;
            Bytes session;
            {
                // The value is copied out, so lock_ is free again before the reply is sent.
                std::lock_guard<std::mutex> hold(lock_);
                auto s = sessions_.find(q.roleid());
                if (s != sessions_.end()) session = s->second.value;
            }
            // Looked up by the requested role, because a new connection has verified no account
            // and account is usually null here.
            const Account* role = FindAccountById(q.roleid());
            if (session.empty() || !role) {
                r.set_errorcode(kInvalidParameter);
                Reply(c, opcode, r);
                Log(who + ": reconnection refused (no session of that role)");
                return;
            }
            r.set_errorcode(kSuccess);
            Reply(c, opcode, r);
            c.account = role->id;
            c.session = session;
            // Stands in for the whole login. roleSent stays false on a new connection, so the
            // first request for bucket keys pushes role and wealth again.
            c.proved = c.confirmed = c.inGame = true;
            c.role = role->id;
            // A peer without the session cannot speak the cipher that follows.
            c.cipher = std::make_unique<HeaderCipher>(session, keys_.clientToServer, keys_.serverToClient);
            Log(who + ": role " + std::to_string(c.role) + " reconnected");
            return;
        }
        case 4103: {
            wy::GS2C_Heartbeat_Res r;
            // Before game entry a heartbeat is answered with an error and does not close the
            // connection.
            r.set_errorcode(c.inGame ? kSuccess : kInvalidParameter);
            Reply(c, opcode, r);
            if (c.inGame) Log(who + ": heartbeat of role " + std::to_string(c.role));
            return;
        }
        default:
            // Opcodes not handled above go on to the gate and the second switch, which serves only
            // roles in the game.
            break;
    }
    if (!c.inGame || !account) {
        // Everything else belongs to a role in the game: answered with a refusal.
        auto reply = NewMessage(ServerOpcodes().at(opcode).response);
        reply->GetReflection()->SetInt32(reply.get(), reply->GetDescriptor()->FindFieldByName("errorCode"),
                                         kInvalidParameter);
        Reply(c, opcode, *reply);
        Log(who + ": opcode " + std::to_string(opcode) + " refused outside the game");
        return;
    }
    switch (opcode) {
        case 8196: {
            wy::GS2C_OSS_Get_Bucket_Key_Res r;
            r.set_errorcode(kSuccess);
            Session tokens;
            {
                std::lock_guard<std::mutex> hold(lock_);
                // Each request makes fresh tokens and overwrites the old pair, so tokens from an
                // earlier request or connection of this role stop working in the bucket.
                Session& s = sessions_[c.role];
                s.uploadToken = ToHex(RandomBytes(16));
                s.downloadToken = ToHex(RandomBytes(16));
                // A copy is taken so that the reply can be built after lock_ is released.
                tokens = s;
                SaveSessionsLocked();
            }
            // Type 1 carries the download token and type 2 the upload token, the same numbering
            // that the bucket passes as kind.
            for (int32_t type : {1, 2}) {
                auto* k = r.add_userbucketkeys();
                k->set_keytype(type);
                k->set_endpoint(BucketEndpoint());
                k->set_accesskeyid("role-" + std::to_string(c.role));
                k->set_securitytoken(type == 2 ? tokens.uploadToken : tokens.downloadToken);
            }
            Reply(c, opcode, r);
            Log(who + ": bucket keys for role " + std::to_string(c.role));
            if (!c.roleSent) {
                // The role's data, pushed once the game speaks the cipher (its first ciphered request).
                c.roleSent = true;
                wy::Send_Player_Role role;
                role.set_reasoncode(0);
                FillRole(*role.mutable_playerrole(), *account);
                Reply(c, 9473, role);
                wy::Send_Player_Wealth wealth;
                wealth.set_reasoncode(0);
                int64_t gold = 0;
                {
                    std::lock_guard<std::mutex> hold(lock_);
                    for (const Slot& s : slots_)
                        if (s.role == c.role) gold = s.gold;
                }
                wealth.mutable_rolewealth()->set_gold(static_cast<double>(gold));
                Reply(c, 9474, wealth);
            }
            return;
        }
        case 8194: {
            wy::GS2C_OSS_Get_Bucket_Res r;
            r.set_errorcode(kSuccess);
            std::lock_guard<std::mutex> hold(lock_);
            for (const Slot& s : slots_) {
                // A role is shown its own slots only.
                if (s.role != c.role) continue;
                auto* b = r.add_userbuckets();
                b->set_operateid(s.operateId);
                b->set_gameid(88);
                b->set_bucket(kBucket);
                b->set_objkey(s.objKey);
                b->set_gold(s.gold);
                b->set_savetime(s.saveTime);
                b->set_md5(s.md5);
                b->set_fname(s.fname);
            }
            Reply(c, opcode, r);
            Log(who + ": " + std::to_string(r.userbuckets_size()) + " cloud save(s) listed");
            return;
        }
        case 8193: {
            const auto& q = As<wy::C2GS_OSS_Put_Bucket_Req>(request);
            wy::GS2C_OSS_Put_Bucket_Res r;
            // Takes what follows the last "/": "x/y/1700000000" gives "1700000000". Without a
            // slash rfind returns npos, and npos + 1 wraps to 0, so the whole key is the name.
            const std::string name = q.objkey().substr(q.objkey().rfind('/') + 1);
            // The limit of 10 digits is also that of the bucket's URL pattern; a longer name would
            // be permitted here and then match no route there.
            if (!AllDigits(name, 10)) {
                r.set_errorcode(kInvalidParameter);
                Reply(c, opcode, r);
                Log(who + ": an upload without a save file's name refused");
                return;
            }
            // The key is the role's own, whatever prefix the game asked for.
            const std::string key = std::to_string(c.role) + "/" + name;
            int32_t op;
            {
                std::lock_guard<std::mutex> hold(lock_);
                op = nextOperateId_++;
                // Only a permission, kept in memory: no slot exists until the game reports the end
                // of the upload, and a restart forgets it.
                puts_[op] = PendingPut{c.role, key, q.fname(), q.savetime(), q.gold()};
            }
            r.set_errorcode(kSuccess);
            r.set_operateid(op);
            r.set_bucket(kBucket);
            r.set_objkey(key);
            Reply(c, opcode, r);
            Log(who + ": upload " + std::to_string(op) + " of " + key + " allowed");
            return;
        }
        case 8197: {
            const auto& q = As<wy::C2GS_OSS_Notify_End_Req>(request);
            wy::GS2C_OSS_Notify_End_Res r;
            r.set_operateid(q.operateid());
            bool kept = false;
            {
                std::lock_guard<std::mutex> hold(lock_);
                auto put = puts_.find(q.operateid());
                // An operation id of another role is treated as unknown and its entry left in
                // place.
                if (put != puts_.end() && put->second.role == c.role) {
                    // Copied first, because erase destroys the entry. It is used up whether or not
                    // the checks below pass, so after a failure the game must ask for a new
                    // upload.
                    const PendingPut p = put->second;
                    puts_.erase(put);
                    std::error_code ec;
                    const std::filesystem::path file = ObjectPath(p.objKey);
                    // The game's word is not enough: the file must have arrived in the bucket and
                    // its MD5 must equal the one reported, so a cut or missing transfer makes no
                    // slot.
                    if (q.result() == 1 && std::filesystem::exists(file, ec) && Md5Hex(ReadWhole(file)) == q.md5()) {
                        // A save uploaded again under the same key replaces its old slot, so a key
                        // has one slot at most. The new one goes to the end, where the wealth push
                        // looks for the latest gold.
                        slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                                    [&](const Slot& s) { return s.objKey == p.objKey; }),
                                     slots_.end());
                        slots_.push_back(Slot{q.operateid(), p.role, p.objKey, p.fname, p.saveTime, q.md5(), p.gold});
                        SaveSlotsLocked();
                        kept = true;
                    }
                }
            }
            r.set_errorcode(kept ? kSuccess : kUnknown);
            Reply(c, opcode, r);
            Log(who + ": upload " + std::to_string(q.operateid()) + (kept ? " saved as a cloud slot" : " not kept"));
            return;
        }
        case 8195: {
            const auto& q = As<wy::C2GS_OSS_Del_Bucket_Req>(request);
            wy::GS2C_OSS_Del_Bucket_Res r;
            r.set_operateid(q.operateid());
            bool removed = false;
            {
                std::lock_guard<std::mutex> hold(lock_);
                for (auto it = slots_.begin(); it != slots_.end(); ++it) {
                    // Both the id and the role must match, so one role cannot delete another's
                    // slot by naming its number.
                    if (it->operateId != q.operateid() || it->role != c.role) continue;
                    std::error_code ec;
                    // With an error code given, a file that is already gone does not throw, and
                    // the slot is removed all the same.
                    std::filesystem::remove(ObjectPath(it->objKey), ec);
                    slots_.erase(it);
                    SaveSlotsLocked();
                    removed = true;
                    // The erase has made the iterator invalid, so the loop must end here.
                    break;
                }
            }
            r.set_errorcode(removed ? kSuccess : kInvalidParameter);
            Reply(c, opcode, r);
            Log(who + ": slot " + std::to_string(q.operateid()) + (removed ? " deleted" : " not found"));
            return;
        }
        // Nothing is created: the role that belongs to the account is returned as if it were new.
        case 4097: {
            wy::GS2C_Create_Player_Res r;
            r.set_errorcode(kSuccess);
            FillRole(*r.mutable_playerrole(), *account);
            Reply(c, opcode, r);
            return;
        }
        default: {
            // Name checks, account binding: nothing is kept for them here.
            auto reply = NewMessage(ServerOpcodes().at(opcode).response);
            reply->GetReflection()->SetInt32(reply.get(), reply->GetDescriptor()->FindFieldByName("errorCode"),
                                             opcode == 4104 ? kSuccess : kInvalidParameter);
            Reply(c, opcode, *reply);
            return;
        }
    }
}

// The bucket ------------------------------------------------------------------------------------

void GameServer::StartBucket() {
    http_ = std::make_unique<httplib::Server>();
    http_->set_payload_max_length(kMaxObject);
    // Objects are "<bucket>/<role>/<save file>"; nothing else is served.
    const std::string pattern = R"(/([a-z0-9-]+)/([0-9]{1,15})/([0-9]{1,10}))";
    auto token = [](const httplib::Request& q) {
        const std::string auth = q.get_header_value("Authorization");
        // The 7 characters of "Bearer " are cut off. Any other header, or none, gives an empty
        // token, which belongs to no role.
        return auth.rfind("Bearer ", 0) == 0 ? auth.substr(7) : std::string();
    };
    auto allowed = [this, token](const httplib::Request& q, int32_t kind) {
        // Three things must agree: the bucket's name, a token of the right kind, and the role in
        // the path. The role is compared as text, so "01001" in the path does not pass for role
        // 1001.
        if (q.matches[1] != kBucket) return false;
        std::lock_guard<std::mutex> hold(lock_);
        const int64_t role = RoleOfTokenLocked(token(q), kind);
        return role != 0 && std::to_string(role) == q.matches[2];
    };
    auto put = [this, allowed](const httplib::Request& q, httplib::Response& res) {
        const std::string key = std::string(q.matches[2]) + "/" + std::string(q.matches[3]);
        // Tested before anything is written. The lock is taken and released inside allowed, so a
        // large upload does not keep the game connections waiting for it.
        if (!allowed(q, 2)) {
            res.status = 403;
            Log("bucket: an upload of " + key + " refused (not the role's upload token)");
            return;
        }
        const std::filesystem::path file = ObjectPath(key);
        std::filesystem::create_directories(file.parent_path());
        // The file alone is no cloud save yet; the slot follows when the game reports the end on
        // its connection. A download that runs meanwhile reads one whole version because of the
        // rename.
        WriteWholeAtomically(file, q.body);
        res.set_content("OK", "text/plain");
        Log("bucket: " + key + " uploaded (" + std::to_string(q.body.size()) + " bytes)");
    };
    http_->Post(pattern, put);
    http_->Put(pattern, put);
    http_->Get(pattern, [this, allowed](const httplib::Request& q, httplib::Response& res) {
        const std::string key = std::string(q.matches[2]) + "/" + std::string(q.matches[3]);
        if (!allowed(q, 1)) {
            res.status = 403;
            Log("bucket: a download of " + key + " refused (not the role's download token)");
            return;
        }
        std::error_code ec;
        // Asked only after the token has passed, so a caller without one gets 403 whether the file
        // exists or not.
        if (!std::filesystem::exists(ObjectPath(key), ec)) {
            res.status = 404;
            return;
        }
        res.set_content(ReadWhole(ObjectPath(key)), "application/octet-stream");
        Log("bucket: " + key + " downloaded");
    });
    // Binding is done here and not on the thread, so a busy port makes Start throw, and httpPort_
    // is known before BucketEndpoint is used.
    if (options_.httpPort == 0) {
        httpPort_ = http_->bind_to_any_port(options_.host);
        if (httpPort_ <= 0) throw Fault("cannot listen for the bucket on " + options_.host);
    } else {
        if (!http_->bind_to_port(options_.host, options_.httpPort))
            throw Fault("cannot listen for the bucket on " + options_.host + ":" + std::to_string(options_.httpPort));
        httpPort_ = options_.httpPort;
    }
    httpThread_ = std::thread([this] {
        http_->listen_after_bind();
        // Tells the destructor that listening has ended, so it does not wait forever for a server
        // that stopped or failed before it was seen running.
        httpEnded_ = true;
    });
}

}  // namespace gameserver
