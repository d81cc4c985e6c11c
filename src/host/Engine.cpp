/*
 * Drives one application through a paced frame loop: wait for the deadline, collect events, run
 * fixed and per-frame logic, draw, then present to the front ends. Attach() must come first and
 * sets the zero of engine time; RunFrame() then does one frame at a time until it returns false.
 * Calls into the application go through CallEntry, which logs exceptions so that the loop survives
 * them. Resolution changes, screenshots, panels and quitting are only noted when asked for and
 * carried out at fixed points of a frame. Dialogs and panels take a scripted answer first, then a
 * front end's, then a default.
 */
#include "host/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <string_view>

#include "host/AtomicFile.h"
#include "host/CameraSystem.h"
#include "host/HostError.h"
#include "host/HostLog.h"
#include "host/ListPanelEditor.h"
#include "host/PngCodec.h"
#include "host/Scene.h"
#include "host/WorkerClock.h"

namespace host {

namespace {
// The one running engine, not owned: the constructor sets it and refuses a second engine, the
// destructor clears it.
Engine* g_current = nullptr;
// A long stall (a debugger, a suspended laptop) must not turn into a burst of fixed steps.
constexpr int kMaxFixedStepsPerFrame = 8;
// Used when a program asks for a rate of 0 or less.
constexpr int32_t kDefaultFps = 60;
}  // namespace

Engine::Engine(EngineSettings settings)
    : clock_(settings.clock ? std::move(settings.clock) : CreateVirtualClock()),
      virtualEpochMillis_(settings.virtualEpochMillis),
      framebuffer_(settings.width, settings.height, TargetPlanes{true, true}) {
    if (g_current) throw HostError("an engine is already running");
    if (settings.width <= 0 || settings.height <= 0) throw HostError("screen size must be positive");
    if (!settings.dataRoot.empty()) folders_ = std::make_unique<DataFolders>(settings.dataRoot);
    // The null device is given the frame's time, not the clock's, so its time stands still within
    // a frame.
    audio_ =
        settings.audio ? std::move(settings.audio) : CreateNullAudioDevice([this] { return timeMicros_; });
    cameras_ = std::make_unique<CameraSystem>(*this);
    scene_ = std::make_unique<Scene>(this);
    // Set only after the checks above, so a constructor that throws there does not leave a pointer
    // to a half-built engine.
    g_current = this;
    // On the virtual clock the program's workers keep the frames' time too.
    if (clock_->IsVirtual()) WorkerClock::Begin();
}

Engine::~Engine() {
    scene_.reset();
    // Layers on the cameras hear their camera's end while the engine is still the current one.
    cameras_->DestroyAll();
    // One at a time, latest first: a hook may drop one that has not run yet.
    while (!endHooks_.empty()) {
        // Taken out of the list before it runs, so that the hook may add or remove hooks without
        // touching the entry being called. Hooks added here run as well, since the loop goes on
        // until the list is empty.
        auto hook = std::move(endHooks_.back());
        endHooks_.pop_back();
        try {
            hook.second();
        } catch (const std::exception& e) {
            WriteLog(std::string("host: exception at the engine's end: ") + e.what());
        } catch (...) {
            WriteLog("host: unknown exception at the engine's end");
        }
    }
    if (clock_->IsVirtual()) WorkerClock::End();
    // DestroyAll() ended the cameras earlier; the system object itself stays until here so that
    // end hooks can still reach it.
    cameras_.reset();
    // The application may outlive its engine (a program's main holds it): it no longer has one.
    if (app_ && app_->engine_ == this) app_->engine_ = nullptr;
    if (g_current == this) g_current = nullptr;
}

// The counterpart of the engine's destructor: whichever of the two goes first clears the other's
// pointer. An engine whose application is gone throws from RunFrame().
ApplicationComponent::~ApplicationComponent() {
    if (engine_ && engine_->app_ == this) engine_->app_ = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

// Front ends are not owned and must outlive their use by the engine. Their order matters: dialogs
// and panels are offered to them in turn, and the first to answer wins.
void Engine::AddFrontEnd(IFrontEnd* frontEnd) {
    if (frontEnd) frontEnds_.push_back(frontEnd);
}

template <typename F>
void Engine::CallEntry(const char* name, F&& call) {
    // As a phone engine does: an exception escaping an entry is logged and the loop goes on.
    try {
        call();
    } catch (const std::exception& e) {
        WriteLog(std::string("host: exception in ") + name + ": " + e.what());
    } catch (...) {
        WriteLog(std::string("host: unknown exception in ") + name);
    }
}

void Engine::Attach(ApplicationComponent& app) {
    if (app_) throw HostError("the engine already drives an application");
    app_ = &app;
    app.engine_ = this;
    // Time 0 of the engine. NowMicros() and the frame times are counted from here, so this has to
    // be set before Awake can ask for them.
    clockStart_ = clock_->NowMicros();
    paceBase_ = clockStart_;
    paceFrame_ = 0;
    FolderFlushBatch batch;
    CallEntry("Awake", [&] { app.Awake(); });
    // Committed inside CallEntry so that a failing flush is logged like an exception of the
    // application itself.
    CallEntry("Awake", [&] { batch.Commit(); });
}

int64_t Engine::NowMicros() {
    return clock_->NowMicros() - clockStart_;
}

int64_t Engine::WallClockMillis() const {
    if (!clock_->IsVirtual()) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    // On a virtual clock the wall time moves with the frames: 2500000 µs of frame time add 2500 ms
    // to the epoch. The value is atomic because other threads may ask while a frame starts.
    return virtualEpochMillis_ + wallFrameMicros_.load(std::memory_order_relaxed) / 1000;
}

void Engine::SetTargetFrameRate(int32_t fps) {
    int32_t value = fps > 0 ? std::min(fps, 1000) : kDefaultFps;
    // Setting the rate already in force leaves the pacing base alone, and with it any delay from
    // DelayNextFrame().
    if (value == targetFps_) return;
    targetFps_ = value;
    // Count the new rate from the current frame's start, so the next frame is one new
    // period after it.
    paceBase_ = clockStart_ + timeMicros_;
    // During frame 10 this stores 9, so frame 11 is due 11 - 1 - 9 = 1 period after the base. The
    // maximum covers calls made before the first frame.
    paceFrame_ = std::max<int64_t>(frameCount_ - 1, 0);
}

void Engine::DelayNextFrame(int64_t micros) {
    if (micros < 0) throw HostError("a frame cannot be moved earlier");
    // Shifts the base and not a single deadline, so the frames after the next one move by the same
    // amount and keep their spacing.
    paceBase_ += micros;
}

void Engine::SetFixedDeltaTimeMicros(int64_t micros) {
    if (micros <= 0) throw HostError("fixed time step must be above 0");
    fixedStepMicros_ = micros;
}

void Engine::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0) || seconds > 1e6f) throw HostError("fixed time step out of range");
    // Rounds to the nearest microsecond: 0.02f is slightly below 0.02 but still gives 20000. A
    // value that rounds to 0 is refused by the called method.
    SetFixedDeltaTimeMicros(static_cast<int64_t>(static_cast<double>(seconds) * 1e6 + 0.5));
}

