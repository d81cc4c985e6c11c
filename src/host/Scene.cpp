/*
 * Runs a tree of named objects with their components, and lets an object be destroyed while
 * component code is still running. Attach puts a component in its object's list and in the
 * scene-wide order_, which the steps walk by index. Call wraps an entry: it raises depth_, logs
 * what escapes and ends in FinishStep. While depth_ is above zero, Destroy only queues the object
 * in doomed_; the FinishStep that brings depth_ back to zero destroys what was queued and sweeps
 * the nulls out of order_. Routines follow the same pattern inside a component, where stepping_
 * delays the freeing of stopped ones.
 */
#include "host/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "host/HostError.h"
#include "host/HostLog.h"

namespace host {

namespace {

std::string TypeNameOf(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, or null on failure. The name is copied into the
    // string before the buffer is freed, and the mangled name stands in when demangling fails.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

// Call it only from inside a catch block: the bare throw raises the current exception again to
// learn its type, and with none in flight it would terminate the program.
void LogFailure(const std::string& where) {
    try {
        throw;
    } catch (const std::exception& e) {
        WriteLog("host: exception in " + where + ": " + e.what(), LogKind::Exception);
    } catch (...) {
        WriteLog("host: unknown exception in " + where, LogKind::Exception);
    }
}

}  // namespace

// Routine ----------------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    // Self-assignment must not destroy the frame that is being kept. Emptying the source leaves
    // the frame with one owner, so it is destroyed once; erasing from routines_ relies on this
    // when later entries move down.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // A finished coroutine stays suspended at its end, so its frame has to be destroyed here just
    // like that of an unfinished one.
    if (handle_) handle_.destroy();
}

bool Routine::Step() {
    if (Done()) return false;
    handle_.resume();
    // The promise stored the exception when the coroutine body failed. Taking it out means it is
    // rethrown once; the coroutine is then at its end, so later calls return false at the top.
    if (std::exception_ptr failure = std::exchange(handle_.promise().failure, nullptr)) {
        std::rethrow_exception(failure);
    }
    return !handle_.done();
}

// clang 14 cannot lay out the function check's header before a free coroutine's split parts when
// coverage puts each part in its own section (the fuzz tree): this one goes without it.
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
Routine Routine::FromSteps(std::function<bool()> step) {
    // Nothing runs until the first Step, since the coroutine starts suspended. A step function
    // answering true, true, false is called three times, and Step returns the same three answers.
    while (step())
        co_yield NextFrame{};
}

// Component --------------------------------------------------------------------------------------

Component::Component() : alive_(std::make_shared<int>(0)) {}

Component::~Component() = default;

Engine* Component::OwnerEngine() const {
    // object_ is null until Attach sets it, so a component's constructor gets null here even in a
    // scene with an engine.
    return object_ ? object_->OwnerScene().OwnerEngine() : nullptr;
}

int32_t Component::StartRoutine(Routine routine) {
    // A count and not a flag, because a routine's step may itself start a routine: stepping_ then
    // goes 1, 2, 1, and stopped routines are not freed before the outer step is over.
    ++stepping_;
    bool running = false;
    try {
        running = routine.Step();
    } catch (...) {
        --stepping_;
        throw;
    }
    --stepping_;
    // The routine joins routines_ only after its first step, so one that ended or threw is never
    // listed, and StopAllRoutines called from that first step does not reach it. Ids begin at 1,
    // which leaves 0 free to mean ended.
    if (!running) return 0;
    int32_t id = nextRoutineId_++;
    routines_.push_back(Running{id, std::move(routine)});
    return id;
}

void Component::StopRoutine(int32_t id) {
    // Stopping only marks the entry. A routine may stop itself, and its frame cannot be destroyed
    // while its own code is running in it.
    for (Running& r : routines_) {
        if (r.id == id) r.stopped = true;
    }
    DropStoppedRoutines();
}

void Component::StopAllRoutines() {
    for (Running& r : routines_)
        r.stopped = true;
    DropStoppedRoutines();
}

int32_t Component::RunningRoutines() const {
    // Marked entries can linger until the current step returns, so the vector's size would count
    // too many.
    return static_cast<int32_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.stopped; }));
}

