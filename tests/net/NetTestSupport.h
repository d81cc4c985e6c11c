/*
 * Turns hexadecimal text into bytes and back, reads the known-answer file into maps, and fills,
 * encodes and decodes messages by their type tables. The vectors are parsed once and handed out as
 * one constant object, so tests share them and cannot change them. Fill walks a message's field
 * table and calls itself for nested messages; Encode and Decode then take a message through
 * MySerialize1, so the three together can make a round trip.
 */
#pragma once
// Small helpers of the protocol tests: hexadecimal bytes, the committed known-answer vectors, and
// messages of any type filled with values that no field's default has.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "net/messages/MessageType.h"
#include "net/messages/MySerialize1.h"

namespace nettest {

/// "08 90 4e" or "08904e" to bytes.
inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != ',') digits.push_back(c);
    }
    // Digits are taken in pairs, so an odd last digit is dropped: "08904" gives 08 90. A pair that
    // does not start with a hexadecimal digit makes stoi throw.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes two lower-case digits a byte with no separators, so expected strings must have that same
// form to compare equal.
inline std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

/// vectors.txt: "key = value" lines, grouped under "[kind name]" headers.
struct Vectors {
    std::map<std::string, std::string> top;
    std::map<std::string, std::map<std::string, std::string>> cases;  // "srp plain" → values

    static const Vectors& Load() {
        // The static is initialised on the first call only. If the file cannot be opened, the loop
        // never runs and both maps stay empty, which callers notice when at() throws.
        static const Vectors v = [] {
            Vectors out;
            std::ifstream in(std::string(ARCADE_TEST_DIR) + "/vectors.txt");
            std::string line, current;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == '#') continue;
                if (line.front() == '[') {
                    // Cuts off the first and last characters, so the closing bracket must end the
                    // line: "[srp plain]" becomes "srp plain".
                    current = line.substr(1, line.size() - 2);
                    continue;
                }
                auto eq = line.find(" = ");
                if (eq == std::string::npos) continue;
                auto key = line.substr(0, eq);
                // Skips the three characters of " = ". Only the first such separator splits the
                // line, so a value may contain another; a repeated key keeps its last value.
                auto value = line.substr(eq + 3);
                if (current.empty()) {
                    out.top[key] = value;
                } else {
                    out.cases[current][key] = value;
                }
            }
            return out;
        }();
        return v;
    }
    std::vector<std::string> Names(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& [name, values] : cases) {
            // Searching backwards from position 0 can match only at the start. The added space
            // keeps a kind from matching a longer word that begins with it.
            if (name.rfind(kind + " ", 0) == 0) out.push_back(name);
        }
        return out;
    }
};

/// Sets every field of `m` (a message of `type`) to a value unlike its default, derived from the
/// field number and `seed`; repeated fields get two elements.
inline void Fill(const online::wy::MessageType& type, online::wy::Message& m, int32_t seed) {
    using online::wy::FieldKind;
    for (const auto& f : type.fields) {
        void* p = f.member(m);
        // The parity of n picks between two forms of value, so neighbouring fields differ in sign,
        // size or character range. For Int32, n = 3 gives -3007 and n = 2 gives 200003; the Int64
        // values do not fit in 32 bits.
        const int32_t n = f.number + seed;
        switch (f.kind) {
            case FieldKind::Int32:
                *static_cast<int32_t*>(p) = n % 2 ? -n * 1000 - 7 : n * 100000 + 3;
                break;
            case FieldKind::Int64:
                *static_cast<int64_t*>(p) = n % 2 ? -(int64_t{1} << 40) - n : (int64_t{1} << 50) + n;
                break;
            case FieldKind::Double:
                *static_cast<double*>(p) = n % 2 ? -0.25 * n : 1e10 + n;
                break;
            case FieldKind::Bool:
                *static_cast<bool*>(p) = true;
                break;
            case FieldKind::String:
                *static_cast<tfw::String*>(p) = tfw::String::FromUtf8(
                    "v" + std::to_string(n) + (n % 2 ? " \xE6\x97\xA5\xE6\x9C\xAC" : ""));
                break;
            case FieldKind::Bytes:
                static_cast<online::wy::Bytes*>(p)->emplace(
                    std::vector<uint8_t>{static_cast<uint8_t>(n), 0, 0xFF});
                break;
            case FieldKind::Message:
                Fill(f.subType(), f.subEnsure(p), n);
                break;
            case FieldKind::MessageList:
                // The second element gets n + 1, so the two differ and a swap would show. Filling
                // the same message again appends two more.
                Fill(f.subType(), f.listAppend(p), n);
                Fill(f.subType(), f.listAppend(p), n + 1);
                break;
        }
    }
}

inline std::vector<uint8_t> Encode(const online::wy::Message& m) {
    std::vector<uint8_t> out;
    online::wy::MySerialize1().Encode(out, m);
    return out;
}

template <class T>
T Decode(const std::vector<uint8_t>& bytes) {
    // The type is chosen at run time, so the result comes back as a base pointer and is cast to T.
    // The return copies it, as m is released here.
    auto m = online::wy::MySerialize1().Decode(bytes, typeid(T));
    return *dynamic_cast<T*>(m.get());
}

}  // namespace nettest
