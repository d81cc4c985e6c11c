#pragma once
// The text-input panel for a short text, as a rule a name: a label, a text box holding a default
// text, the buttons "決定" and "戻る". It checks the typed text (length, forbidden characters, an
// empty text), explains a refused text in a message dialog and lets the player edit again, and
// hands the accepted text to its caller: the default text unchanged when it was not edited, else
// the text followed by the end mark (a backspace) in input mode 2; none when the player backed out.
//
// The waiting `Show` blocks its caller (the device panel is shown again after each refusal); the
// handler `Show` returns at once and the form manager polls the panel once per frame (UI thread).
// While the panel is open the canvas's soft labels are empty.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/String.h"
#include "services/FepPanel.h"

namespace tfw {
class Canvas;
}  // namespace tfw

namespace tfw::panel {

class MainPanel : public FepPanel {
public:
    /// Gets the result: the accepted text, or null when the player backed out.
    using OnFinishMethod = std::function<void(const String&)>;

    /// The end mark of an edited, accepted text.
    static constexpr char16_t kEndMark = u'\b';

    MainPanel();
    /// `Init` with these.
    MainPanel(const String& label, const String& text, int32_t maxLength, int32_t inputMode,
              const String& itemName);
    ~MainPanel() override;

    /// Sets the panel up: the limit in half-width units (a full-width character counts 2), the
    /// device input mode (modes other than 2 trim the text and add no end mark) and what is being
    /// entered (named in the empty-text message; null keeps "名前"). Outside Japanese display a
    /// default text wider than the limit is shown cut to it.
    void Init(const String& label, const String& text, int32_t maxLength, int32_t inputMode,
              const String& itemName);
    /// The width of a text in pixels in the default font.
    static int32_t GetStringWidth(const String& text);
    /// A text that did not come through the panel (a script's answer, a save) as the panel
    /// would let it through: the end marks, line breaks and forbidden characters ("/ | < >" and
    /// the sequence "';") taken out, trimmed, and cut to `maxLength` half-width units (a
    /// full-width character counts 2), with the end mark kept at the end of an edited text.
    /// Empty when nothing is left.
    static String Conform(const String& text, int32_t maxLength);

    /// Shows the panel over `canvas` and blocks until it finishes; the result.
    virtual String Show(Canvas* canvas);
    /// Shows the panel over `canvas` and returns at once; `method` (may be empty) gets the result.
    virtual void Show(Canvas* canvas, OnFinishMethod method);

    bool IsEnd() const { return end_; }
    const String& GetResult() const { return result_; }
    const String& GetDefaultText() const { return defaultText_; }
    int32_t GetMaxWidth() const { return maxWidth_; }

protected:
    void ComponentAction(Component* c, int32_t type, int32_t param) override;

private:
    void Open(Canvas* canvas);
    void Finish();

    std::unique_ptr<Label> lbl1;
    std::unique_ptr<TextBox> txtBox;
    std::unique_ptr<Button> btn;
    std::unique_ptr<Button> btn2;
    Canvas* bkCanvas_ = nullptr;
    int32_t maxLength_ = 0;
    int32_t maxWidth_ = 0;
    static constexpr std::array<char16_t, 4> prohibition_ = {u'/', u'|', u'<', u'>'};
    String itemName_{"名前"};
    bool endMark_ = true;
    bool trim_ = false;
    int32_t inputMode_ = 2;
    bool end_ = false;
    String result_;
    String defaultText_;
    String originalText_;
    std::array<String, 4> bkSoftLabels_;
    OnFinishMethod onFinishMethod_;
    bool waiting_ = false;
};

}  // namespace tfw::panel
