// The online layer as a user runs it, played: the built local game server (arcade-gameserver) in
// a process of its own writes the game's online settings; a new game in this process logs in at
// start, enters the game, sends its heartbeats for a minute and more of game time and uploads
// the slot's autosave to the bucket at its month end; then the built game (arcade) in a second
// data folder, in English, opens the transfer screen by its keys, downloads that save and
// imports it; the server is stopped and the game tells its player that the connection ended and
// goes on; a server started again on the same ports is found by the reconnect. Ports are the
// system's; every wait is for a line or a state, with generous limits. (A reconnect the second
// game needed on its own, on a very loaded machine, is told as well: the notices after the
// server's stop are counted from what was told before it.)
//
// Also: the built game without online settings runs with no online error.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/RecordStore.h"
#include "host/Rasterizer.h"
#include "cloud/CryptHelper.h"
#include "cloud/LocalSdk.h"
#include "cloud/ThirdPartyPlatform.h"
#include "net/GSNetManager.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/OnlineSettings.h"
#include "online/RestartReader.h"
#include "online/Starter.h"
#include "support/HeadlessGame.h"
#include "support/LineLog.h"

extern char** environ;

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using game::AppData;

/// A child process whose standard output and error come back line by line.
class Child {
public:
    Child(std::vector<std::string> args, std::vector<std::string> env = {}) {
        int pipeFd[2];
        if (::pipe2(pipeFd, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string var = *e;
            const std::string name = var.substr(0, var.find('='));
            bool replaced = false;
            for (const auto& mine : env)
                replaced = replaced || mine.substr(0, mine.find('=')) == name;
            if (!replaced) env.push_back(var);
        }
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFd[1]);
        if (rc != 0) {
            ::close(pipeFd[0]);
            throw std::runtime_error("cannot start " + args[0]);
        }
        reader_ = std::thread([this, fd = pipeFd[0]] { Read(fd); });
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            Wait(30);
        }
        if (reader_.joinable()) reader_.join();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// Waits (real time) for a line holding `part`; the line, or nullopt at the limit.
    std::optional<std::string> WaitFor(const std::string& part, double seconds = 180) {
        return log_.WaitFor(part, seconds);
    }
    int Count(const std::string& part) { return log_.Count(part); }
    int WaitForCount(const std::string& part, int count) { return log_.WaitForCount(part, count); }
    size_t Lines() { return log_.Lines(); }
    bool WaitForLines(size_t count, double seconds) { return log_.WaitForLines(count, seconds); }
    std::string All() { return log_.All(); }
    void Signal(int sig) { ::kill(pid_, sig); }
    /// The exit status, or -1 when it has not ended within the limit (or ended by a signal).
    int Wait(double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (!exited_) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > end) return -1;
            // The child's end has no descriptor to wait on here: a short poll.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

private:
    void Read(int fd) {
        std::string partial;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            partial.append(buffer, static_cast<size_t>(n));
            for (size_t at; (at = partial.find('\n')) != std::string::npos; partial.erase(0, at + 1))
                log_.Add(partial.substr(0, at));
        }
        ::close(fd);
        if (!partial.empty()) log_.Add(partial);
        log_.Close();
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::thread reader_;
    testsupport::LineLog log_;
};

std::string Built(const char* path) {
    return std::string(ARCADE_BINARY_DIR) + "/" + path;
}

