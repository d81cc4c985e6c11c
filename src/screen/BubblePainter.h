#pragma once
// The one-line speech bubbles over machines and in windows: a text bubble, an empty bubble, a
// bubble that opens to the right of a point with an icon content, and the two bubbles of fixed
// content (a generation change, a popularity gain). Each is a body of image cut-outs between a
// left and a right cap.

#include <array>
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "screen/PainterConstants.h"
#include "screen/PainterContext.h"

namespace game {

class ScreenGraphics;

class BubblePainter : public PainterConstants {
public:
    static constexpr std::array<int32_t, 5> BUILD_LB_FUKIDASI_HEIGHTTYPE{0, 1, 1, 1, 1};
    /// Content width per generation and per change mode.
    static const std::array<std::vector<int32_t>, 2> FUKIDASHI_GENE_DATA;

    /// What the right-opening bubble shows: a text and its colour (type 0), generation ids (2), an
    /// amount of money (4, the first value).
    struct Content {
        tfw::String text;
        int32_t colour = 0;
        std::vector<int32_t> values;
    };

    explicit BubblePainter(const PainterContext& context) : c_(context) {}

    /// A text bubble centred on x with its top at y, in the window black (or `colour`).
    void Draw_fukidashi(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y) const;
    void Draw_fukidashi(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t colour) const;
    /// The empty bubble; `tall` takes the 24-pixel images.
    void Draw_fukidashiBack(ScreenGraphics& g, int32_t x, int32_t y, int32_t width, bool tall) const;
    /// A bubble starting at x of a content type.
    void Draw_fukidashi_fromLeftBtm(ScreenGraphics& g, int32_t x, int32_t y, int32_t type,
                                    const Content& content) const;
    void Draw_fukidashiGeneration(ScreenGraphics& g, int32_t x, int32_t y, int32_t generation, int32_t mode) const;
    void Draw_fukidashiAddPopular(ScreenGraphics& g, int32_t x, int32_t y, int64_t value) const;

private:
    /// One cut-out of width w from source (36 - w / 2, 0) at x0.
    void ShortBody(ScreenGraphics& g, bool tall, int32_t x0, int32_t y, int32_t w) const;
    /// Pieces of at most 27 pixels over w (at least one), then the notch at notchX.
    void LongBody(ScreenGraphics& g, bool tall, int32_t x0, int32_t y, int32_t w, int32_t notchX) const;
    void Caps(ScreenGraphics& g, bool tall, int32_t left, int32_t right, int32_t y) const;

    const PainterContext& c_;
};

}  // namespace game
