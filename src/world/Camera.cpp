/*
 * Moves the map cursor and the view centre once per frame, picks the person or machine under the
 * cursor, and converts points between world, cell, map-screen and view coordinates. Update_pos
 * drives it: it reads clock and keys from the host, runs the step of the current state, then
 * derives the cursor's cell. Positions, scroll rectangle and draw centre are class-wide, so the
 * static conversions need no instance; state, picks and counters belong to the singleton.
 * SetDrawCenter has to run before view coordinates mean anything, and UpdateCameraRect after the
 * map or the store's inner corner changes.
 */
#include "world/Camera.h"

#include <algorithm>
#include <cmath>

#include "core/Exception.h"
#include "core/JSystem.h"
#include "core/StreamUtil.h"
#include "gamedata/AppDataConstants.h"
#include "world/Map.h"
#include "world/MapMachine.h"

namespace game {

namespace {

// Never destroyed: forms held by other statics unbind from it while the program ends.
std::unique_ptr<Camera>& Instance() {
    static auto* instance = new std::unique_ptr<Camera>();
    return *instance;
}

// A plain CameraHost whose default answers stand in while nothing is bound, so Host() can hand out
// a reference and callers need no null test.
CameraHost& NeutralHost() {
    static CameraHost host;
    return host;
}

// Keeps no state of its own: each call reads the class-wide fields as they are then, so one shared
// object serves all users.
class CameraViewImpl : public MapCameraView {
public:
    std::array<float, 2> Position() const override { return {Camera::pos.GetX(), Camera::pos.GetY()}; }
    void ConvertScreenToGlobal(const std::array<int32_t, 2>& spos,
                               tfw::m3d4::util3d::Vector3D& out) const override {
        Camera::ConvertScreenToGlobal(spos, out);
    }
    void ConvertScreenToAddress(const std::array<int32_t, 2>& spos, std::array<int32_t, 2>& out) const override {
        Camera::ConvertScreenToAddress(spos, out);
    }
};

// Rounds toward zero: 0.9 and -0.9 both give 0. A value outside the int32 range is undefined
// behaviour, so callers must keep positions bounded.
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

template <class T>
T Clamp(T v, T lo, T hi) {
    // The upper bound is applied last, so it wins on a rectangle narrower than the margin.
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

}  // namespace

int64_t CameraHost::CurrentTimeMillis() { return tfw::JSystem::CurrentTimeMillis(); }

uint32_t CameraHost::KeysHeld() {
    uint32_t held = 0;
    for (int32_t key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT})
        if (KeyHeld(key)) held |= 1u << key;
    return held;
}

// Creates the camera on first use, also after DestroyInstance. Creation runs Init, which
// overwrites the class-wide positions, so set those only after the first call.
Camera& Camera::GetInstance() {
    auto& p = Instance();
    if (!p) p = std::make_unique<Camera>();
    return *p;
}

// References taken from GetInstance dangle after this. The statics need their own reset because
// they outlive the object.
void Camera::DestroyInstance() {
    Instance().reset();
    ResetStatics();
}

void Camera::ResetStatics() {
    pos = old_pos = cursor_pos = staticRender_cameraPos = Vector3D();
    camera_spos = camera_address = camera_address_old = camera_gopos = Pair{};
    DRAW_CENTER_X = DRAW_CENTER_Y = DRAW_VIEW_X = DRAW_VIEW_Y = DRAW_VIEW_W = DRAW_VIEW_H = 0;
    // Must stay equal to the initial value in the class, or a new run would start with other
    // scroll limits than the first.
    CAMERA_RECT = {{{0, 420}, {1380, -330}}};
    DEBUG_CAMERA_NOTLIMIT = false;
}

const MapCameraView& Camera::View() {
    static CameraViewImpl view;
    return view;
}

Camera::Camera() {
    cursorAccel_ = 1.0f;
    flg_disp = true;
    Init();
}

// The pointers are borrowed: nothing here frees them, and each object must be unbound or replaced
// before it goes away.
void Camera::Bind(CameraWorld* world, CameraBar* bar, CameraHost* host) {
    world_ = world;
    bar_ = bar;
    host_ = host;
}

void Camera::ForgetHost(const CameraHost* host) {
    auto& p = Instance();
    // The comparison keeps a host that was already replaced from unbinding its successor. World
    // and bar are dropped along with the host.
    if (p && host != nullptr && p->host_ == host) p->Bind(nullptr, nullptr, nullptr);
}

CameraHost& Camera::Host() { return host_ != nullptr ? *host_ : NeutralHost(); }

// Resets the three positions only. State, picks and counters keep their values, also through
// NewGame.
void Camera::Init() {
    pos = Vector3D();
    old_pos = Vector3D();
    cursor_pos = Vector3D(911, -69, 0);
    pos.Set(cursor_pos);
}

// The no-pick value 0 is passed to FindHuman like any handle; the bottom bar test in Update_pos
// relies on null coming back for it.
MapPerson* Camera::SubPlayer() const { return world_ != nullptr ? world_->FindHuman(subPlayer_) : nullptr; }

MapMachine* Camera::SubGameMachine() const {
    return world_ != nullptr && subGameMachine_ != -1 ? world_->MachineByUid(subGameMachine_) : nullptr;
}

void Camera::SetSubGameMachine(const MapMachine* machine) { subGameMachine_ = machine != nullptr ? machine->Uid() : -1; }

void Camera::SetDrawCenter(int32_t viewX, int32_t viewY, int32_t viewW, int32_t viewH) {
    DRAW_VIEW_X = viewX;
    DRAW_VIEW_Y = viewY;
    DRAW_VIEW_W = viewW;
    DRAW_VIEW_H = viewH;
    // Integer halves: a view of 0, 0, 240, 256 gives the centre 120, 128.
    DRAW_CENTER_X = (viewX + viewW) / 2;
    DRAW_CENTER_Y = (viewY + viewH) / 2;
}

void Camera::Update_pos() {
    CameraHost& host = Host();
    const int64_t now = host.CurrentTimeMillis();
    diffKeyTime_ = now - lastKeyTime_;
    // On the first call lastKeyTime_ is 0, so the difference is huge and is cut to 1000. A clock
    // that steps back counts as 0.
    if (diffKeyTime_ > 1000) diffKeyTime_ = 1000;
    if (diffKeyTime_ < 0) diffKeyTime_ = 0;
    lastKeyTime_ = now;
    old_pos = pos;
    const uint32_t held = host.KeysHeld();
    const bool anyKey = held != 0;
    // Frames of up to 50 ms give 1, 75 ms gives 1.5, and 100 ms or more gives 2, so slow frames
    // move the cursor further per step.
    cursorAccel_ = Clamp(static_cast<float>(diffKeyTime_) / 50.0f, 1.0f, 2.0f);
    // Counts up to CURSOR_MAX, where Draw_cameraPos stops drawing and Collision stops picking. A
    // frame without keys passes this increment and the one below, so from 0 the cap is reached
    // after 40 such frames.
    if (cursorCnt_ < CURSOR_MAX) ++cursorCnt_;
    if (anyKey) {
        // Any cursor key drops both picks. In STATE_CHASE the cleared handle also ends the chase
        // in this same call, and the keys move the cursor from the next call on.
        subPlayer_ = 0;
        subGameMachine_ = -1;
        cursorCnt_ = 0;
    } else if (cursorCnt_ < CURSOR_MAX) {
        ++cursorCnt_;
    }

    switch (state_) {
        // Glides to camera_gopos with a step that shrinks near the target: 26 beyond a distance of
        // 150, 5 below 10, linear between. With dx 60 and dy 80, d is 100, l is 90 * 21 / 140 + 5
        // = 18.5, and the move is (11.1, 14.8). The target has to be a place where SetCameraRect
        // lets the cursor stand, since this case ends by arrival.
        case STATE_MOVE: {
            const float dx = static_cast<float>(camera_gopos[0]) - cursor_pos.GetX();
            const float dy = static_cast<float>(camera_gopos[1]) - cursor_pos.GetY();
            const auto d = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
            float l = 0;
            if (d < 10) l = 5;
            else if (d > 150) l = 26;
            else l = (d - 10) * 21 / 140 + 5;
            // True once d is below 5. This also catches d = 0, so the division below never sees a
            // zero, and a step never overshoots the target.
            if (d < l) {
                cursor_pos.SetX(static_cast<float>(camera_gopos[0]));
                cursor_pos.SetY(static_cast<float>(camera_gopos[1]));
                pos.Set(cursor_pos);
                state_ = STATE_NORMAL;
            } else {
                v.Set(l * dx / d, l * dy / d, 0);
                cursor_pos.Add(v.GetX(), v.GetY(), 0);
                pos.Set(cursor_pos);
            }
            SetCameraRect();
            break;
        }
        case STATE_CHASE: {
            if (subPlayer_ == 0) {
                state_ = STATE_NORMAL;
                break;
            }
            const MapPerson* h = SubPlayer();
            if (h == nullptr) {
                // The person left the store: the chase ends where the view is.
                state_ = STATE_NORMAL;
                subPlayer_ = 0;
            } else {
                // Cursor and view both jump to the person's screen position. Near the map's edge
                // SetCameraRect then holds the view back.
                Pair s{};
                ConvertGlobalToScreen(h->ShadowPos(), s);
                cursor_pos.SetX(static_cast<float>(s[0]));
                cursor_pos.SetY(static_cast<float>(s[1]));
                pos.Set(cursor_pos);
            }
            SetCameraRect();
            break;
        }
        default:
            // The order matters: move first, limit second, so that Collision looks under the
            // cursor's final position.
            Update_normal(held);
            SetCameraRect();
            // Counts the frames with a person picked and drops the pick at 100. The count does not
            // restart when the pick changes, and a machine pick is not timed.
            if (subCursorCnt_ > SUBCURSOR_MAX - 1) {
                subCursorCnt_ = 0;
                subPlayer_ = 0;
            } else if (subPlayer_ != 0) {
                if (++subCursorCnt_ >= SUBCURSOR_MAX) {
                    subCursorCnt_ = 0;
                    subPlayer_ = 0;
                }
            }
            // Collision's own first test, made here: a cursor left alone looks for nothing.
            if (flg_disp && cursorCnt_ < CURSOR_MAX)
                Collision(Trunc(cursor_pos.GetX()), Trunc(cursor_pos.GetY()));
            break;
    }

    // Runs after the state step, so during Collision camera_address still holds the cell from the
    // previous call.
    camera_address_old = camera_address;
    ConvertScreenToAddress(cursor_pos, camera_address);
    camera_spos = {Trunc(cursor_pos.GetX()), Trunc(cursor_pos.GetY())};

    // Both picks are looked up afresh each frame, so the bar hides once the picked person or
    // machine is gone.
    if (bar_ != nullptr) bar_->SetDispBtmBar(SubPlayer() != nullptr || SubGameMachine() != nullptr);
}

// Keys and edge scrolling come first; the drift of a released drag is applied only in a frame
// where neither moves the cursor.
void Camera::Update_normal(uint32_t held) {
    CameraHost& host = Host();
    old_pos = pos;
    v = Vector3D();
    bool up = (held & 1u << CameraHost::KEY_UP) != 0;
    bool down = (held & 1u << CameraHost::KEY_DOWN) != 0;
    bool left = (held & 1u << CameraHost::KEY_LEFT) != 0;
    bool right = (held & 1u << CameraHost::KEY_RIGHT) != 0;
    bool edge = false;
    Pair touch{};
    // In build mode a touch near the border acts like a held key. For a 240 by 256 view that means
    // x below 24 or above 216, and y below 48 or above 234.
    if (host.GameState() == CameraHost::STATE_BUILD && host.EdgeScrollTouch(touch)) {
        const auto view = host.ViewSize();
        const bool l = touch[0] < 24, u = touch[1] < 48, r = touch[0] > view[0] - 24, d = touch[1] > view[1] - 22;
        left = left || l;
        up = up || u;
        right = right || r;
        down = down || d;
        edge = l || u || r || d;
    }
    // The step grows with the frames held so far: D serves diagonals, S straight moves. With a =
    // 1, counts 0 to 3 give S = 3, counts up to 20 give 6, then 12. With a = 2 the limits fall to
    // 1 and 10 while the steps double, so slow frames speed up after fewer counts.
    const int32_t n = cursorPressCnt_;
    const float a = cursorAccel_;
    int32_t D = 0, S = 0;
    if (n <= Trunc(3 / a)) {
        D = Trunc(4 * a);
        S = Trunc(3 * a);
    } else if (n <= Trunc(20 / a)) {
        D = Trunc(8 * a);
        S = Trunc(6 * a);
    } else {
        D = Trunc(10 * a);
        S = Trunc(12 * a);
    }
    // Diagonals go D across and D / 2 up or down, the 2:1 slope of cell edges on the map screen: D
    // = 8 gives (8, 4). Screen y grows upward. Of opposite keys alone, up beats down and right
    // beats left.
    int32_t dx = 0, dy = 0;
    if (up && right) { dx = D; dy = D / 2; }
    else if (right && down) { dx = D; dy = -(D / 2); }
    else if (left && up) { dx = -D; dy = D / 2; }
    else if (left && down) { dx = -D; dy = -(D / 2); }
    else if (up) dy = S;
    else if (down) dy = -S;
    else if (right) dx = S;
    else if (left) dx = -S;
    v.Set(static_cast<float>(dx), static_cast<float>(dy), 0);
    cursor_pos.Add(v.GetX(), v.GetY(), 0);
    if (dx != 0 || dy != 0) {
        ++cursorPressCnt_;
        // Edge scrolling shifts view and cursor by the same amount and keeps their offset; a key
        // move centres the view on the cursor.
        if (edge) pos.Add(v.GetX(), v.GetY(), 0);
        else pos.Set(cursor_pos);
        flg_disp = true;
        return;
    }
    // A pause restarts the slow phase for the next press.
    cursorPressCnt_ = 0;
    // Both vectors belong to the host and are changed in place, which carries the drift from frame
    // to frame.
    Vector3D* s = host.TouchCameraSpeed();
    Vector3D* r = host.TouchCameraDecimal();
    if (s == nullptr || r == nullptr || (s->GetX() == 0 && s->GetZ() == 0)) return;
    // The remainder collects the speed, its whole part moves the cursor and the fraction waits for
    // the next frame. With speed 7 and remainder 0.4, the cursor moves 7, 0.4 stays, and the speed
    // falls to 4. Zeroing speeds under 0.5 makes the drift end.
    r->Add(*s);
    s->Set(s->GetX() / 1.75f, s->GetY() / 1.75f, s->GetZ() / 1.75f);
    if (std::fabs(s->GetX()) < 0.5f) s->SetX(0);
    if (std::fabs(s->GetZ()) < 0.5f) s->SetZ(0);
    const int32_t ix = Trunc(r->GetX());
    const int32_t iz = Trunc(r->GetZ());
    r->Add(static_cast<float>(-ix), 0, static_cast<float>(-iz));
    // The drift's z runs against screen y, hence the minus sign.
    cursor_pos.Add(static_cast<float>(ix), static_cast<float>(-iz), 0);
    ++cursorPressCnt_;
    pos.Set(cursor_pos);
    // In the main state a running drift hides the cursor and blocks picking through the count.
    // When it stops, the count of 0 brings both back within the same Update_pos.
    if (s->GetX() == 0 && s->GetZ() == 0) cursorCnt_ = 0;
    else if (host.GameState() == CameraHost::STATE_MAIN) cursorCnt_ = CURSOR_MAX;
}

// The view centre is limited first because the cursor's range is measured from it.
void Camera::SetCameraRect() {
    if (DEBUG_CAMERA_NOTLIMIT) return;
    CameraHost& host = Host();
    const auto view = host.GameViewSize();
    int32_t scale = host.Scale();
    if (scale <= 0) scale = 100;  // a zoom of 0 would divide by zero
    // Half the visible size in map-screen units: a width of 240 gives 120 at 100 % and 60 at 200
    // %.
    const int32_t a = (view[0] / 2) * 100 / scale;
    const int32_t b = (view[1] / 2) * 100 / scale;
    const auto& rect = CAMERA_RECT;
    // The centre stays 120 inside the rectangle. The starting rectangle allows x from 120 to 1260
    // and y from -210 to 300; the top is the larger y.
    pos.SetX(Clamp(pos.GetX(), static_cast<float>(rect[0][0] + 120), static_cast<float>(rect[1][0] - 120)));
    pos.SetY(Clamp(pos.GetY(), static_cast<float>(rect[1][1] + 120), static_cast<float>(rect[0][1] - 120)));
    cursor_pos.SetX(Clamp(cursor_pos.GetX(), pos.GetX() - static_cast<float>(a), pos.GetX() + static_cast<float>(a)));
    // The upper side stops 24 short: with b = 128 the cursor ranges from 128 below the centre to
    // 104 above it.
    cursor_pos.SetY(
        Clamp(cursor_pos.GetY(), pos.GetY() - static_cast<float>(b), pos.GetY() + static_cast<float>(b - 24)));
}

// Without a map, or with an empty one, the previous rectangle stays in force.
void Camera::UpdateCameraRect() {
    Map* map = world_ != nullptr ? world_->GetMap() : nullptr;
    if (map == nullptr || map->Width() < 1 || map->Height() < 1) return;
    const Pair lt = Host().InStoreLTAddress();
    const int32_t w = map->Width();
    // By the formula of ScreenOf, corner 0 is the topmost on screen, 1 the rightmost, 2 the lowest
    // and 3 the leftmost. That is why each side of the rectangle below reads a different corner.
    CAMERARECT_ADDRESS = {{{lt[0], lt[1]}, {w - 1, lt[1]}, {w - 1, 0}, {lt[0], 0}}};
    for (size_t i = 0; i < 4; ++i) CAMERARECT_SPOS[i] = map->Spos(CAMERARECT_ADDRESS[i][0], CAMERARECT_ADDRESS[i][1]);
    // Assigned anew before the loop widens it, so repeated calls do not pile up.
    CAMERA_RECT = {{{CAMERARECT_SPOS[3][0] + 250, CAMERARECT_SPOS[0][1] + 100},
                    {CAMERARECT_SPOS[1][0] - 170, CAMERARECT_SPOS[2][1] + 220}}};
    // Those margins assume the store reaches the town's right and lower edges. A store with
    // town left around it would lose its outer cells, so the rectangle also takes the centre of
    // every cell inside the store, with room for the cursor (drawn above its point) to sit there.
    auto& r = CAMERA_RECT;
    for (const Mapchip& c : map->Cells()) {
        const MapTileRow* row = c.GetMapchipData();
        if (row == nullptr || !row->HasFlag(MapTileRow::FLAG_INSTORE) || c.X() < lt[0] || c.Y() > lt[1]) continue;
        Vector3D g;
        Map::GetGlobalPosFromAddressCenter(c.X(), c.Y(), g);
        Pair s{};
        ConvertGlobalToScreen(g, s);
        r[0][0] = std::min(r[0][0], s[0] - 8);
        r[1][0] = std::max(r[1][0], s[0] + 8);
        r[1][1] = std::min(r[1][1], s[1] - 8);
        r[0][1] = std::max(r[0][1], s[1] + 32);
    }
}

// Picks the nearest person whose box the cursor touches, else the machine in the cursor's cell.
// The machine pick is cleared first; a person picked earlier stays when nobody is hit, until a key
// or the count in Update_pos drops it.
void Camera::Collision(int32_t cursor_sx, int32_t cursor_sy) {
    CameraHost& host = Host();
    if (cursorCnt_ > CURSOR_MAX - 1 || !host.IsFormGame() || host.GameState() != CameraHost::STATE_MAIN) return;
    subGameMachine_ = -1;
    if (world_ == nullptr) return;
    struct Hit {
        MapPerson* h;
        float dis;
    };
    std::vector<Hit> hitList;
    const int32_t px = Trunc(cursor_pos.GetX());
    const int32_t py = Trunc(cursor_pos.GetY());
    for (int32_t i = 0; i < world_->HumanListCount(); ++i) {
        MapPerson& h = world_->HumanAt(i);
        if (!h.IsShown()) continue;
        const MapPerson::Address screen = h.ScreenPos();
        const int32_t hx = screen[0];
        const int32_t hy = screen[1];
        // Overlaps a cursor box of 2 each way with a person box 7 to each side and 14 high. For a
        // person at (100, 50) the cursor hits with x from 91 to 109 and y from 48 to 66.
        if (px + 2 < hx - 7 || px - 2 > hx + 7 || py + 2 < hy || py - 2 > hy + 14) continue;
        // Widened to 64 bits so that neither the differences nor their squares overflow. The
        // distance is taken from a point 14 below the cursor: cursor (103, 60) and person (100,
        // 50) give 3 and -4, so 5.
        const int64_t ex = int64_t{cursor_sx} - hx;
        const int64_t ey = int64_t{cursor_sy} - 14 - hy;
        hitList.push_back({&h, static_cast<float>(std::sqrt(static_cast<double>(ex * ex + ey * ey)))});
    }
    // Only the first entry is used afterwards. Writing the bound as i + 1 < n keeps an empty list
    // from wrapping the unsigned n - 1.
    const size_t n = hitList.size();
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = n - 1; j > i; --j)
            if (hitList[i].dis > hitList[j].dis) std::swap(hitList[i], hitList[j]);
    if (hitList.empty()) {
        Map* map = world_->GetMap();
        if (map != nullptr && map->IsInMap(camera_address[0], camera_address[1]))
            SetSubGameMachine(map->GetMapchip(camera_address[0], camera_address[1])->gameMachine_);
    } else {
        SetSubPlayer(hitList[0].h);
    }
}

