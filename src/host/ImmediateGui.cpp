/*
 * Keeps a stack of nested GUI groups and draws textures and text clipped to the innermost one.
 * BeginGroup works out a group's origin and clip from the group around it, and both draw calls
 * turn that clip into whole pixel edges through ClipPixels. Textures go to the rasteriser under a
 * pass kept from one draw to the next, while Label blends glyph coverage straight into the
 * target's colour rows. BeginPass decides whether draws have any effect; the groups are tracked
 * either way.
 */
#include "host/ImmediateGui.h"

#include <algorithm>
#include <cmath>

#include "host/FontLibrary.h"
#include "host/HostError.h"

namespace host {

namespace {

PipelineState GuiTextureState(bool alphaBlend) {
    PipelineState s;
    s.depth = {CompareFunction::Always, false};
    s.combine = TextureCombine::Modulate;
    if (alphaBlend) {
        s.blend.enabled = true;
        s.blend.color = {BlendOp::Add, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
        // Alpha takes the source factor One, not SrcAlpha, so that coverage adds up: Sa = 0.5 over
        // an opaque target gives 0.5 + 1 * 0.5 = 1. With SrcAlpha it would fall to 0.75.
        s.blend.alpha = {BlendOp::Add, BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    return s;
}

// Columns (or rows) whose centres lie in [lo, hi): first = ceil(lo - 0.5), end = ceil(hi - 0.5).
int32_t PixelEdge(double edge, int32_t limit) {
    // An edge at 10.5 gives 10 and one at 10.6 gives 11: as a first column, 10 counts only while
    // its centre, 10.5, is not left of the edge. The same formula serves as the exclusive end, so
    // two areas sharing an edge neither overlap nor leave a gap. Clamping before the cast keeps a
    // huge edge within int32_t.
    const double e = std::ceil(edge - 0.5);
    return static_cast<int32_t>(std::clamp(e, 0.0, static_cast<double>(limit)));
}

}  // namespace

ImmediateGui::ImmediateGui(RenderTarget* target) : raster_(target) {}

void ImmediateGui::BeginPass(bool repaint) {
    repaint_ = repaint;
    groups_.clear();
}

// Stores the edges together with the clip and target size they were made from, which ClipPixels
// compares on its next call. Whatever else the edges come to depend on must join that comparison,
// or stale edges would be used. The initial NaN in `left` equals nothing, so the first call always
// lands here.
void ImmediateGui::LearnClip(const Group& g, const RenderTarget& t) const {
    knownClip_ = {g.clipLeft,
                  g.clipTop,
                  g.clipRight,
                  g.clipBottom,
                  t.Width(),
                  t.Height(),
                  PixelEdge(g.clipLeft, t.Width()),
                  PixelEdge(g.clipTop, t.Height()),
                  PixelEdge(g.clipRight, t.Width()),
                  PixelEdge(g.clipBottom, t.Height())};
}

// Returns a copy, so BeginGroup can still read the outer group while it pushes a new one. With no
// group open the clip is the whole target, and with no target it is empty.
ImmediateGui::Group ImmediateGui::Top() const {
    if (!groups_.empty()) return groups_.back();
    const RenderTarget* t = Target();
    const double w = t ? t->Width() : 0, h = t ? t->Height() : 0;
    return Group{0, 0, 0, 0, w, h};
}

void ImmediateGui::BeginGroup(const RectF& rect) {
    const Group outer = Top();
    Group g;
    // The origin follows the rectangle even where the outer clip cuts it off; only the clip edges
    // are limited. Content of a partly hidden group therefore keeps its place.
    g.originX = outer.originX + rect.x;
    g.originY = outer.originY + rect.y;
    const double right = static_cast<double>(g.originX) + std::max(rect.width, 0.0f);
    const double bottom = static_cast<double>(g.originY) + std::max(rect.height, 0.0f);
    g.clipLeft = std::max<double>(outer.clipLeft, g.originX);
    g.clipTop = std::max<double>(outer.clipTop, g.originY);
    // The right edge never falls below the left. In an outer clip of 0..100, a group at x = 150 of
    // width 20 gets left 150 and right max(150, min(100, 170)) = 150, an empty clip rather than a
    // negative one.
    g.clipRight = std::max(g.clipLeft, std::min(outer.clipRight, right));
    g.clipBottom = std::max(g.clipTop, std::min(outer.clipBottom, bottom));
    groups_.push_back(g);
}

void ImmediateGui::EndGroup() {
    if (groups_.empty()) throw HostError("EndGroup without an open group");
    groups_.pop_back();
}

float ImmediateGui::OriginX() const {
    return Top().originX;
}

float ImmediateGui::OriginY() const {
    return Top().originY;
}

RectF ImmediateGui::ClipRect() const {
    const Group g = Top();
    return RectF{static_cast<float>(g.clipLeft), static_cast<float>(g.clipTop),
                 static_cast<float>(g.clipRight - g.clipLeft), static_cast<float>(g.clipBottom - g.clipTop)};
}

void ImmediateGui::DrawTextureWithTexCoords(const RectF& position, const Texture* texture,
                                            const RectF& texCoords, bool alphaBlend, ColorF tint) {
    if (!repaint_ || !texture) return;
    RenderTarget* t = Target();
    if (!t) return;
    // The innermost group in place (sprites are drawn in one): only the whole target is made.
    Group whole{};
    if (groups_.empty()) whole = Top();
    const Group& g = groups_.empty() ? whole : groups_.back();
    int32_t x0, y0, x1, y1;
    ClipPixels(g, *t, x0, y0, x1, y1);
    if (x0 >= x1 || y0 >= y1) return;
    const double left = static_cast<double>(g.originX) + position.x;
    const double top = static_cast<double>(g.originY) + position.y;
    const double right = left + position.width, bottom = top + position.height;
    // Wholly a pixel or more outside the clip (as half the store's sprites are): nothing to set up.
    if (std::max(left, right) <= x0 - 1 || std::min(left, right) >= x1 + 1 || std::max(top, bottom) <= y0 - 1 ||
        std::min(top, bottom) >= y1 + 1)
        return;
    // The scissor is set for each draw, since the group may have changed while the pass stayed
    // bound.
    raster_.SetScissor(RectInt{x0, y0, x1 - x0, y1 - y0});
    // A pass set on this rasteriser by someone else, through Raster(), shows as a different count,
    // and then the full state is set again. A change of blending needs a new pass too; a change of
    // texture alone does not.
    if (raster_.PassCount() == passCount_ && passBlends_ == alphaBlend) {
        // The pass this set last, still bound: sprites come one after another in it.
        raster_.SetMainTexture(texture);
    } else {
        PassProperties props;
        props.mainTexture = texture;
        raster_.SetPass(GuiTextureState(alphaBlend), props);
        // Read after SetPass, so that the stored count is the one belonging to this pass.
        passCount_ = raster_.PassCount();
        passBlends_ = alphaBlend;
    }

    WindowRect r;
    r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    r.z = 0, r.color = tint;
    r.u0 = texCoords.x, r.u1 = texCoords.x + texCoords.width;
    r.vTop = texCoords.y + texCoords.height, r.vBottom = texCoords.y;
    raster_.DrawRect(r);
}

const Font* ImmediateGui::FontOf(const GuiStyle& style) const {
    if (style.font != nullptr) return style.font;
    if (skinFont_) return skinFont_.get();
    // Made at the first need and held by the static, so the raw pointer returned stays valid after
    // the call.
    static const std::shared_ptr<const Font> fallback = FontLibrary::DefaultFont();
    return fallback.get();
}

float ImmediateGui::CalcWidth(std::string_view textUtf8, const GuiStyle& style) const {
    const Font* font = FontOf(style);
    return font != nullptr ? font->MeasureWidth(textUtf8, style.fontSize, style.fontStyle) : 0.0f;
}

void ImmediateGui::Label(const RectF& position, std::string_view textUtf8, const GuiStyle& style) {
    if (!repaint_ || textUtf8.empty()) return;
    RenderTarget* t = Target();
    const Font* font = FontOf(style);
    if (t == nullptr || font == nullptr) return;
    const Group g = Top();
    int32_t x0, y0, x1, y1;
    ClipPixels(g, *t, x0, y0, x1, y1);
    if (x0 >= x1 || y0 >= y1) return;
    // A NaN position makes the comparisons in the range test below false, and its negation then
    // returns before any conversion to an integer.
    const double left = static_cast<double>(g.originX) + position.x;
    const double top = static_cast<double>(g.originY) + position.y;
    // Far outside the target nothing can show; this also keeps the conversions below in range.
    if (!(std::abs(left) < 1e7 && std::abs(top) < 1e7)) return;

    const auto clamp01 = [](float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; };  // NaN: 0
    const float r = clamp01(style.textColor.r) * 255.0f, gr = clamp01(style.textColor.g) * 255.0f;
    const float b = clamp01(style.textColor.b) * 255.0f, a = clamp01(style.textColor.a);
    if (a <= 0) return;
    // The pen keeps its fraction in 64ths of a pixel (10.25 becomes 656), whereas the vertical
    // origin is rounded to a whole row, halves upward: 3.5 becomes 4.
    const auto penX = static_cast<int64_t>(std::llround(left * 64.0));
    const auto originY = static_cast<int32_t>(std::floor(top + 0.5));
    // The added 0.5 rounds to nearest, as the cast truncates: 100 under a source of 255 at 0.5
    // gives 177.5, stored as 178.
    auto blend = [](uint8_t dst, float src, float sa) {
        const float v = src * sa + static_cast<float>(dst) * (1.0f - sa);
        return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    font->ForEachGlyph(
        textUtf8, style.fontSize, style.fontStyle, penX, [&](const Glyph& glyph, int32_t gx, int32_t gy) {
            const int32_t px0 = gx, py0 = originY + gy;
            const int32_t cx0 = std::max(px0, x0), cx1 = std::min(px0 + glyph.width, x1);
            const int32_t cy0 = std::max(py0, y0), cy1 = std::min(py0 + glyph.height, y1);
            if (cx0 >= cx1 || cy0 >= cy1) return;
            // The glyph's box is logged once, not each of its rows across the target.
            t->NoteColour({cx0, cy0, cx1 - cx0, cy1 - cy0});
            Color32* const pixels = t->RasterColor();
            const auto stride = static_cast<size_t>(t->Width());
            for (int32_t y = cy0; y < cy1; ++y) {
                Color32* const row = pixels + static_cast<size_t>(y) * stride;
                // Coverage is indexed from the glyph's own unclipped corner (py0 here, px0 below),
                // so clipping hides pixels without shifting the glyph. Its rows are glyph.width
                // bytes apart.
                const uint8_t* cov =
                    glyph.coverage.data() + static_cast<size_t>(y - py0) * static_cast<size_t>(glyph.width);
                for (int32_t x = cx0; x < cx1; ++x) {
                    const uint8_t c = cov[x - px0];
                    if (c == 0) continue;
                    const float sa = a * static_cast<float>(c) / 255.0f;
                    Color32& d = row[static_cast<size_t>(x)];
                    d.r = blend(d.r, r, sa);
                    d.g = blend(d.g, gr, sa);
                    d.b = blend(d.b, b, sa);
                    // Blending toward 255 gives alpha Sa + Da * (1 - Sa): over a fully transparent
                    // pixel, sa = 0.25 stores 64.
                    d.a = blend(d.a, 255.0f, sa);
                }
            }
        });
}

}  // namespace host
