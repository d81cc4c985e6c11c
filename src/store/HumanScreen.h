#pragma once
// What people show on the game screen beyond themselves: screen effects at a position, the
// level-up pop-up and the map's depth-sorted object list. The game screen binds one at start-up;
// unbound, nothing is shown (tools and tests run without a screen).

#include <array>
#include <cstdint>

namespace game {

class HumanScreen {
public:
    /// One entry of the depth list, as `AppData.InsertGameObject` takes it.
    struct GameObject {
        int32_t type = 0, id = 0, depth = 0, image = 0, set = 0, frame = 0, x = 0, y = 0;
        bool dark = false;
        int32_t layer = 0;
        bool operator==(const GameObject&) const = default;
    };

    virtual ~HumanScreen() = default;
    /// AppData.AddEffectAnime: a screen effect at a screen position.
    virtual void AddEffectAnime(int32_t /*id*/, int32_t /*sx*/, int32_t /*sy*/) {}
    /// AppData.AddEffectVStop: a rising screen value.
    virtual void AddEffectVStop(int32_t /*id*/, int32_t /*sx*/, int32_t /*sy*/, int32_t /*wait*/, int32_t /*value*/,
                                int32_t /*value2*/) {}
    /// AppData.AddPopuupMessageLvUp for a guest row.
    virtual void AddPopupMessageLvUp(int32_t /*popupId*/, int32_t /*guestId*/) {}
    /// AppData.InsertGameObject.
    virtual void InsertGameObject(const GameObject& /*entry*/) {}
    /// Start speed and acceleration of a rising effect (AppData.GetEffectV0 / GetEffectA).
    virtual int32_t EffectV0(int32_t /*id*/) const { return 0; }
    virtual int32_t EffectA(int32_t /*id*/) const { return 0; }

    /// `GameForm.GAME_VIEW_W` and `GAME_VIEW_H`.
    virtual std::array<int32_t, 2> GameViewSize() const { return {240, 256}; }

    static HumanScreen& Current() noexcept;
    /// Binds `screen` (null: the neutral one); returns the one bound before.
    static HumanScreen* Bind(HumanScreen* screen) noexcept;
};

}  // namespace game
