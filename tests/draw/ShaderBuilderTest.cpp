// The generated shader text, compiled by the engine, must give exactly the pass that the name
// bits stand for: every bit set the builder can produce, compared with the engine's reference.
#include "draw/ShaderBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "draw/ShaderManager.h"
#include "host/PipelineState.h"
#include "host/Shader.h"

using tfw::graphics::ShaderBuilder;

namespace {

// Every name-bit set that some state of the builder's fields gives.
std::set<int32_t> ReachableBits() {
    // The loops try 128 x 3 x 6 x 5 x 4 x 8 = 368640 builder states. Many of them share the same
    // bits, and the set keeps one of each, so the compile test handles every distinct shader once.
    std::set<int32_t> bits;
    // The pairs cover sums equal to 255, above it and below it, as well as a source ratio of 0,
    // since the split into passes depends on these relations.
    const int32_t ratios[][2] = {{255, 0}, {128, 127}, {255, 255}, {100, 100}, {0, 100}, {0, 255}};
    for (int flags = 0; flags < 128; ++flags) {
        for (int op = 0; op < 3; ++op) {
            for (const auto& ratio : ratios) {
                for (int alphaType = -1; alphaType <= 3; ++alphaType) {
                    for (int order = -1; order <= 2; ++order) {
                        for (int clear = 0; clear < 8; ++clear) {
                            ShaderBuilder b;
                            b.setClip = (flags & 1) != 0;
                            b.useClip = (flags & 2) != 0;
                            b.maskMode = (flags & 4) != 0;
                            b.useTexture = (flags & 8) != 0;
                            b.useBlendColor = (flags & 16) != 0;
                            b.isGUI = (flags & 32) != 0;
                            // This flag is tried only for textured builders without a blend colour
                            // and with operator 0. Elsewhere it stays false and the state just
                            // repeats the one without flag 64.
                            b.untiColor = (flags & 64) != 0 && b.useTexture && !b.useBlendColor && op == 0;
                            b.renderOperator = op;
                            b.renderSrcAlpha = ratio[0];
                            b.renderDstAlpha = ratio[1];
                            b.alphaType = alphaType;
                            // Order takes the values -1, 1 and 2; 0 is folded into -1.
                            b.opaTransOrder = order == 0 ? -1 : order;
                            b.clearColor = (clear & 1) != 0;
                            b.clearDepth = (clear & 2) != 0;
                            b.clearStencil = (clear & 4) != 0;
                            bits.insert(b.GetNameId());
                        }
                    }
                }
            }
        }
    }
    return bits;
}

}  // namespace

TEST(ShaderBuilderTest, GeneratedShadersCompileToThePassOfTheirBits) {
    const std::set<int32_t> all = ReachableBits();
    // Guards the loop below: if the enumeration shrank to a few sets, the test would still pass
    // while checking almost nothing.
    ASSERT_GT(all.size(), 100u);
    for (int32_t bits : all) {
        const std::string name = ShaderBuilder::GetName(bits).ToUtf8();
        const std::string code = ShaderBuilder::GetCode(bits);
        SCOPED_TRACE(name);
        EXPECT_EQ(code.find('\''), std::string::npos);
        std::shared_ptr<const host::Shader> shader;
        // The pointer is declared outside the macro because the checks below need it. A compile
        // error ends the test here, before the empty pointer could be used.
        ASSERT_NO_THROW(shader = host::Shader::Compile(code)) << code;
        EXPECT_EQ(shader->Name(), name);
        // The engine derives the expected state from the bits alone, without reading the generated
        // text. A change to what a name bit means therefore has to be made on both sides.
        EXPECT_EQ(shader->Pass(), host::PipelineStateForShaderBits(static_cast<uint32_t>(bits))) << code;
        EXPECT_EQ(shader->RenderQueue(), host::RenderQueueForShaderBits(static_cast<uint32_t>(bits)));
        // Only textured tint shaders carry the tint properties.
        const bool tint = (bits & ShaderBuilder::NAMEBIT_TEXTURE) && (bits & ShaderBuilder::NAMEBIT_BLEND) &&
                          !(bits & (ShaderBuilder::NAMEBIT_SETCLIP | ShaderBuilder::NAMEBIT_CLEAR));
        EXPECT_EQ(shader->FindProperty("_BlendColor") != nullptr, tint);
        EXPECT_EQ(shader->FindProperty("_BlendAlpha") != nullptr, tint);
    }
}

