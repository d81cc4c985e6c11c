/*
 * Exact float equality of the edges: a rectangle with a NaN edge is unequal even to itself.
 */
#include "draw/RectangleF.h"

namespace tfw::graphics {

bool RectangleF::Equals(const Object* other) const {
    const auto* rc = dynamic_cast<const RectangleF*>(other);
    return rc != nullptr && left == rc->left && top == rc->top && right == rc->right && bottom == rc->bottom;
}

}  // namespace tfw::graphics