class OnlinePlayTest : public gametest::HeadlessGameFixture {
protected:
    void TearDown() override {
        host::Rasterizer::SetDiscardAll(false);
        gametest::HeadlessGameFixture::TearDown();
        // What the online settings handed out stays with this test.
        online::LocalSdk::Instance().ResetForTest();
        online::OnlineSettings::ResetForTest();
        online::RestartReader::Instance().ResetForTest();
        online::Starter::ServerAddress = tfw::String::Empty();
        online::Starter::ServerPort = online::Starter::kDefaultServerPort;
        online::GameDefines::ServerDecryptionKey.clear();
        online::GameDefines::ServerEncryptionKey.clear();
        online::GSNetManager::sandHashKey = tfw::String::Empty();
        online::GSNetManager::bindHashKey = tfw::String::Empty();
        online::CryptHelper::Key.clear();
        online::CryptHelper::IV.clear();
        online::ThirdPartyPlatform::LoginAdress = tfw::String::Empty();
        online::ThirdPartyPlatform::useSDKLogin = false;
    }
    std::unique_ptr<Child> StartServer(const std::vector<std::string>& more) {
        std::vector<std::string> args = {Built("tools/gameserver/arcade-gameserver"), "--dir",
                                         (root_ / "server").string()};
        args.insert(args.end(), more.begin(), more.end());
        auto server = std::make_unique<Child>(args);
        listening_ = server->WaitFor("listening: game 127.0.0.1:", 60);
        return server;
    }
    /// A frame of the player in this process. When it put a request on the wire, the server is
    /// given the (real) time to take and answer it before the next frame reads the answer.
    void Frame(Child& server, const std::function<void()>& play) {
        const online::GSNetManager* net = online::Globals::Instance().MGSNetManager.get();
        const uint64_t sent = net ? net->SentFrames() : 0;
        const size_t lines = server.Lines();
        play();
        net = online::Globals::Instance().MGSNetManager.get();
        const uint64_t now = net ? net->SentFrames() : 0;
        if (now > sent && server.WaitForLines(lines + (now - sent), 30))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    /// Game seconds since the engine started.
    double GameSeconds() const { return engine->Time(); }

    /// The game's and the bucket's port of the listening line.
    std::pair<std::string, std::string> Ports() const {
        const std::string& l = listening_.value();
        const size_t game = l.find("127.0.0.1:") + 10, bucket = l.rfind(':') + 1;
        return {l.substr(game, l.find(',', game) - game), l.substr(bucket, l.rfind('/') - bucket)};
    }

    std::optional<std::string> listening_;
};

TEST_F(OnlinePlayTest, ANewGameUploadsItsMonthEndSaveASecondFolderImportsItAndTheConnectionsEndIsTold) {
    const fs::path engineRoot = root_ / "engine";  // the game's persistent data folder here
    const fs::path second = root_ / "second";
    std::unique_ptr<Child> server = StartServer({"--port", "0", "--http-port", "0", "--client",
                                                 (engineRoot / "online.set").string(), "--client",
                                                 (second / "online.set").string()});
    ASSERT_TRUE(listening_) << server->All();
    const auto [port, httpPort] = Ports();

    // A new game: it logs in at start, with no script line, while the title comes up.
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    host::Rasterizer::SetDiscardAll(true);
    for (int i = 0; i < 1200 && !server->Count("role 1001 entered the game"); ++i)
        Frame(*server, [&] { Frames(1); });
    ASSERT_EQ(server->Count("role 1001 entered the game"), 1) << server->All();
    const double entered = GameSeconds();
    ChooseNewGame("Cloudy");
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 60));
    const int32_t startMonth = Data().save_->ints->at(AppData::SAVEI_MONTH);

    // The store's month goes by, its windows read and closed, until the month end's autosave
    // went to the bucket and a minute of heartbeats was sent.
    const fs::path object = root_ / "server" / "bucket" / "arcade-saves" / "1001" / "0003";
    for (int i = 0; i < 6000 && !(server->Count("saved as a cloud slot") && GameSeconds() - entered > 66); ++i)
        Frame(*server, [&] { PlayFrame(); });
    EXPECT_NE(Data().save_->ints->at(AppData::SAVEI_MONTH), startMonth) << "the month ended";
    ASSERT_EQ(server->Count("saved as a cloud slot"), 1) << server->All();
    EXPECT_GE(server->Count("heartbeat of role 1001"), 5) << "a heartbeat every 11 s of a minute and more";
    EXPECT_EQ(server->Count("connection 1 opened"), 1) << "one connection: no reconnect was needed";
    ASSERT_TRUE(fs::exists(object));
    const tfw::ByteArray autosave = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM).ReadRecord(3);
    Stop();
    ASSERT_TRUE(server->WaitFor("connection 1 closed", 60));

    // The built game in the second folder, in English: # held on its title until the transfer
    // screen opens, Up to the list's last row (the cloud save), select, "Yes". Its frames are the
    // virtual clock's, so the keys meet the same screens however loaded the machine is; the
    // transfer waits for the login's list of cloud saves in the game's own time.
    const fs::path script = root_ / "second.txt";
    std::ofstream(script) << "60 key down #\n170 key up #\n190 key down Up\n191 key up Up\n"
                             "200 key down Return\n201 key up Return\n210 key down Return\n211 key up Return\n";
    Child game({Built("apps/arcade/arcade"), "--headless", "--frames", "1000000", "--data-dir", second.string(),
                "--script", script.string()},
               {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"});
    ASSERT_TRUE(game.WaitFor("support: the cloud save was imported into save slot 1")) << game.All() << server->All();
    EXPECT_TRUE(game.WaitFor("\": Received. -> 1", 30)) << game.All();
    EXPECT_EQ(server->Count("bucket: 1001/0003 downloaded"), 1);
    EXPECT_EQ(server->Count("role 1001 entered the game"), 2);

    // The server stops: the player is told, in English, and the game goes on.
    const int lost = game.Count("The connection to the server was lost.") + 1;
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);
    ASSERT_EQ(game.WaitForCount("host: dialog 0 \"Notice\": The connection to the server was lost.", lost), lost)
        << game.All();

    // Started again on the same ports, it is found by the reconnect.
    const int back = game.Count("Connected to the server again.") + 1;
    server = StartServer({"--port", port, "--http-port", httpPort});
    ASSERT_TRUE(listening_) << server->All();
    EXPECT_TRUE(server->WaitFor("role 1001 reconnected")) << server->All() << game.All();
    EXPECT_EQ(game.WaitForCount("host: dialog 0 \"Notice\": Connected to the server again.", back), back)
        << game.All();
    EXPECT_EQ(game.Count("The connection to the server was lost."), lost) << "told once";

    game.Signal(SIGINT);
    EXPECT_EQ(game.Wait(), 0) << game.All();
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);

    // The second folder's first save slot holds the first folder's month-end save.
    tfw::RecordStore::Reset();
    tfw::Storage::SetDataPath(tfw::String(second.string().c_str()));
    OpenRecords();
    const tfw::ByteArray imported = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM).ReadRecord(1);
    ASSERT_EQ(imported.Length(), autosave.Length());
    EXPECT_TRUE(std::equal(imported.Data(), imported.Data() + imported.Length(), autosave.Data()));
}

TEST_F(OnlinePlayTest, TheBuiltGameWithoutOnlineSettingsTriesNothingAndLogsNoOnlineError) {
    const fs::path folder = root_ / "plain";
    Child game({Built("apps/arcade/arcade"), "--headless", "--frames", "300", "--data-dir", folder.string()});
    EXPECT_EQ(game.Wait(120), 0) << game.All();

    EXPECT_EQ(game.Count("[Error]"), 0) << game.All();
    EXPECT_EQ(game.Count("begin login"), 0);
    std::ifstream errors(folder / "phone_log.txt");
    EXPECT_TRUE(errors.good()) << "the online logger ran";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errors), {}), "");
}

}  // namespace
}  // namespace shelltest
