/*
 * Checks how a graphics state becomes a shader name and a cache key, and how long the resulting
 * materials live. A test sets clip, render mode, blend and queue on a Graphics, then asks the
 * single MaterialManager for a material, which depends on the state at the moment of the call. The
 * same state and image must give back the same pointer, while another tint, queue or image must
 * give a different one. Batched requests sit between BeginGLRender and EndGLRender.
 */
#include "draw/MaterialManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "host/Material.h"
#include "host/PipelineState.h"
#include "host/Texture.h"
#include "resources/Image.h"

using tfw::Color;
using tfw::graphics::Material;
using tfw::graphics::MaterialManager;
using tfw::ui::Graphics;

namespace {

class MaterialManagerTest : public drawtest::DrawTest {};

}  // namespace

TEST_F(MaterialManagerTest, ShaderNamesOfTheRenderState) {
    tfw::Image opaque(std::make_shared<host::Texture>(2, 2));
    opaque.SetAlphaType(tfw::Image::ALPHATYPE_OPAQUE);
    tfw::Image translucent(std::make_shared<host::Texture>(2, 2));
    translucent.SetAlphaType(tfw::Image::ALPHATYPE_TRANSPARENT);
    const Color white{1, 1, 1, 1};
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    // One request and the shader name it must give. op, src and dst go to SetRenderMode, and a
    // null colour is passed with a count of zero.
    struct Case {
        const char* expected;
        bool batched, clip;
        int32_t op, src, dst;
        tfw::Image* image;
        const Color* colour;
        float alpha;
        // Rows that leave this out ask with -1 and get no OT suffix. In a batched request 1 and 2
        // yield AlphaOT1 and TransOT2.
        int32_t order = -1;
    };
    // The weights select the operator's number. For op 1, 128 and 127 total 255 and give Add0, 255
    // and 255 give Add1, and 100 and 100 give Add2. For op 2, a dst of 255 gives Sub0 with src 0
    // and Sub1 with src 128, while 0 and 100 give Sub2. Alpha counts too: an opaque image turns to
    // Trans at 0.99 and to Alpha at 0.005. A white colour adds Unc to the name, grey does not.
    const Case cases[] = {
        {"Tovra/GUI/Shape", false, false, 0, 255, 0, nullptr, nullptr, 1},
        {"Tovra/Shape", true, false, 0, 255, 0, nullptr, nullptr, 1},
        {"Tovra/GUI/ClippedShape", false, true, 0, 255, 0, nullptr, nullptr, 1},
        {"Tovra/ClippedShape", true, true, 0, 255, 0, nullptr, nullptr, 1},
        {"Tovra/Shape-Trans", true, false, 0, 255, 0, nullptr, nullptr, 0.5f},
        {"Tovra/Shape", true, false, 1, 255, 0, nullptr, nullptr, 1},  // a full add is a plain draw
        {"Tovra/Shape-Add0-Trans", true, false, 1, 128, 127, nullptr, nullptr, 1},
        {"Tovra/Shape-Add1-Trans", true, false, 1, 255, 255, nullptr, nullptr, 1},
        {"Tovra/Shape-Add2-Trans", true, false, 1, 100, 100, nullptr, nullptr, 1},
        {"Tovra/GUI/Shape-Add2", false, false, 1, 100, 100, nullptr, nullptr, 1},
        {"Tovra/Shape-Sub2-Trans", true, false, 2, 0, 100, nullptr, nullptr, 1},
        {"Tovra/Shape-Sub0-Trans", true, false, 2, 0, 255, nullptr, nullptr, 1},
        {"Tovra/Shape-Sub1-Trans", true, false, 2, 128, 255, nullptr, nullptr, 1},
        {"Tovra/Texture-Opaque", true, false, 0, 255, 0, &opaque, &grey, 1},
        {"Tovra/Unc/Texture-Opaque", true, false, 0, 255, 0, &opaque, &white, 1},
        {"Tovra/Unc/Texture-Trans", true, false, 0, 255, 0, &opaque, &white, 0.99f},
        {"Tovra/Texture-Alpha", true, false, 0, 255, 0, &opaque, &grey, 0.005f},
        {"Tovra/Shape", true, false, 0, 255, 0, nullptr, nullptr, 0.005f},  // no alpha type to test
        {"Tovra/ClippedTexture-Trans", true, true, 0, 255, 0, &translucent, &grey, 1},
        {"Tovra/Texture-Add1-Trans", true, false, 1, 255, 255, &opaque, &grey, 1},
        {"Tovra/Texture-AlphaOT1", true, false, 0, 255, 0, &translucent, &grey, 1, 1},
        {"Tovra/Texture-TransOT2", true, false, 0, 255, 0, &translucent, &grey, 1, 2},
        {"Tovra/GUI/Texture", false, false, 0, 255, 0, &translucent, &grey, 1, 2},  // no halves in the GUI
    };
    MaterialManager& manager = MaterialManager::GetInstance();
    for (const Case& c : cases) {
        // A new Graphics for each row keeps one row's clip or render mode from reaching the next.
        Graphics g;
        g.ResetRender();
        g.SetClipEnable(c.clip);
        // Being inside a batch is what takes GUI out of the name. The batch has to be ended again
        // before the row is done.
        if (c.batched) g.BeginGLRender(c.clip);
        g.SetRenderMode(c.op, c.src, c.dst);
        const Material* m = manager.GetMaterial(g, c.image, c.colour, c.colour ? 1 : 0, c.alpha, false,
                                                c.order, false, false, false);
        EXPECT_EQ(m->GetShaderName().ToUtf8(), c.expected);
        EXPECT_EQ(m->GetImage(), c.image);
        if (c.batched) g.EndGLRender(true);
    }
}

