#pragma once
// Parsers that turn attribute and setting texts into values. Every parser takes an absent (null)
// text. The value parsers answer the caller's default for a text they cannot read; the strict
// geometric parsers (colour, rectangle, vectors) raise FormatException for a bad number. None of
// them logs. Numbers are read in the invariant form (a full stop as the decimal point).
//
// Lists split at every "," and keep empty items ("" is one empty item); items are not trimmed.
// ParseStr with its flag set unescapes "#quot#", "#lt#", "#gt#", "#amp#" and "#apos#", one
// kind after the other over the whole text, in that order.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/String.h"
#include "draw/Color.h"
#include "draw/RectangleF.h"
#include "draw/Vector3.h"

namespace online {

using tfw::String;

class StrParser {
public:
    StrParser() = delete;

    static constexpr char16_t splitter = u',';

    /// The first four items / 255 as red, green, blue, alpha; fewer than four items (or no
    /// text): Defines::INVALID_COLOR.
    static tfw::Color ParseColor(const String& text);
    /// x, y, width, height from the first four items; fewer: all zero.
    static tfw::graphics::Rect ParseRect(const String& text);
    static tfw::Vector2 ParseVec2(const String& text);
    static tfw::Vector3 ParseVec3(const String& text);

    /// "true" or "false" in any case, white space around ignored.
    static bool ParseBool(const String& text, bool def);
    /// White space, an optional sign, decimal digits, white space; within 32 bits.
    static int32_t ParseDecInt(const String& text, int32_t def);
    /// The same readers for callers that must tell a bad text from a default: empty when the
    /// text does not read.
    static std::optional<int32_t> TryParseDecInt(const String& text);
    static std::optional<bool> TryParseBool(const String& text);
    /// White space, hexadecimal digits (no sign, no "0x"), white space; the 32-bit pattern.
    static int32_t ParseHexInt(const String& text, int32_t def);
    /// White space, an optional sign, digits (with "," between them allowed) and an optional
    /// fraction, an optional exponent, white space; "Infinity", "-Infinity" and "NaN" as well.
    static double ParseDouble(const String& text, double def);
    static float ParseFloat(const String& text, float def);

    /// One element per item, `def` in place of an item that does not read; no text: empty.
    static std::vector<float> ParseFloatList(const String& text, float def);
    static std::vector<int32_t> ParseDecIntList(const String& text, int32_t def);
    static std::vector<int32_t> ParseHexIntList(const String& text, int32_t def);

    /// The index of the first name equal to the text (exact); `def` when none is.
    static int32_t ParseEnum(const String& text, int32_t def, std::span<const String> names);
    static std::vector<int32_t> ParseEnumList(const String& text, int32_t def, std::span<const String> names);
    /// The name at `value`; the empty text outside the names.
    static String ParseEnumStr(int32_t value, std::span<const String> names);
    /// enumName + "." + ParseEnumStr(value, names).
    static String ParseEnumFullStr(int32_t value, std::span<const String> names, const String& enumName);

    /// The text, or `def` when there is none.
    static String ParseStr(const String& text, const String& def);
    /// The same, unescaped when `unescape` is set.
    static String ParseStr(const String& text, const String& def, bool unescape);
    /// The text, or the empty text when there is none.
    static String Null2Empty(const String& text);

    /// Strict float reading of one item: FormatException for a bad number, OverflowException
    /// beyond the float range.
    static float ReadFloatStrict(const String& item);
};

}  // namespace online
