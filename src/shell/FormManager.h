#pragma once
// The game's form manager: the framework's form stack plus the game's frame pacing (a frame ends
// no sooner than 1000 / tagFps_ ms after the previous one), the frames-per-second counter, the
// short hold between talk windows of different speakers and the touch guard of a talk window that
// opens over the game screen.
//
// The base's own pacing stays off (its target rate is never set); this class paces with the
// project clock through a `PaceClock`, which tests replace by a fake one.

#include <cstdint>
#include <memory>

#include "app/FormManagerBase.h"

namespace game {

/// The clock the pacing reads and waits on.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    /// Milliseconds of the project clock.
    virtual int64_t NowMillis() = 0;
    /// Gives the time a chance to move on (one yield); false when it cannot move while the frame
    /// runs (a virtual or fixed clock), so the pacing stops waiting.
    virtual bool Yield() = 0;
};

class FormManager : public tfw::FormManagerBase {
public:
    /// The single instance, made on first use.
    static FormManager* GetInstance();
    /// Drops the instance (tests, new runs).
    static void ResetForTest();

    explicit FormManager(std::unique_ptr<PaceClock> clock = nullptr);
    ~FormManager() override;

    int32_t GetFps() const { return fps_; }
    int32_t LoopCounter() const { return loopCounter_; }

    void PreUpdate() override;
    void Updated() override;
    bool DoTerminationDialog() override;
    void Resume() override { FormManagerBase::Resume(); }

    int64_t oldTime_ = 0;
    int64_t fpsTime_ = 0;
    bool fpsUnlimited_ = false;
    /// Target rate plus one (hides the base's, which stays 0 so its own pacing is off).
    int32_t tagFps_ = 21;
    int32_t fps_ = 1;
    int32_t frameCount_ = 0;
    int32_t lastTopFormId_ = -1;
    int32_t lastTopFormType_ = -1;
    int32_t lastTopFormChara_ = 0;
    int32_t loopCounter_ = 0;

private:
    std::unique_ptr<PaceClock> clock_;
    static std::unique_ptr<FormManager> instance_;
};

}  // namespace game
