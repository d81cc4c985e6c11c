#pragma once
// The title screen, as far as the boot hands over to it: it holds the title pack the boot loads
// and draws the black game area. Its menu, slot chooser and the rest come with its own work, which
// replaces this file.

#include <memory>

#include "shell/MyFormBase.h"

namespace tfw {
class ResourceManager;
}

namespace game {

class TitleForm : public MyFormBase {
public:
    TitleForm();
    ~TitleForm() override;
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;

    /// The title pack (record 7), filled by the boot.
    std::unique_ptr<tfw::ResourceManager> resTitle_;
};

}  // namespace game
