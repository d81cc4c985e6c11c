/*
 * Builds a zone by asking the device bridge for an identifier's raw offset once, at construction.
 */
#include "core/JTimeZone.h"

#include "core/JavaPlugin.h"

namespace tfw {

JTimeZone JTimeZone::GetDefault() {
    return JTimeZone(JavaPlugin::GetDefaultTimeZone());
}

JTimeZone::JTimeZone(const String& id) : id_(id) {
    timezone_.id = id;
    timezone_.baseUtcOffset = JavaPlugin::GetUtcOffset(id);
}

}  // namespace tfw
