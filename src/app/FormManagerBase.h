#pragma once
// The form stack (bottom first; the last form is the top) and the frame that runs it: each
// engine frame `Execute` initialises and finishes forms, updates the top form and paces the
// frame; each repaint `OnDraw` paints the surfaces, in which the game's view draws the forms
// (`Draw`) or, while forms change on a worker thread, the loading screen.
//
// Threads: `Execute`, `OnDraw`, `Draw` and the init-and-finish step run on the UI thread. Push
// and pop from any thread run there through the UI-thread queue and return once the stack has
// changed. A worker that changes the current form parks the UI thread at the end of an update
// pass first (`BeginSynchronize`); while it holds the stack its pushes and pops run on it at
// once, and the parked UI thread still runs the tasks that worker queues, so it never waits on a
// queue nobody serves. During an asynchronous change the forms' Init and Finish run on the
// manager's worker, and the UI thread leaves the stack alone.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppEvent.h"
#include "app/FormBase.h"

namespace tfw {

namespace ui {
class Graphics;
}
class JThread;
namespace surface {
class SurfaceBase;
}
struct CaptureState;

class FormManagerBase {
public:
    FormManagerBase();
    virtual ~FormManagerBase();
    FormManagerBase(const FormManagerBase&) = delete;
    FormManagerBase& operator=(const FormManagerBase&) = delete;

    // The stack -----------------------------------------------------------------------------
    /// Forms on the stack, finishing ones included.
    int32_t GetFormsNum() const;
    /// The form at `index` (0 = bottom); IndexOutOfRangeException outside the stack.
    std::shared_ptr<FormBase> GetForm(int32_t index) const;
    /// The top form, or null.
    std::shared_ptr<FormBase> GetTopForm() const;
    /// Whether `form` is the top of the stack (null: the stack is empty), read without a copy of
    /// the top.
    bool IsTopForm(const FormBase* form) const;
    /// The form whose operation runs now, else the top form.
    std::shared_ptr<FormBase> GetCurrentForm() const;

    /// Pushes `form` on top. Always true.
    bool Push(std::shared_ptr<FormBase> form);
    /// Pushes `form` directly above `position`.
    bool Push(const FormBase* position, std::shared_ptr<FormBase> form);
    /// Pushes `form` directly above `position` (below it with `before`); a form already on the
    /// stack moves and keeps its mode, a new one starts at mode 0. Without a usable `position`:
    /// on top, or at the bottom with `before`. Nothing once the player confirmed quitting.
    bool Push(const FormBase* position, std::shared_ptr<FormBase> form, bool before);
    /// Pops the top form.
    bool Pop();
    /// Marks `form` (null: the top form) finishing; it leaves at the next finish step.
    bool Pop(const FormBase* form);
    /// Makes `form` the only live form: every other form finishes. With `async` its Init and the
    /// others' Finish run on a worker thread behind the loading screen.
    bool ChangeCurrentForm(std::shared_ptr<FormBase> form, bool async);
    /// `form` is not finishing.
    bool CheckUsable(const FormBase* form) const;
    /// Sends the exit event and marks every form finishing.
    bool RemoveAllForms();
    /// Forms are being initialised or finished on the worker, or such a change is requested.
    bool IsFormChanging() const;

    /// Worker side of the synchronisation: parks the UI thread at the end of its next update
    /// pass and holds the stack until `EndSynchronize`.
    void BeginSynchronize();
    void EndSynchronize();
    /// The init and finish step (UI thread).
    void ExecuteInitAndFinish();
    /// Interrupts the init-and-finish worker and waits for it to end, serving the UI-thread queue
    /// meanwhile; an exception it raised stays in `asyncException_`.
    void StopAsyncThread();

    // Events and keys -----------------------------------------------------------------------
    /// Delivers an event to the running application's form manager, when both exist.
    static void ProcessEvent(AppEventType type, std::vector<std::any> args = {});
    /// Delivers `e` from the top form down until a live form consumes it; the exit event once.
    void ProcessEvent(const AppEvent& e);
    /// The back key: the first live form from the top that consumes it, else the quit dialog.
    void ProcessBackKey();
    /// Asks for the quit dialog in the next update pass.
    void ShowTerminationDialog();
    /// Shows the quit dialog; true when the player confirmed.
    virtual bool DoTerminationDialog();
    /// The next update pass makes no catch-up updates.
    void Deactivate();
    void DrawAllForms() { drawall_ = true; }
    void DrawAllForms(bool /*unused*/) { drawall_ = true; }
    bool IsTerminationConfirmed() const { return termination_.load(); }

