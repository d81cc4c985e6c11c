#pragma once
// A failed connection with a status; nothing here raises it, but the support screen adds the
// status of one it catches to its error text.

#include <cstdint>

#include "core/Exception.h"

namespace tfw {

class ConnectionException : public IOException {
public:
    using IOException::IOException;
    const char* TypeName() const noexcept override { return "tovra.io.ConnectionException"; }
    /// Always -1.
    int32_t GetStatus() const { return -1; }
};

}  // namespace tfw