// Only notes the request; ApplyPendingResolution() carries it out when the next frame starts, so
// the framebuffer keeps its size while the current one is drawn. Of several calls in between, the
// last wins.
void Engine::SetResolution(int32_t width, int32_t height, bool fullScreen) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        throw HostError("screen size out of range: " + std::to_string(width) + "x" + std::to_string(height));
    }
    fullScreen_ = fullScreen;
    resolutionPending_ = true;
    pendingWidth_ = width;
    pendingHeight_ = height;
}

void Engine::SetOrientation(ScreenOrientation orientation) {
    orientation_ = orientation;
    // Compares with the size already asked for, so that a SetResolution() call earlier in the same
    // frame is turned and not lost. Portrait on 1280x720 asks for 720x1280; a screen that already
    // fits the orientation is left as it is.
    int32_t w = resolutionPending_ ? pendingWidth_ : ScreenWidth();
    int32_t h = resolutionPending_ ? pendingHeight_ : ScreenHeight();
    bool portrait =
        orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    bool landscape =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    if ((portrait && w > h) || (landscape && h > w)) SetResolution(h, w, fullScreen_);
}

std::string Engine::PersistentDataPath() const {
    return folders_ ? folders_->Root().string() : std::string();
}

const DataFolders& Engine::Folders() const {
    if (!folders_) throw HostError("the engine has no data folder");
    return *folders_;
}

