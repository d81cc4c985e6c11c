#pragma once
// What a surface reads and writes, through a region's value, on the form that owns the state
// the value stands for.

#include <cstdint>

namespace tfw::surface {

class TouchValueAccessor {
public:
    virtual ~TouchValueAccessor() = default;
    virtual int32_t GetTouchValue(int32_t type, int32_t index) = 0;
    virtual void SetTouchValue(int32_t type, int32_t value) = 0;
};

}  // namespace tfw::surface
