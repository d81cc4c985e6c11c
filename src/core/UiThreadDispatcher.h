#pragma once
// Where core code hands a task to the UI thread. The application object installs its runner at
// start-up; until then (and in tests of core alone) a task runs directly on the calling thread.

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

namespace tfw {

class UiThreadDispatcher {
  public:
    /// A task with no arguments and an untyped result (an empty `std::any` is null).
    using UIMethod = std::function<std::any()>;
    /// Runs a task on the UI thread; with `wait` it returns the task's value or raises its failure
    /// in the caller, without it the result is null. Same contract as `IApplication.RunOnUiThread`.
    using Runner = std::function<std::any(const UIMethod& method, bool wait)>;

    /// Installs the application's runner; an empty function removes it.
    static void Install(Runner runner);
    static bool IsInstalled();
    /// Runs `method` through the installed runner, or at once on this thread when none is.
    static std::any Run(const UIMethod& method, bool wait);

    /// Runs a typed body on the UI thread, waiting, and converts its answer back.
    template <class T, class F>
    static T Call(F&& body) {
        // Without a runner the body runs at once here (as Run runs it): no task or boxed answer.
        if (!installed_.load(std::memory_order_acquire)) return static_cast<T>(body());
        std::any result = Run([&body]() -> std::any { return std::any(static_cast<T>(body())); }, true);
        return ResultAs<T>(result);
    }
    /// Runs a body on the UI thread, waiting: its value back (as `Call`), or none for a body
    /// without one.
    template <class F>
    static auto Wait(F&& body) {
        using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
        if constexpr (std::is_void_v<R>) {
            if (!installed_.load(std::memory_order_acquire)) {
                body();
                return;
            }
            Run(
                [&body]() -> std::any {
                    body();
                    return {};
                },
                true);
        } else {
            return Call<R>(body);
        }
    }

  private:
    /// Whether a runner is installed, read by Call and Wait without the runner's lock.
    static inline std::atomic<bool> installed_{false};
    template <class T>
    static T ResultAs(std::any& result) {
        if (!result.has_value()) ThrowNullResult();
        if (T* value = std::any_cast<T>(&result)) return std::move(*value);
        ThrowWrongResult();
    }
    [[noreturn]] static void ThrowNullResult();
    [[noreturn]] static void ThrowWrongResult();
};

}  // namespace tfw
