/*
 * Passes paint, touch and key calls on to a list of surfaces, and lets a debug user draw measuring
 * rectangles over the first surface. Drawing walks the list forwards, so later surfaces land on
 * top; touch registration and keys walk it backwards, so those surfaces come first. A touch pass
 * merges the regions of all surfaces into one scratch list, sorts it by priority and offers it
 * from the top down until a surface takes the event. Each touch pass ends by feeding mouse input
 * to the measuring rectangles, which the next paint shows after the surfaces.
 */
#include "app/SurfaceManagerBase.h"

#include <algorithm>
#include <string>

#include "app/TouchNumbers.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "host/KeyCode.h"

namespace tfw::surface {

// The list holds plain pointers and nothing here deletes them, so a surface has to be removed
// before it is destroyed. Null is ignored, but a duplicate is kept: a surface added twice is drawn
// twice and gets each key twice.
void SurfaceManagerBase::AddSurface(SurfaceBase* surface) {
    if (surface != nullptr) surfaceList_.push_back(surface);
}

// Drops every entry for the surface, duplicates included, and does nothing if there is none.
// Adding or removing must not happen while one of the loops below walks the list, because that
// invalidates its iterators.
void SurfaceManagerBase::RemoveSurface(SurfaceBase* surface) {
    std::erase(surfaceList_, surface);
}

// ---- Paint ----------------------------------------------------------------------------------

void SurfaceManagerBase::ClearTouchComponent() {
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->ClearTouchComponent();
}

void SurfaceManagerBase::BeginTouchRegist(ui::Graphics* g) {
    // Done once, before the first surface starts registering, rather than once per surface.
    TouchOption::UnlockPool();
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->BeginTouchRegist(g);
}

void SurfaceManagerBase::EndTouchRegist(ui::Graphics* g) {
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->EndTouchRegist(g);
}

// A null g still reaches each surface's OnDraw; only the render reset and the overlay are skipped
// for it.
void SurfaceManagerBase::Draw(ui::Graphics* g) {
    {
        // Clears the shared current surface even when an OnDraw throws, so no later code sees a
        // surface that is no longer drawing.
        struct Reset {
            ~Reset() { currentSurface_ = nullptr; }
        } reset;
        for (SurfaceBase* s : surfaceList_) {
            // Each surface starts from reset render state, not from what the previous one left
            // behind.
            if (g != nullptr) g->ResetRender();
            currentSurface_ = s;
            s->OnDraw(g);
            currentSurface_ = nullptr;
        }
    }
    // Outside the block above, so the current surface is already null here and the overlay lies
    // over all surfaces.
    DrawOverlay(g);
}

// Shows the touch regions as a translucent fill with a red outline. Regions are in game units and
// the scale ratio is a percentage: at ratio 150 a region at x 11 on a surface at x 40 gives 16.5,
// cut to 16, and is drawn at 56.
void SurfaceManagerBase::DrawComponents(ui::Graphics* g) {
    if (g == nullptr) return;
    for (SurfaceBase* s : surfaceList_) {
        float r = s->GetScaleRatio() / 100.0f;
        for (int32_t i = s->GetComponentLength(); i-- > 0;) {
            const std::shared_ptr<TouchComponent> c = s->GetComponent(i);
            int32_t x = SaturatingAdd(s->GetX(), TruncToInt(r * static_cast<float>(c->x)));
            int32_t y = SaturatingAdd(s->GetY(), TruncToInt(r * static_cast<float>(c->y)));
            int32_t w = TruncToInt(r * static_cast<float>(c->width));
            int32_t h = TruncToInt(r * static_cast<float>(c->height));
            g->SetColor(0, 255, 255);
            g->SetRenderMode(ui::Graphics::OP_ADD, 32, 223);
            g->FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h));
            g->SetRenderMode(ui::Graphics::OP_REPL, 255, 0);
            g->SetColor(255, 0, 0);
            // The outline's far edge lies at x plus the width passed, so one less keeps it inside
            // the filled area.
            g->DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w) - 1,
                        static_cast<float>(h) - 1);
        }
    }
}

