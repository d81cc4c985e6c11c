// The service base's requests against the loopback server: login replies good and bad and how a
// failed login is reported, automatic login and the step after a request, the counters, the time
// service, the line-up and language-pack services, connection objects per thread and the retry
// queue with its limits.
#include <fstream>
#include <thread>

#include "ServiceFixture.h"
#include "core/Exception.h"

namespace servicetest {
namespace {

using tfw::TovraBase;

class ConnectTest : public ServiceTest {};

TEST_F(ConnectTest, LoginReplies) {
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        int32_t latest;
        std::string user;
        std::vector<int32_t> ints;
    };
    const Case cases[] = {
        {"five lines", "3\n1400000000000\nu1\nf1\n42", true, 3, "u1", {}},
        {"with arguments", "4\n1400000000000\n u2 \nf2\n7\nunused\n1, 0x1F ,x", true, 4, "u2", {1, 31, 0}},
        {"four lines", "5\n1400000000000\nu3\nf3", false, 5, "u3", {}},
        {"a time that is no number", "6\nsoon\nu4\nf4\n1", false, 6, "", {}},
    };
    for (const Case& c : cases) {
        TestBase base;
        TovraBase::SetInstance(&base);
        tfw::ClockTime::ResetForTest();
        Route("login.php", Ok(c.reply));
        server_.ClearRequests();
        if (c.ok) {
            EXPECT_TRUE(base.ConnectLogin(false, false)) << c.name;
        } else {
            EXPECT_THROW(base.ConnectLogin(false, false), tfw::FormatException) << c.name;
        }
        EXPECT_EQ(base.IsLogin(), c.ok) << c.name;
        EXPECT_EQ(base.GetLatestVersion(), c.latest) << c.name;
        EXPECT_EQ(base.GetUserId().ToUtf8(), c.user) << c.name;
        EXPECT_EQ(base.GetArgumentsInt(), c.ints) << c.name;
        EXPECT_EQ(base.GetSystemStartProgress(), c.ok ? 50 : 25) << c.name;
        if (c.ok) {
            EXPECT_EQ(base.GetPkgId(), c.name[0] == 'f' ? 42 : 7);
            EXPECT_EQ(tfw::ClockTime::GetTime(), 1400000000000) << c.name;
            EXPECT_EQ(base.saves.load(), 1);
            EXPECT_EQ(base.GetAccountType(), 0);  // a debug build
        }
        const std::vector<Call> calls = CallsTo("login.php");
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].path, "/android/gm88/cgi/login.php");
        EXPECT_TRUE(calls[0].signatureOk);
        EXPECT_EQ(calls[0].plain.at("r"), "0");
        EXPECT_EQ(calls[0].plain.count("userid"), 0u);
        EXPECT_EQ(calls[0].plain.at("pid"), "88");
    }
    TovraBase::SetInstance(base_.get());
    EXPECT_EQ(TestBase().GetArguments(), std::vector<String>{});
}

TEST_F(ConnectTest, AFailedLoginIsReportedByTheNetworkLevel) {
    Route("login.php", Fails());
    struct Case {
        int32_t level;
        bool network, enforce, throws;
    };
    const Case cases[] = {{0, false, false, false},
                          {1, true, false, false},
                          {1, false, false, true},
                          {2, true, false, true},
                          {0, true, true, true}};
    for (const Case& c : cases) {
        base_->SetNetworkLevel(c.level);
        base_->network = c.network;
        if (c.throws) {
            EXPECT_THROW(base_->ConnectLogin(c.enforce, false), tfw::IOException) << c.level << c.network;
        } else {
            EXPECT_FALSE(base_->ConnectLogin(c.enforce, false)) << c.level << c.network;
        }
        EXPECT_FALSE(base_->IsLogin());
    }
    // With retry the user is asked for this login only.
    DialogFront& dialogs = Dialogs();
    base_->SetNetworkLevel(0);
    EXPECT_FALSE(base_->ConnectLogin(false, true));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(tfw::Http::IsRetryEnable());
}

