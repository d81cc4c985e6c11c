#include "draw/StillLayerCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/ImmediateGL.h"
#include "host/Material.h"
#include "host/Mesh.h"
#include "host/RenderTextures.h"
#include "host/Texture.h"

namespace tfw::graphics {

namespace {

// Kept depth where no still fragment landed: beyond every depth a fragment can have, so the
// merge never lets it through.
constexpr float kNoFragment = 2.0f;

bool Opaque(host::BlendFactor f) {
    return f == host::BlendFactor::One || f == host::BlendFactor::SrcAlpha;
}
bool Gone(host::BlendFactor f) {
    return f == host::BlendFactor::Zero || f == host::BlendFactor::OneMinusSrcAlpha;
}

// With a fragment alpha of 1 the equation gives the fragment itself.
bool OpaqueBlend(const host::BlendEquation& e) {
    return e.op == host::BlendOp::Add && Opaque(e.src) && Gone(e.dst);
}

// Fragments of alpha 0 are dropped by the alpha test.
bool DropsClear(const host::AlphaTestState& a) {
    return (a.compare == host::CompareFunction::GreaterEqual && a.threshold > 0) ||
           (a.compare == host::CompareFunction::Greater && a.threshold >= 0);
}

}  // namespace

StillLayerCache::Key StillLayerCache::KeyOf(const Draw& d) {
    Key k{d.material, d.mesh, d.material->MainTexture(), 0, d.matrix, host::ColorF::White(), 1.0f};
    if (k.texture != nullptr) k.uploads = k.texture->UploadCount();
    const host::Shader& shader = *d.material->GetShader();
    if (!shader.TintColorProperty().empty()) {
        k.tint = d.material->GetColor(shader.TintColorProperty());
        k.tintWeight = d.material->GetFloat(shader.TintWeightProperty());
    }
    return k;
}

bool StillLayerCache::OpaqueOrClear(const host::Texture& texture) {
    auto found = textures_.find(&texture);
    if (found != textures_.end() && found->second.uploads == texture.UploadCount())
        return found->second.opaqueOrClear;
    const auto texels = texture.Texels();
    const bool binary = std::all_of(texels.begin(), texels.end(),
                                    [](const host::Color32& t) { return t.a == 0 || t.a == 255; });
    textures_[&texture] = Seen{texture.UploadCount(), binary};
    return binary;
}

bool StillLayerCache::Replaces(std::span<const Draw> draws) {
    for (const Draw& d : draws)
        if (!Replaces(d, nullptr)) return false;
    return true;
}

bool StillLayerCache::Replaces(const Draw& d, const Triangles* kept) {
    if (d.material == nullptr || d.mesh == nullptr || d.material->IsDestroyed()) return false;
    const host::PipelineState& p = d.material->GetShader()->Pass();
    if (p.depth.compare != host::CompareFunction::LessEqual || !p.depth.write) return false;
    if (p.stencil.enabled || p.colorMask != host::kColorWriteAll) return false;
    if (!p.blend.enabled) return true;
    if (!OpaqueBlend(p.blend.color) || !OpaqueBlend(p.blend.alpha) || !DropsClear(p.alphaTest)) return false;
    // Each surviving fragment must be opaque: a texture of opaque and clear texels only (a
    // render texture changes without uploads), vertices of alpha 1.
    if (const host::Texture* t = d.material->MainTexture()) {
        if (dynamic_cast<const host::RenderTexture*>(t) != nullptr || !OpaqueOrClear(*t)) return false;
    }
    if (p.useVertexColor || p.combine == host::TextureCombine::VertexColor) {
        if (kept != nullptr) return kept->opaque;
        const auto c = d.mesh->Colors();
        if (c.size() == d.mesh->Vertices().size() &&
            !std::all_of(c.begin(), c.end(), [](const host::ColorF& x) { return x.a == 1.0f; }))
            return false;
    }
    return true;
}

bool StillLayerCache::Matches(const host::RenderTarget& target, host::ImmediateGL& gl,
                              std::span<const Draw> draws) const {
    if (!valid_ || repainted_ || &target != target_ || target.Width() != width_ || target.Height() != height_)
        return false;
    if (gl.Projection().m != projection_.m || gl.ModelView().m != modelview_.m ||
        gl.CurrentViewport() != viewport_)
        return false;
    if (gl.Raster().Scissor().has_value()) return false;
    if (draws.size() != keys_.size()) return false;
    for (size_t i = 0; i < draws.size(); ++i)
        if (!(KeyOf(draws[i]) == keys_[i])) return false;
    return true;
}

void StillLayerCache::Build(const host::RenderTarget& target, host::ImmediateGL& gl,
                            std::span<const Draw> draws) {
    valid_ = false;
    repainted_ = false;
    lastUpdate_ = {};
    merged_ = {};
    const int32_t w = target.Width(), h = target.Height();
    if (pixels_.Width() != w || pixels_.Height() != h || !pixels_.HasDepth()) {
        pixels_ = host::RenderTarget(w, h, host::TargetPlanes{true, false});
    }
    host::ImmediateGL into(&pixels_);
    into.LoadProjectionMatrix(gl.Projection());
    into.LoadMatrix(gl.ModelView());
    const host::RectInt viewport = gl.CurrentViewport();
    if (viewport != host::RectInt{0, 0, w, h}) into.Viewport(viewport);
    // A GL clear holds its depth to [0, 1], where a fragment may lie: the plane is cleared beyond.
    into.Clear(false, true, host::ColorF{0, 0, 0, 0});
    pixels_.ClearDepth(kNoFragment);
    constexpr int32_t shift = host::RenderTarget::kTileShift;
    kept_ = host::RectInt{0, 0, w, h};
    if (only_) {
        const host::RectInt read = target.Clip(*only_);
        const int32_t x0 = (read.x >> shift) << shift, y0 = (read.y >> shift) << shift;
        const int32_t x1 = ((read.x + read.width + (1 << shift) - 1) >> shift) << shift;
        const int32_t y1 = ((read.y + read.height + (1 << shift) - 1) >> shift) << shift;
        kept_ = read.width > 0 && read.height > 0 ? target.Clip(host::RectInt{x0, y0, x1 - x0, y1 - y0})
                                                  : host::RectInt{};
        into.Raster().SetScissor(kept_);
    }
    keys_.clear();
    for (const Draw& d : draws) {
        if (!d.material->SetPass(into, 0)) continue;
        host::DrawMeshNow(into, *d.mesh, d.matrix);
        keys_.push_back(KeyOf(d));
    }
    if (keys_.size() != draws.size()) return;
    drawn_.clear();
    for (const Draw& d : draws)
        drawn_.push_back(CopyOf(*d.mesh));
    first_.assign(static_cast<size_t>(h), w);
    last_.assign(static_cast<size_t>(h), -1);
    const int32_t columns = (w + (1 << shift) - 1) >> shift, rows = (h + (1 << shift) - 1) >> shift;
    keptLow_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), kNoFragment);
    keptHigh_.assign(keptLow_.size(), kNoFragment);
    rowLow_.assign(static_cast<size_t>(rows), kNoFragment);
    width_ = w;
    height_ = h;
    Scan(kept_.y, kept_.y + kept_.height - 1);
    target_ = &target;
    width_ = w;
    height_ = h;
    projection_ = gl.Projection();
    modelview_ = gl.ModelView();
    viewport_ = viewport;
    valid_ = true;
}

StillLayerCache::Triangles StillLayerCache::CopyOf(const host::Mesh& mesh) {
    Triangles t;
    const auto v = mesh.Vertices();
    t.vertices.assign(v.begin(), v.end());
    if (mesh.UV().size() == v.size()) t.uv.assign(mesh.UV().begin(), mesh.UV().end());
    if (mesh.Colors().size() == v.size()) t.colours.assign(mesh.Colors().begin(), mesh.Colors().end());
    t.triangles.assign(mesh.Triangles().begin(), mesh.Triangles().end());
    t.triangles.resize(t.triangles.size() / 3 * 3);  // an incomplete last triangle is not drawn
    t.opaque =
        std::all_of(t.colours.begin(), t.colours.end(), [](const host::ColorF& c) { return c.a == 1.0f; });
    return t;
}

