#pragma once
// The holder of an interstitial advertisement, and the loading indicator drawn over everything
// while one loads. Nothing in the game loads one, so the indicator stays off unless shown.

#include <cstdint>

#include "core/String.h"

namespace tfw {

namespace ui {
class Graphics;
}

class InterstitialAd {
public:
    explicit InterstitialAd(int64_t object = 0) : object_(object) {}
    ~InterstitialAd() { Dispose(); }
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    /// Lets the view's handle go.
    void Dispose();

    /// Where the indicator goes, in scaled coordinates: the label's top-left corner, its box, and
    /// the number of dots at that time (one more every 200 ms, 0 to 3). The box is measured with
    /// three dots so that it keeps its size.
    struct Layout {
        float x, y;
        int32_t dots;
        float boxX, boxY, boxW, boxH;
    };
    static Layout LoadingLayout(int64_t nowMillis, int32_t width3Dots, int32_t fontHeight, int32_t screenWidth,
                                int32_t screenHeight, float ratio);
    /// Draws the indicator while it is shown; the drawing's scale and font are restored.
    static void DrawLoading(ui::Graphics* g);

    static void SetShowLoading(bool show) { showLoading_ = show; }
    static bool ShowLoading() { return showLoading_; }

private:
    static inline bool showLoading_ = false;
    int64_t object_;
};

}  // namespace tfw