void Component::DropStoppedRoutines() {
    // A routine being stepped is destroyed only once its step has returned.
    if (stepping_ == 0) std::erase_if(routines_, [](const Running& r) { return r.stopped; });
}

void Component::StepRoutines() {
    // Routines started during this pass take their first later step in the next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        // An earlier routine of this pass may have stopped this one; its entry is still here but
        // must not run again.
        if (routines_[i].stopped) continue;
        // While this is raised, a stop made by the routine removes nothing from routines_, so
        // index i still points at the same entry afterwards.
        ++stepping_;
        bool running = false;
        try {
            running = routines_[i].routine.Step();
        } catch (...) {
            LogFailure(TypeNameOf(*this) + " routine");
        }
        --stepping_;
        // After an exception running is still false, so a failed routine is dropped just like one
        // that ended.
        if (!running) routines_[i].stopped = true;
    }
    DropStoppedRoutines();
}

// SceneObject ------------------------------------------------------------------------------------

SceneObject::SceneObject(Scene& scene, SceneObject* parent, std::string name)
    : scene_(&scene), parent_(parent), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The Hamilton product: a * b turns a vector by b first and then by a, so a parent's rotation goes
// on the left.
Quaternionf operator*(const Quaternionf& a, const Quaternionf& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3f Quaternionf::Rotate(const Vector3f& v) const {
    // Computes q * v * q⁻¹ with v as a quaternion of w 0. Inverse only negates x, y and z, which
    // holds for unit quaternions; with w = 2 and the rest 0 the result would come out four times
    // too long.
    const Quaternionf r = *this * Quaternionf{v.x, v.y, v.z, 0} * Inverse();
    return {r.x, r.y, r.z};
}

namespace {

Vector3f Scaled(const Vector3f& a, const Vector3f& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// A zero scale flattens the axis, so no local value could be recovered from it; 0 avoids an
// infinity or NaN.
float Unscale(float v, float s) {
    return s == 0 ? 0 : v / s;
}

// Multiplies the scales axis by axis from the given object up to its root, without regard to
// rotations in between.
Vector3f LossyScale(const SceneObject* o) {
    Vector3f s{1, 1, 1};
    for (; o; o = o->Parent()) s = Scaled(s, o->LocalScale());
    return s;
}

}  // namespace

Vector3f SceneObject::WorldPosition() const {
    if (!parent_) return localPosition_;
    // Scale first, then rotation, then the parent's position. Under an unrotated root at x 10 with
    // scale 2, local x 3 becomes 6 and then world x 16.
    const Vector3f turned = parent_->WorldRotation().Rotate(Scaled(LossyScale(parent_), localPosition_));
    const Vector3f base = parent_->WorldPosition();
    return {base.x + turned.x, base.y + turned.y, base.z + turned.z};
}

Quaternionf SceneObject::WorldRotation() const {
    return parent_ ? parent_->WorldRotation() * localRotation_ : localRotation_;
}

void SceneObject::SetWorldPosition(Vector3f position) {
    if (!parent_) {
        localPosition_ = position;
        return;
    }
    // Undoes WorldPosition in reverse order: subtract the parent's position, turn back, divide by
    // the scale. In the same example, world x 16 gives 6 and then local x 3. A change to one of
    // the two methods needs its mirror in the other.
    const Vector3f base = parent_->WorldPosition();
    const Vector3f back =
        parent_->WorldRotation().Inverse().Rotate({position.x - base.x, position.y - base.y, position.z - base.z});
    const Vector3f s = LossyScale(parent_);
    localPosition_ = {Unscale(back.x, s.x), Unscale(back.y, s.y), Unscale(back.z, s.z)};
}

void SceneObject::SetWorldRotation(Quaternionf rotation) {
    localRotation_ = parent_ ? parent_->WorldRotation().Inverse() * rotation : rotation;
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent) {
        if (parent->scene_ != scene_) throw HostError("the parent belongs to another scene");
        // Walking up from the new parent finds this object if the parent is the object itself or
        // lies below it. Such a move would cut the subtree off from the roots as a cycle.
        for (const SceneObject* p = parent; p; p = p->parent_) {
            if (p == this) throw HostError("an object cannot go under itself");
        }
    }
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto at = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == this; });
    if (at == from.end()) throw HostError("the object is not in its scene");
    // All checks are done before anything moves, so a HostError leaves the tree as it was. self
    // owns the object between the two lists. Both may be the same list: making root A of A, B, C a
    // root again gives B, C, A.
    std::unique_ptr<SceneObject> self = std::move(*at);
    from.erase(at);
    auto& to = parent ? parent->children_ : scene_->roots_;
    to.push_back(std::move(self));
    parent_ = parent;
}