bool StillLayerCache::SameAs(const Triangles& kept, const host::Mesh& mesh) {
    const auto v = mesh.Vertices();
    const auto uv = mesh.UV();
    const auto colours = mesh.Colors();
    const auto t = mesh.Triangles();
    const size_t n = v.size();
    // As CopyOf keeps them: attributes of another length than the positions are not kept.
    const size_t nuv = uv.size() == n ? n : 0, ncol = colours.size() == n ? n : 0;
    const size_t nt = t.size() / 3 * 3;
    auto same = [](const auto& a, const auto* b, size_t count) {
        return a.size() == count && (count == 0 || std::memcmp(a.data(), b, count * sizeof(a[0])) == 0);
    };
    return same(kept.vertices, v.data(), n) && same(kept.uv, uv.data(), nuv) &&
           same(kept.colours, colours.data(), ncol) && same(kept.triangles, t.data(), nt);
}

void StillLayerCache::Cover(const Triangles& mesh, const host::Matrix4& matrix, size_t from, size_t to,
                            double box[4]) const {
    ExtendScreenBox(mesh.vertices, mesh.triangles, projection_ * modelview_ * matrix, viewport_, height_, from, to,
                    box);
}

void StillLayerCache::Scan(int32_t y0, int32_t y1) {
    Scan(y0, y1, kept_.x, kept_.x + kept_.width - 1);
}

void StillLayerCache::Scan(int32_t y0, int32_t y1, int32_t x0, int32_t x1) {
    constexpr int32_t shift = host::RenderTarget::kTileShift;
    constexpr int32_t side = 1 << shift;
    static_assert(side == 8, "a tile row is two groups of four");
    const int32_t w = width_, h = height_;
    const auto columns = static_cast<size_t>((w + side - 1) >> shift);
    const int32_t keptEnd = kept_.x + kept_.width;  // past the last kept column
    // Whole rows and columns of tiles, so each tile's bound is made from all its pixels; only the
    // kept tiles.
    y0 = std::max(kept_.y, (y0 >> shift) << shift);
    y1 = std::min(kept_.y + kept_.height - 1, ((y1 >> shift) << shift) + side - 1);
    // The tile columns kx0 up to kx1, pixel columns px0 up to px1; nothing when none is kept.
    const int32_t kx0 = std::max(kept_.x, x0) >> shift;
    const int32_t kx1 = (std::min(keptEnd - 1, ((x1 >> shift) << shift) + side - 1) >> shift) + 1;
    if (y0 > y1 || kx0 >= kx1) y1 = y0 - 1;
    const int32_t px0 = kx0 << shift, px1 = std::min(kx1 << shift, keptEnd);
    const bool all = px0 <= kept_.x && px1 >= keptEnd;
    for (int32_t ty = y0 >> shift; y0 <= y1 && ty <= y1 >> shift; ++ty) {
        const auto at = static_cast<ptrdiff_t>(static_cast<size_t>(ty) * columns);
        std::fill(keptLow_.begin() + at + kx0, keptLow_.begin() + at + kx1, kNoFragment);
        std::fill(keptHigh_.begin() + at + kx0, keptHigh_.begin() + at + kx1, 0.0f);
    }
    if (y0 <= y1) pixels_.MaterializeDepth(px0, y0, px1 - px0, y1 - y0 + 1);
    keptDepth_ = pixels_.RasterDepth();
    const float* depth = keptDepth_;
    const int32_t whole = std::min(kx1, keptEnd >> shift);  // past the last whole tile scanned
    for (int32_t y = y0; y <= y1; ++y) {
        const float* row = depth + static_cast<size_t>(y) * static_cast<size_t>(w);
        float* high = keptHigh_.data() + static_cast<size_t>(y >> shift) * columns;
        float* low = keptLow_.data() + static_cast<size_t>(y >> shift) * columns;
        // Each tile's row: its nearest and farthest depth (no fragment lies at kNoFragment, so
        // the nearest over the whole row is the nearest over its fragments).
        int32_t firstTile = -1, lastTile = -1;
        for (int32_t tx = kx0; tx < whole; ++tx) {
            const float* p = row + (tx << shift);
            float lo = 0, hi = 0;
#if defined(__SSE2__)
            const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
            __m128 mn = _mm_min_ps(a, b), mx = _mm_max_ps(a, b);
            mn = _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(1, 0, 3, 2)));
            mx = _mm_max_ps(mx, _mm_shuffle_ps(mx, mx, _MM_SHUFFLE(1, 0, 3, 2)));
            mn = _mm_min_ss(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(2, 3, 0, 1)));
            mx = _mm_max_ss(mx, _mm_shuffle_ps(mx, mx, _MM_SHUFFLE(2, 3, 0, 1)));
            lo = _mm_cvtss_f32(mn);
            hi = _mm_cvtss_f32(mx);
#else
            lo = hi = p[0];
            for (int32_t k = 1; k < side; ++k) {
                lo = std::min(lo, p[k]);
                hi = std::max(hi, p[k]);
            }
#endif
            if (hi > high[tx]) high[tx] = hi;
            if (lo < low[tx]) low[tx] = lo;
            if (lo < kNoFragment) {
                if (firstTile < 0) firstTile = tx;
                lastTile = tx;
            }
        }
        // The last tile when the row is not a whole number of tiles.
        int32_t in0 = w, in1 = -1;  // the first and last fragment in the columns scanned
        for (int32_t x = whole << shift; x < px1; ++x) {
            float& hi = high[x >> shift];
            if (row[x] > hi) hi = row[x];
            float& l = low[x >> shift];
            if (row[x] < l) l = row[x];
            if (row[x] < kNoFragment) {
                in0 = std::min(in0, x);
                in1 = x;
            }
        }
        if (firstTile >= 0) {
            in0 = firstTile << shift;
            while (row[in0] >= kNoFragment)
                ++in0;
            if (in1 < 0) {
                in1 = (lastTile << shift) + side - 1;
                while (row[in1] >= kNoFragment)
                    --in1;
            }
        }
        int32_t& first = first_[static_cast<size_t>(y)];
        int32_t& last = last_[static_cast<size_t>(y)];
        if (all) {
            first = in1 < 0 ? w : in0;
            last = in1;
            continue;
        }
        // Outside the columns scanned the row is as it was: its old ends hold where they lie
        // there; an end that lay inside and has gone is looked for beyond the columns.
        if (first >= px0) {
            if (in1 >= 0) {
                first = in0;
            } else if (first < px1) {
                first = w;
                for (int32_t x = px1; x < keptEnd; ++x)
                    if (row[x] < kNoFragment) {
                        first = x;
                        break;
                    }
            }
        }
        if (last < px1) {
            if (in1 >= 0) {
                last = in1;
            } else if (last >= px0) {
                last = -1;
                for (int32_t x = px0; x-- > kept_.x;)
                    if (row[x] < kNoFragment) {
                        last = x;
                        break;
                    }
            }
        }
    }
    rowFirst_ = h;
    rowLast_ = -1;
    for (int32_t y = 0; y < h; ++y) {
        if (first_[static_cast<size_t>(y)] > last_[static_cast<size_t>(y)]) continue;
        rowFirst_ = std::min(rowFirst_, y);
        rowLast_ = y;
    }
    // The nearest kept depth: rows of tiles scanned again, then over the rows.
    for (int32_t ty = y0 >> shift; y0 <= y1 && ty <= y1 >> shift; ++ty) {
        const float* l = keptLow_.data() + static_cast<size_t>(ty) * columns;
        float m = kNoFragment;
        for (int32_t tx = kept_.x >> shift; tx < (keptEnd + side - 1) >> shift; ++tx)
            m = std::min(m, l[tx]);
        rowLow_[static_cast<size_t>(ty)] = m;
    }
    keptLowAll_ = kNoFragment;
    for (float l : rowLow_)
        keptLowAll_ = std::min(keptLowAll_, l);
}

