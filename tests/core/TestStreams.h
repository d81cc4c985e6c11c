#pragma once
// Fixtures for the stream tests: bytes from hex text and from plain text, and streams that have only the single-
// byte operations, so the base classes' fallbacks and the generic (non-array) paths are used.

#include <cstdio>
#include <string>
#include <string_view>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"

namespace tfw::test {

/// "00 0a FF" -> {0x00, 0x0A, 0xFF}; spaces are ignored.
inline ByteArray Hex(const std::string& text) {
    ByteArray out = ByteArray::New(0);
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.Storage().push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

/// The bytes of a text as they stand.
inline ByteArray Text(std::string_view s) {
    return ByteArray::CopyOf(s);
}

/// A source of unknown length that overrides only `Read()`; it counts the calls.
class ByteOnlyInputStream : public InputStream {
public:
    explicit ByteOnlyInputStream(ByteArray bytes) : bytes_(std::move(bytes)) {}
    using InputStream::Read;
    int32_t Read() override {
        ++reads;
        return pos_ < bytes_.Size() ? bytes_[pos_++] : -1;
    }
    int reads = 0;

private:
    ByteArray bytes_;
    int32_t pos_ = 0;
};

/// A sink that overrides only `Write(int32_t)`; it counts the calls.
class ByteOnlyOutputStream : public OutputStream {
public:
    using OutputStream::Write;
    void Write(int32_t b) override {
        ++writes;
        bytes.Storage().push_back(static_cast<uint8_t>(b));
    }
    ByteArray bytes = ByteArray::New(0);
    int writes = 0;
};

}  // namespace tfw::test
