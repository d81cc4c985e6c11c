#pragma once
// The engine's GUI text style: font asset, pixel size, style and the text colour of the normal
// state. It draws labels and measures texts (GUI::Label, GUI::CalcTextWidth in GL.h).

#include <cstdint>
#include <memory>

#include "draw/Color.h"

namespace host {
class Font;
}

namespace tfw {

/// An engine font asset, shared by every style that uses it; null for none (the engine's default
/// face applies).
using FontAsset = std::shared_ptr<const host::Font>;

struct GUIStyle {
    FontAsset font;
    int32_t fontSize = 0;   // pixels; 0: the engine's default size
    int32_t fontStyle = 0;  // 0 normal, 1 bold, 2 italic
    Color normalTextColor = Color{0, 0, 0, 1};
};

}  // namespace tfw