TEST_F(ConnectTest, AutoLoginTheRequestAndTheCounters) {
    // The login fails quietly: the request still goes, without a user id.
    Route("login.php", Fails());
    Route("x.php", Ok("first"));
    base_->AccessCounter(0, "shop");
    base_->AccessCounter(0, "shop");
    base_->AccessCounter(1, "level", -3, false);
    EXPECT_EQ(base_->saves.load(), 2);
    EXPECT_EQ(Text(TovraBase::Connect("x.php")), "first");
    EXPECT_EQ(CgiNames(), (std::vector<std::string>{"login.php", "x.php"}));
    EXPECT_EQ(CallsTo("x.php")[0].plain.count("userid"), 0u);

    // Once logged in, the step after the login sends the counters, each once.
    RouteLogin();
    Route("counter.php", Ok(""));
    Route("user_counter.php", Ok(""));
    server_.ClearRequests();
    EXPECT_EQ(Text(TovraBase::Connect("x.php")), "first");
    EXPECT_EQ(CgiNames(),
              (std::vector<std::string>{"login.php", "counter.php", "user_counter.php", "x.php"}));
    EXPECT_EQ(CallsTo("counter.php")[0].plain.at("values"), "shop+2");
    EXPECT_EQ(CallsTo("user_counter.php")[0].plain.at("values"), "level-3");
    EXPECT_EQ(CallsTo("user_counter.php")[0].plain.count("pkg"), 0u);
    EXPECT_EQ(CallsTo("x.php")[0].plain.at("userid"), "u1");
    EXPECT_TRUE(base_->GetAccessCounters(0).empty());
    EXPECT_TRUE(base_->GetAccessCounters(1).empty());

    // A failed send keeps the counts, adds later ones to them and holds the user counters back.
    Route("counter.php", Fails());
    base_->AccessCounter(0, "shop", 2, false);
    base_->AccessCounter(1, "level", 1, false);
    server_.ClearRequests();
    TovraBase::Connect("x.php");
    EXPECT_EQ(CgiNames(), (std::vector<std::string>{"x.php", "counter.php"}));
    ASSERT_EQ(base_->GetAccessCounters(0).size(), 1u);
    EXPECT_EQ(base_->GetAccessCounters(0)[0].ToString(), String("shop+2"));
    EXPECT_EQ(base_->GetAccessCounters(1).size(), 1u);

    // No request with a null name; the step after it still runs.
    server_.ClearRequests();
    Route("counter.php", Ok(""));
    EXPECT_TRUE(TovraBase::Connect(String(), ByteArray(), false, true).empty());
    EXPECT_EQ(CgiNames(), (std::vector<std::string>{"counter.php", "user_counter.php"}));
}