    // The frame -----------------------------------------------------------------------------
    /// Runs update passes until one completes (UI thread). Always true.
    bool Execute();
    /// The after-update step: soft labels, pacing below engine 540, frame counter, `Updated`.
    void OnUpdated();
    /// The draw pass (UI thread, repaint pass).
    virtual void OnDraw();
    /// Draws the visible forms, or the loading screen while the worker runs.
    void Draw(ui::Graphics* g);
    /// Ends a frame that draws nothing (a headless run of the logic): the top form is made ready
    /// for the next update as the draw pass leaves it.
    void EndFrameWithoutDraw();
    /// 120 while forms change; else the top form's own rate; else `tagFps_`.
    int32_t GetTargetFps() const;
    void SetPause(bool b);
    bool IsPause() const { return pause_; }
    bool IsPauseToast() const { return pauseToast_; }
    /// Asks the next update pass to resume the top form; clears touches and keys.
    virtual void Resume();
    /// Latches the keys for the coming update.
    virtual void PreUpdate();
    virtual void Updated() {}
    virtual void PreDraw() {}
    virtual void Drawn() {}
    /// Passes counted in the last complete second (at least 1).
    int32_t GetFps() const { return fps_; }

    // Screen capture (FormManagerCapture.cpp) ---------------------------------------------------
    /// Receives the saved file names, in saving order, when a capture has saved every entry.
    using OnCaptureCompleted = std::function<void(const std::vector<String>&)>;
    /// Photographs the screen for every entry of the table ("W:H,suffix", or ",suffix" for the
    /// view's rectangle at the game's own unit size; none: the default table of the orientation)
    /// and saves each shot through the device; returns at once (UI thread). Updates stay paused
    /// meanwhile. `fullscreen` switches to full screen for the capture. Ignored while a capture
    /// runs.
    void Capture(surface::SurfaceBase* view, std::optional<std::vector<String>> captureTables,
                 OnCaptureCompleted method, bool saveToTmpDirectory, bool fullscreen);
    bool IsCapturing() const { return capturing_.load(); }
    /// The store-screenshot sizes: portrait, or landscape when the game is.
    static std::vector<String> DefaultCaptureTable(bool landscape);
    /// How long the capture waits for the platform's screenshot file before it gives up.
    static inline int64_t captureFileTimeoutMillis_ = 5000;

    /// Target frames per second, set by the game before each `Execute`.
    int32_t tagFps_ = 0;

protected:
    /// The top form, or null: read in place within an update pass on its thread while no worker
    /// runs (only that thread changes the stack then, and the form stays while the caller does
    /// not change it), else a share of it kept in `keep`.
    FormBase* TopFormOfPass(std::shared_ptr<FormBase>& keep) const {
        if (passReads_ && !AsyncRunning()) return formStack_.empty() ? nullptr : formStack_.back().get();
        keep = GetTopForm();
        return keep.get();
    }
    /// What the loading screen shows: the current surface's game area and the spinner's turn.
    struct LoadingScreen {
        int32_t width = 0;
        int32_t height = 0;
        int64_t elapsedMillis = 0;
        /// 30 degrees for every whole 100 ms since the change began.
        float spinnerDegrees = 0;
    };
    /// Paints the loading screen: a black game area, the framework pack's spinner (sprite set 2,
    /// at 0.13 and turned) above the middle of "Loading", in white at the bottom-right corner.
    /// Without the pack the spinner is left out. Programs that draw otherwise override it.
    virtual void DrawLoadingScreen(ui::Graphics* g, const LoadingScreen& screen);

private:
    // Stack access under `stackMutex_`: short holds, no form operation runs under it.
    /// A hold of the lock for reading the stack; none on the thread of the passes while no worker
    /// runs, since the stack then changes only there (other threads' changes wait for it in
    /// `ServeSynchronize` or run from the UI thread's queue).
    std::unique_lock<std::recursive_mutex> StackReadLock() const;
    /// Whether StackReadLock would hold nothing for the calling thread.
    bool StackReadFree() const;
    /// StackReadLock for a read of the update pass on its own thread: the check StackReadLock
    /// makes is made once at the pass's start (`passReads_`), a worker's start looked at each time.
    std::unique_lock<std::recursive_mutex> PassReadLock(bool passReads) const {
        if (passReads && !AsyncRunning())
            return std::unique_lock<std::recursive_mutex>(stackMutex_, std::defer_lock);
        return StackReadLock();
    }
    int32_t IndexOfLocked(const FormBase* form) const;
    std::shared_ptr<FormBase> FormAt(int32_t index) const;
    /// Whether the stack is empty or its top form runs, read without a copy of the top (a read
    /// of the pass).
    bool TopAbsentOrRunning() const;
    void ShowLabelsOf(const FormBase& form) const;
    /// Runs a stack change on the UI thread and waits, or at once where that is safe.
    template <class F>
    void RunStackChange(F&& change);
    bool HoldsSynchronize() const;
    void PushNow(const FormBase* position, std::shared_ptr<FormBase> form, bool before);
    void PopNow(const FormBase* form);
    /// `passReads`: called by the update pass on its thread (the worker's calls pass false). The
    /// usual step, which has nothing to do, is told inline (the checked build looks at the stack).
    void ExecuteInitAndFinish(bool passReads) {
#ifdef NDEBUG
        if (passReads && InitAndFinishIdle()) return;
#endif
        InitAndFinishStep(passReads);
    }
    /// On the thread of the passes: no worker (only that thread makes one), none asked for, no
    /// failure to hand on, no form made new or finishing since a look that found nothing, and no
    /// current form to clear (only that thread sets one while no worker runs).
    bool InitAndFinishIdle() const {
        return !asyncThread_ && !asyncChange_.load() && !asyncFailed_.load(std::memory_order_acquire) &&
               FormBase::startsAndFinishes_.load() == settledMarks_.load(std::memory_order_relaxed) &&
               !currentForm_;
    }
    void InitAndFinishStep(bool passReads);
    void InitAndFinishPasses(bool passReads);
    void AfterFormChange();
    void Warn(const FormBase& form, const char* operation);
    void ReapAsyncThread();
    bool AsyncRunning() const { return asyncRunning_.load(std::memory_order_acquire); }
    void ClearStack();
    void StopAndClear();

