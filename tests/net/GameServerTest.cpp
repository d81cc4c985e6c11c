// The shipped online layer against the local game server (tools/gameserver) in this process: the
// online settings the server writes, the start's own login through the SDK's part on this
// machine, game entry, heartbeats, the cloud saves' bucket and its tokens, the server stopped and
// started again; and what the server refuses.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "cloud/LocalSdk.h"
#include "cloud/OssManager.h"
#include "cloud/ZandelData.h"
#include "net/GSNetManager.h"
#include "net/HashUtilities.h"
#include "net/NetReceiver.h"
#include "net/NetSender.h"
#include "net/PacketManager.h"
#include "net/SecureRemotePassword.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/OnlineSettings.h"
#include "online/RestartReader.h"
#include "online/ShellFixture.h"
#include "online/Starter.h"
#include "support/LineLog.h"

namespace nettest {
namespace {

using online::GameDefines;
using online::Globals;

/// The local game server on a thread of its own, its log lines kept.
class ServerThread {
public:
    ServerThread(const std::filesystem::path& dir, int port = 0, int httpPort = 0) {
        gameserver::ServerOptions o;
        o.dir = dir;
        o.port = port;
        o.httpPort = httpPort;
        o.log = [this](const std::string& line) { log.Add(line); };
        server = std::make_unique<gameserver::GameServer>(o);
        server->Start();
        thread_ = std::thread([this] { server->Run(); });
    }
    ~ServerThread() {
        server->Stop();
        thread_.join();
        server.reset();
    }
    /// Waits for `count` lines holding `part` (real time); how many there are then.
    int WaitFor(const std::string& part, int count = 1, double seconds = 10) {
        return log.WaitForCount(part, count, seconds);
    }

