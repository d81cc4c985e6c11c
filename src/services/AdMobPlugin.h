#pragma once
// The banner advertising views of the device plug-in ("tovra.android.plugin.ad.*"). The classes
// are bound at start-up only on the device and only while Config::ADMOB_ENABLE is on (off in
// the shipped game); without them no view is ever made and CreateAdMobView answers 0.

#include <cstdint>
#include <optional>
#include <string>

#include "core/String.h"

namespace tfw {

class AdMobPlugin {
public:
    AdMobPlugin() = delete;

    static constexpr const char* kAdMobViewClass = "tovra.android.plugin.ad.AdMobView";
    static constexpr const char* kInterstitialClass = "tovra.android.plugin.ad.Interstitial";

    /// Remembers the application; on the device binds the ad classes when advertising is on.
    static void Init();
    /// Makes a banner view of the size code for the unit id on the UI thread; its handle, or 0
    /// when advertising is not available.
    static int64_t CreateAdMobView(int32_t adSize, const String& adUnitId);
    /// Asks the device to remove its banner (even for a null handle) and lets a handle go.
    static void RemoveAdMobView(int64_t handle);

    /// The unit id for the display language: in a text holding "@", the id after "@ja" (Japanese)
    /// or "@en" (otherwise) and white space, up to white space or "@"; "" when there is none.
    /// A text without "@" is the id itself.
    static String UnitIdFor(const String& ids, bool japanese);

    /// The size code of the last banner request.
    static int32_t AdSize();
    static bool HasAdMobViewClass();
    static bool HasInterstitialClass();
    static void ResetForTest();
};

}  // namespace tfw
