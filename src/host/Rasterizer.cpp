#include "host/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/RasterSpans.h"
#include "host/Texture.h"

namespace host {

namespace {

using namespace raster;

constexpr int64_t kSub = 256;   // sub-pixel steps per pixel
constexpr int64_t kHalf = 128;  // a pixel centre, in sub-pixel steps
constexpr double kGuard = 1048576.0;
// Quads this large are remembered to be drawn again only where needed, up to this many places.
constexpr int64_t kRepeatArea = 128 * 128;
constexpr size_t kRepeatRects = 16;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return q;
}

// The two above by kSub, as shifts (the compiler kept them as divisions).
static_assert(kSub == 256);
int64_t FloorSub(int64_t a) {
    return a >> 8;  // arithmetic: towards minus infinity
}

int64_t CeilSub(int64_t a) {
    return -(-a >> 8);
}

Int128 FloorDiv128(Int128 a, Int128 b) {  // b > 0
    Int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

// To the nearest integer, ties to even, for |x| < 2^51: the same on every IEEE machine in the
// default rounding mode, and inline.
int64_t RoundNearest(double x) {
    constexpr double kMagic = 6755399441055744.0;  // 1.5 * 2^52
    return static_cast<int64_t>((x + kMagic) - kMagic);
}

// Colour channels in 1/256 of a colour step (0..65280); texture coordinates in 1/256 texel.
__attribute__((always_inline)) inline int64_t ColorFixed(float c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 65280;
    return RoundNearest(static_cast<double>(c) * 65280.0);
}

// The fragment of a vertex colour alone: Fragment's rounding of each channel's ColorFixed
// (whose 0..65280 needs no clamp), without the call; with SSE2 the four channels at once, as
// ColorFixed computes each (clamped to 0..1, NaN to 0, times 65280 in double, rounded to the
// nearest, ties to even).
__attribute__((always_inline)) inline Color32 ColorBytes(const ColorF& c) {
#if defined(__SSE2__)
    __m128 v = _mm_loadu_ps(&c.r);
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));  // max gives 0 for a NaN
    const __m128d scale = _mm_set1_pd(65280.0), magic = _mm_set1_pd(6755399441055744.0);
    auto rounded = [&](__m128 two) {
        return _mm_sub_pd(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(two), scale), magic), magic);
    };
    const __m128d lo = rounded(v), hi = rounded(_mm_movehl_ps(v, v));
    __m128i fixed = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
    fixed = _mm_srli_epi32(_mm_add_epi32(fixed, _mm_set1_epi32(128)), 8);
    fixed = _mm_packus_epi16(_mm_packs_epi32(fixed, fixed), fixed);
    const auto bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(fixed));
    return {static_cast<uint8_t>(bytes), static_cast<uint8_t>(bytes >> 8), static_cast<uint8_t>(bytes >> 16),
            static_cast<uint8_t>(bytes >> 24)};
#else
    auto byte = [](float channel) { return static_cast<uint8_t>((ColorFixed(channel) + 128) >> 8); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
#endif
}

int64_t UvFixed(float t, int32_t size) {
    if (std::isnan(t)) return 0;
    return RoundNearest(std::clamp(static_cast<double>(t), -64.0, 64.0) * size * 256.0);
}

struct FixedVertex {
    int64_t x, y;
    float z;
    int64_t a[kAttrCount];
};

bool SameZ(float a, float b) {
    return a == b;
}

// The guard-band clip of a polygon, each intersection computed from the edge's two ends in
// one canonical order, so that two triangles sharing an edge get the same new vertices.
bool Before(const WindowVertex& p, const WindowVertex& q) {
    return p.x < q.x || (p.x == q.x && p.y < q.y);
}

WindowVertex Lerp(const WindowVertex& p, const WindowVertex& q, double t) {
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    auto mixf = [&](float a, float b) { return static_cast<float>(mix(a, b)); };
    WindowVertex r;
    r.x = mix(p.x, q.x);
    r.y = mix(p.y, q.y);
    r.z = mixf(p.z, q.z);
    r.color = {mixf(p.color.r, q.color.r), mixf(p.color.g, q.color.g), mixf(p.color.b, q.color.b),
               mixf(p.color.a, q.color.a)};
    r.u = mixf(p.u, q.u);
    r.v = mixf(p.v, q.v);
    return r;
}

// Plane k: 0 x >= -G, 1 x <= G, 2 y >= -G, 3 y <= G. Distance inside is >= 0.
double PlaneDistance(const WindowVertex& p, int k) {
    switch (k) {
        case 0:
            return p.x + kGuard;
        case 1:
            return kGuard - p.x;
        case 2:
            return p.y + kGuard;
        default:
            return kGuard - p.y;
    }
}

WindowVertex Intersect(const WindowVertex& p, const WindowVertex& q, int k) {
    const WindowVertex& a = Before(p, q) ? p : q;
    const WindowVertex& b = Before(p, q) ? q : p;
    const double da = PlaneDistance(a, k), db = PlaneDistance(b, k);
    return Lerp(a, b, da / (da - db));
}

int ClipPolygon(WindowVertex* poly, int n, WindowVertex* scratch) {
    for (int k = 0; k < 4; ++k) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const WindowVertex& p = poly[i];
            const WindowVertex& q = poly[(i + 1) % n];
            const bool pin = PlaneDistance(p, k) >= 0, qin = PlaneDistance(q, k) >= 0;
            if (pin) scratch[m++] = p;
            if (pin != qin) scratch[m++] = Intersect(p, q, k);
        }
        std::copy(scratch, scratch + m, poly);
        n = m;
        if (n < 3) return 0;
    }
    return n;
}

bool InsideGuard(const WindowVertex& p) {
    return std::abs(p.x) <= kGuard && std::abs(p.y) <= kGuard;
}

bool Finite(const WindowVertex& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && !std::isnan(p.z);
}

}  // namespace

struct Rasterizer::Impl {
    SpanShader shader;

    // Per draw: what the attributes are and where coverage may go.
    int32_t texW = 1, texH = 1;
    int32_t clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;

    ColorF lastColor{0, 0, 0, 0};
    int64_t lastFixed[4] = {0, 0, 0, 0};
    // SpriteRect's colour bytes of the last colour (sprites after sprites share their tint).
    ColorF spriteColor{0, 0, 0, 0};
    Color32 spriteBytes{0, 0, 0, 0};
    // Begin's clip of the last scissor in a target of the last size.
    RectInt clipScissor{0, 0, 0, 0}, clipOfScissor{0, 0, 0, 0};
    int32_t clipWidth = -1, clipHeight = -1;

