#include "host/TextPanelEditor.h"

#include <algorithm>

namespace host {

size_t CountCharacters(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

void PopCharacter(std::string& utf8) {
    while (!utf8.empty()) {
        auto c = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

namespace {
bool Inside(const RectInt& r, float x, float y) {
    return x >= static_cast<float>(r.x) && x < static_cast<float>(r.x + r.width) &&
           y >= static_cast<float>(r.y) && y < static_cast<float>(r.y + r.height);
}
}  // namespace

TextPanelEditor::TextPanelEditor(const TextPanelRequest& request, int32_t screenWidth, int32_t screenHeight)
    : request_(request), text_(request.text) {
    int32_t boxH = std::min(screenHeight, 96);
    box_ = {4, (screenHeight - boxH) / 2, std::max(0, screenWidth - 8), boxH};
    field_ = {box_.x + 6, box_.y + 26, std::max(0, box_.width - 12), 24};
    int32_t bw = std::max(0, (box_.width - 18) / 2);
    ok_ = {box_.x + 6, box_.y + box_.height - 30, bw, 24};
    back_ = {ok_.x + bw + 6, ok_.y, bw, 24};
}

void TextPanelEditor::Type(std::string_view utf8) {
    composition_.clear();
    std::string typed(utf8);
    if (request_.maxLength > 0) {
        while (!typed.empty() &&
               CountCharacters(text_) + CountCharacters(typed) > static_cast<size_t>(request_.maxLength))
            PopCharacter(typed);
    }
    text_ += typed;
}

void TextPanelEditor::Press(Key key, std::string_view clipboard) {
    if (!composition_.empty() || closed_) return;
    switch (key) {
        case Key::Accept:
            closed_ = true;
            break;
        case Key::Back:
            closed_ = false;
            break;
        case Key::Erase:
            PopCharacter(text_);
            break;
        case Key::Paste:
            Type(clipboard);
            break;
        case Key::Other:
            break;
    }
}

void TextPanelEditor::Click(float x, float y) {
    if (closed_) return;
    if (Inside(ok_, x, y)) closed_ = true;
    if (Inside(back_, x, y)) closed_ = false;
}

std::string TextPanelEditor::Title() const {
    std::string title = request_.title + ": " + text_;
    if (!composition_.empty()) title += "[" + composition_ + "]";
    return title + "_   (Enter: " + request_.positive + ", Esc: " + request_.negative + ")";
}

}  // namespace host
