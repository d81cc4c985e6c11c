/*
 * Implements a picture that loads its texture on demand, reads and writes its pixels, and can be
 * unloaded after a number of paint frames. Constructors given bytes or a file name only record the
 * source; Use() reads it, patches the palette, decodes it and enters the image in the shared
 * sourceImageList_, which UnuseExpirationImages() sweeps. Image rows count from the top while
 * texture rows count from the bottom, so the pixel methods flip between the two. Loading,
 * unloading and the pixel array transfers run inside UiThreadDispatcher::Wait, and their callers
 * use the results as soon as it returns.
 */
#include "resources/Image.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "core/UiThreadDispatcher.h"
#include "draw/DrawHooks.h"
#include "draw/Graphics.h"
#include "draw/MaterialManager.h"
#include "host/ImageCodec.h"
#include "host/Texture.h"
#include "resources/ImageAtlas.h"
#include "resources/ImageAtlasManager.h"

namespace tfw {

void Log::AddLogDrawCall(const Image* image, int32_t count) {
    AddLogDrawCall(ImageDrawCallName(image != nullptr, image != nullptr ? image->name_ : String()), count);
}

namespace {

using ui::Graphics;

// The function-local static is built on first use, so an opener can be installed even while other
// static objects are still being constructed.
Image::ArchiveOpener& Opener() {
    static Image::ArchiveOpener opener;
    return opener;
}

// Without the resource manager's cache the archive is read for each load and kept until the next.
JarInflater& OpenArchive(int32_t rsId, int32_t rcId) {
    if (Opener()) return Opener()(rsId, rcId);
    static std::unique_ptr<JarInflater> last;
    // The returned reference points into `last`, so the next call without an opener destroys the
    // inflater handed out before.
    last = std::make_unique<JarInflater>(RecordStore::ReadRecord(rsId, rcId));
    return *last;
}

// Everything not listed, Format::Default included, becomes ARGB32. CreateImage and DecodeByteArray
// therefore replace Default with their own choice before they call this.
host::TextureFormat ToHost(Image::Format f) {
    switch (f) {
        case Image::Format::ARGB4444:
            return host::TextureFormat::ARGB4444;
        case Image::Format::RGB24:
            return host::TextureFormat::RGB24;
        case Image::Format::RGB565:
            return host::TextureFormat::RGB565;
        default:
            return host::TextureFormat::ARGB32;
    }
}

host::FilterMode ToHost(Image::Filter f) {
    switch (f) {
        case Image::Filter::Bilinear:
            return host::FilterMode::Bilinear;
        case Image::Filter::Trilinear:
            return host::FilterMode::Trilinear;
        default:
            return host::FilterMode::Point;
    }
}

// The cast goes by number alone, so both enums must keep the same values for the same formats.
Image::Format FromHost(host::TextureFormat f) {
    return static_cast<Image::Format>(static_cast<int32_t>(f));
}

host::ColorF ToHost(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Color FromHost(const host::ColorF& c) {
    return {c.r, c.g, c.b, c.a};
}

// Summed texture area for the statistics; wraps like the platform's int.
void AddArea(int64_t area) {
    if (!Config::COUNT_ENABLE) return;
    // The sum is made in uint32_t, where wrapping is defined. A negative area subtracts: a total
    // of 100 with area -40 becomes 60, which is how Unuse() takes a texture out again.
    Config::createImageArea_ =
        static_cast<int32_t>(static_cast<uint32_t>(Config::createImageArea_) + static_cast<uint32_t>(area));
}

int64_t Area(const host::Texture* t) {
    return t == nullptr ? 0 : int64_t{t->Width()} * t->Height();
}

// The sign is tested before the cast, which would turn a negative offset into a huge one. Offset 4
// with 12 pixels needs 16 places, so an array of 15 throws and one of 16 passes.
void CheckRange(int32_t off, size_t count, size_t size) {
    if (off < 0 || static_cast<size_t>(off) + count > size)
        throw IndexOutOfRangeException("pixel array too short");
}

// Paint frames since a stamp; the frame counter wraps at 2147483647.
int64_t FramesSince(int32_t stamp) {
    int64_t d = int64_t{Config::checkCount_} - stamp;
    if (d < 0) d += 2147483647;
    return d;
}

// High byte first: 0x01 followed by 0x2C gives 300.
int32_t BE16(const ByteArray& d, int32_t at) {
    return d[at] << 8 | d[at + 1];
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

void Image::Construct() {
    if (atlasMan_ == nullptr) atlasMan_ = &ImageAtlasManager::GetInstance();
}

Image::Image() {
    Construct();
}

// An image made this way has neither src_ nor file_, so Use() cannot bring its texture back once
// it is released. For the same reason Unuse() leaves it alone unless isCreateImage_ is set.
Image::Image(std::shared_ptr<host::Texture> texture) : image_(std::move(texture)) {
    Construct();
    if (image_) {
        width_ = image_->Width();
        height_ = image_->Height();
        AddArea(Area(image_.get()));
    }
}

Image::Image(const ByteArray& data, Format format, Filter filter)
    : requestFormat_(format), requestFilter_(filter), src_(data) {
    Construct();
    // Only the header is parsed here, so the size is known before anything is decoded. Data of an
    // unknown kind gives 0 by 0, and a header cut short throws out of the constructor.
    const auto& size = GetAreaSize(data);
    width_ = size[0];
    height_ = size[1];
}

Image::Image(const String& file, const String& paletteFile, Format format, Filter filter)
    : requestFormat_(format), requestFilter_(filter), file_(file), paletteFile_(paletteFile) {
    Construct();
    // The file is not opened yet, so the size reads 240 by 240 until LoadOnUiThread() stores the
    // texture's own.
    width_ = 240;
    height_ = 240;
}

Image::Image(int32_t rsId, int32_t rcId, const String& file, const String& paletteFile, Format format,
             Filter filter)
    : Image(file, paletteFile, format, filter) {
    rsId_ = rsId;
    rcId_ = rcId;
}

Image::~Image() {
    try {
        if (atlasRegion_ != nullptr && atlasRegion_->Atlas != nullptr) atlasRegion_->Atlas->RemoveAtlas(this);
    } catch (...) {  // a destructor must not throw; the atlas keeps a freed place at worst
    }
    // The list holds raw pointers that UnuseExpirationImages() dereferences, so an image must
    // leave it before its memory goes.
    sourceImageList_.RemoveElement(this);
    graphics::MaterialManager::ForgetImage(this);
    ReleaseTouchTasks(touchTasks_);
}

void Image::SetArchiveOpener(ArchiveOpener opener) {
    Opener() = std::move(opener);
}

std::unique_ptr<Image> Image::CreateImage(int32_t width, int32_t height, Format format, Filter filterMode) {
    std::unique_ptr<Image> image;
    UiThreadDispatcher::Wait([&] {
        if (format == Format::Default) format = Format::RGB24;
        if (filterMode == Filter::Default) filterMode = DEFAULT_FILTER;
        auto texture = std::make_shared<host::Texture>(width, height, ToHost(format), false);
        texture->SetFilter(ToHost(filterMode));
        image = std::make_unique<Image>(std::move(texture));
        image->format_ = format;
        image->isCreateImage_ = true;
        // The pixels of a created image exist nowhere else, so the sweep must pass it over. It
        // still joins the list, and SetExpiration(true) is enough to let it expire.
        image->lockExpiration_ = true;
        image->checkCount_ = Config::checkCount_;
        sourceImageList_.AddElement(image.get());
    });
    return image;
}

// Decodes at once and does not keep the bytes, so the image cannot reload itself. A type found in
// the header spares LearnAlphaType() its scan of the pixels; -1 leaves the question to that scan.
std::unique_ptr<Image> Image::Load(const ByteArray& data, Format format, Filter filterMode) {
    std::unique_ptr<Image> image;
    UiThreadDispatcher::Wait([&] {
        image = std::make_unique<Image>(DecodeBounded(data, format, filterMode));
        image->format_ = format == Format::Default ? DEFAULT_FORMAT : format;
        const int32_t headerType = GetAlphaType(data);
        if (headerType != -1) image->alphaType_ = headerType;
    });
    return image;
}

std::shared_ptr<host::Texture> Image::DecodeByteArray(const ByteArray& data, Format format, Filter filter) {
    if (format == Format::Default) format = DEFAULT_FORMAT;
    if (filter == Filter::Default) filter = DEFAULT_FILTER;
    std::shared_ptr<host::Texture> texture;
    try {
        // The texture starts at 1 by 1 and LoadImage fills it in place.
        texture = std::make_shared<host::Texture>(1, 1, ToHost(format), false);
        texture->SetFilter(ToHost(filter));
        texture->SetWrap(host::WrapMode::Clamp);
        // The engine's result is not examined: damaged data leaves the 1 by 1 texture.
        if (host::LoadImage(*texture, data.Span()) == host::LoadImageResult::TooLarge) {
            throw IOException("image size beyond the texture limits");
        }
    } catch (const std::bad_alloc&) {
        // The translation matters to DecodeBounded(), whose retry catches OutOfMemoryException and
        // would let a bad_alloc through.
        throw OutOfMemoryException("out of memory while decoding an image");
    }
    return texture;
}

static Image::Decoder& DecoderSlot() {
    static Image::Decoder decoder;
    return decoder;
}

void Image::SetDecoder(Decoder decoder) {
    DecoderSlot() = std::move(decoder);
}

// Bounded: memory that a retry cannot find is reported instead of looping for ever.
std::shared_ptr<host::Texture> Image::DecodeBounded(const ByteArray& data, Format format, Filter filter) {
    // Only running out of memory leads to another round. Any other exception, such as the
    // IOException for a picture beyond the limits, leaves on the first attempt, since repeating
    // the decode would not change it.
    for (int32_t attempt = 1;; ++attempt) {
        try {
            // An installed decoder replaces DecodeByteArray() entirely, so it receives
            // Format::Default and Filter::Default unresolved. It has to throw OutOfMemoryException
            // itself to be retried.
            if (DecoderSlot()) return DecoderSlot()(data, format, filter);
            return DecodeByteArray(data, format, filter);
        } catch (const OutOfMemoryException&) {
            CopeOutOfMemory(attempt, std::current_exception());
            if (attempt >= MAX_DECODE_ATTEMPTS) throw;
        }
    }
}

void Image::CopeOutOfMemory(int32_t, const std::exception_ptr&) {}

// ---- Life cycle ------------------------------------------------------------------------------

void Image::Use() {
    // A loaded image, or one without a source, returns here without the cost of a dispatch.
    if (image_ || (src_.IsNull() && file_.IsNull())) return;
    UiThreadDispatcher::Wait([this] {
        // Tested again because another caller may have loaded the image while this one waited for
        // the UI thread.
        if (!image_) LoadOnUiThread();
    });
}

// Returns the encoded bytes, or null when there is nothing to load. In-memory bytes come back
// untouched, while file bytes get the palette file written over their colour table first.
// optionBytes is filled only when an option file exists and optimize_ has no value yet, so a
// reload with optimize_ set skips that read.
ByteArray Image::ReadSource(ByteArray& optionBytes) {
    if (!src_.IsNull()) return src_;
    if (file_.IsNull()) return ByteArray();
    const bool wantOptions = !optimize_.has_value();
    ByteArray bytes;
    if (rsId_ == -1) {
        bytes = Storage::Read(Storage::kAssets, false, file_);
        if (!paletteFile_.IsNull()) {
            ByteArray palette = Storage::Read(Storage::kAssets, false, paletteFile_);
            OverwritePaletteData(bytes, palette);
        }
        if (wantOptions) {
            const String option = GetOptionFile(file_);
            if (Storage::Exists(Storage::kAssets, option))
                optionBytes = Storage::Read(Storage::kAssets, false, option);
        }
    } else {
        JarInflater& jar = OpenArchive(rsId_, rcId_);
        bytes = jar.GetData(file_);
        if (!paletteFile_.IsNull()) {
            ByteArray palette = jar.GetData(paletteFile_);
            OverwritePaletteData(bytes, palette);
        }
        if (wantOptions) {
            const String option = GetOptionFile(file_);
            if (jar.Exist(option)) optionBytes = jar.GetData(option);
        }
    }
    return bytes;
}

void Image::LoadOnUiThread() {
    ByteArray optionBytes;
    const ByteArray bytes = ReadSource(optionBytes);
    // A missing source is not an error for the caller: image_ stays empty, and the next Use()
    // tries the read again.
    if (bytes.IsNull()) {
        if (Config::PRINT) {
            String line = String("Image.use() 失敗 [") + name_ + "]";
            if (!file_.IsNull()) line += String(" file=") + file_;
            Log::Info(line);
        }
        return;
    }
    image_ = DecodeBounded(bytes, requestFormat_, requestFilter_);
    format_ = requestFormat_ == Format::Default ? DEFAULT_FORMAT : requestFormat_;
    if (!optionBytes.IsNull()) LoadOptimize(optionBytes, {});
    // A type that is already known is kept. If the header cannot tell either, -1 remains and
    // LearnAlphaType() looks at the pixels later.
    if (alphaType_ == -1) {
        const int32_t headerType = GetAlphaType(bytes);
        if (headerType != -1) alphaType_ = headerType;
    }
    width_ = image_->Width();
    height_ = image_->Height();
    checkCount_ = Config::checkCount_;
    // The check keeps a single entry for each image, also when SetExpiration() has already added
    // it.
    if (!sourceImageList_.Contains(this)) sourceImageList_.AddElement(this);
    AddArea(Area(image_.get()));
    // An image with an atlas id goes back to its atlas after every load. This comes last so that
    // the manager receives an image whose texture, format and size are set.
    if (imageAtlasId_ != -1) atlasMan_->ImageToAtlas(imageAtlasId_, this);
}

void Image::Unuse() {
    // A texture that was passed in ready-made is kept, because no source could restore it.
    if (!image_ || !(isCreateImage_ || !src_.IsNull() || !file_.IsNull())) return;
    UiThreadDispatcher::Wait([this] {
        // The area has to be measured before Release(), after which image_ is null and Area()
        // would give 0.
        const int64_t area = Area(image_.get());
        Release();
        sourceImageList_.RemoveElement(this);
        AddArea(-area);
        if (imageAtlasId_ != -1) atlasMan_->RemoveAtlas(this);
    });
}

// A valid atlas region counts as loaded even without a texture of its own. Exceptions from the
// load end here, so a caller must look at image_ to learn whether it worked.
void Image::CheckUse() {
    if (image_ || (atlasRegion_ != nullptr && atlasRegion_->IsValid())) return;
    try {
        Use();
    } catch (...) {
        if (Config::PRINT) Log::Info(String("imageCheckUse"), std::current_exception());
    }
}

void Image::Release() {
    if (!image_) return;
    UiThreadDispatcher::Wait([this] {
        // The resize comes before the reset, because image_ is shared and dropping this reference
        // alone frees nothing while another owner remains.
        if (auto* target = dynamic_cast<host::RenderTexture*>(image_.get())) target->Resize(0, 0);
        image_.reset();
    });
}

void Image::Dispose() {
    // Unuse() must run while src_ and file_ are still set, since it uses them to recognise an
    // image it may unload, and it takes the area off the statistics.
    Unuse();
    // This catches the ready-made textures that Unuse() skips; after a successful Unuse() it does
    // nothing.
    Release();
    if (imageAtlasId_ != -1 || atlasRegion_ != nullptr) atlasMan_->RemoveAtlas(this);
    // A source-less image is never unloaded; it must not stay on the expiry list once gone.
    sourceImageList_.RemoveElement(this);
    images_.clear();
    optimize_.reset();
    src_ = ByteArray();
    file_ = String();
    paletteFile_ = String();
    textRenderTasks_.clear();
    balloonRenderTasks_.clear();
    ReleaseTouchTasks(touchTasks_);
    width_ = 0;
    height_ = 0;
    isDisposed_ = true;
}

void Image::ReleaseTouchTasks(std::vector<TouchTask>& tasks) {
    if (tasks.empty()) return;
    if (graphics::DrawHooks::ReleaseTouchTask) {
        for (TouchTask& task : tasks) {
            if (task.Component) graphics::DrawHooks::ReleaseTouchTask(*task.Component);
        }
    }
    // The list is emptied whether or not a release hook is installed, so a second call finds
    // nothing to release twice.
    tasks.clear();
}

void Image::SetExpiration(bool yes, int32_t validateFrames) {
    // For an image with no source Unuse() would do nothing, so this flag tells the sweep to
    // dispose of it instead.
    if (src_.IsNull() && file_.IsNull() && !isCreateImage_) isForceExpiration_ = true;
    if (!yes) {
        sourceImageList_.RemoveElement(this);
    } else {
        if (image_ && !sourceImageList_.Contains(this)) sourceImageList_.AddElement(this);
        // The stamp is renewed so that the waiting time counts from this call and not from the
        // load.
        checkCount_ = Config::checkCount_;
    }
    lockExpiration_ = !yes;
    localSourceImageValidateFrames_ = validateFrames;
}

void Image::UnuseExpirationImages() {
    // The walk runs backwards because Unuse() and Dispose() take the image out of the list;
    // entries behind it move down, and those not yet visited keep their index.
    for (int32_t i = sourceImageList_.Size() - 1; i >= 0; --i) {
        if (i >= sourceImageList_.Size()) continue;  // an unload may take more than one entry away
        Image* image = sourceImageList_.elementData[i];
        // -1 selects the period shared by all images; any other value is the image's own.
        const int32_t validity = image->localSourceImageValidateFrames_ == -1
                                     ? sourceImageValidateFrames_
                                     : image->localSourceImageValidateFrames_;
        // With a validity of 100, an image stamped at frame 500 stays at frame 600 and goes at
        // 601. A validity of 0 or less means that it does not expire.
        if (validity <= 0 || image->lockExpiration_ || FramesSince(image->checkCount_) <= validity) continue;
        // Dispose() is final, while an image with a source only loses its texture and can load it
        // again through Use().
        if (image->isCreateImage_ || image->isForceExpiration_) {
            image->Dispose();
        } else {
            image->Unuse();
        }
    }
}

// ---- Accessors -------------------------------------------------------------------------------

String Image::ToString() const {
    return String("[") + name_ + "] " + Object::ToString();
}

// A render target gives null here, where GetTexture2D() throws. Methods that can do without
// texels, such as GetPixel() and LearnAlphaType(), use this one.
host::Texture* Image::Texture2DOrNull() const {
    if (!image_ || dynamic_cast<const host::RenderTexture*>(image_.get()) != nullptr) return nullptr;
    return image_.get();
}

host::Texture* Image::GetTexture2D() const {
    if (!image_) return nullptr;
    if (dynamic_cast<const host::RenderTexture*>(image_.get()) != nullptr) {
        throw InvalidCastException("the image's texture is a render target");
    }
    return image_.get();
}

// A plain texture, or none, answers true; only a render target is asked for its own stencil.
bool Image::HasStencil() const {
    const auto* target = dynamic_cast<const host::RenderTexture*>(image_.get());
    return target == nullptr || target->Target().HasStencil();
}

std::unique_ptr<ui::Graphics> Image::GetGraphics() {
    std::unique_ptr<ui::Graphics> g;
    UiThreadDispatcher::Wait([&] {
        if (image_) g = std::make_unique<ui::Graphics>(this, nullptr);
    });
    return g;
}

void Image::SetFilterMode(Filter filter) {
    UiThreadDispatcher::Wait([&] {
        if (host::Texture* t = GetTexture2D())
            t->SetFilter(ToHost(filter == Filter::Default ? DEFAULT_FILTER : filter));
    });
}

Image::Result Image::SetImageAtlasId(int32_t id) {
    CheckUse();
    // The old atlas is left before the new id is stored. If the image could not be loaded the
    // result is Failure, but the id stays, so a later load still places it in that atlas. An id of
    // -1 only takes the image out.
    atlasMan_->AtlasToImage(this);
    imageAtlasId_ = id;
    if (id != -1 && image_) return atlasMan_->ImageToAtlas(id, this);
    return id == -1 ? Result::Success : Result::Failure;
}

void Image::ReplaceTexture(std::shared_ptr<host::Texture> texture) {
    // The difference is taken while image_ still holds the old texture. The new one must not be
    // null, because the lines below dereference it.
    AddArea(Area(texture.get()) - Area(image_.get()));
    image_ = std::move(texture);
    format_ = FromHost(image_->Format());
    width_ = image_->Width();
    height_ = image_->Height();
}

// ---- Pixels ----------------------------------------------------------------------------------

Color Image::GetPixel(int32_t x, int32_t y) const {
    const host::Texture* t = Texture2DOrNull();
    if (t == nullptr) return Color::White();
    // In a texture 100 rows high, image row 0 is texture row 99. Without a readable texture the
    // answer is white.
    return FromHost(t->GetPixel(x, t->Height() - 1 - y));
}

void Image::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<Color>& pixels,
                      int32_t off) {
    UiThreadDispatcher::Wait([&] {
        host::Texture* t = GetTexture2D();
        if (t == nullptr) return;
        const size_t count =
            static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
        // An empty vector is grown to fit the offset and the rectangle; one that already has
        // elements keeps its size and must be long enough.
        if (pixels.empty()) pixels.resize(static_cast<size_t>(std::max(off, 0)) + count);
        CheckRange(off, count, pixels.size());
        // The rectangle is named by its lower edge: in a texture 100 rows high, y 10 with height
        // 20 starts at texture row 70 and ends at row 89, which is image row 10.
        const std::vector<host::ColorF> native = t->GetPixels(x, t->Height() - y - height, width, height);
        size_t at = static_cast<size_t>(off);
        // The native block has its bottom row first, so reading its rows from last to first gives
        // the caller the top row first.
        for (int32_t row = height - 1; row >= 0; --row)
            for (int32_t col = 0; col < width; ++col)
                pixels[at++] = FromHost(native[static_cast<size_t>(row) * width + col]);
    });
}

std::vector<Color> Image::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<Color> pixels;
    GetPixels(x, y, width, height, pixels, 0);
    return pixels;
}

void Image::GetARGBPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<int32_t>& pixels,
                          int32_t off) {
    if (!image_) return;
    const std::vector<Color> colours = GetPixels(x, y, width, height);
    // No colours for a rectangle that has an area means nothing was read, and the caller's array
    // stays as it was.
    if (colours.empty() && width * int64_t{height} != 0) return;
    if (pixels.empty()) pixels.resize(static_cast<size_t>(std::max(off, 0)) + colours.size());
    CheckRange(off, colours.size(), pixels.size());
    for (size_t i = 0; i < colours.size(); ++i)
        pixels[static_cast<size_t>(off) + i] = Graphics::ColorToArgb(colours[i]);
}

// Takes the rectangle in image coordinates like GetPixels(), but returns the rows in texture
// order, bottom row first.
std::vector<Color> Image::GetNativePixels(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<Color> out;
    UiThreadDispatcher::Wait([&] {
        host::Texture* t = GetTexture2D();
        if (t == nullptr) return;
        for (const host::ColorF& c : t->GetPixels(x, t->Height() - y - height, width, height))
            out.push_back(FromHost(c));
    });
    return out;
}

void Image::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const Color> pixels,
                      int32_t off) {
    UiThreadDispatcher::Wait([&] {
        host::Texture* t = GetTexture2D();
        if (t == nullptr) return;
        const size_t count =
            static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
        // The check comes before the copy, so a short array throws with the texture unchanged.
        CheckRange(off, count, pixels.size());
        std::vector<host::ColorF> native(count);
        size_t at = static_cast<size_t>(off);
        // The caller's rows come top first and are stored from the last native row backwards, the
        // reverse of GetPixels().
        for (int32_t row = height - 1; row >= 0; --row)
            for (int32_t col = 0; col < width; ++col)
                native[static_cast<size_t>(row) * width + col] = ToHost(pixels[at++]);
        t->SetPixels(x, t->Height() - y - height, width, height, native);
        t->Apply();
    });
}

