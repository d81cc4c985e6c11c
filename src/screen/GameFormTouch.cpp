// The map camera by touch: a drag scrolls the map (or moves the build cursor), a pinch zooms,
// a tap moves the cursor, picks what is there and presses the select key for the next pass.

#include <algorithm>

#include "app/Canvas.h"
#include "app/TouchEvent.h"
#include "screen/GameForm.h"
#include "shell/AppData.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

using tfw::surface::TouchEvent;

// True comes back for a touch on no component or on one other than the camera; false means the
// camera handled it.
bool GameForm::OnTouchEvent(const TouchEvent& e) {
    return e.component ? OnTouchEvent(e.component->id, e) : true;
}

bool GameForm::OnTouchEvent(int32_t componentId, const TouchEvent& e) {
    if (componentId != ID_CAMERA) return true;
    OnTouchCamera(e.type, e);
    return false;
}

void GameForm::SetScale(int32_t scale) {
    const auto range = GetScaleRange();
    const int32_t s = std::clamp(scale, range[0], range[1]);
    // An unchanged scale stops here, so a pinch held at either end of the range does not ask for a
    // full redraw on each event.
    if (s == scale_) return;
    scale_ = s;
    GAME_VIEW_W = GetGameWidth();
    GAME_VIEW_H = GetGameHeight();
    SetAllDraw();
}

void GameForm::SetCursorPosition(int32_t x, int32_t y) {
    Camera::cursor_pos.SetX(static_cast<float>(x));
    Camera::cursor_pos.SetY(static_cast<float>(y));
}

void GameForm::SetCameraPosition(int32_t x, int32_t y) {
    SetCursorPosition(x, y);
    Camera::pos = Camera::cursor_pos;
}

// The map point under the finger, in the camera's map-screen coordinates (y points up).
std::array<int32_t, 2> GameForm::TouchMapPoint(const TouchEvent& e) const {
    // The finger's offset from the surface centre is divided by the scale in percent and added to
    // the camera position. At scale 200, a finger 50 pixels right of the centre is 50 * 100 / 200
    // = 25 map units right of the camera; y is subtracted because screen y grows downward.
    const int32_t w = surfaceSize_[0], h = surfaceSize_[1];
    return {static_cast<int32_t>(Camera::pos.GetX() + static_cast<float>((e.x - w / 2) * 100 / scale_)),
            static_cast<int32_t>(Camera::pos.GetY() - static_cast<float>((e.y - h / 2) * 100 / scale_))};
}