    Color32 SpriteBytes(const ColorF& c) {
        if (!(c == spriteColor)) {
            spriteColor = c;
            spriteBytes = ColorBytes(c);
        }
#ifndef NDEBUG
        if (ColorBytes(c) != spriteBytes) {
            std::fprintf(stderr, "rasteriser: kept colour bytes differ from the colour's\n");
            std::abort();
        }
#endif
        return spriteBytes;
    }

    RectInt ClipOf(const RenderTarget& t, const RectInt& scissor) {
        if (!(scissor == clipScissor && t.Width() == clipWidth && t.Height() == clipHeight)) {
            clipScissor = scissor;
            clipWidth = t.Width(), clipHeight = t.Height();
            clipOfScissor = t.Clip(scissor);
        }
#ifndef NDEBUG
        if (!(t.Clip(scissor) == clipOfScissor)) {
            std::fprintf(stderr, "rasteriser: kept scissor clip differs from the target's\n");
            std::abort();
        }
#endif
        return clipOfScissor;
    }
    // SolidRect's fragment for solidColor under the pass bound (SetPass forgets it).
    bool solidValid = false;
    ColorF solidColor;
    Color32 solidFrag;

    FixedVertex Fix(const WindowVertex& w) {
        FixedVertex f;
        Fix(w, f);
        return f;
    }

    // In place: a returned copy of a fresh vertex would be read before its stores land.
    void Fix(const WindowVertex& w, FixedVertex& f) {
        f.x = RoundNearest(w.x * kSub);
        f.y = RoundNearest(w.y * kSub);
        f.z = std::clamp(w.z, 0.0f, 1.0f) + 0.0f;  // and no negative zero
        const uint32_t used = shader.UsedAttributes();
        const bool colour = used & (1u << kAttrR), uv = used & (1u << kAttrU);
        if (colour && !(w.color == lastColor)) {
            // Vertices of one primitive mostly share their colour.
            lastColor = w.color;
            lastFixed[0] = ColorFixed(w.color.r);
            lastFixed[1] = ColorFixed(w.color.g);
            lastFixed[2] = ColorFixed(w.color.b);
            lastFixed[3] = ColorFixed(w.color.a);
        }
        f.a[kAttrR] = colour ? lastFixed[0] : 0;
        f.a[kAttrG] = colour ? lastFixed[1] : 0;
        f.a[kAttrB] = colour ? lastFixed[2] : 0;
        f.a[kAttrA] = colour ? lastFixed[3] : 0;
        f.a[kAttrU] = uv ? UvFixed(w.u, texW) : 0;
        f.a[kAttrV] = uv ? UvFixed(w.v, texH) : 0;
    }

    // The target and clip of a draw; Begin for a rectangle that samples no texture, inline.
    __attribute__((always_inline)) bool BeginSolid(Rasterizer& r) {
        RenderTarget* t = r.target_;
        if (!t || t->Width() == 0 || t->Height() == 0) return false;
        RectInt c{0, 0, t->Width(), t->Height()};
        if (r.scissor_) c = ClipOf(*t, *r.scissor_);
        if (c.width <= 0 || c.height <= 0) return false;
        clipX0 = c.x, clipY0 = c.y, clipX1 = c.x + c.width, clipY1 = c.y + c.height;
        shader.BindTarget(t);
        return true;
    }

    bool Begin(Rasterizer& r) {
        if (!BeginSolid(r)) return false;
        const Texture* tex = r.properties_.mainTexture;
        texW = tex ? std::max(tex->Width(), 1) : 1;
        texH = tex ? std::max(tex->Height(), 1) : 1;
        return true;
    }

    // Counts a draw's colour writes in its target: the box of its vertices (and a pixel round
    // it), inside the clip.
    template <class... V>
    void NoteWrite(const Rasterizer& r, const V&... v) const {
        if (r.writesColour_ && r.target_->ColourTracked()) r.target_->NoteColour(Box(v...));
    }
    template <class... V>
    RectInt Box(const V&... v) const {
        // Pixels whose centres a primitive covers lie within its vertices' box; NaNs are left
        // out (such a primitive draws nothing).
        double x0 = clipX1, y0 = clipY1, x1 = clipX0, y1 = clipY0;
        ((x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y)),
         ...);
        return BoxInClip(x0, y0, x1, y1);
    }
    RectInt BoxInClip(double x0, double y0, double x1, double y1) const;

    // A large quad that replaces what it covers whatever the pixels held, drawn with the same
    // inputs as before into a target whose colour log tells where it was written since: the
    // picture already holds the quad elsewhere (the game screen's copy of its map layer).
    struct RepeatQuad {
        bool valid = false;
        RenderTarget::ColourStamp after;    // the target after the draw
        RenderTarget::ColourStamp texture;  // the sampled texels then (target 0: none)
        FilterMode filter = FilterMode::Point;
        WrapMode wrap = WrapMode::Clamp;
        std::array<WindowVertex, 4> quad;
        PipelineState state;
        PassProperties properties;
        std::optional<RectInt> scissor;
    };
    std::array<RepeatQuad, 4> repeats;
    size_t nextRepeat = 0;
    int64_t drawnAgain = 0;
    std::vector<RectInt> written, texels;
    /// The pixels of the quad that may sample the texels of a rectangle of its texture (top-left
    /// origin), inside the clip; false when the quad is not one this can tell for.
    bool Sampling(const std::array<WindowVertex, 4>& q, const Texture& texture, const RectInt& texels,
                  RectInt& pixels) const;
    /// The slot for this quad when it may be repeated (its own, or one to take), else null.
    RepeatQuad* Repeatable(const Rasterizer& r, const std::array<WindowVertex, 4>& quad);
    /// True when the quad was drawn only where its target was written since the slot's draw.
    bool DrawAgain(Rasterizer& r, RepeatQuad& slot, const std::array<WindowVertex, 4>& quad);
    void Remember(const Rasterizer& r, RepeatQuad& slot, const std::array<WindowVertex, 4>& quad) const;
    void QuadNow(Rasterizer& r, const std::array<WindowVertex, 4>& quad);
    /// DrawQuad for a pass that may be repeated.
    void RepeatableQuad(Rasterizer& r, const std::array<WindowVertex, 4>& quad);

    void Triangle(const FixedVertex& a, const FixedVertex& b, const FixedVertex& c, CullMode cull);
    bool Rect(const FixedVertex (&q)[4], CullMode cull);
    bool SolidRect(const std::array<WindowVertex, 4>& q, CullMode cull);
    /// The tail of both solid ways: the snapped corners' pixels filled in one colour at one depth.
    void FillSnapped(int64_t x0, int64_t y0, int64_t x2, int64_t y2, float z, const ColorF& color);
    /// SolidRect of DrawSolidRect's corners; false (nothing drawn) beyond the guard band.
    bool SolidCorners(double ax, double ay, double cx, double cy, float z, const ColorF& color, bool row,
                      CullMode cull);
    /// Quad of DrawSolidRect's corners.
    void SolidQuad(Rasterizer& r, double x0, double y0, double x2, double y2, float z, const ColorF& color,
                   bool row);
    /// DrawQuad past the solid rectangle.
    void Quad(Rasterizer& r, const std::array<WindowVertex, 4>& quad);
    /// Quad's way for an upright rectangle of texels, its corners snapped once each; false
    /// (nothing drawn) where it takes another way.
    bool SpriteRect(const WindowRect& rect, CullMode cull);
    void Line(const FixedVertex& a, const FixedVertex& b);
};

