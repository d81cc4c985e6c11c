#pragma once
// A speech balloon: a frame of sprite pieces sized to a one-line text, a tail pointing at a spot
// and a light shadow under the text.
//
// The pieces are the frames of a sprite set (by default set 3 of the framework's own pack):
// 0 1 2 the top row (corner, edge, corner), 3 4 5 the middle, 6 7 8 the bottom, 9 the tail.
// Corners and the tail are drawn whole; edges are tiled from their first layer's sprite. In the
// GUI pass a balloon draws at once; drawing into an image queues a copy on the image, drawn
// when the image is drawn in the GUI pass.

#include <cstdint>
#include <functional>

#include "core/String.h"
#include "draw/Matrix4x4.h"
#include "draw/RectangleF.h"

namespace tfw {
class Seb;
}

namespace tfw::ui {

class Graphics;

class Balloon {
public:
    static constexpr int32_t COLOR_BLUE = static_cast<int32_t>(0xFF0C45FBu);
    static constexpr int32_t COLOR_RED = static_cast<int32_t>(0xFFFF3838u);
    static constexpr int32_t COLOR_BLACK = static_cast<int32_t>(0xFF1E1E1Eu);
    static constexpr int32_t COLOR_SHADOW = static_cast<int32_t>(0xFFACACACu);

    /// The text (translated) in `color`, the default pieces. Throws TovraException when the
    /// framework's sprite sets are not loaded.
    Balloon(const String& text, int32_t color);
    /// Every field of `other`; the text is translated again.
    Balloon(const Balloon& other);
    Balloon& operator=(const Balloon&) = delete;

    void Init(const String& text, int32_t color);
    void Init(const Balloon& other);

    const String& Text() const { return text_; }
    /// Stores the text translated.
    void SetText(const String& text);
    int32_t TextColor() const { return textColor_; }
    void SetTextColor(int32_t color) { textColor_ = color; }
    float Scale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }
    ::tfw::Seb* Seb() const { return seb_; }
    /// Null: no pieces, only the text.
    void SetSeb(::tfw::Seb* seb) { seb_ = seb; }
    int32_t FontSize() const { return fontSize_; }
    void SetFontSize(int32_t size) { fontSize_ = size; }
    bool IsTail() const { return isTail_; }
    void SetTail(bool tail) { isTail_ = tail; }
    bool IsShadow() const { return isShadow_; }
    void SetShadow(bool shadow) { isShadow_ = shadow; }
    int32_t ShadowColor() const { return shadowColor_; }
    void SetShadowColor(int32_t color) { shadowColor_ = color; }
    bool IsClip() const { return isClip_; }
    const graphics::RectangleF& GetClipRect() const { return clip_; }
    /// Limits the balloon to the rectangle (coordinates of the drawing that queued it).
    void SetClip(int32_t x, int32_t y, int32_t width, int32_t height);

    /// Points the tail at (x, y).
    void Draw(Graphics& g, float x, float y) { Draw(g, x, y, Matrix4x4::Identity()); }
    /// The same; `transform` maps the clip's coordinates into the graphics'.
    void Draw(Graphics& g, float x, float y, const Matrix4x4& transform);
    /// Tiles the first layer's sprite of `frame` over width x height (-1: the sprite's own size),
    /// partial tiles from the sprite's top-left.
    static void DrawRepeat(Graphics& g, float x, float y, int32_t width, int32_t height, ::tfw::Seb* seb,
                           int32_t frame);

    /// Where new balloons take their pieces from; unset: set 3 of the running application's
    /// framework pack. For tests and tools; an empty function puts the default back.
    static void SetDefaultSebSource(std::function<::tfw::Seb*()> source);

    /// The second scale factor; the image replay multiplies it for one draw.
    float scale2_ = 1;

private:
    void Queue(Graphics& g, float x, float y);

    String text_ = String::Empty();
    int32_t textColor_ = 0;
    float scale_ = 1;
    ::tfw::Seb* seb_ = nullptr;
    int32_t fontSize_ = 9;
    bool isTail_ = true;
    int32_t shadowColor_ = COLOR_SHADOW;
    bool isShadow_ = true;
    bool isClip_ = false;
    graphics::RectangleF clip_;
};

}  // namespace tfw::ui
