// The frame of the form manager: the update passes of `Execute`, the after-update step with its
// pacing and frame counter, and the draw pass.
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/SaveRecorder.h"
#include "app/SurfaceManagerBase.h"
#include "core/Config.h"
#include "core/Finally.h"
#include "core/JSystem.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "host/Engine.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/SoundPlayer.h"
#include "services/FepPanel.h"
#include "services/InterstitialAd.h"
#include "services/NotifyManager.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// The frame's clock: the engine's frame time on the virtual clock, so that a repeatable run measures
// the same durations (update counts, the spinner's turn, the frame rate), else the monotonic clock.
int64_t Now() {
    host::Engine* engine = host::Engine::Current();
    if (engine != nullptr && engine->IsVirtualClock()) return engine->WallClockMillis();
    return IApplication::UptimeMillis();
}

// The end of the last update when no form needed it read.
constexpr int64_t kNoUpdateEnd = std::numeric_limits<int64_t>::min();

// Clears the operation's form on every way out.
struct CurrentFormScope {
    std::recursive_mutex& mutex;
    std::shared_ptr<FormBase>& slot;
    CurrentFormScope(std::recursive_mutex& m, std::shared_ptr<FormBase>& s, const std::shared_ptr<FormBase>& form)
        : mutex(m), slot(s) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        slot = form;
    }
    ~CurrentFormScope() {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        slot.reset();
    }
};

}  // namespace

bool FormManagerBase::Execute() {
    struct PassReadsEnd {
        bool& reads;
        ~PassReadsEnd() { reads = false; }
    } passReadsEnd{passReads_};
    while (!UpdatePass()) {
    }
    const bool slowKey = Config::DebugSlow() && Canvas::GetInstance()->CheckKeyState(Canvas::KEY_ASTERISK);
    auto lock = PassReadLock(passReads_);
    const std::shared_ptr<FormBase>* top = formStack_.empty() ? nullptr : &formStack_.back();
    bool keep = top != nullptr && *top && (*top)->GetProcessMode() != FormBase::kNew &&
                (*top)->GetProcessMode() != FormBase::kFinishing && !slowKey;
    // Most passes keep the form they kept last time: no new share of it is taken then, and the
    // lock (for other threads' reads of the kept form) is taken only for a change.
    if (!keep) {
        if (endUpdateForm_) {
            std::lock_guard<std::recursive_mutex> write(stackMutex_);
            endUpdateForm_.reset();
        }
    } else if (endUpdateForm_ != *top) {
        std::lock_guard<std::recursive_mutex> write(stackMutex_);
        endUpdateForm_ = *top;
    }
    // Only a kept form that skips frames reads when its update ended (one that turns skipping
    // on is measured from the end of its next update): the clock is not read for the others.
    endUpdateTime_ = keep && (*top)->frameSkip_ ? Now() : kNoUpdateEnd;
    return true;
}

bool FormManagerBase::UpdatePass() {
    bool complete = false;
    try {
        complete = UpdatePassBody();
    } catch (...) {
        TovraBase* base = TovraBase::GetInstance();
        if (!base->reserveSaveEnable.load()) base->reserveSaveEnable = true;
        RunReservedSave();
        throw;
    }
    // The usual pass has no save reserved: told here, without the call.
    const TovraBase* base = TovraBase::GetInstance();
    if (base->reserveSaveEnable.load()) {
        const int32_t kind = base->reserveSave.load();
        if (kind == 1 || kind == 2) RunReservedSave();
    }
    return complete;
}

void FormManagerBase::StopAndClear() {
    StopAsyncThread();
    ClearStack();
}

void FormManagerBase::ClearStack() {
    std::lock_guard<std::recursive_mutex> lock(stackMutex_);
    formStack_.clear();
}

