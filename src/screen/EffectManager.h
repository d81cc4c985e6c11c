#pragma once
// Short-lived pictures over the map (money and medals popping out, smoke, sparkles, hits): any
// code adds an effect by id; the screen advances the list once per logic pass and paints it in
// the dynamic map layer. Each effect lives wait + lifetime passes: invisible during the wait,
// then shown until its counter reaches the id's lifetime. Nothing is saved.

#include <array>
#include <cstdint>
#include <vector>

#include "screen/PainterConstants.h"
#include "screen/PainterContext.h"

namespace game {

class ScreenGraphics;

class EffectManager : public PainterConstants {
public:
    /// Per id: motion type, distance in pixels, motion time and lifetime in passes.
    static const std::array<std::array<int32_t, 4>, EFID_MAX> EFFECT_DATA;
    static constexpr std::array<int32_t, 5> EFTIME_SMOKE{1, 2, 4, 6, 7};
    static constexpr std::array<int32_t, 1> EFTIME_HEART{18};
    static constexpr std::array<int32_t, 4> EFTIME_DEVELSAT{3, 6, 9, 12};
    static constexpr std::array<int32_t, 6> EFF_RECOVER02_TIME{4, 8, 12, 16, 20, 24};
    static constexpr std::array<int32_t, 6> EFF_RECOVER02_SEBF{0, 1, 2, 1, 2, 3};
    static constexpr std::array<std::array<int32_t, 2>, 4> EFF_RECOVER02_POS{{{0, -15}, {0, -2}, {0, -1}, {0, -2}}};
    static constexpr std::array<int32_t, 6> EFF_RECOVER00_TIME{4, 8, 12, 16, 20, 24};
    static constexpr std::array<int32_t, 6> EFF_RECOVER00_SEBF{0, 1, 2, 3, -1, -1};
    static constexpr std::array<int32_t, 4> EFF_RECOVER01_TIME{4, 8, 12, 16};
    static constexpr std::array<std::array<int32_t, 2>, 4> EFF_RECOVER01_POS{{{0, -7}, {0, -4}, {0, -4}, {0, 0}}};

    /// Derives the start speeds and accelerations (hundredths of a pixel a pass) from the table.
    void SetEffectData();
    int32_t GetEffectV0(int32_t id) const { return effectV0_.at(Row(id)); }
    int32_t GetEffectA(int32_t id) const { return effectA_.at(Row(id)); }
    /// For EFID_SUBW_DEVELSAT the first EFTIME_DEVELSAT entry above cnt (0 when none); else 0.
    static int32_t GetEffectFrame(int32_t id, int32_t cnt);

    // Adders: each appends one record (id, counter = -wait, then the slots of its kind).
    void AddEffectAnime(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value);
    void AddEffectParabola(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) {
        AddEffectAnime(id, x, y, wait, value);
    }
    void AddEffectVelocity(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) {
        AddEffectAnime(id, x, y, wait, value);
    }
    void AddEffectVStop(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value);
    void AddEffectVStop(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value, int32_t value2);
    void AddEffectHeart(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t offset, int32_t direct);
    /// Draws its own random throw from the game's stream.
    void AddEffectCoinAround(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value);

    /// Removes every effect, last first.
    void RemoveeEffect() {
        while (!effect_.empty()) effect_.pop_back();
    }
    /// One pass of every effect in list order.
    void UpdateEffect();
    /// Paints every effect whose wait is over, in list order.
    void DrawEffect(ScreenGraphics& g, const PainterContext& context) const;

    /// The live effects: [0] id, [1] counter, then the slots of the adder.
    std::vector<std::vector<int32_t>> effect_;
    std::array<int32_t, EFID_MAX> effectV0_{};
    std::array<int32_t, EFID_MAX> effectA_{};
    /// The last converted view position (scratch: the next conversion overwrites it).
    mutable std::array<int32_t, 2> ef_cpos{};

private:
    static size_t Row(int32_t id);
    void DrawOne(ScreenGraphics& g, const PainterContext& c, const std::vector<int32_t>& e) const;
};

}  // namespace game