Preferences& Engine::Prefs() {
    // Created on first use; without a data folder Folders() throws here.
    if (!prefs_) prefs_ = std::make_unique<Preferences>(Folders().PreferencesFile());
    return *prefs_;
}

int32_t Engine::AddRenderStage(int32_t order, std::function<void()> stage) {
    int32_t id = nextStageId_++;
    RenderStage s{order, id, std::move(stage)};
    // upper_bound puts a new stage behind those of equal order, so equal stages run in the order
    // they were added. With orders 0, 10, 20 present, another 10 goes between 10 and 20.
    auto at = std::upper_bound(stages_.begin(), stages_.end(), order,
                               [](int32_t o, const RenderStage& r) { return o < r.order; });
    stages_.insert(at, std::move(s));
    return id;
}

void Engine::RemoveRenderStage(int32_t id) {
    std::erase_if(stages_, [id](const RenderStage& s) { return s.id == id; });
}

void Engine::ApplyPendingResolution() {
    if (!resolutionPending_) return;
    resolutionPending_ = false;
    // A request for the current size ends here: the picture is kept and the front ends are not
    // told.
    if (pendingWidth_ == ScreenWidth() && pendingHeight_ == ScreenHeight()) return;
    framebuffer_.Resize(pendingWidth_, pendingHeight_);
    for (IFrontEnd* f : frontEnds_)
        f->ScreenResized(pendingWidth_, pendingHeight_);
}

void Engine::StartOnce() {
    if (started_) return;
    // Set before the call, so Start is not tried again when it throws.
    started_ = true;
    CallEntry("Start", [&] { app_->Start(); });
    // Makes the first fixed step due in this very frame, however late Start came.
    nextFixedMicros_ = timeMicros_;
}

void Engine::HandleLifecycle(const HostEvent& e) {
    if (e.type == HostEventType::Pause) {
        // A repeated state is dropped, so the application hears changes only. The member is
        // updated before the callback, which therefore sees the new state.
        if (e.flag == paused_) return;
        paused_ = e.flag;
        CallEntry("OnApplicationPause", [&] { app_->OnApplicationPause(e.flag); });
        scene_->Pause(e.flag);
    } else if (e.type == HostEventType::Focus) {
        if (e.flag == focused_) return;
        focused_ = e.flag;
        CallEntry("OnApplicationFocus", [&] { app_->OnApplicationFocus(e.flag); });
        scene_->Focus(e.flag);
    }
}

void Engine::GuiPass(const GuiEvent& event) {
    // Points at the caller's event for the length of the pass only; it is cleared afterwards
    // because that event may be a local.
    currentGui_ = &event;
    gui_.BeginPass(event.type == GuiEventType::Repaint);
    CallEntry("OnGUI", [&] { app_->OnGUI(); });
    currentGui_ = nullptr;
}

bool Engine::RunFrame() {
    if (!app_) throw HostError("RunFrame before Attach");
    if (stopped_) return false;
    // The frame's writes flush each folder they wrote into once, at the frame's end.
    FolderFlushBatch batch;
    const bool more = FrameSteps();
    // Reached on the stopping frame too, so what the application wrote while quitting is flushed
    // with the rest.
    CallEntry("the frame's end", [&] { batch.Commit(); });
    return more;
}

