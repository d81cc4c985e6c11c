#pragma once
// A modal system dialog as the device shows it: a type, a title, a message and its buttons;
// and the device's text-input panel. The engine asks for the answer in this order: an answer
// queued by the input (a script's "dialog" line), the front ends (the window shows a message
// box, or its own text panel), else the answer given when nobody is there to press a button
// (DefaultDialogAnswer, DefaultTextPanelAnswer).

#include <cstdint>
#include <optional>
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
    /// The button whose answer stands when nobody answers; -1: DefaultDialogAnswer.
    int32_t defaultButton = -1;
};

/// A text-input panel: a label, a one-line field holding `text`, an OK and a back button.
struct TextPanelRequest {
    std::string title;  // UTF-8: the label over the field
    std::string text;   // UTF-8: what the field holds when the panel opens
    std::string positive = "OK";
    std::string negative = "Back";
    int32_t mode = 0;       // the program's input mode, passed on
    int32_t maxLength = 0;  // characters the field takes; 0 or below: no limit
};

struct TextPanelAnswer {
    bool positive = false;  // the OK button closed the panel (else the back button)
    std::string text;       // UTF-8: what the field held
    friend bool operator==(const TextPanelAnswer&, const TextPanelAnswer&) = default;
};

/// Answer codes: 1 accepts a notice, 4 is the yes of a question, 8 its no.
constexpr int32_t kDialogOk = 1;
constexpr int32_t kDialogYes = 4;
constexpr int32_t kDialogNo = 8;

/// The answer of the button at `index`: questions count 4, 8, 16, ..., other types 1, 2, 4, ...
int32_t DialogButtonAnswer(int32_t type, size_t index);
/// Nobody can answer (headless, nothing queued): a question says no, anything else OK.
int32_t DefaultDialogAnswer(int32_t type);
/// The answer nobody gives: the request's default button when it names one, else
/// DefaultDialogAnswer.
int32_t DefaultDialogAnswer(const DialogRequest& request);

/// A queued answer given to a text panel: 1 or 4 is its OK button, anything else its back
/// button; a text given replaces the field's.
TextPanelAnswer TextPanelAnswerOf(const TextPanelRequest& request, int32_t button,
                                  const std::optional<std::string>& text);
/// Nobody can answer: OK with the field as it is, unless the field is empty (a name panel
/// would refuse it); then the back button.
TextPanelAnswer DefaultTextPanelAnswer(const TextPanelRequest& request);

}  // namespace host
