/*
 * Compiles short shader texts and checks the pipeline state, render queue and material defaults
 * that come out, as well as the errors for text that is refused. Wrap supplies the surrounding
 * blocks, so the tests that use it spell out just the pass and its properties. A compiled shader
 * is then handed to a Material, which starts from the declared property values and applies the
 * pass through ImmediateGL.
 */
#include "host/Shader.h"

#include <gtest/gtest.h>

#include <string>

#include "host/HostError.h"
#include "host/ImmediateGL.h"
#include "host/Material.h"

namespace {

// The queue tag is always present, so any shader built here sorts two places behind the plain
// transparent queue.
std::string Wrap(const std::string& pass, const std::string& properties = "") {
    return "Shader \"T\" { Properties { " + properties +
           " } SubShader { Tags { \"Queue\"=\"Transparent+2\" } " + "Pass { " + pass + " } } }";
}

}  // namespace

TEST(ShaderTest, PassSettingsAndDefaults) {
    const auto plain = host::Shader::Compile(Wrap(""));
    // Starts from a default PipelineState and sets the three fields that an empty pass is expected
    // to give, so a change to another default on either side fails the comparison.
    host::PipelineState expected;
    expected.cull = host::CullMode::Back;
    expected.useVertexColor = false;
    expected.combine = host::TextureCombine::VertexColor;
    EXPECT_EQ(plain->Pass(), expected);
    EXPECT_EQ(plain->RenderQueue(), host::kQueueTransparent + 2);

    // Nearly every setting gets a value of its own, so two mixed-up fields would show. In Blend
    // and BlendOp the part before the comma is for colour and the part after it for alpha: Max
    // with DstColor Zero, then Min with One One.
    const auto full =
        host::Shader::Compile(Wrap("Cull Front ZWrite Off ZTest Greater AlphaTest Less 0.5 Blend DstColor "
                                   "Zero, One One BlendOp Max, Min "
                                   "ColorMask RB Stencil { Ref 7 Comp Equal Pass IncrWrap Fail Invert ZFail "
                                   "Zero ReadMask 3 WriteMask 12 } "
                                   "BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color } "
                                   "SetTexture [_MainTex] { combine texture * primary }",
                                   "_MainTex (\"Base\", 2D) = \"white\" {}"));
    const host::PipelineState& p = full->Pass();
    EXPECT_EQ(p.cull, host::CullMode::Front);
    EXPECT_EQ(p.depth, (host::DepthState{host::CompareFunction::Greater, false}));
    EXPECT_EQ(p.alphaTest, (host::AlphaTestState{host::CompareFunction::Less, 0.5f}));
    EXPECT_EQ(p.blend,
              (host::BlendState{true,
                                {host::BlendOp::Max, host::BlendFactor::DstColor, host::BlendFactor::Zero},
                                {host::BlendOp::Min, host::BlendFactor::One, host::BlendFactor::One}}));
    EXPECT_EQ(p.colorMask, host::kColorWriteR | host::kColorWriteB);
    // The operations stand in the order pass, fail, depth fail; they all differ here, so a swap
    // cannot go unseen.
    EXPECT_EQ(p.stencil,
              (host::StencilState{true, 7, host::CompareFunction::Equal, host::StencilOp::IncrementWrap,
                                  host::StencilOp::Invert, host::StencilOp::Zero, 3, 12}));
    // Comes from binding the "Color" channel; the empty pass above binds nothing and leaves it
    // false.
    EXPECT_TRUE(p.useVertexColor);
    EXPECT_EQ(p.combine, host::TextureCombine::Modulate);
}

TEST(ShaderTest, MalformedTextFailsWithItsLine) {
    // Each text breaks the grammar or one rule of it. Ref 300 does not fit an 8-bit stencil value,
    // whose largest is 255. The text with "texture + primary" declares its texture, so what fails
    // is the combine and not an unknown name.
    const char* const bad[] = {
        "",
        "Shader \"T\" {",
        "Shader \"T\" { SubShader { } }",                    // no pass
        "Shader \"T\" { SubShader { Pass { } Pass { } } }",  // two passes
        "Shader \"T\" { SubShader { Pass { ZWrite Maybe } } }",
        "Shader \"T\" { SubShader { Pass { Blend SrcAlpha } } }",
        "Shader \"T\" { SubShader { Pass { Stencil { Ref 300 } } } }",
        "Shader \"T\" { SubShader { Tags { \"Queue\"=\"Overlay\" } Pass { } } }",
        "Shader \"T\" { SubShader { Pass { Fog On } } }",
        "Shader \"T\" { SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }",  // undeclared
        "Shader \"T\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} } SubShader { Pass {\n"
        "SetTexture [_MainTex] { combine texture + primary } } } }",
        "Shader \"T\" { SubShader { Pass { } } } trailing",
        "Shader \"T { }",
    };
    for (const char* source : bad) {
        EXPECT_THROW(host::Shader::Compile(source), host::HostError) << source;
    }
    try {
        host::Shader::Compile("Shader \"T\" {\nSubShader {\nPass {\nZTest Sometimes\n} } }");
        // Without this the test would pass when Compile accepts the text and throws nothing.
        FAIL();
    } catch (const host::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    }
}

TEST(ShaderTest, MaterialsKeepPropertiesAndKnowWhenDestroyed) {
    // The three SetTexture stages are recognised together as one combine, BlendColor. A change to
    // any of them could stop the match, so they have to be read as a whole.
    const auto tint = host::Shader::Compile(
        Wrap("BindChannels { Bind \"Color\", color } "
             "SetTexture [_MainTex] { constantColor [_C] combine constant * texture alpha, texture } "
             "SetTexture [_MainTex] { constantColor [_K] combine previous lerp(constant) texture, texture } "
             "SetTexture [_MainTex] { combine previous * primary }",
             "_MainTex (\"B\", 2D) = \"white\" {} _C (\"C\", Color) = (0.5,0.25,1,1) _K (\"K\", Range(0,1)) "
             "= 0.75"));
    EXPECT_EQ(tint->Pass().combine, host::TextureCombine::BlendColor);
    host::Material m(tint);
    EXPECT_EQ(m.GetColor("_C"), (host::ColorF{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(m.GetFloat("_K"), 0.75f);
    m.SetFloat("_K", 0.5f);
    // The shader declares no _Other, yet the material stores the value and gives it back.
    m.SetColor("_Other", host::ColorF{0, 0, 0, 1});
    EXPECT_EQ(m.GetFloat("_K"), 0.5f);
    EXPECT_EQ(m.GetColor("_Other"), (host::ColorF{0, 0, 0, 1}));
    host::ImmediateGL gl;
    EXPECT_TRUE(m.SetPass(gl, 0));
    // The shader has one pass, so index 1 is refused by the return value and not by an exception.
    EXPECT_FALSE(m.SetPass(gl, 1));
    m.Destroy();
    EXPECT_TRUE(m.IsDestroyed());
    // After Destroy the object can still be asked, but even the pass that worked before is
    // refused.
    EXPECT_FALSE(m.SetPass(gl, 0));
}
