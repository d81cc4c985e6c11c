#pragma once
// Inside the rasteriser: vector kernels for the passes most draws use, over a block of rows
// of one width. Each gives the same bytes as the general per-pixel loop of RasterSpans.cpp
// (the tests run both); passes they do not cover stay on that loop.
//
// Every build carries a portable kernel in the compiler's vector types, which other machines
// run; x86-64 builds also carry an SSE2 kernel (the baseline) and AVX2 and AVX-512 kernels
// chosen at run time when the processor has them.

#include <cstddef>
#include <cstdint>

#include "host/Color.h"

namespace host::raster {

enum class StencilMode : uint8_t {
    Off,
    Equal,     // pass when (stored & readMask) == ref; nothing written
    NotEqual,  // pass when (stored & readMask) != ref; nothing written
    Replace    // always pass; write ref through writeMask where depth passes
};
enum class DepthMode : uint8_t {
    Off,        // always pass, nothing written
    LessEqual,  // pass when z <= stored
    Always      // always pass (with write: the depth clear)
};
enum class ColorMode : uint8_t {
    Skip,     // the colour stays
    Replace,  // the fragment replaces the pixel
    Over      // colour S*Sa + D*(1-Sa), alpha Sa + Da*(1-Sa)
};

/// `rows` rows of `n` pixels; row r starts at color + r * stride (and the same in the other
/// planes). Fragments: frag + r * fragStride when frag is set (times tint when tinted), else
/// constFrag everywhere.
struct RowsJob {
    Color32* color = nullptr;
    float* depth = nullptr;
    uint8_t* stencil = nullptr;
    size_t stride = 0;
    int32_t rows = 0, n = 0;

    const Color32* frag = nullptr;
    ptrdiff_t fragStride = 0;
    // Where the fragments are a texture's texels: its alpha runs (Texture::AlphaRuns) at the
    // same place, so that runs known clear are skipped and runs known opaque copied.
    const uint16_t* fragRuns = nullptr;
    Color32 constFrag;
    // Each array fragment's channels times these, round(f * t / 255), before the tests.
    bool tinted = false;
    Color32 tint{255, 255, 255, 255};
    float z = 0;

    // With array fragments: those whose alpha lies outside alphaLo..alphaHi are discarded.
    uint8_t alphaLo = 0, alphaHi = 255;

    // The target's tiles (RenderTarget::Tiles) and where the job starts, to skip the tests
    // that whole tiles are known to pass; null: no tiles.
    const float* tileDepth = nullptr;
    const int16_t* tileStencil = nullptr;
    int32_t tileColumns = 0;
    int32_t x0 = 0, y0 = 0;
    // Known for the whole job: the depth test passes; the stencil test passes (1), fails (-1).
    bool depthKnown = false;
    int8_t stencilKnown = 0;

    StencilMode stencilMode = StencilMode::Off;
    uint8_t ref = 0, readMask = 0xFF, writeMask = 0xFF;
    DepthMode depthMode = DepthMode::Off;
    bool depthWrite = false;
    ColorMode colorMode = ColorMode::Skip;

    // Last, so that the fields above keep short offsets in the kernels' code.
    // With the runs: the texture's row bounds (Texture::RowBounds) of the fragments' first row,
    // the rows of bounds a row of fragments apart, and the texture column of the first
    // fragment; null: none.
    const uint32_t* fragBounds = nullptr;
    ptrdiff_t fragBoundsStride = 0;
    int32_t fragColumn = 0;
    // Every row's bounds, less fragColumn, lie within 0..n (a strip's own, or a whole row's):
    // the kernel need not clamp them.
    bool fragBoundsInside = false;
};

/// Texture::AlphaRuns' encoding: kind above this shift, run length below it.
constexpr int kAlphaRunShift = 14;
constexpr int kRunClear = 1, kRunOpaque = 2;
/// Texture::RowBounds' encoding: the end's bits above the first's, and the flag of a row
/// opaque all along its bounds.
constexpr uint32_t kBoundsEndMask = 0x7FFF, kBoundsOpaque = 1u << 31;

/// Whether kernels run at all (not on machines without one, nor at KernelLevel::General).
bool KernelsEnabled();
/// Runs the job; false when no kernel runs (the caller takes the general loop).
bool RunRows(const RowsJob& job);
/// The constant colour `frag` over `rows` rows of n pixels from `color`, a row `stride` pixels
/// apart, with no test and only the colour written (Replace or Over; Skip writes nothing):
/// RunRows' bytes for such a job, without a job's set-up. Only where KernelsEnabled().
void FillColor(Color32* color, size_t stride, int32_t rows, int32_t n, Color32 frag, ColorMode mode);

/// Which kernels run: Auto picks the best the processor has; Portable is the kernel written
/// with the compiler's vector types, the one other machines run. Tests pin each in turn.
enum class KernelLevel { Auto, General, Sse2, Avx2, Avx512, Portable };
void SetKernelLevel(KernelLevel level);
/// The levels this machine can run (General always).
bool KernelLevelAvailable(KernelLevel level);

/// round(x / 255) for 0 <= x <= 65535, the form the vector kernels use.
inline uint32_t Div255Fast(uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

}  // namespace host::raster