TEST(ShaderBuilderTest, NamesOfTheListedBitSets) {
    using B = ShaderBuilder;
    struct Case {
        int32_t bits;
        const char* name;
    };
    // A name is built from group prefixes, then Shape or Texture, then suffixes. GUI with SETCLIP
    // gives "GUI/Clip/", and MASKMODE on top turns "Clip/" into "Mask/". The index bits put a
    // digit right after the operator, as in "Add1". These strings are also what Equals compares,
    // so a changed spelling breaks lookups by name.
    const Case cases[] = {
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_OPAQUE, "Tovra/Texture-Opaque"},
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_OPAQUE | B::NAMEBIT_UNTICOLOR, "Tovra/Unc/Texture-Opaque"},
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_USECLIP | B::NAMEBIT_TRANSPARENT, "Tovra/ClippedTexture-Trans"},
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_ADD | B::NAMEBIT_INDEX1 | B::NAMEBIT_TRANSPARENT,
         "Tovra/Texture-Add1-Trans"},
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_ALPHATEST | B::NAMEBIT_OPATRANS1, "Tovra/Texture-AlphaOT1"},
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_TRANSPARENT | B::NAMEBIT_OPATRANS2, "Tovra/Texture-TransOT2"},
        {B::NAMEBIT_GUI, "Tovra/GUI/Shape"},
        {B::NAMEBIT_GUI | B::NAMEBIT_SETCLIP, "Tovra/GUI/Clip/Shape"},
        {B::NAMEBIT_GUI | B::NAMEBIT_SETCLIP | B::NAMEBIT_MASKMODE | B::NAMEBIT_TEXTURE,
         "Tovra/GUI/Mask/Texture"},
        {B::NAMEBIT_TEXTURE | B::NAMEBIT_BLEND | B::NAMEBIT_SUB | B::NAMEBIT_INDEX2,
         "Tovra/TextureBlend-Sub2"},
        {B::NAMEBIT_CLEAR_DEPTH, "Tovra/Clear/Depth"},
        {B::NAMEBIT_CLEAR_DEPTH | B::NAMEBIT_CLEAR_STENCIL, "Tovra/Clear/DepthStencil"},
        {B::NAMEBIT_CLEAR, "Tovra/Clear/ColorDepthStencil"},
        // Clear bits stand alone: nothing else enters a clear shader's name.
        {B::NAMEBIT_CLEAR_COLOR | B::NAMEBIT_GUI | B::NAMEBIT_TEXTURE, "Tovra/Clear/Color"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderBuilder::GetName(c.bits).ToUtf8(), c.name);
    // Built once, then the same cached string.
    EXPECT_EQ(&ShaderBuilder::GetName(B::NAMEBIT_GUI), &ShaderBuilder::GetName(B::NAMEBIT_GUI));
}

TEST(ShaderBuilderTest, EqualityAgainstShadersAndNames) {
    ShaderBuilder b;
    b.useTexture = true;
    b.alphaType = 0;
    // The shader is made from the builder's current fields, so these must be set first. Alpha type
    // 0 yields the "-Opaque" suffix, which is why the bare "Tovra/Texture" must not match.
    const auto shader = b.ToShader();
    EXPECT_TRUE(b.Equals(*shader));
    EXPECT_TRUE(b.Equals(tfw::String("Tovra/Texture-Opaque")));
    EXPECT_FALSE(b.Equals(tfw::String("Tovra/Texture")));
    // The hash code is the low 32 bits of the name's hash, read as signed; going through uint32_t
    // spells out the cut.
    EXPECT_EQ(b.GetHashCode(), static_cast<int32_t>(static_cast<uint32_t>(b.GetName().Hash())));
}

TEST(ShaderBuilderTest, ShaderManagerRegistersWhatTheEngineCarries) {
    auto& shaders = tfw::graphics::ShaderManager::GetInstance();
    EXPECT_EQ(shaders.Find(tfw::String("Carried/Nowhere")), nullptr);
    // This name does not come from any bit set, so the manager can find it only through the
    // engine's library.
    const auto carried = host::Shader::Compile(
        "Shader \"Carried/Plain\" { SubShader { Pass { Cull Off BindChannels { Bind \"Color\", color } } } "
        "}");
    host::Shader::AddToLibrary(carried);
    EXPECT_EQ(shaders.Find(tfw::String("Carried/Plain")), carried);
    // Emptying the library leaves the manager's own registration as the one source for the next
    // find.
    host::Shader::ClearLibrary();
    EXPECT_EQ(shaders.Find(tfw::String("Carried/Plain")), carried);  // registered on the first find
    // The manager is a shared instance, so the registration would otherwise carry over into later
    // tests.
    shaders.ResetForTest();
}
