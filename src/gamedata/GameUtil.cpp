/*
 * Supplies the arithmetic the game shares: random draws, range mapping, weighted choices,
 * whole-degree trigonometry, hit tests and a small fixed-point matrix. Three pieces of state
 * outlive the calls: the random stream, the sine table and the matrix. AddRand and both weighted
 * choices draw through Random, so each call that draws moves the shared stream on and changes
 * later results. Integer mapping wraps in 32 bits at each step, and results depend on where that
 * happens.
 */
#include "gamedata/GameUtil.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "core/Exception.h"

namespace game {

namespace {

// Two's-complement truncation, for the products the game computes in 32 bits.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Divides in 64 bits, truncating toward zero, so the lowest int32 over -1 wraps back to itself
// instead of trapping. The caller must rule out a zero divisor.
int32_t Div32(int64_t num, int64_t den) {
    return Wrap32(num / den);
}

// The counters cover draws made through GameUtil::Random; numbers taken straight from the
// generator leave them unchanged.
struct Stream {
    tfw::JRandom random;  // seeded from the project clock on first use
    uint64_t count = 0;
    int32_t drawingDepth = 0;
    uint64_t drawsWhileDrawing = 0;
};

// The stream, made on first use. A draw reads the pointer inline; the making, with its guard,
// is a call of its own, so that a draw's frame holds no more than the draw (a crowded pass draws
// some ten times).
std::atomic<Stream*> madeStream{nullptr};

// The local static is constructed once even if first calls coincide, and the release store pairs
// with the acquire load in TheStream, so a non-null pointer means a finished object.
[[gnu::noinline, gnu::cold]] Stream& MakeStream() {
    static Stream stream;
    madeStream.store(&stream, std::memory_order_release);
    return stream;
}

[[gnu::always_inline]] inline Stream& TheStream() {
    Stream* s = madeStream.load(std::memory_order_acquire);
    return s != nullptr ? *s : MakeStream();
}

// Holds sines for 0 to 90 whole degrees; Sin and Cos fold other angles into that quarter.
std::array<float, 91>& SinTable() {
    static std::array<float, 91> table = [] {
        std::array<float, 91> t{};
        for (int i = 0; i <= 90; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(i * M_PI / 180.0));
        return t;
    }();
    return table;
}

// Two rows of three, x then y, with the offsets at indexes 2 and 5 and FX32_ONE standing for 1.
// One matrix serves all callers.
std::array<int32_t, 6>& Mtx() {
    static std::array<int32_t, 6> mtx{GameUtil::FX32_ONE, 0, 0, 0, GameUtil::FX32_ONE, 0};
    return mtx;
}

float AngleTable(int32_t a) {
    return SinTable().at(static_cast<size_t>(a));
}

// C++ remainders keep the sign of the dividend, so -30 stays -30 after % and needs the added 360
// to become 330.
int32_t NormaliseDegrees(int32_t degrees) {
    int32_t a = degrees % 360;
    if (a < 0) a += 360;
    return a;
}

}  // namespace

GameUtil::GameUtil() {
    // Writes the values the table was already built with, so making another object changes no
    // angle result.
    auto& t = SinTable();
    for (int i = 0; i <= 90; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(i * M_PI / 180.0));
}

// --- The random stream -----------------------------------------------------------------

namespace {

// Random's failure, out of line so that a draw's frame holds no more than the draw.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowBadBound() {
    throw tfw::ArgumentOutOfRangeException(tfw::String(u"GameUtil.Random needs n >= 1"));
}

}  // namespace

int32_t GameUtil::Random(int32_t n) {
    // Checked before the stream is touched, so a refused bound uses up no number. A bound of 1
    // returns 0 but still consumes a draw.
    if (n < 1) [[unlikely]]
        ThrowBadBound();
    Stream& s = TheStream();
    int32_t r = s.random.NextInt();
    ++s.count;
    if (s.drawingDepth > 0) ++s.drawsWhileDrawing;
    // The raw number may be negative: -7 with n = 5 leaves -2, returned as 2. The remainder is
    // smaller than n in magnitude, so negating it cannot overflow.
    int32_t m = r % n;
    return m < 0 ? -m : m;
}

void GameUtil::SetSeed(int64_t seed) {
    // Restarts the sequence only; the draw counters and the drawing depth keep their values.
    TheStream().random.SetSeed(seed);
}

tfw::JRandom& GameUtil::GetRandom() {
    return TheStream().random;
}

uint64_t GameUtil::RandomCount() {
    return TheStream().count;
}

