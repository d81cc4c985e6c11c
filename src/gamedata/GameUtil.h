#pragma once
// The game's small maths: the one random stream of the simulation, range conversions, ratings,
// weighted choices, directions, a sine table, clamps, hit tests, a fixed-point matrix, and the
// frame-stepped motion curves and spread-out random positions of effects and spectators.
//
// Everything is static except `Bezier`. All random decisions of the simulation draw from
// `Random` in call order; drawing code never calls it, so a seeded run repeats.

#include <array>
#include <cstdint>
#include <vector>

#include "core/JRandom.h"
#include "core/Vector3D.h"

namespace tfw {
class Image;
}
namespace tfw::ui {
class Graphics;
}

namespace game {

class GameUtil {
  public:
    using Vector3D = tfw::m3d4::util3d::Vector3D;

    static constexpr int32_t DIRECT_UP = 0;
    static constexpr int32_t DIRECT_RIGHT = 1;
    static constexpr int32_t DIRECT_DOWN = 2;
    static constexpr int32_t DIRECT_LEFT = 3;
    static constexpr int32_t FX32_ONE = 4096;
    static constexpr int32_t RANDPOS_BLOCKW = 14;
    static constexpr int32_t RANDPOS_BLOCKH = 4;
    static constexpr int32_t RANDVALUE_INIT = 100;
    static constexpr float RVR1 = 0.8f;
    static constexpr float RVR2 = 0.2f;
    static constexpr float RVR3 = 0.05f;

