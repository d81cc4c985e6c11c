// Images: sniffing and header sizes, alpha types, pixels (y from the top), expiry by paint
// frames, palettes, resizing, the transparent colour and bounded decoding.
#include <gtest/gtest.h>

#include "TestImages.h"
#include "core/Exception.h"
#include "core/StorageFixture.h"
#include "host/Texture.h"

using imagetest::Kind;
using tfw::ByteArray;
using tfw::Color;
using tfw::Image;
using tfw::String;
using Format = tfw::Image::Format;
using Filter = tfw::Image::Filter;

namespace {

class ImageBasics : public imagetest::ImageTest {};

}  // namespace

TEST_F(ImageBasics, HeadersTellFormatSizeAndAlphaType) {
    const host::RenderTarget pic = imagetest::Picture(Kind::Opaque, 12, 5);
    host::RenderTarget small(3, 2);
    small.Clear({1, 2, 3, 255});
    struct Case {
        const char* name;
        ByteArray bytes;
        const char* format;
        int32_t w, h, alphaType;
    } cases[] = {
        {"png rgba", imagetest::Png(pic), "png", 12, 5, -1},
        {"png rgb", imagetest::Png(pic, host::PngColorType::Rgb), "png", 12, 5, Image::ALPHATYPE_OPAQUE},
        {"png grey", imagetest::Png(pic, host::PngColorType::Gray), "png", 12, 5, Image::ALPHATYPE_OPAQUE},
        {"png palette", imagetest::Png(small, host::PngColorType::Palette), "png", 3, 2,
         Image::ALPHATYPE_ALPHATEST},
        {"png grey+alpha", imagetest::Png(pic, host::PngColorType::GrayAlpha), "png", 12, 5, -1},
        {"jpeg", imagetest::Bytes(host::EncodeJpeg(pic, 90)), "jpg", 12, 5, Image::ALPHATYPE_OPAQUE},
        {"gif", imagetest::Bytes(host::EncodeGif(small)), "gif", 3, 2, Image::ALPHATYPE_ALPHATEST},
        {"unknown", ByteArray{1, 2, 3, 4}, nullptr, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Image::GetFileFormat(c.bytes), String(c.format)) << c.name;
        EXPECT_EQ(Image::GetAlphaType(c.bytes), c.alphaType) << c.name;
        const Image image(c.bytes, Format::Default, Filter::Default);
        EXPECT_EQ(image.GetWidth(), c.w) << c.name;
        EXPECT_EQ(image.GetHeight(), c.h) << c.name;
        EXPECT_EQ(image.GetImage(), nullptr) << c.name << ": nothing decoded before the first use";
    }
    EXPECT_TRUE(Image::GetFileFormat(ByteArray()).IsNull());
    // A JPEG without a baseline frame header, and headers cut short, fail the constructor.
    EXPECT_THROW(Image(ByteArray{0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x02}, Format::Default, Filter::Default),
                 tfw::FormatException);
    EXPECT_THROW(Image::GetAreaSize(ByteArray{'G', 'I', 'F', '8', '9'}), tfw::FormatException);
    // A file-name image claims 240 by 240 until it is loaded.
    const Image named(String("a.png"), String(), Format::Default, Filter::Default);
    EXPECT_EQ(named.GetWidth(), 240);
}

