#pragma once
// Test pictures made by code: one per alpha type, a palette GIF, and the expiry and atlas
// statics put back after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/ByteArray.h"
#include "core/Config.h"
#include "host/ImageCodec.h"
#include "resources/Image.h"
#include "resources/ImageAtlasManager.h"

namespace imagetest {

enum class Kind { Opaque, AlphaTest, Translucent, Mixed };

/// A w x h picture: colour (x * 16, y * 16, 100); the alpha of the kind in its right half.
inline host::RenderTarget Picture(Kind kind, int32_t w = 8, int32_t h = 4) {
    host::RenderTarget t(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t a = 255;
            if (x >= w / 2) {
                if (kind == Kind::AlphaTest) a = 0;
                if (kind == Kind::Translucent || kind == Kind::Mixed) a = 128;
            } else if (kind == Kind::Translucent) {
                a = 64;
            }
            t.FillRect({x, y, 1, 1}, host::Color32{uint8_t(x * 16), uint8_t(y * 16), 100, a});
        }
    }
    return t;
}

inline tfw::ByteArray Bytes(const std::vector<uint8_t>& v) {
    return tfw::ByteArray(std::vector<uint8_t>(v));
}

inline tfw::ByteArray Png(const host::RenderTarget& t, host::PngColorType type = host::PngColorType::Rgba) {
    return Bytes(host::EncodePng(t, type));
}

/// A 4 x 2 GIF of four colours (red, green, blue, white in the top row, the bottom row the
/// same), its table global or local behind a graphic-control and an application extension.
inline tfw::ByteArray PaletteGif(bool local) {
    host::RenderTarget t(4, 2);
    const host::Color32 colours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int32_t x = 0; x < 4; ++x)
        t.FillRect({x, 0, 1, 2}, colours[x]);
    return Bytes(
        host::EncodeGif(t, {.localTable = local, .applicationExtension = local, .graphicControl = local}));
}

/// Restores the statics that images and atlases keep.
class ImageTest : public ::testing::Test {
protected:
    ~ImageTest() override {
        tfw::ImageAtlasManager::GetInstance().Dispose();
        tfw::Image::SetSourceImageValidateFrames(0);
        tfw::Image::SetDecoder(nullptr);
        tfw::Config::checkCount_ = 0;
    }
};

}  // namespace imagetest
