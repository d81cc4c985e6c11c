#pragma once
// The keyboard screen: shows the text-input panel once with a label, a default text and a
// maximum length, keeps what the player entered and closes itself. No screen of the game opens
// it; a creator pushes one made by `MakeKeyboardForm` and reads the result once it has closed.

#include <cstdint>
#include <memory>

#include "core/String.h"
#include "shell/MyFormBase.h"

namespace game {

class KeyboardForm : public MyFormBase {
public:
    static constexpr int32_t FORMID_KEYBOARD = 910;

    /// A new keyboard screen with these values; the caller pushes it. `inputID` only tells the
    /// creator's keyboard screens apart.
    static std::shared_ptr<KeyboardForm> MakeKeyboardForm(int32_t inputID, const tfw::String& title,
                                                          const tfw::String& text, int32_t maxLength);
    KeyboardForm();

    bool Init() override;
    /// The first update shows the panel (blocking until the player confirms or cancels), keeps
    /// the result and pops the screen.
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override { MyFormBase::Draw(g); }
    bool Resume() override { return MyFormBase::Resume(); }
    bool Finish() override {
        MyFormBase::Finish();
        return true;
    }
    tfw::String ToString() const override { return tfw::String(u"KeyboardForm"); }

    int32_t InputID() const { return inputID_; }
    /// The entry (followed by a backspace when the player changed the default text), the
    /// default text after a cancel; null until the panel has closed.
    const tfw::String& ResultText() const { return resultText_; }
    /// The player confirmed an entry.
    bool IsChange() const { return isChange_; }

    int32_t frame_ = 0;
    int32_t inputID_ = -1;
    tfw::String title_;
    tfw::String text_;
    int32_t maxLength_ = 0;
    tfw::String resultText_;
    bool isChange_ = false;
};

}  // namespace game
