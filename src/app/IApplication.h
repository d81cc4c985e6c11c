#pragma once
// The one object through which the engine drives the program. The game derives its application
// from it, supplies the hooks (its frame logic, its repaint, its form manager) and hands it to
// `host::RunHostMain`; the constructor makes it the current application.
//
// It owns the UI thread's identity, the UI-thread task queue (workers hand tasks to the UI thread
// and wait) and the update queue (tasks for the next frame's logic), the data folder, the
// framework pack, the resolution and scale state, the frame counter and the termination state.
// The program ends once the form stack is empty; framework failures on the entries end in one
// error dialog followed by termination.
//
// Making an application current also routes core's UI-thread tasks (UiThreadDispatcher) to it.

#include <any>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "app/Handler.h"
#include "core/Config.h"
#include "core/String.h"
#include "core/UiThreadDispatcher.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "services/ServiceApp.h"

namespace tfw {

class DisplayMetrics;
class FormManagerBase;
class ResourceManager;

class IApplication : public host::ApplicationComponent, public ServiceApp {
public:
    /// A task that returns an untyped value (empty is null).
    using UIMethod = UiThreadDispatcher::UIMethod;
    /// A task without result.
    using ThreadStart = std::function<void()>;
    /// A condition for `Wait`.
    using WaitMethod = std::function<bool()>;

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
        /// The thread that queued the task.
        std::thread::id origin = std::this_thread::get_id();
    };

    /// Makes this the current application (as `Init(this)`).
    IApplication();
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;
    /// Stops being the current application if it is.
    ~IApplication() override;

    // Registration, identity and state ------------------------------------------------------------
    /// Stores `app` as the running application object.
    static void Init(IApplication* app) { SetCurrentApp(app); }
    /// The running application, or null before one started.
    static IApplication* GetCurrentApp() noexcept;
    /// Makes `app` the running application (null: none) and routes core's UI tasks to it.
    static void SetCurrentApp(IApplication* app);

    /// Records the calling thread as the UI thread (done by the creation entry).
    void RecordUiThread() noexcept;
    /// Whether a UI thread has been recorded.
    bool HasUiThread() const noexcept override { return uiThread_.load() != std::thread::id(); }
    /// True on the recorded UI thread; false before one is recorded. Before the creation entry
    /// has chosen the data folder (`created_`) it first logs that initialisation is not complete.
    bool CheckUiThread() const override;
    /// Whether no UI thread is recorded or `thread` is it: `!HasUiThread() || OnUiThread()` for
    /// the calling thread, without a virtual call or a look at the caller's id.
    bool UiThreadNoneOr(std::thread::id thread) const noexcept {
        const std::thread::id ui = uiThread_.load();
        return ui == std::thread::id() || ui == thread;
    }
    /// True on the recorded UI thread, without the initialisation check's log line.
    bool OnUiThread() const noexcept {
        std::thread::id ui = uiThread_.load();
        return ui != std::thread::id() && ui == std::this_thread::get_id();
    }

    const String& GetDataPath() const override { return dataPath_; }
    /// The framework pack's resources; null when the pack did not load.
    ResourceManager* GetResource() const { return resource_.get(); }
    int32_t GetTotalFrames() const override { return totalFrames_.load(); }
    bool IsTermination() const { return termination_.load(); }
    Handler& GetHandler() { return handler_; }
    bool Visibe() const { return visible_.load(); }
    bool HasWindowFocus() const { return isFocus_.load(); }
    bool Focus() const { return visible_.load() && isFocus_.load(); }
    /// A GUI pass or an offscreen layer's render step is running.
    bool IsRendering() const;
    int64_t GetRenderTime() const { return renderTime_.load(); }
    int64_t GetUpdateTime() const { return updateTime_.load(); }
    bool IsWaiting() const { return isWaiting_.load(); }
    String GetSourceURL() const { return Config::URL_PACKAGE; }
    /// The device model for "microedition.platform" and "Platform" (null before the creation
    /// entry); anything else as the system answers it.
    static String GetProperty(const String& key);
    String GetPackageName() const override;
    static void SetReadyAd(bool ready) { readyAd_ = ready; }
    static bool GetReadyAd() { return readyAd_; }
    bool GetRotateCheck() const { return false; }
    void SetRotateCheck(bool /*check*/) {}

