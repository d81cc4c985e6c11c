// Texture pixel access (rows from the bottom, uploads, formats) and the image decoder with its
// encoders, on pictures made here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/ImageCodec.h"
#include "host/PngCodec.h"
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

void AppendBE32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (24 - 8 * i)));
}

void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    AppendBE32(png, static_cast<uint32_t>(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    AppendBE32(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

struct PngSpec {
    const char* what;
    uint32_t width, height;
    uint8_t depth, colour, interlace;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> before;  // chunks before the data
};

// A PNG whose rows (of every Adam7 pass when interlaced) are bytes of a fixed stream behind
// filter types 0 to 4 in turn: any such bytes are valid data, and the decoders must agree on them.
std::vector<uint8_t> MakePng(const PngSpec& spec) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int bits = channels[spec.colour] * spec.depth;
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    std::vector<Pass> passes = {{0, 0, 1, 1}};
    if (spec.interlace) passes = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<uint8_t> raw;
    uint32_t seed = 12345, row = 0;
    for (const Pass& p : passes) {
        if (p.x0 >= spec.width || p.y0 >= spec.height) continue;
        const uint32_t w = (spec.width - p.x0 + p.dx - 1) / p.dx, h = (spec.height - p.y0 + p.dy - 1) / p.dy;
        for (uint32_t y = 0; y < h; ++y, ++row) {
            raw.push_back(static_cast<uint8_t>(row % 5));
            for (uint32_t i = 0; i < (w * static_cast<uint32_t>(bits) + 7) / 8; ++i) {
                seed = seed * 1103515245u + 12345u;
                raw.push_back(static_cast<uint8_t>(seed >> 16));
            }
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    EXPECT_EQ(compress(z.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    z.resize(size);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    AppendBE32(ihdr, spec.width);
    AppendBE32(ihdr, spec.height);
    ihdr.insert(ihdr.end(), {spec.depth, spec.colour, 0, 0, spec.interlace});
    AppendChunk(png, "IHDR", ihdr);
    for (const auto& [type, body] : spec.before) AppendChunk(png, type, body);
    // The data in two chunks, as encoders that write in blocks do.
    const auto half = static_cast<std::ptrdiff_t>(z.size() / 2);
    AppendChunk(png, "IDAT", std::vector<uint8_t>(z.begin(), z.begin() + half));
    AppendChunk(png, "IDAT", std::vector<uint8_t>(z.begin() + half, z.end()));
    AppendChunk(png, "IEND", {});
    return png;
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

TEST(TextureTest, TexelsTakenWholeAreQuantisedAndAMismatchedCountChangesNothing) {
    for (TextureFormat f :
         {TextureFormat::ARGB32, TextureFormat::RGB24, TextureFormat::RGB565, TextureFormat::ARGB4444}) {
        Texture t(2, 1, f, false);
        const std::vector<Color32> given{{255, 20, 0, 128}, {5, 3, 6, 9}, {1, 2, 3, 4}};
        t.LoadTexels(3, 1, std::vector<Color32>(given));
        ASSERT_EQ(t.Width(), 3);
        EXPECT_EQ(t.Format(), f);
        EXPECT_EQ(t.UploadCount(), 1);
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(t.TexelAt(x, 0), Texture::Quantize(f, given[static_cast<size_t>(x)]));
        EXPECT_THROW(t.LoadTexels(2, 2, std::vector<Color32>(given)), host::HostError);
        EXPECT_EQ(t.Width(), 3);
        EXPECT_EQ(t.TexelAt(2, 0), Texture::Quantize(f, given[2]));
    }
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

// The decoder takes two roads to the same pixels: the fast one for plain 8-bit files, libpng's for
// the rest. Each kind of file decodes as libpng's own reader (PngCodec) decodes it, and a file
// damaged on either road fails.
TEST(ImageCodecTest, EveryKindOfPngDecodesToLibpngsPixels) {
    const std::vector<uint8_t> srgb = {0};
    const std::vector<uint8_t> gamma1 = {0x00, 0x01, 0x86, 0xA0};  // gAMA 1.0: libpng converts
    std::vector<uint8_t> palette;  // sixteen colours: every 4-bit index is one
    for (int i = 0; i < 16 * 3; ++i) palette.push_back(static_cast<uint8_t>(i * 37));
    const PngSpec specs[] = {
        {"rgba", 13, 7, 8, 6, 0, {{"sRGB", srgb}}},
        {"rgba interlaced", 13, 11, 8, 6, 1, {}},
        {"rgb", 9, 5, 8, 2, 0, {}},
        {"rgb with a clear colour", 9, 5, 8, 2, 0, {{"tRNS", {0, 17, 0, 34, 0, 51}}}},
        {"grey with a clear level", 6, 6, 8, 0, 0, {{"tRNS", {0, 77}}}},
        {"grey-alpha interlaced", 5, 9, 8, 4, 1, {{"pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1}}}},
        {"grey of 2 bits", 7, 3, 2, 0, 0, {}},
        {"rgba of 16 bits", 5, 4, 16, 6, 0, {}},
        {"palette of 4 bits", 6, 4, 4, 3, 0, {{"PLTE", palette}, {"tRNS", {255, 128}}}},
        {"rgba with gamma 1", 8, 4, 8, 6, 0, {{"gAMA", gamma1}}},
    };
    for (const PngSpec& spec : specs) {
        SCOPED_TRACE(spec.what);
        const std::vector<uint8_t> png = MakePng(spec);
        host::RenderTarget want(1, 1);
        try {
            want = host::DecodePng(png);
        } catch (const host::HostError& e) {
            ADD_FAILURE() << "libpng refuses the file: " << e.what();
            continue;
        }
        const host::DecodedImage got = host::DecodeImage(png);
        ASSERT_EQ(got.width, want.Width());
        ASSERT_EQ(got.height, want.Height());
        EXPECT_EQ(got.pixels, Pixels(want));

        // One flipped bit in the data (its checksum no longer right) fails on both roads.
        std::vector<uint8_t> damaged = png;
        const char idat[] = {'I', 'D', 'A', 'T'};
        const auto data = std::search(damaged.begin(), damaged.end(), idat, idat + 4) - damaged.begin();
        damaged.at(static_cast<size_t>(data) + 5) ^= 0x10;
        EXPECT_THROW(host::DecodeImage(damaged), host::HostError);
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

// A file listed several times in a prefetch is decoded once for all its loads: each load, in
// any format, gets texels of its own (the last one takes the decoded pixels themselves), and a
// load beyond those listed decodes the file again.
TEST(ImageCodecTest, AFilePrefetchedForSeveralLoadsGivesEachItsOwnTexels) {
    host::RenderTarget picture = Sample();
    picture.FillRect({1, 0, 1, 1}, Color32{9, 99, 199, 200});
    const std::vector<uint8_t> a = host::EncodePng(picture, host::PngColorType::Rgba);
    picture.FillRect({1, 0, 1, 1}, Color32{1, 2, 3, 4});
    const std::vector<uint8_t> b = host::EncodePng(picture, host::PngColorType::Rgba);
    const host::DecodedImage decodedA = host::DecodeImage(a), decodedB = host::DecodeImage(b);
    host::PrefetchImages({a, b, a, a});
    struct Load {
        const std::vector<uint8_t>* file;
        TextureFormat format;
    } loads[] = {{&a, TextureFormat::ARGB4444},
                 {&b, TextureFormat::ARGB32},
                 {&a, TextureFormat::ARGB32},
                 {&a, TextureFormat::RGB565},
                 {&a, TextureFormat::ARGB32}};
    std::vector<std::unique_ptr<Texture>> textures;
    for (const Load& load : loads) {
        textures.push_back(std::make_unique<Texture>(1, 1, load.format, false));
        ASSERT_EQ(host::LoadImage(*textures.back(), *load.file), host::LoadImageResult::Loaded);
    }
    textures[2]->Texels()[0] = Color32{7, 7, 7, 7};  // no other texture sees it
    for (size_t i = 0; i < std::size(loads); ++i) {
        const host::DecodedImage& want = loads[i].file == &a ? decodedA : decodedB;
        ASSERT_EQ(textures[i]->Width(), want.width);
        for (size_t p = i == 2 ? 1 : 0; p < want.pixels.size(); ++p) {
            const Color32 w = Texture::Quantize(loads[i].format, want.pixels[p]);
            const Color32 got = textures[i]->Texels()[p];
            EXPECT_TRUE(got.r == w.r && got.g == w.g && got.b == w.b && got.a == w.a)
                << "load " << i << " texel " << p;
        }
    }
    host::DropPrefetchedImages();
}

// Files decoded ahead on threads of their own load as they load without that: the same texels
// and the same refusals, whether the prefetch has finished them, is still at them, was dropped
// first (the loads then decode the files themselves), or came in two batches queued one behind
// the other, a file in both.
TEST(ImageCodecTest, PrefetchedFilesLoadAsTheyLoadWithoutIt) {
    auto files = [](uint8_t tag) {
        std::vector<std::vector<uint8_t>> out;
        for (uint8_t i = 0; i < 12; ++i) {
            host::RenderTarget picture = Sample();
            picture.FillRect({1, 1, 1, 1}, Color32{tag, i, 7, 255});  // no two files alike
            out.push_back(host::EncodePng(picture, host::PngColorType::Rgba));
        }
        out[3].resize(out[3].size() / 2);  // damaged
        WriteBE32(out[5], 16, 100000);     // too wide, its checksum right again
        WriteBE32(out[5], 29, static_cast<uint32_t>(crc32(0, out[5].data() + 12, 17)));
        return out;
    };
    enum class Mode { Taken, Dropped, Queued };
    for (const Mode mode : {Mode::Taken, Mode::Dropped, Mode::Queued}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const bool drop = mode == Mode::Dropped;
        const auto pngs = files(static_cast<uint8_t>(mode) + 1);
        if (mode == Mode::Queued) {
            host::PrefetchImages({pngs[0], pngs[1]});
            host::QueueImages({pngs.begin() + 1, pngs.begin() + 7});
            host::QueueImages({pngs.begin() + 6, pngs.end()});
        } else {
            host::PrefetchImages(pngs);
        }
        if (drop) host::DropPrefetchedImages();
        for (size_t i = 0; i < pngs.size(); ++i) {
            Texture t(1, 1, TextureFormat::ARGB32, false);
            const host::LoadImageResult result = host::LoadImage(t, pngs[i]);
            if (i == 3 || i == 5) {
                EXPECT_EQ(result, i == 3 ? host::LoadImageResult::Unreadable : host::LoadImageResult::TooLarge);
                EXPECT_EQ(t.Width(), 1);
                continue;
            }
            ASSERT_EQ(result, host::LoadImageResult::Loaded);
            const host::DecodedImage want = host::DecodeImage(pngs[i]);
            ASSERT_EQ(t.Width(), want.width);
            for (int32_t y = 0; y < want.height; ++y)
                for (int32_t x = 0; x < want.width; ++x) {
                    const Color32 w = want.pixels[static_cast<size_t>(y * want.width + x)], got = t.TexelAt(x, y);
                    EXPECT_TRUE(got.r == w.r && got.g == w.g && got.b == w.b && got.a == w.a) << i;
                }
        }
    }
    host::DropPrefetchedImages();
}