TEST_F(MaterialManagerTest, ClipClearAndQueueKeys) {
    MaterialManager& manager = MaterialManager::GetInstance();
    Graphics g;
    g.ResetRender();
    // An operator and a tint are set first so that the clip request has something to ignore; with
    // a default state the expected name would prove little.
    g.SetRenderMode(Graphics::OP_ADD, 100, 100);
    g.SetBlendMode(Graphics::BLEND_COLOR, Graphics::RED);
    Material* clip = manager.GetMaterial(g, nullptr, 1.0f, true, -1, false, false, false);
    EXPECT_EQ(clip->GetShaderName().ToUtf8(), "Tovra/GUI/Clip/Shape");  // no colour, operator or alpha bits
    // With no queue offset and the tint ignored, nothing is added to the key, so it is the bare
    // shader name.
    EXPECT_EQ(clip->key_, clip->GetShaderName());
    EXPECT_EQ(manager.GetMaterial(g, true, false, false)->GetShaderName().ToUtf8(), "Tovra/Clear/Depth");
    EXPECT_EQ(manager.GetMaterial(g, true, false, true)->GetShaderName().ToUtf8(),
              "Tovra/Clear/DepthStencil");

    // Back to the plain mode, since the add at 100 and 100 would otherwise show up in the names
    // and keys expected below.
    g.SetRenderMode();
    g.BeginGLRender(false);
    // The red tint set before the clip request is still in force, so this is the red material that
    // the later request with RED must find again.
    Material* red = manager.GetMaterial(g, nullptr, 1.0f, false, -1, false, false, false);
    g.SetBlendMode(Graphics::BLEND_COLOR, Graphics::BLUE);
    Material* blue = manager.GetMaterial(g, nullptr, 1.0f, false, -1, false, false, false);
    EXPECT_NE(red, blue);  // two materials, one shader
    EXPECT_EQ(red->GetShaderName(), blue->GetShaderName());
    g.SetBlendMode(Graphics::BLEND_COLOR, Graphics::RED);
    EXPECT_EQ(red, manager.GetMaterial(g, nullptr, 1.0f, false, -1, false, false, false));
    // The tint is cleared so that the expected keys show the queue suffix alone.
    g.SetBlendMode(Graphics::BLEND_NONE, 0);
    g.SetRenderQueue(2);
    Material* up = manager.GetMaterial(g, nullptr, 1.0f, false, -1, false, false, false);
    EXPECT_EQ(up->key_.ToUtf8(), "Tovra/Shape,q+2");
    // The offset reaches the engine's queue number as well as the key. In the key it is written
    // with its sign: 2 gives q+2 and -1 gives q-1.
    EXPECT_EQ(up->RenderQueue(), host::kQueueGeometry + 2);
    g.SetRenderQueue(-1);
    EXPECT_EQ(manager.GetMaterial(g, nullptr, 1.0f, false, -1, false, false, false)->key_.ToUtf8(),
              "Tovra/Shape,q-1");
    g.EndGLRender(true);
}

