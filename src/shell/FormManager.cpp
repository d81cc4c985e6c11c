/*
 * Paces the frames of the form stack and adjusts talk windows as they come to the top. PreUpdate
 * compares the top form with what it noted on the previous pass, so its last-form fields are
 * carried from frame to frame. Updated waits out the rest of the frame, then updates the rate and
 * loop counters before handing on to the base.
 */
#include "shell/FormManager.h"

#include "app/Canvas.h"
#include "app/SurfaceManagerBase.h"
#include "cloud/TalkingDataGA.h"
#include "core/Clock.h"
#include "core/JSystem.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/SubFormBase.h"

namespace game {

namespace {

class ProjectClock : public PaceClock {
public:
    int64_t NowMillis() override { return tfw::JSystem::CurrentTimeMillis(); }
    bool Yield() override {
        // A virtual or fixed clock stands still inside a frame; the engine's frame rate keeps the
        // period there.
        if (tfw::Clock::IsOverridden()) return false;
        tfw::JThread::Sleep(0);
        if (tfw::surface::SurfaceManagerBase* sm = tfw::Canvas::GetInstance()->GetSurfaceManager())
            sm->CheckScreenRotation();
        return true;
    }
};

}  // namespace

std::unique_ptr<FormManager> FormManager::instance_;

FormManager* FormManager::GetInstance() {
    if (!instance_) instance_ = std::make_unique<FormManager>();
    return instance_.get();
}

void FormManager::ResetForTest() {
    instance_.reset();
}

FormManager::FormManager(std::unique_ptr<PaceClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<ProjectClock>()) {
    // Starts the pacing at construction, so the first frame is measured from here and not from 0.
    oldTime_ = clock_->NowMillis();
}

FormManager::~FormManager() = default;

void FormManager::PreUpdate() {
    FormManagerBase::PreUpdate();
    std::shared_ptr<tfw::FormBase> keep;
    tfw::FormBase* top = TopFormOfPass(keep);
    if (top == nullptr) return;
    if (top->GetId() == AppData::FORMID_SUB) {
        if (auto* window = dynamic_cast<SubFormBase*>(top)) {
            const bool talk = window->type_ == SubFormBase::TYPE_TALK;
            // Holds the window only when one talk follows another and the speaker's index has
            // changed.
            if (lastTopFormId_ == AppData::FORMID_SUB && talk && lastTopFormType_ == SubFormBase::TYPE_TALK &&
                lastTopFormChara_ != window->humanCharaIndex_)
                window->wait_ = 5;
            // A talk window straight after the game form gets the current time as the start of its
            // touch guard.
            if (lastTopFormId_ == AppData::FORMID_GAME && talk)
                window->touchInvalidTime_ = tfw::JSystem::CurrentTimeMillis();
            lastTopFormType_ = window->type_;
            lastTopFormChara_ = window->humanCharaIndex_;
        }
    }
    // Noted for each kind of top form; with no form on top, the early return keeps the older
    // value.
    lastTopFormId_ = top->GetId();
}

void FormManager::Updated() {
    AppData::GetInstance();
    int32_t t = tagFps_;
    if (tfw::Config::DebugSlow() && tfw::Canvas::GetInstance()->CheckKeyState(tfw::Canvas::KEY_ASTERISK))
        t = 1;
    // Whole milliseconds: the default 21 gives 1000 / 21 = 47, and the slow key's 1 gives 1000. A
    // rate of 0 or less means no wait.
    const int64_t wait = t > 0 ? 1000 / t : 0;
    int64_t now = clock_->NowMillis();
    if (!fpsUnlimited_) {
        try {
            // Measured from the end of the previous pacing, so a slow frame is not made up; a
            // clock that went back ends the wait at once.
            while (now >= oldTime_ && now - oldTime_ < wait && clock_->Yield())
                now = clock_->NowMillis();
        } catch (...) {
            // The frame just ends early.
        }
    }
    oldTime_ = now;
    // The frame that closes a second is not counted. At 47 ms a frame, 21 are counted and the
    // 22nd, at 1034 ms, sets fps_ to 21. The result is at least 1.
    if (now - fpsTime_ < 1000) {
        ++frameCount_;
    } else {
        fps_ = frameCount_ < 1 ? 1 : frameCount_;
        frameCount_ = 0;
        fpsTime_ = now;
    }
    // Goes back to 0 after 2147483646, so the increment cannot overflow.
    loopCounter_ = loopCounter_ >= 2147483646 ? 0 : loopCounter_ + 1;
    FormManagerBase::Updated();
}

bool FormManager::DoTerminationDialog() {
    online::Debug::LogWarning(tfw::String(u"DoTerminationDialog"));
    // When the SDK has its own quit, it is called and the base's dialog is skipped.
    if (online::GameDefines::B_NeedCallSDKQuit) {
        online::TalkingDataGA::DoSDKCallQuit();
        return false;
    }
    return FormManagerBase::DoTerminationDialog();
}

}  // namespace game
