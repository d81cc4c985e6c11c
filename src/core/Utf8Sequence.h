#pragma once
// Decoding of one UTF-8 sequence, for the strict decoders (which give up at the first fault) and
// the replacing one (which writes U+FFFD for each maximal subpart of a fault); and its encoding.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tfw {

struct Utf8Sequence {
    char32_t codePoint;  // meaningful only when ok
    size_t length;       // bytes taken; when not ok, those of the maximal subpart (at least 1)
    bool ok;
};

/// Decodes the sequence at `p`, of which `avail` (at least 1) bytes are there. Well-formed
/// sequences are those of the Unicode table 3-7: no overlong forms, no surrogates, nothing
/// above U+10FFFF.
inline Utf8Sequence DecodeUtf8Sequence(const uint8_t* p, size_t avail) noexcept {
    const uint32_t b0 = p[0];
    if (b0 < 0x80) return {b0, 1, true};
    size_t need;
    uint32_t cp;
    uint8_t lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {0, 1, false};
    }
    for (size_t k = 1; k <= need; ++k) {
        // The maximal subpart ends before the missing or offending byte.
        if (k >= avail || p[k] < lo || p[k] > hi) return {0, k, false};
        lo = 0x80;
        hi = 0xBF;
        cp = cp << 6 | (p[k] & 0x3F);
    }
    return {cp, need + 1, true};
}

/// Appends the UTF-8 form of `cp` (at most U+10FFFF; the caller keeps surrogates out).
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace tfw
