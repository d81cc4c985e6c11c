#pragma once
// The least build window (window type 20), until the window system brings the full one: a list
// of the store's buildable titles with their prices (and the stock of developed ones), then
// "撤去" and "配置移動". Up and down choose, the select key (or a tap on a line) enters the game
// screen's build mode for the line, "戻る" closes the window.

#include <cstdint>
#include <vector>

#include "shell/SubFormBase.h"

namespace game {

class GameData;
class GameForm;

class BuildWindow : public SubFormBase {
public:
    static constexpr int32_t TYPE_BUILD = 20;
    static constexpr int32_t ROWS = 8;
    static constexpr int32_t ROW_H = 17;
    /// Line kinds after the titles.
    static constexpr int32_t ENTRY_DESTRUCT = -1, ENTRY_MOVE = -2;

    explicit BuildWindow(GameForm& screen);
    /// Registers the window for the game screen's requests of its type.
    static void Register();

    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    void SetTouchValue(int32_t type, int32_t value) override;
    tfw::String ToString() const override;

    /// One line: a title (its index in the store's list) or an ENTRY_ kind.
    struct Line {
        int32_t titleIndex;
        GameData* title;
    };
    /// The lines now: titles of buildable kinds in list order, then removal and move.
    static std::vector<Line> Lines();
    /// Chooses line `index`: the window closes and the screen enters build mode for it (a
    /// refusal keeps the screen in its main state). False for a line that is not there.
    bool Choose(int32_t index);

    int32_t sel_ = 0;
    int32_t top_ = 0;

private:
    GameForm& screen_;
    std::vector<Line> lines_;
};

}  // namespace game
