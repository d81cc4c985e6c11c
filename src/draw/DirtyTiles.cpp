/*
 * Keeps a copy of each frame's draws and compares the next frame with it, turning the differences
 * into a short list of rectangles to draw again. Plan drives everything: it builds a key per draw,
 * marks tiles of mask_ under changed triangles, then marks those under blended draws unless the
 * frame's first draw is a fill that hides them. Marked tiles are finally merged into rectangles.
 * The kept draws, camera and size are updated even when the answer is to draw everything, because
 * the next call compares against them. In doubtful cases the code falls back to a whole redraw.
 */
#include "draw/DirtyTiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#endif

#include "host/ImmediateGL.h"
#include "host/Material.h"
#include "host/RenderTextures.h"
#include "host/Texture.h"

namespace tfw::graphics {

namespace {

constexpr int32_t kShift = host::RenderTarget::kTileShift;

// The bottom row must be exactly 0 0 0 1. Then w stays 1 for each vertex, which is why Covers can
// map positions to the window without dividing by w.
bool Affine(const host::Matrix4& m) {
    return m.At(3, 0) == 0 && m.At(3, 1) == 0 && m.At(3, 2) == 0 && m.At(3, 3) == 1;
}

// With a fragment alpha of 1 the equation gives the fragment itself.
bool OpaqueBlend(const host::BlendEquation& e) {
    const bool src = e.src == host::BlendFactor::One || e.src == host::BlendFactor::SrcAlpha;
    const bool dst = e.dst == host::BlendFactor::Zero || e.dst == host::BlendFactor::OneMinusSrcAlpha;
    return e.op == host::BlendOp::Add && src && dst;
}

// Fragments of alpha 0 are dropped by the alpha test.
bool DropsClear(const host::AlphaTestState& a) {
    return (a.compare == host::CompareFunction::GreaterEqual && a.threshold > 0) ||
           (a.compare == host::CompareFunction::Greater && a.threshold >= 0);
}

// The same values: the same bits (quicker, and the same pixels whatever they are), else equal.
template <typename T>
bool SameValues(std::span<const T> now, const std::vector<T>& kept) {
    // The kept copy may be longer or shorter than the new data, and both comparisons below read as
    // many elements as the new data has, so the sizes must agree first.
    if (now.size() != kept.size()) return false;
    // Emptiness is tested first because the data pointers of empty ranges may be null. Values such
    // as 0.0 and -0.0 differ in their bits and fall through to the element comparison, which calls
    // them equal.
    if (now.empty() || std::memcmp(now.data(), kept.data(), now.size_bytes()) == 0) return true;
    return std::equal(now.begin(), now.end(), kept.begin());
}

}  // namespace

// Fills the key that must match for a draw to count as unchanged, and returns false when the draw
// cannot be compared at all; Plan then clears valid_. A draw without a material succeeds early
// with only its matrix set, since changes in the still pixels reach Plan through stillChanged
// instead.
bool DirtyTiles::KeyOf(const Draw& d, Key& key) {
    key = Key{d.material, nullptr, nullptr, 0, d.matrix, host::ColorF::White(), 1.0f};
    if (d.material == nullptr) return true;
    if (d.mesh == nullptr || d.material->IsDestroyed()) return false;
    const host::Shader& shader = *d.material->GetShader();
    key.shader = &shader;
    // Stencil outlives the frame, so the same draws need not give the same pixels.
    if (shader.Pass().stencil.enabled) return false;
    key.texture = d.material->MainTexture();
    if (key.texture != nullptr) {
        // A render texture changes without uploads.
        if (dynamic_cast<const host::RenderTexture*>(key.texture) != nullptr) return false;
        // The pointer alone would miss new texels uploaded into the same texture, so the upload
        // count is part of the key.
        key.uploads = key.texture->UploadCount();
    }
    if (!shader.TintColorProperty().empty()) {
        key.tint = d.material->GetColor(shader.TintColorProperty());
        key.tintWeight = d.material->GetFloat(shader.TintWeightProperty());
    }
    return true;
}

// Texture coordinates and colours are kept only when there is one per vertex, else the list is
// left empty. SameTriangle relies on this: a non-empty list can be indexed with any valid vertex
// index.
void DirtyTiles::Copy(const host::Mesh& mesh, Kept& into) {
    const auto v = mesh.Vertices();
    into.vertices.assign(v.begin(), v.end());
    if (mesh.UV().size() == v.size()) {
        into.uv.assign(mesh.UV().begin(), mesh.UV().end());
    } else {
        into.uv.clear();
    }
    if (mesh.Colors().size() == v.size()) {
        into.colours.assign(mesh.Colors().begin(), mesh.Colors().end());
    } else {
        into.colours.clear();
    }
    into.triangles.assign(mesh.Triangles().begin(), mesh.Triangles().end());
    // Integer division drops the remainder: 8 indices become 8 / 3 * 3 = 6. Plan cuts the new
    // mesh's indices the same way before comparing.
    into.triangles.resize(into.triangles.size() / 3 * 3);  // an incomplete last triangle is not drawn
}

// Compares corner by corner in index order, so the same triangle starting at another corner counts
// as different, which only costs extra drawing. Both meshes must agree on having coordinates and
// colours, as only the lists of `a` are tested for emptiness; Plan checks that before it calls
// Changed.
bool DirtyTiles::SameTriangle(const Kept& a, size_t i, const Kept& b, size_t j) {
    for (size_t k = 0; k < 3; ++k) {
        const auto p = static_cast<size_t>(a.triangles[i * 3 + k]);
        const auto q = static_cast<size_t>(b.triangles[j * 3 + k]);
        // A negative index becomes a huge size_t and so counts as out of range too. Two corners
        // both out of range are taken as equal, without reading any vertex.
        const bool pin = p < a.vertices.size(), qin = q < b.vertices.size();
        if (pin != qin) return false;
        if (!pin) continue;
        if (!(a.vertices[p] == b.vertices[q])) return false;
        if (!a.uv.empty() && !(a.uv[p] == b.uv[q])) return false;
        if (!a.colours.empty() && !(a.colours[p] == b.colours[q])) return false;
    }
    return true;
}

// The box is only ever grown, so callers start it inverted, with 1e300 as minimum and -1e300 as
// maximum. If nothing extends it, it stays inverted and MarkBox ignores it.
void DirtyTiles::Cover(const Kept& mesh, size_t from, size_t to, double box[4]) const {
    ExtendScreenBox(mesh.vertices, mesh.triangles, projection_ * modelview_ * mesh.key.matrix, viewport_, height_, from,
                    to, box);
}

void DirtyTiles::Changed(const Kept& a, const Kept& b) {
    // A pixel under none of the triangles marked gets the same fragments in the same order from
    // both: with as many triangles, those that differ where they stand; else those between the
    // same start and the same end.
    const size_t na = a.triangles.size() / 3, nb = b.triangles.size() / 3;
    auto mark = [this](const Kept& k, size_t i) {
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        Cover(k, i, i + 1, box);
        MarkBox(box, nullptr);
    };
    // With equal counts a triangle that moves in the middle marks just its own old and new place,
    // however many others also changed elsewhere.
    if (na == nb) {
        for (size_t i = 0; i < na; ++i)
            if (!SameTriangle(a, i, b, i)) {
                // Both places matter: the old one must lose the triangle and the new one must gain
                // it.
                mark(a, i);
                mark(b, i);
            }
        return;
    }
    size_t head = 0;
    while (head < na && head < nb && SameTriangle(a, head, b, head))
        ++head;
    // The tail may not reach into the head, or repeated triangles would be matched twice. For A A
    // becoming A A A, the head is 2, the tail is held at 0, and the third A is marked. For A B C
    // becoming A X B C, the head is 1, the tail is 2, and only X is marked.
    size_t tail = 0;
    while (tail < na - head && tail < nb - head && SameTriangle(a, na - 1 - tail, b, nb - 1 - tail))
        ++tail;
    for (size_t i = head; i < na - tail; ++i)
        mark(a, i);
    for (size_t i = head; i < nb - tail; ++i)
        mark(b, i);
}

// Scans the texels once per upload and remembers the answer, so a steady texture costs one lookup.
// A clear texel turns the answer to kBinary and the scan goes on; the first partly transparent one
// settles it as kMixed. Alphas 255, 0, 255 give kBinary, and 255, 0, 128 give kMixed.
uint8_t DirtyTiles::AlphaOf(const host::Texture& texture) {
    auto found = alpha_.find(&texture);
    if (found != alpha_.end() && found->second.first == texture.UploadCount()) return found->second.second;
    uint8_t kind = kOpaque;
    for (const host::Color32& t : texture.Texels()) {
        if (t.a == 255) continue;
        if (t.a != 0) {
            kind = kMixed;
            break;
        }
        kind = kBinary;
    }
    alpha_[&texture] = {texture.UploadCount(), kind};
    return kind;
}

bool DirtyTiles::Replacing(const Draw& d) {
    // Every fragment that is drawn is written as it is: the frame's result at a pixel is the last
    // such fragment's whatever the pixel held.
    const host::PipelineState& p = d.material->GetShader()->Pass();
    // A masked channel would keep its old value, so the pixel would still depend on what it held
    // before.
    if (p.colorMask != host::kColorWriteAll) return false;
    // Without blending the old colour is never read, so alpha no longer matters.
    if (!p.blend.enabled) return true;
    if (!OpaqueBlend(p.blend.color) || !OpaqueBlend(p.blend.alpha)) return false;
    if (const host::Texture* t = d.material->MainTexture()) {
        const uint8_t kind = AlphaOf(*t);
        // An opaque-or-clear texture passes only when the alpha test discards alpha 0:
        // GreaterEqual with threshold 0.5 will do, Always will not.
        if (kind == kMixed || (kind == kBinary && !DropsClear(p.alphaTest))) return false;
    }
    if (p.useVertexColor || p.combine == host::TextureCombine::VertexColor) {
        const auto colours = d.mesh->Colors();
        if (colours.size() == d.mesh->Vertices().size() &&
            !std::all_of(colours.begin(), colours.end(), [](const host::ColorF& c) { return c.a == 1.0f; }))
            return false;
    }
    return true;
}

bool DirtyTiles::Covers(const Kept& d, double box[4]) const {
    // A quad of two triangles over an upright rectangle, every fragment drawn and opaque.
    if (d.key.material == nullptr || !d.replaces || d.vertices.size() != 4 || d.triangles.size() != 6)
        return false;
    const host::PipelineState& p = d.key.material->GetShader()->Pass();
    // With culling off, the winding of the two triangles cannot make one of them vanish.
    if (p.cull != host::CullMode::Off || p.colorMask != host::kColorWriteAll) return false;
    if (p.depth.compare != host::CompareFunction::LessEqual && p.depth.compare != host::CompareFunction::Always)
        return false;
    const host::AlphaTestState& a = p.alphaTest;
    // The fill's fragments are expected at alpha 1, so the test must let 1 through: GreaterEqual
    // allows a threshold of exactly 1, Greater does not.
    if (!(a.compare == host::CompareFunction::Always ||
          (a.compare == host::CompareFunction::GreaterEqual && a.threshold <= 1) ||
          (a.compare == host::CompareFunction::Greater && a.threshold < 1)))
        return false;
    if (d.key.texture != nullptr) return false;  // a texture may hold clear texels
    if (p.useVertexColor && !d.colours.empty())
        for (const host::ColorF& c : d.colours)
            if (c.a != 1.0f) return false;
    const host::Matrix4 m = projection_ * modelview_ * d.key.matrix;
    double x[4], y[4];
    for (size_t i = 0; i < 4; ++i) {
        const host::Vec3& v = d.vertices[i];
        const double cx =
            static_cast<double>(m.At(0, 0)) * v.x + m.At(0, 1) * v.y + m.At(0, 2) * v.z + m.At(0, 3);
        const double cy =
            static_cast<double>(m.At(1, 0)) * v.x + m.At(1, 1) * v.y + m.At(1, 2) * v.z + m.At(1, 3);
        const double cz =
            static_cast<double>(m.At(2, 0)) * v.x + m.At(2, 1) * v.y + m.At(2, 2) * v.z + m.At(2, 3);
        // Well inside the clip range, so it passes against the clear depth and is not clipped.
        if (!(cz > -0.999 && cz < 0.999)) return false;
        x[i] = viewport_.x + (cx + 1) * 0.5 * viewport_.width;
        // Clip space has y pointing up while tiles count from the top. With a viewport at 0 and
        // both heights 100, cy = 1 gives 100 - 0 - 100 = 0, the top row, and cy = -1 gives 100.
        y[i] = height_ - viewport_.y - (cy + 1) * 0.5 * viewport_.height;
    }
    const double x0 = *std::min_element(x, x + 4), x1 = *std::max_element(x, x + 4);
    const double y0 = *std::min_element(y, y + 4), y1 = *std::max_element(y, y + 4);
    // Every corner a corner of the box, all four present.
    uint8_t corners = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The comparison is exact on purpose of being strict: x0 and the others are copies of
        // entries of x and y, so an upright rectangle matches, and a slightly turned one is
        // refused and merely loses the shortcut.
        const bool left = x[i] == x0, top = y[i] == y0;
        if (!(left || x[i] == x1) || !(top || y[i] == y1)) return false;
        // Each corner sets its own bit: top-left 1, top-right 2, bottom-left 4, bottom-right 8.
        // All four together give 15.
        corners |= static_cast<uint8_t>(1u << ((left ? 0 : 1) + (top ? 0 : 2)));
    }
    if (corners != 15 || !(x1 > x0) || !(y1 > y0)) return false;
    // The two triangles halve the box.
    double area = 0;
    for (size_t t = 0; t < 2; ++t) {
        const auto i = static_cast<size_t>(d.triangles[t * 3]), j = static_cast<size_t>(d.triangles[t * 3 + 1]),
                   k = static_cast<size_t>(d.triangles[t * 3 + 2]);
        if (i >= 4 || j >= 4 || k >= 4) return false;
        const double twice = std::abs((x[j] - x[i]) * (y[k] - y[i]) - (x[k] - x[i]) * (y[j] - y[i]));
        if (twice == 0) return false;
        area += twice;
    }
    if (std::abs(area - 2 * (x1 - x0) * (y1 - y0)) > 1e-6 * area) return false;
    uint32_t used = 0;
    for (int32_t i : d.triangles)
        used |= 1u << i;  // indices checked above to be 0..3
    if (used != 15) return false;
    box[0] = x0, box[1] = y0, box[2] = x1, box[3] = y1;
    return true;
}

