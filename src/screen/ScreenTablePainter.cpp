/*
 * Carries the drawing calls of table rows over to the pieces held in a PainterContext: hooks,
 * packs, sprite painter and number painter. The drawing methods wrap the raw Graphics in a
 * GraphicsScreen that lives for one call, then hand it to the piece that does the work. Packs,
 * sprites and numbers may be null, and a method that needs a null one draws nothing; the hooks are
 * used without such a check. Text measuring and font changes go straight to the Graphics.
 */
#include "screen/ScreenTablePainter.h"

#include "draw/Graphics.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "resources/Image.h"
#include "screen/NumberPainter.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/SpritePainter.h"

namespace game {

tfw::String ScreenTablePainter::LT(const tfw::String& text, const tfw::String& arg) { return c_.Hooks().LT(text, arg); }

int32_t ScreenTablePainter::TextWidth(tfw::ui::Graphics& g, const tfw::String& text) { return g.StringWidth(text); }

int32_t ScreenTablePainter::FontSize(tfw::ui::Graphics& g) { return tfw::Font::PixelSize(g.CurrentFont()); }

// Resizes a local font object and sets it as the current font. The new size stays in force after
// the return, so a caller that needs the earlier size has to put it back itself.
void ScreenTablePainter::SetFontSize(tfw::ui::Graphics& g, int32_t size) {
    tfw::Font f = g.GetFont();
    f.SetSize(size, true);
    g.SetFont(f);
}

// The colour is set on each call, so the text does not depend on the colour an earlier drawing
// step left behind.
void ScreenTablePainter::DrawText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y,
                                  int32_t anchor) {
    GraphicsScreen s(g);
    s.SetColor(c_.Hooks().WindowBlack());
    s.DrawString(text, x, y, anchor);
}

void ScreenTablePainter::DrawMarkedText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y,
                                        int32_t anchor) {
    GraphicsScreen s(g);
    s.SetColor(c_.Hooks().WindowBlack());
    s.DrawString2(text, x, y, anchor);
}

void ScreenTablePainter::DrawIcon(tfw::ui::Graphics& g, int32_t mode, int32_t index, int32_t x, int32_t y) {
    GraphicsScreen s(g);
    c_.Hooks().DrawIcon(s, x, y, mode, index);
}

void ScreenTablePainter::DrawCommonImage(tfw::ui::Graphics& g, int32_t image, int32_t x, int32_t y) {
    if (c_.packs == nullptr) return;
    // An image number that finds nothing in the common pack is skipped without drawing.
    if (tfw::Image* img = c_.packs->Image(c_.packs->com, image)) {
        GraphicsScreen s(g);
        s.DrawImage(*img, x, y);
    }
}

void ScreenTablePainter::DrawCommonSeb(tfw::ui::Graphics& g, int32_t seb, int32_t image, int32_t frame, int32_t x,
                                       int32_t y) {
    // Both are needed: the packs supply the set and its image, the sprite painter puts them on the
    // screen.
    if (c_.packs == nullptr || c_.sprites == nullptr) return;
    GraphicsScreen s(g);
    c_.sprites->DrawSeb(s, x, y, c_.packs->Seb(c_.packs->com, seb), c_.packs->Image(c_.packs->com, image), frame);
}

void ScreenTablePainter::DrawCount4(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t value, int32_t style) {
    if (c_.numbers == nullptr) return;
    GraphicsScreen s(g);
    c_.numbers->Draw_count4(s, x, y, value, style);
}

// The value stays 64 bits wide down to the number painter, unlike the 32-bit count of DrawCount4.
void ScreenTablePainter::DrawPlusValue(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t style,
                                       int32_t anchor) {
    if (c_.numbers == nullptr) return;
    GraphicsScreen s(g);
    c_.numbers->Draw_plusValue(s, x, y, value, style, anchor);
}

void ScreenTablePainter::DrawPlusMoney(tfw::ui::Graphics& g, int32_t x, int32_t y, int64_t value, int32_t style,
                                       int32_t anchor) {
    if (c_.numbers == nullptr) return;
    GraphicsScreen s(g);
    c_.numbers->Draw_plusMoney(s, x, y, value, style, anchor);
}

void ScreenTablePainter::DrawPlus(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t count, int32_t set,
                                  int32_t anchor) {
    if (c_.numbers == nullptr) return;
    GraphicsScreen s(g);
    c_.numbers->Draw_plus(s, x, y, count, set, anchor);
}

int32_t ScreenExplainPainter::TextWidth(tfw::ui::Graphics& g, const tfw::String& text) { return g.StringWidth(text); }

void ScreenExplainPainter::DrawText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y,
                                    int32_t anchor) {
    GraphicsScreen s(g);
    s.SetColor(c_.Hooks().WindowBlack());
    s.DrawString(text, x, y, anchor);
}

// Sets no colour itself, unlike DrawText above, and leaves the anchor to the default of
// DrawString2.
void ScreenExplainPainter::DrawMarkedText(tfw::ui::Graphics& g, const tfw::String& text, int32_t x, int32_t y) {
    GraphicsScreen s(g);
    s.DrawString2(text, x, y);
}

void ScreenExplainPainter::DrawIcon(tfw::ui::Graphics& g, int32_t mode, int32_t index, int32_t x, int32_t y) {
    GraphicsScreen s(g);
    c_.Hooks().DrawIcon(s, x, y, mode, index);
}

// The caller cannot choose the digits here: the number set is fixed, where the table painter takes
// a style.
void ScreenExplainPainter::DrawMoney(tfw::ui::Graphics& g, int32_t amount, int32_t x, int32_t y) {
    if (c_.numbers == nullptr) return;
    GraphicsScreen s(g);
    c_.numbers->Draw_money(s, x, y, amount, PainterConstants::RESCOM_SEB_NUMBER05);
}

// Reads the tables that are current at the time of the call. An id without a row gives an empty
// string, so the caller gets a usable text either way.
tfw::String ScreenExplainPainter::GenerationName(int32_t id) {
    const GenerationData* row = TableRowAt(GameTables::Current().generationData_, id, "generationData.txt");
    return row == nullptr ? tfw::String::Empty() : row->name_;
}

tfw::String ScreenExplainPainter::GuestParamName(int32_t id) { return c_.Hooks().GuestParamName(id); }

}  // namespace game