    // Lifecycle and termination -------------------------------------------------------------------
    /// Runs once: sends the exit event, finishes the service base and stops the clock. The next
    /// frames empty the form stack and quit.
    void Terminate();
    /// The error dialog with the failure's full text, then `Terminate`; the process then ends
    /// with a non-zero status.
    void Error(const std::exception_ptr& e);
    /// 1 once the error path has run, else 0.
    int ExitStatus() const override { return failed_ ? 1 : 0; }
    /// The program cannot go on and ends with status 1: for a failure the game tells the player
    /// in its own dialog instead of the error dialog.
    void MarkFailed() { failed_ = true; }
    /// The form manager makes no catch-up updates in its next pass.
    void Deactivate() override;
    /// The forms get the browser event with the page about to open.
    void NotifyBrowser(const String& url) override;
    /// Waits `ms` milliseconds in 50 ms slices, re-running the surface layout; serves no queue.
    static void Sleep(int32_t ms);
    /// True once `m` answers true; false when `timeout` (used when above 0) ran out. On the UI
    /// thread it serves the UI-thread queue meanwhile. A failure of `m` is re-thrown.
    bool Wait(const WaitMethod& m, int64_t interval, int64_t timeout);
    /// The device granted a permission: a dialog asks for a restart and every form is removed.
    void OnPermit(const String& name);
    /// The device refused a permission: every form is removed.
    void OnNotPermit(const String& name);
    const String& GetLastPermitPermissionName() const { return lastPermitPermissionName_; }
    const String& GetLastNotPermitPermissionName() const { return lastNotPermitPermissionName_; }
    /// Copies a folder tree when `src` exists; file errors reach the caller.
    static void CopyDirectory(const String& src, const String& dst);
    /// Milliseconds of a monotonic clock: durations and waits (never the game's clock, which a
    /// repeatable run holds still within a frame).
    static int64_t UptimeMillis();

    // Screen, scale and resolution ----------------------------------------------------------------
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    /// The size at a resolution ratio of 100.
    int32_t GetWidth2() const;
    int32_t GetHeight2() const;
    /// Percent: the automatic ratio for a 240 x 240 base, else the fixed ratio at this resolution.
    float GetScaleRatio(bool forceAuto) const override;
    /// The fixed ratio; NaN clears it.
    void SetScaleRatio(float ratio) { fixedScaleRatio_ = ratio; }
    float GetResolutionScaleRatio() const override { return resolutionScaleRatio_.load(); }
    /// Requests rendering at `ratio` percent of the native resolution.
    void SetResolutionScaleRatio(float ratio);
    /// The ratio that makes the shorter side a whole multiple of 240, at most 100.
    float GetHalfResolutionScaleRatio() const;
    void SetViewport(int32_t w, int32_t h);
    /// Width and height in one shared array: the next call overwrites what this one returned.
    const std::array<int32_t, 2>& GetViewport();
    bool IsTablet() const;
    int32_t GetSystemBarHeight() const;
    int32_t GetBattery() const;
    bool IsBatteryCharging() const;

    /// 0 portrait, 1 landscape-right, 2 upside-down, 3 landscape-left.
    int32_t GetOrientation() const;
    /// 0..3 as above, or 90, 180, 270 degrees; anything else switches on automatic rotation.
    void SetOrientation(int32_t o);
    bool IsSide() const;
    bool IsAutoOrientation() const;
    void ResetOrientation();

    // Task queues -------------------------------------------------------------------------------
    /// On the UI thread runs `m` at once; elsewhere queues it. With `wait` the caller gets the
    /// value or the task's failure (polling every 10 ms); without, null at once and a failure is lost.
    std::any RunOnUiThread(const UIMethod& m, bool wait) override;
    void RunOnUiThread(const ThreadStart& m, bool wait) override;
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
    /// Inside the frame entry's logic runs `m` at once (true); else queues it for the next frame
    /// entry (false). UI thread.
    bool RunOnUpdate(const ThreadStart& m);

    /// Runs queued tasks until the queue is empty, one task per hold of the lock and none under
    /// it; tasks queued meanwhile run in the same call. UI thread only.
    void ExecuteUIMethods();
    /// The same for the tasks that thread `origin` queued; others stay queued in order.
    void ExecuteUIMethodsOf(std::thread::id origin) override;
    /// Runs the update tasks in order; a failing task is re-thrown with the rest still queued.
    void ExecuteUpdateMethods();
    /// Tasks waiting in the update queue.
    size_t PendingUpdateMethods() const { return updateMethodTasks_.size(); }

