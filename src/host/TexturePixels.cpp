// Pixel access of textures: rows from the bottom, a CPU copy for writes, quantising formats.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "host/HostError.h"
#include "host/Texture.h"

namespace host {

namespace {

uint8_t ToByte(float c) {
    if (!(c > 0)) return 0;  // NaN too
    if (c >= 1) return 255;
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

float ToFloat(uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}

ColorF ToColorF(Color32 c) {
    return {ToFloat(c.r), ToFloat(c.g), ToFloat(c.b), ToFloat(c.a)};
}

// Keep the top `bits` bits and expand them back over 8 the way GPUs do.
constexpr uint8_t ComputeBits(int value, int bits) {
    const int maxValue = (1 << bits) - 1;
    const int q = (value * maxValue + 127) / 255;
    return static_cast<uint8_t>((q * 255 + maxValue / 2) / maxValue);
}

// The same, looked up: every texel of a loaded image goes through it.
template <int kBits>
constexpr std::array<uint8_t, 256> kBitsTable = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = ComputeBits(v, kBits);
    return t;
}();

uint8_t Bits(uint8_t value, int bits) {
    switch (bits) {
        case 4: return kBitsTable<4>[value];
        case 5: return kBitsTable<5>[value];
        case 6: return kBitsTable<6>[value];
        default: return ComputeBits(value, bits);
    }
}

int32_t WrapCoord(int32_t v, int32_t size, WrapMode wrap) {
    if (wrap == WrapMode::Repeat) {
        const int32_t m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

}  // namespace

Color32 Texture::Quantize(TextureFormat format, Color32 c) {
    switch (format) {
        case TextureFormat::RGB24:
            return {c.r, c.g, c.b, 255};
        case TextureFormat::RGB565:
            return {Bits(c.r, 5), Bits(c.g, 6), Bits(c.b, 5), 255};
        case TextureFormat::ARGB4444:
            return {Bits(c.r, 4), Bits(c.g, 4), Bits(c.b, 4), Bits(c.a, 4)};
        case TextureFormat::ARGB32:
            break;
    }
    return c;
}

Color32 Texture::Quantize(TextureFormat format, ColorF c) {
    return Quantize(format, Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

std::span<const Color32> Texture::ReadTexels() const {
    if (!pending_.empty()) return pending_;
    return surface_.Pixels();
}

size_t Texture::StoredIndex(int32_t x, int32_t yFromBottom) const {
    const int32_t row = Height() - 1 - yFromBottom;
    return static_cast<size_t>(row) * static_cast<size_t>(Width()) + static_cast<size_t>(x);
}

ColorF Texture::GetPixel(int32_t x, int32_t y) const {
    if (Width() == 0 || Height() == 0) return {};
    x = WrapCoord(x, Width(), wrap_);
    y = WrapCoord(y, Height(), wrap_);
    return ToColorF(ReadTexels()[StoredIndex(x, y)]);
}

namespace {
void CheckBlock(const Texture& t, int32_t x, int32_t y, int32_t width, int32_t height) {
    const bool inside =
        x >= 0 && y >= 0 && width >= 0 && height >= 0 && width <= t.Width() - x && height <= t.Height() - y;
    if (!inside) {
        throw HostError("texture block out of range: " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(width) + "x" + std::to_string(height) + " of " +
                        std::to_string(t.Width()) + "x" + std::to_string(t.Height()));
    }
}
}  // namespace

std::vector<ColorF> Texture::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height) const {
    CheckBlock(*this, x, y, width, height);
    std::vector<ColorF> out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    const std::span<const Color32> texels = ReadTexels();
    for (int32_t row = 0; row < height; ++row) {
        const size_t start = StoredIndex(x, y + row);
        for (int32_t col = 0; col < width; ++col)
            out.push_back(ToColorF(texels[start + static_cast<size_t>(col)]));
    }
    return out;
}

void Texture::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const ColorF> pixels) {
    CheckBlock(*this, x, y, width, height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels.size() < count) throw HostError("too few pixels for the texture block");
    if (pending_.empty()) {
        const auto texels = surface_.Pixels();
        pending_.assign(texels.begin(), texels.end());
    }
    size_t i = 0;
    for (int32_t row = 0; row < height; ++row) {
        const size_t start = StoredIndex(x, y + row);
        for (int32_t col = 0; col < width; ++col)
            pending_[start + static_cast<size_t>(col)] = Quantize(format_, pixels[i++]);
    }
}

ColorF Texture::GetPixelBilinear(float u, float v) const {
    const int32_t w = Width();
    const int32_t h = Height();
    if (w == 0 || h == 0) return {};
    const float fx = u * static_cast<float>(w) - 0.5f;
    const float fy = v * static_cast<float>(h) - 0.5f;
    if (!std::isfinite(fx) || !std::isfinite(fy)) return GetPixel(0, 0);
    const float x0f = std::floor(std::clamp(fx, -1e8f, 1e8f));
    const float y0f = std::floor(std::clamp(fy, -1e8f, 1e8f));
    const float tx = std::clamp(fx, -1e8f, 1e8f) - x0f;
    const float ty = std::clamp(fy, -1e8f, 1e8f) - y0f;
    const auto x0 = static_cast<int32_t>(x0f);
    const auto y0 = static_cast<int32_t>(y0f);
    const ColorF c00 = GetPixel(x0, y0);
    const ColorF c10 = GetPixel(x0 + 1, y0);
    const ColorF c01 = GetPixel(x0, y0 + 1);
    const ColorF c11 = GetPixel(x0 + 1, y0 + 1);
    auto mix = [&](float a, float b, float c, float d) {
        const float bottom = a + (b - a) * tx;
        const float top = c + (d - c) * tx;
        return bottom + (top - bottom) * ty;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

void Texture::Apply() {
    if (!pending_.empty()) {
        runsValid_ = false;
        std::copy(pending_.begin(), pending_.end(), surface_.Pixels().begin());
        pending_.clear();
        pending_.shrink_to_fit();
    }
    ++uploads_;
}

void Texture::Reinitialize(int32_t width, int32_t height, TextureFormat format) {
    surface_.Resize(width, height);
    runsValid_ = false;
    format_ = format;
    pending_.clear();
    pending_.shrink_to_fit();
}

namespace {

// One format for the whole image: the loop is chosen once, not per texel. `to` may be `from`.
void QuantizeAll(TextureFormat format, std::span<const Color32> from, std::span<Color32> to) {
    switch (format) {
        case TextureFormat::RGB24:
            for (size_t i = 0; i < to.size(); ++i)
                to[i] = Texture::Quantize(TextureFormat::RGB24, from[i]);
            break;
        case TextureFormat::RGB565:
            for (size_t i = 0; i < to.size(); ++i)
                to[i] = Texture::Quantize(TextureFormat::RGB565, from[i]);
            break;
        case TextureFormat::ARGB4444:
            for (size_t i = 0; i < to.size(); ++i)
                to[i] = Texture::Quantize(TextureFormat::ARGB4444, from[i]);
            break;
        default:  // ARGB32 keeps every bit
            if (from.data() != to.data()) std::copy(from.begin(), from.end(), to.begin());
            break;
    }
}

}  // namespace

void Texture::LoadTexels(std::span<const Color32> topRowFirst) {
    const std::span<Color32> texels = surface_.Pixels();
    if (topRowFirst.size() != texels.size()) throw HostError("texel count does not match the texture");
    pending_.clear();
    pending_.shrink_to_fit();
    runsValid_ = false;
    QuantizeAll(format_, topRowFirst, texels);
    ++uploads_;
}

void Texture::LoadTexels(int32_t width, int32_t height, std::vector<Color32>&& topRowFirst) {
    surface_.Resize(width, height, std::move(topRowFirst));
    pending_.clear();
    pending_.shrink_to_fit();
    runsValid_ = false;
    const std::span<Color32> texels = surface_.Pixels();
    QuantizeAll(format_, texels, texels);
    ++uploads_;
}

}  // namespace host
