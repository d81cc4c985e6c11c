#pragma once
// The system's picture: one engine texture (or render target) with a name, a pixel size, the
// options of the resource lists and a life cycle that loads the pixels on the first draw and
// unloads them again when the picture has not been drawn for some paint frames.
//
// Pixels may instead live in a shared atlas texture (ImageAtlas.h), and an optimised image is
// drawn from the pieces of its option file (".opt", ImageOptimize.cpp). Everything that touches
// a texture runs on the UI thread (UiThreadDispatcher); image coordinates have y downward from
// the top-left pixel while textures store rows from the bottom, so pixel operations turn rows
// over. The shared result arrays of the per-draw queries are overwritten by the next call.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "core/FastVector.h"
#include "core/Object.h"
#include "core/String.h"
#include "draw/Color.h"
#include "draw/Font.h"

namespace host {
class Texture;
}

namespace tfw {

class InputStream;
class JarInflater;
class ImageAtlasManager;
struct ImageAtlasRegion;
namespace graphics {
class Offscreen;
}
namespace ui {
class Balloon;
class Graphics;
}  // namespace ui
namespace surface {
class SurfaceBase;
class TouchComponent;
}  // namespace surface

class Image : public Object {
public:
    enum class Format : int32_t { Default = -1, ARGB4444 = 2, RGB24 = 3, ARGB32 = 5, RGB565 = 7 };
    enum class Filter : int32_t { Default = -1, Point = 0, Bilinear = 1, Trilinear = 2 };
    enum class Result : int32_t { Success = 0, Failure = 1, Over = 2 };

    static constexpr int32_t ALPHATYPE_OPAQUE = 0;
    /// Only fully clear and fully opaque pixels.
    static constexpr int32_t ALPHATYPE_ALPHATEST = 1;
    /// Partly clear pixels and no opaque ones.
    static constexpr int32_t ALPHATYPE_TRANSPARENT = 2;
    /// Partly clear and opaque pixels.
    static constexpr int32_t ALPHATYPE_OPATRANS = 3;

    static constexpr Format DEFAULT_FORMAT = Format::ARGB32;
    static constexpr Filter DEFAULT_FILTER = Filter::Point;

    // Piece records of optimised images.
    static constexpr int32_t OPT_REF = 0;
    static constexpr int32_t OPT_X = 1;
    static constexpr int32_t OPT_Y = 2;
    static constexpr int32_t OPT_SRCX = 3;
    static constexpr int32_t OPT_SRCY = 4;
    static constexpr int32_t OPT_SRCW = 5;
    static constexpr int32_t OPT_SRCH = 6;
    static constexpr int32_t OPT_END = 7;
    // Sprite rectangles of optimised images in sprite mode.
    static constexpr int32_t OPTSEB_U = 0;
    static constexpr int32_t OPTSEB_V = 1;
    static constexpr int32_t OPTSEB_W = 2;
    static constexpr int32_t OPTSEB_H = 3;
    static constexpr int32_t OPTSEB_END = 4;

    /// Decoding attempts after running out of memory before the failure is passed on.
    static constexpr int32_t MAX_DECODE_ATTEMPTS = 3;

    /// A text the drawing engine replays when the image is drawn (image pixels, y down).
    struct TextRenderTask {
        String Text;
        float X = 0;
        float Y = 0;
        int32_t Anchor = 0;
        int32_t Color = 0;
        tfw::Font Font;
    };
    /// A speech balloon replayed when the image is drawn.
    struct BalloonRenderTask {
        std::shared_ptr<ui::Balloon> Balloon;
        float X = 0;
        float Y = 0;
        graphics::Offscreen* Offscreen = nullptr;
    };
    /// A touch area registered while something drew into the image; registered on its surface
    /// wherever the image is drawn. The task holds the component (its hold count says so).
    struct TouchTask {
        surface::SurfaceBase* Surface = nullptr;
        std::shared_ptr<surface::TouchComponent> Component;
    };
    /// Lets go of the tasks' components (their hold counts drop) and empties the list.
    static void ReleaseTouchTasks(std::vector<TouchTask>& tasks);