bool Engine::FrameSteps() {

    // 1. The frame's start: the deadline for the next frame counted from the pacing base.
    int64_t next = frameCount_ + 1;
    // Counts whole periods from the base instead of adding one to the last start, so a slightly
    // late frame does not push back those after it.
    int64_t deadline = FrameDeadline(paceBase_, next - 1 - paceFrame_, targetFps_);
    clock_->WaitUntil(deadline);
    int64_t start = clock_->NowMicros();
    // Far behind (the real clock only): start counting again from now rather than rushing.
    if (start - deadline > 1'000'000 / targetFps_) {
        paceBase_ = start;
        // frameCount_ still holds the previous frame's number here. Storing 9 while frame 10
        // starts makes frame 11 due one period after this start.
        paceFrame_ = frameCount_;
    }
    // Virtual time moves only once every worker is parked; sleepers now due run before the frame.
    if (clock_->IsVirtual()) WorkerClock::AdvanceTo(start - clockStart_);

    // 2. Screen, then the frame's events. A list panel drawn over the last frame is taken off it
    // first, so that a program that paints only what changed finds its own frame.
    if (underList_) framebuffer_ = *std::exchange(underList_, std::nullopt);
    // Before the events are polled and before the input gets the screen height, so both already
    // work with the new size.
    ApplyPendingResolution();
    events_.clear();
    for (IFrontEnd* f : frontEnds_)
        f->PollEvents(next, events_);

    int64_t time = start - clockStart_;
    // Taken before timeMicros_ is overwritten. The first frame has no predecessor and gets 0.
    deltaMicros_ = frameCount_ == 0 ? 0 : time - timeMicros_;
    timeMicros_ = time;
    wallFrameMicros_.store(time, std::memory_order_relaxed);
    input_.BeginFrame(timeMicros_, ScreenHeight());
    guiEvents_.clear();
    frameCount_ = next;  // entries of this frame's events see its number
    for (const HostEvent& e : events_) {
        if (e.type == HostEventType::Close) {
            frameCount_ = next - 1;  // this frame never runs
            // Events behind a Close are dropped, and the frame ends without logic or a present.
            Shutdown();
            return false;
        }
        if (e.type == HostEventType::Pause || e.type == HostEventType::Focus) {
            // The application starts focused and visible: a change in the first frame comes after.
            StartOnce();
            HandleLifecycle(e);
        } else if (e.type == HostEventType::Message) {
            StartOnce();
            CallEntry("OnMessage", [&] {
                if (!scene_->SendMessage(e.target, e.method, e.text))
                    WriteLog("host: no component of '" + e.target + "' handles the message " + e.method);
            });
        } else {
            input_.Apply(e, guiEvents_);
        }
    }
    // A window's panel would stop the frames, so a script's answer further on would never come:
    // the panel then waits for it, frame by frame.
    auto any = [this](auto ask) { return std::any_of(frontEnds_.begin(), frontEnds_.end(), ask); };
    // The panel waits only while a front end that shows panels is present, some front end still
    // has an answer coming and none is queued yet. In all other cases it is answered now.
    if (pendingPanel_ && (input_.PendingDialogAnswers() > 0 ||
                          !any([](const IFrontEnd* f) { return f->ShowsPanels(); }) ||
                          !any([](const IFrontEnd* f) { return f->AnswerComing(); }))) {
        // Moved out and cleared before the answer is sought, so the request is handled once.
        TextPanelRequest request = std::move(*pendingPanel_);
        pendingPanel_.reset();
        panelAnswer_ = AnswerTextPanel(request);
    }
    // Comes after the text panel, which therefore has first claim on a queued script answer.
    AnswerListPanel();

    // 3. Logic.
    StartOnce();
    for (int steps = 0; nextFixedMicros_ <= timeMicros_; ++steps) {
        if (steps == kMaxFixedStepsPerFrame) {
            // Skips the steps that were missed but keeps the grid. With a step of 20000, the next
            // one due at 260000 and the time at 400000, behind is 8 and the next step falls on
            // 420000, the first one after now.
            int64_t behind = (timeMicros_ - nextFixedMicros_) / fixedStepMicros_ + 1;
            nextFixedMicros_ += behind * fixedStepMicros_;
            break;
        }
        CallEntry("FixedUpdate", [&] { app_->FixedUpdate(); });
        scene_->FixedStep();
        nextFixedMicros_ += fixedStepMicros_;
    }
    CallEntry("Update", [&] { app_->Update(); });
    scene_->FrameStep();
    CallEntry("LateUpdate", [&] { app_->LateUpdate(); });
    scene_->LateStep();
    CallEntry("OnPreRender", [&] { app_->OnPreRender(); });

    // 4. GUI: each event with its layout pass, the render stages, then layout and repaint.
    for (const GuiEvent& event : guiEvents_) {
        GuiEvent layout = event;
        layout.type = GuiEventType::Layout;
        GuiPass(layout);
        GuiPass(event);
    }
    // A stage may add or remove stages; run the ones present at the start.
    std::vector<std::function<void()>> stages;
    stages.reserve(stages_.size());
    for (const auto& s : stages_)
        stages.push_back(s.run);
    // Without drawing, only the stages are left out; the GUI passes still run because the
    // program's logic may sit in them.
    if (!logicOnly_)
        for (auto& run : stages)
            CallEntry("render stage", run);
    GuiEvent repaint;
    repaint.type = GuiEventType::Layout;
    repaint.x = input_.MouseX();
    // The GUI counts y from the opposite edge to MouseY(): on a screen 720 high, 700 becomes 20.
    repaint.y = static_cast<float>(ScreenHeight()) - input_.MouseY();
    GuiPass(repaint);
    repaint.type = GuiEventType::Repaint;
    GuiPass(repaint);
    // After the repaint, so that the panel lies over the program's GUI, and before the
    // screenshots, which therefore show it.
    DrawListPanel();

    // 5. Screenshots, then present.
    WriteScreenshots();
    for (IFrontEnd* f : frontEnds_)
        f->Present(framebuffer_, frameCount_);

    // A quit asked for during the frame waits until here, so its last picture is still presented.
    if (quitRequested_) {
        Shutdown();
        return false;
    }
    return true;
}

