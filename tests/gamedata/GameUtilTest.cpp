/*
 * Checks the shared arithmetic of the game: random draws, range conversion, sine and cosine, hit
 * tests, movement tables, curves and scattered positions. Most expectations are exact numbers, so
 * a change in rounding or in the handling of range ends shows up at once. The random stream, the
 * position grid and the matrix are class-wide state, which is why the fixture seeds or resets them
 * around the tests. Random results are checked by range, by repetition from the same seed, or by
 * frequency over many draws.
 */
#include "gamedata/GameUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/Exception.h"

namespace game {
namespace {

// Seeds the shared stream for the test and puts the old one back afterwards.
class GameUtilTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The stream must be copied before it is seeded, or its earlier state would be lost.
        saved_ = GameUtil::GetRandom();
        GameUtil::SetSeed(12345);
        GameUtil::InitRandPos();
    }
    void TearDown() override {
        // GetRandom returns a reference, so this assignment replaces the shared stream itself.
        GameUtil::GetRandom() = saved_;
        GameUtil::InitRandPos();
        GameUtil::InitMtx();
    }
    tfw::JRandom saved_;
    // Needed for Pow and Bezier, which are called on an object here.
    GameUtil util_;
};

TEST_F(GameUtilTest, RandomStaysInRangeAndRejectsEmptyRanges) {
    for (int i = 0; i < 200; ++i) EXPECT_EQ(GameUtil::Random(1), 0);
    for (int i = 0; i < 2000; ++i) {
        int32_t r = GameUtil::Random(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
    // The argument is checked before the stream moves: a refused call must not count as a draw, or
    // later results would shift.
    uint64_t before = GameUtil::RandomCount();
    EXPECT_THROW(GameUtil::Random(0), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(GameUtil::Random(-5), tfw::ArgumentOutOfRangeException);
    EXPECT_EQ(GameUtil::RandomCount(), before);
}

TEST_F(GameUtilTest, SeededStreamRepeats) {
    std::vector<int32_t> a, b;
    GameUtil::SetSeed(99);
    for (int i = 0; i < 20; ++i) a.push_back(GameUtil::Random(1000));
    GameUtil::SetSeed(99);
    for (int i = 0; i < 20; ++i) b.push_back(GameUtil::Random(1000));
    EXPECT_EQ(a, b);
    GameUtil::SetSeed(100);
    std::vector<int32_t> c;
    for (int i = 0; i < 20; ++i) c.push_back(GameUtil::Random(1000));
    EXPECT_NE(a, c);
}

TEST_F(GameUtilTest, DrawsInsideAPaintingPassAreCounted) {
    uint64_t before = GameUtil::DrawsWhileDrawing();
    GameUtil::Random(10);
    EXPECT_EQ(GameUtil::DrawsWhileDrawing(), before);
    {
        // Two scopes are open but the one draw counts once, and after both have closed draws are
        // no longer counted.
        GameUtil::DrawingScope paint;
        GameUtil::DrawingScope nested;
        GameUtil::Random(10);
    }
    EXPECT_EQ(GameUtil::DrawsWhileDrawing(), before + 1);
    GameUtil::Random(10);
    EXPECT_EQ(GameUtil::DrawsWhileDrawing(), before + 1);
}

TEST_F(GameUtilTest, RateConvertCases) {
    struct Case {
        int32_t x, c1min, c1max, c2min, c2max;
        bool clamp;
        int32_t want;
    };
    // The result is c2min plus the share of the way through the first range. A reversed first
    // range works: 8 in 10..0 is 2 / 10 of the way, giving 20. A first range without width gives
    // c2min, which avoids a division by zero. Fractions are cut toward zero, so 10 / 3 is 3 and
    // -10 / 3 is -3. Without the clamp, values continue past the ends.
    const Case cases[] = {
        {5, 0, 10, 0, 100, true, 50},    {-3, 0, 10, 0, 100, true, 0},    {20, 0, 10, 0, 100, true, 100},
        {20, 0, 10, 0, 100, false, 200}, {-3, 0, 10, 0, 100, false, -30}, {7, 4, 4, 11, 99, true, 11},
        {7, 4, 4, 11, 99, false, 11},    {8, 10, 0, 0, 100, true, 20},    {12, 10, 0, 0, 100, true, 0},
        {-1, 10, 0, 0, 100, true, 100},  {5, 0, 10, 100, 0, true, 50},    {3, 0, 10, 0, 100, true, 30},
        {1, 0, 3, 0, 10, true, 3},       {-1, 0, 3, 0, 10, false, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtil::RateConvert(c.x, c.c1min, c.c1max, c.c2min, c.c2max, c.clamp), c.want)
            << c.x << " " << c.c1min << ".." << c.c1max << " -> " << c.c2min << ".." << c.c2max;
        // The 64-bit overload has to agree with the 32-bit one on every case.
        EXPECT_EQ(GameUtil::RateConvert(int64_t{c.x}, int64_t{c.c1min}, int64_t{c.c1max}, int64_t{c.c2min},
                                        int64_t{c.c2max}, c.clamp),
                  c.want);
    }
    // The float overload keeps the fraction that the whole-number ones drop.
    EXPECT_FLOAT_EQ(GameUtil::RateConvert(1.0f, 0.0f, 3.0f, 0.0f, 10.0f, true), 10.0f / 3.0f);
    // Values far outside the game's ranges wrap instead of overflowing.
    EXPECT_NO_THROW(GameUtil::RateConvert(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, false));
}

TEST_F(GameUtilTest, RateConvertAreaAndCountAnime) {
    // 0..9 onto 0..4: two inputs per output.
    const int32_t area[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    // Each output gets an equal share of the inputs, and the input end 10 is exclusive: 3 * 5 / 10
    // = 1. Plain RateConvert would reach 4 only at the very end of the range.
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(GameUtil::RateConvertArea(x, 0, 10, 0, 4, true), area[x]) << x;
    EXPECT_EQ(GameUtil::RateConvertArea(10, 0, 10, 0, 4, true), 4);
    EXPECT_EQ(GameUtil::RateConvertArea(3, 2, 2, 7, 9, true), 7);
    // A counter from 0 to 10 over frames 0..100 starts at 1 and ends at 10 by frame 27.
    EXPECT_EQ(GameUtil::RateConvert_countAnime(0, 0, 100, 0, 10, true), 1);
    // The counter is done well before frame 100 and then holds its end value.
    EXPECT_EQ(GameUtil::RateConvert_countAnime(27, 0, 100, 0, 10, true), 10);
    EXPECT_EQ(GameUtil::RateConvert_countAnime(50, 0, 100, 0, 10, true), 10);
    // With an end value of 1 the counter still shows 0 at frame 5, while the longer one starts at
    // 1.
    EXPECT_EQ(GameUtil::RateConvert_countAnime(5, 0, 100, 0, 1, true), 0);
}

TEST_F(GameUtilTest, ConvertGameEvaCases) {
    // The curve has two straight parts: 0..256 goes to 0..700, then 256..1000 goes to 700..1000.
    // So 100 gives 100 * 700 / 256 = 273, and 500 gives 700 + 244 * 300 / 744 = 798. Values
    // outside 0 to 1000 take the nearer end.
    const std::pair<int32_t, int32_t> cases[] = {{-1, 0},     {0, 0},      {100, 273},  {255, 697},
                                                 {256, 700},  {500, 798},  {1000, 1000}, {1001, 1000},
                                                 {5000, 1000}, {INT32_MIN, 0}};
    for (auto [p, want] : cases) EXPECT_EQ(GameUtil::ConvertGameEva(p), want) << p;
}

TEST_F(GameUtilTest, WeightedChoice) {
    // GetAryRateIndex2 takes weights, GetAryRateIndex rising thresholds. When there is nothing to
    // choose from, as with the total of -2 in {-4, 2}, both answer 0 without using up a random
    // number.
    uint64_t before = GameUtil::RandomCount();
    EXPECT_EQ(GameUtil::GetAryRateIndex2({0, 0, 0}), 0);
    EXPECT_EQ(GameUtil::GetAryRateIndex2({}), 0);
    EXPECT_EQ(GameUtil::GetAryRateIndex2({-4, 2}), 0);
    EXPECT_EQ(GameUtil::GetAryRateIndex({}), 0);
    EXPECT_EQ(GameUtil::GetAryRateIndex({0, 0}), 0);
    EXPECT_EQ(GameUtil::RandomCount(), before) << "an empty pool must not draw";
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GameUtil::GetAryRateIndex2({0, 5, 0}), 1);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[GameUtil::GetAryRateIndex2({1, 0, 3})];
    EXPECT_EQ(seen.count(1), 0u);
    // With weights 1 and 3 about 1000 and 3000 of the 4000 draws are expected; asking only for
    // more than double leaves room for chance.
    EXPECT_GT(seen[2], seen[0] * 2);
    // Rising thresholds 10, 20, 100: index 2 most of the time, never past the end.
    for (int i = 0; i < 200; ++i) {
        int32_t idx = GameUtil::GetAryRateIndex({10, 20, 100});
        EXPECT_GE(idx, 0);
        EXPECT_LE(idx, 2);
    }
    for (int i = 0; i < 100; ++i) {
        // 10 plus an offset from -2 to 2 could be 8 or 12; the last two arguments hold it within 9
        // to 11.
        int32_t v = GameUtil::AddRand(10, -2, 2, 9, 11);
        EXPECT_GE(v, 9);
        EXPECT_LE(v, 11);
    }
}

TEST_F(GameUtilTest, SineAndCosineTable) {
    // Angles are whole degrees and wrap in both directions: 450 counts as 90 and -90 as 270.
    const std::pair<int32_t, float> sines[] = {{0, 0},   {30, 0.5f}, {90, 1},    {150, 0.5f}, {180, 0},
                                               {210, -0.5f}, {270, -1}, {330, -0.5f}, {360, 0},   {-90, -1},
                                               {450, 1},  {-720, 0}};
    for (auto [a, want] : sines) EXPECT_NEAR(GameUtil::Sin(a), want, 1e-6f) << a;
    const std::pair<int32_t, float> cosines[] = {{0, 1},    {60, 0.5f}, {90, 0}, {120, -0.5f}, {180, -1},
                                                 {240, -0.5f}, {270, 0}, {300, 0.5f}, {-90, 0}};
    for (auto [a, want] : cosines) EXPECT_NEAR(GameUtil::Cos(a), want, 1e-6f) << a;
    EXPECT_EQ(GameUtil::Cos(-90), GameUtil::Cos(270));
    // An exact comparison: the entry has to be computed in double and only then cut to float.
    EXPECT_EQ(GameUtil::Sin(45), static_cast<float>(std::sin(45 * M_PI / 180.0)));
}

TEST_F(GameUtilTest, SmallHelpers) {
    EXPECT_EQ(util_.Pow(3, 4), 81);
    EXPECT_EQ(util_.Pow(5, 0), 1);
    // A negative exponent gives 1, like an exponent of 0.
    EXPECT_EQ(util_.Pow(5, -2), 1);
    // When the limits are crossed, the lower one wins.
    EXPECT_EQ(GameUtil::Clamp(5, 10, 3), 10);
    EXPECT_EQ(GameUtil::Clamp(int64_t{-5}, int64_t{0}, int64_t{3}), 0);
    EXPECT_EQ(GameUtil::ClampMin(2, 4), 4);
    EXPECT_EQ(GameUtil::ClampMax(int64_t{9}, int64_t{4}), 4);
    GameUtil::Vector3D a(1, 5, 2), b(4, -1, 6);
    // These three work on x and z and ignore y. Abs is the squared distance, 3 * 3 + 4 * 4 = 25,
    // with no root taken. Dot is 1 * 4 + 2 * 6 = 16, and Cross is 1 * 6 - 2 * 4 = -2.
    EXPECT_EQ(GameUtil::Abs(a, b), 25.0f);
    EXPECT_EQ(GameUtil::Dot(a, b), 16.0f);
    EXPECT_EQ(GameUtil::Cross(a, b), -2.0f);
    EXPECT_EQ(GameUtil::ConvertKeyToGameKey(262144), 3);
    EXPECT_EQ(GameUtil::ConvertKeyToGameKey(131072), 0);
    EXPECT_EQ(GameUtil::ConvertKeyToGameKey(1048576), 4);
    // The whole value is compared, not single bits, so two known keys together give -1, as does no
    // key.
    EXPECT_EQ(GameUtil::ConvertKeyToGameKey(131072 | 262144), -1);
    EXPECT_EQ(GameUtil::ConvertKeyToGameKey(0), -1);
    EXPECT_EQ(GameUtil::RateChA(1, 3, 8), 2.0f);
    // Two zero parts give 0 instead of dividing by their sum.
    EXPECT_EQ(GameUtil::RateChB(0, 0, 8), 0.0f);
}

TEST_F(GameUtilTest, HitTests) {
    // Touching edges count as a hit in both vertical senses.
    EXPECT_TRUE(GameUtil::ChRectHitRect(0, 0, 10, 10, 10, 10, 5, 5, false));
    EXPECT_FALSE(GameUtil::ChRectHitRect(0, 0, 10, 10, 11, 0, 5, 5, false));
    // With true a rectangle reaches from y - height up to y: the first covers 0 to 10 and the
    // second -5 to 0, so they touch at 0. With false it reaches from y to y + height.
    EXPECT_TRUE(GameUtil::ChRectHitRect(0, 10, 10, 10, 5, 0, 5, 5, true));
    EXPECT_FALSE(GameUtil::ChRectHitRect(0, 10, 10, 10, 5, 25, 5, 5, true));
    EXPECT_TRUE(GameUtil::ChRectHitRect(0.f, 0.f, 1.f, 1.f, 0.5f, 0.5f, 1.f, 1.f, false));
    // One hit in the list is enough; the second entry lies inside the rectangle.
    EXPECT_TRUE(GameUtil::ChRectHitRect(0, 0, 10, 10, {{50, 50, 1, 1}, {3, 3, 1, 1}}, false));
    EXPECT_FALSE(GameUtil::ChRectHitRect(0, 0, 10, 10, {{50, 50, 1, 1}}, false));
    EXPECT_TRUE(GameUtil::ChRectHitParallel(0, 10, 10, 10, 2, 5, 8, 5));
    // Only the second x differs from the case above: 12 lies beyond the right edge at 10.
    EXPECT_FALSE(GameUtil::ChRectHitParallel(0, 10, 10, 10, 2, 5, 12, 5));
    using V = GameUtil::Vector3D;
    EXPECT_FALSE(GameUtil::ChOnLine(V(1, 0, 0), V(1, 0, 5), 2, V(1, 0, 1)));
    // The width counts half to each side and is measured along z, not at a right angle: the line
    // is at z = 5 when x = 5, so 5.9 is within 1 of it and 6.1 is not.
    EXPECT_TRUE(GameUtil::ChOnLine(V(0, 0, 0), V(10, 0, 10), 2, V(5, 0, 5.9f)));
    EXPECT_FALSE(GameUtil::ChOnLine(V(0, 0, 0), V(10, 0, 10), 2, V(5, 0, 6.1f)));
    EXPECT_TRUE(GameUtil::ChOnLine({0, 0}, {0, 10}, 4, {2, 12}));
    EXPECT_FALSE(GameUtil::ChOnLine({0, 0}, {0, 10}, 4, {3, 5}));
    EXPECT_TRUE(GameUtil::ChOnLine({0, 0}, {10, 0}, 4, {5, 1}));
    EXPECT_FALSE(GameUtil::ChOnLine({0, 0}, {10, 0}, 4, {5, 2}));
    // The point is on the extension of the line, but too far past its end.
    EXPECT_FALSE(GameUtil::ChOnLine({0, 0}, {10, 10}, 4, {20, 20}));
}

TEST_F(GameUtilTest, FixedPointMatrix) {
    GameUtil::InitMtx();
    GameUtil::ScaleMtx(2048, 8192);
    GameUtil::TransMtx(7, -3);
    // The scale factors land on the diagonal, the shift in the third and sixth places. The shift
    // is stored as given, not multiplied by the scale set before it.
    EXPECT_EQ(GameUtil::GetMtx(), (std::array<int32_t, 6>{2048, 0, 7, 0, 8192, -3}));
    GameUtil::MyDrawImage(nullptr, nullptr, 1, 1, 4096, 4096);  // no image: untouched
    EXPECT_EQ(GameUtil::GetMtx()[2], 7);
}

TEST_F(GameUtilTest, StopMoveTables) {
    // The steps shrink evenly to 0 and add up to the distance: 6, 4, 2, 0 make 12, and 4, 3, 2, 1,
    // 0 make 10. The first step is twice the distance divided by the frames. With a single frame
    // there is no move, and with none the table is empty.
    EXPECT_EQ(GameUtil::SetMoveData1(12, 4), (std::vector<float>{6, 10, 12, 12}));
    EXPECT_EQ(GameUtil::SetMoveData1(10, 5), (std::vector<float>{4, 7, 9, 10, 10}));
    EXPECT_EQ(GameUtil::SetMoveData1(10, 1), (std::vector<float>{0}));
    EXPECT_TRUE(GameUtil::SetMoveData1(10, 0).empty());
    std::vector<float> fwd = GameUtil::SetMoveData2(12, 6, 4, true);
    std::vector<float> back = GameUtil::SetMoveData2(12, 6, 4, false);
    // The table holds pairs, the two distances in turn for each frame. With false the pairs come
    // in reverse order, but each pair stays intact.
    EXPECT_EQ(fwd, (std::vector<float>{6, 3, 10, 5, 12, 6, 12, 6}));
    ASSERT_EQ(back.size(), fwd.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i * 2], fwd[(3 - i) * 2]);
        EXPECT_EQ(back[i * 2 + 1], fwd[(3 - i) * 2 + 1]);
    }
    EXPECT_EQ(GameUtil::SetMoveData2(12, 6, 4), fwd);
}

TEST_F(GameUtilTest, VelocityFormulas) {
    EXPECT_EQ(GameUtil::SetVStop(7, 1), 0.0f);
    EXPECT_EQ(GameUtil::SetAStop(7, 1), 0.0f);
    EXPECT_EQ(GameUtil::SetAStop(7, 0), 0.0f);
    EXPECT_EQ(GameUtil::SetAMSet(7, 0, 5), 0.0f);
    EXPECT_FLOAT_EQ(GameUtil::SetAMSet(12, 2, 4), 1.0f);
    // A speed of 2 that loses 0.5 per frame is used up after 4 frames, half of the 8; the rest is
    // the way back.
    EXPECT_FLOAT_EQ(GameUtil::SetVReturn(10, 8), 2.0f);
    EXPECT_FLOAT_EQ(GameUtil::SetAReturn(10, 8), -0.5f);
    EXPECT_FLOAT_EQ(GameUtil::SetVVelocity(10, 4), 2.5f);
    EXPECT_EQ(GameUtil::SetAVelocity(10, 4), 0.0f);
    // A start velocity and acceleration that together cover the distance in the time.
    float a = GameUtil::GetA_fixV0DIS(1, 20, 4);
    float v = GameUtil::SetV(a, 20, 4);
    EXPECT_FLOAT_EQ(v, 1.0f);
    float vd = GameUtil::SetVdecreV(0.5f, 30, 4);
    float ad = GameUtil::SetAdecreV(0.5f, 30, 4);
    // vd is 60 / 5.5 = 10.909 and ad -1.364, so speed drops by half over the 4 frames. The
    // distance comes out right: 4 * 10.909 - (1 + 2 + 3 + 4) * 1.364 = 30.
    EXPECT_FLOAT_EQ(vd, 2 * 30 / (8 - 0.5f * 5));
    EXPECT_FLOAT_EQ(ad, -0.5f * vd / 4);
    // Out and back within 10 frames with the peak of 5 in the middle; times outside the span give
    // 0.
    const std::pair<float, float> ret[] = {{0, 0}, {5, 5}, {10, 0}, {11, 0}, {-1, 0}};
    for (auto [t, want] : ret) EXPECT_NEAR(GameUtil::Convert_return(t, 10, 5), want, 1e-5f) << t;
}

TEST_F(GameUtilTest, HopCurve) {
    // The hop is zero at frames 0 and 7, so its top falls between 3 and 4 and both show the full
    // height of 10.
    const float want[] = {0, 5, 8.3333333f, 10, 10, 8.3333333f, 5, 0, 0};
    for (int n = 0; n <= 8; ++n) EXPECT_NEAR(GameUtil::GetParabolaValue(10, 8, n), want[n], 1e-4f) << n;
    // GetParabolaPos runs on below the ground at frame 8, where GetParabolaValue stops at 0.
    EXPECT_NEAR(GameUtil::GetParabolaPos(10, 8, 8), -6.6666667f, 1e-4f);
    // Hops of 3 or 2 frames are too short for the curve and stay flat.
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(GameUtil::GetParabolaValue(10, 3, n), 0.0f);
        EXPECT_EQ(GameUtil::GetParabolaValue(10, 2, n), 0.0f);
    }
}