    // ---- Construction --------------------------------------------------------------------------

    /// An empty image: no texture, no source, 0 by 0.
    Image();
    /// Wraps an engine texture (2D or render target); size from the texture.
    explicit Image(std::shared_ptr<host::Texture> texture);
    /// Keeps the encoded file; size from its header (0 by 0 for an unknown format). A JPEG
    /// without a baseline frame header throws FormatException.
    Image(const ByteArray& data, Format format, Filter filter);
    /// A file of the packaged assets, with an optional palette file; 240 by 240 until loaded.
    Image(const String& file, const String& paletteFile, Format format, Filter filter);
    /// An entry of the resource archive in record `rcId` of record store `rsId`.
    Image(int32_t rsId, int32_t rcId, const String& file, const String& paletteFile, Format format,
          Filter filter);
    /// Leaves the expiry list and its atlas; the texture goes with the last holder.
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// A blank image for drawing into (format -1: RGB24, filter -1: point). It never expires
    /// until SetExpiration(true, n); it is then disposed when it does.
    static std::unique_ptr<Image> CreateImage(int32_t width, int32_t height, Format format,
                                              Filter filterMode);
    /// Decodes now and wraps the texture; keeps no source.
    static std::unique_ptr<Image> Load(const ByteArray& data, Format format, Filter filterMode);
    /// A new texture holding the decoded file (format and filter -1: the defaults). Damaged data
    /// leaves it 1 by 1; a header claiming a huge size throws IOException; running out of memory
    /// throws OutOfMemoryException.
    static std::shared_ptr<host::Texture> DecodeByteArray(const ByteArray& data, Format format,
                                                          Filter filter);

    // ---- Life cycle ----------------------------------------------------------------------------

    /// Loads the texture from the source when there is none (UI thread, waiting).
    void Use();
    /// Unloads the texture when the image can be rebuilt or was created blank.
    void Unuse();
    /// Before every draw: Use when there is neither texture nor valid atlas region; errors are
    /// logged and swallowed.
    void CheckUse();
    /// Destroys the texture (a render target's storage first).
    void Release();
    void Dispose();
    bool IsDisposed() const { return isDisposed_; }
    /// Puts the image under expiry (`yes`) or takes it off, with its own validity in frames.
    void SetExpiration(bool yes, int32_t validateFrames);
    static void SetSourceImageValidateFrames(int32_t frames) { sourceImageValidateFrames_ = frames; }
    static int32_t GetSourceImageValidateFrames() { return sourceImageValidateFrames_; }
    /// The per-paint expiry pass.
    static void UnuseExpirationImages();
    /// Milliseconds of asynchronous image loading spent in the current frame; the application
    /// object clears it at the start of each frame.
    static inline int64_t asyncImageTime_ = 0;
    /// The images under expiry watch (the expiry pass walks it from the end).
    static const util::FastVector<Image*>& SourceImageList() { return sourceImageList_; }

    // ---- Accessors -----------------------------------------------------------------------------

