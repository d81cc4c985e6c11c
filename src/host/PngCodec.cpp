/*
 * Converts between render targets and PNG bytes in memory through libpng's simplified API, with
 * 8-bit RGBA on both sides. WritePng encodes everything before it touches the file, so an encoding
 * failure leaves the file as it was.
 */
#include "host/PngCodec.h"

#include <png.h>

#include <cstring>
#include <string>
#include <string_view>

#include "host/AtomicFile.h"
#include "host/HostError.h"

namespace host {

std::vector<uint8_t> EncodePng(const RenderTarget& target) {
    if (target.Width() == 0 || target.Height() == 0) throw HostError("cannot encode an empty image");
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng checks the version field and refuses the image when it is not set; the other fields
    // must start as zero.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(target.Width());
    image.height = static_cast<png_uint_32>(target.Height());
    image.format = PNG_FORMAT_RGBA;
    const void* pixels = target.Pixels().data();
    // The row stride counts components, which are single bytes here: a width of 100 gives 400.
    auto stride = static_cast<png_int_32>(target.Width() * 4);
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes no image and only reports the size needed; the second call
    // fills a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr)) {
        throw HostError(std::string("PNG encoding failed: ") + image.message);
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr)) {
        throw HostError(std::string("PNG encoding failed: ") + image.message);
    }
    // The second call stores the number of bytes really written, so the buffer is cut to it.
    out.resize(size);
    return out;
}

RenderTarget DecodePng(std::span<const uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw HostError(std::string("not a readable PNG: ") + image.message);
    }
    image.format = PNG_FORMAT_RGBA;
    // Only the header has been read so far. The limit comes before the pixels are allocated, since
    // even 16384 x 16384 takes 1 GiB at 4 bytes a pixel.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        // A successful begin leaves libpng holding read state, which has to be released when the
        // read is abandoned.
        png_image_free(&image);
        throw HostError("PNG size out of range");
    }
    RenderTarget target(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    if (!png_image_finish_read(&image, nullptr, target.Pixels().data(),
                               static_cast<png_int_32>(target.Stride()), nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw HostError("damaged PNG: " + why);
    }
    return target;
}

void WritePng(const std::filesystem::path& file, const RenderTarget& target) {
    std::vector<uint8_t> bytes = EncodePng(target);
    WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        FileAccess::Shared);
}

}  // namespace host
