#pragma once
// What the match window paints with: rectangles and clips, sprite frames, images, digits and a
// balloon from the game's packs and painters, the battle characters' faces and the screen effects,
// and the few sizes the layout reads. The game screen binds a painter over its packs; the neutral
// one paints nothing and knows no sizes. Tests bind a recorder and read the calls as text.

#include <cstdint>

#include "core/String.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class MatchPainter {
public:
    // Packs a picture comes from.
    static constexpr int32_t PACK_TM = 0;      ///< AppData.resTM_
    static constexpr int32_t PACK_EFFECT = 1;  ///< AppData.resEffect_
    static constexpr int32_t PACK_COM = 2;     ///< AppData.resCom_
    static constexpr int32_t PACK_TOVRA = 3;   ///< AppData.resTovra_

    virtual ~MatchPainter() = default;

    virtual void SetColor(tfw::ui::Graphics& /*g*/, int32_t /*r*/, int32_t /*gr*/, int32_t /*b*/) {}
    /// Graphics.FillRect: exactly w by h.
    virtual void FillRect(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/,
                          int32_t /*h*/) {}
    /// Graphics.DrawRect: an outline over w + 1 by h + 1 pixels.
    virtual void DrawRect(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/,
                          int32_t /*h*/) {}
    /// Narrows the clip to the rectangle, saving the old one; PopClip restores it.
    virtual void PushClip(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/,
                          int32_t /*h*/) {}
    virtual void PopClip(tfw::ui::Graphics& /*g*/) {}

    /// AppData.DrawSeb: frame `frame` of set `seb` of a pack drawn from its image `img` at (x, y).
    virtual void DrawSeb(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*seb*/, int32_t /*img*/,
                         int32_t /*frame*/, int32_t /*x*/, int32_t /*y*/) {}
    /// Seb.DrawFrame with the pack's images: layer `layer` of the frame, -1 every layer.
    virtual void DrawSebFrame(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*seb*/, int32_t /*frame*/,
                              int32_t /*x*/, int32_t /*y*/, int32_t /*layer*/) {}
    /// A whole image of a pack with its top-left corner at (x, y).
    virtual void DrawImage(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*img*/, int32_t /*x*/,
                           int32_t /*y*/) {}
    /// The part (sx, sy, w, h) of an image of a pack at (x, y).
    virtual void DrawImagePart(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*img*/, int32_t /*x*/,
                               int32_t /*y*/, int32_t /*sx*/, int32_t /*sy*/, int32_t /*w*/, int32_t /*h*/) {}
    /// AppData.DrawNumImage: `value` in the digit set `digits` of the common pack.
    virtual void DrawNumImage(tfw::ui::Graphics& /*g*/, int32_t /*digits*/, int64_t /*value*/, int32_t /*x*/,
                              int32_t /*y*/, int32_t /*spacing*/, int32_t /*anchor*/) {}
    /// AppData.Draw_fukidashi: a speech balloon with `text` whose tip is at (x, y).
    virtual void DrawFukidashi(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*x*/,
                               int32_t /*y*/) {}
    /// SubForm.Draw_icon of a battle character (modes 12, 14, 16, 17: frame 2 of its standing or
    /// hit set facing right or left, standing on y).
    virtual void DrawBattleIcon(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*mode*/,
                                int32_t /*chara*/) {}
    /// AppData.DrawEffect: every visible screen effect.
    virtual void DrawEffect(tfw::ui::Graphics& /*g*/) {}

    // --- Sizes (0 when the picture is missing) ----------------------------------------------
    virtual int32_t ImageWidth(int32_t /*pack*/, int32_t /*img*/) const { return 0; }
    virtual int32_t ImageHeight(int32_t /*pack*/, int32_t /*img*/) const { return 0; }
    /// Seb.GetSprite(frame, 0)[4]: the width of layer 0 of the frame.
    virtual int32_t SpriteWidth(int32_t /*pack*/, int32_t /*seb*/, int32_t /*frame*/) const { return 0; }
    /// Seb.GetLayersNum.
    virtual int32_t LayerCount(int32_t /*pack*/, int32_t /*seb*/) const { return 1; }

    /// The painter bound now (the neutral one when none is bound).
    static MatchPainter& Current() noexcept;
    /// Binds `painter` (null: the neutral one); returns the one bound before.
    static MatchPainter* Bind(MatchPainter* painter) noexcept;
};

class ScopedMatchPainter {
public:
    explicit ScopedMatchPainter(MatchPainter& p) : before_(MatchPainter::Bind(&p)) {}
    ~ScopedMatchPainter() { MatchPainter::Bind(before_); }
    ScopedMatchPainter(const ScopedMatchPainter&) = delete;
    ScopedMatchPainter& operator=(const ScopedMatchPainter&) = delete;

private:
    MatchPainter* before_;
};

}  // namespace game