    testsupport::LineLog log;
    std::unique_ptr<gameserver::GameServer> server;

private:
    std::thread thread_;
};

class GameServerTest : public onlinetest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        rig.engine->SetTargetFrameRate(1);
        rig.engine->SetFixedDeltaTime(1.0f);
        rig.Frames(2);  // from here on every frame lasts a second and holds one fixed step
        online::PacketManager::Instance().Rebuild(online::NetReceiver::Instance(),
                                                  online::NetSender::Instance());
        online::RestartReader::ShowNotice = [this](const tfw::String& text) {
            notices.push_back(text.ToUtf8());
        };
        server = std::make_unique<ServerThread>(folder.Path() / "server");
    }
    void TearDown() override {
        online::LocalSdk::Instance().ResetForTest();
        online::ZandelData::Reset();
        online::GSNetManager::sandHashKey = tfw::String::Empty();
        online::GSNetManager::bindHashKey = tfw::String::Empty();
        GameDefines::ServerDecryptionKey.clear();
        GameDefines::ServerEncryptionKey.clear();
        online::OssManager::SavesFolder.clear();
        online::GameDataManager::ClearServerData();
        online::ThirdPartyPlatform::LoginAdress = tfw::String::Empty();
        online::ThirdPartyPlatform::PlatformName = "wolm";
        online::ThirdPartyPlatform::SessionId = tfw::String::Empty();
        online::ThirdPartyPlatform::NoticeContralLoginServer = false;
        online::GSNetManager::G_confirmLoginGameServer.reset();
        rig.engine.reset();
        server.reset();
        ShellTest::TearDown();
    }
    std::filesystem::path SettingsFile() const { return folder.Path() / "online.set"; }
    /// The game's settings as the server writes them, then the start of the online layer.
    void StartGame() {
        server->server->WriteClientSettings(SettingsFile(), server->server->FirstAccount());
        global = online::Starter::CreateGlobalScript();
        ASSERT_NE(global, nullptr);
        // The start sets 30 frames a second; here a frame stays a second.
        rig.engine->SetTargetFrameRate(1);
        net = global->GetComponent<online::GSNetManager>();
        oss = global->GetComponent<online::OssManager>();
    }
    /// One second of the game; then a moment of real time for the server to answer it.
    void Step() {
        const size_t before = server->log.Lines();
        rig.Frames(1);
        if (server->log.WaitForLines(before + 1, 0.05))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    /// Steps until three in a row brought no line from the server (at most `limit` steps). A step
    /// is quiet after 0.4 s without a line: on a loaded machine the server's first answer can
    /// take longer than a tenth of a second, and a shorter wait ended the settling before it.
    void Settle(int limit = 60) {
        for (int i = 0, quiet = 0; i < limit && quiet < 3; ++i) {
            const size_t before = server->log.Lines();
            Step();
            quiet =
                server->log.Lines() == before && !server->log.WaitForLines(before + 1, 0.4) ? quiet + 1 : 0;
        }
    }
    bool InGame() const { return net && net->Connected() && net->HasEnterGS(); }
    /// Settles, again until the game is in (at most five times): under load a login's answers can
    /// come slower than a settling waits for.
    bool SettleInGame() {
        for (int i = 0; i < 5; ++i) {
            Settle();
            if (InGame()) return true;
        }
        return false;
    }

    onlinetest::TempFolder folder;
    onlinetest::LogCapture log;
    onlinetest::Rig rig{folder.Path()};
    std::unique_ptr<ServerThread> server;
    host::SceneObject* global = nullptr;
    online::GSNetManager* net = nullptr;
    online::OssManager* oss = nullptr;
    std::vector<std::string> notices;
};

TEST_F(GameServerTest, TheGameLogsInAtStartWithTheServersSettingsAndKeepsItsSecretsOutOfTheLogs) {
    StartGame();
    ASSERT_TRUE(SettleInGame()) << server->log.All();
    EXPECT_TRUE(net->CipherOn());
    EXPECT_TRUE(online::ThirdPartyPlatform::useSDKLogin) << "the SDK's part logged in";
    EXPECT_TRUE(GameDefines::loginFinish) << "the cloud saves were listed";
    EXPECT_TRUE(oss->UpLoadOssStru() && oss->DownLoadOssStru());
    EXPECT_EQ(server->WaitFor("role 1001 entered the game"), 1);
    EXPECT_EQ(server->WaitFor("connection 1 opened"), 1);
    // Heartbeats every 11 s, answered, with the header cipher on both ways.
    for (int i = 0; i < 25; ++i)
        Step();
    EXPECT_GE(server->WaitFor("heartbeat of role 1001", 2), 2);
    EXPECT_EQ(net->HbSendCount(), 0);
    EXPECT_TRUE(InGame());
    // The settings file's password line is written encrypted, with the settings' key.
    std::ifstream config(folder.Path() / "configure.set");
    std::string line;
    for (int i = 0; i < 5 && std::getline(config, line); ++i) {
    }
    EXPECT_EQ(line.size(), 24u) << line;
    // No log line holds a secret of the settings, and nothing went wrong.
    const auto values = gameserver::ReadSettingsFile(SettingsFile());
    for (const char* key : {"device_id", "server_decryption_key", "server_encryption_key", "sand_hash_key",
                            "bind_hash_key", "settings_key", "settings_iv"}) {
        const std::string secret = values.at(key);
        for (const auto& l : log.lines)
            EXPECT_EQ(l.find(secret), std::string::npos) << key << " in: " << l;
        EXPECT_EQ(server->log.All().find(secret), std::string::npos) << key << " in the server's log";
    }
    EXPECT_TRUE(log.With("[Error]").empty()) << log.With("[Error]").front();
    EXPECT_TRUE(notices.empty());
}

TEST_F(GameServerTest, AnAccountFromAnotherDeviceOrWithAnotherPasswordKeyIsRefused) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        const char* refusal;
    };
    const Case cases[] = {
        {"another device id", "device_id", "0123456789abcdef0123456789abcdef", "session refused"},
        {"another password key", "sand_hash_key", "not-the-servers-key-22", "proof refused"},
    };
    StartGame();
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_TRUE(SettleInGame());
    const std::string original = onlinetest::TempFolder::Read(SettingsFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same account again with one setting changed, as a second machine would start.
        std::istringstream in(original);
        std::string text, l;
        while (std::getline(in, l))
            text +=
                (l.rfind(std::string(c.key) + "=", 0) == 0 ? std::string(c.key) + "=" + c.value : l) + "\n";
        onlinetest::WriteFile(SettingsFile(), text);
        online::OnlineSettings::Load();
        online::ThirdPartyPlatform::OnLogin(true, "");
        Settle();
        EXPECT_GE(server->WaitFor(c.refusal), 1) << server->log.All();
        EXPECT_FALSE(net->HasEnterGS());
    }
    EXPECT_EQ(server->WaitFor("entered the game", 2, 0.1), 1);
}

