#include "services/DeviceClasses.h"

#include <atomic>
#include <exception>

#include "core/Exception.h"
#include "services/ServiceApp.h"

namespace tfw {

namespace {
std::atomic<DeviceClasses::Bridge*> g_bridge{nullptr};
}

void DeviceClasses::SetBridge(Bridge* bridge) {
    g_bridge = bridge;
}

DeviceClasses::Bridge* DeviceClasses::GetBridge() {
    return g_bridge.load();
}

std::optional<std::string> DeviceClasses::Find(const std::string& name) {
    Bridge* b = GetBridge();
    if (b == nullptr || !b->HasClass(name)) return std::nullopt;
    return name;
}

DeviceClasses::Value DeviceClasses::Call(const std::string& cls, const std::string& method,
                                         const std::vector<Value>& args) {
    Bridge* b = GetBridge();
    if (b == nullptr) return {};
    return b->CallStatic(cls, method, args);
}

int64_t DeviceClasses::BindClass(const std::string& name) {
    Bridge* b = GetBridge();
    const int64_t handle = b != nullptr ? b->BindClass(name) : 0;
    if (handle == 0) throw KeyNotFoundException(String::FromUtf8("the device has no class " + name));
    return handle;
}

void DeviceClasses::Release(int64_t handle) {
    if (Bridge* b = GetBridge()) b->Release(handle);
}

void DeviceClasses::OnUi(const std::function<void()>& call) {
    ServiceApp* app = ServiceApp::Current();
    if (app == nullptr || !app->HasUiThread() || app->CheckUiThread()) {
        call();
        return;
    }
    // The failure travels back to the waiting caller.
    std::exception_ptr failure;
    app->RunOnUiThread(ServiceApp::ThreadStart([&] {
                           try {
                               call();
                           } catch (...) {
                               failure = std::current_exception();
                           }
                       }),
                       true);
    if (failure) std::rethrow_exception(failure);
}

int32_t DeviceClasses::AsInt(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    if (const int64_t* l = std::get_if<int64_t>(&v)) return static_cast<int32_t>(*l);
    return 0;
}

int64_t DeviceClasses::AsLong(const Value& v) {
    if (const int64_t* l = std::get_if<int64_t>(&v)) return *l;
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    return 0;
}

bool DeviceClasses::AsBool(const Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return false;
}

}  // namespace tfw
