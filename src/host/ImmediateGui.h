#pragma once
// The engine's immediate GUI as scripts use it in their GUI passes: groups, texture draws and
// labels, in GUI coordinates (origin at the top-left corner of the innermost group, y down,
// one unit a pixel of the target).
//
// A group clips everything drawn inside it (texture draws and labels) to its rectangle and
// to the rectangles of the groups around it; a pixel is inside when its centre is. GUI draws
// ignore depth and stencil and leave them as they are; they go into the same target as the
// GL-style calls, in call order. Outside the Repaint pass nothing is drawn (the groups are
// still tracked), as in an engine whose Layout and event passes only measure.

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "host/Color.h"
#include "host/Font.h"
#include "host/Rasterizer.h"
#include "host/Rect.h"
#include "host/RenderTarget.h"
#include "host/Texture.h"

namespace host {

/// What a label is drawn with.
struct GuiStyle {
    const Font* font = nullptr;  // null: the skin's font
    int32_t fontSize = 0;        // 0 or less: Font::kDefaultPixelSize; clamped to Font::kMaxPixelSize
    FontStyle fontStyle = FontStyle::Normal;
    ColorF textColor{0, 0, 0, 1};  // the normal state's text colour
};

class ImmediateGui {
public:
    explicit ImmediateGui(RenderTarget* target = nullptr);

    /// The target drawn into (not owned).
    void SetRenderTarget(RenderTarget* target) { raster_.SetTarget(target); }
    RenderTarget* Target() const { return raster_.Target(); }

    /// The engine starts each GUI pass with this: no group is open, and drawing happens
    /// only when `repaint`. Groups left open by the pass before are dropped.
    void BeginPass(bool repaint);
    bool IsRepaint() const { return repaint_; }

    /// Opens a group at `rect`, given in the coordinates of the group around it.
    void BeginGroup(const RectF& rect);
    /// Closes the innermost group. Throws HostError when none is open.
    void EndGroup();
    int32_t GroupDepth() const { return static_cast<int32_t>(groups_.size()); }
    /// The innermost group's top-left corner and clip rectangle in target pixels (no group:
    /// (0, 0) and the whole target).
    float OriginX() const;
    float OriginY() const;
    RectF ClipRect() const;

    /// Draws `texCoords` of the texture (u, v, width, height in texture coordinates, v from
    /// the bottom) into `position`: the top edge of the rectangle shows v + height, the
    /// bottom edge v. With alphaBlend the texels blend over the target (colour
    /// S*Sa + D*(1-Sa), alpha Sa + Da*(1-Sa)); without it they replace it. Each texel is
    /// multiplied by `tint`. A null texture draws nothing.
    void DrawTextureWithTexCoords(const RectF& position, const Texture* texture, const RectF& texCoords,
                                  bool alphaBlend = true, ColorF tint = ColorF::White());
    /// The whole texture into `position`, alpha blended.
    void DrawTexture(const RectF& position, const Texture* texture) {
        DrawTextureWithTexCoords(position, texture, RectF{0, 0, 1, 1});
    }

    /// A text label (UTF-8) at the top-left corner of `position`, on one line per '\n', neither
    /// wrapped nor clipped by the rectangle (only by the groups); the baseline rule is Font's.
    /// Glyph coverage times the colour's alpha blends the style's colour over the target (colour
    /// S*Sa + D*(1-Sa), alpha Sa + Da*(1-Sa)); a pixel whose centre is outside the group's clip is
    /// left alone.
    void Label(const RectF& position, std::string_view textUtf8, const GuiStyle& style);
    /// The label's width in pixels (its widest line), as Label would draw it; also outside the
    /// Repaint pass.
    float CalcWidth(std::string_view textUtf8, const GuiStyle& style) const;

    /// The font of labels whose style has none (the skin's font); null: the engine's default face.
    const std::shared_ptr<const Font>& SkinFont() const { return skinFont_; }
    void SetSkinFont(std::shared_ptr<const Font> font) { skinFont_ = std::move(font); }

    /// The rasteriser underneath (tests switch its fast paths).
    Rasterizer& Raster() { return raster_; }

private:
    struct Group {
        float originX, originY;
        double clipLeft, clipTop, clipRight, clipBottom;  // target pixels
    };
    Group Top() const;
    /// The columns x0..x1 and rows y0..y1 whose centres lie inside the group's clip on `t`.
    /// Inline: a sprite after a sprite in one group asks for the clip it learnt last.
    void ClipPixels(const Group& g, const RenderTarget& t, int32_t& x0, int32_t& y0, int32_t& x1,
                    int32_t& y1) const {
        const KnownClip& k = knownClip_;
        if (!(k.left == g.clipLeft && k.top == g.clipTop && k.right == g.clipRight &&
              k.bottom == g.clipBottom && k.width == t.Width() && k.height == t.Height()))
            LearnClip(g, t);
        x0 = k.x0, y0 = k.y0, x1 = k.x1, y1 = k.y1;
    }
    __attribute__((noinline)) void LearnClip(const Group& g, const RenderTarget& t) const;
    const Font* FontOf(const GuiStyle& style) const;

    Rasterizer raster_;
    std::vector<Group> groups_;
    // The last clip's pixel edges: a sprite after a sprite in one group asks for the same.
    struct KnownClip {
        double left = std::numeric_limits<double>::quiet_NaN(), top = 0, right = 0, bottom = 0;
        int32_t width = -1, height = -1;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    mutable KnownClip knownClip_;
    // The rasteriser's pass count when this set its pass last (none yet: a count it never has),
    // and whether that pass blends.
    uint64_t passCount_ = ~uint64_t{0};
    bool passBlends_ = false;
    bool repaint_ = true;
    std::shared_ptr<const Font> skinFont_;
};

}  // namespace host