bool FormManagerBase::UpdatePassBody() {
    thread_.store(std::this_thread::get_id());
    // The pass's own reads of the stack make StackReadLock's check once, here; a worker's start
    // is looked at by each.
    passReads_ = StackReadFree();
    Canvas* canvas = Canvas::GetInstance();
    IApplication* app = IApplication::GetCurrentApp();
    auto terminating = [app] { return app != nullptr && app->IsTermination(); };
    auto formsNum = [this] {
        auto lock = PassReadLock(passReads_);
        return formStack_.size();
    };
    auto topForm = [this]() -> std::shared_ptr<FormBase> {
        auto lock = PassReadLock(passReads_);
        return formStack_.empty() ? nullptr : formStack_.back();
    };

    if (formsNum() == 0) {
        ServeSynchronize();
        return true;
    }
    if (terminating()) {
        StopAndClear();
        return true;
    }
    if (app != nullptr && !app->Visibe()) {
        Deactivate();
        if (SoundPlayer* sound = SoundPlayer::Peek()) sound->Suspend();
        // On the virtual clock frames are not paced by real time: waiting would only slow the run.
        host::Engine* engine = host::Engine::Current();
        if (engine == nullptr || !engine->IsVirtualClock()) IApplication::Sleep(100);
        ServeSynchronize();
        return true;
    }
    if (SoundPlayer* sound = SoundPlayer::Peek()) sound->Resume();
    surface::SurfaceManagerBase* sm = canvas->GetSurfaceManager();
    if (NotifyManager* notify = NotifyManager::GetInstance()) notify->UpdateValues();

    // The recorder's lock is taken for the forms' work; every way out of the pass gives it back.
    SaveRecorder* recorder = SaveRecorder::GetInstance();
    struct RecorderLock {
        SaveRecorder* recorder;
        bool held;
        ~RecorderLock() {
            if (held) recorder->Unlock(false);
        }
    } recorderLock{recorder, false};
    if (recorder != nullptr) {
        recorder->Lock();
        recorderLock.held = true;
    }

    if (resume_) {
        std::shared_ptr<FormBase> top = GetTopForm();
        CurrentFormScope scope(stackMutex_, currentForm_, top);
        if (top && top->IsAlive() && top->Resume()) {
            resume_ = false;
        } else if (top) {
            Warn(*top, "Resume");
        }
    }

    ExecuteInitAndFinish(passReads_);
    if (terminating()) {
        StopAndClear();
        return true;
    }
    if (showTerminationDialog_.exchange(false)) {
        if (DoTerminationDialog()) {
            ProcessEvent(AppEvent(AppEventType::Exit, {}));
            termination_ = true;
            RemoveAllForms();
            return true;
        }
    }
    if (sm != nullptr && TopAbsentOrRunning()) sm->DoEvents();
    ExecuteInitAndFinish(passReads_);

    bool updateForms = !(pause_ || AsyncRunning());
    if (!updateForms) PreUpdate();
    if (updateForms) {
        panel::FepPanel* panel = panel::FepPanel::Current();
        if (panel != nullptr && panel->Update()) ExecuteInitAndFinish(passReads_);
    }
    std::shared_ptr<FormBase> top = updateForms ? topForm() : nullptr;
    if (top) {
        int32_t mode = top->GetProcessMode();
        if (mode == FormBase::kRunning) {
            PreUpdate();
            top->SetProcessMode(FormBase::kUpdating);
        } else if (mode != FormBase::kUpdating) {
            top = nullptr;  // updated in this frame already, or new, or finishing
        }
    }
    if (top) {
        int32_t n = UpdateCount(*top);
        CurrentFormScope scope(stackMutex_, currentForm_, top);
        for (int32_t k = 0; k < n; ++k) {
            if (k > 0) {
                int32_t updated = FormBase::kUpdated;
                top->formProcMode_.compare_exchange_strong(updated, FormBase::kUpdating);
            }
            bool complete = panel::FepPanel::Current() != nullptr || top->Update();
            if (complete) {
                int32_t updating = FormBase::kUpdating;
                top->formProcMode_.compare_exchange_strong(updating, FormBase::kUpdated);
            }
            {
                auto lock = PassReadLock(passReads_);
                if (formStack_.empty() || formStack_.back() != top) break;
            }
        }
        return false;
    }

    // After the update.
    if (recorder != nullptr) {
        recorderLock.held = false;
        recorder->Unlock(true);
    }
    OnUpdated();
    ServeSynchronize();
    if (terminating()) StopAndClear();
    return true;
}

int32_t FormManagerBase::UpdateCount(FormBase& top) {
    // A target rate below 1 (none set yet) counts as 1, so the rule never divides by zero.
    // The target rate and the last kept form are read under one hold of the stack's lock.
    int32_t target;
    bool sameForm;
    {
        auto lock = PassReadLock(passReads_);
        sameForm = endUpdateForm_.get() == &top;
        target = TargetFpsHeld();
    }
    int32_t fps = std::max(1, target);
    if (!sameForm) frameRateBuf_ = 0;
    int32_t n = 1;
    int32_t u = top.updateFrameRate_;
    if (u != -1 && u > 0) {
        int32_t a = std::max(1, u / fps);
        int32_t b = std::max(1, 1000 / u);
        int32_t c = frameRateBuf_ + 1000 / fps - b;
        int32_t d = c / b;
        n = d + a;
        frameRateBuf_ = c - d * b;
    }
    if (sameForm && top.frameSkip_ && endUpdateTime_ != kNoUpdateEnd) {
        int64_t e = Now() - endUpdateTime_;
        if (e < 1000) {
            e = std::min<int64_t>(e, 2000 / fps);
            int32_t r = u == -1 || u <= 0 ? fps : u;
            auto m = static_cast<int32_t>(static_cast<double>(e) / (1000.0 / r) + 0.1);
            n = std::max(n, m);
        }
    }
    return n;
}