// ---- Update ---------------------------------------------------------------------------------

void SurfaceManagerBase::DoEvents() {
    // Most passes have no touch to dispatch: the idle surfaces' passes are then only what they
    // leave changed. The checked build runs the whole pass after that and checks it made nothing.
    bool idle = std::all_of(surfaceList_.begin(), surfaceList_.end(),
                            [](const SurfaceBase* s) { return s->DispatchIdle(); });
    // One busy surface is enough to need the full pass. The loop does not stop at the first
    // IdlePass that returns false, so the remaining surfaces still get theirs. An empty list
    // counts as idle.
    if (idle)
        for (SurfaceBase* s : surfaceList_)
            if (!s->IdlePass()) idle = false;
#ifdef NDEBUG
    if (idle) {
        OverlayInput();
        return;
    }
#endif
    // All surfaces begin before any region is counted, so the lists gathered below are those
    // DoBegin leaves.
    for (SurfaceBase* s : surfaceList_)
        s->DoBegin();
    // Every surface's regions in list order, each surface's in its sorted order; the scratch
    // list only grows.
    size_t count = 0;
    for (SurfaceBase* s : surfaceList_)
        count += static_cast<size_t>(s->GetComponentLength());
    // The vector may stay longer than this pass needs, so the loops below are bounded by filled
    // and never by its size.
    if (components_.size() < count) components_.resize(count);
    size_t filled = 0;
    for (SurfaceBase* s : surfaceList_) {
        for (int32_t i = 0; i < s->GetComponentLength(); ++i)
            components_[filled++] = Entry{s->GetComponent(i), s};
    }
    // Stable exchange sort, lowest priority first: neighbours swap only when the earlier one is
    // greater.
    for (size_t end = filled; end > 1; --end) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < end; ++i) {
            // The strict comparison keeps equal priorities in list order. Priorities 5, 1, 5
            // become 1, 5, 5 with the two fives in their old order, so the backward walk below
            // offers the later five first: the one from the surface drawn on top.
            if (components_[i].component->GetPriority() > components_[i + 1].component->GetPriority()) {
                std::swap(components_[i], components_[i + 1]);
                swapped = true;
            }
        }
        // A round without a swap means the list is sorted, so an already ordered list costs one
        // round.
        if (!swapped) break;
    }
    for (size_t i = filled; i-- > 0;) {
        const Entry& e = components_[i];
        // A region that names its own surface is dispatched there; the surface it was gathered
        // from is only the fallback.
        SurfaceBase* owner = e.component->surface_ != nullptr ? e.component->surface_ : e.surface;
        if (owner->DoEvent(e.component)) break;
    }
    // The scratch entries must not keep regions alive past the pass.
    for (size_t i = 0; i < filled; ++i)
        components_[i] = Entry{};
    // Runs for every surface even when the dispatch loop stopped early, so each DoBegin gets its
    // DoEnd, in reverse order.
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->DoEnd();
#ifndef NDEBUG
    if (idle)
        for (SurfaceBase* s : surfaceList_)
            if (!s->IdlePassLeft())
                throw InvalidOperationException(
                    String("SurfaceManagerBase: an idle surface's pass made events"));
#endif
    OverlayInput();
}

// ---- Keys -----------------------------------------------------------------------------------

void SurfaceManagerBase::OnKeyDown(int32_t key) {
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->OnKeyDown(key);
}

void SurfaceManagerBase::OnKeyDown(int32_t keyCode, const ui::KeyEvent& evt) {
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->OnKeyDown(keyCode, evt);
}

void SurfaceManagerBase::OnKeyUp(int32_t key) {
    for (size_t i = surfaceList_.size(); i-- > 0;)
        surfaceList_[i]->OnKeyUp(key);
}