void Camera::Draw_cameraPos(tfw::ui::Graphics& g) {
    CameraHost& host = Host();
    if (!flg_disp || cursorCnt_ > CURSOR_MAX - 1 || state_ != STATE_NORMAL || !host.IsTopFormMain() ||
        !host.IsFormGame())
        return;
    const int32_t scale = host.Scale();
    // The zoom applies to the whole view coordinate: centre 120 and a cursor 10 to its right give
    // 130, drawn at 260 for 200 %. The y line flips the axis, as the map screen grows upward and
    // the view downward.
    const int32_t x = scale * (DRAW_CENTER_X + Trunc(cursor_pos.GetX() - pos.GetX())) / 100;
    const int32_t y = scale * (DRAW_VIEW_Y + DRAW_VIEW_H - (DRAW_CENTER_Y + Trunc(cursor_pos.GetY() - pos.GetY()))) / 100;
    // Drawn before the cursor image, so the cursor lies on top of the refusal mark.
    if (host.GameState() == CameraHost::STATE_BUILD && !host.ChBuild(camera_address))
        host.DrawCommonImage(g, AppDataConstants::RESCOM_IMG_CURSOR_NO2, x - 10, y - 10);
    host.DrawCommonImage(g, AppDataConstants::RESCOM_IMG_CURSOR, x, y);
}

