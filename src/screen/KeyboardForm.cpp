/*
 * Shows the text-input panel as a screen: the maker fills in the values, and the first Update
 * blocks in the panel, stores the outcome and pops the screen.
 */
#include "screen/KeyboardForm.h"

#include "app/Canvas.h"
#include "app/MainPanel.h"

namespace game {

using tfw::String;

std::shared_ptr<KeyboardForm> KeyboardForm::MakeKeyboardForm(int32_t inputID, const String& title,
                                                             const String& text, int32_t maxLength) {
    auto form = std::make_shared<KeyboardForm>();
    form->inputID_ = inputID;
    form->title_ = title;
    form->text_ = text;
    form->maxLength_ = maxLength;
    return form;
}

KeyboardForm::KeyboardForm() : MyFormBase(FORMID_KEYBOARD) {}

bool KeyboardForm::Init() {
    MyFormBase::Init();
    frame_ = 0;
    SetSoftLabel(String(u""), String(u""), String(), String());
    return true;
}

bool KeyboardForm::Update() {
    MyFormBase::Update();
    ++frame_;
    // The game's name panel: input mode 2 (an edited entry ends in the backspace mark), the
    // messages about "名前".
    tfw::panel::MainPanel panel(title_, text_, maxLength_, 2, String());
    const String entered = panel.Show(canvas_);
    // Null alone means a cancel. Any other answer, even the unchanged default text, sets
    // isChange_, so the flag tells of a confirmation and not of a different text.
    if (!entered.IsNull()) {
        isChange_ = true;
        resultText_ = entered;
    } else {
        resultText_ = text_;
    }
    return Pop();
}

}  // namespace game
