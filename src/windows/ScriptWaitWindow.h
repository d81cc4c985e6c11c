#pragma once
// The least wait window of the event scripts: it holds the game screen (and its keys) still for
// a number of frames, draws nothing, then closes itself. The back key is taken and ignored.

#include <cstdint>

#include "shell/SubFormBase.h"

namespace game {

class ScriptWaitWindow : public SubFormBase {
public:
    /// `frames` below 1 closes on the first step.
    ScriptWaitWindow(int32_t type, int32_t frames);

    bool Update() override;
    bool ProcessBackKey() override { return true; }
    tfw::String ToString() const override;

    int32_t Left() const { return left_; }

private:
    int32_t left_;
    bool closed_ = false;
};

}  // namespace game
