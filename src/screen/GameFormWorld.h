#pragma once
// What the running game screen answers to the map, machine, store and people drawing: one object
// per game screen that binds, while it lives, the map's draw world and chip target, the machines'
// painter, the store's draw host and the people's screen, all over the screen's own packs, depth
// list, effects and popups, and gives the depth list its hooks (people's bodies, weather, build
// state). The bindings made before come back when it ends.

#include <array>
#include <cstdint>
#include <memory>

namespace tfw {
class ResourceManager;
}

namespace game {

class GameForm;
class Human;
class PainterHooks;
class ScreenGraphics;
struct ScreenPacks;
class SpritePainter;

/// The packs a person's body is drawn from (any may be null: that part draws nothing).
struct PeoplePacks {
    const ScreenPacks* packs = nullptr;
    const SpritePainter* sprites = nullptr;
    tfw::ResourceManager* com = nullptr;
    tfw::ResourceManager* man = nullptr;
    tfw::ResourceManager* woman = nullptr;
    tfw::ResourceManager* clerk = nullptr;
};

/// A person's body and face sprites at (x, y) from its `draw_param`; outside windows the follow
/// marker goes above the person the camera follows (`followed`).
void DrawHumanBody(ScreenGraphics& g, const PeoplePacks& p, const Human& human, int32_t x, int32_t y, bool window,
                   bool followed);

class GameFormWorld {
public:
    explicit GameFormWorld(GameForm& form);
    ~GameFormWorld();
    GameFormWorld(const GameFormWorld&) = delete;
    GameFormWorld& operator=(const GameFormWorld&) = delete;

    /// The hooks the screen's depth list and popups draw with.
    PainterHooks& Hooks();
    /// The packs of the people's bodies (taken from the global state each frame).
    PeoplePacks People() const;
    /// The screen graphics of the frame being drawn (null: none): painting that the machines and
    /// the store hand a platform graphics goes there, so a recording graphics sees it too.
    /// Returns the one set before.
    ScreenGraphics* SetDrawing(ScreenGraphics* g);

    struct Parts;

private:
    std::unique_ptr<Parts> parts_;
};

}  // namespace game
