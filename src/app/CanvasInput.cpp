// The canvas's input: the polled key groups and the latched key word, the controls' presses, the
// back key, and the touches and the desktop mouse turned into motion events.
#include <algorithm>
#include <cmath>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/SurfaceManagerBase.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/JSystem.h"
#include "core/StringEx.h"
#include "host/Engine.h"
#include "host/KeyCode.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// Soft keys 1 and 2 are held for one latched pass per press.
constexpr int32_t kSoftOneShot = Canvas::KEY_SOFT1 | Canvas::KEY_SOFT2;
// As a mask, -1 has every bit set, so the functions below that take a mask test for it first;
// otherwise it would match, set or clear every key at once.
constexpr int32_t kNoKey = -1;

// Runs `work` on the UI thread; a caller elsewhere waits for it.
template <class F>
void OnUiThread(F&& work) {
    IApplication* app = IApplication::GetCurrentApp();
    if (app != nullptr && app->HasUiThread() && !app->CheckUiThread()) {
        app->RunOnUiThread(IApplication::ThreadStart(std::forward<F>(work)), true);
        return;
    }
    work();
}

// "256 shifted left by each finger id" ORed into a pointer action; ids past the word are lost.
int32_t PointerAction(int32_t base, const std::vector<int32_t>& ids) {
    uint32_t action = static_cast<uint32_t>(base);
    for (int32_t id : ids) {
        // Id 1 adds 512 and id 2 adds 1024. Id 23 reaches the top bit, which is why the word is
        // built unsigned; negative ids and those from 24 up add nothing.
        if (id >= 0 && id < 24) action |= 256u << id;
    }
    return static_cast<int32_t>(action);
}

}  // namespace

// Each inner list is one logical key: Latch treats it as held while any of its codes is, and
// reports it by its first code. The first code must therefore be the one GetKeyID maps to the
// wanted key, where there is one.
std::vector<std::vector<int32_t>> Canvas::BuildValidKeys(bool debug) {
    using namespace host::key;
    std::vector<std::vector<int32_t>> g;
    for (int32_t n = 0; n < 10; ++n) {
        if (n == 4 && debug) {
            g.push_back({Keypad0 + 4, LeftControl, RightControl});
        } else if (n == 6 && debug) {
            g.push_back({Keypad0 + 6, LeftShift, RightShift});
        } else {
            g.push_back({Keypad0 + n});
        }
    }
    g.push_back({'*'});
    g.push_back({'#'});
    g.push_back({KeypadMultiply});
    g.push_back({KeypadDivide});
    g.push_back({Up});
    g.push_back({Right});
    g.push_back({Down});
    g.push_back({Left});
    g.push_back({KeypadEnter, Space, 'z', Return});
    // In debug the shift keys belong to the group of 6, so they are left out here; a code in two
    // groups would press two keys at once.
    g.push_back(debug ? std::vector<int32_t>{'a'} : std::vector<int32_t>{'a', LeftShift});
    g.push_back(debug ? std::vector<int32_t>{'s', 'x'} : std::vector<int32_t>{'s', 'x', RightShift});
    g.push_back({Escape});  // the device's back key arrives as Escape
    g.push_back({Home});
    return g;
}

// The result is a bit number, not a mask: Keypad0 + 7 gives 7, which OnKeyDown turns into 1 << 7 =
// 128. Codes without a key, such as Escape and Home, give -1, and a caller must not shift by that.
int32_t Canvas::GetKeyID(int32_t keyCode) {
    using namespace host::key;
    if (keyCode >= Keypad0 && keyCode <= Keypad0 + 9) return keyCode - Keypad0;
    switch (keyCode) {
        case '*':
        case KeypadMultiply:
            return KEYID_ASTERISK;
        case '#':
        case KeypadDivide:
            return KEYID_POUND;
        case Left:
            return KEYID_LEFT;
        case Up:
            return KEYID_UP;
        case Right:
            return KEYID_RIGHT;
        case Down:
            return KEYID_DOWN;
        case Return:
        case Space:
        case 'z':
        case KeypadEnter:
            return KEYID_SELECT;
        case 'a':
            return KEYID_SOFT1;
        case 's':
        case 'x':
            return KEYID_SOFT2;
        case LeftShift:
            return Config::DEBUG ? 6 : KEYID_SOFT1;
        case RightShift:
            return Config::DEBUG ? 6 : KEYID_SOFT2;
        case LeftControl:
        case RightControl:
            return Config::DEBUG ? 4 : -1;
        default:
            return -1;
    }
}

