#include "online/RefCountObject.h"

#include "online/Debug.h"

namespace online {

RefCountObject::~RefCountObject() {
    if (_refCount == 0) return;
    try {
        Debug::LogError("Deleting referenced object");
    } catch (...) {
        // The log file could not be written; the object goes all the same.
    }
}

void RefCountObject::ReleaseRef() {
    Debug::Assert(_refCount > 0, "mRefCount > 0");
    --_refCount;
}

}  // namespace online
