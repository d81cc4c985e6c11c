/*
 * Runs two small forms on a form stack and records what happens to them as a list of text events.
 * OnCreate connects the pieces: the canvas gets the surface manager, that gets the view, and the
 * form manager gets the first title form. From then on OnUpdate executes the form manager and
 * OnDraw paints through it. The forms read key pulses in Update and ask for stack changes there.
 * Their Init and Finish may run on a worker thread, so Note guards the shared event list with a
 * lock.
 */
#include "FrameworkDemo.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/Canvas.h"
#include "app/MainPanel.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/JThread.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "host/HostLog.h"

namespace demo {

namespace {

// May be null when no engine is current, so the callers here test the result before using it.
host::Engine* Engine() {
    return host::Engine::Current();
}

const char* EventName(tfw::AppEventType type) {
    switch (type) {
        case tfw::AppEventType::Hidden:
            return "Hidden";
        case tfw::AppEventType::Sleep:
            return "Sleep";
        case tfw::AppEventType::Browser:
            return "Browser";
        case tfw::AppEventType::Exit:
            return "Exit";
        case tfw::AppEventType::Resume:
            return "Resume";
    }
    return "?";
}

class DemoForm : public tfw::FormBase {
public:
    // `name` is moved into name_, so label_ has to be built from name_. That works because members
    // are initialised in declaration order and name_ is declared before label_; keep the two in
    // that order.
    DemoForm(FrameworkDemo& app, int32_t id, std::string name, host::Color32 colour)
        : FormBase(id), app_(app), name_(std::move(name)), label_(name_.c_str()), colour_(colour) {}

    bool Init() override {
        Step("Init");
        SetSoftLabel(name_.c_str(), "", nullptr, nullptr);
        return true;
    }
    bool Finish() override {
        Step("Finish");
        return true;
    }
    void Suspend() override { app_.Note("Suspend " + name_); }
    bool Resume() override {
        app_.Note("Resume " + name_);
        return true;
    }
    bool ProcessEvent(const tfw::AppEvent& e) override {
        app_.Note("Event " + std::string(EventName(e.Type)) + " " + name_);
        return false;
    }
    void Draw(tfw::ui::Graphics* g) override {
        host::Engine* engine = Engine();
        if (g == nullptr || engine == nullptr) return;
        int32_t w = engine->ScreenWidth(), h = engine->ScreenHeight();
        // Integer arithmetic places the panel: on a 240 x 280 screen it starts at (30, 35) and
        // measures 180 x 210, and the label below is drawn at (120, 43). Decorate comes after this
        // fill, or the panel would cover it.
        Fill(*g, {w / 8, h / 8, w * 3 / 4, h * 3 / 4}, colour_);
        Decorate(*g, w, h);
        g->PushFont(20);
        // Pops the font on leaving the scope, so the push stays balanced even if DrawString
        // throws.
        tfw::Finally popFont{[g] { g->PopFont(); }};
        g->SetColor(static_cast<int32_t>(0xFFFFFFFFu));
        g->DrawString(label_, static_cast<float>(w / 2), static_cast<float>(h / 8 + 8), 17);
    }

protected:
    virtual void Decorate(tfw::ui::Graphics& g, int32_t w, int32_t h) = 0;
    static void Fill(tfw::ui::Graphics& g, host::RectInt r, host::Color32 c) {
        g.SetColor(c.r, c.g, c.b, c.a);
        g.FillRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                   static_cast<float>(r.height));
    }
    static bool Pulse(int32_t key) { return tfw::Canvas::GetInstance()->CheckKeyPulse(key); }

    FrameworkDemo& app_;

private:
    // Init and Finish note the thread they run on; on the worker they take a while and reach the
    // engine through the UI-thread queue, as forms must there.
    void Step(const char* what) {
        // On the UI thread the step ends after its note. The sleep below would otherwise hold up
        // the frame.
        bool ui = app_.CheckUiThread();
        app_.Note(std::string(what) + " " + name_ + (ui ? " ui" : " worker"));
        if (ui) return;
        tfw::JThread::Sleep(FrameworkDemo::kSlowStepMillis);
        app_.RunOnUiThread([] { return Engine() ? Engine()->ScreenWidth() : 0; }, true);
    }

