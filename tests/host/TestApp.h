#pragma once
// A small application for the host tests: it logs every entry it gets and draws a picture
// that depends on the frame count and the input (a band per held key, a square per touch).

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/KeyCode.h"

namespace hosttest {

class TestApp : public host::ApplicationComponent {
  public:
    /// One line per entry: "<frame> <entry>[ <detail>]".
    std::vector<std::string> log;
    /// Log only these kinds when set (e.g. only input observations).
    bool logGuiLayout = true;

    void Awake() override { Note("Awake"); }
    void Start() override {
        Note("Start");
        E().SetFixedDeltaTime(1.0f);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        host::InputState& in = E().Input();
        for (int32_t k = 0; k < 512; ++k) {
            if (in.KeyPressed(k)) Note("pressed " + host::KeyName(k));
            if (in.KeyReleased(k)) Note("released " + host::KeyName(k));
        }
        for (const host::Touch& t : in.Touches()) {
            if (t.phase == host::TouchPhase::Stationary) continue;
            static const char* kPhase[] = {"began", "moved", "stationary", "ended", "canceled"};
            Note("touch " + std::to_string(t.fingerId) + " " + kPhase[static_cast<int>(t.phase)] + " " +
                 std::to_string(static_cast<int>(t.x)) + "," + std::to_string(static_cast<int>(t.y)));
        }
        if (!in.TypedText().empty()) Note("text " + in.TypedText());
        while (auto a = in.TakeDialogAnswer())
            Note("dialog " + std::to_string(a->button) + " " + a->text.value_or("-"));
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnPreRender() override { Note("OnPreRender"); }
    void OnGUI() override {
        const host::GuiEvent* g = E().CurrentGuiEvent();
        static const char* kType[] = {"Layout",  "MouseDown", "MouseDrag",   "MouseUp",
                                      "KeyDown", "KeyUp",     "ScrollWheel", "Repaint"};
        if (g->type != host::GuiEventType::Layout || logGuiLayout) {
            std::string detail = kType[static_cast<int>(g->type)];
            if (g->IsPointer()) {
                detail += " " + std::to_string(g->finger) + "@" + std::to_string(static_cast<int>(g->x)) +
                          "," + std::to_string(static_cast<int>(g->y));
            }
            if (g->type == host::GuiEventType::KeyDown || g->type == host::GuiEventType::KeyUp)
                detail += " " + host::KeyName(g->keyCode);
            Note("OnGUI " + detail);
        }
        if (g->type == host::GuiEventType::Repaint) Draw();
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause on" : "Pause off"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus on" : "Focus off"); }
    void OnApplicationQuit() override { Note("Quit"); }

    /// The log lines of one frame, without the frame number.
    std::vector<std::string> Frame(int64_t frame) const {
        std::vector<std::string> out;
        std::string prefix = std::to_string(frame) + " ";
        for (const auto& l : log) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        }
        return out;
    }

  private:
    host::Engine& E() { return *AttachedEngine(); }
    void Note(const std::string& what) { log.push_back(std::to_string(E().FrameCount()) + " " + what); }
    void Draw() {
        host::RenderTarget& fb = E().Framebuffer();
        auto f = static_cast<uint8_t>(E().FrameCount() * 3);
        fb.Clear({f, 40, 80, 255});
        host::InputState& in = E().Input();
        if (in.KeyHeld('a')) fb.FillRect({0, 0, fb.Width(), 8}, {255, 0, 0, 255});
        for (const host::Touch& t : in.Touches()) {
            int32_t x = static_cast<int32_t>(t.x), y = fb.Height() - static_cast<int32_t>(t.y);
            fb.FillRect({x - 4, y - 4, 9, 9}, {255, 255, 255, 255});
        }
        // Something that moves with the clock, so a frame-time slip shows in the pixels.
        auto px = static_cast<int32_t>(E().TimeMicros() / 20000 % fb.Width());
        fb.FillRect({px, fb.Height() - 6, 3, 6}, {0, 255, 0, 255});
    }
};

}  // namespace hosttest