namespace {

host::RectInt Intersect(const host::RectInt& a, const host::RectInt& b) {
    const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A mesh's arrays as Changed reads them in place: texture coordinates and colours null where the
// mesh has none.
struct Corners {
    const host::Vec3* v;
    const host::Vec2* uv;
    const host::ColorF* colours;
    const int32_t* t;
    size_t n;  // vertices
};

// A hash of triangle i's corner positions; false when a corner lies outside the vertices. Only
// equal triangles must hash alike (a match is checked in full), so positions do: the two
// triangles of a quad already differ there.
[[gnu::always_inline]] inline bool HashOf(const Corners& m, size_t i, uint64_t& out) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = 0xC2B2AE3D27D4EB4Full;
    for (size_t k = 0; k < 3; ++k) {
        const auto at = static_cast<size_t>(m.t[i * 3 + k]);
        if (at >= m.n) return false;
        uint64_t xy = 0;
        uint32_t z = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&m.v[at]);
        std::memcpy(&xy, bytes, sizeof xy);
        std::memcpy(&z, bytes + sizeof xy, sizeof z);
        h = (h ^ xy) * kMul;
        h = (h ^ z ^ (h >> 29)) * kMul;
    }
    out = h ^ (h >> 32);
    return true;
}

template <class T>
bool SameBytes(const T& x, const T& y) {
    return std::memcmp(&x, &y, sizeof(T)) == 0;
}

// Triangle i of a and triangle j of b are the same as drawn (corners, texture coordinates and
// colours, stored alike), both there; the two meshes have the same attributes (Changed is given
// no others).
[[gnu::always_inline]] inline bool SameTriangle(const Corners& a, size_t i, const Corners& b, size_t j) {
    for (size_t k = 0; k < 3; ++k) {
        const auto x = static_cast<size_t>(a.t[i * 3 + k]), y = static_cast<size_t>(b.t[j * 3 + k]);
        if (x >= a.n || y >= b.n) return false;
        if (!SameBytes(a.v[x], b.v[y])) return false;
        if (a.uv != nullptr && !SameBytes(a.uv[x], b.uv[y])) return false;
        if (a.colours != nullptr && !SameBytes(a.colours[x], b.colours[y])) return false;
    }
    return true;
}

// Corner x of a and corner y of b hold the same position, texture coordinates and colour, both
// in their meshes.
bool SameCorner(const Corners& a, int32_t x, const Corners& b, int32_t y) {
    const auto i = static_cast<size_t>(x), j = static_cast<size_t>(y);
    if (i >= a.n || j >= b.n) return false;
    return SameBytes(a.v[i], b.v[j]) && (a.uv == nullptr || SameBytes(a.uv[i], b.uv[j])) &&
           (a.colours == nullptr || SameBytes(a.colours[i], b.colours[j]));
}

// The starts of the units of triangles [from, to), then `to`: two triangles written as a quad is
// (corners a b c, then a c d) make one, any other triangle one on its own.
void UnitsOf(const Corners& m, size_t from, size_t to, std::vector<uint32_t>& units) {
    units.clear();
    for (size_t i = from; i < to;) {
        units.push_back(static_cast<uint32_t>(i));
        const int32_t* t = m.t + i * 3;
        i += i + 1 < to && t[3] == t[0] && t[4] == t[2] ? 2 : 1;
    }
    units.push_back(static_cast<uint32_t>(to));
}

// The unit of n triangles from i in a and that of m from j in b are the same as drawn. Two
// quads as written name their first triangle's first and last corners again, so they are the
// same when their first triangles and their fourth corners are.
bool SameUnit(const Corners& a, size_t i, size_t n, const Corners& b, size_t j, size_t m) {
    if (n != m || !SameTriangle(a, i, b, j)) return false;
    return n == 1 || SameCorner(a, a.t[i * 3 + 5], b, b.t[j * 3 + 5]);
}

// The number of leading elements of x and y stored alike, at most n.
template <class T>
size_t LeadingSame(const T* x, const T* y, size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(x);
    const auto* q = reinterpret_cast<const unsigned char*>(y);
    const size_t bytes = n * sizeof(T);
    size_t at = 0;
    // Blocks first, then the element the first differing block holds.
    constexpr size_t kBlock = 256;
    while (at + kBlock <= bytes && std::memcmp(p + at, q + at, kBlock) == 0)
        at += kBlock;
    size_t k = at / sizeof(T);
    while (k < n && SameBytes(x[k], y[k]))
        ++k;
    return k;
}

// std::ceil and std::floor to an int for a window coordinate, without the library calls; far
// values (no centre lies there) are held at a bound.
int32_t CeilOf(double v) {
    v = v > -1e9 ? (v < 1e9 ? v : 1e9) : -1e9;
    const auto i = static_cast<int32_t>(v);
    return i + (static_cast<double>(i) < v ? 1 : 0);
}
int32_t FloorOf(double v) {
    v = v > -1e9 ? (v < 1e9 ? v : 1e9) : -1e9;
    const auto i = static_cast<int32_t>(v);
    return i - (static_cast<double>(i) > v ? 1 : 0);
}

}  // namespace

