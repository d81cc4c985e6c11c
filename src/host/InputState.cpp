/*
 * Turns the host events of a frame into the key, button and touch state that callers poll, and
 * appends the GUI events they make. BeginFrame has to run before the frame's events: it clears
 * what lasts one frame and sets the clock and screen height that the pointer code relies on. Apply
 * then routes each event to the key, pointer or button handling. Touches store y upward from the
 * bottom, while the mouse position keeps the top-left y and is flipped on reading. touches_ and
 * lastReport_ run in parallel, so whatever adds or drops an entry must do it in both.
 */
#include "host/InputState.h"

#include <algorithm>

namespace host {

namespace {
// std::bitset::test and set throw on an index past the end, so key codes pass through here first.
// With 512 keys, 511 is accepted while 512 and -1 are not.
bool KeyInRange(int32_t key, size_t size) {
    return key >= 0 && static_cast<size_t>(key) < size;
}
bool Active(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}
// Finger 0 of an ordinary pointer event is the left mouse button; touch-screen fingers never are.
bool IsMouse(const HostEvent& e) {
    return !e.touchscreen && e.finger == 0;
}
}  // namespace

bool InputState::KeyHeld(int32_t key) const {
    return KeyInRange(key, kKeys) && held_.test(key);
}
bool InputState::KeyPressed(int32_t key) const {
    return KeyInRange(key, kKeys) && pressed_.test(key);
}
bool InputState::KeyReleased(int32_t key) const {
    return KeyInRange(key, kKeys) && released_.test(key);
}

bool InputState::MouseButtonHeld(int32_t b) const {
    return b >= 0 && b < kButtons && buttonHeld_[b];
}
bool InputState::MouseButtonPressed(int32_t b) const {
    return b >= 0 && b < kButtons && buttonPressed_[b];
}
bool InputState::MouseButtonReleased(int32_t b) const {
    return b >= 0 && b < kButtons && buttonReleased_[b];
}

// Answers leave in the order they arrived. The front one is moved out before pop_front, which
// destroys it.
std::optional<DialogAnswer> InputState::TakeDialogAnswer() {
    if (answers_.empty()) return std::nullopt;
    DialogAnswer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

// Held keys, held buttons, the mouse position and queued answers carry over into the new frame;
// only the press and release marks, the scroll sum and the typed text start empty.
void InputState::BeginFrame(int64_t timeMicros, int32_t screenHeight) {
    now_ = timeMicros;
    screenHeight_ = screenHeight;
    pressed_.reset();
    released_.reset();
    for (int32_t b = 0; b < kButtons; ++b)
        buttonPressed_[b] = buttonReleased_[b] = false;
    scroll_ = 0;
    typed_.clear();
    // Fingers that ended leave; the others stay, stationary until an event moves them.
    std::vector<Touch> kept;
    std::vector<int64_t> keptReport;
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch t = touches_[i];
        if (!Active(t)) continue;
        // A finger that landed and lifted in the last frame is listed twice; its landing leaves
        // with its end.
        auto later = touches_.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        // The mouse flag has to match too: the mouse and a touch-screen finger 0 can be down
        // together and share the id 0.
        if (std::any_of(later, touches_.end(),
                        [&t](const Touch& o) { return o.fingerId == t.fingerId && o.mouse == t.mouse; }))
            continue;
        t.phase = TouchPhase::Stationary;
        t.deltaX = t.deltaY = 0;
        // Times are in microseconds: a last report at 1000000 and a frame at 1016000 give 0.016
        // seconds. Storing now_ below makes this frame the last report, even for a finger that did
        // not move.
        t.deltaTime = static_cast<float>(static_cast<double>(now_ - lastReport_[i]) / 1e6);
        kept.push_back(t);
        keptReport.push_back(now_);
    }
    touches_ = std::move(kept);
    lastReport_ = std::move(keptReport);
}

// Searches from the back because a finger can have several entries in one frame, and its newest
// one decides. After Began and Ended the result is null, although the Began entry is still listed,
// so a new landing gets a new entry. The pointer is good only until touches_ grows or is rebuilt.
Touch* InputState::ActiveTouch(int32_t finger, bool mouse) {
    for (size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].fingerId == finger && touches_[i].mouse == mouse)
            return Active(touches_[i]) ? &touches_[i] : nullptr;
    }
    return nullptr;
}

