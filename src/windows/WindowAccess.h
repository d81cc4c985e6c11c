#pragma once
// What a window's family code reaches through the window: its canvas and the game state, the
// global ones for a window made without them (tests, a window built before it was pushed).

#include "app/Canvas.h"
#include "shell/AppData.h"
#include "windows/SubForm.h"

namespace game {

inline tfw::Canvas& CanvasOf(const SubForm& w) {
    return w.canvas_ != nullptr ? *w.canvas_ : *tfw::Canvas::GetInstance();
}

inline AppData& App(const SubForm& w) {
    return w.apdat_ != nullptr ? *w.apdat_ : *AppData::GetInstance();
}

}  // namespace game