void Image::SetARGBPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                          std::span<const int32_t> pixels, int32_t off) {
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    CheckRange(off, count, pixels.size());
    std::vector<Color> colours(count);
    for (size_t i = 0; i < count; ++i)
        colours[i] = Graphics::ArgbToColor(pixels[static_cast<size_t>(off) + i]);
    // The offset was used up in the conversion, so the converted array is passed on from 0.
    SetPixels(x, y, width, height, colours, 0);
}

void Image::SetRGBPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const int32_t> pixels,
                         int32_t off) {
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    CheckRange(off, count, pixels.size());
    std::vector<Color> colours(count);
    for (size_t i = 0; i < count; ++i)
        colours[i] = Graphics::RgbToColor(pixels[static_cast<size_t>(off) + i]);
    SetPixels(x, y, width, height, colours, 0);
}

void Image::SetNativePixels(int32_t x, int32_t y, int32_t width, int32_t height,
                            std::span<const Color> pixels) {
    UiThreadDispatcher::Wait([&] {
        host::Texture* t = GetTexture2D();
        if (t == nullptr) return;
        std::vector<host::ColorF> native;
        native.reserve(pixels.size());
        for (const Color& c : pixels)
            native.push_back(ToHost(c));
        // Nothing is applied here, unlike in SetPixels(), so several blocks can be written before
        // one call to Apply().
        t->SetPixels(x, t->Height() - y - height, width, height, native);
    });
}