// Copies the stored mouse position, so callers must update mouseX_ and mouseTopY_ before they call
// it.
GuiEvent InputState::PointerGui(GuiEventType type, int32_t button, int32_t finger) const {
    GuiEvent g;
    g.type = type;
    g.x = mouseX_;
    g.y = mouseTopY_;
    g.button = button;
    g.finger = finger;
    return g;
}

// Marks a press or release only when the held state really changes. Down and up within one frame
// leave both marks set and the button not held.
void InputState::SetButton(int32_t button, bool down) {
    if (button < 0 || button >= kButtons) return;
    if (down && !buttonHeld_[button]) buttonPressed_[button] = true;
    if (!down && buttonHeld_[button]) buttonReleased_[button] = true;
    buttonHeld_[button] = down;
}

void InputState::PointerDown(int32_t finger, bool mouse, float x, float topY, std::vector<GuiEvent>& gui) {
    if (ActiveTouch(finger, mouse)) {
        // A second landing without a lift: the lift got lost; treat it as a move.
        PointerMove(finger, mouse, x, topY, gui);
        return;
    }
    Touch t;
    t.fingerId = finger;
    t.mouse = mouse;
    t.x = x;
    // Flips y to the bottom-left origin: on a screen 800 high, a topY of 100 becomes 700.
    t.y = static_cast<float>(screenHeight_) - topY;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    lastReport_.push_back(now_);
    mouseX_ = x;
    mouseTopY_ = topY;
    // A touch-screen finger also moves the mouse position and makes a MouseDown GUI event, but
    // only the mouse's own pointer changes the state of button 0.
    if (mouse) SetButton(0, true);
    gui.push_back(PointerGui(GuiEventType::MouseDown, 0, finger));
}

void InputState::PointerMove(int32_t finger, bool mouse, float x, float topY, std::vector<GuiEvent>& gui) {
    Touch* t = ActiveTouch(finger, mouse);
    if (!t) return;  // a finger that is not down cannot move
    float y = static_cast<float>(screenHeight_) - topY;
    // A finger that landed in this frame stays Began and just takes the new position, so pollers
    // still see the landing. Otherwise several moves in one frame add up: x going 10, 15, 12 gives
    // a deltaX of 5 - 3 = 2.
    if (t->phase != TouchPhase::Began) {
        t->phase = TouchPhase::Moved;
        t->deltaX += x - t->x;
        t->deltaY += y - t->y;
    }
    t->x = x;
    t->y = y;
    mouseX_ = x;
    mouseTopY_ = topY;
    gui.push_back(PointerGui(GuiEventType::MouseDrag, 0, finger));
}

void InputState::PointerEnd(int32_t finger, bool mouse, float x, float topY, bool cancel,
                            std::vector<GuiEvent>& gui) {
    Touch* t = ActiveTouch(finger, mouse);
    if (!t) return;
    float y = static_cast<float>(screenHeight_) - topY;
    TouchPhase phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    if (t->phase == TouchPhase::Began) {
        // Landed in this frame: keep the Began entry so the landing is seen, and add the end.
        Touch end = *t;
        end.phase = phase;
        end.deltaX = x - t->x;
        end.deltaY = y - t->y;
        end.x = x;
        end.y = y;
        // Growing the vector can move its storage, which would leave t dangling, so the end is
        // built from a copy and t is not used after this.
        touches_.push_back(end);
        lastReport_.push_back(now_);
    } else {
        t->phase = phase;
        t->deltaX += x - t->x;
        t->deltaY += y - t->y;
        t->x = x;
        t->y = y;
    }
    mouseX_ = x;
    mouseTopY_ = topY;
    if (mouse) SetButton(0, false);
    // A cancelled pointer releases the button above but makes no MouseUp GUI event.
    if (!cancel) gui.push_back(PointerGui(GuiEventType::MouseUp, 0, finger));
}

