#pragma once
// Switching the active language choice: a built-in language ("*Japanese", "*English"), a system
// pack from "language.dat" (one or two file names), a custom pack downloaded from a location and
// kept as "_custom_lang_pack.csv", or no pack. Runs on the UI thread.

#include <cstdint>
#include <functional>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class LanguageSwitch {
public:
    LanguageSwitch() = delete;

    /// The property id of the language packs' page views.
    static constexpr const char* kTrackerId = "UA-61904752-18";

    /// Makes `file` the active choice. `data`, when not null, is a downloaded pack used instead
    /// of reading one. `save` stores the choice (and a custom pack with its location), asking
    /// once per new location whether the pack may be shared, and sends the page views at once.
    /// False when the choice cannot be loaded; the previous choice then stays in force.
    static bool SetLanguagePack(const String& file, const ByteArray& data, bool save);
    /// The active choice; null before the first switch.
    static String GetLanguagePackFile();
    /// The stored location of the custom pack, null when none.
    static String GetCustomLanguagePackLocation();
    /// Whether `file` names system packs: one or two names of letters, digits, "_", "-", "("
    /// and ")" ending in ".csv", joined by ",".
    static bool IsSystemPackList(const String& file);

    /// Replaces the modal dialogs of the switch (0 notice, 3 yes or no; the answer 4 is yes),
    /// which are the system dialogs (`LanguageServices::ShowDialog`) otherwise. Empty function:
    /// back to those.
    using DialogFunction = std::function<int32_t(int32_t type, const String& title, const String& text)>;
    static void SetDialog(DialogFunction dialog);

    static void ResetForTest();
};

}  // namespace tfw
