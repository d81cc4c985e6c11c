#include "core/Clock.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tfw {

namespace {

// A stopped clock is read without the lock (a virtual run reads it several times a frame): its
// time is one atomic word, published by the flag. Changes, and the source, go under the lock.
struct ClockState {
    std::mutex mutex;
    std::atomic<bool> fixed{false};
    std::atomic<Clock::TimePoint::rep> fixedTicks{0};
    std::shared_ptr<const std::function<Clock::TimePoint()>> source;

    Clock::TimePoint FixedTime() const {
        return Clock::TimePoint(Clock::TimePoint::duration(fixedTicks.load(std::memory_order_acquire)));
    }
    // Under the lock.
    void Fix(Clock::TimePoint time) {
        fixedTicks.store(time.time_since_epoch().count(), std::memory_order_release);
        fixed.store(true, std::memory_order_release);
        source.reset();
    }
};

// Constant-initialised, so a read needs no guard (the clock is read several times a frame).
constinit ClockState theState;

ClockState& State() {
    return theState;
}

}  // namespace

Clock::TimePoint Clock::Now() {
    ClockState& state = State();
    if (state.fixed.load(std::memory_order_acquire)) return state.FixedTime();
    std::shared_ptr<const std::function<TimePoint()>> source;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fixed.load(std::memory_order_relaxed)) return state.FixedTime();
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
    state.Fix(time);
}

void Clock::SetFixedMillis(int64_t millisSinceEpoch) {
    SetFixed(TimePoint(std::chrono::milliseconds(millisSinceEpoch)));
}

void Clock::Advance(std::chrono::system_clock::duration step) {
    ClockState& state = State();
    // A stopped clock moves by one atomic add (a virtual run moves it every frame): as if the
    // step came just before whatever change the lock is held for.
    if (state.fixed.load(std::memory_order_acquire)) {
        state.fixedTicks.fetch_add(step.count(), std::memory_order_acq_rel);
        return;
    }
    TimePoint now = Now();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.Fix((state.fixed.load(std::memory_order_relaxed) ? state.FixedTime() : now) + step);
}

void Clock::SetSource(std::function<TimePoint()> source) {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixed.store(false, std::memory_order_release);
    state.source = source ? std::make_shared<const std::function<TimePoint()>>(std::move(source)) : nullptr;
}

void Clock::UseReal() {
    SetSource(nullptr);
}

bool Clock::IsOverridden() {
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.fixed.load(std::memory_order_relaxed) || state.source;
}

}  // namespace tfw
