#include "host/ImmediateGL.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "host/HostError.h"

namespace host {

namespace {
constexpr float kPixelNear = -1;
constexpr float kPixelFar = 100;

}  // namespace

ImmediateGL::ImmediateGL(RenderTarget* target) : raster_(target) {}

void ImmediateGL::SetRenderTarget(RenderTarget* target) {
    raster_.SetTarget(target);
    viewport_.reset();
    dirty_ = true;
}

void ImmediateGL::PushMatrix() {
    stack_.push_back({modelview_, projection_});
}

void ImmediateGL::PopMatrix() {
    if (stack_.empty()) throw HostError("PopMatrix without PushMatrix");
    modelview_ = stack_.back().modelview;
    projection_ = stack_.back().projection;
    dirty_ = true;
    stack_.pop_back();
}

void ImmediateGL::LoadIdentity() {
    modelview_ = Matrix4::Identity();
    dirty_ = true;
}

void ImmediateGL::LoadPixelMatrix() {
    const RenderTarget* t = Target();
    const float w = t ? static_cast<float>(t->Width()) : 1.0f;
    const float h = t ? static_cast<float>(t->Height()) : 1.0f;
    LoadPixelMatrix(0, w, 0, h);
}

void ImmediateGL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    projection_ = Matrix4::Ortho(left, right, bottom, top, kPixelNear, kPixelFar);
    modelview_ = Matrix4::Identity();
    dirty_ = true;
}

void ImmediateGL::LoadOrtho() {
    LoadPixelMatrix(0, 1, 0, 1);
}

void ImmediateGL::LoadProjectionMatrix(const Matrix4& projection) {
    projection_ = projection;
    dirty_ = true;
}

void ImmediateGL::LoadMatrix(const Matrix4& modelview) {
    modelview_ = modelview;
    dirty_ = true;
}

void ImmediateGL::MultMatrix(const Matrix4& matrix) {
    modelview_ = modelview_ * matrix;
    dirty_ = true;
}

void ImmediateGL::Viewport(const RectInt& rect) {
    viewport_ = rect;
    dirty_ = true;
}

RectInt ImmediateGL::CurrentViewport() const {
    if (viewport_) return *viewport_;
    const RenderTarget* t = Target();
    return t ? RectInt{0, 0, t->Width(), t->Height()} : RectInt{};
}

void ImmediateGL::SetPass(const PipelineState& state, const PassProperties& properties) {
    if (open_) throw HostError("SetPass inside Begin/End");
    raster_.SetPass(state, properties);
}

void ImmediateGL::Clear(bool clearDepth, bool clearColor, ColorF color, float depth) {
    RenderTarget* t = Target();
    if (!t) return;
    if (clearColor) {
        auto byte = [](float c) -> uint8_t {
            if (!(c > 0)) return 0;
            if (c >= 1) return 255;
            return static_cast<uint8_t>(static_cast<int32_t>(static_cast<double>(c) * 255.0 + 0.5));
        };
        t->Clear({byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
    }
    if (clearDepth) t->ClearDepth(std::isnan(depth) ? 1.0f : std::fmin(std::fmax(depth, 0.0f), 1.0f));
}

void ImmediateGL::ClearStencil(uint8_t value) {
    if (RenderTarget* t = Target()) t->ClearStencil(value);
}

void ImmediateGL::Begin(PrimitiveMode mode) {
    if (open_) throw HostError("Begin inside Begin/End");
    open_ = true;
    mode_ = mode;
    count_ = 0;
    made_ = 0;
    total_ = 0;
    pending_ = false;
}

void ImmediateGL::End() {
    if (!open_) throw HostError("End without Begin");
    FlushPending();
    open_ = false;
    count_ = 0;
}

void ImmediateGL::UpdateTransform() const {
    // Clip = projection * modelview, in double from the float matrices.
    double c[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(projection_.At(row, k)) * modelview_.At(k, col);
            c[row][col] = sum;
        }
    }
    affine_ = c[3][0] == 0 && c[3][1] == 0 && c[3][2] == 0 && c[3][3] == 1;
    // Window rows: x = vx + (cx + 1) w / 2; y (rows from the top) = H - vy - (cy + 1) h / 2;
    // depth = (cz + 1) / 2. Affine: folded into the rows; else applied after the divide.
    const RectInt vp = CurrentViewport();
    const double th = Target() ? Target()->Height() : 0;
    cachedWidth_ = Target() ? Target()->Width() : 0;
    cachedHeight_ = Target() ? Target()->Height() : 0;
    const double sx = 0.5 * vp.width, sy = -0.5 * vp.height;
    const double ox = vp.x + sx, oy = th - vp.y + sy;
    window_[0] = {sx, ox};
    window_[1] = {sy, oy};
    window_[2] = {0.5, 0.5};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            clip_[row][col] = c[row][col];
    if (affine_) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col)
                clip_[row][col] = c[row][col] * window_[row].scale;
            clip_[row][3] += window_[row].offset;
        }
    }
    axes_ = affine_ && clip_[0][1] == 0 && clip_[0][2] == 0 && clip_[1][0] == 0 && clip_[1][2] == 0 &&
            clip_[2][0] == 0 && clip_[2][1] == 0;
    dirty_ = false;
}

