#pragma once
// What the fighting match asks of the running game that lives in later layers: the scripted
// explanations, sounds, the screen effects (hit sparks, jump dust), the game view's height, the
// keys of the canvas and the button press feedback. The game screen binds its answers at start-up
// (`Bind`); the neutral world plays nothing, shows nothing and has no keys, so a match runs
// unbound in tools, benches and tests. The events go to the table rows' world by default.

#include <cstdint>

namespace game {

class MatchWorld {
public:
    virtual ~MatchWorld() = default;

    // --- Events ---------------------------------------------------------------------------
    /// AppData.CheckAlreadyEvent; by default the table rows' world answers.
    virtual bool CheckAlreadyEvent(int32_t eventId);
    /// AppData.ExecEvent with the store name as text; by default the table rows' world runs it.
    virtual void ExecEvent(int32_t eventId);

    // --- Sound ----------------------------------------------------------------------------
    virtual void PlaySe(int32_t /*se*/) {}
    virtual void PlayJingle(int32_t /*jingle*/) {}

    // --- Screen effects -------------------------------------------------------------------
    /// AppData.AddEffectAnime: effect `id` at the view position (x, y) after `wait` passes.
    virtual void AddEffectAnime(int32_t /*id*/, int32_t /*x*/, int32_t /*y*/, int32_t /*wait*/,
                                int32_t /*value*/) {}
    /// AppData.UpdateEffect: one pass of the screen effects.
    virtual void UpdateEffect() {}
    /// The game view's height (SurfaceBase.GetGameHeight); effects are placed from its middle.
    virtual int32_t GameHeight() const { return 280; }
    /// The touch effect of match button 0..2 (GameView.AddEffect, kind 5).
    virtual void AddButtonEffect(int32_t /*button*/) {}

    // --- Keys of the canvas (Canvas key bits) ---------------------------------------------
    /// Canvas.CheckKeyState: a bit of `keys` is down in this pass.
    virtual bool KeyState(int32_t /*keys*/) const { return false; }
    /// Canvas.CheckKeyRepeat: a bit of `keys` is pressed now or repeating.
    virtual bool KeyRepeat(int32_t /*keys*/) const { return false; }
    /// A bit of `keys` was newly pressed in this pass (consumed).
    virtual bool KeyPressed(int32_t /*keys*/) { return false; }

    /// The world bound now (the neutral one when none is bound).
    static MatchWorld& Current() noexcept;
    /// Binds `world` (null: the neutral one); returns the one bound before.
    static MatchWorld* Bind(MatchWorld* world) noexcept;
};

/// Binds a world for a scope and puts the earlier one back at its end (tests).
class ScopedMatchWorld {
public:
    explicit ScopedMatchWorld(MatchWorld& world) : before_(MatchWorld::Bind(&world)) {}
    ~ScopedMatchWorld() { MatchWorld::Bind(before_); }
    ScopedMatchWorld(const ScopedMatchWorld&) = delete;
    ScopedMatchWorld& operator=(const ScopedMatchWorld&) = delete;

private:
    MatchWorld* before_;
};

}  // namespace game
