#pragma once
// The game's surface manager: the game view and, over it, the on-screen pad. It loads their
// images from "system.dat", lays both out before every paint (the pad's mode follows the room
// left under the 240-unit view) and draws the touch effects above all surfaces.
#include <cstdint>
#include <optional>

#include "app/SurfaceManagerBase.h"

namespace game {

class GamePad;
class GameView;

class SurfaceManager : public tfw::surface::SurfaceManagerBase {
public:
    /// What a layout pass reads, in screen pixels and percent ratios.
    struct LayoutInput {
        int32_t appW = 0, appH = 0;        // the application's size
        int32_t canvasW = 0, canvasH = 0;  // the canvas's
        bool side = false;                 // the application reports a sideways orientation
        bool wide = false;                 // the screen was wide at set-up
        bool banner = false;               // the advert banner is on
        bool adSize4 = false;
        float viewRatio = 100;             // the application's ratio for a 240 by 240 base
        float autoRatio = 100;             // the automatic ratio (ignores a fixed one)
        std::optional<int32_t> storedMode; // the pad mode chosen by the player
        int32_t statusBar = 0;
        bool layoutMode = false;
        int32_t viewportH = 0;
    };
    struct Layout {
        int32_t mode = 1;
        int32_t padHeight = 0;
        bool fullscreen = false;
        int32_t viewX = 0, viewY = 0, viewW = 0, viewH = 0;
        int32_t padW = 0, padH = 0;
        float viewRatio = 100, padRatio = 100;
        /// Room under the view for the full band.
        bool roomForFull = false;
    };
    static constexpr int32_t kBannerHeight = 150;

    /// A size from a percent ratio and a length in units.
    static int32_t Px(float ratio, int32_t units);
    /// The layout for `in`; `canvasAfter` gives the canvas size once fullscreen follows the mode.
    static Layout Compute(const LayoutInput& in, int32_t canvasW2, int32_t canvasH2);

    /// Makes the manager, loads "system.dat", adds the view then the pad (once).
    static void Setup();
    /// Takes the manager away from the canvas (tests, the end of a run).
    static void Teardown();
    static SurfaceManager* GetInstance();

    void AdjustSurfaceLayout() override;
    void Draw(tfw::ui::Graphics* g) override;
    void DrawComponents(tfw::ui::Graphics* g) override;
    bool IsLayoutMode() const { return layoutMode_; }
    void SetLayoutMode(bool on) { layoutMode_ = on; }
    void UpdateAdMobView() {}
    /// Applies a computed layout to the two surfaces (dropping the effects of a resized one).
    void Apply(const Layout& layout);

    GameView* View() const { return view_; }
    GamePad* Pad() const { return gpad_; }
    bool Wide() const { return wide_; }

    SurfaceManager();

private:
    GameView* view_ = nullptr;
    GamePad* gpad_ = nullptr;
    bool wide_ = false;
    bool layoutMode_ = false;
};

}  // namespace game
