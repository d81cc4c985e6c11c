#pragma once
// What the picker family's files share: the list cursor and view rule, the row touches and the
// small pictures every list draws (finger, new mark, common images and sets, icons).
// Family-internal.

#include <cstdint>
#include <memory>

#include "app/TouchOption.h"
#include "core/String.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "windows/SubForm.h"
#include "windows/WindowList.h"

namespace tfw {
class Canvas;
}

namespace game {

class GuestData;
class ItemData;

namespace picker {

// Icon modes of the window icon painter.
constexpr int32_t ICON_GENRE = 6, ICON_GAMEROOT = 7, ICON_TM_PLAYER_1P_FRAME = 13, ICON_STATUS = 18,
                  ICON_GUESTPARAM = 19, ICON_RANK = 23, ICON_CHARA = 24, ICON_HEART = 28, ICON_DEVEL = 40;
constexpr int32_t ICONIDX_STA_HEART = 0, ICONIDX_STA_CHARM = 4, ICONIDX_STA_DIFFICULT = 5,
                  ICONIDX_STA_QUALITY = 6;
// Text anchors (top edge at y).
constexpr int32_t kLeft = 17, kCentre = 18, kRight = 20;
// Digit sets and number anchors.
constexpr int32_t kDigits9 = 9, kDigits11 = 11, kDigits14 = 14, kDigits17 = 17, kDigits18 = 18;
constexpr int32_t kNumLeft = 1, kNumCentre = 2, kNumRight = 4;
/// Rows a list shows at once.
constexpr int32_t kVisibleRows = 5;

ScreenPainters& P();

/// Up then down with key repeat over n rows, wrapping; nothing for an empty list. True when a
/// key moved the cursor.
bool StepCursor(tfw::Canvas& canvas, int32_t& select, int32_t n);
/// The view follows the cursor by whole rows.
void FollowCursor(int32_t select, int32_t& scroll, int32_t visible = kVisibleRows);
/// Left then right with key repeat over p pages, wrapping.
void StepPage(tfw::Canvas& canvas, int32_t& page, int32_t p);

/// A list row's touch: `ID_LIST` or `ID_SLIST` (`slist`), value VALUE_SELECT | row, margins
/// 20, 20, 10, 10, the marker flag when `marker`.
void AddRowTouch(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, bool slist, int32_t row,
                 bool marker);
/// The full-screen confirm touch with the lowest priority.
void AddScreenConfirmTouch(ScreenGraphics& g);
/// The scroll-bar region of a list of n rows.
void AddScrollBar(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t n);

/// The pointing finger, the lists' cursor, at the frame it runs at.
void DrawFinger(ScreenGraphics& g, int32_t x, int32_t y);
void DrawNewMark(ScreenGraphics& g, int32_t x, int32_t y);
void DrawComImage(ScreenGraphics& g, int32_t image, int32_t x, int32_t y);
void DrawComSeb(ScreenGraphics& g, int32_t seb, int32_t image, int32_t frame, int32_t x, int32_t y);
void DrawText(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour);
/// A text at font size `size` (0: the current one).
void DrawTextSized(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour,
                   int32_t size);
/// An item's icon through the table rows' painter (on the framework's interface only).
void DrawItemIcon(ScreenGraphics& g, const ItemData& item, int32_t x, int32_t y);
/// The restock switch mark of an item: the text on zh-CN, else frame 0 (on) or 1 (off) of `seb`.
void DrawAutoStockMark(ScreenGraphics& g, const ItemData& item, int32_t x, int32_t y, int32_t seb, int32_t image);
/// A name shrunk by its width in English (larger widths get smaller fonts, drawn lower).
void DrawShrunkName(ScreenGraphics& g, const tfw::String& name, int32_t x, int32_t y, int32_t colour);

// The windows of the family's other files -------------------------------------------------------------
void InitItemList(SubForm& w);
SubForm::StepEnd UpdateItemList(SubForm& w);
void DrawItemList(SubForm& w, ScreenGraphics& g);
void InitMachineList(SubForm& w);
SubForm::StepEnd UpdateMachineList(SubForm& w);
void DrawMachineList(SubForm& w, ScreenGraphics& g);
void InitMachineSetup(SubForm& w);
SubForm::StepEnd UpdateMachineSetup(SubForm& w);
void DrawMachineSetup(SubForm& w, ScreenGraphics& g);
void InitMachineSetupBunch(SubForm& w);
SubForm::StepEnd UpdateMachineSetupBunch(SubForm& w);
void DrawMachineSetupBunch(SubForm& w, ScreenGraphics& g);

}  // namespace picker
}  // namespace game
