#pragma once
// The engine: one frame loop driving one application component, and the services the
// application asks of its engine (frame time, screen, quit, GUI events, input, data folder).
//
// A frame, in order:
//   1. wait for the frame's start (target frame rate; the virtual clock just moves there,
//      once every worker thread has parked, and the sleepers then due run: WorkerClock.h);
//   2. apply a pending resolution change; poll every front end for the frame's events;
//      pause and focus entries run here (in the first frame after the start entry, which
//      says the application is visible and focused), a close request runs the quit path;
//   3. the start entry (first frame, unless it ran in 2); each fixed step that is due; the frame entry;
//      the late-frame entry; the pre-render entry; the scene's components (Scene.h) take each
//      fixed, frame and late step, and the pause, focus and quit entries, right after the
//      application component;
//   4. GUI: for each pointer, key and wheel event of the frame a Layout pass and its event
//      pass; then the render stages in order (hook for offscreen layer layouts and cameras);
//      then a Layout pass and the Repaint pass;
//   5. screenshots asked for in the frame are written; every front end is handed the
//      framebuffer (window, screenshots).
// Only the engine's clock is read, so a run on the virtual clock is repeatable to the frame;
// its wall-clock time (WallClockMillis) then starts at a fixed date.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ApplicationComponent.h"
#include "host/AudioDevice.h"
#include "host/Camera.h"
#include "host/Clock.h"
#include "host/DataFolders.h"
#include "host/FrontEnd.h"
#include "host/GuiEvent.h"
#include "host/ImmediateGL.h"
#include "host/ImmediateGui.h"
#include "host/InputState.h"
#include "host/Preferences.h"
#include "host/RenderTarget.h"
#include "host/SystemDialog.h"

namespace host {

class CameraSystem;
class Scene;

enum class ScreenOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

/// Screen sleep time-outs: never sleep, or as the system is set.
constexpr int32_t kSleepNever = -1;
constexpr int32_t kSleepSystemSetting = -2;

struct EngineSettings {
    int32_t width = 480;
    int32_t height = 560;
    std::unique_ptr<IClock> clock;       // null: a virtual clock
    std::filesystem::path dataRoot;      // the persistent data folder; empty: none
    std::unique_ptr<AudioDevice> audio;  // null: the headless device on the engine's frame time
    /// The wall-clock time of the first frame on the virtual clock, milliseconds since 1970:
    /// 2025-01-01 00:00:00 UTC unless set.
    int64_t virtualEpochMillis = kDefaultVirtualEpochMillis;
    static constexpr int64_t kDefaultVirtualEpochMillis = 1735689600000;
};

class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine alive now, or null. One engine at a time.
    static Engine* Current();

    // Running -------------------------------------------------------------------------------
    /// Adds a front end (not owned; it must outlive the engine's run).
    void AddFrontEnd(IFrontEnd* frontEnd);
    /// Takes the application component (not owned) and runs its creation entry.
    void Attach(ApplicationComponent& app);
    /// Runs one frame. False when the engine has stopped (quit, close) and no frame runs.
    bool RunFrame();
    /// Stops: the quit entry (once), front ends' Shutdown, preferences flushed. Idempotent.
    void Shutdown();
    bool Stopped() const { return stopped_; }
    /// On: frames run their input and logic but no render stage, and the repaint pass asks the
    /// application to end its frame without drawing, as a headless run of the logic does; the
    /// framebuffer keeps the last frame drawn. Long played runs turn it on between the frames
    /// they look at.
    void SetLogicOnly(bool on) { logicOnly_ = on; }
    bool LogicOnly() const { return logicOnly_; }

    // Time ----------------------------------------------------------------------------------
    /// Frames begun so far: 1 in the first frame, 0 before it.
    int64_t FrameCount() const { return frameCount_; }
    /// Start of the current frame, since the first frame's start.
    int64_t TimeMicros() const { return timeMicros_; }
    double Time() const { return static_cast<double>(timeMicros_) / 1e6; }
    /// Time since the previous frame's start (0 in the first frame).
    int64_t DeltaTimeMicros() const { return deltaMicros_; }
    float DeltaTime() const { return static_cast<float>(static_cast<double>(deltaMicros_) / 1e6); }
    /// The clock now, since the first frame's start; with the virtual clock this is the
    /// current frame's start, so durations measured inside a frame are 0.
    int64_t NowMicros();
    bool IsVirtualClock() const { return clock_->IsVirtual(); }
    /// The date and time the program sees, milliseconds since 1970 UTC: on the virtual clock
    /// the fixed epoch plus the current frame's start (repeatable), else the system's time.
    /// Safe from any thread.
    int64_t WallClockMillis() const;
    /// Frames a second the loop keeps to; values of 0 or below mean the default, 60.
    int32_t TargetFrameRate() const { return targetFps_; }
    void SetTargetFrameRate(int32_t fps);
    /// Holds the next frame back by `micros` more, as a long frame or a sleeping device would:
    /// the virtual clock jumps there, the real one waits. Frames after it keep their pace.
    void DelayNextFrame(int64_t micros);
    /// Game time between fixed steps (default 0.02 s). Must be above 0.
    int64_t FixedDeltaTimeMicros() const { return fixedStepMicros_; }
    float FixedDeltaTime() const { return static_cast<float>(static_cast<double>(fixedStepMicros_) / 1e6); }
    void SetFixedDeltaTimeMicros(int64_t micros);
    void SetFixedDeltaTime(float seconds);

