// The HTTP client against the loopback server: reply forms and their error codes and texts, the
// time stamp and the post mark, network failures with the retry dialog, addresses that are never
// sent, the canned score reply and the pool of per-thread request objects.
#include <barrier>
#include <condition_variable>
#include <thread>

#include "ServiceFixture.h"
#include "app/IApplication.h"
#include "core/Exception.h"
#include "core/JCalendar.h"

namespace servicetest {
namespace {

using tfw::Http;
using tfw::HttpObject;

// Each test installs a handler on the loopback server, connects through its own HttpObject or
// through the static Http calls, and compares what the caller got with what the server recorded.
// Refused replies and network failures both arrive as IOException, and the error code and text are
// read afterwards from the same object or, with Http, from the calling thread's entry. Handlers,
// dialog answers and log sinks capture or fill local variables, so the order of steps inside a
// test matters.
class HttpTest : public ServiceTest {
protected:
    std::string Url(const std::string& path) { return server_.Base() + path; }
};

// Takes ints so that zero bytes and values above 127 can be listed plainly; the cast turns 0xff
// into the single byte FF.
std::string Raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(HttpTest, RepliesBecomeBlocksOrCodedFailures) {
    // This text is also expected after a success, since it is what an object reports when no
    // server message was received. Its "<br>" stays as it is.
    const std::string def = "Make sure to allow connection to network and<br>check your signal quality.";
    struct Case {
        const char* name;
        std::string reply;
        bool check, split;
        // nullopt stands for a null block and "" for an empty one, and the two are told apart
        // below.
        std::vector<std::optional<std::string>> blocks;  // a failure when empty and `code` is set
        int32_t code;
        std::string text;
    };
    // Block lengths are four bytes, high byte first: 0,0,0,2 takes "ab", 0,0,0,0 gives an empty
    // block and 0,0,0,1 takes "c", while four FF bytes mean a null block. After "NG", a numeric
    // line becomes the code and "|" in the message becomes a line break. With no number the code
    // is -98 and the remaining text is the message, its angle brackets turned into parentheses and
    // its line break into a space.
    const Case cases[] = {
        {"data after the separator", "OK\n" + Raw({1, 2, 3}), true, false, {Raw({1, 2, 3})}, 0, def},
        {"length-prefixed blocks",
         "OK\n" + Raw({0, 0, 0, 2}) + "ab" + Raw({0, 0, 0, 0}) + Raw({0, 0, 0, 1}) + "c",
         true,
         true,
         {"ab", "", "c"},
         0,
         def},
        {"a null block", "OK\n" + Raw({0xff, 0xff, 0xff, 0xff}), true, true, {std::nullopt}, 0, def},
        {"status alone, split on", "OK", true, true, {}, 0, def},
        {"status alone, split off", "OK", true, false, {""}, 0, def},
        {"one byte unchecked", "O", false, false, {"O"}, 0, def},
        {"coded failure", "NG\n2\nfirst|second", true, false, {}, 2, "first\nsecond"},
        {"code without a message", "NG\n7", true, false, {}, 7, def},
        {"failure without a code", "NG\nbusy <now>\nlater", true, false, {}, -98, "busy (now) later"},
        {"one byte checked", "O", true, false, {}, -98, def},
        {"empty reply checked", "", true, false, {}, -98, def},
        {"block past the end", "OK\n" + Raw({0, 0, 0, 9}) + "abc", true, true, {}, -98, def},
        {"length cut short", "OK\n" + Raw({0, 0}), true, true, {}, -98, def},
    };
    Dialogs();  // retry is on below, yet none of these may ask
    for (const Case& c : cases) {
        server_.SetHandler([&](const Server::Request&) { return Server::Reply{200, Bytes(c.reply)}; });
        // A new object for each case keeps one case's error state out of the next.
        HttpObject http(true);
        const bool fails = c.code != 0;
        std::vector<ByteArray> got;
        if (fails) {
            EXPECT_THROW(http.Connect(String::FromUtf8(Url("/r")), ByteArray(), c.check, c.split),
                         tfw::IOException)
                << c.name;
            // The error address is the one actually sent, time stamp included, so only its
            // beginning is compared. After a success it is null.
            EXPECT_TRUE(http.GetErrorUrl().StartsWith(String::FromUtf8(Url("/r?_ts=")).View())) << c.name;
        } else {
            got = http.Connect(String::FromUtf8(Url("/r")), ByteArray(), c.check, c.split);
            EXPECT_TRUE(http.GetErrorUrl().IsNull()) << c.name;
        }
        EXPECT_EQ(http.GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(http.GetErrorText().ToUtf8(), c.text) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes c.blocks by the size of
        // got.
        ASSERT_EQ(got.size(), c.blocks.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].IsNull(), !c.blocks[i].has_value()) << c.name;
            if (c.blocks[i]) {
                EXPECT_EQ(Text(got[i]), *c.blocks[i]) << c.name;
            }
        }
    }
    // A reply that arrives but is refused does not count as a network failure, so even objects
    // created with the retry flag open no dialog.
    EXPECT_TRUE(front_.shown.empty());

