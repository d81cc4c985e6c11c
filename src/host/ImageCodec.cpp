#include "host/ImageCodec.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>
#include <png.h>
#include <stb_image.h>
#include <zlib.h>

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "host/Texture.h"

namespace host {

namespace {

void CheckSize(int64_t width, int64_t height, const char* kind) {
    if (width <= 0 || height <= 0) throw HostError(std::string(kind) + " without pixels");
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        throw ImageTooLarge(std::string(kind) + " too large: " + std::to_string(width) + "x" +
                            std::to_string(height));
    }
}

// ---- PNG -------------------------------------------------------------------------------------

DecodedImage DecodePngWithLibpng(std::span<const uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw HostError(std::string("not a readable PNG: ") + image.message);
    }
    try {
        CheckSize(image.width, image.height, "PNG");
        image.format = PNG_FORMAT_RGBA;
        DecodedImage out;
        out.width = static_cast<int32_t>(image.width);
        out.height = static_cast<int32_t>(image.height);
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        if (!png_image_finish_read(&image, nullptr, out.pixels.data(), static_cast<png_int_32>(out.width * 4),
                                   nullptr)) {
            // finish_read frees the image's resources itself on failure.
            throw HostError(std::string("damaged PNG: ") + image.message);
        }
        return out;
    } catch (...) {
        png_image_free(&image);
        throw;
    }
}

uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Whether stb_image gives exactly the pixels libpng's reader gives: an intact file (every chunk
// whole and its checksum right, as libpng demands) of 8-bit grey, RGB, grey-alpha or RGBA samples,
// with no chunk that would make libpng convert colours (gamma, primaries, ICC profile,
// significant bits) or that stb reads differently. Palettes, other depths and anything unusual
// go to libpng, which also words the errors.
bool PlainPng(std::span<const uint8_t> b) {
    constexpr size_t kSignature = 8;
    size_t at = kSignature;
    bool first = true, data = false;
    while (true) {
        if (b.size() - at < 12) return false;
        const uint32_t length = Be32(&b[at]);
        if (length > b.size() - at - 12) return false;
        const uint8_t* type = &b[at + 4];
        const uint8_t* body = &b[at + 8];
        const auto crc = static_cast<uint32_t>(crc32(0, type, length + 4));
        if (crc != Be32(body + length)) return false;
        auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (first) {
            // IHDR: width, height, depth, colour type, compression, filter, interlace.
            if (!is("IHDR") || length != 13) return false;
            const uint8_t depth = body[8], colour = body[9];
            if (depth != 8 || !(colour == 0 || colour == 2 || colour == 4 || colour == 6)) return false;
            if (body[10] != 0 || body[11] != 0 || body[12] > 1) return false;
            first = false;
        } else if (is("IDAT")) {
            data = true;
        } else if (is("IEND")) {
            return data;
        } else if (!(is("tRNS") || is("sRGB") || is("pHYs") || is("tEXt") || is("zTXt") || is("iTXt") ||
                     is("tIME"))) {
            return false;
        }
        at += 12 + size_t{length};
    }
}

DecodedImage DecodePngImage(std::span<const uint8_t> bytes) {
    // stb_image decodes the plain files the content pack is made of in about half libpng's time
    // (bench/ImageDecoderBench.cpp); the sizes are checked from the header before it allocates.
    if (bytes.size() < 33 || !PlainPng(bytes)) return DecodePngWithLibpng(bytes);
    CheckSize(Be32(&bytes[16]), Be32(&bytes[20]), "PNG");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return DecodePngWithLibpng(bytes);
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (rgba == nullptr) return DecodePngWithLibpng(bytes);  // libpng says what is wrong
    struct Free {
        stbi_uc* p;
        ~Free() { stbi_image_free(p); }
    } free{rgba};
    if (static_cast<uint32_t>(width) != Be32(&bytes[16]) || static_cast<uint32_t>(height) != Be32(&bytes[20])) {
        return DecodePngWithLibpng(bytes);
    }
    DecodedImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::memcpy(out.pixels.data(), rgba, out.pixels.size() * sizeof(Color32));
    return out;
}

