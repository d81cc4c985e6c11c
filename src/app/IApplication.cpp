#include "app/IApplication.h"

#include <chrono>

#include "core/Exception.h"
#include "core/Log.h"
#include "services/Config.h"

namespace tfw {

namespace {

std::atomic<IApplication*> g_currentApp{nullptr};

// "<where>:<task>:<failure>", written only while printing.
void LogFailure(const char* where, const char* task, const std::exception_ptr& e) {
    if (Config::PRINT) Log::DebugLog(String(where) + ":" + task + ":" + DescribeException(e));
}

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

bool IApplication::CheckUiThread() const {
    if (!created_.load()) {
        Log::Info(
            u"アプリケーションの初期化が完了していません。MyConfigでstatic変数の初期値に関数を指定してません"
            u"か？");
    }
    std::thread::id ui = uiThread_.load();
    return ui != std::thread::id() && ui == std::this_thread::get_id();
}

std::any IApplication::RunOnUiThread(const UIMethod& m, bool wait) {
    if (CheckUiThread()) {
        try {
            return m();
        } catch (...) {
            LogFailure("RunOnUiThread", "UIMethod", std::current_exception());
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
            LogFailure("ExecuteUIMethods", task->method1 ? "UIMethod" : "ThreadStart", task->error);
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
