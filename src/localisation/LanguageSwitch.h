#pragma once
// Stand-in for the switch of the language choice until packs are built: the built-in choices
// and "no pack" work in full (forced language, game tables, stored choice); a pack choice fails,
// so that the start-up falls back to no pack.

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class LanguageSwitch {
public:
    LanguageSwitch() = delete;

    /// Makes `file` the active choice ("*Japanese", "*English", null or empty for no pack, or a
    /// pack). `save` stores the choice in "_language_pack". False when loading the choice fails.
    static bool SetLanguagePack(const String& file, const ByteArray& data, bool save);
    /// The active choice; null before the first switch.
    static String GetLanguagePackFile();
    /// The stored location of the custom pack, null when none.
    static String GetCustomLanguagePackLocation();

    static void ResetForTest();
};

}  // namespace tfw