    /// (dx, dy) per direction: up (0, 1), right (1, 0), down (0, -1), left (-1, 0).
    static constexpr std::array<std::array<int32_t, 2>, 4> DIRECT{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    /// The 3 x 3 block of offsets, row by row from the top.
    static constexpr std::array<std::array<int32_t, 2>, 9> DIRECT_RECT{
        {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    /// Weight factors over the block of DIRECT_RECT: corners, sides, the cell itself.
    static constexpr std::array<float, 9> RANDVALUE_RATE{RVR1, RVR2, RVR1, RVR2, RVR3,
                                                         RVR2, RVR1, RVR2, RVR1};
    /// The corners of the spectator area in screen units.
    static constexpr std::array<std::array<int32_t, 2>, 2> RANDPOS{{{24, 138}, {216, 152}}};

    /// Fills the sine table (done while the boot screen creates its shared objects).
    GameUtil();

    // --- The random stream -------------------------------------------------------------

    /// An int in 0 .. n - 1 from the shared stream. ArgumentOutOfRangeException for n < 1
    /// (nothing is drawn then).
    static int32_t Random(int32_t n);
    /// Seeds the stream: for the command line at start-up and for tests. Without it the
    /// stream is seeded from the project clock at its first use.
    static void SetSeed(int64_t seed);
    /// The stream itself; tests copy it to restore it afterwards.
    static tfw::JRandom& GetRandom();
    /// How many numbers the stream has given since the program started (wraps); tests use it
    /// to prove that a path draws nothing.
    static uint64_t RandomCount();

    /// Marks a painting pass for as long as it lives (nests). Painting must not draw from the
    /// stream, or a run with drawing would differ from one without; draws made inside are
    /// still served but counted, for tests and the debug overlay to report.
    class DrawingScope {
      public:
        DrawingScope();
        ~DrawingScope();
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;
    };
    /// Numbers drawn inside a DrawingScope since the program started.
    static uint64_t DrawsWhileDrawing();

    // --- Conversions and ratings --------------------------------------------------------

    /// x carried from c1min .. c1max to c2min .. c2max; with `clamp`, x outside the range
    /// gives the nearer end (the range may fall).
    static int32_t RateConvert(int32_t x, int32_t c1min, int32_t c1max, int32_t c2min, int32_t c2max,
                               bool clamp);
    static int64_t RateConvert(int64_t x, int64_t c1min, int64_t c1max, int64_t c2min, int64_t c2max,
                               bool clamp);
    static float RateConvert(float x, float c1min, float c1max, float c2min, float c2max, bool clamp);
    /// The input range cut into equal areas, one per output value.
    static int32_t RateConvertArea(int32_t x, int32_t c1min, int32_t c1max, int32_t c2min, int32_t c2max,
                                   bool clamp);
    /// A counter running from c2min to c2max over the frames c1min .. c1max.
    static int32_t RateConvert_countAnime(int32_t x, int32_t c1min, int32_t c1max, int32_t c2min,
                                          int32_t c2max, bool clamp);
    /// A parameter value as a rating 0 .. 1000: the first 256 units give 700 of it.
    static int32_t ConvertGameEva(int32_t value);
    /// value plus a random amount in rand_min .. rand_max, then held to ret_min .. ret_max.
    static int32_t AddRand(int32_t value, int32_t rand_min, int32_t rand_max, int32_t ret_min,
                           int32_t ret_max);
    static float RateChA(float a2, float b2, float x);
    static float RateChB(float a2, float b2, float x);

    // --- Weighted choices ---------------------------------------------------------------

    /// `ary` holds rising thresholds; the first index whose threshold is above the draw.
    /// 0 without a draw when the array is empty or its last threshold is below 1.
    static int32_t GetAryRateIndex(const std::vector<int32_t>& ary);
    /// An index drawn with probability proportional to its weight; 0 without a draw when the
    /// weights sum to 0 or less.
    static int32_t GetAryRateIndex2(const std::vector<int32_t>& weights);

    // --- Angles, clamps, vectors --------------------------------------------------------

    /// Sine and cosine of whole degrees from the table.
    static float Sin(int32_t degrees);
    static float Cos(int32_t degrees);
    /// x to the power y in 32-bit ints (wrapping); 1 when y < 1.
    int32_t Pow(int32_t x, int32_t y) const;
    /// The smaller of val and max, then raised to min (min wins when min > max).
    static int32_t Clamp(int32_t val, int32_t min, int32_t max);
    static int64_t Clamp(int64_t val, int64_t min, int64_t max);
    static int32_t ClampMin(int32_t val, int32_t min);
    static int64_t ClampMin(int64_t val, int64_t min);
    static int32_t ClampMax(int32_t val, int32_t max);
    static int64_t ClampMax(int64_t val, int64_t max);
    /// Squared distance in the x-z plane.
    static float Abs(const Vector3D& a, const Vector3D& b);
    static float Dot(const Vector3D& a, const Vector3D& b);
    static float Cross(const Vector3D& a, const Vector3D& b);

    // --- Hit tests ----------------------------------------------------------------------

    /// Rectangles overlap, edges included; with directUp a rectangle spans y - h .. y.
    static bool ChRectHitRect(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                              int32_t w2, int32_t h2, bool directUp);
    /// The rectangle overlaps any (x, y, w, h) of the list.
    static bool ChRectHitRect(int32_t x1, int32_t y1, int32_t w1, int32_t h1,
                              const std::vector<std::array<int32_t, 4>>& rects, bool directUp);
    static bool ChRectHitRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                              float h2, bool directUp);
    /// The span p1 .. p2 lies inside the rectangle (y growing upward).
    static bool ChRectHitParallel(int32_t leftTopX, int32_t leftTopY, int32_t w, int32_t h, int32_t p1X,
                                  int32_t p1Y, int32_t p2X, int32_t p2Y);
    /// target.z lies within h / 2 of the line p1 .. p2 at target.x (x-z plane).
    static bool ChOnLine(const Vector3D& p1, const Vector3D& p2, float h, const Vector3D& target);
    /// (x, y) points: target lies within h / 2 of the segment p1 .. p2.
    static bool ChOnLine(const std::array<int32_t, 2>& p1, const std::array<int32_t, 2>& p2, int32_t h,
                         const std::array<int32_t, 2>& target);

    // --- Fixed-point matrix (20.12) -----------------------------------------------------

    static void InitMtx();
    static void ScaleMtx(int32_t x, int32_t y);
    static void TransMtx(int32_t x, int32_t y);
    /// Rows (a, b, tx) and (c, d, ty).
    static const std::array<int32_t, 6>& GetMtx();
    /// Sets up the matrix for a scaled image; draws nothing.
    static void MyDrawImage(tfw::ui::Graphics* g, const tfw::Image* img, int32_t x, int32_t y,
                            int32_t scaleX, int32_t scaleY);
    /// The position of a key bit among up, down, left, right, select (0 .. 4), else -1.
    static int32_t ConvertKeyToGameKey(int32_t key);

    // --- Motion curves ------------------------------------------------------------------

    static float SetVStop(float dis, int32_t t);
    static float SetAStop(float dis, int32_t t);
    static float SetVReturn(float dis, int32_t t);
    static float SetAReturn(float dis, int32_t t);
    static float SetVVelocity(float dis, int32_t t);
    static float SetAVelocity(float dis, int32_t t);
    static float SetAMSet(float dis, int32_t t1, int32_t t2);
    static float SetVdecreV(float decre_rate, float DIS, int32_t TIME);
    static float SetAdecreV(float decre_rate, float DIS, int32_t TIME);
    static float SetV(float a, float DIS, int32_t TIME);
    static float GetA_fixV0DIS(float startV, float DIS, int32_t TIME);
    /// Position at frame `time` of a move out and back in TIME frames.
    static float Convert_return(float time, int32_t TIME, float DIS);
    /// TIME positions of a move of DIS that slows to a stop.
    static std::vector<float> SetMoveData1(float DIS, int32_t TIME);
    /// TIME (x, y) pairs of a stop move; `older` false stores them last frame first.
    static std::vector<float> SetMoveData2(float DISX, float DISY, int32_t TIME, bool older = true);
    /// Height at frame nowCnt of a hop of height DIS over about TIME frames, never below 0.
    static float GetParabolaValue(float DIS, int32_t TIME, int32_t nowCnt);
    /// The same curve, going negative after the hop.
    static float GetParabolaPos(float DIS, int32_t TIME, int32_t cnt);
    /// The point at t / 4096 of the quadratic curve through three control points, written
    /// into `result` (or a new pair when it is null) and returned.
    std::array<int32_t, 2> Bezier(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                                  int32_t t, std::array<int32_t, 2>* result = nullptr) const;

    // --- Spread-out random positions ----------------------------------------------------

    /// Every cell of the position grid back to weight 100.
    static void InitRandPos();
    /// A random position in the RANDPOS area, away from earlier ones. The result is shared:
    /// the next call overwrites it.
    static const std::array<int32_t, 2>& GetRandPos();
    /// The grid weights, [row][column].
    static const std::array<std::array<int32_t, RANDPOS_BLOCKW>, RANDPOS_BLOCKH>& GetRandPosWeights();

  private:
    static float ParabolaRaw(float DIS, int32_t TIME, int32_t n);
};

}  // namespace game
