// The host's web client against the loopback server: GET and POST bodies, a failing status, a
// reply over the caller's limit, a closed port, the offline client, a time-out and a server
// whose certificate nobody vouches for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/WebClient.h"
#include "support/LoopbackServer.h"

namespace {

using Server = testsupport::LoopbackServer;

TEST(WebClient, RepliesStatusesAndLimits) {
    Server server;
    ASSERT_TRUE(server.Start([](const Server::Request& r) -> Server::Reply {
        if (r.target.rfind("/missing", 0) == 0) return {404, Server::Bytes("nope")};
        if (r.method == "POST") return {200, r.body};
        return {200, Server::Bytes("hello")};
    }));
    std::unique_ptr<host::WebClient> web = host::CreateCurlWebClient();

    host::WebReply get = web->Send(server.Base() + "/a?x=1", nullptr, 100);
    EXPECT_TRUE(get.ok) << get.error;
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, Server::Bytes("hello"));

    // A body with every byte value comes back as it went.
    std::vector<uint8_t> body;
    for (int i = 0; i < 70000; ++i)
        body.push_back(static_cast<uint8_t>(i));
    host::WebReply post = web->Send(server.Base() + "/p", &body, body.size());
    EXPECT_TRUE(post.ok) << post.error;
    EXPECT_EQ(post.body, body);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].method, "POST");
    EXPECT_EQ(server.Requests()[1].body, body);

    const std::vector<uint8_t> empty;
    EXPECT_TRUE(web->Send(server.Base() + "/p", &empty, 10).ok);

    host::WebReply missing = web->Send(server.Base() + "/missing", nullptr, 100);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.empty());

    host::WebReply tooLong = web->Send(server.Base() + "/a", nullptr, 4);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_TRUE(tooLong.body.empty());

    const std::string base = server.Base();
    server.Stop();
    host::WebReply closed = web->Send(base + "/a", nullptr, 100);
    EXPECT_FALSE(closed.ok);
    EXPECT_FALSE(closed.error.empty());

    host::WebReply offline = host::CreateOfflineWebClient()->Send(base, nullptr, 100);
    EXPECT_FALSE(offline.ok);
    EXPECT_EQ(offline.error, "offline");
}

TEST(WebClient, TimesOutAndChecksCertificates) {
    Server slow;
    ASSERT_TRUE(slow.Start([](const Server::Request&) {
        return Server::Reply{200, Server::Bytes("late"), 5000};
    }));
    std::unique_ptr<host::WebClient> web = host::CreateCurlWebClient();
    host::WebReply late = web->Send(slow.Base() + "/t", nullptr, 100, 200);
    EXPECT_FALSE(late.ok);
    EXPECT_TRUE(late.timedOut);
    EXPECT_TRUE(late.body.empty());
    slow.Stop();

    // A self-signed certificate: the client refuses it before it sends anything.
    Server tls;
    ASSERT_TRUE(tls.StartTls([](const Server::Request&) {
        return Server::Reply{200, Server::Bytes("secret")};
    }));
    host::WebReply refused = web->Send(tls.Base() + "/s", nullptr, 100, 5000);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.timedOut);
    EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;
    EXPECT_TRUE(tls.Requests().empty());
}

TEST(WebClient, ACancelledScopeEndsItsThreadsRequestsOnly) {
    Server slow;
    ASSERT_TRUE(slow.Start([](const Server::Request& r) {
        return Server::Reply{200, Server::Bytes("late"), r.path == "/hold" ? 20000 : 0};
    }));
    std::unique_ptr<host::WebClient> web = host::CreateCurlWebClient();
    std::atomic<bool> cancel{false};
    host::WebReply held;
    auto started = std::chrono::steady_clock::now();
    std::thread worker([&] {
        host::WebCancelScope scope(&cancel);
        held = web->Send(slow.Base() + "/hold", nullptr, 100, 30000);
    });
    // Another thread's request is not touched by the worker's flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
    EXPECT_TRUE(web->Send(slow.Base() + "/quick", nullptr, 100, 5000).ok);
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_FALSE(held.ok);
    EXPECT_FALSE(held.timedOut);
    EXPECT_EQ(held.error, "cancelled");
    // Once set, the scope's next request does not start.
    {
        host::WebCancelScope scope(&cancel);
        EXPECT_TRUE(host::WebCancelScope::Cancelled());
        const size_t before = slow.Requests().size();
        EXPECT_EQ(web->Send(slow.Base() + "/quick", nullptr, 100).error, "cancelled");
        EXPECT_EQ(slow.Requests().size(), before);
    }
    EXPECT_FALSE(host::WebCancelScope::Cancelled());
    slow.Stop();
}

}  // namespace
