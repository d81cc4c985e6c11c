#pragma once
// The language configuration "config.inf" of "language.dat": which languages the language list
// offers, in which order, and whether the player's choice survives restarts; completed by
// defaults that follow the build language.

#include <cstdint>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class LanguageConfig {
public:
    /// Bits of a flag value, combined by OR.
    enum Flag : int32_t {
        Empty = 255,  ///< not given; replaced by a default before a record is handed out
        Switch = 1,   ///< the stored choice survives restarts
        Create = 2,
        Disable = 4,  ///< removed from the language list
    };

    /// One language's record.
    struct Settings {
        /// Stores the code lower-cased and trimmed.
        Settings(const String& code, int32_t priority, int32_t flag);
        /// True when the record's flag and `flag` share a bit.
        bool Check(int32_t flag) const { return (flag_ & flag) != 0; }

        String code_;
        int32_t priority_;  ///< higher first; -1 not given
        int32_t flag_;      ///< `Empty` not given
    };

    LanguageConfig() = default;

    /// Parses "config.inf" (null: nothing changes). Clears the records and the global flag
    /// first. Throws FormatException "Failed to load language setting.\r\n" + line number +
    /// ":" + line at the first bad line; what was read before it stays.
    void Load(const ByteArray& src);
    /// A new record for the code: the last record of the code, else of its language, else a
    /// blank one, completed by the global flag and the build language's defaults.
    Settings GetLanguageSettings(const String& code) const;

    /// Empty gives -1; otherwise a decimal integer with an optional sign.
    static bool TryReadInt(const String& value, int32_t& result);
    /// Empty gives `Empty`; otherwise "switch", "create" and "disable" joined by "|".
    static bool TryReadFlag(const String& value, int32_t& result);

    int32_t version_ = 0;
    int32_t flag_ = Empty;  ///< the global flag
    std::vector<Settings> settings_;
    bool switchable_ = false;
    bool creatable_ = false;
    bool enable_ = false;  ///< "language.dat" was read
};

}  // namespace tfw
