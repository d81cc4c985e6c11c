// Image drawing: a headless frame checked at chosen pixels (whole images, standard sizes,
// flips, atlas regions, optimised pieces, grey copies), and the batches of an image instance
// for the render cache, sprite-mode pieces and block bounds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "DrawFixture.h"
#include "draw/Material.h"
#include "host/ApplicationComponent.h"
#include "host/Texture.h"
#include "resources/Image.h"
#include "resources/ImageAtlasManager.h"

using tfw::ByteArray;
using tfw::Image;
using tfw::graphics::MeshBuilder;
using tfw::ui::Graphics;

namespace {

// Colours are packed as alpha, red, green, blue from the top byte down. With full alpha the value
// exceeds the signed range, so the cast wraps it: red is -65536.
constexpr int32_t kRed = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kGreen = static_cast<int32_t>(0xFF00FF00u);
constexpr int32_t kBlue = static_cast<int32_t>(0xFF0000FFu);
constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFFu);

/// A w x h ARGB32 image of four quadrants: red top-left, green top-right, blue bottom-left,
/// white bottom-right.
std::unique_ptr<Image> Quadrants(int32_t w, int32_t h) {
    auto image = Image::CreateImage(w, h, Image::Format::ARGB32, Image::Filter::Default);
    std::vector<int32_t> pixels;
    // Pixels go in row by row from the top. Halves are cut by integer division, so a 4 x 2 image
    // has quadrants two pixels wide and one high.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels.push_back(y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite));
    image->SetARGBPixels(0, 0, w, h, pixels, 0);
    image->SetAlphaType(Image::ALPHATYPE_OPAQUE);
    return image;
}

/// Block mode, one 4 x 4 block holding the whole 2 x 2 texture twice: at (0, 0) and (2, 2).
const ByteArray kTwoPieces{4, 4, 1,    1,    2, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                           0, 2, 0xFF, 0xFF, 0, 2,    0,    2, 0, 0, 0, 0, 0, 2, 0, 2};

using Scene = std::function<void(Graphics&)>;

// Runs a scene inside the engine's GUI pass, where drawing reaches the framebuffer, and keeps an
// exception for the caller instead of letting it pass through the engine.
class SceneApp : public host::ApplicationComponent {
public:
    explicit SceneApp(Scene scene) : scene_(std::move(scene)) {}
    void OnGUI() override {
        // Other GUI events also arrive here; the scene must draw on the repaint only.
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        Graphics::InitGUIGroup();
        try {
            // Each scene starts from the default render state, whatever an earlier pass left in
            // the Graphics.
            g_.ResetRender();
            scene_(g_);
        } catch (...) {
            // Stored rather than passed on, so that the group opened above is still closed;
            // RunFrame throws it again.
            failure = std::current_exception();
        }
        Graphics::EndGUIGroup();
    }
    std::exception_ptr failure;

private:
    Scene scene_;
    Graphics g_;
};

// Renders one frame on an engine of its own and returns the pixels by value. The display metrics
// are global, so they are set before the engine is built and put back at the end.
std::vector<host::Color32> RunFrame(const Scene& scene) {
    tfw::DisplayMetrics::SetPixels(480, 560);
    host::Engine engine(host::EngineSettings{});
    SceneApp app(scene);
    engine.Attach(app);
    engine.RunFrame();
    // A scene that threw must fail the test here, not turn up later as puzzling wrong pixels.
    if (app.failure) std::rethrow_exception(app.failure);
    const auto pixels = engine.Framebuffer().Pixels();
    // Copied while the engine still exists, because the framebuffer belongs to it and the result
    // outlives it.
    std::vector<host::Color32> frame(pixels.begin(), pixels.end());
    engine.Shutdown();
    tfw::DisplayMetrics::Reset();
    return frame;
}

class GraphicsImageTest : public ::testing::Test {
protected:
    // The atlas manager and the paint counter are global; packed images or a counter of 7 would
    // otherwise carry over into the next test.
    ~GraphicsImageTest() override {
        tfw::ImageAtlasManager::GetInstance().Dispose();
        tfw::Config::checkCount_ = 0;
    }
};

// One expected pixel. The scene sets no scale, so the coordinates given to DrawImage are also
// framebuffer coordinates.
struct Probe {
    const char* what;
    int32_t x, y;
    host::Color32 expected;
};

}  // namespace

