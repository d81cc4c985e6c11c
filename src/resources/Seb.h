#pragma once
// A sprite-animation set: a fixed number of frames built from layers of key records. Each key
// record says what its layer draws from its frame on (a piece of an image, a filled rectangle,
// an outline, a line or nothing); between two key records the position is interpolated. The
// file (big-endian, versions 0 and 1) is packed at load into 8 bytes per record, with a table
// of 16-bit records for the ones that do not fit, and the bounding rectangles are computed
// once. Copies share the read data; each has its own frame, mirroring, cache and work arrays.
//
// Results (records, record lists, rectangles) live in work arrays that the next call of the
// same kind overwrites: per set for GetSprite/GetSprites, per thread for the others. Read them
// at once. A set is looked up from one thread at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/Object.h"
#include "core/String.h"

namespace tfw {

class Image;
class ResourceManager;
namespace ui {
class Graphics;
}

class Seb : public Object {
public:
    // Values of a sprite record.
    static constexpr int32_t SP_FRAME_NO = 0;
    static constexpr int32_t SP_TEX_ID = 1;
    static constexpr int32_t SP_U = 2;
    static constexpr int32_t SP_V = 3;
    static constexpr int32_t SP_W = 4;
    static constexpr int32_t SP_H = 5;
    static constexpr int32_t SP_TRANS_X = 6;
    static constexpr int32_t SP_TRANS_Y = 7;
    static constexpr int32_t SP_REVERS_U = 8;
    static constexpr int32_t SP_REVERS_V = 9;
    static constexpr int32_t SP_BLEND = 10;
    static constexpr int32_t SP_COLOR = 11;
    static constexpr int32_t SP_END = 12;
    // Kinds of SP_TEX_ID below 0.
    static constexpr int32_t TEXID_NONE = -1;
    static constexpr int32_t TEXID_FRECT = -2;
    static constexpr int32_t TEXID_RECT = -3;
    static constexpr int32_t TEXID_LINE = -4;
    static constexpr int32_t TEXID_HIDELINE = -8;
    static constexpr int32_t TEXID_HIDERECT = -9;
    // The packed record.
    static constexpr int32_t SPBUF_TEX = 0;
    static constexpr int32_t SPBUF_X = 1;
    static constexpr int32_t SPBUF_Y = 2;
    static constexpr int32_t SPBUF_U = 3;
    static constexpr int32_t SPBUF_V = 4;
    static constexpr int32_t SPBUF_W = 5;
    static constexpr int32_t SPBUF_H = 6;
    static constexpr int32_t SPBUF_FLAG = 7;
    static constexpr int32_t SPBUF_END = 8;
    // The extended record.
    static constexpr int32_t SPBUFEX_TEX = 0;
    static constexpr int32_t SPBUFEX_X = 1;
    static constexpr int32_t SPBUFEX_Y = 2;
    static constexpr int32_t SPBUFEX_U = 3;
    static constexpr int32_t SPBUFEX_V = 4;
    static constexpr int32_t SPBUFEX_W = 5;
    static constexpr int32_t SPBUFEX_H = 6;
    static constexpr int32_t SPBUFEX_END = 7;
    /// One-byte indices: extended records and extended frame rectangles a set can hold.
    static constexpr int32_t MAX_EXTENDED_RECORDS = 256;
    static constexpr int32_t MAX_EXTENDED_RECTS = 128;
    /// Most layers times frames a set may have: the load computes a rectangle per frame from
    /// every layer that reaches it, so this bounds its work.
    static constexpr int64_t MAX_LAYER_FRAMES = int64_t{1} << 20;

    using Sprite = std::array<int32_t, SP_END>;
    /// The images a set draws from, by SP_TEX_ID.
    using ImageTable = std::span<const std::shared_ptr<Image>>;

    /// Per-set work arrays.
    struct WorkValue {
        std::vector<Sprite> works_;
        std::vector<const int32_t*> result_;
    };
    /// A thread's work records and list for sets of one layer count, and the frame of a set's
    /// data they hold (data 0: not known).
    struct LocalLayers {
        std::vector<Sprite> works;
        std::vector<const int32_t*> results;
        uint64_t data = 0;
        int32_t frame = 0;
        int8_t flip = 0;
    };
    /// Per-thread work arrays.
    struct WorkStaticValue {
        std::vector<LocalLayers> layers_;  // by layer count
        std::array<int32_t, 4> getBoundingRectI_result{};
        std::array<int16_t, 4> getBoundingRect_result{};
        Sprite getSprite_sp1{};
        Sprite getSprite_sp2{};
    };

    /// Reads a set file. Null data throws ArgumentNullException; a file that ends early
    /// EndOfStreamException; bad counts, an unknown version, a blend above 3, or more extended
    /// records or rectangles than the one-byte indices reach, or more than MAX_LAYER_FRAMES
    /// layers times frames, FormatException.
    explicit Seb(const ByteArray& data);
    /// A copy sharing the source's data, name and manager; frame 0, not mirrored, no cache.
    Seb(const Seb& seb);
    Seb& operator=(const Seb&) = delete;

    /// The reader (the set is disposed first); the stream is closed afterwards, also on error.
    void _load(const ByteArray& data);
    void _load(InputStream& in);