TEST_F(GameUtilTest, BezierPoints) {
    struct Case {
        int64_t x1, y1, x2, y2, x3, y3;
        int32_t t;
        std::array<int32_t, 2> want;
    };
    // t runs from 0 at the first point to 4096 at the last. Halfway the result is (first + 2 *
    // middle + last) / 4, so heights 0, 100, 0 give 50.
    const Case cases[] = {
        {10, 20, 500, 600, 30, 40, 0, {10, 20}},
        {10, 20, 500, 600, 30, 40, 4096, {30, 40}},
        {0, 0, 4096, 0, 8192, 0, 2048, {4096, 0}},
        {0, 0, 100, 100, 200, 0, 2048, {100, 50}},
        {0, 0, -100, -100, -200, 0, 2048, {-100, -50}},
    };
    for (const Case& c : cases) {
        // Filled with -1 to show that the passed array is really written; it must match the
        // returned value.
        std::array<int32_t, 2> into{-1, -1};
        EXPECT_EQ(util_.Bezier(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.t, &into), c.want) << c.t;
        EXPECT_EQ(into, c.want);
    }
}

TEST_F(GameUtilTest, RandomPositionsSpreadOut) {
    const auto& first = GameUtil::GetRandPos();
    // The numbers are copied at once, because GetRandPos hands out a reference.
    int32_t x = first[0], y = first[1];
    // Each draw lowers the weights around the chosen cell, so the next positions tend to fall
    // elsewhere.
    const auto& w = GameUtil::GetRandPosWeights();
    // Find the chosen cell: the only weight of 5.
    int found = 0, col = -1, row = -1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 14; ++c)
            if (w[r][c] == 5) {
                ++found;
                col = c;
                row = r;
            }
    // Without exactly one such cell, the neighbour checks below would have no centre.
    ASSERT_EQ(found, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 14; ++c) {
            int dc = std::abs(c - col), dr = std::abs(r - row);
            int want = 100;
            if (dc == 0 && dr == 0) want = 5;
            else if (dc <= 1 && dr <= 1) want = (dc + dr == 1) ? 20 : 80;
            EXPECT_EQ(w[r][c], want) << r << "," << c;
        }
    // The area of 192 by 14 is split into 14 columns and 4 rows, multiplying before dividing.
    // Column 13 starts at 24 + 2496 / 14 = 202, and its offset of 3 to 9 gives 205 to 211.
    int32_t cellX = 24 + 192 * col / 14, cellY = 138 + 14 * row / 4;
    EXPECT_GE(x, cellX + 3);
    EXPECT_LE(x, cellX + 9);
    EXPECT_GE(y, cellY);
    EXPECT_LE(y, cellY + 2);
    // Many draws stay inside the area; a worn-out grid falls back to the first cell.
    for (int i = 0; i < 400; ++i) {
        const auto& p = GameUtil::GetRandPos();
        EXPECT_GE(p[0], 27);
        EXPECT_LE(p[0], 211);
        EXPECT_GE(p[1], 138);
        EXPECT_LE(p[1], 150);
    }
}