void InputState::Apply(const HostEvent& e, std::vector<GuiEvent>& gui) {
    switch (e.type) {
        case HostEventType::KeyDown:
            if (!KeyInRange(e.key, kKeys) || held_.test(e.key)) return;  // repeats are not presses
            held_.set(e.key);
            pressed_.set(e.key);
            {
                GuiEvent g = PointerGui(GuiEventType::KeyDown, 0, -1);
                g.keyCode = e.key;
                gui.push_back(g);
            }
            return;
        case HostEventType::KeyUp:
            // A release of a key that is not held is dropped, so no release is reported without an
            // earlier press.
            if (!KeyInRange(e.key, kKeys) || !held_.test(e.key)) return;
            held_.reset(e.key);
            released_.set(e.key);
            {
                GuiEvent g = PointerGui(GuiEventType::KeyUp, 0, -1);
                g.keyCode = e.key;
                gui.push_back(g);
            }
            return;
        case HostEventType::PointerDown:
            PointerDown(e.finger, IsMouse(e), e.x, e.y, gui);
            return;
        case HostEventType::PointerMove:
            PointerMove(e.finger, IsMouse(e), e.x, e.y, gui);
            return;
        case HostEventType::PointerUp:
            PointerEnd(e.finger, IsMouse(e), e.x, e.y, false, gui);
            return;
        case HostEventType::PointerCancel: {
            Touch* t = ActiveTouch(e.finger, IsMouse(e));
            // The event's own coordinates are not used; the finger ends where it last was. y is
            // turned back to the top-left origin because PointerEnd flips it again: with height
            // 800, 700 becomes 100 and then 700, so the cancel adds no movement.
            if (t) PointerEnd(e.finger, t->mouse, t->x, static_cast<float>(screenHeight_) - t->y, true, gui);
            return;
        }
        case HostEventType::MouseDown:
            // The left button takes the pointer path so that it also appears as the touch of
            // finger 0. The other buttons have no touch, and their repeated downs are ignored
            // here.
            if (e.button == 0) {
                PointerDown(0, true, e.x, e.y, gui);
            } else if (e.button > 0 && e.button < kButtons && !buttonHeld_[e.button]) {
                mouseX_ = e.x;
                mouseTopY_ = e.y;
                SetButton(e.button, true);
                gui.push_back(PointerGui(GuiEventType::MouseDown, e.button, -1));
            }
            return;
        case HostEventType::MouseUp:
            if (e.button == 0) {
                PointerEnd(0, true, e.x, e.y, false, gui);
            } else if (e.button > 0 && e.button < kButtons && buttonHeld_[e.button]) {
                mouseX_ = e.x;
                mouseTopY_ = e.y;
                SetButton(e.button, false);
                gui.push_back(PointerGui(GuiEventType::MouseUp, e.button, -1));
            }
            return;
        // Only the position changes: no touch moves and no GUI event is made. A drag comes in as
        // PointerMove instead.
        case HostEventType::MouseMove:
            mouseX_ = e.x;
            mouseTopY_ = e.y;
            return;
        case HostEventType::Scroll: {
            mouseX_ = e.x;
            mouseTopY_ = e.y;
            // Several wheel events in a frame add up here, while each GUI event carries just its
            // own step.
            scroll_ += e.delta;
            GuiEvent g = PointerGui(GuiEventType::ScrollWheel, 0, -1);
            g.scrollDelta = e.delta;
            gui.push_back(g);
            return;
        }
        case HostEventType::Text:
            typed_ += e.text;
            return;
        case HostEventType::DialogAnswer:
            answers_.push_back(DialogAnswer{e.button, e.answerText});
            return;
        case HostEventType::Pause:
        case HostEventType::Focus:
        case HostEventType::Close:
        case HostEventType::Message:
            return;  // the engine's, not input
    }
}

}  // namespace host