Rasterizer::Rasterizer() : impl_(std::make_unique<Impl>()) {
    impl_->shader.BindPass(state_, properties_);
    KeepSolidRects();
}

Rasterizer::Rasterizer(RenderTarget* target) : Rasterizer() {
    target_ = target;
}

Rasterizer::~Rasterizer() = default;

void Rasterizer::SetFastPathsEnabled(bool enabled) {
    fastPaths_ = enabled;
    mayRepeat_ = enabled && !state_.blend.enabled && writesColour_;
    impl_->shader.SetFastSpans(enabled);
    KeepSolidRects();
}

void Rasterizer::KeepSolidRects() {
    solidRects_ = fastPaths_ && !mayRepeat_ && !impl_->shader.SamplesTexture();
}

int64_t Rasterizer::QuadsDrawnAgain() const {
    return impl_->drawnAgain;
}

void Rasterizer::SetPass(const PipelineState& state, const PassProperties& properties) {
    ++passCount_;
    state_ = state;
    properties_ = properties;
    impl_->shader.BindPass(state_, properties_);
    impl_->solidValid = false;
    // A blend of zero source and the whole destination (a stencil-only figure) keeps the colour.
    constexpr BlendEquation keep{BlendOp::Add, BlendFactor::Zero, BlendFactor::One};
    writesColour_ = state.colorMask != 0 &&
                    !(state.blend.enabled && state.blend.color == keep && state.blend.alpha == keep);
    mayRepeat_ = fastPaths_ && !state.blend.enabled && writesColour_;
    KeepSolidRects();
}

void Rasterizer::SetMainTexture(const Texture* texture) {
    properties_.mainTexture = texture;
    impl_->shader.BindTexture(texture);
    impl_->solidValid = false;
    KeepSolidRects();
}

// ---- triangles ------------------------------------------------------------------------------

void Rasterizer::Impl::Triangle(const FixedVertex& a, const FixedVertex& b, const FixedVertex& c,
                                CullMode cull) {
    const FixedVertex* v[3] = {&a, &b, &c};
    int64_t area = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[1]->y - v[0]->y) * (v[2]->x - v[0]->x);
    if (area == 0) return;
    // Positive here is clockwise on the stored target, counter-clockwise with y up: a front face.
    const bool front = area > 0;
    if ((cull == CullMode::Back && front) || (cull == CullMode::Front && !front)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }

    // Edge k runs from vertex k+1 to vertex k+2; its function weighs vertex k.
    struct Edge {
        int64_t dx, dy, ax, ay, bias;
    } e[3];
    for (int k = 0; k < 3; ++k) {
        const FixedVertex& p = *v[(k + 1) % 3];
        const FixedVertex& q = *v[(k + 2) % 3];
        e[k].dx = q.x - p.x;
        e[k].dy = q.y - p.y;
        e[k].ax = p.x;
        e[k].ay = p.y;
        // Top edge (horizontal, interior below) or left edge (going up): its pixels are ours.
        const bool topLeft = e[k].dy < 0 || (e[k].dy == 0 && e[k].dx > 0);
        e[k].bias = topLeft ? 0 : -1;
    }

    const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const int64_t col0 = std::max<int64_t>(CeilSub(minX - kHalf), clipX0);
    const int64_t col1 = std::min<int64_t>(FloorSub(maxX - kHalf) + 1, clipX1);
    const int64_t row0 = std::max<int64_t>(CeilSub(minY - kHalf), clipY0);
    const int64_t row1 = std::min<int64_t>(FloorSub(maxY - kHalf) + 1, clipY1);
    if (col0 >= col1 || row0 >= row1) return;

    SpanSetup s;
    s.denominator = area;
    const uint32_t used = shader.UsedAttributes();
    for (int t = 0; t < kAttrCount; ++t) {
        const int64_t a0 = v[0]->a[t], a1 = v[1]->a[t], a2 = v[2]->a[t];
        s.constant[t] = !(used & (1u << t)) || (a0 == a1 && a1 == a2);
        s.value[t] = a0;
        s.step[t] = -kSub * (Int128{e[0].dy} * a0 + Int128{e[1].dy} * a1 + Int128{e[2].dy} * a2);
    }
    const bool flatZ = SameZ(v[0]->z, v[1]->z) && SameZ(v[1]->z, v[2]->z);
    s.constantDepth = v[0]->z;

    for (int64_t row = row0; row < row1; ++row) {
        const int64_t py = row * kSub + kHalf;
        int64_t lo = col0, hi = col1;
        int64_t cr[3];
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            cr[k] = e[k].dx * (py - e[k].ay) - e[k].dy * (kHalf - e[k].ax);
            const int64_t cb = cr[k] + e[k].bias;
            if (e[k].dy > 0) {
                hi = std::min(hi, FloorDiv(cb, kSub * e[k].dy) + 1);
            } else if (e[k].dy < 0) {
                lo = std::max(lo, CeilDiv(-cb, -kSub * e[k].dy));
            } else if (cb < 0) {
                empty = true;
            }
        }
        if (empty || lo >= hi) continue;
        // Edge functions at the span's first pixel: the weights of the three vertices.
        int64_t w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = cr[k] - kSub * e[k].dy * lo;
        for (int t = 0; t < kAttrCount; ++t) {
            if (s.constant[t]) continue;
            s.start[t] = Int128{w[0]} * v[0]->a[t] + Int128{w[1]} * v[1]->a[t] + Int128{w[2]} * v[2]->a[t];
        }
        if (flatZ) {
            s.depth = nullptr;
            shader.Shade(static_cast<int32_t>(row), static_cast<int32_t>(lo), static_cast<int32_t>(hi - lo),
                         s);
        } else {
            // Depth per pixel from the three weights, in double.
            int64_t x = lo;
            while (x < hi) {
                const int32_t n = static_cast<int32_t>(std::min<int64_t>(hi - x, kChunk));
                float* z = shader.DepthScratch();
                for (int32_t i = 0; i < n; ++i) {
                    const int64_t d = kSub * (x - lo + i);
                    const double w0 = static_cast<double>(w[0] - e[0].dy * d);
                    const double w1 = static_cast<double>(w[1] - e[1].dy * d);
                    const double w2 = static_cast<double>(w[2] - e[2].dy * d);
                    const double zz =
                        (w0 * v[0]->z + w1 * v[1]->z + w2 * v[2]->z) / static_cast<double>(area);
                    z[i] = std::clamp(static_cast<float>(zz), 0.0f, 1.0f) + 0.0f;
                }
                s.depth = z;
                if (x != lo) {
                    for (int t = 0; t < kAttrCount; ++t) {
                        if (s.constant[t]) continue;
                        s.start[t] = Int128{w[0] - kSub * e[0].dy * (x - lo)} * v[0]->a[t] +
                                     Int128{w[1] - kSub * e[1].dy * (x - lo)} * v[1]->a[t] +
                                     Int128{w[2] - kSub * e[2].dy * (x - lo)} * v[2]->a[t];
                    }
                }
                shader.Shade(static_cast<int32_t>(row), static_cast<int32_t>(x), n, s);
                x += n;
            }
        }
    }
}

