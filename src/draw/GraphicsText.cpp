// Graphics: the text drawers (labels, queued labels, text tasks of images), the fitted and outlined
// forms, and the per-thread switch that sends marked-up text to the layout.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Config.h"
#include "core/Finally.h"
#include "core/LanguageHooks.h"
#include "core/Log.h"
#include "draw/Balloon.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/Offscreen.h"
#include "draw/TextFormat.h"
#include "draw/TextLayout.h"
#include "resources/Image.h"

namespace tfw::ui {

using graphics::RectangleF;

namespace {

// The calling thread's pushed automatic-layout settings; the list only grows.
thread_local std::vector<bool> autoTextLayoutStack_;
// The number of settings in force. Entries of the list at or beyond it are leftovers that the next
// push overwrites.
thread_local int32_t autoTextLayoutCount_ = 0;

int32_t ToInt(double v) {
    // Only NaN differs from itself. The int limits below are exact in double, so the final cast is
    // always in range.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

constexpr int32_t kVertical = Graphics::ANCHOR_TOP | Graphics::ANCHOR_MIDDLE | Graphics::ANCHOR_BOTTOM;
constexpr int32_t kMiddleOrBottom = Graphics::ANCHOR_MIDDLE | Graphics::ANCHOR_BOTTOM;

// The format and localised-size preamble of the drawers: the format's size, position and anchor
// (not with a Japanese display), or the localised 83 % size; undone when the draw ends.
class TextPreamble {
public:
    // x, y and anchor refer to the drawer's own parameters, so the drawer goes on with the
    // adjusted values. Build this before the position is used or handed to BeginRenderMatrix.
    TextPreamble(Font& font, const TextFormat* lf, float& x, float& y, int32_t& anchor) : font_(font) {
        const bool japanese = LanguageHooks::Japanese();
        if (lf != nullptr && !japanese) {
            if (lf->GetFont() != -1 && lf->GetFont() != font.GetSize())
                Save(), font.SetSize(lf->GetFont(), true);
            x = lf->GetX(x);
            y = lf->GetY(y);
            anchor = lf->GetAnchor(anchor);
        }
        // A format that names its own size is never reduced further; -1 stands for no size of its
        // own.
        if ((lf == nullptr || lf->GetFont() == -1) && font.IsNeedLocalizeScale()) {
            Save();
            const int32_t h = font.GetHeight();
            // A height of 20 gives 16.6 + 0.1 = 16.7, truncated to 16.
            font.SetSize(ToInt(static_cast<float>(h) * 0.83f + 0.1f), true);
            // Text anchored at neither middle nor bottom moves down by half the height lost, so it
            // stays centred in its former line: from 20 to 16 it moves by 2.
            if ((anchor & kMiddleOrBottom) == 0) y += static_cast<float>(h - font.GetHeight()) * 0.5f;
            // The lock is held until the destructor because drawers nested inside this one, such
            // as the outline passes, build a preamble of their own and ask about localised scaling
            // again.
            Font::LockLocalizeSetting();
            locked_ = true;
        }
    }
    // Undoes only what the constructor did. The position and anchor need no restoring, being the
    // drawer's own copies.
    ~TextPreamble() {
        if (locked_) Font::UnlockLocalizeSetting();
        if (saved_) font_.SetSize(savedSize_, savedPreset_);
    }
    // A copy would unlock and restore the size a second time when destroyed.
    TextPreamble(const TextPreamble&) = delete;
    TextPreamble& operator=(const TextPreamble&) = delete;

private:
    // The size goes back as it was, preset flag included (a 2 px font must not come back as the
    // 30 px preset).
    void Save() {
        // Only the first call records, so the restored size is the one from before any change.
        if (saved_) return;
        saved_ = true;
        savedSize_ = font_.GetSize();
        savedPreset_ = font_.IsUsePreset();
    }

    Font& font_;
    bool saved_ = false;
    bool locked_ = false;
    int32_t savedSize_ = 0;
    bool savedPreset_ = false;
};

// Calls `draw(dx, dy)` for the eight offsets of each outline ring, the innermost ring first.
template <typename Draw>
void ForEachOutlineOffset(int32_t quality, float width, Draw&& draw) {
    // There are quality + 1 rings at equal steps out to width: quality 1 and width 2 give rings at
    // 1 and 2, hence 16 calls. A quality of -1 gives n = 0 and no calls, and the division is never
    // reached.
    const int32_t n = quality + 1;
    for (int32_t i = 1; i <= n; ++i) {
        const float d = static_cast<float>(i) * width / static_cast<float>(n);
        const float ring[8][2] = {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}};
        for (const auto& o : ring)
            draw(o[0], o[1]);
    }
}

}  // namespace

void Graphics::GLText::Init(const graphics::Rect& position, const String& text, const GUIStyle& style,
                            const graphics::Rectangle* clip) {
    // Everything the draw needs is taken over now, because the shared style gets its colour back
    // as soon as DrawString returns.
    Position = position;
    Text = text;
    Font = style.font;
    Size = style.fontSize;
    Style = style.fontStyle;
    Color = style.normalTextColor;
    IsClip = clip != nullptr;
    // Without a clip the field keeps its previous content, so IsClip must be tested before Clip is
    // read.
    if (clip != nullptr) Clip.Set(*clip);
}

// ---- Automatic text layout -----------------------------------------------------------------------

void Graphics::PushAutoTextLayout(bool enable) {
    // The list grows only when all its entries are in use; otherwise the old entry at this depth
    // is overwritten.
    if (static_cast<size_t>(autoTextLayoutCount_) == autoTextLayoutStack_.size()) {
        autoTextLayoutStack_.push_back(enable);
    }
    autoTextLayoutStack_[static_cast<size_t>(autoTextLayoutCount_)] = enable;
    ++autoTextLayoutCount_;
}

bool Graphics::PopAutoTextLayout() {
    if (autoTextLayoutCount_ < 1) return autoTextLayout_;
    --autoTextLayoutCount_;
    // Returns the setting just removed, not the one now in force. After pushing true and then
    // false, this gives false while PeekAutoTextLayout then gives true.
    return autoTextLayoutStack_[static_cast<size_t>(autoTextLayoutCount_)];
}

bool Graphics::PeekAutoTextLayout() {
    if (autoTextLayoutCount_ < 1) return autoTextLayout_;
    return autoTextLayoutStack_[static_cast<size_t>(autoTextLayoutCount_ - 1)];
}

void Graphics::ClearAutoTextLayout() {
    // Only the calling thread's count is reset; the list keeps its entries for reuse.
    autoTextLayoutCount_ = 0;
}

// ---- Drawers -------------------------------------------------------------------------------------

void Graphics::DrawString(int64_t value, float x, float y, int32_t anchor) {
    DrawString(nullptr, String(std::to_string(value).c_str()), x, y, anchor);
}

void Graphics::DrawString(const TextFormat* lf, const String& str, float x, float y, int32_t anchor) {
    const String text = LanguageHooks::TranslateText(str, true);
    if (text.IsNull()) return;
    // Markup goes to the layout only while automatic layout is on, but line breaks go there
    // whenever extra line spacing is set. The choice comes before the preamble, so the layout
    // starts with the font and position unchanged.
    if ((PeekAutoTextLayout() && text.IndexOf(u'<') >= 0) ||
        (lineSpacing_ != 0 && text.IndexOf(u'\n') >= 0)) {
        DrawString2(nullptr, text, x, y, anchor);
        return;
    }
    TextPreamble preamble(*font_, lf, x, y, anchor);
    const bool moved = BeginRenderMatrix(x, y);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};

