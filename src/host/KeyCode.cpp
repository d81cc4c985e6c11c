/*
 * Translates key codes to names and back. Both directions search one table, and the keypad digits
 * and function keys are computed from their first code instead of being listed. Table order
 * matters where a code appears more than once: KeyName returns the first match, so an alias must
 * stand below the main name.
 */
#include "host/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace host {

namespace {

struct NamedKey {
    int32_t code;
    std::string_view name;
};

constexpr std::array<NamedKey, 32> kNamed{{
    {key::Backspace, "Backspace"},
    {key::Tab, "Tab"},
    {key::Return, "Return"},
    {key::Escape, "Escape"},
    {key::Space, "Space"},
    {key::Delete, "Delete"},
    {key::Up, "Up"},
    {key::Down, "Down"},
    {key::Left, "Left"},
    {key::Right, "Right"},
    {key::Home, "Home"},
    {key::End, "End"},
    {key::PageUp, "PageUp"},
    {key::PageDown, "PageDown"},
    {key::Insert, "Insert"},
    {key::LeftShift, "LeftShift"},
    {key::RightShift, "RightShift"},
    {key::LeftControl, "LeftControl"},
    {key::RightControl, "RightControl"},
    {key::LeftAlt, "LeftAlt"},
    {key::RightAlt, "RightAlt"},
    {key::KeypadPeriod, "KeypadPeriod"},
    {key::KeypadDivide, "KeypadDivide"},
    {key::KeypadMultiply, "KeypadMultiply"},
    {key::KeypadMinus, "KeypadMinus"},
    {key::KeypadPlus, "KeypadPlus"},
    {key::KeypadEnter, "KeypadEnter"},
    {key::KeypadEquals, "KeypadEquals"},
    {key::Return, "Enter"},  // accepted when parsing, never produced
    {key::Escape, "Back"},
    {key::Escape, "Esc"},
    {key::Space, " "},
}};

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast is needed because std::tolower is undefined for negative values, which a
               // plain char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string KeyName(int32_t code) {
    for (const auto& k : kNamed) {
        if (k.code == code) return std::string(k.name);
    }
    if (code >= key::Keypad0 && code <= key::Keypad0 + 9)
        return "Keypad" + std::to_string(code - key::Keypad0);
    if (code >= key::F1 && code <= key::F1 + 11) return "F" + std::to_string(code - key::F1 + 1);
    // Space (32) and Delete (127) lie just outside this range; the table has already named them.
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
    // The fallback gives even an unnamed code a readable text: 400 becomes "#400".
    return "#" + std::to_string(code);
}

std::optional<int32_t> ParseKeyName(std::string_view name) {
    // A single character never reaches the table: it stands for its own code, lower-cased, so "A"
    // gives 97. Control characters and bytes from 127 up give an empty result.
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (c >= 32 && c < 127) return static_cast<int32_t>(std::tolower(c));
        return std::nullopt;
    }
    for (const auto& k : kNamed) {
        if (EqualNoCase(k.name, name)) return k.code;
    }
    // Reads a prefix followed by one or two digits and counts from lo: "F3" gives 300 + (3 - 1) =
    // 302 and "Keypad5" gives 280 + 5 = 285. The length and digit checks must come before
    // std::stoi, which throws on text without a number or on one too large.
    auto numbered = [&](std::string_view prefix, int32_t first, int lo, int hi) -> std::optional<int32_t> {
        if (name.size() <= prefix.size() || !EqualNoCase(name.substr(0, prefix.size()), prefix))
            return std::nullopt;
        std::string_view digits = name.substr(prefix.size());
        if (digits.size() > 2 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int n = std::stoi(std::string(digits));
        if (n < lo || n > hi) return std::nullopt;
        return first + (n - lo);
    };
    if (auto k = numbered("Keypad", key::Keypad0, 0, 9)) return k;
    if (auto k = numbered("F", key::F1, 1, 12)) return k;
    return std::nullopt;
}

}  // namespace host
