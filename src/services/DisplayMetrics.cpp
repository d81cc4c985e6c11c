/*
 * Keeps the display's density and pixel size for the whole process in separate atomics, so threads
 * read and set them without a lock. Relaxed ordering makes each load whole but puts the values in
 * no order to one another.
 */
#include "services/DisplayMetrics.h"

#include <atomic>

namespace tfw {

namespace {

constexpr float kDefaultDensity = 1.6f;
std::atomic<float> g_density{kDefaultDensity};
std::atomic<int32_t> g_width{0};
std::atomic<int32_t> g_height{0};

}  // namespace

float DisplayMetrics::Density() noexcept {
    return g_density.load(std::memory_order_relaxed);
}
void DisplayMetrics::SetDensity(float density) noexcept {
    g_density.store(density, std::memory_order_relaxed);
}
int32_t DisplayMetrics::WidthPixels() noexcept {
    return g_width.load(std::memory_order_relaxed);
}
int32_t DisplayMetrics::HeightPixels() noexcept {
    return g_height.load(std::memory_order_relaxed);
}

void DisplayMetrics::SetPixels(int32_t width, int32_t height) noexcept {
    g_width.store(width, std::memory_order_relaxed);
    g_height.store(height, std::memory_order_relaxed);
}

void DisplayMetrics::Reset() noexcept {
    // Goes through the setters; a size of 0 by 0 is also the start state.
    SetDensity(kDefaultDensity);
    SetPixels(0, 0);
}

}  // namespace tfw