// Deserialize reads the vectors in this same order, and nine floats of 4 bytes make up SAVE_SIZE.
// State, picks and counters are not saved.
void Camera::Serialize(tfw::OutputStream& os) const {
    tfw::StreamUtil::WriteVector3D(os, pos);
    tfw::StreamUtil::WriteVector3D(os, old_pos);
    tfw::StreamUtil::WriteVector3D(os, cursor_pos);
}

// The isfinite test is needed beside the limit, because a NaN compares false with it and would
// pass.
void Camera::Deserialize(tfw::InputStream& stream) {
    const Vector3D p = tfw::StreamUtil::ReadVector3D(stream);
    const Vector3D o = tfw::StreamUtil::ReadVector3D(stream);
    const Vector3D c = tfw::StreamUtil::ReadVector3D(stream);
    // The cursor and the view become cell and screen ints: refuse what they cannot hold.
    for (const Vector3D* v : {&p, &o, &c})
        for (float f : {v->GetX(), v->GetY(), v->GetZ()})
            if (!std::isfinite(f) || std::fabs(f) > MapPerson::POSITION_LIMIT)
                throw tfw::FormatException(tfw::String("camera block: a position outside the map screen"));
    // The cursor's cell and integer position are not refreshed here; they follow at the next
    // Update_pos.
    pos = p;
    old_pos = o;
    cursor_pos = c;
}