// ---- Measuring overlay ----------------------------------------------------------------------

namespace {

struct Mouse {
    float x = 0, y = 0;                // game units of the first surface
    float clampedX = 0, clampedY = 0;  // the same, kept inside that surface
};

// Screen to game units, with y flipped because the engine counts mouse y from the bottom. With
// ratio 200, a surface at 100,0 and a screen 1080 high, the mouse at 300,880 becomes 100,100.
Mouse MouseIn(const host::Engine& engine, const SurfaceBase& s) {
    const host::InputState& input = engine.Input();
    float ratio = s.GetScaleRatio();
    Mouse m;
    m.x = (input.MouseX() - static_cast<float>(s.GetX())) * 100.0f / ratio;
    m.y = (static_cast<float>(engine.ScreenHeight()) - input.MouseY() - static_cast<float>(s.GetY())) *
          100.0f / ratio;
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow.
    m.clampedX = std::clamp(m.x, 0.0f, static_cast<float>(std::max(0, s.GetGameWidth())));
    m.clampedY = std::clamp(m.y, 0.0f, static_cast<float>(std::max(0, s.GetGameHeight())));
    return m;
}

bool ShiftHeld(const host::Engine& engine) {
    return engine.Input().KeyHeld(host::key::LeftShift) || engine.Input().KeyHeld(host::key::RightShift);
}

}  // namespace

// Returns left, top, width and height for two corners given in any order. The 0.1 lifts values
// just under a whole number before truncation: x from 3.95 to 10.2 gives left 4, right 10 and
// width 6. Width is taken between the truncated edges, so left plus width hits the right edge
// exactly.
std::array<int32_t, 4> SurfaceManagerBase::GetPaintRect(const PaintRect& points) {
    float minX = std::min(points[0][0], points[1][0]), maxX = std::max(points[0][0], points[1][0]);
    float minY = std::min(points[0][1], points[1][1]), maxY = std::max(points[0][1], points[1][1]);
    int32_t x = TruncToInt(minX + 0.1f), y = TruncToInt(minY + 0.1f);
    return {x, y, SaturatingAdd(TruncToInt(maxX + 0.1f), -int64_t{x}),
            SaturatingAdd(TruncToInt(maxY + 0.1f), -int64_t{y})};
}

// Corners run clockwise from top left, and OverlayInput relies on that numbering. They sit on the
// outline just outside the area: 10,20 sized 30 by 40 gives 9,19, then 40,19, then 40,60, then
// 9,60. The sums use 64 bits so that left plus width cannot overflow.
std::array<SurfaceManagerBase::Point, 4> SurfaceManagerBase::GetPaintHandlePoint(const PaintRect& points) {
    std::array<int32_t, 4> r = GetPaintRect(points);
    auto f = [](int64_t v) { return static_cast<float>(v); };
    int64_t x = r[0], y = r[1], right = int64_t{r[0]} + r[2], bottom = int64_t{r[1]} + r[3];
    return {Point{f(x - 1), f(y - 1)}, Point{f(right), f(y - 1)}, Point{f(right), f(bottom)},
            Point{f(x - 1), f(bottom)}};
}

bool SurfaceManagerBase::GetSelectPaintPoint(float x, float y, int32_t& rect, int32_t& handle) const {
    rect = -1;
    handle = -1;
    // A squared distance, so a corner can be grabbed from up to 6 game units away: offsets 3 and 5
    // give 34 and hit. The limit shrinks to the best match so far, and on a tie the later
    // rectangle or corner wins.
    float best = 36.0f;
    for (size_t i = 0; i < paintRects_.size(); ++i) {
        std::array<Point, 4> handles = GetPaintHandlePoint(paintRects_[i]);
        for (size_t j = 0; j < handles.size(); ++j) {
            float dx = handles[j][0] - x, dy = handles[j][1] - y;
            float d = dx * dx + dy * dy;
            if (d <= best) {
                best = d;
                rect = static_cast<int32_t>(i);
                handle = static_cast<int32_t>(j);
            }
        }
    }
    return rect >= 0;
}

