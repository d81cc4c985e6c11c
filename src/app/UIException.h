#pragma once
// A failure of the user interface.

#include <cstdint>

#include "core/Exception.h"

namespace tfw {

class UIException : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const noexcept override { return "tfw.ui.UIException"; }
    int32_t GetStatus() const { return -1; }
};

}  // namespace tfw