TEST_F(GameServerTest, ACloudSaveGoesToTheBucketUnderTheRolesKeyAndComesBackOnlyWithItsDownloadToken) {
    StartGame();
    ASSERT_TRUE(SettleInGame());
    const std::vector<uint8_t> image = {'s', 'a', 'v', 'e', '0', 2, 10, 0, 0, 0, 2, 0x11, 0x22};
    ASSERT_TRUE(online::ZandelData::CanUpload());
    // The game asks for another prefix: the server keeps the save under the role's own.
    online::ZandelData::SaveDataToOss(image, "9999/0003", 1500, "20250403", "Cloudy");
    Settle();
    ASSERT_EQ(server->WaitFor("saved as a cloud slot"), 1) << server->log.All();
    const auto object = folder.Path() / "server" / "bucket" / "arcade-saves" / "1001" / "0003";
    ASSERT_TRUE(std::filesystem::exists(object));
    EXPECT_EQ(onlinetest::TempFolder::Read(object), std::string(image.begin(), image.end()));

    // A new login lists it. The game was in already: under load a settling can end before the
    // new login's answers come, so it settles until the role is let in again and the list is there.
    online::ThirdPartyPlatform::OnLogin(true, "");
    for (int i = 0; i < 10 && !(server->WaitFor("entered the game", 2, 0) >= 2 && InGame() &&
                                !oss->ScordDic().empty());
         ++i)
        Settle();
    ASSERT_TRUE(InGame()) << server->log.All();
    ASSERT_EQ(oss->ScordDic().size(), 1u) << server->log.All();
    const auto& slot = oss->ScordDic().begin()->second;
    EXPECT_EQ(slot.objKey, "1001/0003");
    EXPECT_EQ(slot.name, "Cloudy");
    EXPECT_EQ(slot.gold, 1500);
    const auto& sdk = online::LocalSdk::Instance();
    EXPECT_EQ(sdk.Download(slot.bucketName, slot.objKey, *oss->DownLoadOssStru()), image);
    // The upload token does not download; nor does any token another role's save.
    EXPECT_THROW(sdk.Download(slot.bucketName, slot.objKey, *oss->UpLoadOssStru()), tfw::IOException);
    EXPECT_THROW(sdk.Download(slot.bucketName, "1002/0003", *oss->DownLoadOssStru()), tfw::IOException);
    // Names no URL may carry are refused before anything is sent.
    EXPECT_THROW(sdk.Download(slot.bucketName, "1001/../0003", *oss->DownLoadOssStru()),
                 tfw::FormatException);
    EXPECT_THROW(sdk.Download("a/b", slot.objKey, *oss->DownLoadOssStru()), tfw::FormatException);
}

TEST_F(GameServerTest, TheServerStoppedIsToldOnceAndTheServerStartedAgainIsFoundByTheReconnect) {
    StartGame();
    ASSERT_TRUE(SettleInGame());
    const int port = server->server->Port(), httpPort = server->server->HttpPort();
    server.reset();
    for (int i = 0; i < 40 && notices.empty(); ++i)
        rig.Frames(1);
    ASSERT_EQ(notices, std::vector<std::string>{tfw::String(online::RestartReader::kLost).ToUtf8()});
    EXPECT_TRUE(online::RestartReader::Instance().Offline());
    // More failed attempts are not told again.
    for (int i = 0; i < 20; ++i)
        rig.Frames(1);
    EXPECT_EQ(notices.size(), 1u);

    server = std::make_unique<ServerThread>(folder.Path() / "server", port, httpPort);
    for (int i = 0; i < 40 && !InGame(); ++i)
        Step();
    ASSERT_TRUE(InGame());
    EXPECT_EQ(server->WaitFor("role 1001 reconnected"), 1);
    Step();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], tfw::String(online::RestartReader::kBack).ToUtf8());
    EXPECT_FALSE(online::RestartReader::Instance().Offline());
    for (int i = 0; i < 12; ++i)
        Step();
    EXPECT_GE(server->WaitFor("heartbeat of role 1001"), 1)
        << "the cipher of the reconnection is the session's";
}