TEST_F(ImageBasics, AlphaTypeIsScannedOnceFromThePixels) {
    struct Case {
        Kind kind;
        int32_t type;
    } cases[] = {{Kind::Opaque, Image::ALPHATYPE_OPAQUE},
                 {Kind::AlphaTest, Image::ALPHATYPE_ALPHATEST},
                 {Kind::Translucent, Image::ALPHATYPE_TRANSPARENT},
                 {Kind::Mixed, Image::ALPHATYPE_OPATRANS}};
    for (const Case& c : cases) {
        auto image =
            Image::Load(imagetest::Png(imagetest::Picture(c.kind)), Format::Default, Filter::Default);
        EXPECT_EQ(image->GetAlphaType(), c.type) << int(c.kind);
        // Settled: later pixel changes do not move it.
        image->Clear(0x80FFFFFF);
        EXPECT_EQ(image->GetAlphaType(), c.type) << int(c.kind);
    }
    // The overall opacity answers first and is written into every pixel.
    auto image =
        Image::Load(imagetest::Png(imagetest::Picture(Kind::Opaque)), Format::Default, Filter::Default);
    image->SetAlpha(128);
    EXPECT_EQ(image->GetAlphaType(), Image::ALPHATYPE_TRANSPARENT);
    EXPECT_NEAR(image->GetPixel(0, 0).a, 128 / 255.0, 1e-6);
    image->SetAlpha(0);
    EXPECT_EQ(image->GetAlphaType(), Image::ALPHATYPE_ALPHATEST);
    image->SetAlpha(255);
    EXPECT_EQ(image->GetAlphaType(), Image::ALPHATYPE_OPAQUE);  // determined again by a scan
}

TEST_F(ImageBasics, PixelRowsCountFromTheTopAndFormatsDefault) {
    auto image = Image::Load(imagetest::Png(imagetest::Picture(Kind::AlphaTest, 4, 3)), Format::Default,
                             Filter::Default);
    EXPECT_EQ(image->GetFormat(), Format::ARGB32);
    EXPECT_EQ(image->GetImage()->Filter(), host::FilterMode::Point);
    EXPECT_EQ(image->GetImage()->Format(), host::TextureFormat::ARGB32);
    // Row 2 is the bottom row: green 32.
    EXPECT_NEAR(image->GetPixel(1, 2).g, 32 / 255.0, 1e-6);
    const std::vector<Color> all = image->GetPixels(0, 0, 4, 3);
    EXPECT_NEAR(all[0].g, 0, 1e-6);               // top row first
    EXPECT_NEAR(all[8 + 1].g, 32 / 255.0, 1e-6);  // third row
    EXPECT_EQ(all[3].a, 0);                       // right half clear
    const std::vector<Color> native = image->GetNativePixels(0, 0, 4, 3);
    EXPECT_NEAR(native[1].g, 32 / 255.0, 1e-6);  // texture order: bottom row first

    std::vector<int32_t> argb;
    image->GetARGBPixels(1, 1, 2, 1, argb, 1);
    ASSERT_EQ(argb.size(), 3u);
    EXPECT_EQ(argb[1], static_cast<int32_t>(0xFF101064u));

    image->SetARGBPixels(0, 0, 1, 1, std::vector<int32_t>{static_cast<int32_t>(0xFF00FF00u)}, 0);
    EXPECT_EQ(image->GetImage()->TexelAt(0, 0), (host::Color32{0, 255, 0, 255}));  // uploaded, top row
    image->Clear(1, 2, 2, 1, static_cast<int32_t>(0xFFFF0000u));
    EXPECT_EQ(image->GetImage()->TexelAt(2, 2), (host::Color32{255, 0, 0, 255}));
    image->SetRGBPixels(3, 0, 1, 1, std::vector<int32_t>{0x000000FF}, 0);
    EXPECT_EQ(image->GetPixel(3, 0).a, 1.0f);
    EXPECT_THROW(image->SetPixels(0, 0, 2, 2, std::vector<Color>(3), 0), tfw::IndexOutOfRangeException);

    auto blank = Image::CreateImage(5, 6, Format::Default, Filter::Default);
    EXPECT_EQ(blank->GetImage()->Format(), host::TextureFormat::RGB24);
    EXPECT_EQ(blank->GetImage()->Filter(), host::FilterMode::Point);
    EXPECT_FALSE(blank->GetImage()->Mipmaps());
    // Without a texture: white, and arrays untouched.
    Image empty;
    EXPECT_EQ(empty.GetPixel(0, 0), Color::White());
    std::vector<Color> untouched;
    empty.GetPixels(0, 0, 2, 2, untouched, 0);
    EXPECT_TRUE(untouched.empty());
    // A render target is not a 2D texture.
    Image target(std::make_shared<host::RenderTexture>(4, 4));
    EXPECT_THROW(target.GetTexture2D(), tfw::InvalidCastException);
}

