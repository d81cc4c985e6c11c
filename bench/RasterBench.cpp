// One frame of the game's screen (480 x 560): a clear and 2,000 translucent 32 x 32 quads.
// Three ways, in one run: the host's rasteriser through the GL-style calls (each quad blended,
// depth-tested against a float depth plane and stencil-clipped), pixman compositing the same
// rectangles OVER the same target, and a plain memcpy of the same rows into it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "host/ImmediateGL.h"
#include "host/PipelineState.h"
#include "host/RasterKernels.h"
#include "host/RenderTarget.h"

#ifdef ARCADE_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 560;
constexpr int32_t kSide = 32;
constexpr int kQuads = 2000;

struct Quad {
    int32_t x, y;  // top-left corner, rows from the top
    uint8_t r, g, b, a;
    host::ColorF color;  // the same as floats, as a caller holds it
};

const std::vector<Quad>& Quads() {
    static const std::vector<Quad> quads = [] {
        std::mt19937 rng(2024);
        std::vector<Quad> q;
        for (int i = 0; i < kQuads; ++i) {
            Quad d;
            d.x = static_cast<int32_t>(rng() % (kWidth - kSide + 1));
            d.y = static_cast<int32_t>(rng() % (kHeight - kSide + 1));
            d.r = static_cast<uint8_t>(rng()), d.g = static_cast<uint8_t>(rng()),
            d.b = static_cast<uint8_t>(rng());
            d.a = static_cast<uint8_t>(40 + rng() % 176);  // translucent
            d.color = {d.r / 255.0f, d.g / 255.0f, d.b / 255.0f, d.a / 255.0f};
            q.push_back(d);
        }
        return q;
    }();
    return quads;
}

void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * int64_t{kQuads} * kSide * kSide);  // items = quad pixels
}

// The clip window and the quads as the drawing engine draws its clipped translucent shapes.
// The argument pins the kernels: 0 the best this machine has, else SSE2 (the x86-64
// baseline), AVX2, AVX-512 (skipped where the machine lacks them).
void BM_FrameRasterizer(benchmark::State& state) {
    const auto level = static_cast<host::raster::KernelLevel>(state.range(0));
    if (!host::raster::KernelLevelAvailable(level)) {
        state.SkipWithError("kernel level not on this machine");
        return;
    }
    host::raster::SetKernelLevel(level);
    host::RenderTarget fb(kWidth, kHeight, {true, true});
    host::ImmediateGL gl(&fb);
    const host::PipelineState clip = host::PipelineStateForShaderBits(host::shaderbits::kSetClip);
    const host::PipelineState shape =
        host::PipelineStateForShaderBits(host::shaderbits::kUseClip | host::shaderbits::kTransparent);
    const auto& quads = Quads();
    for (auto _ : state) {
        gl.LoadPixelMatrix();
        gl.Clear(true, true, {0.1f, 0.2f, 0.3f, 1});
        gl.ClearStencil(0);
        gl.SetPass(clip);
        gl.Begin(host::PrimitiveMode::Quads);
        gl.Vertex3(0, 0, 0), gl.Vertex3(kWidth, 0, 0), gl.Vertex3(kWidth, kHeight, 0),
            gl.Vertex3(0, kHeight, 0);
        gl.End();
        gl.SetPass(shape);
        for (const Quad& q : quads) {
            // y up: the quad's bottom edge is kHeight - y - kSide.
            const float x0 = static_cast<float>(q.x), x1 = x0 + kSide;
            const float y0 = static_cast<float>(kHeight - q.y - kSide), y1 = y0 + kSide;
            gl.Begin(host::PrimitiveMode::Quads);
            gl.Color(q.color);
            gl.Vertex3(x0, y0, 0), gl.Vertex3(x1, y0, 0), gl.Vertex3(x1, y1, 0), gl.Vertex3(x0, y1, 0);
            gl.End();
        }
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    Report(state);
}
BENCHMARK(BM_FrameRasterizer)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(static_cast<int>(host::raster::KernelLevel::Auto))
    ->Arg(static_cast<int>(host::raster::KernelLevel::Sse2))
    ->Arg(static_cast<int>(host::raster::KernelLevel::Avx2));

#ifdef ARCADE_HAVE_PIXMAN
void BM_FramePixman(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
    std::vector<pixman_image_t*> solids;
    for (const Quad& q : Quads()) {
        // pixman works premultiplied, 16 bits a channel.
        auto pre = [&](uint8_t c) { return static_cast<uint16_t>(c * q.a / 255 * 257); };
        pixman_color_t c{pre(q.r), pre(q.g), pre(q.b), static_cast<uint16_t>(q.a * 257)};
        solids.push_back(pixman_image_create_solid_fill(&c));
    }
    const pixman_color_t clear{0x1919, 0x3333, 0x4c4c, 0xffff};
    const pixman_rectangle16_t all{0, 0, kWidth, kHeight};
    const auto& quads = Quads();
    for (auto _ : state) {
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &clear, 1, &all);
        for (size_t i = 0; i < quads.size(); ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, solids[i], nullptr, dst, 0, 0, 0, 0, quads[i].x,
                                     quads[i].y, kSide, kSide);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    for (pixman_image_t* s : solids)
        pixman_image_unref(s);
    pixman_image_unref(dst);
    Report(state);
}
BENCHMARK(BM_FramePixman)->Unit(benchmark::kMicrosecond);
#endif

// The floor: the same clear and the same bytes copied row by row from a source.
void BM_FrameMemcpy(benchmark::State& state) {
    host::RenderTarget fb(kWidth, kHeight);
    std::vector<host::Color32> source(static_cast<size_t>(kSide) * kSide, host::Color32{200, 100, 50, 128});
    const auto& quads = Quads();
    for (auto _ : state) {
        fb.Clear({25, 51, 76, 255});
        host::Color32* base = fb.Pixels().data();
        for (const Quad& q : quads) {
            for (int32_t row = 0; row < kSide; ++row)
                std::memcpy(base + static_cast<size_t>(q.y + row) * kWidth + q.x, source.data() + row * kSide,
                            kSide * sizeof(host::Color32));
        }
        benchmark::DoNotOptimize(base);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
