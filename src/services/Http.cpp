/*
 * Runs each request on a new HttpObject and files that object in a shared pool under the calling
 * thread's id. MakeHttp puts the thread's entry at the front and marks it connecting, the request
 * runs without the pool lock, and Release marks the entry idle but leaves its object in place. The
 * error getters then look the object up through GetHttp, first by thread id.
 */
#include "services/Http.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>

#include "core/Config.h"
#include "services/ServiceApp.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

struct HttpThread {
    std::thread::id thread_;
    std::shared_ptr<HttpObject> http_;
    bool connect_ = false;
};

struct Pool {
    std::mutex lock_;
    std::list<HttpThread> httpThreads_;  // most recently used first
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

std::atomic<bool> g_retryEnable{false};

}  // namespace

ByteArray Http::Connect(const String& url, const ByteArray& body, bool check) {
    std::vector<ByteArray> blocks = Connect(url, body, check, false);
    return blocks.empty() ? ByteArray() : blocks[0];
}

std::vector<ByteArray> Http::Connect(const String& url, const ByteArray& body, bool check, bool split) {
    std::shared_ptr<HttpObject> http = MakeHttp();
    // This only shows a notice while Config::DEBUG is on; the refusal of a UI-thread request comes
    // from HttpObject::_connect.
    if (Config::DEBUG) {
        ServiceApp* app = ServiceApp::Current();
        if (app != nullptr && app->HasUiThread() && app->CheckUiThread())
            TovraPlugin::ShowToast(
                String(u"UIスレッドで通信が行われました。\niOS版ではフリーズします。\n") + url, 0);
    }
    try {
        std::vector<ByteArray> blocks = http->Connect(url, body, check, split);
        Release();
        return blocks;
    } catch (...) {
        // Release runs on failure too; otherwise the entry would stay marked as connecting and the
        // idle search in GetHttp would pass over it.
        Release();
        throw;
    }
}

std::shared_ptr<HttpObject> Http::MakeHttp() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock_);
    const std::thread::id self = std::this_thread::get_id();
    auto& list = pool.httpThreads_;
    auto it = std::find_if(list.begin(), list.end(), [&](const HttpThread& e) { return e.thread_ == self; });
    if (it != list.end()) {
        list.splice(list.begin(), list, it);
    } else {
        list.push_front(HttpThread{self, nullptr, false});
        if (list.size() > kPoolSize) {
            // The oldest idle entry goes; none while every one is connecting.
            for (auto back = list.end(); back != list.begin();) {
                --back;
                if (!back->connect_) {
                    list.erase(back);
                    break;
                }
            }
        }
    }
    HttpThread& entry = list.front();
    // A new object starts without old errors and takes the retry flag as it is now; a later
    // Http::SetIsRetryEnable does not reach it. A reader still holding the thread's previous
    // object keeps that one alive through its shared_ptr.
    entry.http_ = std::make_shared<HttpObject>(g_retryEnable.load());
    entry.connect_ = true;
    return entry.http_;
}

void Http::Release() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock_);
    const std::thread::id self = std::this_thread::get_id();
    auto& list = pool.httpThreads_;
    auto it = std::find_if(list.begin(), list.end(), [&](const HttpThread& e) { return e.thread_ == self; });
    if (it == list.end()) return;
    // Finishing counts as use: the entry moves to the front, so the idle search in GetHttp meets
    // the request that ended last before older ones.
    list.splice(list.begin(), list, it);
    list.front().connect_ = false;
}

std::shared_ptr<HttpObject> Http::GetHttp() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock_);
    const auto& list = pool.httpThreads_;
    if (list.empty()) return nullptr;
    const std::thread::id self = std::this_thread::get_id();
    for (const HttpThread& e : list)
        if (e.thread_ == self) return e.http_;
    // With a connecting entry first and two idle ones behind it, a thread without an entry gets
    // the object of the second entry.
    for (const HttpThread& e : list)
        if (!e.connect_) return e.http_;
    return list.front().http_;
}

int32_t Http::GetErrorCode() {
    std::shared_ptr<HttpObject> http = GetHttp();
    return http ? http->GetErrorCode() : 0;
}

String Http::GetErrorText() {
    std::shared_ptr<HttpObject> http = GetHttp();
    return http ? http->GetErrorText() : String("");
}

String Http::GetErrorUrl() {
    std::shared_ptr<HttpObject> http = GetHttp();
    String url = http ? http->GetErrorUrl() : String();
    // The URL is null until an attempt has failed; callers get empty text for it and need no null
    // check.
    return url.IsNull() ? String("") : url;
}

String Http::PopErrorText() {
    std::shared_ptr<HttpObject> http = GetHttp();
    return http ? http->PopErrorText() : String("");
}

bool Http::IsRetryEnable() {
    return g_retryEnable.load();
}

void Http::SetIsRetryEnable(bool enable) {
    g_retryEnable = enable;
}

size_t Http::PoolSize() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock_);
    return pool.httpThreads_.size();
}

void Http::ResetForTest() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock_);
    pool.httpThreads_.clear();
    g_retryEnable = false;
}

}  // namespace tfw
