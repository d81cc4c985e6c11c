#pragma once
// The game's drawing and touch surface. Forms register their touch regions on it while they draw
// (AddTouch); a touch on a region becomes a canvas key event or a touch value written into the
// top form (OnTouchEvent). A value joins a kind (high 16 bits, a VALUE_ constant) and an index
// (low 16 bits); a value below 0x10000 is a key number for the key kinds, 0 the select key.
//
// Registration adds the kind's margins, clamps to the surface and splits overlapping regions of
// equal priority; the end of registration derives the edge-scroll regions of lists, the
// unmarker and paints the marker frames. Everything runs on the UI thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/SurfaceBase.h"
#include "app/TouchComponent.h"
#include "app/TouchOption.h"
#include "app/TouchValueAccessor.h"

namespace tfw {
class Canvas;
class FormBase;
class FormManagerBase;
class Image;
class Seb;
namespace ui {
class Graphics;

}  // namespace ui
}  // namespace tfw

namespace game {

class TouchEffect;

class GameView : public tfw::surface::SurfaceBase {
public:
    using TouchComponent = tfw::surface::TouchComponent;
    using TouchOption = tfw::surface::TouchOption;
    using TouchEvent = tfw::surface::TouchEvent;
    using ComponentPtr = std::shared_ptr<TouchComponent>;
    using OptionPtr = std::shared_ptr<TouchOption>;

    // Component kinds (the component's id).
    static constexpr int32_t ID_TITLEMENU = 0;
    static constexpr int32_t ID_DLGPAGE = 1;
    static constexpr int32_t ID_DLGCMD = 2;
    static constexpr int32_t ID_DLGSEL = 3;
    static constexpr int32_t ID_KEYCLICK = 4;
    static constexpr int32_t ID_KEYPRESS = 5;
    static constexpr int32_t ID_KEYDOWN = 6;
    static constexpr int32_t ID_KEYUP = 7;
    static constexpr int32_t ID_MAINMENU = 8;
    static constexpr int32_t ID_SUBMENU = 9;
    static constexpr int32_t ID_LIST = 10;
    static constexpr int32_t ID_SLIST = 11;
    static constexpr int32_t ID_VSCROLLBAR = 12;
    static constexpr int32_t ID_VSCROLLBTN = 13;
    static constexpr int32_t ID_VSCROLLBAR2 = 14;
    static constexpr int32_t ID_VSCROLLBAR3 = 15;
    static constexpr int32_t ID_UNMARKER = 16;
    static constexpr int32_t ID_CAMERA = 17;
    static constexpr int32_t ID_ARROW = 18;
    static constexpr int32_t ID_ARROWPRESS_L = 19;
    static constexpr int32_t ID_ARROWPRESS_R = 20;
    static constexpr int32_t ID_ARROWPRESS2 = 21;
    static constexpr int32_t ID_TRACKBAR = 22;
    static constexpr int32_t ID_PLUS = 23;
    static constexpr int32_t ID_MINUS = 24;
    static constexpr int32_t ID_OVER = 25;
    static constexpr int32_t ID_ARROW_UD = 26;
    static constexpr int32_t ID_RECT = 27;
    static constexpr int32_t ID_RECT_CLICK = 28;
    static constexpr int32_t ID_TOUCH_BUTTON = 29;
    static constexpr int32_t ID_SLIST_2LINE = 30;
    static constexpr int32_t ID_VSCROLLBAR_2LINE = 31;
    static constexpr int32_t ID_VSCROLLBTN_2LINE = 32;
    static constexpr int32_t kKinds = 33;

    // Columns of TOUCHPARAMS.
    static constexpr int32_t TPARAM_LEFT = 0;
    static constexpr int32_t TPARAM_RIGHT = 1;
    static constexpr int32_t TPARAM_TOP = 2;
    static constexpr int32_t TPARAM_BOTTOM = 3;
    static constexpr int32_t TPARAM_COLLISION = 4;
    static constexpr int32_t TPARAM_SCREEN = 5;
    static const std::array<std::array<int32_t, 6>, kKinds> TOUCHPARAMS;

    // Touch-value kinds.
    static constexpr int32_t VALUE_KEY = 0x10000;
    static constexpr int32_t VALUE_SELECT = 0x20000;
    static constexpr int32_t VALUE_SELMENU = 0x30000;
    static constexpr int32_t VALUE_SCROLL = 0x40000;
    static constexpr int32_t VALUE_BUILDCATEGORY = 0x50000;
    static constexpr int32_t VALUE_QUALITY = 0x60000;
    static constexpr int32_t VALUE_GAMESPEED = 0x70000;
    static constexpr int32_t VALUE_BGM_VOLUME = 0x80000;
    static constexpr int32_t VALUE_SE_VOLUME = 0x90000;
    static constexpr int32_t VALUE_CURRENCY = 0xa0000;
    static constexpr int32_t VALUE_ORIENTATION = 0xb0000;
    static constexpr int32_t VALUE_UDARROWCNT = 0xc0000;
    static constexpr int32_t VALUE_TOVRAAD = 0xd0000;
    static constexpr int32_t VALUE_PAGE = 0xe0000;
    static constexpr int32_t VALUE_TM_BUTTON = 0xf0000;