// --- Conversions ---------------------------------------------------------------------------

// The divisions are the cost here: they run side by side in vector lanes, each lane the same
// IEEE single operation (multiply, then divide) as the scalar form, so the results are equal bit for bit.
namespace {
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// (x * 30 / 100 + z * 30 / 100, z * 15 / 100 + x * -15 / 100 + trunc(y)), truncated.
void ScreenOf(const Camera::Vector3D& g, Camera::Pair& s) {
    // World (200, 0, 300) gives 60 + 90 = 150 and 45 - 30 = 15. The height is cut to a whole
    // number before it joins the sum.
    const float x = g.GetX(), z = g.GetZ();
    const Float4 q = Float4{x, z, z, x} * Float4{30, 30, 15, -15} / Float4{100, 100, 100, 100};
    s[0] = Trunc(q[0] + q[1]);
    s[1] = Trunc(q[2] + q[3] + static_cast<float>(Trunc(g.GetY())));
}
}  // namespace

void Camera::ConvertGlobalToScreen(const Vector3D& g, Pair& s) { ScreenOf(g, s); }

namespace {
// kGround removes the height test at compile time. always_inline puts the body straight into both
// public forms.
template <bool kGround>
[[gnu::always_inline]] inline void AddressesAndScreen(const Camera::Vector3D& g, Camera::Pair& address,
                                                      Camera::Pair& address2, Camera::Pair& s) {
    const float x = g.GetX(), z = g.GetZ();
    // One vector of (x, z, x, z) feeds all eight lanes: the screen's terms come as (x, z) * 30
    // and (x * -15, z * 15), and each sum adds a lane to its neighbour (the order of the two
    // terms does not change a sum), so the lanes are shuffled once.
    const Float4 xz{x, z, x, z};
    // The conversion truncates toward zero like Trunc. For x 250 and z 120 the lanes give cell (2,
    // 1) and half-cell address (5, 2).
    const Int4 a = __builtin_convertvector(xz / Float4{100, 100, 50, 50}, Int4);
    address = {a[0], a[1]};
    address2 = {a[2], a[3]};
    const Float4 q = xz * Float4{30, 30, -15, 15} / Float4{100, 100, 100, 100};
    // The height joins the second sum; the first gains a zero, which changes no truncation. A
    // height of 0 (most people stand on the ground) adds a zero to both, so it is not added.
    Float4 sum = q + __builtin_shufflevector(q, q, 1, 0, 3, 2);
    if constexpr (!kGround) {
        if (const int32_t up = Trunc(g.GetY()); up != 0)
            sum += Float4{0, 0, static_cast<float>(up), static_cast<float>(up)};
    }
    const Int4 t = __builtin_convertvector(sum, Int4);
    // Lanes 1 and 3 hold the same two sums again and are ignored.
    s = {t[0], t[2]};
}
}  // namespace