    // Engine entries ----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnPreRender() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    /// The program's form manager, or null.
    virtual FormManagerBase* GetFormManager() = 0;

protected:
    // Hooks, called by the entries.
    /// End of the creation entry, after the framework pack, before the language system.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    /// Focus returned.
    virtual void OnRestart() {}
    /// Focus lost.
    virtual void OnStop() {}
    /// Resumed, after the forms' Resume.
    virtual void OnResume() {}
    /// Paused, after the forms' Suspend.
    virtual void OnSuspend() {}
    /// The frame's logic.
    virtual void OnUpdate() = 0;
    /// Each repaint pass.
    virtual void OnDraw() = 0;
    virtual void OnRender() {}
    /// The quit entry.
    virtual void OnQuit() {}
    /// The game's configuration, copied over the framework's at creation; null: none.
    virtual const ConfigOverrides* GetConfig() const { return nullptr; }

    /// The engine this application runs in: the attached one, else the current one.
    host::Engine* EngineOf() const;

    /// Set by the creation entry once the data folder is chosen.
    std::atomic<bool> created_{false};
    /// Frames the quit still waits.
    int32_t delayQuitFrames_ = 0;

private:
    static void InstallDrawHooks(bool install);
    void Enqueue(const std::shared_ptr<MethodTask>& task);
    static void Await(const MethodTask& task);
    static void RunTask(MethodTask& task, const char* where);
    void ChooseDataPath();
    void LoadFrameworkPack();
    void CenterCamera();
    void TieClock(host::Engine* engine);
    bool TerminateCheck();
    void QuitEngine();
    void UpdateResolution();
    void ExecuteAsyncConnectMethod();
    void JoinAsyncConnectWorker();
    void RemoveFormsAndEnd();

    static inline String platform_;
    static inline std::atomic<bool> readyAd_{true};
    static inline std::array<int32_t, 2> GetViewport_result{};

    std::atomic<bool> termination_{false};
    std::atomic<bool> visible_{false};
    std::unique_ptr<DisplayMetrics> metrics_;
    host::ScreenOrientation defaultOrientation_ = host::ScreenOrientation::Portrait;
    std::atomic<bool> isFocus_{false};
    std::atomic<bool> isPause_{false};
    Handler handler_;
    std::deque<std::shared_ptr<MethodTask>> uiMethodTasks_;
    std::deque<std::shared_ptr<MethodTask>> updateMethodTasks_;
    std::atomic<std::thread::id> uiThread_{};
    std::atomic<int32_t> totalFrames_{0};
    int32_t viewportWidth_ = 240;
    int32_t viewportHeight_ = 240;
    std::mutex lockUITask_;
    String lastPermitPermissionName_{""};
    String lastNotPermitPermissionName_{""};
    String dataPath_;
    std::atomic<bool> rendering_{false};
    std::atomic<bool> update_{false};
    float fixedScaleRatio_ = std::numeric_limits<float>::quiet_NaN();
    int64_t renderBeginTime_ = 0;
    std::atomic<int64_t> renderTime_{0};
    std::atomic<int64_t> updateTime_{0};
    int64_t lastUpdateDisplayMetrics_ = 0;
    std::atomic<float> resolutionScaleRatio_{100.0f};
    std::atomic<bool> changeResolution_{false};
    int32_t changeResolutionWidth_ = 0;
    int32_t changeResolutionHeight_ = 0;
    float changeResolutionScaleRatio_ = 0;
    int32_t resolutionChangedWait_ = 0;
    float resolutionScaleMax_ = std::numeric_limits<float>::quiet_NaN();
    std::unique_ptr<ResourceManager> resource_;
    std::atomic<bool> isWaiting_{false};
    std::unique_ptr<std::thread> ExecuteAsyncConnectThread_;
    std::atomic<bool> asyncConnectRunning_{false};  // the slot: cleared before the final save
    std::atomic<bool> asyncConnectAlive_{false};    // the thread: cleared at its very end
    bool terminateDone_ = false;
    bool clockTied_ = false;
    bool failed_ = false;  // the error path ran: the process ends with a non-zero status
    bool errorDialogInstalled_ = false;  // the language list's error dialog is this application's
    std::mutex terminateLock_;
};

}  // namespace tfw