SceneObject& SceneObject::AddChild(std::string name) {
    children_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*scene_, this, std::move(name))));
    return *children_.back();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    // An empty path answers this object itself, and so does the end of a path with a trailing
    // slash. The search never goes back: if the first "Panel" has no "Label", a second "Panel" is
    // not tried.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The component is fully linked in before Awake runs, so Awake can use Object() and find its
    // own component through GetComponent.
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_->Register(c);
    scene_->Call(c, "Awake", [&c] { c.Awake(); });
}

void SceneObject::DestroyComponents() {
    for (const auto& child : children_)
        child->DestroyComponents();
    for (const auto& c : components_) {
        Component& component = *c;
        // Routines stop before OnDestroy, so none is still running when it is called. The
        // components themselves are freed later, with their object.
        component.StopAllRoutines();
        scene_->Call(component, "OnDestroy", [&component] { component.OnDestroy(); });
        scene_->Unregister(component);
    }
}

// Scene ------------------------------------------------------------------------------------------

Scene::Scene(Engine* engine) : engine_(engine) {}

// With depth_ raised, no FinishStep here gets back to zero, so a Destroy called from OnDestroy
// merely queues. Objects are freed only after the components of every root have had their
// OnDestroy.
Scene::~Scene() {
    ++depth_;  // nothing is destroyed twice while the roots go
    for (const auto& root : roots_)
        root->DestroyComponents();
    roots_.clear();
}