GameUtil::DrawingScope::DrawingScope() {
    // A depth rather than a flag, so nested scopes work: draws count as made while drawing until
    // the outermost scope ends.
    ++TheStream().drawingDepth;
}

GameUtil::DrawingScope::~DrawingScope() {
    --TheStream().drawingDepth;
}

uint64_t GameUtil::DrawsWhileDrawing() {
    return TheStream().drawsWhileDrawing;
}

// --- Conversions and ratings -----------------------------------------------------------

namespace {

// Tells whether x lies before the c1min end, whichever way the range runs: for 10 down to 0, 12 is
// low. With equal ends neither this nor ClampHigh holds, and callers handle that case next.
template <class T>
bool ClampLow(T x, T c1min, T c1max) {
    return (x < c1min && c1min < c1max) || (x > c1min && c1max < c1min);
}

template <class T>
bool ClampHigh(T x, T c1min, T c1max) {
    return (c1min < c1max && x > c1max) || (c1max < c1min && x < c1max);
}

}  // namespace

int32_t GameUtil::RateConvert(int32_t x, int32_t c1min, int32_t c1max, int32_t c2min, int32_t c2max,
                              bool clamp) {
    if (clamp) {
        if (ClampLow(x, c1min, c1max)) return c2min;
        if (ClampHigh(x, c1min, c1max)) return c2max;
    }
    // Keeps the divisor below from being zero; a range without width maps to c2min.
    if (c1min == c1max) return c2min;
    int32_t dx = Wrap32(int64_t{x} - c1min);
    int32_t dy = Wrap32(int64_t{c2max} - c2min);
    int32_t d = Wrap32(int64_t{c1max} - c1min);
    // The product is cut to 32 bits before the division, so widening it would change results for
    // large ranges. In the ordinary case 5 in 0..10 mapped to 100..200 gives 100 + 500 / 10 = 150.
    // Without clamp, x outside the range extrapolates.
    int32_t prod = Wrap32(int64_t{dx} * dy);
    return Wrap32(int64_t{c2min} + Div32(prod, d));
}

int64_t GameUtil::RateConvert(int64_t x, int64_t c1min, int64_t c1max, int64_t c2min, int64_t c2max,
                              bool clamp) {
    if (clamp) {
        if (ClampLow(x, c1min, c1max)) return c2min;
        if (ClampHigh(x, c1min, c1max)) return c2max;
    }
    if (c1min == c1max) return c2min;
    // 64-bit wrap-around as the int form wraps in 32 bits.
    uint64_t prod = (static_cast<uint64_t>(x) - static_cast<uint64_t>(c1min)) *
                    (static_cast<uint64_t>(c2max) - static_cast<uint64_t>(c2min));
    int64_t d = static_cast<int64_t>(static_cast<uint64_t>(c1max) - static_cast<uint64_t>(c1min));
    int64_t p = static_cast<int64_t>(prod);
    // Dividing the lowest 64-bit value by -1 overflows, so that divisor is handled by an unsigned
    // negation that wraps.
    int64_t q = (d == -1) ? static_cast<int64_t>(0 - static_cast<uint64_t>(p)) : p / d;
    return static_cast<int64_t>(static_cast<uint64_t>(c2min) + static_cast<uint64_t>(q));
}

float GameUtil::RateConvert(float x, float c1min, float c1max, float c2min, float c2max, bool clamp) {
    if (clamp) {
        if (ClampLow(x, c1min, c1max)) return c2min;
        if (ClampHigh(x, c1min, c1max)) return c2max;
    }
    if (c1min == c1max) return c2min;
    return c2min + (x - c1min) * (c2max - c2min) / (c1max - c1min);
}

int32_t GameUtil::RateConvertArea(int32_t x, int32_t c1min, int32_t c1max, int32_t c2min, int32_t c2max,
                                  bool clamp) {
    if (clamp) {
        if (ClampLow(x, c1min, c1max)) return c2min;
        if (ClampHigh(x, c1min, c1max)) return c2max;
    }
    if (c1min == c1max) return c2min;
    int32_t dx = Wrap32(int64_t{x} - c1min);
    // The extra 1 gives every target value, the last included, its own stretch of the source.
    // Mapping 0..10 to 0..4 uses 5 steps: 1 gives 0, 2 gives 1 and 9 gives 4. At 10 the sum is 5,
    // which the final cut brings back to 4.
    int32_t dy = Wrap32(int64_t{c2max} - c2min + 1);
    int32_t d = Wrap32(int64_t{c1max} - c1min);
    int32_t v = Wrap32(int64_t{c2min} + Div32(Wrap32(int64_t{dx} * dy), d));
    return c2max < v ? c2max : v;
}

