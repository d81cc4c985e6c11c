/*
 * Runs one round of text entry: the components handed to Add supply the texts and limits, the
 * device call takes them, and Apply carries the two-item answer into the text box and on to
 * ComponentAction. Show does this in one blocking call; Start records the panel in the static
 * current_ and leaves the rest to repeated Update calls. Both first demand a label, a text box and
 * two buttons.
 */
#include "services/FepPanel.h"

#include <string>
#include <vector>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "localisation/Language.h"
#include "services/TovraPlugin.h"

namespace tfw::panel {

namespace {

String WithoutBackspaces(const String& text) {
    // Null passes through as null instead of becoming an empty string.
    if (text.IsNull()) return text;
    std::u16string out;
    for (char16_t c : text.View()) {
        if (c != u'\b') out.push_back(c);
    }
    return String(out);
}

// Item `i` of a device answer; callers rely on two items, so a short answer reads as nulls.
String ItemAt(const std::vector<String>& items, size_t i) {
    return i < items.size() ? items[i] : String();
}

}  // namespace

Label::Label(const String& text) : text_(Language::TranslateText(text, true)) {}

TextBox::TextBox(const String& text, int32_t columns, int32_t /*rows*/, int32_t /*mode*/)
    : text_(WithoutBackspaces(text)), columns_(columns) {}

Button::Button(const String& text)
    : label_(Language::TranslateSoftLabel(Language::TranslateText(text, true))) {}

FepPanel::~FepPanel() {
    // A panel going away must not stay the one the form manager polls.
    if (current_ == this) current_ = nullptr;
}

void FepPanel::Add(Component* c) {
    if (c == nullptr) return;
    if (auto* label = dynamic_cast<Label*>(c)) {
        label_ = label;
    } else if (auto* box = dynamic_cast<TextBox*>(c)) {
        text_ = box;
    } else if (auto* button = dynamic_cast<Button*>(c)) {
        if (btn1_ == nullptr) {
            btn1_ = button;
        } else {
            btn2_ = button;
        }
    }
}

void FepPanel::CheckComplete() const {
    if (label_ == nullptr || text_ == nullptr || btn1_ == nullptr || btn2_ == nullptr)
        throw InvalidOperationException(String("the input panel needs a label, a text box and two buttons"));
}

void FepPanel::Apply(const String& first, const String& second) {
    // The text is stored before ComponentAction runs, so the handler reads the new entry. A null
    // first item means the negative button; any other, even an empty string, the positive one.
    text_->text_ = second.IsNull() ? String("") : second;
    ComponentAction(first.IsNull() ? static_cast<Component*>(btn2_) : static_cast<Component*>(btn1_), 1, 0);
}

void FepPanel::Show() {
    CheckComplete();
    if (Config::PRINT)
        Log::Info(
            String("入力パネルはiPhone対応に向けて処理をブロックさせず、tfw.paenl.MainPanel.Show() "
                   "の第二引数にイベントハンドラを指定する方式に書き換えてください。"));
    std::vector<String> r = TovraPlugin::ShowFepPanel(label_->text_, text_->text_, text_->mode_,
                                                      btn1_->label_, btn2_->label_, text_->maxLength_);
    Apply(ItemAt(r, 0), ItemAt(r, 1));
}

void FepPanel::Start() {
    CheckComplete();
    current_ = this;
    delay_ = 2;
    TovraPlugin::StartFepPanel(label_->text_, text_->text_, text_->mode_, btn1_->label_, btn2_->label_,
                               text_->maxLength_);
}

bool FepPanel::Update() {
    // In the editor the first Update after Start answers false without asking the device: delay_
    // goes from 2 to 1 there, and later calls pass this check.
    if (Config::ENGINE_EDITOR) {
        int32_t before = delay_--;
        if (before > 1) return false;
    }
    if (!TovraPlugin::IsFepPanelFinish()) return false;
    // Cleared before Apply, so that a handler which starts a panel again keeps it as the current
    // one.
    current_ = nullptr;
    std::vector<String> r = TovraPlugin::GetFepPanelResult();
    Apply(ItemAt(r, 0), ItemAt(r, 1));
    return true;
}

int32_t FepPanel::GetStringLength(const String& s) {
    int32_t n = 0;
    // Counts UTF-16 units: "aあ" gives 1 + 2 = 3, and a character stored as a surrogate pair gives
    // 4.
    for (char16_t c : s.View())
        n += IsSimpleChara(c) ? 1 : 2;
    return n;
}

}  // namespace tfw::panel