    // Key numbers.
    static constexpr int32_t KEYID_LEFT = 16;
    static constexpr int32_t KEYID_UP = 17;
    static constexpr int32_t KEYID_RIGHT = 18;
    static constexpr int32_t KEYID_DOWN = 19;
    static constexpr int32_t KEYID_SELECT = 20;
    static constexpr int32_t KEY_SELECT_BIT = 0x100000;
    static constexpr int32_t KEY_LEFT_BIT = 0x10000;
    static constexpr int32_t KEY_RIGHT_BIT = 0x40000;

    // Textures of the view's two images: rows of image, x, y, u, v, w, h (nominal pixels).
    static constexpr int32_t T_IMG = 0, T_X = 1, T_Y = 2, T_U = 3, T_V = 4, T_W = 5, T_H = 6;
    static constexpr int32_t TEX_LEFT_ARW = 0;
    static constexpr int32_t TEX_RIGHT_ARW = 1;
    static constexpr int32_t TEX_LEFT_ARW_L = 2;
    static constexpr int32_t TEX_RIGHT_ARW_L = 3;
    static constexpr int32_t TEX_MINUS = 4;
    static constexpr int32_t TEX_PLUS = 5;
    static constexpr int32_t TEX_MINUS_L = 6;
    static constexpr int32_t TEX_PLUS_L = 7;
    static constexpr int32_t TEX_MARKER_LEFT = 8;
    static constexpr int32_t TEX_MARKER_CENTER = 9;
    static constexpr int32_t TEX_MARKER_RIGHT = 10;
    static constexpr int32_t TEX_TRACK_BAR = 11;
    static constexpr int32_t TEX_NOTES = 12;
    static constexpr int32_t TEX_UP_ARW = 13;
    static constexpr int32_t TEX_DOWN_ARW = 14;
    static constexpr int32_t TEX_UP_ARW_L = 15;
    static constexpr int32_t TEX_DOWN_ARW_L = 16;
    static const std::array<std::array<int32_t, 7>, 17> TEXTURES;
    static constexpr std::array<int32_t, 2> IMAGE_WIDTH{128, 63};
    static const std::array<const char*, 2> FILENAMES;

    /// The singleton, made on first use.
    static GameView* GetInstance();
    /// The singleton when it exists, else null.
    static GameView* Existing();
    /// Drops the singleton (tests).
    static void ResetForTest();

    /// Where key events go and whose top form takes the touch values; both default to the
    /// running canvas and the game's form manager.
    void SetCanvas(tfw::Canvas* canvas) { canvas_ = canvas; }
    void SetFormManager(tfw::FormManagerBase* formMan) { formMan_ = formMan; }
    tfw::FormManagerBase* FormManager() const;
    tfw::Canvas* GetCanvas() const;

    /// Whether a form counts as a menu window (window id 4 and a menu); the window system binds
    /// it. Without one no form is a menu.
    static void SetMenuTest(std::function<bool(const tfw::FormBase&)> test);
    /// Holds or releases tournament button 0..2 (the fight binds it).
    static void SetButtonHold(std::function<void(int32_t button, bool held)> hold);

    // ---- Surface ---------------------------------------------------------------------------
    bool IsGameSurface() const override { return true; }
    /// Opens registration; keys given to options last paint are forgotten.
    void BeginTouchRegist(tfw::ui::Graphics* g) override;
    void EndTouchRegist(tfw::ui::Graphics* g) override;
    void OnKeyDown(int32_t key) override;
    void RotateClear() override { ClearMarker(); }
    void Draw(tfw::ui::Graphics* g) override;
    void OnTouchEvent(TouchEvent* e) override;

