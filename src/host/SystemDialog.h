#pragma once
// A modal system dialog as the device shows it: a type, a title, a message and its buttons;
// the device's text-input panel; and its list panel. The engine asks for the answer in this
// order: an answer queued by the input (a script's "dialog" line), the front ends (the window
// shows a message box, or its own panel), else the answer given when nobody is there to press a
// button (DefaultDialogAnswer, DefaultTextPanelAnswer, DefaultListPanelAnswer).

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

/// A button of a list panel besides its items: it answers its own code (below 0, so never an
/// item's index) with its own text, or with what the field holds when it has none.
struct ListPanelButton {
    std::string label;  // UTF-8
    int32_t code = -1;
    std::optional<std::string> text;
    friend bool operator==(const ListPanelButton&, const ListPanelButton&) = default;
};

/// A list panel: a title, items to choose one from (one of them marked when it opens), an
/// optional one-line field, the program's own buttons and a back button.
struct ListPanelRequest {
    std::string title;               // UTF-8
    std::vector<std::string> items;  // UTF-8
    int32_t selected = 0;            // the item marked when the panel opens
    /// What the field holds when the panel opens; none: the panel has no field.
    std::optional<std::string> field;
    std::string fieldLabel;  // UTF-8: the label over the field
    std::vector<ListPanelButton> buttons;
    std::string negative = "Back";
    int32_t mode = 0;  // the program's mode, passed on
};

/// How a list panel closed: the chosen item's index or a button's code with its text; no code
/// when it went back.
struct ListPanelAnswer {
    std::optional<int32_t> code;
    std::string text;  // UTF-8
    friend bool operator==(const ListPanelAnswer&, const ListPanelAnswer&) = default;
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

/// A queued answer given to a list panel: 0 or more chooses that item (when the panel has it),
/// a code of one of its buttons presses the first button with that code (a text given replaces
/// the button's), anything else goes back.
ListPanelAnswer ListPanelAnswerOf(const ListPanelRequest& request, int32_t answer,
                                  const std::optional<std::string>& text);
/// The answer of a button of the panel (null: its back button), with the field as it stands.
ListPanelAnswer ListPanelButtonAnswer(const ListPanelButton* button, const std::string& field);
/// Nobody can answer: the panel goes back, choosing nothing.
ListPanelAnswer DefaultListPanelAnswer(const ListPanelRequest& request);

}  // namespace host
