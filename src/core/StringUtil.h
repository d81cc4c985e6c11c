#pragma once
// Text operations as static calls: splitting, escapes, replacement of numbered arguments,
// padding, lines of a text, and decoding bytes of an undeclared encoding.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/String.h"

namespace tfw {
class InputStream;
class JarInflater;
}

namespace tfw::util {

class StringUtil {
  public:
    StringUtil() = delete;

    /// Parts of `text` between occurrences of `separator` (a non-empty text). With `trim` every
    /// unit up to U+0020 leaves both ends of a part; `excludeEmpty` drops empty parts; `escape`
    /// lets an odd run of backslashes escape a separator and resolves escapes in each part.
    /// A null or empty text gives no parts.
    static std::vector<String> Split(const String& text, const String& separator, bool trim,
                                     bool excludeEmpty, bool escape);
    /// Trimmed, empty parts kept, no escapes.
    static std::vector<String> Split(const String& text, const String& separator);
    /// Trimmed non-empty parts, each parsed as a decimal int (FormatException at the first that is not).
    static std::vector<int32_t> SplitIntegers(const String& text, const String& separator);

    /// "\t" tab, "\n" line feed, "\\" backslash; any other escaped unit and a final backslash vanish.
    static String Escape(const String& text);

    /// Every occurrence of `search` replaced by `replacement`, searching again from the start after
    /// each replacement (so ",," -> ",0," turns ",,," into ",0,0,"). A replacement that holds the
    /// searched text continues after the inserted text instead, so it ends; an empty `search`
    /// leaves the text as it is.
    static String Replace(const String& text, const String& search, const String& replacement);
    /// "<0>", "<1>" ... replaced in order by the tab-separated `args`, each translated first.
    static String Replace(const String& text, const String& args);

    /// `text` padded with `pad` to `width` counted in UTF-8 bytes; `after` puts the padding last.
    static String FormatString(const String& text, int32_t width, char16_t pad, bool after);
    static String FormatString(const String& text, int32_t width, char16_t pad);
    static String FormatString(const String& text, int32_t width);

    /// The UTF-8 text of `bytes` split at line feeds (carriage returns stay); `excludeEmpty`
    /// drops empty lines.
    static std::vector<String> LinesOf(std::span<const uint8_t> bytes, bool excludeEmpty);

    /// The lines of the rest of `in`, decoded as UTF-8, as LinesOf gives them. The stream stays open.
    static std::vector<String> LoadStringArray(InputStream& in, bool excludeEmpty);
    /// The lines of an archive's text file (through the language-pack conversion); none when the
    /// file is missing.
    static std::optional<std::vector<String>> LoadStringArray(JarInflater& jar, const String& name,
                                                              bool excludeEmpty);
    static std::optional<std::vector<String>> LoadStringArray(JarInflater& jar, const String& name);

    /// "UTF-8" when the bytes decode as UTF-8 without U+FFFD (or are empty), else "Shift_JIS".
    /// A non-UTF-8 text ending in a Shift_JIS lead byte throws IndexOutOfRangeException.
    static String GetCode(std::span<const uint8_t> bytes);
    /// The bytes decoded in the encoding GetCode names, falling back to UTF-8.
    static String GetString(std::span<const uint8_t> bytes);
};

}  // namespace tfw::util
