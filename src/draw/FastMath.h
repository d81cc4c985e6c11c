#pragma once
// Sine and cosine of an angle in degrees, through double precision.

namespace tfw::m3d4::util3d {

class FastMath {
public:
    FastMath() = delete;

    /// The angle widened to double, turned into radians, and the result narrowed to float.
    static float Sin(float degrees);
    static float Cos(float degrees);
};

}  // namespace tfw::m3d4::util3d
