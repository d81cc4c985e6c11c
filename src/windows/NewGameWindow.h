#pragma once
// The least new-game window, until the information windows bring the full one: it asks for the
// store's name in the text-input panel, with the title's proposal as the default, refuses a name
// holding a banned word ("不可使用禁用词，请重试") and asks again, and ends with `result_` 1 when
// a name was accepted (written back into the title's proposal) or 0 when the player backed out.

#include <cstdint>
#include <memory>

#include "core/String.h"
#include "gamedata/StreamingData.h"
#include "shell/SubFormBase.h"

namespace tfw::panel {
class MainPanel;
}

namespace game {

class NewGameWindow : public SubFormBase {
public:
    static constexpr int32_t TYPE_NEWGAME = 94;
    /// The name limit in half-width units (seven full-width characters).
    static constexpr int32_t kNameMax = 14;

    /// `name`: the proposal shown first and where an accepted name goes; it outlives the window.
    explicit NewGameWindow(tfw::String* name);
    ~NewGameWindow() override;
    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;

    /// What the panel gave: null backs out; a banned name is refused (false), any other is taken.
    bool OnFinishMethod_SetNewGameName(const tfw::String& entered);

private:
    void OpenPanel();

    tfw::String* name_;
    std::unique_ptr<tfw::panel::MainPanel> panel_;
    std::unique_ptr<StreamingData::BanWordLoader> banWords_;
    bool panelOpen_ = false;
    bool done_ = false;
};

}  // namespace game