    bool UpdatePass();
    bool UpdatePassBody();
    void ReadyTopForm();
    int32_t UpdateCount(FormBase& top);
    /// GetTargetFps where the caller holds StackReadLock already.
    int32_t TargetFpsHeld() const;
    void RunReservedSave();
    void ServeSynchronize();
    void RunCapture(std::stop_token stop, std::shared_ptr<CaptureState> state);
    /// Ends a running capture: its queued steps do nothing, its worker is joined (UI thread).
    void StopCapture();

    /// Set at an update pass's start, on its thread, while StackReadFree holds, until `Execute`
    /// returns: read and written only on that thread.
    bool passReads_ = false;
    mutable std::recursive_mutex stackMutex_;
    std::vector<std::shared_ptr<FormBase>> formStack_;
    std::atomic<bool> drawall_{true};
    std::shared_ptr<FormBase> currentForm_;
    std::atomic<bool> showTerminationDialog_{false};
    std::atomic<bool> termination_{false};
    std::atomic<bool> requestSynchronize_{false};
    std::atomic<bool> synchronizing_{false};
    std::atomic<std::thread::id> syncHolder_{};
    std::atomic<std::thread::id> thread_{};
    std::atomic<bool> notifiedExitEvent_{false};
    std::atomic<bool> warning_{false};
    std::shared_ptr<FormBase> endUpdateForm_;
    std::atomic<bool> asyncChange_{false};
    std::unique_ptr<JThread> asyncThread_;
    std::atomic<bool> asyncRunning_{false};
    std::mutex asyncMutex_;
    std::exception_ptr asyncException_;
    /// Set with `asyncException_`, so that a pass looks under the lock only when there is one.
    std::atomic<bool> asyncFailed_{false};
    int64_t asyncBeginTime_ = 0;
    /// Per form made current: whether the game was being played when it first became current.
    /// Held weakly, so a form nobody keeps any more is forgotten.
    std::vector<std::pair<std::weak_ptr<FormBase>, bool>> formIsGame_;
    /// `FormBase::startsAndFinishes_` as the last init-and-finish step that found nothing to do
    /// read it (before its look at the stack); none yet: the maximum.
    std::atomic<uint64_t> settledMarks_{UINT64_MAX};

    bool resume_ = false;
    bool softlabel_ = true;
    bool pause_ = false;
    bool pauseToast_ = false;
    int64_t endUpdateTime_ = 0;
    int32_t frameRateBuf_ = 0;
    int64_t oldTime_ = 0;
    int64_t fpsTime_ = 0;
    int32_t fps_ = 1;
    int32_t frameCount_ = 0;

    std::atomic<bool> capturing_{false};
    std::atomic<int32_t> captureCount_{0};
    std::shared_ptr<CaptureState> capture_;
    std::jthread captureThread_;  // last: stopped and joined first
};

}  // namespace tfw
