/*
 * Both functions delegate to JMath and narrow only the final result, so 90 degrees goes in as
 * about 1.5708.
 */
#include "draw/FastMath.h"

#include "core/JMath.h"

namespace tfw::m3d4::util3d {

float FastMath::Sin(float degrees) {
    return static_cast<float>(JMath::Sin(JMath::ToRadians(static_cast<double>(degrees))));
}

float FastMath::Cos(float degrees) {
    return static_cast<float>(JMath::Cos(JMath::ToRadians(static_cast<double>(degrees))));
}

}  // namespace tfw::m3d4::util3d