void FormManagerBase::RunReservedSave() {
    TovraBase* base = TovraBase::GetInstance();
    if (!base->reserveSaveEnable.load()) return;
    int32_t kind = base->reserveSave.load();
    if (kind != 1 && kind != 2) return;
    base->reserveSave = 0;
    for (int32_t attempt = 1; attempt <= 3; ++attempt) {
        try {
            if (kind == 1) {
                base->Save();
            } else {
                base->SaveAll();
            }
            return;
        } catch (...) {
            if (attempt == 3) {
                Log::Info("reserved save dropped", std::current_exception());
                return;
            }
            JSystem::Gc();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
}

void FormManagerBase::OnUpdated() {
    Canvas* canvas = Canvas::GetInstance();
    canvas->UpdateSoftLabel();
    Canvas::BackLight(true);
    if (tagFps_ >= 1) {
        int32_t t = Config::DebugSlow() && canvas->CheckKeyState(Canvas::KEY_ASTERISK) ? 1 : tagFps_;
        int64_t f = 1000 / t;
        host::Engine* engine = host::Engine::Current();
        // The virtual clock's frames are paced by the engine; its time stands still inside one.
        if (TovraPlugin::GetEngineVersion() < 540 && (engine == nullptr || !engine->IsVirtualClock())) {
            try {
                surface::SurfaceManagerBase* sm = canvas->GetSurfaceManager();
                while (Now() - oldTime_ < f) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(0));
                    if (sm != nullptr) sm->CheckScreenRotation();
                }
            } catch (...) {
                // The frame just starts early.
            }
        }
        int64_t now = Now();
        oldTime_ = now;
        if (now - fpsTime_ < 1000) {
            ++frameCount_;
        } else {
            fps_ = std::max(frameCount_, 1);
            frameCount_ = 0;
            fpsTime_ = now;
        }
    }
    Updated();
}

int32_t FormManagerBase::GetTargetFps() const {
    if (IsFormChanging()) return 120;  // without waiting for a worker's hold of the lock
    auto lock = StackReadLock();
    return TargetFpsHeld();
}

int32_t FormManagerBase::TargetFpsHeld() const {
    if (IsFormChanging()) return 120;
    const FormBase* top = formStack_.empty() ? nullptr : formStack_.back().get();
    if (top != nullptr && top->frameRate_ != -1) return top->frameRate_;
    return tagFps_;
}

void FormManagerBase::SetPause(bool b) {
    pause_ = b;
    if (b) {
        pauseToast_ = true;
        Deactivate();
    }
}

void FormManagerBase::Resume() {
    resume_ = true;
    Canvas* canvas = Canvas::GetInstance();
    if (surface::SurfaceManagerBase* sm = canvas->GetSurfaceManager()) sm->ClearTouchComponent();
    canvas->ClearKeyBuffer();
}

void FormManagerBase::PreUpdate() {
    Canvas::GetInstance()->DecideKeyState();
}

void FormManagerBase::OnDraw() {
    Canvas* canvas = Canvas::GetInstance();
    surface::SurfaceManagerBase* sm = canvas->GetSurfaceManager();
    if (GetFormsNum() == 0) return;
    if (AsyncRunning()) canvas->SetSoftLabel("", "", String(), String());
    PreDraw();
    if (Config::COUNT_ENABLE) {
        Config::drawImageCount_ = 0;
        Config::drawStringCount_ = 0;
        Config::drawShapeCount_ = 0;
        Config::drawImageArea_ = 0;
        Config::drawSourceImageArea_ = 0;
    }
    Config::AdvanceCheckCount();
    if (sm != nullptr) {
        sm->ClearTouchComponent();
        sm->AdjustSurfaceLayout();
    }
    // Null while the screen object is handed out: nothing is drawn, and that paint stays open.
    if (ui::Graphics* g = canvas->BeginPaint()) {
        struct Close {
            Canvas* canvas;
            ~Close() { canvas->EndPaint(); }
        } close{canvas};
        if (sm != nullptr) {
            sm->BeginTouchRegist(g);
            sm->Draw(g);
            sm->EndTouchRegist(g);
            sm->DrawComponents(g);
        }
        InterstitialAd::DrawLoading(g);
    }
    Image::UnuseExpirationImages();
    ReadyTopForm();
    Drawn();
    ResourceManager::CloseJarCache();
    IApplication* app = IApplication::GetCurrentApp();
    if (app != nullptr && app->IsTermination()) StopAndClear();
}

