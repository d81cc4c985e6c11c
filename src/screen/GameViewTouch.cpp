// The game view's touch handlers: touch events on registered regions become canvas key events or
// touch values written into the top form.
#include <algorithm>
#include <limits>

#include "app/Canvas.h"
#include "app/FormBase.h"
#include "app/FormManagerBase.h"
#include "app/TouchEvent.h"
#include "screen/GameView.h"
#include "screen/TouchEffect.h"
#include "shell/MyFormBase.h"

namespace game {

using tfw::surface::TouchEvent;
using tfw::surface::TouchOption;

namespace {

int32_t BitOfNumber(int32_t n) { return static_cast<int32_t>(1u << (static_cast<uint32_t>(n) & 31u)); }

int32_t KeyBitOf(int32_t v) { return v == 0 ? GameView::KEY_SELECT_BIT : BitOfNumber(v); }

bool Plain(int32_t v) { return static_cast<uint32_t>(v) <= 0xffffu; }

int32_t Arg(const TouchOption* o, size_t i) {
    if (!o || !o->args || o->args->size() <= i) return 0;
    return (*o->args)[i];
}

constexpr float kArrowSpeed = 10.0f;

}  // namespace

void GameView::KeyClick(int32_t bit) {
    if (tfw::Canvas* c = GetCanvas()) c->KeyClick(bit);
    ClearMarker();
}

void GameView::KeyDown(int32_t bit, bool pulse) {
    if (tfw::Canvas* c = GetCanvas()) c->KeyDown(bit, pulse);
    ClearMarker();
}

void GameView::KeyUp(int32_t bit) {
    if (tfw::Canvas* c = GetCanvas()) c->KeyUp(bit);
}

void GameView::ConfirmOrMark(const TouchComponent& c) {
    if (c.Check(TouchOption::FLAG_MARKER) && markComponentKey_ != c.GetKey()) {
        markComponentKey_ = c.GetKey();
        return;
    }
    KeyClick(GetKey(c, KEY_SELECT_BIT));
}

void GameView::ArrowEffect(const TouchComponent& c, int32_t tex, float vx, float vy) {
    if (c.paintX == TouchComponent::kPaintUnset) return;
    TouchEffect* e = AddEffect(TouchEffect::ID_BUTTON, static_cast<float>(c.paintX), static_cast<float>(c.paintY),
                               tex, &c);
    if (e) {
        e->vx_ = vx;
        e->vy_ = vy;
    }
}

bool GameView::AnyEvent(int32_t id, int32_t type) const { return GetTouchEventId(id, type) != nullptr; }

void GameView::OnTouchEvent(TouchEvent* e) {
    if (!e || !e->component) return;
    tfw::FormManagerBase* fm = FormManager();
    if (fm) {
        if (auto* form = dynamic_cast<MyFormBase*>(fm->GetTopForm().get())) {
            if (!form->OnTouchEvent(*e)) return;
        }
    }
    switch (e->component->id) {
        case ID_TITLEMENU: OnTouchTitleMenu(e); break;
        case ID_DLGPAGE: OnTouchDlgPage(e); break;
        case ID_DLGCMD: OnTouchDlgCmd(e); break;
        case ID_DLGSEL: OnTouchDlgSel(e); break;
        case ID_KEYCLICK:
        case ID_PLUS:
        case ID_MINUS:
        case ID_RECT_CLICK: OnTouchKeyClick(e); break;
        case ID_KEYPRESS: OnTouchKeyPress(e); break;
        case ID_KEYDOWN: OnTouchKeyDown(e); break;
        case ID_KEYUP: OnTouchKeyUp(e); break;
        case ID_MAINMENU: OnTouchMainMenu(e); break;
        case ID_SUBMENU: OnTouchSubMenu(e); break;
        case ID_LIST:
        case ID_SLIST:
        case ID_SLIST_2LINE: OnTouchList(e); break;
        case ID_VSCROLLBAR:
        case ID_VSCROLLBAR2:
        case ID_VSCROLLBAR3:
        case ID_VSCROLLBAR_2LINE: OnTouchVScrollBar(e); break;
        case ID_VSCROLLBTN: OnTouchVScrollButton(e, false); break;
        case ID_VSCROLLBTN_2LINE: OnTouchVScrollButton(e, true); break;
        case ID_UNMARKER: OnTouchUnMarker(e); break;
        case ID_ARROW: OnTouchDlgPage_arrow(e); break;
        case ID_ARROWPRESS_L:
        case ID_ARROWPRESS_R: OnTouchArrowPress(e); break;
        case ID_ARROWPRESS2: OnTouchDlgPage_press(e); break;
        case ID_TRACKBAR: OnTouchTrackBar(e); break;
        case ID_OVER: OnTouchOver(e); break;
        case ID_ARROW_UD:
            OnTouchDlgPage(e);
            if (fm) fm->DrawAllForms();
            break;
        case ID_RECT: OnTouchRect(e); break;
        case ID_TOUCH_BUTTON: OnTouchButton(e); break;
        default: break;  // ID_CAMERA belongs to the game screen form
    }
}

void GameView::OnTouchTitleMenu(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type == TouchEvent::TYPE_UP) KeyClick(GetKey(c, KEY_SELECT_BIT));
    if (e->type == TouchEvent::TYPE_ENTER) Set(GetTouchValueAccessor(), VALUE_SELMENU, c.value, &c);
}

