#pragma once
// What the shell needs of a pop-up window (form id FORMID_SUB): its window type, its speaker and
// the two hold values the form manager sets on talk windows. The window system's windows
// derive from it.

#include <cstdint>

#include "gamedata/AppDataConstants.h"
#include "shell/MyFormBase.h"

namespace game {

class SubFormBase : public MyFormBase {
public:
    static constexpr int32_t TYPE_TALK = 0;

    explicit SubFormBase(int32_t type) : MyFormBase(AppDataConstants::FORMID_SUB), type_(type) {}
    bool CheckMainWindow() override { return false; }

    /// The window type (TYPE_ values).
    int32_t type_;
    /// The speaker of a talk window.
    int32_t humanCharaIndex_ = 0;
    /// Frames the window holds still before it runs.
    int32_t wait_ = 0;
    /// When the window began ignoring touches, in ms of the project clock.
    int64_t touchInvalidTime_ = 0;
};

}  // namespace game
