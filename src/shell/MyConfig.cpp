/*
 * Supplies the settings table the game lays over the framework's, two platform tests and the
 * record key as bytes. The platform tests read the live tfw::Config values, not the table, so they
 * give the game's answer only once the overrides have been applied.
 */
#include "shell/MyConfig.h"

#include <string_view>

#include "core/Exception.h"

#ifndef ARCADE_RECORD_KEY
#error "the build sets ARCADE_RECORD_KEY (cmake/RecordKey.cmake)"
#endif

namespace game {

const tfw::ConfigOverrides& MyConfig::Overrides() {
    using tfw::String;
    // Built on the first call and kept for the whole run, so callers may hold the reference or a
    // pointer to it.
    static const tfw::ConfigOverrides overrides{
        {"APPLI_TYPE", int32_t{2}},
        {"PID", int32_t{PID}},
        {"APPLI_NAME", String("marvolen_ja")},
        {"LANGUAGE", int32_t{1}},
        {"DEBUG", false},
        {"QA_BUILD", false},
        {"PRINT", false},
        {"TRACE_URL", true},
        {"COUNT_ENABLE", false},
        {"USE_UNUSE_CHECK", false},
        {"DEBUG_CMD", false},
        {"SHOW_FPS", false},
        {"SHOW_MEM", false},
        {"MUTE_SE", false},
        {"ENGINE_EDITOR", false},
        {"DEBUG_UID", true},
        {"FULLSCREEN", false},
        {"LOWDEPTH_TEST", false},
        {"LOCALIZE_FONT_SCALE", false},
        {"ICLOUD", true},
        {"ADMOB_ENABLE", false},
        {"AD_UNIT_ID", String(tfw::Config::kAdUnitId)},
        {"AD_SIZE", int32_t{0}},
        {"SHOW_DEBUG", false},
    };
    return overrides;
}

// The engine editor counts as Android whatever the application type is.
bool MyConfig::IsAndroidAppli() {
    return tfw::Config::APPLI_TYPE == 2 || tfw::Config::ENGINE_EDITOR;
}

bool MyConfig::IsiOSAppli() {
    return tfw::Config::APPLI_TYPE == 3;
}

// Decodes the build's hex text, two digits a byte with the high one first: "1f" gives 1 * 16 + 15
// = 31. A wrong length stops the build, but a character that is not hex throws only when this
// runs.
tfw::ByteArray MyConfig::RecordKey() {
    constexpr std::string_view hex = ARCADE_RECORD_KEY;
    static_assert(hex.size() == 88, "the record key is 44 bytes");
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw tfw::FormatException("the record key is not hex");
    };
    tfw::ByteArray key = tfw::ByteArray::New(44);
    for (int32_t i = 0; i < 44; ++i)
        key[i] = static_cast<uint8_t>(digit(hex[static_cast<size_t>(2 * i)]) * 16 +
                                      digit(hex[static_cast<size_t>(2 * i + 1)]));
    return key;
}

}  // namespace game
