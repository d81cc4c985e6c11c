#include "draw/StillLayerCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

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
    for (const Draw& d : draws) {
        if (d.material == nullptr || d.mesh == nullptr || d.material->IsDestroyed()) return false;
        const host::PipelineState& p = d.material->GetShader()->Pass();
        if (p.depth.compare != host::CompareFunction::LessEqual || !p.depth.write) return false;
        if (p.stencil.enabled || p.colorMask != host::kColorWriteAll) return false;
        if (!p.blend.enabled) continue;
        if (!OpaqueBlend(p.blend.color) || !OpaqueBlend(p.blend.alpha) || !DropsClear(p.alphaTest))
            return false;
        // Each surviving fragment must be opaque: a texture of opaque and clear texels only (a
        // render texture changes without uploads), vertices of alpha 1.
        if (const host::Texture* t = d.material->MainTexture()) {
            if (dynamic_cast<const host::RenderTexture*>(t) != nullptr || !OpaqueOrClear(*t)) return false;
        }
        if (p.useVertexColor || p.combine == host::TextureCombine::VertexColor) {
            const auto colours = d.mesh->Colors();
            if (colours.size() == d.mesh->Vertices().size() &&
                !std::all_of(colours.begin(), colours.end(),
                             [](const host::ColorF& c) { return c.a == 1.0f; }))
                return false;
        }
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
    into.Clear(true, true, host::ColorF{0, 0, 0, 0}, kNoFragment);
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
    return t;
}

void StillLayerCache::Cover(const Triangles& mesh, const host::Matrix4& matrix, size_t from, size_t to,
                            double box[4]) const {
    ExtendScreenBox(mesh.vertices, mesh.triangles, projection_ * modelview_ * matrix, viewport_, height_, from, to,
                    box);
}

void StillLayerCache::Scan(int32_t y0, int32_t y1) {
    constexpr int32_t shift = host::RenderTarget::kTileShift;
    const int32_t w = width_, h = height_;
    const int32_t columns = (w + (1 << shift) - 1) >> shift;
    // Whole rows of tiles, so each tile's bound is made from all its pixels; only the kept tiles.
    y0 = std::max(kept_.y, (y0 >> shift) << shift);
    y1 = std::min(kept_.y + kept_.height - 1, ((y1 >> shift) << shift) + (1 << shift) - 1);
    const int32_t kx0 = kept_.x >> shift;                            // first kept tile column
    const int32_t kx1 = (kept_.x + kept_.width + (1 << shift) - 1) >> shift;  // past the last
    for (int32_t ty = y0 >> shift; y0 <= y1 && ty <= y1 >> shift; ++ty) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(ty) * columns;
        std::fill(keptLow_.begin() + at + kx0, keptLow_.begin() + at + kx1, kNoFragment);
        std::fill(keptHigh_.begin() + at + kx0, keptHigh_.begin() + at + kx1, 0.0f);
    }
    if (y0 <= y1) pixels_.MaterializeDepth(kept_.x, y0, kept_.width, y1 - y0 + 1);
    keptDepth_ = pixels_.RasterDepth();
    const float* depth = keptDepth_;
    constexpr int32_t side = 1 << shift;
    static_assert(side == 8, "a tile row is two groups of four");
    const int32_t whole = (kept_.x + kept_.width) >> shift;  // past the last whole kept tile
    for (int32_t y = y0; y <= y1; ++y) {
        const size_t base = static_cast<size_t>(y) * static_cast<size_t>(w);
        const float* row = depth + base;
        first_[static_cast<size_t>(y)] = w;
        last_[static_cast<size_t>(y)] = -1;
        float* high = keptHigh_.data() + static_cast<size_t>(y >> shift) * static_cast<size_t>(columns);
        float* low = keptLow_.data() + static_cast<size_t>(y >> shift) * static_cast<size_t>(columns);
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
        int32_t x0 = w, x1 = -1;
        for (int32_t x = whole << shift; x < kept_.x + kept_.width; ++x) {
            float& hi = high[x >> shift];
            if (row[x] > hi) hi = row[x];
            float& l = low[x >> shift];
            if (row[x] < l) l = row[x];
            if (row[x] < kNoFragment) {
                x0 = std::min(x0, x);
                x1 = x;
            }
        }
        if (firstTile >= 0) {
            x0 = firstTile << shift;
            while (row[x0] >= kNoFragment)
                ++x0;
            if (x1 < 0) {
                x1 = (lastTile << shift) + side - 1;
                while (row[x1] >= kNoFragment)
                    --x1;
            }
        }
        if (x1 < 0) continue;
        first_[static_cast<size_t>(y)] = x0;
        last_[static_cast<size_t>(y)] = x1;
    }
    rowFirst_ = h;
    rowLast_ = -1;
    for (int32_t y = 0; y < h; ++y) {
        if (first_[static_cast<size_t>(y)] > last_[static_cast<size_t>(y)]) continue;
        rowFirst_ = std::min(rowFirst_, y);
        rowLast_ = y;
    }
    keptLowAll_ = kNoFragment;
    for (float l : keptLow_)
        keptLowAll_ = std::min(keptLowAll_, l);
}

