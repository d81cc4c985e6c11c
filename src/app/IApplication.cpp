#include "app/IApplication.h"

#include <chrono>

namespace tfw {

namespace {

std::atomic<IApplication*> g_currentApp{nullptr};

}  // namespace

IApplication::~IApplication() {
    if (g_currentApp.load() == this) SetCurrentApp(nullptr);
}

IApplication* IApplication::GetCurrentApp() noexcept {
    return g_currentApp.load();
}

void IApplication::SetCurrentApp(IApplication* app) {
    g_currentApp.store(app);
    if (app == nullptr) {
        UiThreadDispatcher::Install(nullptr);
        return;
    }
    UiThreadDispatcher::Install([](const UIMethod& method, bool wait) -> std::any {
        IApplication* current = GetCurrentApp();
        if (current == nullptr) return wait ? method() : std::any();
        return current->RunOnUiThread(method, wait);
    });
}

void IApplication::RecordUiThread() noexcept {
    uiThread_.store(std::this_thread::get_id());
}

bool IApplication::CheckUiThread() const noexcept {
    std::thread::id ui = uiThread_.load();
    return ui != std::thread::id() && ui == std::this_thread::get_id();
}

std::any IApplication::RunOnUiThread(const UIMethod& m, bool wait) {
    if (CheckUiThread()) {
        try {
            return m();
        } catch (...) {
            if (wait) throw;
            return {};
        }
    }
    auto task = std::make_shared<MethodTask>(m);
    Enqueue(task);
    if (!wait) return {};
    Await(*task);
    if (task->error) std::rethrow_exception(task->error);
    return std::move(task->result);
}

void IApplication::RunOnUiThread(const ThreadStart& m, bool wait) {
    if (CheckUiThread()) {
        try {
            m();
        } catch (...) {
            if (wait) throw;
        }
        return;
    }
    auto task = std::make_shared<MethodTask>(m);
    Enqueue(task);
    if (!wait) return;
    Await(*task);
    if (task->error) std::rethrow_exception(task->error);
}

void IApplication::ExecuteUIMethods() {
    for (;;) {
        std::shared_ptr<MethodTask> task;
        {
            std::lock_guard<std::mutex> lock(lockUITask_);
            if (uiMethodTasks_.empty()) return;
            task = std::move(uiMethodTasks_.front());
            uiMethodTasks_.pop_front();
        }
        try {
            if (task->method1) {
                task->result = task->method1();
            } else if (task->method2) {
                task->method2();
            }
        } catch (...) {
            task->error = std::current_exception();
        }
        task->finished.store(true, std::memory_order_release);
    }
}

void IApplication::Enqueue(const std::shared_ptr<MethodTask>& task) {
    std::lock_guard<std::mutex> lock(lockUITask_);
    uiMethodTasks_.push_back(task);
}

void IApplication::Await(const MethodTask& task) {
    while (!task.finished.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace tfw