void StillLayerCache::Changed(const Triangles& a, const Triangles& b, const host::Matrix4& ma,
                              const host::Matrix4& mb, double box[4]) {
    const size_t na = a.triangles.size() / 3, nb = b.triangles.size() / 3;
    const host::Matrix4 clipA = projection_ * modelview_ * ma, clipB = projection_ * modelview_ * mb;
    auto coverA = [&](size_t i) { ExtendScreenBox(a.vertices, a.triangles, clipA, viewport_, height_, i, i + 1, box); };
    auto cornersOf = [](const Triangles& m) {
        return Corners{m.vertices.data(), m.uv.empty() ? nullptr : m.uv.data(),
                       m.colours.empty() ? nullptr : m.colours.data(), m.triangles.data(), m.vertices.size()};
    };
    const Corners ca = cornersOf(a), cb = cornersOf(b);
    // The triangles both paints start and end with, the same and in the same order, stay: one of
    // them comes before every other in both paints or after it in both, so none changes places.
    size_t front = 0, back = 0;
    {
        // Most of a repaint's leading triangles name the same corners, which hold the same
        // values up to the first corner that differs: those are passed over without comparing them.
        // A corner array that one mesh has and the other lacks ends the run at once.
        size_t sameCorners = std::min(a.vertices.size(), b.vertices.size());
        auto leadingSame = [&sameCorners](const auto& x, const auto& y) {
            if (x.empty() != y.empty()) sameCorners = 0;
            if (x.empty() || y.empty()) return;
            sameCorners = LeadingSame(x.data(), y.data(), std::min({sameCorners, x.size(), y.size()}));
        };
        leadingSame(a.vertices, b.vertices);
        leadingSame(a.uv, b.uv);
        leadingSame(a.colours, b.colours);
        // The leading corners named alike, up to the first that names a corner past the run.
        const size_t named = LeadingSame(a.triangles.data(), b.triangles.data(),
                                         std::min(a.triangles.size(), b.triangles.size()));
        // A corner is inside the run when it reads, unsigned, below the run's end held under
        // 2^31 (a negative one reads above every such end); eight at a time, then one by one.
        const auto end = static_cast<uint32_t>(std::min<size_t>(sameCorners, size_t{1} << 31));
        const auto* named32 = reinterpret_cast<const uint32_t*>(a.triangles.data());
        size_t k = 0;
        for (; k + 8 <= named; k += 8) {
            uint32_t outside = 0;
            for (size_t q = 0; q < 8; ++q)
                outside |= named32[k + q] >= end ? 1u : 0u;
            if (outside != 0) break;
        }
        while (k < named && named32[k] < end)
            ++k;
        front = std::min(k / 3, std::min(na, nb));
        while (front < na && front < nb && SameTriangle(ca, front, cb, front))
            ++front;
        while (back < na - front && back < nb - front && SameTriangle(ca, na - 1 - back, cb, nb - 1 - back))
            ++back;
    }
    // Only the triangles between can change: [front, endA) of the old paint, [front, endB) of the
    // new. They are compared by units: a quad's two triangles as a quad is written (corners a b c,
    // then a c d) are one, drawn one after the other in both paints when alike, so they keep their
    // places or move together; any other triangle is one on its own.
    const size_t endA = na - back, endB = nb - back;
    Scratch& s = scratch_;
    UnitsOf(ca, front, endA, s.unitsA);
    UnitsOf(cb, front, endB, s.unitsB);
    const size_t unitsA = s.unitsA.size() - 1, mid = s.unitsB.size() - 1;
    auto firstA = [&](size_t u) { return static_cast<size_t>(s.unitsA[u]); };
    auto firstB = [&](size_t u) { return static_cast<size_t>(s.unitsB[u]); };
    auto sizeA = [&](size_t u) { return static_cast<size_t>(s.unitsA[u + 1] - s.unitsA[u]); };
    auto sizeB = [&](size_t u) { return static_cast<size_t>(s.unitsB[u + 1] - s.unitsB[u]); };
    auto same = [&](size_t u, size_t v) { return SameUnit(ca, firstA(u), sizeA(u), cb, firstB(v), sizeB(v)); };
    // The old units between by content (their first triangle's), in a table of their hashes
    // whose chains hold them in drawing order (filled from the last).
    s.old.clear();
    for (size_t u = 0; u < unitsA; ++u) {
        uint64_t h = 0;
        if (HashOf(ca, firstA(u), h)) s.old.emplace_back(h, static_cast<uint32_t>(u));
    }
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    size_t buckets = 16;
    while (buckets < s.old.size() * 2)
        buckets *= 2;
    const uint64_t mask = buckets - 1;
    auto bucketOf = [&](uint64_t h) { return static_cast<size_t>((h ^ (h >> 29)) & mask); };
    s.head.assign(buckets, kNone);
    s.next.assign(s.old.size(), kNone);
    for (size_t k = s.old.size(); k-- > 0;) {
        uint32_t& first = s.head[bucketOf(s.old[k].first)];
        s.next[k] = first;
        first = static_cast<uint32_t>(k);
    }
    s.used.assign(s.old.size(), 0);
    // For each new unit between, an old one of the same content not matched yet, or none: the
    // one after the last matched when it is the same (most units follow the one they followed,
    // so neither is hashed for it), else the first in the table (so equal ones pair in order).
    // Any such pairing of equal units tells the changes apart.
    s.match.assign(mid, -1);
    uint32_t after = kNone;  // the table's entry after the last matched
    for (size_t i = 0; i < mid; ++i) {
        if (after < s.old.size() && !s.used[after] && same(s.old[after].second, i)) {
            s.used[after] = 1;
            s.match[i] = s.old[after].second;
            ++after;
            continue;
        }
        uint64_t h = 0;
        if (!HashOf(cb, firstB(i), h)) continue;
        for (uint32_t k = s.head[bucketOf(h)]; k != kNone; k = s.next[k]) {
            if (s.used[k] || s.old[k].first != h) continue;
            // Another unit of the same hash, or one that differs in texture or colour only.
            if (!same(s.old[k].second, i)) continue;
            s.used[k] = 1;
            s.match[i] = s.old[k].second;
            after = k + 1;
            break;
        }
    }
    // The longest run of matches in increasing old order stays; the other matches moved.
    s.tailOld.clear();  // smallest old unit ending a run of each length
    s.tailAt.clear();   // the new unit of that end
    s.before.assign(mid, -1);
    for (size_t i = 0; i < mid; ++i) {
        if (s.match[i] < 0) continue;
        // Mostly past every run's end: the longest run grows.
        const auto pos = s.tailOld.empty() || s.tailOld.back() < s.match[i]
                             ? s.tailOld.size()
                             : static_cast<size_t>(std::lower_bound(s.tailOld.begin(), s.tailOld.end(), s.match[i]) -
                                                   s.tailOld.begin());
        s.before[i] = pos > 0 ? static_cast<int64_t>(s.tailAt[pos - 1]) : -1;
        if (pos == s.tailOld.size()) {
            s.tailOld.push_back(s.match[i]);
            s.tailAt.push_back(i);
        } else {
            s.tailOld[pos] = s.match[i];
            s.tailAt[pos] = i;
        }
    }
    s.kept.assign(mid, 0);
    for (int64_t i = s.tailAt.empty() ? -1 : static_cast<int64_t>(s.tailAt.back()); i >= 0;
         i = s.before[static_cast<size_t>(i)])
        s.kept[static_cast<size_t>(i)] = 1;
    // A moved unit matters only where it meets one it changed places with at the same depth:
    // elsewhere the nearest fragment wins whatever the order. Flat units (sprites) are grouped by
    // depth; a unit that is not flat is compared with every other. Two units meet only at a pixel
    // whose centre both window boxes hold (the rasteriser samples centres), so chips side by side
    // whose boxes touch at an edge do not. Triangles before or after the units between are in the
    // same order against every triangle, so they meet none that moved.
    // Each matched unit's depth when flat, else NaN (a matched unit's corners are in the mesh).
    s.depth.resize(mid);
    s.movedDepths.clear();
    bool slantedMoved = false;
    for (size_t i = 0; i < mid; ++i) {
        if (s.match[i] < 0) continue;
        const int32_t* t = cb.t + firstB(i) * 3;
        const float z = cb.v[t[0]].z;
        const bool flat = cb.v[t[1]].z == z && cb.v[t[2]].z == z && (sizeB(i) == 1 || cb.v[t[5]].z == z);
        s.depth[i] = flat ? z : std::numeric_limits<float>::quiet_NaN();
        if (s.kept[i]) continue;
        // Only a moved unit can clash, with one at its depth or one not flat.
        if (std::isnan(s.depth[i])) {
            slantedMoved = true;
        } else {
            s.movedDepths.push_back(s.depth[i]);
        }
    }
    std::sort(s.movedDepths.begin(), s.movedDepths.end());
    // The others of those depths, and those not flat, are placed with the moved ones (all of
    // them where a moved one is not flat).
    // Neighbours in a paint mostly share a depth: the last depth looked up is answered again.
    float lastZ = std::numeric_limits<float>::quiet_NaN();
    bool lastMoved = false;
    auto mayClash = [&](size_t i) {
        if (slantedMoved || !s.kept[i]) return true;
        const float z = s.depth[i];
        if (std::isnan(z)) return true;
        if (z != lastZ) {
            lastZ = z;
            lastMoved = std::binary_search(s.movedDepths.begin(), s.movedDepths.end(), z);
        }
        return lastMoved;
    };
    using Placed = Scratch::Placed;
    s.placed.clear();
    // (depth, index in placed) of the flat ones, by depth.
    s.byDepth.clear();
    s.slanted.clear();
    const double sx = 0.5 * viewport_.width, sy = 0.5 * viewport_.height;
    if (!s.movedDepths.empty() || slantedMoved) {
        for (size_t i = 0; i < mid; ++i) {
            if (s.match[i] < 0 || !mayClash(i)) continue;
            Placed p{static_cast<int64_t>(firstA(static_cast<size_t>(s.match[i]))), i, s.depth[i], {}};
            p.box[0] = p.box[1] = 1e300;
            p.box[2] = p.box[3] = -1e300;
            const int32_t* t = cb.t + firstB(i) * 3;
            for (size_t k = 0; k < 3; ++k)
                ExtendScreenBoxBy(cb.v[t[k]], clipB, viewport_, sx, sy, height_, p.box);
            if (sizeB(i) == 2) ExtendScreenBoxBy(cb.v[t[5]], clipB, viewport_, sx, sy, height_, p.box);
            // Vertices snap to 1/256 of a pixel: a centre that close outside the box counts.
            constexpr double slack = 1.0 / 128;
            const double* w = p.box;
            p.centres = {CeilOf(w[0] - slack - 0.5), CeilOf(w[1] - slack - 0.5), FloorOf(w[2] + slack - 0.5),
                         FloorOf(w[3] + slack - 0.5)};
            if (std::isnan(p.z)) {
                s.slanted.push_back(s.placed.size());
            } else {
                s.byDepth.emplace_back(p.z, s.placed.size());
            }
            s.placed.push_back(p);
        }
    }
    auto shallower = [](const std::pair<float, size_t>& x, const std::pair<float, size_t>& y) {
        return x.first < y.first;
    };
    // A paint is drawn far to near, so the depths mostly come sorted the other way round.
    std::reverse(s.byDepth.begin(), s.byDepth.end());
    if (!std::is_sorted(s.byDepth.begin(), s.byDepth.end(), shallower))
        std::sort(s.byDepth.begin(), s.byDepth.end(), shallower);
    // Each depth's flat ones by their first centre column, and the widest of them: one that meets
    // p has its first column no further left than p's less that width, nor right of p's last.
    // A level of a row of chips then holds only p's neighbours to look at, not the whole row.
    auto leftOf = [&](const std::pair<float, size_t>& x, const std::pair<float, size_t>& y) {
        return s.placed[x.second].centres[0] < s.placed[y.second].centres[0];
    };
    for (size_t lo = 0, n = s.byDepth.size(); lo < n;) {
        size_t hi = lo + 1;
        while (hi < n && s.byDepth[hi].first == s.byDepth[lo].first)
            ++hi;
        const auto from = s.byDepth.begin() + static_cast<std::ptrdiff_t>(lo);
        const auto to = s.byDepth.begin() + static_cast<std::ptrdiff_t>(hi);
        if (!std::is_sorted(from, to, leftOf)) std::sort(from, to, leftOf);
        int64_t reach = 0;
        for (auto q = from; q != to; ++q) {
            const auto& c = s.placed[q->second].centres;
            reach = std::max(reach, int64_t{c[2]} - c[0]);
        }
        for (auto q = from; q != to; ++q) {
            Placed& x = s.placed[q->second];
            x.level = {static_cast<uint32_t>(lo), static_cast<uint32_t>(hi)};
            x.reach = reach;
        }
        lo = hi;
    }
    // Units do not interleave in either paint, so their order is that of their first triangles.
    auto clash = [&](const Placed& p, const Placed& q) {
        if (&p == &q || (p.was < q.was) == (p.at < q.at)) return false;
        const auto& u = p.centres;
        const auto& v = q.centres;
        return std::max(u[0], v[0]) <= std::min(u[2], v[2]) && std::max(u[1], v[1]) <= std::min(u[3], v[3]);
    };
    // A matched unit's triangles are the same corners under the same transform in both paints
    // (paired draws share it), so its window box covers the old triangles too.
    const bool sameMatrix = SameBytes(ma, mb);
    s.oldKept.assign(na, 0);
    std::fill(s.oldKept.begin(), s.oldKept.begin() + static_cast<std::ptrdiff_t>(front), 1);
    std::fill(s.oldKept.end() - static_cast<std::ptrdiff_t>(back), s.oldKept.end(), 1);
    for (const Placed& p : s.placed) {
        bool moved = false;
        if (!s.kept[p.at]) {
            if (std::isnan(p.z)) {
                moved = std::any_of(s.placed.begin(), s.placed.end(),
                                    [&](const Placed& q) { return clash(p, q); });
            } else {
                const auto from = s.byDepth.begin() + static_cast<std::ptrdiff_t>(p.level[0]);
                const auto to = s.byDepth.begin() + static_cast<std::ptrdiff_t>(p.level[1]);
                const int64_t left = int64_t{p.centres[0]} - p.reach;
                auto q = std::partition_point(from, to, [&](const std::pair<float, size_t>& x) {
                    return s.placed[x.second].centres[0] < left;
                });
                for (; q != to && !moved && s.placed[q->second].centres[0] <= p.centres[2]; ++q)
                    moved = clash(p, s.placed[q->second]);
                for (size_t k : s.slanted)
                    moved = moved || clash(p, s.placed[k]);
#ifndef NDEBUG
                // Checked builds: the window finds a clash exactly where the whole level does.
                const auto level = std::equal_range(s.byDepth.begin(), s.byDepth.end(),
                                                    std::pair<float, size_t>{p.z, 0}, shallower);
                bool any = std::any_of(level.first, level.second,
                                       [&](const std::pair<float, size_t>& x) { return clash(p, s.placed[x.second]); });
                for (size_t k : s.slanted)
                    any = any || clash(p, s.placed[k]);
                if (any != moved) {
                    std::fprintf(stderr, "still layer: the level's window missed a clash or found one too many\n");
                    std::abort();
                }
#endif
            }
        }
        if (moved) {
            box[0] = std::min(box[0], p.box[0]);
            box[1] = std::min(box[1], p.box[1]);
            box[2] = std::max(box[2], p.box[2]);
            box[3] = std::max(box[3], p.box[3]);
            if (!sameMatrix) {
                const auto u = static_cast<size_t>(s.match[p.at]);
                ExtendScreenBox(a.vertices, a.triangles, clipA, viewport_, height_, firstA(u), firstA(u) + sizeA(u),
                                box);
            }
#ifndef NDEBUG
            // Checked builds: the unit's box is the one its triangles give in either paint.
            {
                double mine[4] = {1e300, 1e300, -1e300, -1e300};
                ExtendScreenBox(b.vertices, b.triangles, clipB, viewport_, height_, firstB(p.at),
                                firstB(p.at) + sizeB(p.at), mine);
                double theirs[4] = {1e300, 1e300, -1e300, -1e300};
                const auto u = static_cast<size_t>(s.match[p.at]);
                ExtendScreenBox(a.vertices, a.triangles, clipA, viewport_, height_, firstA(u), firstA(u) + sizeA(u),
                                theirs);
                for (size_t k = 0; k < 4; ++k)
                    if (!SameBytes(mine[k], p.box[k]) || (sameMatrix && !SameBytes(theirs[k], p.box[k]))) {
                        std::fprintf(stderr, "still layer: a unit's window box differs from its triangles'\n");
                        std::abort();
                    }
            }
#endif
        }
    }
    for (size_t i = 0; i < mid; ++i) {
        if (s.match[i] >= 0) {
            const auto u = static_cast<size_t>(s.match[i]);
            std::fill_n(s.oldKept.begin() + static_cast<std::ptrdiff_t>(firstA(u)), sizeA(u), 1);
        } else {
            // Triangles only the new paint has.
            ExtendScreenBox(b.vertices, b.triangles, clipB, viewport_, height_, firstB(i), firstB(i) + sizeB(i), box);
        }
    }
    // Triangles only the old paint has.
    for (size_t i = front; i < endA; ++i)
        if (!s.oldKept[i]) coverA(i);
}

