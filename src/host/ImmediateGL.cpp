#include "host/ImmediateGL.h"

#include <cmath>

#include "host/HostError.h"

namespace host {

namespace {
constexpr float kPixelNear = -1;
constexpr float kPixelFar = 100;

// M v in double, v = (x, y, z, w).
void Apply(const Matrix4& m, const double (&v)[4], double (&out)[4]) {
    for (int row = 0; row < 4; ++row) {
        double s = 0;
        for (int k = 0; k < 4; ++k)
            s += static_cast<double>(m.At(row, k)) * v[k];
        out[row] = s;
    }
}
}  // namespace

ImmediateGL::ImmediateGL(RenderTarget* target) : raster_(target) {}

void ImmediateGL::SetRenderTarget(RenderTarget* target) {
    raster_.SetTarget(target);
    viewport_.reset();
}

void ImmediateGL::PushMatrix() {
    stack_.push_back({modelview_, projection_});
}

void ImmediateGL::PopMatrix() {
    if (stack_.empty()) throw HostError("PopMatrix without PushMatrix");
    modelview_ = stack_.back().modelview;
    projection_ = stack_.back().projection;
    stack_.pop_back();
}

void ImmediateGL::LoadIdentity() {
    modelview_ = Matrix4::Identity();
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
}

void ImmediateGL::LoadOrtho() {
    LoadPixelMatrix(0, 1, 0, 1);
}

void ImmediateGL::LoadProjectionMatrix(const Matrix4& projection) {
    projection_ = projection;
}

void ImmediateGL::LoadMatrix(const Matrix4& modelview) {
    modelview_ = modelview;
}

void ImmediateGL::MultMatrix(const Matrix4& matrix) {
    modelview_ = modelview_ * matrix;
}

void ImmediateGL::Viewport(const RectInt& rect) {
    viewport_ = rect;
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
    total_ = 0;
    pending_ = false;
}

void ImmediateGL::End() {
    if (!open_) throw HostError("End without Begin");
    FlushPending();
    open_ = false;
    count_ = 0;
}

WindowVertex ImmediateGL::ToWindow(float x, float y, float z, bool& ok) const {
    const double v[4] = {x, y, z, 1};
    double eye[4], clip[4];
    Apply(modelview_, v, eye);
    Apply(projection_, eye, clip);
    WindowVertex w;
    ok = clip[3] > 0 && std::isfinite(clip[3]);
    if (!ok) return w;
    const RectInt vp = CurrentViewport();
    const double th = Target() ? Target()->Height() : 0;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    w.x = vp.x + (nx + 1) * 0.5 * vp.width;
    const double yUp = vp.y + (ny + 1) * 0.5 * vp.height;
    w.y = th - yUp;  // the one turn from y up to rows stored top first
    const double depth = (nz + 1) * 0.5;
    w.z = std::isnan(depth) ? 1.0f : static_cast<float>(std::fmin(std::fmax(depth, 0.0), 1.0));
    ok = std::isfinite(w.x) && std::isfinite(w.y);
    w.color = color_;
    w.u = u_;
    w.v = v_;
    return w;
}

void ImmediateGL::FlushPending() {
    if (pending_) raster_.DrawTriangle(pend_[0], pend_[1], pend_[2]);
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
            raster_.DrawQuad({pend_[0], pend_[1], pend_[2], c});
            pending_ = false;
            return;
        }
        FlushPending();
    }
    pend_[0] = a, pend_[1] = b, pend_[2] = c;
    pending_ = true;
}

void ImmediateGL::Vertex3(float x, float y, float z) {
    if (!open_) throw HostError("Vertex outside Begin/End");
    bool ok = false;
    const WindowVertex w = ToWindow(x, y, z, ok);
    ++total_;
    switch (mode_) {
        case PrimitiveMode::Triangles:
            verts_[count_] = w, vertOk_[count_] = ok, ++count_;
            if (count_ == 3) {
                if (vertOk_[0] && vertOk_[1] && vertOk_[2]) EmitTriangle(verts_[0], verts_[1], verts_[2]);
                count_ = 0;
            }
            break;
        case PrimitiveMode::Quads:
            verts_[count_] = w, vertOk_[count_] = ok, ++count_;
            if (count_ == 4) {
                FlushPending();
                if (vertOk_[0] && vertOk_[1] && vertOk_[2] && vertOk_[3])
                    raster_.DrawQuad({verts_[0], verts_[1], verts_[2], verts_[3]});
                count_ = 0;
            }
            break;
        case PrimitiveMode::TriangleStrip:
            if (count_ < 2) {
                verts_[count_] = w, vertOk_[count_] = ok, ++count_;
                break;
            }
            if (vertOk_[0] && vertOk_[1] && ok) {
                // Every other triangle is turned round, so they all keep the strip's winding.
                if (total_ % 2 == 1) {
                    raster_.DrawTriangle(verts_[0], verts_[1], w);
                } else {
                    raster_.DrawTriangle(verts_[1], verts_[0], w);
                }
            }
            verts_[0] = verts_[1], vertOk_[0] = vertOk_[1];
            verts_[1] = w, vertOk_[1] = ok;
            break;
        case PrimitiveMode::Lines:
            verts_[count_] = w, vertOk_[count_] = ok, ++count_;
            if (count_ == 2) {
                if (vertOk_[0] && vertOk_[1]) raster_.DrawLine(verts_[0], verts_[1]);
                count_ = 0;
            }
            break;
        case PrimitiveMode::LineStrip:
            if (count_ == 1 && vertOk_[0] && ok) raster_.DrawLine(verts_[0], w);
            verts_[0] = w, vertOk_[0] = ok, count_ = 1;
            break;
    }
}

}  // namespace host