    std::string name_;
    tfw::String label_;  // the name as drawn
    host::Color32 colour_;
};

class PlayForm;

class TitleForm : public DemoForm {
public:
    explicit TitleForm(FrameworkDemo& app)
        : DemoForm(app, FrameworkDemo::kTitleForm, "title", {40, 72, 160, 255}) {}
    // Defined after PlayForm because it constructs one, and make_shared needs the complete type.
    // PlayForm's own Update needs TitleForm complete in the same way.
    bool Update() override;

private:
    std::unique_ptr<tfw::panel::MainPanel> panel_;

protected:
    void Decorate(tfw::ui::Graphics& g, int32_t w, int32_t h) override {
        // The vertical offset also uses w, which keeps the square centred: at 240 x 280 it is 48
        // wide, from (96, 116).
        Fill(g, {w / 2 - w / 10, h / 2 - w / 10, w / 5, w / 5}, {240, 240, 240, 255});
    }
};

class PlayForm : public DemoForm {
public:
    explicit PlayForm(FrameworkDemo& app)
        : DemoForm(app, FrameworkDemo::kPlayForm, "play", {40, 150, 72, 255}) {}
    bool Update() override {
        tfw::FormManagerBase* fm = GetFormManager();
        // The else-if chain lets one key act per update; when several pulse together, the earliest
        // test wins.
        if (Pulse(tfw::Canvas::KEY_SOFT2)) {
            app_.Note("Pop play");
            Pop();
        } else if (Pulse(tfw::Canvas::KEY_UP)) {
            app_.Note("Change to title on a worker");
            fm->ChangeCurrentForm(std::make_shared<TitleForm>(app_), true);
        } else if (Pulse(tfw::Canvas::KEY_LEFT)) {
            app_.Note("Open a page and end");
            tfw::Canvas::GetInstance()->OpenBrowser("https://example.invalid/arcade");
            fm->RemoveAllForms();
        } else if (Pulse(tfw::Canvas::KEY_POUND)) {
            app_.Note("Fail");
            throw tfw::InvalidOperationException("the play form failed on purpose");
        }
        return true;
    }

protected:
    void Decorate(tfw::ui::Graphics& g, int32_t w, int32_t h) override {
        Fill(g, {w / 4, h * 2 / 3, w / 2, h / 16}, {240, 208, 48, 255});
    }
};

bool TitleForm::Update() {
    tfw::FormManagerBase* fm = GetFormManager();
    if (Pulse(tfw::Canvas::KEY_SELECT)) {
        app_.Note("Push play");
        Push(std::make_shared<PlayForm>(app_));
    } else if (Pulse(tfw::Canvas::KEY_RIGHT)) {
        app_.Note("Replace title by play");
        fm->ChangeCurrentForm(std::make_shared<PlayForm>(app_), false);
    } else if (Pulse(tfw::Canvas::KEY_DOWN)) {
        app_.Note("Change to play on a worker");
        fm->ChangeCurrentForm(std::make_shared<PlayForm>(app_), true);
    } else if (Pulse(tfw::Canvas::KEY_ASTERISK) && (!panel_ || panel_->IsEnd())) {
        app_.Note("Name the arcade");
        panel_ = std::make_unique<tfw::panel::MainPanel>("名前", "Arcade", 14, 2, tfw::String());
        panel_->Show(tfw::Canvas::GetInstance(), [this](const tfw::String& name) {
            // The end mark says the name was edited; the note shows the name itself.
            std::string text = name.IsNull() ? std::string("(none)") : name.ToUtf8();
            // back() on an empty string is undefined, hence the empty test first. "Arcade\b"
            // becomes "Arcade".
            if (!text.empty() && text.back() == '\b') text.pop_back();
            app_.Note("Named " + text);
        });
    }
    return true;
}

}  // namespace

void DemoFormManager::DrawLoadingScreen(tfw::ui::Graphics* g, const LoadingScreen& screen) {
    ++loadingScreens_;
    // Each paint is counted, but only one with zero elapsed time is noted, so a long wait does not
    // fill the event list.
    if (screen.elapsedMillis == 0) app_.Note("Loading");
    tfw::FormManagerBase::DrawLoadingScreen(g, screen);
}

void DemoSurfaces::AdjustSurfaceLayout() {
    for (tfw::surface::SurfaceBase* s : GetSurfaceList())
        s->SetSize(Engine() ? Engine()->ScreenWidth() : 240, Engine() ? Engine()->ScreenHeight() : 240);
}

// forms_ just stores the reference to this half-built object. view_ refers to forms_, which is
// declared earlier and so outlives it.
FrameworkDemo::FrameworkDemo() : forms_(*this), view_(forms_) {
    config_ = {{"ENGINE_EDITOR", false}, {"PRINT", false}, {"LANGUAGE", int32_t{1}}};
}

FrameworkDemo::~FrameworkDemo() {
    if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
        // The canvas holds a plain pointer to surfaces_, which dies with this object. It is
        // cleared only if it is still ours, so a manager installed since then is left in place.
        if (canvas->GetSurfaceManager() == &surfaces_) canvas->SetSurfaceManager(nullptr);
    }
}

void FrameworkDemo::Note(const std::string& event) {
    {
        std::lock_guard<std::mutex> lock(eventsLock_);
        events_.push_back(event);
    }
    // Logging happens outside the lock, so a slow log does not block other threads' notes. Two
    // threads noting at once may therefore appear in the log in another order than in the list.
    if (echo_) host::WriteLog("demo: " + event);
}

std::vector<std::string> FrameworkDemo::Events() const {
    // The copy is made under the lock, so the caller can read it while a worker adds more events.
    std::lock_guard<std::mutex> lock(eventsLock_);
    return events_;
}

void FrameworkDemo::OnCreate() {
    tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces_);
    surfaces_.AddSurface(&view_);
    forms_.ChangeCurrentForm(std::make_shared<TitleForm>(*this), false);
    Note("OnCreate");
}

void FrameworkDemo::OnUpdate() {
    // Set again before each Execute, so a value changed during one update does not carry into the
    // next. If nothing changes it, the target is 21 - 1 = 20 frames a second.
    forms_.tagFps_ = 21;
    forms_.Execute();
    if (host::Engine* engine = EngineOf()) engine->SetTargetFrameRate(forms_.tagFps_ - 1);
}

void FrameworkDemo::OnDraw() {
    // The forms' panels leave the screen's margins unpainted, so the background is cleared first.
    if (host::Engine* engine = EngineOf()) engine->Framebuffer().Clear({24, 24, 32, 255});
    forms_.OnDraw();
}

}  // namespace demo
