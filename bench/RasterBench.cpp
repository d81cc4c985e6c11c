// The rasteriser against the game's screen (480 x 560).
// - A clear and 2,000 translucent quads 32 pixels high (32, 31 or 24 wide), three ways in one
//   run: the host's rasteriser through the GL-style calls (each quad blended, depth-tested
//   against a float depth plane and stencil-clipped), pixman compositing the same rectangles
//   OVER the same target, and a plain memcpy of the same rows into it.
// - 2,000 textured 16 x 16 sprites: opaque, translucent, translucent and tinted.
// - A busy game frame: 900 opaque floor tiles 60 x 30, 300 translucent sprites of odd sizes,
//   100 people 24 x 40 and 200 tinted glyphs, all from one atlas.
// - RenderTarget's own Clear and FillRect.
// - The translucent quads and their memcpy in turn, as one ratio (the figure the rasteriser's
//   solid quads are held to).
// Every rasteriser benchmark pins the kernels: its first argument is a KernelLevel (Auto the
// best this machine has; levels the machine lacks are skipped).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "host/ImmediateGL.h"
#include "host/PipelineState.h"
#include "host/RasterKernels.h"
#include "host/RenderTarget.h"
#include "host/Texture.h"

#ifdef ARCADE_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 560;
constexpr int32_t kSide = 32;
constexpr int kQuads = 2000;
using host::raster::KernelLevel;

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

void Report(benchmark::State& state, int64_t pixels = int64_t{kQuads} * kSide * kSide) {
    state.SetItemsProcessed(state.iterations() * pixels);  // items = pixels drawn
}

// Pins the level of the benchmark's first argument; false (and skipped) where the machine
// lacks it.
bool PinLevel(benchmark::State& state) {
    const auto level = static_cast<KernelLevel>(state.range(0));
    if (!host::raster::KernelLevelAvailable(level)) {
        state.SkipWithError("kernel level not on this machine");
        return false;
    }
    host::raster::SetKernelLevel(level);
    return true;
}

void EveryLevel(benchmark::internal::Benchmark* b, const std::vector<int64_t>& second) {
    for (KernelLevel level : {KernelLevel::Auto, KernelLevel::General, KernelLevel::Portable, KernelLevel::Sse2,
                              KernelLevel::Avx2, KernelLevel::Avx512})
        for (int64_t s : second)
            b->Args({static_cast<int64_t>(level), s});
}

// A quad from (x, y) (rows from the top) of w x h pixels, texture coordinates from texel
// (tx, ty) of the atlas (rows from its top) 1:1, through the pixel matrix (y up).
void TexturedQuad(host::ImmediateGL& gl, int32_t x, int32_t y, int32_t w, int32_t h, int32_t tx, int32_t ty,
                  int32_t atlas) {
    const float x0 = static_cast<float>(x), x1 = static_cast<float>(x + w);
    const float y0 = static_cast<float>(kHeight - y - h), y1 = static_cast<float>(kHeight - y);
    const float s = 1.0f / static_cast<float>(atlas);
    const float u0 = static_cast<float>(tx) * s, u1 = static_cast<float>(tx + w) * s;
    const float v1 = 1 - static_cast<float>(ty) * s, v0 = 1 - static_cast<float>(ty + h) * s;
    gl.Begin(host::PrimitiveMode::Quads);
    gl.TexCoord2(u0, v0), gl.Vertex3(x0, y0, 0);
    gl.TexCoord2(u1, v0), gl.Vertex3(x1, y0, 0);
    gl.TexCoord2(u1, v1), gl.Vertex3(x1, y1, 0);
    gl.TexCoord2(u0, v1), gl.Vertex3(x0, y1, 0);
    gl.End();
}

// The clip window as the drawing engine sets it before its clipped shapes.
void ClearAndClip(host::ImmediateGL& gl) {
    gl.LoadPixelMatrix();
    gl.Clear(true, true, {0.1f, 0.2f, 0.3f, 1});
    gl.ClearStencil(0);
    gl.SetPass(host::PipelineStateForShaderBits(host::shaderbits::kSetClip));
    gl.Begin(host::PrimitiveMode::Quads);
    gl.Vertex3(0, 0, 0), gl.Vertex3(kWidth, 0, 0), gl.Vertex3(kWidth, kHeight, 0), gl.Vertex3(0, kHeight, 0);
    gl.End();
}

// The quads, `width` wide, as the drawing engine draws its clipped translucent shapes.
void DrawSolidQuads(host::ImmediateGL& gl, const host::PipelineState& shape, const std::vector<Quad>& quads,
                    int32_t width) {
    ClearAndClip(gl);
    gl.SetPass(shape);
    for (const Quad& q : quads) {
        // y up: the quad's bottom edge is kHeight - y - kSide.
        const float x0 = static_cast<float>(q.x), x1 = x0 + static_cast<float>(width);
        const float y0 = static_cast<float>(kHeight - q.y - kSide), y1 = y0 + kSide;
        gl.Begin(host::PrimitiveMode::Quads);
        gl.Color(q.color);
        gl.Vertex3(x0, y0, 0), gl.Vertex3(x1, y0, 0), gl.Vertex3(x1, y1, 0), gl.Vertex3(x0, y1, 0);
        gl.End();
    }
}

