#pragma once
// Which tiles of a layer's picture a frame must draw again, given the frame before.
//
// A layer that keeps its colour from frame to frame and clears its depth draws, at a pixel, the
// same fragments in the same order as last frame wherever its draws (states, textures and the
// triangles over that pixel) are the same: the pixel then ends as it did. That holds when the
// frame's result there does not hang on the colour it starts from: every fragment replaces what
// it covers, or a replacing fill covers the pixel before anything is blended onto it. Only the
// tiles outside that, and those under triangles that changed, are drawn again.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "draw/LayerDraw.h"
#include "host/Matrix4.h"
#include "host/Mesh.h"
#include "host/Rect.h"
#include "host/RenderTarget.h"

namespace host {
class ImmediateGL;
class Material;
class Texture;
}  // namespace host

namespace tfw::graphics {

class DirtyTiles {
public:
    /// One draw of the frame in order; a draw without a material stands for the kept still
    /// pixels merged.
    using Draw = LayerDraw;

    /// Compares the frame's draws with the last frame's and keeps them for the next. True when
    /// only `rects` (tile-aligned, top-left origin, inside `area`) need drawing for the pixels
    /// of `area` to be what drawing everything gives; false: draw everything. `stillChanged`
    /// is where the kept still pixels changed since the last frame (empty: nowhere; none: all
    /// may have).
    bool Plan(const host::RenderTarget& target, host::ImmediateGL& gl, std::span<const Draw> draws,
              const std::optional<host::RectInt>& stillChanged, const host::RectInt& area,
              std::vector<host::RectInt>& rects);
    /// Something else drew into the target, or the frame was drawn otherwise: the next compares
    /// with nothing.
    void Forget() { valid_ = false; }
    /// Textures may have been replaced at the same addresses: what was learned of them goes.
    void ForgetTextures() {
        alpha_.clear();
        valid_ = false;
    }

    /// Past these the frame is drawn whole: drawing every draw once a rectangle costs more.
    static constexpr size_t kMaxRects = 24;

private:
    struct Key {
        const host::Material* material;
        const void* shader;
        const host::Texture* texture;
        int64_t uploads;
        host::Matrix4 matrix;
        host::ColorF tint;
        float tintWeight;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Kept {
        Key key;
        std::vector<host::Vec3> vertices;
        std::vector<host::Vec2> uv;
        std::vector<host::ColorF> colours;
        std::vector<int32_t> triangles;
        bool replaces = true;
        // The window box of every triangle, once made.
        bool bounded = false;
        std::array<double, 4> bounds{};
    };
    /// The window box of every triangle of `k`.
    const std::array<double, 4>& Bounds(Kept& k) const;
    static bool KeyOf(const Draw& d, Key& key);
    static void Copy(const host::Mesh& mesh, Kept& into);
    static bool SameTriangle(const Kept& a, size_t i, const Kept& b, size_t j);
    /// Grows `box` (window pixels x0 y0 x1 y1) over triangles [from, to).
    void Cover(const Kept& mesh, size_t from, size_t to, double box[4]) const;
    /// Marks the tiles under the triangles of `a` and `b` that differ.
    void Changed(const Kept& a, const Kept& b);
    /// The window rectangle a replacing solid quad covers, when `d` is one.
    bool Covers(const Kept& d, double box[4]) const;
    /// Marks the tiles under `box`; with `cover` (tiles x0 y0 x1 y1), not those inside it.
    void MarkBox(const double box[4], const int32_t* cover);
    /// True when every fragment the draw gives replaces the pixel's colour.
    bool Replacing(const Draw& d);
    static constexpr uint8_t kOpaque = 0, kBinary = 1, kMixed = 2;
    /// Whether the texels are all opaque, opaque or clear, or some neither.
    uint8_t AlphaOf(const host::Texture& texture);

    bool valid_ = false;
    const host::RenderTarget* target_ = nullptr;
    int32_t width_ = 0, height_ = 0;
    host::Matrix4 projection_, modelview_;
    host::RectInt viewport_{}, area_{};
    std::vector<Kept> kept_, now_;
    std::vector<uint8_t> mask_;
    bool marked_ = false;  // a tile of mask_ is set
    std::vector<std::array<double, 4>> blended_;  // boxes of draws that blend, this frame's
    int32_t columns_ = 0, rows_ = 0;
    std::unordered_map<const host::Texture*, std::pair<int64_t, uint8_t>> alpha_;
};

}  // namespace tfw::graphics
