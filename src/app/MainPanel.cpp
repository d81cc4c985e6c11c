/*
 * Runs the panel's life from set-up to result. `Init` builds the components and fixes the length
 * limits, and both `Show` variants go through `Open`, which saves the canvas's soft labels and
 * clears `end_`. `ComponentAction` judges the typed text and sets `result_` and `end_`. Once
 * `end_` is set, `Finish` hands the result to the handler and puts the labels back. `Conform`
 * applies similar rules to a text without a panel, repairing it instead of refusing it.
 */
#include "app/MainPanel.h"

#include <algorithm>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "core/StringEx.h"
#include "draw/Font.h"
#include "localisation/Language.h"
#include "services/Dialog.h"

namespace tfw::panel {

namespace {

enum class Verdict { Acceptable, TooLong, Forbidden, Empty, Sequence };

bool IsWhite(char16_t c) {
    return c <= u' ';
}

// The text without the end marks and then the white space at both of its ends.
std::u16string_view Core(std::u16string_view v) {
    // The end mark itself counts as white in `IsWhite`, so marks mixed in with spaces at either
    // end also go in the later loops. The returned view points into the caller's characters and is
    // valid only as long as they are.
    while (!v.empty() && v.front() == MainPanel::kEndMark)
        v.remove_prefix(1);
    while (!v.empty() && v.back() == MainPanel::kEndMark)
        v.remove_suffix(1);
    while (!v.empty() && IsWhite(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsWhite(v.back()))
        v.remove_suffix(1);
    return v;
}

}  // namespace

String MainPanel::Conform(const String& text, int32_t maxLength) {
    if (text.IsNull()) return String(u"");
    std::u16string kept;
    for (char16_t c : text.View()) {
        if (c == kEndMark) continue;
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
        if (std::find(prohibition_.begin(), prohibition_.end(), c) != prohibition_.end()) continue;
        kept.push_back(c);
    }
    // The search restarts from the front after each removal because erasing can join a new pair:
    // "'';;" becomes "';" and then nothing.
    for (size_t at = kept.find(u"';"); at != std::u16string::npos; at = kept.find(u"';")) kept.erase(at, 2);
    std::u16string_view core = Core(kept);
    std::u16string out;
    int32_t length = 0;
    for (char16_t c : core) {
        const int32_t units = GetStringLength(String(std::u16string(1, c)));
        // Stops at the first character that does not fit instead of skipping it, so the result is
        // a prefix of the core. With a limit of 3, a full-width character (2) followed by another
        // stops at 2, although a half-width one might come later.
        if (length + units > maxLength) break;
        length += units;
        out.push_back(c);
    }
    // The cut can leave a space at the end, so the text is trimmed again: "ab cd" cut to 3 units
    // is "ab ", which becomes "ab". The end mark added below is not counted in `maxLength`.
    std::u16string result(Core(out));
    // An edited name keeps its end mark: it is what keeps a typed name from being translated.
    if (!result.empty() && !text.View().empty() && text.View().back() == kEndMark) result.push_back(kEndMark);
    return String(result);
}

MainPanel::MainPanel() = default;

MainPanel::MainPanel(const String& label, const String& text, int32_t maxLength, int32_t inputMode,
                     const String& itemName) {
    Init(label, text, maxLength, inputMode, itemName);
}

MainPanel::~MainPanel() = default;

int32_t MainPanel::GetStringWidth(const String& text) {
    Font font;
    int32_t width = font.StringWidth(text);
    font.Dispose();
    return width;
}

void MainPanel::Init(const String& label, const String& text, int32_t maxLength, int32_t inputMode,
                     const String& itemName) {
    originalText_ = text;
    maxLength_ = maxLength;
    inputMode_ = inputMode;
    if (!itemName.IsNull()) itemName_ = itemName;
    if (inputMode != 2) {
        endMark_ = false;
        trim_ = true;
    }
    // The pixel limit is the width of `maxLength` letters "w", used outside Japanese display. A
    // negative length is raised to 0 first, as the cast to size_t would turn it into a huge count.
    maxWidth_ = GetStringWidth(String(std::u16string(static_cast<size_t>(std::max(maxLength, 0)), u'w')));
    String shown = text.IsNull() ? String("") : text;
    if (!Language::Japanese()) {
        std::u16string_view v = shown.View();
        size_t n = 0;
        // Measures ever longer prefixes and keeps the last one that fits; needs `maxWidth_` from
        // above.
        while (n < v.size() && GetStringWidth(String(v.substr(0, n + 1))) <= maxWidth_)
            ++n;
        shown = String(v.substr(0, n));
    }
    lbl1 = std::make_unique<Label>(label);
    txtBox = std::make_unique<TextBox>(shown, 20, 1, inputMode);
    txtBox->SetInputMode(inputMode);
    txtBox->SetMaxLength(maxLength);
    btn = std::make_unique<Button>("決定");
    btn2 = std::make_unique<Button>("戻る");
    // Read back from the box, so that `ComponentAction` compares the typed text with what the box
    // really held. A default text that was shown cut and left unedited therefore still yields the
    // full `originalText_`.
    defaultText_ = txtBox->GetText();
    label_ = nullptr;
    text_ = nullptr;
    btn1_ = btn2_ = nullptr;
    // `Add` gets plain pointers; the unique_ptr members keep ownership of the components.
    Add(lbl1.get());
    Add(txtBox.get());
    Add(btn.get());
    Add(btn2.get());
}

// The labels must be saved before they are blanked, since `Finish` restores them from
// `bkSoftLabels_`. With a null canvas both steps are left out, here and in `Finish`. Clearing
// `end_` lets the same panel be opened again.
void MainPanel::Open(Canvas* canvas) {
    bkCanvas_ = canvas;
    if (canvas != nullptr) {
        for (int32_t i = 0; i < 4; ++i)
            bkSoftLabels_[static_cast<size_t>(i)] = canvas->GetSoftLabel(i);
        canvas->SetSoftLabel("", "", String(), String());
        canvas->UpdateSoftLabel();
    }
    end_ = false;
}

void MainPanel::Show(Canvas* canvas, OnFinishMethod method) {
    Open(canvas);
    waiting_ = false;
    onFinishMethod_ = std::move(method);
    Start();
}

String MainPanel::Show(Canvas* canvas) {
    Open(canvas);
    waiting_ = true;
    // Drops a handler left from an earlier `Show`, which `Finish` would otherwise call.
    onFinishMethod_ = nullptr;
    do {
        // Comes back without `end_` set after a refused text, and the loop then shows the panel
        // again.
        FepPanel::Show();
        IApplication::Sleep(1);
    } while (!end_);
    return result_;
}

void MainPanel::ComponentAction(Component* c, int32_t type, int32_t /*param*/) {
    if (type == 1 && c == btn2.get()) {
        // A null result, unlike an empty text, tells the caller that the player backed out.
        result_ = String();
        end_ = true;
    } else if (type == 1 && c == btn.get()) {
        std::u16string text = txtBox->GetText().ToU16();
        for (char16_t& ch : text) {
            if (ch == u'\n') ch = u' ';
        }
        String typed(text);
        if (trim_) typed = StringEx::Trim(typed);
        // Later checks overwrite earlier ones, so the message shown follows the order sequence,
        // empty, forbidden, too long. A text that is too long and also contains "/" is reported as
        // forbidden.
        Verdict v = Verdict::Acceptable;
        // Japanese display counts half-width units, other languages compare pixels with
        // `maxWidth_`, the same measure `Init` uses to cut the default text.
        bool tooLong =
            Language::Japanese() ? GetStringLength(typed) > maxLength_ : GetStringWidth(typed) > maxWidth_;
        if (tooLong) v = Verdict::TooLong;
        for (char16_t p : prohibition_) {
            if (typed.IndexOf(p) >= 0) {
                v = Verdict::Forbidden;
                break;
            }
        }
        // `Core` ignores end marks and outer white space, so a text of spaces alone is refused
        // even in input mode 2, where nothing is trimmed.
        if (Core(typed.View()).empty()) v = Verdict::Empty;
        if (typed.Contains(u"';")) v = Verdict::Sequence;
        if (v == Verdict::Acceptable) {
            result_ = typed == defaultText_ ? originalText_ : typed + String::FromChar(kEndMark);
            // Takes off the mark just added and also those `originalText_` may have brought along,
            // so modes other than 2 never return a trailing mark.
            if (!endMark_ && !result_.IsNull()) {
                std::u16string_view r = result_.View();
                while (!r.empty() && r.back() == kEndMark)
                    r.remove_suffix(1);
                result_ = String(r);
            }
            end_ = true;
        } else {
            String message;
            switch (v) {
                case Verdict::TooLong:
                    if (!Language::Japanese()) {
                        // Names no number, because the limit here is a pixel width and not a
                        // character count.
                        message = Language::LT("内容を短くして下さい", String());
                    } else if (inputMode_ == 2) {
                        // A full-width character takes 2 units, so a limit of 10 is announced as 5
                        // characters.
                        message = Language::LT("全角<0>文字以内にして下さい", int64_t{maxLength_ / 2});
                    } else {
                        message = Language::LT("<0>文字以内にして下さい", int64_t{maxLength_});
                    }
                    break;
                case Verdict::Forbidden:
                    message = Language::LT("システムの都合上 <0> は使えません", "/ | < >");
                    break;
                case Verdict::Empty:
                    message = Language::LT("<0>を入力して下さい", itemName_);
                    break;
                default:
                    message = Language::LT("システムの都合上 <0> は使えません", "';");
                    break;
            }
            ui::Dialog dialog(1, "ﾒｯｾｰｼﾞ");
            dialog.SetText(message);
            dialog.Show();
        }
    }
    // Reached after a refusal and also after actions that match neither button.
    if (!end_) {
        // Edited again: the waiting variant's loop shows the panel once more.
        if (!waiting_) Start();
        return;
    }
    Finish();
}

void MainPanel::Finish() {
    // The handler runs before the soft labels are restored; in the waiting variant it is empty and
    // the result is returned by `Show`.
    if (onFinishMethod_) onFinishMethod_(result_);
    if (bkCanvas_ != nullptr) {
        bkCanvas_->SetSoftLabel(bkSoftLabels_[0], bkSoftLabels_[1], bkSoftLabels_[2], bkSoftLabels_[3]);
        bkCanvas_->UpdateSoftLabel();
    }
}

}  // namespace tfw::panel
