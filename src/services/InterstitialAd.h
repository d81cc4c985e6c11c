#pragma once
// Interstitial advertising. No advertisement loads on this platform, so there is never a loading
// indicator to draw.

namespace tfw {

namespace ui {
class Graphics;
}

class InterstitialAd {
public:
    InterstitialAd() = delete;
    /// Draws the loading indicator while an advertisement loads.
    static void DrawLoading(ui::Graphics* /*g*/) {}
};

}  // namespace tfw
