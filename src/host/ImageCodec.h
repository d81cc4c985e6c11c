#pragma once
// The engine's image decoder (PNG, JPEG, GIF into RGBA8) and the encoders that tools and tests
// use to make image files by code.
//
// Sizes are checked from the file's header before any pixel memory is taken: a file that
// claims more than kMaxImageSide a side or kMaxImagePixels in all is ImageTooLarge. Running out
// of memory is passed on as std::bad_alloc, so that callers can decide to retry.

#include <cstdint>
#include <span>
#include <vector>

#include "host/Color.h"
#include "host/HostError.h"
#include "host/RenderTarget.h"

namespace host {

class Texture;

inline constexpr int32_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{8192} * 8192;

/// A header that claims a size beyond the limits.
class ImageTooLarge : public HostError {
public:
    using HostError::HostError;
};

enum class ImageFileType { Unknown, Png, Jpeg, Gif };

/// The type by the file's magic bytes.
ImageFileType SniffImage(std::span<const uint8_t> bytes);

/// Decoded pixels, top row first, not premultiplied.
struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Color32> pixels;
};

/// Decodes the first picture of a PNG, JPEG or GIF. A GIF's logical screen is the picture:
/// the frame is placed in it, the rest and the transparent index are transparent black.
/// Throws ImageTooLarge, HostError for unreadable data, std::bad_alloc.
DecodedImage DecodeImage(std::span<const uint8_t> bytes);

enum class LoadImageResult { Loaded, Unreadable, TooLarge };
/// What the engine's texture load does: decodes the bytes, gives the texture the picture's
/// size (format kept, texels quantised to it) and uploads. Unreadable or oversized data leaves
/// the texture as it was. std::bad_alloc is passed on.
LoadImageResult LoadImage(Texture& texture, std::span<const uint8_t> bytes);

/// The cores the calling thread may run on (at least 1).
int32_t UsableCores();
/// At most this many threads decode a prefetch.
inline constexpr int32_t kMaxPrefetchThreads = 8;
/// Starts decoding `files` on the decode threads, one a usable core besides one (up to
/// kMaxPrefetchThreads; none on one core), started by the first prefetch and kept for the next:
/// a later LoadImage of the same bytes takes the pixels decoded there, waiting for them (or
/// decoding them itself when no thread has begun them) instead of decoding on its own. A file
/// given several times is decoded once for all its loads. The pixels and results are
/// LoadImage's either way (a file that fails there is decoded again by the load). A prefetch
/// still running, or pictures of one that no load took, go first.
void PrefetchImages(std::vector<std::vector<uint8_t>> files);
/// As PrefetchImages, but queued behind the files prefetched before, which stay: a boot queues
/// the pictures of all its packs at its start, so that they decode while the packs load in turn.
void QueueImages(std::vector<std::vector<uint8_t>> files);
/// Waits for the prefetch's threads and forgets the pictures no load took.
void DropPrefetchedImages();

// ---- Encoders ------------------------------------------------------------------------------

/// PNG colour types as the file header stores them.
enum class PngColorType : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };
/// A PNG of the target in one colour type (deterministic bytes). Gray keeps the red channel;
/// Palette needs at most 256 distinct colours (alpha kept in the palette) or throws HostError.
std::vector<uint8_t> EncodePng(const RenderTarget& target, PngColorType type);

/// A baseline JPEG (quality 1..100); alpha is dropped.
std::vector<uint8_t> EncodeJpeg(const RenderTarget& target, int32_t quality);

struct GifOptions {
    /// The colour table goes with the image descriptor instead of the logical screen.
    bool localTable = false;
    /// Put an application extension before the picture.
    bool applicationExtension = false;
    /// Always write a graphic-control extension (it is written anyway when a pixel is clear).
    bool graphicControl = false;
};
/// A GIF89a of one picture. Pixels with alpha below 128 use a transparent index; the others
/// need at most 255 distinct colours (alpha dropped) or HostError is thrown.
std::vector<uint8_t> EncodeGif(const RenderTarget& target, const GifOptions& options = {});

}  // namespace host