TEST_F(ImageBasics, ImagesExpireByPaintFramesAndLoadAgain) {
    Image::SetSourceImageValidateFrames(10);
    tfw::Config::checkCount_ = 100;
    Image drawn(imagetest::Png(imagetest::Picture(Kind::Opaque)), Format::Default, Filter::Default);
    Image everyFrame(imagetest::Png(imagetest::Picture(Kind::Opaque)), Format::Default, Filter::Default);
    Image locked(imagetest::Png(imagetest::Picture(Kind::Opaque)), Format::Default, Filter::Default);
    Image ownZero(imagetest::Png(imagetest::Picture(Kind::Opaque)), Format::Default, Filter::Default);
    for (Image* i : {&drawn, &everyFrame, &locked, &ownZero})
        i->CheckUse();
    locked.SetExpiration(false, 5);
    ownZero.localSourceImageValidateFrames_ = 0;
    auto blank = Image::CreateImage(4, 4, Format::Default, Filter::Default);
    auto grey = Image::CreateImage(4, 4, Format::ARGB32, Filter::Default);
    grey->SetExpiration(true, 3);
    EXPECT_EQ(drawn.checkCount_, 100);
    for (int32_t frame = 101; frame <= 111; ++frame) {
        tfw::Config::checkCount_ = frame;
        everyFrame.checkCount_ = frame;
        Image::UnuseExpirationImages();
        EXPECT_EQ(drawn.GetImage() != nullptr, frame <= 110) << "frame " << frame;
        EXPECT_EQ(grey->IsDisposed(), frame >= 104) << "frame " << frame;
    }
    EXPECT_NE(everyFrame.GetImage(), nullptr);
    EXPECT_NE(locked.GetImage(), nullptr);
    EXPECT_NE(ownZero.GetImage(), nullptr);
    EXPECT_FALSE(blank->IsDisposed());
    EXPECT_FALSE(tfw::Image::SourceImageList().Contains(&drawn));
    drawn.CheckUse();
    EXPECT_NE(drawn.GetImage(), nullptr);
    EXPECT_EQ(drawn.checkCount_, 111);
    // Across the wrap of the frame counter the age keeps counting.
    drawn.checkCount_ = 2147483640;
    tfw::Config::checkCount_ = 3;  // 10 frames on
    Image::UnuseExpirationImages();
    EXPECT_NE(drawn.GetImage(), nullptr);
    tfw::Config::checkCount_ = 4;
    Image::UnuseExpirationImages();
    EXPECT_EQ(drawn.GetImage(), nullptr);
}

