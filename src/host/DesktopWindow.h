#pragma once
// The desktop front end: a window that shows the framebuffer scaled by a whole factor and
// reports the keyboard, the mouse (the left button as finger 0), touch-screen fingers and typed
// text (the input method's, through SDL's text input) as input.
// Closing the window runs the application's quit; minimising pauses it; focus changes reach
// the focus entry. System dialogs are message boxes over the window. SDL stays inside this file's .cpp;
// nothing else of the program sees it.

#include <cstdint>
#include <array>
#include <memory>
#include <string>

#include "host/FrontEnd.h"

namespace host {

class DesktopWindow : public IFrontEnd {
public:
    ~DesktopWindow() override;

    /// The scale that asks for the largest one (of 1..8) whose window fits the display, 1 when
    /// none does, 2 when the display's size is not known.
    static constexpr int32_t kFitDisplay = 0;

    /// Opens a window for a width x height screen at `scale` (1..8, or kFitDisplay). Null, with
    /// the reason in `error`, when no display can be opened; throws HostError when the window
    /// would be larger than the display.
    static std::unique_ptr<DesktopWindow> Open(int32_t width, int32_t height, int32_t scale,
                                               const std::string& title, std::string* error);

    void PollEvents(int64_t frame, std::vector<HostEvent>& out) override;
    void Present(const RenderTarget& framebuffer, int64_t frame) override;
    void ScreenResized(int32_t width, int32_t height) override;
    /// A message box over the window; blocks until a button is pressed.
    std::optional<int32_t> ShowDialog(const DialogRequest& request) override;
    /// The window's own panel over the dimmed frame, in a nested event loop: typed text and the
    /// input method's composition go into the field (the title bar shows it too); Return or the
    /// OK button accepts, Escape or the back button goes back, Ctrl+V pastes. Closing the
    /// window goes back and quits with the next frame's events.
    std::optional<TextPanelAnswer> ShowTextPanel(const TextPanelRequest& request) override;
    /// The list panel over the dimmed frame, in the same kind of loop: a click on an item
    /// chooses it, Up and Down move the mark and Return chooses it, typed text goes into its
    /// field, a button answers, Escape or the back button goes back.
    std::optional<ListPanelAnswer> ShowListPanel(const ListPanelRequest& request) override;
    bool ShowsPanels() const override { return true; }

    int32_t Scale() const;
    /// The window's size in window pixels, as the window system has it.
    std::array<int32_t, 2> WindowSize() const;
    /// The size of the display the window is on; {0, 0} when the video system cannot tell it.
    std::array<int32_t, 2> DisplaySize() const;
    /// What the window shows now (its surface, window pixels, alpha 255).
    RenderTarget ReadBack() const;

private:
    struct Impl;
    explicit DesktopWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