TEST_F(GraphicsImageTest, HeadlessFrameShowsEveryKindOfImageDraw) {
    auto plain = Quadrants(4, 4);
    auto big = Quadrants(16, 16);
    // Drawn without a size, the image takes its standard 8 x 8, not its 16 x 16 pixels: from x 30
    // it covers up to 37.
    big->SetStandardResolution(8, 8);
    auto flipped = Quadrants(4, 4);
    auto packed = Quadrants(4, 4);
    // Asserted, because the atlas probes below would mean nothing if the image had not been
    // packed.
    ASSERT_EQ(packed->SetImageAtlasId(0), Image::Result::Success);
    ASSERT_EQ(packed->GetImage(), nullptr);  // its pixels live in the atlas now
    auto pieces = Quadrants(2, 2);
    pieces->LoadOptimize(kTwoPieces, {});
    auto grey = Quadrants(2, 2);
    auto rotated = Quadrants(4, 2);
    // A value other than the initial 0, so the stamps checked at the end can only come from this
    // frame's drawing.
    tfw::Config::checkCount_ = 7;

    const auto frame = RunFrame([&](Graphics& g) {
        g.DrawImage(plain.get(), 10, 10);
        g.DrawImage(big.get(), 30, 10);
        g.SetFlipMode(Graphics::FLIP_HORIZONTAL);
        g.DrawImage(flipped.get(), 50, 10, 0, 0, 4, 4);
        // Turns the image on both axes within the same 4 x 2 rectangle, so white from the bottom
        // right appears at the top left.
        g.SetFlipMode(Graphics::FLIP_ROTATE);
        g.DrawImage(rotated.get(), 130, 10, 0, 0, 4, 2);
        // The flip mode stays in force until changed, and the draws below expect upright images.
        g.SetFlipMode(Graphics::FLIP_NONE);
        g.DrawImage(packed.get(), 70, 10);
        g.DrawImage(pieces.get(), 90, 10);
        g.PushBlendMode(Graphics::BLEND_GRAYSCALE, 0, 0, 0, 0);
        g.DrawImage(grey.get(), 110, 10);
        g.PopBlendMode();
        g.DrawImage(nullptr, 0, 0);  // ignored
    });
    auto at = [&](int32_t x, int32_t y) {
        // Rows are 480 pixels wide and stored top first: pixel (10, 10) is element 4810.
        return frame.at(static_cast<size_t>(y) * 480 + static_cast<size_t>(x));
    };
    const host::Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255},
        black{0, 0, 0, 255}, none{};
    // The grey values are the mean of the three channels: red gives 255 / 3 = 85 in each, and
    // white stays at 255.
    const Probe probes[] = {
        {"plain top-left", 10, 10, red},
        {"plain bottom-right", 13, 13, white},
        {"plain bottom-left", 10, 13, {0, 0, 255, 255}},
        {"plain right edge", 14, 10, none},
        {"standard size covers 8 x 8", 37, 17, white},
        {"standard size top-right", 37, 10, green},
        {"standard size ends at 8", 38, 10, none},
        {"horizontal flip: left shows the right", 50, 10, green},
        {"horizontal flip: bottom-left shows white", 50, 13, white},
        {"both flips: top-left shows bottom-right", 130, 10, white},
        {"both flips: bottom-right shows top-left", 133, 11, red},
        {"atlas region", 70, 10, red},
        {"atlas region bottom-right", 73, 13, white},
        {"first piece", 90, 10, red},
        {"first piece bottom-right", 91, 11, white},
        {"second piece at (2, 2)", 92, 12, red},
        {"second piece bottom-right", 93, 13, white},
        {"between the pieces", 92, 10, none},
        {"grey copy of red", 110, 10, {85, 85, 85, 255}},
        {"grey copy of white", 111, 11, white},
    };
    for (const Probe& p : probes) {
        const host::Color32 got = at(p.x, p.y);
        // An undrawn pixel may be a default colour or opaque black; either one shows that no image
        // reached it.
        if (p.expected == none) {
            EXPECT_TRUE(got == none || got == black) << p.what;
        } else {
            EXPECT_EQ(got, p.expected)
                << p.what << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
    // Drawing stamps the images with the paint frame; the grey copy expires with its own stamp.
    EXPECT_EQ(plain->checkCount_, 7);
    // An image whose pixels moved to the atlas gets its own stamp too.
    EXPECT_EQ(packed->checkCount_, 7);
}

namespace {

// Checks the collected batches instead of pixels: draws go into the mesh manager of a Graphics
// that runs outside any frame, and the tests read them from there.
class ImageBatchTest : public drawtest::DrawTest {
protected:
    ImageBatchTest() { g_.ResetRender(); }
    // Runs before the base fixture's destructor, so the atlas is released while the fixture's
    // engine still exists.
    ~ImageBatchTest() override { tfw::ImageAtlasManager::GetInstance().Dispose(); }

    // Adds up the vertices over every material, layer and group, four to a quad. Batches pile up
    // during a test, so each expected count includes all the earlier draws.
    int32_t Quads() {
        int32_t vertices = 0;
        for (const auto& [material, builder] : g_.GetMeshManager()->SortedMeshes())
            for (const auto& layer : builder->layers)
                for (const auto& group : layer->groups)
                    vertices += group.vertexCount;
        return vertices / 4;
    }
    // Meant for tests whose draws all share one material: a second one fails the expectation, and
    // at() throws if nothing was drawn.
    const MeshBuilder::Group& Only() {
        const auto& sorted = g_.GetMeshManager()->SortedMeshes();
        EXPECT_EQ(sorted.size(), 1u);
        return sorted.at(0).second->layers.at(0)->groups.at(0);
    }

    // The cast gives the null a definite type and so settles which constructor is called.
    Graphics g_{static_cast<Image*>(nullptr), nullptr};
};

}  // namespace

TEST_F(ImageBatchTest, RepeatedDrawsReuseTheCacheAndItsTextureRectangle) {
    auto image = Quadrants(4, 4);
    g_.DrawImage(image.get(), 0, 0, 0, 0, 2, 2);
    EXPECT_FALSE(g_.IsRenderCacheEmpty());
    // Held by reference, so every later check sees the cache as the latest draw left it.
    const Graphics::RenderCache& cache = g_.GetRenderCache();
    EXPECT_EQ(cache.Image, image.get());
    ASSERT_EQ(cache.Count, 1);
    const MeshBuilder* first = cache.Meshes[0];
    g_.DrawImage(image.get(), 10, 0, 0, 0, 2, 2);
    // The same builder serves the second draw because image and render state are unchanged; only
    // the destination moved.
    EXPECT_EQ(cache.Meshes[0], first);
    const MeshBuilder::Group& group = Only();
    ASSERT_EQ(group.vertexCount, 8);
    for (int32_t k = 0; k < 4; ++k) {
        // Corner k of the first quad must match corner k of the second, which follows four
        // vertices later.
        EXPECT_EQ(group.texcoords[static_cast<size_t>(k)].x, group.texcoords[static_cast<size_t>(k + 4)].x);
        EXPECT_EQ(group.texcoords[static_cast<size_t>(k)].y, group.texcoords[static_cast<size_t>(k + 4)].y);
    }
    // The inset source (0.005 in, 0.01 off the far edges) in texture space, v from the bottom.
    EXPECT_NEAR(cache.SourceRect.left, 0.005f / 4, 1e-6);
    // The vertical axis is turned over: a source starting at 0.005 with height 1.985 gives (4 -
    // 1.985 - 0.005) / 4 = 0.5025.
    EXPECT_NEAR(cache.SourceRect.top, (4 - 1.985f - 0.005f) / 4, 1e-6);
    EXPECT_NEAR(cache.SourceRect.Width(), 1.985f / 4, 1e-6);
    // A render mode change empties the cache; a source partly outside is clamped.
    g_.SetRenderMode(Graphics::OP_ADD, 128, 127);
    EXPECT_TRUE(g_.IsRenderCacheEmpty());
    g_.SetRenderMode();
    // Asks for 4 x 4 from (2, 2) in a 4 x 4 image, so 2 x 2 is left; after the inset the width is
    // again 1.985 / 4.
    g_.DrawImage(image.get(), 0, 20, 2, 2, 4, 4);
    EXPECT_TRUE(cache.Valid);
    EXPECT_NEAR(cache.SourceRect.Width(), 1.985f / 4, 1e-6);
    g_.DrawImage(image.get(), 0, 30, 8, 8, 2, 2);  // wholly outside: nothing
    EXPECT_FALSE(cache.Valid);
    // Two cached draws and the clamped one; the draw outside the image added no quad.
    EXPECT_EQ(Quads(), 3);
}

// A grey copy is keyed by its source rectangle and not by the destination: the first two draws
// share one, and the third, from y 2, needs its own.
TEST_F(ImageBatchTest, GreyCopiesAreMadeOncePerSourceRectangle) {
    auto image = Quadrants(4, 4);
    g_.PushBlendMode(Graphics::BLEND_GRAYSCALE, 0, 0, 0, 0);
    g_.DrawImage(image.get(), 0, 0, 0, 0, 4, 2);
    g_.DrawImage(image.get(), 5, 0, 0, 0, 4, 2);
    g_.DrawImage(image.get(), 5, 0, 0, 2, 4, 2);
    g_.PopBlendMode();
    const auto& copies = g_.GetGrayscaleImages();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].Width, 4);
    EXPECT_EQ(copies[0].Height, 2);
    EXPECT_EQ(copies[1].Y, 2);
    // Red (1, 0, 0) and green (0, 1, 0) become a third each; alpha stays.
    EXPECT_NEAR(copies[0].Image->GetPixel(0, 0).r, 1 / 3.0f, 0.01f);
    EXPECT_NEAR(copies[0].Image->GetPixel(3, 0).g, 1 / 3.0f, 0.01f);
    EXPECT_EQ(copies[0].Image->GetPixel(0, 0).a, 1.0f);
    EXPECT_TRUE(Image::SourceImageList().Contains(copies[0].Image.get()));
    // A copy that expired is made again on its next use.
    copies[0].Image->Dispose();
    g_.PushBlendMode(Graphics::BLEND_GRAYSCALE, 0, 0, 0, 0);
    g_.DrawImage(image.get(), 0, 0, 0, 0, 4, 2);
    g_.PopBlendMode();
    // Still two: the new copy takes the place of the dead one instead of adding a third entry.
    EXPECT_EQ(g_.GetGrayscaleImages().size(), 2u);
    EXPECT_FALSE(g_.GetGrayscaleImages().back().Image->IsDisposed());
}

