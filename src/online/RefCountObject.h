#pragma once
// A base whose reference count is guarded: a release at 0 raises AssertExpeption ("mRefCount > 0")
// and changes nothing; destroying an object still referenced logs the error "Deleting referenced
// object" (a destructor must not throw).

#include <cstdint>

namespace online {

class RefCountObject {
public:
    RefCountObject() = default;
    virtual ~RefCountObject();
    RefCountObject(const RefCountObject&) = delete;
    RefCountObject& operator=(const RefCountObject&) = delete;

    void AddRef() { ++_refCount; }
    void ReleaseRef();
    int32_t RefCount() const { return _refCount; }

private:
    int32_t _refCount = 0;
};

}  // namespace online
