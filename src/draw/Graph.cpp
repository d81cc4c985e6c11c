/*
 * Computes an integer in-between value: the elapsed share of the time plus a sine half-wave scaled
 * by the edging, truncated and then held between the two ends.
 */
#include "draw/Graph.h"

#include "draw/FastMath.h"

namespace tfw::graph {

namespace {

// Float to int truncating toward zero; out-of-range values saturate instead of being undefined.
int32_t Truncate(float x) {
    if (!(x == x)) return 0;
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}

}  // namespace

int32_t Graph::Easing(int32_t start, int32_t end, int32_t length, int32_t frame, int32_t edging) {
    if (frame < 0) return start;
    // Also catches a length of zero or less before the division, since frame is at least 0 here.
    if (frame >= length) return end;
    const float t = static_cast<float>(frame) / static_cast<float>(length);
    const float angle = ((t * 3.1415927f) * 180.0f) / 3.1415927f;
    const float s = m3d4::util3d::FastMath::Sin(angle);
    const auto span = static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(start));
    // From 0 to 100 at frame 5 of 10 with edging 100: 0.5 + 1 x 0.318 gives 81.8, returned as 81.
    const float x = static_cast<float>(start) +
                    static_cast<float>(span) * (t + s * (static_cast<float>(edging) / 314.15927f));
    int32_t r = Truncate(x);
    if (start < end) {
        if (r < start) r = start;
        if (r > end) r = end;
    } else {
        if (r > start) r = start;
        if (r < end) r = end;
    }
    return r;
}

}  // namespace tfw::graph
