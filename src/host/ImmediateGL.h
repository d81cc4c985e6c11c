#pragma once
// Immediate GL-style drawing, as the engine offers it to scripts: matrices, a viewport and
// primitives given vertex by vertex, drawn at once under the pass state set last.
//
// Coordinates: a vertex goes through the modelview, then the projection matrix, to clip
// space; x and y then map into the viewport, whose origin is the target's bottom-left
// corner (y up, GL style), so y is turned over once on the way into the target (stored top
// row first). Clip z -1..1 maps to window depth 0 (near) .. 1 (far), clamped.
//
// With the pixel matrix (LoadPixelMatrix) one unit is one pixel from the bottom-left corner,
// and depth = (1 - z) / 101: z = 1 is nearest, z = 0 is 1/101 and z = -100 is the far end,
// so a larger z is nearer. With the default depth test (LessEqual) a later draw at the same
// or a larger z covers an earlier one where depth is written.
//
// Misuse (Begin inside Begin, End or Vertex without Begin, PopMatrix on an empty stack)
// throws HostError.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/Color.h"
#include "host/Matrix4.h"
#include "host/Mesh.h"
#include "host/PipelineState.h"
#include "host/Rasterizer.h"
#include "host/Rect.h"
#include "host/RenderTarget.h"

namespace host {

enum class PrimitiveMode {
    Triangles,      // every 3 vertices
    TriangleStrip,  // each vertex after the second with the two before it
    Quads,          // every 4 vertices: triangles (0, 1, 2) and (0, 2, 3)
    Lines,          // every 2 vertices
    LineStrip       // each vertex after the first with the one before it
};

class ImmediateGL {
  public:
    explicit ImmediateGL(RenderTarget* target = nullptr);

    /// The target drawn into (not owned); the viewport goes back to the whole target.
    void SetRenderTarget(RenderTarget* target);
    RenderTarget* Target() const { return raster_.Target(); }

    // Matrices ------------------------------------------------------------------------------
    /// Saves both matrices; PopMatrix restores them.
    void PushMatrix();
    void PopMatrix();
    /// Modelview = identity.
    void LoadIdentity();
    /// Projection = pixels of the target, origin bottom-left: Ortho(0, width, 0, height,
    /// -1, 100); modelview = identity.
    void LoadPixelMatrix();
    /// The same over the given range: Ortho(left, right, bottom, top, -1, 100).
    void LoadPixelMatrix(float left, float right, float bottom, float top);
    /// Projection = Ortho(0, 1, 0, 1, -1, 100); modelview = identity.
    void LoadOrtho();
    void LoadProjectionMatrix(const Matrix4& projection);
    /// Modelview = matrix.
    void LoadMatrix(const Matrix4& modelview);
    /// Modelview = modelview * matrix (the matrix applies to vertices first).
    void MultMatrix(const Matrix4& matrix);
    const Matrix4& ModelView() const { return modelview_; }
    const Matrix4& Projection() const { return projection_; }
    /// The viewport in target pixels, origin bottom-left. Until set: the whole target.
    void Viewport(const RectInt& rect);
    RectInt CurrentViewport() const;

    // State ---------------------------------------------------------------------------------
    /// The pass of the following primitives (a material's pass). The texture must stay
    /// alive until the next SetPass. Not allowed inside Begin/End.
    void SetPass(const PipelineState& state, const PassProperties& properties = {});
    /// Clears the whole target's colour and/or depth (ignores the pass and the viewport).
    void Clear(bool clearDepth, bool clearColor, ColorF color, float depth = 1.0f);
    void ClearStencil(uint8_t value);

    // Primitives ----------------------------------------------------------------------------
    void Begin(PrimitiveMode mode);
    /// Draws what is left of the primitive (an incomplete last primitive is dropped).
    void End();
    /// Colour and texture coordinate of the following vertices (start: white, 0, 0).
    void Color(ColorF color) { color_ = color; }
    void TexCoord2(float u, float v) { u_ = u, v_ = v; }
    /// A vertex with the current colour and texture coordinate.
    void Vertex3(float x, float y, float z) {
        // A quad's first three vertices, under the transform made last, are only kept as given:
        // inline, since a call for each cost about as much as keeping it.
        if (open_ && mode_ == PrimitiveMode::Quads && count_ < 3 && !Stale()) {
            ++total_;
            given_[static_cast<size_t>(count_++)] = {x, y, z, color_, u_, v_};
            return;
        }
        NextVertex(x, y, z);
    }
    /// Indexed triangles, drawn as Begin(Triangles), a colour, a texture coordinate and a
    /// Vertex3 per index, then End() draw them (white and (0, 0) where `colours` or `uv` are
    /// empty). Each vertex goes to the window once, and primitives wholly outside the target
    /// and the scissor are not handed to the rasteriser, which would draw nothing of them.
    void DrawIndexed(std::span<const Vec3> vertices, std::span<const Vec2> uv, std::span<const ColorF> colours,
                     std::span<const int32_t> indices);