// OverlayInput dereferences the engine and the first surface on the strength of this check, so
// both conditions must stay in it.
bool SurfaceManagerBase::OverlayActive() const {
    host::Engine* engine = host::Engine::Current();
    return Config::DEBUG && engine != nullptr && !surfaceList_.empty() && ShiftHeld(*engine);
}

void SurfaceManagerBase::OverlayInput() {
    if (!OverlayActive()) {
        // Releasing Shift ends a drag but keeps the rectangles, which go on being drawn.
        currentPaintRect_ = -1;
        return;
    }
    host::Engine& engine = *host::Engine::Current();
    const host::InputState& input = engine.Input();
    const Mouse m = MouseIn(engine, *surfaceList_.front());
    if (input.MouseButtonPressed(0)) {
        int32_t rect = -1, handle = -1;
        // The hit test takes the unclamped position, since the handles of a rectangle at the
        // surface's edge lie outside it.
        if (GetSelectPaintPoint(m.x, m.y, rect, handle)) {
            std::array<int32_t, 4> r = GetPaintRect(paintRects_[static_cast<size_t>(rect)]);
            auto left = static_cast<float>(r[0]), top = static_cast<float>(r[1]);
            auto right = static_cast<float>(int64_t{r[0]} + r[2]),
                 bottom = static_cast<float>(int64_t{r[1]} + r[3]);
            // The grabbed corner follows the mouse, the opposite one stays.
            bool diagonal = handle == 0 || handle == 2;
            // Rewrites the rectangle so that the grabbed corner is one of its two stored points:
            // corners 0 and 3 become point 0, corners 1 and 2 point 1. Grabbing corner 3 stores
            // left,bottom and right,top, and the drag then moves point 0. GetPaintRect sorts the
            // points again, so a corner may be pulled past its opposite.
            paintRects_[static_cast<size_t>(rect)] = diagonal
                                                         ? PaintRect{Point{left, top}, Point{right, bottom}}
                                                         : PaintRect{Point{left, bottom}, Point{right, top}};
            currentPaintRect_ = rect;
            currentPaintPoint_ = handle == 0 || handle == 3 ? 0 : 1;
        } else {
            // A new rectangle starts with both points at the mouse, and the drag pulls point 1
            // away.
            paintRects_.push_back(PaintRect{Point{m.clampedX, m.clampedY}, Point{m.clampedX, m.clampedY}});
            currentPaintRect_ = static_cast<int32_t>(paintRects_.size()) - 1;
            currentPaintPoint_ = 1;
        }
    } else if (input.MouseButtonPressed(1)) {
        if (!paintRects_.empty()) {
            // The rectangle being dragged goes first; with none, the newest one.
            size_t victim =
                currentPaintRect_ >= 0 ? static_cast<size_t>(currentPaintRect_) : paintRects_.size() - 1;
            paintRects_.erase(paintRects_.begin() + static_cast<std::ptrdiff_t>(victim));
        }
        // Erasing shifts the later indices, so the old one must not survive. A left button still
        // held then draws nothing until it is pressed again.
        currentPaintRect_ = -1;
    } else if (input.MouseButtonHeld(0) && currentPaintRect_ >= 0 &&
               static_cast<size_t>(currentPaintRect_) < paintRects_.size()) {
        paintRects_[static_cast<size_t>(currentPaintRect_)][static_cast<size_t>(currentPaintPoint_)] =
            Point{m.clampedX, m.clampedY};
    } else {
        currentPaintRect_ = -1;
    }
}