void FormManagerBase::ReadyTopForm() {
    // Only the mode changes: no share of the top is taken.
    auto lock = StackReadLock();
    if (FormBase* top = formStack_.empty() ? nullptr : formStack_.back().get()) {
        // Ready for the next frame's update.
        for (int32_t from : {FormBase::kUpdating, FormBase::kUpdated}) {
            int32_t expected = from;
            if (top->formProcMode_.compare_exchange_strong(expected, FormBase::kRunning)) break;
        }
    }
}

void FormManagerBase::EndFrameWithoutDraw() {
    ReadyTopForm();
    IApplication* app = IApplication::GetCurrentApp();
    if (app != nullptr && app->IsTermination()) StopAndClear();
}

void FormManagerBase::Draw(ui::Graphics* g) {
    surface::SurfaceManagerBase* sm = Canvas::GetInstance()->GetSurfaceManager();
    if (!AsyncRunning()) {
        std::vector<std::shared_ptr<FormBase>> forms;
        {
            std::lock_guard<std::recursive_mutex> lock(stackMutex_);
            forms = formStack_;
        }
        try {
            for (const std::shared_ptr<FormBase>& form : forms) {
                if (form != forms.back() && !drawall_.load() && !form->CheckMainWindow()) continue;
                CurrentFormScope scope(stackMutex_, currentForm_, form);
                int32_t mode = form->GetProcessMode();
                if (mode == FormBase::kNew || mode == FormBase::kFinishing) continue;
                bool batch = g != nullptr && sm != nullptr && sm->IsAutoGLRender();
                if (batch) g->BeginGLRender(true);
                form->Draw(g);
                if (batch) g->EndGLRender(false);
            }
        } catch (...) {
            // One form failing to draw costs this paint the forms above it, not the frame.
            if (Config::PRINT) Log::Info("FormManagerBase.Draw", std::current_exception());
        }
    } else {
        LoadingScreen screen;
        int64_t now = Now();
        if (asyncBeginTime_ == 0) {
            asyncBeginTime_ = now;
        } else {
            screen.elapsedMillis = now - asyncBeginTime_;
        }
        if (surface::SurfaceBase* current = surface::SurfaceManagerBase::CurrentSurface()) {
            screen.width = current->GetGameWidth();
            screen.height = current->GetGameHeight();
        }
        screen.spinnerDegrees = 30.0f * static_cast<float>(screen.elapsedMillis / 100);
        try {
            DrawLoadingScreen(g, screen);
        } catch (...) {
            if (Config::PRINT) Log::Info("FormManagerBase.Draw", std::current_exception());
        }
    }
    drawall_ = false;
}

void FormManagerBase::DrawLoadingScreen(ui::Graphics* g, const LoadingScreen& screen) {
    if (g == nullptr) return;
    const int32_t width = screen.width;
    const int32_t height = screen.height;
    g->SetColor(static_cast<int32_t>(0xFF000000u));
    g->FillRect(0, 0, static_cast<float>(width), static_cast<float>(height));
    g->PushFont(8);
    Finally popFont{[g] { g->PopFont(); }};
    const String text("Loading");
    const int32_t w = g->StringWidth(text);
    // Without the framework pack there is no spinner; the rest is drawn all the same.
    IApplication* app = IApplication::GetCurrentApp();
    ResourceManager* pack = app != nullptr ? app->GetResource() : nullptr;
    if (pack != nullptr && pack->seb.size() > 2 && pack->seb[2]) {
        g->PushMatrix(&ui::Matrix::ScaleTemporary(0.13f, 0.13f, 0, 0));
        Finally popScale{[g] { g->PopMatrix(); }};
        g->PushMatrix(&ui::Matrix::RotateTemporary(screen.spinnerDegrees, 0, 0));
        Finally popTurn{[g] { g->PopMatrix(); }};
        pack->DrawSeb(*g, static_cast<float>(width - w / 2 - 4), static_cast<float>(height - 20), 2);
    }
    g->SetColor(static_cast<int32_t>(0xFFFFFFFFu));
    g->DrawString(text, static_cast<float>(width - w - 4), static_cast<float>(height - 4), 64);
}

}  // namespace tfw
