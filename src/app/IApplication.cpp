/*
 * Carries the application between the engine and the form manager: the engine's entries from Awake
 * to OnApplicationQuit prepare the services, run the frame's updates and drawing, and shut down.
 * Work from other threads passes through a locked queue, which the UI thread empties in Update,
 * LateUpdate, OnGUI and while it waits. Awake has to come first, since it records the UI thread
 * that the queue's callers are compared with. A resolution change is requested in one step and
 * adopted in a later one, once the engine's screen has the new size. Terminate does its work once,
 * and the engine is told to quit only when no form is left.
 */
#include "app/IApplication.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/AppEvent.h"
#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/SurfaceManagerBase.h"
#include "core/Clock.h"
#include "core/DisplayMetrics.h"
#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "draw/DrawHooks.h"
#include "draw/Graphics.h"
#include "draw/Offscreen.h"
#include "host/WorkerClock.h"
#include "localisation/Language.h"
#include "resources/Image.h"
#include "resources/ImageAtlas.h"
#include "resources/ResourceManager.h"
#include "resources/SoundPlayer.h"
#include "services/AnalyticsTracker.h"
#include "services/Browser.h"
#include "services/ClockTime.h"
#include "services/Dialog.h"
#include "services/FepPanel.h"
#include "services/LanguageAnswers.h"
#include "services/NotifyManager.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// Atomic because worker threads look the application up too, for instance through the UI
// dispatcher or in Sleep.
std::atomic<IApplication*> g_currentApp{nullptr};

// "<where>:<task>:<failure>", written only while printing.
void LogFailure(const char* where, const char* task, const std::exception_ptr& e) {
    if (Config::PRINT) Log::DebugLog(String(where) + ":" + task + ":" + DescribeException(e));
}

// Null both without a canvas and without a surface manager, so callers test the result before
// laying out.
surface::SurfaceManagerBase* SurfaceManager() {
    Canvas* canvas = Canvas::GetInstance(false);
    return canvas ? canvas->GetSurfaceManager() : nullptr;
}

}  // namespace

// Registers the object at once, so the hooks and the dispatcher are in place before a derived
// class's constructor body runs.
IApplication::IApplication() {
    SetCurrentApp(this);
}

IApplication::~IApplication() {
    // A start error may end the program without the quit entry: the sender stops before the
    // application and the statics it uses go.
    AnalyticsTracker::Shutdown();
    // The worker uses this object, and destroying a std::thread that is still joinable ends the
    // program, so it is joined before the members go.
    JoinAsyncConnectWorker();
    if (errorDialogInstalled_) Language::SetErrorDialog({});
    if (clockTied_) Clock::UseReal();
    // Cleared only while this object is still the registered one; a newer application keeps its
    // registration.
    if (g_currentApp.load() == this) SetCurrentApp(nullptr);
}

// Does nothing when no worker was started or the last one was already joined, as the pointer is
// reset at the end.
void IApplication::JoinAsyncConnectWorker() {
    if (!ExecuteAsyncConnectThread_) return;
    // The worker hands its last save to the UI thread: serve it until the worker is done.
    bool serve = CheckUiThread();
    // Polls the flag instead of joining straight away: the worker waits for its save to run on the
    // UI thread, so a bare join from that thread would leave the two waiting for each other.
    while (asyncConnectAlive_.load()) {
        if (serve) ExecuteUIMethods();
        host::WorkerClock::Idle(std::chrono::milliseconds(1));
    }
    ExecuteAsyncConnectThread_->join();
    ExecuteAsyncConnectThread_.reset();
}

// What the drawing engine asks of the running application.
void IApplication::InstallDrawHooks(bool install) {
    using graphics::DrawHooks;
    if (!install) {
        Font::SetScaleRatioQuery(nullptr);
        DrawHooks::IsMainWindowOnTop = nullptr;
        DrawHooks::IsFormChanging = nullptr;
        DrawHooks::IsApplicationRendering = nullptr;
        DrawHooks::FrameworkResources = nullptr;
        ImageAtlas::SetTerminationQuery(nullptr);
        return;
    }
    // The hooks capture nothing and look the application up on each call, so none of them holds a
    // pointer that could outlive it. Each has an answer for a missing application or form manager.
    DrawHooks::IsMainWindowOnTop = [] {
        IApplication* app = GetCurrentApp();
        FormManagerBase* fm = app != nullptr ? app->GetFormManager() : nullptr;
        const std::shared_ptr<FormBase> top = fm != nullptr ? fm->GetTopForm() : nullptr;
        return top != nullptr && top->CheckMainWindow();
    };
    DrawHooks::IsFormChanging = [] {
        IApplication* app = GetCurrentApp();
        FormManagerBase* fm = app != nullptr ? app->GetFormManager() : nullptr;
        return fm != nullptr && fm->IsFormChanging();
    };
    DrawHooks::IsApplicationRendering = [] {
        IApplication* app = GetCurrentApp();
        return app != nullptr && app->IsRendering();
    };
    DrawHooks::FrameworkResources = []() -> ResourceManager* {
        IApplication* app = GetCurrentApp();
        return app != nullptr ? app->GetResource() : nullptr;
    };
    Font::SetScaleRatioQuery([] {
        IApplication* app = GetCurrentApp();
        return app != nullptr ? app->GetScaleRatio(false) : 100.0f;
    });
    // A terminating program does not copy its atlases back into single images.
    ImageAtlas::SetTerminationQuery([] {
        IApplication* app = GetCurrentApp();
        return app != nullptr && app->IsTermination();
    });
}

