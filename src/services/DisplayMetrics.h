#pragma once
// The display's metrics as recorded from the device at start-up: density factor and size.

#include <cstdint>

namespace tfw {

class DisplayMetrics {
public:
    DisplayMetrics() = delete;

    /// Density factor, 1.0 at 160 dots per inch; 1.6 until the device reports one.
    static float Density() noexcept;
    static void SetDensity(float density) noexcept;
    /// Width and height in pixels as last recorded; 0 until then.
    static int32_t WidthPixels() noexcept;
    static int32_t HeightPixels() noexcept;
    static void SetPixels(int32_t width, int32_t height) noexcept;
    /// Back to the values before any report (tests).
    static void Reset() noexcept;
};

}  // namespace tfw
