#pragma once
// Short feedback animations where the player touched: a growing, fading copy of a button image
// and its relatives. Every effect ends 400 ms after it started. The manager keeps the live ones
// in the order added and reuses effect objects from a pool that only grows. UI thread only.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tfw {
namespace surface {
class SurfaceBase;
class TouchComponent;
}  // namespace surface
class Image;
namespace ui {
class Matrix;
class Graphics;

}  // namespace ui
}  // namespace tfw

namespace game {

class TouchEffect {
public:
    static constexpr int32_t ID_BUTTON = 0;
    static constexpr int32_t ID_BUILDTAB = 1;
    static constexpr int32_t ID_HUMAN = 2;
    static constexpr int32_t ID_MAPCHIP = 3;
    static constexpr int32_t ID_BTMBAR = 4;
    static constexpr int32_t ID_TM_BUTTON = 5;
    static constexpr int32_t ID_ARROW = 6;
    static constexpr int32_t ID_COM_IMG = 7;
    static constexpr int64_t kLifeMillis = 400;

    /// The argument of a button effect: the image and width, height, source x, y, w, h.
    struct ButtonArg {
        tfw::Image* image = nullptr;
        std::array<float, 6> rect{};
    };

    tfw::surface::SurfaceBase* surface_ = nullptr;
    float x_ = 0, y_ = 0;
    float vx_ = 0, vy_ = 0;
    float ax_ = 0, ay_ = 0;
    int64_t time_ = 0;
    int64_t key_ = 0;
    int32_t id_ = 0;
    std::any arg_;
    int64_t lastFrameTime_ = 0;
    std::array<int32_t, 2> camera_pos{0, 0};
    bool live_ = false;

    void Init(tfw::surface::SurfaceBase* surface, int32_t kind, float x, float y,
              const tfw::surface::TouchComponent* c, std::any arg, int64_t now);
    /// Advances to `now`; true when the effect has ended.
    bool Frame(int64_t now);
    void Draw(tfw::ui::Graphics* g, int64_t now) const;
    /// The step 0..7 of the 400 ms at `now`.
    int32_t Step(int64_t now) const;
    /// The source ratio of a button effect at `now`; below 1 it is not drawn.
    int32_t ButtonSrcRatio(int64_t now) const { return 160 - 18 * Step(now); }
    /// The matrix a growing effect draws its content with at `now`, its anchor in surface units
    /// (pixels = surface position + ratio x units); false when the kind is not one of them.
    bool ContentMatrix(int64_t now, const std::array<float, 2>& anchor, tfw::ui::Matrix& out) const;

private:
    void DrawContent(tfw::ui::Graphics& g, int64_t now) const;
};

/// What a map-following or growing effect shows: where it stands (surface units; none: nothing
/// is drawn this frame) and its picture, drawn in surface units under the effect's matrix. The
/// person, map-chip and tournament-button effects get theirs from the store, build mode and the
/// fight; the window arrow and the common-image effects have built-in ones.
struct TouchEffectContent {
    std::function<std::optional<std::array<float, 2>>(TouchEffect&)> anchor;
    std::function<void(TouchEffect&, tfw::ui::Graphics&)> draw;
};

class TouchEffectManager {
public:
    /// The content of an effect kind (empty: the kind draws nothing).
    static void SetContent(int32_t kind, TouchEffectContent content);
    static const TouchEffectContent* Content(int32_t kind);
    /// The map zoom the following effects use, percent (default: the game screen's).
    static void SetZoom(std::function<int32_t()> zoom);
    static int32_t Zoom();

    static TouchEffectManager* GetInstance();
    /// The time source (milliseconds since 1970); the project clock unless a test sets one.
    static void SetClock(std::function<int64_t()> now);
    static int64_t Now();

    TouchEffect* AddEffect(tfw::surface::SurfaceBase* surface, int32_t kind, float x, float y,
                           const tfw::surface::TouchComponent* c, std::any arg = {});
    void Add(TouchEffect* e);
    void RemoveEffect(int32_t index);
    void RemoveEffect(TouchEffect* e);
    void RemoveId(int32_t kind);
    void RemoveSurface(const tfw::surface::SurfaceBase* surface);
    void RemoveComponentId(const tfw::surface::SurfaceBase* surface, int32_t componentId);
    void RemoveComponentKey(const tfw::surface::SurfaceBase* surface, int64_t key);
    void Clear();
    /// Draws every live effect in list order; one that fails is logged and skipped.
    void Draw(tfw::ui::Graphics* g);
    /// Advances every live effect, last first, and removes those that ended.
    void Frame();

    const std::vector<TouchEffect*>& Effects() const { return effects; }
    size_t PoolSize() const { return effectsBuffer_.size(); }
    /// Empties the live list and the pool (tests).
    void ResetForTest();

private:
    void RemoveIf(const std::function<bool(const TouchEffect&)>& match);
    std::vector<TouchEffect*> effects;
    std::vector<std::unique_ptr<TouchEffect>> effectsBuffer_;
};

}  // namespace game
