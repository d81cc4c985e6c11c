#pragma once
// The framework's build configuration: static settings with the framework's defaults, the game's
// overrides copied over them at start, the service URLs built from them, and a few run-time values.
//
// The game's configuration has no reflection to offer, so it hands `Create` its declared settings
// as an ordered list of (name, value) pairs; Config finds its own setting of each name through a
// table of typed slots.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/String.h"

namespace tfw {

/// The value of one setting.
using ConfigValue = std::variant<bool, int32_t, String>;
/// A game configuration's declared settings, in declaration order.
using ConfigOverrides = std::vector<std::pair<std::string, ConfigValue>>;

// Every setting: type, name, framework default. The derived defaults are computed once from the
// framework's own DEBUG and QA_BUILD and are not recomputed after the game's values are copied.
#define TFW_CONFIG_SETTINGS(X)                                                                   \
    /* platform and identity */                                                                  \
    X(int32_t, APPLI_TYPE, 2) /* 0 docomo handset, 1 SoftBank handset, 2 Android, 3 iOS */       \
    X(int32_t, BUILD_TYPE, 0) /* store variant: 1 adds "amazon/" to the Android site page */     \
    X(int32_t, PID, 25)       /* product id */                                                   \
    X(String, PID_NAME, "xAii")                                                                  \
    X(String, APPLI_NAME, "xj_android_ja")                                                       \
    X(String, CGI_COMMON_QUERY, nullptr) /* inserted after "?" in the URLs; unset */             \
    X(String, OUTPUT_CSV_NAME, "output")                                                         \
    X(int32_t, LANGUAGE, -1) /* -1 by the device, 0 Japanese, 1 English */                       \
    /* debug and development switches */                                                         \
    X(bool, DEBUG, Config::kFrameworkDebug)                                                      \
    X(bool, QA_BUILD, Config::kFrameworkQaBuild)                                                 \
    X(bool, PRINT, Config::kFrameworkDebug)                                                      \
    X(bool, TRACE_URL, true)                                                                     \
    X(bool, COUNT_ENABLE, Config::kFrameworkDebug)                                               \
    X(bool, USE_UNUSE_CHECK, Config::kDebugNotQa)                                                \
    X(bool, DEBUG_CMD, Config::kFrameworkDebug)                                                  \
    X(bool, SHOW_FPS, Config::kDebugNotQa)                                                       \
    X(bool, SHOW_MEM, false)                                                                     \
    X(bool, MUTE_SE, Config::kDebugNotQa)                                                        \
    X(bool, FPS_UNLIMITED, false)                                                                \
    X(bool, DEBUG_SLOW, Config::kDebugNotQa)                                                     \
    X(bool, DEBUG_FAST, Config::kFrameworkDebug)                                                 \
    X(bool, ENGINE_EDITOR, true)                                                                 \
    X(bool, DEBUG_UID, true)                                                                     \
    X(String, UID, "") /* a fixed debug user id; none unless a build sets one */                 \
    /* display, device and storage */                                                            \
    X(bool, FULLSCREEN, false)                                                                   \
    X(bool, LANDSCAPE_GAME, false)                                                               \
    X(bool, LOWDEPTH_TEST, false)                                                                \
    X(bool, LOCALIZE_FONT_SCALE, false)                                                          \
    X(bool, ICLOUD, false)                                                                       \
    X(bool, USE_HEAP_STORAGE, true)                                                              \
    X(bool, POST_MARK, true)                                                                     \
    /* advertising */                                                                            \
    X(bool, ADMOB_ENABLE, false)                                                                 \
    X(String, AD_UNIT_ID, Config::kAdUnitId)                                                     \
    X(int32_t, AD_SIZE, 0)                                                                       \
    /* declared but read by nothing */                                                           \
    X(bool, USE_MEMORY, true)                                                                    \
    X(bool, USE_MEXA_UNIT1, true)                                                                \
    X(bool, NUMPADCONTROL, !Config::kFrameworkDebug)                                             \
    X(bool, FAST_BRIGHTNESS, true)                                                               \
    X(bool, DEBUG_SEND_SC, false)                                                                \
    X(bool, DEBUG_CMD_DEV, Config::kFrameworkDebug)                                              \
    X(bool, SHOW_DEBUG, Config::kDebugNotQa)                                                     \
    X(bool, SHOW_GUIDEPOINT, Config::kDebugNotQa)                                                \
    X(bool, DEBUG_MONEYUP, Config::kDebugNotQa)                                                  \
    /* service hosts (plain HTTP, no trailing "/") and the fixed parts of their paths */         \
    X(String, PORTAL_HOST, "http://portal.example.invalid")                                      \
    X(String, MAKER_DOWNLOAD_HOST, "http://download.example.invalid")                            \
    X(String, HANDSET_PORTAL_HOST, "http://handset.example.invalid")                             \
    X(String, HANDSET_PORTAL_DEV_HOST, "http://dev.handset.example.invalid")                     \
    X(String, PARTNER_DOWNLOAD_HOST, "http://partner.example.invalid")                           \
    X(String, PARTNER_ACCOUNT, "arcade")                                                         \
    X(String, PORTAL_SITE_CODE, "A0x1")                                                          \
    /* the two development source prefixes; the first is the second and more, so tested first */ \
    X(String, DEV_SOURCE_PREFIX_1, "http://dev.example.invalid/appli/test/")                     \
    X(String, DEV_SOURCE_PREFIX_2, "http://dev.example.invalid/appli/")                          \
    /* the maker's web services: base URLs ending in "/" (http:// or https://), and the query */ \
    /* key, three bytes as six hex digits; all empty, so no service request leaves the machine */ \
    X(String, TOVRA_HOST, "")              /* the game-service host */                          \
    X(String, TOVRA_COMMON_HOST, "")       /* the common service host of a release build */     \
    X(String, TOVRA_COMMON_DEV_HOST, "")   /* the common service host of a debug build */       \
    X(String, TOVRA_PAYMENT_HOST, "")      /* the production payment host */                    \
    X(String, TOVRA_PAYMENT_TEST_HOST, "") /* the test payment host */                          \
    X(String, TOVRA_QUERY_KEY, "")                                                               \
    /* web analytics' collection host ("https://host", no path); empty: hits wait queued */     \
    X(String, ANALYTICS_HOST, "")                                                                \
    /* the offerwall's SDK key; empty: the offerwall is not set up */                            \
    X(String, TAPJOY_SDK_KEY, "")                                                                \
    /* service URLs, built by Init */                                                            \
    X(String, URL_RANKING, nullptr)                                                              \
    X(String, URL_REGIST_SCORE, nullptr)                                                         \
    X(String, URL_GET_SCORE, nullptr)                                                            \
    X(String, URL_DATA, nullptr)                                                                 \
    X(String, URL_SITE, nullptr)                                                                 \
    X(String, URL_VERSIONUP, nullptr)                                                            \
    X(String, URL_SP, nullptr)                                                                   \
    X(String, URL_PACKAGE, nullptr)                                                              \
    X(String, URL_PHP, nullptr)

class Config {
public:
    static constexpr bool kFrameworkDebug = true;
    static constexpr bool kFrameworkQaBuild = false;
    static constexpr bool kDebugNotQa = kFrameworkDebug && !kFrameworkQaBuild;
    /// The advertising network's publisher prefix and the unit.
    static constexpr const char* kAdUnitId = "ca-app-pub-8027715390426617/5168204759";

#define TFW_CONFIG_DECLARE(type, name, value) static type name;
    TFW_CONFIG_SETTINGS(TFW_CONFIG_DECLARE)
#undef TFW_CONFIG_DECLARE

