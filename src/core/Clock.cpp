#include "core/Clock.h"

#include <memory>
#include <mutex>

namespace tfw {

namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    Clock::TimePoint fixedTime;
    std::shared_ptr<const std::function<Clock::TimePoint()>> source;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

Clock::TimePoint Clock::Now() {
    ClockState& state = State();
    std::shared_ptr<const std::function<TimePoint()>> source;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fixed) return state.fixedTime;
        source = state.source;
    }
    // The source runs outside the lock, so it may itself read the clock's other users.
    return source ? (*source)() : std::chrono::system_clock::now();
}

int64_t Clock::NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

void Clock::SetFixed(TimePoint time) {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixed = true;
    state.fixedTime = time;
    state.source.reset();
}

void Clock::SetFixedMillis(int64_t millisSinceEpoch) {
    SetFixed(TimePoint(std::chrono::milliseconds(millisSinceEpoch)));
}

void Clock::Advance(std::chrono::system_clock::duration step) {
    TimePoint now = Now();
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixedTime = (state.fixed ? state.fixedTime : now) + step;
    state.fixed = true;
    state.source.reset();
}

void Clock::SetSource(std::function<TimePoint()> source) {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixed = false;
    state.source = source ? std::make_shared<const std::function<TimePoint()>>(std::move(source)) : nullptr;
}

void Clock::UseReal() {
    SetSource(nullptr);
}

bool Clock::IsOverridden() {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.fixed || state.source;
}

}  // namespace tfw
