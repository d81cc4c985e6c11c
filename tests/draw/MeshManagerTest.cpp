/*
 * Drives a MeshManager through whole frames and checks what its builders hold and what gets drawn.
 * A frame goes from BeginMesh, through GetMeshBuilder and added quads, to EndMesh, which fills the
 * ordered layer list that RenderMeshGL draws. A builder belongs to a material, keeps its geometry
 * by depth layer and splits a layer into groups when it grows too long. Builders outlive the frame
 * and are used again, until their material is disposed or they stay empty too long. The depth
 * steps nearer with each primitive.
 */
#include "draw/MeshManager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "DrawFixture.h"
#include "draw/DrawHooks.h"
#include "draw/Material.h"
#include "draw/Offscreen.h"
#include "draw/ShaderBuilder.h"
#include "host/Material.h"
#include "host/Mesh.h"
#include "host/PipelineState.h"

using tfw::Color;
using tfw::Vector3;
using tfw::graphics::DrawHooks;
using tfw::graphics::Material;
using tfw::graphics::MeshBuilder;
using tfw::graphics::MeshManager;
using tfw::ui::Graphics;

namespace {

class MeshManagerTest : public drawtest::DrawTest {
protected:
    // The hook, the depth bits and the scaling are global. Resetting them here keeps one test's
    // values from the next, and drops a hook that refers to a local variable of a finished test.
    ~MeshManagerTest() override {
        DrawHooks::IsMainWindowOnTop = nullptr;
        Graphics::DepthBits = 0;
        tfw::graphics::Offscreen::lowDepthScaling_ = 1.0f;
    }

    /// A made shape material of queue Geometry + offset.
    Material& MakeMaterial(int32_t queueOffset = 0, bool untinted = false) {
        tfw::graphics::ShaderBuilder b;
        b.alphaType = -1;
        materials_.push_back(std::make_unique<Material>(b.ToShader(), nullptr));
        Material& m = *materials_.back();
        m.SetRenderQueueOffset(queueOffset);
        m.UntiColor = untinted;
        // Makes the engine material now. A material without one counts as disposed, and BeginMesh
        // would drop its builder.
        m.GetMaterial();
        return m;
    }
    // Adds a unit square with its left edge at x, so that tests can tell quads apart by their x.
    // The z of 0 is not what ends up in the group: the builder puts in its own depth.
    static void Quad(MeshBuilder& b, float x = 0) {
        const std::array<Vector3, 4> corners{Vector3{x, 0, 0}, Vector3{x + 1, 0, 0}, Vector3{x + 1, 1, 0},
                                             Vector3{x, 1, 0}};
        b.AddQuad(corners, 0, 0, 1, 1);
    }
    // The first group of the first layer the builder has used. at() throws if nothing has been
    // added yet.
    static MeshBuilder::Group& Group0(MeshBuilder& b) { return b.layers.at(0)->groups.at(0); }