// ---- rectangles -----------------------------------------------------------------------------

// An axis-aligned rectangle whose attributes are affine over it: the two triangles of the
// quad have one plane per attribute, so it is shaded row by row with the same values.
bool Rasterizer::Impl::Rect(const FixedVertex (&q)[4], CullMode cull) {
    const FixedVertex &p0 = q[0], &p2 = q[2];
    if (p0.x == p2.x || p0.y == p2.y) return false;
    const bool p1OnP0Column = q[1].x == p0.x && q[1].y == p2.y && q[3].x == p2.x && q[3].y == p0.y;
    const bool p1OnP0Row = q[1].x == p2.x && q[1].y == p0.y && q[3].x == p0.x && q[3].y == p2.y;
    if (!p1OnP0Column && !p1OnP0Row) return false;
    for (int i = 1; i < 4; ++i)
        if (!SameZ(q[i].z, p0.z)) return false;
    const uint32_t used = shader.UsedAttributes();
    for (int t = 0; t < kAttrCount; ++t) {
        if (!(used & (1u << t))) continue;
        if (q[0].a[t] + q[2].a[t] != q[1].a[t] + q[3].a[t]) return false;
    }

    if (cull != CullMode::Off) {
        const int64_t area = (q[1].x - p0.x) * (p2.y - p0.y) - (q[1].y - p0.y) * (p2.x - p0.x);
        const bool front = area > 0;
        if ((cull == CullMode::Back && front) || (cull == CullMode::Front && !front)) return true;
    }

    const int64_t x0 = std::min(p0.x, p2.x), x1 = std::max(p0.x, p2.x);
    const int64_t y0 = std::min(p0.y, p2.y), y1 = std::max(p0.y, p2.y);
    const int64_t col0 = std::max<int64_t>(CeilSub(x0 - kHalf), clipX0);
    const int64_t col1 = std::min<int64_t>(CeilSub(x1 - kHalf), clipX1);
    const int64_t row0 = std::max<int64_t>(CeilSub(y0 - kHalf), clipY0);
    const int64_t row1 = std::min<int64_t>(CeilSub(y1 - kHalf), clipY1);
    if (col0 >= col1 || row0 >= row1) return true;

    // The usual case: one colour, no texture, one depth.
    if (!shader.SamplesTexture()) {
        bool flat = true;
        for (int t = 0; t < kAttrCount && flat; ++t)
            flat = !(used & (1u << t)) || (q[0].a[t] == q[1].a[t] && q[0].a[t] == q[2].a[t]);
        if (flat) {
            shader.FillConstant(static_cast<int32_t>(row0), static_cast<int32_t>(row1 - row0),
                                static_cast<int32_t>(col0), static_cast<int32_t>(col1 - col0),
                                shader.Fragment(p0.a), p0.z);
            return true;
        }
    }

    // Corners: top-left, top-right, bottom-left.
    const FixedVertex* tl = nullptr;
    const FixedVertex* tr = nullptr;
    const FixedVertex* bl = nullptr;
    for (const FixedVertex& p : q) {
        if (p.x == x0 && p.y == y0) tl = &p;
        if (p.x == x1 && p.y == y0) tr = &p;
        if (p.x == x0 && p.y == y1) bl = &p;
    }

    // a(px, py) = [aTL*W*H + (aTR - aTL)*(px - x0)*H + (aBL - aTL)*(py - y0)*W] / (W*H)
    const int64_t w = x1 - x0, h = y1 - y0;
    const int64_t px0 = col0 * kSub + kHalf, py0 = row0 * kSub + kHalf;
    if (shader.SamplesTexture()) {
        // A sprite: one colour, u along x alone and v along y alone, so that
        // u = uTL + floor((uTR - uTL)*(px - x0) / W) and the same for v (in 64 bits).
        bool sprite = tl->a[kAttrU] == bl->a[kAttrU] && tl->a[kAttrV] == tr->a[kAttrV];
        for (int t = kAttrR; t <= kAttrA && sprite; ++t)
            sprite = !(used & (1u << t)) || (tl->a[t] == tr->a[t] && tl->a[t] == bl->a[t]);
        if (sprite) {
            const int64_t du = tr->a[kAttrU] - tl->a[kAttrU], dv = bl->a[kAttrV] - tl->a[kAttrV];
            const SpriteAxis u{tl->a[kAttrU], du * (px0 - x0), du * kSub, w};
            const SpriteAxis v{tl->a[kAttrV], dv * (py0 - y0), dv * kSub, h};
            if (shader.ShadeSprite(static_cast<int32_t>(row0), static_cast<int32_t>(row1 - row0),
                                   static_cast<int32_t>(col0), static_cast<int32_t>(col1 - col0),
                                   shader.VertexBytes(tl->a), u, v, p0.z))
                return true;
        }
    }
    SpanSetup s;
    s.denominator = w * h;
    for (int t = 0; t < kAttrCount; ++t) {
        s.constant[t] = !(used & (1u << t)) || (tl->a[t] == tr->a[t] && tl->a[t] == bl->a[t]);
        s.value[t] = tl->a[t];
        s.step[t] = Int128{tr->a[t] - tl->a[t]} * kSub * h;
    }
    s.constantDepth = p0.z;
    s.depth = nullptr;
    // Row by row, the starts step by (aBL - aTL)*kSub*W.
    Int128 rowStep[kAttrCount];
    for (int t = 0; t < kAttrCount; ++t) {
        if (s.constant[t]) continue;
        s.start[t] = Int128{tl->a[t]} * w * h + Int128{tr->a[t] - tl->a[t]} * (px0 - x0) * h +
                     Int128{bl->a[t] - tl->a[t]} * (py0 - y0) * w;
        rowStep[t] = Int128{bl->a[t] - tl->a[t]} * kSub * w;
    }
    for (int64_t row = row0; row < row1; ++row) {
        if (row != row0) {
            for (int t = 0; t < kAttrCount; ++t)
                if (!s.constant[t]) s.start[t] += rowStep[t];
        }
        shader.Shade(static_cast<int32_t>(row), static_cast<int32_t>(col0), static_cast<int32_t>(col1 - col0),
                     s);
    }
    return true;
}

