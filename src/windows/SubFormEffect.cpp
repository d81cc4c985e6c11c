// The window's own short-lived effects: numbers that rise and stop, animations, items flying along
// an arc. The frame steps them before the type's step and draws them after the type's drawing at
// the window's origin; each ends by itself, and the window's end empties the list.
#include <cstdlib>

#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/ItemData.h"
#include "screen/EffectManager.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "windows/SubForm.h"

namespace game {

namespace {

// Record slots of the adders.
constexpr size_t ID = 0, CNT = 1;
// Y, speed and acceleration are in hundredths of a pixel: AddEffectVStop stores sy * 100 and
// DrawEffect divides by 100. In the other two kinds of record slot 3 is already in pixels. A
// record has 10, 5 or 12 entries depending on its adder, so the slots of one kind do not fit
// another.
constexpr size_t VS_X = 2, VS_Y = 3, VS_SPEED = 4, VS_ACCEL = 5, VS_VALUE = 6, VS_VALUE2 = 7, VS_VALUE3 = 8,
                 VS_VALUE4 = 9;
constexpr size_t AN_X = 2, AN_Y = 3;
constexpr size_t PB_SX = 2, PB_SY = 3, PB_GX = 4, PB_GY = 5, PB_DIS = 6, PB_TIME = 7, PB_VALUE1 = 8,
                 PB_CX = 10, PB_CY = 11;
constexpr int32_t MOTION_RISE = 1, MOTION_ARC = 11;

/// The start speeds and accelerations of the rising effects, derived once from the shared table.
const EffectManager& Speeds() {
    static const EffectManager speeds = [] {
        EffectManager m;
        m.SetEffectData();
        return m;
    }();
    return speeds;
}

// A negative id turns into a huge index, so .at() throws for it just as for one past the table.
const std::array<int32_t, 4>& Row(int32_t id) {
    return AppDataTables::EFFECT_DATA().at(static_cast<size_t>(id));
}

// Counts decimal digits without the sign: 0 gives 1 and -345 gives 3. Widening to 64 bits first
// lets even the most negative value be turned positive.
int32_t Digits(int32_t v) {
    int64_t n = std::llabs(static_cast<int64_t>(v));
    int32_t d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

}  // namespace

void SubForm::AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2,
                             int32_t value3, int32_t value4) {
    effect_.push_back({id, -wait, sx, sy * 100, Speeds().GetEffectV0(id), Speeds().GetEffectA(id), value,
                       value2, value3, value4});
}

// The record has just 5 entries, so id must not name a rising row: UpdateEffect would take value
// for the speed and throw at slot 5. The wait is kept as a negative count; a wait of 10 starts at
// -10, and DrawEffect skips the record until it reaches 0.
void SubForm::AddEffectAnime(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value) {
    effect_.push_back({id, -wait, sx, sy, value});
}

void SubForm::AddEffectMoveParabolla(int32_t effId, int32_t sx, int32_t sy, int32_t goalX, int32_t goalY,
                                     int32_t dis, int32_t time, int32_t wait, int32_t value1,
                                     int32_t value2) {
    effect_.push_back({effId, -wait, sx, sy, goalX, goalY, dis, time, value1, value2, 0, 0});
}

void SubForm::UpdateEffect() {
    for (size_t i = 0; i < effect_.size();) {
        std::vector<int32_t>& e = effect_[i];
        const std::array<int32_t, 4>& row = Row(e[ID]);
        const int32_t c = e[CNT];
        bool done = false;
        if (row[ED_TYPE] == MOTION_ARC) {
            const int32_t time = e.at(PB_TIME);
            if (c < 0) {
                e.at(PB_CX) = e.at(PB_SX);
                e.at(PB_CY) = e.at(PB_SY);
            } else if (c >= time || time <= 0) {
                // Also catches a time of 0 or less, which would otherwise divide by zero below.
                e.at(PB_CX) = e.at(PB_GX);
                e.at(PB_CY) = e.at(PB_GY);
            } else {
                // The 64-bit start values keep the products from overflowing. From x 20 to 120
                // with time 10, count 5 gives 20 + 100 * 5 / 10 = 70. The parabola value is
                // subtracted because y grows downwards.
                const int64_t sx = e.at(PB_SX), sy = e.at(PB_SY);
                e.at(PB_CX) = static_cast<int32_t>(sx + (e.at(PB_GX) - sx) * c / time);
                e.at(PB_CY) = static_cast<int32_t>(sy + (e.at(PB_GY) - sy) * c / time) -
                              static_cast<int32_t>(
                                  GameUtil::GetParabolaValue(static_cast<float>(e.at(PB_DIS)), time, c));
            }
            e[CNT] = c + 1;
            // Tests the count from before the increment, so the record goes in the same step that
            // puts it on its goal; with time 10 the last position drawn is that of count 9.
            done = c >= time;
        } else {
            if (row[ED_TYPE] == MOTION_RISE && c >= 0 && c < row[ED_TIME]) {
                // The speed changes before the move: y 10000, speed 300 and acceleration -20 give
                // speed 280 and y 9720, drawn at 97. From ED_TIME on the number stands still until
                // ED_END removes it.
                e.at(VS_SPEED) += e.at(VS_ACCEL);
                e.at(VS_Y) -= e.at(VS_SPEED);
            }
            e[CNT] = c + 1;
            done = e[CNT] >= row[ED_END];
        }
        if (done) {
            // The next record moves into place i, so i stays. The others keep their order, and
            // with it which one is drawn on top.
            effect_.erase(effect_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void SubForm::DrawEffect(ScreenGraphics& g) {
    if (effect_.empty()) return;
    ScreenPainters& p = Painters();
    const NumberPainter& numbers = p.numbers_;
    for (const std::vector<int32_t>& e : effect_) {
        if (e[CNT] < 0) continue;
        switch (e[ID]) {
            case EFID_GETVALUE_ICON: {
                const int32_t x = e.at(VS_X), y = e.at(VS_Y) / 100;
                if (e.at(VS_VALUE) == ICON_STOREPOPULAR) {
                    Draw_icon(g, x - 16, y - 19, e.at(VS_VALUE), e.at(VS_VALUE2));
                    numbers.Draw_plusValue(g, x, y - 7, e.at(VS_VALUE3), e.at(VS_VALUE4), 2);
                } else {
                    // Icon and number are placed evenly about x: three digits give (24 + 28) / 2 =
                    // 26, hence x - 26 and x + 26.
                    const int32_t half = (Digits(e.at(VS_VALUE3)) * 8 + 28) / 2;
                    Draw_icon(g, x - half, y - 16, e.at(VS_VALUE), e.at(VS_VALUE2));
                    numbers.Draw_plusValue(g, x + half, y - 13, e.at(VS_VALUE3), e.at(VS_VALUE4), 4);
                }
                break;
            }
            case EFID_GETVALUE_ICON_DEVEL: {
                const int32_t x = e.at(VS_X), y = e.at(VS_Y) / 100;
                const int32_t v = e.at(VS_VALUE3);
                const int32_t half = (Digits(v) * 8 + 28) / 2;
                Draw_icon(g, x - half, y - 16, e.at(VS_VALUE), e.at(VS_VALUE2));
                if (v < 0) {
                    // The minus painter is given the magnitude, and widening before the sign flips
                    // keeps the lowest 32-bit value from overflowing. Zero goes to the plus
                    // painter.
                    numbers.Draw_minusValue(g, x + half, y - 13, -static_cast<int64_t>(v),
                                            RESCOM_SEB_NUMBER12, 4);
                } else {
                    numbers.Draw_plusValue(g, x + half, y - 13, v, RESCOM_SEB_NUMBER08, 4);
                }
                break;
            }
            case EFID_SUBW_PARABOLLA_MOVE: {
                const RowList<ItemData>* items = GameTables::Current().itemData_;
                tfw::ui::Graphics* native = g.Native();
                const int32_t item = e.at(PB_VALUE1);
                // Without a native interface or an item row nothing is drawn, but the flight still
                // runs out its time in UpdateEffect.
                if (native != nullptr && detail::HasRow(items, item))
                    (*items)[static_cast<size_t>(item)]->Draw_icon(*native, e.at(PB_CX), e.at(PB_CY), 0);
                break;
            }
            case EFID_SUBW_DEVELSAT:
                p.sprites_.DrawSeb(g, e.at(AN_X), e.at(AN_Y), p.packs_.Seb(p.packs_.effect, 4),
                                   p.packs_.Image(p.packs_.effect, 9),
                                   EffectManager::GetEffectFrame(EFID_SUBW_DEVELSAT, e[CNT]));
                break;
            case EFID_SUBW_GETSCORE:
                numbers.Draw_scoreValue(g, e.at(VS_X), e.at(VS_Y) / 100 - 13, e.at(VS_VALUE), e.at(VS_VALUE2),
                                        2);
                break;
            case EFID_KIRAN:
            case EFID_KIRAN_9: {
                // Three frames in a loop, 4 counts each for EFID_KIRAN and 3 each for
                // EFID_KIRAN_9: count 17 gives 5 / 4 = 1 for the first and 8 / 3 = 2 for the
                // second.
                const int32_t frame = e[ID] == EFID_KIRAN ? (e[CNT] % 12) / 4 : (e[CNT] % 9) / 3;
                p.sprites_.DrawSeb(g, e.at(AN_X), e.at(AN_Y), p.packs_.Seb(p.packs_.effect, 3),
                                   p.packs_.Image(p.packs_.effect, 6), frame);
                break;
            }
            default:
                break;
        }
    }
}

void SubForm::RemoveeEffect() {
    while (!effect_.empty())
        effect_.pop_back();
}

}  // namespace game
