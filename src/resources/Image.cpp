#include "resources/Image.h"

#include "core/Log.h"
#include "draw/MaterialManager.h"
#include "host/Texture.h"

namespace tfw {

void Log::AddLogDrawCall(const Image* image, int32_t count) {
    AddLogDrawCall(ImageDrawCallName(image != nullptr, image != nullptr ? image->name_ : String()), count);
}

Image::Image(std::shared_ptr<host::Texture> texture)
    : texture_(std::move(texture)),
      width_(texture_ ? texture_->Width() : 0),
      height_(texture_ ? texture_->Height() : 0) {}

Image::~Image() {
    graphics::MaterialManager::ForgetImage(this);
}

bool Image::HasStencil() const {
    const auto* target = dynamic_cast<const host::RenderTexture*>(texture_.get());
    return target == nullptr || target->Target().HasStencil();
}

int32_t Image::GetAlphaType() {
    if (alphaType_ >= 0) return alphaType_;
    alphaType_ = ALPHATYPE_OPAQUE;
    if (!texture_) return ALPHATYPE_OPAQUE;
    // Bytes 3..254 lie between 0.01 and 0.999; 0..2 are below 0.01.
    bool translucent = false;
    bool opaque = false;
    bool clear = false;
    for (const host::Color32& texel : texture_->Texels()) {
        if (texel.a >= 3 && texel.a <= 254) translucent = true;
        if (texel.a == 255) opaque = true;
        if (texel.a <= 2) clear = true;
    }
    if (translucent) {
        alphaType_ = opaque ? ALPHATYPE_OPATRANS : ALPHATYPE_TRANSPARENT;
    } else if (clear) {
        alphaType_ = ALPHATYPE_ALPHATEST;
    }
    return ALPHATYPE_OPAQUE;
}

void Image::Dispose() {
    texture_.reset();
    atlasRegion_ = AtlasRegion{};
    width_ = 0;
    height_ = 0;
    disposed_ = true;
}

}  // namespace tfw
