#pragma once
// The runtime's memory figures, from the device bridge.

#include <cstdint>

namespace tfw {

class JRuntime {
  public:
    /// The singleton, created on the first call.
    static JRuntime& GetRuntime();

    /// Free and total memory of the device runtime, in bytes.
    int64_t FreeMemory() const;
    int64_t TotalMemory() const;
    /// A collection request: nothing to collect here, so it does nothing.
    void Gc() const {}

  private:
    JRuntime() = default;
};

}  // namespace tfw
