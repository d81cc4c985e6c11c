/*
 * Works out start speeds and accelerations for moves stepped once per frame, turns them into
 * position tables or direct heights, and picks scattered random positions. The tables step by
 * speed += acceleration, then position += speed, so frame n lies at n * v + a * n * (n + 1) / 2;
 * the closed forms evaluate the same sum. The picker's weight grid lives between calls: a pick
 * lowers the weights around it until InitRandPos refills them.
 */
#include "gamedata/GameUtil.h"

#include <array>
#include <vector>

#include "core/Exception.h"

// Frame-stepped motion curves, the hop curve, the quadratic curve point and the spread-out
// random positions of the gallery.

namespace game {

namespace {

// Keeps the low 32 bits, so a product formed in 64 bits wraps without signed overflow: 65536 *
// 65535 gives -65536.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

using RandGrid = std::array<std::array<int32_t, GameUtil::RANDPOS_BLOCKW>, GameUtil::RANDPOS_BLOCKH>;

RandGrid FullGrid() {
    RandGrid g{};
    for (auto& row : g) row.fill(GameUtil::RANDVALUE_INIT);
    return g;
}

RandGrid& RandPos() {
    static RandGrid grid = FullGrid();
    return grid;
}

std::array<int32_t, 2>& RandPosRet() {
    static std::array<int32_t, 2> ret{};
    return ret;
}

}  // namespace

// --- Motion curves ---------------------------------------------------------------------

float GameUtil::SetVStop(float dis, int32_t t) {
    if (t == 1) return 0;
    return 2 * dis / static_cast<float>(t - 1);
}

// Brings the speed of SetVStop to 0 on frame t with dis covered. For dis 12 and t 4 the start
// speed is 8 and this is -2: speeds 6, 4, 2, 0, positions 6, 10, 12, 12.
float GameUtil::SetAStop(float dis, int32_t t) {
    if (t == 0 || t == 1) return 0;
    return -2 * dis / static_cast<float>(Wrap32(int64_t{t} * (int64_t{t} - 1)));
}

float GameUtil::SetVReturn(float dis, int32_t t) {
    return 2 * dis / static_cast<float>(t + 2);
}

// Added t / 2 times to the speed of SetVReturn it gives 0, added t times the negative start speed:
// dis 12 and t 4 give speed 4 and -2 here.
float GameUtil::SetAReturn(float dis, int32_t t) {
    return -4 * dis / static_cast<float>(Wrap32(int64_t{t} * (int64_t{t} + 2)));
}

float GameUtil::SetVVelocity(float dis, int32_t t) {
    return dis / static_cast<float>(t);
}

float GameUtil::SetAVelocity(float /*dis*/, int32_t /*t*/) {
    return 0;
}

// Acceleration for t1 frames speeding up, t2 at constant speed and t1 slowing down. dis 12, t1 2,
// t2 1 give 2: speeds 2, 4, 4, 2, 0 add up to 12.
float GameUtil::SetAMSet(float dis, int32_t t1, int32_t t2) {
    int32_t p = Wrap32(int64_t{t1} * (int64_t{t1} + t2));
    if (p == 0) return 0;
    return dis / static_cast<float>(p);
}

// Start speed of a move whose last speed is decre_rate times this one; SetAdecreV gives the
// matching step. Rate 0.5, DIS 11, TIME 4 give 4 and -0.5: speeds 3.5, 3, 2.5, 2 sum to 11.
float GameUtil::SetVdecreV(float decre_rate, float DIS, int32_t TIME) {
    return 2 * DIS / (static_cast<float>(2 * TIME) + (decre_rate - 1) * static_cast<float>(TIME + 1));
}

float GameUtil::SetAdecreV(float decre_rate, float DIS, int32_t TIME) {
    return (decre_rate - 1) * SetVdecreV(decre_rate, DIS, TIME) / static_cast<float>(TIME);
}

// Solves DIS = TIME * v + a * TIME * (TIME + 1) / 2 for v; GetA_fixV0DIS solves it for a.
float GameUtil::SetV(float a, float DIS, int32_t TIME) {
    return DIS / static_cast<float>(TIME) - static_cast<float>(TIME + 1) * a / 2;
}

float GameUtil::GetA_fixV0DIS(float startV, float DIS, int32_t TIME) {
    return 2 * (DIS - static_cast<float>(TIME) * startV) /
           static_cast<float>(Wrap32(int64_t{TIME} * (int64_t{TIME} + 1)));
}

float GameUtil::Convert_return(float time, int32_t TIME, float DIS) {
    if (time <= 0 || time > static_cast<float>(TIME)) return 0;
    float b = -8 * DIS / static_cast<float>(Wrap32(int64_t{TIME} * TIME));
    // Puts the peak DIS at TIME / 2 and 0 at TIME: DIS 8 and TIME 4 give b -4 and v 10, hence 6,
    // 8, 6, 0.
    float v = 2 * DIS / static_cast<float>(TIME) - 0.25f * static_cast<float>(TIME + 2) * b;
    return (time + 1) * time * b * 0.5f + v * time;
}

namespace {

// The working velocity, acceleration and distance of the move tables (x, y).
struct MoveScratch {
    std::array<float, 2> temp_v{};
    std::array<float, 2> temp_a{};
    std::array<float, 2> temp_dis{};
};

// Shared by both table functions, so their calls must not overlap; each sets the entries it uses
// before reading them.
MoveScratch& Scratch() {
    static MoveScratch s;
    return s;
}

}  // namespace

std::vector<float> GameUtil::SetMoveData1(float DIS, int32_t TIME) {
    if (TIME < 0) throw tfw::ArgumentOutOfRangeException(tfw::String(u"GameUtil.SetMoveData1: negative time"));
    auto& s = Scratch();
    s.temp_v[0] = SetVStop(DIS, TIME);
    s.temp_a[0] = SetAStop(DIS, TIME);
    std::vector<float> out(static_cast<size_t>(TIME));
    float pos = 0;
    for (auto& p : out) {
        // Speed must change before position, as SetAStop assumes; the other order would overshoot
        // DIS.
        s.temp_v[0] += s.temp_a[0];
        pos += s.temp_v[0];
        p = pos;
    }
    return out;
}

std::vector<float> GameUtil::SetMoveData2(float DISX, float DISY, int32_t TIME, bool older) {
    if (TIME < 0) throw tfw::ArgumentOutOfRangeException(tfw::String(u"GameUtil.SetMoveData2: negative time"));
    auto& s = Scratch();
    s.temp_dis = {DISX, DISY};
    for (size_t k = 0; k < 2; ++k) {
        s.temp_v[k] = SetVStop(s.temp_dis[k], TIME);
        s.temp_a[k] = SetAStop(s.temp_dis[k], TIME);
    }
    std::vector<float> out(static_cast<size_t>(TIME) * 2);
    float px = 0, py = 0;
    for (int32_t i = 0; i < TIME; ++i) {
        s.temp_v[0] += s.temp_a[0];
        px += s.temp_v[0];
        s.temp_v[1] += s.temp_a[1];
        py += s.temp_v[1];
        // Reversed, frame 0 takes the last pair: elements 6 and 7 for TIME 4.
        size_t slot = static_cast<size_t>(older ? i : TIME - 1 - i);
        out[slot * 2] = px;
        out[slot * 2 + 1] = py;
    }
    return out;
}

// Runs a stop move over h = TIME / 2 frames and lets it continue, so the fall mirrors the rise.
// DIS 12 and TIME 8 give 0, 6, 10, 12, 12, 10, 6, 0 for n 0 to 7, then -8. TIME 2 and 3 make h - 1
// zero, so their height stays 0.
float GameUtil::ParabolaRaw(float DIS, int32_t TIME, int32_t n) {
    float v = 0, a = 0;
    if (TIME != 2 && TIME != 3) {
        int32_t h = TIME / 2;
        v = 2 * DIS / static_cast<float>(h - 1);
        int32_t p = Wrap32(int64_t{h} * (int64_t{h} - 1));
        a = p == 0 ? 0.0f : -2 * DIS / static_cast<float>(p);
    }
    float fn = static_cast<float>(n);
    return fn * v + (static_cast<float>(n + 1) * (fn * a)) * 0.5f;
}

float GameUtil::GetParabolaValue(float DIS, int32_t TIME, int32_t nowCnt) {
    float r = ParabolaRaw(DIS, TIME, nowCnt);
    return r < 0 ? 0.0f : r;
}

float GameUtil::GetParabolaPos(float DIS, int32_t TIME, int32_t cnt) {
    return ParabolaRaw(DIS, TIME, cnt);
}

std::array<int32_t, 2> GameUtil::Bezier(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3,
                                        int64_t y3, int32_t t, std::array<int32_t, 2>* result) const {
    // 64-bit wrap-around, then the division truncating toward zero.
    auto point = [t](int64_t p1, int64_t p2, int64_t p3) {
        // The three weights total 4096 * 4096 = 16777216, the divisor below. With t 2048, points
        // 0, 100, 0 give 50; t 0 and 4096 give the end points.
        uint64_t ut = static_cast<uint64_t>(static_cast<int64_t>(t));
        uint64_t uu = static_cast<uint64_t>(int64_t{FX32_ONE} - t);
        uint64_t inner = uu * static_cast<uint64_t>(p1) + 2 * ut * static_cast<uint64_t>(p2);
        uint64_t sum = uu * inner + ut * ut * static_cast<uint64_t>(p3);
        int64_t v = static_cast<int64_t>(sum) / 16777216;
        return Wrap32(v);
    };
    std::array<int32_t, 2> r{point(x1, x2, x3), point(y1, y2, y3)};
    if (result != nullptr) *result = r;
    return r;
}

// --- Spread-out random positions -------------------------------------------------------

void GameUtil::InitRandPos() {
    RandPos() = FullGrid();
}

const std::array<std::array<int32_t, GameUtil::RANDPOS_BLOCKW>, GameUtil::RANDPOS_BLOCKH>&
GameUtil::GetRandPosWeights() {
    return RandPos();
}

const std::array<int32_t, 2>& GameUtil::GetRandPos() {
    auto& grid = RandPos();
    int32_t sum = 0;
    for (const auto& row : grid)
        for (int32_t w : row) sum += w;
    int32_t col = 0, row = 0;
    // A grid worn down to nothing falls back to the first cell without a draw.
    if (sum > 0) {
        int32_t r = Random(sum);
        bool found = false;
        for (int32_t y = 0; y < RANDPOS_BLOCKH && !found; ++y) {
            for (int32_t x = 0; x < RANDPOS_BLOCKW; ++x) {
                int32_t w = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // Takes each passed weight off the draw: on a full grid (sum 5600) a draw of 1530
                // passes 15 cells and lands in row 1, column 1.
                if (r < w) {
                    row = y;
                    col = x;
                    found = true;
                    break;
                }
                r -= w;
            }
        }
    }
    const int32_t x0 = RANDPOS[0][0], y0 = RANDPOS[0][1], x1 = RANDPOS[1][0], y1 = RANDPOS[1][1];
    int32_t x = x0 + (x1 - x0) * col / RANDPOS_BLOCKW;
    {
        int32_t e = Random(100);
        int32_t lo = (x1 - x0) / (RANDPOS_BLOCKW * 4);
        int32_t hi = ((x1 - x0) / RANDPOS_BLOCKW) * 3 / 4;
        // Shifts x by 3 to 9 inside a cell about 13 wide, keeping points off its borders: column 1
        // starts at 37 and gives 40 to 46.
        x += lo + (hi - lo) * e / 99;
    }
    int32_t y = y0 + (y1 - y0) * row / RANDPOS_BLOCKH;
    {
        int32_t e = Random(100);
        int32_t lo = (y1 - y0) / (RANDPOS_BLOCKH * 4);
        int32_t hi = ((y1 - y0) / RANDPOS_BLOCKH) * 3 / 4;
        y += lo + (hi - lo) * e / 99;
    }
    for (size_t k = 0; k < DIRECT_RECT.size(); ++k) {
        int32_t cx = col + DIRECT_RECT[k][0];
        int32_t cy = row + DIRECT_RECT[k][1];
        if (cx < 0 || cx >= RANDPOS_BLOCKW || cy < 0 || cy >= RANDPOS_BLOCKH) continue;
        int32_t& w = grid[static_cast<size_t>(cy)][static_cast<size_t>(cx)];
        // Truncation lets a weight reach 0: a cell picked twice goes from 100 to 5 to 0, while one
        // pick takes full side neighbours to 20 and corners to 80.
        w = static_cast<int32_t>(static_cast<float>(w) * RANDVALUE_RATE[k]);
    }
    auto& ret = RandPosRet();
    ret = {x, y};
    return ret;
}

}  // namespace game
