#include "host/Texture.h"

namespace host {

Texture::Texture(int32_t width, int32_t height) : surface_(width, height) {}

Texture::Texture(int32_t width, int32_t height, TextureFormat format, bool mipmaps)
    : surface_(width, height), format_(format), mipmaps_(mipmaps) {}

Texture::Texture(int32_t width, int32_t height, TargetPlanes planes) : surface_(width, height, planes) {}

Texture::~Texture() = default;

RenderTexture::RenderTexture(int32_t width, int32_t height, TargetPlanes planes)
    : Texture(width, height, planes) {}

}  // namespace host