    const auto u = static_cast<float>(font_->GetHeight());
    // A font of no height shows nothing (the engine would take a size of 0 as its default size).
    if (!(u > 0)) return;
    static RectangleF DrawString_tmp;
    // A box half as wide as high is sent through the transforms to measure their scale. For u =
    // 20, a transform of 2 across and 3 down gives W = 20 and H = 60.
    const RectangleF& size = GetTransRectGUI(0, 0, u * 0.5f, u, DrawString_tmp);
    // Magnitudes: a mirroring transform draws the text unmirrored at its size.
    const float W = std::fabs(size.Width()), H = std::fabs(size.Height());
    // A font has a single size, so the smaller ratio is used: min(20 / 10, 60 / 20) = 2 in that
    // example.
    const float k = std::min(W / (u * 0.5f), H / u);
    // A collapsed transform gives 0 and a broken one NaN or infinity; neither yields a usable font
    // size.
    if (!(k > 0) || !std::isfinite(k)) return;

    if (isGUI_) {
        if ((anchor & ANCHOR_CENTER) != 0) {
            // The anchor is resolved here in untransformed units, since x and y go through the
            // transforms only at GetTransPointGUI.
            x -= font_->StringWidthF(nullptr, text) * 0.5f;
        } else if ((anchor & ANCHOR_RIGHT) != 0) {
            x -= font_->StringWidthF(nullptr, text);
        }
        const int32_t ui = font_->GetHeight();
        if ((anchor & ANCHOR_MIDDLE) != 0) {
            y -= u * 0.5f;
        } else if ((anchor & ANCHOR_BOTTOM) != 0) {
            y -= u;
        } else if (fontScaleOffsetEnable_) {
            // Integer bracket as written; a font scale of 0 or below adds nothing instead of dividing by it.
            const int32_t scale = font_->GetFontScale();
            // For a height of 20 and a font scale of 80 this is (25 - 20) / 2 = 2 in integer
            // division. The product is made in 64 bits so that it cannot overflow.
            const int32_t bracket =
                scale > 0 ? static_cast<int32_t>((static_cast<int64_t>(ui) * 100 / scale - ui) / 2) : 0;
            y += font_->GetOffset() + static_cast<float>(bracket);
        }
        guiStyle_.font = font_->UpdateGUIFont();
        guiStyle_.fontSize = ToInt(k * u);
        guiStyle_.fontStyle = font_->GetFontStyle();
        // Centres the text in its line when the vertical ratio is the larger one. In the example
        // above it is 40 px high, or 13.3 units at a ratio of 3, so y moves by (20 - 13.3) / 2 =
        // 3.3; when k equals the vertical ratio the shift is 0.
        y += (u - k * u / (H / u)) * 0.5f;
        if (GUI::GetSkinFont() != guiStyle_.font) GUI::SetSkinFont(guiStyle_.font);
        const Vector2 p = GetTransPointGUI(x, y);

        // guiStyle_ is shared by all draws, so the ratio is applied for this text only; otherwise
        // each translucent text would fade the next one further.
        const Color c = guiStyle_.normalTextColor;
        Finally restoreColour{[&] { guiStyle_.normalTextColor = c; }};
        if (renderOperator_ == OP_ADD && renderSrcRatio_ <= 254) {
            // Adding fades through alpha, while replacing darkens the colour and keeps alpha. A
            // source ratio of 255 or more needs neither.
            guiStyle_.normalTextColor.a = c.a * static_cast<float>(renderSrcRatio_) / 255;
        } else if (renderOperator_ == OP_REPL && renderSrcRatio_ <= 254) {
            const float f = static_cast<float>(renderSrcRatio_) / 255;
            guiStyle_.normalTextColor = Color{c.r * f, c.g * f, c.b * f, c.a};
        }
        const graphics::Rect rect{p.x, p.y, 1, 2 * H};
        if (glRender_) {
            // A queued text carries its own copy of the clip region, because the current clip may
            // change before the queue is drawn.
            glTextList_.PushSlot().Init(rect, text, guiStyle_, &clipRegion_);
        } else {
            UpdateGUIGroup();
            GUI::Label(rect, text, guiStyle_);
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(String("* DrawString"), 1);
        }
        if (Config::COUNT_ENABLE) ++Config::drawStringCount_;
        return;
    }

