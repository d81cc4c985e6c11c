#pragma once
// The system's text type: immutable UTF-16 units with a null state, shared on copy.
//
// Lengths and indices count UTF-16 units. A null string and an empty one are different
// values (the byte forms write −1 and 0 for them). UTF-8 appears only at the edges.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tfw {

class String {
public:
    /// The null string.
    String() noexcept = default;
    String(std::nullptr_t) noexcept {}
    /// UTF-8 text (source literals are UTF-8); a null pointer gives the null string.
    String(const char* utf8);
    String(const char16_t* units);
    String(std::u16string_view units);
    String(const std::u16string& units) : String(std::u16string_view(units)) {}
    String(const char16_t* units, size_t count) : String(std::u16string_view(units, count)) {}

    String(const String& other) noexcept;
    String(String&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
    String& operator=(const String& other) noexcept;
    String& operator=(String&& other) noexcept;
    ~String();

    /// Decodes UTF-8 bytes; a malformed sequence becomes one U+FFFD per maximal invalid part.
    static String FromUtf8(std::string_view bytes);
    /// One unit.
    static String FromChar(char16_t unit);
    /// The empty (not null) string.
    static const String& Empty() noexcept;

    bool IsNull() const noexcept { return rep_ == nullptr; }
    /// True for the null string and for the empty one.
    bool IsNullOrEmpty() const noexcept { return rep_ == nullptr || rep_->length == 0; }
    /// Number of UTF-16 units; the null string throws NullReferenceException.
    int32_t Length() const;
    /// Number of units, 0 for the null string.
    int32_t Size() const noexcept { return rep_ ? rep_->length : 0; }

    /// Unchecked unit access.
    char16_t operator[](int32_t index) const noexcept { return Units()[index]; }
    /// Checked unit access: IndexOutOfRangeException outside the string.
    char16_t At(int32_t index) const;

    /// The units; an empty view for the null string.
    std::u16string_view View() const noexcept {
        return rep_ ? std::u16string_view(Units(), static_cast<size_t>(rep_->length)) : std::u16string_view();
    }
    const char16_t* Data() const noexcept { return rep_ ? Units() : u""; }
    std::u16string ToU16() const { return std::u16string(View()); }
    /// UTF-8 bytes; lone surrogates become U+FFFD; the null string gives "".
    std::string ToUtf8() const;

    /// Throws NullReferenceException when null; used where the original dereferences.
    const String& Checked() const;

    String Substring(int32_t begin, int32_t count) const;
    String Substring(int32_t begin) const;
    int32_t IndexOf(char16_t unit, int32_t from = 0) const noexcept;
    int32_t IndexOf(std::u16string_view text, int32_t from = 0) const noexcept;
    int32_t LastIndexOf(char16_t unit) const noexcept;
    int32_t LastIndexOf(std::u16string_view text) const noexcept;
    bool StartsWith(std::u16string_view prefix) const noexcept;
    bool EndsWith(std::u16string_view suffix) const noexcept;
    bool Contains(std::u16string_view text) const noexcept { return IndexOf(text) >= 0; }

    /// Ordinal hash of the units; the null string hashes as 0.
    size_t Hash() const noexcept;

    /// Ordinal equality: null equals only null.
    friend bool operator==(const String& a, const String& b) noexcept;
    friend bool operator==(const String& a, const char16_t* b) noexcept;
    friend bool operator==(const String& a, const char* b);
    /// Ordinal order of units; null sorts before everything else.
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept;

    /// Concatenation: a null operand counts as empty (as "+" does on the platform).
    friend String operator+(const String& a, const String& b);
    String& operator+=(const String& b) { return *this = *this + b; }

private:
    struct Rep {
        std::atomic<uint32_t> refs;
        int32_t length;
    };
    const char16_t* Units() const noexcept { return reinterpret_cast<const char16_t*>(rep_ + 1); }
    static Rep* Allocate(size_t length);
    static void Release(Rep* rep) noexcept;

    Rep* rep_ = nullptr;
};

/// Prints as UTF-8 in quotes, or null; for test failure messages.
std::ostream& operator<<(std::ostream& out, const String& s);

/// UTF-8 conversions of raw units, for the edges.
std::string ToUtf8(std::u16string_view units);
std::u16string FromUtf8(std::string_view bytes);

}  // namespace tfw

template <>
struct std::hash<tfw::String> {
    size_t operator()(const tfw::String& s) const noexcept { return s.Hash(); }
};
