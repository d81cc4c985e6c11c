#pragma once
// What the device and publisher services ask of the running application, whose frame comes later
// in the build order: its UI thread and task queue, its scale, data folder and package, its forms.
// The application (`IApplication`) answers; making it current installs it here.

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "core/String.h"
#include "core/UiThreadDispatcher.h"

namespace tfw {

class ServiceApp {
public:
    using UIMethod = UiThreadDispatcher::UIMethod;
    using ThreadStart = std::function<void()>;

    virtual ~ServiceApp() = default;

    /// The UI thread is known (the engine has entered a frame entry).
    virtual bool HasUiThread() const noexcept = 0;
    /// The caller is on the UI thread.
    virtual bool CheckUiThread() const = 0;
    /// Runs a task on the UI thread (at once when already there); `wait` blocks until it ran and
    /// raises its failure in the caller.
    virtual std::any RunOnUiThread(const UIMethod& m, bool wait) = 0;
    virtual void RunOnUiThread(const ThreadStart& m, bool wait) = 0;
    /// Runs the queued tasks that the thread `origin` handed in (a UI thread waiting on it).
    virtual void ExecuteUIMethodsOf(std::thread::id origin) = 0;
    virtual float GetScaleRatio(bool forceAuto) const = 0;
    virtual float GetResolutionScaleRatio() const = 0;
    virtual const String& GetDataPath() const = 0;
    virtual String GetPackageName() const = 0;
    virtual int32_t GetTotalFrames() const = 0;
    /// The form manager makes no catch-up updates in its next pass.
    virtual void Deactivate() = 0;
    /// The forms hear that a web page opens at `url`.
    virtual void NotifyBrowser(const String& url) = 0;

    /// Run directly when there is no application, no UI thread yet or the caller is on it.
    bool RunsDirectly() const { return !HasUiThread() || CheckUiThread(); }

    /// The running application, or null.
    static ServiceApp* Current() noexcept { return current_.load(); }
    static void SetCurrent(ServiceApp* app) noexcept { current_.store(app); }

private:
    static inline std::atomic<ServiceApp*> current_{nullptr};
};

}  // namespace tfw
