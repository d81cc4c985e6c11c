#pragma once
// The engine's scene: named objects in a tree, each carrying components that the engine steps.
// It is the phone engine's component model as the online layer uses it, and nothing more.
//
// - Objects are found by name or by a path of names ("UI_ROOT/Camera"); an object marked with
//   KeepAcrossScenes survives ChangeScene, every other root object is destroyed there.
// - Components are attached in order; each one's Awake runs inside AddComponent, so an earlier
//   component's Awake has run before the next is attached. Start runs once, before the
//   component's first fixed or frame step.
// - The engine steps the scene in its frame (Engine.h): each fixed step (FixedUpdate), the frame
//   step (Update, then one step of every running routine), the late step (LateUpdate), and the
//   pause, focus and quit entries, each after the application component's own entry. Components
//   are called in the order they were attached; one attached during a step is first called in
//   the next. An exception escaping a component is logged and the step goes on with the next.
// - Routines are C++ coroutines that `co_yield NextFrame{}`: the first step runs when the
//   routine is started, each later one once a frame after the frame step, while the component
//   lives.
//
// Everything here runs on the engine's (UI) thread.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace host {

class Engine;
class Scene;
class SceneObject;

/// What a routine yields to wait for the next frame.
struct NextFrame {};

/// A stepped routine: a coroutine returning Routine, advanced one step at a time.
class Routine {
public:
    struct promise_type {
        std::exception_ptr failure;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(NextFrame) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Runs the routine to its next yield. False once it has ended (then and afterwards it does
    /// nothing); an exception the routine throws ends it and is rethrown here.
    bool Step();
    /// Ended, or empty.
    bool Done() const { return !handle_ || handle_.done(); }

    /// A routine made of a step function: each step calls it once; it ends when `step` answers
    /// false.
    static Routine FromSteps(std::function<bool()> step);

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

/// A behaviour attached to a scene object. The entries default to doing nothing.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Creation: runs inside AddComponent.
    virtual void Awake() {}
    /// First run: before the component's first fixed or frame step.
    virtual void Start() {}
    /// Each fixed step.
    virtual void FixedUpdate() {}
    /// Each frame.
    virtual void Update() {}
    /// Each frame, after every component's frame step and the routines.
    virtual void LateUpdate() {}
    /// The application goes to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The application gains (true) or loses (false) focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// The engine stops.
    virtual void OnApplicationQuit() {}
    /// The component is being destroyed (with its object, or with the scene).
    virtual void OnDestroy() {}
    /// A message by method name (the publisher SDK's); true when the component handles it.
    virtual bool OnMessage(const std::string& /*method*/, const std::string& /*text*/) { return false; }

    /// The object it is attached to.
    SceneObject& Object() const { return *object_; }
    /// The engine whose scene holds it; null for a scene without an engine.
    Engine* OwnerEngine() const;

    /// Starts a routine: its first step runs now. Returns an id for StopRoutine, or 0 when the
    /// routine ended in its first step. An exception of the first step reaches the caller.
    int32_t StartRoutine(Routine routine);
    /// Stops a running routine (its frame is destroyed); an unknown id changes nothing.
    void StopRoutine(int32_t id);
    void StopAllRoutines();
    int32_t RunningRoutines() const;

    /// A token that expires when the component is destroyed (ComponentRef holds it).
    std::weak_ptr<const void> AliveToken() const { return alive_; }

private:
    friend class SceneObject;
    friend class Scene;
    void StepRoutines();

    SceneObject* object_ = nullptr;
    bool started_ = false;
    std::shared_ptr<const void> alive_;
    struct Running {
        int32_t id;
        Routine routine;
        bool stopped = false;
    };
    void DropStoppedRoutines();
    std::vector<Running> routines_;
    int32_t nextRoutineId_ = 1;
    int32_t stepping_ = 0;  // routine steps running (a routine may stop itself or others)
};

/// A reference to a component that reads as null once the component has been destroyed. It
/// does not keep the component alive. T may be incomplete where the reference is only held.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(T* component) { *this = component; }
    ComponentRef& operator=(T* component) {
        ptr_ = component;
        alive_ =
            component ? static_cast<const Component*>(component)->AliveToken() : std::weak_ptr<const void>();
        return *this;
    }
    ComponentRef& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        alive_.reset();
        return *this;
    }
    /// The component, or null when none was set or it has been destroyed.
    T* get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> alive_;
};

/// A position or scale of a scene object.
struct Vector3f {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3f&, const Vector3f&) = default;
};

/// A rotation of a scene object: a unit quaternion (x, y, z, w).
struct Quaternionf {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const Quaternionf&, const Quaternionf&) = default;
    friend Quaternionf operator*(const Quaternionf& a, const Quaternionf& b);
    Quaternionf Inverse() const { return {-x, -y, -z, w}; }
    /// The vector turned by this rotation.
    Vector3f Rotate(const Vector3f& v) const;
};

