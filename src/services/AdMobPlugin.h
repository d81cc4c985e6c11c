#pragma once
// The banner advertising plug-in. No advertising network runs on this platform: no view is ever
// made, and the canvas asks for one only when the configuration enables banners.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class AdMobPlugin {
public:
    AdMobPlugin() = delete;
    /// Makes a banner view of the size code for the unit id; its handle, or 0 when none was made.
    static int64_t CreateAdMobView(int32_t /*size*/, const String& /*unitId*/) { return 0; }
};

}  // namespace tfw
