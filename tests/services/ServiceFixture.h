#pragma once
// The service tests' world: the maker's services played by a loopback server that checks each
// request's signature the way the maker's server does, a registered service base whose saves are
// counted, a data folder of its own and, when a test asks, an engine whose front end answers the
// system dialogs from a script.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/AssetReader.h"
#include "core/Base64.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/JLocale.h"
#include "core/MD5.h"
#include "core/Storage.h"
#include "core/URLDecoder.h"
#include "host/Engine.h"
#include "host/FrontEnd.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "services/ClockTime.h"
#include "services/Http.h"
#include "services/HttpObject.h"
#include "services/NotifyManager.h"
#include "services/TovraBase.h"
#include "support/LoopbackServer.h"

namespace servicetest {

using Server = testsupport::LoopbackServer;
using tfw::ByteArray;
using tfw::String;

inline constexpr const char* kKey = "5a3c96";
/// 2014-03-05 09:07:03 UTC.
inline constexpr int64_t kNow = 1394010423000;

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
inline std::string Text(const ByteArray& b) {
    return std::string(b.View());
}
/// A success reply: "OK", the separator and the data.
inline Server::Reply Ok(const std::string& data) {
    return {200, Bytes("OK\n" + data)};
}
/// A success reply of length-prefixed blocks.
inline Server::Reply OkBlocks(const std::vector<std::string>& blocks) {
    std::string data;
    for (const std::string& b : blocks) {
        const auto n = static_cast<uint32_t>(b.size());
        data += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                 static_cast<char>(n)};
        data += b;
    }
    return Ok(data);
}
inline Server::Reply Fails(int status = 503) {
    return {status, Bytes("down")};
}

/// One request as the maker's server reads it.
struct Call {
    std::string cgi;   ///< the file name of the path ("login.php")
    std::string path;  ///< the whole path
    std::string method;
    std::map<std::string, std::string> plain;  ///< the signed query, decoded
    std::map<std::string, std::string> outer;  ///< the keys in clear, decoded
    std::vector<uint8_t> body;                 ///< without the post mark
    bool signatureOk = false;                  ///< "_2" is the MD5 of "_1"
    bool bodyCheckOk = true;                   ///< "_3", when present, is the MD5 of the body
    bool postMark = false;
};

inline std::map<std::string, std::string> ParseQuery(const std::string& q) {
    std::map<std::string, std::string> out;
    size_t from = 0;
    while (from < q.size()) {
        size_t amp = q.find('&', from);
        if (amp == std::string::npos) amp = q.size();
        const std::string kv = q.substr(from, amp - from);
        const size_t eq = kv.find('=');
        if (!kv.empty())
            out[kv.substr(0, eq)] =
                eq == std::string::npos
                    ? ""
                    : tfw::URLDecoder::Decode(String::FromUtf8(kv.substr(eq + 1))).ToUtf8();
        from = amp + 1;
    }
    return out;
}

inline Call ReadCall(const Server::Request& r) {
    Call c;
    c.method = r.method;
    c.path = r.path;
    c.cgi = r.path.substr(r.path.rfind('/') + 1);
    for (const auto& [k, v] : r.query)
        c.outer[k] = tfw::URLDecoder::Decode(String::FromUtf8(v)).ToUtf8();
    if (auto it = c.outer.find("_1"); it != c.outer.end()) {
        std::optional<std::vector<uint8_t>> scrambled = tfw::Base64::Decode(String::FromUtf8(it->second));
        if (scrambled) {
            const uint8_t key[3] = {0x5a, 0x3c, 0x96};
            for (size_t i = 0; i < scrambled->size(); ++i)
                (*scrambled)[i] ^= key[i % 3];
            c.plain = ParseQuery(std::string(scrambled->begin(), scrambled->end()));
        }
        c.signatureOk = c.outer["_2"] == tfw::MD5::GetValue(Bytes(it->second)).ToUtf8();
    }
    c.body = r.body;
    const std::vector<uint8_t> mark = {0x49, 0x96, 0x02, 0xD2};
    if (c.body.size() >= 4 && std::equal(mark.begin(), mark.end(), c.body.end() - 4)) {
        c.postMark = true;
        c.body.resize(c.body.size() - 4);
    }
    if (auto it = c.outer.find("_3"); it != c.outer.end())
        c.bodyCheckOk = it->second == tfw::MD5::GetValue(c.body).ToUtf8();
    return c;
}

/// A service base whose saves are counted and whose network can be switched off.
class TestBase : public tfw::TovraBase {
public:
    std::atomic<int> saves{0};
    std::atomic<bool> network{true};
    void Save() override { ++saves; }
    bool CheckNetwork() const override { return network.load(); }
    using TovraBase::ExecuteConnectTask;
    using TovraBase::GetCommonServer;
    using TovraBase::GetPaymentHost;
    using TovraBase::HttpConnect;
};