bool StillLayerCache::TooLarge(const double box[4]) const {
    // Past a quarter of the target, drawing the rectangle again costs about what a Build does.
    return box[0] <= box[2] && (box[2] - box[0] + 6) * (box[3] - box[1] + 6) * 4 > double(width_) * height_;
}

bool StillLayerCache::Update(const host::RenderTarget& target, host::ImmediateGL& gl,
                             std::span<const Draw> draws) {
    repainted_ = false;
    lastUpdate_ = {};
    merged_ = {};
    // Whatever fails leaves the pixels to a Build.
    if (UpdateKept(target, gl, draws)) return true;
    valid_ = false;
    return false;
}

bool StillLayerCache::UpdateKept(const host::RenderTarget& target, host::ImmediateGL& gl,
                                 std::span<const Draw> draws) {
    if (!valid_ || &target != target_ || target.Width() != width_ || target.Height() != height_) return false;
    if (gl.Projection().m != projection_.m || gl.ModelView().m != modelview_.m ||
        gl.CurrentViewport() != viewport_)
        return false;
    if (gl.Raster().Scissor().has_value()) return false;
    const host::Matrix4 m = projection_ * modelview_;
    if (m.At(3, 0) != 0 || m.At(3, 1) != 0 || m.At(3, 2) != 0 || m.At(3, 3) != 1) return false;  // not affine
    std::vector<Key> keys;
    keys.reserve(draws.size());
    for (const Draw& d : draws) {
        if (d.material == nullptr || d.mesh == nullptr || d.material->IsDestroyed()) return false;
        keys.push_back(KeyOf(d));
    }
    // The old draws and the new paired in order by all but their meshes (a mesh group may come
    // or go where the meshes' triangles were regrouped): the longest such pairing.
    auto same = [](Key a, const Key& b) {
        a.mesh = b.mesh;
        return a == b;
    };
    const size_t na = keys_.size(), nb = keys.size();
    if (na > 4000 || nb > 4000) return false;  // a Build costs less than pairing them
    // Mostly the draws are the old ones in their order: they pair one to one, as the table's walk
    // below would pair them (each pair starts a longest run), and the table is not made.
    bool diagonal = na == nb && na > 0;
    for (size_t i = 0; diagonal && i < na; ++i)
        diagonal = same(keys_[i], keys[i]);
    std::vector<uint16_t> run;
    auto at = [&](size_t i, size_t j) -> uint16_t& { return run[i * (nb + 1) + j]; };
    auto fill = [&] {
        run.assign((na + 1) * (nb + 1), 0);
        for (size_t i = na; i-- > 0;)
            for (size_t j = nb; j-- > 0;)
                at(i, j) = same(keys_[i], keys[j]) ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                   : std::max(at(i + 1, j), at(i, j + 1));
    };
    if (!diagonal) {
        fill();
        if (at(0, 0) == 0) return false;
    }
#ifndef NDEBUG
    // Checked builds: the table pairs all the draws one to one where they pair so.
    if (diagonal) {
        fill();
        for (size_t i = 0; i < na; ++i)
            if (at(i, i) != at(i + 1, i + 1) + 1) {
                std::fprintf(stderr, "still layer: draws in their old order do not pair one to one\n");
                std::abort();
            }
        run.clear();
    }
#endif
    // Per paired draw, the triangles only one paint has, and those the new paint puts in another
    // order than the old (outside the longest run kept in order), changed; the triangles of a draw
    // only one paint has, changed. Every pixel outside their box gets the same fragments in the
    // same order from both paints. A paired draw whose mesh holds the kept triangles keeps them
    // (and what was learned of them) without a copy.
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    std::vector<Triangles> now(nb);
    std::vector<uint8_t> fresh(nb, 0);  // the draws whose triangles were copied anew
    for (size_t i = 0, j = 0; i < na || j < nb;) {
        if (i < na && j < nb && (diagonal || (same(keys_[i], keys[j]) && at(i, j) == at(i + 1, j + 1) + 1))) {
            const Draw& d = draws[j];
            if (SameAs(drawn_[i], *d.mesh)) {
                now[j] = std::move(drawn_[i]);
                if (!Replaces(d, &now[j])) return false;
            } else {
                now[j] = CopyOf(*d.mesh);
                fresh[j] = 1;
                if (!Replaces(d, &now[j])) return false;
                const Triangles& a = drawn_[i];
                const Triangles& b = now[j];
                if (a.uv.empty() != b.uv.empty() || a.colours.empty() != b.colours.empty()) return false;
                Changed(a, b, keys_[i].matrix, keys[j].matrix, box);
            }
            ++i, ++j;
        } else if (j == nb || (i < na && at(i + 1, j) >= at(i, j + 1))) {
            Cover(drawn_[i], keys_[i].matrix, 0, drawn_[i].triangles.size() / 3, box);
            ++i;
        } else {
            now[j] = CopyOf(*draws[j].mesh);
            fresh[j] = 1;
            if (!Replaces(draws[j], &now[j])) return false;
            Cover(now[j], keys[j].matrix, 0, now[j].triangles.size() / 3, box);
            ++j;
        }
        if (TooLarge(box)) return false;
    }
    keys_ = std::move(keys);
    drawn_ = std::move(now);
    if (box[0] > box[2]) return true;  // the same triangles
    // A margin of two pixels over rounding; the rectangle is drawn again whole.
    const double x0 = std::max(0.0, std::floor(box[0]) - 2), y0 = std::max(0.0, std::floor(box[1]) - 2);
    const double x1 = std::min(static_cast<double>(width_), std::ceil(box[2]) + 3);
    const double y1 = std::min(static_cast<double>(height_), std::ceil(box[3]) + 3);
    if (x0 >= x1 || y0 >= y1) return true;
    // Only the kept tiles hold still pixels.
    const host::RectInt rect = Intersect(
        host::RectInt{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                      static_cast<int32_t>(y1 - y0)},
        kept_);
    if (rect.width <= 0 || rect.height <= 0) return true;

    // Cleared as the rasteriser writes, keeping the tiles' depth bounds (raising a depth keeps a
    // lower bound one).
    pixels_.FillRect(rect, host::Color32{0, 0, 0, 0});
    pixels_.RasterTiles();
    pixels_.MaterializeDepth(rect.x, rect.y, rect.width, rect.height);
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        float* row = pixels_.RasterDepth() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        std::fill(row + rect.x, row + rect.x + rect.width, kNoFragment);
    }
    host::ImmediateGL into(&pixels_);
    into.LoadProjectionMatrix(projection_);
    into.LoadMatrix(modelview_);
    if (viewport_ != host::RectInt{0, 0, width_, height_}) into.Viewport(viewport_);
    into.Raster().SetScissor(rect);
    for (size_t j = 0; j < nb; ++j) {
        const Draw& d = draws[j];
        if (!d.material->SetPass(into, 0)) return false;
        // A kept mesh wholly clear of the rectangle draws nothing in it.
        if (!fresh[j] && Misses(drawn_[j], d.matrix, rect)) continue;
        size_t near = 0;
        if (!NearRect(drawn_[j], *d.mesh, d.matrix, rect, near_, near)) {
            host::DrawMeshNow(into, *d.mesh, d.matrix);
        } else if (near > 0) {
            into.PushMatrix();
            into.MultMatrix(d.matrix);
            into.DrawIndexed(d.mesh->Vertices(), d.mesh->UV(), d.mesh->Colors(),
                             std::span<const int32_t>(near_.data(), near));
            into.PopMatrix();
        }
    }
    Scan(rect.y, rect.y + rect.height - 1, rect.x, rect.x + rect.width - 1);
