#pragma once
// The batches of one Graphics slot: one MeshBuilder per material, ordered by render queue, and
// the depth counter that turns draw order into depth (later draws are nearer).
//
// Minimal for now: one layer and one group per builder, and every manager renders its batches
// as immediate triangles in screen pixels. Layers, group limits, the empty-frame count and
// engine meshes for offscreen layers come with the mesh batching work.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draw/Color.h"
#include "draw/Matrix4x4.h"

namespace tfw::ui {
class Graphics;
}

namespace tfw::graphics {

class Material;
class MeshBuilder;
class Offscreen;

class MeshManager {
public:
    static constexpr int32_t DEPTH_MAX = 1500000;

    /// A manager of `g` for the offscreen layer (or null); `dynamic` is false only for a layer's
    /// static drawing. The frame is not begun.
    MeshManager(ui::Graphics* g, Offscreen* offscreen, bool dynamic);
    /// A new, empty manager with the graphics, offscreen, dynamic and low-depth flags of `other`.
    explicit MeshManager(const MeshManager& other);
    MeshManager& operator=(const MeshManager&) = delete;
    ~MeshManager();

    ui::Graphics* GetGraphics() const { return graphics_; }
    bool IsDynamic() const { return dynamic_; }
    Offscreen* GetOffscreen() const { return offscreen_; }
    bool IsLowDepth() const { return isLowDepth_; }

    /// The material's builder, made and put in order (ascending render queue, newest first among
    /// equal queues) when missing.
    MeshBuilder* GetMeshBuilder(Material* material);
    /// Starts a frame: drops the builders of disposed materials, empties the others, resets depth.
    void BeginMesh();
    /// Ends a frame.
    void EndMesh();
    /// Renders the batches now.
    void RenderMesh(const Matrix4x4& matrix);
    /// Renders the batches as immediate triangles in screen pixels; depth z' maps to z' x -99.9 / 1500000.
    void RenderMeshGL(const Matrix4x4& matrix);
    /// Forgets all batches.
    void Clear();

    /// Builders in render order (read by tests and the offscreen layers).
    const std::vector<std::pair<Material*, MeshBuilder*>>& SortedMeshes() const { return sortedMeshList_; }

    /// Depth of the primitive being added; larger is farther.
    float CurrentDepth = 1498976.0f;
    int32_t CurrentDepthLayer = 0;

private:
    ui::Graphics* graphics_;
    Offscreen* offscreen_;
    bool dynamic_;
    bool isLowDepth_;
    std::unordered_map<Material*, std::unique_ptr<MeshBuilder>> meshList_;
    std::vector<std::pair<Material*, MeshBuilder*>> sortedMeshList_;
};

/// The growing vertex and index arrays of one material.
class MeshBuilder {
public:
    MeshBuilder(MeshManager* manager, bool vertexColor);

    /// Starts a primitive: steps the depth nearer and takes the head for its indices.
    void ReadyAddition();
    void AddVertex(float x, float y, float z, float u, float v, const Color& colour);
    void AddVertex(float x, float y, float z, const Color& colour) { AddVertex(x, y, z, 0, 0, colour); }
    /// Appends each index plus the primitive's head.
    void AddIndicies(const int32_t* indicies, int32_t count);
    template <class Container>
    void AddIndicies(const Container& indicies) {
        AddIndicies(indicies.data(), static_cast<int32_t>(indicies.size()));
    }
    /// The two triangles of the last four vertices: 0, 1, 2 and 0, 2, 3.
    void AddQuadIndicies();
    int32_t GetTriangleCount() const { return indexCount / 3; }
    /// Empties the arrays (capacities stay).
    void Reset();
    void Dispose();

    struct Vertex {
        float x, y, z, u, v;
    };
    MeshManager* meshMan;
    bool vertexColor;
    float DEPTH_SCALE;
    float DEPTH_STEP;
    std::vector<Vertex> verticies;
    std::vector<Color> colors;
    std::vector<int32_t> indicies;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    int32_t head = 0;
};

}  // namespace tfw::graphics