// ---- JPEG ------------------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void JpegSilent(j_common_ptr) {}

// Progressive files can ask for any number of scans; a real picture needs few.
void JpegProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > 1000) {
        auto* err = reinterpret_cast<JpegError*>(info->err);
        std::strcpy(err->message, "too many scans");
        std::longjmp(err->jump, 1);
    }
}

enum class JpegOutcome { Ok, Unreadable, TooLarge, OutOfMemory };

// No object with a destructor lives in this frame, so the long jumps skip nothing.
JpegOutcome DecodeJpegInto(std::span<const uint8_t> bytes, DecodedImage& out, JpegError& err) {
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegSilent;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Unreadable;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide ||
        int64_t{info.image_width} * info.image_height > kMaxImagePixels) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::TooLarge;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        std::strcpy(err.message, "CMYK is not supported");
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Unreadable;
    }
    info.out_color_space = JCS_EXT_RGBA;
    out.width = static_cast<int32_t>(info.image_width);
    out.height = static_cast<int32_t>(info.image_height);
    try {
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::OutOfMemory;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(out.pixels.data() + size_t{info.output_scanline} * out.width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegOutcome::Ok;
}

DecodedImage DecodeJpegImage(std::span<const uint8_t> bytes) {
    DecodedImage out;
    JpegError err;
    switch (DecodeJpegInto(bytes, out, err)) {
        case JpegOutcome::Ok:
            return out;
        case JpegOutcome::TooLarge:
            throw ImageTooLarge("JPEG too large or empty");
        case JpegOutcome::OutOfMemory:
            throw std::bad_alloc();
        case JpegOutcome::Unreadable:
            break;
    }
    throw HostError(std::string("not a readable JPEG: ") + err.message);
}

// ---- GIF -------------------------------------------------------------------------------------

struct GifReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

int GifRead(GifFileType* gif, GifByteType* buffer, int length) {
    auto* r = static_cast<GifReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), r->bytes.size() - r->at);
    std::memcpy(buffer, r->bytes.data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int error = 0;
        if (gif != nullptr) DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void GifFail(int code) {
    const char* text = GifErrorString(code);
    throw HostError(std::string("not a readable GIF: ") + (text != nullptr ? text : "unknown error"));
}

DecodedImage DecodeGifImage(std::span<const uint8_t> bytes) {
    GifReader reader{bytes};
    int error = 0;
    GifCloser file{DGifOpen(&reader, GifRead, &error)};
    GifFileType* gif = file.gif;
    if (gif == nullptr) GifFail(error);
    CheckSize(gif->SWidth, gif->SHeight, "GIF");
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) GifFail(gif->Error);
        if (record == TERMINATE_RECORD_TYPE) throw HostError("GIF without a picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) GifFail(gif->Error);
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) GifFail(gif->Error);
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) GifFail(gif->Error);
        const GifImageDesc& desc = gif->Image;
        CheckSize(desc.Width, desc.Height, "GIF frame");
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        if (map == nullptr) throw HostError("GIF without a colour table");
        DecodedImage out;
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), Color32{});
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? kStart[pass] : 0;
            const int step = desc.Interlace ? kStep[pass] : 1;
            for (int row = start; row < desc.Height; row += step) {
                if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) GifFail(gif->Error);
                const int y = desc.Top + row;
                if (y < 0 || y >= out.height) continue;
                for (int col = 0; col < desc.Width; ++col) {
                    const int x = desc.Left + col;
                    if (x < 0 || x >= out.width) continue;
                    const int index = line[static_cast<size_t>(col)];
                    if (index == transparent) continue;
                    Color32 c{0, 0, 0, 255};
                    if (index < map->ColorCount) {
                        const GifColorType& e = map->Colors[index];
                        c = {e.Red, e.Green, e.Blue, 255};
                    }
                    out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                               static_cast<size_t>(x)] = c;
                }
            }
        }
        return out;
    }
}

// ---- Writers ---------------------------------------------------------------------------------

int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

struct GifWriterCloser {
    GifFileType* gif;
    ~GifWriterCloser() {
        int error = 0;
        if (gif != nullptr) EGifCloseFile(gif, &error);
    }
};