void SurfaceManagerBase::DrawOverlayLabels(ui::Graphics* g, const SurfaceBase& first,
                                           const std::array<int32_t, 4>& r) {
    // White on a half-dark box: "left,top" above the corner, "widthxheight" under the right edge.
    g->PushFont(6);
    const int32_t fh = g->GetFont().GetHeight();
    auto label = [g, fh](const String& text, int64_t x, int64_t y) {
        g->SetColor(0, 0, 0, 150);
        g->FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(g->StringWidth(text)),
                    static_cast<float>(fh));
        g->SetColor(255, 255, 255);
        g->DrawString(text, static_cast<float>(x), static_cast<float>(y),
                      ui::Graphics::ANCHOR_LEFT | ui::Graphics::ANCHOR_TOP);
    };
    const String position = String::FromUtf8(std::to_string(r[0]) + "," + std::to_string(r[1]));
    // Kept at or below the top edge: with a font height of 12, a rectangle at y 20 puts the label
    // at 7, while one at y 5 would give -8 and gets 0.
    label(position, r[0], std::max<int64_t>(0, int64_t{r[1]} - fh - 1));
    const String size = String::FromUtf8(std::to_string(r[2]) + "x" + std::to_string(r[3]));
    int64_t below = int64_t{r[1]} + r[3] + 1;
    // Near the bottom the label moves up, over the rectangle if need be, to stay within the
    // surface.
    below = std::min<int64_t>(below, int64_t{first.GetGameHeight()} - fh);
    label(size, int64_t{r[0]} + r[2] - g->StringWidth(size), below);
    g->PopFont();
}

void SurfaceManagerBase::DrawOverlay(ui::Graphics* g) {
    host::Engine* engine = host::Engine::Current();
    if (!Config::DEBUG || g == nullptr || engine == nullptr || surfaceList_.empty() || paintRects_.empty())
        return;
    const SurfaceBase& first = *surfaceList_.front();
    // From here to the matching reset at the end, coordinates are game units of the first surface,
    // the same units in which the rectangles are stored.
    g->SetRenderRect(first.GetX(), first.GetY(), first.GetWidth(), first.GetHeight());
    g->Scale(first.GetScaleRatio());
    g->UpdateWorldMatrix();
    const Mouse m = MouseIn(*engine, first);
    int32_t hoverRect = -1, hoverHandle = -1;
    GetSelectPaintPoint(m.x, m.y, hoverRect, hoverHandle);
    const bool shift = ShiftHeld(*engine);
    for (size_t i = 0; i < paintRects_.size(); ++i) {
        std::array<int32_t, 4> r = GetPaintRect(paintRects_[i]);
        g->SetColor(255, 0, 0);
        // One unit outside the measured area on each side, so the outline does not cover the
        // pixels being measured and its corners match the handle points.
        g->DrawRect(static_cast<float>(r[0]) - 1, static_cast<float>(r[1]) - 1, static_cast<float>(r[2]) + 1,
                    static_cast<float>(r[3]) + 1);
        // Handles show only while Shift is held, and not on the rectangle being dragged.
        if (static_cast<int32_t>(i) != currentPaintRect_ && shift) {
            std::array<Point, 4> handles = GetPaintHandlePoint(paintRects_[i]);
            for (size_t j = 0; j < handles.size(); ++j) {
                // Highlights the corner a press would grab, and none during a drag.
                bool hover = currentPaintRect_ == -1 && hoverRect == static_cast<int32_t>(i) &&
                             hoverHandle == static_cast<int32_t>(j);
                if (hover) {
                    g->SetColor(255, 255, 255);
                } else {
                    g->SetColor(255, 150, 255);
                }
                g->FillRect(handles[j][0] - 1, handles[j][1] - 1, 2, 2);
            }
        }
        DrawOverlayLabels(g, first, r);
    }
    // Undoes the scale and render rectangle set above, so they do not leak into whatever is drawn
    // next.
    g->Scale(100);
    g->UpdateWorldMatrix();
    g->ClearRenderRect();
}

}  // namespace tfw::surface
