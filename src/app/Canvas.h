#pragma once
// The canvas: brackets every paint pass, holds the soft-key labels and turns the device keys into
// the key word that forms ask once per update pass.
//
// So far it holds what the application frame uses: the single instance, the surface manager,
// the screen paint bracket, the four soft labels, a key latch for the keys below with the back key
// routed to the soft keys or the form manager, and the frame of the last opened browser page.
// The paint bracket hands out the screen's drawing object once the drawing engine provides one;
// until then it is null and drawing code must not rely on it.

#include <array>
#include <cstdint>
#include <memory>

#include "core/String.h"

namespace tfw {

namespace ui {
class Graphics;
}
namespace surface {
class SurfaceManagerBase;
}

class Canvas {
public:
    // Key bits.
    static constexpr int32_t KEY_0 = 1;
    static constexpr int32_t KEY_4 = 16;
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

    /// The instance, made on first use.
    static Canvas* GetInstance();
    /// The instance; when there is none, made only when `make` is true.
    static Canvas* GetInstance(bool make);
    /// Drops the instance (tests).
    static void ResetForTest();

    void SetSurfaceManager(surface::SurfaceManagerBase* manager) { surfaceManager_ = manager; }
    surface::SurfaceManagerBase* GetSurfaceManager() const { return surfaceManager_; }

    /// Opens the screen paint pass (or continues an open one); returns the screen's drawing object.
    ui::Graphics* BeginPaint();
    /// Closes the screen paint pass.
    void EndPaint();
    bool IsPainting() const { return painting_; }

    /// Paint of a given graphics (null: the screen's, as BeginPaint()). When it batches (not
    /// GUI-mode, or a batching block is open) its mesh managers start a frame: all for mesh id
    /// -1, else the one named. Then the drawing state is reset, the default font set, mesh
    /// manager `meshId` made current (when batching and not -1) and the graphics made current.
    ui::Graphics* BeginPaint(ui::Graphics* g, int32_t meshId);
    /// Ends the frame of the managers begun (clearing every group's change mark) and closes the
    /// graphics' batching block.
    void EndPaint(ui::Graphics* g, int32_t meshId);
    /// As BeginPaint(g, id) without starting frames, so drawing adds to kept meshes; sets the
    /// alter-static flag.
    ui::Graphics* BeginAlterStaticRender(ui::Graphics* g, int32_t meshId);
    /// As EndPaint(g, id) with MeshManager::EndAlterRender; the flag stays set.
    void EndAlterStaticRender(ui::Graphics* g, int32_t meshId);
    bool IsAlterStatic() const { return alterStatic_; }

    /// Stores the four labels; they show at the next `UpdateSoftLabel`.
    void SetSoftLabel(const String& sk1, const String& sk2, const String& sk3, const String& sk4);
    /// Shows the stored labels.
    void UpdateSoftLabel();
    /// A shown label, 0..3.
    const String& GetSoftLabel(int32_t type) const;

    /// The identifier of a device key (numeric keypad 0..9, "*" 10, "#" 11, arrows 16..19,
    /// select 20, soft keys 21 and 22), or -1.
    static int32_t GetKeyID(int32_t keyCode);
    /// Polls the device keys and latches the key word for the coming update pass. A back key
    /// (Escape) presses the soft key labelled "戻る" or "back", else goes to the form manager.
    void DecideKeyState();
    /// Forgets held keys and pulses.
    void ClearKeyBuffer();
    bool CheckKeyState(int32_t key) const { return (keyState_ & key) != 0; }
    bool CheckKeyPulse(int32_t key) const { return (keyPulse_ & key) != 0; }

    /// Gathers the touches of a pointer event pass.
    void OnInputUpdate() {}
    /// Keeps the screen lit; nothing to do on this platform.
    static void BackLight(bool /*on*/) {}
    /// Opens a page in the browser: records the frame and tells the forms.
    void OpenBrowser(const String& url);
    /// The application frame in which a page was last opened; -1 before.
    static inline int32_t lastOpenBrowserFrame_ = -1;

private:
    ui::Graphics* Hand(ui::Graphics* g, int32_t meshId, bool beginMeshes);
    void Close(ui::Graphics* g, int32_t meshId, bool alter);

    surface::SurfaceManagerBase* surfaceManager_ = nullptr;
    bool painting_ = false;
    bool alterStatic_ = false;
    std::array<String, 4> softLabel_{String(""), String(""), String(), String()};
    std::array<String, 4> showSoftLabel_{String(""), String(""), String(), String()};
    int32_t keyState_ = 0;
    int32_t keyPulse_ = 0;
    int32_t keyStateWork_ = 0;
    bool backHeld_ = false;
};

}  // namespace tfw
