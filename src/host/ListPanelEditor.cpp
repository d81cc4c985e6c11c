/*
 * Lays out a list panel once, in the constructor, then lets keys, typed text and clicks act on it
 * until closed_ holds an answer. From then on input is ignored and Close keeps the answer already
 * given, so the first one wins. Click and Draw use the same rectangles, so the hit areas match
 * what is drawn. items_ and buttons_ run parallel to the lists in the panel's own copy of the
 * request, so an index into one is valid in the other.
 */
#include "host/ListPanelEditor.h"

#include <algorithm>

#include "host/ImmediateGui.h"
#include "host/TextPanelEditor.h"

namespace host {

namespace {

// The right and bottom edges are excluded, so a point on the border of two touching rows belongs
// to just one: y = 10 with height 20 covers 10 up to but not including 30.
bool Inside(const RectInt& r, float x, float y) {
    return x >= static_cast<float>(r.x) && x < static_cast<float>(r.x + r.width) &&
           y >= static_cast<float>(r.y) && y < static_cast<float>(r.y + r.height);
}

RectF Inner(const RectInt& r, int32_t unit) {
    return RectF{static_cast<float>(r.x + 4 * unit), static_cast<float>(r.y + 2 * unit),
                 static_cast<float>(std::max(0, r.width - 8 * unit)), static_cast<float>(r.height)};
}

}  // namespace

ListPanelEditor::ListPanelEditor(const ListPanelRequest& request, int32_t screenWidth, int32_t screenHeight)
    : request_(request), field_(request.field.value_or(std::string())) {
    const auto count = static_cast<int32_t>(request_.items.size());
    // A selection out of range falls back to 0, also when the list is empty, so marked_ alone does
    // not prove that an item exists.
    marked_ = request_.selected >= 0 && request_.selected < count ? request_.selected : 0;
    // Laid out for a 240-wide screen and scaled by whole steps on bigger ones.
    unit_ = std::max(1, std::min(screenWidth / 240, screenHeight / 280));
    // On a 1080 by 1920 screen the unit is min(4, 6) = 4, which makes a row 64 pixels high.
    const int32_t u = unit_, pad = 6 * u, row = 16 * u, buttonH = 18 * u, gap = 4 * u;
    const int32_t width = std::max(0, screenWidth - 8 * u);
    // Two buttons share a row, rounded up: three buttons take two rows.
    const int32_t buttonRows = (static_cast<int32_t>(request_.buttons.size()) + 1) / 2;
    // This sum must add the same steps as the walk of y below, or the parts will not fit the box.
    int32_t height = pad + 18 * u + count * row + gap;
    if (request_.field) height += 14 * u + buttonH + gap;
    height += buttonRows * (buttonH + gap) + buttonH + pad;
    // A panel taller than the screen starts at the top and runs off the bottom.
    const int32_t top = std::max(0, (screenHeight - height) / 2);
    box_ = {4 * u, top, width, height};

    const int32_t left = box_.x + pad, inner = std::max(0, width - 2 * pad);
    int32_t y = top + pad + 18 * u;
    for (int32_t i = 0; i < count; ++i, y += row)
        items_.push_back({left, y, inner, row});
    y += gap;
    if (request_.field) {
        y += 14 * u;
        fieldRect_ = RectInt{left, y, inner, buttonH};
        y += buttonH + gap;
    }
    const int32_t half = std::max(0, (inner - gap) / 2);
    for (size_t i = 0; i < request_.buttons.size(); ++i) {
        const bool right = i % 2 == 1;
        buttons_.push_back({right ? left + half + gap : left, y, half, buttonH});
        // y moves on after a right-hand button or after the last one, so an odd last button still
        // gets a row of its own.
        if (right || i + 1 == request_.buttons.size()) y += buttonH + gap;
    }
    back_ = {left, y, inner, buttonH};
}

void ListPanelEditor::Type(std::string_view utf8) {
    if (closed_ || !request_.field) return;
    field_ += utf8;
}

void ListPanelEditor::Press(Key key, std::string_view clipboard) {
    if (closed_) return;
    const auto count = static_cast<int32_t>(request_.items.size());
    switch (key) {
        case Key::Up:
            // Adding count first keeps the remainder from going negative: with 5 items, Up from 0
            // gives (0 + 4) % 5 = 4, the last item.
            if (count > 0) marked_ = (marked_ + count - 1) % count;
            break;
        case Key::Down:
            if (count > 0) marked_ = (marked_ + 1) % count;
            break;
        case Key::Accept:
            // With no items there is nothing to choose, so the panel stays open.
            if (count > 0) closed_ = ListPanelAnswer{marked_, std::string()};
            break;
        case Key::Back:
            closed_ = DefaultListPanelAnswer(request_);
            break;
        case Key::Erase:
            if (request_.field) PopCharacter(field_);
            break;
        case Key::Paste:
            // Goes through Type, so a panel without a field ignores the paste.
            Type(clipboard);
            break;
        case Key::Other:
            break;
    }
}

// A click outside the items, the buttons and the back button leaves the panel open.
void ListPanelEditor::Click(float x, float y) {
    if (closed_) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!Inside(items_[i], x, y)) continue;
        marked_ = static_cast<int32_t>(i);
        closed_ = ListPanelAnswer{marked_, std::string()};
        return;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (Inside(buttons_[i], x, y)) {
            closed_ = ListPanelButtonAnswer(&request_.buttons[i], field_);
            return;
        }
    }
    // The null button stands for the back button. A click on it passes the field's text along,
    // whereas the Back key and Close use the request's default answer.
    if (Inside(back_, x, y)) closed_ = ListPanelButtonAnswer(nullptr, field_);
}

