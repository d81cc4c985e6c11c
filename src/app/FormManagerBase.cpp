/*
 * Keeps the stack of forms and carries each form from its start to its removal. Pushes and pops
 * only change the stack or a form's mode; Init and Finish run in the pass that looks for new and
 * finishing forms, on the calling thread or, after an asynchronous change, on a worker. A change
 * made off the thread that runs the stack parks that thread first. A shared counter of forms made
 * new or finishing lets a pass with nothing to do end early. Events and the back key go down the
 * stack until a form consumes them.
 */
#include "app/FormManagerBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "app/SurfaceManagerBase.h"
#include "core/Exception.h"
#include "core/JThread.h"
#include "host/WorkerClock.h"
#include "services/Dialog.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

void SleepMillis(int64_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

FormManagerBase::FormManagerBase() = default;

FormManagerBase::~FormManagerBase() {
    // A worker still initialising forms must not outlive the stack it works on.
    StopAsyncThread();
    StopCapture();
}

// The stack ---------------------------------------------------------------------------------

bool FormManagerBase::StackReadFree() const {
    // The lock may be skipped only when no worker runs and the caller runs the stack on the UI
    // thread (or without one): other threads' changes are then brought to this thread or wait
    // until it is parked, so none can overlap the read.
    if (AsyncRunning()) return false;
    // The thread that runs the stack is the caller's: the app's UI thread is compared with it.
    const std::thread::id runner = thread_.load(std::memory_order_relaxed);
    if (runner != std::this_thread::get_id()) return false;
    const IApplication* app = IApplication::GetCurrentApp();
    return app == nullptr || app->UiThreadNoneOr(runner);
}

std::unique_lock<std::recursive_mutex> FormManagerBase::StackReadLock() const {
    if (StackReadFree()) return std::unique_lock<std::recursive_mutex>(stackMutex_, std::defer_lock);
    return std::unique_lock<std::recursive_mutex>(stackMutex_);
}

int32_t FormManagerBase::GetFormsNum() const {
    auto lock = StackReadLock();
    return static_cast<int32_t>(formStack_.size());
}

std::shared_ptr<FormBase> FormManagerBase::GetForm(int32_t index) const {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    if (index < 0 || static_cast<size_t>(index) >= formStack_.size())
        throw IndexOutOfRangeException(
            String::FromUtf8("form " + std::to_string(index) + " of " + std::to_string(formStack_.size())));
    return formStack_[static_cast<size_t>(index)];
}

std::shared_ptr<FormBase> FormManagerBase::FormAt(int32_t index) const {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    // Null instead of a throw, because the passes count the forms first and the stack may shrink
    // before they fetch one.
    if (index < 0 || static_cast<size_t>(index) >= formStack_.size()) return nullptr;
    return formStack_[static_cast<size_t>(index)];
}

std::shared_ptr<FormBase> FormManagerBase::GetTopForm() const {
    auto lock = StackReadLock();
    return formStack_.empty() ? nullptr : formStack_.back();
}

bool FormManagerBase::TopAbsentOrRunning() const {
    auto lock = PassReadLock(passReads_);
    return formStack_.empty() || !formStack_.back() || formStack_.back()->GetProcessMode() == FormBase::kRunning;
}

bool FormManagerBase::IsTopForm(const FormBase* form) const {
    auto lock = StackReadLock();
    return formStack_.empty() ? form == nullptr : formStack_.back().get() == form;
}

std::shared_ptr<FormBase> FormManagerBase::GetCurrentForm() const {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    // During an Init or Finish call the form being called is the current one, wherever it stands
    // in the stack; otherwise the top form is.
    if (currentForm_) return currentForm_;
    return formStack_.empty() ? nullptr : formStack_.back();
}

// The caller holds stackMutex_, and the index is good only until it lets go.
int32_t FormManagerBase::IndexOfLocked(const FormBase* form) const {
    for (size_t i = 0; i < formStack_.size(); ++i) {
        if (formStack_[i].get() == form) return static_cast<int32_t>(i);
    }
    return -1;
}

void FormManagerBase::ShowLabelsOf(const FormBase& form) const {
    Canvas::GetInstance()->SetSoftLabel(form.leftSoftLabel_, form.rightSoftLabel_, form.softLabel3_,
                                        form.softLabel4_);
}

bool FormManagerBase::HoldsSynchronize() const {
    // A thread that already holds the stack must not ask again: BeginSynchronize would wait for
    // that thread's own request to end.
    return requestSynchronize_.load() && syncHolder_.load() == std::this_thread::get_id();
}

template <class F>
void FormManagerBase::RunStackChange(F&& change) {
    // On the thread that runs the stack: synchronise a thread other than it first.
    auto synchronised = [this, &change] {
        std::thread::id owner = thread_.load();
        bool sync = owner != std::thread::id() && owner != std::this_thread::get_id() && !HoldsSynchronize();
        if (!sync) {
            change();
            return;
        }
        BeginSynchronize();
        // Released by a destructor, so the parked thread also goes on when the change throws.
        struct Release {
            FormManagerBase* self;
            ~Release() { self->EndSynchronize(); }
        } release{this};
        change();
    };
    IApplication* app = IApplication::GetCurrentApp();
    // A worker holding the stack has the UI thread parked: waiting on its queue would never end.
    if (app == nullptr || !app->HasUiThread() || HoldsSynchronize()) {
        synchronised();
        return;
    }
    app->RunOnUiThread(IApplication::ThreadStart(synchronised), true);
}

bool FormManagerBase::Push(std::shared_ptr<FormBase> form) {
    return Push(nullptr, std::move(form), false);
}

bool FormManagerBase::Push(const FormBase* position, std::shared_ptr<FormBase> form) {
    return Push(position, std::move(form), false);
}

bool FormManagerBase::Push(const FormBase* position, std::shared_ptr<FormBase> form, bool before) {
    // After termination a push is ignored, null forms included, and still reports true.
    if (termination_.load()) return true;
    if (!form) throw ArgumentNullException("form");
    RunStackChange([&] { PushNow(position, form, before); });
    return true;
}

void FormManagerBase::PushNow(const FormBase* position, std::shared_ptr<FormBase> form, bool before) {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    int32_t at = IndexOfLocked(form.get());
    // A form already on the stack is moved and keeps its mode, so it is not initialised again; any
    // other form starts as new and gets its Init from the passes.
    if (at >= 0) {
        formStack_.erase(formStack_.begin() + at);
    } else {
        form->SetProcessMode(FormBase::kNew);
    }
    int32_t anchor = -1;
    if (position != nullptr) {
        int32_t mode = position->GetProcessMode();
        // Looked up after the erase above, so the index fits the shortened stack. Pushing after A
        // in A, B, C gives index 1: A, form, B, C. A position that is new, finishing or not found
        // is ignored: the form goes to the top, or to the bottom with before.
        if (mode != FormBase::kNew && mode != FormBase::kFinishing) anchor = IndexOfLocked(position);
    }
    size_t index;
    if (before) {
        index = anchor >= 0 ? static_cast<size_t>(anchor) : 0;
    } else {
        index = anchor >= 0 ? static_cast<size_t>(anchor) + 1 : formStack_.size();
    }
    formStack_.insert(formStack_.begin() + static_cast<std::ptrdiff_t>(index), form);
    // Counted again after the insert: a look taken between the mode change and the insert would
    // have missed the form, and this makes the next pass look again.
    FormBase::startsAndFinishes_.fetch_add(1);
    drawall_ = true;
    ShowLabelsOf(*formStack_.back());
    form->formManager_.store(this);
}

bool FormManagerBase::Pop() {
    return Pop(nullptr);
}

bool FormManagerBase::Pop(const FormBase* form) {
    if (GetFormsNum() == 0) return true;
    RunStackChange([&] { PopNow(form); });
    return true;
}

void FormManagerBase::PopNow(const FormBase* form) {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    if (formStack_.empty()) return;
    FormBase* popped = form != nullptr ? const_cast<FormBase*>(form) : formStack_.back().get();
    // The form is only marked; it leaves the stack in InitAndFinishPasses once its Finish returns
    // true.
    popped->SetProcessMode(FormBase::kFinishing);
    drawall_ = true;
    if (formStack_.size() < 2) return;
    for (auto it = formStack_.rbegin(); it != formStack_.rend(); ++it) {
        FormBase& f = **it;
        if (f.GetProcessMode() == FormBase::kFinishing) continue;
        ShowLabelsOf(f);
        // Updated in this frame already: update it again now that it is uncovered.
        int32_t updated = FormBase::kUpdated;
        // Compare and exchange changes the mode only from kUpdated; a form that is new or running
        // stays as it is.
        f.formProcMode_.compare_exchange_strong(updated, FormBase::kRunning);
        break;
    }
}

bool FormManagerBase::ChangeCurrentForm(std::shared_ptr<FormBase> form, bool async) {
    if (termination_.load()) return true;
    if (!form) throw ArgumentNullException("form");
    std::thread::id owner = thread_.load();
    bool sync = owner != std::thread::id() && owner != std::this_thread::get_id() && !HoldsSynchronize();
    if (sync) BeginSynchronize();
    struct Release {
        FormManagerBase* self;
        bool active;
        ~Release() {
            if (active) self->EndSynchronize();
        }
    } release{this, sync};

    asyncChange_ = async;
    bool wasOnStack = false;
    std::shared_ptr<FormBase> previous;
    {
        std::lock_guard<std::recursive_mutex> lock(stackMutex_);
        int32_t at = IndexOfLocked(form.get());
        if (at >= 0) {
            wasOnStack = true;
            formStack_.erase(formStack_.begin() + at);
        }
        // With the form already erased, previous can equal it only through currentForm_, that is,
        // when the change is asked for while the form's own Init or Finish runs.
        previous = currentForm_ ? currentForm_ : (formStack_.empty() ? nullptr : formStack_.back());
        for (auto& f : formStack_)
            f->SetProcessMode(FormBase::kFinishing);
    }
    if (!wasOnStack || previous == form) {
        // Initialised again, as a new form.
        RunStackChange([&] { PushNow(nullptr, form, false); });
    } else {
        std::lock_guard<std::recursive_mutex> lock(stackMutex_);
        formStack_.push_back(form);
        FormBase::startsAndFinishes_.fetch_add(1);
        ShowLabelsOf(*form);
    }

    TovraBase* base = TovraBase::GetInstance();
    std::erase_if(formIsGame_, [](const auto& entry) { return entry.first.expired(); });
    for (const auto& [weak, playing] : formIsGame_) {
        // A form seen before gets back the game state recorded at its first change; a form seen
        // for the first time records the present one.
        if (weak.lock() == form) {
            base->SetGameState(playing);
            return true;
        }
    }
    formIsGame_.emplace_back(form, base->IsGamePlaying());
    return true;
}

bool FormManagerBase::CheckUsable(const FormBase* form) const {
    return form != nullptr && form->GetProcessMode() != FormBase::kFinishing;
}

bool FormManagerBase::RemoveAllForms() {
    // Sent before the modes change: events reach only live forms, so finishing ones would never
    // hear of the exit.
    ProcessEvent(AppEvent(AppEventType::Exit, {}));
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    for (auto& f : formStack_)
        f->SetProcessMode(FormBase::kFinishing);
    return true;
}

bool FormManagerBase::IsFormChanging() const {
    return AsyncRunning() || asyncChange_.load();
}

// Synchronisation with workers -----------------------------------------------------------------

void FormManagerBase::BeginSynchronize() {
    // One worker at a time: the request flag is taken, not just tested and set.
    using host::WorkerClock;
    for (;;) {
        WorkerClock::WaitUntil([this] { return !requestSynchronize_.load() && !synchronizing_.load(); },
                               std::chrono::milliseconds(1));
        // Two workers can both see the flags clear; the exchange lets one through and sends the
        // other back to waiting.
        bool expected = false;
        if (requestSynchronize_.compare_exchange_strong(expected, true)) break;
    }
    syncHolder_.store(std::this_thread::get_id());
    synchronizing_.store(false);
    // Returns once the running thread is parked in ServeSynchronize; from there until
    // EndSynchronize the caller has the stack to itself.
    WorkerClock::WaitUntil([this] { return synchronizing_.load(); }, std::chrono::milliseconds(1));
}

void FormManagerBase::EndSynchronize() {
    // The holder is cleared first; the other way round, a worker taking the free request could
    // have its own id wiped out.
    syncHolder_.store(std::thread::id());
    requestSynchronize_.store(false);
}

void FormManagerBase::ServeSynchronize() {
    IApplication* app = IApplication::GetCurrentApp();
    while (requestSynchronize_.load()) {
        synchronizing_.store(true);
        while (requestSynchronize_.load()) {
            // The worker may wait on the UI thread for work of its own: do that work here.
            std::thread::id holder = syncHolder_.load();
            if (app != nullptr && holder != std::thread::id()) app->ExecuteUIMethodsOf(holder);
            host::WorkerClock::Idle(std::chrono::milliseconds(1));  // on the virtual clock: the worker goes
        }
        synchronizing_.store(false);
        std::this_thread::yield();
        // Gives a waiting worker time to see synchronizing_ clear and take the request; the outer
        // loop then serves it before this thread goes on.
        SleepMillis(10);
    }
}

// Init and finish ----------------------------------------------------------------------------

void FormManagerBase::ReapAsyncThread() {
    if (asyncThread_ && !AsyncRunning()) {
        asyncThread_->Join();
        asyncThread_.reset();
    }
}

void FormManagerBase::ExecuteInitAndFinish() {
    InitAndFinishStep(false);
}

void FormManagerBase::InitAndFinishStep(bool passReads) {
    if (passReads && InitAndFinishIdle()) {
#ifndef NDEBUG
        InitAndFinishPasses(passReads);  // its look at the stack, which aborts on a form without a mark
#endif
        return;
    }
    ReapAsyncThread();
    // While a worker runs the passes none are run here: two at once could call Init twice on a
    // form.
    if (AsyncRunning()) return;
    std::exception_ptr failure;
    if (asyncFailed_.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(asyncMutex_);
        // Taken out while the flag is cleared, so a worker's failure is thrown once, and outside
        // the lock.
        failure = std::exchange(asyncException_, nullptr);
        asyncFailed_.store(false, std::memory_order_relaxed);
    }
    if (failure) std::rethrow_exception(failure);
    if (!asyncChange_.load()) {
        InitAndFinishPasses(passReads);
        return;
    }
    // Set before asyncChange_ is cleared, so at every moment one of the two says that a change is
    // under way.
    asyncRunning_.store(true, std::memory_order_release);
    asyncChange_ = false;
    asyncBeginTime_ = 0;
    asyncThread_ = std::make_unique<JThread>([this] {
        try {
            InitAndFinishPasses(false);
        } catch (...) {
            std::lock_guard<std::mutex> lock(asyncMutex_);
            asyncException_ = std::current_exception();
            // The flag is released after the exception is stored, and asyncRunning_ is cleared
            // last, so the pass that sees the worker ended also finds its failure.
            asyncFailed_.store(true, std::memory_order_release);
        }
        asyncRunning_.store(false, std::memory_order_release);
    });
    asyncThread_->Start();
}

void FormManagerBase::StopAsyncThread() {
    if (!asyncThread_) return;
    if (AsyncRunning()) {
        asyncThread_->Interrupt();
        // The worker may be waiting for a UI-thread task: serve the queue until it has ended.
        IApplication* app = IApplication::GetCurrentApp();
        bool serve = app != nullptr && app->CheckUiThread();
        while (AsyncRunning()) {
            if (serve) app->ExecuteUIMethods();
            host::WorkerClock::Idle(std::chrono::milliseconds(1));
        }
    }
    asyncThread_->Join();
    asyncThread_.reset();
}

void FormManagerBase::Warn(const FormBase& form, const char* operation) {
    // The first false result shows a message; while warning_ stays set the later ones are silent,
    // since an unfinished form may answer false in each pass.
    if (warning_.exchange(true)) return;
    TovraPlugin::ShowToast(
        String::FromUtf8(form.GetTypeName()) + " の " + operation + "() で false が返されました。", 0);
}

void FormManagerBase::AfterFormChange() {
    auto clear = [] {
        Canvas* canvas = Canvas::GetInstance();
        if (surface::SurfaceManagerBase* sm = canvas->GetSurfaceManager()) {
            for (surface::SurfaceBase* s : sm->GetSurfaceList()) {
                if (s->IsGameSurface()) s->ClearTouchComponent();
            }
        }
        // This also blocks touches until all fingers are lifted, so a key or finger still down
        // from before the change does not act on the next form.
        canvas->ClearKeyBuffer();
    };
    // The canvas and the surfaces belong to the UI thread, also when the worker changed the forms.
    IApplication* app = IApplication::GetCurrentApp();
    if (app == nullptr || !app->HasUiThread() || app->CheckUiThread()) {
        clear();
    } else {
        app->RunOnUiThread(IApplication::ThreadStart(clear), true);
    }
}

void FormManagerBase::InitAndFinishPasses(bool passReads) {
    auto setCurrent = [this](std::shared_ptr<FormBase> f) {
        std::lock_guard<std::recursive_mutex> lock(stackMutex_);
        currentForm_ = std::move(f);
    };
    // Most passes find no form to finish or to start: one look at the stack settles those, and
    // none is needed while no form was made new or finishing since a look that found nothing. The
    // look is a read (no lock on the thread of the passes); the current form, which other threads
    // may read, is cleared under the lock, and only when one is set.
    {
        // Read before the look: a form marked during it moves the counter on, say from 7 to 8,
        // while 7 is stored as settled, so the next pass looks again.
        const uint64_t marks = FormBase::startsAndFinishes_.load();
        auto lock = PassReadLock(passReads);
        auto none = [this] {
            return std::none_of(formStack_.begin(), formStack_.end(), [](const std::shared_ptr<FormBase>& f) {
                const int32_t mode = f ? f->GetProcessMode() : FormBase::kRunning;
                return mode == FormBase::kFinishing || mode == FormBase::kNew;
            });
        };
        const bool settled = marks == settledMarks_.load(std::memory_order_relaxed);
#ifndef NDEBUG
        if (settled && !none()) {
            std::fprintf(stderr, "form manager: a form to start or finish came without a mark\n");
            std::abort();
        }
#endif
        if (settled || none()) {
            settledMarks_.store(marks, std::memory_order_relaxed);
            if (currentForm_) setCurrent(nullptr);
            return;
        }
    }
    // Finish, from the top down. The game surfaces' regions and the key buffer are cleared only
    // after a pass that reached a form: clearing them in every pass would drop the regions before
    // each dispatch and block every touch still on the screen.
    bool reached = false;
    try {
        // From the top down, an erased form shifts only indexes already visited; FormAt gives null
        // if Finish shortened the stack further.
        for (int32_t i = GetFormsNum() - 1; i >= 0; --i) {
            std::shared_ptr<FormBase> form = FormAt(i);
            if (!form || form->GetProcessMode() != FormBase::kFinishing) continue;
            setCurrent(form);
            reached = true;
            // stackMutex_ is not held here, since Finish may push or pop, and that may have to
            // wait for another thread that needs the lock.
            bool done = form->Finish();
            if (done) {
                std::lock_guard<std::recursive_mutex> lock(stackMutex_);
                // Searched again because Finish may have changed the stack, and removed only if it
                // is still finishing.
                int32_t at = IndexOfLocked(form.get());
                if (at >= 0 && form->GetProcessMode() == FormBase::kFinishing)
                    formStack_.erase(formStack_.begin() + at);
            } else {
                Warn(*form, "Finish");
            }
        }
    } catch (...) {
        setCurrent(nullptr);
        throw;
    }
    setCurrent(nullptr);
    if (reached) AfterFormChange();

    // Init, from the bottom up; forms pushed meanwhile are reached too.
    reached = false;
    try {
        // The count is read anew in each round, so a form pushed above by an Init is started in
        // this pass; one inserted below waits for the next.
        for (int32_t i = 0; i < GetFormsNum(); ++i) {
            std::shared_ptr<FormBase> form = FormAt(i);
            if (!form || form->GetProcessMode() != FormBase::kNew) continue;
            setCurrent(form);
            reached = true;
            if (form->Init()) {
                int32_t fresh = FormBase::kNew;
                // If Init popped its own form the mode is already kFinishing, and the exchange
                // leaves it; a plain store would bring the form back to life.
                form->formProcMode_.compare_exchange_strong(fresh, FormBase::kRunning);
            } else {
                Warn(*form, "Init");
            }
        }
    } catch (...) {
        // Otherwise GetCurrentForm would go on naming the form that failed.
        setCurrent(nullptr);
        throw;
    }
    setCurrent(nullptr);
    if (reached) AfterFormChange();
}

// Events and keys ------------------------------------------------------------------------------

void FormManagerBase::ProcessEvent(AppEventType type, std::vector<std::any> args) {
    IApplication* app = IApplication::GetCurrentApp();
    if (app == nullptr) return;
    if (FormManagerBase* fm = app->GetFormManager()) fm->ProcessEvent(AppEvent(type, std::move(args)));
}

void FormManagerBase::ProcessEvent(const AppEvent& e) {
    if (e.Type == AppEventType::Exit && notifiedExitEvent_.exchange(true)) return;
    std::vector<std::shared_ptr<FormBase>> forms;
    {
        std::lock_guard<std::recursive_mutex> lock(stackMutex_);
        // The handlers run on a copy without the lock, so they may change the stack, and the
        // copied pointers keep each form alive until the walk ends.
        forms = formStack_;
    }
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if ((*it)->IsAlive() && (*it)->ProcessEvent(e)) return;
    }
}

void FormManagerBase::ProcessBackKey() {
    std::vector<std::shared_ptr<FormBase>> forms;
    {
        std::lock_guard<std::recursive_mutex> lock(stackMutex_);
        forms = formStack_;
    }
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if ((*it)->IsAlive() && (*it)->ProcessBackKey()) return;
    }
    // Reached when no live form consumed the key, for example with main windows only, whose
    // default lets it pass.
    ShowTerminationDialog();
}

void FormManagerBase::ShowTerminationDialog() {
    showTerminationDialog_ = true;
    Deactivate();
}

bool FormManagerBase::DoTerminationDialog() {
    ui::Dialog dialog(3, "確認");
    dialog.SetText("ゲームを終了します");
    return dialog.Show() == 4;
}

void FormManagerBase::Deactivate() {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    endUpdateForm_.reset();
}

}  // namespace tfw
