// Which tiles a frame draws again: around triangles that changed, under kept still pixels that
// changed, and under blended draws that no opaque fill drawn first covers; the whole frame when
// the draws themselves differ.

#include "draw/DirtyTiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/ImmediateGL.h"
#include "host/Material.h"
#include "host/Mesh.h"
#include "host/Shader.h"

namespace {

using tfw::graphics::DirtyTiles;

// Wraps the given pass state in a minimal shader that takes position and colour from the vertices.
// Cull Off keeps the quads drawn whichever way their corners wind.
std::shared_ptr<const host::Shader> Compile(const std::string& pass) {
    return host::Shader::Compile("Shader \"T\" { SubShader { Pass { Cull Off " + pass +
                                 " BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color } } } }");
}

// Covers x0 up to but not including x1, and likewise in y; the alpha goes to all four corners.
struct Quad {
    int32_t x0, y0, x1, y1;  // target pixels, top-left origin
    float alpha = 1.0f;
};

class DirtyTilesTest : public ::testing::Test {
protected:
    DirtyTilesTest()
        : target_(64, 64, host::TargetPlanes{true, false}),
          gl_(&target_),
          opaque_(Compile("")),
          blended_(Compile("Blend SrcAlpha OneMinusSrcAlpha")),
          other_(Compile("ZWrite Off")) {
        // Bottom is 64 and top is 0, so y grows downwards and vertex coordinates equal target
        // pixels.
        gl_.LoadProjectionMatrix(host::Matrix4::Ortho(0, 64, 64, 0, -1, 1));
        gl_.LoadMatrix(host::Matrix4::Identity());
    }

