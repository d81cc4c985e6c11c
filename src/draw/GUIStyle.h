#pragma once
// The engine's GUI text style: font face, size, style and the text colour of the normal state.

#include <cstdint>

#include "core/String.h"
#include "draw/Color.h"

namespace tfw {

struct GUIStyle {
    String font;  // face name; null for the engine's default font
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    Color normalTextColor = Color{0, 0, 0, 1};
};

}  // namespace tfw
