#pragma once
// What the store's own drawing (bottom bar, display player, walk mode) needs of the game screen:
// surface size, form stack, popups, sounds, keys, pictures of the common pack and the person
// painter. The screen binds one; the neutral one paints nothing (a 480 by 560 surface, the game
// screen on top, no keys held).

#include <array>
#include <cstdint>

#include "core/String.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class ActivityData;
class Human;
class GameMachine;

class StoreDrawHost {
public:
    static constexpr int32_t KEY_UP = 0, KEY_DOWN = 1, KEY_LEFT = 2, KEY_RIGHT = 3;

    virtual ~StoreDrawHost() = default;

    /// `SurfaceBase.GetGameWidth/Height` of the game view.
    virtual int32_t GameWidth() const { return 480; }
    virtual int32_t GameHeight() const { return 560; }
    /// `GameForm.VIEW_W`, `VIEW_H`.
    virtual int32_t ViewW() const { return 480; }
    virtual int32_t ViewH() const { return 536; }
    /// The top form of the stack is the game screen (no window open over it).
    virtual bool TopFormIsGame() const { return true; }
    /// `AppData.GetPopupMessageTopY`.
    virtual int32_t PopupMessageTopY(int32_t bottom) const { return bottom; }
    /// `AppData.PlaySe`.
    virtual void PlaySe(int32_t /*se*/) {}
    /// `Canvas.CheckKeyState` of one of the four cursor keys.
    virtual bool KeyHeld(int32_t /*key*/) const { return false; }

    /// A whole common-pack image, and a part of one.
    virtual void DrawImage(tfw::ui::Graphics& /*g*/, int32_t /*img*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void DrawImagePart(tfw::ui::Graphics& /*g*/, int32_t /*img*/, int32_t /*x*/, int32_t /*y*/,
                               int32_t /*sx*/, int32_t /*sy*/, int32_t /*w*/, int32_t /*h*/) {}
    virtual void PushClip(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) {}
    virtual void PopClip(tfw::ui::Graphics& /*g*/) {}
    /// `AppData.DrawNumImage` with no spacing, and `AppData.Draw_parsent`; anchors 1 left, 2
    /// centre, 4 right.
    virtual void DrawNumber(tfw::ui::Graphics& /*g*/, int32_t /*seb*/, int64_t /*value*/, int32_t /*x*/,
                            int32_t /*y*/, int32_t /*anchor*/) {}
    virtual void DrawPercent(tfw::ui::Graphics& /*g*/, int32_t /*seb*/, int64_t /*value*/, int32_t /*x*/,
                             int32_t /*y*/, int32_t /*anchor*/) {}
    /// One row of the activities in preparation at top-left (x, y), `width` wide: its back, the
    /// activity's icon and its name in the largest size from 10 down to 8 that fits 48 pixels.
    virtual void DrawActivityRow(tfw::ui::Graphics& /*g*/, const ActivityData& /*activity*/, int32_t /*x*/,
                                 int32_t /*y*/, int32_t /*width*/) {}
    /// The bar's content for the followed person or machine at bar top `oy` (icon, name, figures).
    virtual void DrawFollowed(tfw::ui::Graphics& /*g*/, int32_t /*oy*/) {}
    /// Which kind of target the camera follows: 1 a person, 2 a machine, 0 none.
    virtual int32_t FollowedKind() const { return 0; }

    /// `Human.Draw_human` of a loaded person at (x, y); `window` for the window mode.
    virtual void DrawHuman(tfw::ui::Graphics& /*g*/, const Human& /*human*/, int32_t /*x*/, int32_t /*y*/,
                           bool /*window*/) {}
    /// `AppData.DrawSeb` of a common-pack sprite set over a common-pack image.
    virtual void DrawSeb(tfw::ui::Graphics& /*g*/, int32_t /*seb*/, int32_t /*img*/, int32_t /*frame*/,
                         int32_t /*x*/, int32_t /*y*/) {}
    /// `SubForm.Draw_icon` of a mode and index at (x, y).
    virtual void DrawIcon(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*mode*/,
                          int32_t /*index*/) {}
    /// `AppData.Draw_plusValue` and `Draw_minusValue` (the value with its sign; anchors as DrawNumber).
    virtual void DrawPlusValue(tfw::ui::Graphics& /*g*/, int32_t /*seb*/, int64_t /*value*/, int32_t /*x*/,
                               int32_t /*y*/, int32_t /*anchor*/) {}
    virtual void DrawMinusValue(tfw::ui::Graphics& /*g*/, int32_t /*seb*/, int64_t /*value*/, int32_t /*x*/,
                                int32_t /*y*/, int32_t /*anchor*/) {}
    /// One line of text in an ARGB colour; anchor 1 left, 2 centre, 4 right, top at y.
    virtual void DrawText(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*x*/, int32_t /*y*/,
                          int32_t /*argb*/, int32_t /*anchor*/) {}
    /// A speech balloon with its text in an ARGB colour, its tail at (x, y).
    virtual void DrawBalloon(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*argb*/,
                             int32_t /*x*/, int32_t /*y*/) {}
    /// Outlined text in a font of `size` (`Graphics.DrawStringBold`), top-left at (x, y).
    virtual void DrawTextBold(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*x*/, int32_t /*y*/,
                              int32_t /*argb*/, int32_t /*outline*/, int32_t /*size*/) {}
    /// `Language.GetLanguageCode`.
    virtual tfw::String LanguageCode() const { return tfw::String(u"ja"); }
    /// `Language.LT` of a source text.
    virtual tfw::String LT(const tfw::String& text) const { return text; }
    /// `AppData.InsertGameObject` (type, id, depth, img, seb, frame, x, y, dark, layer).
    virtual void InsertGameObject(int32_t /*type*/, int32_t /*id*/, int32_t /*depth*/, int32_t /*img*/,
                                  int32_t /*seb*/, int32_t /*frame*/, int32_t /*x*/, int32_t /*y*/, bool /*dark*/,
                                  int32_t /*layer*/) {}
    /// `Camera.ConvertScreenToGlobal` of the camera position: the map x and z under it.
    virtual std::array<float, 2> MapPosUnderCamera() const { return {0, 0}; }

    static StoreDrawHost& Current() noexcept;
    static StoreDrawHost* Bind(StoreDrawHost* host) noexcept;
};

class ScopedStoreDrawHost {
public:
    explicit ScopedStoreDrawHost(StoreDrawHost& h) : before_(StoreDrawHost::Bind(&h)) {}
    ~ScopedStoreDrawHost() { StoreDrawHost::Bind(before_); }
    ScopedStoreDrawHost(const ScopedStoreDrawHost&) = delete;
    ScopedStoreDrawHost& operator=(const ScopedStoreDrawHost&) = delete;

private:
    StoreDrawHost* before_;
};

}  // namespace game
