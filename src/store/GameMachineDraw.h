#pragma once
// What a machine's own drawing paints with and reads of the camera: the screen binds a painter
// over its packs; the neutral one paints nothing and has no camera pick. Tests bind a recorder.

#include <array>
#include <cstdint>

#include "core/String.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class MachinePainter {
public:
    // Packs a picture comes from.
    static constexpr int32_t PACK_COM = 0;        ///< AppData.resCom_
    static constexpr int32_t PACK_GAMEANIME = 1;  ///< AppData.resGameAnime_

    virtual ~MachinePainter() = default;

    /// `AppData.DrawSeb`: frame `frame` of sprite set `seb` over image `img` of a pack at (x, y).
    virtual void DrawSeb(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*seb*/, int32_t /*img*/,
                         int32_t /*frame*/, int32_t /*x*/, int32_t /*y*/) {}
    /// A whole image of a pack with its top-left corner at (x, y).
    virtual void DrawImage(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*img*/, int32_t /*x*/,
                           int32_t /*y*/) {}
    /// The part (sx, sy, w, h) of an image of a pack at (x, y).
    virtual void DrawImagePart(tfw::ui::Graphics& /*g*/, int32_t /*pack*/, int32_t /*img*/, int32_t /*x*/,
                               int32_t /*y*/, int32_t /*sx*/, int32_t /*sy*/, int32_t /*w*/, int32_t /*h*/) {}
    /// `Graphics.ClipRect` with push, and `Graphics.PopClip`.
    virtual void PushClip(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) {}
    virtual void PopClip(tfw::ui::Graphics& /*g*/) {}
    /// `AppData.Draw_fukidashiAddPopular`.
    virtual void DrawFukidashiAddPopular(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*value*/) {}
    /// `AppData.Draw_fukidashiBack`.
    virtual void DrawFukidashiBack(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*len*/,
                                   bool /*isLongSize*/) {}
    /// An item row's icon: `SubForm.Draw_icon` mode 1 (`mode` 1) or `ItemData.Draw_icon` (`mode` 0).
    virtual void DrawItemIcon(tfw::ui::Graphics& /*g*/, int32_t /*item*/, int32_t /*mode*/, int32_t /*x*/,
                              int32_t /*y*/) {}
    /// `AppData.Draw_count_objNum`.
    virtual void DrawCountObjNum(tfw::ui::Graphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int64_t /*value*/,
                                 int32_t /*seb*/, int32_t /*anchor*/) {}
    /// `Graphics.DrawStringBold` in colour `rgb` outlined in `outline`, in a font of `size`.
    virtual void DrawStringBold(tfw::ui::Graphics& /*g*/, const tfw::String& /*text*/, int32_t /*x*/, int32_t /*y*/,
                                int32_t /*rgb*/, int32_t /*outline*/, int32_t /*size*/) {}
    /// `Language.GetLanguageCode`.
    virtual tfw::String LanguageCode() const { return u"ja"; }

    // What the camera has picked (`Camera.subGameMachine_` uid, -1 none; `flg_disp`; `cursorCnt_`).
    virtual int32_t SelectedMachineUid() const { return -1; }
    virtual bool CursorShown() const { return false; }
    virtual int32_t CursorCnt() const { return 0; }
    /// `Camera.ConvertScreenToCamera`: a map-screen point in view coordinates.
    virtual std::array<int32_t, 2> ScreenToView(const std::array<int32_t, 2>& spos) const { return spos; }

    static MachinePainter& Current() noexcept;
    static MachinePainter* Bind(MachinePainter* painter) noexcept;
};

class ScopedMachinePainter {
public:
    explicit ScopedMachinePainter(MachinePainter& p) : before_(MachinePainter::Bind(&p)) {}
    ~ScopedMachinePainter() { MachinePainter::Bind(before_); }
    ScopedMachinePainter(const ScopedMachinePainter&) = delete;
    ScopedMachinePainter& operator=(const ScopedMachinePainter&) = delete;

private:
    MachinePainter* before_;
};

}  // namespace game