    /// The frame's draws: a mesh per quad with the given material, `still` for the merge.
    bool Plan(const std::vector<std::pair<const host::Material*, std::optional<Quad>>>& draws,
              std::optional<host::RectInt> stillChanged = host::RectInt{}) {
        // Each call builds new meshes, so a repeated frame has to be recognised by what its meshes
        // contain.
        meshes_.clear();
        std::vector<DirtyTiles::Draw> list;
        for (const auto& [material, quad] : draws) {
            if (!quad) {
                // The empty draw holds the place in the order where the still pixels are merged.
                list.push_back({});
                continue;
            }
            auto mesh = std::make_unique<host::Mesh>();
            const float x0 = static_cast<float>(quad->x0), y0 = static_cast<float>(quad->y0);
            const float x1 = static_cast<float>(quad->x1), y1 = static_cast<float>(quad->y1);
            const std::vector<host::Vec3> v{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
            const std::vector<host::ColorF> c(4, host::ColorF{1, 0, 0, quad->alpha});
            const std::vector<int32_t> t{0, 1, 2, 0, 2, 3};
            mesh->SetVertices(v);
            mesh->SetColors(c);
            mesh->SetTriangles(t);
            // The list keeps a raw pointer. Moving the owner into meshes_ on the next line leaves
            // the mesh where it is, so the pointer stays valid through the call to the planner.
            list.push_back({material, mesh.get(), host::Matrix4::Identity()});
            meshes_.push_back(std::move(mesh));
        }
        // False means the whole frame must be drawn; true means that only rects_ must be, which
        // may be empty.
        return tiles_.Plan(target_, gl_, list, stillChanged, host::RectInt{0, 0, 64, 64}, rects_);
    }
    bool Drawn(int32_t x, int32_t y) const {
        for (const host::RectInt& r : rects_)
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
        return false;
    }

    // Must stay declared before gl_, whose initialiser takes its address: members are built in
    // declaration order.
    host::RenderTarget target_;
    host::ImmediateGL gl_;
    host::Material opaque_, blended_, other_;
    DirtyTiles tiles_;
    std::vector<std::unique_ptr<host::Mesh>> meshes_;
    std::vector<host::RectInt> rects_;
};

TEST_F(DirtyTilesTest, AFirstFrameOrOtherDrawsAreDrawnWhole) {
    EXPECT_FALSE(Plan({{&opaque_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}}));
    // The same draws again give true with no rectangles: nothing needs drawing.
    EXPECT_TRUE(Plan({{&opaque_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}}));
    EXPECT_TRUE(rects_.empty());
    // Another material, one draw more, the still pixels changed all over.
    EXPECT_FALSE(Plan({{&other_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}}));
    EXPECT_FALSE(Plan({{&other_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}, {&other_, Quad{0, 0, 4, 4}}}));
    // A frame answered with false is still remembered, so repeating it is enough to get true.
    EXPECT_TRUE(Plan({{&other_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}, {&other_, Quad{0, 0, 4, 4}}}));
    EXPECT_FALSE(Plan({{&other_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}, {&other_, Quad{0, 0, 4, 4}}},
                      std::nullopt));
    // Forgotten (something else drew into the target).
    EXPECT_TRUE(Plan({{&other_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}, {&other_, Quad{0, 0, 4, 4}}}));
    tiles_.Forget();
    EXPECT_FALSE(Plan({{&other_, Quad{8, 8, 16, 16}}, {nullptr, std::nullopt}, {&other_, Quad{0, 0, 4, 4}}}));
}

TEST_F(DirtyTilesTest, OnlyTheTilesAroundWhatChangedAreDrawn) {
    struct Case {
        const char* name;
        bool fill;  // an opaque fill over the target drawn first
        Quad before, after;
        const host::Material* material;
        std::optional<host::RectInt> stillChanged;
        // Sample points, not full coverage: a tile next to a changed one may go either way without
        // failing the case.
        std::vector<std::array<int32_t, 2>> drawn, left;  // pixels inside and outside the rects
    };
    // A moved quad dirties both its old and its new place. The still rectangle covers x 33 to 37
    // and y 41 to 43, and both of its extreme pixels are sampled. For blending, red at alpha 0.5
    // over black gives 0.5, and blended again over that gives 0.75, so an unmoved quad still needs
    // its tiles redrawn from a fresh base. At alpha 1 the old colour has weight 0, so the result
    // repeats and the tiles can be left.
    const std::vector<Case> cases{
        {"moved", false, {8, 8, 16, 16}, {40, 40, 48, 48}, &opaque_, host::RectInt{}, {{12, 12}, {44, 44}},
         {{30, 30}, {60, 4}, {4, 60}}},
        {"the same", false, {8, 8, 16, 16}, {8, 8, 16, 16}, &opaque_, host::RectInt{}, {}, {{12, 12}, {30, 30}}},
        {"still changed", false, {8, 8, 16, 16}, {8, 8, 16, 16}, &opaque_, host::RectInt{33, 41, 5, 3},
         {{33, 41}, {37, 43}}, {{12, 12}, {20, 20}, {60, 60}}},
        // A blended draw gives each frame the last frame's colour blended again, unless the
        // fill replaced it first.
        {"blended", false, {8, 8, 16, 16, 0.5f}, {8, 8, 16, 16, 0.5f}, &blended_, host::RectInt{},
         {{12, 12}}, {{30, 30}}},
        {"blended over the fill", true, {8, 8, 16, 16, 0.5f}, {8, 8, 16, 16, 0.5f}, &blended_, host::RectInt{},
         {}, {{12, 12}, {30, 30}}},
        {"opaque vertices blended", false, {8, 8, 16, 16}, {8, 8, 16, 16}, &blended_, host::RectInt{}, {},
         {{12, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's frame, so the first plan below has nothing to compare with and
        // must return false.
        tiles_.Forget();
        auto frame = [&](const Quad& q) {
            std::vector<std::pair<const host::Material*, std::optional<Quad>>> draws;
            // The fill has to come before the blended quad to replace last frame's colour beneath
            // it; it also precedes the merge entry.
            if (c.fill) draws.push_back({&opaque_, Quad{0, 0, 64, 64}});
            draws.push_back({nullptr, std::nullopt});
            draws.push_back({c.material, q});
            return draws;
        };
        ASSERT_FALSE(Plan(frame(c.before)));
        ASSERT_TRUE(Plan(frame(c.after), c.stillChanged));
        // Rectangles must start on the 8-pixel tile grid; their sizes are not checked here.
        for (const auto& r : rects_) {
            EXPECT_EQ(r.x % 8, 0);
            EXPECT_EQ(r.y % 8, 0);
        }
        for (const auto& p : c.drawn)
            EXPECT_TRUE(Drawn(p[0], p[1])) << p[0] << "," << p[1];
        // Where a case lists no drawn points, these checks alone show that the tiles were left.
        for (const auto& p : c.left)
            EXPECT_FALSE(Drawn(p[0], p[1])) << p[0] << "," << p[1];
    }
}

}  // namespace
