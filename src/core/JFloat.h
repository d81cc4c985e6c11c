#pragma once
// 32-bit float parsing, in the invariant form (a full stop as the decimal point).

#include "core/String.h"

namespace tfw {

class JFloat {
  public:
    JFloat() = delete;

    /// White space, an optional sign, digits with an optional decimal point, an optional exponent,
    /// white space. Null: ArgumentNullException; bad text: FormatException; beyond the float
    /// range: OverflowException (too small a value reads as zero).
    static float ParseFloat(const String& text);
};

}  // namespace tfw