    host::Texture* GetImage() const { return image_.get(); }
    const std::shared_ptr<host::Texture>& GetImageShared() const { return image_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    const String& GetName() const { return name_; }
    void SetName(const String& name) { name_ = name; }
    String ToString() const override;
    void SetStandardResolution(int32_t width, int32_t height) {
        standardWidth_ = width;
        standardHeight_ = height;
    }
    void SetAlphaType(int32_t alphaType) { alphaType_ = alphaType; }
    void SetTransparentColor(int32_t rgb) { transparentColor_ = rgb; }
    /// The texture as a 2D texture; null without one; InvalidCastException for a render target.
    host::Texture* GetTexture2D() const;
    /// False only for a render texture without a stencil plane.
    bool HasStencil() const;
    /// A drawing object that draws into this image; null without texture.
    std::unique_ptr<ui::Graphics> GetGraphics();
    void SetFilterMode(Filter filter);
    /// Moves the image into atlas `id`, or out of every atlas for -1.
    Result SetImageAtlasId(int32_t id);
    int32_t GetImageAtlasId() const { return imageAtlasId_; }
    Format GetFormat() const { return format_; }

    // ---- Pixels (image coordinates, top row first unless said) ---------------------------------

    /// White without a 2D texture.
    Color GetPixel(int32_t x, int32_t y) const;
    /// Fills `pixels` from `off` (an empty vector is made off + width x height long). Without a
    /// texture the vector is left as it is.
    void GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<Color>& pixels,
                   int32_t off);
    std::vector<Color> GetPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    void GetARGBPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<int32_t>& pixels,
                       int32_t off);
    /// Texture order (bottom row first); empty without texture.
    std::vector<Color> GetNativePixels(int32_t x, int32_t y, int32_t width, int32_t height);
    /// Writes and uploads.
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const Color> pixels,
                   int32_t off);
    void SetARGBPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const int32_t> pixels,
                       int32_t off);
    /// Every pixel written opaque.
    void SetRGBPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const int32_t> pixels,
                      int32_t off);
    /// Texture order; not uploaded.
    void SetNativePixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const Color> pixels);
    /// Uploads pending changes.
    void Apply();
    void Clear(int32_t color);
    void Clear(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color);
    /// Replaces the texture by a bilinear resampling of the source rectangle; an image with an
    /// atlas region throws InvalidOperationException "アトラス化されています".
    void Resize(int32_t width, int32_t height, int32_t srcX, int32_t srcY, int32_t srcWidth,
                int32_t srcHeight);

    // ---- Alpha ---------------------------------------------------------------------------------

    /// The stored type; while undetermined it answers opaque and scans the texture once.
    int32_t GetAlphaType() {
        // Every sprite drawn asks: the known answer of a wholly opaque image is kept inline.
        if (alpha_ >= 255 && alphaType_ != -1) return alphaType_;
        return LearnAlphaType();
    }
    /// Overall opacity 0..255 written into every pixel.
    void SetAlpha(int32_t alpha);
    int32_t GetAlpha() const { return alpha_; }
    /// Turns the transparent colour clear, or makes every pixel opaque.
    void SetTransparentEnabled(bool enabled);
    /// The alpha type an image file's header tells, or -1.
    static int32_t GetAlphaType(const ByteArray& data);

    // ---- Static utilities ----------------------------------------------------------------------

    /// "gif", "png", "jpg" or null.
    static String GetFileFormat(const ByteArray& data);
    /// {width, height} from the header (shared); {0, 0} for an unknown format. A header cut
    /// short throws IndexOutOfRangeException, a JPEG without a baseline frame FormatException.
    static const std::array<int32_t, 2>& GetAreaSize(const ByteArray& data);
    static int32_t GetPowerOf2Value(int32_t value);
    static bool IsAlphaFormat(Format format);
    static int32_t GetRenderTextureFormat(Format format);
    /// "a.b.png,opts" gives "a.b.opt"; null for null; a name without "." throws ArgumentException.
    static String GetOptionFile(const String& file);
    /// {offset of the colour table, colours} of a GIF (shared), or null.
    static const std::array<int32_t, 2>* GetPaletteInfo(const ByteArray& data);
    static ByteArray& OverwritePaletteData(ByteArray& image, const ByteArray& palette);
    static ByteArray& OverwritePaletteData(ByteArray& image, const ByteArray& palette, int32_t imageOffset,
                                           int32_t paletteOffset, int32_t colors);
    /// Called at each out-of-memory decode with the attempt number; does nothing here.
    static void CopeOutOfMemory(int32_t tryCount, const std::exception_ptr& error);
    /// The decoding that loads use (DecodeByteArray unless replaced; tests replace it).
    using Decoder = std::function<std::shared_ptr<host::Texture>(const ByteArray&, Format, Filter)>;
    static void SetDecoder(Decoder decoder);

    // ---- Optimised images (ImageOptimize.cpp) --------------------------------------------------

    /// Reads an option file; null data does nothing. The images are not owned: they belong to
    /// the same resource list and must outlive this image.
    void LoadOptimize(const ByteArray& data, std::span<Image* const> images);
    void LoadOptimize(InputStream& stream, std::span<Image* const> images);
    /// The piece of a slot (shared 7 ints), or null for an empty slot or no slot table.
    const std::array<int32_t, 7>* GetOptimize(int32_t bx, int32_t by, int32_t passIndex);
    const std::array<int32_t, 7>& GetOptimize(int8_t access);
    const std::array<int32_t, 7>& GetOptimize(int16_t access);
    /// Record `index` of the compact (type 0) or extended table.
    const std::array<int32_t, 7>& GetOptimize(int32_t type, int32_t index);
    /// Sprite rectangle {U, V, W, H} (shared).
    const std::array<int32_t, 4>& GetOptimizeSeb(int32_t index);

    // ---- Archive source --------------------------------------------------------------------------

    /// How record-bound images reach their archive: the resource manager installs its per-frame
    /// archive cache here. Without one, the record is read and opened on every load.
    using ArchiveOpener = std::function<JarInflater&(int32_t rsId, int32_t rcId)>;
    static void SetArchiveOpener(ArchiveOpener opener);

    // ---- Fields (the drawing engine, the resource manager and the atlases use them) ------------

    String name_ = String::Empty();
    Format requestFormat_ = Format::Default;
    Filter requestFilter_ = Filter::Point;
    ByteArray src_;
    String file_;
    String paletteFile_;
    int32_t rsId_ = -1;
    int32_t rcId_ = -1;
    bool lockExpiration_ = false;
    int32_t localSourceImageValidateFrames_ = -1;
    int32_t standardWidth_ = 0;
    int32_t standardHeight_ = 0;

    std::optional<std::vector<int8_t>> optimize_;
    std::optional<std::vector<int16_t>> optimizeEx_;
    std::optional<std::vector<int8_t>> optimizeAccess_;
    std::optional<std::vector<int16_t>> optimizeAccessL_;
    int32_t optimizeWidthNum_ = 0;
    int32_t optimizeHeightNum_ = 0;
    int32_t optimizePass_ = 0;
    std::optional<std::vector<int8_t>> optimizeSeb_;
    std::optional<std::vector<int16_t>> optimizeSebEx_;
    std::vector<Image*> images_;
    int16_t optimizeBlockWidth_ = 0;
    int16_t optimizeBlockHeight_ = 0;

    /// Use stamp: the paint frame of the last draw or load.
    int32_t checkCount_ = 0;
    int32_t transparentColor_ = 0;
    bool isCreateImage_ = false;
    bool isForceExpiration_ = false;
    int32_t alphaType_ = -1;
    /// Render-queue offset of the image's draws.
    int32_t renderQueue_ = 0;
    int32_t imageAtlasId_ = -1;
    /// The image's place in an atlas, or null. Owned by the atlas.
    ImageAtlasRegion* atlasRegion_ = nullptr;
    std::vector<TextRenderTask> textRenderTasks_;
    std::vector<BalloonRenderTask> balloonRenderTasks_;
    std::vector<TouchTask> touchTasks_;

private:
    friend class ImageAtlas;
    void Construct();
    void LoadOnUiThread();
    ByteArray ReadSource(ByteArray& optionBytes);
    static std::shared_ptr<host::Texture> DecodeBounded(const ByteArray& data, Format format, Filter filter);
    void AddCreatedArea(int64_t area);
    void ReplaceTexture(std::shared_ptr<host::Texture> texture);
    host::Texture* Texture2DOrNull() const;
    /// GetAlphaType's answers other than a known type of an opaque image; scans when undetermined.
    int32_t LearnAlphaType();

    static inline ImageAtlasManager* atlasMan_ = nullptr;
    static inline util::FastVector<Image*> sourceImageList_;
    static inline int32_t sourceImageValidateFrames_ = 0;
    static inline std::array<int32_t, 7> getOptimize_result{};
    static inline std::array<int32_t, 4> getOptimizeSeb_result{};
    static inline std::array<int32_t, 2> getPaletteInfo_result{};
    static inline std::array<int32_t, 2> getAreaSize_result{};

    std::shared_ptr<host::Texture> image_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    Format format_ = Format::Default;
    bool isDisposed_ = false;
    int32_t alpha_ = 255;
};

}  // namespace tfw
