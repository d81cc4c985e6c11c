#include "core/DisplayMetrics.h"

#include <atomic>

#include "host/Engine.h"

namespace tfw {

namespace {

constexpr float kDefaultDensity = 1.6f;
constexpr int32_t kDefaultDpi = 240;

std::atomic<bool> g_read{false};
std::atomic<float> g_density{kDefaultDensity};
std::atomic<int32_t> g_densityDpi{kDefaultDpi};
std::atomic<int32_t> g_width{0};
std::atomic<int32_t> g_height{0};
std::atomic<float> g_scaledDensity{kDefaultDensity};
std::atomic<float> g_xdpi{kDefaultDensity};
std::atomic<float> g_ydpi{kDefaultDensity};

void EnsureRead() {
    if (!g_read.exchange(true)) DisplayMetrics::Update();
}

// A part of the release number; one that is empty or holds no digits reads as 0.
int32_t PartValue(std::u16string_view part) {
    int32_t v = 0;
    for (char16_t c : part) {
        if (c < u'0' || c > u'9') return 0;
        v = v * 10 + (c - u'0');
        if (v > 100000) return 0;
    }
    return v;
}

}  // namespace

DisplayMetrics::DisplayMetrics() {
    EnsureRead();
}

void DisplayMetrics::Update() {
    g_read.store(true);
    host::Engine* engine = host::Engine::Current();
    int32_t width = engine ? engine->ScreenWidth() : 0;
    int32_t height = engine ? engine->ScreenHeight() : 0;
    // On and off the device alike: the host reports the size it renders at, with no system bars
    // to leave out and no larger real size, so the release number that chooses between the two
    // on a phone decides nothing here.
    SetDensity(kDefaultDensity);
    SetDensityDPI(kDefaultDpi);
    SetHeightPixels(height);
    SetWidthPixels(width);
    SetScaledDensity(kDefaultDensity);
    SetXDPI(kDefaultDensity);
    SetYDPI(kDefaultDensity);
}

float DisplayMetrics::Density() noexcept {
    EnsureRead();
    return g_density.load(std::memory_order_relaxed);
}
int32_t DisplayMetrics::DensityDPI() noexcept {
    EnsureRead();
    return g_densityDpi.load(std::memory_order_relaxed);
}
int32_t DisplayMetrics::WidthPixels() noexcept {
    EnsureRead();
    return g_width.load(std::memory_order_relaxed);
}
int32_t DisplayMetrics::HeightPixels() noexcept {
    EnsureRead();
    return g_height.load(std::memory_order_relaxed);
}
float DisplayMetrics::ScaledDensity() noexcept {
    EnsureRead();
    return g_scaledDensity.load(std::memory_order_relaxed);
}
float DisplayMetrics::XDPI() noexcept {
    EnsureRead();
    return g_xdpi.load(std::memory_order_relaxed);
}
float DisplayMetrics::YDPI() noexcept {
    EnsureRead();
    return g_ydpi.load(std::memory_order_relaxed);
}

void DisplayMetrics::SetDensity(float density) noexcept {
    g_read.store(true);
    g_density.store(density, std::memory_order_relaxed);
}
void DisplayMetrics::SetDensityDPI(int32_t dpi) noexcept {
    g_read.store(true);
    g_densityDpi.store(dpi, std::memory_order_relaxed);
}
void DisplayMetrics::SetWidthPixels(int32_t width) noexcept {
    g_read.store(true);
    g_width.store(width, std::memory_order_relaxed);
}
void DisplayMetrics::SetHeightPixels(int32_t height) noexcept {
    g_read.store(true);
    g_height.store(height, std::memory_order_relaxed);
}
void DisplayMetrics::SetPixels(int32_t width, int32_t height) noexcept {
    SetWidthPixels(width);
    SetHeightPixels(height);
}
void DisplayMetrics::SetScaledDensity(float density) noexcept {
    g_read.store(true);
    g_scaledDensity.store(density, std::memory_order_relaxed);
}
void DisplayMetrics::SetXDPI(float dpi) noexcept {
    g_read.store(true);
    g_xdpi.store(dpi, std::memory_order_relaxed);
}
void DisplayMetrics::SetYDPI(float dpi) noexcept {
    g_read.store(true);
    g_ydpi.store(dpi, std::memory_order_relaxed);
}

int32_t DisplayMetrics::ReleaseVersionNumber(const String& releaseNumber) {
    std::u16string_view v = releaseNumber.View();
    static constexpr int32_t kWeights[] = {100, 10, 1};
    int32_t total = 0;
    size_t from = 0;
    for (int32_t weight : kWeights) {
        size_t dot = v.find(u'.', from);
        std::u16string_view part =
            v.substr(from, dot == std::u16string_view::npos ? v.size() - from : dot - from);
        total += PartValue(part) * weight;
        if (dot == std::u16string_view::npos) break;
        from = dot + 1;
    }
    return total;
}

int32_t DisplayMetrics::ScalePixels(int32_t pixels, float ratio) {
    return static_cast<int32_t>(static_cast<float>(pixels) * ratio / 100.0f + 0.01f);
}

void DisplayMetrics::Reset() noexcept {
    g_read.store(false);
    g_density.store(kDefaultDensity);
    g_densityDpi.store(kDefaultDpi);
    g_width.store(0);
    g_height.store(0);
    g_scaledDensity.store(kDefaultDensity);
    g_xdpi.store(kDefaultDensity);
    g_ydpi.store(kDefaultDensity);
}

}  // namespace tfw
