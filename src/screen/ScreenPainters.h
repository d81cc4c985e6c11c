#pragma once
// Every shared painter of the game screen in one object, for the global game state to own and
// forward to: the packs they draw from, the sprite, number, window and bubble painters, the
// depth lists, the map effects, the popup queue and the painters the table rows draw through.
// The owner fills `packs_` once the packs are loaded and sets its hooks; nothing moves after.

#include "screen/BubblePainter.h"
#include "screen/EffectManager.h"
#include "screen/NumberPainter.h"
#include "screen/PainterContext.h"
#include "screen/PainterHumanScreen.h"
#include "screen/PopupMessages.h"
#include "screen/ScreenPacks.h"
#include "screen/ScreenTablePainter.h"
#include "screen/SpritePainter.h"
#include "screen/WindowPainter.h"
#include "screen/ZSortList.h"
#include "screen/ZSortMapchipTarget.h"

namespace game {

class ScreenPainters {
public:
    ScreenPainters() = default;
    ScreenPainters(const ScreenPainters&) = delete;
    ScreenPainters& operator=(const ScreenPainters&) = delete;

    /// The game's answers for icons, camera, people, sound, screen state (null: neutral ones).
    void SetHooks(PainterHooks* hooks) {
        context_.hooks = hooks;
        popups_.SetHooks(hooks);
    }

    /// Binds the map-chip target, the people's screen and the two row painters while it lives
    /// (the game screen's lifetime); the earlier bindings come back at its end.
    class Binding {
    public:
        explicit Binding(ScreenPainters& p)
            : chip_(MapchipDrawTarget::Bind(&p.mapchipTarget_)),
              table_(TablePainter::Bind(&p.tablePainter_)),
              explain_(ExplainPainter::Bind(&p.explainPainter_)),
              human_(HumanScreen::Bind(&p.humanScreen_)) {}
        ~Binding() {
            HumanScreen::Bind(human_);
            MapchipDrawTarget::Bind(chip_);
            TablePainter::Bind(table_);
            ExplainPainter::Bind(explain_);
        }
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        MapchipDrawTarget* chip_;
        TablePainter* table_;
        ExplainPainter* explain_;
        HumanScreen* human_;
    };

    ScreenPacks packs_;
    SpritePainter sprites_{packs_};
    NumberPainter numbers_{packs_, sprites_};
    PainterContext context_{&packs_, &sprites_, &numbers_, nullptr};
    WindowPainter windows_{context_};
    BubblePainter bubbles_{context_};
    ZSortList zsort_;
    EffectManager effects_;
    PopupMessages popups_;
    ZSortMapchipTarget mapchipTarget_{zsort_, packs_};
    ScreenTablePainter tablePainter_{context_};
    ScreenExplainPainter explainPainter_{context_};
    PainterHumanScreen humanScreen_{*this};
};

}  // namespace game
