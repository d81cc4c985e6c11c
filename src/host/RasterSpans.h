#pragma once
// Inside the rasteriser: one row span of pixels, from attribute values to written pixels.
// Rasterizer.cpp finds the spans; this file makes the fragments (texture combiner) and runs
// the per-fragment tests and blending, with fast kernels for the common passes that give the
// same bytes as the general loop.

#include <cstdint>

#include "host/Color.h"
#include "host/PipelineState.h"
#include "host/RenderTarget.h"

namespace host::raster {

__extension__ typedef __int128 Int128;

/// Interpolated attributes: colour channels in 1/256 of a colour step (0..65280), texture
/// coordinates in 1/256 texel.
enum Attribute { kAttrR, kAttrG, kAttrB, kAttrA, kAttrU, kAttrV, kAttrCount };

/// Longest run of pixels shaded at once.
constexpr int32_t kChunk = 256;

/// The attributes of one span: attribute t at its i-th pixel is `value[t]` when constant, else
/// floor((start[t] + i * step[t]) / denominator) with denominator > 0.
struct SpanSetup {
    int64_t denominator = 1;
    bool constant[kAttrCount] = {};
    int64_t value[kAttrCount] = {};
    Int128 start[kAttrCount] = {};
    Int128 step[kAttrCount] = {};
    float constantDepth = 0;
    const float* depth = nullptr;  // per pixel when set (at most kChunk of them)
};

class SpanShader {
  public:
    void BindPass(const PipelineState& state, const PassProperties& properties);
    void BindTarget(RenderTarget* target);
    /// Bit t set: attribute t changes the result.
    uint32_t UsedAttributes() const { return used_; }
    float* DepthScratch() { return depthScratch_; }

    /// Shades pixels x .. x+n-1 of row y (inside the target and the scissor).
    void Shade(int32_t y, int32_t x, int32_t n, const SpanSetup& s);

  private:
    Color32 Fragment(const int64_t* value) const;
    Color32 Texel(int64_t u, int64_t v) const;
    /// The tests, stencil and depth updates and the blend for n pixels of one row;
    /// `frag` or `depth` null means the constant one for every pixel.
    void Write(int32_t y, int32_t x, int32_t n, const Color32* frag, Color32 constFrag, const float* depth,
               float constDepth);
    void WriteGeneral(int32_t y, int32_t x, int32_t n, const Color32* frag, Color32 constFrag,
                      const float* depth, float constDepth);

    PipelineState state_;
    uint32_t used_ = 0;
    bool alphaPass_[256] = {};
    bool alphaAll_ = true;
    // Texture
    const Color32* texels_ = nullptr;
    int32_t texW_ = 1, texH_ = 1;
    bool repeat_ = false;
    Color32 blendColor_{255, 255, 255, 255};
    int32_t blendK_ = 255;
    // Target
    RenderTarget* target_ = nullptr;
    bool depthOn_ = false, stencilOn_ = false;

    Color32 fragScratch_[kChunk];
    float depthScratch_[kChunk];
};

/// round(x / 255) for x >= 0.
inline int32_t Div255(int32_t x) {
    return (2 * x + 255) / 510;
}

}  // namespace host::raster