    // The message is popped once; then the default stands.
    server_.SetHandler([](const Server::Request&) { return Server::Reply{200, Bytes("NG\n2\nonce")}; });
    EXPECT_THROW(Http::Connect(String::FromUtf8(Url("/r")), ByteArray(), true), tfw::IOException);
    EXPECT_EQ(Http::GetErrorCode(), 2);
    EXPECT_EQ(Http::PopErrorText(), String("once"));
    EXPECT_EQ(Http::PopErrorText().ToUtf8(), def);
}

TEST_F(HttpTest, TimeStampPostMarkAndMethod) {
    server_.SetHandler([](const Server::Request&) { return Ok("x"); });
    tfw::JCalendar calendar;
    calendar.SetTimeInMillis(kNow);
    char stamp[32];
    // The expected stamp is year, month, day, hour, minute and second of the fixture's time. The
    // calendar counts months from 0, hence the 1 added to field 2.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", calendar.Get(1), calendar.Get(2) + 1,
                  calendar.Get(5), calendar.Get(11), calendar.Get(12), calendar.Get(13));

    const ByteArray body = ByteArray::CopyOf(std::string_view("hello"));
    Http::Connect(String::FromUtf8(Url("/a")), ByteArray(), true);
    Http::Connect(String::FromUtf8(Url("/b?k=v")), body, true);
    tfw::Config::POST_MARK = false;
    Http::Connect(String::FromUtf8(Url("/c")), body, true);
    const std::vector<Server::Request> got = server_.Requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].method, "GET");
    // The stamp follows "?" when the address has no query and "&" when it has one, as in the next
    // request. A null body makes the request a GET, any of the given bodies a POST.
    EXPECT_EQ(got[0].target, "/a?_ts=" + std::string(stamp));
    EXPECT_EQ(got[1].method, "POST");
    EXPECT_EQ(got[1].target, "/b?k=v&_ts=" + std::string(stamp));
    // With POST_MARK on, four fixed bytes follow the body; the third request, sent with it off,
    // carries the five bytes of "hello" alone.
    EXPECT_EQ(got[1].body, Bytes("hello" + Raw({0x49, 0x96, 0x02, 0xD2})));
    EXPECT_EQ(got[2].body, Bytes("hello"));
}

