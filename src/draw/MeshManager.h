#pragma once
// The batches of one Graphics slot: one MeshBuilder per material, ordered by render queue, and
// the depth counter that turns draw order into depth (later draws are nearer, so the batches can
// be rendered in any order where depth is written and tested).
//
// A frame: BeginMesh, batched draws (GetMeshBuilder, ReadyAddition, AddVertex, AddIndicies or
// AddQuad), EndMesh (builds the render order), then RenderMesh or an offscreen layer reading the
// layer meshes. Managers of an offscreen layer load their groups into engine meshes; the others
// draw their vertices as immediate triangles in screen pixels.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draw/Color.h"
#include "draw/Matrix4x4.h"
#include "draw/Vector3.h"

namespace host {
class Mesh;
}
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

    class LayerMesh;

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
    /// Ends a frame: counts empty frames while a main window is on top (a builder empty for 100
    /// frames goes), then builds the render order.
    void EndMesh();
    /// Ends a frame of additions to kept static meshes: rebuilds the render order, reloading only
    /// the groups that changed.
    void EndAlterRender();
    /// Renders the render order now: engine meshes with `matrix` for an offscreen layer's
    /// manager, else as RenderMeshGL.
    void RenderMesh(const Matrix4x4& matrix);
    /// Renders the render order as immediate triangles in screen pixels (the matrix is not used);
    /// depth z' maps to z' x -99.9 / 1500000.
    void RenderMeshGL(const Matrix4x4& matrix);
    /// Drops the builders of disposed materials and of materials whose image is disposed.
    void RemoveInvalidMeshes();
    /// True when some material of a batch is disposed or has a disposed image.
    bool CheckBrokenMesh() const;
    /// CurrentDepth = 750000 - depth (plus the back offset when `back`, scaled in a low-depth
    /// manager); the next primitive steps on from there.
    void SetDepth(int32_t depth, bool back);
    int32_t GetDepthBack() const;
    /// Forgets all batches; only builders that hold triangles are disposed.
    void Clear();
    /// Builds the render order (EndMesh does).
    void UpdateLayerMeshes();

    /// Sorts entries i to j by Queue (not stable).
    static void QuickSort(std::vector<LayerMesh>& list, int32_t i, int32_t j);
    static int32_t Pivot(const std::vector<LayerMesh>& list, int32_t i, int32_t j);
    static int32_t Partition(std::vector<LayerMesh>& list, int32_t i, int32_t j, int32_t x);

    /// Builders in render order.
    const std::vector<std::pair<Material*, MeshBuilder*>>& SortedMeshes() const { return sortedMeshList_; }
    /// The render order: the first LayerMeshesNum() entries are valid (entries are reused).
    const std::vector<LayerMesh>& LayerMeshes() const { return layerMeshes_; }
    int32_t LayerMeshesNum() const { return layerMeshesNum_; }
    /// Calls `f(builder)` for every builder (the canvas clears the change marks with it).
    template <class F>
    void ForEachBuilder(F&& f) const {
        for (const auto& entry : sortedMeshList_)
            f(*entry.second);
    }

    /// Depth of the primitive being added; larger is farther.
    float CurrentDepth = 1498976.0f;
    int32_t CurrentDepthLayer = 0;
    /// Cleared by EndMesh and EndAlterRender; the offscreen render step reads it.
    bool AlterStaticMesh = false;

private:
    void BuildLayerMeshes(bool changedOnly);
    // Walks the render order for both renderers: a depth clear between layers, the material's
    // pass before its first group with indices, then `drawGroup(group)` and the draw-call log.
    template <typename DrawGroup>
    void ForEachDrawnGroup(DrawGroup&& drawGroup);
    void DropBuilder(Material* material);

    ui::Graphics* graphics_;
    Offscreen* offscreen_;
    bool dynamic_;
    bool isLowDepth_;
    std::unordered_map<Material*, std::unique_ptr<MeshBuilder>> meshList_;
    std::vector<std::pair<Material*, MeshBuilder*>> sortedMeshList_;
    std::vector<LayerMesh> layerMeshes_;
    int32_t layerMeshesNum_ = 0;
    std::vector<Material*> removed_;  // scratch of RemoveInvalidMeshes and EndMesh
};

/// The growing vertex and index arrays of one material, split into depth layers and into groups
/// of bounded size; each group becomes one engine mesh.
class MeshBuilder {
public:
    /// One block of geometry that becomes one engine mesh. Array lengths are capacities; only
    /// the first vertexCount and indexCount entries are in use.
    struct Group {
        explicit Group(MeshBuilder* owner);
        Group(Group&&) noexcept;
        Group& operator=(Group&&) noexcept;
        ~Group();

