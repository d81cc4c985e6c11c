#pragma once
// The native web-view overlay of the game's plug-in ("plugin.WebBox"). Every call runs on the UI
// thread and is waited for. Without the class on the device, Create answers false and the rest
// does nothing.

#include <cstdint>
#include <memory>

#include "core/String.h"

namespace tfw::native {

class WebBoxPlugin {
public:
    WebBoxPlugin() = delete;

    static constexpr const char* kWebBoxClass = "plugin.WebBox";

    /// True once the device made the view; a failing device call throws.
    static bool Create();
    /// In screen pixels.
    static void SetViewRect(int32_t x, int32_t y, int32_t width, int32_t height);
    static void LoadUrl(const String& url);
    static void Dispose();
    static bool Visible();
    static void SetVisible(bool visible);

    static void ResetForTest();
};

/// The game's web box: a view over the game screen, placed in game coordinates.
class WebBox {
public:
    /// A new box when the device made its view, else null.
    static std::unique_ptr<WebBox> Create();

    /// A game rectangle in screen pixels: the view's position plus the rectangle moved by the
    /// drawing origin and scaled by the view's ratio (percent), each part truncated.
    struct Rect {
        int32_t x, y, width, height;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    static Rect ToScreen(int32_t viewX, int32_t viewY, float ratio, int32_t originX, int32_t originY, int32_t x,
                         int32_t y, int32_t width, int32_t height);

    /// Places the view; the game view's position, ratio and origin come from the caller.
    void SetRect(int32_t viewX, int32_t viewY, float ratio, int32_t originX, int32_t originY, int32_t x, int32_t y,
                 int32_t width, int32_t height);
    void LoadUrl(const String& url) { WebBoxPlugin::LoadUrl(url); }
    bool Visible() const { return WebBoxPlugin::Visible(); }
    void SetVisible(bool visible) { WebBoxPlugin::SetVisible(visible); }
    void Dispose() { WebBoxPlugin::Dispose(); }

private:
    WebBox() = default;
};

}  // namespace tfw::native
