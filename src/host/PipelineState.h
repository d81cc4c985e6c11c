#pragma once
// The fixed-function state of one drawing pass, and the passes of the drawing engine's
// generated shaders, built from their name bits (no shader text is involved).
//
// Per fragment, in this order: the texture combiner makes the fragment colour; the alpha test
// may discard it (nothing changes); the stencil test, then the depth test; the stencil
// operation for the outcome; the depth write; blending and the colour write mask.

#include <cstdint>

#include "host/Color.h"

namespace host {

class Texture;

/// A comparison "a FUNC b". Depth: a = the fragment's depth, b = the stored depth.
/// Stencil: a = ref & readMask, b = stored & readMask. Alpha test: a = fragment alpha
/// (0..1), b = the threshold.
enum class CompareFunction : uint8_t {
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};

/// Result = src * srcFactor OP dst * dstFactor (Subtract: src - dst; ReverseSubtract:
/// dst - src; Min and Max ignore the factors), clamped to 0..1.
enum class BlendOp : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };
enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha
};

enum class StencilOp : uint8_t {
    Keep,
    Zero,
    Replace,
    IncrementSaturate,
    DecrementSaturate,
    Invert,
    IncrementWrap,
    DecrementWrap
};

/// Which triangles are dropped. Front faces are counter-clockwise in GL window coordinates
/// (y up), which is clockwise on the target as stored (y down).
enum class CullMode : uint8_t { Off, Back, Front };

/// How the fragment colour is made from the vertex colour V and the texel T (a pass without
/// a texture samples opaque white):
///   VertexColor: V;  Modulate: T * V;
///   BlendColor: rgb = (blendColor * T.a * k + T.rgb * (1 - k)) * V.rgb, a = T.a * V.a,
///               with k = PassProperties::blendAlpha.
enum class TextureCombine : uint8_t { VertexColor, Modulate, BlendColor };

/// Bits of PipelineState::colorMask.
inline constexpr uint8_t kColorWriteR = 1, kColorWriteG = 2, kColorWriteB = 4, kColorWriteA = 8;
inline constexpr uint8_t kColorWriteAll = 15;

struct BlendEquation {
    BlendOp op = BlendOp::Add;
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::Zero;
    friend bool operator==(const BlendEquation&, const BlendEquation&) = default;
};

struct BlendState {
    bool enabled = false;  // off: the fragment replaces the pixel
    BlendEquation color;   // red, green, blue
    BlendEquation alpha;
    friend bool operator==(const BlendState&, const BlendState&) = default;
};

struct AlphaTestState {
    CompareFunction compare = CompareFunction::Always;  // passes when alpha FUNC threshold
    float threshold = 0;
    friend bool operator==(const AlphaTestState&, const AlphaTestState&) = default;
};

struct DepthState {
    CompareFunction compare = CompareFunction::LessEqual;  // nearer or equal passes
    bool write = true;
    friend bool operator==(const DepthState&, const DepthState&) = default;
};

struct StencilState {
    bool enabled = false;
    uint8_t ref = 0;
    CompareFunction compare = CompareFunction::Always;
    StencilOp pass = StencilOp::Keep;       // stencil and depth pass
    StencilOp fail = StencilOp::Keep;       // stencil fails
    StencilOp depthFail = StencilOp::Keep;  // stencil passes, depth fails
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    friend bool operator==(const StencilState&, const StencilState&) = default;
};

/// Targets without a depth plane pass every depth test and write no depth; targets without
/// a stencil plane pass every stencil test and write no stencil.
struct PipelineState {
    BlendState blend;
    AlphaTestState alphaTest;
    DepthState depth;
    StencilState stencil;
    uint8_t colorMask = kColorWriteAll;
    TextureCombine combine = TextureCombine::Modulate;
    bool useVertexColor = true;  // false: V is opaque white
    CullMode cull = CullMode::Off;
    friend bool operator==(const PipelineState&, const PipelineState&) = default;
};

/// What a pass reads from its material besides the state.
struct PassProperties {
    const Texture* mainTexture = nullptr;  // null samples as opaque white
    ColorF blendColor = ColorF::White();   // rgb used by TextureCombine::BlendColor
    float blendAlpha = 1;                  // k of TextureCombine::BlendColor
};

/// The name bits of the drawing engine's generated shaders (the same values as its own
/// constants).
namespace shaderbits {
inline constexpr uint32_t kGui = 1;
inline constexpr uint32_t kSetClip = 2;
inline constexpr uint32_t kUseClip = 4;
inline constexpr uint32_t kMaskMode = 8;
inline constexpr uint32_t kTexture = 16;
inline constexpr uint32_t kBlend = 32;
inline constexpr uint32_t kAdd = 64;
inline constexpr uint32_t kSub = 128;
inline constexpr uint32_t kOpaque = 256;
inline constexpr uint32_t kTransparent = 512;
inline constexpr uint32_t kAlphaTest = 1024;
inline constexpr uint32_t kOpaTrans1 = 2048;
inline constexpr uint32_t kOpaTrans2 = 4096;
inline constexpr uint32_t kIndex0 = 8192;
inline constexpr uint32_t kIndex1 = 16384;
inline constexpr uint32_t kIndex2 = 32768;
inline constexpr uint32_t kUntiColor = 65536;
inline constexpr uint32_t kClearColor = 131072;
inline constexpr uint32_t kClearDepth = 262144;
inline constexpr uint32_t kClearStencil = 524288;
inline constexpr uint32_t kClear = kClearColor | kClearDepth | kClearStencil;
}  // namespace shaderbits

/// Render queues of the shaders' queue tags: they rise in this order, with room for one
/// queue below each and for the drawing engine's queue offsets.
inline constexpr int32_t kQueueGeometry = 1000;
inline constexpr int32_t kQueueAlphaTest = 2000;
inline constexpr int32_t kQueueTransparent = 3000;

/// The pass of the generated shader with these name bits: clear shaders (any clear bit),
/// clip-writing shaders (kSetClip) and drawing shaders, each bit doing what the drawing
/// engine's shader for it does. Combinations the engine never generates (an operator
/// without an index bit: index 0) get a defined state.
PipelineState PipelineStateForShaderBits(uint32_t bits);

/// The render queue of that shader: by its tag, one lower for kIndex2 outside the GUI.
int32_t RenderQueueForShaderBits(uint32_t bits);

}  // namespace host
