/*
 * Declares two adapters that let row code draw against abstract interfaces while a shared
 * PainterContext supplies the actual painters. Neither class holds state beyond a reference to
 * that context, so several painters can work from the same one. The Graphics is passed in with
 * each drawing call and is not kept between calls.
 */
#pragma once
// The screen painters behind the drawing interfaces of the table rows: the guest, activity and
// item lines of the windows (TablePainter) and a facility's explanation line (ExplainPainter).
// Texts go in the window black; icons go to the window class through the hooks.

#include "gamedata/ExplainPainter.h"
#include "gamedata/TablePainter.h"
#include "screen/PainterContext.h"

namespace game {

class ScreenTablePainter final : public TablePainter {
public:
    // Takes the context by const reference and keeps that reference. A temporary would bind here
    // too, but would be gone before the first drawing call.
    explicit ScreenTablePainter(const PainterContext& context) : c_(context) {}

    tfw::String LT(const tfw::String& text, const tfw::String& arg) override;
    int32_t TextWidth(tfw::ui::Graphics& g, const tfw::String& text) override;
    int32_t FontSize(tfw::ui::Graphics& g) override;
    void SetFontSize(tfw::ui::Graphics& g, int32_t size) override;
    void DrawText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override;
    void DrawMarkedText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y,
                        int32_t anchor) override;
    void DrawIcon(tfw::ui::Graphics& g, int32_t mode, int32_t index, int32_t x, int32_t y) override;
    void DrawCommonImage(tfw::ui::Graphics& g, int32_t image, int32_t x, int32_t y) override;
    void DrawCommonSeb(tfw::ui::Graphics& g, int32_t seb, int32_t image, int32_t frame, int32_t x,
                       int32_t y) override;
    void DrawCount4(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t value, int32_t style) override;
    void DrawPlusValue(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t style,
                       int32_t anchor) override;
    void DrawPlusMoney(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t style,
                       int32_t anchor) override;
    void DrawPlus(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t count, int32_t set, int32_t anchor) override;

private:
    // Not owned: the context has to outlive the painter. Its pointers are read anew on each call,
    // so a pack or number painter put into the same context later is picked up without building a
    // new painter.
    const PainterContext& c_;
};

class ScreenExplainPainter final : public ExplainPainter {
public:
    explicit ScreenExplainPainter(const PainterContext& context) : c_(context) {}

    int32_t TextWidth(tfw::ui::Graphics& g, const tfw::String& text) override;
    void DrawText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override;
    void DrawMarkedText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) override;
    void DrawIcon(tfw::ui::Graphics& g, int32_t mode, int32_t index, int32_t x, int32_t y) override;
    void DrawMoney(tfw::ui::Graphics& g, int32_t amount, int32_t x, int32_t y) override;
    tfw::String GenerationName(int32_t id) override;
    tfw::String GuestParamName(int32_t id) override;

private:
    // Held by reference under the same lifetime rule as in ScreenTablePainter. The reference
    // member also means that one painter cannot be assigned to another.
    const PainterContext& c_;
};

}  // namespace game
