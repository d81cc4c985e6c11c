#pragma once
// The running application object. For now it holds only the UI-thread task queue: the thread
// that owns the engine, and the tasks that other threads hand to it.
//
// Making an application current routes core's UI-thread tasks (UiThreadDispatcher) through it.

#include <any>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "core/UiThreadDispatcher.h"

namespace tfw {

class IApplication {
  public:
    /// A task that returns an untyped value (empty is null).
    using UIMethod = UiThreadDispatcher::UIMethod;
    /// A task without result.
    using ThreadStart = std::function<void()>;

    /// One queued task. The waiting caller and the queue share it.
    struct MethodTask {
        explicit MethodTask(UIMethod method) : method1(std::move(method)) {}
        explicit MethodTask(ThreadStart method) : method2(std::move(method)) {}
        UIMethod method1;
        ThreadStart method2;
        std::exception_ptr error;
        /// Set with release order after `result` and `error`, read with acquire order.
        std::atomic<bool> finished{false};
        std::any result;
    };

    IApplication() = default;
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;
    /// Stops being the current application if it is.
    virtual ~IApplication();

    /// The running application, or null before one started.
    static IApplication* GetCurrentApp() noexcept;
    /// Makes `app` the running application (null: none) and routes core's UI tasks to it.
    static void SetCurrentApp(IApplication* app);

    /// Records the calling thread as the UI thread (done by the creation entry).
    void RecordUiThread() noexcept;
    /// True on the recorded UI thread; false before one is recorded. Before the creation entry
    /// has finished (`created_`) it first logs that initialisation is not complete.
    bool CheckUiThread() const;

    /// On the UI thread runs `m` at once; elsewhere queues it. With `wait` the caller gets the
    /// value or the task's failure (polling every 10 ms); without, null at once and a failure is lost.
    std::any RunOnUiThread(const UIMethod& m, bool wait);
    void RunOnUiThread(const ThreadStart& m, bool wait);
    /// Picks the overload for a lambda by its result type (void: the task without result).
    template <class F>
    requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, UIMethod> &&
             !std::is_same_v<std::remove_cvref_t<F>, ThreadStart>) auto RunOnUiThread(F&& m, bool wait) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            const ThreadStart task(std::forward<F>(m));
            RunOnUiThread(task, wait);
        } else {
            const UIMethod task(std::forward<F>(m));
            return RunOnUiThread(task, wait);
        }
    }

    /// Runs queued tasks until the queue is empty, one task per hold of the lock and none under
    /// it; tasks queued meanwhile run in the same call. UI thread only.
    void ExecuteUIMethods();

  protected:
    /// Set by the creation entry once the data folder is chosen.
    std::atomic<bool> created_{false};

  private:
    void Enqueue(const std::shared_ptr<MethodTask>& task);
    static void Await(const MethodTask& task);

    std::atomic<std::thread::id> uiThread_{};
    std::mutex lockUITask_;
    std::deque<std::shared_ptr<MethodTask>> uiMethodTasks_;
};

}  // namespace tfw