// Queries -----------------------------------------------------------------------------------------

bool Canvas::CheckKeyPulse(int32_t key) {
    if (key == kNoKey) return false;
    // A pulse is consumed by the query: asking twice in one pass gives true, then false. With a
    // mask of several keys one pulse is enough, and the pulses of all of them are cleared.
    bool pulse = (keyPulse_ & key) != 0;
    keyPulse_ &= ~key;
    return pulse;
}

int32_t Canvas::BufferAt(int32_t back) const {
    // keyBufIndex_ is the slot written next, so 1 back is the newest pass. C++ keeps the sign in
    // %, hence the added size: at index 0, 1 back gives -1, then 59.
    int32_t index = ((keyBufIndex_ - back) % KEYBUFFER_SIZE + KEYBUFFER_SIZE) % KEYBUFFER_SIZE;
    return keyBuffer_[static_cast<size_t>(index)];
}

// True in the pass of the press and again once the key has been held long enough. With interval 3
// the first pass is true, the second and third false, and the fourth and later ones true while the
// key stays held alone.
bool Canvas::CheckKeyRepeat(int32_t key, int32_t interval) const {
    if (key == kNoKey) return false;
    if ((BufferAt(1) & key) == 0) return false;
    if ((BufferAt(2) & key) == 0) return true;
    if (interval <= 1) return true;
    // The ring holds 60 passes; a longer interval would read the current pass again.
    interval = std::min(interval, KEYBUFFER_SIZE - 1);
    for (int32_t k = 3; k <= interval + 1; ++k) {
        int32_t e = BufferAt(k);
        if ((e & key) == 0 || (e & ~key) != 0) return false;
    }
    return true;
}

// Latching ----------------------------------------------------------------------------------------

void Canvas::DecideKeyState() {
    OnUiThread([this] { Latch(); });
}

void Canvas::ClearKeyBuffer() {
    OnUiThread([this] { ClearNow(); });
}

namespace {

// Touch-screen touches of this frame (the left mouse button's pointer is the mouse's).
std::vector<host::Touch> ScreenTouches(const host::InputState& in) {
    std::vector<host::Touch> out;
    for (const host::Touch& t : in.Touches()) {
        // PollMouse sends the mouse's own events, so a click taken here as well would reach the
        // surfaces twice.
        if (!t.mouse) out.push_back(t);
    }
    return out;
}

bool ShiftHeld(const host::InputState& in) {
    return in.KeyHeld(host::key::LeftShift) || in.KeyHeld(host::key::RightShift);
}

}  // namespace