    /// The rasteriser underneath (tests switch its fast paths).
    Rasterizer& Raster() { return raster_; }

  private:
    struct Saved {
        Matrix4 modelview, projection;
    };
    /// False for a vertex that cannot be drawn (not finite, behind the eye).
    bool ToWindow(float x, float y, float z, WindowVertex& w) const;
    /// ToWindow of a vertex of the given colour and texture coordinate, under the transform
    /// made last (ToWindow remakes it first when Stale).
    bool Transform(float x, float y, float z, const ColorF& color, float u, float v, WindowVertex& w) const;
    /// Whether the transform is to be made again (a matrix, the viewport or the target changed).
    bool Stale() const {
        const RenderTarget* t = Target();
        return dirty_ || (t && (t->Width() != cachedWidth_ || t->Height() != cachedHeight_));
    }
    /// Vertex3 past its inline way.
    void NextVertex(float x, float y, float z);
    /// The quad's vertices given before `end` and not yet made window vertices, made so.
    __attribute__((noinline)) void MakeGiven(int end);
    /// The quad of the four vertices given.
    void GivenQuad();
    /// GivenQuad's upright rectangle of one colour under a pass that takes solid rectangles,
    /// out of line (the other quads keep a small frame); false where it is to be drawn as a quad.
    __attribute__((noinline)) bool SolidGiven(bool row);
    void UpdateTransform() const;
    void EmitTriangle(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c);
    /// Vertex3 in the modes other than Quads.
    __attribute__((noinline)) void OtherVertex(float x, float y, float z);
    void FlushPending();
    /// True while culling, when no pixel centre of the clip lies within the vertices' box.
    template <class... V>
    bool Culled(const V&... v) const;

    Rasterizer raster_;
    Matrix4 modelview_, projection_;
    std::vector<Saved> stack_;
    std::optional<RectInt> viewport_;
    // projection * modelview, remade when either (or the viewport) changes; when affine,
    // with the viewport folded in, giving window coordinates at once.
    struct Axis {
        double scale, offset;
    };
    mutable double clip_[4][4] = {};
    mutable Axis window_[3] = {};
    mutable int32_t cachedWidth_ = 0, cachedHeight_ = 0;  // the target's size they were made for
    mutable bool affine_ = true;
    mutable bool axes_ = false;  // affine, each window axis from its own coordinate alone
    mutable bool dirty_ = true;

    bool open_ = false;
    PrimitiveMode mode_ = PrimitiveMode::Triangles;
    ColorF color_ = ColorF::White();
    float u_ = 0, v_ = 0;
    // Vertices of the primitive being given; a bad vertex (not finite, behind the eye)
    // drops the primitives it is part of.
    std::array<WindowVertex, 4> verts_;
    bool vertOk_[4] = {};  // verts_[2] is the strip's newest vertex
    // A quad's vertices as given (Quads), the first made_ of them already in verts_ (the
    // transform changed after them).
    struct Given {
        float x, y, z;
        ColorF color;
        float u, v;
    };
    std::array<Given, 4> given_;
    int made_ = 0;
    int count_ = 0;
    int64_t total_ = 0;
    // One triangle held back, so that two triangles forming a rectangle draw as one quad.
    bool pending_ = false;
    WindowVertex pend_[3];
    // DrawIndexed's window vertices, and the clip it culls against (off elsewhere).
    std::vector<WindowVertex> indexed_;
    std::vector<uint8_t> indexedOk_;
    bool culling_ = false;
    double cullX0_ = 0, cullY0_ = 0, cullX1_ = 0, cullY1_ = 0;
};

}  // namespace host
