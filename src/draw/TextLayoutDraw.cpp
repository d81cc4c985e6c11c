// TextLayout: drawing the runs, the typewriter and blinking, the drawers' layout cache and the
// one-line width of marked-up text.
#include <algorithm>
#include <array>
#include <climits>

#include "core/JInteger.h"
#include "core/JSystem.h"
#include "core/LanguageHooks.h"
#include "draw/Graphics.h"
#include "draw/TextFormat.h"
#include "draw/TextLayout.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "core/Finally.h"

namespace tfw {

using graphics::RectangleF;
using ui::Graphics;

namespace {

// The checks come before the cast because casting NaN or an out-of-range double to int is
// undefined in C++. NaN gives 0, 3e9 gives INT32_MAX, and -2.7 truncates to -2.
int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The drawers' layouts, used as a ring; null until filled.
std::array<std::unique_ptr<TextLayout>, TextLayout::DEFAULT_CACHE_SIZE> cache_;
// The slot the next AddCache() overwrites, kept in 0..DEFAULT_CACHE_SIZE - 1. Searching does not
// depend on it.
int32_t cachePointer_ = 0;

constexpr int32_t kMiddleOrBottom = Graphics::ANCHOR_MIDDLE | Graphics::ANCHOR_BOTTOM;

// The frame argument of a picture: "∞" animates.
int32_t FrameArgument(const String& arg) {
    // The -1 matches Pictograph::Frame, so DrawPictograph and PictographWidth test one value
    // whether the frame came from the tag or the registry.
    return arg == u"\u221E" ? -1 : JInteger::ParseInt(arg);
}

}  // namespace

int64_t TextLayout::NowMillis() {
    return JSystem::CurrentTimeMillis();
}

// ---- Drawing -------------------------------------------------------------------------------------

void TextLayout::Draw(Graphics& g, float dx, float dy, int32_t scroll) {
    bool scaled = false;
    if (g.CheckLocalMatrix() && font_) {
        // Text is drawn at its vertical scale: a transform that stretches it wider is undone.
        static RectangleF Draw_tmp;
        const float fw = font_->GetWidth(), fh = static_cast<float>(font_->GetHeight());
        const RectangleF& r = g.GetTransRectGUI(0, 0, fw, fh, Draw_tmp);
        // q is the vertical scale divided by the horizontal one. A 10x20 font box mapped to 20x20
        // gives 1 / 2 = 0.5, and halving x brings the glyphs back to 10 wide. A transform that
        // stretches text taller gives q > 1 and is left alone.
        const float q = (r.Height() / fh) / (r.Width() / fw);
        if (q < 1) {
            g.PushMatrix(&ui::Matrix::ScaleTemporary(q, 1, 0, 0));
            scaled = true;
        }
    }
    g.BeginLocalCoordination(dx, dy);
    Graphics::PushAutoTextLayout(false);
    bool localized = false;
    bool clipped = false;
    {
        // Undoes the pushes in reverse order, also when drawing throws. The flags record what was
        // really pushed, so a re-layout that throws does not pop a localize setting that was not
        // yet set.
        Finally end{[&] {
            if (localized) Font::PopLocalizeSetting();
            g.EndLocalCoordination();
            if (scaled) g.PopMatrix();
            Graphics::PopAutoTextLayout();
        }};
        // The re-layout runs before the localize setting is pushed, so it still sees the caller's
        // setting. scaleRatio_ is also part of the cache key, so the layout is found under its new
        // scale afterwards.
        if (g.GetScale() != scaleRatio_) {
            scaleRatio_ = g.GetScale();
            _makeTextBlocks();
        }
        Font::PushLocalizeSetting(false);
        localized = true;

        // Marks text that auto-scale has shrunk below the checked size with a double red frame.
        // With a layout font of 20, a check size of 16 and a first run of 14, the frame appears; a
        // run still at the layout's own height is not marked.
        if (textCheckSize_ != 0 && autoScale_ && width_ != -1 && height_ != -1) {
            const int32_t c = textCheckSize_ == -1 ? font_->GetHeight() : textCheckSize_;
            const int32_t rendering = GetRenderingFontSize();
            if (rendering != -1 && rendering < c && rendering != font_->GetHeight()) {
                const int32_t color = g.GetColor();
                g.SetColor(255, 0, 0);
                g.DrawRect2(dx - 2, dy - 2, width_ + 4, height_ + 4);
                g.DrawRect2(dx - 3, dy - 3, width_ + 6, height_ + 6);
                g.SetColor(color);
            }
        }
        if (overArea_) {
            const float e = !LanguageHooks::Japanese() && height_ > 0 ? 2.0f : 0.0f;
            g.ClipRect(dx, dy, width_, height_ + e, true);
            clipped = true;
        }
        // pos_ counts thousandths of a character, so 2500 shows two. Each run takes its share from
        // n: with n = 7, a run of five characters leaves two for the next one.
        int32_t n = pos_ / 1000;
        for (const auto& run : textBlocks_) {
            if (n <= 0) break;
            n -= run->Draw(g, dx, dy - static_cast<float>(scroll), dy, height_, n);
        }
    }
    if (clipped) g.PopClip();
    // Counts draws, not time, and is the clock for animated pictures. It stops at INT32_MAX
    // instead of overflowing.
    if (draw_ != INT32_MAX) ++draw_;
}

int32_t TextLayout::TextBlock::Draw(Graphics& g, float x, float y, float boxTop, float boxHeight, int32_t n) {
    // Kept apart from py because the run's offset may go into the matrix instead. The box tests
    // need the run's position in the same coordinates as boxTop in both cases.
    const float top = y + y_;
    const bool translated = g.CheckLocalMatrix();
    float px = x, py = y;
    if (translated) {
        g.PushMatrix(&ui::Matrix::TranslateTemporary(x_, y_));
    } else {
        px = x + x_;
        py = y + y_;
    }
    Finally end{[&] {
        if (translated) g.PopMatrix();
    }};

    if (isPictograph_) {
        if (n == 0) return 0;
        DrawPictograph(g, px, py, top, boxTop, boxHeight);
        return 1;
    }
    const int32_t length = text_.Size();
    const int32_t consumed = std::min(length, n);
    // A run in its hidden phase still reports its characters as consumed, so the runs after it do
    // not shift in the typewriter. With a blink of 10, counter values 0..9 show the run and 10..19
    // hide it.
    if (n <= 0 || !font_ || (blink_ >= 1 && blinkCnt_ >= blink_)) return consumed;
    const auto h = static_cast<float>(font_->GetHeight());
    // Skips runs scrolled wholly above or below the box. A run that only touches an edge is still
    // drawn, and a box height of -1 turns the test off.
    if (boxHeight != -1 && (top + h < boxTop || boxTop + boxHeight < top)) return consumed;
    g.SetColor(color_);
    const String shown = n < length ? text_.Substring(0, n) : text_;
    if (borderColor_ == -1) {
        font_->Draw(g, shown, px, py);
    } else {
        DrawStringBold(g, *font_, shown, px, py, borderColor_);
    }
    return consumed;
}

void TextLayout::TextBlock::DrawStringBold(Graphics& g, const Font& font, const String& text, float x,
                                           float y, int32_t color) {
    g.PushFont(font);
    Finally pop{[&] { g.PopFont(); }};
    g.DrawStringBold(text, x, y, color);
}

void TextLayout::TextBlock::DrawPictograph(Graphics& g, float x, float y, float top, float boxTop,
                                           float boxHeight) {
    if (pictographParam_.empty() || !pictographVisible_) return;
    const Pictograph* p = GetPictograph(pictographParam_[0]);
    if (p == nullptr || p->Seb == nullptr || p->Seb->GetMaxFrame() < 1 || !font_) return;
    Seb& seb = *p->Seb;
    const auto& args = pictographParam_;
    // An argument that is absent or empty falls back to the registry's default, so a later
    // argument can be given without the earlier ones.
    auto given = [&args](size_t i) { return args.size() > i && !args[i].IsNullOrEmpty(); };
    int32_t frame = given(1) ? FrameArgument(args[1]) : p->Frame;
    const int32_t wait = given(2) ? JInteger::ParseInt(args[2]) : p->Wait;
    const int32_t px = given(3) ? JInteger::ParseInt(args[3]) : p->X;
    const int32_t py = given(4) ? JInteger::ParseInt(args[4]) : p->Y;
    const int32_t frames = seb.GetMaxFrame();
    // With draw_ = 25, a wait of 10 and 4 frames, 25 / 10 = 2 selects frame 2. A wait of 0 or less
    // counts as 1, which avoids a division by zero. Pictures of one layout share draw_ and so stay
    // in step.
    if (frame == -1) frame = (parent_->draw_ / std::max(wait, 1)) % frames;
    // A frame past the end shows the last one and a negative one the first, so the lookups below
    // stay within the set.
    frame = std::clamp(frame, 0, frames - 1);
    // Sprite sizes are in units of a 12-pixel font, so a 24-pixel font doubles them.
    const float k = static_cast<float>(font_->GetHeight()) / 12;
    if (boxHeight != -1) {
        const std::array<int16_t, 4>& r = seb.GetBoundingRect(frame);
        const float t = top + static_cast<float>(py) + k * static_cast<float>(r[1]);
        const float b = t + k * static_cast<float>(r[3]);
        if (b < boxTop || boxTop + boxHeight < t) return;
    }
    ResourceManager* manager = seb.GetManager();
    if (manager == nullptr) return;
    for (const int32_t* sp : seb.GetSprites(frame)) {
        if (sp == nullptr || sp[Seb::SP_TEX_ID] < 0) continue;
        const auto imageNo = static_cast<size_t>(sp[Seb::SP_TEX_ID]);
        // A sprite whose image is not there is skipped alone; the rest of the frame is still
        // drawn.
        if (imageNo >= manager->img.size() || !manager->img[imageNo]) continue;
        const int32_t blend = sp[Seb::SP_BLEND];
        bool pushedMode = false;
        if (blend >= 1 && blend <= 3) {
            // The alpha is the colour's top byte; the unsigned cast keeps the shift from copying
            // the sign bit down. Under OP_REPL the current ratio fades it further: 128 with a
            // ratio of 128 gives 16384 / 255 = 64.
            int32_t a = static_cast<int32_t>(static_cast<uint32_t>(sp[Seb::SP_COLOR]) >> 24);
            const int32_t ratio = g.GetRenderModeSrcRatio();
            if (g.GetRenderModeOperator() == Graphics::OP_REPL && ratio != 255) {
                a = a * ratio >= 65280 ? 255 : a * ratio / 255;
            }
            // Blend 1 weakens the background by the sprite's alpha, 2 adds to the full background
            // and 3 subtracts from it. Other values keep the mode already in force.
            if (blend == 1) g.PushRenderMode(Graphics::OP_ADD, a, 255 - a);
            if (blend == 2) g.PushRenderMode(Graphics::OP_ADD, a, 255);
            if (blend == 3) g.PushRenderMode(Graphics::OP_SUB, a, 255);
            pushedMode = true;
        }
        const bool pushedMatrix = !p->Transform.IsIdentity();
        if (pushedMatrix) g.PushMatrix(&p->Transform);
        // Runs at the end of each pass through the loop, so the next sprite starts from the
        // caller's matrix and render mode.
        Finally pop{[&] {
            if (pushedMatrix) g.PopMatrix();
            if (pushedMode) g.PopRenderMode();
        }};
        const float w = static_cast<float>(sp[Seb::SP_W]), h = static_cast<float>(sp[Seb::SP_H]);
        // The 0.01 keeps float error from costing a pixel: a product of 13.999 is drawn 14 wide,
        // not 13.
        g.DrawScaledImage(manager->img[imageNo].get(),
                          x + static_cast<float>(px) + k * static_cast<float>(sp[Seb::SP_TRANS_X]),
                          y + static_cast<float>(py) + k * static_cast<float>(sp[Seb::SP_TRANS_Y]),
                          static_cast<float>(ToInt(k * w + 0.01f)), static_cast<float>(ToInt(k * h + 0.01f)),
                          sp[Seb::SP_U], sp[Seb::SP_V], sp[Seb::SP_W], sp[Seb::SP_H]);
    }
}

// Uses the same defaults for frame and x as DrawPictograph, so the room reserved follows what is
// drawn. An unknown key takes no room.
float TextLayout::PictographWidth(const std::vector<String>& args, const Font& work) {
    if (args.empty()) return 0;
    const Pictograph* p = GetPictograph(args[0]);
    if (p == nullptr) return 0;
    int32_t frame = p->Frame;
    if (args.size() > 1 && !args[1].IsNullOrEmpty()) frame = FrameArgument(args[1]);
    int32_t x = p->X;
    if (args.size() > 3 && !args[3].IsNullOrEmpty()) x = JInteger::ParseInt(args[3]);
    float right = 0, bottom = 0;  // the set's bounding corner; none without a set
    if (p->Seb != nullptr) {
        // An animated picture is measured by the bounds of the whole set, so its width does not
        // depend on the frame showing.
        if (frame == -1 || p->Seb->GetMaxFrame() < 1) {
            const std::array<int32_t, 4>& r = p->Seb->GetBoundingRect();
            right = static_cast<float>(r[0] + r[2]);
            bottom = static_cast<float>(r[1] + r[3]);
        } else {
            const std::array<int16_t, 4>& r =
                p->Seb->GetBoundingRect(std::clamp(frame, 0, p->Seb->GetMaxFrame() - 1));
            right = static_cast<float>(r[0] + r[2]);
            bottom = static_cast<float>(r[1] + r[3]);
        }
    }
    p->Transform.MapPoints(right, bottom);
    const float k = static_cast<float>(work.GetHeight()) / 12;
    // Adding 0.9 before truncating rounds the right edge up, bar tiny fractions. With x = 1, a
    // margin of 2 and an edge at 12.3, the sum is 1 + 2 + 13 = 16 units, or 32 pixels with a
    // 24-pixel font.
    const double units = static_cast<double>(x) + p->Margin + ToInt(right + 0.9f);
    return static_cast<float>(ToInt(units * k + 0.01));
}

// ---- Typewriter ----------------------------------------------------------------------------------

void TextLayout::Frame() {
    const int64_t now = NowMillis();
    // A begin time of 0 means not started. Backdating it by 50 ms makes the first frame show text
    // at once: one character at speed 1000.
    if (beginTime_ == 0) beginTime_ = now - 50;
    // A speed of 0 or below stops the typewriter where it is.
    if (speed_ > 0) {
        // The position is worked out from the total elapsed time, so skipped frames do not slow
        // the text: 250 ms at speed 1000 gives 5000, five characters. The clamp below also covers
        // a clock set back.
        const int64_t q = (now - beginTime_) * speed_ / 50;
        const int64_t whole = static_cast<int64_t>(length_) * 1000;
        pos_ = static_cast<int32_t>(std::clamp<int64_t>(q, 0, std::min<int64_t>(whole, INT32_MAX)));
    }
    for (auto& run : textBlocks_) {
        if (run->blink_ >= 1) {
            // The counter runs through one shown and one hidden phase and wraps at twice the blink
            // length. The 64-bit arithmetic keeps that doubling from overflowing.
            run->blinkCnt_ = static_cast<int32_t>((static_cast<int64_t>(run->blinkCnt_) + 1) %
                                                  (2 * static_cast<int64_t>(run->blink_)));
        }
    }
    if (frame_ != INT32_MAX) ++frame_;
}

void TextLayout::Flush() {
    ShowWhole();
}

void TextLayout::ShowWhole() {
    const int64_t whole = static_cast<int64_t>(length_) * 1000;
    pos_ = static_cast<int32_t>(std::min<int64_t>(whole, INT32_MAX));
    const int64_t now = NowMillis();
    // Moves the start back by the time the whole text takes; otherwise the next Frame() would
    // start typing again. Ten characters at speed 1000 give 500 ms, from which Frame() gets 10000
    // again. At speed 0 or below, Frame() leaves pos_ alone, so no shift is needed.
    beginTime_ = speed_ > 0 ? now - (whole * 1000 / speed_) / 20 : now;
}

bool TextLayout::IsEnd() const {
    // An empty text is at its end at once, since 0 >= 0.
    return pos_ == -1 || pos_ >= static_cast<int64_t>(length_) * 1000;
}

// ---- Static drawing and the cache ----------------------------------------------------------------

void TextLayout::Draw(const TextFormat* lf, Graphics& g, const String& text, float x, float y, int32_t color,
                      int32_t anchor) {
    Draw(lf, g, text, x, y, -1, -1, color, Graphics::GetLineSpace(), anchor);
}

void TextLayout::Draw(Graphics& g, const String& text, float x, float y, float w, float h, int32_t color,
                      int32_t lineSpace, int32_t anchor) {
    Draw(nullptr, g, text, x, y, w, h, color, lineSpace, anchor);
}

void TextLayout::Draw(const TextFormat* lf, Graphics& g, const String& text, float x, float y, float w,
                      float h, int32_t color, int32_t lineSpace, int32_t anchor) {
    Font f = g.GetFont();
    const float s = g.GetScale();
    // Done before the cache search, so anchor 0 and an explicit left-top share one layout.
    if (anchor == 0) anchor = Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP;
    if (lf != nullptr && !LanguageHooks::Japanese()) {
        if (lf->GetFont() != -1 && lf->GetFont() != f.GetSize()) f.SetSize(lf->GetFont(), true);
        x = static_cast<float>(ToInt(lf->GetX(x) + 0.01f));
        y = static_cast<float>(ToInt(lf->GetY(y) + 0.01f));
        anchor = lf->GetAnchor(anchor);
    }
    bool locked = false;
    if ((lf == nullptr || lf->GetFont() == -1) && f.IsNeedLocalizeScale()) {
        const int32_t before = f.GetHeight();
        f.SetSize(f.GetLocalizeScale(), true);
        // A top-anchored text moves by half the height lost, which keeps its middle line in place:
        // from 24 to 20 pixels it moves down 2.
        if ((anchor & kMiddleOrBottom) == 0) y += static_cast<float>(before - f.GetHeight()) * 0.5f;
        Font::LockLocalizeSetting();
        locked = true;
    }
    const bool offsetOff = (anchor & kMiddleOrBottom) != 0;
    if (offsetOff) g.SetFontScaleOffsetEnable(false);
    Finally restore{[&] {
        if (offsetOff) g.SetFontScaleOffsetEnable(true);
        if (locked) Font::UnlockLocalizeSetting();
    }};

    // The key uses the values as adjusted above, and the new layout must be given exactly these.
    // If one differed, the search would miss and the text would be laid out again at each call.
    TextLayout* layout = SearchCache(text, w, h, color, lineSpace, anchor, f.GetSize(), s);
    if (layout == nullptr) {
        auto made = std::make_unique<TextLayout>(true, true);
        made->scaleRatio_ = s;
        made->SetSize(w, h);
        made->SetColor(color);
        made->SetLineSpace(lineSpace);
        made->SetAnchor(anchor);
        // Not part of the key itself, but it follows from lineSpace, which is.
        made->multiLine_ = lineSpace > 0;
        made->SetFontSize(f.GetSize());
        // SetText() comes after the settings because they take effect there, and before
        // ShowWhole(), which needs the new length and undoes the typewriter's restart.
        made->SetText(text);
        made->ShowWhole();
        layout = AddCache(std::move(made));
    }
    layout->Draw(g, x, y, 0);
}

float TextLayout::StringWidthF(const TextFormat* lf, Font& font, const String& text) {
    bool kept = false, locked = false;
    // The caller's own font is resized for the measurement, so its size and preset flag are kept
    // for the restore below.
    const int32_t keptSize = font.GetSize();
    const bool keptPreset = font.IsUsePreset();
    if (lf != nullptr && !LanguageHooks::Japanese()) {
        if (lf->GetFont() != -1 && lf->GetFont() != font.GetSize()) {
            kept = true;
            font.SetSize(lf->GetFont(), true);
        }
    }
    if ((lf == nullptr || lf->GetFont() == -1) && font.IsNeedLocalizeScale()) {
        kept = true;
        font.SetSize(font.GetLocalizeScale(), true);
        Font::LockLocalizeSetting();
        locked = true;
    }
    Finally restore{[&] {
        if (locked) Font::UnlockLocalizeSetting();
        if (kept) font.SetSize(keptSize, keptPreset);
    }};
    const auto h = static_cast<float>(font.GetHeight());
    const int32_t anchor = Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP;
    // Measured at the fixed scale 100 in a box 1000 wide and one line high. The layout goes into
    // the same ring as drawn text, so measuring many new texts pushes drawn layouts out.
    TextLayout* layout = SearchCache(text, 1000, h, Graphics::BLACK, 0, anchor, font.GetSize(), 100);
    if (layout == nullptr) {
        auto made = std::make_unique<TextLayout>(true, true);
        made->scaleRatio_ = 100;
        made->SetSize(1000, h);
        made->SetColor(Graphics::BLACK);
        made->SetLineSpace(0);
        made->SetAnchor(anchor);
        made->multiLine_ = false;
        made->SetFontSize(font.GetSize());
        made->SetText(text);
        made->ShowWhole();
        layout = AddCache(std::move(made));
    }
    return layout->textWidth_;
}

TextLayout* TextLayout::SearchCache(const String& text, float w, float h, int32_t color, int32_t lineSpace,
                                    int32_t anchor, int32_t fontSize, float scale) {
    const String& t = text.IsNull() ? String::Empty() : text;
    const auto hash = static_cast<int32_t>(static_cast<uint32_t>(t.Hash()));
    for (const auto& slot : cache_) {
        const TextLayout* l = slot.get();
        if (l == nullptr || !l->font_) continue;
        // The hash and length reject most slots cheaply; the full comparison settles hash
        // collisions. Floats must match exactly, so a slightly different box gets its own layout.
        if (l->textHashCode_ == hash && l->text_.Size() == t.Size() && l->text_ == t && l->width_ == w &&
            l->height_ == h && l->color_ == color && l->lineSpace_ == lineSpace && l->anchor_ == anchor &&
            l->font_->GetSize() == fontSize && l->scaleRatio_ == scale) {
            return slot.get();
        }
    }
    return nullptr;
}

// Replaces the oldest entry in ring order, even if it was used a moment ago. The cache owns the
// layout; the returned pointer holds only until its slot is overwritten or emptied.
TextLayout* TextLayout::AddCache(std::unique_ptr<TextLayout> layout) {
    auto& slot = cache_[static_cast<size_t>(cachePointer_)];
    if (slot) slot->Dispose();
    slot = std::move(layout);
    cachePointer_ = (cachePointer_ + 1) % DEFAULT_CACHE_SIZE;
    return slot.get();
}

void TextLayout::ClearCache() {
    cachePointer_ = 0;
}

void TextLayout::DisposeCache() {
    for (auto& slot : cache_) {
        if (slot) slot->Dispose();
        slot.reset();
    }
    cachePointer_ = 0;
}

}  // namespace tfw
