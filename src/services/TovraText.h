#pragma once
// The service code's own messages in the display language: the language tables first, then,
// outside Japanese, the service's table of (source, translation) rows (line breaks as "<br>").

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace tfw {

class TovraText {
public:
    TovraText() = delete;

    static String LT(const String& text);
    /// "<0>", "<1>", ... replaced by the tab-separated arguments.
    static String LT(const String& text, const String& args);
    /// "<0>" replaced by the number.
    static String LT(const String& text, int32_t value);

    /// The service's rows (source, translation); empty.
    static std::vector<std::vector<String>>& TranslateTable();
};

}  // namespace tfw
