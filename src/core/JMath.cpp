/*
 * Thin wrappers over the standard maths functions, with integer absolute values that are defined
 * for every input.
 */
#include "core/JMath.h"

#include <cmath>

namespace tfw {

float JMath::Abs(float value) {
    return std::fabs(value);
}

int32_t JMath::Abs(int32_t value) {
    // Negated as unsigned, because negating INT32_MIN as a signed value would be undefined
    // behaviour.
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int64_t JMath::Abs(int64_t value) {
    return value < 0 ? static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(value)) : value;
}

double JMath::Cos(double radians) {
    return std::cos(radians);
}

double JMath::Sin(double radians) {
    return std::sin(radians);
}

double JMath::Sqrt(double value) {
    return std::sqrt(value);
}

double JMath::ToRadians(double degrees) {
    return degrees * 3.141592653589793 / 180.0;
}

}  // namespace tfw