TEST_F(ConnectTest, TimeLineupAndLanguagePacks) {
    Route("time.php", Ok("1500000000000"));
    base_->ConnectTime();
    EXPECT_EQ(tfw::ClockTime::GetTime(), 1500000000000);
    Route("time.php", Ok("noon"));
    EXPECT_THROW(base_->ConnectTime(), tfw::FormatException);

    // The line-up asks without logging in.
    Route("lineup.php", [](const Call& c) {
        return c.plain.at("mode") == "list" ? OkBlocks({"a", "bc"})
                                            : OkBlocks({"img:" + c.plain.at("files")});
    });
    const std::vector<ByteArray> list = base_->ConnectLineupList("20140305");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Text(list[1]), "bc");
    EXPECT_EQ(Text(base_->ConnectLineupImage("p.png,q.png")[0]), "img:p.png,q.png");
    EXPECT_EQ(CallsTo("lineup.php")[0].plain.at("time"), "20140305");
    EXPECT_TRUE(CallsTo("login.php").empty());

    RouteLogin();
    Route("langpack.php", [](const Call& c) {
        const std::string mode = c.plain.at("mode");
        if (mode == "check") return Ok(c.plain.at("file") == "known.csv" ? "1" : "0");
        if (mode == "lib") return OkBlocks({"10,Message", "10,Nachricht"});
        return Ok("");
    });
    EXPECT_TRUE(base_->ConnectLangPackCheck("known.csv", 104, -5));
    EXPECT_FALSE(base_->ConnectLangPackCheck("other.csv", 104, 1));
    base_->ConnectLangPackSet("pack.csv", 104, 9, "#1,Grüße");
    EXPECT_EQ(base_->ConnectLangPackLib().size(), 2u);
    const std::vector<Call> packs = CallsTo("langpack.php");
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_EQ(packs[0].path, "/common-dev/com/cgi/langpack.php");
    EXPECT_EQ(packs[0].plain.at("hash"), "-5");
    EXPECT_EQ(packs[2].method, "POST");
    EXPECT_EQ(packs[2].body, Bytes("#1,Grüße"));
    EXPECT_TRUE(packs[2].postMark);
    EXPECT_TRUE(packs[2].bodyCheckOk);
    EXPECT_EQ(packs[3].plain.at("lang"), tfw::JLocale::GetDefault()->ToString().ToUtf8());

    // The shared pack's page: blanks gone, the names encoded, opened in the browser.
    host::Engine& engine = TheEngine();
    base_->ConnectLangPackWeb(String(u"my pack\u3000v2.csv"), "a&b.csv");
    ASSERT_EQ(engine.OpenedURLs().size(), 1u);
    EXPECT_EQ(
        engine.OpenedURLs()[0].rfind(server_.Base() + "/common-dev/com/cgi/langpack.php?file=%6D%79%70", 0),
        0u)
        << engine.OpenedURLs()[0];
    EXPECT_NE(engine.OpenedURLs()[0].find("&file2=%61%26%62.%63%73%76"), std::string::npos);

    // Without a common host there is no library, and nothing else to ask.
    TestBase unset;
    tfw::Config::TOVRA_COMMON_DEV_HOST = "";
    server_.ClearRequests();
    EXPECT_TRUE(unset.ConnectLangPackLib().empty());
    EXPECT_THROW(unset.ConnectLangPackCheck("known.csv", 1, 1), tfw::IOException);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ConnectTest, AConnectionObjectServesOnlyItsThread) {
    Route("coded.php", Server::Reply{200, Bytes("NG\n5\nno")});
    const String url = base_->MakeUrl("coded.php");
    std::unique_ptr<TovraBase::ConnectObject> mine = base_->ReadyConnection();
    EXPECT_THROW(base_->HttpConnect(url, ByteArray(), true), tfw::IOException);
    EXPECT_EQ(mine->GetErrorCode(), 5);
    EXPECT_EQ(tfw::Http::PoolSize(), 0u);
    std::thread other([&] { EXPECT_THROW(base_->HttpConnect(url, ByteArray(), true), tfw::IOException); });
    other.join();
    EXPECT_EQ(tfw::Http::PoolSize(), 1u);
    mine.reset();
    EXPECT_THROW(base_->HttpConnect(url, ByteArray(), true), tfw::IOException);
    EXPECT_EQ(tfw::Http::PoolSize(), 2u);
}

TEST_F(ConnectTest, TheQueueAndItsLimits) {
    RouteLogin();
    ASSERT_TRUE(base_->ConnectLogin(false, false));
    // Limits are capped at 100; -1 stays.
    TovraBase::ConnectAsync("a.php", ByteArray(), 150, 200);
    TovraBase::ConnectAsync("b.php", ByteArray::CopyOf(std::string_view("b")), -1, -1);
    std::vector<TovraBase::ConnectTask> tasks = base_->GetConnectTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].countMax_, 100);
    EXPECT_EQ(tasks[0].dayMax_, 100);
    EXPECT_EQ(tasks[1].countMax_, -1);
    EXPECT_EQ(tasks[1].time_, tfw::ClockTime::GetTime());
    EXPECT_EQ(tasks[1].send_, ByteArray::CopyOf(std::string_view("b")));

    // A failure ends the run: the failed task goes to the back, the rest waits for the next run.
    Route("a.php", Fails());
    Route("b.php", Ok(""));
    server_.ClearRequests();
    base_->ExecuteConnectTask();
    EXPECT_EQ(CgiNames(), std::vector<std::string>{"a.php"});
    base_->ExecuteConnectTask();
    EXPECT_EQ(CgiNames(), (std::vector<std::string>{"a.php", "b.php", "a.php"}));
    // The user id is added in clear, encoded.
    EXPECT_EQ(server_.Requests()[1].query.at("userid"), "%75%31");
    EXPECT_EQ(base_->GetAsyncConnectNum(), 1);
    EXPECT_EQ(base_->GetConnectTasks()[0].count_, 2);

    // The queue file is shared by every service object of the data folder: empty it first.
    Route("a.php", Ok(""));
    base_->ExecuteConnectTask();
    EXPECT_EQ(base_->GetAsyncConnectNum(), 0);

    // An attempt limit of 3: three runs, then it is dropped; code 2 drops it at once.
    struct Case {
        const char* name;
        Server::Reply reply;
        int32_t countLimit, dayLimit;
        int64_t daysLater;
        int runs, sent;
    };
    const Case cases[] = {
        {"three attempts", Fails(), 3, -1, 0, 3, 3},
        {"code 2", Server::Reply{200, Bytes("NG\n2\ngone")}, -1, -1, 0, 1, 1},
        {"two days old, two allowed", Fails(), -1, 2, 2, 1, 1},
        {"two days old, three allowed", Fails(), -1, 3, 2, 0, 3},
    };
    for (const Case& c : cases) {
        TestBase base;
        TovraBase::SetInstance(&base);
        ASSERT_TRUE(base.ConnectLogin(false, false));
        Route("q.php", c.reply);
        tfw::Clock::SetFixedMillis(kNow);
        tfw::ClockTime::ResetForTest();
        TovraBase::ConnectAsync("q.php", ByteArray(), c.countLimit, c.dayLimit);
        tfw::Clock::SetFixedMillis(kNow + c.daysLater * 86'400'000 + 1000);
        server_.ClearRequests();
        int runs = 0;
        while (base.GetAsyncConnectNum() > 0 && runs < 3) {
            base.ExecuteConnectTask();
            ++runs;
        }
        EXPECT_EQ(static_cast<int>(server_.Requests().size()), c.sent) << c.name;
        EXPECT_EQ(base.GetAsyncConnectNum(), c.runs == 0 ? 1 : 0) << c.name;
        if (c.runs > 0) {
            EXPECT_EQ(runs, c.runs) << c.name;
        }
    }
    TovraBase::SetInstance(base_.get());
}

