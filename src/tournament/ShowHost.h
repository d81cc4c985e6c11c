#pragma once
// What the tournament show (UserData's show, its staging and drawing) asks of the running game in
// later layers: music and sounds, the tournament row's scripts, the score window it opens after
// each match, the keys, the texts and language, the game view's size, whether the show window is
// the top form, and its drawing over the game's packs, event characters and touch regions. The
// game screen binds its answers at start-up; the neutral host plays nothing, opens nothing, has no
// keys and draws nothing, so a show runs unbound in tools and tests. Tests bind a recorder.

#include <array>
#include <cstdint>
#include <optional>

#include "core/String.h"
#include "gamedata/TableRow.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class ShowHost {
public:
    // Packs a picture comes from.
    static constexpr int32_t PACK_TM = 0;      ///< the tournament pack
    static constexpr int32_t PACK_EFFECT = 1;  ///< the effect pack
    static constexpr int32_t PACK_COM = 2;     ///< the common pack
    static constexpr int32_t PACK_HUMAN = 3;   ///< the (men's) person pack
    static constexpr int32_t PACK_CLERK = 4;   ///< the clerk pack

    // Touch regions the show registers (the game view's component ids, values and flags).
    static constexpr int32_t ID_DLGCMD = 2, ID_KEYPRESS = 5, ID_TOUCH_BUTTON = 29;
    static constexpr int32_t VALUE_KEY = 0x10000, VALUE_TM_BUTTON = 0xf0000, KEYID_SELECT = 20;
    static constexpr int32_t FLAG_MIN_PRIORITY = 2;

    virtual ~ShowHost() = default;

    // --- Music, sounds, scripts and windows ------------------------------------------------
    virtual void StopBgm() {}
    virtual void PlayBgm(int32_t /*bgm*/) {}
    virtual void PlaySe(int32_t /*se*/) {}
    /// AppData.ExecuteScript from its first line with the store's name as the text argument.
    virtual void ExecuteScript(const Script& /*script*/) {}
    /// Opens the match score window (type 39) above the show window with its result kind.
    virtual void OpenBattleScore(int32_t /*value1*/) {}

    // --- Keys of the canvas (Canvas key bits) ------------------------------------------------
    /// Canvas.CheckKeyPulse: pressed in this frame.
    virtual bool KeyPulse(int32_t /*keys*/) { return false; }
    /// Canvas.CheckKeyRepeat: pressed now or repeating.
    virtual bool KeyRepeat(int32_t /*keys*/) { return false; }

    // --- Texts, language, screen ----------------------------------------------------------------
    /// The texts' translation (MyFormBase.LT), with `arg` in <0> when it is not null.
    virtual tfw::String LT(const tfw::String& text, const tfw::String& /*arg*/ = tfw::String()) { return text; }
    virtual bool English() const { return false; }
    virtual bool Japanese() const { return true; }
    /// The store's name (game-save string 0), null without a game.
    virtual tfw::String StoreName() const { return {}; }
    /// The game view's game width and height (SurfaceBase.GetGameWidth, GetGameHeight).
    virtual int32_t GameWidth() const { return 240; }
    virtual int32_t GameHeight() const { return 280; }
    /// The top form is a window of the show's type (38).
    virtual bool ShowWindowOnTop() const { return false; }

    // --- Drawing --------------------------------------------------------------------------------
    /// The colour, with alpha 255 for opaque.
    virtual void SetColor(tfw::ui::Graphics& /*g*/, int32_t /*r*/, int32_t /*gr*/, int32_t /*b*/, int32_t /*a*/) {}
    /// Exactly w by h in the current colour.
    virtual void FillRect(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) {}
    /// Operator 0 replace, 1 add; the ratios 0..255. `ResetRenderMode` goes back to plain drawing.
    virtual void SetRenderMode(tfw::ui::Graphics& /*g*/, int32_t /*op*/, int32_t /*src*/, int32_t /*dst*/) {}
    virtual void ResetRenderMode(tfw::ui::Graphics& /*g*/) {}
    /// The drawing origin, and moving it (absolute).
    virtual std::array<int32_t, 2> Origin(tfw::ui::Graphics& /*g*/) { return {0, 0}; }
    virtual void SetOrigin(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/) {}
    /// Narrows the clip to the rectangle, saving the old one; PopClip restores it.
    virtual void PushClip(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) {}
    virtual void PopClip(tfw::ui::Graphics& /*g*/) {}

    /// AppData.DrawSeb: frame `frame` of set `seb` of a pack drawn from its image `img` at (x, y).
    virtual void DrawSeb(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*seb*/, int32_t /*img*/,
                         int32_t /*frame*/, int32_t /*x*/, int32_t /*y*/) {}
    /// Seb.DrawFrame with the pack's images: layer `layer` of the frame, -1 every layer.
    virtual void DrawSebFrame(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*seb*/, int32_t /*frame*/,
                              int32_t /*x*/, int32_t /*y*/, int32_t /*layer*/) {}
    /// Seb.Draw: the set's current frame with the pack's images, layer `layer`.
    virtual void DrawSebNow(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*seb*/, int32_t /*x*/,
                            int32_t /*y*/, int32_t /*layer*/) {}
    virtual void DrawImage(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*img*/, int32_t /*x*/,
                           int32_t /*y*/) {}
    /// The part (sx, sy, w, h) of an image of a pack at (x, y).
    virtual void DrawImagePart(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*img*/, int32_t /*x*/,
                               int32_t /*y*/, int32_t /*sx*/, int32_t /*sy*/, int32_t /*w*/, int32_t /*h*/) {}
    /// Width and height of an image ({0, 0} when missing).
    virtual std::array<int32_t, 2> ImageSize(int32_t /*pack*/, int32_t /*img*/) const { return {0, 0}; }
    /// Width and height of layer 0 of a frame of a set ({0, 0} when missing).
    virtual std::array<int32_t, 2> SpriteSize(int32_t /*pack*/, int32_t /*seb*/, int32_t /*frame*/) const {
        return {0, 0};
    }

    /// A text in the current colour and font placed by an anchor (Graphics anchors).
    virtual void DrawString(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*x*/, int32_t /*y*/,
                            int32_t /*anchor*/) {}
    virtual int32_t StringWidth(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/) { return 0; }
    /// MyFormBase.PushFontSize and BackFontSize.
    virtual void PushFontSize(tfw::ui::Graphics& /*g*/, int32_t /*size*/) {}
    virtual void PopFont(tfw::ui::Graphics& /*g*/) {}
    /// AppData.Draw_fukidashi: a speech balloon with `text` whose tip is at (x, y).
    virtual void DrawFukidashi(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*x*/, int32_t /*y*/) {}

    /// SubForm.Draw_eventChara: event character `id`, animation set `anime` animated by `frame`.
    virtual void DrawEventChara(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*id*/,
                                int32_t /*anime*/, int32_t /*direct*/, int32_t /*frame*/) {}
    /// SubForm.Draw_eventCharaFrame: frame `frame` of animation set `seb` of event character `id`.
    virtual void DrawEventCharaFrame(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*id*/,
                                     int32_t /*seb*/, int32_t /*direct*/, int32_t /*frame*/) {}
    /// SubForm.Draw_eventCharaClip: the character's face clipped to w by h at (x, y).
    virtual void DrawEventCharaClip(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*id*/,
                                    int32_t /*direct*/, int32_t /*w*/, int32_t /*h*/) {}

    /// GameView.AddTouch at the current origin: the rectangle (x, y, w, h), or the whole screen
    /// without one; margins left, right, top, bottom and the option's flags.
    virtual void AddTouch(tfw::ui::Graphics& /*g*/, int32_t /*id*/, std::optional<std::array<int32_t, 4>> /*rect*/,
                          int32_t /*value*/, std::optional<std::array<int32_t, 4>> /*margins*/,
                          int32_t /*flags*/) {}

    /// The host bound now (the neutral one when none is bound).
    static ShowHost& Current() noexcept;
    /// Binds `host` (null: the neutral one); returns the one bound before.
    static ShowHost* Bind(ShowHost* host) noexcept;
};

/// Binds a host for a scope and puts the earlier one back at its end (tests).
class ScopedShowHost {
public:
    explicit ScopedShowHost(ShowHost& host) : before_(ShowHost::Bind(&host)) {}
    ~ScopedShowHost() { ShowHost::Bind(before_); }
    ScopedShowHost(const ScopedShowHost&) = delete;
    ScopedShowHost& operator=(const ScopedShowHost&) = delete;

private:
    ShowHost* before_;
};

}  // namespace game
