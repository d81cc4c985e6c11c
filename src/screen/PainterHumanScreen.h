#pragma once
// What people show on the screen, answered by the screen painters: their effects go into the
// map effect list, their level-ups into the popup queue, their bodies and shadows into the
// depth list ZLIST_TMP.

#include "store/HumanScreen.h"

namespace game {

class ScreenPainters;

class PainterHumanScreen final : public HumanScreen {
public:
    explicit PainterHumanScreen(ScreenPainters& painters) : p_(painters) {}

    void AddEffectAnime(int32_t id, int32_t sx, int32_t sy) override;
    void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2) override;
    void AddPopupMessageLvUp(int32_t popupId, int32_t guestId) override;
    void InsertGameObject(const GameObject& entry) override;
    int32_t EffectV0(int32_t id) const override;
    int32_t EffectA(int32_t id) const override;

private:
    ScreenPainters& p_;
};

}  // namespace game
