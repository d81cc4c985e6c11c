/*
 * Counts a number of frames down, one for each Update, and then pops itself once.
 */
#include "windows/ScriptWaitWindow.h"

#include <string>

#include "shell/FormManager.h"

namespace game {

ScriptWaitWindow::ScriptWaitWindow(int32_t type, int32_t frames) : SubFormBase(type), left_(frames) {}

bool ScriptWaitWindow::Update() {
    MyFormBase::Update();
    if (closed_) return true;
    // With 3 frames the count goes 2, 1, 0 and the third step closes. A start of 0 or less is not
    // lowered and closes on the first step.
    if (left_ > 0) --left_;
    if (left_ <= 0) {
        closed_ = true;
        if (formMan_ != nullptr) formMan_->Pop(this);
    }
    return true;
}

tfw::String ScriptWaitWindow::ToString() const {
    return tfw::String(("SubForm:" + std::to_string(type_) + ",,0").c_str());
}

}  // namespace game
