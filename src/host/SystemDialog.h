#pragma once
// A modal system dialog as the device shows it: a type, a title, a message and its buttons.
// The engine asks for the answer in this order: an answer queued by the input (a script's
// "dialog" line), the front ends (the window shows a message box), else the answer a dialog
// gives when nobody is there to press a button (DefaultDialogAnswer).

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct DialogRequest {
    /// 0 notice or confirmation, 1 message, 2 error, 3 yes/no question.
    int32_t type = 0;
    std::string title;    // UTF-8
    std::string message;  // UTF-8, lines separated by "\n"
    /// Button labels in order; empty: the type's own buttons ("OK", or "Yes" and "No").
    std::vector<std::string> buttons;
};

/// Answer codes: 1 accepts a notice, 4 is the yes of a question, 8 its no.
constexpr int32_t kDialogOk = 1;
constexpr int32_t kDialogYes = 4;
constexpr int32_t kDialogNo = 8;

/// The answer of the button at `index`: questions count 4, 8, 16, ..., other types 1, 2, 4, ...
int32_t DialogButtonAnswer(int32_t type, size_t index);
/// Nobody can answer (headless, nothing queued): a question says no, anything else OK.
int32_t DefaultDialogAnswer(int32_t type);

}  // namespace host
