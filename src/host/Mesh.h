#pragma once
// An engine mesh: whole arrays of positions, texture coordinates and colours, and one list of
// triangle indices, drawn at once with a 4 x 4 matrix under the pass set last.
//
// The arrays are the mesh's own copies (what a GPU upload would hold); loading them again
// reuses their storage, so a mesh refilled every frame allocates nothing once it is big enough.

#include <cstdint>
#include <span>
#include <vector>

#include "host/Color.h"
#include "host/Matrix4.h"

namespace host {

class ImmediateGL;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

/// An axis-aligned box: centre and half extents.
struct Bounds {
    Vec3 center, extents;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

class Mesh {
public:
    /// Drops vertices, texture coordinates, colours and triangles (their storage stays).
    void Clear();
    /// Empties the bounds alone, as Clear does: arrays about to be loaded again in place.
    void ResetBounds() {
        bounds_ = {};
        boundsPending_ = false;
    }
    /// Marks the mesh as refilled often; kept for the caller, the CPU engine needs no hint.
    void MarkDynamic() { dynamic_ = true; }
    bool IsDynamic() const { return dynamic_; }

    /// The arrays, sized to `count`, for the caller to fill. Texture coordinates and colours
    /// are used only when they have as many entries as the positions.
    std::span<Vec3> SetVertexCount(size_t count);
    std::span<Vec2> SetUVCount(size_t count);
    std::span<ColorF> SetColorCount(size_t count);
    void SetVertices(std::span<const Vec3> vertices);
    void SetUV(std::span<const Vec2> uv);
    void SetColors(std::span<const ColorF> colors);
    /// The only sub-mesh. Throws HostError when an index lies outside the positions.
    void SetTriangles(std::span<const int32_t> triangles);

    std::span<const Vec3> Vertices() const { return vertices_; }
    std::span<const Vec2> UV() const { return uv_; }
    std::span<const ColorF> Colors() const { return colors_; }
    std::span<const int32_t> Triangles() const { return triangles_; }

    /// Nothing to reorder on this engine; counted so callers can see it was asked for.
    void Optimize() { ++optimized_; }
    int32_t OptimizeCount() const { return optimized_; }
    /// The box of the positions as they are now (worked out when first asked for: a mesh
    /// refilled every frame is seldom asked).
    void RecalculateBounds() {
        boundsPending_ = !vertices_.empty();
        if (!boundsPending_) bounds_ = {};
    }
    const Bounds& GetBounds() const {
        if (boundsPending_) SettleBounds();
        return bounds_;
    }

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<ColorF> colors_;
    std::vector<int32_t> triangles_;
    // Works out the bounds RecalculateBounds asked for, before the positions change.
    void SettleBounds() const;

    mutable Bounds bounds_;
    mutable bool boundsPending_ = false;
    bool dynamic_ = false;
    int32_t optimized_ = 0;
};

/// Draws the mesh at once into the target of `gl`: each vertex through `matrix`, then the
/// current modelview and projection. Vertices without colours are white, without texture
/// coordinates at (0, 0).
void DrawMeshNow(ImmediateGL& gl, const Mesh& mesh, const Matrix4& matrix);

}  // namespace host