SceneObject& Scene::CreateObject(std::string name) {
    roots_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, nullptr, std::move(name))));
    return *roots_.back();
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() == first) {
            if (slash == std::string_view::npos) return root.get();
            return root->FindChild(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::Destroy(SceneObject& object) {
    if (&object.OwnerScene() != this) throw HostError("the object belongs to another scene");
    if (depth_ > 0) {
        // Asking twice for the same object in one step queues it once.
        if (std::find(doomed_.begin(), doomed_.end(), &object) == doomed_.end()) doomed_.push_back(&object);
        return;
    }
    DestroyNow(object);
}

void Scene::DestroyNow(SceneObject& object) {
    // OnDestroy runs while the object is still in the tree; the erase afterwards frees it with its
    // whole subtree.
    object.DestroyComponents();
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto at =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
    if (at != siblings.end()) siblings.erase(at);
}

void Scene::ChangeScene() {
    // Collected first, because outside a step Destroy erases from roots_ at once, which would
    // break a loop over it.
    std::vector<SceneObject*> going;
    for (const auto& root : roots_) {
        if (!root->KeptAcrossScenes()) going.push_back(root.get());
    }
    for (SceneObject* object : going)
        Destroy(*object);
}

void Scene::Register(Component& component) {
    order_.push_back(&component);
}

void Scene::Unregister(Component& component) {
    // ForEach and RunPendingStarts hold indices into order_, and erasing would shift them; a null
    // keeps the places until depth_ is zero.
    std::replace(order_.begin(), order_.end(), &component, static_cast<Component*>(nullptr));
    if (depth_ == 0) std::erase(order_, nullptr);
}

void Scene::Call(Component& component, const char* entry, const std::function<void()>& call) {
    // An object destroyed from inside an entry goes once the outermost entry has returned.
    ++depth_;
    try {
        call();
    } catch (...) {
        LogFailure(TypeNameOf(component) + "." + entry);
    }
    FinishStep();
}

template <class F>
void Scene::ForEach(const char* entry, size_t count, F&& call) {
    // Held for the whole pass: each Call inside goes from 1 to 2 and back, so a queued object
    // waits until the last component has been called.
    ++depth_;
    count = std::min(count, order_.size());
    for (size_t i = 0; i < count; ++i) {
        Component* c = order_[i];
        if (!c) continue;
        Call(*c, entry, [&] { call(*c); });
    }
    FinishStep();
}

void Scene::FinishStep() {
    if (--depth_ > 0) return;
    // Taken out first because destroying runs OnDestroy through Call, whose own FinishStep reaches
    // zero again and handles whatever was queued meanwhile.
    std::vector<SceneObject*> doomed = std::move(doomed_);
    doomed_.clear();
    for (SceneObject* object : doomed) {
        // An object destroyed with its parent in the same step is gone already.
        bool present = false;
        std::vector<const SceneObject*> stack;
        for (const auto& r : roots_)
            stack.push_back(r.get());
        // Searches the live tree for the pointer without dereferencing it. If a parent and then
        // its child were queued, the child was freed with the parent, is not found here, and is
        // skipped.
        while (!stack.empty() && !present) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (o == object) present = true;
            for (const auto& c : o->children_)
                stack.push_back(c.get());
        }
        if (present) DestroyNow(*object);
    }
    std::erase(order_, nullptr);
}

void Scene::RunPendingStarts() {
    ++depth_;
    // A component attached by another's Start starts in this pass too.
    for (size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (!c || c->started_) continue;
        // Set before the call, so a Start that throws is logged and not tried again.
        c->started_ = true;
        Call(*c, "Start", [c] { c->Start(); });
    }
    FinishStep();
}

void Scene::FixedStep() {
    RunPendingStarts();
    ForEach("FixedUpdate", order_.size(), [](Component& c) { c.FixedUpdate(); });
}

void Scene::FrameStep() {
    RunPendingStarts();
    // Components attached during the frame step wait for the next frame, routines included.
    ++depth_;
    // Taken after the pending starts and shared by both passes, so a component attached in an
    // Update gets neither its Update nor its routines stepped in this frame.
    const size_t count = order_.size();
    ForEach("Update", count, [](Component& c) { c.Update(); });
    ForEach("routine", count, [](Component& c) { c.StepRoutines(); });
    FinishStep();
}

void Scene::LateStep() {
    // A component attached during the frame step has not started: its late step comes next frame.
    ForEach("LateUpdate", order_.size(), [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

void Scene::Pause(bool paused) {
    // Unlike LateStep, this does not look at started_, so a component can hear of a pause before
    // its Start; Focus and Quit work the same way.
    ForEach("OnApplicationPause", order_.size(), [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::Focus(bool focused) {
    ForEach("OnApplicationFocus", order_.size(), [focused](Component& c) { c.OnApplicationFocus(focused); });
}

bool Scene::SendMessage(std::string_view path, const std::string& method, const std::string& text) {
    SceneObject* object = Find(path);
    if (!object) return false;
    bool handled = false;
    // A handler may add components; only those there now hear the message.
    const int32_t count = object->ComponentCount();
    // OnMessage stands left of the ||, so later components hear the message even when an earlier
    // one has handled it.
    for (int32_t i = 0; i < count && i < object->ComponentCount(); ++i)
        handled = object->ComponentAt(i).OnMessage(method, text) || handled;
    return handled;
}

void Scene::Quit() {
    ForEach("OnApplicationQuit", order_.size(), [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace host
