#include "host/CameraSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/HostError.h"
#include "host/Mesh.h"
#include "host/RenderTextures.h"

namespace {

// Records the frame's steps; each camera draws a full-target quad of its colour from a mesh.
class Recorder : public host::CameraComponent {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPostRender(host::Camera& camera) override {
        log_.push_back(name_);
        if (onRender) onRender(camera);
    }
    void OnDestroy() override { log_.push_back(name_ + " destroyed"); }
    std::function<void(host::Camera&)> onRender;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class GuiApp : public host::ApplicationComponent {
public:
    explicit GuiApp(std::vector<std::string>& log) : log_(log) {}
    void Update() override { log_.push_back("logic"); }
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type == host::GuiEventType::Repaint)
            log_.push_back("repaint");
    }

private:
    std::vector<std::string>& log_;
};

}  // namespace

TEST(CameraSystemTest, FrameOrderLayoutsThenCamerasByDepthThenRepaint) {
    std::vector<std::string> log;
    host::Engine engine{host::EngineSettings{}};
    GuiApp app(log);
    engine.Attach(app);
    host::CameraSystem& cameras = engine.Cameras();
    auto add = [&](const std::string& name, float depth) {
        host::Camera prototype;
        prototype.depth = depth;
        host::Camera* camera = cameras.Create(prototype);
        auto recorder = std::make_shared<Recorder>(log, name);
        camera->components.push_back(recorder);
        return std::make_pair(camera, recorder);
    };
    auto late = add("late", 5);
    auto early = add("early", -100);
    auto tie = add("tie", 5);  // equal depths: creation order
    const int32_t hook = cameras.AddLayoutHook([&] { log.push_back("layout"); });
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"logic", "layout", "early", "late", "tie", "repaint"}));

    // A camera destroyed while one renders goes once that render is over; disabled ones are skipped.
    log.clear();
    cameras.RemoveLayoutHook(hook);
    early.first->enabled = false;
    late.second->onRender = [&](host::Camera&) {
        cameras.Destroy(tie.first);
        cameras.Destroy(late.first);
        log.push_back("still rendering");
    };
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"logic", "late", "still rendering", "late destroyed",
                                             "tie destroyed", "repaint"}));
    EXPECT_EQ(cameras.Count(), 1u);
    EXPECT_FALSE(cameras.Contains(late.first));
    cameras.Destroy(late.first);  // gone already: ignored
    log.clear();
    cameras.Render(*early.first);  // once, enabled or not
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
}

TEST(CameraSystemTest, CamerasDrawMeshesIntoTheirTargetsAndReadBackCountsFromTheBottom) {
    std::vector<std::string> log;  // the layer hears its camera's end at the engine's end
    host::Engine engine{host::EngineSettings{}};
    auto target = host::CreateRenderTexture({8, 4, 24, host::RenderTextureFormat::RGB565});
    EXPECT_EQ(host::RenderFormatOf(*target), host::RenderTextureFormat::ARGB32);  // all this engine makes
    EXPECT_TRUE(target->Target().HasStencil());
    host::Camera prototype;
    prototype.orthographicSize = 2;  // sees x 0..8, y 0..4 from (4, 2)
    prototype.x = 4;
    prototype.y = 2;
    prototype.nearClip = 0;
    prototype.farClip = 100;
    prototype.backgroundColor = host::ColorF{0, 0, 1, 1};
    prototype.targetTexture = target.get();
    host::Camera* camera = engine.Cameras().Create(prototype);
    auto recorder = std::make_shared<Recorder>(log, "layer");
    camera->components.push_back(recorder);
    host::Mesh mesh;  // the bottom-left quarter: world y up
    mesh.SetVertices(std::vector<host::Vec3>{{0, 0, 5}, {4, 0, 5}, {4, 2, 5}, {0, 2, 5}});
    mesh.SetColors(std::vector<host::ColorF>{{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    mesh.SetTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    EXPECT_THROW(mesh.SetTriangles(std::vector<int32_t>{0, 1, 4}), host::HostError);
    recorder->onRender = [&](host::Camera&) {
        host::PipelineState state;
        state.combine = host::TextureCombine::VertexColor;
        engine.GL().SetPass(state);
        host::DrawMeshNow(engine.GL(), mesh, host::Matrix4::Identity());
    };
    engine.Cameras().Render(*camera);
    EXPECT_EQ(engine.GL().Target(), &engine.Framebuffer());  // back to the screen
    const host::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(target->TexelAt(0, 3), red);  // stored rows: the top row first
    EXPECT_EQ(target->TexelAt(3, 2), red);
    EXPECT_EQ(target->TexelAt(4, 3), blue);  // cleared to the background
    EXPECT_EQ(target->TexelAt(0, 1), blue);

    // Rows 0..1 from the bottom, columns 2..5, into a 3 x 3 texture at (1, 1): clipped at its edge.
    host::Texture copy(3, 3);
    host::ReadPixels(target->Target(), host::RectInt{2, 0, 4, 2}, copy, 1, 1);
    EXPECT_EQ(copy.TexelAt(1, 1), (host::Color32{}));            // not uploaded yet
    EXPECT_EQ(copy.GetPixel(1, 1), (host::ColorF{1, 0, 0, 1}));  // but read back (rows from the bottom)
    copy.Apply();
    EXPECT_EQ(copy.TexelAt(1, 1), red);  // destination row 1 from the bottom is stored row 1
    EXPECT_EQ(copy.TexelAt(2, 1), red);
    EXPECT_EQ(copy.TexelAt(1, 0), red);
    EXPECT_EQ(copy.TexelAt(0, 1), (host::Color32{}));  // left of the destination x
    EXPECT_EQ(copy.TexelAt(1, 2), (host::Color32{}));  // below the destination y
}
