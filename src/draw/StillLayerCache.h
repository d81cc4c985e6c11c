#pragma once
// The pixels of an offscreen layer's still meshes, kept between frames. While the still meshes,
// their transforms, textures and the camera stay the same, a frame merges the kept colour and
// depth into the target by the depth test instead of drawing the meshes again.
//
// The merge gives the pixels the draws would give only when each still draw replaces what it
// covers: the depth is tested nearer-or-equal and written, no stencil, every channel written,
// and every fragment that survives the alpha test is opaque (or blending is off). Then each
// pixel ends with the colour of the nearest still fragment if that one passes against what
// lies there, whatever order the still draws come in, and that is what the merge computes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "draw/LayerDraw.h"
#include "host/Matrix4.h"
#include "host/Mesh.h"
#include "host/RenderTarget.h"

namespace host {
class ImmediateGL;
class Material;
class Mesh;
class Texture;
}  // namespace host

namespace tfw::graphics {

class StillLayerCache {
public:
    /// One still draw.
    using Draw = LayerDraw;

    /// True when every draw replaces what it covers (see above), so they can be kept apart.
    bool Replaces(std::span<const Draw> draws);
    /// True when the kept pixels were made from these draws for this target and camera state.
    bool Matches(const host::RenderTarget& target, host::ImmediateGL& gl, std::span<const Draw> draws) const;
    /// Draws into the kept pixels as `gl` would into `target`, in the same order.
    void Build(const host::RenderTarget& target, host::ImmediateGL& gl, std::span<const Draw> draws);
    /// Merges the kept pixels into the target: a kept fragment replaces colour and depth where
    /// its depth is nearer or equal.
    void Merge(host::RenderTarget& target) const;
    /// Merges only the tiles over `shown` (top-left origin), for a target of which nothing else
    /// is read and which gets an opaque fill under the still pixels there each frame: outside it
    /// the pixels are left as they are. The whole target is merged when `shown` differs from the
    /// last merge's, or the kept pixels changed since.
    void Merge(host::RenderTarget& target, const host::RectInt& shown) const;
    /// Merges the tiles over `rect` (top-left origin) as Merge does, nothing else.
    void MergeRect(host::RenderTarget& target, const host::RectInt& rect) const;
    /// Brings kept pixels whose meshes were painted again (MarkRepainted) up to date with the
    /// new meshes: only the rectangle the changed triangles cover is drawn again. False, the
    /// pixels no longer valid, when that cannot be done (other materials, transforms or camera,
    /// a draw that does not replace what it covers) or would cost about a whole Build: Build them
    /// if the draws replace what they cover. Meshes that hold what they held are not compared
    /// triangle by triangle, nor copied.
    bool Update(const host::RenderTarget& target, host::ImmediateGL& gl, std::span<const Draw> draws);
    /// The still meshes were painted again: the pixels may be stale where the meshes changed.
    void MarkRepainted() { repainted_ = true; }
    /// The target or the layer changed: the pixels are stale.
    void Invalidate() {
        valid_ = false;
        repainted_ = false;
    }
    /// Keeps only the pixels over `read` (top-left origin), the part of the target that is ever
    /// read (unset: all of it); the kept pixels go stale when it changes.
    void KeepOnly(const std::optional<host::RectInt>& read) {
        if (read == only_) return;
        only_ = read;
        Invalidate();
    }
    /// Textures may have been replaced at the same addresses: what was learned of them goes.
    void ForgetTextures() { textures_.clear(); }
    bool Valid() const { return valid_; }
    bool IsRepainted() const { return repainted_; }
    /// The rectangle (top-left origin) the last Update drew again; empty when nothing changed.
    host::RectInt LastUpdate() const { return lastUpdate_; }
    /// Updates so far that drew a rectangle again.
    int64_t PartialUpdates() const { return partialUpdates_; }

private:
    struct Key {
        const host::Material* material;
        const host::Mesh* mesh;
        const host::Texture* texture;
        int64_t uploads;
        host::Matrix4 matrix;
        host::ColorF tint;
        float tintWeight;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Seen {
        int64_t uploads;
        bool opaqueOrClear;
    };
    static Key KeyOf(const Draw& d);
    static void MergeRow(const float* keptDepth, const host::Color32* keptColour, float* depth,
                         host::Color32* colour, int32_t x, int32_t end);
    /// MergeRow over a row of a tile whose depth is `clear` everywhere: the depth is not read.
    static void MergeClearRow(const float* keptDepth, const host::Color32* keptColour, float clear,
                              float* depth, host::Color32* colour, int32_t x, int32_t end);
    /// A mesh's triangles as drawn, kept to tell what a new paint changed.
    struct Triangles {
        std::vector<host::Vec3> vertices;
        std::vector<host::Vec2> uv;
        std::vector<host::ColorF> colours;
        std::vector<int32_t> triangles;
        // The window box of all the triangles under the draw's transform, once worked out; it
        // holds while the triangles and the camera state stay (a new Build starts anew).
        bool boxed = false;
        double box[4] = {};
        bool opaque = true;  // every vertex colour of alpha 1 (or none)
    };
    static Triangles CopyOf(const host::Mesh& mesh);
    /// True when the mesh holds exactly the kept triangles (compared as stored bytes).
    static bool SameAs(const Triangles& kept, const host::Mesh& mesh);
    /// One draw of Replaces; the vertex colours are those of `kept` when given (the mesh's).
    bool Replaces(const Draw& d, const Triangles* kept);
    /// Update's work; false leaves the pixels invalid.
    bool UpdateKept(const host::RenderTarget& target, host::ImmediateGL& gl, std::span<const Draw> draws);
    /// The triangles of a kept mesh (`t`, holding what `mesh` holds) that may draw in `rect`, their
    /// corners in order into the first `kept` of `near` (grown, never shrunk): those wholly beyond
    /// a side of it are left out, as the draw would leave them out, at a vertex's cost rather than
    /// a triangle's. False when the mesh is better drawn whole (few triangles, a transform that is
    /// not affine, a corner outside the vertices, an incomplete last triangle).
    bool NearRect(const Triangles& t, const host::Mesh& mesh, const host::Matrix4& matrix, const host::RectInt& rect,
                  std::vector<int32_t>& near, size_t& kept) const;
    /// True when the kept triangles under `matrix` draw nothing in `rect` (their box learned once).
    bool Misses(Triangles& t, const host::Matrix4& matrix, const host::RectInt& rect) const;
    /// Grows `box` (window pixels, x0 y0 x1 y1) over triangles [from, to) of the mesh.
    void Cover(const Triangles& mesh, const host::Matrix4& matrix, size_t from, size_t to,
               double box[4]) const;
    /// Grows `box` over the triangles of `a` or `b` that the other paint lacks or draws in
    /// another order.
    void Changed(const Triangles& a, const Triangles& b, const host::Matrix4& ma, const host::Matrix4& mb,
                 double box[4]);
    /// True when redrawing the box would cost about a Build.
    bool TooLarge(const double box[4]) const;
    /// Sets the row spans and tile bounds of rows y0..y1 from the kept depth: all columns, or
    /// (after an Update) only columns x0..x1, the rest of those rows being as they were.
    void Scan(int32_t y0, int32_t y1);
    void Scan(int32_t y0, int32_t y1, int32_t x0, int32_t x1);
    /// True when every texel of the texture is fully opaque or fully clear.
    bool OpaqueOrClear(const host::Texture& texture);

