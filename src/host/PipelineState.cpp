/*
 * Turns a shader's name bits into a complete pass state and a render queue. Both functions test
 * the bits in the same order: a clear bit decides first, then kSetClip, and what remains is a
 * drawing shader. A change to that order in one must be made in the other, or a shader would be
 * queued as one kind and drawn as another.
 */
#include "host/PipelineState.h"

namespace host {

namespace {

using namespace shaderbits;

bool Has(uint32_t bits, uint32_t bit) {
    return (bits & bit) != 0;
}

constexpr BlendEquation Eq(BlendOp op, BlendFactor src, BlendFactor dst) {
    return BlendEquation{op, src, dst};
}

constexpr BlendEquation kOver = Eq(BlendOp::Add, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
// The source alpha is taken whole, not multiplied by itself: 0.5 drawn over an opaque pixel gives
// 0.5 + 1 * 0.5 = 1, where kOver's factors would give 0.75 and leave the target partly
// transparent.
constexpr BlendEquation kOverAlpha = Eq(BlendOp::Add, BlendFactor::One, BlendFactor::OneMinusSrcAlpha);

BlendState Blend(BlendEquation color, BlendEquation alpha) {
    return BlendState{true, color, alpha};
}

// The blend of a drawing shader, by operator bits and index.
BlendState DrawingBlend(uint32_t bits) {
    const bool add = Has(bits, kAdd), sub = Has(bits, kSub);
    if (add || sub) {
        // Index 2 goes before the choice of operator, so adding and subtracting share it. The
        // source colour is ignored and its alpha darkens the target: alpha 0.25 keeps 75% of the
        // colour.
        if (Has(bits, kIndex2))
            return Blend(Eq(BlendOp::Add, BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha), kOverAlpha);
        // Index 0 wins when both bits are set. When both operator bits are set, add wins below.
        const bool index1 = Has(bits, kIndex1) && !Has(bits, kIndex0);
        if (add) {
            if (index1) {
                auto e = Eq(BlendOp::Add, BlendFactor::SrcAlpha, BlendFactor::One);
                return Blend(e, e);  // S*Sa + D; Sa*Sa + Da
            }
            return Blend(kOver, kOverAlpha);
        }
        auto darken = Eq(BlendOp::ReverseSubtract, BlendFactor::SrcAlpha, BlendFactor::One);  // D - S*Sa
        if (index1) return Blend(darken, darken);                                             // Da - Sa*Sa
        return Blend(darken, Eq(BlendOp::ReverseSubtract, BlendFactor::One, BlendFactor::OneMinusSrcAlpha));
    }
    // kOpaque counts only without an operator bit; a shader with neither blends over the target.
    if (Has(bits, kOpaque)) return BlendState{};
    return Blend(kOver, kOverAlpha);
}

}  // namespace

PipelineState PipelineStateForShaderBits(uint32_t bits) {
    PipelineState s;
    s.cull = CullMode::Off;

    if (bits & kClear) {
        // Always lets the clear reach pixels whatever depth they hold. Planes whose bit is missing
        // are left alone: a depth-only clear has colour mask 0 and stencil off.
        s.depth = {CompareFunction::Always, Has(bits, kClearDepth)};
        s.colorMask = Has(bits, kClearColor) ? kColorWriteAll : 0;
        s.combine = TextureCombine::VertexColor;
        if (Has(bits, kClearStencil)) {
            s.stencil.enabled = true;
            s.stencil.ref = 0;
            s.stencil.compare = CompareFunction::Always;
            s.stencil.pass = StencilOp::Replace;
        }
        return s;
    }

    if (Has(bits, kSetClip)) {
        // The figure goes into the stencil only: the colour stays as it was.
        s.blend = Blend(Eq(BlendOp::Add, BlendFactor::Zero, BlendFactor::One),
                        Eq(BlendOp::Add, BlendFactor::Zero, BlendFactor::One));
        s.depth.write = false;
        // Fragments with alpha under 0.01 are discarded before the stencil operation, so a
        // textured figure marks the stencil in the shape of its texels, not of its triangles.
        s.alphaTest = {CompareFunction::GreaterEqual, 0.01f};
        s.stencil.enabled = true;
        // Clipped drawing passes where the stencil is not 0, so writing 1 opens an area and
        // kMaskMode's 0 closes it again.
        s.stencil.ref = Has(bits, kMaskMode) ? 0 : 1;
        s.stencil.compare = CompareFunction::Always;
        s.stencil.pass = StencilOp::Replace;
        if (Has(bits, kTexture)) {
            s.combine = TextureCombine::Modulate;  // the texel unchanged
            s.useVertexColor = false;
        } else {
            s.combine = TextureCombine::VertexColor;
        }
        return s;
    }

    const bool gui = Has(bits, kGui);
    s.depth.write = !gui && !Has(bits, kTransparent);
    if (!gui) {
        if (Has(bits, kOpaTrans1)) {
            // The two tests split the fragments at 0.99 with no overlap: alpha 1 passes only the
            // first and 0.99 only the second, so drawing with both shaders covers each alpha once.
            s.alphaTest = {CompareFunction::Greater, 0.99f};
        } else if (Has(bits, kOpaTrans2)) {
            s.alphaTest = {CompareFunction::LessEqual, 0.99f};
        } else if (Has(bits, kAlphaTest)) {
            s.alphaTest = {CompareFunction::GreaterEqual, 0.01f};
        }
    }
    s.blend = DrawingBlend(bits);
    if (Has(bits, kUseClip)) {
        s.stencil.enabled = true;
        s.stencil.ref = 0;
        s.stencil.compare = CompareFunction::NotEqual;
    }
    if (Has(bits, kTexture)) {
        s.combine = Has(bits, kBlend) ? TextureCombine::BlendColor : TextureCombine::Modulate;
    } else {
        s.combine = TextureCombine::VertexColor;
    }
    // Untinted: the vertex colour is not used at all (without a texture that leaves the
    // main texture's default, white).
    s.useVertexColor = !Has(bits, kUntiColor);
    return s;
}

int32_t RenderQueueForShaderBits(uint32_t bits) {
    if (bits & kClear) return kQueueGeometry;
    if (Has(bits, kSetClip)) return kQueueTransparent;
    int32_t queue = kQueueGeometry;
    if (Has(bits, kTransparent)) {
        queue = kQueueTransparent;
    } else if (Has(bits, kAlphaTest)) {
        queue = kQueueAlphaTest;
    }
    // One lower draws it ahead of its own group: a transparent shader gets 2999 instead of 3000.
    if (Has(bits, kIndex2) && !Has(bits, kGui)) queue -= 1;
    return queue;
}

}  // namespace host