__attribute__((always_inline)) inline void Rasterizer::Impl::FillSnapped(int64_t x0, int64_t y0, int64_t x2,
                                                                         int64_t y2, float z,
                                                                         const ColorF& color) {
    const int64_t col0 = std::max<int64_t>(CeilSub(std::min(x0, x2) - kHalf), clipX0);
    const int64_t col1 = std::min<int64_t>(CeilSub(std::max(x0, x2) - kHalf), clipX1);
    const int64_t row0 = std::max<int64_t>(CeilSub(std::min(y0, y2) - kHalf), clipY0);
    const int64_t row1 = std::min<int64_t>(CeilSub(std::max(y0, y2) - kHalf), clipY1);
    if (col0 >= col1 || row0 >= row1) return;
    if (!solidValid || !SameBits(color, solidColor)) {
        // Quads mostly come in a few colours, often one after another in the same.
        if (shader.FragmentIsVertexColor()) {
            solidFrag = ColorBytes(color);
        } else {
            const bool colour = shader.UsedAttributes() & (1u << kAttrR);
            auto fixed = [&](float channel) { return colour ? ColorFixed(channel) : 0; };
            int64_t value[kAttrCount];
            value[kAttrR] = fixed(color.r), value[kAttrG] = fixed(color.g);
            value[kAttrB] = fixed(color.b), value[kAttrA] = fixed(color.a);
            value[kAttrU] = value[kAttrV] = 0;
            solidFrag = shader.Fragment(value);
        }
        solidColor = color;
        solidValid = true;
    }
    shader.FillConstant(static_cast<int32_t>(row0), static_cast<int32_t>(row1 - row0),
                        static_cast<int32_t>(col0), static_cast<int32_t>(col1 - col0), solidFrag,
                        std::clamp(z, 0.0f, 1.0f) + 0.0f);
}

// The commonest quad of all, a rectangle of one colour at one depth with no texture, told from
// its window vertices: two corners snapped and filled, as Rect fills it. Its shape makes the
// other two corners copies of these two, so their bounds (and finiteness) are checked alone.
bool Rasterizer::Impl::SolidRect(const std::array<WindowVertex, 4>& q, CullMode cull) {
    const WindowVertex &a = q[0], &b = q[1], &c = q[2], &d = q[3];
    const bool column = b.x == a.x && b.y == c.y && d.x == c.x && d.y == a.y;
    const bool row = b.x == c.x && b.y == a.y && d.x == a.x && d.y == c.y;
    if (!column && !row) return false;
    if (!(a.z == b.z && a.z == c.z && a.z == d.z)) return false;  // NaN too
    if (!InsideGuard(a) || !InsideGuard(c)) return false;
    const bool colour = shader.UsedAttributes() & (1u << kAttrR);
    if (colour && !(SameBits(a.color, b.color) && SameBits(a.color, c.color) && SameBits(a.color, d.color)))
        return false;
    const int64_t x0 = RoundNearest(a.x * kSub), y0 = RoundNearest(a.y * kSub);
    const int64_t x2 = RoundNearest(c.x * kSub), y2 = RoundNearest(c.y * kSub);
    if (x0 == x2 || y0 == y2) return false;
    if (cull != CullMode::Off) {
        const int64_t x1 = RoundNearest(b.x * kSub), y1 = RoundNearest(b.y * kSub);
        const int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
        const bool front = area > 0;
        if ((cull == CullMode::Back && front) || (cull == CullMode::Front && !front)) return true;
    }
    FillSnapped(x0, y0, x2, y2, a.z, a.color);
    return true;
}

// SolidRect for corners known to make an upright rectangle of one colour and one depth, the
// other two corners copies of these two's coordinates: what it checks of the shape holds.
bool Rasterizer::Impl::SolidCorners(double ax, double ay, double cx, double cy, float z, const ColorF& color,
                                    bool row, CullMode cull) {
    if (!(std::abs(ax) <= kGuard && std::abs(ay) <= kGuard && std::abs(cx) <= kGuard &&
          std::abs(cy) <= kGuard) ||
        std::isnan(z))
        return false;
    const int64_t x0 = RoundNearest(ax * kSub), y0 = RoundNearest(ay * kSub);
    const int64_t x2 = RoundNearest(cx * kSub), y2 = RoundNearest(cy * kSub);
    // No area: neither triangle draws a pixel.
    if (x0 == x2 || y0 == y2) return true;
    if (cull != CullMode::Off) {
        // SolidRect's area, corner 1 on corner 0's row or column.
        const int64_t area = (x2 - x0) * (y2 - y0);
        const bool front = row ? area > 0 : area < 0;
        if ((cull == CullMode::Back && front) || (cull == CullMode::Front && !front)) return true;
    }
    FillSnapped(x0, y0, x2, y2, z, color);
    return true;
}

// ---- lines ----------------------------------------------------------------------------------