void Image::Apply() {
    UiThreadDispatcher::Wait([&] {
        if (host::Texture* t = GetTexture2D()) t->Apply();
    });
}

void Image::Clear(int32_t color) {
    Clear(0, 0, width_, height_, color);
}

void Image::Clear(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color) {
    host::Texture* t = GetTexture2D();
    if (t == nullptr) return;
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    const std::vector<host::ColorF> fill(count, ToHost(Graphics::ArgbToColor(color)));
    t->SetPixels(x, t->Height() - y - height, width, height, fill);
    t->Apply();
}

void Image::Resize(int32_t width, int32_t height, int32_t srcX, int32_t srcY, int32_t srcWidth,
                   int32_t srcHeight) {
    if (atlasRegion_ != nullptr) throw InvalidOperationException("アトラス化されています");
    if (width <= 0 || height <= 0) throw ArgumentOutOfRangeException("resize to an empty size");
    UiThreadDispatcher::Wait([&] {
        host::Texture* old = GetTexture2D();
        if (old == nullptr) return;
        const auto tw = static_cast<float>(old->Width());
        const auto th = static_cast<float>(old->Height());
        // Format, mipmaps, filter and wrap mode are carried over, so only the size and the texels
        // change.
        auto fresh = std::make_shared<host::Texture>(width, height, old->Format(), old->Mipmaps());
        fresh->SetFilter(old->Filter());
        fresh->SetWrap(old->Wrap());
        std::vector<host::ColorF> samples(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t r = 0; r < height; ++r) {
            const int64_t sy = srcY + int64_t{r + 1} * srcHeight / height;
            const float v = (th - static_cast<float>(sy)) / th;
            for (int32_t c = 0; c < width; ++c) {
                // Columns need no flip: going from 100 to 50 wide, column 10 reads source column
                // 20, so u is 0.2.
                const int64_t sx = srcX + int64_t{c} * srcWidth / width;
                const float u = static_cast<float>(sx) / tw;
                // Row r from the top is texture row height - 1 - r.
                samples[static_cast<size_t>(height - 1 - r) * width + c] = old->GetPixelBilinear(u, v);
            }
        }
        fresh->SetPixels(0, 0, width, height, samples);
        fresh->Apply();
        // This must follow the sampling, since `old` is only borrowed from image_ and may be freed
        // by the exchange.
        ReplaceTexture(std::move(fresh));
    });
}

