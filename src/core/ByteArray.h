#pragma once
// The framework's byte[]: a run of bytes with a null state, owned by value.
//
// A null array and an empty one are different values (the byte forms write -1 and 0 for them).
// Copies are deep; moves are cheap. Lengths are 32-bit like the platform's arrays.

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace tfw {

class ByteArray {
public:
    /// The null array.
    ByteArray() noexcept = default;
    ByteArray(std::nullptr_t) noexcept {}
    /// An array holding these bytes.
    ByteArray(std::initializer_list<uint8_t> bytes) : bytes_(bytes), null_(false) {}
    explicit ByteArray(std::vector<uint8_t> bytes) noexcept : bytes_(std::move(bytes)), null_(false) {}

    /// A new array of `length` zero bytes (`new byte[length]`); a negative length is an OverflowException.
    static ByteArray New(int32_t length);
    /// A new array holding a copy of the bytes.
    static ByteArray CopyOf(std::span<const uint8_t> bytes);
    static ByteArray CopyOf(std::string_view bytes);

    bool IsNull() const noexcept { return null_; }
    /// Number of bytes; the null array throws NullReferenceException.
    int32_t Length() const;
    /// Number of bytes, 0 for the null array.
    int32_t Size() const noexcept { return static_cast<int32_t>(bytes_.size()); }

    uint8_t* Data() noexcept { return bytes_.data(); }
    const uint8_t* Data() const noexcept { return bytes_.data(); }
    /// Unchecked access.
    uint8_t& operator[](int32_t index) noexcept { return bytes_[static_cast<size_t>(index)]; }
    uint8_t operator[](int32_t index) const noexcept { return bytes_[static_cast<size_t>(index)]; }
    /// Checked access: NullReferenceException when null, IndexOutOfRangeException outside.
    uint8_t& At(int32_t index);
    uint8_t At(int32_t index) const;

    /// The bytes (empty for the null array).
    std::span<uint8_t> Span() noexcept { return bytes_; }
    std::span<const uint8_t> Span() const noexcept { return bytes_; }
    std::string_view View() const noexcept {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    /// The storage, for building an array in place; using it makes a null array empty.
    std::vector<uint8_t>& Storage() noexcept {
        null_ = false;
        return bytes_;
    }

    uint8_t* begin() noexcept { return bytes_.data(); }
    uint8_t* end() noexcept { return bytes_.data() + bytes_.size(); }
    const uint8_t* begin() const noexcept { return bytes_.data(); }
    const uint8_t* end() const noexcept { return bytes_.data() + bytes_.size(); }

    /// Null equals only null; otherwise equal contents.
    friend bool operator==(const ByteArray& a, const ByteArray& b) noexcept {
        return a.null_ == b.null_ && a.bytes_ == b.bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
    bool null_ = true;
};

/// Prints as hex bytes, or null; for test failure messages.
std::ostream& operator<<(std::ostream& out, const ByteArray& bytes);

}  // namespace tfw