#ifndef NDEBUG
    // Checked builds: scanning only the rectangle's columns gives what scanning whole rows does.
    {
        const auto first = first_, last = last_;
        const auto low = keptLow_, high = keptHigh_, rowLow = rowLow_;
        const int32_t rowFirst = rowFirst_, rowLast = rowLast_;
        const float lowAll = keptLowAll_;
        Scan(rect.y, rect.y + rect.height - 1);
        if (first != first_ || last != last_ || low != keptLow_ || high != keptHigh_ || rowLow != rowLow_ ||
            rowFirst != rowFirst_ || rowLast != rowLast_ || lowAll != keptLowAll_) {
            std::fprintf(stderr,
                         "still layer: a scan of the changed columns differs from one of whole rows\n");
            std::abort();
        }
    }
#endif
    lastUpdate_ = rect;
    ++partialUpdates_;
    return true;
}

bool StillLayerCache::NearRect(const Triangles& t, const host::Mesh& mesh, const host::Matrix4& matrix,
                               const host::RectInt& rect, std::vector<int32_t>& near, size_t& kept) const {
    constexpr size_t kFew = 32;  // fewer triangles are left to the draw's own test
    const size_t n = t.vertices.size();
    if (t.triangles.size() < kFew * 3 || mesh.Triangles().size() != t.triangles.size()) return false;
    // Under a transform that scales and moves each axis on its own, a window side is a bound on
    // the mesh's own coordinate: the rectangle three pixels wider each way (the draw leaves out a
    // triangle one pixel beyond a side of its scissor) is taken back to the mesh's coordinates.
    const host::Matrix4 c = projection_ * modelview_ * matrix;
    if (c.At(3, 0) != 0 || c.At(3, 1) != 0 || c.At(3, 2) != 0 || c.At(3, 3) != 1) return false;
    if (c.At(0, 1) != 0 || c.At(0, 2) != 0 || c.At(1, 0) != 0 || c.At(1, 2) != 0) return false;
    if (!(c.At(0, 0) != 0) || !(c.At(1, 1) != 0)) return false;
    const double sx = 0.5 * viewport_.width, sy = 0.5 * viewport_.height;
    if (!(sx > 0) || !(sy > 0)) return false;
    // Window x = viewport.x + (c00 x + c03 + 1) sx; window y = height - viewport.y - (c11 y + c13 + 1) sy.
    auto backX = [&](double wx) { return ((wx - viewport_.x) / sx - 1 - c.At(0, 3)) / c.At(0, 0); };
    auto backY = [&](double wy) { return ((height_ - viewport_.y - wy) / sy - 1 - c.At(1, 3)) / c.At(1, 1); };
    const double xa = backX(rect.x - 3.0), xb = backX(rect.x + rect.width + 3.0);
    const double ya = backY(rect.y - 3.0), yb = backY(rect.y + rect.height + 3.0);
    if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb)) return false;
    // As floats rounded outwards, so that a corner is compared as it is stored.
    auto down = [](double d) {
        const auto f = static_cast<float>(d);
        return static_cast<double>(f) > d ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
    };
    auto up = [](double d) {
        const auto f = static_cast<float>(d);
        return static_cast<double>(f) < d ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
    };
    const float x0 = down(std::min(xa, xb)), x1 = up(std::max(xa, xb));
    const float y0 = down(std::min(ya, yb)), y1 = up(std::max(ya, yb));
    // A corner beyond a side in the mesh's coordinates lies beyond the same side of the window
    // (each map is monotone); one that is not a number lies beyond none.
    auto sides = [&](const host::Vec3& v) {
        return (v.x < x0 ? 1u : 0u) | (v.x > x1 ? 2u : 0u) | (v.y < y0 ? 4u : 0u) | (v.y > y1 ? 8u : 0u);
    };
    const int32_t* idx = t.triangles.data();
    const host::Vec3* v = t.vertices.data();
    const size_t count = t.triangles.size();
    // Grown only: the list is the first `kept` of it.
    if (near.size() < count) near.resize(count);
    int32_t* out = near.data();
    kept = 0;
    auto keep = [&](int32_t a, int32_t b, int32_t e) {
        out[kept] = a, out[kept + 1] = b, out[kept + 2] = e;
        kept += 3;
    };
    // Two triangles written as a quad is (corners a b c, then a c d) share two corners: its four
    // are told once.
    for (size_t k = 0; k < count;) {
        const auto a = static_cast<uint32_t>(idx[k]), b = static_cast<uint32_t>(idx[k + 1]),
                   e = static_cast<uint32_t>(idx[k + 2]);
        if (a >= n || b >= n || e >= n) return false;  // the draw tells of it
        const unsigned ae = sides(v[a]) & sides(v[e]);
        if (k + 6 <= count && idx[k + 3] == idx[k] && idx[k + 4] == idx[k + 2]) {
            const auto d = static_cast<uint32_t>(idx[k + 5]);
            if (d >= n) return false;
            if ((ae & sides(v[b])) == 0) keep(idx[k], idx[k + 1], idx[k + 2]);
            if ((ae & sides(v[d])) == 0) keep(idx[k + 3], idx[k + 4], idx[k + 5]);
            k += 6;
            continue;
        }
        if ((ae & sides(v[b])) == 0) keep(idx[k], idx[k + 1], idx[k + 2]);
        k += 3;
    }
    return true;
}

