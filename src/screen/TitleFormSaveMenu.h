#pragma once
// The least save-menu window of the title's slot chooser, until the window system brings its
// own: "続きから", "最初から" and "削除する"; the last two ask before they act. It ends with
// `result_` 0, 1 or 2, or -1 when closed with "戻る".

#include <cstdint>

#include "shell/SubFormBase.h"

namespace game {

class TitleSaveMenu : public SubFormBase {
public:
    static constexpr int32_t TYPE_SAVE_MENU = 17;
    static constexpr int32_t ENTRIES = 3;

    TitleSaveMenu(int32_t x, int32_t y);
    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;
    /// A touch on an entry chooses it (the menu kind, the entry as value).
    void SetTouchValue(int32_t type, int32_t value) override;

    /// Asks the player's confirmation of entry `entry` (1 or 2); true on yes.
    virtual bool Confirm(int32_t entry);

    int32_t x_;
    int32_t y_;
    int32_t sel_ = 0;
    int32_t value1_ = 0;
    int32_t dialogId_ = -1;
};

}  // namespace game
