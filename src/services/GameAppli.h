#pragma once
// One app of the maker's app list: its product id, language, name and its store entries on
// both platforms.

#include <cstdint>

#include "core/String.h"

namespace tfw {

struct GameAppli {
    /// Product id, compared with `Config::PID`.
    int32_t Pid = 0;
    /// Lower-case language code ("ja", "en"); empty for any language.
    String Language;
    String Name;
    /// The Android package, its price and release date (-1: not on Android).
    String AndPkg;
    int32_t AndPrice = 0;
    int32_t AndDate = -1;
    /// The iOS bundle name and store id, its price and release date (-1: not on iOS).
    String IOSPkg;
    String IOSId;
    int32_t IOSPrice = 0;
    int32_t IOSDate = -1;

    bool IsReleaseAndroid() const { return AndDate != -1; }
    bool IsReleaseIOS() const { return IOSDate != -1; }
};

}  // namespace tfw