void Camera::ConvertGlobalToAddressesAndScreen(const Vector3D& g, Pair& address, Pair& address2, Pair& s) {
    AddressesAndScreen<false>(g, address, address2, s);
}

// Only for positions whose height truncates to 0; otherwise the screen y would lack the height.
void Camera::ConvertGroundToAddressesAndScreen(const Vector3D& g, Pair& address, Pair& address2, Pair& s) {
    AddressesAndScreen<true>(g, address, address2, s);
}

// Inverts the screen formula for a point on the ground, since one screen point fits many heights.
// Screen (150, 15) gives (150 - 30) * 100 / 60 = 200 and (15 + 75) * 100 / 30 = 300.
void Camera::ConvertScreenToGlobal(const Pair& s, Vector3D& g) {
    const auto sx = static_cast<float>(s[0]);
    const auto sy = static_cast<float>(s[1]);
    g.Set((sx - sy * 60 / 30) * 100 / 60, 0, (sy + sx * 30 / 60) * 100 / 30);
}

void Camera::ConvertScreenToGlobal(const Vector3D& s, Vector3D& g) {
    const Pair t{Trunc(s.GetX()), Trunc(s.GetY())};
    ConvertScreenToGlobal(t, g);
}

// Gives the cell's low corner, not its centre: cell (2, 3) becomes x 200, z 300. The height in g
// is left as the caller had it.
void Camera::ConvertAddressToGlobal(const Pair& a, Vector3D& g) {
    g.SetX(static_cast<float>(100 * a[0]));
    g.SetZ(static_cast<float>(100 * a[1]));
}