TEST_F(ConnectTest, QueueingDoesNotWaitForARunningQueue) {
    RouteLogin();
    ASSERT_TRUE(base_->ConnectLogin(false, false));
    Route("slow.php", Server::Reply{200, Bytes("OK\n"), 1500});
    Route("b.php", Ok(""));
    TovraBase::ConnectAsync("slow.php", ByteArray(), -1, -1);
    server_.ClearRequests();
    std::thread run([&] { base_->ExecuteConnectTask(); });
    while (server_.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    TovraBase::ConnectAsync("b.php", ByteArray(), -1, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(750));
    EXPECT_EQ(base_->GetAsyncConnectNum(), 2);  // the one being sent counts
    run.join();
    // The run took the request queued meanwhile too.
    EXPECT_EQ(CgiNames(), (std::vector<std::string>{"slow.php", "b.php"}));
    EXPECT_EQ(base_->GetAsyncConnectNum(), 0);
}

TEST_F(ConnectTest, TheQueueFile) {
    namespace fs = std::filesystem;
    const fs::path file = root_ / "data" / "files" / "app" / "connect.bin";
    TovraBase::ConnectAsync("a.php", ByteArray::CopyOf(std::string_view("xy")), 3, -1);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string url = base_->GetConnectTasks()[0].url_.ToUtf8();
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // "TQ01", one task: its URL and body with their lengths, the time, attempts, day and attempt
    // limits; then the MD5 of all that.
    const std::string body = "TQ01" + be32(1) + be32(static_cast<uint32_t>(url.size())) + url + be32(2) +
                             "xy" + be32(static_cast<uint32_t>(kNow >> 32)) +
                             be32(static_cast<uint32_t>(kNow)) + be32(0) + be32(0xFFFFFFFF) + be32(3);
    ASSERT_EQ(bytes.size(), body.size() + 16);
    EXPECT_EQ(bytes.substr(0, body.size()), body);
    const std::array<uint8_t, 16> digest = tfw::MD5::Digest(Bytes(body));
    EXPECT_EQ(bytes.substr(body.size()), std::string(digest.begin(), digest.end()));

    // A damaged file is set aside whole and the queue starts empty; the next write replaces it.
    for (size_t cut : {bytes.size() - 1, size_t{20}}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        TovraBase::ResetConnectTasksForTest();
        EXPECT_EQ(base_->GetAsyncConnectNum(), 0) << cut;
        std::ifstream bad(root_ / "data" / "files" / "app" / "connect.bad", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>()),
                  bytes.substr(0, cut));
    }
    TovraBase::ConnectAsync("b.php", ByteArray(), 3, -1);
    TovraBase::ResetConnectTasksForTest();
    EXPECT_EQ(base_->GetAsyncConnectNum(), 1);
}

}  // namespace
}  // namespace servicetest
