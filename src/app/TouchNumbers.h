#pragma once
// Conversions that the touch code makes from screen and game positions. Positions can come from
// anywhere (a broken device, a scale ratio of 0), so a float that does not fit an int is
// clamped rather than left to the undefined conversion, and NaN reads as 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tfw::surface {

/// Truncates toward zero; out-of-range values clamp to the int range, NaN gives 0.
inline int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

/// a + b clamped to the int range.
inline int32_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t s = a + b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(s);
}

}  // namespace tfw::surface