void GameView::OnTouchDlgPage(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    const int32_t key = GetKey(c, KeyBitOf(c.value));
    if (e->type == TouchEvent::TYPE_DOWN) {
        KeyDown(key, true);
        const bool left = c.value == KEYID_LEFT;
        ArrowEffect(c, c.paintFrame == 3 ? TEX_LEFT_ARW_L : TEX_RIGHT_ARW_L, left ? -kArrowSpeed : kArrowSpeed, 0);
    } else if (e->type == TouchEvent::TYPE_LOST || e->type == TouchEvent::TYPE_CANCEL) {
        KeyUp(key);
    }
}

void GameView::OnTouchDlgPage_arrow(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type == TouchEvent::TYPE_CLICK) {
        Set(c.value, &c);
        KeyClick(KeyBitOf(c.value));
        switch (c.value) {
            case KEYID_LEFT: ArrowEffect(c, TEX_LEFT_ARW_L, -kArrowSpeed, 0); break;
            case KEYID_UP: ArrowEffect(c, TEX_UP_ARW_L, 0, -kArrowSpeed); break;
            case KEYID_RIGHT: ArrowEffect(c, TEX_RIGHT_ARW_L, kArrowSpeed, 0); break;
            case KEYID_DOWN: ArrowEffect(c, TEX_DOWN_ARW_L, 0, kArrowSpeed); break;
            default: break;
        }
    } else if (e->type == TouchEvent::TYPE_ON) {
        Set(c.value, &c);
        KeyClick(KeyBitOf(c.value));
    }
}

void GameView::OnTouchArrowPress(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    const int32_t v = c.value == 0 ? KEYID_SELECT : c.value;
    int32_t key = GetKey(c, BitOfNumber(v));
    if (!Plain(v)) {
        key = c.id == ID_ARROWPRESS_L ? GetKey(c, KEY_LEFT_BIT) : GetKey(c, KEY_RIGHT_BIT);
    }
    if (e->type == TouchEvent::TYPE_DOWN) {
        if (Plain(v)) {
            KeyDown(key, true);
        } else {
            Set(v, &c);
            if (c.id == ID_ARROWPRESS_L || c.id == ID_ARROWPRESS_R) KeyDown(key, true);
        }
    } else if (e->type == TouchEvent::TYPE_LOST || e->type == TouchEvent::TYPE_CANCEL) {
        KeyUp(key);
    } else if (e->type == TouchEvent::TYPE_CLICK) {
        const bool leftTex = c.paintFrame == 0 || c.paintFrame == 3;
        const bool moveLeft = v == KEYID_LEFT || c.id == ID_ARROWPRESS_L;
        ArrowEffect(c, leftTex ? TEX_LEFT_ARW_L : TEX_RIGHT_ARW_L, moveLeft ? -kArrowSpeed : kArrowSpeed, 0);
    }
}

void GameView::OnTouchDlgPage_press(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type == TouchEvent::TYPE_CLICK) {
        Set(c.value, &c);
        KeyClick(KeyBitOf(c.value));
        if (c.value == 0 || c.value == KEYID_LEFT) {
            ArrowEffect(c, TEX_LEFT_ARW_L, -kArrowSpeed, 0);
        } else if (c.value == 1 || c.value == KEYID_RIGHT) {
            ArrowEffect(c, TEX_RIGHT_ARW_L, kArrowSpeed, 0);
        } else if ((static_cast<uint32_t>(c.value) & 0xffff0000u) == static_cast<uint32_t>(VALUE_PAGE)) {
            const int32_t dir = Arg(c.option.get(), 0);
            if (dir == KEYID_RIGHT) ArrowEffect(c, TEX_RIGHT_ARW_L, kArrowSpeed, 0);
            if (dir == KEYID_LEFT) ArrowEffect(c, TEX_LEFT_ARW_L, -kArrowSpeed, 0);
            Set(c.value, &c);
        }
    } else if (e->type == TouchEvent::TYPE_ON) {
        Set(c.value, &c);
        KeyClick(KeyBitOf(c.value));
    }
}