    // Screen --------------------------------------------------------------------------------
    int32_t ScreenWidth() const { return framebuffer_.Width(); }
    int32_t ScreenHeight() const { return framebuffer_.Height(); }
    /// Requests a new screen size; it takes effect at the start of the next frame (the
    /// framebuffer is then resized and cleared).
    void SetResolution(int32_t width, int32_t height, bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    ScreenOrientation Orientation() const { return orientation_; }
    /// A fixed orientation whose shape does not match the screen swaps width and height
    /// (as SetResolution does, at the next frame); AutoRotation keeps the size.
    void SetOrientation(ScreenOrientation orientation);
    bool AutoRotateToPortrait() const { return autoRotateToPortrait_; }
    void SetAutoRotateToPortrait(bool allow) { autoRotateToPortrait_ = allow; }
    /// kSleepNever keeps the display awake while the application runs.
    int32_t SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int32_t timeout) { sleepTimeout_ = timeout; }
    /// The main camera: applications centre it on the screen.
    Camera& MainCamera() { return camera_; }
    /// The other cameras and the layout hooks of their layers (rendered in the render stages).
    CameraSystem& Cameras() { return *cameras_; }
    /// The screen's render target (colour, depth and stencil); the repaint pass draws into it.
    RenderTarget& Framebuffer() { return framebuffer_; }
    const RenderTarget& Framebuffer() const { return framebuffer_; }
    /// Immediate GL-style drawing, into the framebuffer unless retargeted.
    ImmediateGL& GL() { return gl_; }
    /// The immediate GUI of the GUI passes; it draws only in the Repaint pass.
    ImmediateGui& Gui() { return gui_; }
    /// The audio device: the window's sound card, or the headless device, which follows the
    /// frame time (TimeMicros).
    AudioDevice& Audio() { return *audio_; }
    /// The scene: named objects and the components the frame loop steps (Scene.h).
    Scene& Objects() { return *scene_; }

    // Application ---------------------------------------------------------------------------
    /// The engine's version text; its digits up to the first other character (dots skipped)
    /// read as one number give 540.
    static constexpr const char* kVersion = "5.4.0f1";
    static const char* Version() { return kVersion; }
    /// Asks the engine to stop after the current frame (the quit entry then runs).
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// "Linux".
    const char* Platform() const { return "Linux"; }
    /// The per-user data folder (DataFolders.h); empty when the engine has none.
    std::string PersistentDataPath() const;
    /// Throws HostError when the engine has no data folder.
    const DataFolders& Folders() const;
    /// The key-value preferences of the data folder, loaded on first use.
    Preferences& Prefs();

    // GUI and input -------------------------------------------------------------------------
    /// The event of the GUI pass that is running; null outside the GUI passes.
    const GuiEvent* CurrentGuiEvent() const { return currentGui_; }
    InputState& Input() { return input_; }
    const InputState& Input() const { return input_; }
    /// Shows a modal system dialog and returns the answer (SystemDialog.h): a queued input
    /// answer first, then the front ends, else DefaultDialogAnswer. Each dialog is logged.
    int32_t ShowDialog(const DialogRequest& request);
    /// Shows a text-input panel and blocks until it closes: a queued input answer first, then
    /// the front ends (the window's own panel), else DefaultTextPanelAnswer, except that the
    /// same panel shown again right after such a default OK goes back (its text was refused,
    /// and nobody can change it). Logged.
    TextPanelAnswer ShowTextPanel(const TextPanelRequest& request);
    /// Opens a panel without blocking; it is answered at the start of the next frame, after
    /// that frame's input, as ShowTextPanel answers. A second start replaces a pending one.
    void StartTextPanel(const TextPanelRequest& request);
    /// A started panel has been answered and its answer not yet taken (or none was started).
    bool TextPanelFinished() const { return !pendingPanel_; }
    /// The started panel's answer, removed; empty while it is open or when none was started.
    std::optional<TextPanelAnswer> TakeTextPanelAnswer() { return std::exchange(panelAnswer_, std::nullopt); }
    /// Opens a list panel without blocking; it is answered at the start of a later frame: by a
    /// queued input answer, else, while a script's answer is still to come, it waits (drawn over
    /// each frame, so screenshots show it), else by the front ends (the window's own panel), else
    /// DefaultListPanelAnswer. A second start replaces a pending one. Logged.
    void StartListPanel(const ListPanelRequest& request);
    /// A started list panel has been answered (or none was started).
    bool ListPanelFinished() const { return !pendingList_; }
    /// The list panel waiting for its answer, null when none.
    const ListPanelRequest* PendingListPanel() const { return pendingList_ ? &*pendingList_ : nullptr; }
    /// The started list panel's answer, removed; empty while it is open or when none was started.
    std::optional<ListPanelAnswer> TakeListPanelAnswer() { return std::exchange(listAnswer_, std::nullopt); }