TEST_F(ImageBasics, GifPalettesAreFoundAndOverwritten) {
    for (bool local : {false, true}) {
        ByteArray gif = imagetest::PaletteGif(local);
        const auto* info = Image::GetPaletteInfo(gif);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ((*info)[1], 4);
        if (!local) {
            EXPECT_EQ((*info)[0], 13);
        } else {
            // Behind the screen, an application extension and a graphic control: the table
            // follows its image descriptor.
            EXPECT_EQ(gif[(*info)[0] - 10], 0x2C);
            EXPECT_EQ(gif[(*info)[0] - 1] & 0x80, 0x80);
        }
        const int32_t table = (*info)[0];
        // Colour 1 (green) of the table becomes yellow; the decoded pixels follow.
        Image::OverwritePaletteData(gif, ByteArray{1, 1, 1, 255, 255, 0, 7, 7, 7}, 1, 1, 1);
        EXPECT_EQ(gif[table + 3], 255);
        EXPECT_EQ(gif[table], 255);  // colour 0 kept
        auto image = Image::Load(gif, Format::Default, Filter::Default);
        EXPECT_EQ(image->GetPixel(1, 0), (Color{1, 1, 0, 1})) << "local " << local;
        EXPECT_EQ(image->GetPixel(0, 1), (Color{1, 0, 0, 1}));
        // The whole palette: more colours than the table holds are cut to the table.
        Image::OverwritePaletteData(gif, ByteArray(std::vector<uint8_t>(30, 9)));
        EXPECT_EQ(gif[table + 11], 9);
        EXPECT_NE(gif[table + 12], 9);
    }
    host::RenderTarget one(1, 1);
    one.Clear({1, 1, 1, 255});
    EXPECT_EQ(Image::GetPaletteInfo(imagetest::Png(one, host::PngColorType::Palette)), nullptr);
    ByteArray noTable = ByteArray{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    EXPECT_EQ(Image::GetPaletteInfo(noTable), nullptr);
}

TEST_F(ImageBasics, ResizeResamplesAndTransparentColourSwitches) {
    // 4 x 1 ramp 0, 85, 170, 255 in red, resized to 2 x 1: samples at u = 0 and 0.5.
    host::RenderTarget ramp(4, 1);
    for (int32_t x = 0; x < 4; ++x)
        ramp.FillRect({x, 0, 1, 1}, {uint8_t(85 * x), 0, 0, 255});
    auto image = Image::Load(imagetest::Png(ramp), Format::Default, Filter::Default);
    image->Resize(2, 1, 0, 0, 4, 1);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetImage()->Width(), 2);
    EXPECT_NEAR(image->GetPixel(0, 0).r, 0, 0.01);  // left edge clamps to the first texel
    EXPECT_NEAR(image->GetPixel(1, 0).r, (85 + 170) / 2 / 255.0, 0.01);

    // A key colour on an RGB24 picture: ARGB32 with that colour clear, the rest opaque.
    auto rgb = Image::CreateImage(2, 1, Format::RGB24, Filter::Default);
    rgb->SetARGBPixels(0, 0, 2, 1, std::vector<int32_t>{0x00FF00FF, 0x00102030}, 0);
    rgb->SetAlphaType(Image::ALPHATYPE_OPAQUE);
    rgb->SetTransparentColor(0xFF00FF);
    rgb->SetTransparentEnabled(true);
    EXPECT_EQ(rgb->GetImage()->Format(), host::TextureFormat::ARGB32);
    EXPECT_EQ(rgb->GetPixel(0, 0).a, 0);
    EXPECT_EQ(rgb->GetPixel(1, 0).a, 1);
    EXPECT_EQ(rgb->GetAlphaType(), Image::ALPHATYPE_ALPHATEST);
    rgb->SetTransparentEnabled(false);
    EXPECT_EQ(rgb->GetImage()->Format(), host::TextureFormat::RGB24);
    EXPECT_EQ(rgb->GetPixel(0, 0), (Color{1, 0, 1, 1}));
    EXPECT_EQ(rgb->GetAlphaType(), Image::ALPHATYPE_OPAQUE);
}

TEST_F(ImageBasics, DecodingFailuresAreBoundedAndClean) {
    int32_t calls = 0;
    Image::SetDecoder([&](const ByteArray&, Format, Filter) -> std::shared_ptr<host::Texture> {
        ++calls;
        throw tfw::OutOfMemoryException("no memory");
    });
    const ByteArray png = imagetest::Png(imagetest::Picture(Kind::Opaque));
    EXPECT_THROW(Image::Load(png, Format::Default, Filter::Default), tfw::OutOfMemoryException);
    EXPECT_EQ(calls, Image::MAX_DECODE_ATTEMPTS);
    // A draw's load logs and leaves the image without texture; the next draw tries again.
    Image lazy(png, Format::Default, Filter::Default);
    lazy.CheckUse();
    EXPECT_EQ(lazy.GetImage(), nullptr);
    EXPECT_EQ(calls, 2 * Image::MAX_DECODE_ATTEMPTS);
    // One failure, then success: the retry loads.
    calls = 0;
    Image::SetDecoder([&](const ByteArray& d, Format f, Filter fi) {
        if (++calls == 1) throw tfw::OutOfMemoryException("once");
        return Image::DecodeByteArray(d, f, fi);
    });
    lazy.CheckUse();
    EXPECT_NE(lazy.GetImage(), nullptr);
    Image::SetDecoder(nullptr);

    // A header claiming 40000 x 40000 pixels is refused before any pixel memory is taken.
    ByteArray huge = imagetest::Bytes(host::EncodeGif(imagetest::Picture(Kind::Opaque)));
    huge[6] = huge[8] = 0x40;
    huge[7] = huge[9] = 0x9C;
    EXPECT_THROW(Image::Load(huge, Format::Default, Filter::Default), tfw::IOException);
    // Damaged data decodes to the 1 by 1 texture; the result is not examined.
    auto damaged = Image::Load(ByteArray{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}, Format::Default,
                               Filter::Default);
    EXPECT_EQ(damaged->GetWidth(), 1);
}

