#pragma once
// Marked-up text layout. Stand-in: only the pictograph switch that Graphics resets.

namespace tfw {

class TextLayout {
public:
    TextLayout() = delete;

    static void SetPictographVisible(bool visible) { pictographVisible_ = visible; }
    static bool IsPictographVisible() { return pictographVisible_; }

private:
    static inline bool pictographVisible_ = true;
};

}  // namespace tfw
