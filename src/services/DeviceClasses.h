#pragma once
// The device's own plug-in classes, reached by their wire names ("plugin.Config"): calls of their
// static methods with plain arguments and a plain result, and the release of object handles they
// hand out. This platform ships no such classes: with no bridge installed every class is
// missing, and the plug-ins over them take their off-device paths. A bridge that knows classes
// (a device port, or a test's recording one) is installed at start-up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/String.h"

namespace tfw {

class DeviceClasses {
public:
    DeviceClasses() = delete;

    /// An argument or result: nothing, a boolean, an int, a 64-bit int (object handles too) or text.
    using Value = std::variant<std::monostate, bool, int32_t, int64_t, String>;

    class Bridge {
    public:
        virtual ~Bridge() = default;
        /// The device has a class of this name.
        virtual bool HasClass(const std::string& name) = 0;
        /// Calls a static method; a failure on the device throws.
        virtual Value CallStatic(const std::string& cls, const std::string& method, const std::vector<Value>& args) = 0;
        /// Lets an object handle go.
        virtual void Release(int64_t handle) = 0;
        /// A handle to the class, let go with Release; 0 when the device has no such class. A
        /// bridge without class objects hands out 1 for every class it has.
        virtual int64_t BindClass(const std::string& name) { return HasClass(name) ? 1 : 0; }
    };

    /// Installs the bridge (not owned); null: no device classes.
    static void SetBridge(Bridge* bridge);
    static Bridge* GetBridge();

    /// The class's name when the device has it (a bound handle), else none.
    static std::optional<std::string> Find(const std::string& name);
    /// Calls through the bridge; none installed: nothing, the result is empty.
    static Value Call(const std::string& cls, const std::string& method, const std::vector<Value>& args = {});
    static void Release(int64_t handle);
    /// A handle to a device class for calls through it, to be let go with Release.
    /// KeyNotFoundException when the device has no such class (or no bridge is installed).
    static int64_t BindClass(const std::string& name);

    /// Runs `call` on the UI thread and waits (at once when there, or when no UI thread serves).
    static void OnUi(const std::function<void()>& call);

    static int32_t AsInt(const Value& v);
    static int64_t AsLong(const Value& v);
    static bool AsBool(const Value& v);
};

}  // namespace tfw
