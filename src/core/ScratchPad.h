#pragma once
// The mobile-profile scratch pad. The game still calls it around its save-data sender; nothing
// here keeps data.

#include <cstdint>

#include "core/ByteArray.h"

namespace tfw {

class ScratchPad {
public:
    ScratchPad() = delete;
    /// Always null.
    static ByteArray ReadByteArray(int32_t, int32_t, int32_t) { return nullptr; }
    /// Does nothing.
    static void WriteByteArray(int32_t, int32_t, const ByteArray&) {}
    /// Always 0.
    static int32_t GetSPSize(int32_t) { return 0; }
};

}  // namespace tfw
