#include "services/ClockTime.h"

#include <algorithm>
#include <exception>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

struct ClockState {
    std::mutex lock;  // the counter and refresh handles below
    std::shared_ptr<ClockTime::ClockTimeCounter> counter;
    std::unique_ptr<JThread> thServer;
    std::atomic<bool> refreshRunning{false};
    std::function<void(int32_t)> pause;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

// Counter -------------------------------------------------------------------------------------

ClockTime::ClockTimeCounter::~ClockTimeCounter() {
    Join();
}

void ClockTime::ClockTimeCounter::SetTime(int64_t time, int32_t precision) {
    {
        std::lock_guard<std::mutex> hold(tickLock_);
        now_ = time;
        lastUpdateTime_ = JSystem::CurrentTimeMillis();
        precision_ = std::max(precision, 1);
    }
    if (running_.load()) return;
    if (th_) th_->Join();  // a thread that stopped on its own
    stop_ = false;
    running_ = true;
    th_ = std::make_unique<JThread>([this] { Run(); });
    th_->Start();
}

void ClockTime::ClockTimeCounter::Tick() {
    std::lock_guard<std::mutex> hold(tickLock_);
    const int64_t t = JSystem::CurrentTimeMillis();
    const int64_t elapsed = std::clamp<int64_t>(t - lastUpdateTime_.load(), 0, kMaxStepMillis);
    now_ += elapsed;
    lastUpdateTime_ = t;
}

void ClockTime::ClockTimeCounter::Run() {
    try {
        while (!stop_.load()) {
            Tick();
            JThread::Sleep(precision_.load());
        }
    } catch (...) {
        // Interrupted: the counter is going away.
    }
    running_ = false;
}

void ClockTime::ClockTimeCounter::Join() {
    stop_ = true;
    if (th_) {
        th_->Interrupt();
        th_->Join();
        th_.reset();
    }
    running_ = false;
}

// Clock ---------------------------------------------------------------------------------------

void ClockTime::SetTime(int64_t time, int32_t precision) {
    if (!TovraPlugin::SetClockTime(time, precision)) {
        ClockState& s = State();
        std::shared_ptr<ClockTimeCounter> counter;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (!s.counter) s.counter = std::make_shared<ClockTimeCounter>();
            counter = s.counter;
        }
        counter->SetTime(time, precision);
    }
    isSetTime_ = true;
}

int64_t ClockTime::GetTime() {
    if (!isSetTime_.load()) return JSystem::CurrentTimeMillis();
    if (std::shared_ptr<ClockTimeCounter> counter = Counter()) return counter->Now();
    return TovraPlugin::GetClockTime();
}

std::shared_ptr<ClockTime::ClockTimeCounter> ClockTime::Counter() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().counter;
}

void ClockTime::UpdateServerTime() {
    ClockState& s = State();
    std::unique_ptr<JThread> last;
    JThread* thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.refreshRunning.load()) return;
        if (!isSetTime_.load() || !s.counter) return;
        last = std::move(s.thServer);  // the last refresh has ended; collected below
        s.refreshRunning = true;
        serverTimeUpdating_ = true;
        s.thServer = std::make_unique<JThread>([] { Refresh(); });
        thread = s.thServer.get();
    }
    if (last) last->Join();
    // Started outside the lock: on the virtual clock the thread runs to its first wait first.
    thread->Start();
}

bool ClockTime::IsRefreshing() {
    return State().refreshRunning.load();
}

void ClockTime::Refresh() {
    ClockState& s = State();
    size_t pauseIndex = 0;
    try {
        TovraBase* base = TovraBase::GetInstance();
        while (serverTimeUpdating_.load()) {
            std::unique_ptr<TovraBase::ConnectObject> connection = base->ReadyConnection();
            try {
                base->ConnectTime();
                serverTimeUpdating_ = false;
            } catch (const std::exception& e) {
                if (std::string_view(e.what()).find("404") != std::string_view::npos) {
                    if (Config::PRINT) Log::Info("time.php : " + String::FromUtf8(e.what()), std::current_exception());
                    serverTimeUpdating_ = false;
                }
                // Any other failure is tried again after the pause.
            }
            connection->Dispose();
            if (!serverTimeUpdating_.load()) break;
            const int32_t seconds = kRefreshPauses[pauseIndex];
            pauseIndex = std::min(pauseIndex + 1, std::size(kRefreshPauses) - 1);
            std::function<void(int32_t)> pause;
            {
                std::lock_guard<std::mutex> hold(s.lock);
                pause = s.pause;
            }
            if (pause)
                pause(seconds);
            else
                JThread::Sleep(int64_t{seconds} * 1000);
        }
    } catch (...) {
        // Interrupted while pausing: the program is going away.
    }
    serverTimeUpdating_ = false;
    s.refreshRunning = false;
}

void ClockTime::Destroy() {
    serverTimeUpdating_ = false;  // a running refresh stops after its attempt
    std::shared_ptr<ClockTimeCounter> counter;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        counter = std::move(State().counter);
    }
    if (counter) counter->Stop();
}

void ClockTime::SetPauseForTest(std::function<void(int32_t seconds)> pause) {
    std::lock_guard<std::mutex> hold(State().lock);
    State().pause = std::move(pause);
}

void ClockTime::JoinRefreshForTest() {
    std::unique_ptr<JThread> th;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        th = std::move(State().thServer);
    }
    if (th) th->Join();
}

void ClockTime::ResetForTest() {
    serverTimeUpdating_ = false;
    std::unique_ptr<JThread> th;
    std::shared_ptr<ClockTimeCounter> counter;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        th = std::move(State().thServer);
        counter = std::move(State().counter);
        State().pause = nullptr;
    }
    if (th) {
        th->Interrupt();
        th->Join();
    }
    if (counter) counter->Join();
    isSetTime_ = false;
}

}  // namespace tfw