/// A named object of the scene: a node of the object tree with its components.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& OwnerScene() const { return *scene_; }
    /// The parent object; null for a root object.
    SceneObject* Parent() const { return parent_; }

    /// A new child object, last among the children.
    SceneObject& AddChild(std::string name);
    int32_t ChildCount() const { return static_cast<int32_t>(children_.size()); }
    SceneObject& Child(int32_t index) const { return *children_.at(static_cast<size_t>(index)); }
    /// The descendant at a path of names below this object ("Console", "Panel/Label"): at each
    /// level the first child of that name; null when there is none.
    SceneObject* FindChild(std::string_view path) const;

    /// Attaches a new component, last in this object's order, and runs its Awake (an exception
    /// of Awake is logged; the component stays attached). Returns the component.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    /// The first component of type T or of a class derived from it, in attach order; null when
    /// there is none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    int32_t ComponentCount() const { return static_cast<int32_t>(components_.size()); }
    /// The component at a place of the attach order.
    Component& ComponentAt(int32_t index) const { return *components_.at(static_cast<size_t>(index)); }

    /// Where the object stands relative to its parent, and its scale (for an interface object,
    /// in pixels from the screen's centre, y upward).
    const Vector3f& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3f position) { localPosition_ = position; }
    const Vector3f& LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3f scale) { localScale_ = scale; }

    const Quaternionf& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternionf rotation) { localRotation_ = rotation; }
    /// Where the object stands and how it turns in the world: its parents' rotations, scales and
    /// positions applied to its local ones. Setting them changes the local ones to match (a parent
    /// scale of 0 along an axis leaves that local coordinate 0).
    Vector3f WorldPosition() const;
    Quaternionf WorldRotation() const;
    void SetWorldPosition(Vector3f position);
    void SetWorldRotation(Quaternionf rotation);
    /// Moves the object under another parent (null: a root, last among the roots), last among its
    /// children; the local values stay. HostError for an object of another scene, or the object
    /// itself or one of its descendants.
    void SetParent(SceneObject* parent);

    /// A text and a number that group objects (for picking and drawing).
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int32_t Layer() const { return layer_; }
    void SetLayer(int32_t layer) { layer_ = layer; }

    /// Marks a root object to survive ChangeScene.
    void KeepAcrossScenes() { keep_ = true; }
    bool KeptAcrossScenes() const { return keep_; }

private:
    friend class Scene;
    SceneObject(Scene& scene, SceneObject* parent, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void DestroyComponents();

    Scene* scene_;
    SceneObject* parent_;
    std::string name_;
    bool keep_ = false;
    Vector3f localPosition_;
    Vector3f localScale_{1, 1, 1};
    Quaternionf localRotation_;
    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

/// The objects of the running scene and the steps that drive their components.
class Scene {
public:
    /// A scene stepped by `engine` (its time and input); null for a scene of its own (tests).
    explicit Scene(Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine* OwnerEngine() const { return engine_; }

    /// A new root object, last among the roots.
    SceneObject& CreateObject(std::string name);
    /// The object at a path of names from a root ("GlobalScripts", "UI_ROOT/Camera"): the first
    /// root of the first name, then FindChild below it; null when there is none.
    SceneObject* Find(std::string_view path) const;
    int32_t RootCount() const { return static_cast<int32_t>(roots_.size()); }
    SceneObject& Root(int32_t index) const { return *roots_.at(static_cast<size_t>(index)); }
    /// Destroys an object with its children and their components (OnDestroy of each component,
    /// children first). Inside a step it happens when the step ends.
    void Destroy(SceneObject& object);
    /// A new scene: every root object not kept across scenes is destroyed.
    void ChangeScene();

    // The steps (the engine calls them; tests may call them directly).
    void FixedStep();
    void FrameStep();
    void LateStep();
    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();
    /// Hands a message to the components of the object at `path`; false when no component
    /// there handles it (or there is no such object).
    bool SendMessage(std::string_view path, const std::string& method, const std::string& text);

private:
    friend class SceneObject;
    friend class Component;
    void Register(Component& component);
    void Unregister(Component& component);
    void RunPendingStarts();
    template <class F>
    void ForEach(const char* entry, size_t count, F&& call);
    void Call(Component& component, const char* entry, const std::function<void()>& call);
    void FinishStep();
    void DestroyNow(SceneObject& object);

    Engine* engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> order_;  // every live component in attach order; null once destroyed
    std::vector<SceneObject*> doomed_;
    int32_t depth_ = 0;  // steps running (a component's entry may run another step's code)
};

}  // namespace host
