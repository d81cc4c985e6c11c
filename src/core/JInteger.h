#pragma once
// A boxed signed 32-bit integer, and the integer text conversions.

#include <cstdint>

#include "core/Object.h"

namespace tfw {

class JInteger : public Object {
  public:
    explicit JInteger(int32_t value) : value_(value) {}

    int32_t IntValue() const { return value_; }

    /// Decimal, with a minus sign for negatives and no leading zeros.
    String ToString() const override;
    /// Lower-case hexadecimal of the 32-bit two's complement pattern, no prefix or leading zeros.
    static String ToHexString(int32_t value);

    /// White space, an optional sign, decimal digits, white space. Null: ArgumentNullException;
    /// bad text: FormatException; outside the 32-bit range: OverflowException.
    static int32_t ParseInt(const String& text);
    /// Radix 16: one to eight significant hexadecimal digits of either case, nothing else, read as a
    /// 32-bit pattern. Any other radix reads decimal, exactly as `ParseInt(text)`.
    static int32_t ParseInt(const String& text, int32_t radix);

    /// True for another JInteger of the same value.
    bool Equals(const Object* other) const override;
    int32_t GetHashCode() const override { return value_; }

  private:
    int32_t value_;
};

}  // namespace tfw