namespace {

host::RectInt Intersect(const host::RectInt& a, const host::RectInt& b) {
    const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A hash of triangle i as drawn, read in place; false when a corner lies outside the vertices.
// Only equal triangles must hash alike (a match is checked in full), so the corners' positions
// and texture coordinates do: a lane a corner, three multiplies each.
bool HashOf(const std::vector<host::Vec3>& v, const std::vector<host::Vec2>& uv, const std::vector<int32_t>& t,
            size_t i, uint64_t& out) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h[3];
    for (size_t k = 0; k < 3; ++k) {
        const auto at = static_cast<size_t>(t[i * 3 + k]);
        if (at >= v.size()) return false;
        uint32_t w[5] = {};
        std::memcpy(&w[0], &v[at].x, sizeof w[0]);
        std::memcpy(&w[1], &v[at].y, sizeof w[1]);
        std::memcpy(&w[2], &v[at].z, sizeof w[2]);
        if (!uv.empty()) {
            std::memcpy(&w[3], &uv[at].x, sizeof w[3]);
            std::memcpy(&w[4], &uv[at].y, sizeof w[4]);
        }
        uint64_t x = (k + 1) * 0xC2B2AE3D27D4EB4Full;
        x = (x ^ (uint64_t{w[0]} | uint64_t{w[1]} << 32)) * kMul;
        x = (x ^ (uint64_t{w[2]} | uint64_t{w[3]} << 32) ^ (x >> 29)) * kMul;
        x = (x ^ w[4] ^ (x >> 32)) * kMul;
        h[k] = x;
    }
    out = (h[0] ^ (h[1] >> 17) ^ (h[1] << 47)) + h[2] * 0xFF51AFD7ED558CCDull;
    return true;
}

// Triangle i of a and triangle j of b are the same as drawn (corners, texture coordinates and
// colours, white where a mesh has none), both there.
bool SameTriangle(const std::vector<host::Vec3>& va, const std::vector<host::Vec2>& uva,
                  const std::vector<host::ColorF>& ca, const std::vector<int32_t>& ta, size_t i,
                  const std::vector<host::Vec3>& vb, const std::vector<host::Vec2>& uvb,
                  const std::vector<host::ColorF>& cb, const std::vector<int32_t>& tb, size_t j) {
    for (size_t k = 0; k < 3; ++k) {
        const auto x = static_cast<size_t>(ta[i * 3 + k]), y = static_cast<size_t>(tb[j * 3 + k]);
        if (x >= va.size() || y >= vb.size()) return false;
        if (!(va[x] == vb[y])) return false;
        const host::Vec2 ua = uva.empty() ? host::Vec2{} : uva[x], ub = uvb.empty() ? host::Vec2{} : uvb[y];
        if (!(ua == ub)) return false;
        const host::ColorF cola = ca.empty() ? host::ColorF::White() : ca[x];
        const host::ColorF colb = cb.empty() ? host::ColorF::White() : cb[y];
        if (!(cola == colb)) return false;
    }
    return true;
}

}  // namespace

