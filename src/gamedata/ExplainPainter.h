#pragma once
// What a facility kind's explanation line in the info window draws with: the window's text in
// its black, marked-up text, the window's icons, the money painter, and the names of other
// tables' rows. The window system implements it and binds itself; nothing is drawn unbound.

#include <cstdint>

#include "core/String.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class ExplainPainter {
public:
    virtual ~ExplainPainter() = default;
    /// Width in pixels of a text in the current font.
    virtual int32_t TextWidth(tfw::ui::Graphics& g, const tfw::String& text) = 0;
    /// A text in the window's black at (x, y) with the anchor (left 1, centre 2, right 4; top 16).
    virtual void DrawText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) = 0;
    /// A marked-up text ("<co=RRGGBB>...</co>") at (x, y), left-top.
    virtual void DrawMarkedText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) = 0;
    /// A window icon of a mode and index at (x, y).
    virtual void DrawIcon(tfw::ui::Graphics& g, int32_t mode, int32_t index, int32_t x, int32_t y) = 0;
    /// An amount of money, right-aligned at (x, y), in number sprite set 9.
    virtual void DrawMoney(tfw::ui::Graphics& g, int32_t amount, int32_t x, int32_t y) = 0;
    /// The name of generation row `id`.
    virtual tfw::String GenerationName(int32_t id) = 0;
    /// The name of guest parameter `id`.
    virtual tfw::String GuestParamName(int32_t id) = 0;

    /// The painter bound now, or null.
    static ExplainPainter* Current() noexcept { return Slot(); }
    /// Binds `painter`; returns the one bound before.
    static ExplainPainter* Bind(ExplainPainter* painter) noexcept {
        ExplainPainter* before = Slot();
        Slot() = painter;
        return before;
    }

private:
    static ExplainPainter*& Slot() noexcept {
        static ExplainPainter* bound = nullptr;
        return bound;
    }
};

}  // namespace game
