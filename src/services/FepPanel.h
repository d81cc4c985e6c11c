#pragma once
// The text-input panel. The device draws it: the panel's label, text box and two buttons become
// one call to the device's native input panel, blocking (`Show`) or polled once per frame by the
// form manager (`Start`, `Update`). The layout calls of the components give fixed answers, so
// screens written for laid-out panels run unchanged.
//
// UI thread: the device calls run there (a caller elsewhere waits), and `Current` is read and
// written there only.

#include <cstdint>

#include "core/String.h"

namespace tfw::panel {

/// Base of the panel's components.
class Component {
public:
    virtual ~Component() = default;
};

class Label : public Component {
public:
    /// The text, translated.
    explicit Label(const String& text);
    int32_t GetWidth() const { return 240; }
    int32_t GetHeight() const { return 12; }
    void SetLocation(int32_t /*x*/, int32_t /*y*/) {}

    String text_;
};

class TextBox : public Component {
public:
    /// The text without its backspaces (the end mark never shows); input mode 2 whatever `mode`
    /// says; `rows` is not kept.
    TextBox(const String& text, int32_t columns, int32_t rows, int32_t mode);
    void SetInputMode(int32_t mode) { mode_ = mode; }
    void SetMaxLength(int32_t length) { maxLength_ = length; }
    const String& GetText() const { return text_; }
    void SetText(const String& text) { text_ = text; }
    int32_t GetInputMode() const { return mode_; }
    int32_t GetMaxLength() const { return maxLength_; }
    int32_t GetWidth() const { return 240; }
    int32_t GetHeight() const { return 12; }
    void SetLocation(int32_t /*x*/, int32_t /*y*/) {}

    String text_;
    int32_t columns_;
    int32_t mode_ = 2;
    int32_t maxLength_ = 0;
};

class Button : public Component {
public:
    /// The label: the text translated, then as a soft-key label.
    explicit Button(const String& text);
    int32_t GetWidth() const { return 60; }
    void SetLocation(int32_t /*x*/, int32_t /*y*/) {}

    String label_;
};

class FepPanel {
public:
    /// The mobile-profile display switch; the device shows the panel, so it does nothing.
    class Display {
    public:
        static void SetCurrent(FepPanel* /*panel*/) {}
    };

    FepPanel() = default;
    virtual ~FepPanel();
    FepPanel(const FepPanel&) = delete;
    FepPanel& operator=(const FepPanel&) = delete;

    /// A label becomes the label, a text box the text box, the first button the positive and any
    /// later one the negative button; null is ignored. Not owned: the subclass keeps them.
    void Add(Component* c);
    /// Shows the device panel and blocks until it closes; then the text box holds the entered
    /// text and `ComponentAction` hears of the button that closed it.
    void Show();
    /// Opens the device panel without blocking; the form manager polls `Update` each frame.
    void Start();
    /// Polls the open panel; true when it closed in this call (its result is then applied).
    virtual bool Update();
    /// The panel whose non-blocking device panel is open, or null.
    static FepPanel* Current() { return current_; }

    /// The display length: 1 per simple character, 2 per other.
    static int32_t GetStringLength(const String& s);
    /// Printable ASCII (U+0020..U+007E) and half-width katakana (U+FF61..U+FF9F).
    static bool IsSimpleChara(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }

    int32_t GetWidth() const { return 240; }
    int32_t GetHeight() const { return 240; }
    void SetLayoutManager(const void* /*manager*/) {}
    void SetComponentListener(const void* /*listener*/) {}
    void SetSoftLabel(int32_t /*type*/, const String& /*label*/) {}

protected:
    /// The subclass's reaction to a pressed button (type 1, parameter 0 from the device panel).
    virtual void ComponentAction(Component* c, int32_t type, int32_t param) = 0;

    Label* label_ = nullptr;
    TextBox* text_ = nullptr;
    Button* btn1_ = nullptr;
    Button* btn2_ = nullptr;
    int32_t delay_ = 0;
    static inline FepPanel* current_ = nullptr;

private:
    void CheckComplete() const;
    void Apply(const String& first, const String& second);
};

}  // namespace tfw::panel