void StillLayerCache::Changed(const Triangles& a, const Triangles& b, const host::Matrix4& ma,
                              const host::Matrix4& mb, double box[4]) const {
    const size_t na = a.triangles.size() / 3, nb = b.triangles.size() / 3;
    const host::Matrix4 clipA = projection_ * modelview_ * ma, clipB = projection_ * modelview_ * mb;
    auto coverA = [&](size_t i) { ExtendScreenBox(a.vertices, a.triangles, clipA, viewport_, height_, i, i + 1, box); };
    auto coverB = [&](size_t i) { ExtendScreenBox(b.vertices, b.triangles, clipB, viewport_, height_, i, i + 1, box); };
    // The triangles both paints start and end with, the same and in the same order, stay: one of
    // them comes before every other in both paints or after it in both, so none changes places.
    size_t front = 0, back = 0;
    {
        auto same = [&](size_t i, size_t j) {
            return SameTriangle(a.vertices, a.uv, a.colours, a.triangles, i, b.vertices, b.uv, b.colours,
                                b.triangles, j);
        };
        // Most of a repaint's leading triangles name the same corners, which hold the same
        // values up to the first corner that differs: those are passed over without comparing them.
        // A corner array that one mesh has and the other lacks ends the run at once.
        size_t sameCorners = std::min(a.vertices.size(), b.vertices.size());
        auto leadingSame = [&sameCorners](const auto& x, const auto& y) {
            if (x.empty() != y.empty()) sameCorners = 0;
            if (x.empty() || y.empty()) return;
            sameCorners = std::min({sameCorners, x.size(), y.size()});
            const auto end = x.begin() + static_cast<std::ptrdiff_t>(sameCorners);
            sameCorners = static_cast<size_t>(std::mismatch(x.begin(), end, y.begin()).first - x.begin());
        };
        leadingSame(a.vertices, b.vertices);
        leadingSame(a.uv, b.uv);
        leadingSame(a.colours, b.colours);
        auto sameCorner = [&](size_t k) {
            const int32_t x = a.triangles[k];
            return x == b.triangles[k] && x >= 0 && static_cast<size_t>(x) < sameCorners;
        };
        while (front < na && front < nb && sameCorner(front * 3) && sameCorner(front * 3 + 1) &&
               sameCorner(front * 3 + 2))
            ++front;
        while (front < na && front < nb && same(front, front))
            ++front;
        while (back < na - front && back < nb - front && same(na - 1 - back, nb - 1 - back))
            ++back;
    }
    // The old triangles between by content, in a table of their hashes whose chains hold them
    // in drawing order (filled from the last).
    std::vector<std::pair<uint64_t, uint32_t>> old;
    old.reserve(na - front - back);
    for (size_t i = front; i < na - back; ++i) {
        uint64_t h = 0;
        if (HashOf(a.vertices, a.uv, a.triangles, i, h)) old.emplace_back(h, static_cast<uint32_t>(i));
    }
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    size_t buckets = 16;
    while (buckets < old.size() * 2)
        buckets *= 2;
    const uint64_t mask = buckets - 1;
    auto bucketOf = [&](uint64_t h) { return static_cast<size_t>((h ^ (h >> 32)) & mask); };
    std::vector<uint32_t> head(buckets, kNone), next(old.size(), kNone);
    for (size_t k = old.size(); k-- > 0;) {
        uint32_t& first = head[bucketOf(old[k].first)];
        next[k] = first;
        first = static_cast<uint32_t>(k);
    }
    std::vector<uint8_t> used(old.size(), 0);
    // For each new triangle between, the first old one of the same content not matched yet (so
    // equal ones pair in order), or none.
    std::vector<int64_t> match(nb, -1);
    for (size_t i = front; i < nb - back; ++i) {
        uint64_t h = 0;
        if (!HashOf(b.vertices, b.uv, b.triangles, i, h)) continue;
        for (uint32_t k = head[bucketOf(h)]; k != kNone; k = next[k]) {
            if (used[k] || old[k].first != h) continue;
            // Another triangle of the same hash, or one that differs in colour only.
            if (!SameTriangle(a.vertices, a.uv, a.colours, a.triangles, old[k].second, b.vertices, b.uv,
                              b.colours, b.triangles, i))
                continue;
            used[k] = 1;
            match[i] = old[k].second;
            break;
        }
    }
    // The longest run of matches in increasing old order stays; the other matches moved.
    std::vector<int64_t> tailOld;  // smallest old index ending a run of each length
    std::vector<size_t> tailAt;    // the new index of that end
    std::vector<int64_t> before(nb, -1);
    for (size_t i = 0; i < nb; ++i) {
        if (match[i] < 0) continue;
        const auto pos =
            static_cast<size_t>(std::lower_bound(tailOld.begin(), tailOld.end(), match[i]) - tailOld.begin());
        before[i] = pos > 0 ? static_cast<int64_t>(tailAt[pos - 1]) : -1;
        if (pos == tailOld.size()) {
            tailOld.push_back(match[i]);
            tailAt.push_back(i);
        } else {
            tailOld[pos] = match[i];
            tailAt[pos] = i;
        }
    }
    std::vector<uint8_t> kept(nb, 0);
    for (int64_t i = tailAt.empty() ? -1 : static_cast<int64_t>(tailAt.back()); i >= 0;
         i = before[static_cast<size_t>(i)])
        kept[static_cast<size_t>(i)] = 1;
    // A moved triangle matters only where it meets one it changed places with at the same depth:
    // elsewhere the nearest fragment wins whatever the order. Flat triangles (sprites) are
    // grouped by depth; a triangle that is not flat is compared with every other. Two triangles
    // meet only at a pixel whose centre both window boxes hold (the rasteriser samples centres),
    // so chips side by side whose boxes touch at an edge do not.
    struct Placed {
        int64_t was;
        size_t at;
        float z;  // NaN: not flat
        std::array<int32_t, 4> centres;  // the pixel centres the window box holds: x0 y0 x1 y1
    };
    // A matched triangle's depth when flat, else NaN.
    auto depthOf = [&](size_t i) {
        const float z = b.vertices[static_cast<size_t>(b.triangles[i * 3])].z;
        for (size_t k = 1; k < 3; ++k)
            if (b.vertices[static_cast<size_t>(b.triangles[i * 3 + k])].z != z)
                return std::numeric_limits<float>::quiet_NaN();
        return z;
    };
    // Only a moved triangle can clash, with one at its depth or one not flat: the others of
    // those depths, and those not flat, are placed with the moved ones (all of them where a
    // moved one is not flat).
    std::vector<float> movedDepths;
    bool slantedMoved = false;
    for (size_t i = 0; i < nb; ++i) {
        if (match[i] < 0 || kept[i]) continue;
        const float z = depthOf(i);
        if (std::isnan(z)) {
            slantedMoved = true;
        } else {
            movedDepths.push_back(z);
        }
    }
    std::sort(movedDepths.begin(), movedDepths.end());
    auto mayClash = [&](size_t i) {
        if (slantedMoved || !kept[i]) return true;
        const float z = depthOf(i);
        return std::isnan(z) || std::binary_search(movedDepths.begin(), movedDepths.end(), z);
    };
    std::vector<Placed> placed;
    // (depth, index in placed) of the flat ones, sorted by depth.
    std::vector<std::pair<float, size_t>> byDepth;
    std::vector<size_t> slanted;
    for (size_t i = 0; i < nb; ++i) {
        if (match[i] < 0 || !mayClash(i)) continue;
        Placed p{match[i], i, depthOf(i), {}};
        double w[4] = {1e300, 1e300, -1e300, -1e300};
        ExtendScreenBox(b.vertices, b.triangles, clipB, viewport_, height_, i, i + 1, w);
        // Vertices snap to 1/256 of a pixel: a centre that close outside the box counts.
        constexpr double slack = 1.0 / 128;
        p.centres = {static_cast<int32_t>(std::ceil(w[0] - slack - 0.5)),
                     static_cast<int32_t>(std::ceil(w[1] - slack - 0.5)),
                     static_cast<int32_t>(std::floor(w[2] + slack - 0.5)),
                     static_cast<int32_t>(std::floor(w[3] + slack - 0.5))};
        if (std::isnan(p.z)) {
            slanted.push_back(placed.size());
        } else {
            byDepth.emplace_back(p.z, placed.size());
        }
        placed.push_back(p);
    }
    auto shallower = [](const std::pair<float, size_t>& x, const std::pair<float, size_t>& y) {
        return x.first < y.first;
    };
    std::sort(byDepth.begin(), byDepth.end(), shallower);
    auto clash = [&](const Placed& p, const Placed& q) {
        if (&p == &q || (p.was < q.was) == (p.at < q.at)) return false;
        const auto& u = p.centres;
        const auto& v = q.centres;
        return std::max(u[0], v[0]) <= std::min(u[2], v[2]) && std::max(u[1], v[1]) <= std::min(u[3], v[3]);
    };
    std::vector<uint8_t> oldKept(na, 0);
    std::fill(oldKept.begin(), oldKept.begin() + static_cast<std::ptrdiff_t>(front), 1);
    std::fill(oldKept.end() - static_cast<std::ptrdiff_t>(back), oldKept.end(), 1);
    for (const Placed& p : placed) {
        bool moved = false;
        if (!kept[p.at]) {
            if (std::isnan(p.z)) {
                moved =
                    std::any_of(placed.begin(), placed.end(), [&](const Placed& q) { return clash(p, q); });
            } else {
                const auto level = std::equal_range(byDepth.begin(), byDepth.end(),
                                                    std::pair<float, size_t>{p.z, 0}, shallower);
                for (auto q = level.first; q != level.second && !moved; ++q)
                    moved = clash(p, placed[q->second]);
                for (size_t q : slanted)
                    moved = moved || clash(p, placed[q]);
            }
        }
        if (moved) {
            coverB(p.at);
            coverA(static_cast<size_t>(p.was));
        }
    }
    for (size_t i = 0; i < nb; ++i)
        if (match[i] >= 0) oldKept[static_cast<size_t>(match[i])] = 1;
    // Triangles only one paint has.
    for (size_t i = front; i < nb - back; ++i)
        if (match[i] < 0) coverB(i);
    for (size_t i = 0; i < na; ++i)
        if (!oldKept[i]) coverA(i);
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
    if (!valid_ || &target != target_ || target.Width() != width_ || target.Height() != height_) return false;
    if (gl.Projection().m != projection_.m || gl.ModelView().m != modelview_.m ||
        gl.CurrentViewport() != viewport_)
        return false;
    if (gl.Raster().Scissor().has_value()) return false;
    const host::Matrix4 m = projection_ * modelview_;
    if (m.At(3, 0) != 0 || m.At(3, 1) != 0 || m.At(3, 2) != 0 || m.At(3, 3) != 1) return false;  // not affine
    std::vector<Key> keys;
    keys.reserve(draws.size());
    for (const Draw& d : draws)
        keys.push_back(KeyOf(d));
    // The old draws and the new paired in order by all but their meshes (a mesh group may come
    // or go where the meshes' triangles were regrouped): the longest such pairing.
    auto same = [](Key a, const Key& b) {
        a.mesh = b.mesh;
        return a == b;
    };
    const size_t na = keys_.size(), nb = keys.size();
    if (na > 4000 || nb > 4000) return false;  // a Build costs less than pairing them
    std::vector<uint16_t> run((na + 1) * (nb + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return run[i * (nb + 1) + j]; };
    for (size_t i = na; i-- > 0;)
        for (size_t j = nb; j-- > 0;)
            at(i, j) = same(keys_[i], keys[j]) ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                               : std::max(at(i + 1, j), at(i, j + 1));
    if (at(0, 0) == 0) return false;
    // Per paired draw, the triangles only one paint has, and those the new paint puts in another
    // order than the old (outside the longest run kept in order), changed; the triangles of a draw
    // only one paint has, changed. Every pixel outside their box gets the same fragments in the
    // same order from both paints.
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    std::vector<Triangles> now;
    now.reserve(draws.size());
    for (const Draw& d : draws)
        now.push_back(CopyOf(*d.mesh));
    for (size_t i = 0, j = 0; i < na || j < nb;) {
        if (i < na && j < nb && same(keys_[i], keys[j]) && at(i, j) == at(i + 1, j + 1) + 1) {
            const Triangles& a = drawn_[i];
            const Triangles& b = now[j];
            if (a.uv.empty() != b.uv.empty() || a.colours.empty() != b.colours.empty()) return false;
            if (!(a.vertices == b.vertices && a.uv == b.uv && a.colours == b.colours && a.triangles == b.triangles))
                Changed(a, b, keys_[i].matrix, keys[j].matrix, box);
            ++i, ++j;
        } else if (j == nb || (i < na && at(i + 1, j) >= at(i, j + 1))) {
            Cover(drawn_[i], keys_[i].matrix, 0, drawn_[i].triangles.size() / 3, box);
            ++i;
        } else {
            Cover(now[j], keys[j].matrix, 0, now[j].triangles.size() / 3, box);
            ++j;
        }
        if (TooLarge(box)) {
            valid_ = false;
            return false;
        }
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
    for (const Draw& d : draws) {
        if (!d.material->SetPass(into, 0)) {
            valid_ = false;
            return false;
        }
        host::DrawMeshNow(into, *d.mesh, d.matrix);
    }
    Scan(rect.y, rect.y + rect.height - 1);
    lastUpdate_ = rect;
    ++partialUpdates_;
    return true;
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