TEST_F(ImageBatchTest, OptimisedPiecesFollowBlocksAndSprites) {
    // Block mode: a rectangle spanning two blocks shows only the block of its top-left corner.
    auto blocks = Quadrants(4, 2);
    blocks->LoadOptimize(ByteArray{2, 2, 2, 1,    1,    0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                                   0, 2, 1, 0xFF, 0xFF, 0,    0,    0, 0, 0, 2, 0, 0, 0, 2, 0, 2},
                         {});
    // The corner at x 1 lies in block 0, which ends at x 2, so one column of the three requested
    // is shown and block 1 adds no quad.
    g_.DrawImage(blocks.get(), 0, 0, 1, 0, 3, 2);
    EXPECT_EQ(Quads(), 1);
    const MeshBuilder::Group& group = Only();
    // Destination: from x 0 to 1 of the request (one column of block 0), 2 high.
    EXPECT_NEAR(group.verticies[0].x, -0.1f, 1e-4);
    // The quad is widened by 0.1 on each side, so a span from 0 to 1 runs from -0.1 to 1.1.
    EXPECT_NEAR(group.verticies[1].x, 1.1f, 1e-4);
    g_.DrawImage(blocks.get(), 0, 0, 4, 0, 2, 2);  // beyond the grid
    // Starts below the only row of blocks, so it draws nothing, like the one beyond the last
    // column.
    g_.DrawImage(blocks.get(), 0, 0, 0, 2, 2, 2);
    EXPECT_EQ(Quads(), 1);

    // Sprite mode: only a rectangle equal to a sprite draws; whole-image draws draw nothing.
    auto sprites = Quadrants(4, 2);
    sprites->LoadOptimize(
        ByteArray{0xFF, 2, 1, 0, 0, 2, 2, 0xFF, 0xFF, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 0, 5, 5, 1, 1}, {});
    g_.DrawImage(sprites.get(), 0, 0, 0, 0, 2, 2);
    EXPECT_EQ(Quads(), 2);
    // Same corner as the sprite but half its height; a partial match must not draw.
    g_.DrawImage(sprites.get(), 0, 0, 0, 0, 2, 1);
    g_.DrawImage(sprites.get(), 0, 0, 5, 5, 1, 1);  // a sprite without pieces
    g_.DrawImage(sprites.get(), 0, 0);
    EXPECT_EQ(Quads(), 2);

    // A piece held by another image of the list, and one whose holder is missing.
    auto holder = Quadrants(2, 2);
    Image* list[] = {holder.get()};
    auto referring = Quadrants(2, 2);
    referring->LoadOptimize(ByteArray{2, 2, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                                      0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2},
                            list);
    // Differs from the current paint counter, so the check below fails unless the draw really
    // stamps the holder.
    holder->checkCount_ = -1;
    g_.DrawImage(referring.get(), 0, 0);
    // One quad more: the piece with a holder draws, and the one without is skipped while the rest
    // of the image goes on.
    EXPECT_EQ(Quads(), 3);
    // The holder supplies the pixels, so it is stamped as used although only the referring image
    // was passed to DrawImage.
    EXPECT_EQ(holder->checkCount_, tfw::Config::checkCount_);
}
