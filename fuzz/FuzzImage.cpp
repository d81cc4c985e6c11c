// Image files: the header readers answer any bytes (a size, a format, an alpha type, a palette)
// or fail with a framework error, and the decoders give a picture of its stated size or fail
// with a host error.

#include "FuzzTarget.h"
#include "core/Exception.h"
#include "host/HostError.h"
#include "host/ImageCodec.h"
#include "host/RenderTarget.h"
#include "resources/Image.h"

using tfw::ByteArray;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray bytes = ByteArray::CopyOf(std::span<const uint8_t>(data, size));
    try {
        tfw::Image::GetAreaSize(bytes);
    } catch (const tfw::Exception&) {
    }
    try {
        tfw::Image::GetAlphaType(bytes);
        tfw::Image::GetFileFormat(bytes);
        tfw::Image::GetPaletteInfo(bytes);
    } catch (const tfw::Exception&) {
    }
    try {
        const host::DecodedImage picture = host::DecodeImage(std::span<const uint8_t>(data, size));
        if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
            fuzz::Violation("pixels of the stated size");
    } catch (const host::HostError&) {
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    host::RenderTarget picture(5, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x)
            picture.Row(y)[static_cast<size_t>(x)] =
                host::Color32{static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 80), 30,
                              static_cast<uint8_t>(x == 0 ? 0 : 255)};
    }
    return {host::EncodePng(picture, host::PngColorType::Rgba), host::EncodePng(picture, host::PngColorType::Palette),
            host::EncodePng(picture, host::PngColorType::Gray), host::EncodeJpeg(picture, 80),
            host::EncodeGif(picture)};
}