TEST_F(GameUtilTest, RandomPositionCellsAreEquallyLikely) {
    // Over many fresh grids every cell of the 56 is chosen, column 13 lands in 205..211 and
    // row 3 in 148..150.
    std::map<std::pair<int, int>, int> seen;
    for (int i = 0; i < 3000; ++i) {
        // A fresh grid for each draw keeps all weights equal; otherwise earlier draws would push
        // the later ones away.
        GameUtil::InitRandPos();
        auto p = GameUtil::GetRandPos();
        int col = -1;
        // The cell is worked back from the position. This is unambiguous because the ranges do not
        // overlap: columns are at least 13 apart and a range covers 7 values.
        for (int c = 0; c < 14; ++c)
            if (p[0] >= 24 + 192 * c / 14 + 3 && p[0] <= 24 + 192 * c / 14 + 9) col = c;
        int row = -1;
        for (int r = 0; r < 4; ++r)
            if (p[1] >= 138 + 14 * r / 4 && p[1] <= 138 + 14 * r / 4 + 2) row = r;
        if (row == 3) {
            EXPECT_GE(p[1], 148);
            EXPECT_LE(p[1], 150);
        }
        ++seen[{col, row}];
        if (col == 13) {
            EXPECT_GE(p[0], 205);
            EXPECT_LE(p[0], 211);
        }
    }
    // A position outside all ranges would be stored under -1 and show up as an extra key.
    EXPECT_EQ(seen.size(), 56u);
    // 3000 draws over 56 cells make about 54 for each, so the limit of 20 leaves plenty of room
    // for chance.
    for (auto& [cell, n] : seen) EXPECT_GT(n, 20) << cell.first << "," << cell.second;
}

}  // namespace
}  // namespace game
