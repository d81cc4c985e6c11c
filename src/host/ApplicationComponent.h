#pragma once
// The object the engine drives: the application derives from this and overrides the entries
// it needs. Every entry runs on the engine's (UI) thread; the defaults do nothing.
//
// Order: Awake once when the engine takes the component (creation); Start just before the
// first frame; then per frame FixedUpdate for each fixed step due, Update, LateUpdate,
// OnPreRender and the GUI passes (OnGUI, see Engine::CurrentGuiEvent). OnApplicationPause and
// OnApplicationFocus arrive between frames, only when the state changes. OnApplicationQuit
// runs once when the engine stops (Engine::Quit, window closed, frame limit reached).

namespace host {

class Engine;

class ApplicationComponent {
  public:
    /// A component that goes before its engine leaves it without one.
    virtual ~ApplicationComponent();

    /// Creation entry: the engine has taken the component; no frame has run.
    virtual void Awake() {}
    /// Start entry: just before the first frame.
    virtual void Start() {}
    /// One fixed step (Engine::FixedDeltaTime apart in game time), before the frame entry.
    virtual void FixedUpdate() {}
    /// Frame entry: the frame's logic.
    virtual void Update() {}
    /// Late-frame entry: after the frame entries.
    virtual void LateUpdate() {}
    /// Pre-render entry: the main camera is about to render.
    virtual void OnPreRender() {}
    /// One pass of the immediate GUI; Engine::CurrentGuiEvent() says which.
    virtual void OnGUI() {}
    /// Pause entry: true when the application goes to the background, false when it returns.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Focus entry: true when focus is gained, false when it is lost.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// Quit entry: the engine is stopping; no frame follows.
    virtual void OnApplicationQuit() {}
    /// The process's exit status once the engine has stopped: 0 for an ordinary end, non-zero
    /// when the application ended through its error path.
    virtual int ExitStatus() const { return 0; }

    /// The engine that drives this component; null before Engine::Attach and after that engine ends.
    Engine* AttachedEngine() const { return engine_; }

  private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

}  // namespace host