// The box is worked out on first use and kept with the draw. It depends on the mesh, its matrix
// and the camera, so Plan resets `bounded` when the key or camera changes, and a replaced mesh
// arrives in a fresh Kept with the flag unset.
const std::array<double, 4>& DirtyTiles::Bounds(Kept& k) const {
    if (!k.bounded) {
        k.bounds = {1e300, 1e300, -1e300, -1e300};
        Cover(k, 0, k.triangles.size() / 3, k.bounds.data());
        k.bounded = true;
    }
    return k.bounds;
}

void DirtyTiles::MarkBox(const double box[4], const int32_t* cover) {
    // Written as a negated test so that a box with a NaN edge is dropped along with inverted ones.
    if (!(box[0] <= box[2] && box[1] <= box[3])) return;
    // A margin of two pixels over rounding.
    const double x0 = std::floor(box[0]) - 2, y0 = std::floor(box[1]) - 2;
    const double x1 = std::ceil(box[2]) + 2, y1 = std::ceil(box[3]) + 2;
    // Clamping comes before the cast because converting a double outside the range of int32_t is
    // undefined. It also moves boxes lying off the target onto its border tiles, so the test
    // against the unclamped edges below must stay.
    const int32_t tx0 = static_cast<int32_t>(std::clamp(x0, 0.0, double(width_ - 1))) >> kShift;
    const int32_t ty0 = static_cast<int32_t>(std::clamp(y0, 0.0, double(height_ - 1))) >> kShift;
    const int32_t tx1 = static_cast<int32_t>(std::clamp(x1, 0.0, double(width_ - 1))) >> kShift;
    const int32_t ty1 = static_cast<int32_t>(std::clamp(y1, 0.0, double(height_ - 1))) >> kShift;
    if (x1 < 0 || y1 < 0 || x0 >= width_ || y0 >= height_) return;
    // Wholly inside the covering fill: nothing to mark (a steady frame's blended draws).
    if (cover != nullptr && tx0 >= cover[0] && tx1 <= cover[2] && ty0 >= cover[1] && ty1 <= cover[3]) return;
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        uint8_t* row = mask_.data() + static_cast<size_t>(ty) * static_cast<size_t>(columns_);
        // Rows above or below the fill are marked across the whole width of the box; the other
        // rows only to the left and right of it. A fill too small to contain a full tile gives an
        // inverted cover, and then every tile of the box is still marked.
        if (cover == nullptr || ty < cover[1] || ty > cover[3]) {
            std::fill(row + tx0, row + tx1 + 1, uint8_t{1});
            marked_ = true;
            continue;
        }
        // Tiles inside the covering fill are left.
        for (int32_t tx = tx0; tx <= std::min(tx1, cover[0] - 1); ++tx) {
            row[tx] = 1;
            marked_ = true;
        }
        for (int32_t tx = std::max(tx0, cover[2] + 1); tx <= tx1; ++tx) {
            row[tx] = 1;
            marked_ = true;
        }
    }
}