    // ---- Registration ----------------------------------------------------------------------
    static ComponentPtr AddTouch(int32_t id);
    static ComponentPtr AddTouch(int32_t id, int32_t value);
    static ComponentPtr AddTouch(int32_t id, OptionPtr option);
    static ComponentPtr AddTouch(int32_t id, int32_t value, OptionPtr option);
    static ComponentPtr AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
    static ComponentPtr AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t value);
    static ComponentPtr AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t value, OptionPtr option);
    /// Draws the image's source rectangle (u, v, w, h) at (x, y), then registers (x, y, w, h).
    static ComponentPtr AddTouch(tfw::ui::Graphics* g, int32_t id, tfw::Image* image, int32_t x, int32_t y, int32_t u,
                                 int32_t v, int32_t w, int32_t h, int32_t value = 0, OptionPtr option = nullptr);
    /// A sprite frame's bounding rectangle at (x, y). With a Graphics, page arrows are drawn at
    /// (x, y); the arrow kinds draw their arrow centred on the bounds and take its rectangle (the
    /// plain arrow also a wider margin on the side it points to).
    static ComponentPtr AddTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, tfw::Seb& seb,
                                 int32_t frame, int32_t value = 0, OptionPtr option = nullptr);
    /// The full form every overload ends in.
    ComponentPtr _addTouch(tfw::ui::Graphics* g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                           int32_t value, OptionPtr option);

    // ---- Touch values ----------------------------------------------------------------------
    /// The top form, or null when the stack is empty.
    tfw::surface::TouchValueAccessor* GetTouchValueAccessor() const;
    static void Set(tfw::surface::TouchValueAccessor* acc, int32_t kind, int32_t index, const TouchComponent* c);
    static void Set(tfw::surface::TouchValueAccessor* acc, int32_t value, const TouchComponent* c);
    static void Set(int32_t value, const TouchComponent* c);
    static void Set(int32_t kind, int32_t index, const TouchComponent* c);
    static int32_t Get(tfw::surface::TouchValueAccessor* acc, int32_t value);
    static int32_t Get(int32_t value);
    /// Kind (a VALUE_ constant or the bare kind number) and index into one value.
    static int32_t Join(int32_t kind, int32_t index);
    /// The high 16 bits.
    static int32_t KindOf(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }
    /// The low 16 bits as a signed number.
    static int32_t IndexOf(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xffff)); }

    /// The option's first key when it has keys, else `defaultKey`.
    static int32_t GetKey(const TouchComponent& c, int32_t defaultKey);
    /// Gives an option its keys (the first replaces the default key of key-producing kinds).
    static void SetKeys(const OptionPtr& option, std::vector<int32_t> keys);

    // ---- Marker ----------------------------------------------------------------------------
    static void ClearMarker();
    static bool CheckMarker(int32_t id, int32_t value);
    static bool CheckMarker(int64_t key);
    int64_t MarkedKey() const { return markComponentKey_; }
    void AddDelayPaintBuffer(tfw::ui::Graphics* g, const std::vector<int32_t>& frame);

    // ---- Images and effects ----------------------------------------------------------------
    /// (0.75 x, 0.75 y, 0.75 w, 0.75 h) of a texture.
    static std::array<float, 4> GetImageRect(int32_t tex);
    /// A touch effect on the view; with a texture it shows that part of the view's image.
    TouchEffect* AddEffect(int32_t kind, float x, float y, int32_t tex, const TouchComponent* c);
    /// Paints a vertical scroll bar; returns thumb top and length.
    std::array<int32_t, 2> DrawVerticalScroll(tfw::ui::Graphics* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                              int32_t value, int32_t maximum, int32_t visible, bool lit,
                                              int32_t colorSet);
    static bool CheckHitRect(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                             int32_t h2);

    int32_t LoopFrame() const { return loopFrame_; }
    /// Width in view units that the pad's corner soft keys take in the overlap mode (else 0).
    int32_t GetSideSoftWidth() const;

    GameView();

private:
    // Handlers.
    void OnTouchTitleMenu(TouchEvent* e);
    void OnTouchDlgPage(TouchEvent* e);
    void OnTouchDlgPage_arrow(TouchEvent* e);
    void OnTouchArrowPress(TouchEvent* e);
    void OnTouchDlgPage_press(TouchEvent* e);
    void OnTouchDlgCmd(TouchEvent* e);
    void OnTouchDlgSel(TouchEvent* e);
    void OnTouchKeyClick(TouchEvent* e);
    void OnTouchKeyPress(TouchEvent* e);
    void OnTouchKeyDown(TouchEvent* e);
    void OnTouchKeyUp(TouchEvent* e);
    void OnTouchMainMenu(TouchEvent* e);
    void OnTouchSubMenu(TouchEvent* e);
    void OnTouchList(TouchEvent* e);
    void OnTouchVScrollBar(TouchEvent* e);
    void OnTouchVScrollButton(TouchEvent* e, bool twoLine);
    void OnTouchUnMarker(TouchEvent* e);
    void OnTouchTrackBar(TouchEvent* e);
    void OnTouchOver(TouchEvent* e);
    void OnTouchRect(TouchEvent* e);
    void OnTouchButton(TouchEvent* e);

    static void HoldButton(int32_t button, bool held);
    void ConfirmOrMark(const TouchComponent& c);
    void KeyClick(int32_t bit);
    void KeyDown(int32_t bit, bool pulse);
    void KeyUp(int32_t bit);
    void ArrowEffect(const TouchComponent& c, int32_t tex, float vx, float vy);
    bool RegistrationGate() const;
    void SplitOverlaps(const ComponentPtr& n);
    int32_t CollisionBits(const TouchComponent& c) const;
    void PaintMarkers(tfw::ui::Graphics* g);
    bool AnyEvent(int32_t id, int32_t type) const;
    /// Over the forms: the last touch's cross while the pad shows touch ranges, and the frame
    /// rate with the free memory when the configuration asks; nothing while paused or hidden.
    void DrawOverlays(tfw::ui::Graphics* g, const tfw::FormManagerBase& fm);

    tfw::Canvas* canvas_ = nullptr;
    tfw::FormManagerBase* formMan_ = nullptr;
    int64_t markComponentKey_ = -1;
    int32_t markComponentFrame_ = 0;
    bool addScrollMargin_ = false;
    std::vector<std::vector<int32_t>> delayPaintBuffer_;
    int32_t loopFrame_ = 0;
    std::array<int32_t, 2> drawVerticalScroll_tmp{0, 0};
};

}  // namespace game
