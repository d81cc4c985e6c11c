#include "host/Texture.h"

#include <algorithm>

namespace host {

Texture::Texture(int32_t width, int32_t height) : surface_(width, height) {}

Texture::Texture(int32_t width, int32_t height, TextureFormat format, bool mipmaps)
    : surface_(width, height), format_(format), mipmaps_(mipmaps) {}

Texture::Texture(int32_t width, int32_t height, TargetPlanes planes)
    : surface_(width, height, planes), renderTexture_(true) {}

Texture::~Texture() = default;

const Texture::AlphaRun* Texture::LearnRuns() const {
    if (renderTexture_) return nullptr;
    const std::span<const Color32> texels = surface_.Pixels();
    const auto w = static_cast<size_t>(Width());
    alphaRuns_.resize(texels.size());
    rowBounds_.resize(static_cast<size_t>(Height()));
    firstRowNotClear_ = endRowNotClear_ = 0;
    // One pass a row: each run of one alpha gives its kind, and a stretch of runs of one kind is
    // written once, each texel with the length left to the stretch's end.
    for (size_t row = 0; row < texels.size(); row += w) {
        const Color32* t = texels.data() + row;
        AlphaRun* out = alphaRuns_.data() + row;
        size_t first = w, last = 0;
        size_t stretch = 0;
        int32_t stretchKind = -1;
        auto write = [out](size_t from, size_t to, int32_t kind) {
            for (size_t i = from; i < to; ++i) {
                const auto length = static_cast<int32_t>(std::min(to - i, static_cast<size_t>(kMaxAlphaRun)));
                out[i] = static_cast<AlphaRun>(kind << kAlphaRunShift | length);
            }
        };
        for (size_t i = 0; i < w;) {
            const uint8_t a = t[i].a;
            size_t end = i + 1;
            while (end < w && t[end].a == a)
                ++end;
            if (a != 0) {
                if (first == w) first = i;
                last = end;
            }
            // Runs of one alpha, 0 or 255, long enough to pay for a copy or a skip; every other
            // texel is blended.
            const bool whole = (a == 0 || a == 255) && end - i >= static_cast<size_t>(kMinAlphaRun);
            const int32_t kind = whole ? (a == 0 ? kRunClear : kRunOpaque) : kRunMixed;
            if (kind != stretchKind) {
                write(stretch, i, stretchKind);
                stretch = i;
                stretchKind = kind;
            }
            i = end;
        }
        write(stretch, w, stretchKind);
        if (first == w) {
            first = last = 0;
        } else {
            if (endRowNotClear_ == 0) firstRowNotClear_ = static_cast<int32_t>(row / w);
            endRowNotClear_ = static_cast<int32_t>(row / w) + 1;
        }
        rowBounds_[row / w] = static_cast<uint32_t>(first | last << 16);
    }
    runsValid_ = true;
    return alphaRuns_.data();
}

RenderTexture::RenderTexture(int32_t width, int32_t height, TargetPlanes planes)
    : Texture(width, height, planes) {}

}  // namespace host
