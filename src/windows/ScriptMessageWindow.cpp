/*
 * Breaks a text into lines once, at construction, and shows them four at a time until the player
 * closes the box. Update drives everything: it counts the frame, then passes a back or select
 * press to OnBack or OnSelect, which derived windows replace to change what a press does. The back
 * key arrives outside Update through ProcessBackKey and is only noted in `back_` until the next
 * step. Each way out goes through Close, which pops the window once.
 */
#include "windows/ScriptMessageWindow.h"

#include <string>

#include "app/Canvas.h"
#include "draw/Graphics.h"
#include "screen/GameView.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

namespace {
constexpr int32_t kBoxX = 6, kBoxY = 142, kBoxW = 228, kBoxH = 94, kLineH = 17;

// Counts one UTF-16 unit: 'A' is 1, 'あ' is 2, and the half-width katakana from 0xFF61 to 0xFF9F
// are 1 although they lie above the 0x1100 limit.
int32_t Units(char16_t c) {
    return c >= 0x1100 && !(c >= 0xFF61 && c <= 0xFF9F) ? 2 : 1;
}
}  // namespace

ScriptMessageWindow::ScriptMessageWindow(int32_t type, const String& title, const String& text)
    : SubFormBase(type), title_(title.IsNull() ? String(u"") : title), lines_(Layout(text)) {}

// Fills `line` until the next character would pass LINE_UNITS, then moves it to `lines`. The
// result holds at least one line, even for null or empty text, and Pages and Draw build on that.
std::vector<String> ScriptMessageWindow::Layout(const String& text) {
    std::vector<String> lines;
    if (text.IsNull()) return {String(u"")};
    const std::u16string_view flat = text.View();
    std::u16string line;
    int32_t units = 0;
    for (size_t i = 0; i < flat.size(); ++i) {
        const char16_t c = flat[i];
        if (c == u'\r') continue;
        const bool br = flat.substr(i, 4) == u"<br>";
        // Skips three characters of the tag; the loop's own increment takes the fourth.
        if (br) i += 3;
        if (c == u'\n' || br) {
            lines.emplace_back(line);
            line.clear();
            units = 0;
            continue;
        }
        // With 34 units, 17 full-width characters fill a line exactly and the 18th starts the next
        // one.
        if (units + Units(c) > LINE_UNITS) {
            // A text with spaces breaks between words; one without, at the width.
            const size_t space = c == u' ' ? line.size() : line.rfind(u' ');
            // A space at index 0 does not count as a break, since it would give an empty line and
            // carry the overlong word on. When `c` is itself the space, the whole line goes out
            // and the space is dropped below.
            if (space != std::u16string::npos && space > 0) {
                lines.emplace_back(line.substr(0, space));
                line = space < line.size() ? line.substr(space + 1) : std::u16string();
            } else {
                lines.emplace_back(line);
                line.clear();
            }
            units = 0;
            // The part of a word carried over already takes up width on the new line, so it is
            // counted again.
            for (char16_t k : line) units += Units(k);
            if (c == u' ' && line.empty()) continue;
        }
        line.push_back(c);
        units += Units(c);
    }
    // A line break at the very end adds no blank line: "a\n" gives one line.
    if (!line.empty() || lines.empty()) lines.emplace_back(line);
    return lines;
}

int32_t ScriptMessageWindow::Pages() const {
    // Rounds up: 4 lines give 7 / 4 = 1 page, 5 lines give 8 / 4 = 2.
    return (static_cast<int32_t>(lines_.size()) + PAGE_LINES - 1) / PAGE_LINES;
}

bool ScriptMessageWindow::Init() {
    MyFormBase::Init();
    const std::vector<String>& labels = AppData::softLabels_();
    SetSoftLabel(labels.at(AppData::SOFT_NONE), labels.at(AppData::SOFT_NONE), String(), String());
    return true;
}

bool ScriptMessageWindow::Update() {
    MyFormBase::Update();
    frame_ = Advance(frame_);
    if (closed_) return true;
    // The form manager holds a talk window still for a few frames when the speaker changes.
    if (wait_ > 0) {
        --wait_;
        // A back press made during the hold is dropped, so it cannot close the window on the first
        // free frame.
        back_ = false;
        return true;
    }
    // The request is cleared as it is read. When both keys come in one frame, back wins and select
    // is not looked at.
    if (std::exchange(back_, false)) {
        OnBack();
    } else if (canvas_->CheckKeyPulse(tfw::Canvas::KEY_SELECT)) {
        OnSelect();
    }
    return true;
}

void ScriptMessageWindow::OnSelect() {
    if (page_ + 1 < Pages()) {
        ++page_;
        return;
    }
    Close();
}

void ScriptMessageWindow::OnBack() {
    Close();
}

void ScriptMessageWindow::Close() {
    // Without this test a second call would pop the window again.
    if (closed_) return;
    closed_ = true;
    if (formMan_ != nullptr) formMan_->Pop(this);
}

bool ScriptMessageWindow::ProcessBackKey() {
    // Taken here, so the back key never reaches the game screen below (the quit dialog).
    back_ = true;
    return true;
}

void ScriptMessageWindow::Draw(Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    // A touch anywhere is the select key.
    GameView::AddTouch(g, GameView::ID_KEYCLICK, 0, 0, 240, 280, 0);
    g->SetColor(58, 52, 209);
    g->FillRect(kBoxX, kBoxY, kBoxW, kBoxH);
    g->SetColor(250, 250, 240);
    g->FillRect(kBoxX + 3, kBoxY + 18, kBoxW - 6, kBoxH - 21);
    g->SetColor(255, 255, 255);
    g->DrawString(LT(title_), kBoxX + 6, kBoxY + 2, Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP);
    g->SetColor(30, 30, 30);
    const size_t first = static_cast<size_t>(page_) * PAGE_LINES;
    for (size_t i = first; i < lines_.size() && i < first + PAGE_LINES; ++i)
        g->DrawString(lines_[i], kBoxX + 8, static_cast<float>(kBoxY + 21 + kLineH * static_cast<int32_t>(i - first)),
                      Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP);
    // The page marker: more to read, or the end.
    if (page_ + 1 < Pages()) {
        g->FillRect(kBoxX + kBoxW - 14, kBoxY + kBoxH - 10, 6, 6);
    }
}

String ScriptMessageWindow::ToString() const {
    return String(("SubForm:" + std::to_string(type_) + ",,0").c_str());
}

}  // namespace game
