#pragma once
// The list panel as the host shows it, apart from SDL: where its parts are on the screen, the
// item marked, the field's text, the keys and clicks that close it, and its drawing over a frame.
// The window shows it in its own loop; the engine draws it over the frames while it waits for a
// script's answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Rect.h"
#include "host/RenderTarget.h"
#include "host/SystemDialog.h"

namespace host {

class ListPanelEditor {
public:
    /// The keys the panel reacts to: Up and Down move the mark, Accept chooses the marked item.
    enum class Key { Up, Down, Accept, Back, Erase, Paste, Other };

    /// A panel for `request` over a screen of the given size (pixels).
    ListPanelEditor(const ListPanelRequest& request, int32_t screenWidth, int32_t screenHeight);

    /// Characters typed into the field (UTF-8); nothing when the panel has none.
    void Type(std::string_view utf8);
    /// A key; `clipboard` is what a paste puts into the field.
    void Press(Key key, std::string_view clipboard = {});
    /// A left click at (x, y), screen pixels: an item chooses it, a button answers, the back
    /// button goes back.
    void Click(float x, float y);
    /// The window was closed: the panel goes back.
    void Close();

    int32_t Marked() const { return marked_; }
    const std::string& Field() const { return field_; }
    /// Set once the panel closed.
    const std::optional<ListPanelAnswer>& Closed() const { return closed_; }
    /// The window title while the panel is open.
    std::string Title() const;

    // Layout, screen pixels (top-left origin).
    RectInt Box() const { return box_; }
    RectInt ItemRect(size_t index) const { return items_.at(index); }
    std::optional<RectInt> FieldRect() const { return fieldRect_; }
    RectInt ButtonRect(size_t index) const { return buttons_.at(index); }
    RectInt BackRect() const { return back_; }

    /// Dims a frame as it lies under a panel.
    static void Dim(RenderTarget& target);
    /// Draws the panel over `target` (which keeps its size).
    void Draw(RenderTarget& target) const;

private:
    ListPanelRequest request_;
    int32_t marked_ = 0;
    std::string field_;
    std::optional<ListPanelAnswer> closed_;
    int32_t unit_ = 1;
    RectInt box_, back_;
    std::optional<RectInt> fieldRect_;
    std::vector<RectInt> items_;
    std::vector<RectInt> buttons_;
};

}  // namespace host