TEST_F(MaterialManagerTest, BatchesOfADestroyedImageGoAtTheNextFrameStart) {
    Graphics g(static_cast<tfw::Image*>(nullptr), nullptr);
    g.ResetRender();
    auto image = std::make_unique<tfw::Image>(std::make_shared<host::Texture>(8, 8));
    const float vertices[] = {0, 0, 0, 8, 0, 0, 0, 8, 0};
    const float uv[] = {0, 0, 8, 0, 0, 8};
    const int32_t triangle[] = {0, 1, 2};
    g.DrawPolygons(image.get(), vertices, uv, {}, triangle, nullptr);
    ASSERT_EQ(g.GetMeshManager()->SortedMeshes().size(), 1u);
    Material* material = g.GetMeshManager()->SortedMeshes()[0].first;
    // The engine material is made while the image still exists, so that the disposed state seen
    // later comes from the image's end and not from a material that was never made.
    material->GetMaterial();
    image.reset();
    // The material outlives its image, without it, and never counts as made again.
    EXPECT_EQ(material->GetImage(), nullptr);
    // Asking for the engine material normally makes one. With the image gone it must not, or
    // IsDisposed would turn false and the batch could pass for a live one.
    material->GetMaterial();
    EXPECT_TRUE(material->IsDisposed());
    // BeginMesh is where batches of disposed materials are dropped.
    g.GetMeshManager()->BeginMesh();
    EXPECT_TRUE(g.GetMeshManager()->SortedMeshes().empty());
}

TEST_F(MaterialManagerTest, EngineMaterialsAreMadeAgainWithTheirTint) {
    MaterialManager& manager = MaterialManager::GetInstance();
    tfw::Image image(std::make_shared<host::Texture>(2, 2));
    image.SetAlphaType(tfw::Image::ALPHATYPE_TRANSPARENT);
    Graphics g;
    g.ResetRender();
    g.BeginGLRender(false);
    // The tint is packed as alpha, red, green, blue. 0x80FF0000 has alpha 128 and red 255, so the
    // engine material gets the colour (1, 0, 0, 1) and, apart from it, an alpha of 128 / 255. The
    // cast is there because the literal does not fit a signed 32-bit value.
    g.SetBlendMode(Graphics::BLEND_COLOR, static_cast<int32_t>(0x80FF0000u));
    Material* tinted = manager.GetMaterial(g, &image, 1.0f, false, -1, false, false, false);
    EXPECT_FALSE(tinted->IsDisposed());  // made at once, with the tint
    const auto shader = tinted->GetShader();
    // Round 0 looks at the engine material as first made and then disposes it; in round 1
    // GetMaterial has to make another, with the same texture and tint.
    for (int round = 0; round < 2; ++round) {
        host::Material* engine = tinted->GetMaterial();
        EXPECT_EQ(engine->MainTexture(), image.GetImage());
        EXPECT_EQ(engine->GetColor("_BlendColor"), (host::ColorF{1, 0, 0, 1}));
        EXPECT_NEAR(engine->GetFloat("_BlendAlpha"), 128 / 255.0f, 1e-6);
        if (round == 0) tinted->Dispose();
    }
    EXPECT_EQ(tinted->GetShader(), shader);
    // Disposing gave up the engine material alone: the manager still finds the same object for the
    // same state.
    EXPECT_EQ(manager.GetMaterial(g, &image, 1.0f, false, -1, false, false, false), tinted);
    g.SetBlendMode(Graphics::BLEND_NONE, 0);
    // Without an image: its own table, no image on the material, nothing bound as texture.
    Material* shape = manager.GetMaterial(g, nullptr, 1.0f, false, -1, false, false, false);
    EXPECT_EQ(shape->GetImage(), nullptr);
    EXPECT_TRUE(shape->IsDisposed());  // until first used
    // SetPass is the first use, so it has to make the engine material before it can succeed.
    EXPECT_TRUE(shape->SetPass(0));
    EXPECT_EQ(shape->GetMaterial()->MainTexture(), nullptr);
    g.EndGLRender(true);
}

