#pragma once
// The on-screen pad: the second touch surface, painted over the game view. Its keys press canvas
// keys, so forms work alike with the pad and with device keys. Three layouts:
//   MODE_FULL     a band under the view with direction and select keys, two soft keys, a watch,
//                 a battery gauge and a key to the plain mode;
//   MODE_PLAIN    a thin band with up to four soft keys and a key to the full mode;
//   MODE_OVERLAP  no band; two soft keys in frames over the bottom corners.
// The debug keys and option row of a developer build are not built here. UI thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/SurfaceBase.h"
#include "core/String.h"
#include "draw/Font.h"

namespace tfw {
class Canvas;
class Image;
class JarInflater;
namespace ui {
class Graphics;
}
}  // namespace tfw

namespace game {

/// What the pad asks of the device: battery and the local wall clock.
struct PadDevice {
    /// Battery level in percent, and whether it charges.
    std::function<int32_t()> battery;
    std::function<bool()> charging;
    /// The clock in milliseconds since 1970 (the engine's, so headless runs repeat).
    std::function<int64_t()> localMillis;
    /// The local zone's offset from UTC in milliseconds (east positive). Default: the device's
    /// zone, UTC while the engine runs on its virtual clock so headless runs repeat.
    std::function<int64_t()> zoneOffset;
    /// The device's hour format: "12" (or no text) for the 12-hour watch, anything else for the
    /// 24-hour one. Default: the TIME_FORMAT setting of the environment, else none.
    std::function<tfw::String()> hourFormat;
};

class GamePad : public tfw::surface::SurfaceBase {
public:
    static constexpr int32_t MODE_FULL = 0;
    static constexpr int32_t MODE_PLAIN = 1;
    static constexpr int32_t MODE_OVERLAP = 2;
    static constexpr int32_t SIZE_FULL = 160;
    static constexpr int32_t SIZE_PLAIN = 90;
    static constexpr int32_t SIZE_PLAIN_MIN = 40;

    static constexpr int32_t ID_SOFT1 = 0, ID_SOFT2 = 1, ID_SOFT3 = 2, ID_SOFT4 = 3, ID_SOFTM = 4, ID_WEB = 5;
    static constexpr int32_t ID_UP = 6, ID_DOWN = 7, ID_LEFT = 8, ID_RIGHT = 9, ID_SELECT = 10;
    static constexpr int32_t ID_DEBUG = 11, ID_SKIP = 12, ID_DIALOG = 13, ID_HITTEST = 14, ID_SLOW = 15;
    static constexpr int32_t ID_OPTION = 16, ID_LAYOUT = 17, ID_PAUSE = 18, ID_CAPTCHA = 19, ID_HIDE = 20;
    static constexpr int32_t ID_PAD_ON = 21, ID_PAD_OFF = 22;

    static constexpr int32_t T_IMG = 0, T_X = 1, T_Y = 2, T_U = 3, T_V = 4, T_W = 5, T_H = 6;
    static constexpr int32_t TEX_BG_SHOW = 0, TEX_BG_HIDE1 = 1, TEX_BG_HIDE2_TOP = 2, TEX_BG_HIDE2_BOTTOM = 3;
    static constexpr int32_t TEX_BUTTON = 4, TEX_BUTTON_L = 5, TEX_BUTTON_H = 6;
    static constexpr int32_t TEX_SBUTTON = 7, TEX_SBUTTON_L = 8, TEX_SBUTTON_H = 9;
    static constexpr int32_t TEX_UP_L = 10, TEX_DOWN_L = 11, TEX_LEFT_L = 12, TEX_RIGHT_L = 13, TEX_SELECT_L = 14;
    static constexpr int32_t TEX_TOVRA1 = 15, TEX_TOVRA2 = 16, TEX_COPYLIGHT = 17, TEX_COPYLIGHT_EN = 18;
    static constexpr int32_t TEX_PAD_ON = 19, TEX_PAD_OFF = 20, TEX_SOFT1_FRAME = 21, TEX_SOFT2_FRAME = 22;
    static constexpr int32_t TEX_AM = 23, TEX_PM = 24, TEX_0 = 25, TEX_COLON = 35, TEX_BATTERY0 = 36;
    static constexpr int32_t TEX_BATTERY13 = 49, TEX_BATTERY_CHARGE = 50;
    static const std::array<std::array<int32_t, 7>, 51> TEXTURES;

    static constexpr int32_t C_L = 0, C_R = 1, C_T = 2, C_B = 3, C_TEX = 4, C_TEX_ON = 5, C_TEX_HIDE = 6;
    static const std::array<std::array<int32_t, 7>, 24> COMPONENTS;
    static const std::array<const char*, 3> FILENAMES;
    static const std::array<const char*, 3> WEB_NAMES;

    static GamePad* GetInstance();
    /// The pad when it exists, else null.
    static GamePad* Existing();
    static void ResetForTest();
    GamePad();

