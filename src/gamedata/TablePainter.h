#pragma once
// What the guest, activity and item rows draw with in the windows: the window's text in its
// black, marked-up text, the window icons, common images and sprite frames, and the number
// painters. The window system implements it and binds itself; nothing is drawn unbound.

#include <cstdint>

#include "core/String.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class TablePainter {
public:
    /// Anchors of the text and number calls.
    static constexpr int32_t ANCHOR_LEFT = 1, ANCHOR_CENTER = 2, ANCHOR_RIGHT = 4;

    virtual ~TablePainter() = default;

    /// A text through the language table ("<0>" ... filled from the tab-separated argument).
    virtual tfw::String LT(const tfw::String& text, const tfw::String& arg);
    tfw::String LT(const tfw::String& text) { return LT(text, tfw::String()); }
    /// The language code of the loaded pack ("ja-JP", "en-US").
    virtual tfw::String LanguageCode();
    bool Japanese() { return LanguageCode().View().substr(0, 2) == u"ja"; }

    /// Width in pixels of a plain text in the current font.
    virtual int32_t TextWidth(tfw::ui::Graphics& g, const tfw::String& text) = 0;
    virtual int32_t FontSize(tfw::ui::Graphics& g) = 0;
    virtual void SetFontSize(tfw::ui::Graphics& g, int32_t size) = 0;
    /// A text in the window's black at (x, y) placed by the anchor.
    virtual void DrawText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y,
                          int32_t anchor) = 0;
    /// A marked-up text ("<co=RRGGBB>...</co>") in the window's black placed by the anchor.
    virtual void DrawMarkedText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y,
                                int32_t anchor) = 0;
    /// Icon `index` of icon family `mode` at (x, y).
    virtual void DrawIcon(tfw::ui::Graphics& g, int32_t mode, int32_t index, int32_t x, int32_t y) = 0;
    /// A common image at (x, y).
    virtual void DrawCommonImage(tfw::ui::Graphics& g, int32_t image, int32_t x, int32_t y) = 0;
    /// Frame `frame` of a common sprite set drawn from a common image at (x, y).
    virtual void DrawCommonSeb(tfw::ui::Graphics& g, int32_t seb, int32_t image, int32_t frame, int32_t x,
                               int32_t y) = 0;
    /// The 4-digit counter in a number style.
    virtual void DrawCount4(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t value, int32_t style) = 0;
    /// A plus sign and the value's digits in a number style, placed by the anchor.
    virtual void DrawPlusValue(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t style,
                               int32_t anchor) = 0;
    /// A money gain (plus sign, grouped digits, money mark) placed by the anchor.
    virtual void DrawPlusMoney(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t style,
                               int32_t anchor) = 0;
    /// A row of `count` plus marks of a mark set.
    virtual void DrawPlus(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t count, int32_t set,
                          int32_t anchor) = 0;

    /// The painter bound now, or null.
    static TablePainter* Current() noexcept { return Slot(); }
    /// Binds `painter`; returns the one bound before.
    static TablePainter* Bind(TablePainter* painter) noexcept {
        TablePainter* before = Slot();
        Slot() = painter;
        return before;
    }

private:
    static TablePainter*& Slot() noexcept {
        static TablePainter* bound = nullptr;
        return bound;
    }
};

/// Binds a painter for a scope and puts the earlier one back at its end.
class ScopedTablePainter {
public:
    explicit ScopedTablePainter(TablePainter& painter) : before_(TablePainter::Bind(&painter)) {}
    ~ScopedTablePainter() { TablePainter::Bind(before_); }
    ScopedTablePainter(const ScopedTablePainter&) = delete;
    ScopedTablePainter& operator=(const ScopedTablePainter&) = delete;

private:
    TablePainter* before_;
};

}  // namespace game