// ---- Alpha -----------------------------------------------------------------------------------

namespace {

// The texels whose alpha is below 0.01 (bytes 0..2) and those from 0.01 to 0.999 (3..254),
// four at a time where the processor has vectors (a picture's first draw asks on the UI thread).
void CountAlpha(std::span<const host::Color32> texels, int64_t& clear, int64_t& partial) {
    // The index is shared by both loops: the plain one finishes the up to three texels that the
    // vector loop leaves, or does all the work without SSE2.
    size_t i = 0;
#if defined(__SSE2__)
    static_assert(offsetof(host::Color32, a) == 3, "alpha is each texel's top byte");
    const __m128i two = _mm_set1_epi32(2), opaque = _mm_set1_epi32(255);
    // Each lane counts down by one a match; a lane takes a quarter of a block.
    constexpr size_t kBlock = size_t{1} << 30;
    while (i + 4 <= texels.size()) {
        // A block is rounded down to whole groups of four. At 2^30 texels it adds at most 2^28 to
        // a lane, so the 32-bit lanes cannot overflow before they are summed into 64 bits.
        const size_t end = i + std::min(kBlock, (texels.size() - i) & ~size_t{3});
        __m128i clearLanes = _mm_setzero_si128(), partialLanes = _mm_setzero_si128();
        for (; i < end; i += 4) {
            // The shift leaves just the alpha, 0 to 255, in each lane, so the signed comparisons
            // below order the values correctly.
            const __m128i a =
                _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels.data() + i)), 24);
            const __m128i low = _mm_cmpgt_epi32(a, two);
            // `low` is set where alpha is above 2, so its complement picks the clear texels.
            // Alphas 0, 2, 3 and 255 count as two clear and one partial.
            clearLanes = _mm_add_epi32(clearLanes, _mm_andnot_si128(low, _mm_set1_epi32(1)));
            // A matching comparison gives all ones, which is -1, so subtracting it adds one.
            partialLanes = _mm_sub_epi32(partialLanes, _mm_and_si128(low, _mm_cmplt_epi32(a, opaque)));
        }
        alignas(16) uint32_t c[4], p[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(c), clearLanes);
        _mm_store_si128(reinterpret_cast<__m128i*>(p), partialLanes);
        clear += int64_t{c[0]} + c[1] + c[2] + c[3];
        partial += int64_t{p[0]} + p[1] + p[2] + p[3];
    }
