#pragma once
// A device key event as the canvas hands it to the surfaces: an action (0 down, 1 up) and the
// device key code (host/KeyCode.h).

#include <cstdint>

namespace tfw::ui {

class KeyEvent {
public:
    KeyEvent(int32_t action, int32_t keyCode) : action_(action), keyCode_(keyCode) {}
    int32_t GetAction() const { return action_; }
    int32_t GetKeyCode() const { return keyCode_; }
    /// Always 0: every key event counts as a first press.
    int32_t GetRepeatCount() const { return 0; }

    int32_t action_;
    int32_t keyCode_;
};

}  // namespace tfw::ui
