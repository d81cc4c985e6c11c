#pragma once
// A native modal dialog: made, filled and shown once (`Show` may ask again). Its answer: 1 accepts
// a notice, 4 is the yes of a question, 8 its no.

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace tfw::ui {

class Dialog {
public:
    /// Types as the program uses them: 0 notice or confirmation, 1 message, 2 error, 3 yes/no.
    Dialog(int32_t type, const String& title);

    /// The message up to a tab, translated, "<br>" turned into new lines; the part after the tab,
    /// when there is one, is a link opened when the dialog is accepted.
    void SetText(const String& msg);
    /// Button labels; none: the device's own buttons for the type.
    void SetButtons(std::vector<String> buttons) { cmds_ = std::move(buttons); }
    /// Shows the dialog on the UI thread and blocks until it is answered; opens the link on 1 or 4.
    int32_t Show();

    const String& Title() const { return title_; }
    const String& Message() const { return msg_; }
    const String& Url() const { return url_; }

private:
    String title_;
    String msg_{""};
    std::vector<String> cmds_;
    int32_t type_;
    String url_;
};

}  // namespace tfw::ui
