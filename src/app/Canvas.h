#pragma once
// The canvas: the one object that stands for the device screen. It brackets every paint pass
// and hands out the drawing object, reports the screen size (optionally forced to another
// aspect ratio while a screenshot is taken), keeps the four soft-key labels, opens web pages,
// probes the depth buffer once, turns the device keys into the key word that forms ask once per
// update pass, and gathers touches and the desktop mouse into motion events for the surfaces.
//
// Everything runs on the UI thread; `DecideKeyState` and `ClearKeyBuffer` called elsewhere run
// there while the caller waits, and `OpenBrowser` may be called from any thread. The key
// queries read plain fields and are asked from the update pass.
//
// Keys go to the surface manager (every surface hears them) and motion events to every surface,
// the last in the list first.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/KeyEvent.h"
#include "app/MotionEvent.h"
#include "core/String.h"
#include "draw/Font.h"
#include "draw/PaintPass.h"

namespace tfw {

namespace ui {
class Graphics;
}
class AdMobView;
class IApplication;
namespace surface {
class SurfaceManagerBase;
}

class Canvas {
public:
    // Key identifiers and key bits (bit = 1 << identifier).
    static constexpr int32_t KEYID_0 = 0;
    static constexpr int32_t KEYID_ASTERISK = 10;
    static constexpr int32_t KEYID_POUND = 11;
    static constexpr int32_t KEYID_LEFT = 16;
    static constexpr int32_t KEYID_UP = 17;
    static constexpr int32_t KEYID_RIGHT = 18;
    static constexpr int32_t KEYID_DOWN = 19;
    static constexpr int32_t KEYID_SELECT = 20;
    static constexpr int32_t KEYID_SOFT1 = 21;
    static constexpr int32_t KEYID_SOFT2 = 22;
    static constexpr int32_t KEYID_SOFT3 = 23;
    static constexpr int32_t KEYID_SOFT4 = 24;
    static constexpr int32_t KEYID_USER1 = 25;

    static constexpr int32_t KEY_0 = 1;
    static constexpr int32_t KEY_1 = 2;
    static constexpr int32_t KEY_2 = 4;
    static constexpr int32_t KEY_3 = 8;
    static constexpr int32_t KEY_4 = 16;
    static constexpr int32_t KEY_5 = 32;
    static constexpr int32_t KEY_6 = 64;
    static constexpr int32_t KEY_7 = 128;
    static constexpr int32_t KEY_8 = 256;
    static constexpr int32_t KEY_9 = 512;
    static constexpr int32_t KEY_ASTERISK = 1024;
    static constexpr int32_t KEY_POUND = 2048;
    static constexpr int32_t KEY_LEFT = 1 << 16;
    static constexpr int32_t KEY_UP = 1 << 17;
    static constexpr int32_t KEY_RIGHT = 1 << 18;
    static constexpr int32_t KEY_DOWN = 1 << 19;
    static constexpr int32_t KEY_SELECT = 1 << 20;
    static constexpr int32_t KEY_SOFT1 = 1 << 21;
    static constexpr int32_t KEY_SOFT2 = 1 << 22;
    static constexpr int32_t KEY_SOFT3 = 1 << 23;
    static constexpr int32_t KEY_SOFT4 = 1 << 24;
    static constexpr int32_t KEY_USER1 = 1 << 25;
    static constexpr int32_t KEY_USER2 = 1 << 26;
    static constexpr int32_t KEY_USER3 = 1 << 27;
    static constexpr int32_t KEY_USER4 = 1 << 28;
    static constexpr int32_t KEY_USER5 = 1 << 29;
    static constexpr int32_t KEY_USER6 = 1 << 30;

    static constexpr int32_t SOFT_KEY_1 = 0;
    static constexpr int32_t SOFT_KEY_2 = 1;
    static constexpr int32_t SOFT_KEY_3 = 2;
    static constexpr int32_t SOFT_KEY_4 = 3;