/// The system dialogs' front end: answers from a script (then "no"), recording each dialog.
class DialogFront : public host::IFrontEnd {
public:
    struct Shown {
        host::DialogRequest request;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<int32_t> ShowDialog(const host::DialogRequest& request) override {
        std::lock_guard<std::mutex> hold(lock);
        shown.push_back({request, std::chrono::steady_clock::now()});
        if (answers.empty()) return host::kDialogNo;
        const int32_t a = answers.front();
        answers.pop_front();
        return a;
    }
    std::mutex lock;
    std::deque<int32_t> answers;
    std::vector<Shown> shown;
};

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "arcade-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ResetStatics();
        tfw::Storage::SetDataPath(String((root_ / "data").string().c_str()));
        tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
        tfw::Clock::SetFixedMillis(kNow);
        tfw::Config::ENGINE_EDITOR = false;  // dialogs go to the host's front ends
        tfw::Config::PID = 88;
        tfw::Config::TOVRA_QUERY_KEY = kKey;
        tfw::Language::SetPriorityLanguage(1);
        if (startServer_) StartServer();
        base_ = std::make_unique<TestBase>();
        tfw::TovraBase::SetInstance(base_.get());
    }

    void TearDown() override {
        tfw::TovraBase::SetInstance(nullptr);
        server_.Stop();
        base_.reset();
        engine_.reset();
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static void ResetStatics() {
        tfw::Config::ResetDefaults();
        tfw::Storage::SetDataPath(nullptr);
        tfw::AssetReader::Reset();
        tfw::Language::ResetForTest();
        tfw::ClockTime::ResetForTest();
        tfw::Clock::UseReal();
        tfw::Http::ResetForTest();
        tfw::HttpObject::SetTimeoutMillis(0);
        tfw::TovraBase::ResetConnectBatching();
        tfw::TovraBase::ResetConnectTasksForTest();
        tfw::NotifyManager::SetInstance(nullptr);
        host::SetLogSink(nullptr);
    }

    /// Serves the routes by CGI file name; an unknown one gets 404. Without `run` the port is only
    /// bound (and the hosts set): Run() on the server starts it.
    void StartServer(bool run = true) {
        ASSERT_TRUE(server_.Bind([this](const Server::Request& r) {
            const Call c = ReadCall(r);
            std::function<Server::Reply(const Call&)> route;
            {
                std::lock_guard<std::mutex> hold(routeLock_);
                if (auto it = routes_.find(c.cgi); it != routes_.end()) route = it->second;
            }
            return route ? route(c) : Server::Reply{404, Bytes("no such service")};
        }));
        const std::string base = server_.Base();
        tfw::Config::TOVRA_HOST = String::FromUtf8(base + "/");
        tfw::Config::TOVRA_COMMON_DEV_HOST = String::FromUtf8(base + "/common-dev/");
        tfw::Config::TOVRA_COMMON_HOST = String::FromUtf8(base + "/common/");
        tfw::Config::TOVRA_PAYMENT_TEST_HOST = String::FromUtf8(base + "/pay-test/");
        tfw::Config::TOVRA_PAYMENT_HOST = String::FromUtf8(base + "/pay/");
        if (run) {
            ASSERT_TRUE(server_.Run());
        }
    }

    void Route(const std::string& cgi, std::function<Server::Reply(const Call&)> reply) {
        std::lock_guard<std::mutex> hold(routeLock_);
        routes_[cgi] = std::move(reply);
    }
    void Route(const std::string& cgi, const Server::Reply& reply) {
        Route(cgi, [reply](const Call&) { return reply; });
    }
    /// Login answers with a user "u1", friend "f1", version 3 and package 42.
    void RouteLogin() { Route("login.php", Ok("3\n1400000000000\nu1\nf1\n42")); }

    /// Every request the server saw, as it read them.
    std::vector<Call> Calls() {
        std::vector<Call> calls;
        for (const Server::Request& r : server_.Requests())
            calls.push_back(ReadCall(r));
        return calls;
    }
    std::vector<Call> CallsTo(const std::string& cgi) {
        std::vector<Call> calls = Calls();
        std::erase_if(calls, [&](const Call& c) { return c.cgi != cgi; });
        return calls;
    }
    std::vector<std::string> CgiNames() {
        std::vector<std::string> names;
        for (const Call& c : Calls())
            names.push_back(c.cgi);
        return names;
    }

    /// An engine whose front end answers the system dialogs.
    DialogFront& Dialogs() {
        if (!engine_) {
            host::EngineSettings s;
            engine_ = std::make_unique<host::Engine>(std::move(s));
            engine_->AddFrontEnd(&front_);
        }
        return front_;
    }
    host::Engine& TheEngine() {
        Dialogs();
        return *engine_;
    }

    bool startServer_ = true;
    std::filesystem::path root_;
    Server server_;
    std::unique_ptr<TestBase> base_;
    std::mutex routeLock_;
    std::map<std::string, std::function<Server::Reply(const Call&)>> routes_;
    DialogFront front_;
    std::unique_ptr<host::Engine> engine_;
};

}  // namespace servicetest
