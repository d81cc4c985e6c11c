#pragma once
// Numbers to and from byte arrays, big-endian (flag true) or in the device's own order
// (flag false; little-endian on the devices we run on). The purchase records use it.

#include <cstdint>

#include "core/ByteArray.h"

namespace tfw {

class EncodeUtil {
public:
    static ByteArray ShortToByteAry(int16_t value, bool bigEndian);
    static ByteArray IntToByteAry(int32_t value, bool bigEndian);
    static ByteArray LongToByteAry(int64_t value, bool bigEndian);
    static ByteArray FloatToByteAry(float value, bool bigEndian);

    /// Read from the first bytes of the array, which is left as it is. Null throws
    /// ArgumentNullException, an array shorter than the width ArgumentException.
    static int16_t ByteAryToShort(const ByteArray& bytes, bool bigEndian);
    static int32_t ByteAryToInt(const ByteArray& bytes, bool bigEndian);
    static int64_t ByteAryToLong(const ByteArray& bytes, bool bigEndian);
    static float ByteAryToFloat(const ByteArray& bytes, bool bigEndian);

    /// The byte-order step: on a little-endian device, the first `width` bytes reversed (an
    /// array shorter than the width throws ArgumentException); on a big-endian one, the array.
    static ByteArray ConvertEndian(ByteArray bytes, int32_t width);
};

}  // namespace tfw