#endif
    for (; i < texels.size(); ++i) {
        if (texels[i].a <= 2)
            ++clear;
        else if (texels[i].a <= 254)
            ++partial;
    }
}

}  // namespace

int32_t Image::LearnAlphaType() {
    // A value set through SetAlpha() covers the whole picture and decides before any stored type
    // does.
    if (alpha_ == 0) return ALPHATYPE_ALPHATEST;
    if (alpha_ < 255) return ALPHATYPE_TRANSPARENT;
    if (alphaType_ != -1) return alphaType_;
    // Opaque is stored before the scan, so it is the answer both when there are no texels to read
    // and when the scan finds none below full alpha. Being stored, it also prevents a second scan.
    alphaType_ = ALPHATYPE_OPAQUE;
    if (Texture2DOrNull() == nullptr) return alphaType_;
    UiThreadDispatcher::Wait([this] {
        const host::Texture* t = Texture2DOrNull();
        if (t == nullptr) return;
        // Alpha below 0.01 is bytes 0..2; 0.01 to 0.999 is bytes 3..254.
        int64_t clear = 0;
        int64_t partial = 0;
        // The raw texels are used only while no written pixels are pending; otherwise the slower
        // colour read below takes over.
        const auto texels = t->HasPendingPixels() ? std::span<const host::Color32>() : t->Texels();
        if (texels.empty() && t->Width() * int64_t{t->Height()} > 0) {
            // The float limits sort bytes as CountAlpha() does: 2 / 255 is about 0.0078 and clear,
            // 3 / 255 about 0.0118 and partial, 254 / 255 about 0.996 and still partial.
            for (const host::ColorF& c : t->GetPixels(0, 0, t->Width(), t->Height())) {
                if (c.a < 0.01f)
                    ++clear;
                else if (c.a <= 0.999f)
                    ++partial;
            }
        } else {
            CountAlpha(texels, clear, partial);
        }
        const int64_t all = int64_t{t->Width()} * t->Height();
        if (partial > 0) {
            // Of 100 texels, 10 partial and 90 clear leave no opaque ones, which is TRANSPARENT;
            // 10 partial and 60 clear leave 30 opaque, which is OPATRANS. Clear texels without
            // partial ones need only an alpha test.
            alphaType_ = all - partial != clear ? ALPHATYPE_OPATRANS : ALPHATYPE_TRANSPARENT;
        } else if (clear > 0) {
            alphaType_ = ALPHATYPE_ALPHATEST;
        }
    });
    return alphaType_;
}