bool DirtyTiles::Plan(const host::RenderTarget& target, host::ImmediateGL& gl,
                      std::span<const Draw> draws, const std::optional<host::RectInt>& stillChanged,
                      const host::RectInt& area,
                      std::vector<host::RectInt>& rects) {
    rects.clear();
    // Has to be evaluated before the members below are overwritten with this frame's values. When
    // it is false, no kept draw is trusted, since sameKey requires it.
    const bool same = valid_ && &target == target_ && target.Width() == width_ && target.Height() == height_ &&
                      gl.Projection().m == projection_.m && gl.ModelView().m == modelview_.m &&
                      gl.CurrentViewport() == viewport_ && area == area_ && draws.size() == kept_.size();
    target_ = &target;
    width_ = target.Width();
    height_ = target.Height();
    projection_ = gl.Projection();
    modelview_ = gl.ModelView();
    viewport_ = gl.CurrentViewport();
    area_ = area;
    // Rounds up so that a partly filled tile at the right or bottom edge still has an entry in the
    // mask.
    columns_ = (width_ + (1 << kShift) - 1) >> kShift;
    rows_ = (height_ + (1 << kShift) - 1) >> kShift;
    // The mask is clear unless the last plan marked tiles (a steady frame marks none).
    if (marked_) std::memset(mask_.data(), 0, mask_.size());
    marked_ = false;
    mask_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
#ifndef NDEBUG
    if (std::any_of(mask_.begin(), mask_.end(), [](uint8_t m) { return m != 0; })) {
        std::fprintf(stderr, "dirty tiles: the mask is not clear with no tile marked\n");
        std::abort();
    }
#endif
    const host::Matrix4 view = projection_ * modelview_;
    // From here on valid_ speaks for this frame: whether it may be planned, and whether the next
    // may be compared with it. The loop below can only turn it off.
    valid_ = !gl.Raster().Scissor().has_value() && Affine(view);
    if (!same) kept_.resize(draws.size());
    // Each draw against the last frame's: the tiles under what changed are drawn again, and
    // those under a draw that does not replace what it covers unless a fill covered them first.
    std::vector<std::array<double, 4>>& blended = blended_;
    blended.clear();
    // There is no early return when this is set, because the loop must still store every draw for
    // the next frame.
    bool changed = !same || !stillChanged.has_value();
    if (stillChanged && stillChanged->width > 0 && stillChanged->height > 0) {
        const double box[4] = {double(stillChanged->x), double(stillChanged->y),
                               double(stillChanged->x + stillChanged->width),
                               double(stillChanged->y + stillChanged->height)};
        MarkBox(box, nullptr);
    }
    // Draws one after another mostly share their matrix.
    const host::Matrix4* lastMatrix = nullptr;
    bool lastAffine = false;
    for (size_t i = 0; i < draws.size(); ++i) {
        const Draw& d = draws[i];
        Kept& k = kept_[i];
        Key key{};
        if (lastMatrix == nullptr || !(lastMatrix->m == d.matrix.m)) {
            lastMatrix = &d.matrix;
            lastAffine = Affine(view * d.matrix);
        }
        if (!KeyOf(d, key) || !lastAffine) valid_ = false;
        const bool sameKey = same && key == k.key;
        changed = changed || !sameKey;
        if (!sameKey) k.bounded = false;  // another matrix or camera
        k.key = key;
        if (d.mesh == nullptr) {
            k.vertices.clear();
            k.uv.clear();
            k.colours.clear();
            k.triangles.clear();
            continue;
        }
        const host::Mesh& mesh = *d.mesh;
        const auto v = mesh.Vertices();
        const auto uv = mesh.UV();
        const auto c = mesh.Colors();
        const auto t = mesh.Triangles();
        // Attributes that do not come one per vertex were not kept, so such a list matches only if
        // the kept one is empty too.
        const bool sameMesh = sameKey && SameValues(v, k.vertices) &&
                              (uv.size() == v.size() ? SameValues(uv, k.uv) : k.uv.empty()) &&
                              (c.size() == v.size() ? SameValues(c, k.colours) : k.colours.empty()) &&
                              SameValues(t.first(t.size() / 3 * 3), k.triangles);
        if (!sameMesh) {
            Kept now;
            now.key = key;
            Copy(mesh, now);
            // Marking single triangles makes sense only if everything else about the draw is
            // equal, so a different key, or coordinates or colours gained or lost, forces a whole
            // redraw.
            if (sameKey && valid_ && now.uv.empty() == k.uv.empty() && now.colours.empty() == k.colours.empty()) {
                Changed(k, now);
            } else {
                changed = true;
            }
            // Taken before `k` is overwritten, since the old blended mesh may have touched tiles
            // that the new one does not reach.
            if (!k.replaces) blended.push_back(Bounds(k));
            k = std::move(now);
        }
        // The verdict depends on the material's state, the texture's contents and the vertex
        // colours, so it is worked out again only when the key or the mesh changed.
        if (!sameKey || !sameMesh) k.replaces = Replacing(d);
        if (!k.replaces) blended.push_back(Bounds(k));
    }
    if (changed || !valid_) return false;
    double box[4];
    // Only the first draw is considered, as nothing of this frame lies beneath it and all later
    // blending lands on its colour.
    const bool covered = !kept_.empty() && Covers(kept_.front(), box);
    // The tiles wholly inside the covering fill, a pixel clear of its edges.
    constexpr int32_t side = 1 << kShift;
    // The ends are inclusive tile numbers. For a fill from 0 to 4 * side, the first is ceil(1 /
    // side) = 1 and the last is floor((4 * side - 1) / side) - 1 = 2, so tiles 0 and 3 at its
    // edges do not count as covered.
    const int32_t cover[4] = {
        covered ? static_cast<int32_t>(std::ceil((box[0] + 1) / side)) : 0,
        covered ? static_cast<int32_t>(std::ceil((box[1] + 1) / side)) : 0,
        covered ? static_cast<int32_t>(std::floor((box[2] - 1) / side)) - 1 : -1,
        covered ? static_cast<int32_t>(std::floor((box[3] - 1) / side)) - 1 : -1};
    for (const auto& b : blended)
        MarkBox(b.data(), covered ? cover : nullptr);

    // The dirty tiles over the area as rectangles: runs of each row of tiles, a run going on
    // down while the next row has the same one.
    const host::RectInt part = target.Clip(area);
    // True with an empty list means that nothing has to be drawn.
    if (part.width <= 0 || part.height <= 0 || !marked_) return true;
    const int32_t ax0 = part.x >> kShift, ay0 = part.y >> kShift;
    const int32_t ax1 = (part.x + part.width - 1) >> kShift, ay1 = (part.y + part.height - 1) >> kShift;
    std::vector<std::array<int32_t, 4>> open, done;  // tx0, tx1, ty0, ty1
    std::vector<std::array<int32_t, 4>> next;
    int64_t dirty = 0;
    // Runs one row past the end: that pass finds no runs, so the rectangles still open move to
    // `done`.
    for (int32_t ty = ay0; ty <= ay1 + 1; ++ty) {
        next.clear();
        if (ty <= ay1) {
            const uint8_t* row = mask_.data() + static_cast<size_t>(ty) * static_cast<size_t>(columns_);
            for (int32_t tx = ax0; tx <= ax1;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                int32_t end = tx;
                while (end + 1 <= ax1 && row[end + 1])
                    ++end;
                dirty += end - tx + 1;
                // A run continues a rectangle only when both ends match. Runs 2-4, 2-4 and 2-3 in
                // three rows give one rectangle of 2-4 over two rows and another of 2-3 over one.
                auto found = std::find_if(open.begin(), open.end(),
                                          [&](const auto& r) { return r[0] == tx && r[1] == end; });
                if (found != open.end()) {
                    next.push_back({tx, end, (*found)[2], ty});
                    open.erase(found);
                } else {
                    next.push_back({tx, end, ty, ty});
                }
                tx = end + 1;
            }
        }
        // Continued rectangles were taken out of `open` above, so those left in it ended on the
        // previous row.
        done.insert(done.end(), open.begin(), open.end());
        open.swap(next);
        if (done.size() + open.size() > kMaxRects) return false;
    }
    // Most of the area: drawing it whole costs no more.
    if (dirty * 2 > int64_t(ax1 - ax0 + 1) * (ay1 - ay0 + 1)) return false;
    for (const auto& r : done) {
        // Ends are inclusive, hence the + 1: tiles 2 to 4 are three tiles wide.
        const host::RectInt px{r[0] << kShift, r[2] << kShift, (r[1] - r[0] + 1) << kShift,
                               (r[3] - r[2] + 1) << kShift};
        rects.push_back(target.Clip(px));
    }
    return true;
}

}  // namespace tfw::graphics