    /// The frame-rate keys of a debug build ("*" slows, "4" speeds up): only while the game's
    /// own DEBUG is on, so a release build never changes its frame rate by a key.
    static bool DebugSlow() { return DEBUG && DEBUG_SLOW; }
    static bool DebugFast() { return DEBUG && DEBUG_FAST; }

    /// Whether the program runs inside the engine's editor: never on this host.
    static constexpr bool IN_EDITOR = false;

    // Run-time values.
    static String platform_;  ///< cached by GetPlatform
    static int32_t drawImageCount_;
    static int32_t drawStringCount_;
    static int32_t drawShapeCount_;
    static int32_t drawImageArea_;
    static int32_t drawSourceImageArea_;
    static int32_t createImageArea_;
    static int32_t checkCount_;  ///< paint counter, wraps modulo 2,147,483,647
    static std::vector<bool> checkVRAM_result;

    /// Copies the game's declared settings over the framework's, in order: "APPLI_TYPE" is
    /// skipped, names Config lacks are ignored, a value of another type throws ArgumentException.
    /// Then, with ENGINE_EDITOR on, the "BUILD_EMULATION" preference picks LANGUAGE. Null: no game
    /// configuration, nothing happens.
    static void Create(const ConfigOverrides* game);
    /// Builds the service URLs from the settings and the application's source URL (may be null).
    static void Init(const String& sourceUrl);
    /// The platform text (the device model), asked once it is known and kept.
    static const String& GetPlatform();
    /// The file name with its extensions mapped for the platform (".gif" to ".png", ".mld" to
    /// ".ogg", or ".spf" on platform 1; unchanged on platform 0).
    static String ConvertExtension(const String& name);

    /// An Android application: APPLI_TYPE 2, or the engine's editor (ENGINE_EDITOR).
    static bool IsAndroidAppli() { return APPLI_TYPE == 2 || ENGINE_EDITOR; }
    /// An iOS application: APPLI_TYPE 3.
    static bool IsiOSAppli() { return APPLI_TYPE == 3; }

    /// Adds one paint to `checkCount_`, wrapping to 0 at 2,147,483,647.
    static void AdvanceCheckCount();

    /// The setting of that name, if Config has one.
    static std::optional<ConfigValue> Get(std::string_view name);
    /// Every setting back to the framework default and the run-time values cleared (tests, new runs).
    static void ResetDefaults();

    /// Text preference reader (key, default) for `Create`; the host's preference store registers
    /// itself here. Until then every key reads as its default. Empty function: back to that.
    static void SetPreferenceReader(std::function<String(const String&, const String&)> reader);
    /// A text preference through the registered reader; `defaultValue` when none is registered.
    static String ReadPreference(const String& key, const String& defaultValue);
    /// Whether the display language is Japanese, for `Init`; the localisation registers itself
    /// here. Until then: not Japanese. Empty function: back to that.
    static void SetJapaneseQuery(std::function<bool()> query);
};

}  // namespace tfw