struct MapCloser {
    ColorMapObject* map;
    ~MapCloser() {
        if (map != nullptr) GifFreeMapObject(map);
    }
};

void GifCheck(int result, GifFileType* gif) {
    if (result == GIF_ERROR) {
        const char* text = GifErrorString(gif->Error);
        throw HostError(std::string("GIF encoding failed: ") + (text != nullptr ? text : "unknown error"));
    }
}

}  // namespace

ImageFileType SniffImage(std::span<const uint8_t> b) {
    if (b.size() >= 3 && b[0] == 0x47 && b[1] == 0x49 && b[2] == 0x46) return ImageFileType::Gif;
    static constexpr uint8_t kPng[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ImageFileType::Png;
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8) return ImageFileType::Jpeg;
    return ImageFileType::Unknown;
}

DecodedImage DecodeImage(std::span<const uint8_t> bytes) {
    switch (SniffImage(bytes)) {
        case ImageFileType::Png:
            return DecodePngImage(bytes);
        case ImageFileType::Jpeg:
            return DecodeJpegImage(bytes);
        case ImageFileType::Gif:
            return DecodeGifImage(bytes);
        case ImageFileType::Unknown:
            break;
    }
    throw HostError("not an image file");
}

namespace {

/// The pictures decoded last, by their file bytes: a content pack lists one small file under
/// many image slots, and the boot would decode each again. Bounded by the pixels it keeps; the
/// least recently used goes first; a large picture is never kept. Only successful decodes are.
class DecodeCache {
public:
    static constexpr size_t kMaxPixels = 1u << 20;  // 4 MiB of texels
    static constexpr size_t kMaxEntries = 256;

    std::shared_ptr<const DecodedImage> Find(uint64_t key, std::span<const uint8_t> bytes) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key != key || it->bytes.size() != bytes.size() ||
                !std::equal(bytes.begin(), bytes.end(), it->bytes.begin()))
                continue;
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().image;
        }
        return nullptr;
    }

    /// False when the picture is too large to keep.
    bool Add(uint64_t key, std::span<const uint8_t> bytes, std::shared_ptr<const DecodedImage> image) {
        const size_t pixels = image->pixels.size();
        if (pixels > kMaxPixels / 4) return false;
        std::lock_guard lock(mutex_);
        entries_.push_front({key, std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(image)});
        pixels_ += pixels;
        while ((pixels_ > kMaxPixels || entries_.size() > kMaxEntries) && !entries_.empty()) {
            pixels_ -= entries_.back().image->pixels.size();
            entries_.pop_back();
        }
        return true;
    }

private:
    struct Entry {
        uint64_t key;
        std::vector<uint8_t> bytes;
        std::shared_ptr<const DecodedImage> image;
    };

    std::mutex mutex_;
    std::list<Entry> entries_;
    size_t pixels_ = 0;
};

DecodeCache& Decoded() {
    static DecodeCache cache;
    return cache;
}

