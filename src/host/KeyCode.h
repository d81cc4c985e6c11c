#pragma once
// Device key codes. A printable key's code is its (lower-case) character code, as on a phone
// keyboard; Backspace 8, Tab 9, Return 13, Escape 27 (the device's back key arrives as Escape),
// Space 32 and Delete 127 keep their ASCII codes. Keys without a character have named codes
// from 256 up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

namespace key {
constexpr int32_t Backspace = 8;
constexpr int32_t Tab = 9;
constexpr int32_t Return = 13;
constexpr int32_t Escape = 27;
constexpr int32_t Space = 32;
constexpr int32_t Delete = 127;

constexpr int32_t Up = 256;
constexpr int32_t Down = 257;
constexpr int32_t Left = 258;
constexpr int32_t Right = 259;
constexpr int32_t Home = 260;
constexpr int32_t End = 261;
constexpr int32_t PageUp = 262;
constexpr int32_t PageDown = 263;
constexpr int32_t Insert = 264;
constexpr int32_t LeftShift = 265;
constexpr int32_t RightShift = 266;
constexpr int32_t LeftControl = 267;
constexpr int32_t RightControl = 268;
constexpr int32_t LeftAlt = 269;
constexpr int32_t RightAlt = 270;
constexpr int32_t Keypad0 = 280;  // Keypad0 + n for n = 0..9
constexpr int32_t KeypadPeriod = 290;
constexpr int32_t KeypadDivide = 291;
constexpr int32_t KeypadMultiply = 292;
constexpr int32_t KeypadMinus = 293;
constexpr int32_t KeypadPlus = 294;
constexpr int32_t KeypadEnter = 295;
constexpr int32_t KeypadEquals = 296;
constexpr int32_t F1 = 300;  // F1 + n for n = 0..11
constexpr int32_t Last = 311;
}  // namespace key

/// A key's name as the input script writes it: "a", "Space", "Left", "Keypad5", "F3".
std::string KeyName(int32_t code);
/// The code of a key name (a single printable character, or a name as KeyName gives it,
/// letters case-insensitive); empty when unknown.
std::optional<int32_t> ParseKeyName(std::string_view name);

}  // namespace host
