/*
 * Paints an item's icon and its explanation lines through the current TablePainter, and draws
 * nothing when there is none. IconKind chooses the icon's source, while category and prize status
 * choose the text. The explanation lines sit at fixed x positions and take only y from the caller.
 */
#include "gamedata/BaseGameData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TablePainter.h"

namespace game {

void ItemData::Draw_icon(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t /*value*/) const {
    TablePainter* p = TablePainter::Current();
    if (!p) return;
    switch (IconKind()) {
        case 0:
            p->DrawIcon(g, 3, id_, ox, oy);
            break;
        case 1:
            // Frames count from icon number 100, so icon 134 shows frame 34.
            p->DrawCommonSeb(g, RESCOM_SEB_ITEMICON, RESCOM_IMG_EFF_TENANTSTREN, icon_ - 100, ox, oy);
            break;
        case 2:
            p->DrawIcon(g, 29, 0, ox, oy);
            break;
        default:
            break;
    }
}

void ItemData::Draw_winBtmExplain(tfw::ui::Graphics& g, int32_t /*ox*/, int32_t oy,
                                  int32_t /*anchor*/) const {
    TablePainter* p = TablePainter::Current();
    if (!p) return;
    if (category_ == CATEGORY_SPCORNER) {
        p->DrawMarkedText(g, p->LT("新しい<co=0064FF>専門ｺｰﾅｰ</co>を獲得!"), 120, oy,
                          TablePainter::ANCHOR_CENTER);
        return;
    }
    static constexpr int32_t kLabelX[3] = {23, 92, 161};
    for (int32_t i = 0; i < 3; ++i) {
        const tfw::String label = BaseGameData::PARAM_NAME[i];
        p->DrawText(g, label, kLabelX[i], oy, TablePainter::ANCHOR_LEFT);
        // The raises are read from index 1, so the one at index 0 is not shown here. A raise of 7
        // gives two marks, placed 3 pixels after the label's measured end.
        p->DrawPlus(g, kLabelX[i] + p->TextWidth(g, label) + 3, oy,
                    PlusMarkNum(tenantItemUp_[static_cast<size_t>(i) + 1]), 11, TablePainter::ANCHOR_LEFT);
    }
}

void ItemData::Draw_winBtmExplain2(tfw::ui::Graphics& g, int32_t /*ox*/, int32_t oy) const {
    TablePainter* p = TablePainter::Current();
    if (!p) return;
    if (category_ == CATEGORY_SPCORNER || category_ == CATEGORY_UNIFORM) {
        const char* text = category_ == CATEGORY_SPCORNER ? "専門ｺｰﾅｰを発見!" : "店員の服装を変更できます";
        p->DrawText(g, p->LT(text), 120, oy, TablePainter::ANCHOR_CENTER);
        return;
    }
    if (!IsPrize()) {
        const tfw::String text = p->LT("開発専用アイテムです");
        // Centres icon and text as one block on x 120, with 18 pixels for the icon: a 60-wide text
        // gives half = 39, so the icon starts at 81 and the text ends at 159.
        const int32_t half = (p->TextWidth(g, text) + 18) / 2;
        p->DrawIcon(g, 40, 0, 120 - half, oy - 2);
        p->DrawText(g, text, 120 + half, oy, TablePainter::ANCHOR_RIGHT);
        return;
    }
    p->DrawIcon(g, 7, 0, 33, oy - 2);
    p->DrawText(g, p->LT("景品"), 51, oy, TablePainter::ANCHOR_LEFT);
    p->DrawIcon(g, 18, 5, 92, oy - 2);
    p->DrawPlusValue(g, 110, oy + 1, ufoParam_[UFOPIDX_DIFFICULT], 11, TablePainter::ANCHOR_LEFT);
    p->DrawIcon(g, 31, 0, 153, oy - 2);
    p->DrawPlusMoney(g, 171, oy + 1, ufoParam_[UFOPIDX_PRICE], 9, TablePainter::ANCHOR_LEFT);
}

}  // namespace game