// What the quads are measured against: `source`'s rows copied where each quad stands, after a clear.
host::Color32* CopyQuadRows(host::RenderTarget& fb, const std::vector<host::Color32>& source,
                            const std::vector<Quad>& quads) {
    fb.Clear({25, 51, 76, 255});
    host::Color32* base = fb.Pixels().data();
    for (const Quad& q : quads)
        for (int32_t row = 0; row < kSide; ++row)
            std::memcpy(base + static_cast<size_t>(q.y + row) * kWidth + q.x, source.data() + row * kSide,
                        kSide * sizeof(host::Color32));
    return base;
}

// The quads as the drawing engine draws its clipped translucent shapes; the second argument
// is the quads' width (widths off the vector width take the kernels' masked tails).
void BM_FrameRasterizer(benchmark::State& state) {
    if (!PinLevel(state)) return;
    const auto width = static_cast<int32_t>(state.range(1));
    host::RenderTarget fb(kWidth, kHeight, {true, true});
    host::ImmediateGL gl(&fb);
    const host::PipelineState shape =
        host::PipelineStateForShaderBits(host::shaderbits::kUseClip | host::shaderbits::kTransparent);
    const auto& quads = Quads();
    for (auto _ : state) {
        DrawSolidQuads(gl, shape, quads, width);
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    host::raster::SetKernelLevel(KernelLevel::Auto);
    Report(state, int64_t{kQuads} * width * kSide);
}
BENCHMARK(BM_FrameRasterizer)->Unit(benchmark::kMicrosecond)->Apply([](benchmark::internal::Benchmark* b) {
    EveryLevel(b, {32, 31, 24});
});

// An atlas of 256 x 256: opaque texels in the top-left 64 x 32, the rest with alpha from 0 to
// 255 (a quarter of them fully transparent, a quarter opaque).
host::Texture& Atlas() {
    static host::Texture atlas = [] {
        host::Texture t(256, 256);
        std::mt19937 rng(11);
        for (int32_t y = 0; y < 256; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                const uint32_t r = rng();
                const auto a = static_cast<uint8_t>(x < 64 && y < 32 ? 255 : (r >> 24) % 4 == 0 ? 0
                                                                            : (r >> 24) % 4 == 1 ? 255
                                                                                                 : r >> 16);
                t.Texels()[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)] = {
                    static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(x ^ y), a};
            }
        }
        return t;
    }();
    return atlas;
}