int32_t Engine::ShowDialog(const DialogRequest& request) {
    int32_t answer = 0;
    const char* from = "script";
    if (std::optional<DialogAnswer> queued = input_.TakeDialogAnswer()) {
        answer = queued->button;
    } else {
        std::optional<int32_t> shown;
        // Asks the front ends in turn and stops at the first answer, so a dialog appears once even
        // with several of them. When none answers, the request's default is taken.
        for (IFrontEnd* f : frontEnds_) {
            shown = f->ShowDialog(request);
            if (shown) break;
        }
        from = shown ? "user" : "nobody";
        answer = shown ? *shown : DefaultDialogAnswer(request);
    }
    WriteLog("host: dialog " + std::to_string(request.type) + " \"" + request.title +
             "\": " + request.message + " -> " + std::to_string(answer) + " (" + from + ")");
    return answer;
}

TextPanelAnswer Engine::AnswerTextPanel(const TextPanelRequest& request) {
    TextPanelAnswer answer;
    const char* from = "script";
    if (std::optional<DialogAnswer> queued = input_.TakeDialogAnswer()) {
        answer = TextPanelAnswerOf(request, queued->button, queued->text);
    } else {
        std::optional<TextPanelAnswer> shown;
        for (IFrontEnd* f : frontEnds_) {
            shown = f->ShowTextPanel(request);
            if (shown) break;
        }
        from = shown ? "user" : "nobody";
        if (shown) {
            answer = *shown;
        } else if (lastDefaultPanel_ && lastDefaultPanel_->title == request.title &&
                   lastDefaultPanel_->text == request.text) {
            // The same panel again right after the default OK: the program refused that text,
            // and nobody is there to change it, so go back rather than ask for ever.
            answer = TextPanelAnswer{false, request.text};
        } else {
            answer = DefaultTextPanelAnswer(request);
        }
    }
    // Compares the characters through string_view; comparing the two pointers would depend on how
    // literals are stored. Only an accepted default is remembered, so after the engine has gone
    // back once, the same panel gets the default again.
    if (std::string_view(from) == "nobody" && answer.positive) {
        lastDefaultPanel_ = request;
    } else {
        lastDefaultPanel_.reset();
    }
    WriteLog("host: text panel \"" + request.title + "\" \"" + request.text + "\" -> " +
             (answer.positive ? request.positive : request.negative) + " \"" + answer.text + "\" (" + from +
             ")");
    return answer;
}

// Answers at once, inside the caller's entry. StartTextPanel() instead leaves the request for the
// event step of a later frame.
TextPanelAnswer Engine::ShowTextPanel(const TextPanelRequest& request) {
    return AnswerTextPanel(request);
}

void Engine::StartListPanel(const ListPanelRequest& request) {
    // Drops an earlier answer, so that one found later belongs to this request.
    listAnswer_.reset();
    pendingList_ = request;
    WriteLog("host: list panel \"" + request.title + "\" opens");
}

