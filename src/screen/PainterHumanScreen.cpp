/*
 * Forwards what people want shown to three parts of one ScreenPainters: its effect list, its popup
 * queue and its depth list. It keeps no state beyond that reference, so the painters must outlive
 * it.
 */
#include "screen/PainterHumanScreen.h"

#include "screen/ScreenPainters.h"

namespace game {

void PainterHumanScreen::AddEffectAnime(int32_t id, int32_t sx, int32_t sy) { p_.effects_.AddEffectAnime(id, sx, sy, 0, 0); }

void PainterHumanScreen::AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value,
                                        int32_t value2) {
    p_.effects_.AddEffectVStop(id, sx, sy, wait, value, value2);
}

void PainterHumanScreen::AddPopupMessageLvUp(int32_t popupId, int32_t guestId) {
    // The text arguments stay empty; the guest travels as a one-entry list, which the queue
    // compares to drop repeats.
    p_.popups_.AddPopuupMessageLvUp(popupId, tfw::String::Empty(), {guestId});
}

void PainterHumanScreen::InsertGameObject(const GameObject& e) {
    p_.zsort_.InsertGameObject(e.type, e.id, e.depth, e.image, e.set, e.frame, e.x, e.y, e.dark, e.layer);
}

int32_t PainterHumanScreen::EffectV0(int32_t id) const { return p_.effects_.GetEffectV0(id); }
int32_t PainterHumanScreen::EffectA(int32_t id) const { return p_.effects_.GetEffectA(id); }

}  // namespace game