// Inlined into NextVertex: a call per vertex costs as much as a good part of the transform.
__attribute__((always_inline)) inline bool ImmediateGL::ToWindow(float x, float y, float z,
                                                                 WindowVertex& w) const {
    if (Stale()) UpdateTransform();
    return Transform(x, y, z, color_, u_, v_, w);
}

// ToWindow under the transform made last.
__attribute__((always_inline)) inline bool ImmediateGL::Transform(float x, float y, float z,
                                                                  const ColorF& color, float u, float v,
                                                                  WindowVertex& w) const {
    // Scalars, not an array: a vector load of freshly stored doubles would stall.
    const double* r0 = clip_[0];
    const double* r1 = clip_[1];
    const double* r2 = clip_[2];
    double cx, cy, cz;
    if (axes_) {
        // Each axis from its own coordinate (the pixel matrix, scales and moves): the terms
        // left out are zeros, which change at most a zero's sign, no pixel. Not for a
        // coordinate that is not finite, which makes them not numbers and drops the vertex.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
        cx = r0[0] * x + r0[3];
        cy = r1[1] * y + r1[3];
        cz = r2[2] * z + r2[3];
    } else {
        cx = r0[0] * x + r0[1] * y + r0[2] * z + r0[3];
        cy = r1[0] * x + r1[1] * y + r1[2] * z + r1[3];
        cz = r2[0] * x + r2[1] * y + r2[2] * z + r2[3];
    }
    if (!affine_) {
        const double* r3 = clip_[3];
        const double cw = r3[0] * x + r3[1] * y + r3[2] * z + r3[3];
        if (!(cw > 0) || !std::isfinite(cw)) return false;
        cx = cx / cw * window_[0].scale + window_[0].offset;
        cy = cy / cw * window_[1].scale + window_[1].offset;
        cz = cz / cw * window_[2].scale + window_[2].offset;
    }
    w.x = cx;
    w.y = cy;  // y is turned over once, on the way to rows stored top first
    w.z = cz >= 1 ? 1.0f : cz > 0 ? static_cast<float>(cz) : 0.0f;  // NaN goes to 0 and is dropped
    w.color = color;
    w.u = u;
    w.v = v;
    return std::isfinite(cx) && std::isfinite(cy) && !std::isnan(cz);
}

template <class... V>
bool ImmediateGL::Culled(const V&... v) const {
    if (!culling_) return false;
    return std::max({v.x...}) <= cullX0_ || std::min({v.x...}) >= cullX1_ || std::max({v.y...}) <= cullY0_ ||
           std::min({v.y...}) >= cullY1_;
}

