#include "host/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "host/HostError.h"
#include "host/PngCodec.h"
#include "host/RasterKernels.h"

namespace hosttest {
namespace {

constexpr host::Color32 kPureRed{255, 0, 0, 255};

// The filled area as "x y w h", or "-" when nothing changed.
std::string Filled(const host::RenderTarget& t) {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < t.Height(); ++y) {
        for (int32_t x = 0; x < t.Width(); ++x) {
            if (t.At(x, y) == kPureRed) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return "-";
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1 - x0 + 1) + " " +
           std::to_string(y1 - y0 + 1);
}

TEST(RenderTarget, FillRectClipsToTheTarget) {
    struct Case {
        host::RectInt rect;
        const char* filled;
    };
    const Case cases[] = {
        {{2, 3, 4, 2}, "2 3 4 2"},
        {{-5, -5, 7, 8}, "0 0 2 3"},
        {{8, 6, 100, 100}, "8 6 2 2"},
        {{0, 0, 0, 5}, "-"},
        {{3, 3, -2, 2}, "-"},
        {{10, 0, 5, 5}, "-"},
        {{INT32_MAX - 1, 0, INT32_MAX, 2}, "-"},  // x + width beyond 32 bits
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, "-"},
        {{-10, 2, INT32_MAX, 1}, "0 2 10 1"},
    };
    for (const auto& c : cases) {
        host::RenderTarget t(10, 8);
        t.FillRect(c.rect, kPureRed);
        EXPECT_EQ(Filled(t), c.filled)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(RenderTarget, FillRectFillsRectsOfEveryWidthAtEveryKernelLevel) {
    using host::raster::KernelLevel;
    for (KernelLevel level : {KernelLevel::General, KernelLevel::Portable, KernelLevel::Sse2, KernelLevel::Avx2,
                              KernelLevel::Avx512}) {
        if (!host::raster::KernelLevelAvailable(level)) continue;
        host::raster::SetKernelLevel(level);
        for (int32_t w = 1; w <= 40; ++w) {
            host::RenderTarget t(48, 5);
            const int32_t x = w % 9;
            t.FillRect({x, 1, w, 3}, kPureRed);
            EXPECT_EQ(Filled(t), std::to_string(x) + " 1 " + std::to_string(w) + " 3")
                << "level " << static_cast<int>(level) << " width " << w;
            EXPECT_EQ(std::count(t.Pixels().begin(), t.Pixels().end(), kPureRed), 3 * w);
        }
    }
    host::raster::SetKernelLevel(KernelLevel::Auto);
}

TEST(RenderTarget, LayoutIsRowMajorTopRowFirstRgbaBytes) {
    host::RenderTarget t(3, 2);
    t.Clear({1, 2, 3, 4});
    t.FillRect({2, 1, 1, 1}, {9, 8, 7, 6});
    const auto* bytes = reinterpret_cast<const uint8_t*>(t.Pixels().data());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    size_t last = (1 * 3 + 2) * 4;  // (x 2, y 1)
    EXPECT_EQ(bytes[last], 9);
    EXPECT_EQ(bytes[last + 3], 6);
    EXPECT_EQ(t.Stride(), 12u);
    EXPECT_THROW(t.At(3, 0), host::HostError);
    EXPECT_THROW(t.Row(2), host::HostError);
    EXPECT_THROW(host::RenderTarget(-1, 4), host::HostError);
}

TEST(PngCodec, RoundTripsAndEncodesTheSameBytesEachTime) {
    host::RenderTarget t(7, 5);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            t.Row(y)[x] = {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 7,
                           static_cast<uint8_t>(x + y)};
        }
    }
    auto png = host::EncodePng(t);
    EXPECT_EQ(png, host::EncodePng(t));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    host::RenderTarget back = host::DecodePng(png);
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    EXPECT_TRUE(std::equal(t.Pixels().begin(), t.Pixels().end(), back.Pixels().begin()));

    png.resize(png.size() / 2);
    EXPECT_THROW(host::DecodePng(png), host::HostError);
    EXPECT_THROW(host::EncodePng(host::RenderTarget(0, 0)), host::HostError);
}

}  // namespace
}  // namespace hosttest
