#pragma once
// Inside the rasteriser: one row span of pixels, from attribute values to written pixels.
// Rasterizer.cpp finds the spans; this file makes the fragments (texture combiner) and runs
// the per-fragment tests and blending, with fast kernels for the common passes that give the
// same bytes as the general loop.

#include <cstdint>
#include <vector>

#include "host/Color.h"
#include "host/PipelineState.h"
#include "host/RasterKernels.h"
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
/// Filled by the caller for every attribute (start only where not constant); left
/// uninitialised here, since one is set up per primitive.
struct SpanSetup {
    int64_t denominator;
    bool constant[kAttrCount];
    int64_t value[kAttrCount];
    Int128 start[kAttrCount];
    Int128 step[kAttrCount];
    float constantDepth;
    const float* depth;  // per pixel when set (at most kChunk of them)
};

// Exact floor((start + i * step) / d), stepped one pixel at a time. Left uninitialised until
// Init (one is made per span).
struct Stepper {
    int64_t q, r, qx, rx, d;

    void Init(Int128 start, Int128 step, int64_t den, bool stepping) {
        // Most spans' sums fit in 64 bits, and a 64-bit division is far quicker.
        if (start == static_cast<int64_t>(start) && step == static_cast<int64_t>(step)) {
            Init64(static_cast<int64_t>(start), static_cast<int64_t>(step), den, stepping);
            return;
        }
        d = den;
        Int128 qq = start / den;
        Int128 rr = start - qq * den;
        if (rr < 0) rr += den, qq -= 1;
        q = static_cast<int64_t>(qq);
        r = static_cast<int64_t>(rr);
        qx = rx = 0;
        if (stepping) {
            Int128 sq = step / den;
            Int128 sr = step - sq * den;
            if (sr < 0) sr += den, sq -= 1;
            qx = static_cast<int64_t>(sq);
            rx = static_cast<int64_t>(sr);
        }
    }
    void Init64(int64_t start, int64_t step, int64_t den, bool stepping) {
        d = den;
        qx = rx = 0;
        if (start == static_cast<int32_t>(start) && step == static_cast<int32_t>(step) &&
            den == static_cast<int32_t>(den)) {
            // Smaller still (sprites' sums mostly are), and 32-bit division quicker again.
            const auto s = static_cast<int32_t>(start), t = static_cast<int32_t>(step), e = static_cast<int32_t>(den);
            q = s / e, r = s % e;
            if (stepping) qx = t / e, rx = t % e;
        } else {
            q = start / den, r = start % den;
            if (stepping) qx = step / den, rx = step % den;
        }
        if (r < 0) r += den, q -= 1;
        if (rx < 0) rx += den, qx -= 1;
    }
    // Without a branch: the carry follows no pattern the processor could guess when the step
    // is not a whole number.
    void Step() {
        r += rx;
        const bool carry = r >= d;
        q += qx + carry;
        r -= carry ? d : 0;
    }
};

/// One texture coordinate of a sprite along one axis: at pixel i of the axis it is
/// base + floor((start + i * step) / den), den > 0.
struct SpriteAxis {
    int64_t base, start, step, den;
};

class SpanShader {
  public:
    void BindPass(const PipelineState& state, const PassProperties& properties);
    /// The texture part of BindPass alone, under the state bound.
    void BindTexture(const Texture* texture);
    __attribute__((always_inline)) void BindTarget(RenderTarget* target) {
        // Inline: every draw binds, mostly the target and pass it had.
        tiles_ = &target->RasterTiles();
        if (passChanged_ || target != target_ || !(target->Planes() == planes_)) Rebind(target);
    }
    /// Bit t set: attribute t changes the result.
    uint32_t UsedAttributes() const { return used_; }
    float* DepthScratch() { return depthScratch_; }

    /// Off: every span takes the general fragment loop (the reference of the tests).
    void SetFastSpans(bool enabled) { fastSpans_ = enabled; }
    /// Shades pixels x .. x+n-1 of row y (inside the target and the scissor).
    void Shade(int32_t y, int32_t x, int32_t n, const SpanSetup& s);
    /// Shades `rows` rows from y of one constant fragment at one depth.
    void FillConstant(int32_t y, int32_t rows, int32_t x, int32_t n, Color32 frag, float z);
    /// An axis-aligned rectangle of texels times one vertex colour (`vc`), u along x and v
    /// along y, at one depth: `rows` rows from y of n pixels from x. False (nothing drawn)
    /// where no kernel takes the pass.
    bool ShadeSprite(int32_t y, int32_t rows, int32_t x, int32_t n, Color32 vc, const SpriteAxis& u,
                     const SpriteAxis& v, float z);
    /// The vertex colour's bytes of attribute values (white when the pass does not use it).
    Color32 VertexBytes(const int64_t* value) const;
    /// The fragment of constant attributes.
    Color32 Fragment(const int64_t* value) const;
    /// Whether the fragment is the vertex colour alone.
    bool FragmentIsVertexColor() const {
        return state_.useVertexColor && state_.combine == TextureCombine::VertexColor;
    }
    bool SamplesTexture() const { return texels_ != nullptr; }