// True during the GUI pass and also while something is drawn offscreen.
bool IApplication::IsRendering() const {
    return rendering_.load() || graphics::Offscreen::IsRendering();
}

IApplication* IApplication::GetCurrentApp() noexcept {
    return g_currentApp.load();
}

// Stores the pointer before installing the hooks and the dispatcher, because they find the
// application through it. With null, the hooks and the dispatcher are taken out again.
void IApplication::SetCurrentApp(IApplication* app) {
    g_currentApp.store(app);
    ServiceApp::SetCurrent(app);
    // The language layer's services stay installed: they answer without an application too.
    if (app != nullptr) LanguageAnswers::Install();
    InstallDrawHooks(app != nullptr);
    if (app == nullptr) {
        UiThreadDispatcher::Install(nullptr);
        return;
    }
    UiThreadDispatcher::Install([](const UIMethod& method, bool wait) -> std::any {
        IApplication* current = GetCurrentApp();
        // Without an application there is no queue to serve: a waiting caller gets the method run
        // on its own thread, a call that does not wait is dropped.
        if (current == nullptr) return wait ? method() : std::any();
        return current->RunOnUiThread(method, wait);
    });
}

void IApplication::RecordUiThread() noexcept {
    uiThread_.store(std::this_thread::get_id());
}

bool IApplication::CheckUiThread() const {
    // Only logs a message; the answer still comes from the thread ids below. During Awake the id
    // is recorded before created_ is set, so the UI thread is already recognised.
    if (!created_.load()) {
        Log::Info(
            u"アプリケーションの初期化が完了していません。MyConfigでstatic変数の初期値に関数を指定してません"
            u"か？");
    }
    // A default id means that no UI thread has been recorded yet, and then no thread counts as the
    // UI thread.
    std::thread::id ui = uiThread_.load();
    return ui != std::thread::id() && ui == std::this_thread::get_id();
}

// The attached engine goes before the current one. The result can be null, so callers test it.
host::Engine* IApplication::EngineOf() const {
    host::Engine* attached = AttachedEngine();
    return attached ? attached : host::Engine::Current();
}

// Counts on the monotonic clock, so only differences between two readings mean something; it is no
// date.
int64_t IApplication::UptimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

String IApplication::GetProperty(const String& key) {
    if (key == "microedition.platform" || key == "Platform") return platform_;
    return JSystem::GetProperty(key);
}

String IApplication::GetPackageName() const {
    return TovraPlugin::GetPackageName();
}

// Task queues -------------------------------------------------------------------------------------

std::any IApplication::RunOnUiThread(const UIMethod& m, bool wait) {
    // On the UI thread the method runs in place, ahead of tasks already queued. Queueing it and
    // waiting would block the very thread that empties the queue.
    if (CheckUiThread()) {
        try {
            return m();
        } catch (...) {
            LogFailure("RunOnUiThread", "UIMethod", std::current_exception());
            if (wait) throw;
            return {};
        }
    }
    // The queue and the caller share the task, so it stays alive for whichever of them lets go
    // last, also when nobody waits.
    auto task = std::make_shared<MethodTask>(m);
    Enqueue(task);
    if (!wait) return {};
    Await(*task);
    // RunTask fills in the error or the result before it marks the task finished, so both can be
    // read here without a lock. The failure surfaces on the thread that asked for the work.
    if (task->error) std::rethrow_exception(task->error);
    return std::move(task->result);
}

// Follows the same path as the overload with a result, except that a failure on the UI thread that
// nobody waits for is dropped without a log line.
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

// Returns true when the method ran at once, inside Update, where its exceptions go straight to the
// caller. False means it is queued for ExecuteUpdateMethods in a coming Update.
bool IApplication::RunOnUpdate(const ThreadStart& m) {
    if (update_.load()) {
        m();
        return true;
    }
    updateMethodTasks_.push_back(std::make_shared<MethodTask>(m));
    return false;
}

// Keeps an exception in the task instead of letting it out, so one failing task does not stop the
// queue and a waiting caller can rethrow it.
void IApplication::RunTask(MethodTask& task, const char* where) {
    try {
        if (task.method1) {
            task.result = task.method1();
        } else if (task.method2) {
            task.method2();
        }
    } catch (...) {
        task.error = std::current_exception();
        LogFailure(where, task.method1 ? "UIMethod" : "ThreadStart", task.error);
    }
    // Stored last, with release order matching the acquire load in Await: whoever sees the flag
    // also sees the result and the error.
    task.finished.store(true, std::memory_order_release);
}

// Holds the lock only while taking a task. A task may therefore queue another one without locking
// the mutex twice, and that one is run in this same call.
void IApplication::ExecuteUIMethods() {
    for (;;) {
        std::shared_ptr<MethodTask> task;
        {
            std::lock_guard<std::mutex> lock(lockUITask_);
            if (uiMethodTasks_.empty()) return;
            task = std::move(uiMethodTasks_.front());
            uiMethodTasks_.pop_front();
        }
        RunTask(*task, "ExecuteUIMethods");
    }
}

