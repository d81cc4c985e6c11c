#pragma once
// The editing of the window's text-input panel, apart from SDL: the field's text, the input
// method's composition, the keys and clicks that close the panel, and where its parts are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/Rect.h"
#include "host/SystemDialog.h"

namespace host {

class TextPanelEditor {
public:
    /// The keys the panel reacts to.
    enum class Key { Accept, Back, Erase, Paste, Other };

    /// A panel for `request` over a screen of the given size (pixels).
    TextPanelEditor(const TextPanelRequest& request, int32_t screenWidth, int32_t screenHeight);

    /// Characters the input method committed (UTF-8); beyond the length limit they are cut.
    void Type(std::string_view utf8);
    /// The input method's composition, not yet typed; empty when it has none.
    void Compose(std::string_view utf8) { composition_ = utf8; }
    /// A key; `clipboard` is what a paste inserts. Ignored while a composition is open (the input
    /// method owns the keys then).
    void Press(Key key, std::string_view clipboard = {});
    /// A left click at (x, y), screen pixels: the OK or the back button closes the panel.
    void Click(float x, float y);
    /// The window was closed: the panel goes back.
    void Close() { closed_ = false; }

    const std::string& Text() const { return text_; }
    const std::string& Composition() const { return composition_; }
    /// Set once a button closed the panel: true for OK.
    std::optional<bool> Closed() const { return closed_; }
    TextPanelAnswer Answer() const { return TextPanelAnswer{closed_.value_or(false), text_}; }
    /// The window title while the panel is open.
    std::string Title() const;

    // Layout, screen pixels (top-left origin).
    RectInt Box() const { return box_; }
    RectInt Field() const { return field_; }
    RectInt OkButton() const { return ok_; }
    RectInt BackButton() const { return back_; }

private:
    TextPanelRequest request_;
    std::string text_;
    std::string composition_;
    std::optional<bool> closed_;
    RectInt box_, field_, ok_, back_;
};

/// The number of characters of UTF-8 text.
size_t CountCharacters(std::string_view utf8);
/// Drops the last UTF-8 character.
void PopCharacter(std::string& utf8);

}  // namespace host
