#pragma once
// Signed 64-bit integer parsing.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class JLong {
  public:
    JLong() = delete;

    /// White space, an optional sign, decimal digits, white space. Null: ArgumentNullException;
    /// bad text: FormatException; outside the 64-bit range: OverflowException.
    static int64_t ParseLong(const String& text);
};

}  // namespace tfw