    if (render_ != nullptr) {
        Image::TextRenderTask task;
        task.Font.Copy(*font_);
        // The recorded size already includes the current transforms, so the replay has to apply
        // only the scale at which the image is drawn.
        task.Font.SetSize(ToInt(u * k), false);
        // The height is read back after resizing, and the centring shift of the label branch is
        // then made with it.
        const auto u2 = static_cast<float>(task.Font.GetHeight());
        y += (u2 - k * u2 / (H / u)) * 0.5f;
        // Recorded in the image's pixels: the position through the transforms.
        const Vector2 p = GetTransPoint(x, y);
        task.Text = text;
        task.X = p.x;
        task.Y = p.y;
        // The anchor is recorded unresolved; the replay passes it to DrawString, which aligns the
        // text at its final size.
        task.Anchor = anchor;
        task.Color = color_;
        render_->textRenderTasks_.push_back(std::move(task));
    }
}

void Graphics::DrawString2(const TextFormat* lf, const String& str, float x, float y, int32_t anchor) {
    // The text goes on as given: this route does not translate it, which DrawString and
    // DrawStringBold do before they come here.
    TextLayout::Draw(lf, *this, str, x, y, color_, anchor);
}

void Graphics::DrawText(const TextFormat* lf, const String& str, float x, float y, float width,
                        int32_t anchor) {
    // An anchor without a vertical part becomes middle for the layout. The shift of y below tests
    // the caller's anchor instead, so in that case y stays where it is.
    int32_t b = (anchor & kVertical) != 0 ? anchor : anchor | ANCHOR_MIDDLE;
    TextPreamble preamble(*font_, lf, x, y, b);
    const int32_t u = font_->GetHeight();
    if ((anchor & ANCHOR_MIDDLE) != 0) {
        // Integer halving: a height of 21 moves y up by 10.
        y -= static_cast<float>(u / 2);
    } else if ((anchor & ANCHOR_BOTTOM) != 0) {
        y -= static_cast<float>(u);
    }
    TextLayout::Draw(*this, str, x, y, width, static_cast<float>(u), color_, lineSpacing_, b);
}