void Image::SetAlpha(int32_t alpha) {
    UiThreadDispatcher::Wait([&] {
        host::Texture* t = GetTexture2D();
        if (t == nullptr || alpha == alpha_) return;
        alpha_ = alpha;
        std::vector<host::ColorF> pixels = t->GetPixels(0, 0, t->Width(), t->Height());
        const float a = static_cast<float>(alpha) / 255.0f;
        // Each texel's own alpha is replaced, not scaled, so the picture's earlier alpha values
        // are gone afterwards.
        for (host::ColorF& c : pixels)
            c.a = a;
        t->SetPixels(0, 0, t->Width(), t->Height(), pixels);
        t->Apply();
        if (alpha >= 255) {
            // Back at full alpha the stored type no longer applies, and -1 makes the next
            // LearnAlphaType() work it out again.
            alphaType_ = -1;
        } else if (alphaType_ == ALPHATYPE_OPAQUE || alphaType_ == ALPHATYPE_ALPHATEST) {
            alphaType_ = ALPHATYPE_TRANSPARENT;
        }
    });
}

void Image::SetTransparentEnabled(bool enabled) {
    host::Texture* t = GetTexture2D();
    if (t == nullptr) return;
    std::vector<int32_t> pixels;
    // The pixels are read first because ReplaceTexture() may put in a new texture that does not
    // hold them.
    GetARGBPixels(0, 0, width_, height_, pixels, 0);
    // Remembered from the old texture, since the loop below still needs it after the exchange.
    const bool rgb = t->Format() == host::TextureFormat::RGB24 || t->Format() == host::TextureFormat::RGB565;
    if (!enabled) {
        if (!rgb)
            ReplaceTexture(
                std::make_shared<host::Texture>(t->Width(), t->Height(), host::TextureFormat::RGB24, false));
        SetRGBPixels(0, 0, width_, height_, pixels, 0);
        alphaType_ = ALPHATYPE_OPAQUE;
        return;
    }
    if (rgb)
        ReplaceTexture(
            std::make_shared<host::Texture>(t->Width(), t->Height(), host::TextureFormat::ARGB32, false));
    // The key colour is compared without its alpha byte. With key 0xFF00FF the pixel 0xFFFF00FF
    // becomes 0x00FF00FF. Other pixels get full alpha if the old format had none, and otherwise
    // keep what they had.
    const auto key = static_cast<uint32_t>(transparentColor_) & 0xFFFFFFu;
    for (int32_t& p : pixels) {
        const auto u = static_cast<uint32_t>(p);
        if ((u & 0xFFFFFFu) == key) {
            p = static_cast<int32_t>(u & 0xFFFFFFu);
        } else if (rgb) {
            p = static_cast<int32_t>(u | 0xFF000000u);
        }
    }
    SetARGBPixels(0, 0, width_, height_, pixels, 0);
    if (alphaType_ == ALPHATYPE_OPAQUE) alphaType_ = ALPHATYPE_ALPHATEST;
}

