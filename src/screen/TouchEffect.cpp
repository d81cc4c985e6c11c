/*
 * Plays short touch feedback: `AddEffect` takes a free object from the pool, `Frame` moves it and
 * retires it when its time is over, and `Draw` paints it in additive mode, weaker with age. Button
 * effects carry their own image and rectangle; the other drawable kinds combine a growth row with
 * a content looked up in a table shared by all effects. Each pass reads the clock once, so its
 * effects share one time. Surfaces and button images are held as bare pointers and must outlive
 * the effects that use them.
 */
#include "screen/TouchEffect.h"

#include <exception>
#include <map>
#include <utility>

#include "app/SurfaceBase.h"
#include "app/TouchComponent.h"
#include "core/Config.h"
#include "core/JSystem.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "screen/GameForm.h"
#include "screen/ScreenGraphics.h"
#include "screen/SpritePainter.h"
#include "shell/AppData.h"

namespace game {

namespace {

std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}

// Map nodes stay in place, so a pointer handed out by `Content` survives the adding of other
// kinds. It ends with the clear in `ResetForTest`.
std::map<int32_t, TouchEffectContent>& Contents() {
    static std::map<int32_t, TouchEffectContent> contents;
    return contents;
}

std::function<int32_t()>& ZoomSource() {
    static std::function<int32_t()> zoom;
    return zoom;
}

// Sprite set `seb` of the common pack drawn with its image `image` at (x, y).
void DrawCommon(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t image, int32_t seb, int32_t frame) {
    // Until the common pack is loaded the picture is left out without an error.
    AppData* data = AppData::Peek();
    if (!data || !data->resCom_) return;
    ScreenPacks packs;
    packs.com = data->resCom_.get();
    GraphicsScreen screen(g);
    SpritePainter(packs).DrawSeb(screen, x, y, packs.Seb(packs.com, seb), packs.Image(packs.com, image), frame);
}

// The window arrow: {direction (2 left), x, y}; the common image: {x, y, image, set, frame}.
bool& BuiltInsInstalled() {
    // Kept outside the installer so that `ResetForTest` can lower it and have the next lookup
    // install the contents again.
    static bool done = false;
    return done;
}

void InstallBuiltInContents() {
    if (BuiltInsInstalled()) return;
    BuiltInsInstalled() = true;
    // The pointer form of any_cast gives null for an argument of another type instead of throwing.
    // The anchor functions test for that and for the length; the draw functions rely on it,
    // because `DrawContent` stops when there is no anchor.
    auto ints = [](const TouchEffect& e) { return std::any_cast<std::vector<int32_t>>(&e.arg_); };
    // For example {2, 30, 40} stands at (30, 40) and shows frame 0; a direction other than 2 shows
    // frame 1.
    Contents()[TouchEffect::ID_ARROW] = {
        [ints](TouchEffect& e) -> std::optional<std::array<float, 2>> {
            const auto* a = ints(e);
            if (!a || a->size() < 3) return std::nullopt;
            return std::array<float, 2>{static_cast<float>((*a)[1]), static_cast<float>((*a)[2])};
        },
        [ints](TouchEffect& e, tfw::ui::Graphics& g) {
            const auto& a = *ints(e);
            DrawCommon(g, a[1], a[2], 27, 1, a[0] == 2 ? 0 : 1);
        }};
    Contents()[TouchEffect::ID_COM_IMG] = {
        [ints](TouchEffect& e) -> std::optional<std::array<float, 2>> {
            const auto* a = ints(e);
            if (!a || a->size() < 5) return std::nullopt;
            return std::array<float, 2>{static_cast<float>((*a)[0]), static_cast<float>((*a)[1])};
        },
        [ints](TouchEffect& e, tfw::ui::Graphics& g) {
            const auto& a = *ints(e);
            DrawCommon(g, a[0], a[1], a[2], a[3], a[4]);
        }};
}

// Per kind: source ratio 0 and its step, destination ratio 0 and its step, growth at step 0 and
// per step, and whether it follows the map's zoom.
struct Growth {
    // In each row below the two ratios add up to 255 at every step, since the start values do and
    // the steps cancel out. For `human` at step 3 they are 83 and 172, with a growth of 2.9.
    int32_t src0, srcStep, dst0, dstStep;
    float scale0, scaleStep;
    bool zoomed;
};

// Kinds without a row give null, and then `ContentMatrix` reports false and `DrawContent` draws
// nothing. A new growing kind needs a row here as well as a content.
const Growth* GrowthOf(int32_t kind) {
    static const Growth human{128, -15, 127, 15, 2.0f, 0.3f, true};
    static const Growth chip{128, -15, 127, 15, 1.0f, 0.05f, true};
    static const Growth button{150, -15, 105, 15, 1.0f, 0.175f, false};
    static const Growth arrow{128, -15, 127, 15, 1.0f, 0.05f, true};
    static const Growth image{128, -15, 127, 15, 1.0f, 0.05f, false};
    switch (kind) {
        case TouchEffect::ID_HUMAN: return &human;
        case TouchEffect::ID_MAPCHIP: return &chip;
        case TouchEffect::ID_TM_BUTTON: return &button;
        case TouchEffect::ID_ARROW: return &arrow;
        case TouchEffect::ID_COM_IMG: return &image;
        default: return nullptr;
    }
}

// A speed that crossed zero in this step stops.
float StopAtSignChange(float before, float after) {
    // From 5 to 2 the new speed stands; from 5 to -1 it becomes 0, so braking ends in rest and not
    // in backward motion.
    if ((before >= 0 && after < 0) || (before < 0 && after >= 0)) return 0;
    return after;
}

}  // namespace

