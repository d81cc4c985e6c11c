#include "host/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/HostError.h"
#include "host/ImmediateGL.h"

namespace host {

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    boundsPending_ = false;
}

std::span<Vec3> Mesh::SetVertexCount(size_t count) {
    if (boundsPending_) SettleBounds();
    vertices_.resize(count);
    return vertices_;
}

std::span<Vec2> Mesh::SetUVCount(size_t count) {
    uv_.resize(count);
    return uv_;
}

std::span<ColorF> Mesh::SetColorCount(size_t count) {
    colors_.resize(count);
    return colors_;
}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
    if (boundsPending_) SettleBounds();
    vertices_.assign(vertices.begin(), vertices.end());
}

void Mesh::SetUV(std::span<const Vec2> uv) {
    uv_.assign(uv.begin(), uv.end());
}

void Mesh::SetColors(std::span<const ColorF> colors) {
    colors_.assign(colors.begin(), colors.end());
}

void Mesh::SetTriangles(std::span<const int32_t> triangles) {
    // An index i is inside 0..last when neither i nor last - i has its top bit set (in 32 bits:
    // a negative i has it, and so has last - i for an i past last); the bits of every index are
    // gathered, four at a time, and looked at once (a layer's meshes are checked each frame).
    const auto last = static_cast<uint32_t>(
        std::min<uint64_t>(vertices_.size(), uint64_t{1} << 31) - 1);
    uint32_t bits = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi32(static_cast<int32_t>(last));
    __m128i gathered = _mm_setzero_si128();
    for (; i + 4 <= triangles.size(); i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(triangles.data() + i));
        gathered = _mm_or_si128(gathered, _mm_or_si128(v, _mm_sub_epi32(top, v)));
    }
    bits = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(gathered))) != 0 ? 1u << 31 : 0;
#endif
    for (; i < triangles.size(); ++i) {
        const auto v = static_cast<uint32_t>(triangles[i]);
        bits |= v | (last - v);
    }
    if ((bits >> 31) != 0) throw HostError("Mesh::SetTriangles: index outside the vertices");
    triangles_.assign(triangles.begin(), triangles.end());
}

void Mesh::SettleBounds() const {
    boundsPending_ = false;
    constexpr float kMax = std::numeric_limits<float>::max();
    Vec3 lo{kMax, kMax, kMax}, hi{-kMax, -kMax, -kMax};
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    bounds_.extents = {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
}

void DrawMeshNow(ImmediateGL& gl, const Mesh& mesh, const Matrix4& matrix) {
    gl.PushMatrix();
    struct Pop {
        ImmediateGL& gl;
        ~Pop() { gl.PopMatrix(); }  // the one pushed above: it cannot fail
    } pop{gl};
    gl.MultMatrix(matrix);
    gl.DrawIndexed(mesh.Vertices(), mesh.UV(), mesh.Colors(), mesh.Triangles());
}

}  // namespace host