void ImmediateGL::FlushPending() {
    if (pending_ && !Culled(pend_[0], pend_[1], pend_[2])) raster_.DrawTriangle(pend_[0], pend_[1], pend_[2]);
    pending_ = false;
}

void ImmediateGL::EmitTriangle(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c) {
    if (pending_) {
        // (p0, p1, p2) then (p0, p2, c): the two halves of the quad p0 p1 p2 c.
        const bool shares = pend_[0].x == a.x && pend_[0].y == a.y && pend_[2].x == b.x &&
                            pend_[2].y == b.y && pend_[0].z == a.z && pend_[2].z == b.z &&
                            pend_[0].color == a.color && pend_[2].color == b.color && pend_[0].u == a.u &&
                            pend_[0].v == a.v && pend_[2].u == b.u && pend_[2].v == b.v;
        if (shares) {
            if (!Culled(pend_[0], pend_[1], pend_[2], c)) raster_.DrawQuad({pend_[0], pend_[1], pend_[2], c});
            pending_ = false;
            return;
        }
        FlushPending();
    }
    pend_[0] = a, pend_[1] = b, pend_[2] = c;
    pending_ = true;
}

void ImmediateGL::NextVertex(float x, float y, float z) {
    if (!open_) throw HostError("Vertex outside Begin/End");
    ++total_;
    if (mode_ == PrimitiveMode::Quads) {
        // The commonest primitive first, on its own short way (the others in a call of their
        // own, so that this one keeps a small frame): the vertex kept as given, under the
        // transform in force, and the quad's window vertices made at its last.
        if (Stale()) {
            MakeGiven(count_);
            UpdateTransform();
        }
        given_[static_cast<size_t>(count_)] = {x, y, z, color_, u_, v_};
        if (++count_ < 4) return;
        count_ = 0;
        GivenQuad();
        return;
    }
    OtherVertex(x, y, z);
}

void ImmediateGL::MakeGiven(int end) {
    for (int k = made_; k < end; ++k) {
        const Given& g = given_[static_cast<size_t>(k)];
        vertOk_[k] = Transform(g.x, g.y, g.z, g.color, g.u, g.v, verts_[static_cast<size_t>(k)]);
    }
    made_ = end;
}

namespace {

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

}  // namespace

void ImmediateGL::GivenQuad() {
    FlushPending();
    const auto& g = given_;
    // An upright rectangle, each window axis from its own coordinate: corners 1 and 3 are made
    // of corner 0's and corner 2's coordinates, so only those two go through the transform
    // (what it gives corners 1 and 3, and whether they can be drawn, follows from theirs).
    if (made_ == 0 && axes_ && SameBits(g[0].z, g[1].z) && SameBits(g[0].z, g[2].z) &&
        SameBits(g[0].z, g[3].z)) {
        const bool row = SameBits(g[1].x, g[2].x) && SameBits(g[1].y, g[0].y) && SameBits(g[3].x, g[0].x) &&
                         SameBits(g[3].y, g[2].y);
        const bool column = SameBits(g[1].x, g[0].x) && SameBits(g[1].y, g[2].y) &&
                            SameBits(g[3].x, g[2].x) && SameBits(g[3].y, g[0].y);
        if (row || column) {
            // Of one colour, the rasteriser's solid rectangle takes it from two corners.
            if (raster_.TakesSolidRects() && SameBits(g[0].color, g[1].color) &&
                SameBits(g[0].color, g[2].color) && SameBits(g[0].color, g[3].color) && SolidGiven(row))
                return;
            WindowVertex& a = verts_[0];
            WindowVertex& c = verts_[2];
            if (!Transform(g[0].x, g[0].y, g[0].z, g[0].color, g[0].u, g[0].v, a) ||
                !Transform(g[2].x, g[2].y, g[2].z, g[2].color, g[2].u, g[2].v, c))
                return;
            auto corner = [&](WindowVertex& w, const Given& given, const WindowVertex& xFrom,
                              const WindowVertex& yFrom) {
                w.x = xFrom.x, w.y = yFrom.y, w.z = a.z;
                w.color = given.color, w.u = given.u, w.v = given.v;
            };
            corner(verts_[1], g[1], row ? c : a, row ? a : c);
            corner(verts_[3], g[3], row ? a : c, row ? c : a);
            raster_.DrawQuad(verts_);
            return;
        }
    }
    MakeGiven(4);
    made_ = 0;
    if (vertOk_[0] && vertOk_[1] && vertOk_[2] && vertOk_[3]) raster_.DrawQuad(verts_);
}

