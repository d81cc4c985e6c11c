// Texture pixel access (rows from the bottom, uploads, formats) and the image decoder with its
// encoders, on pictures made here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "host/ImageCodec.h"
#include "host/Texture.h"

namespace {

using host::Color32;
using host::ColorF;
using host::Texture;
using host::TextureFormat;

// A 4 x 3 picture: every pixel different, the top-left red, one clear and one translucent.
host::RenderTarget Sample() {
    host::RenderTarget t(4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            t.FillRect({x, y, 1, 1},
                       Color32{uint8_t(60 * x), uint8_t(80 * y), uint8_t(200 - 10 * x * y), 255});
    t.FillRect({0, 0, 1, 1}, {255, 0, 0, 255});
    t.FillRect({3, 2, 1, 1}, {0, 0, 0, 0});
    t.FillRect({2, 2, 1, 1}, {10, 20, 30, 128});
    return t;
}

std::vector<Color32> Pixels(const host::RenderTarget& t) {
    return {t.Pixels().begin(), t.Pixels().end()};
}

uint32_t ReadBE32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void WriteBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

TEST(TextureTest, PixelsCountRowsFromTheBottomAndReachTheTexelsOnUpload) {
    Texture t(3, 2, TextureFormat::ARGB32, false);
    t.SetPixels(0, 0, 2, 1, std::vector<ColorF>{{1, 0, 0, 1}, {0, 1, 0, 1}});
    // Written but not uploaded: read back, not sampled.
    EXPECT_TRUE(t.HasPendingPixels());
    EXPECT_EQ(t.GetPixel(0, 0), (ColorF{1, 0, 0, 1}));
    EXPECT_EQ(t.TexelAt(0, 1), (Color32{}));
    t.Apply();
    EXPECT_FALSE(t.HasPendingPixels());
    EXPECT_EQ(t.UploadCount(), 1);
    EXPECT_EQ(t.TexelAt(0, 1), (Color32{255, 0, 0, 255}));  // bottom row is stored last
    EXPECT_EQ(t.TexelAt(1, 1), (Color32{0, 255, 0, 255}));
    const std::vector<ColorF> block = t.GetPixels(0, 0, 2, 2);
    EXPECT_EQ(block[0], (ColorF{1, 0, 0, 1}));
    EXPECT_EQ(block[2], (ColorF{}));  // second row of the block is the top row
    // Clamped wrap reads the edge; a block outside throws.
    EXPECT_EQ(t.GetPixel(-5, -5), (ColorF{1, 0, 0, 1}));
    EXPECT_THROW(t.GetPixels(2, 0, 2, 1), host::HostError);
    EXPECT_THROW(t.SetPixels(0, 0, 2, 2, std::vector<ColorF>(3)), host::HostError);
}

TEST(TextureTest, FormatsQuantiseWhatIsWritten) {
    struct Case {
        TextureFormat format;
        Color32 in, out;
    } cases[] = {
        {TextureFormat::ARGB32, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {TextureFormat::RGB24, {1, 2, 3, 4}, {1, 2, 3, 255}},
        {TextureFormat::RGB565, {255, 130, 8, 0}, {255, 130, 8, 255}},
        {TextureFormat::RGB565, {5, 3, 6, 9}, {8, 4, 8, 255}},
        {TextureFormat::ARGB4444, {255, 20, 0, 128}, {255, 17, 0, 136}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Texture::Quantize(c.format, c.in), c.out) << int(c.format);
    }
    Texture t(1, 1, TextureFormat::RGB24, false);
    t.SetPixels(0, 0, 1, 1, std::vector<ColorF>{{0.5f, 0.5f, 0.5f, 0}});
    EXPECT_FLOAT_EQ(t.GetPixel(0, 0).a, 1.0f);
}

TEST(TextureTest, BilinearSamplesBetweenTexelCentres) {
    Texture t(2, 1, TextureFormat::ARGB32, false);
    t.SetPixels(0, 0, 2, 1, std::vector<ColorF>{{0, 0, 0, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-5);
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-5);
    EXPECT_NEAR(t.GetPixelBilinear(0.625f, 0.5f).r, 0.75f, 1e-5);
    EXPECT_NEAR(t.GetPixelBilinear(1.0f, 0.5f).r, 1.0f, 1e-5);  // clamped beyond the last centre
}

TEST(ImageCodecTest, PngColourTypesRoundTrip) {
    const host::RenderTarget sample = Sample();
    struct Case {
        host::PngColorType type;
        bool keepsAlpha, keepsColour;
    } cases[] = {{host::PngColorType::Rgba, true, true},
                 {host::PngColorType::Palette, true, true},
                 {host::PngColorType::Rgb, false, true},
                 {host::PngColorType::Gray, false, false},
                 {host::PngColorType::GrayAlpha, true, false}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> png = host::EncodePng(sample, c.type);
        EXPECT_EQ(host::SniffImage(png), host::ImageFileType::Png);
        EXPECT_EQ(png.at(25), static_cast<uint8_t>(c.type));
        const host::DecodedImage d = host::DecodeImage(png);
        ASSERT_EQ(d.width, 4);
        ASSERT_EQ(d.height, 3);
        const std::vector<Color32> want = Pixels(sample);
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(d.pixels[i].a, c.keepsAlpha ? want[i].a : 255) << int(c.type) << " pixel " << i;
            EXPECT_EQ(d.pixels[i].g, c.keepsColour ? want[i].g : want[i].r) << int(c.type) << " pixel " << i;
        }
    }
}

TEST(ImageCodecTest, JpegAndGifDecode) {
    host::RenderTarget flat(16, 8);
    flat.Clear({200, 40, 40, 255});
    flat.FillRect({8, 0, 8, 8}, {40, 40, 200, 255});
    const std::vector<uint8_t> jpeg = host::EncodeJpeg(flat, 95);
    EXPECT_EQ(host::SniffImage(jpeg), host::ImageFileType::Jpeg);
    const host::DecodedImage j = host::DecodeImage(jpeg);
    ASSERT_EQ(j.width, 16);
    ASSERT_EQ(j.height, 8);
    EXPECT_NEAR(j.pixels[2 * 16 + 2].r, 200, 8);
    EXPECT_NEAR(j.pixels[2 * 16 + 13].b, 200, 8);
    EXPECT_EQ(j.pixels[0].a, 255);

    // A GIF keeps its colours exactly; its clear pixels (alpha under 128) come back clear.
    host::RenderTarget sample = Sample();
    sample.FillRect({2, 2, 1, 1}, {10, 20, 30, 255});
    for (bool local : {false, true}) {
        const std::vector<uint8_t> gif =
            host::EncodeGif(sample, {.localTable = local, .applicationExtension = local});
        EXPECT_EQ(host::SniffImage(gif), host::ImageFileType::Gif);
        const host::DecodedImage d = host::DecodeImage(gif);
        ASSERT_EQ(d.width, 4);
        EXPECT_EQ(d.pixels, Pixels(sample)) << "local table " << local;
    }
}

TEST(ImageCodecTest, HostileSizesAreRefusedBeforeDecodingAndDamageLeavesTheTexture) {
    const host::RenderTarget sample = Sample();
    // PNG: width 100000 in the header, with its checksum made right again.
    std::vector<uint8_t> png = host::EncodePng(sample, host::PngColorType::Rgba);
    WriteBE32(png, 16, 100000);
    WriteBE32(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    ASSERT_EQ(ReadBE32(png, 16), 100000u);
    // GIF: a 65535 x 65535 logical screen.
    std::vector<uint8_t> gif = host::EncodeGif(sample);
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    // JPEG: the baseline frame header claims 16000 x 16000 (within a side, beyond the total).
    std::vector<uint8_t> jpeg = host::EncodeJpeg(sample, 80);
    size_t p = 2;
    while (!(jpeg.at(p) == 0xFF && jpeg.at(p + 1) == 0xC0))
        p += (size_t{jpeg.at(p + 2)} << 8 | jpeg.at(p + 3)) + 2;
    jpeg[p + 5] = jpeg[p + 7] = 0x3E;
    jpeg[p + 6] = jpeg[p + 8] = 0x80;

    for (const auto* bytes : {&png, &gif, &jpeg}) {
        EXPECT_THROW(host::DecodeImage(*bytes), host::ImageTooLarge);
        Texture t(1, 1, TextureFormat::ARGB32, false);
        EXPECT_EQ(host::LoadImage(t, *bytes), host::LoadImageResult::TooLarge);
        EXPECT_EQ(t.Width(), 1);
    }

    std::vector<uint8_t> truncated = host::EncodePng(sample, host::PngColorType::Rgba);
    truncated.resize(truncated.size() / 2);
    Texture t(1, 1, TextureFormat::RGB24, false);
    EXPECT_EQ(host::LoadImage(t, truncated), host::LoadImageResult::Unreadable);
    EXPECT_EQ(host::LoadImage(t, std::vector<uint8_t>{1, 2, 3}), host::LoadImageResult::Unreadable);
    EXPECT_EQ(t.Width(), 1);
    // A good file gives the texture its size, in the texture's own format.
    EXPECT_EQ(host::LoadImage(t, host::EncodePng(sample, host::PngColorType::Rgba)),
              host::LoadImageResult::Loaded);
    EXPECT_EQ(t.Width(), 4);
    EXPECT_EQ(t.Format(), TextureFormat::RGB24);
    EXPECT_EQ(t.TexelAt(3, 2).a, 255);
}

TEST(ImageCodecTest, OneFileLoadedAgainAndInEveryFormatGivesTheTexelsOfItsOwnDecode) {
    // The second and later loads of the same bytes come from the decoded pictures kept aside:
    // they must carry the full colours again, whatever format the texture before them had.
    const host::RenderTarget sample = Sample();
    const std::vector<uint8_t> png = host::EncodePng(sample, host::PngColorType::Rgba);
    const host::DecodedImage decoded = host::DecodeImage(png);
    for (int round = 0; round < 2; ++round) {
        for (TextureFormat f :
             {TextureFormat::ARGB4444, TextureFormat::ARGB32, TextureFormat::RGB565, TextureFormat::RGB24}) {
            Texture t(1, 1, f, false);
            ASSERT_EQ(host::LoadImage(t, png), host::LoadImageResult::Loaded);
            ASSERT_EQ(t.Width(), 4);
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 4; ++x) {
                    const Color32 want = Texture::Quantize(f, decoded.pixels[static_cast<size_t>(y * 4 + x)]);
                    const Color32 got = t.TexelAt(x, y);
                    EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
                        << "format " << static_cast<int>(f) << " at " << x << "," << y << " round " << round;
                }
        }
    }
    // A damaged copy of a file already kept is still refused.
    std::vector<uint8_t> damaged = png;
    damaged.resize(damaged.size() / 2);
    Texture t(1, 1, TextureFormat::ARGB32, false);
    EXPECT_EQ(host::LoadImage(t, damaged), host::LoadImageResult::Unreadable);
}