    /// Latched words the key buffer keeps (one per update pass).
    static constexpr int32_t KEYBUFFER_SIZE = 60;
    /// Groups of polled device keys; each is held while any of its keys is, and reported under
    /// its first key.
    static constexpr size_t kKeyGroups = 23;

    // Creation ----------------------------------------------------------------------------------
    /// The instance, made on first use. Asked for many times a frame: once made it is read
    /// from `made_` (the checked build goes to the owner each time and compares).
    static Canvas* GetInstance() {
#ifdef NDEBUG
        if (made_ != nullptr) return made_;
#endif
        return GetInstance(true);
    }
    /// The instance; when there is none, made (and initialised) only when `make` is true.
    static Canvas* GetInstance(bool make);
    /// Drops the instance (tests).
    static void ResetForTest();
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void SetDisplayCurrent(IApplication* /*app*/) {}
    void LockAndUnlock() {}

    // Paint frame (a mesh id of -1 means every mesh manager) -------------------------------------
    /// `BeginPaint(graphics_, -1)`: the screen's drawing object; while it is handed out the pass
    /// continues on it, and the matching EndPaint closes it.
    ui::Graphics* BeginPaint();
    /// Opens a paint pass on `g`, or on the shared screen object when `g` is null; null when `g`
    /// is null and the screen object is already handed out (the caller then skips drawing).
    ui::Graphics* BeginPaint(ui::Graphics* g, int32_t meshId);
    /// `EndPaint(screen object, -1)`.
    void EndPaint();
    /// Closes the pass on `g` (never null: each BeginPaint has exactly one EndPaint).
    void EndPaint(ui::Graphics* g, int32_t meshId);
    /// The same pair for re-drawing part of an offscreen layer's kept static meshes.
    ui::Graphics* BeginAlterStaticRender(ui::Graphics* g, int32_t meshId);
    void EndAlterStaticRender(ui::Graphics* g, int32_t meshId);
    /// The screen object is handed out.
    bool IsPainting() const { return graphics_ != nullptr; }
    bool IsAlterStaticRender() const { return alterStatic_; }
    const Font& GetDefaultFont() const { return graphics::PaintPass::DefaultFont(); }

    // Screen ------------------------------------------------------------------------------------
    int32_t GetWidth() const;
    int32_t GetWidth2() const { return GetWidth(); }
    /// The device height, or while an aspect ratio is forced width x ratio / 100 + 0.01.
    int32_t GetHeight() const;
    int32_t GetHeight2() const { return GetHeight(); }
    /// Forces height-to-width = height x 100 / width percent (screen capture only).
    void SetAspectRatio(int32_t width, int32_t height);
    /// Clears the forced ratio.
    void SetAspectRatio();
    /// The forced ratio in percent; NaN when none.
    float GetAspectRatio() const { return aspectRatio_; }
    bool IsFullscreen() const;
    /// Switches the device's full-screen mode, unless a screen capture runs.
    void Fullscreen(bool enable);
    int32_t GetStatusBarHeight() const;
    int32_t GetStatusBarPosition() const;
    bool IsGetStatusBarHeight() const { return true; }
    bool IsGetStatusBarPosition() const { return false; }
    void SetLinearFilterEnable(bool /*enable*/) {}
    /// The platform draws without multisampling.
    bool IsLinearFilterEnable() const { return false; }
    void SetBackground(int32_t argb) { background_ = argb; }
    void SetBackColor(int32_t argb) { background_ = argb; }
    int32_t GetBackground() const { return background_; }
    void SetSurfaceManager(surface::SurfaceManagerBase* manager) { surfaceManager_ = manager; }
    surface::SurfaceManagerBase* GetSurfaceManager() const { return surfaceManager_; }

