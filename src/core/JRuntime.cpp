/*
 * Hands out one shared object that asks the device bridge for its memory figures on every call.
 */
#include "core/JRuntime.h"

#include "core/JavaPlugin.h"

namespace tfw {

JRuntime& JRuntime::GetRuntime() {
    static JRuntime instance;
    return instance;
}

int64_t JRuntime::FreeMemory() const {
    return JavaPlugin::FreeMemory();
}

int64_t JRuntime::TotalMemory() const {
    return JavaPlugin::TotalMemory();
}

}  // namespace tfw