void Graphics::DrawStringBold(const TextFormat* lf, const String& str, float x, float y, int32_t color,
                              int32_t anchor) {
    const int32_t kept = color_;
    const String text = LanguageHooks::TranslateText(str, true);
    if (text.IsNull()) return;
    if (PeekAutoTextLayout() && text.IndexOf(u'<') >= 0) {
        DrawStringBold2(lf, text, x, y, color, anchor);
        return;
    }
    // The format is applied once, here. The passes below get a null format, so its position is not
    // applied to them again.
    TextPreamble preamble(*font_, lf, x, y, anchor);
    // Brings the caller's colour back on every way out, including an exception from one of the
    // passes.
    Finally restore{[&] { SetColor(kept); }};
    SetColor(color);
    // The outline goes first, in the given colour, so that the text itself, in the colour that was
    // current on entry, lands on top of it.
    ForEachOutlineOffset(outlineQuality_, outlineWidth_,
                         [&](float dx, float dy) { DrawString(nullptr, text, x + dx, y + dy, anchor); });
    SetColor(kept);
    DrawString(nullptr, text, x, y, anchor);
}

void Graphics::DrawStringBold2(const TextFormat* lf, const String& str, float x, float y, int32_t color,
                               int32_t anchor) {
    const int32_t kept = color_;
    TextPreamble preamble(*font_, lf, x, y, anchor);
    Finally restore{[&] { SetColor(kept); }};
    // Colour tags would override the outline colour, so the outline passes draw a text without
    // them; the last pass keeps them.
    const String outline = TextLayout::RemoveColorTag(str);
    SetColor(color);
    ForEachOutlineOffset(outlineQuality_, outlineWidth_,
                         [&](float dx, float dy) { DrawString2(nullptr, outline, x + dx, y + dy, anchor); });
    SetColor(kept);
    DrawString2(nullptr, str, x, y, anchor);
}

int32_t Graphics::StringWidth(const String& str) {
    return font_->StringWidth(nullptr, str);
}

// ---- Replay of the texts recorded on an image ------------------------------------------------------