// Serves only the tasks posted by one thread; those of other threads stay queued in their order.
// The search starts from the front after each task, because the queue may have changed while it
// ran.
void IApplication::ExecuteUIMethodsOf(std::thread::id origin) {
    for (;;) {
        std::shared_ptr<MethodTask> task;
        {
            std::lock_guard<std::mutex> lock(lockUITask_);
            for (auto it = uiMethodTasks_.begin(); it != uiMethodTasks_.end(); ++it) {
                if ((*it)->origin == origin) {
                    task = std::move(*it);
                    // The erase invalidates the iterator, so the loop has to be left right after
                    // it.
                    uiMethodTasks_.erase(it);
                    break;
                }
            }
        }
        if (!task) return;
        RunTask(*task, "ExecuteUIMethods");
    }
}

// Unlike the UI queue, the first failure here is thrown on, and Update hands it to Error.
void IApplication::ExecuteUpdateMethods() {
    while (!updateMethodTasks_.empty()) {
        std::shared_ptr<MethodTask> task = std::move(updateMethodTasks_.front());
        // Taken out before it runs, so a task that throws is not run again in the next frame.
        updateMethodTasks_.pop_front();
        if (!task) continue;
        try {
            if (task->method1) {
                task->result = task->method1();
            } else if (task->method2) {
                task->method2();
            }
        } catch (...) {
            // The tasks behind this one stay queued for a later frame.
            task->error = std::current_exception();
            LogFailure("ExecuteUpdateMethods", task->method1 ? "UIMethod" : "ThreadStart", task->error);
            task->finished.store(true, std::memory_order_release);
            throw;
        }
        task->finished.store(true, std::memory_order_release);
    }
}

void IApplication::Enqueue(const std::shared_ptr<MethodTask>& task) {
    std::lock_guard<std::mutex> lock(lockUITask_);
    uiMethodTasks_.push_back(task);
}

// For threads other than the UI thread: that one empties the queue and would wait here for itself.
void IApplication::Await(const MethodTask& task) {
    host::WorkerClock::WaitUntil([&task] { return task.finished.load(std::memory_order_acquire); },
                                 std::chrono::milliseconds(10));
}

// Lifecycle and termination ---------------------------------------------------------------------

void IApplication::Terminate() {
    {
        // The lock covers only the test and the flag. The steps below run without it, so an Exit
        // handler that calls Terminate again returns at once instead of locking the mutex a second
        // time.
        std::lock_guard<std::mutex> lock(terminateLock_);
        if (terminateDone_) return;
        terminateDone_ = true;
    }
    // Set before the Exit event goes out, so its handlers already find the program terminating.
    termination_ = true;
    FormManagerBase::ProcessEvent(AppEventType::Exit);
    TovraBase::GetInstance()->Finish();
    ClockTime::Destroy();
}

// Logs the failure, shows it and terminates, then returns to the caller like any other call. The
// engine itself is told to quit later, by TerminateCheck, once the forms are gone.
void IApplication::Error(const std::exception_ptr& e) {
    failed_ = true;
    String text = DescribeException(e);
    Log::Error("IApplication.Error", e);
    try {
        ui::Dialog dialog(2, "ｴﾗｰ");
        dialog.SetText(text);
        dialog.Show();
    } catch (...) {
        // The program ends either way.
        Log::Info("IApplication.Error dialog", std::current_exception());
    }
    Terminate();
}

void IApplication::Deactivate() {
    if (FormManagerBase* fm = GetFormManager()) fm->Deactivate();
}

void IApplication::NotifyBrowser(const String& url) {
    // The address travels as a String inside the std::any, so a receiver has to cast it to exactly
    // that type.
    if (FormManagerBase* fm = GetFormManager()) fm->ProcessEvent(AppEvent(AppEventType::Browser, {std::any(url)}));
}

