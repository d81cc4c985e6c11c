/*
 * Keeps a list of short-lived pictures as plain integer records, moves and ages them, and paints
 * them. An adder checks the id and appends id, counter and the slots its kind needs; UpdateEffect
 * moves a record by its type in EFFECT_DATA and erases it at its lifetime; DrawEffect hands the
 * records whose wait is over to DrawOne, which picks the picture by id. These steps share one slot
 * layout, so a change to an adder's slots must be followed in the other two. SetEffectData has to
 * run before the first AddEffectVStop, which copies the derived speeds into the record.
 */
#include "screen/EffectManager.h"

#include <algorithm>
#include <string>

#include "core/Exception.h"
#include "gamedata/GameUtil.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "screen/NumberPainter.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/SpritePainter.h"
#include "store/GameMachineTables.h"
#include "store/HumanTables.h"

namespace game {

// The position of a row is its effect id, so a row inserted in the middle shifts the ids behind
// it, and a row left out at the end is silently filled with zeros. Lifetimes written as `.back()`
// follow the last entry of an animation table: with EFTIME_SMOKE ending in 7, the counter is shown
// up to 6 and the record goes when it reaches 7.
const std::array<std::array<int32_t, 4>, EffectManager::EFID_MAX> EffectManager::EFFECT_DATA{{
    {1, 10, 7, 25},  {1, 5, 7, 25},   {1, 15, 7, 25},  {1, 25, 7, 25}, {1, 35, 7, 25},  {1, 45, 7, 25},
    {1, 55, 7, 25},  {1, 65, 7, 25},  {1, 10, 7, 25},  {1, 6, 7, 25},  {5, 0, 0, EFTIME_SMOKE.back()},
    {6, 0, 0, 0},    {6, 0, 0, 0},    {6, 0, 0, 0},    {7, 0, 0, EFTIME_HEART.back()},
    {8, 0, 0, EFTIME_HEART.back()},   {1, 16, 12, 16}, {9, 16, 12, 24}, {5, 0, 0, 48},   {1, 16, 12, 24},
    {1, 12, 10, 19}, {1, 12, 10, 19}, {1, 12, 10, 19}, {1, 12, 10, 19}, {1, 12, 6, 26},  {1, 30, 12, 24},
    {1, 12, 10, 19}, {10, 0, 0, 12},  {11, 0, 0, 12},  {5, 0, 0, EFTIME_DEVELSAT.back()},
    {1, 12, 10, 19}, {2, 8, 4, 16},   {32, 7, 10, 38}, {5, 0, 0, EFF_RECOVER02_TIME.back()},
    {5, 0, 0, EFF_RECOVER00_TIME.back()}, {5, 0, 0, EFF_RECOVER01_TIME.back()}, {5, 0, 0, 9},
    {5, 0, 0, 9},    {5, 0, 0, 15},   {5, 0, 0, 6},    {5, 0, 0, 6},   {5, 0, 0, 40},
    // The fire bar lives as long as the people's fire-bar animation (its last entry).
    {5, 0, 0, HumanTables::FIREBAR_ANIME.back()}, {1, -10, 5, 10},
}};

namespace {
// Records hold 5 to 8 slots depending on the adder, so a slot that was not written reads as 0
// instead of running past the end.
int32_t Slot(const std::vector<int32_t>& e, size_t i) { return i < e.size() ? e[i] : 0; }

/// Index of the first entry above t, held to the last index.
template <size_t N>
int32_t StepOf(const std::array<int32_t, N>& times, int32_t t) {
    // With the times {4, 8, 12, 16}, t = 3 gives 0, t = 4 gives 1 and t = 20 stays at 3, so the
    // result can index a table of N entries directly.
    for (size_t i = 0; i < N; ++i) {
        if (times[i] > t) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(N - 1);
}
}  // namespace

// The range is tested before the cast because a negative id would become a huge size_t. Adders
// call this even where they drop the result, so a bad id throws before its record reaches the
// list.
size_t EffectManager::Row(int32_t id) {
    if (id < 0 || id >= EFID_MAX) {
        throw tfw::IndexOutOfRangeException(tfw::String(("effect id " + std::to_string(id)).c_str()));
    }
    return static_cast<size_t>(id);
}

void EffectManager::SetEffectData() {
    for (size_t id = 0; id < EFFECT_DATA.size(); ++id) {
        const auto& row = EFFECT_DATA[id];
        effectV0_[id] = 0;
        effectA_[id] = 0;
        // Other motion types keep the two zeros just written; their movement, if they have one,
        // does not come from these arrays.
        if (row[ED_TYPE] != EFTYPE_VSTOP && row[ED_TYPE] != EFTYPE_VSTOP_YOKO) continue;
        float d = static_cast<float>(row[ED_DIS] * 100);
        int32_t T = row[ED_TIME];
        // The speed falls to about 0 after T steps that add up to the distance. For distance -10
        // and time 5, d is -1000, the speed -500 and the acceleration 100; UpdateEffect then moves
        // by -400, -300, -200, -100 and 0, together -1000. The test for 1 avoids a division by T -
        // 1 = 0.
        effectV0_[id] = T == 1 ? 0 : static_cast<int32_t>(2 * d / static_cast<float>(T - 1));
        effectA_[id] = T < 2 ? 0 : static_cast<int32_t>(-2 * d / static_cast<float>(T * (T - 1)));
    }
}

int32_t EffectManager::GetEffectFrame(int32_t id, int32_t cnt) {
    if (id != EFID_SUBW_DEVELSAT) return 0;
    // With {3, 6, 9, 12}, cnt 4 gives 1 and cnt 12 falls back to 0, unlike StepOf, which would
    // hold the last index.
    for (size_t i = 0; i < EFTIME_DEVELSAT.size(); ++i) {
        if (EFTIME_DEVELSAT[i] > cnt) return static_cast<int32_t>(i);
    }
    return 0;
}

void EffectManager::AddEffectAnime(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) {
    Row(id);
    // Slots: 2 and 3 are the position in whole pixels, 4 the value. The counter starts at -wait,
    // so a wait of 3 takes three passes to reach 0.
    effect_.push_back({id, -wait, x, y, value});
}

void EffectManager::AddEffectVStop(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) {
    size_t r = Row(id);
    // y is kept in hundredths of a pixel to match the speeds, and DrawOne divides it by 100 again.
    // Slot 4 is the current speed, 5 the acceleration and 6 the value.
    effect_.push_back({id, -wait, x, y * 100, effectV0_[r], effectA_[r], value});
}

void EffectManager::AddEffectVStop(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value, int32_t value2) {
    size_t r = Row(id);
    effect_.push_back({id, -wait, x, y * 100, effectV0_[r], effectA_[r], value, value2});
}

void EffectManager::AddEffectHeart(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t offset, int32_t direct) {
    Row(id);
    // Slot 4 is the offset that UpdateEffect drifts, slot 5 the direction that picks the sign of
    // the drift.
    effect_.push_back({id, -wait, x, y, offset, direct});
}

void EffectManager::AddEffectCoinAround(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t) {
    Row(id);
    const auto& row = EFFECT_DATA[EFID_COIN_AROUND];
    int32_t time = row[ED_TIME];
    // The sideways throw is rolled before the height; swapping the two calls would give the same
    // random stream other results. A roll of 0 gives -500 hundredths spread over the motion time,
    // a roll of 5 gives no sideways speed.
    int32_t vx = (GameUtil::Random(10) * 100 - 500) / time;
    // A roll of 0 makes the peak 3 pixels less than the table's distance, a roll of 3 matches it.
    // Speed and acceleration then follow the formulas of SetEffectData.
    float h = static_cast<float>((row[ED_DIS] + GameUtil::Random(6)) * 100 - 300);
    int32_t vy = time == 1 ? 0 : static_cast<int32_t>(2 * h / static_cast<float>(time - 1));
    int32_t ay = time >= 2 ? static_cast<int32_t>(-2 * h / static_cast<float>(time * (time - 1))) : 0;
    effect_.push_back({id, -wait, x * 100, y * 100, vx, vy, ay});
}

void EffectManager::UpdateEffect() {
    // An effect removed mid-pass lets the next one move into its place; that one waits for the
    // next pass (the list's own order of ageing).
    for (size_t i = 0; i < effect_.size(); ++i) {
        std::vector<int32_t>& e = effect_[i];
        const auto& row = EFFECT_DATA[Row(e[0])];
        int32_t& t = e[1];
        switch (row[ED_TYPE]) {
            case EFTYPE_VSTOP:
            case EFTYPE_VSTOP_YOKO:
                // A record from AddEffectAnime has 5 slots and no speed, so the size test leaves
                // it standing still.
                if (t >= 0 && t < row[ED_TIME] && e.size() > 5) {
                    // The speed changes before the position does; the speeds from SetEffectData
                    // cover the exact distance only in this order.
                    e[4] += e[5];
                    e[row[ED_TYPE] == EFTYPE_VSTOP ? 3 : 2] += e[4];
                }
                break;
            case EFTYPE_HEART:
                if (t < row[ED_END] - 6 && e.size() > 5) {
                    int32_t r = GameUtil::Random(100);
                    // For a lifetime of 18 the steady part is 3333 or, for direction 2, -3333. The
                    // random part runs from -10000 at r = 0 to 10000 at r = 99.
                    e[4] += (e[5] == 2 ? -60000 : 60000) / row[ED_END] + r * 20000 / 99 - 10000;
                }
                break;
            case EFTYPE_COIN_AROUND:
                // There is no upper limit on the counter here, so after the peak the same
                // acceleration carries the coin back.
                if (t >= 0 && e.size() > 6) {
                    e[2] += e[4];
                    e[5] += e[6];
                    e[3] += e[5];
                }
                break;
            default:
                break;
        }
        ++t;
        // A lifetime of 0 ends at once: the test is "reached or passed".
        if (t >= row[ED_END]) effect_.erase(effect_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void EffectManager::DrawEffect(ScreenGraphics& g, const PainterContext& c) const {
    // DrawOne dereferences these three without a test, so nothing is painted until they are set.
    if (c.packs == nullptr || c.sprites == nullptr || c.numbers == nullptr) return;
    for (const auto& e : effect_) {
        if (e[1] < 0) continue;
        DrawOne(g, c, e);
    }
}

void EffectManager::DrawOne(ScreenGraphics& g, const PainterContext& c, const std::vector<int32_t>& e) const {
    PainterHooks& hooks = c.Hooks();
    const ScreenPacks& packs = *c.packs;
    const SpritePainter& sprites = *c.sprites;
    const NumberPainter& numbers = *c.numbers;
    const int32_t id = e[0];
    const int32_t t = e[1];
    const int32_t x = Slot(e, 2);
    const int32_t y = Slot(e, 3);
    // The position is returned by value, so a caller's `v` survives the next conversion even
    // though ef_cpos is overwritten.
    auto view = [&](int32_t vx, int32_t vy) {
        ef_cpos = hooks.ToView(vx, vy);
        return ef_cpos;
    };
    // Margins keep pictures that overlap the edge: with (11, 24, 28), x may lie from -11 to the
    // view width plus 11, and y from 24 to the view height plus 52.
    auto visible = [&](const std::array<int32_t, 2>& v, int32_t dx, int32_t top, int32_t dy) {
        return v[0] >= -dx && v[0] - dx <= hooks.ViewWidth() && v[1] >= top && v[1] - dy <= hooks.ViewHeight() + 24;
    };
    auto seb = [&](tfw::ResourceManager* pack, int32_t set, int32_t image, int32_t frame, int32_t px, int32_t py) {
        sprites.DrawSeb(g, px, py, packs.Seb(pack, set), packs.Image(pack, image), frame);
    };
    // The amount is read from slot 6, so these ids need a record from AddEffectVStop; one from
    // AddEffectAnime would show 0.
    if (id >= 0 && id <= EFID_GETMONEY06) {
        auto v = view(x, y / 100);
        numbers.DrawMoney(g, v[0], v[1] - 36, Slot(e, 6), RESCOM_SEB_NUMBER05, ANCHOR_CENTER);
        return;
    }
    switch (id) {
        case EFID_GETMEDAL_NEW: {
            auto v = view(x, y / 100);
            int32_t value = Slot(e, 6);
            // Widening before the negation keeps the lowest int32_t from overflowing.
            int64_t magnitude = value < 0 ? -int64_t{value} : value;
            // Half the width of medal and number together, which centres the pair: two digits give
            // (16 + 22) / 2 = 19, so the medal starts 19 pixels left of the point and the number
            // ends 19 right of it.
            int32_t cw = (8 * NumberPainter::GetFig(magnitude) + 22) / 2;
            if (tfw::Image* medal = packs.Image(packs.com, RESCOM_IMG_MEDAL)) g.DrawImage(*medal, v[0] - cw, v[1] - 36);
            if (value < 0) {
                numbers.Draw_minusValue(g, v[0] + cw, v[1] - 36, magnitude, RESCOM_SEB_NUMBER12, ANCHOR_RIGHT);
            } else {
                numbers.Draw_plusValue(g, v[0] + cw, v[1] - 36, value, RESCOM_SEB_NUMBER05, ANCHOR_RIGHT);
            }
            break;
        }
        case EFID_GETMEDAL: {
            auto v = view(x, y / 100);
            numbers.DrawMedal(g, v[0], v[1] - 32, Slot(e, 6), RESCOM_SEB_NUMBER11, ANCHOR_CENTER);
            break;
        }
        case EFID_SMOKE00: {
            auto v = view(x, y);
            int32_t frame = 0;
            for (size_t i = 0; i < EFTIME_SMOKE.size(); ++i) {
                if (EFTIME_SMOKE[i] > t) {
                    frame = static_cast<int32_t>(i);
                    break;
                }
            }
            seb(packs.effect, RESEFFECT_SEB_SATSMOKE00, RESEFFECT_IMG_SATSMOKE00, frame, v[0], v[1]);
            break;
        }
        case EFID_COIN:
        case EFID_COIN_AROUND: {
            // AddEffectCoinAround scales x by 100 and AddEffectVStop does not, hence the division
            // for one id only.
            auto v = view(id == EFID_COIN_AROUND ? x / 100 : x, y / 100);
            seb(packs.com, RESCOM_SEB_EFF_COIN, RESCOM_IMG_EFF_COIN, (t % 14) / 2, v[0], v[1]);
            break;
        }
        case EFID_GET_TECH: {
            auto v = view(x, y / 100);
            int32_t value2 = Slot(e, 7);
            // A value2 below 2 shows the icon alone, centred; from 2 up, icon and "plus" number
            // share 34 pixels around the point.
            if (value2 < 2) {
                hooks.DrawIcon(g, v[0] - 8, v[1] - 16, 6, Slot(e, 6));
            } else {
                hooks.DrawIcon(g, v[0] - 17, v[1] - 16, 6, Slot(e, 6));
                numbers.Draw_plusValue(g, v[0] + 17, v[1] - 13, value2, RESCOM_SEB_NUMBER08, ANCHOR_RIGHT);
            }
            break;
        }
        case EFID_GET_GENRE: {
            auto v = view(x, y / 100);
            hooks.DrawIcon(g, v[0] - 8, v[1] - 16, 6, Slot(e, 6));
            break;
        }
        case EFID_GET_STOREPOPULAR: {
            const auto& row = EFFECT_DATA[EFID_GET_STOREPOPULAR];
            // The height is worked out from the counter at each draw, so the record itself does
            // not move. The position is used without the view conversion.
            int32_t rise = static_cast<int32_t>(
                GameUtil::GetParabolaValue(static_cast<float>(row[ED_DIS]), row[ED_TIME], t));
            numbers.Draw_plusValue(g, x, y - rise, Slot(e, 4), RESCOM_SEB_NUMBER05, ANCHOR_RIGHT);
            break;
        }
        case EFID_RECOVER02: {
            auto v = view(x, y);
            // The step is first turned into a picture number: t = 13 is step 3, which shows
            // picture 1. The offset goes by picture, not by step, as there are six steps but four
            // offsets.
            int32_t f = EFF_RECOVER02_SEBF[static_cast<size_t>(StepOf(EFF_RECOVER02_TIME, t))];
            const auto& off = EFF_RECOVER02_POS.at(static_cast<size_t>(f));
            seb(packs.effect, RESEFFECT_SEB_EFF03, RESEFFECT_IMG_EFF03, f, v[0] + off[0], v[1] + off[1]);
            break;
        }
        case EFID_RECOVER01: {
            auto v = view(x, y);
            if (!visible(v, 11, 24, 28)) break;
            int32_t i = StepOf(EFF_RECOVER01_TIME, t);
            const auto& off = EFF_RECOVER01_POS[static_cast<size_t>(i)];
            seb(packs.effect, RESEFFECT_SEB_EFF02, RESEFFECT_IMG_EFF02, i, v[0] + off[0], v[1] + off[1]);
            break;
        }
        case EFID_KIRAKIRA: {
            auto v = view(x, y);
            if (!visible(v, 11, 24, 28)) break;
            seb(packs.effect, RESEFFECT_SEB_EF_KIRAKIRA, RESEFFECT_IMG_EF_KIRAKIRA, std::min(t / 4, 3), v[0], v[1]);
            break;
        }
        case EFID_TM_HIT: {
            int32_t value = Slot(e, 4);
            int32_t set = value == 1 ? RESTM_SEB_EFF_HIT01 : value == 2 ? RESTM_SEB_EFF_HIT02 : RESTM_SEB_EFF_HIT;
            int32_t image = value == 1 ? RESTM_IMG_EFF_HIT01 : value == 2 ? RESTM_IMG_EFF_HIT02 : RESTM_IMG_EFF_HIT;
            seb(packs.tm, set, image, std::min(t / 2, 2), x, y);
            break;
        }
        case EFID_TM_JUMPSMOKE: {
            tfw::Seb* set = packs.Seb(packs.tm, RESTM_SEB_EFF_JUMPSMOKE);
            // Passes 0 to 1, 2 to 3 and from 4 on give frames 0, 1 and 2; a value of 1 selects
            // frames 3 to 5 instead.
            int32_t frame = std::min(t / 2, 2) + (Slot(e, 4) == 1 ? 3 : 0);
            if (set != nullptr && packs.HasFrame(*set, frame)) {
                g.DrawSebFrame(*set, ScreenPacks::Images(packs.tm), frame, x, y, -1);
            }
            break;
        }
        case EFID_GET_HEART: {
            const auto& table = GameMachineTables::COMMON_GAME_HEARTGET_DATA;
            // A table row lasts two passes and the last one is held. The table must not be empty,
            // or the index would be -1 before the cast.
            const auto& row = table[static_cast<size_t>(std::min(t / 2, static_cast<int32_t>(table.size()) - 1))];
            auto v = view(x, y + 39 - row[1]);
            if (!visible(v, 10, 14, 10)) break;
            seb(packs.com, RESCOM_SEB_GP_GETHEART, RESCOM_IMG_GP_GETHEART, row[2], v[0], v[1]);
            break;
        }
        case EFID_TM_DAMAGE:
            numbers.DrawNumImage(g, RESCOM_SEB_NUMBER11, Slot(e, 6), x, y / 100 - 20, 0, ANCHOR_CENTER);
            break;
        default:  // drawn only by other effect lists
            break;
    }
}

}  // namespace game
