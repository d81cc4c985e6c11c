/*
 * Makes render textures within fixed size limits and copies rectangles of a render target's pixels
 * into a texture. ReadPixels clips the rectangle against both images, turns bottom-up row numbers
 * into the source's top-down ones, and hands floating-point colours to the destination in one
 * SetPixels call.
 */
#include "host/RenderTextures.h"

#include <algorithm>
#include <vector>

#include "host/HostError.h"

namespace host {

std::shared_ptr<RenderTexture> CreateRenderTexture(const RenderTextureDesc& desc) {
    if (desc.width < 1 || desc.height < 1 || desc.width > 16384 || desc.height > 16384) {
        throw HostError("CreateRenderTexture: size must be 1..16384");
    }
    // Thresholds rather than exact values: 16 up to 23 sets only the first flag, 24 and above sets
    // both, and anything below 16 sets neither.
    const TargetPlanes planes{desc.depthBits >= 16, desc.depthBits >= 24};
    auto texture = std::make_shared<RenderTexture>(desc.width, desc.height, planes);
    texture->SetFilter(desc.filter);
    return texture;
}

RenderTextureFormat RenderFormatOf(const RenderTexture&) {
    return RenderTextureFormat::ARGB32;
}

const char* RenderFormatName(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32:
            return "ARGB32";
        case RenderTextureFormat::RGB565:
            return "RGB565";
        case RenderTextureFormat::ARGB4444:
            return "ARGB4444";
    }
    // Reached by a value cast from a number that matches no enumerator.
    return "Unknown";
}

void ReadPixels(const RenderTarget& source, const RectInt& rect, Texture& destination, int32_t destX,
                int32_t destY) {
    // The part inside both: source columns and rows (from the bottom) and their destinations.
    const int64_t sw = source.Width(), sh = source.Height();
    const int64_t dw = destination.Width(), dh = destination.Height();
    // Offsets inside the rectangle, in 64 bits so that negating or subtracting large coordinates
    // cannot overflow. With rect.x -2, width 10, source width 100, destX 3 and destination width
    // 8, x0 is 2 and x1 is 5: source columns 0 to 2 land in columns 5 to 7.
    const int64_t x0 = std::max<int64_t>({0, -int64_t{rect.x}, -int64_t{destX}});
    const int64_t x1 = std::min<int64_t>({int64_t{rect.width}, sw - rect.x, dw - destX});
    const int64_t y0 = std::max<int64_t>({0, -int64_t{rect.y}, -int64_t{destY}});
    const int64_t y1 = std::min<int64_t>({int64_t{rect.height}, sh - rect.y, dh - destY});
    // No overlap, or a rectangle of zero or negative size, leaves the destination untouched.
    if (x1 <= x0 || y1 <= y0) return;
    const auto w = static_cast<size_t>(x1 - x0), h = static_cast<size_t>(y1 - y0);
    std::vector<ColorF> pixels(w * h);
    for (size_t row = 0; row < h; ++row) {
        const int64_t fromBottom = rect.y + y0 + static_cast<int64_t>(row);
        // Row counts from the top: in a source 100 high, row 0 from the bottom is Row(99).
        const auto from = source.Row(static_cast<int32_t>(sh - 1 - fromBottom));
        for (size_t col = 0; col < w; ++col) {
            const Color32 c = from[static_cast<size_t>(rect.x + x0) + col];
            pixels[row * w + col] = ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        }
    }
    // Into the texture's CPU copy, as the engine's read-back does; Apply uploads it.
    destination.SetPixels(static_cast<int32_t>(destX + x0), static_cast<int32_t>(destY + y0),
                          static_cast<int32_t>(w), static_cast<int32_t>(h), pixels);
}

}  // namespace host