        MeshBuilder* builder;
        std::unique_ptr<host::Mesh> mesh;
        int32_t vertexCount = 0;
        std::vector<Vector3> verticies;
        std::vector<Vector2> texcoords;
        std::vector<Color> colors;
        int32_t indexCount = 0;
        std::vector<int32_t> indicies;
        std::vector<int32_t> triangles;
        bool vertexColor;
        int32_t head = 0;
        bool change = false;
    };

    /// One depth layer: its groups in drawing order.
    struct Layer {
        static constexpr int32_t DEPTH_MAX = 1498976;

        Layer(MeshBuilder* owner, int32_t number);
        Group& Current() { return groups.at(static_cast<size_t>(currentGroup)); }
        /// The indices in use over every group.
        int32_t GetIndexCount() const;

        int32_t layer;
        std::vector<Group> groups;
        int32_t currentGroup = 0;
    };

    /// Groups open a new one past these counts (tested before each primitive).
    static constexpr int32_t kGroupVertexLimit = 59999;
    static constexpr int32_t kGroupIndexLimit = 54999;

    MeshBuilder(MeshManager* manager, bool vertexColor);
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;
    ~MeshBuilder();

    /// Starts a primitive: group limit, depth step, current layer, head.
    void ReadyAddition();
    /// Appends one vertex at z' = DEPTH_SCALE x z + the manager's CurrentDepth.
    void AddVertex(float x, float y, float z, float u, float v, const Color& colour);
    void AddVertex(float x, float y, float z, const Color& colour) { AddVertex(x, y, z, 0, 0, colour); }
    void AddVertex(const Vector3& position, const Color& colour) {
        AddVertex(position.x, position.y, position.z, 0, 0, colour);
    }
    /// Appends each index plus the primitive's head.
    void AddIndicies(const int32_t* indicies, int32_t count);
    template <class Container>
    void AddIndicies(const Container& indicies) {
        AddIndicies(std::data(indicies), static_cast<int32_t>(std::size(indicies)));
    }
    /// The two triangles of the last four vertices: 0, 1, 2 and 0, 2, 3.
    void AddQuadIndicies();
    /// A whole textured quad as one primitive: corner 0 gets (tu, tv + th), 1 (tu + tw, tv + th),
    /// 2 (tu + tw, tv) and 3 (tu, tv).
    void AddQuad(std::span<const Vector3, 4> corners, float tu, float tv, float tw, float th,
                 const Color& colour);
    void AddQuad(std::span<const Vector3, 4> corners, float tu, float tv, float tw, float th) {
        AddQuad(corners, tu, tv, tw, th, Color::White());
    }

    /// The layer for the manager's CurrentDepthLayer, made when missing.
    Layer& GetLayer();
    /// Opens a new group when the current one is full; marks the group changed. Returns the layer
    /// (GetLayer's).
    Layer& CheckAndExpandGroup();
    /// Grows the current group's vertex arrays to hold `add` more vertices.
    void CheckAndExpand(int32_t add);
    /// Indices in use over every group of every layer, divided by 3.
    int32_t GetTriangleCount() const;
    /// Loads the group into its engine mesh (null for a null group).
    host::Mesh* ConvertMesh(Group* group);
    /// Empties every group (capacities and engine meshes stay).
    void Reset();
    /// Destroys every group's engine mesh and drops its arrays.
    void Dispose();

    /// The layer with that number, or null.
    Layer* FindLayer(int32_t number) const;

    MeshManager* meshMan;
    /// Layers in order of creation; layer 0 exists from construction.
    std::vector<std::unique_ptr<Layer>> layers;
    Layer* currentLayer = nullptr;
    bool vertexColor;
    int32_t emptyFrames = 0;
    float DEPTH_SCALE;
    float DEPTH_STEP;

private:
    void GrowIndices(int32_t capacity);
    void AppendIndex(int32_t index);
};

/// One entry of the render order: a material, one of its builder's layers and the queue
/// (the material's render queue plus 100000 times the layer number).
class MeshManager::LayerMesh {
public:
    void Init(graphics::Material* material, MeshBuilder::Layer* layer);

    graphics::Material* Material = nullptr;
    MeshBuilder::Layer* Layer = nullptr;
    int32_t Queue = 0;
};

}  // namespace tfw::graphics