bool ImmediateGL::SolidGiven(bool row) {
    const auto& g = given_;
    // Locals: what the rectangle does not use of them is never stored.
    WindowVertex a, c;
    if (!Transform(g[0].x, g[0].y, g[0].z, g[0].color, g[0].u, g[0].v, a) ||
        !Transform(g[2].x, g[2].y, g[2].z, g[2].color, g[2].u, g[2].v, c))
        return true;  // dropped, as GivenQuad drops it
    return raster_.DrawSolidRect(a.x, a.y, c.x, c.y, a.z, g[0].color, row);
}

void ImmediateGL::OtherVertex(float x, float y, float z) {
    switch (mode_) {
        case PrimitiveMode::Triangles:
        case PrimitiveMode::Quads:  // above
        case PrimitiveMode::Lines: {
            // Straight into place: a copy of a fresh vertex stalls on its own stores.
            const auto k = static_cast<size_t>(count_);
            vertOk_[k] = ToWindow(x, y, z, verts_[k]);
            ++count_;
            if (mode_ == PrimitiveMode::Triangles && count_ == 3) {
                if (vertOk_[0] && vertOk_[1] && vertOk_[2]) EmitTriangle(verts_[0], verts_[1], verts_[2]);
                count_ = 0;
            } else if (mode_ == PrimitiveMode::Lines && count_ == 2) {
                if (vertOk_[0] && vertOk_[1]) raster_.DrawLine(verts_[0], verts_[1]);
                count_ = 0;
            }
            break;
        }
        case PrimitiveMode::TriangleStrip: {
            if (count_ < 2) {
                const auto k = static_cast<size_t>(count_);
                vertOk_[k] = ToWindow(x, y, z, verts_[k]);
                ++count_;
                break;
            }
            const bool ok = ToWindow(x, y, z, verts_[2]);
            if (vertOk_[0] && vertOk_[1] && ok) {
                // Every other triangle is turned round, so they all keep the strip's winding.
                if (total_ % 2 == 1) {
                    raster_.DrawTriangle(verts_[0], verts_[1], verts_[2]);
                } else {
                    raster_.DrawTriangle(verts_[1], verts_[0], verts_[2]);
                }
            }
            verts_[0] = verts_[1], vertOk_[0] = vertOk_[1];
            verts_[1] = verts_[2], vertOk_[1] = ok;
            break;
        }
        case PrimitiveMode::LineStrip: {
            const auto k = static_cast<size_t>(count_);
            vertOk_[k] = ToWindow(x, y, z, verts_[k]);
            if (count_ == 1 && vertOk_[0] && vertOk_[1]) raster_.DrawLine(verts_[0], verts_[1]);
            if (count_ == 1) verts_[0] = verts_[1], vertOk_[0] = vertOk_[1];
            count_ = 1;
            break;
        }
    }
}

