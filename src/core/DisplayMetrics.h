#pragma once
// The display's metrics for the whole program: density and the pixel size of the screen at the
// resolution the application renders. The values are shared; an instance only makes sure they
// have been read once (as the first use of the class does).
//
// On this platform the device side is the host: the pixel size is the engine's screen, which
// already is at the rendering resolution; a desktop reports no density of its own, so the
// density values are the same fixed ones as off the device.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class DisplayMetrics {
public:
    /// Reads the values when nothing has read them yet.
    DisplayMetrics();

    /// Refreshes every value from the device (UI thread: start-up, about once a second, and after
    /// a change of the rendering resolution).
    static void Update();

    /// Density factor: 1.0 at 160 dots per inch.
    static float Density() noexcept;
    static int32_t DensityDPI() noexcept;
    static int32_t WidthPixels() noexcept;
    static int32_t HeightPixels() noexcept;
    static float ScaledDensity() noexcept;
    static float XDPI() noexcept;
    static float YDPI() noexcept;

    /// Setting a value counts as reading: the first use no longer overwrites it.
    static void SetDensity(float density) noexcept;
    static void SetDensityDPI(int32_t dpi) noexcept;
    static void SetWidthPixels(int32_t width) noexcept;
    static void SetHeightPixels(int32_t height) noexcept;
    static void SetPixels(int32_t width, int32_t height) noexcept;
    static void SetScaledDensity(float density) noexcept;
    static void SetXDPI(float dpi) noexcept;
    static void SetYDPI(float dpi) noexcept;

    /// The release number as one figure: major * 100 + minor * 10 + patch ("4.4.2" gives 442,
    /// "5" 500); further parts are ignored, and an empty or non-numeric part counts as 0.
    static int32_t ReleaseVersionNumber(const String& releaseNumber);
    /// A device pixel size at the resolution ratio `ratio` (percent): size * ratio / 100 + 0.01.
    static int32_t ScalePixels(int32_t pixels, float ratio);

    /// Back to the values before any reading (tests).
    static void Reset() noexcept;
};

}  // namespace tfw
