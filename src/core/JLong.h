#pragma once
// Signed 64-bit integer parsing.

#include <cstdint>

#include "core/Object.h"
#include "core/String.h"

namespace tfw {

/// A boxed signed 64-bit integer. Nothing sets its value (it stays 0): the class serves through its
/// parser, and as an object it has the identity operations of Object.
class JLong : public Object {
  public:
    JLong() = default;

    /// White space, an optional sign, decimal digits, white space. Null: ArgumentNullException;
    /// bad text: FormatException; outside the 64-bit range: OverflowException.
    static int64_t ParseLong(const String& text);

  private:
    [[maybe_unused]] int64_t value_{};
};

}  // namespace tfw