void Canvas::Latch() {
    // Order matters here: the device keys and the mouse first write into keyStateWork_, and only
    // then is the word of this pass formed from it, so a press found by this poll is already
    // visible in the same pass.
    host::Engine* engine = host::Engine::Current();
    if (engine != nullptr) {
        const host::InputState& in = engine->Input();
        // A block on touches lasts until every finger has left the screen, so a finger held
        // through a clear cannot start acting halfway through its gesture.
        if (ScreenTouches(in).empty()) invalidTouch_ = false;
        // A key pressed and released inside one frame still counts as held in that frame.
        auto down = [&in](int32_t k) { return in.KeyHeld(k) || in.KeyPressed(k); };
        for (size_t g = 0; g < validKeys_.size(); ++g) {
            bool held = std::any_of(validKeys_[g].begin(), validKeys_[g].end(), down);
            int32_t first = validKeys_[g].front();
            if (held && !onValidKeys_[g]) {
                onValidKeys_[g] = true;
                OnKeyDown(first, ui::KeyEvent(0, first));
            } else if (!held && onValidKeys_[g]) {
                onValidKeys_[g] = false;
                OnKeyUp(first, ui::KeyEvent(1, first));
            }
        }
        // With shift held in debug the mouse is not polled at all, so its button and pinch state
        // stay frozen until shift is released.
        if (!Config::DEBUG || !ShiftHeld(in)) PollMouse();
    } else {
        invalidTouch_ = false;
    }
    // keyStateWork_ holds the keys that are down, keyEventState_ those pressed since the last
    // latch. Joining them lets a key pressed and released between two passes still appear in one.
    int32_t s = keyStateWork_ | keyEventState_;
    // A pulse is a bit that is set now and was not in the last pass, so keyState_ must still hold
    // the old word here: last 0b010 and now 0b110 give 0b100.
    keyPulse_ = s & ~keyState_ & ~keyPulseInvalid_;
    keyState_ = s;
    keyEventState_ = 0;
    keyPulseInvalid_ = 0;
    // Dropping the bits after they were copied into s makes a held soft key 1 or 2 last one pass;
    // another pulse takes another press.
    keyStateWork_ &= ~kSoftOneShot;
    keyBuffer_[static_cast<size_t>(keyBufIndex_)] = s;
    keyBufIndex_ = (keyBufIndex_ + 1) % KEYBUFFER_SIZE;
}

// onValidKeys_ is not reset: a device key still held across the clear counts as reported already,
// so it stays silent until it is released and pressed again.
void Canvas::ClearNow() {
    keyBuffer_.fill(0);
    keyBufIndex_ = 0;
    keyEventState_ = 0;
    keyState_ = 0;
    keyPulse_ = 0;
    keyStateWork_ = 0;
    invalidTouch_ = true;
    host::Engine* engine = host::Engine::Current();
    if (engine == nullptr) return;
    std::vector<int32_t> ids;
    std::vector<float> pos;
    int32_t h = ScreenHeightPixels();
    for (const host::Touch& t : ScreenTouches(engine->Input())) {
        // OnInputUpdate sends nothing while invalidTouch_ is set, so fingers canceled in this
        // frame must get their cancel event here, or the surfaces would not hear of it.
        if (t.phase != host::TouchPhase::Canceled) continue;
        onTouchPointer_.erase(t.fingerId);
        ids.push_back(t.fingerId);
        pos.push_back(std::trunc(t.x));
        // The host counts y from the bottom and events count it from the top: height 800 and y
        // 100.7 give 800 - 100 = 700.
        pos.push_back(static_cast<float>(h) - std::trunc(t.y));
    }
    if (ids.empty()) return;
    std::vector<float> delta(ids.size() * 3, 0.0f);
    SendMotion(surface::MotionEvent::ACTION_CANCEL, std::move(ids), std::move(pos), std::move(delta), false);
}

// Controls and device keys ------------------------------------------------------------------------

void Canvas::RouteKeyDown(int32_t key) {
    if (surfaceManager_ != nullptr) surfaceManager_->OnKeyDown(key);
}

void Canvas::RouteKeyUp(int32_t key) {
    if (surfaceManager_ != nullptr) surfaceManager_->OnKeyUp(key);
}

void Canvas::KeyDown(int32_t key, bool pulse) {
    if (key == kNoKey) return;
    keyEventState_ |= key;
    keyStateWork_ |= key;
    if (pulse) {
        keyPulseInvalid_ &= ~key;
    } else {
        // The key becomes held without a pulse. The mark lasts for one latch, which is enough:
        // after it keyState_ has the bit, so later passes see no new press.
        keyPulseInvalid_ |= key;
    }
    RouteKeyDown(key);
}

void Canvas::KeyUp(int32_t key) {
    if (key == kNoKey) return;
    // keyEventState_ keeps its bit, so a key released before the next latch is still seen in that
    // one pass.
    keyStateWork_ &= ~key;
    RouteKeyUp(key);
}

void Canvas::KeyClick(int32_t key) {
    if (key == kNoKey) return;
    // Only the event word is set, so a click lasts exactly one latched pass unless the key is also
    // held.
    keyEventState_ |= key;
    RouteKeyDown(key);
    RouteKeyUp(key);
}