// 2,000 textured 16 x 16 sprites; the second argument: 0 opaque, 1 translucent, 2 translucent
// and tinted, 3 the same quads untextured in their translucent colours (the solid cost at the
// sprites' size).
void BM_SpritesRasterizer(benchmark::State& state) {
    if (!PinLevel(state)) return;
    const int64_t kind = state.range(1);
    namespace sb = host::shaderbits;
    host::RenderTarget fb(kWidth, kHeight, {true, true});
    host::ImmediateGL gl(&fb);
    host::PassProperties props;
    props.mainTexture = &Atlas();
    const host::PipelineState pass = host::PipelineStateForShaderBits(
        (kind == 3 ? 0 : sb::kTexture) | (kind == 0 ? sb::kOpaque : sb::kTransparent));
    constexpr int32_t kSprite = 16;
    const auto& quads = Quads();
    for (auto _ : state) {
        ClearAndClip(gl);
        gl.SetPass(pass, props);
        for (const Quad& q : quads) {
            gl.Color(kind >= 2 ? q.color : host::ColorF::White());
            const int32_t tx = kind == 0 ? q.r % 48 : 64 + q.r % 176, ty = kind == 0 ? q.g % 16 : 32 + q.g % 200;
            TexturedQuad(gl, q.x, q.y, kSprite, kSprite, tx, ty, 256);
        }
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    host::raster::SetKernelLevel(KernelLevel::Auto);
    Report(state, int64_t{kQuads} * kSprite * kSprite);
}
BENCHMARK(BM_SpritesRasterizer)->Unit(benchmark::kMicrosecond)->Apply([](benchmark::internal::Benchmark* b) {
    EveryLevel(b, {0, 1, 2, 3});
});

// A busy frame of the game, drawn in its order: the floor, then sprites, people and glyphs.
struct Sprite {
    int32_t x, y, w, h, tx, ty;
    host::ColorF tint;
};

std::vector<Sprite> GameFrame() {
    std::mt19937 rng(5);
    std::vector<Sprite> all;
    auto at = [&](int32_t w, int32_t h, int32_t tx, int32_t ty, host::ColorF tint) {
        // Anywhere on the screen, now and then partly off it.
        const int32_t x = static_cast<int32_t>(rng() % (kWidth + w)) - w / 2;
        const int32_t y = static_cast<int32_t>(rng() % (kHeight + h)) - h / 2;
        all.push_back({x, y, w, h, tx, ty, tint});
    };
    for (int i = 0; i < 900; ++i)
        at(60, 30, 0, 0, host::ColorF::White());
    for (int i = 0; i < 300; ++i) {
        const auto w = static_cast<int32_t>(7 + 2 * (rng() % 20)), h = static_cast<int32_t>(7 + 2 * (rng() % 20));
        const float a = static_cast<float>(rng() % 4 == 0 ? 0.5 : 1.0);
        at(w, h, 64 + static_cast<int32_t>(rng() % 100), 32 + static_cast<int32_t>(rng() % 100), {1, 1, 1, a});
    }
    for (int i = 0; i < 100; ++i)
        at(24, 40, 200, 200, host::ColorF::White());
    for (int i = 0; i < 200; ++i)
        at(7, 11, 64 + static_cast<int32_t>(rng() % 180), 240, {1.0f, 0.9f, 0.2f, 1});
    return all;
}

void BM_GameFrame(benchmark::State& state) {
    if (!PinLevel(state)) return;
    namespace sb = host::shaderbits;
    host::RenderTarget fb(kWidth, kHeight, {true, true});
    host::ImmediateGL gl(&fb);
    host::PassProperties props;
    props.mainTexture = &Atlas();
    const host::PipelineState floor = host::PipelineStateForShaderBits(sb::kTexture | sb::kOpaque);
    const host::PipelineState sprites = host::PipelineStateForShaderBits(sb::kTexture | sb::kTransparent);
    const std::vector<Sprite> frame = GameFrame();
    int64_t pixels = 0;
    for (const Sprite& s : frame)
        pixels += int64_t{s.w} * s.h;
    for (auto _ : state) {
        ClearAndClip(gl);
        gl.SetPass(floor, props);
        for (size_t i = 0; i < frame.size(); ++i) {
            if (i == 900) gl.SetPass(sprites, props);
            const Sprite& s = frame[i];
            gl.Color(s.tint);
            TexturedQuad(gl, s.x, s.y, s.w, s.h, s.tx, s.ty, 256);
        }
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    host::raster::SetKernelLevel(KernelLevel::Auto);
    Report(state, pixels);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Apply([](benchmark::internal::Benchmark* b) {
    EveryLevel(b, {0});
});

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
        host::Color32* base = CopyQuadRows(fb, source, quads);
        benchmark::DoNotOptimize(base);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// The two above in turn, frame for frame, on the same core: the rasteriser's solid quads (32
// wide, at the best kernels) over the memcpy of their rows, as the counter `ratio`, which
// stays steady on a busy machine where the two measured apart drift.
void BM_FrameRasterizerOverMemcpy(benchmark::State& state) {
    host::RenderTarget fb(kWidth, kHeight, {true, true});
    host::ImmediateGL gl(&fb);
    const host::PipelineState shape =
        host::PipelineStateForShaderBits(host::shaderbits::kUseClip | host::shaderbits::kTransparent);
    host::RenderTarget copied(kWidth, kHeight);
    std::vector<host::Color32> source(static_cast<size_t>(kSide) * kSide, host::Color32{200, 100, 50, 128});
    const auto& quads = Quads();
    using Clock = std::chrono::steady_clock;
    Clock::duration raster{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DrawSolidQuads(gl, shape, quads, kSide);
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        host::Color32* base = CopyQuadRows(copied, source, quads);
        benchmark::DoNotOptimize(base);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        raster += t1 - t0;
        copy += t2 - t1;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["raster_us"] = us(raster);
    state.counters["memcpy_us"] = us(copy);
    state.counters["ratio"] = us(raster) / us(copy);
}
BENCHMARK(BM_FrameRasterizerOverMemcpy)->Unit(benchmark::kMicrosecond);

// RenderTarget's own fills: the whole target, and the 2,000 quads 31 wide.
void BM_TargetClear(benchmark::State& state) {
    host::RenderTarget fb(kWidth, kHeight);
    for (auto _ : state) {
        fb.Clear({25, 51, 76, 255});
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    Report(state, int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_TargetClear)->Unit(benchmark::kMicrosecond);

void BM_TargetFillRect(benchmark::State& state) {
    host::RenderTarget fb(kWidth, kHeight);
    const auto& quads = Quads();
    for (auto _ : state) {
        for (const Quad& q : quads)
            fb.FillRect({q.x, q.y, kSide - 1, kSide}, {q.r, q.g, q.b, 255});
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    Report(state, int64_t{kQuads} * (kSide - 1) * kSide);
}
BENCHMARK(BM_TargetFillRect)->Unit(benchmark::kMicrosecond);

}  // namespace