bool StillLayerCache::Misses(Triangles& t, const host::Matrix4& matrix, const host::RectInt& rect) const {
    if (!t.boxed) {
        t.boxed = true;
        // The box of the mesh's vertices, then its corners' window places: a whole window box
        // under an affine transform (none where it is not, or a position is not a number).
        t.box[0] = -1e300, t.box[1] = -1e300, t.box[2] = 1e300, t.box[3] = 1e300;
        const host::Matrix4 c = projection_ * modelview_ * matrix;
        if (c.At(3, 0) != 0 || c.At(3, 1) != 0 || c.At(3, 2) != 0 || c.At(3, 3) != 1) return false;
        if (t.vertices.empty()) {
            t.box[0] = t.box[1] = 1e300;
            t.box[2] = t.box[3] = -1e300;
            return true;
        }
        float lo[3] = {t.vertices[0].x, t.vertices[0].y, t.vertices[0].z}, hi[3] = {lo[0], lo[1], lo[2]};
        bool finite = true;
        for (const host::Vec3& v : t.vertices) {
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.y), hi[1] = std::max(hi[1], v.y);
            lo[2] = std::min(lo[2], v.z), hi[2] = std::max(hi[2], v.z);
        }
        if (!finite) return false;
        double clip[2][2];  // the clip x and y ranges
        for (int r = 0; r < 2; ++r) {
            double a = c.At(r, 3), b = c.At(r, 3);
            for (int k = 0; k < 3; ++k) {
                const double p = static_cast<double>(c.At(r, k)) * lo[k],
                             q = static_cast<double>(c.At(r, k)) * hi[k];
                a += std::min(p, q);
                b += std::max(p, q);
            }
            clip[r][0] = a, clip[r][1] = b;
        }
        const double sx = 0.5 * viewport_.width, sy = 0.5 * viewport_.height;
        const double wx0 = viewport_.x + (clip[0][0] + 1) * sx, wx1 = viewport_.x + (clip[0][1] + 1) * sx;
        const double wy0 = height_ - viewport_.y - (clip[1][0] + 1) * sy;
        const double wy1 = height_ - viewport_.y - (clip[1][1] + 1) * sy;
        t.box[0] = std::min(wx0, wx1), t.box[2] = std::max(wx0, wx1);
        t.box[1] = std::min(wy0, wy1), t.box[3] = std::max(wy0, wy1);
    }
    // Two pixels over rounding.
    return t.box[2] + 2 <= rect.x || t.box[0] - 2 >= rect.x + rect.width || t.box[3] + 2 <= rect.y ||
           t.box[1] - 2 >= rect.y + rect.height;
}

void StillLayerCache::Merge(host::RenderTarget& target) const {
    Merge(target, host::RectInt{0, 0, target.Width(), target.Height()});
}

void StillLayerCache::Merge(host::RenderTarget& target, const host::RectInt& shown) const {
    if (!valid_ || target.Width() != width_ || target.Height() != height_ || !target.HasDepth()) return;
    if (rowFirst_ > rowLast_) return;
    constexpr int32_t shift = host::RenderTarget::kTileShift;
    const int32_t columns = (width_ + (1 << shift) - 1) >> shift;
    const int32_t rows = (height_ + (1 << shift) - 1) >> shift;
    const host::RectInt all{0, 0, width_, height_};
    const host::RectInt part = target.Clip(shown);
    if (part != merged_ || part.width <= 0 || part.height <= 0) {
        merged_ = part;
        MergeTiles(target, 0, 0, columns - 1, rows - 1);
        return;
    }
    if (part == all) {
        MergeTiles(target, 0, 0, columns - 1, rows - 1);
        return;
    }
    MergeTiles(target, part.x >> shift, part.y >> shift, (part.x + part.width - 1) >> shift,
               (part.y + part.height - 1) >> shift);
}