void GameForm::OnTouchCamera(int32_t type, const TouchEvent& e) {
    Camera& cam = Camera::GetInstance();
    // The old selection is kept before the cases below clear it, since changedPerson and the chase
    // check compare old with new.
    cam.old_subPlayer_ = cam.subPlayer_;
    cam.old_subGameMachine_ = cam.subGameMachine_;
    const auto p = TouchMapPoint(e);
    const int32_t tx = e.x * 100 / scale_;
    // Takes 24 surface pixels off y before scaling: at scale 100, y 124 gives 100. Drags use only
    // differences of ty, so the offset drops out there.
    const int32_t ty = (e.y * 100 - 2400) / scale_;
    auto changedPerson = [&] {
        // Going from nobody to somebody, or back, does not count as a change; both ids must be set
        // and differ.
        return cam.old_subPlayer_ != 0 && cam.subPlayer_ != 0 && cam.old_subPlayer_ != cam.subPlayer_;
    };
    switch (type) {
        case TouchEvent::TYPE_DOWN: {
            touchCameraPoint_.clear();
            touchDragCamera_ = true;
            touchBuildDrag_ = false;
            buildDownX_ = e.x;
            buildDownY_ = e.y;
            isBuildTrack_ = false;
            buildLock_ = true;
            touchBuildDragFrame_ = 0;
            // The finger and camera positions at the start are both kept, so a drag is always
            // worked out from the start and rounding does not add up.
            touch_startDragPos = {tx, ty};
            touch_startDragSPosCenter = {static_cast<int32_t>(Camera::pos.GetX()), static_cast<int32_t>(Camera::pos.GetY())};
            if (state_ == STATE_BUILD) {
                std::array<int32_t, 2> cell{};
                Camera::ConvertScreenToAddress(p, cell);
                // In the build state, a touch that starts on the cursor's own cell drags the
                // cursor; one that starts elsewhere scrolls the map.
                if (cell == Camera::camera_address) {
                    touchDragCamera_ = false;
                    touchBuildDrag_ = true;
                }
            } else if (state_ == STATE_MAIN) {
                SetCursorPosition(p[0], p[1]);
                cam.subPlayer_ = 0;
                cam.Collision(p[0], p[1]);
                if (changedPerson()) cam.state_ = Camera::STATE_NORMAL;
            }
            cam.flg_disp = false;
            break;
        }
        case TouchEvent::TYPE_UP:
            cam.flg_disp = true;
            cam.cursorCnt_ = 0;
            break;
        case TouchEvent::TYPE_CLICK: {
            cam.flg_disp = true;
            // Drag events fill this list and the next press empties it, so an entry here means the
            // finger scrolled and this is no tap.
            if (!touchCameraPoint_.empty()) break;
            Map* map = GetMap();
            if (map == nullptr || !map->IsInMap(Camera::camera_address[0], Camera::camera_address[1])) break;
            cam.subPlayer_ = 0;
            cam.subGameMachine_ = -1;
            cam.Collision(p[0], p[1]);
            const Mapchip* chip = map->GetMapchip(Camera::camera_address[0], Camera::camera_address[1]);
            // A tap selects a person, a machine, or a build-area cell with no machine on it.
            bool select = cam.subPlayer_ != 0 || cam.subGameMachine_ != -1 ||
                          (chip != nullptr && chip->GetGameMachine() == nullptr &&
                           (chip->flag_ & Mapchip::FLAG_BUILDAREA) != 0);
            if (state_ == STATE_BUILD) {
                std::array<int32_t, 2> cell{};
                Camera::ConvertScreenToAddress(p, cell);
                if (cell == Camera::camera_address) {
                    // Tapping the cursor's own cell confirms the place; tapping another cell only
                    // sends the camera towards it.
                    select = true;
                } else {
                    cam.state_ = Camera::STATE_MOVE;
                    Camera::camera_gopos = p;
                }
            }
            // While chasing a person, tapping a different one switches to them without pressing
            // select; tapping the same one again presses it.
            if (state_ == STATE_CHASE_CHARA && cam.old_subPlayer_ != 0 && cam.subPlayer_ != 0)
                select = select && cam.old_subPlayer_ == cam.subPlayer_;
            if (changedPerson()) cam.state_ = Camera::STATE_NORMAL;
            if (select) {
                tfw::Canvas* canvas = AppData::canvas_ != nullptr ? AppData::canvas_ : tfw::Canvas::GetInstance();
                canvas->KeyClick(tfw::Canvas::KEY_SELECT);
            }
            break;
        }
        case TouchEvent::TYPE_GRID_DRAG: {
            if (touchCount_ > 1) break;
            // Small finger jitter is ignored: 3 pixels on both axes still holds, 4 on either one
            // releases the lock for the rest of this touch.
            if (buildLock_ && std::abs(e.x - buildDownX_) <= 3 && std::abs(e.y - buildDownY_) <= 3) break;
            buildLock_ = false;
            cam.subPlayer_ = 0;
            cam.subGameMachine_ = -1;
            // The map follows the finger: moving it 10 units right puts the camera 10 units left
            // of its start, and moving it 10 down puts the camera 10 up, as map y points up.
            if (touchDragCamera_)
                SetCameraPosition(touch_startDragSPosCenter[0] + touch_startDragPos[0] - tx,
                                  ty + touch_startDragSPosCenter[1] - touch_startDragPos[1]);
            if (touchBuildDrag_) SetCursorPosition(p[0], p[1]);
            // Holds at most the five latest movements, newest first.
            if (touchCameraPoint_.size() >= 5) touchCameraPoint_.pop_back();
            touchCameraPoint_.push_front({e.dx * 100 / scale_, e.dy * 100 / scale_});
            break;
        }
        case TouchEvent::TYPE_PINCH: {
            touchBuildDrag_ = false;
            const int32_t v = std::clamp(pinchScaleValue_ + e.pinch, GetScaleMin(), PINCH_MAX);
            pinchScaleValue_ = v;
            // The raw pinch value is kept apart from the scale, so the zoom rests at 100 until the
            // value passes 100 by more than the padding.
            SetScale(v <= 100 ? v : std::max(v - PINCH_SACLE_PADDING, 100));
            // A pinch ends scrolling as well as cursor dragging until the next press, so a finger
            // left on the screen does not make the map jump.
            touchDragCamera_ = false;
            break;
        }
        default: break;
    }
}

}  // namespace game