bool Canvas::OnKeyDown(int32_t keyCode, const ui::KeyEvent& evt) {
    if (surfaceManager_ != nullptr) surfaceManager_->OnKeyDown(keyCode, evt);
    if (evt.GetRepeatCount() != 0) return true;
    int32_t id = GetKeyID(keyCode);
    if (id != -1) {
        keyStateWork_ |= 1 << id;
        RouteKeyDown(id);
    }
    IApplication* app = IApplication::GetCurrentApp();
    if (keyCode != host::key::Escape || (app != nullptr && app->IsTermination())) return true;
    // The back key presses the soft key whose label means "back"; the labels are compared in the
    // order they were registered, each against the four shown labels in turn.
    std::array<String, 4> shown;
    for (size_t i = 0; i < 4; ++i) {
        if (!showSoftLabel_[i].IsNull()) shown[i] = StringEx::ToLowerCase(showSoftLabel_[i]);
    }
    static constexpr int32_t kSoft[] = {KEY_SOFT1, KEY_SOFT2, KEY_SOFT3, KEY_SOFT4};
    for (const String& back : backSoftLabels_) {
        for (size_t i = 0; i < 4; ++i) {
            if (!shown[i].IsNull() && shown[i] == back) {
                // Latch calls this method before it forms the pass's word, so the soft key is
                // already pressed in the same pass. The first match wins, and the forms do not see
                // the back key.
                KeyDown(kSoft[i], true);
                return true;
            }
        }
    }
    if (app != nullptr) {
        if (FormManagerBase* fm = app->GetFormManager()) fm->ProcessBackKey();
    }
    return true;
}

bool Canvas::OnKeyUp(int32_t keyCode, const ui::KeyEvent& evt) {
    if (evt.GetRepeatCount() != 0) return true;
    int32_t id = GetKeyID(keyCode);
    if (id == -1) return true;
    keyStateWork_ &= ~(1 << id);
    RouteKeyUp(id);
    return true;
}

// Pointers ----------------------------------------------------------------------------------------

int32_t Canvas::ScreenHeightPixels() const {
    host::Engine* engine = host::Engine::Current();
    return engine != nullptr ? engine->ScreenHeight() : 0;
}

bool Canvas::OnTouchEvent(const surface::MotionEvent& evt) {
    if (surfaceManager_ == nullptr) return true;
    // A surface may leave the list while it handles the event: walk a copy.
    std::vector<surface::SurfaceBase*> surfaces = surfaceManager_->GetSurfaceList();
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it)
        (*it)->OnReceiveTouchEvent(evt);
    return true;
}

// pos holds x and y per id and delta three values per id, all in the order of ids. Mouse events
// pass no delta at all, which a receiver can tell from zeros.
void Canvas::SendMotion(int32_t action, std::vector<int32_t> ids, std::vector<float> pos,
                        std::optional<std::vector<float>> delta, bool mouse) {
    surface::MotionEvent e;
    e.action = action;
    e.pointerIds = std::move(ids);
    e.pointerPos = std::move(pos);
    e.pointerDelta = std::move(delta);
    e.isMousePointer = mouse;
    OnTouchEvent(e);
}