TEST_F(HttpTest, NetworkFailuresAskWhetherToTryAgain) {
    DialogFront& dialogs = Dialogs();
    // A server error, then a good reply: the user's "retry" gets it.
    int served = 0;
    // Only the first request fails, so one "yes" is enough to reach the good reply.
    server_.SetHandler([&](const Server::Request&) { return ++served == 1 ? Fails() : Ok("fine"); });
    dialogs.answers = {host::kDialogYes};
    HttpObject retrying(true);
    EXPECT_EQ(Text(retrying.Connect(String::FromUtf8(Url("/x")), ByteArray(), true)), "fine");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].request.type, 3);
    EXPECT_EQ(dialogs.shown[0].request.title, "Connection");
    EXPECT_EQ(dialogs.shown[0].request.buttons, (std::vector<std::string>{"Retry", "Cancel"}));
    // The successful retry also clears the code left by the first attempt.
    EXPECT_EQ(retrying.GetErrorCode(), 0);

    // A time-out, asked twice in Japanese: the second question comes half a second after the
    // failure; "cancel" gives the last failure.
    tfw::Language::SetPriorityLanguage(0);
    tfw::HttpObject::SetTimeoutMillis(150);
    // The reply is held back for 3000 ms against a limit of 150 ms, so both attempts time out.
    server_.SetHandler([](const Server::Request&) { return Server::Reply{200, Bytes("OK\nlate"), 3000}; });
    dialogs.shown.clear();
    dialogs.answers = {host::kDialogYes, host::kDialogNo};
    HttpObject timing(true);
    const auto start = std::chrono::steady_clock::now();
    try {
        timing.Connect(String::FromUtf8(Url("/slow")), ByteArray(), true);
        ADD_FAILURE() << "a request past its time-out succeeded";
    } catch (const tfw::IOException& e) {
        EXPECT_EQ(e.Message(), String("timeout"));
    }
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].request.title, "接続確認");
    EXPECT_EQ(dialogs.shown[0].request.buttons, (std::vector<std::string>{"再接続", "中止"}));
    // Between the two questions lie the half-second pause and the second attempt's own time-out,
    // 650 ms at least. Only lower bounds are checked, so a slow machine does not fail the test.
    EXPECT_GE(dialogs.shown[1].at - dialogs.shown[0].at, std::chrono::milliseconds(150 + 500));
    EXPECT_GE(dialogs.shown[0].at - start, std::chrono::milliseconds(150));
    EXPECT_EQ(timing.GetErrorCode(), -98);

    // A server whose certificate nobody vouches for is a network failure like any other.
    tfw::HttpObject::SetTimeoutMillis(0);
    Server tls;
    ASSERT_TRUE(tls.StartTls([](const Server::Request&) { return Ok("secret"); }));
    dialogs.shown.clear();
    try {
        HttpObject(false).Connect(String::FromUtf8(tls.Base() + "/s"), ByteArray(), true);
        ADD_FAILURE() << "an unverified server was trusted";
    } catch (const tfw::IOException& e) {
        EXPECT_TRUE(e.Message().Contains(u"certificate")) << e.Message();
    }
    // The connection ends during the handshake, before any request is sent, so the handler's
    // "secret" is never served.
    EXPECT_TRUE(tls.Requests().empty());

    // A refused connection; without the retry flag nobody is asked.
    const std::string closed = Url("/gone");
    // The address was built while the server was still running; once it stops, nothing listens on
    // that port and the connection is refused.
    server_.Stop();
    dialogs.shown.clear();
    HttpObject quiet(false);
    EXPECT_THROW(quiet.Connect(String::FromUtf8(closed), ByteArray(), true), tfw::IOException);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(quiet.GetErrorCode(), -98);
    EXPECT_EQ(quiet.GetErrorText(), HttpObject::DefaultErrorText());
}

// An application whose UI thread is the test's thread.
class UiApp : public tfw::IApplication {
public:
    // Has to be constructed on the thread that is to count as the UI thread, since the constructor
    // records the calling one.
    UiApp() {
        RecordUiThread();
        created_ = true;
    }
    tfw::FormManagerBase* GetFormManager() override { return nullptr; }

protected:
    void OnUpdate() override {}
    void OnDraw() override {}
};

TEST_F(HttpTest, AddressesThatAreNeverSentAndTheUiThread) {
    server_.SetHandler([](const Server::Request&) { return Ok("x"); });
    // In turn: no scheme, no host, a scheme other than HTTP, and a path with a marker segment. The
    // last one points at the running server, so the empty request list below shows that it was
    // held back on purpose and not merely unreachable.
    const std::string never[] = {"android/gm88/cgi/time.php", "http:///time.php", "ftp://127.0.0.1/x",
                                 Url("/NULLGWDOCOMO/a")};
    for (const std::string& url : never) {
        HttpObject http(true);
        EXPECT_THROW(http.Connect(String::FromUtf8(url), ByteArray(), true), tfw::IOException) << url;
        EXPECT_EQ(http.GetErrorCode(), -98) << url;
    }
    EXPECT_TRUE(server_.Requests().empty());

    // On the UI thread nothing is sent (a debug build says so in a toast); a worker's request goes.
    std::vector<std::string> log;
    // The sink writes into a local vector through a reference, so it is removed before the vector
    // is examined and goes out of scope.
    host::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
    {
        UiApp app;
        EXPECT_THROW(Http::Connect(String::FromUtf8(Url("/ui")), ByteArray(), true), tfw::IOException);
        EXPECT_TRUE(server_.Requests().empty());
        // The worker's calendar asks the device on the UI thread, which serves its queue meanwhile.
        std::atomic<bool> done{false};
        std::thread worker([&] {
            EXPECT_EQ(Text(Http::Connect(String::FromUtf8(Url("/w")), ByteArray(), true)), "x");
            done = true;
        });
        // Joining straight away would deadlock: the worker waits for a call queued to this thread,
        // and this loop is what runs the queue. It ends once the worker has set done.
        while (!done.load()) {
            app.ExecuteUIMethods();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        EXPECT_EQ(server_.Requests().size(), 1u);
    }
    host::SetLogSink(nullptr);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("toast: UIスレッドで通信が行われました。", 0) == 0;
    }));
}

