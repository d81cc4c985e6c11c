#pragma once
// The boot form: the first form of the run. For now it only holds the black game area; the
// loading of the system save, the master data and the packs comes with its own work.

#include "shell/MyFormBase.h"

namespace game {

class BootForm : public MyFormBase {
public:
    BootForm();
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;

    /// The boot's state number (shown in the error log's form list).
    int32_t state_ = 0;
};

}  // namespace game
