#pragma once
// A cool-down timer: it counts a number of milliseconds down in whole-second ticks of the
// engine's real-time clock, reports the remaining time each second and the end once, and takes
// off the time the application spent without focus when focus returns ("MonoEvent:MonoFocus").
// Its owner calls Update once a frame; at most one second is counted a frame.

#include <cstdint>
#include <functional>
#include <memory>

#include "online/EventManager.h"

namespace online {

/// Receives the remaining time in milliseconds.
using CDTimingDelegate = std::function<void(int64_t remaining)>;

class CDTiming {
public:
    /// An idle timer named `name`.
    explicit CDTiming(String name = String::Empty());
    ~CDTiming();
    CDTiming(const CDTiming&) = delete;
    CDTiming& operator=(const CDTiming&) = delete;

    /// The name in lower case: the timer's identity in the player-data holder.
    String EventName() const;

    /// Starts counting `coolingMillis` down with both callbacks (either may be empty) and
    /// subscribes to the focus event; a timer begun again keeps one subscription.
    void BeginCDTiming(int64_t coolingMillis, CDTimingDelegate update, CDTimingDelegate end);
    /// Counts a new time down with the callbacks and subscription it has.
    void ActiveCDTiming(int64_t coolingMillis);
    /// The frame step: once a whole second has passed since the tick began, 1000 ms off and a
    /// tick (the fraction beyond the second carries over).
    void Update();

    int64_t Remaining() const { return coolingEndTime; }
    bool Ended() const { return isEndTiming; }
    bool Subscribed() const { return appFocusSub != nullptr; }

private:
    void TimeTicks();
    void OnFocus(Args& args);

    String eventName;
    int64_t coolingEndTime = 0;
    bool isEndTiming = false;
    CDTimingDelegate updateDel;
    CDTimingDelegate endDel;
    float cdStartRealTime = 0;
    std::shared_ptr<ISubscriber> appFocusSub;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);  // expires with the timer
};

}  // namespace online
