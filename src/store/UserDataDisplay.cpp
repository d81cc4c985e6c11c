// The display player (one off-map person every painter of people outside the map loads and
// draws), the developer walk mode, and the store's two hooks of the map's moving layer.

#include <memory>

#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "store/UserDataDisplay.h"

namespace game {

namespace {

constexpr int32_t GOBJTYPE_PLAYER_USERMODE = 1;
/// The diagonal step of the walk mode: 12 / sqrt(2) as a 32-bit float.
constexpr float kDiagonal = 8.486563f;

// Null when the bound world is not a HumanWorld, so callers must check before they walk the
// people.
HumanWorld* PeopleOf(UserData& udat) { return dynamic_cast<HumanWorld*>(&udat.World()); }

// Owns the display person for the whole process; dispHuman_ is only a plain pointer to it.
std::unique_ptr<Human>& MadeDispHuman() {
    static std::unique_ptr<Human> made;
    return made;
}

}  // namespace

void UserData::MakeDispHuman() {
    auto h = std::make_unique<Human>();
    h->Init(Human::CHARATYPE_GUEST, 0, 0);
    // Set after Init so that -1 stands whatever Init assigns.
    h->uid_ = -1;
    // Taken before the move, which empties h but leaves the person at the same address.
    dispHuman_ = h.get();
    MadeDispHuman() = std::move(h);
}

// Creates the person on first use, so the load, draw and walk methods can be called in any order.
Human& UserData::DispHuman() {
    if (dispHuman_ == nullptr) MakeDispHuman();
    return *dispHuman_;
}

// Loads the shared person from a guest row. The values stay until the next load, so a caller must
// draw before someone else loads another look.
void UserData::SetDispPlayerData(int32_t seb, const GuestData& r, int32_t animeIndex, int32_t direct,
                                 int32_t updateCnt) {
    Human& h = DispHuman();
    const bool clerk = r.charaType_ == 1;
    // Only cheering and walking have a clerk variant here; any other sprite set passes through
    // unchanged.
    if (seb == Human::SEB_H_CHEER) seb = clerk ? Human::SEB_H_CLERK_CHEER : Human::SEB_H_CHEER;
    else if (seb == Human::SEB_H_WALK) seb = clerk ? Human::SEB_H_CLERK_WALK : Human::SEB_H_WALK;
    h.charaType_ = r.charaType_;
    h.seb_ = seb;
    h.faceImg_ = r.faceImg_;
    h.faceIndex_ = r.faceIndex_;
    h.bodyImg_ = r.bodyImg_;
    // Clerks wear their uniform as an offset on the body image. A uniform outside the table,
    // negative ones included, makes at() throw.
    if (clerk) h.bodyImg_ += UNIFORM_IMGOFF.at(static_cast<size_t>(r.uniform_));
    h.animeIndex_ = animeIndex;
    h.direct_ = direct;
    h.sebCnt_ = updateCnt;
    h.gender_ = r.gender_;
}

// Loads from bare image numbers, with the body number deciding the rest: 120 gives gender 1 and
// the plain walk, 150 gives gender 1 and the clerk walk. The face index and character type are not
// set and keep their earlier values.
void UserData::SetDispPlayerData(int32_t seb, int32_t faceImg, int32_t bodyImg, int32_t animeIndex, int32_t direct,
                                 int32_t updateCnt) {
    Human& h = DispHuman();
    h.seb_ = seb == Human::SEB_H_WALK && bodyImg >= 150 ? Human::SEB_H_CLERK_WALK : seb;
    h.faceImg_ = faceImg;
    h.bodyImg_ = bodyImg;
    h.animeIndex_ = animeIndex;
    h.direct_ = direct;
    h.sebCnt_ = updateCnt;
    h.gender_ = bodyImg > 99 ? 1 : 0;
}

void UserData::DrawDispPlayer(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t /*weaponId*/,
                              int32_t /*animeIndex*/) {
    Human& h = DispHuman();
    h.SetDrawParam(h.faceImg_, h.faceIndex_, h.bodyImg_, h.seb_, h.animeIndex_, h.sebCnt_);
    StoreDrawHost::Current().DrawHuman(g, h, x, y, true);
    // Cleared after drawing because the load from bare image numbers does not set the type, and a
    // clerk drawn earlier would otherwise leave his behind.
    h.charaType_ = 0;
}

// Paints nothing itself but queues an entry for the depth-sorted layer, with a depth one below its
// y on screen. Unlike DrawDispPlayer, it leaves the character type as it is.
void UserData::DrawDispPlayerZSort(tfw::ui::Graphics& /*g*/, int32_t x, int32_t y) {
    Human& h = DispHuman();
    h.SetDrawParam(h.faceImg_, h.faceIndex_, h.bodyImg_, h.seb_, h.animeIndex_, h.sebCnt_);
    StoreDrawHost::Current().InsertGameObject(GOBJTYPE_PLAYER_USERMODE, 0, y + 1, 0, 0, 0, x, y, false, 0);
}

// Moves the person to the map point under the camera; the height in pos_ is left alone.
void UserData::Set_userPlayerMode() {
    const std::array<float, 2> at = StoreDrawHost::Current().MapPosUnderCamera();
    Human& h = DispHuman();
    h.pos_.SetX(at[0]);
    h.pos_.SetZ(at[1]);
}

void UserData::Update_userPlayerMode() {
    const StoreDrawHost& host = StoreDrawHost::Current();
    const bool up = host.KeyHeld(StoreDrawHost::KEY_UP), down = host.KeyHeld(StoreDrawHost::KEY_DOWN);
    const bool left = host.KeyHeld(StoreDrawHost::KEY_LEFT), right = host.KeyHeld(StoreDrawHost::KEY_RIGHT);
    float vx = 0, vz = 0;
    // Diagonals are tested first, as a single-key branch would otherwise swallow them. Each uses
    // the shorter step on both axes, so the distance per call stays about 12. With opposite keys
    // held, up wins over down and left over right.
    if (up && left) {
        vx = -kDiagonal, vz = kDiagonal;
    } else if (up && right) {
        vx = kDiagonal, vz = kDiagonal;
    } else if (down && left) {
        vx = -kDiagonal, vz = -kDiagonal;
    } else if (down && right) {
        vx = kDiagonal, vz = -kDiagonal;
    } else if (up) {
        vz = 12;
    } else if (down) {
        vz = -12;
    } else if (left) {
        vx = -12;
    } else if (right) {
        vx = 12;
    }
    Human& h = DispHuman();
    h.v_ = Human::Vector3D(vx, 0, vz);
    h.pos_.Add(h.v_);
    int32_t direct = h.direct_;
    // There are four facings, and the vertical key decides on a diagonal: up with left moves
    // diagonally but faces 0. With no key held the person stops and keeps the last facing.
    if (up) direct = 0;
    else if (down) direct = 2;
    else if (left) direct = 3;
    else if (right) direct = 1;
    // The turn counter restarts only on a real change of facing, not on each call while a key is
    // held.
    if (direct != h.direct_) {
        h.direct_ = direct;
        h.directCnt_ = 0;
    }
}

void UserData::Draw_userPlayerMode(tfw::ui::Graphics& g, int32_t frame) {
    const int32_t a = Human::SEB_H_WALK_ASPEED;
    Human& h = DispHuman();
    // Passes the person's own look back in and changes only the animation. Each of the four
    // pictures lasts a frames: frame 5 * a gives (5 * a % (4 * a)) / a = 1. The frame must not be
    // negative, or the index would be too.
    SetDispPlayerData(Human::SEB_H_WALK, h.faceImg_, h.bodyImg_, (frame % (4 * a)) / a, h.direct_, frame);
    DrawDispPlayerZSort(g, 120, 120);
}

void UserData::Draw(tfw::ui::Graphics& /*g*/) {
    HumanWorld* people = PeopleOf(*this);
    if (people == nullptr) return;
    for (int32_t i = 0; i < people->HumanListCount(); ++i) people->HumanAt(i).Draw(i);
}

void UserData::Draw_afterZSort(tfw::ui::Graphics& g) {
    for (int32_t i = 0; i < GameMachine::Count(); ++i) GameMachine::At(i).Draw(g);
}

// Matches by row id, not by address, and returns the first person found. People without a row are
// passed over; null means that nobody matches or the world has no people. The pointer is borrowed
// from the world's list.
Human* UserData::GetCharaInTownFromCharaInfoWindow(const GuestData& charaData) {
    HumanWorld* people = PeopleOf(*this);
    if (people == nullptr) return nullptr;
    for (int32_t i = 0; i < people->HumanListCount(); ++i) {
        Human& h = people->HumanAt(i);
        const GuestData* row = h.GetCharaData();
        if (row != nullptr && row->id_ == charaData.id_) return &h;
    }
    return nullptr;
}

}  // namespace game
