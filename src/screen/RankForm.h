#pragma once
// The high-score screen: two pages, the best clear-point score and the most money a store held
// before its ending, each with the store that made it. Pushed over the title; "戻る" pops it.

#include <array>
#include <cstdint>

#include "shell/MyFormBase.h"

namespace game {

class RankForm : public MyFormBase {
public:
    static constexpr int32_t STATE_TOP = 0;
    /// The left and right soft labels (indices into AppData's labels): none and "戻る".
    static constexpr std::array<int32_t, 2> softLabels_{0, 3};

    RankForm();
    bool Init() override;
    bool Update() override;
    /// Paints in an origin centred on the screen; the origin is reset also when painting fails.
    void Draw(tfw::ui::Graphics* g) override;
    bool Resume() override { return true; }
    bool Finish() override { return true; }
    int32_t GetTouchValue(int32_t /*type*/, int32_t /*index*/) override { return 0; }
    void SetTouchValue(int32_t /*type*/, int32_t /*value*/) override {}
    tfw::String ToString() const override;

    void ChangeState(int32_t state);
    void SetSoftLabel();
    void _draw(tfw::ui::Graphics* g);

    int32_t state_ = STATE_TOP;
    int32_t page_ = 0;
    int32_t frame_ = 0;
};

}  // namespace game
