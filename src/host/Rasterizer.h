#pragma once
// The software rasteriser under ImmediateGL and ImmediateGui: triangles, quads and lines in
// target pixels, shaded by one PipelineState into one RenderTarget.
//
// Exact and repeatable on every machine. Vertex positions snap to 1/256 pixel; coverage is
// decided by integer edge functions at pixel centres (pixel (i, j) has its centre at
// (i + 0.5, j + 0.5)) with a top-left fill rule, so triangles that share an edge cover each
// pixel along it once, and an axis-aligned rectangle from (x0, y0) to (x1, y1) covers the
// pixels whose centres lie in [x0, x1) x [y0, y1). Colours and texture coordinates are
// interpolated exactly (integer arithmetic, rounded down to 1/256 of a colour step or of a
// texel); depth is interpolated in double and stored as float. Quads that are axis-aligned
// rectangles with affine attributes take a faster path with the same bytes as the triangles.
//
// Window depth is 0 (near) .. 1 (far); values outside are clamped, nothing is clipped by
// depth. Positions beyond +-2^20 pixels are clipped away before snapping.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/Color.h"
#include "host/PipelineState.h"
#include "host/Rect.h"
#include "host/RenderTarget.h"

namespace host {

/// A vertex in target pixels.
struct WindowVertex {
    double x = 0, y = 0;  // origin at the target's top-left corner, y down
    float z = 0;          // window depth, 0 near .. 1 far
    ColorF color = ColorF::White();
    float u = 0, v = 0;  // texture coordinates (Texture.h), v = 0 at the texture's bottom
};

/// An upright rectangle in target pixels: u runs from u0 at the left edge to u1 at the right,
/// v from vTop at the top edge to vBottom at the bottom, one colour and one depth throughout.
struct WindowRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    float z = 0;
    ColorF color = ColorF::White();
    float u0 = 0, u1 = 0, vTop = 0, vBottom = 0;
};

class Rasterizer {
  public:
    Rasterizer();
    explicit Rasterizer(RenderTarget* target);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    /// The target drawn into (not owned); null draws nothing.
    void SetTarget(RenderTarget* target) { target_ = target; }
    RenderTarget* Target() const { return target_; }
    /// Restricts drawing to a rectangle of the target (top-left origin); nullopt: the whole
    /// target.
    void SetScissor(std::optional<RectInt> scissor) { scissor_ = scissor; }
    std::optional<RectInt> Scissor() const { return scissor_; }

    /// The state and material properties of the following draws. The texture must stay
    /// alive until the next SetPass.
    void SetPass(const PipelineState& state, const PassProperties& properties = {});
    const PipelineState& State() const { return state_; }
    /// Another main texture under the pass set last, as SetPass with that pass and the
    /// properties it had but for the texture (a sprite after a sprite of another picture).
    void SetMainTexture(const Texture* texture);
    /// Counts the SetPass calls: a caller that finds the count as it left it set the pass last.
    uint64_t PassCount() const { return passCount_; }

    void DrawTriangle(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c);
    /// Triangles (0, 1, 2) and (0, 2, 3).
    void DrawQuad(const std::array<WindowVertex, 4>& quad);
    /// DrawQuad of the rectangle's corners (left, top), (right, top), (right, bottom), (left,
    /// bottom): the same pixels, with less set-up for the sprites that most rectangles are.
    void DrawRect(const WindowRect& rect);
    /// DrawQuad of an upright rectangle of one colour and one depth throughout, corner 0 at
    /// (x0, y0) and corner 2 at (x2, y2), corner 1 at (x2, y0) when `row` (on corner 0's row),
    /// else at (x0, y2): true when drawn so (the same pixels, with no corner made or shape
    /// checked again), false with nothing done where the pass needs DrawQuad's corners (it
    /// samples a texture, may be drawn again, or the fast paths are off: !TakesSolidRects()).
    bool DrawSolidRect(double x0, double y0, double x2, double y2, float z, ColorF color, bool row);
    bool TakesSolidRects() const { return solidRects_; }
    /// A one-pixel line: along its major axis every pixel whose centre lies between the two
    /// ends is drawn once, the start included and the end excluded.
    void DrawLine(const WindowVertex& a, const WindowVertex& b);

    /// Off: every quad goes through the triangle path and every span through the general
    /// fragment loop (tests compare the two), and a large quad that replaces what it covers is
    /// drawn whole even when drawn again with the same inputs (otherwise only where its target
    /// was written since, as its colour log tells: RenderTarget::TrackColour).
    void SetFastPathsEnabled(bool enabled);
    /// Quads drawn again only where their target was written since (the rest kept).
    int64_t QuadsDrawnAgain() const;

    /// On: every rasteriser of the process drops its triangles, quads and lines before any
    /// work, as with a null target; everything above the pixels still runs. Long played runs
    /// turn it on between the frames they look at.
    static void SetDiscardAll(bool on) { discardAll_.store(on, std::memory_order_relaxed); }
    static bool DiscardAll() { return discardAll_.load(std::memory_order_relaxed); }

    struct Impl;

  private:
    RenderTarget* target_ = nullptr;
    std::optional<RectInt> scissor_;
    PipelineState state_;
    PassProperties properties_;
    uint64_t passCount_ = 0;
    bool fastPaths_ = true;
    bool writesColour_ = true;    // the pass may change colour
    bool mayRepeat_ = true;       // and replaces it: a large quad may be drawn again in part
    bool solidRects_ = false;     // DrawSolidRect draws (remade with the three above)
    void KeepSolidRects();
    std::unique_ptr<Impl> impl_;  // per-pass tables and scratch rows
    static inline std::atomic<bool> discardAll_{false};
};

}  // namespace host
