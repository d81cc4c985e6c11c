// Drawing a person, first stage: the sprite parameters of its pose and the entries it puts
// into the map's depth-sorted object list (aura, shadow, body, held object, chair cover).

#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/MapchipData.h"
#include "store/Human.h"
#include "store/HumanScreen.h"
#include "store/UserDataTables.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"

namespace game {

namespace {

// Depth-list entry types.
constexpr int32_t kTypeHuman = 0, kTypeImage = 7, kTypeAura = 11, kTypeShadow = 14;

// Class-wide sprite scratch, copied into draw_param at the end of SetDrawParam.
int32_t body_ox, body_oy, body_seb, body_img, body_f, face_ox, face_oy, face_seb, face_img, face_f;

}  // namespace

// Each HUMAN_ANIME row holds running end times, its last entry being the length of the whole
// cycle, and the result is the first entry whose end lies beyond the wrapped frame. With ends 10,
// 20, 30, frame 25 gives index 2 and frame 30 wraps to index 0. An unknown pose, an empty row or a
// zero-length cycle gives 0.
int32_t Human::GetAnimeIndex(int32_t anime, int32_t frame) {
    if (anime < 0 || anime >= SEB_H_NUM) return 0;
    const auto& t = HUMAN_ANIME[static_cast<size_t>(anime)];
    if (t.size() <= 0 || t.back() <= 0) return 0;
    // The second modulo brings a negative frame back into the cycle: with length 30, -1 becomes
    // 29.
    const int32_t f = ((frame % t.back()) + t.back()) % t.back();
    for (int32_t i = 0; i < t.size(); ++i)
        if (f < t[i]) return i;
    return t.size() - 1;
}

int32_t Human::SetDrawParam() {
    int32_t p = seb_;
    if (charaType_ == CHARATYPE_CLERK) {
        if (p == SEB_H_WALK) p = SEB_H_CLERK_WALK;
        else if (p == SEB_H_CHEER) p = SEB_H_CLERK_CHEER;
    }
    // Timing follows seb_, not the clerk variant in p. Without FLG_ANIME the count is held at 0,
    // so the pose stands still.
    const int32_t c = GetAnimeIndex(seb_, (flag_ & FLG_ANIME) != 0 ? sebCnt_ : 0);
    int32_t bodyImg = bodyImg_, faceImg = -1, faceIndex = 0;
    // Passers find their body through their own guest-data id. A missing table or an id out of
    // range leaves bodyImg_ in use.
    if (charaType_ == CHARATYPE_PASSER) {
        auto* rows = GameTables::Current().guestData_;
        if (rows != nullptr && passerGuestDataId_ >= 0 && passerGuestDataId_ < static_cast<int32_t>(rows->size())) {
            bodyImg = (*rows)[static_cast<size_t>(passerGuestDataId_)]->bodyImg_;
        }
    } else if (const GuestData* row = GetCharaData()) {
        bodyImg = row->bodyImg_;
        if (charaType_ == CHARATYPE_CLERK) {
            // The uniform shifts the body image by a table offset; an index outside the table
            // keeps the plain body.
            const int32_t u = row->uniform_;
            if (u >= 0 && u < static_cast<int32_t>(UserDataTables::UNIFORM_IMGOFF.size()))
                bodyImg += UserDataTables::UNIFORM_IMGOFF[static_cast<size_t>(u)];
            faceImg = row->faceImg_;
            faceIndex = row->faceIndex_;
        }
    }
    return SetDrawParam(faceImg, faceIndex, bodyImg, p, c, 0);
}

int32_t Human::SetDrawParam(int32_t faceImg, int32_t faceIndex, int32_t bodyImg, int32_t seb, int32_t animeIndex,
                            int32_t /*updateCnt*/) {
    // The pose must be brought into range before it indexes any of the tables below.
    if (seb < 0 || seb >= SEB_H_NUM) seb = SEB_H_WALK;
    const size_t s = static_cast<size_t>(seb);
    const auto& frames = HUMAN_ANIME_SEB_F[s];
    if (animeIndex < 0 || animeIndex >= frames.size()) animeIndex = 0;
    const int32_t d = direct_ & 3;
    body_ox = body_off[s][0];
    body_oy = body_off[s][1];
    body_img = bodyImg;
    body_f = frames[animeIndex];
    face_ox = face_oy = face_seb = 0;
    face_img = faceImg;
    face_f = d;
    // Walking uses one sprite set for all directions, changed only by carrying something. The sad
    // pose has two, directions 0-1 and 2-3, and the remaining poses have one per direction.
    if (seb == SEB_H_WALK) body_seb = haveObj_ != 0 ? SEB_H_HAVEWALK : SEB_H_WALK;
    else if (seb == SEB_H_SAD) body_seb = HUMAN_ANIME_SEB2[s] + (d >= 2 ? 1 : 0);
    else body_seb = HUMAN_ANIME_SEB2[s] + d;
    if (seb == SEB_H_SIT || seb == SEB_H_TATI || seb == SEB_H_CLERK_SIT) {
        // For these poses the hand motion replaces the frame taken from animeIndex; no motion, or
        // an unknown one, rests on frame 0.
        if (handMotion_ <= 0 || handMotion_ >= static_cast<int32_t>(GP_HANDMOTION_FRAME.size())) {
            body_f = 0;
        } else {
            const int32_t l = GP_HANDMOTION_FRAME[static_cast<size_t>(handMotion_)];
            // k flips between 0 and 1 every l counts. With l = 8, counts 0-7 give 0, 8-15 give 1,
            // and 16 starts again at 0. The table entry must not be zero, as it is a divisor.
            const int32_t k = ((handMotionCnt_ % (2 * l)) + 2 * l) % (2 * l) / l;
            if (seb == SEB_H_TATI) body_f = k + 1;
            else body_f = handMotion_ == GP_HANDMOTION_SLOW ? 2 * k : k + 1;
        }
    }
    if (charaType_ == CHARATYPE_CLERK) {
        const auto& bo = body_off[s];
        Off add{0, 0};
        // An index beyond the table row leaves add at zero, so the face then sits at the plain
        // body offset.
        const auto pick = [&](const auto& table, int32_t i) {
            if (i >= 0 && i < static_cast<int32_t>(table[static_cast<size_t>(d)].size())) add = table[static_cast<size_t>(d)][static_cast<size_t>(i)];
        };
        if (seb == SEB_H_CLERK_WALK) pick(face_off_walk, animeIndex);
        else if (seb == SEB_H_CLERK_WORK) pick(face_off_work, animeIndex);
        else if (seb == SEB_H_CLERK_CHEER) pick(face_off_cheer, animeIndex);
        else if (seb == SEB_H_CLERK_SIT) pick(face_off_sit, body_f);
        // This range test relies on the clerk poses being numbered consecutively from CLERK_WALK
        // to CLERK_SIT.
        if (seb >= SEB_H_CLERK_WALK && seb <= SEB_H_CLERK_SIT) {
            face_ox = bo[0] + add[0];
            face_oy = bo[1] + add[1];
        }
        face_seb = faceIndex + (gender_ != 0 ? 32 : 17);
        // Cheering uses a second group of four face frames: direction 2 gives frame 6.
        face_f = d + (seb == SEB_H_CLERK_CHEER ? 4 : 0);
    }
    // The order here must agree with the DRAW_ indices through which Draw reads the values back.
    draw_param = {body_ox, body_oy, body_seb, body_img, body_f, face_ox, face_oy, face_seb, face_img, face_f};
    return 0;
}

void Human::Draw(int32_t index) {
    if ((flag_ & FLG_NOTDISP) != 0) return;
    HumanScreen& screen = HumanScreen::Current();
    Camera::ConvertGlobalToCamera(pos_, camera_pos);
    const int32_t hx = camera_pos[0], hy = camera_pos[1];
    const auto view = screen.GameViewSize();
    // Culling leaves a margin around the view: at a width of 320, hx from -7 to 327 is still
    // drawn.
    if (hx < -7 || hx > view[0] + 7 || hy < 24 || hy > view[1] + 44) return;
    // Height is dropped so that the shadow stays on the ground. The sort depth comes from this
    // point too, so raising the person does not change their place in the list.
    const Vector3D shadow(pos_.GetX(), 0, pos_.GetZ());  // the pass keeps shadowPos_ the same
    std::array<int32_t, 2> shadowCam{}, shadowStatic{};
    Camera::ConvertGlobalToCamera(shadow, shadowCam);
    Camera::ConvertGlobalToCamera_staticRender(shadow, shadowStatic);
    const int32_t depth = shadowStatic[1];

    // Stays true unless the cell's tile or its road tile is flagged as in-store, so a missing map
    // or cell also counts as dark.
    bool dark = true;
    const MapTileRow* row = nullptr;
    if (const Map* map = GetMap()) {
        if (const Mapchip* cell = map->GetMapchip(address_[0], address_[1])) {
            row = cell->GetMapchipData();
            const MapTileRow* road = cell->GetRoadMapchipData();
            dark = !((row != nullptr && row->HasFlag(MapTileRow::FLAG_INSTORE)) ||
                     (road != nullptr && road->HasFlag(MapTileRow::FLAG_INSTORE)));
        }
    }
    // Must run before draw_param is read below, since it fills in this person's values.
    SetDrawParam();
    const int32_t bx = draw_param[DRAW_BODY_OX], by = draw_param[DRAW_BODY_OY];
    // The last factor alternates the aura between frames 0 and 1 every three state counts. The
    // offsets added to depth fix the order within one person: aura 98, chair cover 99, shadow 100,
    // body 101.
    if (charaType_ == CHARATYPE_GUEST && IsAura())
        screen.InsertGameObject({kTypeAura, index, depth + 98, 10, 5, (stateCnt_ % 6) / 3, hx + bx, hy + by + 2, dark, 0});
    screen.InsertGameObject({kTypeShadow, index, depth + 100, 0, 0, 0, shadowCam[0] + bx, shadowCam[1] + by, dark, 0});
    screen.InsertGameObject({kTypeHuman, index, depth + 101, 0, 0, 0, hx + bx, hy + by, dark, 0});
    const int32_t d = direct_ & 3;
    const int32_t bf = draw_param[DRAW_BODY_F] & 3;
    if (seb_ == SEB_H_WALK && pos_.GetY() == 0 && (haveObj_ == HAVEOBJ_MEDAL || haveObj_ == HAVEOBJ_PRIZE)) {
        const bool medal = haveObj_ == HAVEOBJ_MEDAL;
        const Off o = medal ? HAVEOBJ_POS_MEDAL[static_cast<size_t>(d)][static_cast<size_t>(bf)]
                            : HAVEOBJ_POS_PRIZE[static_cast<size_t>(d)][static_cast<size_t>(bf)];
        // A medal sorts before the body (101) in directions 0 and 3 and after it in 1 and 2; a
        // prize always sorts after it.
        const int32_t z = medal && (d == 0 || d == 3) ? depth + 100 : depth + 102;
        screen.InsertGameObject({kTypeImage, 0, z, medal ? 225 : 226, medal ? 54 : 55, d <= 1 ? 1 : 0,
                                 hx + bx + o[0], hy + by + o[1], dark, 0});
    }
    // The chair cover needs the cell's own tile, not the road tile, to carry the chair flag. It is
    // nudged one pixel right for direction 2 and left for direction 1.
    if ((seb_ == SEB_H_SIT || seb_ == SEB_H_SIT_CHEER || seb_ == SEB_H_SIT_HANDM) && (d == 1 || d == 2) &&
        row != nullptr && row->HasFlag(MapchipData::FLAG_SET_CHAIR))
        screen.InsertGameObject({kTypeImage, 0, depth + 99, 390, 99, 0, hx + bx + (d == 2 ? 1 : -1), hy + by + 3, false, 0});
}

}  // namespace game
