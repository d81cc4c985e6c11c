#pragma once
// The boot form: the first form of the run. For now it loads (or on the first run creates) the
// system save and holds the black game area; the loading of the master data and the packs comes
// with its own work.

#include "shell/MyFormBase.h"

namespace game {

class BootForm : public MyFormBase {
public:
    BootForm();
    bool Init() override;
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;

    /// The boot's state number (shown in the error log's form list).
    int32_t state_ = 0;
};

}  // namespace game