// Truncation makes -50 land in cell 0, as 50 does; -100 is the first value to give -1.
void Camera::ConvertGlobalToAddress(const Vector3D& g, Pair& a) {
    a[0] = Trunc(g.GetX() / 100);
    a[1] = Trunc(g.GetZ() / 100);
}

void Camera::ConvertGlobalToAddress2(const Vector3D& g, Pair& a) {
    a[0] = Trunc(g.GetX() / 50);
    a[1] = Trunc(g.GetZ() / 50);
}

// Goes by way of the ground point: screen (150, 15) becomes world (200, 0, 300) and then cell (2,
// 3).
void Camera::ConvertScreenToAddress(const Pair& s, Pair& a) {
    Vector3D g;
    ConvertScreenToGlobal(s, g);
    ConvertGlobalToAddress(g, a);
}

void Camera::ConvertScreenToAddress(const Vector3D& s, Pair& a) {
    Vector3D g;
    ConvertScreenToGlobal(s, g);
    ConvertGlobalToAddress(g, a);
}

void Camera::ConvertScreenToCamera(const Pair& s, Pair& c) { ConvertScreenToCamera(s[0], s[1], c); }

// Places the view centre pos at the draw centre and flips y. With view 0, 0, 240, 256 and pos
// (911, -69), the point (921, -59) lands at (130, 118). Zoom is not applied.
void Camera::ConvertScreenToCamera(int32_t sx, int32_t sy, Pair& c) {
    c[0] = sx + DRAW_CENTER_X - Trunc(pos.GetX());
    c[1] = Trunc(pos.GetY()) + DRAW_VIEW_Y + DRAW_VIEW_H - DRAW_CENTER_Y - sy;
}

