#pragma once
// Array counts inside a row's save record: a 16-bit count, then the entries.

#include <cstdint>
#include <string>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/StreamUtil.h"
#include "gamedata/TableException.h"

namespace game {

/// A stored array count: refused when negative, and when the stream cannot hold `each` bytes
/// per entry (the read then fails before anything is allocated).
inline int32_t ReadCount(tfw::InputStream& in, int32_t each, const char* table) {
    const int32_t n = tfw::StreamUtil::ReadShort(in);
    if (n < 0)
        throw TableException(
            tfw::String(table), -1, -1,
            tfw::String::FromUtf8("negative array count " + std::to_string(n) + " in the save"));
    tfw::StreamUtil::EnsureAvailable(in, int64_t{n} * each);
    return n;
}

/// Writes an array count as the save's 16-bit field; an array too long for it is refused.
inline void WriteCount(tfw::OutputStream& out, size_t n, const char* table) {
    if (n > 32767)
        throw TableException(tfw::String(table), -1, -1, u"an array too long for the save's 16-bit count");
    tfw::StreamUtil::WriteShort(out, static_cast<int16_t>(n));
}

}  // namespace game
