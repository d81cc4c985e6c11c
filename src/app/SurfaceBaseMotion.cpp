// Recording the canvas's motion input on a surface: the first and latest record between two
// dispatch passes, the delay list while a pass runs, the finger offset and two-finger pinches.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/IApplication.h"
#include "app/SurfaceBase.h"
#include "app/TouchNumbers.h"
#include "core/DisplayMetrics.h"
#include "services/TovraPlugin.h"

namespace tfw::surface {

namespace {

// The record that the motion-event entry fills, shared by all surfaces; its own lock keeps two
// surfaces from filling it at once.
MotionEventRecord& SharedRecord() {
    static MotionEventRecord record;
    return record;
}
std::mutex& SharedRecordLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

int32_t SurfaceBase::GetTouchOffset() const {
    // The host reports its screen's density through the display metrics.
    auto dpi = static_cast<float>(DisplayMetrics::DensityDPI());
    IApplication* app = IApplication::GetCurrentApp();
    float ratio = app != nullptr ? app->GetResolutionScaleRatio() : 100.0f;
    int32_t v = TruncToInt(static_cast<float>(touchOffset_) * dpi / 320.0f * ratio / 100.0f);
    if (!TovraPlugin::IsFullscreen() && TovraPlugin::GetStatusBarPosition() == 0)
        v = SaturatingAdd(v, -int64_t{TovraPlugin::GetStatusBarHeight()});
    return v;
}

void SurfaceBase::OnReceiveTouchEvent(const MotionEvent& evt) {
    std::lock_guard<std::mutex> entry(OnReceiveTouchEvent_lock1);
    std::lock_guard<std::mutex> shared(SharedRecordLock());
    MotionEventRecord& tmp = SharedRecord();
    tmp.Copy(this, evt);
    OnReceiveTouchEvent(tmp);
}

void SurfaceBase::OnReceiveTouchEvent(const MotionEventRecord& rec) {
    std::lock_guard<std::mutex> recording(OnReceiveTouchEvent_lock2);
    if (lock_) {
        if (static_cast<size_t>(delayNum_) == delay_.size()) delay_.emplace_back();
        delay_[static_cast<size_t>(delayNum_)].Copy(this, rec);
        ++delayNum_;
        return;
    }
    if (start_.IsEmpty()) start_.Copy(this, rec);
    last_.Copy(this, rec);
    if (multiTouchEnable_) TrackPinch(rec);
}

void SurfaceBase::TrackPinch(const MotionEventRecord& rec) {
    const int32_t a = rec.action;
    if (a == MotionEvent::ACTION_CANCEL || a == MotionEvent::ACTION_OUTSIDE) {
        for (std::array<int32_t, 3>& slot : pinchPointer_)
            slot[2] = -1;
        pinchDistance_ = 0;
        return;
    }
    auto held = [this] { return pinchPointer_[0][2] != -1 && pinchPointer_[1][2] != -1; };
    auto distance = [this] {
        int64_t dx = int64_t{pinchPointer_[0][0]} - pinchPointer_[1][0];
        int64_t dy = int64_t{pinchPointer_[0][1]} - pinchPointer_[1][1];
        return TruncToInt(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    };
    const int32_t old = held() ? distance() : -1;
    for (std::array<int32_t, 3>& slot : pinchPointer_)
        slot[2] = -1;

    // Fingers 0 and 1 each have their slot, whatever index the record lists them at.
    const int32_t offset = rec.isMousePointer ? 0 : GetTouchOffset();
    // A hand-made record may promise more pointers than its arrays hold; those are not there.
    int64_t count = rec.pointerCount;
    if (!rec.pointerIds || !rec.pointerPos) count = 0;
    count = std::min({count, static_cast<int64_t>(rec.pointerIds ? rec.pointerIds->size() : 0),
                      static_cast<int64_t>(rec.pointerPos ? rec.pointerPos->size() / 2 : 0)});
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = rec.GetPointerId(i);
        if (id < 0 || id > 1) continue;
        if (id == 0 && (a & 6) == 6) continue;
        if (id == 1 && (a & 262) == 262) continue;
        std::array<int32_t, 3>& slot = pinchPointer_[static_cast<size_t>(id)];
        slot[0] = TruncToInt(rec.GetX(i));
        slot[1] = SaturatingAdd(TruncToInt(rec.GetY(i)), offset);
        slot[2] = id;
    }

    if (held()) {
        const int32_t now = distance();
        if (old == -1) {
            for (size_t i = 0; i < 2; ++i)
                pinchStartPoint_[i] = {pinchPointer_[i][0], pinchPointer_[i][1]};
            pinchStart_ = true;
            pinchDistance_ = 0;
        } else {
            pinchDistance_ = SaturatingAdd(pinchDistance_, int64_t{now} - old);
        }
    } else {
        pinchDistance_ = 0;
    }
}

}  // namespace tfw::surface
