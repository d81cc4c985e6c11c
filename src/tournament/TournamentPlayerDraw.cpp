// A fighter's sprite for the pass and its drawing: shadow, body, sweat, top layer, the dizzy
// stars or its balloon, and the guard spark.

#include <algorithm>

#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/AttackData.h"
#include "tournament/MatchPainter.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

namespace game {

// Works out the sprite set and frame that Draw later reads, so it must run after the pass has
// settled the act, its counts and the facing.
void TournamentPlayer::SetDrawParam() {
    draw_param = {};
    int32_t anim = animeState_;
    const ActData& d = CurrentAct();
    int32_t set = 0;
    if (d.Check(ActData::FLAG_YARARE)) {
        // A row shared by every character draws from the character's own base set.
        set = ACT_BASESEB.at(static_cast<size_t>(actId_)) + BASEACT_SEB_NUM * charaId_;
    } else if (d.actType_ == ACT_TYPE_MOVE_JAMP && (actCnt_ < 3 || actCnt_ > d.moveAnimeTime_ - 3)) {
        // Take-off and landing show the standing pose.
        set = ActRow(ACT_TATI).seb_;
        // The animation changes along with the set, otherwise a jump frame number would be used on
        // the standing sprites. With a moveAnimeTime_ of 20 this covers counts 0 to 2 and those
        // from 18 on.
        anim = ANIMESEB_TATI;
    } else {
        set = d.seb_;
    }
    // Left-facing sprites sit one set after the right-facing ones. Character 2 in act 12 has 16 +
    // 20 * 2 = 56, and 57 when facing left.
    draw_param[DRAW_BODY_SEB] = direct_ == 3 ? set + 1 : set;
    int32_t count = animeStateCnt_;
    // Holds the count one below the last entry of animeTime_, however long the fighter stays in
    // the act: with a last entry of 12 it stops at 11. The row needs at least one entry.
    if (anim == ANIMESEB_YARARE_AIR || anim == ANIMESEB_YARARE_BLOWN)
        count = std::min(count, d.animeTime_.back() - 1);
    draw_param[DRAW_BODY_F] = GetAnimeIndex(anim, count, charaId_);
}

int32_t TournamentPlayer::GetAnimeIndex(int32_t anime, int32_t frame, int32_t charaId) {
    const ActData* r = ActData::GetActDataFromAnime(charaId, anime);
    // A character without a row for this animation gets frame 0.
    return r != nullptr ? r->GetFrameAt(frame) : 0;
}

void TournamentPlayer::SetDrawParam2(int32_t seb, int32_t animeIndex, int32_t actId) {
    draw_param = {};
    draw_param[DRAW_BODY_SEB] = seb;
    draw_param[DRAW_BODY_F] = animeIndex;
    // Set without ChangeAct, so the counters and the motion stay as they were.
    actId_ = actId;
}

// The order of the calls is the layering: shadow, body, sweat, then the set's layer 1 over the
// sweat, and the stars or balloon last.
void TournamentPlayer::Draw(tfw::ui::Graphics& g, int32_t dx, int32_t dy, int32_t groundPy) const {
    MatchPainter& paint = MatchPainter::Current();
    const ActChara& ch = Chara();
    using M = TournamentManager;
    // One pixel above the ground still counts as standing. Each shadow size has a ground frame and
    // an air frame, so size 1 in the air is frame 3.
    const int32_t air = dy < groundPy - 1 ? 1 : 0;
    paint.DrawSebFrame(g, MatchPainter::PACK_TM, M::RESTM_SEB_TM_SHADOW, 2 * ch.shadowSize_ + air, dx,
                       groundPy, -1);
    const int32_t set = draw_param[DRAW_BODY_SEB], frame = draw_param[DRAW_BODY_F];
    paint.DrawSebFrame(g, MatchPainter::PACK_TOVRA, set, frame, dx, dy, -1);

    const int32_t full = GetPowerMax();
    // Sweat shows below 15 percent of full power, rounded down: of 650 that is 97, so it starts at
    // 96.
    if (powerP_[POWERP_NOW] < static_cast<int32_t>(int64_t{full} * 15 / 100)) {
        // An 18-pass cycle: three frames of three passes each, then nine passes without sweat.
        const int32_t a = updateCnt_ % 18;
        if (a <= 8) {
            // Facing is 1 for right and 3 for left, so this gives 0 or 1. It picks the offsets and
            // frames 0 to 2 or 3 to 5, and moves the sweat to the side behind the fighter.
            const int32_t s = direct_ / 2;
            const auto& off = EF_SWEAT_OFF[static_cast<size_t>(s)][static_cast<size_t>(a / 3)];
            paint.DrawSebFrame(g, MatchPainter::PACK_TM, M::RESTM_SEB_STAMINASWEAT, a / 3 + 3 * s,
                               dx + off[0] - ch.sweat_width_ / 2 + ch.sweat_width_ * s,
                               dy + off[1] - ch.sweat_height_, -1);
        }
    }
    if (paint.LayerCount(MatchPainter::PACK_TOVRA, set) > 1)
        paint.DrawSebFrame(g, MatchPainter::PACK_TOVRA, set, frame, dx, dy, 1);

    if (IsAssistStateGage0()) {
        const int32_t cnt = assist_[ASSISTIDX_GAGE_STATECNT];
        // The stars turn through three frames in 12 passes, or in 6 once four taps have been
        // counted during the lock.
        const int32_t stars = IsAssistGage0SpeedUp() ? (cnt % 6) / 2 : (cnt % 12) / 4;
        paint.DrawSeb(g, MatchPainter::PACK_TM, M::RESTM_SEB_EFF_PIYOPIYO, M::RESTM_IMG_EFF_PIYOPIYO, stars,
                      dx, dy - ch.height_ - 2);
    } else if (const int32_t b = assist_[ASSISTIDX_FUKIDASHIID];
               b >= 0 && static_cast<size_t>(b) < ch.assistFukidashi_.size()) {
        paint.DrawFukidashi(g, ch.assistFukidashi_[static_cast<size_t>(b)], dx, dy - ch.height_ - 24);
    }

    if (M::DEBUG_DISP_COLLISON == 1) {
        const auto& body = M::BodyBox(charaId_);
        paint.SetColor(g, 0, 255, 0);
        paint.DrawRect(g, dx + body[0], dy - body[1], body[2], body[3]);
        const ActData& act = CurrentAct();
        if (act.attackJudge_ != ACTATTACK_NONE) {
            const auto& r = AttackOf(act).atk_range_;
            // Mirrors the attack box around the feet: an offset of 10 and a width of 30 cover 10
            // to 40 facing right and -40 to -10 facing left.
            const int32_t ox = direct_ == 3 ? -(r[0] + r[2]) : r[0];
            paint.SetColor(g, 255, 0, 0);
            paint.DrawRect(g, dx + ox, dy - r[1], r[2], r[3]);
        }
    }
}

void TournamentPlayer::Draw_eff(tfw::ui::Graphics& g, int32_t dx, int32_t dy) const {
    if (assist_[ASSISTIDX_GUARD_STATE] != ASSISTGUARD_STATE_GUARD) return;
    const int32_t c = assist_[ASSISTIDX_GUARD_STATECNT];
    // The spark lasts for counts 0 to 5, two passes a frame, although the guard state itself may
    // last longer.
    if (c > 5) return;
    const ActChara& ch = Chara();
    const bool left = direct_ == 3;
    const int32_t frame = std::min(c / 2, 2) + (left ? 3 : 0);
    const bool special = assist_[ASSISTIDX_GUARD_ACTID] == ACT_ATTACK_SPCIAL;
    // The spark stands in front of the fighter, scaled to its size. For a width of 40 it is 12
    // pixels ahead, or 9 when the blocked act was the special.
    const int32_t ox = ch.width_ * (special ? 23 : 30) / 100;
    const int32_t oy = ch.height_ * (special ? 57 : 60) / 100;
    MatchPainter::Current().DrawSebFrame(
        g, MatchPainter::PACK_TM,
        special ? TournamentManager::RESTM_SEB_TM_GUARD01 : TournamentManager::RESTM_SEB_TM_GUARD00, frame,
        left ? dx - ox : dx + ox, dy - oy, -1);
}

}  // namespace game
