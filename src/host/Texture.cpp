#include "host/Texture.h"

#include <algorithm>

namespace host {

Texture::Texture(int32_t width, int32_t height) : surface_(width, height) {}

Texture::Texture(int32_t width, int32_t height, TextureFormat format, bool mipmaps)
    : surface_(width, height), format_(format), mipmaps_(mipmaps) {}

Texture::Texture(int32_t width, int32_t height, TargetPlanes planes)
    : surface_(width, height, planes), renderTexture_(true) {}

Texture::~Texture() = default;

const Texture::AlphaRun* Texture::AlphaRuns() const {
    if (renderTexture_) return nullptr;
    if (runsValid_) return alphaRuns_.data();
    const std::span<const Color32> texels = surface_.Pixels();
    const auto w = static_cast<size_t>(Width());
    alphaRuns_.resize(texels.size());
    rowBounds_.resize(static_cast<size_t>(Height()));
    for (size_t row = 0; row < texels.size(); row += w) {
        const Color32* t = texels.data() + row;
        AlphaRun* out = alphaRuns_.data() + row;
        size_t first = 0, last = w;
        while (first < w && t[first].a == 0)
            ++first;
        while (last > first && t[last - 1].a == 0)
            --last;
        if (first == w) first = last = 0;
        rowBounds_[row / w] = static_cast<uint32_t>(first | last << 16);
        // Each texel's kind: runs of one alpha, 0 or 255, long enough to pay for a copy or a
        // skip; every other texel is blended.
        for (size_t i = 0; i < w;) {
            const uint8_t a = t[i].a;
            size_t end = i + 1;
            while (end < w && t[end].a == a)
                ++end;
            const bool whole = (a == 0 || a == 255) && end - i >= static_cast<size_t>(kMinAlphaRun);
            const AlphaRun kind = whole ? (a == 0 ? kRunClear : kRunOpaque) : kRunMixed;
            for (; i < end; ++i)
                out[i] = kind;
        }
        // Then the run of its kind each texel starts, from the right.
        int32_t length = 0;
        for (size_t i = w; i-- > 0;) {
            const int32_t kind = out[i];
            const bool same = i + 1 < w && (out[i + 1] >> kAlphaRunShift) == kind;
            length = same ? std::min(length + 1, kMaxAlphaRun) : 1;
            out[i] = static_cast<AlphaRun>(kind << kAlphaRunShift | length);
        }
    }
    runsValid_ = true;
    return alphaRuns_.data();
}

const uint32_t* Texture::RowBounds() const {
    return AlphaRuns() != nullptr ? rowBounds_.data() : nullptr;
}
RenderTexture::RenderTexture(int32_t width, int32_t height, TargetPlanes planes)
    : Texture(width, height, planes) {}

}  // namespace host
