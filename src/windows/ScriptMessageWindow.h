#pragma once
// The least message window of the event scripts, until the window system brings its own talk,
// dialog, news and notice windows: a box over the lower screen with a title and the text in
// pages of a few lines. The select key (Return, a touch anywhere on the screen) turns the page
// and closes the window after the last one; the back key (Escape) closes it at once.

#include <cstdint>
#include <vector>

#include "core/String.h"
#include "shell/SubFormBase.h"

namespace game {

class ScriptMessageWindow : public SubFormBase {
public:
    /// Half-width units a line holds (a full-width character counts two).
    static constexpr int32_t LINE_UNITS = 34;
    static constexpr int32_t PAGE_LINES = 4;

    ScriptMessageWindow(int32_t type, const tfw::String& title, const tfw::String& text);

    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    bool ProcessBackKey() override;
    tfw::String ToString() const override;

    /// The text broken at line feeds, "<br>" and the line width.
    static std::vector<tfw::String> Layout(const tfw::String& text);

    const tfw::String& Title() const { return title_; }
    const std::vector<tfw::String>& Lines() const { return lines_; }
    int32_t Page() const { return page_; }
    int32_t Pages() const;
    /// Frames the window has run.
    int32_t Frame() const { return frame_; }

protected:
    /// The select key was pressed: the next page, or the window closes after the last one.
    virtual void OnSelect();
    /// The back key: the window closes.
    virtual void OnBack();
    void Close();

    tfw::String title_;
    std::vector<tfw::String> lines_;
    int32_t page_ = 0;
    int32_t frame_ = 0;
    bool back_ = false;
    bool closed_ = false;
};

}  // namespace game
