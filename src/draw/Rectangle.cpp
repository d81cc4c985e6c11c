/*
 * Equality by edges: null or a foreign object fails the cast, hence unequal.
 */
#include "draw/Rectangle.h"

namespace tfw::graphics {

bool Rectangle::Equals(const Object* other) const {
    const auto* rc = dynamic_cast<const Rectangle*>(other);
    return rc != nullptr && SameEdges(*rc);
}

}  // namespace tfw::graphics