TEST_F(MaterialManagerTest, ManyImagesAskedInTurnEachKeepTheirOwnMaterials) {
    // Images made one after another lie a fixed stride apart, as a frame's sprites do; each
    // image and render queue keeps its one material however the requests interleave, and an
    // image made where a destroyed one was gets a material of its own.
    MaterialManager& manager = MaterialManager::GetInstance();
    Graphics g;
    g.ResetRender();
    g.BeginGLRender(false);
    std::vector<std::unique_ptr<tfw::Image>> images;
    // Even images are opaque and odd ones transparent, so images made one after the other need
    // different shaders as well as different materials.
    for (int32_t i = 0; i < 300; ++i) {
        images.push_back(std::make_unique<tfw::Image>(std::make_shared<host::Texture>(2, 2)));
        images.back()->SetAlphaType(i % 2 == 0 ? tfw::Image::ALPHATYPE_OPAQUE
                                               : tfw::Image::ALPHATYPE_TRANSPARENT);
    }
    // The queue is part of the graphics state and not an argument, so it is set right before each
    // request. It stays set afterwards, which is why the test ends by putting it back to 0.
    auto ask = [&](tfw::Image* image, int32_t queue) {
        g.SetRenderQueue(queue);
        return manager.GetMaterial(g, image, 1.0f, false, -1, false, false, false);
    };
    // Indexed by image, then by queue 0 or 1. A braced list is evaluated left to right, so the
    // queue 0 request is made first.
    std::vector<std::array<Material*, 2>> first;
    for (const auto& image : images)
        first.push_back({ask(image.get(), 0), ask(image.get(), 1)});
    // The first round repeats the original order and the second runs from image 299 down to 0, so
    // a lookup that guesses the next image from the last one cannot pass by luck.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < images.size(); ++i) {
            const size_t k = round == 0 ? i : images.size() - 1 - i;
            for (int32_t queue = 0; queue < 2; ++queue) {
                Material* m = ask(images[k].get(), queue);
                ASSERT_EQ(m, first[k][static_cast<size_t>(queue)]) << k << " " << queue;
                EXPECT_EQ(m->GetImage(), images[k].get());
            }
        }
    }
    // Image 0 is opaque and was asked for at queue 0, so its name is plain. Image 1 is transparent
    // and this entry is its queue 1 request, hence Trans and the suffix q+1.
    EXPECT_EQ(first[0][0]->GetShaderName().ToUtf8(), "Tovra/Unc/Texture-Opaque");
    EXPECT_EQ(first[1][1]->key_.ToUtf8(), "Tovra/Unc/Texture-Trans,q+1");
    // Kept as an address to compare with. The new image may land in the same memory, so a cache
    // that knew images by address alone could hand this material back.
    const Material* gone = first[7][0];
    images[7].reset();
    images[7] = std::make_unique<tfw::Image>(std::make_shared<host::Texture>(2, 2));
    Material* fresh = ask(images[7].get(), 0);
    EXPECT_NE(fresh, gone);
    EXPECT_EQ(fresh->GetImage(), images[7].get());
    g.SetRenderQueue(0);
    g.EndGLRender(true);
}
