#pragma once
// The engine's clock, in whole microseconds since the clock was made.
//
// The real clock follows the steady system clock and sleeps to keep the frame rate. The
// virtual clock never looks at the system: it stands still until the engine moves it to the
// next frame's start, so a headless run gives the same times, to the microsecond, every time.

#include <cstdint>
#include <memory>

namespace host {

class IClock {
  public:
    virtual ~IClock() = default;
    /// Microseconds since the clock was made; never goes backwards.
    virtual int64_t NowMicros() = 0;
    /// Returns once NowMicros() >= micros (the real clock sleeps, the virtual one jumps there).
    virtual void WaitUntil(int64_t micros) = 0;
    /// True for a clock that does not follow the system's.
    virtual bool IsVirtual() const = 0;
};

std::unique_ptr<IClock> CreateRealClock();
/// A virtual clock that starts at 0.
std::unique_ptr<IClock> CreateVirtualClock();

/// Start of frame `index` (0 = the first after `baseFrame`) at `fps` frames a second, counted
/// from `baseMicros`: exact integer arithmetic, so 60 frames at 60 fps make exactly 1 s.
int64_t FrameDeadline(int64_t baseMicros, int64_t framesSinceBase, int32_t fps);

}  // namespace host