    // Records --------------------------------------------------------------------------------
    /// The record of layer `lineNo` at `frameNo` (interpolated between key records), or null
    /// before the layer's first or after its last key frame. In the set's work record or cache.
    const int32_t* GetSprite(int32_t frameNo, int32_t lineNo);
    /// GetSprite for every layer; null entries for layers without a record there.
    std::span<const int32_t* const> GetSprites(int32_t frameNo);
    /// As GetSprite, in the calling thread's work record (or the cache).
    const int32_t* GetSpriteLocal(int32_t frameNo, int32_t lineNo);
    /// As GetSprites, in the thread's list for this layer count.
    std::span<const int32_t* const> GetSpritesLocal(int32_t frameNo);
    /// Decodes packed record `index` into `sprite`, mirrored as the set is.
    int32_t* ConvBufferToSprite(int32_t index, int32_t* sprite) const;

    // Drawing --------------------------------------------------------------------------------
    /// The current frame at (x, y): every layer when `lineNo` is -1, else that layer.
    void Draw(ui::Graphics& g, float x, float y, ImageTable img, int32_t lineNo);
    /// The same for a given frame (no modulo).
    void DrawFrame(ui::Graphics& g, float x, float y, ImageTable img, int32_t frame, int32_t lineNo);
    /// One record; nothing for null. IndexOutOfRangeException for an image number outside `img`.
    static void Draw(ui::Graphics& g, float x, float y, ImageTable img, const int32_t* sprite);
    void _draw(ui::Graphics& g, float x, float y, ImageTable img, int32_t frame, int32_t lineNo);

    // Frames, layers, state ------------------------------------------------------------------
    /// Next frame, back to 0 after the last; a set without frames stays at 0.
    void Frame();
    int32_t GetCurrentFrame() const { return currentFrame_; }
    void SetCurrentFrame(int32_t frame) { currentFrame_ = frame; }
    int32_t GetMaxFrame() const { return maxFrame_; }
    int32_t GetLayersNum() const;
    ResourceManager* GetManager() const { return manager_; }
    void SetManager(ResourceManager* manager) { manager_ = manager; }
    void SetName(const String& name) { name_ = name; }
    const String& GetName() const { return name_; }
    /// "[" + name + "] " and the object's default text.
    String ToString() const override;

    /// Overall rectangle x, y, w, h, mirrored as the set is; in the thread's array.
    const std::array<int32_t, 4>& GetBoundingRect() const;
    /// Rectangle of `frame`, mirrored; in the thread's array. IndexOutOfRangeException outside
    /// 0..frames - 1.
    const std::array<int16_t, 4>& GetBoundingRect(int32_t frame) const;

    /// Mirroring, replacing the previous one: `u` horizontal, `v` vertical. Empties the cache.
    void Reverse(bool u, bool v);
    int32_t GetFlip() const { return flip_; }
    /// A fresh cache of `size` records per layer; ArgumentOutOfRangeException below 1.
    void SetCacheSize(int32_t size);
    int32_t GetCacheSize() const;
    /// Drops the records and the cache; the bounding rectangles, name and manager stay.
    void Dispose();
    bool IsDisposed() const { return !layerHeads_; }

    // The stored form, for tools and tests ----------------------------------------------------
    const std::vector<int32_t>* LayerHeads() const { return layerHeads_.get(); }
    const std::vector<int16_t>* SpriteFrames() const { return spriteFrames_.get(); }
    const std::vector<int8_t>* SpriteBuffer() const { return spriteBuffer_.get(); }
    /// Null when no record is extended.
    const std::vector<int16_t>* SpritesBufferEx() const { return spritesBufferEx_.get(); }
    int64_t BoundingRectPacked() const { return boundingRect_; }
    const std::vector<int8_t>* BoundingRects() const { return boundingRects_.get(); }
    /// Null when no frame rectangle is extended.
    const std::vector<int16_t>* BoundingRectsEx() const { return boundingRectsEx_.get(); }
    /// The slots of layer `lineNo`'s cache, most recent first (tests).
    std::vector<int32_t> CachedFrames(int32_t lineNo) const;

private:
    void CheckLookup(int32_t lineNo) const;
    /// `lineNo` checked by the caller (CheckLookup).
    const int32_t* Lookup(int32_t frameNo, int32_t lineNo, int32_t* work);
    void ComputeBounds();

    String name_ = String::Empty();
    int32_t currentFrame_ = 0;
    int32_t maxFrame_ = 0;
    std::shared_ptr<const std::vector<int32_t>> layerHeads_;
    std::shared_ptr<const std::vector<int16_t>> spriteFrames_;
    std::shared_ptr<const std::vector<int8_t>> spriteBuffer_;
    std::shared_ptr<const std::vector<int16_t>> spritesBufferEx_;
    int8_t flip_ = 0;
    // cache_[layer][slot] points into cacheStore_; slots move by moving the pointers.
    std::vector<std::vector<int32_t*>> cache_;
    std::vector<Sprite> cacheStore_;
    int64_t boundingRect_ = 0;
    std::shared_ptr<const std::vector<int8_t>> boundingRects_;
    std::shared_ptr<const std::vector<int16_t>> boundingRectsEx_;
    ResourceManager* manager_ = nullptr;
    WorkValue threadLocal_;
    /// Names the data of one load (copies share it, 0 when disposed): a thread's work records are
    /// known to hold a frame of it without decoding the frame again.
    uint64_t dataId_ = 0;
};

}  // namespace tfw