    /// Loads the three images from the opened "system.dat"; what is missing stays empty.
    static void Load(tfw::JarInflater& jar);

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode);
    /// A mode key's choice: the mode and the system save's pad mode. When the save cannot be
    /// written the previous mode is kept.
    void ChooseMode(int32_t mode);
    /// Stores the chosen pad mode; false when it could not be written. Default: the system save.
    void SetModeStore(std::function<bool(int32_t)> store) { modeStore_ = std::move(store); }
    void SetDevice(PadDevice device) { device_ = std::move(device); }
    void SetCanvas(tfw::Canvas* canvas) { canvas_ = canvas; }
    /// What a press of more than 5 s on the web key over the title opens (default: the support
    /// screen pushed on the game's form manager).
    void SetSupportOpener(std::function<void()> open) { supportOpener_ = std::move(open); }
    /// The site behind the web key is open.
    void SetSiteOpen(bool open) { siteOpen_ = open; }
    /// The view's rectangle in pixels (the band is drawn under it).
    void SetViewRect(int32_t x, int32_t y, int32_t w, int32_t h) { viewRect_ = {x, y, w, h}; }
    /// The screen has room for the full band (the plain band then offers the pad-on key).
    void SetRoomForFull(bool room) { roomForFull_ = room; }
    bool VisibleTouchRange() const { return visibleTouchRange_; }
    bool Hidden() const { return hide_; }
    int32_t GetLayoutMode() const { return layoutMode_; }
    int32_t GetOptionPage() const { return optionPage_; }
    void SetOptionPage(int32_t page) { optionPage_ = page; }
    /// The developer keys (the option row under the plain band); off unless a developer turns them on.
    void SetDebugKeys(bool on) { debugKeys_ = on; }
    /// The pad's own font (size 14), made at its first drawing; null before.
    const tfw::Font* PadFont() const { return font_ ? &*font_ : nullptr; }

    void OnTouchEvent(tfw::surface::TouchEvent* e) override;
    void Draw(tfw::ui::Graphics* g) override;
    bool IsGameSurface() const override { return false; }
    void RotateClear() override {}

    /// Draws key `id` at (x, y) and registers its touch area (enabled keys only).
    std::shared_ptr<tfw::surface::TouchComponent> AddTouch(tfw::ui::Graphics* g, float x, float y, int32_t id,
                                                           int32_t value, bool enable);
    void DrawImage(tfw::ui::Graphics* g, float x, float y, int32_t row);
    void DrawScaledImage(tfw::ui::Graphics* g, float x, float y, float w, float h, int32_t row);
    void DrawWatch(tfw::ui::Graphics* g, float x, float y);
    void DrawBattery(tfw::ui::Graphics* g, float x, float y);
    /// Start, end and middle of part `index` of `max` equal parts of [left, right].
    static std::array<float, 3> GetDivisionArea(float left, float right, float gap, int32_t index, int32_t max);

    /// The pictures of the watch at local time `millis`: (row, x offset, y offset) from its right
    /// reference, in drawing order.
    static std::vector<std::array<int32_t, 3>> WatchPictures(int64_t millis, bool twelveHour);
    /// The watch's pictures now; the zone is asked again only when the minute has passed.
    std::vector<std::array<int32_t, 3>> WatchNow();
    /// The battery gauge's row.
    static int32_t BatteryRow(int32_t percent, bool charging);
    /// The 12-hour watch for the hour format "12" or none, the 24-hour one otherwise.
    static bool IsTwelveHour(const tfw::String& hourFormat);
    /// The option row's keys of a page: (key id, x) in pad units for a band W wide, slot order;
    /// slots without a key are left out.
    static std::vector<std::array<int32_t, 2>> OptionRow(int32_t page, int32_t W);
    static constexpr int32_t optionPageMax_ = 2;

private:
    void LayoutFull(tfw::ui::Graphics* g, int32_t W, int32_t L);
    /// The notice picture of the site key (the copyright), in the player's language.
    static int32_t NoticeRow();
    void DrawNotice(tfw::ui::Graphics* g, int32_t L);
    void LayoutPlain(tfw::ui::Graphics* g, int32_t W, int32_t S, int32_t L);
    void LayoutOverlap(tfw::ui::Graphics* g, int32_t W, int32_t S);
    void SoftKeys(tfw::ui::Graphics* g, float leftX, float rightX, float y, bool web);
    tfw::Canvas* Canvas() const;
    float Ratio(int32_t image) const;
    int64_t Now() const;
    static bool TopFormIsTitle();

    tfw::Canvas* canvas_ = nullptr;
    int32_t mode_ = MODE_PLAIN;
    /// Top of the band in pad units while a layout registers its keys.
    int32_t originY_ = 0;
    bool roomForFull_ = true;
    bool visibleTouchRange_ = false;
    bool hide_ = false;
    bool siteOpen_ = false;
    bool debugKeys_ = false;
    int32_t layoutMode_ = 0;
    int32_t optionPage_ = 0;
    /// Made at the first drawing: a font needs the application's configuration, which a pad made
    /// before the application starts does not have yet.
    std::optional<tfw::Font> font_;
    int64_t webTouchBegin_ = 0;
    /// The watch's cached minute: [min, max) of the clock and its local time at min.
    int64_t drawWatch_rangeMin = 0, drawWatch_rangeMax = 0, drawWatch_local = 0;
    std::function<void()> supportOpener_;
    std::array<int32_t, 4> viewRect_{0, 0, 0, 0};
    std::function<bool(int32_t)> modeStore_;
    PadDevice device_;
};

}  // namespace game
