#pragma once
// Maths in the runtime's widths.

#include <cstdint>

namespace tfw {

class JMath {
  public:
    JMath() = delete;

    static float Abs(float value);
    /// The most negative value comes back unchanged (two's complement wrap).
    static int32_t Abs(int32_t value);
    static int64_t Abs(int64_t value);
    static double Cos(double radians);
    static double Sin(double radians);
    static double Sqrt(double value);
    /// angle × 3.141592653589793 ÷ 180, multiplied first.
    static double ToRadians(double degrees);
};

}  // namespace tfw