void StillLayerCache::MergeRect(host::RenderTarget& target, const host::RectInt& rect) const {
    if (!valid_ || target.Width() != width_ || target.Height() != height_ || !target.HasDepth()) return;
    if (rowFirst_ > rowLast_) return;
    const host::RectInt part = target.Clip(rect);
    if (part.width <= 0 || part.height <= 0) return;
    constexpr int32_t shift = host::RenderTarget::kTileShift;
    MergeTiles(target, part.x >> shift, part.y >> shift, (part.x + part.width - 1) >> shift,
               (part.y + part.height - 1) >> shift);
}

void StillLayerCache::MergeTiles(host::RenderTarget& target, int32_t bx0, int32_t ty0, int32_t bx1,
                                 int32_t ty1) const {
    // Written as the rasteriser writes, tile by tile: a tile the kept fragments cover all at or
    // nearer than its lower bound of depth is copied; a lazy tile (one depth over it, its pixels
    // not filled in) is taken whole and its depth written without being read. Then each tile's
    // lower bound of depth is lowered to the kept one's (a bound that may be below the new
    // minimum, which only makes the rasteriser test a little more).
    host::RenderTarget::Tiles& tiles = target.RasterTiles();
    constexpr int32_t shift = host::RenderTarget::kTileShift;
    constexpr int32_t band = 1 << shift;
    const host::Color32* keptColour = pixels_.Pixels().data();
    const float* keptDepth = keptDepth_;  // the kept tiles filled in by Scan
    host::Color32* colour = target.RasterColor();
    target.NoteColour({bx0 << shift, ty0 << shift, (bx1 - bx0 + 1) << shift, (ty1 - ty0 + 1) << shift});
    float* depth = target.RasterDepth();
    const auto w = static_cast<size_t>(width_);
    const auto columns = static_cast<size_t>(tiles.columns);
    const int32_t yEnd = std::min(rowLast_, ((ty1 + 1) << shift) - 1);
    for (int32_t y = std::max(rowFirst_ & ~(band - 1), ty0 << shift); y <= yEnd; y += band) {
        const int32_t y1 = std::min(y + band, height_);
        int32_t x0 = width_, x1 = -1;
        for (int32_t r = y; r < y1; ++r) {
            x0 = std::min(x0, first_[static_cast<size_t>(r)]);
            x1 = std::max(x1, last_[static_cast<size_t>(r)]);
        }
        x0 = std::max(x0, bx0 << shift);
        x1 = std::min(x1, ((bx1 + 1) << shift) - 1);
        if (x0 > x1) continue;
        // The band's tiles sorted first, then its rows written in memory order.
        const int32_t ty = y >> shift, tx0 = x0 >> shift, tx1 = x1 >> shift;
        kinds_.assign(static_cast<size_t>(tx1 - tx0 + 1), kMerge);
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const size_t t = static_cast<size_t>(ty) * columns + static_cast<size_t>(tx);
            // The tile's lower bound of depth (exact while the tile is lazy): kept fragments all
            // at or nearer than it replace every pixel.
            const float low = tiles.depthLow[t];
            uint8_t& kind = kinds_[static_cast<size_t>(tx - tx0)];
            if (!tiles.depthLazy[t]) {
                if (keptHigh_[t] <= low) kind = kCopy;
            } else if (low < kNoFragment && target.TakeLazyDepthTile(tx, ty)) {
                kind = keptHigh_[t] <= low ? kCopy : kOverClear;
            } else {
                target.MaterializeDepth(tx << shift, y, band, band);
            }
        }
        const float* clearOf = tiles.depthLow.data() + static_cast<size_t>(ty) * columns;
        for (int32_t r = y; r < y1; ++r) {
            const size_t base = static_cast<size_t>(r) * w;
            const int32_t first = first_[static_cast<size_t>(r)], last = last_[static_cast<size_t>(r)];
            for (int32_t tx = tx0; tx <= tx1;) {
                const uint8_t kind = kinds_[static_cast<size_t>(tx - tx0)];
                int32_t end = tx + 1;
                if (kind != kOverClear)
                    while (end <= tx1 && kinds_[static_cast<size_t>(end - tx0)] == kind)
                        ++end;
                const int32_t px0 = tx << shift, px1 = std::min(end << shift, width_);
                if (kind == kCopy) {
                    const auto n = static_cast<size_t>(px1 - px0);
                    std::memcpy(depth + base + px0, keptDepth + base + px0, n * sizeof(float));
                    std::memcpy(colour + base + px0, keptColour + base + px0, n * sizeof(host::Color32));
                } else if (kind == kOverClear) {
                    MergeClearRow(keptDepth + base, keptColour + base, clearOf[tx], depth + base,
                                  colour + base, px0, px1);
                } else {
                    const int32_t a = std::max(px0, first), b = std::min(px1 - 1, last);
                    if (a <= b)
                        MergeRow(keptDepth + base, keptColour + base, depth + base, colour + base, a, b + 1);
                }
                tx = end;
            }
        }
    }
    // Only tiles merged (a lazy tile's depth must stay exact).
    for (int32_t ty = ty0; ty <= ty1; ++ty)
        for (int32_t tx = bx0; tx <= bx1; ++tx) {
            const size_t t = static_cast<size_t>(ty) * columns + static_cast<size_t>(tx);
            if (keptLow_[t] < tiles.depthLow[t]) tiles.depthLow[t] = keptLow_[t];
        }
    if (keptLowAll_ < tiles.depthLowAll) tiles.depthLowAll = keptLowAll_;
}

void StillLayerCache::MergeClearRow(const float* kd, const host::Color32* kc, float clear, float* d,
                                    host::Color32* c, int32_t x, int32_t end) {
#if defined(__SSE2__)
    const __m128 have = _mm_set1_ps(clear);
    for (; x + 4 <= end; x += 4) {
        const __m128 keep = _mm_loadu_ps(kd + x);
        const __m128 win = _mm_cmple_ps(keep, have);
        _mm_storeu_ps(d + x, _mm_or_ps(_mm_and_ps(win, keep), _mm_andnot_ps(win, have)));
        const __m128i mask = _mm_castps_si128(win);
        const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kc + x));
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x),
                         _mm_or_si128(_mm_and_si128(mask, kept), _mm_andnot_si128(mask, now)));
    }
#endif
    for (; x < end; ++x) {
        if (kd[x] <= clear) {
            d[x] = kd[x];
            c[x] = kc[x];
        } else {
            d[x] = clear;
        }
    }
}

void StillLayerCache::MergeRow(const float* kd, const host::Color32* kc, float* d, host::Color32* c,
                               int32_t x, int32_t end) {
#if defined(__SSE2__)
    for (; x + 4 <= end; x += 4) {
        const __m128 keep = _mm_loadu_ps(kd + x);
        const __m128 have = _mm_loadu_ps(d + x);
        const __m128 win = _mm_cmple_ps(keep, have);
        _mm_storeu_ps(d + x, _mm_or_ps(_mm_and_ps(win, keep), _mm_andnot_ps(win, have)));
        const __m128i mask = _mm_castps_si128(win);
        const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kc + x));
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x),
                         _mm_or_si128(_mm_and_si128(mask, kept), _mm_andnot_si128(mask, now)));
    }
#endif
    for (; x < end; ++x) {
        if (kd[x] <= d[x]) {
            d[x] = kd[x];
            c[x] = kc[x];
        }
    }
}

}  // namespace tfw::graphics
