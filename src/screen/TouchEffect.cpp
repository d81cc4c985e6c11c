#include "screen/TouchEffect.h"

#include <exception>
#include <utility>

#include "app/SurfaceBase.h"
#include "app/TouchComponent.h"
#include "core/Config.h"
#include "core/JSystem.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "resources/Image.h"

namespace game {

namespace {

std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}

// A speed that crossed zero in this step stops.
float StopAtSignChange(float before, float after) {
    if ((before >= 0 && after < 0) || (before < 0 && after >= 0)) return 0;
    return after;
}

}  // namespace

void TouchEffect::Init(tfw::surface::SurfaceBase* surface, int32_t kind, float x, float y,
                       const tfw::surface::TouchComponent* c, std::any arg, int64_t now) {
    surface_ = surface;
    id_ = kind;
    x_ = x;
    y_ = y;
    vx_ = vy_ = ax_ = ay_ = 0;
    time_ = lastFrameTime_ = now;
    key_ = c ? c->GetKey() : 0;
    arg_ = std::move(arg);
    camera_pos = {0, 0};
    live_ = true;
}

int32_t TouchEffect::Step(int64_t now) const {
    int64_t n = (now - time_) / 50;
    if (n < 0) n = 0;
    if (n > 7) n = 7;
    return static_cast<int32_t>(n);
}

bool TouchEffect::Frame(int64_t now) {
    if (now - time_ >= kLifeMillis) return true;
    float dt = static_cast<float>(now - lastFrameTime_) / 1000.0f;
    x_ += dt * vx_;
    y_ += dt * vy_;
    vx_ = StopAtSignChange(vx_, vx_ + dt * ax_);
    vy_ = StopAtSignChange(vy_, vy_ + dt * ay_);
    lastFrameTime_ = now;
    return false;
}

void TouchEffect::Draw(tfw::ui::Graphics* g, int64_t now) const {
    if (!surface_ || !g) return;
    if (id_ != ID_BUTTON) return;  // the other kinds draw through the store's and fight's painters
    const ButtonArg* a = std::any_cast<ButtonArg>(&arg_);
    if (!a || !a->image) return;
    int32_t n = Step(now);
    int32_t src = 160 - 18 * n;
    if (src < 1) return;
    float s = surface_->GetScaleRatio() / 100.0f;
    float X = static_cast<float>(surface_->GetX());
    float Y = static_cast<float>(surface_->GetY());
    float grow = s * 2.5f * static_cast<float>(n);
    g->PushRenderMode(tfw::ui::Graphics::OP_ADD, src, 95 + 18 * n);
    g->DrawScaledImage(a->image, X + s * x_ - grow / 2, Y + s * y_ - grow / 2, s * a->rect[0] + grow,
                       s * a->rect[1] + grow, static_cast<int32_t>(a->rect[2] + 0.5f),
                       static_cast<int32_t>(a->rect[3] + 0.5f), static_cast<int32_t>(a->rect[4] + 0.5f),
                       static_cast<int32_t>(a->rect[5] + 0.5f));
    g->PopRenderMode();
}

TouchEffectManager* TouchEffectManager::GetInstance() {
    static TouchEffectManager instance;
    return &instance;
}

void TouchEffectManager::SetClock(std::function<int64_t()> now) { Clock() = std::move(now); }

int64_t TouchEffectManager::Now() { return Clock() ? Clock()() : tfw::JSystem::CurrentTimeMillis(); }

TouchEffect* TouchEffectManager::AddEffect(tfw::surface::SurfaceBase* surface, int32_t kind, float x, float y,
                                           const tfw::surface::TouchComponent* c, std::any arg) {
    TouchEffect* e = nullptr;
    for (auto& pooled : effectsBuffer_) {
        if (!pooled->live_) {
            e = pooled.get();
            break;
        }
    }
    if (!e) {
        effectsBuffer_.push_back(std::make_unique<TouchEffect>());
        e = effectsBuffer_.back().get();
    }
    e->Init(surface, kind, x, y, c, std::move(arg), Now());
    Add(e);
    return e;
}

void TouchEffectManager::Add(TouchEffect* e) {
    if (!e) return;
    e->live_ = true;
    effects.push_back(e);
}

void TouchEffectManager::RemoveEffect(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= effects.size()) return;
    effects[static_cast<size_t>(index)]->live_ = false;
    effects.erase(effects.begin() + index);
}

void TouchEffectManager::RemoveEffect(TouchEffect* e) {
    for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i] == e) {
            RemoveEffect(static_cast<int32_t>(i));
            return;
        }
    }
}

void TouchEffectManager::RemoveIf(const std::function<bool(const TouchEffect&)>& match) {
    for (size_t i = effects.size(); i-- > 0;) {
        if (match(*effects[i])) RemoveEffect(static_cast<int32_t>(i));
    }
}

void TouchEffectManager::RemoveId(int32_t kind) {
    RemoveIf([kind](const TouchEffect& e) { return e.id_ == kind; });
}

void TouchEffectManager::RemoveSurface(const tfw::surface::SurfaceBase* surface) {
    RemoveIf([surface](const TouchEffect& e) { return e.surface_ == surface; });
}

void TouchEffectManager::RemoveComponentId(const tfw::surface::SurfaceBase* surface, int32_t componentId) {
    RemoveIf([surface, componentId](const TouchEffect& e) {
        return e.surface_ == surface && tfw::surface::TouchComponent::GetId(e.key_) == componentId;
    });
}

void TouchEffectManager::RemoveComponentKey(const tfw::surface::SurfaceBase* surface, int64_t key) {
    RemoveIf([surface, key](const TouchEffect& e) { return e.surface_ == surface && e.key_ == key; });
}

void TouchEffectManager::Clear() {
    for (TouchEffect* e : effects) e->live_ = false;
    effects.clear();
}

void TouchEffectManager::Draw(tfw::ui::Graphics* g) {
    int64_t now = Now();
    for (TouchEffect* e : effects) {
        try {
            e->Draw(g, now);
        } catch (...) {
            if (tfw::Config::PRINT) tfw::Log::Info(tfw::String("TouchEffect"), std::current_exception());
        }
    }
}

void TouchEffectManager::Frame() {
    int64_t now = Now();
    for (size_t i = effects.size(); i-- > 0;) {
        if (effects[i]->Frame(now)) RemoveEffect(static_cast<int32_t>(i));
    }
}

void TouchEffectManager::ResetForTest() {
    effects.clear();
    effectsBuffer_.clear();
    Clock() = nullptr;
}

}  // namespace game
