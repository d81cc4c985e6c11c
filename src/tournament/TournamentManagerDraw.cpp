// The match window: the arena background, faces, power bars, clock, assist gauge, the state's
// banner and the combo counts behind; the fighters, auras, guard sparks and damage numbers in
// the arena; the hit sparks and jump dust over it. Drawing changes nothing of the match but the
// fighters' drawing parameters, and draws nothing from the random stream.

#include <algorithm>

#include "gamedata/ActChara.h"
#include "gamedata/GameUtil.h"
#include "gamedata/TMData.h"
#include "store/UserData.h"
#include "tournament/MatchPainter.h"
#include "tournament/TournamentManager.h"

namespace game {

namespace {

using P = TournamentPlayer;
constexpr int32_t ANCHOR_LEFT = 1, ANCHOR_CENTER = 2;
// Draw_back's frame, trough and fill offsets (49, 48 and 47) are laid out around this width, so
// they have to change together with it.
constexpr int32_t BAR_W = 46;

/// A value's width on a 46-pixel bar of `full`: never below 0 nor beyond the bar.
int32_t BarWidth(int32_t value, int32_t full) {
    // Turning away a `full` of 0 here also keeps the division below from dividing by zero.
    if (value < 0 || full <= 0) return 0;
    if (value > full) return BAR_W;
    // The product is taken in 64 bits so that it cannot overflow. The result rounds down: 250 of
    // 1,000 gives 11 pixels, and a very small remainder such as 20 of 1,000 gives 0.
    return static_cast<int32_t>(int64_t{BAR_W} * value / full);
}

// Divides by ten until one digit is left: 0 to 9 give 1 and 120 gives 3. A negative value also
// gives 1.
int32_t Digits(int32_t v) {
    int32_t n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

}  // namespace

int32_t TournamentManager::ScreenX(const TournamentPlayer& p) {
    const int32_t x = static_cast<int32_t>(p.pos_.GetX());
    // In scroll mode Draw_back puts background column bgCameraPos[0] at screen x 30. The same
    // shift here keeps a fighter over the same spot of the arena: with the camera at 50, position
    // 80 lands on 60.
    return bgMode_ == BGMODE_SCROLL ? x + 30 - bgCameraPos[0] : x;
}

void TournamentManager::Draw(tfw::ui::Graphics& g, int32_t oy, bool isDebug) {
    if (state_ == STATE_NONE) return;
    GameUtil::DrawingScope drawing;
    MatchPainter& paint = MatchPainter::Current();
    Draw_back(g, oy, isDebug);
    paint.PushClip(g, ARENA_X, oy + 1, ARENA_W, ARENA_H);
    for (auto& p : bp_)
        p->SetDrawParam();
    // Height counts upwards in the fight but y counts downwards on the screen, hence the
    // subtraction.
    auto feet = [&](const P& p) { return oy + GROUND_OY - static_cast<int32_t>(p.pos_.GetY()); };
    // The separate passes set the depth: both auras lie under both fighters, and both fighters'
    // effects lie over them. One joint loop would lay the second fighter's aura across the first.
    // The two aura frames swap every three updates: counts 0 to 2 show frame 0, counts 3 to 5 show
    // frame 1.
    for (const auto& p : bp_) {
        if (!p->IsAura()) continue;
        const bool big = p->Chara().Check(ActChara::FLAG_BIG_AURA);
        paint.DrawSeb(g, MatchPainter::PACK_EFFECT, big ? RESEFFECT_SEB_AURA02 : RESEFFECT_SEB_AURA00,
                      big ? RESEFFECT_IMG_AURA02 : RESEFFECT_IMG_AURA00, (p->updateCnt_ % 6) / 3, ScreenX(*p),
                      feet(*p) + 2);
    }
    for (const auto& p : bp_)
        p->Draw(g, ScreenX(*p), feet(*p), oy + GROUND_OY);
    for (const auto& p : bp_)
        p->Draw_eff(g, ScreenX(*p), feet(*p));
    for (const auto& p : bp_) {
        if (p->hit_[0] != P::HITSTATE_EFF) continue;
        // The hit's counter is capped at 5 here, so the number stops moving at that point and
        // holds its height until Update clears the hit state.
        const float rise = GameUtil::GetParabolaValue(10, 10, std::min(p->hit_[1], 5));
        paint.DrawNumImage(g, DIGITS_DAMAGE, p->hit_[2], ScreenX(*p),
                           oy + 43 - static_cast<int32_t>(p->pos_.GetY()) - static_cast<int32_t>(rise), 0,
                           ANCHOR_CENTER);
    }
    // Matches the PushClip above; what follows is no longer cut off at the arena's edge.
    paint.PopClip(g);
    DrawBanner(g, oy + 34);
    paint.DrawEffect(g);
}

void TournamentManager::DrawBanner(tfw::ui::Graphics& g, int32_t y) const {
    MatchPainter& paint = MatchPainter::Current();
    const int32_t c = stateCnt_;
    if (state_ == STATE_START2) {
        // Each pair of table entries is a span of stateCnt_ that includes its first count and
        // excludes its last. Between the two spans nothing is drawn.
        if (c >= START2_ANIME[0] && c < START2_ANIME[1])
            paint.DrawSeb(g, MatchPainter::PACK_TM, RESTM_SEB_READYFIGHT, RESTM_IMG_READYFIGHT, 0, 120, y);
        else if (c >= START2_ANIME[2] && c < START2_ANIME[3])
            paint.DrawSeb(g, MatchPainter::PACK_TM, RESTM_SEB_READYFIGHT, RESTM_IMG_READYFIGHT, 1, 120, y);
    } else if (state_ == STATE_KO) {
        if (c >= KO_ANIME[0] && c < KO_ANIME[1]) {
            const int32_t t = c - KO_ANIME[0];
            // KO_ANIME_MAIN counts from the banner's first frame, not from the start of the state,
            // so KO_ANIME[0] is taken off first.
            const int32_t frame = t < KO_ANIME_MAIN[0] ? 0 : t < KO_ANIME_MAIN[1] ? 1 : 2;
            paint.DrawSeb(g, MatchPainter::PACK_TM, RESTM_SEB_EFF_KO, RESTM_IMG_EFF_KO, frame, 120, y);
        }
    } else if (state_ == STATE_FINISH) {
        if (c >= FINISH_ANIME[0] && c < FINISH_ANIME[1]) {
            // Judged from fighter 0's side by the power left; equal power shows frame 0, the same
            // as a win.
            const bool lost = Player(0).powerP_[P::POWERP_NOW] < Player(1).powerP_[P::POWERP_NOW];
            paint.DrawSeb(g, MatchPainter::PACK_TM, RESTM_SEB_WINLOSE, RESTM_IMG_WINLOSE, lost ? 1 : 0, 120,
                          y);
        }
    }
}

void TournamentManager::Draw_back(tfw::ui::Graphics& g, int32_t backOY, bool /*isDebug*/) {
    MatchPainter& paint = MatchPainter::Current();

    // The background of the opponent of this stage.
    const TMData& tm = Tournament();
    // With two opponents, entry 1 of the list supplies the background first, and entry 0 takes
    // over once the stored state reaches TMSTATE_CURTAIN_OPEN2.
    const bool firstOfTwo =
        !tm.IsOneMatch() && Store().tm_[UserData::TM_STATE] < UserData::TMSTATE_CURTAIN_OPEN2;
    const size_t opponent = firstOfTwo ? 1 : 0;
    // A list too short for the wanted entry leaves the arena without a background instead of
    // reading past its end.
    if (opponent < tm.ntmChara_.size()) {
        const int32_t img = RESTM_IMG_SCREEN10 + ActChara::GetActChara(tm.ntmChara_[opponent]).backImg_;
        paint.PushClip(g, ARENA_X, backOY + 1, ARENA_W, ARENA_H);
        if (bgMode_ == BGMODE_NORMAL) {
            // The picture is centred on x 120. One taller than the arena loses its top rows, so
            // its ground stays in view; a shorter one is drawn whole.
            const int32_t w = paint.ImageWidth(MatchPainter::PACK_TM, img);
            const int32_t h = paint.ImageHeight(MatchPainter::PACK_TM, img);
            paint.DrawImagePart(g, MatchPainter::PACK_TM, img, (240 - w) / 2, backOY, 0,
                                std::max(0, h - ARENA_H), w, std::min(h, ARENA_H));
        } else {
            paint.DrawImagePart(g, MatchPainter::PACK_TM, img, 30, backOY, bgCameraPos[0], 0, BG_SCREEN_W,
                                ARENA_H);
        }
        paint.PopClip(g);
    }

    // Faces: the hit pose while the hurt face counts down.
    for (int32_t i = 0; i < 2; ++i) {
        const P& p = Player(i);
        // AddDamage starts this counter and UpdatePowerBar runs it down.
        const bool hurt = p.powerP_[P::POWERP_EFFICON_CNT] >= 1;
        const int32_t mode = i == 0 ? (hurt ? ICON_HIT_R : ICON_STAND_R) : (hurt ? ICON_HIT_L : ICON_STAND_L);
        paint.DrawBattleIcon(g, i == 0 ? 32 : 192, backOY + 18, mode, p.charaId_);
    }

    // Power bars: fighter 0's fills from the left, fighter 1's from the right.
    for (int32_t i = 0; i < 2; ++i) {
        const P& p = Player(i);
        // `a` is the bar's right edge: 99 for fighter 0 and 189 for fighter 1.
        const int32_t a = 99 + 90 * i, full = p.GetPowerMax();
        const int32_t wN = BarWidth(p.powerP_[P::POWERP_NOW], full);
        const int32_t wM = BarWidth(p.powerP_[P::POWERP_METER], full);
        if (p.powerP_[P::POWERP_EFFRED_CNT] >= 1)
            paint.SetColor(g, 255, 59, 112);
        else
            paint.SetColor(g, 246, 246, 246);
        paint.DrawRect(g, a - 49, backOY + 6, 49, 6);
        paint.SetColor(g, 39, 53, 74);
        paint.FillRect(g, a - 48, backOY + 7, 48, 5);
        paint.SetColor(g, 245, 255, 89);
        paint.FillRect(g, i == 0 ? a - 47 : a - wN - 1, backOY + 8, wN, 3);
        // The meter trails the real power after a hit, and the strip between the two is the power
        // just lost. With wN 20 and wM 30, fighter 0's strip covers x 72 to 81, right after the
        // yellow, and fighter 1's covers 158 to 167, right before it.
        if (wN < wM) {
            paint.SetColor(g, 255, 59, 112);
            paint.FillRect(g, i == 0 ? a + wN - 47 : a - wM - 1, backOY + 8, wM - wN, 3);
        }
        const int32_t logo = p.Chara().nameLogoIndex_;
        // Fighter 1's logo is set flush with the right edge at 189, so its width has to be known
        // first.
        const int32_t x = i == 0 ? 51 : 189 - paint.SpriteWidth(MatchPainter::PACK_TM, RESTM_SEB_OBJ05, logo);
        paint.DrawSeb(g, MatchPainter::PACK_TM, RESTM_SEB_OBJ05, RESTM_IMG_OBJ05, logo, x, backOY + 13);
    }

    paint.DrawNumImage(g, DIGITS_CLOCK, GetDispCnt(), 120, backOY + 4, 0, ANCHOR_CENTER);

    // Fighter 0's assist gauge.
    const int32_t y = backOY + 21;
    const int32_t gauge = Player(0).assist_[P::ASSISTIDX_GAGE_POWER];
    paint.SetColor(g, 255, 255, 255);
    paint.DrawRect(g, 31, y - 2, 19, 5);
    paint.SetColor(g, 0, 0, 0);
    paint.DrawRect(g, 32, y - 1, 17, 3);
    paint.SetColor(g, 47, 47, 47);
    paint.FillRect(g, 33, y, 16, 2);
    paint.SetColor(g, 51, 255, 255);
    // The clamp keeps the fill inside its 16 pixels whatever the gauge holds; half a gauge gives
    // 8.
    paint.FillRect(g, 33, y, std::clamp(gauge, 0, P::ASSISTGAGE_POWERMAX) * 16 / P::ASSISTGAGE_POWERMAX, 2);

    DrawBanner(g, backOY + 34);

    // Combo counts rise a little with each hit.
    for (int32_t i = 0; i < 2; ++i) {
        const P& p = Player(i);
        const int32_t c = p.assist_[P::ASSISTIDX_COMBO_NUM];
        if (c <= 1) continue;
        const int32_t n = Digits(c);
        // Digits are spaced 8 pixels apart. Fighter 1's number grows to the left so that its label
        // stays at x 179: a count of 12 starts at 163. Fighter 0's number stays at 33 and pushes
        // its label to the right.
        const int32_t x = i == 0 ? 33 : 179 - 8 * n;
        const int32_t baseY = backOY + (i == 0 ? 24 : 22);
        const int32_t rise =
            static_cast<int32_t>(GameUtil::GetParabolaValue(6, 8, p.assist_[P::ASSISTIDX_COMBO_CNT]));
        paint.DrawNumImage(g, DIGITS_COMBO, c, x, baseY - rise + 1, 0, ANCHOR_LEFT);
        paint.DrawImage(g, MatchPainter::PACK_COM, RESCOM_IMG_MINIGAME_COMBO, x + 8 * n, baseY - rise);
    }
}

}  // namespace game
