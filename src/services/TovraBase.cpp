#include "services/TovraBase.h"

#include "services/NotifyManager.h"
#include "services/TovraDummy.h"

namespace tfw {

namespace {
std::atomic<TovraBase*> g_installed{nullptr};
}  // namespace

TovraBase* TovraBase::GetInstance() {
    if (TovraBase* base = g_installed.load()) return base;
    static TovraDummy dummy;
    return &dummy;
}

void TovraBase::SetInstance(TovraBase* base) {
    g_installed.store(base);
}

void TovraBase::SetGameState(bool playing) {
    if (gamePlaying_.exchange(playing) == playing) return;
    // Playing: no reminders while the player is here; stopped: schedule them.
    if (NotifyManager* notify = NotifyManager::GetInstance()) {
        if (playing) {
            notify->DoCancel();
        } else {
            notify->DoNotify();
        }
    }
}

void TovraBase::AddAsyncConnect(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(taskLock_);
    asyncConnects_.push_back(std::move(task));
}

int32_t TovraBase::GetAsyncConnectNum() const {
    std::lock_guard<std::mutex> lock(taskLock_);
    return static_cast<int32_t>(asyncConnects_.size());
}

std::unique_ptr<TovraBase::Connection> TovraBase::ReadyConnection() {
    return std::make_unique<Connection>();
}

void TovraBase::ExecuteAsyncConnects() {
    TovraBase* base = GetInstance();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(base->taskLock_);
        tasks.swap(base->asyncConnects_);
    }
    for (auto& task : tasks) {
        try {
            task();
        } catch (...) {
            // A connection that failed is simply not made; the next resume tries the rest.
        }
    }
}

}  // namespace tfw