TEST_F(HttpTest, TheCannedScoreReplyIsMarkedInTheLog) {
    tfw::Config::PRINT = true;
    std::vector<std::string> log;
    host::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
    const ByteArray reply =
        Http::Connect(String::FromUtf8(Url("/cgi/get_score.php?id=1")), ByteArray(), true);
    host::SetLogSink(nullptr);
    // Unlike a checked server reply, the canned one still has its status line when it reaches the
    // caller.
    EXPECT_EQ(Text(reply), "OK\n0,0");
    EXPECT_TRUE(server_.Requests().empty());
    // Both words must be in the same log line, so that the mark belongs to this request.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("[canned]") != std::string::npos && l.find("get_score.php") != std::string::npos;
    })) << "nothing in the log tells the canned reply from a server's";
}

TEST_F(HttpTest, ThePoolKeepsTheLastErrorOfEachThread) {
    // Each of 21 threads in turn gets a failure coded with its number; all stay alive until the
    // last has asked, so no thread id is reused.
    server_.SetHandler([](const Server::Request& r) {
        // The path carries the thread's number: "/7" gives "7", and the reply is code 7 with the
        // text "message 7".
        const std::string n = r.path.substr(1);
        return Server::Reply{200, Bytes("NG\n" + n + "\nmessage " + n)};
    });
    constexpr int kThreads = 21;
    std::mutex turnLock;
    std::condition_variable turnChanged;
    int turn = 1;
    // The extra place in each barrier is the main thread's. The first holds it until every thread
    // has stored its code; the second keeps the threads alive while the pool is inspected.
    std::barrier allAsked(kThreads + 1);
    std::barrier released(kThreads + 1);
    std::vector<std::thread> threads;
    // Slot 0 stays unused, because the numbers start at 1 to differ from code 0, which means no
    // error. Each thread writes only its own slot, so no lock is needed.
    std::vector<int32_t> own(kThreads + 1);
    for (int i = 1; i <= kThreads; ++i) {
        threads.emplace_back([&, i] {
            {
                std::unique_lock<std::mutex> hold(turnLock);
                // Taking turns makes the requests run in the order 1 to 21, so thread 21's failure
                // is certain to be the most recent.
                turnChanged.wait(hold, [&] { return turn == i; });
            }
            try {
                // The exception is expected and has to be caught here, since one leaving a
                // thread's function would end the whole program.
                Http::Connect(String::FromUtf8(Url("/" + std::to_string(i))), ByteArray(), true);
            } catch (const tfw::IOException&) {
            }
            own[static_cast<size_t>(i)] = Http::GetErrorCode();
            {
                std::lock_guard<std::mutex> hold(turnLock);
                ++turn;
            }
            // Wakes all waiters because only one of them has the next number; waking a single one
            // could pick a thread that just goes back to waiting.
            turnChanged.notify_all();
            allAsked.arrive_and_wait();
            released.arrive_and_wait();
        });
    }
    allAsked.arrive_and_wait();
    for (int i = 1; i <= kThreads; ++i)
        EXPECT_EQ(own[static_cast<size_t>(i)], i);
    EXPECT_EQ(Http::PoolSize(), tfw::Http::kPoolSize);
    // A thread without an entry reads the most recent idle one.
    EXPECT_EQ(Http::GetErrorCode(), kThreads);
    // The main thread has made no request in this test so far, so it sees the message of thread
    // 21.
    EXPECT_EQ(Http::GetErrorText(), String("message 21"));
    released.arrive_and_wait();
    for (std::thread& t : threads)
        t.join();

    // A thread's next request starts with a fresh error state.
    server_.SetHandler([](const Server::Request&) { return Ok(""); });
    // This is the main thread's first own request, and its code goes from the 21 it read above to
    // 0.
    Http::Connect(String::FromUtf8(Url("/ok")), ByteArray(), true);
    EXPECT_EQ(Http::GetErrorCode(), 0);
}

}  // namespace
}  // namespace servicetest