void ListPanelEditor::Close() {
    if (!closed_) closed_ = DefaultListPanelAnswer(request_);
}

std::string ListPanelEditor::Title() const {
    std::string title = request_.title;
    // The range check also covers an empty list, where marked_ is 0 but there is no item to name.
    if (marked_ >= 0 && static_cast<size_t>(marked_) < request_.items.size())
        title += ": " + request_.items[static_cast<size_t>(marked_)];
    if (request_.field) title += "  [" + field_ + "_]";
    return title + "   (Enter: choose, Esc: " + request_.negative + ")";
}

// Changes the pixels in place, so it should run once per frame drawn: a second call would take 240
// to 80 and then to 26. Alpha is left as it is.
void ListPanelEditor::Dim(RenderTarget& target) {
    for (Color32& p : target.Pixels()) {
        p.r = static_cast<uint8_t>(p.r / 3);
        p.g = static_cast<uint8_t>(p.g / 3);
        p.b = static_cast<uint8_t>(p.b / 3);
    }
}

void ListPanelEditor::Draw(RenderTarget& target) const {
    const int32_t u = unit_;
    // The filled rectangles come first and the labels after them, since a later fill would cover
    // the text.
    target.FillRect(box_, Color32{40, 40, 48, 255});
    for (size_t i = 0; i < items_.size(); ++i) {
        const bool marked = static_cast<int32_t>(i) == marked_;
        target.FillRect(items_[i], marked ? Color32{70, 120, 200, 255} : Color32{56, 56, 66, 255});
    }
    if (fieldRect_) target.FillRect(*fieldRect_, Color32{250, 250, 250, 255});
    for (const RectInt& b : buttons_)
        target.FillRect(b, Color32{90, 110, 150, 255});
    target.FillRect(back_, Color32{110, 110, 120, 255});

    ImmediateGui gui(&target);
    gui.BeginPass(true);
    GuiStyle light;
    light.textColor = ColorF::White();
    light.fontSize = 12 * u;
    GuiStyle dark = light;
    dark.textColor = ColorF{0, 0, 0, 1};
    gui.Label(RectF{static_cast<float>(box_.x + 6 * u), static_cast<float>(box_.y + 4 * u),
                    static_cast<float>(std::max(0, box_.width - 12 * u)), static_cast<float>(16 * u)},
              request_.title, light);
    for (size_t i = 0; i < items_.size(); ++i)
        gui.Label(Inner(items_[i], u), request_.items[i], light);
    if (fieldRect_) {
        // The label goes into the 14 units that the constructor left free above the field.
        gui.Label(RectF{static_cast<float>(fieldRect_->x), static_cast<float>(fieldRect_->y - 14 * u),
                        static_cast<float>(fieldRect_->width), static_cast<float>(14 * u)},
                  request_.fieldLabel, light);
        gui.Label(Inner(*fieldRect_, u), field_, dark);
    }
    for (size_t i = 0; i < buttons_.size(); ++i)
        gui.Label(Inner(buttons_[i], u), request_.buttons[i].label, light);
    gui.Label(Inner(back_, u), request_.negative, light);
}

}  // namespace host