// The object may come from the pool, so what its last use left behind is overwritten here; a field
// added to the class needs its reset here too. Without a component the key is 0.
void TouchEffect::Init(tfw::surface::SurfaceBase* surface, int32_t kind, float x, float y,
                       const tfw::surface::TouchComponent* c, std::any arg, int64_t now) {
    surface_ = surface;
    id_ = kind;
    x_ = x;
    y_ = y;
    vx_ = vy_ = ax_ = ay_ = 0;
    // Both times start equal, so the first `Frame` measures its interval from the start of the
    // effect.
    time_ = lastFrameTime_ = now;
    key_ = c ? c->GetKey() : 0;
    arg_ = std::move(arg);
    camera_pos = {0, 0};
    live_ = true;
}

// A step lasts 50 ms, so an age of 130 ms is step 2. The lower limit covers a clock that went
// back, the upper one an effect drawn after its end but before `Frame` removes it.
int32_t TouchEffect::Step(int64_t now) const {
    int64_t n = (now - time_) / 50;
    if (n < 0) n = 0;
    if (n > 7) n = 7;
    return static_cast<int32_t>(n);
}

bool TouchEffect::Frame(int64_t now) {
    if (now - time_ >= kLifeMillis) return true;
    float dt = static_cast<float>(now - lastFrameTime_) / 1000.0f;
    // The position moves with the speed from before this frame's acceleration. Speeds are per
    // second: 100 over a 50 ms frame moves 5 units.
    x_ += dt * vx_;
    y_ += dt * vy_;
    vx_ = StopAtSignChange(vx_, vx_ + dt * ax_);
    vy_ = StopAtSignChange(vy_, vy_ + dt * ay_);
    lastFrameTime_ = now;
    return false;
}

bool TouchEffect::ContentMatrix(int64_t now, const std::array<float, 2>& anchor, tfw::ui::Matrix& out) const {
    const Growth* gr = GrowthOf(id_);
    if (!gr || !surface_) return false;
    const int32_t n = Step(now);
    const float s = surface_->GetScaleRatio() / 100.0f;
    const float X = static_cast<float>(surface_->GetX()), Y = static_cast<float>(surface_->GetY());
    const float k = gr->scale0 + gr->scaleStep * static_cast<float>(n);
    // The scaled anchor is cut to whole pixels before the surface position is added: ratio 150,
    // anchor 33 and X = 10 give 10 + 49 = 59.
    const float ax = X + static_cast<float>(static_cast<int32_t>(s * anchor[0]));
    const float ay = Y + static_cast<float>(static_cast<int32_t>(s * anchor[1]));
    // The order matters: first surface units become pixels, then the picture grows around the
    // anchor, which is already in pixels and so stays put, and last the map zoom acts around the
    // surface's corner.
    out.SetScale(s, s, 0, 0);
    out.PostTranslate(X, Y);
    out.PostScale(k, k, ax, ay);
    if (gr->zoomed) {
        const float z = static_cast<float>(TouchEffectManager::Zoom()) / 100.0f;
        out.PostScale(z, z, X, Y);
        // The shift vanishes at zoom 100; at zoom 50 it is 12 * s pixels to the right.
        out.PostTranslate((1 - z) * 24 * s, 0);
    }
    return true;
}

void TouchEffect::DrawContent(tfw::ui::Graphics& g, int64_t now) const {
    const Growth* gr = GrowthOf(id_);
    const TouchEffectContent* content = TouchEffectManager::Content(id_);
    if (!gr || !content || !content->anchor || !content->draw) return;
    const int32_t n = Step(now);
    const int32_t src = gr->src0 + gr->srcStep * n;
    // With the present rows the ratio is still at least 23 at step 7, so this matters only for a
    // row that fades faster.
    if (src < 1) return;
    auto& self = const_cast<TouchEffect&>(*this);  // a person effect keeps where the person was
    const auto anchor = content->anchor(self);
    if (!anchor) return;
    tfw::ui::Matrix m;
    // The result needs no check: the growth row was found above, and `Draw` has already tested the
    // surface.
    ContentMatrix(now, *anchor, m);
    // Drawn added and smoothed under the effect's matrix; the previous state comes back, also
    // when the picture fails.
    struct Restore {
        tfw::ui::Graphics& g;
        tfw::ui::Matrix matrix;
        bool filter;
        ~Restore() {
            g.SetRenderMode();
            g.SetMatrix(&matrix);
            g.LinearFilter(filter);
        }
    } restore{g, g.GetMatrix(), g.IsLinearFilter()};
    // The guard above took the old matrix and filter before anything changes here. The render mode
    // is not saved but set back to its default.
    g.SetRenderMode(tfw::ui::Graphics::OP_ADD, src, gr->dst0 + gr->dstStep * n);
    g.LinearFilter(true);
    g.SetMatrix(&m);
    content->draw(self, g);
}