// Pauses in one of three ways: a scheduled worker is parked in the engine's time, the virtual
// clock's engine thread only lets workers go, and any other thread waits in real time.
void IApplication::Sleep(int32_t ms) {
    // A worker on the virtual clock sleeps in the engine's time (nothing to lay out there).
    if (host::WorkerClock::Scheduled() &&
        host::WorkerClock::Park(host::WorkerClock::NowMicros() + int64_t{ms} * 1000, nullptr))
        return;
    IApplication* app = GetCurrentApp();
    // The engine's thread on the virtual clock: time stands still inside a frame, so a pause
    // only lets due workers go (and lays the surfaces out) instead of waiting in real time.
    if (host::WorkerClock::OnVirtualEngineThread()) {
        if (app != nullptr && app->CheckUiThread()) {
            try {
                if (surface::SurfaceManagerBase* sm = SurfaceManager()) sm->AdjustSurfaceLayout();
            } catch (...) {
            }
        }
        host::WorkerClock::Settle();
        return;
    }
    int64_t start = UptimeMillis();
    // The surface layout belongs to the UI thread; elsewhere this only waits.
    bool layout = app != nullptr && app->CheckUiThread();
    for (;;) {
        int64_t now = UptimeMillis();
        // Checked only between slices, so the pause can run over: with ms = 100 and passes at 0,
        // 50 and 100, the third still sleeps, as 100 is not above 100, and the loop ends near 150.
        if (now < start || now - start > ms) break;
        int64_t before = now;
        if (layout) {
            try {
                if (surface::SurfaceManagerBase* sm = SurfaceManager()) sm->AdjustSurfaceLayout();
            } catch (...) {
            }
        }
        // The layout's time counts towards the 50 ms slice: after 12 ms of layout it sleeps 38,
        // after 70 the clamp gives 0 rather than a negative time.
        int64_t slice = std::clamp<int64_t>(50 - (UptimeMillis() - before), 0, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        std::this_thread::yield();
    }
}

// Polls `m` until it holds (true) or the time-out in milliseconds passes (false). A time-out of 0
// or less means waiting without limit. `m` is called many times, so it should be cheap and
// repeatable.
bool IApplication::Wait(const WaitMethod& m, int64_t interval, int64_t timeout) {
    bool ui = CheckUiThread();
    if (!ui && host::WorkerClock::Scheduled()) {
        // The engine's time: parked until `m` holds or the time-out's frame.
        int64_t start = host::WorkerClock::NowMicros();
        // Keeps the conversion to microseconds from overflowing: below this bound, timeout * 1000
        // stays under half of kNever. Longer time-outs count as none.
        constexpr int64_t kLongest = host::WorkerClock::kNever / 2000;
        // The extra microsecond matches the strict comparison of the real-time loop: a time-out of
        // 20 wakes at start + 20001, when more than 20 ms have passed.
        int64_t wake =
            timeout > 0 && timeout < kLongest ? start + timeout * 1000 + 1 : host::WorkerClock::kNever;
        for (;;) {
            // Tested before the deadline, so a condition that comes true just at the time-out
            // still counts as met.
            if (m()) return true;
            if (wake != host::WorkerClock::kNever && host::WorkerClock::NowMicros() >= wake) return false;
            if (!host::WorkerClock::Park(wake, m)) break;  // the engine went: real time from here
        }
    }
    int64_t start = UptimeMillis();
    // Resets the waiting flag on every way out, also when `m` throws.
    struct Clear {
        IApplication* self;
        ~Clear() { self->isWaiting_ = false; }
    } clear{this};
    for (;;) {
        if (m()) return true;
        if (timeout > 0 && UptimeMillis() - start > timeout) return false;
        if (ui) {
            // Set again in each turn, because a Wait nested in a served task clears it when it
            // ends.
            isWaiting_ = true;
            // Without this, a worker that has posted a task and waits for it would never finish,
            // and neither would a condition that depends on that worker.
            ExecuteUIMethods();
            if (surface::SurfaceManagerBase* sm = SurfaceManager()) sm->AdjustSurfaceLayout();
        }
        // The UI thread on the virtual clock also lets the workers it may wait for go.
        host::WorkerClock::Idle(std::chrono::milliseconds(std::max<int64_t>(interval, 0)));
    }
}

// When some forms remain after the removal, the end is left to TerminateCheck, which acts once the
// last one has gone.
void IApplication::RemoveFormsAndEnd() {
    FormManagerBase* fm = GetFormManager();
    if (fm != nullptr) fm->RemoveAllForms();
    if (fm == nullptr || fm->GetFormsNum() == 0) Terminate();
}

// A granted permission also ends the program, after a dialog asking for a restart; a refused one
// ends it without a dialog.
void IApplication::OnPermit(const String& name) {
    lastPermitPermissionName_ = name;
    ui::Dialog dialog(0, "確認");
    dialog.SetText("アプリを再起動してください。");
    dialog.Show();
    RemoveFormsAndEnd();
}

void IApplication::OnNotPermit(const String& name) {
    lastNotPermitPermissionName_ = name;
    RemoveFormsAndEnd();
}

// Copies the tree recursively. A missing source is no error, files of the same name are
// overwritten, and other files in the target stay. A failure part-way throws and leaves what was
// copied so far.
void IApplication::CopyDirectory(const String& src, const String& dst) {
    namespace fs = std::filesystem;
    fs::path from = src.ToUtf8();
    if (!fs::exists(from)) return;
    fs::path to = dst.ToUtf8();
    try {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            fs::path target = to / entry.path().filename();
            if (entry.is_directory()) {
                CopyDirectory(String::FromUtf8(entry.path().string()), String::FromUtf8(target.string()));
            } else {
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        }
    } catch (const fs::filesystem_error& e) {
        throw IOException(String::FromUtf8(e.what()));
    }
}

// Screen, scale and resolution ------------------------------------------------------------------

int32_t IApplication::GetWidth() const {
    return TovraPlugin::GetAppWidth();
}

int32_t IApplication::GetHeight() const {
    return TovraPlugin::GetAppHeight();
}

// The width the screen would have at a resolution of 100 percent: 540 pixels at 75 percent give
// 720. The 0.01 keeps a quotient that rounding left just under a whole number from being cut to
// the one below.
int32_t IApplication::GetWidth2() const {
    return static_cast<int32_t>(static_cast<float>(GetWidth()) * 100.0f / GetResolutionScaleRatio() + 0.01f);
}

int32_t IApplication::GetHeight2() const {
    return static_cast<int32_t>(static_cast<float>(GetHeight()) * 100.0f / GetResolutionScaleRatio() + 0.01f);
}

// NaN stands for "no fixed ratio set", and then the plugin's ratio for 240 x 240 is used. A fixed
// ratio shrinks with the resolution: 200 at a resolution of 50 percent gives 100.
float IApplication::GetScaleRatio(bool forceAuto) const {
    if (forceAuto || std::isnan(fixedScaleRatio_)) return TovraPlugin::GetScaleRatio(240, 240);
    return fixedScaleRatio_ * GetResolutionScaleRatio() / 100.0f;
}

void IApplication::SetResolutionScaleRatio(float ratio) {
    // The cap comes before the range check and the comparison, so a request above the maximum
    // counts as a request for the maximum. NaN means that there is no cap.
    if (!std::isnan(resolutionScaleMax_) && resolutionScaleMax_ < ratio) ratio = resolutionScaleMax_;
    // A ratio that would leave no pixel is refused rather than handed to the engine.
    if (!(ratio > 0) || ratio > 10000) throw ArgumentOutOfRangeException("resolution ratio");
    float current = GetResolutionScaleRatio();
    // While a change is pending, the new ratio is compared with the pending one, so asking twice
    // for the same ratio does not send the engine a second request.
    float compare = changeResolution_.load() ? changeResolutionScaleRatio_ : current;
    if (ratio == compare) return;
    host::Engine* engine = EngineOf();
    if (engine == nullptr) return;
    // Goes back to the size at 100 percent first, so repeated changes do not multiply: a 540 wide
    // screen at 50 percent is 1080 natively, and a ratio of 75 then asks for 810.
    float nativeWidth = static_cast<float>(engine->ScreenWidth()) * 100.0f / current;
    float nativeHeight = static_cast<float>(engine->ScreenHeight()) * 100.0f / current;
    auto width = static_cast<int32_t>(ratio * nativeWidth / 100.0f + 0.01f);
    auto height = static_cast<int32_t>(ratio * nativeHeight / 100.0f + 0.01f);
    changeResolutionWidth_ = std::max(1, width);
    changeResolutionHeight_ = std::max(1, height);
    changeResolutionScaleRatio_ = ratio;
    // Raised after the size and ratio are stored, since UpdateResolution reads them as soon as it
    // sees the flag. OnGUI does not draw while it is up.
    changeResolution_ = true;
    RunOnUiThread(ThreadStart([this, engine] {
                      engine->SetResolution(changeResolutionWidth_, changeResolutionHeight_,
                                            engine->FullScreen());
                      UpdateResolution();
                  }),
                  true);
}

// Called in each frame's entries as well as right after a request, because the engine may take the
// new size only later.
void IApplication::UpdateResolution() {
    TovraPlugin::UpdateAppSize();
    host::Engine* engine = EngineOf();
    if (!changeResolution_.load() || engine == nullptr) return;
    // Until the screen has the requested size the old ratio stays in force, so that size and ratio
    // keep matching.
    if (engine->ScreenWidth() != changeResolutionWidth_ || engine->ScreenHeight() != changeResolutionHeight_)
        return;
    resolutionScaleRatio_ = changeResolutionScaleRatio_;
    DisplayMetrics::Update();
    TovraPlugin::ResetResolution();
    CenterCamera();
    // Makes the next 10 calls of OnGUI that get this far return without drawing. They are counted
    // per call, and a frame may have several.
    resolutionChangedWait_ = 10;
    changeResolution_ = false;
}

float IApplication::GetHalfResolutionScaleRatio() const {
    int32_t a = std::min(GetWidth2(), GetHeight2());
    if (a <= 0) return 100.0f;
    int32_t c = a * 100 / 480;
    if (c % 100 != 0) c += 100;
    int32_t n = c / 100;
    float ratio = static_cast<float>(n * 240 * 100) / static_cast<float>(a);
    return std::min(ratio, 100.0f);
}

void IApplication::SetViewport(int32_t w, int32_t h) {
    viewportWidth_ = w;
    viewportHeight_ = h;
}

// The reference points to a member that the next call overwrites; copy the values to keep them.
const std::array<int32_t, 2>& IApplication::GetViewport() {
    GetViewport_result = {viewportWidth_, viewportHeight_};
    return GetViewport_result;
}

bool IApplication::IsTablet() const {
    return TovraPlugin::IsTablet();
}

int32_t IApplication::GetSystemBarHeight() const {
    return TovraPlugin::GetSystemBarHeight();
}

int32_t IApplication::GetBattery() const {
    return TovraPlugin::GetBatteryInfo().at(1);
}

bool IApplication::IsBatteryCharging() const {
    return TovraPlugin::GetBatteryInfo().at(0) == 2;
}

// Numbers the positions 0 portrait, 1 landscape right, 2 upside down and 3 landscape left, as
// SetOrientation takes them. Without an engine the answer is 0.
int32_t IApplication::GetOrientation() const {
    host::Engine* engine = EngineOf();
    switch (engine ? engine->Orientation() : host::ScreenOrientation::Portrait) {
        case host::ScreenOrientation::PortraitUpsideDown:
            return 2;
        case host::ScreenOrientation::LandscapeLeft:
            return 3;
        case host::ScreenOrientation::LandscapeRight:
            return 1;
        default:
            return 0;
    }
}

// Takes either the number from GetOrientation or the angle, so 1 and 90 mean the same. Any other
// value turns automatic rotation on.
void IApplication::SetOrientation(int32_t o) {
    host::ScreenOrientation orientation = host::ScreenOrientation::AutoRotation;
    if (o == 0) {
        orientation = host::ScreenOrientation::Portrait;
    } else if (o == 1 || o == 90) {
        orientation = host::ScreenOrientation::LandscapeRight;
    } else if (o == 2 || o == 180) {
        orientation = host::ScreenOrientation::PortraitUpsideDown;
    } else if (o == 3 || o == 270) {
        orientation = host::ScreenOrientation::LandscapeLeft;
    }
    if (host::Engine* engine = EngineOf()) engine->SetOrientation(orientation);
}

bool IApplication::IsSide() const {
    int32_t o = GetOrientation();
    return o == 1 || o == 3;
}

bool IApplication::IsAutoOrientation() const {
    host::Engine* engine = EngineOf();
    return engine != nullptr && engine->AutoRotateToPortrait();
}

// Goes back to the orientation that Awake found at the start.
void IApplication::ResetOrientation() {
    if (host::Engine* engine = EngineOf()) engine->SetOrientation(defaultOrientation_);
}

// Engine entries --------------------------------------------------------------------------------

void IApplication::ChooseDataPath() {
    host::Engine* engine = EngineOf();
    String root = engine ? String::FromUtf8(engine->PersistentDataPath()) : String("");
    if (Config::ENGINE_EDITOR) {
        dataPath_ = root + "/" + Config::APPLI_NAME;
    } else {
        // A desktop program keeps its data in the engine's own data folder.
        dataPath_ = root;
        Log::Info("DataPath[Linux] " + dataPath_);
    }
    // Without an engine or a data folder the path can be empty; the storage then keeps the path it
    // has.
    if (!dataPath_.IsNullOrEmpty()) Storage::SetDataPath(dataPath_);
    // Writes killed mid-way leave their temporary files; nothing else removes them.
    for (int32_t media : {Storage::kFiles, Storage::kRecords}) {
        // Each medium has its own try, so a failure in one neither skips the other nor stops the
        // start.
        try {
            if (int32_t n = Storage::RemoveStaleTemporaries(media); n > 0)
                Log::Info("Removed " + String(std::to_string(n).c_str()) + " unfinished writes of medium " +
                          String(std::to_string(media).c_str()));
        } catch (...) {
            Log::Info("Stale temporaries", std::current_exception());
        }
    }
}

void IApplication::TieClock(host::Engine* engine) {
    // A repeatable run sees the engine's virtual dates; a run on the real clock (the window) and a
    // clock a test has set keep theirs.
    if (engine == nullptr || !engine->IsVirtualClock() || Clock::IsOverridden()) return;
    static std::atomic<int64_t> lastMillis{0};
    // Filled before the source is installed, so the clock has a time to give even if the engine
    // goes before the first reading.
    lastMillis = engine->WallClockMillis();
    Clock::SetSource([] {
        host::Engine* e = host::Engine::Current();
        // Once the engine is gone the clock stands at the last time read, instead of jumping to
        // the real date.
        int64_t ms = e != nullptr ? e->WallClockMillis() : lastMillis.load();
        lastMillis = ms;
        return Clock::TimePoint(std::chrono::milliseconds(ms));
    });
    // Tells the destructor to give the real clock back; a clock set by someone else is left alone.
    clockTied_ = true;
}

// Works from the current screen size, so it has to be repeated after a resolution change. For 480
// x 800 the camera stands at (240, 400) with a size of 400; the integer halves drop an odd pixel.
void IApplication::CenterCamera() {
    host::Engine* engine = EngineOf();
    if (engine == nullptr) return;
    host::Camera& camera = engine->MainCamera();
    int32_t w = engine->ScreenWidth();
    int32_t h = engine->ScreenHeight();
    camera.orthographicSize = static_cast<float>(h / 2);
    camera.x = static_cast<float>(w / 2);
    camera.y = static_cast<float>(h / 2);
}

void IApplication::LoadFrameworkPack() {
    try {
        ByteArray bytes = Storage::Read(Storage::kAssets, false, "tovralib.dat");
        auto resource = std::make_unique<ResourceManager>();
        resource->Load(bytes, 3);
        // The pack's pictures are only needed now and then (the spinner, balloons).
        for (const std::shared_ptr<Image>& image : resource->img) {
            if (image) image->SetExpiration(true, 40);
        }
        // Handed over only after the whole pack has loaded, so a failure never leaves a
        // half-loaded pack in use.
        resource_ = std::move(resource);
    } catch (...) {
        // The program runs without the framework pack.
        Log::Info("tovralib.dat", std::current_exception());
    }
}

// The order of the steps matters: the thread id comes before anything that asks for the UI thread,
// the configuration before the data path that may use its application name, and the canvas and the
// pack before OnCreate. A failure at any step goes to Error.
void IApplication::Awake() {
    try {
        RecordUiThread();
        JThread::CurrentThread();
        host::Engine* engine = EngineOf();
        TieClock(engine);
        if (engine != nullptr && !engine->PersistentDataPath().empty()) {
            Config::SetPreferenceReader([engine](const String& key, const String& fallback) {
                // A missing key gives the caller's fallback, not an empty string.
                if (!engine->Prefs().HasKey(key.ToUtf8())) return fallback;
                return String::FromUtf8(engine->Prefs().GetString(key.ToUtf8()));
            });
            // The reader reads that engine's preferences: it goes with the engine, also when the
            // quit entry never ran.
            engine->AddEndHook([] { Config::SetPreferenceReader({}); });
        }
        Config::Create(GetConfig());
        ChooseDataPath();
        // From here on CheckUiThread no longer logs that the start is incomplete.
        created_ = true;
        TovraPlugin::Init(Language::Get(), Config::PRINT);
        TovraPlugin::CancelNotifications(true, false);
        TovraPlugin::SetNotificationBackground(false);
        AnalyticsTracker::Setup();
        if (!Config::FULLSCREEN) TovraPlugin::Fullscreen(false);
        CenterCamera();
        metrics_ = std::make_unique<DisplayMetrics>();
        Canvas::GetInstance();
        platform_ = JSystem::GetProperty("microedition.platform");
        if (engine != nullptr) defaultOrientation_ = engine->Orientation();
        LoadFrameworkPack();
        OnCreate();
        // The language list's start-up error is shown in the system dialog.
        Language::SetErrorDialog([](const String& title, const String& text) {
            ui::Dialog dialog(2, title);
            dialog.SetText(text);
            dialog.Show();
        });
        // Tells the destructor that there is a dialog callback to remove; a start that failed
        // earlier has none.
        errorDialogInstalled_ = true;
        Language::Init();
    } catch (...) {
        Error(std::current_exception());
    }
}

void IApplication::Start() {
    try {
        if (!Config::FULLSCREEN) TovraPlugin::Fullscreen(false);
        host::Engine* engine = EngineOf();
        if (engine != nullptr) engine->SetFixedDeltaTime(1.0f);
        // A maximum that has been set also serves as the starting resolution.
        if (!std::isnan(resolutionScaleMax_)) SetResolutionScaleRatio(resolutionScaleMax_);
        CenterCamera();
        OnStart();
        if (engine != nullptr) engine->SetSleepTimeout(host::kSleepNever);
        // The engine reports focus changes only; it starts focused.
        isFocus_ = true;
        visible_ = true;
    } catch (...) {
        Error(std::current_exception());
    }
}

void IApplication::QuitEngine() {
    if (host::Engine* engine = EngineOf()) engine->Quit();
}

// Returns true only in the call that ends the program, and its callers then skip the rest of their
// frame. While forms are left or the countdown runs it returns false.
bool IApplication::TerminateCheck() {
    FormManagerBase* fm = GetFormManager();
    if ((fm != nullptr && fm->GetFormsNum() > 0) || delayQuitFrames_ > 0) return false;
    Terminate();
    // True when a page was opened in this very frame.
    if (GetTotalFrames() == Browser::lastOpenBrowserFrame_) {
        // Give the page request three frames to reach the device.
        delayQuitFrames_ = 3;
    } else {
        QuitEngine();
    }
    return true;
}

void IApplication::Update() {
    // Counts the delayed quit down: 3 becomes 2, 2 becomes 1, and the third Update quits. The
    // counter stays at 1, so TerminateCheck does not start the delay again.
    if (delayQuitFrames_ >= 1) {
        if (delayQuitFrames_ == 1) {
            QuitEngine();
        } else {
            --delayQuitFrames_;
        }
        return;
    }
    if (TerminateCheck()) return;
    Image::asyncImageTime_ = 0;
    UpdateResolution();
    ++totalFrames_;
    int64_t start = UptimeMillis();
    // RunOnUpdate looks at this flag and runs its method at once while it is up.
    update_ = true;
    // Refreshes the metrics when more than a second has passed, but not while an input panel is
    // open.
    if (start - lastUpdateDisplayMetrics_ > 1000 && panel::FepPanel::Current() == nullptr) {
        DisplayMetrics::Update();
        lastUpdateDisplayMetrics_ = start;
    }
    try {
        // Tasks of other threads run first, then the queued update methods, so OnUpdate sees the
        // effects of both.
        ExecuteUIMethods();
        ExecuteUpdateMethods();
        OnUpdate();
    } catch (...) {
        Error(std::current_exception());
    }
    update_ = false;
    updateTime_ = UptimeMillis() - start;
    // Checked again because this update may have removed the last form.
    TerminateCheck();
}

// Serves the queue a second time in the frame, which shortens the wait of blocked workers. It
// needs no try, as RunTask keeps the tasks' exceptions.
void IApplication::LateUpdate() {
    if (TerminateCheck()) return;
    UpdateResolution();
    ExecuteUIMethods();
    TerminateCheck();
}

void IApplication::OnPreRender() {
    renderBeginTime_ = UptimeMillis();
}

// Runs for each GUI event the engine sends, but only a repaint draws; other events serve the queue
// and, when they come from a pointer, the input.
void IApplication::OnGUI() {
    if (TerminateCheck()) return;
    UpdateResolution();
    if (resolutionChangedWait_ >= 1) {
        --resolutionChangedWait_;
        return;
    }
    // The screen size and the ratio do not match yet while a change is pending, so nothing is
    // drawn.
    if (changeResolution_.load()) return;
    rendering_ = true;
    ExecuteUIMethods();
    host::Engine* engine = EngineOf();
    const host::GuiEvent* event = engine ? engine->CurrentGuiEvent() : nullptr;
    bool repaint = event != nullptr && event->type == host::GuiEventType::Repaint;
    // A touch the system cancels makes no pointer pass; the repaint gathers what no pass did
    // (the canvas gathers once per frame).
    if (event != nullptr && (event->IsPointer() || repaint)) Canvas::GetInstance()->OnInputUpdate();
    if (repaint && !IsTermination() && engine->LogicOnly()) {
        // The top form still has to return to its running mode, or the next frame's update pass
        // would take it as already updated and skip it.
        if (FormManagerBase* fm = GetFormManager()) fm->EndFrameWithoutDraw();
    } else if (repaint && !IsTermination()) {
        ui::Graphics::InitGUIGroup();
        // The failure is kept until the GUI group is closed, so the error dialog does not open
        // inside it.
        std::exception_ptr failure;
        try {
            OnDraw();
        } catch (...) {
            failure = std::current_exception();
        }
        ui::Graphics::EndGUIGroup();
        // A drawing failure while the program is already ending is dropped.
        if (failure && !IsTermination()) {
            Error(failure);
            // With the forms gone, a coming TerminateCheck can tell the engine to quit.
            if (FormManagerBase* fm = GetFormManager()) fm->RemoveAllForms();
        }
    }
    rendering_ = false;
    if (!repaint) return;
    renderTime_ = UptimeMillis() - renderBeginTime_;
    if (Log::IsLoggingDrawCall) {
        std::map<String, int32_t>& counts = Log::EndLogDrawCall();
        int64_t sum = 0;
        for (const auto& [name, count] : counts)
            sum += count;
        String line =
            "========== DrawCallLog ==========\ncalls [" + String(std::to_string(sum).c_str()) + "]";
        for (const auto& [name, count] : counts) {
            std::string n = std::to_string(count);
            // Pads the count to two places so the lines stay aligned: 7 becomes " 7", while 12 and
            // 345 stay as they are.
            if (n.size() < 2) n.insert(0, 2 - n.size(), ' ');
            line += "\n[" + String(n.c_str()) + "] " + name;
        }
        Log::Info(line);
    }
}

void IApplication::OnApplicationPause(bool paused) {
    isPause_ = paused;
    FormManagerBase* fm = GetFormManager();
    auto eachForm = [fm](auto&& call) {
        if (fm == nullptr) return;
        // Goes from the top form down, so a form that removes itself in the call does not shift
        // the ones still to be visited.
        for (int32_t i = fm->GetFormsNum() - 1; i >= 0; --i) {
            try {
                call(*fm->GetForm(i));
            } catch (...) {
                // One form failing does not keep the others from hearing of it.
            }
        }
    };
    if (paused) {
        if (NotifyManager* notify = NotifyManager::GetInstance()) notify->DoNotify();
        TovraPlugin::SetNotificationBackground(true);
        FormManagerBase::ProcessEvent(AppEventType::Hidden);
        eachForm([](FormBase& f) { f.Suspend(); });
        Deactivate();
        OnSuspend();
        return;
    }
    if (NotifyManager* notify = NotifyManager::GetInstance()) notify->DoCancel();
    TovraPlugin::SetNotificationBackground(false);
    FormManagerBase::ProcessEvent(AppEventType::Resume);
    AnalyticsTracker::DispatchPageView();
    eachForm([](FormBase& f) { f.Resume(); });
    OnResume();
    TovraBase* base = TovraBase::GetInstance();
    // A worker starts only when none is running, the user is logged in and at least one connect is
    // waiting.
    if (!asyncConnectRunning_.load() && base->login_.load() && base->GetAsyncConnectNum() >= 1) {
        // The previous worker may have cleared its running flag and still be saving. Replacing its
        // thread object before the join would end the program.
        JoinAsyncConnectWorker();
        // Both flags go up before the thread exists; set afterwards, they could overwrite the
        // worker's own clearing and make the next join wait forever.
        asyncConnectRunning_ = true;
        asyncConnectAlive_ = true;
        host::WorkerClock::Ticket ticket = host::WorkerClock::Enrol();
        try {
            ExecuteAsyncConnectThread_ = std::make_unique<std::thread>([this, ticket] {
                host::WorkerClock::Membership member(ticket);
                ExecuteAsyncConnectMethod();
            });
        } catch (...) {
            // No thread will take up the ticket now, so it is given back before the failure goes
            // on.
            host::WorkerClock::Withdraw(ticket);
            throw;
        }
        host::WorkerClock::AfterStart(ticket);
    }
    ClockTime::UpdateServerTime();
}

// Runs on the worker thread. A failed connect is ignored, and the save takes place all the same.
void IApplication::ExecuteAsyncConnectMethod() {
    TovraBase* base = TovraBase::GetInstance();
    std::unique_ptr<TovraBase::ConnectObject> connection = base->ReadyConnection();
    try {
        TovraBase::ExecuteAsyncConnects();
    } catch (...) {
    }
    // Only says that the connects are over, so a later return from pause may start a new worker.
    // The thread itself lives on until asyncConnectAlive_ is cleared.
    asyncConnectRunning_ = false;
    connection.reset();
    try {
        // Blocks until the UI thread has run the save, which is why JoinAsyncConnectWorker serves
        // the queue while it waits.
        RunOnUiThread(ThreadStart([base] { base->Save(); }), true);
    } catch (...) {
        Log::Info("ExecuteAsyncConnectMethod", std::current_exception());
    }
    // Has to stay the last step: the UI thread stops serving tasks once it sees this, so a task
    // posted and waited for after it would hang the join.
    asyncConnectAlive_ = false;
}

// In the editor a loss of focus is ignored, so the program goes on running behind other windows.
void IApplication::OnApplicationFocus(bool focused) {
    if (Config::ENGINE_EDITOR && !focused) return;
    isFocus_ = focused;
    if (!focused) {
        visible_ = false;
        Deactivate();
        OnStop();
        // Only a player that already exists is suspended. The form manager resumes it in its next
        // update pass with the application visible.
        if (SoundPlayer* sound = SoundPlayer::Peek()) sound->Suspend();
    } else {
        OnRestart();
        visible_ = true;
    }
}

// Pending notifications are handed over and the Exit event is sent while the services still work;
// only then are the sender, the plugin and the sound taken down.
void IApplication::OnApplicationQuit() {
    if (NotifyManager* notify = NotifyManager::GetInstance()) notify->DoNotify();
    TovraPlugin::SetNotificationBackground(true);
    FormManagerBase::ProcessEvent(AppEventType::Exit);
    OnQuit();
    // The analytics sender saves through the engine's preferences: it ends first.
    AnalyticsTracker::Shutdown();
    TovraPlugin::Finish();
    // The preferences and the audio sources go with the engine.
    Config::SetPreferenceReader({});
    SoundPlayer::Reset();
}

}  // namespace tfw
