#pragma once
// What a touch panel reads and writes on the object that owns its values.

#include <cstdint>

namespace tfw {

class TouchValueAccessor {
public:
    virtual ~TouchValueAccessor() = default;
    virtual int32_t GetTouchValue(int32_t type, int32_t index) = 0;
    virtual void SetTouchValue(int32_t type, int32_t value) = 0;
};

}  // namespace tfw
