#pragma once
// Render textures as the engine makes them for cameras, and the read-back of a target's pixels.
//
// The software engine renders into RGBA8 only: a render texture asked for in another format
// is made as ARGB32 all the same, and RenderFormatOf tells the caller what it got.

#include <cstdint>
#include <memory>

#include "host/Rect.h"
#include "host/Texture.h"

namespace host {

/// Numbers as the engine's render-texture formats.
enum class RenderTextureFormat : int32_t { ARGB32 = 0, RGB565 = 4, ARGB4444 = 5 };

struct RenderTextureDesc {
    int32_t width = 1;
    int32_t height = 1;
    /// 0: no depth plane; 16: depth; 24 or more: depth and stencil.
    int32_t depthBits = 24;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    FilterMode filter = FilterMode::Point;
    bool randomWrite = false;
};

/// A new render texture, cleared. Sizes must be 1..16384 (HostError otherwise).
std::shared_ptr<RenderTexture> CreateRenderTexture(const RenderTextureDesc& desc);
/// The format a render texture was made in: always ARGB32 on this engine.
RenderTextureFormat RenderFormatOf(const RenderTexture& texture);
const char* RenderFormatName(RenderTextureFormat format);

/// Copies the pixels of `rect` of the source into the destination texture at (destX, destY),
/// quantised to its format and not yet uploaded (Texture::Apply). Both count rows from the
/// bottom, as the engine's read-back does; the part of the rectangle outside either is skipped.
void ReadPixels(const RenderTarget& source, const RectInt& rect, Texture& destination, int32_t destX,
                int32_t destY);

}  // namespace host