TEST(GameServerFilesTest, AccountsFileFaultsNameTheirLine) {
    onlinetest::TempFolder folder;
    const auto file = folder.Path() / "accounts.txt";
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"# ok\n1001 player 0123abcd\n\n1002 other 4567efgh\n", nullptr},
        {"1001 player\n", ":1: not"},
        {"x1 player 0123abcd\n", ":1: the id"},
        {"1001 player 0123abcd\n1001 other 4567efgh\n", ":2: the id or the name"},
        {"1001 player abc\n", ":1: a device id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        onlinetest::WriteFile(file, c.text);
        if (!c.fault) {
            EXPECT_EQ(gameserver::ReadAccounts(file).size(), 2u);
            continue;
        }
        try {
            gameserver::ReadAccounts(file);
            ADD_FAILURE() << "no fault";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(GameServerFilesTest, TheVerifierRefusesAPublicValueOfZeroModuloN) {
    gameserver::SrpServer srp("password");
    const auto n = *gameserver::FromHex("894b645e89e1535bbdad5b8b290650530801b18ebfbf5e8fab3c82872a3e9bb7");
    EXPECT_FALSE(srp.Verify(n, {1, 2, 3}));
    EXPECT_FALSE(srp.Verify({}, {1, 2, 3}));
}

TEST(GameServerFilesTest, TheGamesProofIsTakenWhateverTheSaltsLeadingBytes) {
    using online::Cryptography::HashUtilities;
    using online::Cryptography::SecureRemotePassword;
    const gameserver::Bytes salts[] = {
        {0x5a, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
        {0x00, 0x9c, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
        {0x00, 0x00, 0x00, 0x03, 0x04, 0x05, 0x06, 0x07},
    };
    for (const auto& salt : salts) {
        SCOPED_TRACE(static_cast<int>(salt[1]));
        gameserver::SrpServer server("0123456789abcdef0123456789abcdef", salt);
        // The game reads the challenge's bytes as numbers, as its login does.
        auto number = [](const gameserver::Bytes& b) {
            return online::Cryptography::BigInteger::FromBytes(HashUtilities::AddZeroFirst(b));
        };
        SecureRemotePassword client(tfw::String("PLAYER"), tfw::String("0123456789abcdef0123456789abcdef"));
        client.SetPublicEphemeralValueB(number(server.PublicB()));
        client.SetSalt(number(server.Salt()));
        const auto proof = server.Verify(client.PublicEphemeralValueA().ToBytes(),
                                         client.ClientSessionKeyProof_M().ToBytes());
        ASSERT_TRUE(proof.has_value());
        client.SetServerProof(number(proof->m2));
        EXPECT_TRUE(client.ServerProofValid());
    }
}

TEST(GameServerFilesTest, TheFilesItWritesAreItsOwnersOnly) {
    onlinetest::TempFolder folder;
    gameserver::ServerOptions o;
    o.dir = folder.Path() / "server";
    o.port = 0;
    o.httpPort = 0;
    gameserver::GameServer server(o);
    server.Start();
    server.WriteClientSettings(folder.Path() / "game" / "online.set", server.FirstAccount());
    for (const auto& f :
         {o.dir / "keys.txt", o.dir / "accounts.txt", folder.Path() / "game" / "online.set"}) {
        SCOPED_TRACE(f.string());
        ASSERT_TRUE(std::filesystem::exists(f));
        EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

}  // namespace
}  // namespace nettest