namespace {

// Draws the image's recorded texts where the image is drawn, scaled with it: `source` is the
// drawn part of the image, `destination` where it lands (left, top, right, bottom).
void ReplayImageTexts(Graphics& g, Image& image, const RectangleF& source, const RectangleF& destination,
                      float s) {
    // Leaves before the clip, font or colour is touched, so images without texts cost nothing
    // here.
    if (image.textRenderTasks_.empty()) return;
    static Font _drawBitmapFont;
    g.ClipRect(destination.left, destination.top, destination.Width(), destination.Height(), true);
    const int32_t colour = g.GetColor();
    const Font font = g.GetFont();
    // The recorded sizes are final, so localised scaling is switched off for the replay. The guard
    // below pairs with this push and with the clip pushed by ClipRect, and must follow both.
    Font::PushLocalizeSetting(false);
    Finally restore{[&] {
        g.SetColor(colour);
        g.SetFont(font);
        Font::PopLocalizeSetting();
        g.PopClip();
    }};
    for (const Image::TextRenderTask& task : image.textRenderTasks_) {
        _drawBitmapFont.Copy(task.Font);
        // The 0.01 keeps a product just under a whole number from losing a pixel; 0.5 * 21 still
        // truncates to 10.
        _drawBitmapFont.SetSize(ToInt(0.01f + s * static_cast<float>(task.Font.GetHeight())), false);
        g.SetFont(_drawBitmapFont);
        g.SetColor(task.Color);
        // The offset inside the drawn part is scaled and then placed: with s = 2, a task at 30, a
        // source left of 10 and a destination left of 100, x is 100 + 2 * 20 = 140.
        g.DrawString(nullptr, task.Text, destination.left + s * (task.X - source.left),
                     destination.top + s * (task.Y - source.top), task.Anchor);
    }
}

// The recorded balloons, likewise; a balloon queued from an offscreen layer maps its clip with
// the layer's transform (y turned over).
void ReplayImageBalloons(Graphics& g, Image& image, const RectangleF& source, const RectangleF& destination,
                         float s) {
    if (image.balloonRenderTasks_.empty()) return;
    g.ClipRect(destination.left, destination.top, destination.Width(), destination.Height(), true);
    Font::PushLocalizeSetting(false);
    Finally restore{[&] {
        Font::PopLocalizeSetting();
        g.PopClip();
    }};
    for (const Image::BalloonRenderTask& task : image.balloonRenderTasks_) {
        // A task may have lost its balloon or never had one; it is passed over.
        if (!task.Balloon) continue;
        Matrix4x4 matrix = Matrix4x4::Identity();
        if (task.Offscreen != nullptr) {
            matrix = task.Offscreen->GetDynamicsTransform();
            matrix.m[13] = -matrix.m[13];
        }
        Balloon& balloon = *task.Balloon;
        // The balloon outlives this draw, so its scale is put back after each one. Otherwise
        // repeated replays at 0.5 would shrink it to 0.5, then 0.25.
        const float kept = balloon.scale2_;
        balloon.scale2_ *= s;
        Finally back{[&] { balloon.scale2_ = kept; }};
        balloon.Draw(g, destination.left + s * (task.X - source.left),
                     destination.top + s * (task.Y - source.top), matrix);
    }
}

// The image drawing calls the replay through this hook.
const bool installReplay_ = [] {
    // Runs while the program's static objects are initialised; the constant exists only to trigger
    // the assignment.
    Graphics::imageTaskReplay_ = [](Graphics& g, Image& image, const RectangleF& source,
                                    const RectangleF& destination) {
        // One scale serves both axes so that glyphs keep their shape: a 100 by 50 source drawn at
        // 200 by 75 gives min(2, 1.5) = 1.5.
        const float s =
            std::min(destination.Width() / source.Width(), destination.Height() / source.Height());
        ReplayImageTexts(g, image, source, destination, s);
        // Balloons follow the texts and therefore cover them where they overlap.
        ReplayImageBalloons(g, image, source, destination, s);
    };
    return true;
}();

}  // namespace

}  // namespace tfw::ui