    bool valid_ = false;
    bool repainted_ = false;
    host::RectInt lastUpdate_{};
    std::optional<host::RectInt> only_;
    // The whole tiles the still meshes are drawn in (all of the target unless only_ is set);
    // outside them nothing is kept, and the depth plane is not filled in.
    host::RectInt kept_{};
    const float* keptDepth_ = nullptr;
    int64_t partialUpdates_ = 0;
    std::vector<Triangles> drawn_;
    const host::RenderTarget* target_ = nullptr;
    int32_t width_ = 0, height_ = 0;
    host::Matrix4 projection_, modelview_;
    host::RectInt viewport_{};
    std::vector<Key> keys_;
    host::RenderTarget pixels_;
    std::vector<float> keptLow_;
    // Per tile, the farthest kept depth (kNoFragment where a pixel holds no still fragment).
    std::vector<float> keptHigh_;
    // Merge's sorting of a band's tiles: merged by the depth test, copied, or over one depth.
    static constexpr uint8_t kMerge = 0, kCopy = 1, kOverClear = 2;
    mutable std::vector<uint8_t> kinds_;
    // The rectangle the last Merge covered (the whole target, or empty: none since a change).
    mutable host::RectInt merged_{};
    void MergeTiles(host::RenderTarget& target, int32_t bx0, int32_t ty0, int32_t bx1, int32_t ty1) const;
    float keptLowAll_ = 2.0f;
    // Per row of tiles, the nearest kept depth over its kept tiles.
    std::vector<float> rowLow_;
    // Changed's working lists, kept from call to call so that they are not made anew.
    struct Scratch {
        std::vector<std::pair<uint64_t, uint32_t>> old;
        std::vector<uint32_t> head, next;
        std::vector<uint8_t> used, kept, oldKept;
        std::vector<int64_t> match, before, tailOld;
        std::vector<size_t> tailAt, slanted;
        std::vector<uint32_t> unitsA, unitsB;  // the units' first triangles, then the end
        std::vector<float> depth, movedDepths;
        std::vector<std::pair<float, size_t>> byDepth;
        struct Placed {
            int64_t was;  // the old unit's first triangle
            size_t at;    // the new unit
            float z;                         // NaN: not flat
            std::array<int32_t, 4> centres;  // the pixel centres the window box holds: x0 y0 x1 y1
            std::array<uint32_t, 2> level{};  // a flat one's depth in byDepth: [first, end)
            int64_t reach = 0;                // the widest centre span at that depth
            double box[4] = {};               // the window box: x0 y0 x1 y1
        };
        std::vector<Placed> placed;
    } scratch_;
    int32_t rowFirst_ = 0, rowLast_ = -1;
    // Per row, the columns [first, last] holding a still fragment (first > last: none).
    std::vector<int32_t> first_, last_;
    std::unordered_map<const host::Texture*, Seen> textures_;
    // NearRect's triangles.
    std::vector<int32_t> near_;
};

}  // namespace tfw::graphics