TEST_F(ImageBasics, SmallUtilities) {
    struct Pow {
        int32_t in, out;
    } pows[] = {{0, 0}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {-5, -5}};
    for (const Pow& p : pows)
        EXPECT_EQ(Image::GetPowerOf2Value(p.in), p.out) << p.in;
    EXPECT_TRUE(Image::IsAlphaFormat(Format::Default));
    EXPECT_FALSE(Image::IsAlphaFormat(Format::RGB565));
    EXPECT_FALSE(Image::IsAlphaFormat(Format::RGB24));
    EXPECT_EQ(Image::GetRenderTextureFormat(Format::Default), 0);
    EXPECT_EQ(Image::GetRenderTextureFormat(Format::ARGB4444), 5);
    EXPECT_EQ(Image::GetRenderTextureFormat(Format::RGB565), 4);
    EXPECT_EQ(Image::GetOptionFile(String("a.b.png")), String("a.b.opt"));
    EXPECT_EQ(Image::GetOptionFile(String("chara.png,q+1,a2")), String("chara.opt"));
    EXPECT_TRUE(Image::GetOptionFile(String()).IsNull());
    EXPECT_THROW(Image::GetOptionFile(String("noext")), tfw::ArgumentException);
    Image named;
    named.SetName(String("hero"));
    EXPECT_EQ(named.ToString().View().substr(0, 7), u"[hero] ");
}

namespace {
class ImageAssets : public tfw::test::StorageFixture {
protected:
    void TearDown() override {
        tfw::ImageAtlasManager::GetInstance().Dispose();
        StorageFixture::TearDown();
    }
};
}  // namespace

TEST_F(ImageAssets, UseReadsThePackagedFileItsPaletteAndOptions) {
    Put(Packaged("pic.png"), imagetest::PaletteGif(false));  // sniffed by content, not by name
    Put(Packaged("pal.bin"), ByteArray{0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9});
    // Block mode: 4 x 2 blocks, 1 across and down, one piece.
    Put(Packaged("pic.opt"), ByteArray{4, 2, 1, 1, 1, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2});
    Image image(String("pic.png"), String("pal.bin"), Format::Default, Filter::Default);
    image.SetName(String("pic"));
    image.CheckUse();
    ASSERT_NE(image.GetImage(), nullptr);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetPixel(3, 0), (Color{9 / 255.0f, 9 / 255.0f, 9 / 255.0f, 1}));
    EXPECT_EQ(image.optimizePass_, 1);
    EXPECT_TRUE(Image::SourceImageList().Contains(&image));
    // A missing file leaves the image without texture, and a name without "." is an error
    // that the draw's check swallows.
    Image missing(String("none.png"), String(), Format::Default, Filter::Default);
    missing.CheckUse();
    EXPECT_EQ(missing.GetImage(), nullptr);
    Put(Packaged("noext"), imagetest::PaletteGif(false));
    Image odd(String("noext"), String(), Format::Default, Filter::Default);
    EXPECT_THROW(odd.Use(), tfw::ArgumentException);
    EXPECT_NO_THROW(odd.CheckUse());
    image.Dispose();
    EXPECT_TRUE(image.IsDisposed());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_FALSE(Image::SourceImageList().Contains(&image));
    image.CheckUse();  // no source any more: nothing to load
    EXPECT_EQ(image.GetImage(), nullptr);
}