    // Soft keys ---------------------------------------------------------------------------------
    /// Stores the four labels; they show at the next `UpdateSoftLabel`.
    void SetSoftLabel(const String& sk1, const String& sk2, const String& sk3, const String& sk4);
    /// Stores one label (0..3) and shows the stored labels at once.
    void SetSoftLabel(int32_t type, const String& label);
    /// Shows the stored labels (the form manager calls it after every update pass).
    void UpdateSoftLabel();
    const String& GetSoftLabelL() const { return showSoftLabel_[0]; }
    const String& GetSoftLabelR() const { return showSoftLabel_[1]; }
    /// A shown label, 0..3.
    const String& GetSoftLabel(int32_t id) const;
    /// Adds a label that means "back", lower-cased, unless present ("戻る" and "back" at start).
    void RegistBackSoftLabel(const String& label);
    const std::vector<String>& GetBackSoftLabels() const { return backSoftLabels_; }

    // Web and advertising -----------------------------------------------------------------------
    /// `Browser::Open`: the page in the device browser, the forms told. Any thread.
    static bool OpenBrowser(const String& url);
    /// Starts creating the banner view when the configuration asks for one.
    bool UpdateAdMobView();
    /// A banner view was made.
    bool HasAdMobView() const { return admobView_ != nullptr; }

    // Depth-buffer probe ------------------------------------------------------------------------
    /// Renders the probe: a 10 x 10 target cleared to black, image i mod 2 (red, green) drawn
    /// whole at (0, i) for i = 0..9; answers the middle column's pixel of each row, top first.
    using DepthProbeRender = std::function<std::array<uint32_t, 10>()>;
    /// Depth bits for screen and offscreen drawing: 16 without 24-bit support or with the
    /// low-depth test, or when two neighbouring probe rows come out alike; else 24.
    static int32_t DecideDepthBits(bool supportsDepth24, bool lowDepthTest, const DepthProbeRender& render);
    /// The probe on this platform's rasteriser, with the depth steps of mesh drawing.
    static std::array<uint32_t, 10> RenderDepthProbe();

    // Keys --------------------------------------------------------------------------------------
    /// The identifier of a device key (keypad digits 0..9, "*" 10, "#" 11, arrows 16..19, select
    /// 20, soft keys 21 and 22; Shift and Control differ with the debug flag), else -1.
    static int32_t GetKeyID(int32_t keyCode);
    /// The device keys of each polled group (with or without the debug flag's extra keys).
    static std::vector<std::vector<int32_t>> BuildValidKeys(bool debug);
    /// The groups as built at creation.
    const std::vector<std::vector<int32_t>>& ValidKeys() const { return validKeys_; }

    bool CheckKeyState(int32_t key) const { return (keyState_ & key) != 0; }
    /// True when a bit of `key` was newly pressed in this pass; the bits are consumed.
    bool CheckKeyPulse(int32_t key);
    /// The same without consuming the bits.
    bool HasKeyPulse(int32_t key) const { return (keyPulse_ & key) != 0; }
    bool CheckKeyRepeat(int32_t key) const { return CheckKeyRepeat(key, defaultKeyRepeatInterval_); }
    /// True on the first pass of a press, and once held alone for more than `interval` passes
    /// (interval below 60).
    bool CheckKeyRepeat(int32_t key, int32_t interval) const;
    /// The unlatched bits.
    int32_t GetKeypadState() const { return keyStateWork_; }
    void SetKeyRepeatInterval(int32_t frames) { defaultKeyRepeatInterval_ = frames; }
    void SetKeyDoubleInterval(int32_t frames) { defaultKeyDoubleInterval_ = frames; }
    int32_t GetKeyDoubleInterval() const { return defaultKeyDoubleInterval_; }

    /// Polls the device keys and the desktop mouse and latches the key word for the coming
    /// update pass.
    void DecideKeyState();
    /// Forgets all key state and blocks touches until every finger is lifted.
    void ClearKeyBuffer();

