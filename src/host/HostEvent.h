#pragma once
// What a front end (window, input script) reports to the engine at the start of a frame.
// Positions are in screen pixels with the origin at the top-left, as the framebuffer's.

#include <cstdint>
#include <optional>
#include <string>

namespace host {

enum class HostEventType {
    KeyDown,        // key
    KeyUp,          // key
    PointerDown,    // finger, x, y: a finger (or the left mouse button as finger 0) touches; with
                    // `touchscreen` a finger of a touch screen, never the mouse
    PointerMove,    // finger, x, y
    PointerUp,      // finger, x, y
    PointerCancel,  // finger: the system took the touch away
    MouseDown,      // button (1 right, 2 middle; button 0 is the same as PointerDown of finger 0), x, y
    MouseUp,        // button, x, y
    MouseMove,      // x, y: the mouse moved with no button held
    Scroll,         // delta (steps, positive away from the user), x, y
    Text,           // text: characters typed (UTF-8)
    DialogAnswer,   // button, text: the answer the next system dialog or input panel gives
    Pause,          // flag: the application goes to the background (true) or comes back
    Focus,          // flag: the application gains (true) or loses focus
    Close,          // the user closed the window: the application quits
    Message,        // target, method, text: a message of the publisher SDK to a scene object's
                    // components (the device's SDK sends them by object and method name)
};

struct HostEvent {
    HostEventType type = HostEventType::KeyDown;
    int32_t key = 0;
    int32_t finger = 0;
    int32_t button = 0;
    float x = 0, y = 0;
    float delta = 0;
    bool flag = false;
    std::string text;
    std::optional<std::string> answerText;  // DialogAnswer only; empty = no text given
    bool touchscreen = false;               // Pointer*: a touch-screen finger, not the mouse
    std::string target, method;             // Message only
};

}  // namespace host
