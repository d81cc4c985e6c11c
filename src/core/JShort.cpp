/*
 * Formats the value in decimal and compares by dynamic_cast, so a null or another type is unequal.
 */
#include "core/JShort.h"

#include <string>

namespace tfw {

String JShort::ToString() const {
    return String(std::to_string(value_).c_str());
}

bool JShort::Equals(const Object* other) const {
    auto* number = dynamic_cast<const JShort*>(other);
    return number && number->value_ == value_;
}

}  // namespace tfw
