/*
 * Draws the bubbles of the game screen in layers: a body cut from a background image, a cap at
 * each end, then text, icons or numbers on top. Each drawing first works out the width of its
 * content, since body and caps depend on it. The tall flag picks both image and height, so body
 * and caps must be given the same one. A missing pack or painter leaves out the parts that need
 * it.
 */
#include "screen/BubblePainter.h"

#include <algorithm>
#include <string>

#include "resources/Image.h"
#include "screen/NumberPainter.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/SpritePainter.h"

namespace game {

// The first row is the label's width by generation, the second the arrow's width by mode. The row
// lengths also serve as the valid ranges in Draw_fukidashiGeneration.
const std::array<std::vector<int32_t>, 2> BubblePainter::FUKIDASHI_GENE_DATA{
    {{22, 22, 22, 22, 29, 33}, {23, 23}}};

namespace {
constexpr int32_t kSmallHeight = 21, kTallHeight = 24;
}

void BubblePainter::ShortBody(ScreenGraphics& g, bool tall, int32_t x0, int32_t y, int32_t w) const {
    if (c_.packs == nullptr) return;
    tfw::Image* image = c_.packs->Image(c_.packs->com, tall ? RESCOM_IMG_FUKIDASHI_BACK01 : RESCOM_IMG_FUKIDASHI_BACK);
    // The cut is centred on source column 36, so that column lands in the middle of the bubble: w
    // = 40 takes columns 16 to 55. At w = 60 the cut starts at column 6, where LongBody's strip
    // starts too.
    if (image != nullptr) g.DrawImage(*image, x0, y, 36 - w / 2, 0, w, tall ? kTallHeight : kSmallHeight);
}

// For widths one cut cannot give: repeats source columns 6 to 32 as often as needed, then sets the
// 5 columns from 33 at notchX. A width of 70 is laid as 27, 27 and 16.
void BubblePainter::LongBody(ScreenGraphics& g, bool tall, int32_t x0, int32_t y, int32_t w, int32_t notchX) const {
    if (c_.packs == nullptr) return;
    tfw::Image* image = c_.packs->Image(c_.packs->com, tall ? RESCOM_IMG_FUKIDASHI_BACK01 : RESCOM_IMG_FUKIDASHI_BACK);
    if (image == nullptr) return;
    int32_t h = tall ? kTallHeight : kSmallHeight;
    int32_t done = 0;
    do {
        // The lower bound of 0 matters for a zero or negative w: the body runs once with an empty
        // piece and the loop ends.
        int32_t piece = std::max(0, std::min(w - done, 27));
        g.DrawImage(*image, x0 + done, y, 6, 0, piece, h);
        done += piece;
    } while (done < w);
    // Drawn last, because the repeated strip would cover it.
    g.DrawImage(*image, notchX, y, 33, 0, 5, h);
}

void BubblePainter::Caps(ScreenGraphics& g, bool tall, int32_t left, int32_t right, int32_t y) const {
    if (c_.packs == nullptr || c_.sprites == nullptr) return;
    tfw::Seb* caps = c_.packs->Seb(c_.packs->com, tall ? RESCOM_SEB_FUKIDASHI_BACK01 : RESCOM_SEB_FUKIDASHI_BACK);
    tfw::Image* image = c_.packs->Image(c_.packs->com, tall ? RESCOM_IMG_FUKIDASHI_BACK01 : RESCOM_IMG_FUKIDASHI_BACK);
    // Frame 0 is the left cap and frame 1 the right one. Callers pass a left position 6 pixels
    // before the body.
    c_.sprites->DrawSeb(g, left, y, caps, image, 0);
    c_.sprites->DrawSeb(g, right, y, caps, image, 1);
}

void BubblePainter::Draw_fukidashi(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y) const {
    Draw_fukidashi(g, text, x, y, c_.Hooks().WindowBlack());
}

void BubblePainter::Draw_fukidashi(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y,
                                   int32_t colour) const {
    int32_t w = g.StringWidth(text);
    int32_t x0 = x - w / 2;
    if (w < 61) {
        ShortBody(g, false, x0, y, w);
    } else {
        LongBody(g, false, x0, y, w, x - 2);
    }
    // Halving rounds down, so an odd width makes the right cap overlap the body by one column and
    // never leaves a gap: x = 100 and w = 61 put the body on 70 to 130 and the cap at 130.
    Caps(g, false, x0 - 6, x + w / 2, y);
    g.SetColor(colour);
    g.DrawString(text, x, y + 3, ANCHOR_CENTER | 16);
}

// Background only; the caller draws the content over it. It uses LongBody for every width.
void BubblePainter::Draw_fukidashiBack(ScreenGraphics& g, int32_t x, int32_t y, int32_t width, bool tall) const {
    int32_t x0 = x - width / 2;
    LongBody(g, tall, x0, y, width, x - 2);
    Caps(g, tall, x0 - 6, x + width / 2, y);
}

// Here x is the left edge of the content, not its centre, and the notch sits near that edge. The
// type is switched on twice because the body needs the width before any content can be drawn over
// it.
void BubblePainter::Draw_fukidashi_fromLeftBtm(ScreenGraphics& g, int32_t x, int32_t y, int32_t type,
                                               const Content& content) const {
    if (type < 0 || static_cast<size_t>(type) >= BUILD_LB_FUKIDASI_HEIGHTTYPE.size()) return;
    PainterHooks& hooks = c_.Hooks();
    bool tall = BUILD_LB_FUKIDASI_HEIGHTTYPE[static_cast<size_t>(type)] == 1;
    const tfw::String exchange = hooks.LT(tfw::String(u"両替"));
    // Missing values count as 0, so the amount bubble then shows a 0.
    int64_t money = content.values.empty() ? 0 : content.values[0];
    int32_t b = 0;
    switch (type) {
        case BUILD_LB_FUKIDASI_TYPE_STR: b = g.StringWidth(content.text); break;
        case BUILD_LB_FUKIDASI_TYPE_HEART: b = 40; break;
        // Room for one icon every 16 pixels plus 24 for the arrow: three values give 72, with the
        // arrow at x + 49.
        case BUILD_LB_FUKIDASI_TYPE_GENERATION: b = 16 * static_cast<int32_t>(content.values.size()) + 24; break;
        case BUILD_LB_FUKIDASI_TYPE_MEDAL_EXCHANGE: b = g.StringWidth(exchange) + 18; break;
        // 8 pixels per character of the amount plus 26 for the icon and margin: 1234 gives 58. The
        // number is aligned to the right at x + b.
        default: b = 8 * static_cast<int32_t>(std::to_string(money).size()) + 26; break;
    }
    LongBody(g, tall, x, y, b, x + 2);
    Caps(g, tall, x - 6, x + b - 1, y);
    int32_t y2 = y + 2;
    auto image = [&](int32_t index, int32_t ix, int32_t iy) {
        if (c_.packs == nullptr) return;
        if (tfw::Image* img = c_.packs->Image(c_.packs->com, index)) g.DrawImage(*img, ix, iy);
    };
    switch (type) {
        case BUILD_LB_FUKIDASI_TYPE_STR:
            g.SetColor(content.colour);
            g.DrawString(content.text, x, y + 3, 17);
            break;
        case BUILD_LB_FUKIDASI_TYPE_HEART:
            hooks.DrawIcon(g, x, y2, 18, 0);
            image(RESCOM_IMG_WND_GET, x + 17, y + 6);
            break;
        case BUILD_LB_FUKIDASI_TYPE_GENERATION: {
            int32_t n = static_cast<int32_t>(content.values.size());
            for (int32_t i = 0; i < n; ++i) hooks.DrawIcon(g, x + 16 * i, y2, 8, content.values[static_cast<size_t>(i)]);
            image(RESCOM_IMG_EFF_UP, x + 16 * n + 1, y + 5);
            break;
        }
        case BUILD_LB_FUKIDASI_TYPE_MEDAL_EXCHANGE:
            hooks.DrawIcon(g, x, y2, 7, 4);
            g.SetColor(hooks.WindowBlue());
            g.DrawString(exchange, x + 18, y + 4, 17);
            break;
        default:
            hooks.DrawIcon(g, x, y2, 31, 0);
            if (c_.numbers != nullptr) {
                c_.numbers->DrawNumImageComma_mark(g, RESCOM_SEB_NUMBER05, money, x + b, y + 5, 0, 0, ANCHOR_RIGHT);
            }
            break;
    }
}

void BubblePainter::Draw_fukidashiGeneration(ScreenGraphics& g, int32_t x, int32_t y, int32_t generation,
                                             int32_t mode) const {
    const auto& widths = FUKIDASHI_GENE_DATA[0];
    const auto& modes = FUKIDASHI_GENE_DATA[1];
    // An index outside the table is reported through Miss and nothing is drawn.
    if (generation < 0 || static_cast<size_t>(generation) >= widths.size() || mode < 0 ||
        static_cast<size_t>(mode) >= modes.size()) {
        if (c_.packs != nullptr) c_.packs->Miss("generation bubble " + std::to_string(generation) + "/" + std::to_string(mode));
        return;
    }
    int32_t modeWidth = modes[static_cast<size_t>(mode)];
    // The 20 covers the 18 pixels before the label and a little space. Generation 0 with mode 0
    // gives 22 + 23 + 20 = 65: the label ends at x0 + 40 and the arrow starts at x0 + 41.
    int32_t w = widths[static_cast<size_t>(generation)] + modeWidth + 20;
    int32_t x0 = x - w / 2;
    if (w > 60) {
        LongBody(g, false, x0, y, w, x - 2);
    } else {
        ShortBody(g, false, x0, y, w);
    }
    Caps(g, false, x0 - 6, x + w / 2, y);
    c_.Hooks().DrawIcon(g, x0, y + 1, 8, generation);
    if (c_.packs == nullptr || c_.sprites == nullptr) return;
    c_.sprites->DrawSeb(g, x0 + 18, y + 3, c_.packs->Seb(c_.packs->com, RESCOM_SEB_GENERATION_CATEGORY),
                        c_.packs->Image(c_.packs->com, RESCOM_IMG_GENERATION_CATEGORY), generation);
    int32_t xr = x + w / 2;
    if (mode == 0) {
        if (tfw::Image* up = c_.packs->Image(c_.packs->com, RESCOM_IMG_EFF_UP)) g.DrawImage(*up, xr - 23, y + 4);
    } else if (tfw::Image* down = c_.packs->Image(c_.packs->com, RESCOM_IMG_EFF_DOWN)) {
        g.DrawImage(*down, xr - modeWidth, y + 3);
    }
}

void BubblePainter::Draw_fukidashiAddPopular(ScreenGraphics& g, int32_t x, int32_t y, int64_t value) const {
    // 54 pixels hold the label and one digit, and each further digit adds 8: a GetFig of 3 gives
    // 70 and so the long body.
    int32_t w = 54 + 8 * (NumberPainter::GetFig(value) - 1);
    if (value < 10 || w <= 60) {
        ShortBody(g, false, x - w / 2, y, w);
    } else {
        LongBody(g, false, x - w / 2, y, w, x - 2);
    }
    Caps(g, false, x - w / 2 - 6, x + w / 2, y);
    if (c_.packs != nullptr) {
        if (tfw::Image* label = c_.packs->Image(c_.packs->com, RESCOM_IMG_RT_STR00)) g.DrawImage(*label, x - w / 2, y + 4);
    }
    // Aligned to the right end, so more digits grow towards the label on the left.
    if (c_.numbers != nullptr) c_.numbers->Draw_plusValue(g, x + w / 2, y + 4, value, RESCOM_SEB_NUMBER05, ANCHOR_RIGHT);
}

}  // namespace game
