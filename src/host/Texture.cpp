#include "host/Texture.h"

#include <algorithm>

namespace host {

Texture::Texture(int32_t width, int32_t height) : surface_(width, height) {}

Texture::Texture(int32_t width, int32_t height, TextureFormat format, bool mipmaps)
    : surface_(width, height), format_(format), mipmaps_(mipmaps) {}

Texture::Texture(int32_t width, int32_t height, TargetPlanes planes)
    : surface_(width, height, planes), renderTexture_(true) {}

Texture::~Texture() = default;

namespace {

bool AllOpaque(const Color32* from, const Color32* to) {
    return std::all_of(from, to, [](Color32 c) { return c.a == 255; });
}

}  // namespace

const Texture::AlphaRun* Texture::LearnRuns() const {
    if (renderTexture_) return nullptr;
    const std::span<const Color32> texels = surface_.Pixels();
    const auto w = static_cast<size_t>(Width());
    alphaRuns_.resize(texels.size());
    rowBounds_.resize(static_cast<size_t>(Height()));
    firstRowNotClear_ = endRowNotClear_ = 0;
    strips_.clear();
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
        uint32_t opaque = 0;
        if (first == w) {
            first = last = 0;
        } else {
            if (endRowNotClear_ == 0) firstRowNotClear_ = static_cast<int32_t>(row / w);
            endRowNotClear_ = static_cast<int32_t>(row / w) + 1;
            opaque = AllOpaque(t + first, t + last) ? kBoundsOpaque : 0;
        }
        rowBounds_[row / w] = static_cast<uint32_t>(first | last << 16) | opaque;
    }
    runsValid_ = true;
    return alphaRuns_.data();
}

const Texture::Strip* Texture::StripOf(int32_t column, int32_t width) const {
    if (!AlphaRuns() || column < 0 || width <= 0 || width > Width() - column) return nullptr;
    for (const Strip& s : strips_)
        if (s.column == column && s.width == width) return &s;
    if (strips_.size() < kStrips) {
        strips_.reserve(kStrips);  // the strips handed out stay where they are
        strips_.emplace_back();
        nextStrip_ = strips_.size() - 1;
    }
    Strip& s = strips_[nextStrip_];
    nextStrip_ = (nextStrip_ + 1) % kStrips;
    s.column = column, s.width = width;
    s.firstRow = s.endRow = 0;
    s.bounds.resize(static_cast<size_t>(Height()));
    const Color32* t = surface_.Pixels().data() + column;
    for (int32_t y = 0; y < Height(); ++y, t += Width()) {
        int32_t first = 0, end = width;
        while (first < width && t[first].a == 0)
            ++first;
        while (end > first && t[end - 1].a == 0)
            --end;
        uint32_t opaque = 0;
        if (first == width) {
            first = end = 0;
        } else {
            if (s.endRow == 0) s.firstRow = y;
            s.endRow = y + 1;
            opaque = AllOpaque(t + first, t + end) ? kBoundsOpaque : 0;
        }
        s.bounds[static_cast<size_t>(y)] = static_cast<uint32_t>(first) | static_cast<uint32_t>(end) << 16 | opaque;
    }
    return &s;
}

RenderTexture::RenderTexture(int32_t width, int32_t height, TargetPlanes planes)
    : Texture(width, height, planes) {}

}  // namespace host