void Engine::AnswerListPanel() {
    if (!pendingList_) return;
    const auto any = [this](auto ask) { return std::any_of(frontEnds_.begin(), frontEnds_.end(), ask); };
    std::optional<ListPanelAnswer> answer;
    const char* from = "script";
    if (std::optional<DialogAnswer> queued = input_.TakeDialogAnswer()) {
        answer = ListPanelAnswerOf(*pendingList_, queued->button, queued->text);
    } else if (any([](const IFrontEnd* f) { return f->AnswerComing(); })) {
        return;  // the script answers in a later frame; the panel stays over the frames meanwhile
    } else {
        for (IFrontEnd* f : frontEnds_) {
            answer = f->ShowListPanel(*pendingList_);
            if (answer) break;
        }
        from = answer ? "user" : "nobody";
        // From here on there is an answer, which the log line and listAnswer_ below rely on; only
        // the return above leaves the panel open.
        if (!answer) answer = DefaultListPanelAnswer(*pendingList_);
    }
    WriteLog("host: list panel \"" + pendingList_->title + "\" -> " +
             (answer->code ? std::to_string(*answer->code) : std::string("back")) + " \"" + answer->text +
             "\" (" + from + ")");
    listAnswer_ = std::move(answer);
    pendingList_.reset();
}

void Engine::DrawListPanel() {
    if (!pendingList_) return;
    // Keeps the frame as the program drew it; the next frame puts it back before anything else is
    // drawn. Copying after Dim() would darken the picture further with each frame.
    underList_ = framebuffer_;
    ListPanelEditor::Dim(framebuffer_);
    ListPanelEditor(*pendingList_, framebuffer_.Width(), framebuffer_.Height()).Draw(framebuffer_);
}

void Engine::StartTextPanel(const TextPanelRequest& request) {
    panelAnswer_.reset();
    pendingPanel_ = request;
}

std::filesystem::path Engine::ScreenshotPath(const std::string& path) const {
    std::filesystem::path p(path);
    // An absolute path stands as given. A relative one goes below the data folder, or stays
    // relative to the working directory when there is none.
    if (p.is_absolute() || !folders_) return p;
    return folders_->Root() / p;
}

// Only queues the path; the file is written at the end of the frame, when the picture is complete.
void Engine::CaptureScreenshot(const std::string& path) {
    screenshotsDue_.push_back(path);
}

void Engine::WriteScreenshots() {
    std::vector<std::string> due = std::move(screenshotsDue_);
    // A moved-from vector is valid but not guaranteed to be empty, so it is cleared explicitly.
    screenshotsDue_.clear();
    for (const std::string& path : due) {
        try {
            std::filesystem::path file = ScreenshotPath(path);
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            WritePng(file, framebuffer_);
        } catch (const std::exception& e) {
            // Caught for each file, so one bad path does not cost the other screenshots or the
            // frame.
            WriteLog(std::string("host: screenshot not written: ") + e.what());
        }
    }
}

// Records and logs the address; no browser is started.
void Engine::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    WriteLog("host: open URL " + url);
}

void Engine::Shutdown() {
    if (stopped_) return;
    // Set first, so that a second call, even one from a callback below, returns at once.
    stopped_ = true;
    if (app_) CallEntry("OnApplicationQuit", [&] { app_->OnApplicationQuit(); });
    scene_->Quit();
    // Flushed after the application and the scene have quit, so that preferences they set while
    // quitting are saved. The front ends come last and get the final picture.
    if (prefs_) {
        try {
            prefs_->Flush();
        } catch (const std::exception& e) {
            WriteLog(std::string("host: preferences not saved: ") + e.what());
        }
    }
    for (IFrontEnd* f : frontEnds_)
        f->Shutdown(framebuffer_, frameCount_);
}

int32_t Engine::AddEndHook(std::function<void()> hook) {
    const int32_t id = nextEndHookId_++;
    // An empty hook still uses up an id but is not stored; removing that id later does nothing.
    if (hook) endHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveEndHook(int32_t id) {
    std::erase_if(endHooks_, [id](const auto& h) { return h.first == id; });
}

float EngineFrameTime() {
    Engine* e = Engine::Current();
    return e ? static_cast<float>(e->Time()) : 0.0f;
}

float EngineDeltaTime() {
    Engine* e = Engine::Current();
    return e ? e->DeltaTime() : 0.0f;
}

// Reads the clock at the time of the call, whereas the two functions above give values fixed at
// the frame's start. All three give 0 when no engine is running.
float EngineRealtimeSinceStartup() {
    Engine* e = Engine::Current();
    return e ? static_cast<float>(static_cast<double>(e->NowMicros()) / 1e6) : 0.0f;
}

}  // namespace host
