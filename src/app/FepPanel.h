#pragma once
// The text-input panel, shown by the device's native input panel. So far only what the frame
// asks: which panel is open now, and its per-frame poll.

namespace tfw::panel {

class FepPanel {
public:
    virtual ~FepPanel() = default;

    /// The panel open now, or null (UI thread).
    static FepPanel* Current() { return current_; }
    /// Polls the open panel; true when the device panel closed and its result was applied in
    /// this call.
    virtual bool Update() { return false; }

protected:
    static inline FepPanel* current_ = nullptr;
};

}  // namespace tfw::panel
