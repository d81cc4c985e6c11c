#pragma once
// Something attached to the engine that feeds it input or takes its finished frames: the
// desktop window, the input script, the screenshot writer, the signal watcher. The engine
// calls every attached front end in the order they were added.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/HostEvent.h"
#include "host/RenderTarget.h"
#include "host/SystemDialog.h"

namespace host {

class IFrontEnd {
public:
    virtual ~IFrontEnd() = default;
    /// Start of frame `frame` (1 for the first): append the events of this frame.
    virtual void PollEvents(int64_t /*frame*/, std::vector<HostEvent>& /*out*/) {}
    /// The frame is finished: show or capture the framebuffer.
    virtual void Present(const RenderTarget& /*framebuffer*/, int64_t /*frame*/) {}
    /// The screen size changed (before the next frame is drawn).
    virtual void ScreenResized(int32_t /*width*/, int32_t /*height*/) {}
    /// The engine stopped after `lastFrame` frames; the framebuffer holds the last frame.
    virtual void Shutdown(const RenderTarget& /*framebuffer*/, int64_t /*lastFrame*/) {}
    /// Shows a modal dialog and blocks until it is answered; empty when this front end shows
    /// no dialogs (the engine then asks the next one).
    virtual std::optional<int32_t> ShowDialog(const DialogRequest& /*request*/) { return std::nullopt; }
    /// Shows a text-input panel and blocks until a button closes it; empty when this front end
    /// shows no panels.
    virtual std::optional<TextPanelAnswer> ShowTextPanel(const TextPanelRequest& /*request*/) {
        return std::nullopt;
    }
    /// Shows a list panel and blocks until it closes; empty when this front end shows no panels.
    virtual std::optional<ListPanelAnswer> ShowListPanel(const ListPanelRequest& /*request*/) {
        return std::nullopt;
    }
    /// Whether this front end shows panels of its own (the window), blocking the frames.
    virtual bool ShowsPanels() const { return false; }
    /// Whether a dialog answer of this front end is still to come in a later frame (a script's
    /// "dialog" line ahead).
    virtual bool AnswerComing() const { return false; }
};

}  // namespace host
