/*
 * Registers touch regions while drawing code paints, answers lookups on them and converts screen
 * pixels to game units. Regions come from the pool componentBuffer_: BeginTouchRegist settles
 * which entries stay locked, and AddTouchComponent takes the first unlocked one and lists it in
 * components_, which the lookups here read. Drawing into an offscreen image outside the bracket
 * queues the region on that image instead, and the hooks installed at static initialisation bring
 * it back through AddTouchComponent. The touch lists and the event list are only searched here,
 * apart from locking the components that the touch points hold.
 */
#include "app/SurfaceBase.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/TouchNumbers.h"
#include "core/Exception.h"
#include "draw/DrawHooks.h"
#include "draw/Graphics.h"
#include "resources/Image.h"

namespace tfw::surface {

void SurfaceBase::TouchPoint::Init(int64_t k, float px, float py, std::shared_ptr<TouchComponent> c) {
    // The key is split back into id and value so that a region registered again by a later paint
    // can be found by those two.
    key = k;
    id = TouchComponent::GetId(k);
    value = TouchComponent::GetValue(k);
    x = px;
    y = py;
    dragBaseX = px;
    dragBaseY = py;
    component = std::move(c);
}

namespace {

int32_t TruncToInt(float v) {
    // The negated comparison also catches NaN, which fails every comparison. NaN, infinities and
    // magnitudes from 2.0e9 up give 0, so the cast stays within int32_t.
    if (!(std::fabs(v) < 2.0e9f)) return 0;
    return static_cast<int32_t>(v);
}

// The drawing engine hands the touch areas queued on images back through these.
const bool installTouchTasks_ = [] {
    graphics::DrawHooks::ReleaseTouchTask = [](TouchComponent& c) {
        // Takes back the two counts that AddTouchComponent raised when it queued the area.
        --c.hasCount;
        if (c.option) --c.option->hasCount;
    };
    graphics::DrawHooks::ReplayTouchTask = [](SurfaceBase& surface, const TouchComponent& c, float dx,
                                              float dy, float sx, float sy) {
        // An area whose key is already registered is skipped, so drawing the same image twice
        // lists it once.
        if (surface.ExistTouchComponent(c)) return;
        auto copy = std::make_shared<TouchComponent>(c);
        // Moves the area from image to target coordinates: with c.x 30, dx 100 and sx 10 the copy
        // lands at 120. The queued component keeps its own position for the next replay.
        copy->x = TruncToInt(dx + static_cast<float>(c.x) - sx);
        copy->y = TruncToInt(dy + static_cast<float>(c.y) - sy);
        surface.AddTouchComponent(std::move(copy));
    };
    return true;
}();

}  // namespace

SurfaceBase::SurfaceBase() = default;

SurfaceBase::~SurfaceBase() = default;

// ---- Registration ---------------------------------------------------------------------------

void SurfaceBase::BeginTouchRegist(ui::Graphics* /*g*/) {
    auto lock = [](TouchComponent* c) {
        if (c == nullptr) return;
        c->isLock = true;
        if (c->option) c->option->Lock = true;
    };
    // A component queued on an image stays as it is until the image lets go of it.
    for (const std::shared_ptr<TouchComponent>& c : componentBuffer_) {
        // Every pool entry is unlocked before the loops below lock the ones still in use; a
        // component missed there could be handed out again while a touch point refers to it.
        c->isLock = false;
        if (c->hasCount > 0) lock(c.get());
    }
    for (const std::shared_ptr<TouchComponent>& c : components_)
        lock(c.get());
    for (TouchPoint* p : startTouchList_)
        lock(p->component.get());
    for (TouchPoint* p : lastTouchList_)
        lock(p->component.get());
    registTouch_ = true;
}

void SurfaceBase::EndTouchRegist(ui::Graphics* /*g*/) {
    registTouch_ = false;
}

bool SurfaceBase::RegistTouch() const {
    if (registTouch_) return true;
    ui::Graphics* g = ui::Graphics::GetCurrent();
    return g != nullptr && !g->IsGUI();
}

std::shared_ptr<TouchComponent> SurfaceBase::AddTouchComponent(int32_t id, int32_t x, int32_t y,
                                                               int32_t width, int32_t height, int32_t value,
                                                               std::shared_ptr<TouchOption> option) {
    if (!RegistTouch()) return nullptr;
    std::shared_ptr<TouchComponent> c;
    // Takes the first unlocked entry; the pool grows only when all are locked.
    for (const std::shared_ptr<TouchComponent>& pooled : componentBuffer_) {
        if (!pooled->isLock) {
            c = pooled;
            break;
        }
    }
    if (!c) {
        c = std::make_shared<TouchComponent>();
        componentBuffer_.push_back(c);
    }
    c->Init();
    c->surface_ = this;
    c->id = id;
    c->x = x;
    c->y = y;
    c->width = width;
    c->height = height;
    c->value = value;
    c->option = std::move(option);
    // Locked until a later BeginTouchRegist, so the next registration in this paint takes another
    // entry. This holds even when CanRegistComponent keeps the component out of the list.
    c->isLock = true;
    AddTouchComponent(c);
    return c;
}

std::shared_ptr<TouchComponent> SurfaceBase::AddTouchComponent(std::shared_ptr<TouchComponent> c) {
    if (!RegistTouch()) return nullptr;
    if (!c) return c;
    // Outside the bracket, while drawing into an image: the area is in the image's pixels, so
    // it waits on the image and is registered wherever the image is drawn.
    ui::Graphics* g = ui::Graphics::GetCurrent();
    if (!registTouch_ && g != nullptr && !g->IsGUI() && g->GetRenderImage() != nullptr) {
        g->GetRenderImage()->touchTasks_.push_back(Image::TouchTask{this, c});
        ++c->hasCount;
        if (c->option) ++c->option->hasCount;
        return c;
    }
    if (CanRegistComponent()) components_.push_back(c);
    return c;
}

bool SurfaceBase::ExistTouchComponent(const TouchComponent& c) const {
    int64_t key = c.GetKey();
    for (const std::shared_ptr<TouchComponent>& r : components_) {
        if (r->GetKey() == key) return true;
    }
    return false;
}

// ---- Drawing --------------------------------------------------------------------------------

void SurfaceBase::OnDraw(ui::Graphics* g) {
    // The destructor also runs when Draw throws, so GameSize never reads a stale graphics_
    // afterwards.
    struct Reset {
        ui::Graphics*& graphics;
        ~Reset() { graphics = nullptr; }
    } reset{graphics_};
    graphics_ = g;
    Draw(g);
}

// ---- Lookups --------------------------------------------------------------------------------

std::shared_ptr<TouchComponent> SurfaceBase::GetComponent(int32_t index) const {
    if (index < 0 || index >= GetComponentLength())
        throw ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    return components_[static_cast<size_t>(index)];
}

std::shared_ptr<TouchComponent> SurfaceBase::GetComponent(int32_t id, int32_t value) const {
    for (const std::shared_ptr<TouchComponent>& c : components_) {
        if (c->id == id && c->value == value) return c;
    }
    return nullptr;
}

std::shared_ptr<TouchComponent> SurfaceBase::GetComponentId(int32_t id) const {
    for (const std::shared_ptr<TouchComponent>& c : components_) {
        if (c->id == id) return c;
    }
    return nullptr;
}

bool SurfaceBase::CheckTouch(int32_t id, int32_t value) const {
    return CheckTouchKey(lastTouchList_, TouchComponent::GetKey(id, value));
}

bool SurfaceBase::CheckFirstTouch(int32_t id, int32_t value) const {
    return CheckTouchKey(startTouchList_, TouchComponent::GetKey(id, value));
}

bool SurfaceBase::CheckFirstTouch(int32_t id) const {
    return CheckTouchId(startTouchList_, id);
}

int32_t SurfaceBase::SearchTouchKey(const TouchList& list, int64_t key) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->key == key) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t SurfaceBase::SearchTouchId(const TouchList& list, int32_t id) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