  private:
    /// BindTarget for another target or pass, out of line.
    __attribute__((noinline)) void Rebind(RenderTarget* target);
    /// FillConstant's way through a kernel job (or the general loop), out of line: the fill
    /// that needs no job keeps a small frame.
    __attribute__((noinline)) void FillJob(int32_t y, int32_t rows, int32_t x, int32_t n, Color32 frag,
                                           float z);
    void PrepareKernel();
    /// The alpha test's table of passing bytes, for state_.
    void BindAlphaTest();
    /// Keeps the target's tiles true after writes of depth z over rows from (x, y).
    void LowerDepthTiles(int32_t x, int32_t y, int32_t n, int32_t rows, float z);
    void BeforeKernel(RowsJob& job);
    /// Whether the tiles show the pass's depth test at depth z and its stencil test passing at
    /// every pixel.
    bool PassesEverywhere(float z) const;
    void AfterKernel(const RowsJob& job);
    bool KernelJob(RowsJob& job, int32_t y, int32_t x, const Color32* frag, Color32 constFrag, float z) const;
    Color32 Texel(int64_t u, int64_t v) const;
    /// What ShadeSprite last learnt of an axis: whether its `count` texels are read one after
    /// another from `first` on, `dir` (+-1, or 0 for one) apart, in a texture `size` long.
    struct AxisRun {
        SpriteAxis axis{0, 0, 0, 0};  // den 0: nothing learnt
        int32_t count = 0, size = 0;
        bool repeat = false, even = false;
        int64_t first = 0, dir = 0;
        bool Holds(const SpriteAxis& a, int32_t n, int32_t s, bool r) const {
            return axis.den == a.den && axis.base == a.base && axis.start == a.start && axis.step == a.step &&
                   count == n && size == s && repeat == r;
        }
    };
    /// Whether an axis's texels run so (Exactly or Evenly), learnt into `known` unless it holds.
    /// Inline: sprites after sprites of the same size and source (a floor's tiles, a crowd's
    /// figures) ask again for the same answer, two axes a sprite.
    bool TexelRun(AxisRun& known, const SpriteAxis& a, int32_t count, int32_t size, int64_t& first,
                  int64_t& dir) const {
        if (!known.Holds(a, count, size, repeat_)) LearnTexelRun(known, a, count, size);
        first = known.first, dir = known.dir;
        return known.even;
    }
    __attribute__((noinline)) void LearnTexelRun(AxisRun& known, const SpriteAxis& a, int32_t count,
                                                 int32_t size) const;
    bool Evenly(const SpriteAxis& a, int32_t count, int32_t size, int64_t& first, int64_t& dir) const;
    bool Exactly(const SpriteAxis& a, int32_t count, int32_t size, int64_t& first, int64_t& dir) const;
    /// A texel column or row (u >> 8 or v >> 8) wrapped or clamped into 0 .. size-1.
    int64_t WrapTexel(int64_t c, int32_t size) const;
    /// Runs a job of array fragments, with the general loop where no kernel runs. Inline for a
    /// job with no stencil and no depth to write or test (the GUI pass's sprites): BeforeKernel's
    /// and AfterKernel's work for it is the depth test known, no tile to fill in or lower.
    void RunArrayJob(RowsJob& job) {
        if (!job.stencil && !job.depthWrite) {
            const bool depthPasses = job.depthMode != DepthMode::LessEqual || job.z <= tiles_->depthLowAll;
            if (!job.depth || depthPasses) {
                job.depthKnown = depthPasses;
                if (!RunRows(job)) ArrayJobGeneral(job);
                return;
            }
        }
        RunArrayJobTiles(job);
    }
    /// RunArrayJob past the inline case.
    __attribute__((noinline)) void RunArrayJobTiles(RowsJob& job);
    /// The general loop of a job of array fragments.
    __attribute__((noinline)) void ArrayJobGeneral(const RowsJob& job);
    void ShadeTextured(int32_t y, int32_t x, int32_t n, const SpanSetup& s, Stepper su, Stepper sv,
                       const int64_t* value);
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
    bool alphaBound_ = false;
    /// The texture's alpha runs at the place of `frag`, a pointer into its texels; null
    /// without them.
    const uint16_t* RunsAt(const Color32* frag) const;
    /// A job's alpha runs and row bounds, for its fragments and their stride (set first).
    void SetRuns(RowsJob& job) const;
    /// The same for fragments read in place from texture row `row` (stored, top first) and
    /// column `column`, the next row of fragments `rowStep` texture rows on; with the bounds
    /// of a strip of the texture from that column (Texture::StripOf), those.
    void SetRuns(RowsJob& job, int64_t row, int64_t column, int64_t rowStep,
                 const uint32_t* stripBounds = nullptr) const;

    // Texture
    const Texture* texture_ = nullptr;
    const Color32* texels_ = nullptr;
    int32_t texW_ = 1, texH_ = 1;
    bool repeat_ = false;
    Color32 blendColor_{255, 255, 255, 255};
    int32_t blendK_ = 255;
    // Target
    RenderTarget* target_ = nullptr;
    TargetPlanes planes_;
    bool passChanged_ = true;
    bool fastSpans_ = true;
    bool depthOn_ = false, stencilOn_ = false, stencilWrites_ = false;
    RenderTarget::Tiles* tiles_ = nullptr;

    // The vector kernels' view of the pass: valid for constant fragments, and for arrays.
    RowsJob kernel_;
    bool kernelConst_ = false, kernelArray_ = false;
    // The constant fill writes colour alone (nothing of depth or stencil).
    bool colorOnly_ = false;
    bool alphaInterval_ = false;
    uint8_t alphaLo_ = 0, alphaHi_ = 255;

    Color32 fragScratch_[kChunk];
    // A sprite's texture rows (offsets of their first texel) and columns, and its gathered
    // fragments over several rows.
    static constexpr int32_t kSpriteScratch = 4096;
    std::vector<int64_t> spriteRows_;
    AxisRun rowRun_, columnRun_;
    int32_t spriteColumns_[kChunk];
    Color32 spriteScratch_[kSpriteScratch];
    float depthScratch_[kChunk];
};

/// round(x / 255) for x >= 0.
inline int32_t Div255(int32_t x) {
    return (2 * x + 255) / 510;
}

}  // namespace host::raster