void TouchEffect::Draw(tfw::ui::Graphics* g, int64_t now) const {
    if (!surface_ || !g) return;
    if (id_ != ID_BUTTON) {
        DrawContent(*g, now);
        return;
    }
    const ButtonArg* a = std::any_cast<ButtonArg>(&arg_);
    if (!a || !a->image) return;
    int32_t n = Step(now);
    // The same formula as `ButtonSrcRatio`, so the two must change together. At step 3 the ratios
    // are 106 and 149, again 255 in sum.
    int32_t src = 160 - 18 * n;
    if (src < 1) return;
    float s = surface_->GetScaleRatio() / 100.0f;
    float X = static_cast<float>(surface_->GetX());
    float Y = static_cast<float>(surface_->GetY());
    // The growth is one amount in pixels for width and height. At ratio 200 and step 4 it is 20,
    // and moving the corner back by half of it, 10, keeps the image centred.
    float grow = s * 2.5f * static_cast<float>(n);
    g->PushRenderMode(tfw::ui::Graphics::OP_ADD, src, 95 + 18 * n);
    g->DrawScaledImage(a->image, X + s * x_ - grow / 2, Y + s * y_ - grow / 2, s * a->rect[0] + grow,
                       s * a->rect[1] + grow, static_cast<int32_t>(a->rect[2] + 0.5f),
                       static_cast<int32_t>(a->rect[3] + 0.5f), static_cast<int32_t>(a->rect[4] + 0.5f),
                       static_cast<int32_t>(a->rect[5] + 0.5f));
    g->PopRenderMode();
}

void TouchEffectManager::SetContent(int32_t kind, TouchEffectContent content) {
    // Installing first lets a caller replace a built-in content; otherwise the later installation
    // would overwrite the caller's.
    InstallBuiltInContents();
    Contents()[kind] = std::move(content);
}

const TouchEffectContent* TouchEffectManager::Content(int32_t kind) {
    InstallBuiltInContents();
    auto it = Contents().find(kind);
    return it != Contents().end() ? &it->second : nullptr;
}

void TouchEffectManager::SetZoom(std::function<int32_t()> zoom) { ZoomSource() = std::move(zoom); }

int32_t TouchEffectManager::Zoom() {
    // A set source wins, then the scale of the game screen; without such a screen the zoom is 100,
    // which leaves the matrix unchanged.
    if (ZoomSource()) return ZoomSource()();
    AppData* data = AppData::Peek();
    auto* form = data ? dynamic_cast<GameForm*>(data->frmGame_.get()) : nullptr;
    return form ? form->Scale() : 100;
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
    // The first free object is reused, so a new one is made only when all are live. The pool holds
    // them through unique_ptr, which keeps the bare pointers in `effects` valid when the vector
    // grows.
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

// The effect must not be in the list yet, as duplicates are not looked for.
void TouchEffectManager::Add(TouchEffect* e) {
    if (!e) return;
    e->live_ = true;
    effects.push_back(e);
}

void TouchEffectManager::RemoveEffect(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= effects.size()) return;
    // Clearing the flag gives the object back to the pool, so a pointer kept from `AddEffect` may
    // later show a different effect. The erase keeps the drawing order of the others.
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
    // Going backwards, an erase shifts only entries that were already tested, so none is skipped.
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
        // Compares just the id part of the key, while `RemoveComponentKey` needs the whole key to
        // match.
        return e.surface_ == surface && tfw::surface::TouchComponent::GetId(e.key_) == componentId;
    });
}

void TouchEffectManager::RemoveComponentKey(const tfw::surface::SurfaceBase* surface, int64_t key) {
    RemoveIf([surface, key](const TouchEffect& e) { return e.surface_ == surface && e.key_ == key; });
}

void TouchEffectManager::Clear() {
    // Without clearing the flags the pool would take these objects for busy and never reuse them.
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
    // The list goes first because it points into the pool.
    effects.clear();
    effectsBuffer_.clear();
    Clock() = nullptr;
    Contents().clear();
    BuiltInsInstalled() = false;
    ZoomSource() = nullptr;
}

}  // namespace game