int32_t GameUtil::RateConvert_countAnime(int32_t x, int32_t c1min, int32_t c1max, int32_t c2min,
                                         int32_t c2max, bool clamp) {
    if (clamp) {
        if (ClampLow(x, c1min, c1max)) return c2min;
        if (ClampHigh(x, c1min, c1max)) return c2max;
    }
    if (c1min == c1max) return c2min;
    int32_t a = c2min;
    // Starts one step past c2min, so the count has already moved when x is at c1min. If that step
    // already reaches c2max there is nothing to count through, and c2min is returned.
    if (c2min < c2max) a = c2min + 1;
    else if (c2min > c2max) a = c2min - 1;
    if (a == c2max) return c2min;
    int32_t end = c1max;
    if (c1min < c1max) {
        // Allows three source units per remaining step, within the source range. For 0..100 to
        // 0..10 the count runs from 1 at x = 0 to 10 at x = 27: x = 3 gives 1 + 27 / 27 = 2. The
        // clamped call then holds 10 for larger x.
        end = Clamp(Wrap32(int64_t{c1min} + 3 * (int64_t{c2max} - a)), c1min, c1max);
        if (end == c1min) return c2min;
    }
    return RateConvert(x, c1min, end, a, c2max, true);
}

int32_t GameUtil::ConvertGameEva(int32_t value) {
    if (value < 0) return 0;
    // Two straight pieces meet near 700: 255 gives 697, 256 gives 700, and 1000 gives 223200 / 744
    // + 700 = 1000. The steep first piece spends most of the rating on low values.
    if (value <= 255) return value * 700 / 256;
    if (value <= 1000) return (value * 300 - 76800) / 744 + 700;
    return 1000;
}

int32_t GameUtil::AddRand(int32_t value, int32_t rand_min, int32_t rand_max, int32_t ret_min,
                          int32_t ret_max) {
    // Both ends are included: -2 to 2 gives a span of 5 and an added amount of -2 to 2. A rand_max
    // below rand_min makes the span less than 1, which Random normally refuses.
    int32_t span = Wrap32(int64_t{rand_max} - rand_min + 1);
    int32_t v = Wrap32(int64_t{value} + rand_min + Random(span));
    if (v < ret_min) v = ret_min;
    if (v > ret_max) v = ret_max;
    return v;
}

// RateChA and RateChB split x in proportion to the two weights: 1 and 3 with x = 8 give 2 and 6. A
// zero total gives 0 for both.
float GameUtil::RateChA(float a2, float b2, float x) {
    if (a2 + b2 == 0) return 0;
    return a2 * x / (a2 + b2);
}

float GameUtil::RateChB(float a2, float b2, float x) {
    if (a2 + b2 == 0) return 0;
    return b2 * x / (a2 + b2);
}

// --- Weighted choices ------------------------------------------------------------------

