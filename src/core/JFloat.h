#pragma once
// 32-bit float parsing, in the invariant form (a full stop as the decimal point).

#include "core/Object.h"
#include "core/String.h"

namespace tfw {

/// A boxed 32-bit float. Nothing sets its value (it stays 0): the class serves through its
/// parser, and as an object it has the identity operations of Object.
class JFloat : public Object {
  public:
    JFloat() = default;

    /// White space, an optional sign, digits with an optional decimal point, an optional exponent,
    /// white space. Null: ArgumentNullException; bad text: FormatException; beyond the float
    /// range: OverflowException (too small a value reads as zero).
    static float ParseFloat(const String& text);

  private:
    [[maybe_unused]] float value_{};
};

}  // namespace tfw