    /// A control presses `key`: held from the next latch; with `pulse` false no pulse.
    void KeyDown(int32_t key, bool pulse);
    void KeyUp(int32_t key);
    /// Held, with a pulse, for exactly one latched pass.
    void KeyClick(int32_t key);

    /// Device key entry points of the poller; always true.
    bool OnKeyDown(int32_t keyCode, const ui::KeyEvent& evt);
    bool OnKeyUp(int32_t keyCode, const ui::KeyEvent& evt);

    // Pointer input -----------------------------------------------------------------------------
    /// Gathers the device's touches into motion events (GUI passes of pointer events; once per
    /// engine frame).
    void OnInputUpdate();
    /// Hands `evt` to every surface, the last first. True.
    bool OnTouchEvent(const surface::MotionEvent& evt);
    bool IsInvalidTouch() const { return invalidTouch_; }

    // Device services ---------------------------------------------------------------------------
    /// Vibrates for `ms` milliseconds.
    static void Vibrator(int64_t ms);
    /// Keeps the screen lit; nothing to do on this platform.
    static void BackLight(bool /*on*/) {}
    /// The device's blocking text input: the entered text, or null.
    String ImeOnBlock(const String& text, int32_t displayMode, int32_t inputMode);

private:
    /// The instance its owner holds, or null; set where the owner makes it and cleared where
    /// it drops it.
    static inline Canvas* made_ = nullptr;

    void Init();
    ui::Graphics* Begin(ui::Graphics* g, int32_t meshId, bool beginMesh);
    void End(ui::Graphics* g, int32_t meshId, bool alter);
    void Latch();
    void ClearNow();
    void PollMouse();
    void SendMotion(int32_t action, std::vector<int32_t> ids, std::vector<float> pos,
                    std::optional<std::vector<float>> delta, bool mouse);
    void RouteKeyDown(int32_t key);
    void RouteKeyUp(int32_t key);
    int32_t ScreenHeightPixels() const;
    int32_t BufferAt(int32_t back) const;

    // Paint and screen.
    ui::Graphics* graphics_ = nullptr;
    int32_t background_ = 0;
    surface::SurfaceManagerBase* surfaceManager_ = nullptr;
    std::array<String, 4> softLabel_{String(""), String(""), String(), String()};
    std::array<String, 4> showSoftLabel_{String(""), String(""), String(), String()};
    /// showSoftLabel_ holds softLabel_ as it is: set by UpdateSoftLabel, cleared by each write
    /// of softLabel_ (the two SetSoftLabel), so that a pass that changed no label copies nothing.
    bool softLabelShown_ = true;
    std::vector<String> backSoftLabels_;
    float aspectRatio_;
    std::unique_ptr<AdMobView> admobView_;
    bool updateAdMobViewRun_ = false;
    bool alterStatic_ = false;

    // Keys.
    int32_t keyBufIndex_ = 0;
    std::array<int32_t, KEYBUFFER_SIZE> keyBuffer_{};
    int32_t keyStateWork_ = 0;
    int32_t keyState_ = 0;
    int32_t keyPulse_ = 0;
    int32_t keyPulseInvalid_ = 0;
    int32_t keyEventState_ = 0;
    int32_t defaultKeyRepeatInterval_ = 10;
    int32_t defaultKeyDoubleInterval_ = 4;
    std::vector<std::vector<int32_t>> validKeys_;
    std::vector<bool> onValidKeys_;

    // Touches and the mouse.
    std::map<int32_t, std::array<float, 4>> onTouchPointer_;
    bool invalidTouch_ = false;
    int32_t onMouseButton_ = -1;
    std::array<float, 3> onMousePosition_{};
    bool onMouseRight_ = false;
    bool onMousePinch_ = false;
    std::array<float, 4> onMousePinchPointer_{};
    int64_t onMousePinchTime_ = 0;
    int64_t lastGatherFrame_ = -1;
    int64_t lastWheelFrame_ = -1;
};

}  // namespace tfw
