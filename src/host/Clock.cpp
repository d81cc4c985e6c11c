/*
 * Supplies two clocks behind one interface, one counting from its own creation on the steady
 * system clock and one whose time is a plain number moved only by waiting, plus the integer
 * arithmetic for frame start times.
 */
#include "host/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace host {

namespace {

class RealClock final : public IClock {
  public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    int64_t NowMicros() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    }
    void WaitUntil(int64_t micros) override {
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(micros));
    }
    bool IsVirtual() const override { return false; }

  private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public IClock {
  public:
    int64_t NowMicros() override { return now_; }
    // The max keeps time from going backwards: waiting for a moment already past changes nothing.
    void WaitUntil(int64_t micros) override { now_ = std::max(now_, micros); }
    bool IsVirtual() const override { return true; }

  private:
    int64_t now_ = 0;
};

}  // namespace

std::unique_ptr<IClock> CreateRealClock() {
    return std::make_unique<RealClock>();
}
std::unique_ptr<IClock> CreateVirtualClock() {
    return std::make_unique<VirtualClock>();
}

int64_t FrameDeadline(int64_t baseMicros, int64_t framesSinceBase, int32_t fps) {
    // Split so that frames * 1e6 cannot overflow however long the run.
    int64_t whole = framesSinceBase / fps;
    // At 60 fps, 150 frames give whole 2 and part 30, so 2,000,000 + 500,000 microseconds. Both
    // steps divide by fps, which must not be zero.
    int64_t part = framesSinceBase % fps;
    return baseMicros + whole * 1'000'000 + part * 1'000'000 / fps;
}

}  // namespace host