// Answers from the header alone, with -1 when the pixels have to be examined.
int32_t Image::GetAlphaType(const ByteArray& data) {
    const String kind = GetFileFormat(data);
    if (kind.IsNull()) return -1;
    if (kind == String("gif")) return ALPHATYPE_ALPHATEST;
    if (kind == String("jpg")) return ALPHATYPE_OPAQUE;
    // What remains is PNG, whose colour type is byte 25, so 26 bytes are needed. Types 0 and 2
    // have no alpha channel and 3 is a palette; types with an alpha channel fall to the default.
    if (data.Size() < 26) return -1;
    switch (data[25]) {
        case 0:
        case 2:
            return ALPHATYPE_OPAQUE;
        case 3:
            return ALPHATYPE_ALPHATEST;
        default:
            return -1;
    }
}

// ---- Static utilities ------------------------------------------------------------------------

String Image::GetFileFormat(const ByteArray& data) {
    switch (host::SniffImage(data.Span())) {
        case host::ImageFileType::Gif:
            return String("gif");
        case host::ImageFileType::Png:
            return String("png");
        case host::ImageFileType::Jpeg:
            return String("jpg");
        case host::ImageFileType::Unknown:
            break;
    }
    return String();
}

const std::array<int32_t, 2>& Image::GetAreaSize(const ByteArray& data) {
    // The result is one shared array that the next call overwrites, so a caller copies the numbers
    // out at once, as the constructor does.
    auto& r = getAreaSize_result;
    r = {0, 0};
    const String kind = GetFileFormat(data);
    const int32_t n = data.Size();
    if (kind == String("gif")) {
        if (n < 10) throw FormatException("GIF header cut short");
        // GIF stores the low byte first: 0x40 followed by 0x01 is a width of 320.
        r = {data[6] | data[7] << 8, data[8] | data[9] << 8};
    } else if (kind == String("png")) {
        if (n < 24) throw FormatException("PNG header cut short");
        auto be32 = [&](int32_t at) {
            // The bytes are widened to unsigned first, because shifting a byte of 0x80 or more by
            // 24 would not fit a signed int.
            return static_cast<int32_t>(uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 |
                                        uint32_t{data[at + 2]} << 8 | data[at + 3]);
        };
        r = {be32(16), be32(20)};
    } else if (kind == String("jpg")) {
        // Starts behind the two-byte marker that opens the file. The position is 64 bits wide, so
        // adding segment lengths cannot overflow it.
        int64_t p = 2;
        for (;;) {
            if (p + 1 >= n) throw FormatException("JPEG without a baseline frame header");
            const auto at = static_cast<int32_t>(p);
            if (data[at] == 0xFF && data[at + 1] == 0xC0) {
                if (p + 8 >= n) throw FormatException("JPEG frame header cut short");
                // The frame header stores the height before the width, hence the swapped offsets.
                r = {BE16(data, at + 7), BE16(data, at + 5)};
                break;
            }
            if (p + 3 >= n) throw FormatException("JPEG without a baseline frame header");
            // A segment's length includes its own two bytes but not the marker's two, hence the 2:
            // a segment of length 16 at position 2 leads to position 20.
            p += BE16(data, at + 2) + 2;
        }
    }
    return r;
}

