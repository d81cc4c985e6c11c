#pragma once
// The event of the current pass of the engine's immediate GUI. Each frame the engine runs a
// Layout pass and then an event pass for every pointer, key and wheel event that arrived,
// then a Layout pass and the Repaint pass.

#include <cstdint>

namespace host {

enum class GuiEventType { Layout, MouseDown, MouseDrag, MouseUp, KeyDown, KeyUp, ScrollWheel, Repaint };

struct GuiEvent {
    GuiEventType type = GuiEventType::Layout;
    /// Pointer position in screen pixels, origin top-left (for every type; the latest known).
    float x = 0, y = 0;
    /// Mouse button: 0 for touches and the left button, 1 right, 2 middle.
    int32_t button = 0;
    /// Finger of a pointer event (the mouse's left button is finger 0); -1 otherwise.
    int32_t finger = -1;
    /// Key code of a key event (KeyCode.h); 0 otherwise.
    int32_t keyCode = 0;
    /// Wheel steps of a ScrollWheel event.
    float scrollDelta = 0;

    bool IsPointer() const {
        return type == GuiEventType::MouseDown || type == GuiEventType::MouseDrag ||
               type == GuiEventType::MouseUp;
    }
};

}  // namespace host
