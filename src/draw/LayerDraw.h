// A layer's mesh draw and the window rectangle its triangles cover, shared by the still layer's
// kept pixels and the dirty tiles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Matrix4.h"
#include "host/Mesh.h"
#include "host/Rect.h"

namespace host {
class Material;
}  // namespace host

namespace tfw::graphics {

/// One draw of a layer: a material's first pass, a mesh and the layer's matrix.
struct LayerDraw {
    const host::Material* material = nullptr;
    const host::Mesh* mesh = nullptr;
    host::Matrix4 matrix;
};

/// Grows `box` (left, top, right, bottom in window pixels, y down) by one vertex under `m`, the
/// full transform to clip space; `sx` and `sy` are half the viewport's width and height. Always
/// inlined: a caller's corners share the matrix's loads.
[[gnu::always_inline]] inline void ExtendScreenBoxBy(const host::Vec3& v, const host::Matrix4& m,
                                                     const host::RectInt& viewport, double sx, double sy,
                                                     int32_t height, double box[4]) {
    const double cx =
        static_cast<double>(m.At(0, 0)) * v.x + m.At(0, 1) * v.y + m.At(0, 2) * v.z + m.At(0, 3);
    const double cy =
        static_cast<double>(m.At(1, 0)) * v.x + m.At(1, 1) * v.y + m.At(1, 2) * v.z + m.At(1, 3);
    const double x = viewport.x + (cx + 1) * sx;
    const double y = height - viewport.y - (cy + 1) * sy;
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}

/// Grows `box` by the vertices of triangles [from, to) under `m`. A vertex index past the vertices
/// is skipped, as the rasteriser skips it.
inline void ExtendScreenBox(const std::vector<host::Vec3>& vertices, const std::vector<int32_t>& triangles,
                            const host::Matrix4& m, const host::RectInt& viewport, int32_t height,
                            size_t from, size_t to, double box[4]) {
    const double sx = 0.5 * viewport.width, sy = 0.5 * viewport.height;
    for (size_t i = from * 3; i < to * 3; ++i) {
        const auto at = static_cast<size_t>(triangles[i]);
        if (at >= vertices.size()) continue;
        ExtendScreenBoxBy(vertices[at], m, viewport, sx, sy, height, box);
    }
}

}  // namespace tfw::graphics
