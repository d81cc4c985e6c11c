/*
 * Checks the order in which a scene runs its components, and how objects, messages, references and
 * routines behave around that order. Components write each entry into a list shared with the test,
 * and the test compares the list with the exact sequence it expects. Some tests run whole frames
 * through an Engine, where the application component goes first in each phase; others call
 * FrameStep on a bare Scene, which gives Start and Update but no fixed or late update. The log
 * sink is shared state: a test that sets one captures its own locals and has to clear it before
 * they go away.
 */
#include "host/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestApp.h"
#include "host/Engine.h"
#include "host/HostError.h"
#include "host/HostLog.h"
#include "host/InputScript.h"

namespace hosttest {
namespace {

using Lines = std::vector<std::string>;

// Notes each entry as "<name> <entry>" in a shared list.
class Noter : public host::Component {
public:
    // The list is held by reference, so it must outlive the component; the tests declare it ahead
    // of the scene or engine.
    Noter(Lines& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so whatever the callback causes is listed behind this Update.
        // Calling an empty std::function would throw, hence the check.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause on" : "Pause off"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus on" : "Focus off"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("Destroy"); }
    std::function<void()> onUpdate;

private:
    void Note(const char* entry) { log_.push_back(name_ + " " + entry); }
    Lines& log_;
    std::string name_;
};

host::EngineSettings Small() {
    host::EngineSettings s;
    s.width = 32;
    s.height = 32;
    return s;
}

// The application component notes its entries in the same list, to show the order.
class App : public host::ApplicationComponent {
public:
    explicit App(Lines& log) : log_(log) {}
    void Start() override {
        log_.push_back("app Start");
        // A whole second per fixed step: the first frame runs one, and the short second frame runs
        // none, which keeps its expected list free of FixedUpdate.
        AttachedEngine()->SetFixedDeltaTime(1.0f);
    }
    void FixedUpdate() override { log_.push_back("app FixedUpdate"); }
    void Update() override { log_.push_back("app Update"); }
    void LateUpdate() override { log_.push_back("app LateUpdate"); }
    void OnApplicationFocus(bool) override { log_.push_back("app Focus"); }
    void OnApplicationQuit() override { log_.push_back("app Quit"); }

private:
    Lines& log_;
};

TEST(Scene, ComponentsAwakeInOrderAndFollowTheApplicationInEveryStep) {
    Lines log;
    App app(log);
    host::Engine engine(Small());
    // The focus change belongs to frame 2, so the first frame's list stays free of it.
    auto script = host::InputScript::Parse("2 focus off\n");
    engine.AddFrontEnd(&script);
    engine.Attach(app);
    host::SceneObject& global = engine.Objects().CreateObject("GlobalScripts");
    global.AddComponent<Noter>(log, "A");
    global.AddComponent<Noter>(log, "B");
    // Awake runs inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(log, (Lines{"A Awake", "B Awake"}));
    log.clear();
    ASSERT_TRUE(engine.RunFrame());
    // In each phase the application comes before the scene. A and B start after the application's
    // FixedUpdate but before their own, so no component sees a fixed step unstarted.
    EXPECT_EQ(
        log, (Lines{"app Start", "app FixedUpdate", "A Start", "B Start", "A FixedUpdate", "B FixedUpdate",
                    "app Update", "A Update", "B Update", "app LateUpdate", "A LateUpdate", "B LateUpdate"}));
    log.clear();
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(log, (Lines{"app Focus", "A Focus off", "B Focus off", "app Update", "A Update", "B Update",
                          "app LateUpdate", "A LateUpdate", "B LateUpdate"}));
    log.clear();
    engine.Shutdown();
    // The quit entries keep the same order, application first, and no Destroy has been noted when
    // Shutdown returns.
    EXPECT_EQ(log, (Lines{"app Quit", "A Quit", "B Quit"}));
}

TEST(Scene, AComponentAttachedDuringAStepStartsInTheNextFrame) {
    Lines log;
    host::Engine engine(Small());
    host::ApplicationComponent app;
    engine.Attach(app);
    host::SceneObject& object = engine.Objects().CreateObject("Object");
    Noter& a = object.AddComponent<Noter>(log, "A");
    a.onUpdate = [&] {
        // The count check adds C just once; without it every Update of A would attach another
        // component.
        if (object.ComponentCount() == 1) object.AddComponent<Noter>(log, "C");
    };
    ASSERT_TRUE(engine.RunFrame());
    ASSERT_TRUE(engine.RunFrame());
    // C awakes in the middle of A's Update but gets neither Update nor LateUpdate in that frame.
    // Its Start opens the second frame, ahead of A's Update.
    EXPECT_EQ(log, (Lines{"A Awake", "A Start", "A FixedUpdate", "A Update", "C Awake", "A LateUpdate",
                          "C Start", "A Update", "C Update", "A LateUpdate", "C LateUpdate"}));
}

TEST(Scene, AFailingComponentIsLoggedAndTheOthersGoOn) {
    Lines log;
    Lines engineLog;
    host::SetLogSink([&](std::string_view line) { engineLog.emplace_back(line); });
    {
        host::Scene scene;
        host::SceneObject& object = scene.CreateObject("Object");
        Noter& a = object.AddComponent<Noter>(log, "A");
        object.AddComponent<Noter>(log, "B");
        // A is first in line, so B's Update in the list shows that the exception did not end the
        // step.
        a.onUpdate = [] { throw std::runtime_error("broken"); };
        log.clear();
        scene.FrameStep();
        EXPECT_EQ(log, (Lines{"A Start", "B Start", "A Update", "B Update"}));
    }
    // Cleared only after the scene is gone, so lines from its teardown would be caught as well;
    // the size of 1 below means there were none.
    host::SetLogSink(nullptr);
    ASSERT_EQ(engineLog.size(), 1u);
    // The line gives the full C++ type name, the entry and the exception's text, so moving or
    // renaming Noter changes the expected string.
    EXPECT_EQ(engineLog[0], "host: exception in hosttest::(anonymous namespace)::Noter.Update: broken");
}

// Hears the messages it knows by name.
class Listener : public host::Component {
public:
    explicit Listener(Lines& log) : log_(log) {}
    bool OnMessage(const std::string& method, const std::string& text) override {
        // False says the message was not heard here. When no component returns true, the engine
        // logs a line about it.
        if (method != "Hello") return false;
        log_.push_back(method + " " + text);
        return true;
    }

private:
    Lines& log_;
};

TEST(Scene, ScriptedMessagesReachTheNamedObjectsComponents) {
    Lines log, lines;
    App app(log);
    // One message that is heard, one with a method no component knows and one for an object that
    // does not exist. In the first, the script parser takes the backslashes off the inner quotes,
    // so the listener gets {"a": 1}.
    host::InputScript script = host::InputScript::Parse(
        "1 message GlobalScripts Hello \"{\\\"a\\\": 1}\"\n"
        "1 message GlobalScripts Unknown \"x\"\n"
        "1 message Nobody Hello \"y\"\n");
    host::Engine engine(Small());
    engine.Attach(app);
    host::SceneObject& global = engine.Objects().CreateObject("GlobalScripts");
    global.AddComponent<Noter>(log, "noter");  // hears no message
    global.AddComponent<Listener>(log);
    engine.AddFrontEnd(&script);
    host::SetLogSink([&](std::string_view line) {
        // Other engine lines are dropped, so the count of 2 below stands for the two messages
        // nobody took.
        if (line.find("handles the message") != std::string_view::npos) lines.emplace_back(line);
    });
    ASSERT_TRUE(engine.RunFrame());
    host::SetLogSink(nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Hello {\"a\": 1}"), 1);
    EXPECT_EQ(lines.size(), 2u);
    // A line that names an object but no method is refused while parsing, before any frame runs.
    EXPECT_THROW(host::InputScript::Parse("1 message GlobalScripts\n"), host::HostError);
}

TEST(Scene, ObjectsByNameAndPathAcrossSceneChanges) {
    Lines log;
    host::Scene scene;
    host::SceneObject& ui = scene.CreateObject("UI_ROOT");
    host::SceneObject& camera = ui.AddChild("Camera");
    host::SceneObject& label = camera.AddChild("Label");
    host::SceneObject& global = scene.CreateObject("GlobalScripts");
    // Marks this object to survive ChangeScene; UI_ROOT is left unmarked for contrast.
    global.KeepAcrossScenes();
    camera.AddComponent<Noter>(log, "camera");
    EXPECT_EQ(scene.Find("UI_ROOT"), &ui);
    EXPECT_EQ(scene.Find("UI_ROOT/Camera"), &camera);
    EXPECT_EQ(scene.Find("UI_ROOT/Camera/Label"), &label);
    // The path given to FindChild starts below the object itself, while the scene's Find starts at
    // a root.
    EXPECT_EQ(ui.FindChild("Camera/Label"), &label);
    // A child is not found by its bare name: the first part of a path must name a root.
    EXPECT_EQ(scene.Find("Camera"), nullptr);
    EXPECT_EQ(scene.Find("UI_ROOT/Nothing"), nullptr);
    EXPECT_EQ(label.Parent(), &camera);

    log.clear();
    // Takes effect at once here, outside a step. The references ui, camera and label must not be
    // used after this line, as their objects went with the old scene.
    scene.ChangeScene();
    EXPECT_EQ(log, Lines{"camera Destroy"});
    EXPECT_EQ(scene.Find("UI_ROOT"), nullptr);
    EXPECT_EQ(scene.Find("GlobalScripts"), &global);
    EXPECT_EQ(scene.RootCount(), 1);
}

TEST(Scene, ReferencesAndTypeLookUpsFollowTheComponents) {
    Lines log;
    host::Scene scene;
    host::SceneObject& object = scene.CreateObject("Object");
    Noter& a = object.AddComponent<Noter>(log, "A");
    // A look-up by base class also matches, and a type the object does not carry gives null
    // instead of an error.
    EXPECT_EQ(object.GetComponent<host::Component>(), &a);
    EXPECT_EQ(object.GetComponent<Noter>(), &a);
    EXPECT_EQ(object.GetComponent<TestApp>(), nullptr);
    // Unlike the plain reference a, this one can be asked later whether its component still
    // exists.
    host::ComponentRef<Noter> ref = &a;
    EXPECT_EQ(ref.get(), &a);

    // Destroyed inside a step: at the step's end.
    Noter& b = object.AddComponent<Noter>(log, "B");
    // B destroys its own object from inside its own callback. Were that done at once, the function
    // being run, a member of B, would be freed under it.
    b.onUpdate = [&] { scene.Destroy(object); };
    log.clear();
    scene.FrameStep();
    // Both updates finish first, then the components are destroyed in the order they were
    // attached.
    EXPECT_EQ(log, (Lines{"A Start", "B Start", "A Update", "B Update", "A Destroy", "B Destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.RootCount(), 0);
}

// A coroutine keeps a reference parameter as a reference, so the list must outlive the routine.
// With 0 steps it goes straight to "done" without yielding.
host::Routine Counter(Lines& log, int steps) {
    for (int i = 1; i <= steps; ++i) {
        log.push_back("step " + std::to_string(i));
        co_yield host::NextFrame{};
    }
    log.push_back("done");
}

// Yields once before it throws, so the failure comes out in a later frame and not inside
// StartRoutine.
host::Routine Failing(Lines& log) {
    log.push_back("before");
    co_yield host::NextFrame{};
    throw std::runtime_error("routine failed");
}

TEST(Scene, RoutinesStepOnceAFrameAfterTheFrameStep) {
    Lines log;
    host::Scene scene;
    host::SceneObject& object = scene.CreateObject("Object");
    Noter& a = object.AddComponent<Noter>(log, "A");
    log.clear();
    int32_t id = a.StartRoutine(Counter(log, 2));
    EXPECT_NE(id, 0);
    EXPECT_EQ(log, Lines{"step 1"});                // the first step runs at once
    // A routine that is over after its first step leaves nothing to stop, so it gets 0 instead of
    // an id.
    EXPECT_EQ(a.StartRoutine(Counter(log, 0)), 0);  // ended in its first step
    log.clear();
    scene.FrameStep();
    scene.FrameStep();
    // Each frame updates the component first and then steps its routine: "step 2" follows the
    // first Update and "done" the second.
    EXPECT_EQ(log, (Lines{"A Start", "A Update", "step 2", "A Update", "done"}));
    EXPECT_EQ(a.RunningRoutines(), 0);

    log.clear();
    int steps = 0;
    // The function returns true to be called again. StartRoutine makes steps 1 and the next frame
    // makes it 2.
    id = a.StartRoutine(host::Routine::FromSteps([&] { return ++steps < 10; }));
    a.StartRoutine(Failing(log));
    // The sink writes into the same list, so it ends up with "before", "A Update" and the error
    // line, in that order.
    host::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
    scene.FrameStep();
    host::SetLogSink(nullptr);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_NE(log.back().find("routine failed"), std::string::npos);
    // The failed routine is dropped and the other one stays.
    EXPECT_EQ(a.RunningRoutines(), 1);
    a.StopRoutine(id);
    scene.FrameStep();
    // Still 2: the stopped routine was not stepped in the last frame, though it would have gone on
    // to 10.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(a.RunningRoutines(), 0);

    // A routine that stops itself finishes its step first.
    int32_t self = 0;
    // The captures live in the lambda object and not in the coroutine, so it is a named local that
    // outlasts the routine. The first yield is needed because self gets its id only when
    // StartRoutine returns.
    auto selfStopping = [&]() -> host::Routine {
        co_yield host::NextFrame{};
        a.StopRoutine(self);
        log.push_back("after stop");
        co_yield host::NextFrame{};
        log.push_back("never");
    };
    log.clear();
    self = a.StartRoutine(selfStopping());
    scene.FrameStep();
    scene.FrameStep();
    // The step that calls StopRoutine runs on to its next yield, so "after stop" is noted; the
    // second frame brings no more of it.
    EXPECT_EQ(log, (Lines{"A Update", "after stop", "A Update"}));
}

}  // namespace
}  // namespace hosttest
