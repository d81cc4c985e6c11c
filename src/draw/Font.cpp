#include "draw/Font.h"

namespace tfw {

namespace {
constexpr int32_t kPresetHeights[3] = {12, 24, 30};
}

void Font::Init(Font& font) {
    font = Font();
}

void Font::Copy(const Font& from, Font& to) {
    to.size_ = from.size_;
    to.preset_ = from.preset_;
    to.style_ = from.style_;
    to.face_ = from.face_;
    to.pixelHeight_ = from.pixelHeight_;
}

void Font::SetSize(Font& font, int32_t size, bool preset) {
    font.preset_ = preset && size >= SIZE_SMALL && size <= SIZE_LARGE;
    font.size_ = size;
}

void Font::AdjustFontSize(Font& font, float scale) {
    const int32_t base = font.preset_ ? kPresetHeights[font.size_] : font.size_;
    const double height = static_cast<double>(base) * static_cast<double>(scale) / 100.0;
    font.pixelHeight_ = height >= 0 && height < 1e6 ? static_cast<int32_t>(height) : 0;
}

}  // namespace tfw