void Canvas::OnInputUpdate() {
    host::Engine* engine = host::Engine::Current();
    IApplication* app = IApplication::GetCurrentApp();
    if (invalidTouch_ || engine == nullptr) return;
    // The engine runs a pass for every pointer event of a frame, but the touches are the frame's:
    // gather them once.
    if (engine->FrameCount() == lastGatherFrame_) return;
    std::vector<host::Touch> touches = ScreenTouches(engine->Input());
    if (touches.empty() || app == nullptr) return;
    if (app->GetTotalFrames() < 11) {
        // Touches of the first ten frames are ignored; a finger that lands in them stays ignored
        // until every finger is lifted, as after a clear, so no move or lift comes without its down.
        invalidTouch_ = true;
        return;
    }
    lastGatherFrame_ = engine->FrameCount();

    // The status bar correction only where the device has a bar to correct for.
    float shift = 0;
    if (TovraPlugin::GetEngineVersion() > 539 && !IsFullscreen() && GetStatusBarPosition() == 0 &&
        GetStatusBarHeight() > 0)
        shift = 25.0f * DisplayMetrics::Density();
    int32_t h = ScreenHeightPixels();

    struct Pointer {
        int32_t id;
        float x, y;
        std::array<float, 3> delta;
    };
    std::vector<Pointer> downs, moves, ups, cancels;
    for (const host::Touch& t : touches) {
        if (t.phase == host::TouchPhase::Stationary) continue;
        float x = t.x;
        // y still counts upward here, so subtracting the shift moves the point down the screen:
        // density 2 gives 50 pixels, and the event's y grows by 50.
        float y = t.y - shift;
        Pointer p{t.fingerId,
                  std::trunc(x),
                  static_cast<float>(h) - std::trunc(y),
                  {t.deltaX, t.deltaY, t.deltaTime}};
        if (t.phase == host::TouchPhase::Began) onTouchPointer_[t.fingerId] = {0, 0, 0, 0};
        auto rec = onTouchPointer_.find(t.fingerId);
        if (rec != onTouchPointer_.end()) {
            std::array<float, 4>& r = rec->second;
            if (t.deltaX * t.deltaX + t.deltaY * t.deltaY >= 1) {
                r[2] = t.deltaX;
                r[3] = t.deltaY;
            } else {
                r[2] = (x - r[0]) * t.deltaTime;
                r[3] = (y - r[1]) * t.deltaTime;
            }
            r[0] = x;
            r[1] = y;
            p.delta = {r[2], r[3], t.deltaTime};
        }
        switch (t.phase) {
            case host::TouchPhase::Began:
                downs.push_back(p);
                break;
            case host::TouchPhase::Moved:
                moves.push_back(p);
                break;
            case host::TouchPhase::Ended:
                ups.push_back(p);
                onTouchPointer_.erase(t.fingerId);
                break;
            case host::TouchPhase::Canceled:
                cancels.push_back(p);
                onTouchPointer_.erase(t.fingerId);
                break;
            case host::TouchPhase::Stationary:
                break;
        }
    }

    auto send = [this](int32_t action, const std::vector<Pointer>& list, size_t from, size_t count,
                       bool bits) {
        if (count == 0) return;
        std::vector<int32_t> ids;
        std::vector<float> pos, delta;
        for (size_t i = from; i < from + count; ++i) {
            ids.push_back(list[i].id);
            pos.push_back(list[i].x);
            pos.push_back(list[i].y);
            delta.insert(delta.end(), list[i].delta.begin(), list[i].delta.end());
        }
        int32_t a = bits ? PointerAction(action, ids) : action;
        SendMotion(a, std::move(ids), std::move(pos), std::move(delta), false);
    };
    bool moving = !moves.empty();
    // Fingers 0 and 1 landing in a frame where none moves give two events: ACTION_DOWN with id 0,
    // then ACTION_POINTER_DOWN with id 1 and 512 ORed into the action. If any finger moved, all
    // new ones go out as ACTION_POINTER_DOWN.
    if (!moving && !downs.empty()) {
        send(surface::MotionEvent::ACTION_DOWN, downs, 0, 1, false);
        send(surface::MotionEvent::ACTION_POINTER_DOWN, downs, 1, downs.size() - 1, true);
    } else {
        send(surface::MotionEvent::ACTION_POINTER_DOWN, downs, 0, downs.size(), true);
    }
    send(surface::MotionEvent::ACTION_MOVE, moves, 0, moves.size(), false);
    send(surface::MotionEvent::ACTION_CANCEL, cancels, 0, cancels.size(), false);
    // The mirror of the landing: the other fingers leave first, and the first in the list closes
    // with ACTION_UP. Lifts go out last, so moves and downs of the same frame come before them.
    if (!moving && !ups.empty()) {
        send(surface::MotionEvent::ACTION_POINTER_UP, ups, 1, ups.size() - 1, true);
        send(surface::MotionEvent::ACTION_UP, ups, 0, 1, false);
    } else {
        send(surface::MotionEvent::ACTION_POINTER_UP, ups, 0, ups.size(), true);
    }
}

