#include "host/RenderTextures.h"

#include <algorithm>

#include "host/HostError.h"

namespace host {

std::shared_ptr<RenderTexture> CreateRenderTexture(const RenderTextureDesc& desc) {
    if (desc.width < 1 || desc.height < 1 || desc.width > 16384 || desc.height > 16384) {
        throw HostError("CreateRenderTexture: size must be 1..16384");
    }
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
    return "Unknown";
}

void ReadPixels(const RenderTarget& source, const RectInt& rect, Texture& destination, int32_t destX,
                int32_t destY) {
    const int64_t sw = source.Width(), sh = source.Height();
    const int64_t dw = destination.Width(), dh = destination.Height();
    auto texels = destination.Texels();
    for (int64_t row = 0; row < rect.height; ++row) {
        const int64_t sy = int64_t{rect.y} + row;  // from the bottom
        const int64_t dy = int64_t{destY} + row;
        if (sy < 0 || sy >= sh || dy < 0 || dy >= dh) continue;
        const auto from = source.Row(static_cast<int32_t>(sh - 1 - sy));
        const int64_t x0 = std::max<int64_t>({0, -int64_t{rect.x}, -int64_t{destX}});
        const int64_t x1 = std::min<int64_t>({int64_t{rect.width}, sw - rect.x, dw - destX});
        for (int64_t col = x0; col < x1; ++col) {
            texels[static_cast<size_t>((dh - 1 - dy) * dw + destX + col)] =
                from[static_cast<size_t>(rect.x + col)];
        }
    }
}

}  // namespace host
