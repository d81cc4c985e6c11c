#pragma once
// The game's application object: its creation hook brings the game up (the ban-word list's
// reading, viewport 240 x 280, the global state and the running game's wiring, the boot form,
// the soft-key and text tables outside Japanese), its frame runs the form manager,
// restores the music after a jingle, sets the frame rate and turns any failure of a frame into
// an error record, an error dialog and the end of the run; its draw hook paints the form stack.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "app/IApplication.h"
#include "cloud/ZandelForZevode.h"
#include "gamedata/StreamingData.h"

namespace tfw {
class FormBase;
class SoundBase;
}  // namespace tfw

namespace game {

class Main : public tfw::IApplication {
public:
    Main();
    ~Main() override;

    /// The running application as a Main, or null.
    static Main* GetInstance();
    tfw::FormManagerBase* GetFormManager() override;

    /// Holds the music muted while `sound` plays, then `wait` frames more; no sound: restores
    /// the music volume from the system save.
    static void SetJingle(tfw::SoundBase* sound, int32_t wait);
    static tfw::SoundBase* Jingle() { return jingle_; }
    static int32_t JingleWait() { return jingleWait_; }

    /// A failure of the start-up that the first frame reports through the frame's failure path.
    static void ReportStartupFailure(std::exception_ptr failure);
    /// Makes the support screen for a failure (the pound key held when a frame fails).
    using SupportFormMaker = std::function<std::shared_ptr<tfw::FormBase>(std::exception_ptr)>;
    static void SetSupportFormMaker(SupportFormMaker maker);

    /// Back to the start (tests).
    static void ResetForTest();

    /// The ban-word list's reading routine while it runs (stepped once a frame), else null.
    const StreamingData::BanWordLoader* BanWordLoader() const { return banWords_.get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDraw() override;
    void OnResume() override {}
    void OnSuspend() override;
    /// A boot still loading is stopped while the UI-thread queue is served; the packs are
    /// released while the engine still runs.
    void OnQuit() override;
    const tfw::ConfigOverrides* GetConfig() const override;

private:
    void ReadTextTables();
    /// One step of the ban-word list's reading routine; it goes when it has ended.
    void StepBanWords();
    void FrameFailed(std::exception_ptr failure);

    static inline tfw::SoundBase* jingle_ = nullptr;
    static inline int32_t jingleWait_ = 0;
    std::unique_ptr<StreamingData::BanWordLoader> banWords_;
    std::unique_ptr<online::ZandelForZevode::StorageCopy> storageCopy_;
};

}  // namespace game