// Latch has checked the engine before calling this, and there is no test here; any new caller must
// do the same.
void Canvas::PollMouse() {
    host::Engine* engine = host::Engine::Current();
    const host::InputState& in = engine->Input();
    float mx = in.MouseX();
    float my = in.MouseY();  // y upward
    auto top = [this](float y) { return static_cast<float>(ScreenHeightPixels()) - y; };

    // Left button: the touch of one finger.
    bool left = in.MouseButtonHeld(0) || in.MouseButtonPressed(0);
    int32_t action = -1;
    if (left) {
        onMousePinch_ = false;
        if (onMouseButton_ == -1) {
            onMouseButton_ = 0;
            onMousePosition_ = {mx, my, 0};
            action = surface::MotionEvent::ACTION_DOWN;
        } else {
            // A move of at least a whole pixel on either axis; compared as floats, so a drag of
            // any length neither overflows nor leaves the int range.
            if (std::fabs(mx - onMousePosition_[0]) >= 1.0f || std::fabs(my - onMousePosition_[1]) >= 1.0f) {
                // The reference point moves only when an event is sent, so small steps add up:
                // three of 0.4 pixel reach 1.2 and send a move on the third.
                onMousePosition_ = {mx, my, 0};
                action = surface::MotionEvent::ACTION_MOVE;
            }
        }
    } else if (onMouseButton_ == 0) {
        onMouseButton_ = -1;
        onMousePosition_ = {mx, my, 0};
        action = surface::MotionEvent::ACTION_UP;
    }
    if (action != -1) SendMotion(action, {0}, {mx, top(my)}, std::nullopt, true);

    // Right button: keypad 4.
    bool right = in.MouseButtonHeld(1) || in.MouseButtonPressed(1);
    if (right && !onMouseRight_) {
        onMouseRight_ = true;
        // Going through OnKeyDown gives the button what a real key has: the bit 1 << 4, the
        // surfaces' key event and the pulse.
        OnKeyDown(host::key::Keypad0 + 4, ui::KeyEvent(0, host::key::Keypad0 + 4));
    } else if (!right && onMouseRight_) {
        onMouseRight_ = false;
        OnKeyUp(host::key::Keypad0 + 4, ui::KeyEvent(1, host::key::Keypad0 + 4));
    }

    // Wheel: a two-finger pinch. The latch may run more than once in a frame; the wheel steps of
    // a frame count once.
    if (onMouseRight_ || onMouseButton_ != -1) return;
    float w = engine->FrameCount() != lastWheelFrame_ ? in.ScrollDelta() : 0.0f;
    lastWheelFrame_ = engine->FrameCount();
    int64_t now = JSystem::CurrentTimeMillis();
    std::array<float, 4>& p = onMousePinchPointer_;
    auto both = [&p] { return std::vector<float>{p[0], p[1], p[2], p[3]}; };
    if (w != 0) {
        if (!onMousePinch_) {
            onMousePinch_ = true;
            p = {mx, top(my), mx + 500, top(my)};
            SendMotion(surface::MotionEvent::ACTION_DOWN, {0}, {p[0], p[1]}, std::nullopt, true);
            SendMotion(surface::MotionEvent::ACTION_POINTER_2_DOWN, {0, 1}, both(), std::nullopt, true);
        }
        // A delta of 1 widens the gap from 500 to 700 pixels and a delta of -1 narrows it to 300;
        // steps add up while the pinch lasts.
        p[2] += w * 200;
        SendMotion(surface::MotionEvent::ACTION_MOVE, {0, 1}, both(), std::nullopt, true);
        onMousePinchTime_ = now;
    } else if (onMousePinch_ && now - onMousePinchTime_ >= 500) {
        onMousePinch_ = false;
        SendMotion(surface::MotionEvent::ACTION_POINTER_2_UP, {0, 1}, both(), std::nullopt, true);
    }
}

}  // namespace tfw
