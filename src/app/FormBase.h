#pragma once
// A screen of the program: an id, four soft-key labels, a process mode and the operations the
// form manager calls to initialise, update, draw, suspend, resume and finish it.
//
// Process modes: 0 new (pushed, not yet initialised), 1 running, 2 updating in this frame,
// 3 updated in this frame, 4 finishing. Forms are shared: the stack and the game code that made
// them both hold them, so a form may be pushed again after it left the stack.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppEvent.h"
#include "app/TouchValueAccessor.h"
#include "core/String.h"

namespace tfw {

class FormManagerBase;
namespace ui {
class Graphics;
}

class FormBase : public surface::TouchValueAccessor {
public:
    static constexpr int32_t kNew = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kUpdating = 2;
    static constexpr int32_t kUpdated = 3;
    static constexpr int32_t kFinishing = 4;

    explicit FormBase(int32_t id);
    ~FormBase() override = default;
    FormBase(const FormBase&) = delete;
    FormBase& operator=(const FormBase&) = delete;

    int32_t GetId() const { return id_; }
    int32_t GetProcessMode() const { return formProcMode_.load(); }
    void SetProcessMode(int32_t mode) {
        formProcMode_.store(mode);
        if (mode == kNew || mode == kFinishing) startsAndFinishes_.fetch_add(1);
    }
    /// Running, updating or updated.
    bool IsAlive() const;
    /// Taken in by a manager and not finishing.
    bool CheckUsable() const;
    FormManagerBase* GetFormManager() const { return formManager_.load(); }

    /// With a manager and not finishing: stores the labels and shows them on the canvas at once.
    void SetSoftLabel(const String& l, const String& r, const String& l3, const String& l4);
    const String& GetLeftSoftLabel() const { return leftSoftLabel_; }
    const String& GetRightSoftLabel() const { return rightSoftLabel_; }
    const String& GetSoftLabel3() const { return softLabel3_; }
    const String& GetSoftLabel4() const { return softLabel4_; }

    /// Pushes `form` directly above this form (with a manager); always true.
    bool Push(std::shared_ptr<FormBase> form);
    /// Pops this form (with a manager); always true.
    bool Pop();

    /// The form's class name, for developer messages.
    virtual std::string GetTypeName() const;

    // Operations the manager calls, in slot order ------------------------------------------------
    /// True when done; asked again in the next pass otherwise.
    virtual bool Init() { return true; }
    /// `g` is the paint's drawing object.
    virtual void Draw(ui::Graphics* /*g*/) {}
    /// True when this frame's update is complete.
    virtual bool Update() { return true; }
    virtual bool Resume() { return true; }
    int32_t GetTouchValue(int32_t /*type*/, int32_t /*index*/) override { return 0; }
    void SetTouchValue(int32_t /*type*/, int32_t /*value*/) override {}
    virtual void Suspend() {}
    /// True lets the form leave the stack.
    virtual bool Finish() { return true; }
    /// Main windows are drawn even when covered; pop-ups return false.
    virtual bool CheckMainWindow() { return true; }
    /// True consumes the event.
    virtual bool ProcessEvent(const AppEvent& /*e*/) { return false; }
    /// True consumes the back key; a pop-up window consumes it, a main window lets it pass.
    virtual bool ProcessBackKey() { return !CheckMainWindow(); }

    /// The form's own target frame rate; -1: the manager's.
    int32_t frameRate_ = -1;
    /// Updates per second the form wants; -1: one per frame.
    int32_t updateFrameRate_ = -1;
    /// Catch up missed updates after a slow frame.
    bool frameSkip_ = false;

private:
    friend class FormManagerBase;

    int32_t id_;
    String leftSoftLabel_{""};
    String rightSoftLabel_{""};
    String softLabel3_;
    String softLabel4_;
    std::atomic<int32_t> formProcMode_{kNew};
    std::atomic<FormManagerBase*> formManager_{nullptr};
    /// Moved after every form made new or finishing (and every form the stacks take in): while it
    /// stands still, no stack has gained a form to start or to finish.
    static inline std::atomic<uint64_t> startsAndFinishes_{0};
};

}  // namespace tfw