    // Device --------------------------------------------------------------------------------
    /// Writes a PNG of the framebuffer to `path` once the current frame has been drawn
    /// (before the front ends see it). A relative path is taken in the persistent data
    /// folder. A file that cannot be written is logged and left out.
    void CaptureScreenshot(const std::string& path);
    /// Where CaptureScreenshot(path) writes.
    std::filesystem::path ScreenshotPath(const std::string& path) const;
    /// Opens a page in the browser: on this host the address is logged and recorded.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& OpenedURLs() const { return openedUrls_; }

    // Hooks ---------------------------------------------------------------------------------
    /// Adds a stage that runs each frame after the GUI event passes and before the final
    /// Layout and Repaint passes, in ascending `order` (equal orders: in the order added).
    /// Offscreen layer layouts and cameras in depth order go here. Returns an id for removal.
    int32_t AddRenderStage(int32_t order, std::function<void()> stage);
    void RemoveRenderStage(int32_t id);

    // End -----------------------------------------------------------------------------------
    /// Runs `hook` as the engine goes away (its destructor, after the scene and the cameras,
    /// while the audio device and the preferences still exist; the latest hook first).
    /// Process-wide objects that keep what the engine owns let go of it there. Returns an id
    /// for RemoveEndHook.
    int32_t AddEndHook(std::function<void()> hook);
    /// Drops a hook that has not run; unknown ids do nothing.
    void RemoveEndHook(int32_t id);

private:
    friend class ApplicationComponent;
    template <typename F>
    void CallEntry(const char* name, F&& call);
    bool FrameSteps();
    void GuiPass(const GuiEvent& event);
    void ApplyPendingResolution();
    void HandleLifecycle(const HostEvent& event);
    void StartOnce();
    TextPanelAnswer AnswerTextPanel(const TextPanelRequest& request);
    /// The pending list panel's answer when one can be given in this frame.
    void AnswerListPanel();
    void DrawListPanel();
    void WriteScreenshots();

    std::unique_ptr<IClock> clock_;
    std::vector<IFrontEnd*> frontEnds_;
    ApplicationComponent* app_ = nullptr;
    std::unique_ptr<DataFolders> folders_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<AudioDevice> audio_;

    bool started_ = false;
    bool stopped_ = false;
    bool logicOnly_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool focused_ = true;

    int64_t frameCount_ = 0;
    int64_t clockStart_ = 0;
    int64_t timeMicros_ = 0;
    int64_t deltaMicros_ = 0;
    int32_t targetFps_ = 60;
    int64_t paceBase_ = 0;  // clock time of frame paceFrame_ + 1
    int64_t paceFrame_ = 0;
    int64_t fixedStepMicros_ = 20000;
    int64_t nextFixedMicros_ = 0;
    int64_t virtualEpochMillis_ = 0;
    std::atomic<int64_t> wallFrameMicros_{0};

    RenderTarget framebuffer_;
    ImmediateGL gl_{&framebuffer_};
    ImmediateGui gui_{&framebuffer_};
    bool fullScreen_ = false;
    bool resolutionPending_ = false;
    int32_t pendingWidth_ = 0, pendingHeight_ = 0;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    bool autoRotateToPortrait_ = true;
    int32_t sleepTimeout_ = kSleepSystemSetting;
    Camera camera_;

    InputState input_;
    std::vector<HostEvent> events_;
    std::vector<GuiEvent> guiEvents_;
    const GuiEvent* currentGui_ = nullptr;

    struct RenderStage {
        int32_t order;
        int32_t id;
        std::function<void()> run;
    };
    std::vector<RenderStage> stages_;
    int32_t nextStageId_ = 1;
    std::vector<std::pair<int32_t, std::function<void()>>> endHooks_;
    int32_t nextEndHookId_ = 1;
    std::optional<TextPanelRequest> pendingPanel_;
    std::optional<TextPanelAnswer> panelAnswer_;
    std::optional<TextPanelRequest> lastDefaultPanel_;
    std::optional<ListPanelRequest> pendingList_;
    std::optional<ListPanelAnswer> listAnswer_;
    std::optional<RenderTarget> underList_;  // the frame under the list panel drawn over it
    std::vector<std::string> screenshotsDue_;
    std::vector<std::string> openedUrls_;

    std::unique_ptr<CameraSystem> cameras_;
    std::unique_ptr<Scene> scene_;  // last: its components go first, while the engine is whole
};

/// The running engine's clocks for code that is not a component; 0 without an engine.
/// The start of the current frame, in seconds of game time.
float EngineFrameTime();
/// The time since the previous frame's start, in seconds.
float EngineDeltaTime();
/// The engine's clock now, in seconds since the first frame (on the virtual clock, the current
/// frame's start).
float EngineRealtimeSinceStartup();

}  // namespace host