// 5 gives 8 and 8 stays 8, while 0, 1 and negative values come back unchanged. Beyond 2^30 the
// next doubling would overflow int32_t, so that throws.
int32_t Image::GetPowerOf2Value(int32_t value) {
    if (value <= 1) return value;
    if (value > (1 << 30)) throw ArgumentOutOfRangeException("no power of two that large");
    int32_t p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

bool Image::IsAlphaFormat(Format format) {
    return format != Format::RGB24 && format != Format::RGB565;
}

int32_t Image::GetRenderTextureFormat(Format format) {
    if (format == Format::ARGB4444) return 5;
    if (format == Format::RGB565) return 4;
    return 0;
}

String Image::GetOptionFile(const String& file) {
    if (file.IsNull()) return String();
    String name = file;
    // The part from the comma on is cut before the dot is looked for, so "ui/a.png,2" becomes
    // "ui/a.opt". A name without a dot throws.
    const int32_t comma = name.IndexOf(u',');
    if (comma >= 0) name = name.Substring(0, comma);
    const int32_t dot = name.LastIndexOf(u'.');
    if (dot < 0) throw ArgumentException(String("no extension in the image name: ") + file);
    return name.Substring(0, dot) + ".opt";
}

// Returns the byte offset and colour count of a GIF's first colour table, or null if there is none
// to patch. The pointer leads to a shared array that the next successful call overwrites.
const std::array<int32_t, 2>* Image::GetPaletteInfo(const ByteArray& data) {
    const String kind = GetFileFormat(data);
    if (kind == String("png")) {
        if (Config::DEBUG) Log::Info(String("getPaletteInfo:PNGは対応していません"));
        return nullptr;
    }
    if (kind != String("gif")) return nullptr;
    const int32_t n = data.Size();
    auto& r = getPaletteInfo_result;
    if (n > 10 && (data[10] & 0x80) != 0) {
        // The low three bits hold the size as a power of two: flags of 0x87 mean 1 << 8, or 256
        // colours, starting right after the 13 header bytes.
        r = {13, 1 << ((data[10] & 7) + 1)};
        return &r;
    }
    if (n <= 13) return nullptr;
    // Without a global table, extension blocks are skipped until the first image, which may bring
    // its own.
    int64_t p = 13;
    while (p < n) {
        const auto at = static_cast<int32_t>(p);
        if (data[at] == 0x21) {
            // Passes the introducer and the label, then hops over sub-blocks by their length bytes
            // until a zero length ends the extension.
            p += 2;
            while (p < n) {
                const int32_t size = data[static_cast<int32_t>(p)];
                ++p;
                if (size == 0) break;
                p += size;
            }
            continue;
        }
        if (data[at] != 0x2C || p + 9 >= n) return nullptr;
        const int32_t flags = data[at + 9];
        if ((flags & 0x80) == 0) return nullptr;
        // The image descriptor is ten bytes long with its flags in the last, so a local table
        // begins at offset 10.
        r = {at + 10, 1 << ((flags & 7) + 1)};
        return &r;
    }
    return nullptr;
}

ByteArray& Image::OverwritePaletteData(ByteArray& image, const ByteArray& palette) {
    // Three bytes make a colour, so a palette of 768 bytes asks for 256 colours.
    return OverwritePaletteData(image, palette, 0, 0, palette.Size() / 3);
}

ByteArray& Image::OverwritePaletteData(ByteArray& image, const ByteArray& palette, int32_t imageOffset,
                                       int32_t paletteOffset, int32_t colors) {
    // Null data, and below an image without a colour table, are returned unchanged and without an
    // error.
    if (image.IsNull() || palette.IsNull()) return image;
    if (imageOffset < 0 || paletteOffset < 0) throw ArgumentOutOfRangeException("negative palette offset");
    const std::array<int32_t, 2>* info = GetPaletteInfo(image);
    if (info == nullptr) return image;
    const int32_t table = (*info)[0];
    const int32_t tableColours = (*info)[1];
    const int32_t n = palette.Size() / 3;
    // The offsets count colours, not bytes. The smallest of the request, what the palette has left
    // and what the table has left wins: 256 asked for with a 16-colour palette copies 16.
    int64_t count =
        std::min({int64_t{colors}, int64_t{n} - paletteOffset, int64_t{tableColours} - imageOffset});
    // A table that the file cuts short is only filled as far as the file goes.
    count = std::min(count, (int64_t{image.Size()} - table - int64_t{imageOffset} * 3) / 3);
    // An offset past the end of either side makes the count zero or negative, and then nothing is
    // copied.
    for (int64_t i = 0; i < count * 3; ++i)
        image[static_cast<int32_t>(table + int64_t{imageOffset} * 3 + i)] =
            palette[static_cast<int32_t>(int64_t{paletteOffset} * 3 + i)];
    return image;
}

}  // namespace tfw