void GameView::OnTouchDlgCmd(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP && e->type != TouchEvent::TYPE_ENTER) return;
    Set(c.value, &c);
    if (e->type == TouchEvent::TYPE_UP) KeyClick(GetKey(c, KEY_SELECT_BIT));
}

void GameView::OnTouchDlgSel(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP && e->type != TouchEvent::TYPE_ENTER) return;
    Set(c.value, &c);
    if (e->type == TouchEvent::TYPE_UP) ConfirmOrMark(c);
}

void GameView::OnTouchKeyClick(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_CLICK) return;
    if (!Plain(c.value)) {
        Set(c.value, &c);
    } else {
        KeyClick(GetKey(c, KeyBitOf(c.value)));
    }
}

void GameView::OnTouchKeyPress(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    const bool plain = Plain(c.value);
    if (e->type == TouchEvent::TYPE_DOWN) {
        if (plain) {
            KeyDown(GetKey(c, KeyBitOf(c.value)), false);
        } else {
            Set(c.value, &c);
        }
    } else if (e->type == TouchEvent::TYPE_ON) {
        if (plain) {
            KeyDown(KeyBitOf(c.value), true);
        } else {
            Set(c.value, &c);
        }
    } else if ((e->type == TouchEvent::TYPE_LOST || e->type == TouchEvent::TYPE_CANCEL) && plain) {
        KeyUp(GetKey(c, KeyBitOf(c.value)));
    }
}

void GameView::OnTouchKeyDown(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_DOWN) return;
    if (!Plain(c.value)) {
        Set(c.value, &c);
    } else {
        KeyDown(GetKey(c, KeyBitOf(c.value)), true);
    }
}

void GameView::OnTouchKeyUp(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP) return;
    if (!Plain(c.value)) {
        Set(c.value, &c);
    } else {
        KeyDown(GetKey(c, KeyBitOf(c.value)), true);
    }
}

void GameView::OnTouchMainMenu(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP && e->type != TouchEvent::TYPE_ENTER) return;
    if (!GetComponentId(ID_SUBMENU)) {
        Set(c.value, &c);
        if (e->type == TouchEvent::TYPE_UP) KeyClick(KEY_SELECT_BIT);
        return;
    }
    tfw::FormManagerBase* fm = FormManager();
    if (!fm) return;
    // The main menu window: the first form with window id 4 below the open sub menu.
    std::shared_ptr<tfw::FormBase> mainMenu;
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
        auto f = fm->GetForm(i);
        if (f && f->GetId() == 4 && f != fm->GetTopForm()) {
            mainMenu = f;
            break;
        }
    }
    if (!mainMenu) return;
    if (static_cast<uint16_t>(Get(mainMenu.get(), c.value)) != static_cast<uint16_t>(IndexOf(c.value))) {
        fm->Pop(fm->GetTopForm().get());
        Set(mainMenu.get(), c.value, &c);
    }
}

void GameView::OnTouchSubMenu(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP && e->type != TouchEvent::TYPE_ENTER) return;
    Set(c.value, &c);
    if (e->type == TouchEvent::TYPE_UP) KeyClick(GetKey(c, KEY_SELECT_BIT));
}

void GameView::OnTouchList(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP && e->type != TouchEvent::TYPE_ENTER) return;
    Set(c.value, &c);
    if (e->type == TouchEvent::TYPE_UP) ConfirmOrMark(c);
}

void GameView::OnTouchVScrollBar(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    const TouchOption* o = c.option.get();
    if (!o || !o->args || o->args->size() < 2) return;
    const int32_t total = (*o->args)[0], visible = (*o->args)[1];
    tfw::surface::TouchValueAccessor* acc = GetTouchValueAccessor();
    const int32_t old = Get(acc, c.value);
    int64_t target;
    if (e->type == TouchEvent::TYPE_GRID_DRAG) {
        target = int64_t{old} + e->dy;
    } else if (e->type == TouchEvent::TYPE_CELL_DRAG) {
        if (e->dy == std::numeric_limits<int32_t>::max()) return;
        target = e->dy;
    } else {
        return;
    }
    const int64_t now = std::max<int64_t>(std::min<int64_t>(target, int64_t{total} - visible), 0);
    if (now == old) return;
    Set(acc, c.value, static_cast<int32_t>(now), &c);
    if (o->args->size() >= 3) {
        const int32_t selValue = (*o->args)[2];
        const int64_t sel = Get(acc, selValue);
        int64_t next;
        if (c.id == ID_VSCROLLBAR2 || c.id == ID_VSCROLLBAR_2LINE) {
            next = std::max<int64_t>(sel + 2 * (now - old), 0);
        } else {
            next = std::clamp<int64_t>(sel + (now - old), 0, std::max<int64_t>(int64_t{total} - 1, 0));
        }
        Set(acc, selValue, static_cast<int32_t>(next), &c);
    }
}

