#include "online/CDTiming.h"

#include "host/Engine.h"
#include "online/MonoEventPublisher.h"
#include "online/TextOps.h"

namespace online {

CDTiming::CDTiming(String name) : eventName(name.IsNull() ? String::Empty() : std::move(name)) {}

CDTiming::~CDTiming() {
    // The handler points at this timer: it must leave the bus with it.
    if (appFocusSub) appFocusSub->Unsubscribe();
}

String CDTiming::EventName() const {
    return TextOps::ToLower(eventName);
}

void CDTiming::BeginCDTiming(int64_t coolingMillis, CDTimingDelegate update, CDTimingDelegate end) {
    coolingEndTime = coolingMillis;
    isEndTiming = false;
    updateDel = std::move(update);
    endDel = std::move(end);
    cdStartRealTime = host::EngineRealtimeSinceStartup();
    if (appFocusSub) appFocusSub->Unsubscribe();
    appFocusSub = EventManager::Subscribe(MonoEventPublisher::Key(MonoEventPublisher::MONO_FOCUS));
    appFocusSub->Handler([this](Args& args) { OnFocus(args); });
}

void CDTiming::ActiveCDTiming(int64_t coolingMillis) {
    coolingEndTime = coolingMillis;
    isEndTiming = false;
    cdStartRealTime = host::EngineRealtimeSinceStartup();
}

void CDTiming::Update() {
    if (isEndTiming) return;
    const float now = host::EngineRealtimeSinceStartup();
    const float elapsed = now - cdStartRealTime;
    if (elapsed < 1.0f) return;
    cdStartRealTime = now - (elapsed - 1.0f);
    coolingEndTime -= 1000;
    TimeTicks();
}

void CDTiming::TimeTicks() {
    if (coolingEndTime <= 0) coolingEndTime = 0;
    if (updateDel) {
        // The callback may restart the timer, or drop it.
        std::weak_ptr<const void> alive = alive_;
        CDTimingDelegate update = updateDel;
        update(coolingEndTime);
        if (alive.expired()) return;
    }
    if (coolingEndTime != 0) return;
    if (!endDel) return;
    isEndTiming = true;
    CDTimingDelegate end = endDel;
    end(0);
}

void CDTiming::OnFocus(Args& args) {
    if (args.size() < 2 || !args[0].AsBool()) return;
    coolingEndTime -= args[1].AsInt64();
    if (!isEndTiming) TimeTicks();
}

}  // namespace online