void ImmediateGL::DrawIndexed(std::span<const Vec3> vertices, std::span<const Vec2> uv,
                              std::span<const ColorF> colours, std::span<const int32_t> indices) {
    Begin(PrimitiveMode::Triangles);
    // As a mesh's: attributes of another length than the positions are not used.
    const bool hasUV = uv.size() == vertices.size(), hasColours = colours.size() == vertices.size();
    // A pixel is drawn only where its centre lies inside a primitive (the vertices snap to a
    // fraction of a pixel): a box a pixel clear of the clip covers none.
    if (const RenderTarget* t = Target()) {
        RectInt clip{0, 0, t->Width(), t->Height()};
        if (raster_.Scissor()) clip = t->Clip(*raster_.Scissor());
        culling_ = true;
        cullX0_ = clip.x - 1.0, cullY0_ = clip.y - 1.0;
        cullX1_ = clip.x + clip.width + 1.0, cullY1_ = clip.y + clip.height + 1.0;
    }
    struct Done {
        ImmediateGL& gl;
        ~Done() { gl.culling_ = false; }
    } done{*this};
    // Each vertex once, when first used, as Vertex3 gives it under its colour and coordinate.
    constexpr uint8_t kNotYet = 0, kGood = 1, kBad = 2;
    indexed_.resize(vertices.size());
    indexedOk_.assign(vertices.size(), kNotYet);
    auto at = [&](int32_t index) -> const WindowVertex* {
        const auto i = static_cast<size_t>(index);
        if (i >= vertices.size()) {
            open_ = false;
            throw HostError("DrawIndexed: an index outside the vertices");
        }
        if (indexedOk_[i] == kNotYet) {
            color_ = hasColours ? colours[i] : ColorF::White();
            u_ = hasUV ? uv[i].x : 0.0f;
            v_ = hasUV ? uv[i].y : 0.0f;
            indexedOk_[i] = ToWindow(vertices[i].x, vertices[i].y, vertices[i].z, indexed_[i]) ? kGood : kBad;
        }
        return indexedOk_[i] == kGood ? &indexed_[i] : nullptr;
    };
    // Under an affine transform a triangle wholly beyond the clip's box is told from its
    // positions alone, as ToWindow works them out, and left out before its corners are made: it
    // draws no pixel, and a quad is drawn as its two triangles (a scissored repaint of a still
    // layer leaves out nearly all of them).
    const RenderTarget* target = Target();
    if (dirty_ || (target && (target->Width() != cachedWidth_ || target->Height() != cachedHeight_)))
        UpdateTransform();
    const bool early = culling_ && affine_;
    const double* r0 = clip_[0];
    const double* r1 = clip_[1];
    auto outside = [&](size_t k) {
        double x[3], y[3];
        for (size_t q = 0; q < 3; ++q) {
            const auto i = static_cast<size_t>(indices[k + q]);
            if (i >= vertices.size()) return false;  // at() throws for it
            const Vec3& p = vertices[i];
            if (axes_) {
                x[q] = r0[0] * p.x + r0[3];
                y[q] = r1[1] * p.y + r1[3];
            } else {
                x[q] = r0[0] * p.x + r0[1] * p.y + r0[2] * p.z + r0[3];
                y[q] = r1[0] * p.x + r1[1] * p.y + r1[2] * p.z + r1[3];
            }
        }
        return std::max({x[0], x[1], x[2]}) <= cullX0_ || std::min({x[0], x[1], x[2]}) >= cullX1_ ||
               std::max({y[0], y[1], y[2]}) <= cullY0_ || std::min({y[0], y[1], y[2]}) >= cullY1_;
    };
    const size_t whole = indices.size() / 3 * 3;
    for (size_t k = 0; k < whole; k += 3) {
        if (early && outside(k)) continue;
        const WindowVertex* a = at(indices[k]);
        const WindowVertex* b = at(indices[k + 1]);
        const WindowVertex* c = at(indices[k + 2]);
        if (a && b && c) EmitTriangle(*a, *b, *c);
    }
    for (size_t k = whole; k < indices.size(); ++k)
        at(indices[k]);  // an incomplete last triangle is dropped, its indices still checked
    End();
    // The current colour and texture coordinate end as the last index's, as vertex by vertex.
    color_ = hasColours && !indices.empty() ? colours[static_cast<size_t>(indices.back())] : ColorF::White();
    u_ = hasUV && !indices.empty() ? uv[static_cast<size_t>(indices.back())].x : 0.0f;
    v_ = hasUV && !indices.empty() ? uv[static_cast<size_t>(indices.back())].y : 0.0f;
}

}  // namespace host
