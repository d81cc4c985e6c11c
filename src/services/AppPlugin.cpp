#include "services/AppPlugin.h"

#include <mutex>

#include "services/DeviceClasses.h"
#include "services/TovraPlugin.h"

namespace tfw::native {

namespace {

struct Classes {
    std::mutex lock;
    bool bound = false;
    std::optional<std::string> config, utility;
};

Classes& Bound() {
    static Classes c;
    std::lock_guard<std::mutex> hold(c.lock);
    if (!c.bound) {
        c.config = DeviceClasses::Find(AppPlugin::kConfigClass);
        c.utility = DeviceClasses::Find(AppPlugin::kUtilityClass);
        c.bound = true;
    }
    return c;
}

}  // namespace

void AppPlugin::Init(int32_t language, bool log) {
    // Called straight from the start-up hook; off the device there is nothing to start.
    const std::optional<std::string> config = Bound().config;
    if (!config || !TovraPlugin::OnDevice()) return;
    DeviceClasses::Call(*config, "init", {language, log});
}

void AppPlugin::Finish() {
    const std::optional<std::string> config = Bound().config;
    if (!config || !TovraPlugin::OnDevice()) return;
    DeviceClasses::OnUi([&] { DeviceClasses::Call(*config, "finish"); });
}

int32_t AppPlugin::ShowPurchaseLog(const String& title, int32_t num, const String& text, bool log) {
    const std::optional<std::string> utility = Bound().utility;
    if (!utility || !TovraPlugin::OnDevice()) return 0;
    int32_t answer = 0;
    DeviceClasses::OnUi([&] {
        answer = DeviceClasses::AsInt(DeviceClasses::Call(*utility, "showPurchaseLog", {title, num, text, log}));
    });
    return answer;
}

void AppPlugin::LaunchMailer(const String& subject, const String& text) {
    const std::optional<std::string> utility = Bound().utility;
    if (!utility || !TovraPlugin::OnDevice()) return;
    DeviceClasses::OnUi([&] { DeviceClasses::Call(*utility, "launchMailer", {subject, text}); });
}

void AppPlugin::ResetForTest() {
    Classes& c = Bound();
    std::lock_guard<std::mutex> hold(c.lock);
    c.bound = false;
}

}  // namespace tfw::native
