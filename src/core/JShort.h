#pragma once
// A boxed signed 16-bit integer.

#include <cstdint>

#include "core/Object.h"

namespace tfw {

class JShort : public Object {
  public:
    explicit JShort(int16_t value) : value_(value) {}

    int16_t ShortValue() const { return value_; }

    /// Decimal, with a minus sign for negatives and no leading zeros.
    String ToString() const override;
    /// True for another JShort of the same value.
    bool Equals(const Object* other) const override;
    int32_t GetHashCode() const override { return value_; }

  private:
    int16_t value_;
};

}  // namespace tfw
