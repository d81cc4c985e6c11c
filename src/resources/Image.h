#pragma once
// An image of the game; its pixels live in an engine texture.
//
// Stand-in: the texture, its size, the alpha type and the fields the drawing code reads and
// stamps. Loading, formats, pixels access, optimisation data and the queued tasks come with
// the images work.

#include <cstdint>
#include <memory>

#include "core/Object.h"
#include "core/String.h"

namespace host {
class Texture;
}

namespace tfw {

class ImageAtlas;

class Image : public Object {
public:
    static constexpr int32_t ALPHATYPE_OPAQUE = 0;
    static constexpr int32_t ALPHATYPE_ALPHATEST = 1;
    static constexpr int32_t ALPHATYPE_TRANSPARENT = 2;
    /// Both opaque and translucent areas.
    static constexpr int32_t ALPHATYPE_OPATRANS = 3;

    /// The image's region in a texture atlas.
    struct AtlasRegion {
        ImageAtlas* Atlas = nullptr;
        int32_t X = 0;
        int32_t Y = 0;
        bool valid = false;
        bool IsValid() const { return valid && Atlas != nullptr; }
    };

    /// Milliseconds of asynchronous image loading spent in the current frame; the application
    /// object clears it at the start of each frame.
    static inline int64_t asyncImageTime_ = 0;
    /// Unloads the images not drawn within their validity; none are kept for expiry yet.
    static void UnuseExpirationImages() {}

    /// An empty image without texture.
    Image() = default;
    /// An image around a texture; its alpha type starts undetermined.
    explicit Image(std::shared_ptr<host::Texture> texture);
    /// Retires the materials made for the image.
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// The size of the image's pixels (not its standard size).
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    /// The texture, or null while none is loaded.
    host::Texture* GetImage() const { return texture_.get(); }
    /// False only for a render texture without a stencil plane.
    bool HasStencil() const;

    /// Stored type; while undetermined it answers opaque and has the texture scanned once, so the
    /// following calls answer what the pixels show.
    int32_t GetAlphaType();
    void SetAlphaType(int32_t alphaType) { alphaType_ = alphaType; }
    /// Loads the pixels when the image has neither texture nor atlas region (nothing to load yet).
    void CheckUse() {}
    bool IsDisposed() const { return disposed_; }
    void Dispose();

    String name_;
    int32_t standardWidth_ = 0;
    int32_t standardHeight_ = 0;
    AtlasRegion atlasRegion_;
    /// Render-queue offset of the image's draws, 0 for none.
    int32_t renderQueue_ = 0;
    /// Frame stamp of the last use (compared with Config::checkCount_).
    int32_t checkCount_ = 0;

private:
    std::shared_ptr<host::Texture> texture_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t alphaType_ = -1;  // undetermined
    bool disposed_ = false;
};

}  // namespace tfw