void Rasterizer::Impl::Line(const FixedVertex& a, const FixedVertex& b) {
    const int64_t ddx = b.x - a.x, ddy = b.y - a.y;
    if (ddx == 0 && ddy == 0) return;
    const bool xMajor = std::abs(ddx) >= std::abs(ddy);
    // Along the major axis: pixel centres c with start <= c < end in the line's direction.
    const int64_t s0 = xMajor ? a.x : a.y, s1 = xMajor ? b.x : b.y;
    const int64_t m0 = xMajor ? a.y : a.x, m1 = xMajor ? b.y : b.x;
    int64_t i0, i1;
    if (s1 > s0) {
        i0 = CeilSub(s0 - kHalf), i1 = CeilSub(s1 - kHalf);
    } else {
        i0 = FloorSub(s1 - kHalf) + 1, i1 = FloorSub(s0 - kHalf) + 1;
    }
    if (xMajor) {
        i0 = std::max<int64_t>(i0, clipX0), i1 = std::min<int64_t>(i1, clipX1);
    } else {
        i0 = std::max<int64_t>(i0, clipY0), i1 = std::min<int64_t>(i1, clipY1);
    }
    // Everything over a positive denominator D = |s1 - s0|.
    const int64_t sign = s1 > s0 ? 1 : -1;
    const int64_t den = (s1 - s0) * sign;
    const uint32_t used = shader.UsedAttributes();
    const bool flatZ = SameZ(a.z, b.z);
    SpanSetup s;
    s.denominator = 1;
    s.depth = nullptr;
    s.constantDepth = a.z;
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t t = (i * kSub + kHalf - s0) * sign;  // 0 <= t < den
        const Int128 m = Int128{m0} * den + Int128{m1 - m0} * t;
        const int64_t minor = static_cast<int64_t>(FloorDiv128(m, Int128{den} * kSub));
        const int64_t lo = xMajor ? clipY0 : clipX0, hi = xMajor ? clipY1 : clipX1;
        if (minor < lo || minor >= hi) continue;
        for (int k = 0; k < kAttrCount; ++k) {
            s.constant[k] = true;
            s.value[k] = a.a[k];
            if ((used & (1u << k)) && a.a[k] != b.a[k])
                s.value[k] = static_cast<int64_t>(
                    FloorDiv128(Int128{a.a[k]} * den + Int128{b.a[k] - a.a[k]} * t, den));
        }
        s.constantDepth = flatZ ? a.z
                                : std::clamp(static_cast<float>(a.z + (static_cast<double>(b.z) - a.z) *
                                                                          (static_cast<double>(t) / den)),
                                             0.0f, 1.0f) +
                                      0.0f;
        const int32_t x = static_cast<int32_t>(xMajor ? i : minor);
        const int32_t y = static_cast<int32_t>(xMajor ? minor : i);
        shader.Shade(y, x, 1, s);
    }
}

// ---- entry points ---------------------------------------------------------------------------