void Camera::ConvertScreenToCamera(const Vector3D& s, Pair& c) { ConvertScreenToCamera(Trunc(s.GetX()), Trunc(s.GetY()), c); }

// Writes x and y only; the z of c keeps its value.
void Camera::ConvertScreenToCamera(const Vector3D& s, Vector3D& c) {
    Pair p{};
    ConvertScreenToCamera(s, p);
    c.SetX(static_cast<float>(p[0]));
    c.SetY(static_cast<float>(p[1]));
}

void Camera::ConvertScreenToCamera_staticRender(const Pair& s, Pair& c) { ConvertScreenToCamera_staticRender(s[0], s[1], c); }

// The same mapping without pos, so the result does not change as the view scrolls. Subtracting the
// truncated pos x and adding the truncated pos y gives the ConvertScreenToCamera value.
void Camera::ConvertScreenToCamera_staticRender(int32_t sx, int32_t sy, Pair& c) {
    c[0] = sx + DRAW_CENTER_X;
    c[1] = DRAW_VIEW_Y + DRAW_VIEW_H - DRAW_CENTER_Y - sy;
}

void Camera::ConvertScreenToCamera_staticRender(const Vector3D& s, Pair& c) {
    ConvertScreenToCamera_staticRender(Trunc(s.GetX()), Trunc(s.GetY()), c);
}

void Camera::ConvertScreenToCamera_staticRender(const Vector3D& s, Vector3D& c) {
    Pair p{};
    ConvertScreenToCamera_staticRender(s, p);
    c.SetX(static_cast<float>(p[0]));
    c.SetY(static_cast<float>(p[1]));
}

// The intermediate screen point is already whole, so world positions that share a screen point
// also share a view point.
void Camera::ConvertGlobalToCamera(const Vector3D& g, Pair& c) {
    Pair s{};
    ConvertGlobalToScreen(g, s);
    ConvertScreenToCamera(s, c);
}

void Camera::ConvertGlobalToCamera_staticRender(const Vector3D& g, Pair& c) {
    Pair s{};
    ConvertGlobalToScreen(g, s);
    ConvertScreenToCamera_staticRender(s, c);
}

}  // namespace game
