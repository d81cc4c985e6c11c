#pragma once
// The game's configuration: the settings it declares over the framework's (copied at start by
// the application object) and the switches only the game reads.

#include <cstdint>

#include "core/ByteArray.h"
#include "services/Config.h"

namespace game {

class MyConfig {
public:
    MyConfig() = delete;

    /// The game's declared settings, in declaration order, for `Config::Create`.
    static const tfw::ConfigOverrides& Overrides();

    static constexpr int32_t PID = 88;

    // Switches only the game reads; all off in the shipped configuration. Tests may flip them.
    static inline bool DEBUG_SOUND_STOP = false;
    static inline bool DEBUG_LOCATIONTEST_SHORT = false;
    static inline bool DEBUG_CREAN_MUST_GET = false;
    static inline bool DEBUG_CREAN_GETBONUS_AURAMAX = false;
    static inline bool DEBUG_NEWGAME_BATTLECHARA = false;
    static inline bool DEBUG_TEST_ADD_DEVELDATA = false;
    static inline bool DEBUG_REVENGE_TRUE = false;
    static inline bool DEBUG_CAMERA_NOTLIMIT = false;
    static inline bool DEBUG_LINEUP_LIMITOFF = false;
    static inline bool DEBUG_GAMEROOM_SPBONUS = false;
    static inline bool DEBUG_DEBUGMODE_SHORTCUT = false;
    static constexpr const char16_t* QA_VERSION_TEXT = u"ver2016/7/7";

    static bool IsAndroidAppli();
    static bool IsiOSAppli();

    /// The record key (44 bytes) of the build's setting: scrambles saves and packaged archives.
    static tfw::ByteArray RecordKey();
};

}  // namespace game