    // Declared before the materials, so it is destroyed after them.
    Graphics g_;  // GUI-mode: its managers draw immediate triangles
    std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace

TEST_F(MeshManagerTest, QuadsStepNearerAndShareOneDrawCall) {
    MeshManager m(&g_, nullptr, true);
    Material& material = MakeMaterial();
    m.BeginMesh();
    MeshBuilder& b = *m.GetMeshBuilder(&material);
    // Asking again within a frame gives the same builder, which is what lets both quads share a
    // draw call.
    EXPECT_EQ(m.GetMeshBuilder(&material), &b);
    Quad(b);
    Quad(b, 2);
    const MeshBuilder::Group& group = Group0(b);
    ASSERT_EQ(group.vertexCount, 8);
    EXPECT_EQ(group.verticies[0].z, 1498976.0f - 102.4f);
    // The step is subtracted twice, as the builder does it, and not once as 204.8: float rounding
    // could make the two differ, and the comparison is exact.
    EXPECT_EQ(group.verticies[4].z, 1498976.0f - 102.4f - 102.4f);
    // The texture's v runs against y: the corners at y = 0 get v = 1 and those at y = 1 get v = 0.
    const std::vector<tfw::Vector2> uv(group.texcoords.begin(), group.texcoords.begin() + 4);
    EXPECT_EQ(uv, (std::vector<tfw::Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    // The arrays can be longer than what is in use, so the copy stops at indexCount. The second
    // quad's indices are the first's plus 4.
    const std::vector<int32_t> indices(group.indicies.begin(), group.indicies.begin() + group.indexCount);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(b.GetTriangleCount(), 4);

    StartTally();
    m.EndMesh();
    m.RenderMeshGL(tfw::Matrix4x4::Identity());
    EXPECT_EQ(m.LayerMeshesNum(), 1);
    EXPECT_EQ(Tally("1000 Tovra/Shape"), 1);
}

TEST_F(MeshManagerTest, GroupsSplitPastTheIndexLimitAndAreReusedNextFrame) {
    MeshManager m(&g_, nullptr, true);
    Material& material = MakeMaterial();
    for (int frame = 0; frame < 2; ++frame) {
        m.BeginMesh();
        MeshBuilder& b = *m.GetMeshBuilder(&material);
        // 9167 quads make 9167 * 4 = 36668 vertices and 9167 * 6 = 55002 indices. All of them
        // still fit the first group; the next quad is the one that opens a second.
        for (int i = 0; i < 9167; ++i)
            Quad(b);
        auto& groups = b.layers.at(0)->groups;
        // In the second frame the other group is already there, left from the first and empty
        // until it is needed, so the count is 2 before the split.
        EXPECT_EQ(groups.size(), frame == 0 ? 1u : 2u);
        EXPECT_EQ(groups[0].vertexCount, 36668);
        EXPECT_EQ(groups[0].indexCount, 55002);  // past the limit by one primitive
        Quad(b);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].indexCount, 55002);
        EXPECT_EQ(groups[1].vertexCount, 4);
        EXPECT_EQ(groups[1].indicies[0], 0);  // counted from the group's own vertices
        StartTally();
        m.EndMesh();
        m.RenderMeshGL(tfw::Matrix4x4::Identity());
        // One draw call per filled group, though both have the same material.
        EXPECT_EQ(Tally("1000 Tovra/Shape"), 2);
    }
}

TEST_F(MeshManagerTest, BuildersEmptyForAHundredFramesGoWhileAMainWindowIsOnTop) {
    bool mainWindow = true;
    // Captures the local flag by reference, so that the test can switch it between frames.
    DrawHooks::IsMainWindowOnTop = [&] { return mainWindow; };
    MeshManager m(&g_, nullptr, true);
    Material& idle = MakeMaterial();
    Material& late = MakeMaterial(1);
    // One whole frame, with a quad for the given material or, for null, with nothing drawn.
    auto frame = [&](Material* drawn) {
        m.BeginMesh();
        if (drawn != nullptr) Quad(*m.GetMeshBuilder(drawn));
        m.EndMesh();
    };
    frame(&idle);
    frame(&late);
    for (int i = 1; i < 99; ++i)
        frame(nullptr);
    // idle: 99 empty frames; late: 98.
    EXPECT_EQ(m.SortedMeshes().size(), 2u);
    // This is idle's hundredth empty frame, so its builder goes. late is drawn at 98, which sets
    // its count back to zero.
    frame(&late);  // late starts counting again
    ASSERT_EQ(m.SortedMeshes().size(), 1u);
    EXPECT_EQ(m.SortedMeshes()[0].first, &late);
    mainWindow = false;
    for (int i = 0; i < 150; ++i)
        frame(nullptr);
    EXPECT_EQ(m.SortedMeshes().size(), 1u);  // nothing counted
    mainWindow = true;
    // The 150 frames before did not count, so late needs a full hundred of its own from here.
    for (int i = 0; i < 100; ++i)
        frame(nullptr);
    EXPECT_TRUE(m.SortedMeshes().empty());
}

TEST_F(MeshManagerTest, ExplicitDepths) {
    struct Case {
        int32_t depthBits;
        float scaling;
        int32_t depth;
        bool back;
        // Without scaling, depth 100 gives 750000 - 100 = 749900, and the back adds 750000. With
        // 16 bits and a scaling of 1024 it is 750000 - 100 * 1024 = 647600.
        float expected;
        // Scaled down along with the depth: 750000 / 1024 is cut to 732. Going back adds 732 *
        // 1024 = 749568, so 647600 becomes 1397168 and not 1397600.
        int32_t backOffset;
    };
    // In the last row 3000000 * 1024 = 3072000000 is more than an int can hold. The result is held
    // at 2147483520, the largest float below 2^31, and does not wrap to a negative number.
    const Case cases[] = {
        {24, 1, 100, false, 749900, -750000},
        {24, 1, 100, true, 1499900, -750000},
        {16, 1024, 100, false, 647600, -732},
        {16, 1024, 100, true, 1397168, -732},
        {16, 1, 100, true, 1499900, -750000},
        {16, 1024, 3000000, false, 750000.0f - 2147483520.0f, -732},  // scaled past the int range
    };
    for (const Case& c : cases) {
        Graphics::DepthBits = c.depthBits;
        tfw::graphics::Offscreen::lowDepthScaling_ = c.scaling;
        MeshManager m(&g_, nullptr, true);
        m.SetDepth(c.depth, c.back);
        EXPECT_EQ(m.CurrentDepth, c.expected) << c.depthBits << " " << c.back;
        EXPECT_EQ(m.GetDepthBack(), c.backOffset);
    }
}

TEST_F(MeshManagerTest, RenderOrderByQueueNewestFirstAndLayersWithDepthClears) {
    MeshManager m(&g_, nullptr, true);
    Material& high = MakeMaterial(1);
    Material& first = MakeMaterial(0);
    Material& second = MakeMaterial(0);
    m.BeginMesh();
    for (Material* material : {&high, &first, &second})
        Quad(*m.GetMeshBuilder(material));
    m.EndMesh();
    const auto& sorted = m.SortedMeshes();
    ASSERT_EQ(sorted.size(), 3u);
    // Both have the same queue, and second was added after first, so it comes first. high was
    // added before them but has the higher queue, so it comes last.
    EXPECT_EQ(sorted[0].first, &second);
    EXPECT_EQ(sorted[1].first, &first);
    EXPECT_EQ(sorted[2].first, &high);
    ASSERT_EQ(m.LayerMeshesNum(), 3);
    EXPECT_EQ(m.LayerMeshes()[0].Material, &second);

    // Layer 1 goes after every layer 0 entry, whatever its material's queue; one depth clear.
    m.BeginMesh();
    Quad(*m.GetMeshBuilder(&high));
    // The layer is read when a quad is added, so it has to be set before the quad and put back
    // after it.
    m.CurrentDepthLayer = 1;
    Quad(*m.GetMeshBuilder(&first));
    m.CurrentDepthLayer = 0;
    Quad(*m.GetMeshBuilder(&second));
    m.EndMesh();
    ASSERT_EQ(m.LayerMeshesNum(), 3);
    EXPECT_EQ(m.LayerMeshes()[0].Material, &second);
    EXPECT_EQ(m.LayerMeshes()[1].Material, &high);
    EXPECT_EQ(m.LayerMeshes()[2].Material, &first);
    // The layer is turned into an offset of 100000 on the queue. That lifts first, at offset 0,
    // past high at offset 1.
    EXPECT_EQ(m.LayerMeshes()[2].Queue, host::kQueueGeometry + 100000);
    StartTally();
    m.RenderMeshGL(tfw::Matrix4x4::Identity());
    EXPECT_EQ(Tally("* GLClear"), 1);
}

TEST_F(MeshManagerTest, QuickSortOrdersByQueue) {
    // Repeated and negative values, all equal, two out of order, a single entry and a fully
    // reversed list.
    const std::vector<int32_t> cases[] = {
        {5, 3, 5, 1, 3, 0, 200000, -4}, {7, 7, 7}, {2, 1}, {1}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
    };
    for (const auto& queues : cases) {
        std::vector<MeshManager::LayerMesh> list(queues.size());
        for (size_t i = 0; i < queues.size(); ++i)
            list[i].Queue = queues[i];
        // The upper bound is inclusive, hence size - 1. Just the queues are compared afterwards,
        // so the order among equal ones is left open.
        MeshManager::QuickSort(list, 0, static_cast<int32_t>(list.size()) - 1);
        std::vector<int32_t> sorted = queues;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int32_t> got;
        for (const auto& entry : list)
            got.push_back(entry.Queue);
        EXPECT_EQ(got, sorted);
    }
}

TEST_F(MeshManagerTest, ConvertMeshLoadsExactlyTheIndicesInUse) {
    MeshManager m(&g_, nullptr, true);
    Material& untinted = MakeMaterial(0, true);
    m.BeginMesh();
    MeshBuilder& b = *m.GetMeshBuilder(&untinted);
    Quad(b);
    Quad(b);
    host::Mesh* mesh = b.ConvertMesh(&Group0(b));
    EXPECT_EQ(mesh->Triangles().size(), 12u);
    m.BeginMesh();
    // The builder is kept across BeginMesh, so the reference is still good. Its arrays still hold
    // the second quad of the last frame behind the new one.
    Quad(b, 5);
    mesh = b.ConvertMesh(&Group0(b));
    // Just the indices in use go over. With all 12 the mesh would draw last frame's second quad
    // again.
    ASSERT_EQ(mesh->Triangles().size(), 6u);
    EXPECT_EQ(mesh->Triangles()[5], 3);
    EXPECT_EQ(mesh->Vertices().size(), Group0(b).verticies.size());  // whole arrays go over
    // The second corner of a quad at 5, so 5 + 1. It shows that the new vertices replaced those of
    // the last frame.
    EXPECT_EQ(mesh->Vertices()[1].x, 6.0f);
    EXPECT_TRUE(mesh->Colors().empty());  // untinted builders carry no colours
    EXPECT_EQ(b.ConvertMesh(nullptr), nullptr);
}

TEST_F(MeshManagerTest, BrokenMaterialsDropTheirBatchesAtTheNextFrameStart) {
    MeshManager m(&g_, nullptr, true);
    Material& kept = MakeMaterial();
    Material& broken = MakeMaterial(1);
    Material& neverMade = MakeMaterial(2);
    // Undoes the making in MakeMaterial, so that this material is in the state before its first
    // use.
    neverMade.Dispose();
    m.BeginMesh();
    for (Material* material : {&kept, &broken, &neverMade})
        Quad(*m.GetMeshBuilder(material));
    m.EndMesh();
    EXPECT_EQ(m.LayerMeshesNum(), 3);
    EXPECT_TRUE(m.CheckBrokenMesh());  // a material not made yet counts as disposed
    neverMade.GetMaterial();
    EXPECT_FALSE(m.CheckBrokenMesh());
    // Destroys the engine's object behind the wrapper's back; the check has to notice without the
    // wrapper being told.
    broken.GetMaterial()->Destroy();  // by the engine
    EXPECT_TRUE(m.CheckBrokenMesh());
    m.BeginMesh();
    ASSERT_EQ(m.SortedMeshes().size(), 2u);
    // BeginMesh takes the entry out of the layer list too, with no EndMesh in between, so nothing
    // is left that refers to the broken material.
    EXPECT_EQ(m.LayerMeshesNum(), 2);
    for (int32_t i = 0; i < m.LayerMeshesNum(); ++i)
        EXPECT_NE(m.LayerMeshes()[static_cast<size_t>(i)].Material, &broken);
    // Drawing with it again makes a new engine material and a new builder.
    EXPECT_TRUE(broken.SetPass(0));
    EXPECT_FALSE(broken.IsDisposed());
    EXPECT_FALSE(m.CheckBrokenMesh());
}

TEST_F(MeshManagerTest, AlterRenderReloadsOnlyTheGroupsThatChanged) {
    tfw::graphics::Offscreen layer;
    MeshManager m(&g_, &layer, false);  // a layer's static manager: engine meshes
    Material& a = MakeMaterial();
    Material& b = MakeMaterial(1);
    m.BeginMesh();
    Quad(*m.GetMeshBuilder(&a));
    Quad(*m.GetMeshBuilder(&b));
    m.EndMesh();
    MeshBuilder::Group& groupA = Group0(*m.GetMeshBuilder(&a));
    MeshBuilder::Group& groupB = Group0(*m.GetMeshBuilder(&b));
    // The optimize count stands for the number of loads: 1 after EndMesh, and one more for each
    // later load.
    EXPECT_EQ(groupA.mesh->OptimizeCount(), 1);
    EXPECT_EQ(groupB.mesh->OptimizeCount(), 1);
    // With the flags left set, both groups would count as changed and the test could not tell
    // which one needed loading.
    groupA.change = groupB.change = false;  // as the canvas does after each paint
    // Additions without a frame start: the kept geometry stays and only a's group is loaded again.
    m.AlterStaticMesh = true;
    Quad(*m.GetMeshBuilder(&a), 3);
    m.EndAlterRender();
    // EndAlterRender clears the flag itself, so the next change has to set it again.
    EXPECT_FALSE(m.AlterStaticMesh);
    EXPECT_EQ(groupA.mesh->OptimizeCount(), 2);
    EXPECT_EQ(groupB.mesh->OptimizeCount(), 1);
    // Two quads of 6 indices: the one kept from before and the one just added.
    EXPECT_EQ(groupA.mesh->Triangles().size(), 12u);
    EXPECT_EQ(m.LayerMeshesNum(), 2);
    EXPECT_EQ(m.GetMeshBuilder(&a)->DEPTH_SCALE, 1024.0f);  // no depth bits claimed: coarse steps
}

TEST_F(MeshManagerTest, QuadsOfOneBuilderFollowTheDepthLayerAsItChanges) {
    // The builder remembers the layer of its last primitive; a quad goes to the manager's
    // current layer all the same, after quads and after vertex-by-vertex primitives.
    MeshManager m(&g_, nullptr, true);
    Material& material = MakeMaterial();
    m.BeginMesh();
    MeshBuilder& b = *m.GetMeshBuilder(&material);
    Quad(b);
    m.CurrentDepthLayer = 2;
    Quad(b, 1);
    m.CurrentDepthLayer = 0;
    Quad(b, 2);
    m.CurrentDepthLayer = 2;
    // A primitive built by hand: ReadyAddition starts it, the vertices follow, and the indices
    // come last, counted from its own first vertex. The layer is set before it starts.
    b.ReadyAddition();
    for (int32_t k = 0; k < 3; ++k)
        b.AddVertex(static_cast<float>(k), 0, 0, Color::White());
    b.AddIndicies(std::array<int32_t, 3>{0, 1, 2});
    m.CurrentDepthLayer = 0;
    Quad(b, 3);
    ASSERT_EQ(b.layers.size(), 2u);
    const MeshBuilder::Group& low = b.layers.at(0)->groups.at(0);
    const MeshBuilder::Group& high = b.layers.at(1)->groups.at(0);
    // The layers are kept in a list and not by number: layer 1 was not used, so layer 2 sits at
    // position 1.
    EXPECT_EQ(b.layers.at(1)->layer, 2);
    // Three quads make 12 vertices in layer 0. Layer 2 has one quad and three single vertices, so
    // 7.
    ASSERT_EQ(low.vertexCount, 12);
    ASSERT_EQ(high.vertexCount, 7);
    EXPECT_EQ(low.verticies[4].x, 2.0f);
    EXPECT_EQ(low.verticies[8].x, 3.0f);
    EXPECT_EQ(high.verticies[0].x, 1.0f);
    const std::vector<int32_t> lowIndices(low.indicies.begin(), low.indicies.begin() + low.indexCount);
    EXPECT_EQ(lowIndices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    // The triangle's 0, 1, 2 became 4, 5, 6, as the quad before it in this group has four
    // vertices.
    const std::vector<int32_t> highIndices(high.indicies.begin(), high.indicies.begin() + high.indexCount);
    EXPECT_EQ(highIndices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    // Each primitive steps nearer, whichever layer it went to.
    float depth = 1498976.0f;
    for (int k = 0; k < 5; ++k)
        depth -= 102.4f;
    EXPECT_EQ(low.verticies[8].z, depth);
    EXPECT_TRUE(low.change && high.change);
}
