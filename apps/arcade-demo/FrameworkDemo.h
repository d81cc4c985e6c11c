#pragma once
// The framework's demonstration program (the arcade-demo target), run by the framework's tests:
// two forms on the form stack, driven by the keys.
//
//   title form (blue)   Return: push the play form       Right: replace it by the play form
//                       Down: change to the play form on a worker thread (the "Loading" screen)
//                       *: name the arcade in the text-input panel (default "Arcade")
//   play form (green)   x: pop back to the title          Up: change to a new title on a worker
//                       Left: open a page and end (the quit waits three frames for the page)
//                       #: fail in the frame (the error dialog, then the end)
//   either              Escape: the quit dialog ("yes" ends the program)
//
// Forms changed on the worker thread take a while to initialise and finish, so the loading screen
// shows. Every step is noted in `Events()` (and in the log with `SetEcho`).

#include <mutex>
#include <string>
#include <vector>

#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/SurfaceManagerBase.h"

namespace demo {

class FrameworkDemo;

class DemoFormManager : public tfw::FormManagerBase {
public:
    explicit DemoFormManager(FrameworkDemo& app) : app_(app) {}

    /// Loading screens painted so far.
    int32_t LoadingScreens() const { return loadingScreens_; }

protected:
    void DrawLoadingScreen(tfw::ui::Graphics* g, const LoadingScreen& screen) override;

private:
    FrameworkDemo& app_;
    int32_t loadingScreens_ = 0;
};

/// The surface that shows the game: it draws the forms.
class DemoView : public tfw::surface::SurfaceBase {
public:
    explicit DemoView(tfw::FormManagerBase& forms) : forms_(forms) {}
    void Draw(tfw::ui::Graphics* g) override { forms_.Draw(g); }
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    void OnTouchEvent(tfw::surface::TouchEvent* /*e*/) override {}

private:
    tfw::FormManagerBase& forms_;
};

/// The demo's one surface, laid out over the whole screen.
class DemoSurfaces : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override;
};

class FrameworkDemo : public tfw::IApplication {
public:
    static constexpr int32_t kTitleForm = 1;
    static constexpr int32_t kPlayForm = 2;
    /// Milliseconds a form's Init and Finish take when they run on the worker thread.
    static constexpr int32_t kSlowStepMillis = 150;

    FrameworkDemo();
    ~FrameworkDemo() override;

    tfw::FormManagerBase* GetFormManager() override { return &forms_; }
    DemoFormManager& Forms() { return forms_; }

    /// Notes one step ("Init play worker", "Suspend title", ...), in order, from any thread.
    void Note(const std::string& event);
    std::vector<std::string> Events() const;
    /// Also writes each step to the log.
    void SetEcho(bool echo) { echo_ = echo; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDraw() override;
    void OnSuspend() override { Note("OnSuspend"); }
    void OnResume() override { Note("OnResume"); }
    void OnQuit() override { Note("OnQuit"); }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_;
    DemoFormManager forms_;
    DemoSurfaces surfaces_;
    DemoView view_;
    mutable std::mutex eventsLock_;
    std::vector<std::string> events_;
    bool echo_ = false;
};

}  // namespace demo