int32_t GameUtil::GetAryRateIndex(const std::vector<int32_t>& ary) {
    // Entries are running totals, not separate weights, and must not decrease. With {10, 30, 100}
    // a draw of 25 passes 10 and stops at 30, index 1. An empty list or a last total below 1 gives
    // 0 without drawing.
    if (ary.empty() || ary.back() < 1) return 0;
    int32_t r = Random(ary.back());
    for (size_t i = 0; i < ary.size(); ++i) {
        if (r < ary[i]) return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t GameUtil::GetAryRateIndex2(const std::vector<int32_t>& weights) {
    // Summed in 64 bits so that the size check below sees the true total; neither that failure nor
    // a total of 0 or less consumes a draw.
    int64_t sum = 0;
    for (int32_t w : weights) sum += w;
    if (sum <= 0) return 0;
    if (sum > std::numeric_limits<int32_t>::max())
        throw tfw::ArgumentOutOfRangeException(tfw::String(u"GameUtil.GetAryRateIndex2: weights too large"));
    int32_t r = Random(static_cast<int32_t>(sum));
    for (size_t i = 0; i < weights.size(); ++i) {
        // Here each entry is its own weight: with {10, 20, 70} a draw of 25 becomes 15 after the
        // first, which is below 20, giving index 1. A weight of 0 cannot be picked.
        if (r < weights[i]) return static_cast<int32_t>(i);
        r -= weights[i];
    }
    return 0;
}

// --- Angles, clamps, vectors -----------------------------------------------------------

float GameUtil::Sin(int32_t degrees) {
    // Each quarter is mirrored onto the table with its sign: 210 reads entry 30 and returns about
    // -0.5.
    int32_t a = NormaliseDegrees(degrees);
    if (a <= 90) return AngleTable(a);
    if (a <= 180) return AngleTable(180 - a);
    if (a <= 270) return -AngleTable(a - 180);
    return -AngleTable(360 - a);
}

float GameUtil::Cos(int32_t degrees) {
    int32_t a = NormaliseDegrees(degrees);
    if (a <= 90) return AngleTable(90 - a);
    if (a <= 180) return -AngleTable(a - 90);
    if (a <= 270) return -AngleTable(270 - a);
    return AngleTable(a - 270);
}

int32_t GameUtil::Pow(int32_t x, int32_t y) const {
    // Multiplies unsigned so that overflow wraps with defined behaviour; an exponent of 0 or less
    // gives 1.
    uint32_t r = 1;
    for (int32_t i = 0; i < y; ++i) r *= static_cast<uint32_t>(x);
    return static_cast<int32_t>(r);
}

int32_t GameUtil::Clamp(int32_t val, int32_t min, int32_t max) {
    // The lower limit is applied last and wins if the limits cross: 5 with min 10 and max 3 gives
    // 10. AddRand applies its limits the other way round.
    int32_t v = val < max ? val : max;
    return v < min ? min : v;
}

int64_t GameUtil::Clamp(int64_t val, int64_t min, int64_t max) {
    int64_t v = val < max ? val : max;
    return v < min ? min : v;
}

int32_t GameUtil::ClampMin(int32_t val, int32_t min) {
    return val > min ? val : min;
}

int64_t GameUtil::ClampMin(int64_t val, int64_t min) {
    return val > min ? val : min;
}

int32_t GameUtil::ClampMax(int32_t val, int32_t max) {
    return val < max ? val : max;
}

int64_t GameUtil::ClampMax(int64_t val, int64_t max) {
    return val < max ? val : max;
}

// Returns the squared distance on the x-z plane, ignoring y: offsets 3 and 4 give 25. Compare it
// with a squared radius.
float GameUtil::Abs(const Vector3D& a, const Vector3D& b) {
    float dx = a.GetX() - b.GetX();
    float dz = a.GetZ() - b.GetZ();
    return dx * dx + dz * dz;
}

float GameUtil::Dot(const Vector3D& a, const Vector3D& b) {
    return a.GetX() * b.GetX() + a.GetZ() * b.GetZ();
}

// The sign tells on which side of a the vector b lies, and 0 means they are parallel; swapping the
// arguments flips it.
float GameUtil::Cross(const Vector3D& a, const Vector3D& b) {
    return a.GetX() * b.GetZ() - a.GetZ() * b.GetX();
}

// --- Hit tests -------------------------------------------------------------------------

namespace {

// Touching edges count as a hit. With directUp a rectangle extends from y toward smaller values: y
// = 10 and h = 4 covers 6 to 10, otherwise 10 to 14.
template <class T>
bool RectHit(T x1, T y1, T w1, T h1, T x2, T y2, T w2, T h2, bool directUp) {
    if (!(x1 + w1 >= x2 && x2 + w2 >= x1)) return false;
    if (directUp) return y1 - h1 <= y2 && y2 - h2 <= y1;
    return y1 + h1 >= y2 && y2 + h2 >= y1;
}

}  // namespace

bool GameUtil::ChRectHitRect(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                             int32_t w2, int32_t h2, bool directUp) {
    // Widened so that far-out coordinates cannot overflow the sums.
    return RectHit<int64_t>(x1, y1, w1, h1, x2, y2, w2, h2, directUp);
}

bool GameUtil::ChRectHitRect(int32_t x1, int32_t y1, int32_t w1, int32_t h1,
                             const std::vector<std::array<int32_t, 4>>& rects, bool directUp) {
    for (const auto& r : rects) {
        if (ChRectHitRect(x1, y1, w1, h1, r[0], r[1], r[2], r[3], directUp)) return true;
    }
    return false;
}

bool GameUtil::ChRectHitRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2,
                             bool directUp) {
    return RectHit<float>(x1, y1, w1, h1, x2, y2, w2, h2, directUp);
}

bool GameUtil::ChRectHitParallel(int32_t leftTopX, int32_t leftTopY, int32_t w, int32_t h, int32_t p1X,
                                 int32_t p1Y, int32_t p2X, int32_t p2Y) {
    // A containment test, not an overlap: p1 carries the low x and y, p2 the high ones, and the
    // rectangle runs down from leftTopY by h. The edges are included.
    return p1X >= leftTopX && p2X <= int64_t{leftTopX} + w && p2Y <= leftTopY &&
           p1Y >= int64_t{leftTopY} - h;
}

bool GameUtil::ChOnLine(const Vector3D& p1, const Vector3D& p2, float h, const Vector3D& target) {
    if (p1.GetX() == p2.GetX()) return false;
    float s = (p2.GetZ() - p1.GetZ()) / (p2.GetX() - p1.GetX());
    // Takes the endless line through both points, so a target beyond them can still hit. The band
    // h is measured along z, not at right angles to the line.
    float z = p1.GetZ() - p1.GetX() * s + s * target.GetX();
    return target.GetZ() >= z - h / 2 && target.GetZ() <= z + h / 2;
}

bool GameUtil::ChOnLine(const std::array<int32_t, 2>& p1, const std::array<int32_t, 2>& p2, int32_t h,
                        const std::array<int32_t, 2>& target) {
    // Integer halving, so h = 5 reaches 2 units to each side.
    int64_t half = h / 2;
    if (p1[0] == p2[0]) {
        int64_t lo = std::min(p1[1], p2[1]) - half;
        int64_t hi = std::max(p1[1], p2[1]) + half;
        return target[1] >= lo && target[1] <= hi && target[0] >= p1[0] - half && target[0] <= p1[0] + half;
    }
    // The distance below is to the endless line, so this box, widened by half, is what limits the
    // hit to the segment.
    if (target[0] < std::min(p1[0], p2[0]) - half || target[0] > std::max(p1[0], p2[0]) + half ||
        target[1] < std::min(p1[1], p2[1]) - half || target[1] > std::max(p1[1], p2[1]) + half)
        return false;
    int64_t v1x = int64_t{target[0]} - p1[0], v1y = int64_t{target[1]} - p1[1];
    int64_t v2x = int64_t{p2[0]} - p1[0], v2y = int64_t{p2[1]} - p1[1];
    // The cross product over the segment length is the perpendicular distance. From (0,0) to
    // (10,0), target (5,2) gives 20 / 10 = 2, a hit for h = 6; at (5,3) the distance equals half
    // and misses. The x coordinates differ here, so the length is not zero.
    int64_t cross = v1x * v2y - v1y * v2x;
    float len = static_cast<float>(std::sqrt(static_cast<double>(v2x * v2x + v2y * v2y)));
    float dist = std::fabs(static_cast<float>(cross)) / len;
    return dist < static_cast<float>(half);
}

// --- Fixed-point matrix ----------------------------------------------------------------

void GameUtil::InitMtx() {
    Mtx() = {FX32_ONE, 0, 0, 0, FX32_ONE, 0};
}

void GameUtil::ScaleMtx(int32_t x, int32_t y) {
    auto& m = Mtx();
    // The row's offset is scaled along with its factors, so a translation made earlier is scaled
    // too, while a later one is not.
    for (int i = 0; i < 3; ++i) m[static_cast<size_t>(i)] = Div32(int64_t{m[static_cast<size_t>(i)]} * x, FX32_ONE);
    for (int i = 3; i < 6; ++i) m[static_cast<size_t>(i)] = Div32(int64_t{m[static_cast<size_t>(i)]} * y, FX32_ONE);
}

void GameUtil::TransMtx(int32_t x, int32_t y) {
    auto& m = Mtx();
    m[2] = Wrap32(int64_t{m[2]} + x);
    m[5] = Wrap32(int64_t{m[5]} + y);
}

const std::array<int32_t, 6>& GameUtil::GetMtx() {
    return Mtx();
}

void GameUtil::MyDrawImage(tfw::ui::Graphics* /*g*/, const tfw::Image* img, int32_t x, int32_t y,
                           int32_t scaleX, int32_t scaleY) {
    if (img == nullptr) return;
    // Starting from identity drops whatever an earlier call left. Scaling comes before moving so
    // that x and y are not scaled; they are whole units converted here, while the scales are
    // already fixed-point.
    InitMtx();
    ScaleMtx(scaleX, scaleY);
    TransMtx(Wrap32(int64_t{x} * FX32_ONE), Wrap32(int64_t{y} * FX32_ONE));
}

int32_t GameUtil::ConvertKeyToGameKey(int32_t key) {
    // Canvas key bits: up, down, left, right, select.
    static constexpr std::array<int32_t, 5> keys{131072, 524288, 65536, 262144, 1048576};
    // Matches one exact bit and returns its position, so 65536 gives 2, while two keys combined
    // give -1.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace game
