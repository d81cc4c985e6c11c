#pragma once
// The base of the runtime's objects: equality, hash code and text, by identity unless overridden.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class Object {
  public:
    virtual ~Object() = default;

    /// True when `other` is this very object; null is equal to nothing.
    virtual bool Equals(const Object* other) const { return other == this; }
    /// A hash of the object's identity, stable for its lifetime.
    virtual int32_t GetHashCode() const;
    /// The object's type name in dotted form ("tfw.JThread").
    virtual String ToString() const;
};

}  // namespace tfw
