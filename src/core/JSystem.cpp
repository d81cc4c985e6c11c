/*
 * Passes time, collection and property requests on to the clock, the runtime singleton and the
 * device information, and holds the two throwing helpers behind the range checks of the Arraycopy
 * template.
 */
#include "core/JSystem.h"

#include "core/Clock.h"
#include "core/JRuntime.h"
#include "host/DeviceInfo.h"

namespace tfw {

void JSystem::ThrowNegative() {
    throw ArgumentOutOfRangeException("negative position or count");
}

void JSystem::ThrowBeyondEnd() {
    throw ArgumentException("run beyond the end of the array");
}

int64_t JSystem::CurrentTimeMillis() {
    return Clock::NowMillis();
}

void JSystem::Gc() {
    JRuntime::GetRuntime().Gc();
}

String JSystem::GetProperty(const String& key) {
    if (key == "microedition.platform" || key == "Platform")
        return String::FromUtf8(host::Device().ModelName());
    return String();
}

}  // namespace tfw
