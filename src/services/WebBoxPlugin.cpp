/*
 * Forwards web-view operations to a device class by method name, on the UI thread. Each operation
 * first asks for the class and turns into a no-op or false when there is none. The box objects
 * hold no state of their own: they all drive the same device view, after converting game
 * coordinates to screen pixels.
 */
#include "services/WebBoxPlugin.h"

#include <mutex>
#include <optional>
#include <string>

#include "services/DeviceClasses.h"
#include "services/TovraPlugin.h"

namespace tfw::native {

namespace {

struct Classes {
    std::mutex lock;
    bool bound = false;
    std::optional<std::string> webBox;
};

Classes& State() {
    static Classes c;
    return c;
}

std::optional<std::string> Class() {
    Classes& c = State();
    std::lock_guard<std::mutex> hold(c.lock);
    // A failed lookup is remembered too, so a missing class is not searched for again until the
    // reset. The on-device check below stays outside the cache and is made on every call.
    if (!c.bound) {
        c.webBox = DeviceClasses::Find(WebBoxPlugin::kWebBoxClass);
        c.bound = true;
    }
    if (!TovraPlugin::OnDevice()) return std::nullopt;
    return c.webBox;
}

DeviceClasses::Value CallOnUi(const std::string& cls, const char* method, std::vector<DeviceClasses::Value> args = {}) {
    DeviceClasses::Value result;
    // Capturing by reference relies on OnUi returning only after the lambda has run.
    DeviceClasses::OnUi([&] { result = DeviceClasses::Call(cls, method, args); });
    return result;
}

}  // namespace

bool WebBoxPlugin::Create() {
    const std::optional<std::string> cls = Class();
    if (!cls) return false;
    CallOnUi(*cls, "create");
    return true;
}

void WebBoxPlugin::SetViewRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (const std::optional<std::string> cls = Class()) CallOnUi(*cls, "setViewRect", {x, y, width, height});
}

void WebBoxPlugin::LoadUrl(const String& url) {
    if (const std::optional<std::string> cls = Class()) CallOnUi(*cls, "loadUrl", {url});
}

void WebBoxPlugin::Dispose() {
    if (const std::optional<std::string> cls = Class()) CallOnUi(*cls, "dispose");
}

bool WebBoxPlugin::Visible() {
    const std::optional<std::string> cls = Class();
    return cls && DeviceClasses::AsBool(CallOnUi(*cls, "visible"));
}

void WebBoxPlugin::SetVisible(bool visible) {
    if (const std::optional<std::string> cls = Class()) CallOnUi(*cls, "setVisible", {visible});
}

void WebBoxPlugin::ResetForTest() {
    std::lock_guard<std::mutex> hold(State().lock);
    State().bound = false;
}

std::unique_ptr<WebBox> WebBox::Create() {
    if (!WebBoxPlugin::Create()) return nullptr;
    // The constructor is private, so make_unique could not call it. Destroying the box leaves the
    // device view in place; only Dispose removes it.
    return std::unique_ptr<WebBox>(new WebBox());
}

WebBox::Rect WebBox::ToScreen(int32_t viewX, int32_t viewY, float ratio, int32_t originX, int32_t originY, int32_t x,
                              int32_t y, int32_t width, int32_t height) {
    // With ratio 150, origin 10, x 20 and viewX 5, the left edge is 5 + 45 = 50. The 0.01 absorbs
    // rounding error before truncation: width 300 at a float ratio of 33.333332 gives 99.999996,
    // which would otherwise become 99 instead of 100.
    const double r = static_cast<double>(ratio);
    return {viewX + static_cast<int32_t>((x + originX) * r / 100 + 0.01),
            viewY + static_cast<int32_t>((y + originY) * r / 100 + 0.01), static_cast<int32_t>(width * r / 100 + 0.01),
            static_cast<int32_t>(height * r / 100 + 0.01)};
}

void WebBox::SetRect(int32_t viewX, int32_t viewY, float ratio, int32_t originX, int32_t originY, int32_t x, int32_t y,
                     int32_t width, int32_t height) {
    const Rect r = ToScreen(viewX, viewY, ratio, originX, originY, x, y, width, height);
    WebBoxPlugin::SetViewRect(r.x, r.y, r.width, r.height);
}

}  // namespace tfw::native