RectInt Rasterizer::Impl::BoxInClip(double x0, double y0, double x1, double y1) const {
    // A pixel of margin over rounding, inside the clip.
    const auto edge = [](double e, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(std::clamp(e, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int32_t bx0 = edge(std::floor(x0) - 1, clipX0, clipX1),
                  by0 = edge(std::floor(y0) - 1, clipY0, clipY1);
    const int32_t bx1 = edge(std::ceil(x1) + 1, clipX0, clipX1),
                  by1 = edge(std::ceil(y1) + 1, clipY0, clipY1);
    return {bx0, by0, std::max(bx1 - bx0, 0), std::max(by1 - by0, 0)};
}

Rasterizer::Impl::RepeatQuad* Rasterizer::Impl::Repeatable(const Rasterizer& r,
                                                           const std::array<WindowVertex, 4>& quad) {
    // Each pixel's result is the fragment's, or the pixel unchanged where the alpha test drops
    // it: drawn twice, it ends as drawn once.
    const PipelineState& p = r.state_;
    const RenderTarget& t = *r.target_;
    if (p.stencil.enabled && t.HasStencil()) return nullptr;
    if (t.HasDepth() && (p.depth.compare != CompareFunction::Always || p.depth.write)) return nullptr;
    const Texture* texture = r.properties_.mainTexture;
    if (texture != nullptr && &texture->Surface() == &t) return nullptr;
    const RectInt box = Box(quad[0], quad[1], quad[2], quad[3]);
    if (int64_t{box.width} * box.height < kRepeatArea) return nullptr;
    RepeatQuad* free = &repeats[nextRepeat];
    for (RepeatQuad& slot : repeats) {
        if (!slot.valid) {
            free = &slot;
            continue;
        }
        if (slot.after.target != t.ColourNow().target || slot.properties.mainTexture != texture) continue;
        bool same = slot.scissor == r.scissor_ && slot.state == p;
        for (size_t i = 0; same && i < 4; ++i) {
            const WindowVertex &a = slot.quad[i], &b = quad[i];
            same = std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
                   std::memcmp(&a.z, &b.z, sizeof a.z) == 0 && SameBits(a.color, b.color) &&
                   std::memcmp(&a.u, &b.u, sizeof a.u) == 0 && std::memcmp(&a.v, &b.v, sizeof a.v) == 0;
        }
        const PassProperties& q = slot.properties;
        same = same && SameBits(q.blendColor, r.properties_.blendColor) &&
               std::memcmp(&q.blendAlpha, &r.properties_.blendAlpha, sizeof q.blendAlpha) == 0;
        if (same) return &slot;
    }
    if (free == &repeats[nextRepeat]) nextRepeat = (nextRepeat + 1) % repeats.size();
    free->valid = false;
    return free;
}

bool Rasterizer::Impl::Sampling(const std::array<WindowVertex, 4>& q, const Texture& texture,
                                const RectInt& texels, RectInt& pixels) const {
    // An upright rectangle, u along x and v along y, inside the texture (no wrap nor edge
    // stretched): the pixels whose centres sample those texels lie between where the texels'
    // edges fall, give or take rounding to 1/256 of a texel.
    const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x &&
                         q[0].u == q[3].u && q[1].u == q[2].u && q[0].v == q[1].v && q[2].v == q[3].v;
    if (!upright || !(q[0].u != q[1].u) || !(q[0].v != q[3].v)) return false;
    for (const WindowVertex& p : q)
        if (!(p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1)) return false;
    const double w = texture.Width(), h = texture.Height();
    const auto at = [](double t, double t0, double t1, double p0, double p1) {
        return p0 + (t - t0) / (t1 - t0) * (p1 - p0);
    };
    const double xa = at(texels.x / w, q[0].u, q[1].u, q[0].x, q[1].x);
    const double xb = at((texels.x + texels.width) / w, q[0].u, q[1].u, q[0].x, q[1].x);
    // Stored row j (top first) holds v from (h - 1 - j) / h to (h - j) / h.
    const double ya = at((h - texels.y - texels.height) / h, q[0].v, q[3].v, q[0].y, q[3].y);
    const double yb = at((h - texels.y) / h, q[0].v, q[3].v, q[0].y, q[3].y);
    pixels =
        BoxInClip(std::min(xa, xb) - 1, std::min(ya, yb) - 1, std::max(xa, xb) + 1, std::max(ya, yb) + 1);
    return true;
}

bool Rasterizer::Impl::DrawAgain(Rasterizer& r, RepeatQuad& slot, const std::array<WindowVertex, 4>& quad) {
    if (!slot.valid) return false;
    const Texture* texture = r.properties_.mainTexture;
    if (texture != nullptr && (texture->Filter() != slot.filter || texture->Wrap() != slot.wrap))
        return false;
    RenderTarget& t = *r.target_;
    written.clear();
    if (!t.ColourWrittenSince(slot.after, written) || written.size() > kRepeatRects) return false;
    // Where the texels changed, mapped to the pixels that sample them.
    if (texture != nullptr && texture->Surface().ColourNow() != slot.texture) {
        texels.clear();
        if (!texture->Surface().ColourWrittenSince(slot.texture, texels) || texels.size() > kRepeatRects)
            return false;
        for (const RectInt& changed : texels) {
            RectInt pixels;
            if (!Sampling(quad, *texture, changed, pixels)) return false;
            written.push_back(pixels);
        }
    }
    // The quad's pixels inside a scissor are those of the whole quad (Rasterizer.h).
    const RectInt box = Box(quad[0], quad[1], quad[2], quad[3]);
    const std::optional<RectInt> scissor = r.scissor_;
    for (const RectInt& w : written) {
        const int32_t x0 = std::max(w.x, box.x), y0 = std::max(w.y, box.y);
        const int32_t x1 = std::min(w.x + w.width, box.x + box.width),
                      y1 = std::min(w.y + w.height, box.y + box.height);
        if (x0 >= x1 || y0 >= y1) continue;
        r.scissor_ = RectInt{x0, y0, x1 - x0, y1 - y0};
        if (!Begin(r)) continue;
        NoteWrite(r, quad[0], quad[1], quad[2], quad[3]);
        QuadNow(r, quad);
    }
    r.scissor_ = scissor;
    slot.after = t.ColourMark();
    if (texture != nullptr) slot.texture = texture->Surface().ColourMark();
    ++drawnAgain;
    return true;
}

void Rasterizer::Impl::Remember(const Rasterizer& r, RepeatQuad& slot,
                                const std::array<WindowVertex, 4>& quad) const {
    const Texture* texture = r.properties_.mainTexture;
    slot.valid = true;
    slot.after = r.target_->ColourMark();
    slot.texture = texture != nullptr ? texture->Surface().ColourMark() : RenderTarget::ColourStamp{};
    slot.filter = texture != nullptr ? texture->Filter() : FilterMode::Point;
    slot.wrap = texture != nullptr ? texture->Wrap() : WrapMode::Clamp;
    slot.quad = quad;
    slot.state = r.state_;
    slot.properties = r.properties_;
    slot.scissor = r.scissor_;
}

void Rasterizer::Impl::QuadNow(Rasterizer& r, const std::array<WindowVertex, 4>& quad) {
    if (r.fastPaths_ && !shader.SamplesTexture() && SolidRect(quad, r.state_.cull)) return;
    Quad(r, quad);
}

void Rasterizer::DrawTriangle(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c) {
    if (DiscardAll()) return;
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    if (!impl_->Begin(*this)) return;
    impl_->NoteWrite(*this, a, b, c);
    if (InsideGuard(a) && InsideGuard(b) && InsideGuard(c)) {
        impl_->Triangle(impl_->Fix(a), impl_->Fix(b), impl_->Fix(c), state_.cull);
        return;
    }
    WindowVertex poly[16] = {a, b, c};
    WindowVertex scratch[16];
    const int n = ClipPolygon(poly, 3, scratch);
    // The clip keeps the winding, so culling still sees the right face.
    for (int i = 1; i + 1 < n; ++i)
        impl_->Triangle(impl_->Fix(poly[0]), impl_->Fix(poly[i]), impl_->Fix(poly[i + 1]), state_.cull);
}

void Rasterizer::DrawQuad(const std::array<WindowVertex, 4>& quad) {
    if (DiscardAll()) return;
    if (!impl_->Begin(*this)) return;
    if (mayRepeat_) return impl_->RepeatableQuad(*this, quad);
    impl_->NoteWrite(*this, quad[0], quad[1], quad[2], quad[3]);
    impl_->QuadNow(*this, quad);
}

// Out of line: most quads blend.
__attribute__((noinline)) void Rasterizer::Impl::RepeatableQuad(Rasterizer& r,
                                                                const std::array<WindowVertex, 4>& quad) {
    RepeatQuad* repeat = Repeatable(r, quad);
    if (repeat != nullptr) {
        if (DrawAgain(r, *repeat, quad)) return;
        r.target_->TrackColour();
        if (const Texture* texture = r.properties_.mainTexture) texture->Surface().TrackColour();
    }
    NoteWrite(r, quad[0], quad[1], quad[2], quad[3]);
    QuadNow(r, quad);
    if (repeat != nullptr) Remember(r, *repeat, quad);
}

// Out of line: the solid rectangle above, the commonest quad, then needs no room for the
// fixed vertices and spans of the others.
__attribute__((noinline)) void Rasterizer::Impl::Quad(Rasterizer& r, const std::array<WindowVertex, 4>& quad) {
    // Inside the guard band is finite too (a comparison with NaN fails).
    bool inside = true;
    for (const auto& p : quad)
        inside = inside && InsideGuard(p) && !std::isnan(p.z);
    if (inside) {
        FixedVertex f[4];
        for (size_t i = 0; i < 4; ++i)
            Fix(quad[i], f[i]);
        if (r.fastPaths_ && Rect(f, r.state_.cull)) return;
        Triangle(f[0], f[1], f[2], r.state_.cull);
        Triangle(f[0], f[2], f[3], r.state_.cull);
        return;
    }
    for (const auto& p : quad)
        if (!Finite(p)) return;
    r.DrawTriangle(quad[0], quad[1], quad[2]);
    r.DrawTriangle(quad[0], quad[2], quad[3]);
}

namespace {

std::array<WindowVertex, 4> Corners(const WindowRect& r) {
    auto corner = [&](double x, double y, float u, float v) {
        WindowVertex w;
        w.x = x, w.y = y, w.z = r.z, w.color = r.color, w.u = u, w.v = v;
        return w;
    };
    return {corner(r.left, r.top, r.u0, r.vTop), corner(r.right, r.top, r.u1, r.vTop),
            corner(r.right, r.bottom, r.u1, r.vBottom), corner(r.left, r.bottom, r.u0, r.vBottom)};
}

}  // namespace

void Rasterizer::DrawRect(const WindowRect& rect) {
    if (DiscardAll()) return;
    // A quad that may be drawn again keeps its way (few do: they replace what they cover).
    if (mayRepeat_ || !fastPaths_ || !impl_->shader.SamplesTexture()) return DrawQuad(Corners(rect));
    if (!impl_->Begin(*this)) return;
    struct Corner {
        double x, y;
    };
    impl_->NoteWrite(*this, Corner{rect.left, rect.top}, Corner{rect.right, rect.bottom});
    if (!impl_->SpriteRect(rect, state_.cull)) impl_->Quad(*this, Corners(rect));
}

bool Rasterizer::DrawSolidRect(double x0, double y0, double x2, double y2, float z, ColorF color, bool row) {
    if (!solidRects_) return false;
    if (DiscardAll() || !impl_->BeginSolid(*this)) return true;
    struct Corner {
        double x, y;
    };
    impl_->NoteWrite(*this, Corner{x0, y0}, Corner{x2, y2});
    if (!impl_->SolidCorners(x0, y0, x2, y2, z, color, row, state_.cull))
        impl_->SolidQuad(*this, x0, y0, x2, y2, z, color, row);
    return true;
}

// Out of line: the rectangles beyond the guard band, drawn as quads, need room for their corners.
__attribute__((noinline)) void Rasterizer::Impl::SolidQuad(Rasterizer& r, double x0, double y0, double x2,
                                                           double y2, float z, const ColorF& color,
                                                           bool row) {
    auto corner = [&](double x, double y) {
        WindowVertex w;
        w.x = x, w.y = y, w.z = z, w.color = color;
        return w;
    };
    // Texture coordinates left at 0: the pass samples none.
    Quad(r, {corner(x0, y0), row ? corner(x2, y0) : corner(x0, y2), corner(x2, y2),
             row ? corner(x0, y2) : corner(x2, y0)});
}

// Quad and Rect for the corners of an upright rectangle (Corners above), whose shape answers
// most of their questions: each corner's x is the left or the right edge's, and so on, so
// each edge and texture coordinate is snapped once, and the rectangle is affine in every
// attribute, a sprite, with its top-left corner's texture coordinates at the smaller x and y.
bool Rasterizer::Impl::SpriteRect(const WindowRect& rect, CullMode cull) {
    // Quad's guard and depth tests, Fix's snapping.
    const bool inside = std::abs(rect.left) <= kGuard && std::abs(rect.right) <= kGuard &&
                        std::abs(rect.top) <= kGuard && std::abs(rect.bottom) <= kGuard;
    if (!inside || std::isnan(rect.z)) return false;
    const int64_t xl = RoundNearest(rect.left * kSub), xr = RoundNearest(rect.right * kSub);
    const int64_t yt = RoundNearest(rect.top * kSub), yb = RoundNearest(rect.bottom * kSub);
    const float z = std::clamp(rect.z, 0.0f, 1.0f) + 0.0f;
    // The bytes Rect gives ShadeSprite of the fixed colour.
    const Color32 vc =
        shader.UsedAttributes() & (1u << kAttrR) ? SpriteBytes(rect.color) : Color32{255, 255, 255, 255};
    const int64_t ul = UvFixed(rect.u0, texW), ur = UvFixed(rect.u1, texW);
    const int64_t vt = UvFixed(rect.vTop, texH), vb = UvFixed(rect.vBottom, texH);

    // Rect's: corner 1 lies on corner 0's row.
    if (cull != CullMode::Off) {
        const bool front = (xr - xl) * (yb - yt) > 0;
        if ((cull == CullMode::Back && front) || (cull == CullMode::Front && !front)) return true;
    }
    const int64_t x0 = std::min(xl, xr), x1 = std::max(xl, xr);
    const int64_t y0 = std::min(yt, yb), y1 = std::max(yt, yb);
    const int64_t col0 = std::max<int64_t>(CeilSub(x0 - kHalf), clipX0);
    const int64_t col1 = std::min<int64_t>(CeilSub(x1 - kHalf), clipX1);
    const int64_t row0 = std::max<int64_t>(CeilSub(y0 - kHalf), clipY0);
    const int64_t row1 = std::min<int64_t>(CeilSub(y1 - kHalf), clipY1);
    if (col0 >= col1 || row0 >= row1) return true;
    const int64_t u0 = xl < xr ? ul : ur, du = (xl < xr ? ur : ul) - u0;
    const int64_t v0 = yt < yb ? vt : vb, dv = (yt < yb ? vb : vt) - v0;
    const int64_t px0 = col0 * kSub + kHalf, py0 = row0 * kSub + kHalf;
    const SpriteAxis u{u0, du * (px0 - x0), du * kSub, x1 - x0};
    const SpriteAxis v{v0, dv * (py0 - y0), dv * kSub, y1 - y0};
    return shader.ShadeSprite(static_cast<int32_t>(row0), static_cast<int32_t>(row1 - row0),
                              static_cast<int32_t>(col0), static_cast<int32_t>(col1 - col0), vc, u, v, z);
}

void Rasterizer::DrawLine(const WindowVertex& a, const WindowVertex& b) {
    if (DiscardAll()) return;
    if (!Finite(a) || !Finite(b)) return;
    if (!impl_->Begin(*this)) return;
    impl_->NoteWrite(*this, a, b);
    WindowVertex p = a, q = b;
    if (!InsideGuard(p) || !InsideGuard(q)) {
        // Liang-Barsky against the guard box, from the canonical end so both directions agree.
        const bool swapped = Before(q, p);
        if (swapped) std::swap(p, q);
        double t0 = 0, t1 = 1;
        for (int k = 0; k < 4; ++k) {
            const double dp = PlaneDistance(p, k), dq = PlaneDistance(q, k);
            if (dp < 0 && dq < 0) return;
            if (dp < 0) t0 = std::max(t0, dp / (dp - dq));
            if (dq < 0) t1 = std::min(t1, dp / (dp - dq));
        }
        if (t0 >= t1) return;
        const WindowVertex np = Lerp(p, q, t0), nq = Lerp(p, q, t1);
        p = swapped ? nq : np;
        q = swapped ? np : nq;
    }
    impl_->Line(impl_->Fix(p), impl_->Fix(q));
}

}  // namespace host
