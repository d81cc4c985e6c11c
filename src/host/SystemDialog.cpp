#include "host/SystemDialog.h"

namespace host {

int32_t DialogButtonAnswer(int32_t type, size_t index) {
    uint32_t first = type == 3 ? 4u : 1u;
    // More than a few buttons never reach a dialog; keep the shift inside the type.
    return index < 24 ? static_cast<int32_t>(first << index) : 0;
}

int32_t DefaultDialogAnswer(int32_t type) {
    return type == 3 ? kDialogNo : kDialogOk;
}

int32_t DefaultDialogAnswer(const DialogRequest& request) {
    if (request.defaultButton >= 0) {
        auto index = static_cast<size_t>(request.defaultButton);
        size_t count = request.buttons.empty() ? (request.type == 3 ? 2 : 1) : request.buttons.size();
        if (index < count) return DialogButtonAnswer(request.type, index);
    }
    return DefaultDialogAnswer(request.type);
}

TextPanelAnswer TextPanelAnswerOf(const TextPanelRequest& request, int32_t button,
                                  const std::optional<std::string>& text) {
    return TextPanelAnswer{button == kDialogOk || button == kDialogYes, text ? *text : request.text};
}

TextPanelAnswer DefaultTextPanelAnswer(const TextPanelRequest& request) {
    return TextPanelAnswer{!request.text.empty(), request.text};
}

ListPanelAnswer ListPanelButtonAnswer(const ListPanelButton* button, const std::string& field) {
    if (button == nullptr) return ListPanelAnswer{};
    return ListPanelAnswer{button->code, button->text ? *button->text : field};
}

ListPanelAnswer ListPanelAnswerOf(const ListPanelRequest& request, int32_t answer,
                                  const std::optional<std::string>& text) {
    if (answer >= 0) {
        if (static_cast<size_t>(answer) >= request.items.size()) return ListPanelAnswer{};
        return ListPanelAnswer{answer, text.value_or(std::string())};
    }
    for (const ListPanelButton& b : request.buttons) {
        if (b.code != answer) continue;
        ListPanelAnswer a = ListPanelButtonAnswer(&b, request.field.value_or(std::string()));
        if (text) a.text = *text;
        return a;
    }
    return ListPanelAnswer{};
}

ListPanelAnswer DefaultListPanelAnswer(const ListPanelRequest& /*request*/) {
    return ListPanelAnswer{};
}

}  // namespace host