uint64_t HashBytes(std::span<const uint8_t> bytes) {
    uint64_t h = 14695981039346656037ull ^ bytes.size();
    for (const uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

/// Files handed to PrefetchImages, each decoded once by the decode threads and waiting to be
/// taken by the LoadImage calls of the same bytes. The threads are started with the first
/// prefetch and kept for the next ones: a boot prefetches a dozen packs, one after another.
class Prefetched {
public:
    /// A picture taken: `last` when no other load of the prefetch waits for it, so the
    /// taker has it to itself.
    struct Taken {
        std::shared_ptr<DecodedImage> image;  // null: none held, or its decode failed
        bool last = false;
    };

    /// `keep`: behind the items queued before, which stay.
    void Start(std::vector<std::vector<uint8_t>> files, int32_t threads, bool keep) {
        if (!keep) Drop();
        std::lock_guard lock(mutex_);
        const size_t batch = items_.size();
        items_.reserve(batch + files.size());
        for (auto& f : files) {
            const uint64_t key = HashBytes(f);
            // A file listed under several slots is decoded once; its loads share the picture. One
            // decode a batch: the last load of each takes its pixels without a copy, where a
            // picture shared with a pack loaded later would be copied into each earlier texture.
            auto same = std::find_if(items_.begin() + batch, items_.end(), [&](const std::shared_ptr<Item>& item) {
                return item->key == key && item->bytes == f;
            });
            if (same != items_.end()) {
                ++(*same)->uses;
                continue;
            }
            items_.push_back(std::make_shared<Item>(key, std::move(f)));
        }
        if (!keep) next_ = 0;
        while (static_cast<int32_t>(threads_.size()) < threads)
            threads_.emplace_back([this] { Run(); });
        work_.notify_all();
    }

    /// The picture of these bytes when the prefetch holds them, waiting for its decode (or
    /// decoding it here when no thread has begun it); null when none does or the decode failed:
    /// the caller decodes them itself.
    Taken Take(uint64_t key, std::span<const uint8_t> bytes) {
        std::unique_lock lock(mutex_);
        for (const std::shared_ptr<Item>& found : items_) {
            if (found->uses == 0 || found->key != key || found->bytes.size() != bytes.size() ||
                !std::equal(bytes.begin(), bytes.end(), found->bytes.begin()))
                continue;
            const std::shared_ptr<Item> item = found;  // a Drop meanwhile lets it go
            if (!item->started) {
                // Waiting for the threads to reach it would leave this thread idle.
                item->started = true;
                ++busy_;
                lock.unlock();
                Decode(*item);
                lock.lock();
            }
            done_.wait(lock, [&] { return item->done; });
            Taken taken;
            if (--item->uses == 0) {
                taken.image = std::move(item->image);
                taken.last = true;
                item->bytes = {};
            } else {
                taken.image = item->image;
            }
            return taken;
        }
        return {};
    }

    /// Waits for the decodes under way and forgets every picture not taken.
    void Drop() {
        std::unique_lock lock(mutex_);
        // The threads take no more; a load waiting for one not begun decodes it itself.
        for (const std::shared_ptr<Item>& item : items_) {
            if (!item->started) item->started = item->done = true;
        }
        next_ = items_.size();
        done_.notify_all();
        done_.wait(lock, [&] { return busy_ == 0; });
        items_.clear();
        // A queue started after this one begins at its first item: left past the end, the
        // threads would never take one and every load would decode on its own thread.
        next_ = 0;
    }

    ~Prefetched() {
        Drop();
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

private:
    struct Item {
        Item(uint64_t k, std::vector<uint8_t> b) : key(k), bytes(std::move(b)) {}
        uint64_t key;
        std::vector<uint8_t> bytes;
        std::shared_ptr<DecodedImage> image;  // null when the decode failed
        int32_t uses = 1;                     // loads still to take it
        bool started = false;
        bool done = false;
    };

    // Outside the lock: nobody else touches the item's bytes or picture until it is done.
    void Decode(Item& item) {
        std::shared_ptr<DecodedImage> image;
        try {
            image = std::make_shared<DecodedImage>(DecodeImage(item.bytes));
        } catch (...) {  // the load decodes the file again and meets the error itself
        }
        {
            std::lock_guard lock(mutex_);
            item.image = std::move(image);
            item.done = true;
            --busy_;
        }
        done_.notify_all();
    }

    void Run() {
        for (;;) {
            Item* item = nullptr;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [&] {
                    while (next_ < items_.size() && items_[next_]->started)
                        ++next_;
                    return stopping_ || next_ < items_.size();
                });
                if (stopping_) return;
                item = items_[next_++].get();
                item->started = true;
                ++busy_;
            }
            Decode(*item);
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;  // items to decode, or the end
    std::condition_variable done_;  // an item done, or no decode under way
    std::vector<std::shared_ptr<Item>> items_;
    size_t next_ = 0;
    int32_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Prefetched& Prefetch() {
    static Prefetched prefetch;
    return prefetch;
}

void StartPrefetch(std::vector<std::vector<uint8_t>> files, bool keep) {
    // The loads' own thread decodes too, where it would wait: one thread fewer than the cores.
    const int32_t threads = std::min<int32_t>(UsableCores() - 1, kMaxPrefetchThreads);
    if (threads < 1 || files.empty())
        return;  // one core: the loads decode as they go, with nothing to wait for
    Prefetch().Start(std::move(files), threads, keep);
}

}  // namespace

int32_t UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

void PrefetchImages(std::vector<std::vector<uint8_t>> files) {
    StartPrefetch(std::move(files), false);
}

void QueueImages(std::vector<std::vector<uint8_t>> files) {
    StartPrefetch(std::move(files), true);
}

void DropPrefetchedImages() {
    Prefetch().Drop();
}

LoadImageResult LoadImage(Texture& texture, std::span<const uint8_t> bytes) {
    const uint64_t key = HashBytes(bytes);
    if (std::shared_ptr<const DecodedImage> kept = Decoded().Find(key, bytes)) {
        texture.Reinitialize(kept->width, kept->height, texture.Format());
        texture.LoadTexels(kept->pixels);
        return LoadImageResult::Loaded;
    }
    Prefetched::Taken taken = Prefetch().Take(key, bytes);
    std::shared_ptr<DecodedImage> image = std::move(taken.image);
    // A picture of the prefetch is left out of the kept ones: its pack's other loads of the
    // same bytes take it from the prefetch, and a pack loaded again prefetches it again.
    bool own = taken.last;
    if (!image) {
        try {
            image = std::make_shared<DecodedImage>(DecodeImage(bytes));
        } catch (const ImageTooLarge&) {
            return LoadImageResult::TooLarge;
        } catch (const HostError&) {
            return LoadImageResult::Unreadable;
        }
        own = !Decoded().Add(key, bytes, image);
    }
    if (own) {
        // Nobody else holds these pixels: the texture takes them as they are, which spares the
        // UI thread a fresh texel plane to clear and fill.
        texture.LoadTexels(image->width, image->height, std::move(image->pixels));
    } else {
        texture.Reinitialize(image->width, image->height, texture.Format());
        texture.LoadTexels(image->pixels);
    }
    return LoadImageResult::Loaded;
}

std::vector<uint8_t> EncodePng(const RenderTarget& target, PngColorType type) {
    if (target.Width() == 0 || target.Height() == 0) throw HostError("cannot encode an empty image");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(target.Width());
    image.height = static_cast<png_uint_32>(target.Height());
    const auto pixels = target.Pixels();
    std::vector<uint8_t> buffer;
    std::vector<Color32> colormap;
    png_int_32 stride = 0;
    switch (type) {
        case PngColorType::Rgba:
            image.format = PNG_FORMAT_RGBA;
            buffer.assign(reinterpret_cast<const uint8_t*>(pixels.data()),
                          reinterpret_cast<const uint8_t*>(pixels.data() + pixels.size()));
            stride = target.Width() * 4;
            break;
        case PngColorType::Rgb:
            image.format = PNG_FORMAT_RGB;
            for (const Color32& c : pixels)
                buffer.insert(buffer.end(), {c.r, c.g, c.b});
            stride = target.Width() * 3;
            break;
        case PngColorType::Gray:
            image.format = PNG_FORMAT_GRAY;
            for (const Color32& c : pixels)
                buffer.push_back(c.r);
            stride = target.Width();
            break;
        case PngColorType::GrayAlpha:
            image.format = PNG_FORMAT_GA;
            for (const Color32& c : pixels)
                buffer.insert(buffer.end(), {c.r, c.a});
            stride = target.Width() * 2;
            break;
        case PngColorType::Palette: {
            image.format = PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP;
            std::map<uint32_t, uint8_t> index;
            for (const Color32& c : pixels) {
                const uint32_t key = uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a;
                auto [it, added] = index.emplace(key, static_cast<uint8_t>(colormap.size()));
                if (added) {
                    if (colormap.size() == 256) throw HostError("more than 256 colours for a palette PNG");
                    colormap.push_back(c);
                }
                buffer.push_back(it->second);
            }
            image.colormap_entries = static_cast<png_uint_32>(colormap.size());
            stride = target.Width();
            break;
        }
    }
    const void* cmap = colormap.empty() ? nullptr : colormap.data();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer.data(), stride, cmap)) {
        throw HostError(std::string("PNG encoding failed: ") + image.message);
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, buffer.data(), stride, cmap)) {
        throw HostError(std::string("PNG encoding failed: ") + image.message);
    }
    out.resize(size);
    return out;
}

