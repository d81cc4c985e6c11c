#pragma once
// The input of the current frame, as the application polls it: keys held and pressed, the
// touches with their finger ids, the mouse, typed text and queued dialog answers.
//
// Touch and mouse positions here are in pixels with the origin at the bottom-left and y
// upward, as a phone engine reports them (GUI events use the top-left origin instead). The
// left mouse button and finger 0 are one pointer: a front end reports it once, and it shows
// both as the touch of finger 0 (marked `mouse`) and as mouse button 0, so read one or the
// other. Fingers of a touch screen (`touchscreen` events) are never the mouse: their finger 0
// is a touch of its own beside the mouse's.

#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/GuiEvent.h"
#include "host/HostEvent.h"
#include "host/KeyCode.h"

namespace host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t fingerId = 0;
    float x = 0, y = 0;            // pixels, origin bottom-left, y upward
    float deltaX = 0, deltaY = 0;  // movement since the finger's last report, y upward
    float deltaTime = 0;           // seconds since the finger's last report (0 when it began)
    TouchPhase phase = TouchPhase::Began;
    bool mouse = false;  // the left mouse button's pointer (finger 0 of a non-touch-screen event)
};

struct DialogAnswer {
    int32_t button = 0;               // the button answer (1 = OK, 4 = yes, 8 = no, ...)
    std::optional<std::string> text;  // the text an input panel returns, when given
};

class InputState {
public:
    // Keys (KeyCode.h). A key pressed and released within one frame is pressed and released
    // in that frame but never held.
    bool KeyHeld(int32_t key) const;
    bool KeyPressed(int32_t key) const;
    bool KeyReleased(int32_t key) const;
    bool AnyKeyHeld() const { return held_.any(); }

    /// The touches of this frame, fingers already down first, new ones in the order they
    /// landed. A finger that lands and lifts in one frame is listed twice: Began, then Ended.
    /// Ended and cancelled touches are listed in the frame they end and gone in the next.
    std::span<const Touch> Touches() const { return touches_; }
    int32_t TouchCount() const { return static_cast<int32_t>(touches_.size()); }

    /// Mouse buttons 0 (left, = finger 0), 1 (right), 2 (middle).
    bool MouseButtonHeld(int32_t button) const;
    bool MouseButtonPressed(int32_t button) const;
    bool MouseButtonReleased(int32_t button) const;
    /// Last pointer position, origin bottom-left.
    float MouseX() const { return mouseX_; }
    float MouseY() const { return static_cast<float>(screenHeight_) - mouseTopY_; }
    /// Wheel steps in this frame, positive away from the user.
    float ScrollDelta() const { return scroll_; }

    /// Characters typed in this frame (UTF-8).
    const std::string& TypedText() const { return typed_; }
    /// Whether text typed through an input method is composed in place (off at start).
    bool ImeComposition() const { return imeComposition_; }
    void SetImeComposition(bool on) { imeComposition_ = on; }

    /// The answer queued for the next system dialog or input panel, removed from the queue;
    /// empty when none is queued (a dialog then waits for its front end to answer).
    std::optional<DialogAnswer> TakeDialogAnswer();
    size_t PendingDialogAnswers() const { return answers_.size(); }

    // Engine side: called at the start of each frame, then once per event of that frame.
    void BeginFrame(int64_t timeMicros, int32_t screenHeight);
    /// Applies one input event; appends the GUI event it makes, if any.
    void Apply(const HostEvent& event, std::vector<GuiEvent>& guiEvents);

private:
    static constexpr size_t kKeys = 512;
    static constexpr int32_t kButtons = 3;

    Touch* ActiveTouch(int32_t finger, bool mouse);
    GuiEvent PointerGui(GuiEventType type, int32_t button, int32_t finger) const;
    void PointerDown(int32_t finger, bool mouse, float x, float topY, std::vector<GuiEvent>& gui);
    void PointerMove(int32_t finger, bool mouse, float x, float topY, std::vector<GuiEvent>& gui);
    void PointerEnd(int32_t finger, bool mouse, float x, float topY, bool cancel, std::vector<GuiEvent>& gui);
    void SetButton(int32_t button, bool down);

    int64_t now_ = 0;
    int32_t screenHeight_ = 0;
    std::bitset<kKeys> held_, pressed_, released_;
    std::vector<Touch> touches_;
    std::vector<int64_t> lastReport_;  // per entry of touches_
    bool buttonHeld_[kButtons] = {}, buttonPressed_[kButtons] = {}, buttonReleased_[kButtons] = {};
    float mouseX_ = 0, mouseTopY_ = 0;
    float scroll_ = 0;
    std::string typed_;
    bool imeComposition_ = false;
    std::deque<DialogAnswer> answers_;
};

}  // namespace host
