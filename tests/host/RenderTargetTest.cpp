/*
 * Draws into small in-memory targets and checks the pixels, colour log, depths and PNG bytes that
 * come out. Most tests are tables: a case is applied to a newly made target, and the outcome is
 * turned into a short string or compared value by value. Filled reads the pixels themselves, while
 * WrittenSince asks the target's own colour log, so one shows what a fill did and the other what
 * the target remembers of it. The raster kernel level is set apart from any target, so the test
 * that changes it has to put it back.
 */
#include "host/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "host/HostError.h"
#include "host/PngCodec.h"
#include "host/RasterKernels.h"

namespace hosttest {
namespace {

constexpr host::Color32 kPureRed{255, 0, 0, 255};

// The filled area as "x y w h", or "-" when nothing changed.
std::string Filled(const host::RenderTarget& t) {
    // The box starts inside out: the first matching pixel sets all four edges, and x1 stays -1
    // when there is none.
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < t.Height(); ++y) {
        for (int32_t x = 0; x < t.Width(); ++x) {
            if (t.At(x, y) == kPureRed) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return "-";
    // Both edges are inside the box, hence the + 1: x0 = 2 and x1 = 5 give a width of 4. Holes in
    // the box do not show here.
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1 - x0 + 1) + " " +
           std::to_string(y1 - y0 + 1);
}

TEST(RenderTarget, FillRectClipsToTheTarget) {
    struct Case {
        host::RectInt rect;
        const char* filled;
    };
    // {-5, -5, 7, 8} covers x -5 to 1 and y -5 to 2, which leaves 2 by 3 pixels at the origin. {8,
    // 6, 100, 100} is cut to 10 - 8 = 2 by 8 - 6 = 2. Edges near INT32_MAX need sums wider than 32
    // bits, or a wrapped right edge would make the clip go wrong.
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
        // A new target for each case, so red left by one rectangle cannot count for the next.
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
        // Levels this machine cannot run are passed over, so how much the test covers depends on
        // the processor.
        if (!host::raster::KernelLevelAvailable(level)) continue;
        host::raster::SetKernelLevel(level);
        // Widths 1 to 40 leave every possible remainder after steps of 4, 8 or 16 pixels, which is
        // where a vector kernel's tail handling shows.
        for (int32_t w = 1; w <= 40; ++w) {
            host::RenderTarget t(48, 5);
            // The start moves through 0 to 8 so that rows begin at different alignments. The
            // furthest right edge is 4 + 40 = 44, inside the 48 columns, so clipping plays no
            // part.
            const int32_t x = w % 9;
            t.FillRect({x, 1, w, 3}, kPureRed);
            EXPECT_EQ(Filled(t), std::to_string(x) + " 1 " + std::to_string(w) + " 3")
                << "level " << static_cast<int>(level) << " width " << w;
            // The box alone would miss a gap in the middle; with exactly 3 * w red pixels it must
            // be solid.
            EXPECT_EQ(std::count(t.Pixels().begin(), t.Pixels().end(), kPureRed), 3 * w);
        }
    }
    // The level outlives the targets, so without this later tests would run at the last level
    // tried.
    host::raster::SetKernelLevel(KernelLevel::Auto);
}

TEST(RenderTarget, LayoutIsRowMajorTopRowFirstRgbaBytes) {
    host::RenderTarget t(3, 2);
    t.Clear({1, 2, 3, 4});
    // One pixel in the last column of the last row, so its bytes must be the last four of the
    // buffer.
    t.FillRect({2, 1, 1, 1}, {9, 8, 7, 6});
    const auto* bytes = reinterpret_cast<const uint8_t*>(t.Pixels().data());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    // (1 * 3 + 2) * 4 = 20 in a buffer of 24 bytes; the rows follow each other without padding, as
    // the stride of 3 * 4 = 12 also says.
    size_t last = (1 * 3 + 2) * 4;  // (x 2, y 1)
    EXPECT_EQ(bytes[last], 9);
    EXPECT_EQ(bytes[last + 3], 6);
    EXPECT_EQ(t.Stride(), 12u);
    // Width and height themselves are the first indices out of range, and they throw rather than
    // read past the row.
    EXPECT_THROW(t.At(3, 0), host::HostError);
    EXPECT_THROW(t.Row(2), host::HostError);
    EXPECT_THROW(host::RenderTarget(-1, 4), host::HostError);
}

// The rectangles a target's colour log gives since a mark, as "x y w h" each, newest first.
std::string WrittenSince(const host::RenderTarget& t, const host::RenderTarget::ColourStamp& since) {
    std::vector<host::RectInt> rects;
    // A false return means the log cannot tell, which a caller must keep apart from an empty list,
    // meaning that nothing was written.
    if (!t.ColourWrittenSince(since, rects)) return "unknown";
    std::string out;
    for (const host::RectInt& r : rects)
        out += (out.empty() ? "" : ", ") + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
               std::to_string(r.width) + " " + std::to_string(r.height);
    return out;
}

TEST(RenderTarget, TheColourLogTellsWhereColourWasWrittenSinceAMark) {
    using Writes = void (*)(host::RenderTarget&);
    struct Case {
        const char* name;
        Writes writes;
        const char* since;
    };
    const Case cases[] = {
        {"nothing", [](host::RenderTarget&) {}, ""},
        {"two rectangles apart, clipped",
         [](host::RenderTarget& t) {
             // The log holds the clipped area: x -4 to 5 becomes 0 to 5, so 6 wide. The next one
             // keeps 64 - 50 = 14 by 48 - 40 = 8.
             t.FillRect({-4, 2, 10, 3}, kPureRed);
             t.FillRect({50, 40, 30, 30}, kPureRed);
         },
         "50 40 14 8, 0 2 6 3"},
        {"a label's rows, as one",
         [](host::RenderTarget& t) {
             // Asking for a writable row counts as writing its full width, though nothing is
             // stored here. Four neighbouring rows join into a single rectangle.
             for (int32_t y = 10; y < 14; ++y)
                 t.Row(y);
         },
         "0 10 64 4"},
        {"the whole picture", [](host::RenderTarget& t) { t.Pixels(); }, "0 0 64 48"},
        {"a clear", [](host::RenderTarget& t) { t.Clear(kPureRed); }, "0 0 64 48"},
        {"more rectangles than it keeps",
         [](host::RenderTarget& t) {
             // 40 single pixels, each in a column of its own, are too scattered for the log to
             // hold, so it gives up instead of reporting only some of them.
             for (int32_t i = 0; i < 40; ++i)
                 t.FillRect({i * 13 % 60, i * 7 % 45, 1, 1}, kPureRed);
         },
         "unknown"},
    };
    for (const Case& c : cases) {
        host::RenderTarget t(64, 48);
        // Tracking has to be on before the mark is taken; the early mark further down shows what
        // happens otherwise.
        t.TrackColour();
        t.FillRect({0, 0, 64, 48}, kPureRed);  // before the mark: left out
        const auto mark = t.ColourMark();
        c.writes(t);
        EXPECT_EQ(WrittenSince(t, mark), c.since) << c.name;
    }
    // Untracked then, another target, a copy: not known.
    host::RenderTarget t(64, 48);
    // Taken while nothing is logged, so turning tracking on later cannot make this mark
    // answerable.
    const auto early = t.ColourMark();
    t.FillRect({1, 1, 2, 2}, kPureRed);
    t.TrackColour();
    EXPECT_EQ(WrittenSince(t, early), "unknown");
    const auto mark = t.ColourMark();
    // A mark belongs to the target that gave it. The copy has the same pixels but must not answer
    // for it.
    const host::RenderTarget copy = t;
    EXPECT_EQ(WrittenSince(copy, mark), "unknown");
    EXPECT_EQ(WrittenSince(host::RenderTarget(64, 48), mark), "unknown");
    // A write after a mark is never merged into one before it.
    t.FillRect({0, 0, 20, 20}, kPureRed);
    // The next fill lies wholly inside the 20 by 20 one. Were it absorbed by that older entry,
    // this mark would miss the write or get too large an area.
    const auto inside = t.ColourMark();
    t.FillRect({2, 2, 3, 3}, kPureRed);
    EXPECT_EQ(WrittenSince(t, inside), "2 2 3 3");
    EXPECT_EQ(WrittenSince(t, mark), "2 2 3 3, 0 0 20 20");
}

// Between two clears, each case leaves the depth tiles in a different state; the second clear has
// to win over all of them.
TEST(RenderTarget, ADepthClearSetsEveryDepthHoweverTheTilesStood) {
    using Before = void (*)(host::RenderTarget&);
    struct Case {
        const char* name;
        Before before;
    };
    const Case cases[] = {
        {"cleared to the same", [](host::RenderTarget&) {}},
        {"tiles set to another depth", [](host::RenderTarget& t) { t.SetDepthTiles(8, 8, 16, 8, 0.25f); }},
        {"tiles set to the same depth", [](host::RenderTarget& t) { t.SetDepthTiles(8, 8, 16, 8, 0.5f); }},
        {"tiles filled in and written",
         [](host::RenderTarget& t) {
             // The block is filled in first, then one value is changed by hand, so the tile no
             // longer holds a single depth.
             t.MaterializeDepth(0, 0, 8, 8);
             t.Depth()[3] = 0.125f;
         }},
        {"a tile taken to be written", [](host::RenderTarget& t) { t.TakeLazyDepthTile(1, 1); }},
        {"resized", [](host::RenderTarget& t) { t.Resize(40, 24); }},
    };
    for (const Case& c : cases) {
        // 0.5 repeats the first clear and 0.75 changes it. The repeat matters most: a clear that
        // skips work because the value is unchanged would leave the 0.25 or 0.125 behind.
        for (float clear : {0.5f, 0.75f}) {
            host::RenderTarget t(40, 24, {true, false});
            t.ClearDepth(0.5f);
            c.before(t);
            t.ClearDepth(clear);
            for (int32_t y = 0; y < t.Height(); ++y)
                for (int32_t x = 0; x < t.Width(); ++x)
                    ASSERT_EQ(t.DepthAt(x, y), clear) << c.name << " " << x << "," << y;
            // The summary kept beside the tiles must follow the clear too, not just the depths
            // read one by one.
            EXPECT_EQ(t.RasterTiles().depthLowAll, clear) << c.name;
        }
    }
}

TEST(PngCodec, RoundTripsAndEncodesTheSameBytesEachTime) {
    host::RenderTarget t(7, 5);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x) {
            // The largest values are 6 * 30 = 180 and 4 * 50 = 200, so nothing wraps in a byte.
            // Alpha runs from 0 to 10, which shows that colour under nearly transparent pixels is
            // kept as it is.
            t.Row(y)[x] = {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 7,
                           static_cast<uint8_t>(x + y)};
        }
    }
    auto png = host::EncodePng(t);
    EXPECT_EQ(png, host::EncodePng(t));
    // A PNG opens with an 8-byte signature whose second byte is 'P'; the size is asserted first so
    // that the index is valid.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    host::RenderTarget back = host::DecodePng(png);
    // The sizes must stop the test when they differ, since std::equal below reads as many pixels
    // from back as t has.
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    EXPECT_TRUE(std::equal(t.Pixels().begin(), t.Pixels().end(), back.Pixels().begin()));

    // Half a file still has a valid start, so the error has to come from the data that is cut off.
    png.resize(png.size() / 2);
    EXPECT_THROW(host::DecodePng(png), host::HostError);
    // PNG does not allow a width or height of zero, so an empty target is refused rather than
    // encoded.
    EXPECT_THROW(host::EncodePng(host::RenderTarget(0, 0)), host::HostError);
}

}  // namespace
}  // namespace hosttest