bool SurfaceBase::CheckHitPointRect(int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
    // The differences are taken in 64 bits, so coordinates far apart cannot overflow. With rx 10
    // and rw 5, x hits from 10 to 14; a width or height of zero or less never hits.
    return rx <= x && int64_t{x} - rx < rw && ry <= y && int64_t{y} - ry < rh;
}

TouchEvent* SurfaceBase::GetTouchEventId(int32_t id, int32_t type) const {
    // DoEnd removes an event from this list before delivering it, so a receiver finds only the
    // events after its own.
    for (TouchEvent* e : touchEvents_) {
        if (e->component && e->component->id == id && (type == -1 || e->type == type)) return e;
    }
    return nullptr;
}

TouchEvent* SurfaceBase::GetTouchEventKey(int64_t key, int32_t type) const {
    for (TouchEvent* e : touchEvents_) {
        if (e->component && e->component->GetKey() == key && (type == -1 || e->type == type)) return e;
    }
    return nullptr;
}

// ---- Geometry -------------------------------------------------------------------------------

SurfaceBase::LocalPoint SurfaceBase::Local(float sx, float sy) const {
    // With x_ 20 and a ratio of 150 percent, a screen x of 170 becomes (170 - 20) / 1.5 = 100.
    float r = scaleRatio_ / 100.0f;
    double lx = static_cast<double>(sx - static_cast<float>(x_)) / static_cast<double>(r);
    double ly = static_cast<double>(sy - static_cast<float>(y_)) / static_cast<double>(r);
    return {TruncToInt(lx), TruncToInt(ly)};
}

int32_t SurfaceBase::GameSize(int32_t pixels) const {
    // The integer product of the pixels and 100, then float arithmetic.
    auto scaled = static_cast<float>(int64_t{pixels} * 100);
    // The 0.01 keeps a quotient just below a whole number from losing a unit: 150 pixels at 150
    // percent give 100.01 and so 100.
    int32_t units = TruncToInt(scaled / scaleRatio_ + 0.01f);
    if (graphics_ != nullptr) {
        float scale = graphics_->GetScale();
        if (scale != scaleRatio_) {
            auto w = static_cast<float>(int64_t{units} * 100);
            // While drawing at another scale the size is converted again: 100 units at ratio 150
            // and scale 300 give 10000 / 200 = 50.
            return TruncToInt(w / (scale * 100.0f / scaleRatio_));
        }
    }
    return units;
}

}  // namespace tfw::surface
