// A person's own effects: the effect list (value pop-ups, hearts, the enthusiasm gauge, speech
// balloons), how each entry advances and ends, and the balloon request.

#include "gamedata/AppDataTables.h"
#include "gamedata/GameUtil.h"
#include "store/Human.h"
#include "store/HumanScreen.h"

namespace game {

namespace {

HumanScreen neutralScreen;
HumanScreen* boundScreen = nullptr;

constexpr int32_t kHeartIcon = 18, kHeartDigits = 9;

}  // namespace

HumanScreen& HumanScreen::Current() noexcept { return boundScreen != nullptr ? *boundScreen : neutralScreen; }

// Swaps the bound screen and hands back the previous one, so a caller can restore it by binding
// the returned pointer again. Null is a valid argument and a valid result: Current() then falls
// back to neutralScreen. The pointer is only borrowed, so the screen must stay alive while it is
// bound.
HumanScreen* HumanScreen::Bind(HumanScreen* screen) noexcept {
    HumanScreen* before = boundScreen;
    boundScreen = screen;
    return before;
}

// An entry starts with its id and a counter that begins at minus the wait. UpdateEffect raises the
// counter by one each pass and DrawEffect skips negative counts, so a wait of 5 runs from -5 and
// the picture first shows after five updates, at 0. The pair of values lands in slots 4 and 5.
void Human::AddEffectAnime(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2) {
    effect_.push_back({id, -wait, sx, sy, value, value2});
}

// Slot 3 holds the height in hundredths, hence the factor 100 that DrawEffect divides out again.
// Slots 4 and 5 are the speed and acceleration UpdateEffect works with, and the four values follow
// in slots 6 to 9. Changing this order means changing both readers.
void Human::AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value, int32_t value2,
                           int32_t value3, int32_t value4) {
    const HumanScreen& screen = HumanScreen::Current();
    effect_.push_back({id, -wait, sx, sy * 100, screen.EffectV0(id), screen.EffectA(id), value, value2, value3,
                       value4});
}

void Human::AddEffectHeart(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t type) {
    effect_.push_back({id, -wait, sx, sy, 0, type});
}

// Slot 2 is a lifetime here, not an x position: UpdateEffect ends the balloon once its counter
// reaches it. As the counter starts at -wait, the wait comes on top of the display time.
void Human::AddEffectFukidashi(int32_t time, int32_t kind, int32_t index, int32_t wait) {
    effect_.push_back({AppDataTables::EFID_H_FUKIDASHI, -wait, time, kind, index});
}

void Human::AddEffectFukidashiGenre(int32_t time, int32_t genre, int32_t wait) {
    effect_.push_back({AppDataTables::EFID_H_FUKIDASHI_GENRE, -wait, time, genre});
}

void Human::Regist_fukidashiGenre(int32_t genre, int32_t wait) { AddEffectFukidashiGenre(30, genre, wait); }

// Out of line: the pass calls it only for someone showing an effect.
[[gnu::noinline]] void Human::UpdateEffect() {
    if (effect_.empty()) return;  // most people show nothing most passes
    const auto& table = AppDataTables::EFFECT_DATA();
    // The index moves on only when the entry stays. After an erase the next entry has slid into
    // position i, and stepping on would leave it without its update for this pass.
    for (size_t i = 0; i < effect_.size();) {
        std::vector<int32_t>& e = effect_[i];
        const int32_t id = e.at(0);
        const int32_t cnt = ++e.at(1);
        bool ended = false;
        if (id < 0 || id >= static_cast<int32_t>(table.size())) {
            ended = true;  // an id outside the table has no lifetime: drop it
        } else {
            const auto& row = table[static_cast<size_t>(id)];
            switch (row[AppDataTables::ED_TYPE]) {
                case AppDataTables::EFTYPE_H_FUKIDASHI: ended = cnt >= e.at(2); break;
                case AppDataTables::EFTYPE_VSTOP:
                    // Movement runs only from count 0 up to ED_TIME; afterwards the entry stands
                    // still until ED_END. Speed changes before height, so a speed of 300 with an
                    // acceleration of -30 adds 270 on the first step and 240 on the second.
                    if (cnt >= 0 && cnt < row[AppDataTables::ED_TIME] && e.size() >= 6) {
                        e[4] += e[5];
                        e[3] += e[4];
                    }
                    ended = cnt >= row[AppDataTables::ED_END];
                    break;
                case AppDataTables::EFTYPE_HEART:
                    if (cnt < row[AppDataTables::ED_END] - 6 && e.size() >= 5) e[4] = 0;
                    ended = cnt >= row[AppDataTables::ED_END];
                    break;
                default: {
                    // The gauge lives as long as its own animation, whatever the table was told.
                    const int32_t end = id == AppDataTables::EFID_DISP_FIREBAR ? FIREBAR_ANIME.back()
                                                                               : row[AppDataTables::ED_END];
                    ended = cnt >= end;
                    break;
                }
            }
        }
        if (ended) effect_.erase(effect_.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

// The kind must be a valid index into both fuki and CF_TIME. A balloon still in its wait blocks a
// new one too, because the test looks at the id and not at the counter. The random text is drawn
// last, so a refused request uses up no random number.
void Human::ShowFukidashi(int32_t kind, int32_t wait) {
    for (const auto& e : effect_)
        if (!e.empty() && e[0] == AppDataTables::EFID_H_FUKIDASHI) return;  // one balloon at a time
    const auto& texts = fuki[static_cast<size_t>(kind)];
    if (texts.n <= 0) return;
    const int32_t index = GameUtil::Random(texts.n);
    AddEffectFukidashi(CF_TIME[static_cast<size_t>(kind)], kind, index, wait);
}

void Human::ShowHearts(int32_t hearts) {
    AddEffectVStop(AppDataTables::EFID_GETVALUE_ICON_HUMAN, 0, 0, 0, kHeartIcon, 0, hearts, kHeartDigits);
}

void Human::RecoverFire(int32_t recoverFire) {
    HumanScreen::Current().AddEffectAnime(AppDataTables::EFID_RECOVER01, screen_pos_[0], screen_pos_[1]);
    // Read before AddFireParam runs, since the gauge has to grow from the old value. With 90 now,
    // a recovery of 30 and a maximum of 100, for instance, the gauge goes from 90 to 100.
    const int32_t now = GetParam(PARAM_FIRE);
    int32_t to = now + recoverFire;
    if (to > GuestData::PARAM_VALUE_MAX2[PARAM_FIRE]) to = GuestData::PARAM_VALUE_MAX2[PARAM_FIRE];
    if (to < 0) to = 0;
    // The wait lets the recovery picture play out, plus five passes, before the gauge appears.
    AddEffectAnime(AppDataTables::EFID_DISP_FIREBAR, 0, 0, AppDataTables::EFF_RECOVER01_TIME.back() + 5, now,
                   to);
    if (recoverFire > 0) AddFireParam(recoverFire);
}

}  // namespace game
