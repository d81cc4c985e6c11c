/*
 * Turns bytes and plain values into strings. Bytes are decoded by encoding name: Shift_JIS through
 * a flat table built at compile time, UTF-8 through String, and other names through iconv. The
 * flat table needs one array access per code, and GetUnicode reads the same one as GetSJIS, so
 * both give the same unit for a code. The ValueOf overloads give the text of a character, number
 * or object.
 */
#include "core/JString.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include "core/Exception.h"
#include "core/Object.h"

namespace tfw {

namespace {

// Generated from the C library's converter; see tools/sjisgen.
#include "../../tools/sjisgen/SjisUnicodeTable.inc"

// Every 16-bit code's unit, laid out flat from the ranges once, at compile time.
constexpr std::array<char16_t, 0x10000> BuildFlatTable() {
    // Zero-filled first, so a code in no range maps to U+0000.
    std::array<char16_t, 0x10000> flat{};
    for (std::span<const uint16_t> range : kSjisRanges) {
        // A range {0x20, 0x22, a, b, c} puts c at 0x22, from index 0x22 - 0x20 + 2 = 4. The
        // counter has 32 bits because a 16-bit one would wrap at 0xFFFF and never leave a range
        // ending there.
        for (uint32_t code = range[0]; code <= range[1]; ++code)
            flat[code] = range[code - range[0] + 2];
    }
    return flat;
}
constexpr std::array<char16_t, 0x10000> kFlat = BuildFlatTable();

bool IsLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA);
}

bool EqualsAsciiIgnoreCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        // The cast keeps a byte of 0x80 or more from becoming a negative number where char is
        // signed.
        if (x != static_cast<unsigned char>(y)) return false;
    }
    return true;
}

// The C library's decoder; undecodable bytes become U+FFFD, one per byte, as the platform does.
String DecodeWith(std::span<const uint8_t> bytes, const String& encoding) {
    std::string name = encoding.ToUtf8();
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) throw ArgumentException("unknown encoding: " + encoding);
    std::u16string units;
    std::string in(bytes.begin(), bytes.end());
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Saved at once, since the push_back calls below may change errno.
        int error = errno;
        for (char* p = buffer; p + 1 < outPtr; p += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                                  static_cast<unsigned char>(p[1]) << 8));
        }
        // E2BIG only means that the 1024-byte buffer (512 units) is full, so the next round goes
        // on from inPtr.
        if (rc != static_cast<size_t>(-1) || error == E2BIG) continue;
        units.push_back(u'\uFFFD');
        if (error == EINVAL) break;  // incomplete sequence at the end
        ++inPtr;
        --inLeft;
        // Puts the converter back in its initial state before it resumes one byte further on.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return String(units);
}

}  // namespace

const std::span<const std::span<const uint16_t>> JString::SJIS_UNICODE{kSjisRanges};

String JString::New(std::span<const uint8_t> bytes) {
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

String JString::New(std::span<const uint8_t> bytes, const String& encoding) {
    if (encoding.IsNull()) throw NullReferenceException("encoding is null");
    if (EqualsAsciiIgnoreCase(encoding.View(), "Shift_JIS")) return GetSJIS(bytes);
    if (EqualsAsciiIgnoreCase(encoding.View(), "UTF-8")) return New(bytes);
    return DecodeWith(bytes, encoding);
}

String JString::New(const String& s) {
    return s.Checked();
}

String JString::ValueOf(char16_t c) {
    return String::FromChar(c);
}

String JString::ValueOf(int32_t value) {
    return String(std::to_string(value).c_str());
}

String JString::ValueOf(int64_t value) {
    return String(std::to_string(value).c_str());
}

String JString::ValueOf(const Object* object) {
    return object ? object->ToString() : String("null");
}

String JString::GetSJIS(std::span<const uint8_t> bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint32_t code = bytes[i];
        if (IsLeadByte(bytes[i])) {
            if (i + 1 >= bytes.size())
                throw IndexOutOfRangeException("Shift_JIS lead byte without trail byte");
            // Bytes 0x82 0xA0 form the code 0x82A0. Two bytes cannot exceed 0xFFFF, so the lookup
            // stays inside the table.
            code = code << 8 | bytes[++i];
        }
        units.push_back(kFlat[code]);
    }
    return String(units);
}

char16_t JString::GetUnicode(int32_t code) {
    return code >= 0 && code < static_cast<int32_t>(kFlat.size()) ? kFlat[static_cast<size_t>(code)] : u'\0';
}

}  // namespace tfw