void GameView::OnTouchVScrollButton(TouchEvent* e, bool twoLine) {
    const TouchComponent& c = *e->component;
    const TouchOption* o = c.option.get();
    if (e->type != TouchEvent::TYPE_ON || !o || !o->args || o->args->size() != 3) return;
    const int64_t total = (*o->args)[0], visible = (*o->args)[1];
    const int32_t selValue = (*o->args)[2];
    tfw::surface::TouchValueAccessor* acc = GetTouchValueAccessor();
    int64_t sel = Get(acc, selValue);
    const bool down = IndexOf(c.value) == 1;
    if (twoLine) {
        if (down && sel / 2 < total - 1) sel += 2;
        if (!down && sel >= 2) sel -= 2;
    } else {
        if (down && sel < total - 1) sel += 1;
        if (!down && sel > 0) sel -= 1;
    }
    Set(acc, selValue, static_cast<int32_t>(sel), &c);
    int64_t scroll = Get(acc, c.value);
    const int64_t r = twoLine ? sel / 2 : sel;
    if (r >= scroll + visible) scroll = r - visible + 1;
    if (r < scroll) scroll = r;
    while (scroll > 0 && total < visible + scroll) --scroll;
    Set(acc, c.value, static_cast<int32_t>(scroll), &c);
}

void GameView::OnTouchUnMarker(TouchEvent* e) {
    const int64_t marked = markComponentKey_;
    if (e->type == TouchEvent::TYPE_DOWN) {
        markComponentFrame_ = 0;
        if (AnyEvent(ID_VSCROLLBAR, TouchEvent::TYPE_DOWN) || AnyEvent(ID_VSCROLLBAR2, TouchEvent::TYPE_DOWN) ||
            AnyEvent(ID_VSCROLLBAR3, TouchEvent::TYPE_DOWN))
            return;
        if (marked != -1 && !GetTouchEventKey(marked, TouchEvent::TYPE_DOWN)) ClearMarker();
    } else if (e->type == TouchEvent::TYPE_UP) {
        const bool barUp = AnyEvent(ID_VSCROLLBAR, TouchEvent::TYPE_UP) ||
                           AnyEvent(ID_VSCROLLBAR2, TouchEvent::TYPE_UP) ||
                           AnyEvent(ID_VSCROLLBAR3, TouchEvent::TYPE_UP);
        if (marked != -1 && !barUp && !GetTouchEventKey(marked, TouchEvent::TYPE_UP)) ClearMarker();
    } else if (e->type == TouchEvent::TYPE_DRAG) {
        if (marked != -1 && !GetTouchEventKey(marked, TouchEvent::TYPE_DRAG)) ClearMarker();
    }
}

void GameView::OnTouchTrackBar(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_CELL_DRAG || e->dx == std::numeric_limits<int32_t>::max()) return;
    Set(static_cast<int32_t>(static_cast<uint32_t>(c.value) & 0xffff0000u), e->dx, &c);
}

void GameView::OnTouchOver(TouchEvent* e) {
    if (e->type == TouchEvent::TYPE_ON) Set(e->component->value, e->component.get());
}

void GameView::OnTouchRect(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    if (e->type != TouchEvent::TYPE_UP && e->type != TouchEvent::TYPE_ENTER) return;
    Set(c.value, &c);
    if (e->type == TouchEvent::TYPE_UP) KeyClick(KEY_SELECT_BIT);
}

void GameView::OnTouchButton(TouchEvent* e) {
    const TouchComponent& c = *e->component;
    const int32_t button = IndexOf(c.value) - 10;
    if (e->type == TouchEvent::TYPE_DOWN) {
        Set(c.value, &c);
        KeyClick(KEY_SELECT_BIT);
    } else if (button >= 0 && button <= 2) {
        if (e->type == TouchEvent::TYPE_ON) {
            HoldButton(button, true);
        } else if (e->type == TouchEvent::TYPE_LEAVE || e->type == TouchEvent::TYPE_LOST ||
                   e->type == TouchEvent::TYPE_CANCEL) {
            HoldButton(button, false);
        }
    }
}

}  // namespace game