namespace {

// No object with a destructor lives in this frame (see DecodeJpegInto).
bool EncodeJpegInto(const RenderTarget& target, int32_t quality, unsigned char** data, unsigned long* size,
                    JpegError& err) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegSilent;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, data, size);
    info.image_width = static_cast<JDIMENSION>(target.Width());
    info.image_height = static_cast<JDIMENSION>(target.Height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const Color32* rowStart = target.Pixels().data() + size_t{info.next_scanline} * target.Width();
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(rowStart));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const RenderTarget& target, int32_t quality) {
    if (target.Width() == 0 || target.Height() == 0) throw HostError("cannot encode an empty image");
    unsigned char* data = nullptr;
    unsigned long size = 0;
    JpegError err;
    const bool ok = EncodeJpegInto(target, std::clamp(quality, 1, 100), &data, &size, err);
    std::vector<uint8_t> out;
    if (ok) out.assign(data, data + size);
    std::free(data);
    if (!ok) throw HostError(std::string("JPEG encoding failed: ") + err.message);
    return out;
}

std::vector<uint8_t> EncodeGif(const RenderTarget& target, const GifOptions& options) {
    if (target.Width() == 0 || target.Height() == 0) throw HostError("cannot encode an empty image");
    // Index 0 is the transparent colour when any pixel is clear.
    bool anyClear = false;
    for (const Color32& c : target.Pixels())
        anyClear = anyClear || c.a < 128;
    std::vector<GifColorType> colours;
    if (anyClear) colours.push_back({0, 0, 0});
    std::map<uint32_t, GifPixelType> index;
    std::vector<GifPixelType> indices;
    indices.reserve(target.Pixels().size());
    for (const Color32& c : target.Pixels()) {
        if (c.a < 128) {
            indices.push_back(0);
            continue;
        }
        const uint32_t key = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        auto [it, added] = index.emplace(key, static_cast<GifPixelType>(colours.size()));
        if (added) {
            if (colours.size() == 256) throw HostError("more than 256 colours for a GIF");
            colours.push_back({c.r, c.g, c.b});
        }
        indices.push_back(it->second);
    }
    int tableSize = 2;
    while (tableSize < static_cast<int>(colours.size()))
        tableSize *= 2;
    colours.resize(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    MapCloser map{GifMakeMapObject(tableSize, colours.data())};
    if (map.map == nullptr) throw std::bad_alloc();

    std::vector<uint8_t> out;
    int error = 0;
    GifWriterCloser file{EGifOpen(&out, GifWrite, &error)};
    GifFileType* gif = file.gif;
    if (gif == nullptr) throw HostError("GIF encoding failed");
    EGifSetGifVersion(gif, true);
    GifCheck(
        EGifPutScreenDesc(gif, target.Width(), target.Height(), 8, 0, options.localTable ? nullptr : map.map),
        gif);
    if (options.applicationExtension) {
        static constexpr GifByteType kName[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static constexpr GifByteType kLoop[3] = {1, 0, 0};
        GifCheck(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif);
        GifCheck(EGifPutExtensionBlock(gif, 11, kName), gif);
        GifCheck(EGifPutExtensionBlock(gif, 3, kLoop), gif);
        GifCheck(EGifPutExtensionTrailer(gif), gif);
    }
    if (anyClear || options.graphicControl) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = anyClear ? 0 : NO_TRANSPARENT_COLOR;
        GifByteType block[4];
        const size_t n = EGifGCBToExtension(&gcb, block);
        GifCheck(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), block), gif);
    }
    GifCheck(EGifPutImageDesc(gif, 0, 0, target.Width(), target.Height(), false,
                              options.localTable ? map.map : nullptr),
             gif);
    for (int32_t y = 0; y < target.Height(); ++y)
        GifCheck(EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * target.Width(), target.Width()),
                 gif);
    file.gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) throw HostError("GIF encoding failed");
    return out;
}

}  // namespace host
